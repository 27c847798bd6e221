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
// Writes a whole file through a temporary file renamed into place, so a crash or a full
// disk never leaves half a file; the data is forced to the device before the rename, and
// the folder entry after it. A link at the target is replaced, never written through. False, with the
// target untouched, on any failure.
[[nodiscard]] bool writeAtomically(const QString &path, const QByteArray &bytes);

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

// Progress of one copy; return false to stop it (the target is then left untouched).
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

struct CopyResult {
    bool ok = false;
    QString error;     // why it failed, for the log and the user
    bool held = false; // its flush waits for the open FlushBatch
};

// Copies a file in chunks to a temporary name beside the target, checks that every byte
// was read and written and that the sizes agree, forces the data to the device, renames
// it over the target and forces the folder entry too: once it reports success the copy
// survives a pulled stick or a power cut. With `replace` false an existing target is
// left alone and the copy fails. A source that is a link is refused: nothing from a
// medium may lead the copy elsewhere. The source is never touched; a failed copy leaves
// no partial target behind. With a FlushBatch open, a copy to a new file is forced to the
// device at the batch's commit() instead.
[[nodiscard]] CopyResult copyVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {});

// Within one volume a rename (the file is never in neither place); else copyVerified, then
// the source is deleted; the source stays when anything failed. With a FlushBatch open the
// source of a copy is deleted at its commit(), once the copy is on the device.
[[nodiscard]] CopyResult moveVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {});

// Holds back the flushes of the files this process writes while it is open, to force them
// to their devices together at commit(): a set of hundreds of files then costs one flush per
// volume instead of several per file. Only new files, and files whose content is itself still
// held, wait; a file that replaces an older one is flushed before the rename, as without a
// batch. A move whose copy waits keeps its source until commit() has forced the copy (unless
// made with `holdSources` false: then moves flush and delete at once, for a move within one
// nearly full volume). One batch at a time for the whole process; where the system cannot
// force a whole volume (Windows) the batch holds nothing.
class FlushBatch {
public:
    explicit FlushBatch(bool holdSources = true);
    // Forces what is still held; sources of moves it holds are deleted only after that.
    ~FlushBatch();
    FlushBatch(const FlushBatch &) = delete;
    FlushBatch &operator=(const FlushBatch &) = delete;

    struct Failure {
        QString target;
        QString source; // of a move, kept; else empty
        QString error;
    };
    struct Outcome {
        QList<Failure> notFlushed;  // may not outlive a pulled stick or a power cut
        QList<Failure> sourcesLeft; // moved and flushed, but the source could not be deleted
    };
    // Forces every held file to its device, then deletes the sources of the held moves whose
    // copies are there. The batch holds nothing more afterwards.
    Outcome commit();

    struct State; // what an open batch holds, shared with the copies on other threads

private:
    State *m_state = nullptr;
};

// For a file written under a temporary name and renamed over `target`: forces it to the
// device before the rename (its errno value when that fails, else 0), unless the open
// FlushBatch takes that over (`held`). After the rename, placed() forces the folder entry or
// hands the file to the batch.
[[nodiscard]] int flushBeforePlacing(int fd, const QString &target, bool *held);
[[nodiscard]] int placed(const QString &target, bool held);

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
