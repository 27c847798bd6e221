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

// An entry of a folder with what a listing of thousands of files needs: links followed for
// the kind (a broken link is neither file nor folder), the time stamp as it is stored.
struct FolderEntry {
    QString name;
    bool isFile = false;
    bool isDir = false;
    qint64 modifiedMs = 0; // since 1970 UTC
};
// Every entry of a folder ("." and ".." left out), from one read of it and without a
// time-zone conversion per entry; empty when it cannot be read.
QList<FolderEntry> folderEntries(const QString &folder);

// Reads a whole (small) file; false when it cannot be read.
[[nodiscard]] bool readAll(const QString &path, QByteArray &out);

// The name a file is written under beside its target before it is renamed into place:
// "." + name + ".carrivane-part", with the name shortened (and a hash of it added) where
// that would pass the system's limit of 255 bytes per name.
QString temporaryFileName(const QString &fileName);
// The same beside a target path: the path a copy or a rewrite writes before the rename.
QString temporaryNameFor(const QString &target);
// Whether a name is such a temporary name (never a file of the user's).
bool isTemporaryName(const QString &fileName);

// Removes a temporary file (or a link in its place) where there is one; a file that cannot
// go is left for the sweep at the next start.
void discard(const QString &path);

// Whether two paths (or, where they do not exist yet, their nearest existing folders) lie
// on the same volume.
bool sameVolume(const QString &a, const QString &b);

// The cause of a failed file call, in words for the log: no space left, medium gone,
// write-protected, no permission, else the system's text. `err` is an errno value.
QString failureCause(int err);

// The kinds of change the file operations make to the file system.
enum class Change { Create, Write, Flush, Rename, Remove, MakeFolder, Copy };

// Asked before every change by the file operations and the few other places that write
// (log, document rewrites, the trash): 0 to go on, else the errno value to fail with as the
// system call would. Costs one atomic load while no test has put in an injector.
[[nodiscard]] int beforeChange(Change change, const QString &path);

namespace testing {
// What an injector makes of one change: let it pass, fail it with an errno value (EACCES,
// EROFS, ENOSPC, ENODEV, EIO, ...), or stop the run there, as a killed process stops: that
// change and every one after it fails with ECANCELED and leaves the disk as it was, until
// an injector is put in again.
struct Fault {
    enum class Kind { Pass, Fail, Stop };
    Kind kind = Kind::Pass;
    int error = 0;

    static Fault pass() { return {}; }
    static Fault fail(int err) { return {Kind::Fail, err}; }
    static Fault stop() { return {Kind::Stop, 0}; }
};

class FaultInjector {
public:
    virtual ~FaultInjector() = default;
    // Called on whichever thread makes the change (copies run on workers). `path` is the
    // file or folder changed: for a rename its new name, for a copy its target, for a
    // create, write or flush the file written (a copy's temporary file).
    virtual Fault before(Change change, const QString &path) = 0;
};

// Puts `injector` in (nullptr: none) while it lives, and clears a stop. Only tests and the
// simulation make one; nothing may be changing files while it is made or ends.
class InjectFaults {
public:
    explicit InjectFaults(FaultInjector *injector);
    ~InjectFaults();
    InjectFaults(const InjectFaults &) = delete;
    InjectFaults &operator=(const InjectFaults &) = delete;
};
// Whether the injector stopped the run.
bool stopped();

// The call that forces an open file, folder or (for a FlushBatch) volume to the device
// (fsync, syncfs); a test puts in one that fails. nullptr puts the system's call back.
using SyncCall = int (*)(int fd);
void setSyncCall(SyncCall call);
// Called on the copying thread after each piece a copy has written, with the bytes done so
// far; a test slows the copy down to a stick's pace with it. nullptr: nothing is called.
using ChunkHook = void (*)(qint64 done);
void setChunkHook(ChunkHook hook);
// false: moveVerified copies within one volume too, as between a stick and the disk.
void setRenameWithinVolume(bool on);
} // namespace testing

} // namespace carrivane::files

// The units built on these: atomic writes, the verified copy and move, the flush batch.
#include "platform/AtomicWrite.h"  // IWYU pragma: export
#include "platform/FlushBatch.h"   // IWYU pragma: export
#include "platform/VerifiedCopy.h" // IWYU pragma: export
