#pragma once

// What the units of the file operations share; not for their callers.

#include "platform/FileOps.h"

#include <QFile>
#include <QString>

#include <atomic>

namespace carrivane::files::detail {

// Big enough for the disk to stream, small enough to stay in the processor's cache.
constexpr qint64 kChunk = 1024 * 1024;
#ifdef Q_OS_LINUX
// Per call of the kernel's copy: progress and a stop still come a few times a second.
constexpr qint64 kKernelChunk = 8 * 1024 * 1024;
#endif

extern std::atomic<testing::SyncCall> g_sync;
extern std::atomic<testing::ChunkHook> g_chunkHook;
extern std::atomic<bool> g_renameWithinVolume;

// Whether the injector lets a change through; errno set as the system call would when not.
bool allowed(Change change, const QString &path);
int syncFd(int fd);
// Forces the folder entry of a rename to the device; 0 where the file system has nothing more.
int syncFolder(const QString &folder);
#ifndef Q_OS_WIN
// Forces a whole volume, given an open folder of it.
int syncVolume(int fd);
#endif
QString tempPathBeside(const QString &target);
// Opens a copy's source without following a link; the errno value of the failure, else 0.
int openSource(QFile &in, const QString &path);
qint64 currentSize(const QFile &in, const QString &path);
// Opens a fresh temporary file, removing whatever an earlier run left under its name.
bool openFresh(QFile &out, int *err);

} // namespace carrivane::files::detail
