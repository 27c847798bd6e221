#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>

namespace carrivane::files {

// Every file operation of the program goes through here, so that each path is resolved
// without regard to case (paths::resolve) in one place.

bool exists(const QString &path);
bool isFile(const QString &path);
bool isDir(const QString &path);
QFileInfo info(const QString &path);
QDateTime lastModified(const QString &path);
qint64 size(const QString &path);

// Creates the folder with all missing parents; true when it exists afterwards.
[[nodiscard]] bool makePath(const QString &folder);
[[nodiscard]] bool removeFile(const QString &path);
// Renames within one volume (false across volumes: use moveVerified); an existing target
// is replaced only when `replace`.
[[nodiscard]] bool rename(const QString &from, const QString &to, bool replace = false);

enum class EntryKind { Files, Folders, All };
// Names (not paths) of the entries of a folder, "." and ".." left out, hidden and system
// entries included, in the order the file system lists them unless `sorted`.
QStringList entryNames(const QString &folder, EntryKind kind = EntryKind::All, bool sorted = false);
// As entryNames, with the information of each entry (one directory read).
QFileInfoList entries(const QString &folder, EntryKind kind = EntryKind::All, bool sorted = false);

// Reads a whole (small) file; false when it cannot be read.
[[nodiscard]] bool readAll(const QString &path, QByteArray &out);
// Writes a whole file through a temporary file renamed into place, so a crash or a full
// disk never leaves half a file. False, with the target untouched, on any failure.
[[nodiscard]] bool writeAtomically(const QString &path, const QByteArray &bytes);

// The temporary file a copy or a rewrite writes beside its target before renaming it into
// place, and the test for such names, kept together so the pattern lives in one place.
// A run that is killed leaves them behind: they are never listed and are swept at start.
QString temporaryNameFor(const QString &target);
bool isTemporaryName(const QString &fileName);

// Progress of one copy; return false to stop it (the target is then left untouched).
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

struct CopyResult {
    bool ok = false;
    QString error; // why it failed, for the log and the user
};

// Copies a file in chunks to a temporary name beside the target, checks that every byte
// was read and written and that the sizes agree, then renames it over the target.
// With `replace` false an existing target is left alone and the copy fails. The source
// is never touched; a failed copy leaves no partial target behind.
[[nodiscard]] CopyResult copyVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {});

// copyVerified, then the source is deleted; the source stays when anything failed.
[[nodiscard]] CopyResult moveVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {});

} // namespace carrivane::files
