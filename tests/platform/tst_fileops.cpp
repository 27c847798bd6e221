/*
 * Exercises copying, moving, renaming and atomic writing of files on real temporary folders, and
 * checks after each failure that no data was lost and no temporary file stayed behind. Failures
 * come from three sources: the real system (permissions, size limits, small mounted volumes), a
 * replaced flush function that fails at a chosen call, and an injector that is asked before each
 * change. The helpers that bring these about change state of the whole process and put it back in
 * their destructors, so their scope decides which calls they affect. Batched operations are
 * checked twice, after the call and after commit(), since flushing and the removal of sources may
 * wait until then.
 */
#include "platform/FileOps.h"
#include "support/ScratchVolume.h"
#include "support/TempTree.h"

#include <QtTest>

#include <functional>

#include <optional>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

using namespace carrivane;

// Lets a Change travel through QTest::addColumn and QFETCH, which store values in a QVariant. The
// macro has to stand outside every namespace, hence the full name.
Q_DECLARE_METATYPE(carrivane::files::Change)

namespace {
// Gives bytes in which a misplaced block shows. i * 7 alone would repeat every 256 bytes, so
// blocks of a power of two in size would look alike; i / 251 shifts the sequence by one every 251
// bytes. Byte 0 is 0, while byte 256 is 1792 + 1 = 1793, stored as 1.
QByteArray pattern(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(i * 7 + i / 251);
    return b;
}
#ifdef Q_OS_LINUX
// Makes every file of this process end at `bytes`, as a full disk does, while it lives.
class DiskFull {
public:
    // Lowers just the soft limit: the hard one stays, so the destructor may raise the limit again
    // without special rights. SIGXFSZ has to be ignored because by default it ends the process;
    // when ignored, a write beyond the limit comes back as an ordinary error.
    explicit DiskFull(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit covers the whole process, not one file. The tests therefore hold the object in an
    // optional and reset it right after the call under test, before their checks.
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

// Makes the n-th flush to the device from now on fail as a pulled stick does (EIO).
int g_syncCalls = 0;
// Counts from 1, because the counter is raised before it is compared. With 0 no call matches,
// which turns the hook into a plain counter of flushes.
int g_failingSync = 0;
// Answers as fsync does, with -1 and errno set on failure. Just the chosen call fails; those
// before and after it go through to the device, so a test can let the file's data be flushed and
// fail the flush of the folder.
int failingSync(int fd)
{
    if (++g_syncCalls == g_failingSync) {
        errno = EIO;
        return -1;
    }
#ifdef Q_OS_WIN
    return ::_commit(fd);
#else
    return ::fsync(fd);
#endif
}
// Keeps the replaced flush in place as long as it lives. The hook is a plain function pointer, so
// its counters are globals and two of these objects must not overlap: the second would restart the
// count, and whichever ended first would take the hook away from both.
struct FailingFlush {
    explicit FailingFlush(int nth)
    {
        g_syncCalls = 0;
        g_failingSync = nth;
        files::testing::setSyncCall(&failingSync);
    }
    ~FailingFlush() { files::testing::setSyncCall(nullptr); }
};

using files::Change;
using files::testing::Fault;

// Answers each change with `decide`, and records it.
struct ScriptedFaults final : files::testing::FaultInjector {
    // May stay empty, which lets each change pass. It is called with the mutex held, so it may
    // read files but must not make a change that leads back into before(): the mutex is not
    // recursive and the thread would wait for itself.
    std::function<Fault(Change, const QString &)> decide;
    QMutex mutex;
    // Filled before the decision, so it also holds changes that were then refused. Tests use it to
    // prove that an operation reached the kind of change they meant to fail.
    QList<Change> seen;
    Fault before(Change change, const QString &path) override
    {
        QMutexLocker lock(&mutex);
        seen.append(change);
        return decide ? decide(change, path) : Fault::pass();
    }
};

// Every file below a folder with its bytes.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files have to be asked for, because temporary names start with a dot. Folders get no
    // entry of their own, so two states that differ by an empty folder compare equal and such a
    // folder needs a separate check.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is entered with "?" instead of being left out, so the
        // comparison still shows that it exists.
        out.insert(QDir(folder).relativeFilePath(f.fileName()), f.open(QIODevice::ReadOnly) ? f.readAll() : "?");
    }
    return out;
}
} // namespace

// Qt Test runs initTestCase once, before the other slots, and the setting made there holds for the
// whole process. A slot that changes it has to put it back before it can return, or the slots
// after it would run with moves that rename instead of copy.
class TestFileOps : public QObject {
    Q_OBJECT

private slots:
    // The moves below copy, as between a stick and the disk; moveWithinAVolume renames.
    void initTestCase() { files::testing::setRenameWithinVolume(false); }
#ifdef Q_OS_LINUX
    // Linux only: links and inode numbers.
    void moveWithinAVolume_data();
    void moveWithinAVolume();
#endif
    void failedCopyLeavesNoTarget_data();
    void failedCopyLeavesNoTarget();
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void folderEntriesFromOneRead();
#endif
    void copiesEveryByte_data();
    void copiesEveryByte();
    void replacesOnlyWhenAsked_data();
    void replacesOnlyWhenAsked();
    void moveKeepsContentAndTimeStamp();
    void writeAtomically_data();
    void writeAtomically();
    void renameStaysOnOneVolume_data();
    void renameStaysOnOneVolume();
    void temporaryNames_data();
    void temporaryNames();
    void failedFlushKeepsSource_data();
    void failedFlushKeepsSource();
    void failedCopyNamesTheCause_data();
    void failedCopyNamesTheCause();
    void longNamesFitTheTemporaryName_data();
    void longNamesFitTheTemporaryName();
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void linksAreNotFollowed_data();
    void linksAreNotFollowed();
#endif
#ifdef Q_OS_LINUX
    // Linux only: Windows flushes a volume only for an administrator, so there the batch
    // holds nothing and every file is flushed at once.
    void flushBatchHoldsOnlyNewFiles_data();
    void flushBatchHoldsOnlyNewFiles();
    void flushBatchKeepsSourcesOfCopiesNotOnTheDevice_data();
    void flushBatchKeepsSourcesOfCopiesNotOnTheDevice();
#endif
    void injectedFaultTakesTheErrorPath_data();
    void injectedFaultTakesTheErrorPath();
    void stoppedRunLeavesWhatAKillLeaves();
};

#ifdef Q_OS_LINUX
// Kinds with links followed (a broken one is neither), hidden names, and the stored time
// stamp, whatever the time zone.
void TestFileOps::folderEntriesFromOneRead()
{
    test::TempTree t;
    t.write("f/clip.mp4", "x");
    t.write("f/.hidden", "x");
    t.mkdir("f/sub");
    t.mkdir("elsewhere");
    QVERIFY(QFile::link(t.path("f/clip.mp4"), t.path("f/to file")));
    QVERIFY(QFile::link(t.path("elsewhere"), t.path("f/to folder")));
    // Nothing is ever created at f/gone. Linux allows a link to a name that does not exist, which
    // gives the entry that is neither file nor folder.
    QVERIFY(QFile::link(t.path("f/gone"), t.path("f/broken")));
    // The 250 milliseconds make sure that the stamp is not cut to whole seconds on its way from
    // the file system.
    const QDateTime stamp(QDate(2013, 12, 15), QTime(23, 30, 5, 250), Qt::UTC);
    t.touch("f/clip.mp4", stamp);

    // A map sorted by name, because a folder is read in no particular order. The pair holds isFile
    // and isDir.
    QMap<QString, QPair<bool, bool>> kinds;
    qint64 clipStamp = 0;
    for (const files::FolderEntry &e : files::folderEntries(t.path("F"))) { // found without regard to case
        kinds.insert(e.name, {e.isFile, e.isDir});
        if (e.name == "clip.mp4")
            clipStamp = e.modifiedMs;
    }
    const QMap<QString, QPair<bool, bool>> expected{{".hidden", {true, false}},  {"broken", {false, false}},
                                                    {"clip.mp4", {true, false}}, {"sub", {false, true}},
                                                    {"to file", {true, false}},  {"to folder", {false, true}}};
    QCOMPARE(kinds, expected);
    QCOMPARE(clipStamp, stamp.toMSecsSinceEpoch());
    // A missing folder and an empty path both give an empty list, so a caller cannot tell them
    // from an empty folder by the result.
    QVERIFY(files::folderEntries(t.path("missing")).isEmpty());
    QVERIFY(files::folderEntries(QString()).isEmpty());
}
#endif

void TestFileOps::copiesEveryByte_data()
{
    // Around the sizes where the copy hands over from the kernel's copy to its own chunks,
    // onto the same volume and onto another one (where the kernel may not copy).
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("otherVolume");
    constexpr qsizetype MiB = 1024 * 1024;
    // Two volumes with seven sizes give 14 rows. The odd sizes leave a remainder: 17 MiB + 5 ends
    // in 5 bytes after the last whole MiB, which a loop over full chunks could drop.
    for (const bool other : {false, true})
        for (const qsizetype size : {qsizetype(0), qsizetype(1), MiB - 1, MiB + 1, 8 * MiB, 8 * MiB + 3, 17 * MiB + 5})
            QTest::addRow("%lld bytes%s", qint64(size), other ? ", other volume" : "") << size << other;
}

void TestFileOps::copiesEveryByte()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, otherVolume);
    test::TempTree t;
    std::optional<test::ScratchVolume> volume;
    QString to = t.path("dst/Song.mp4");
    if (otherVolume) {
        // 64 MiB leaves ample room for the largest row of 17 MiB + 5 bytes, so a failure here is
        // not one of space.
        volume.emplace(64 * 1024 * 1024);
        if (!volume->isValid())
            QSKIP("cannot mount a second volume here (needs root or the right to mount)");
        to = volume->root() + "Song.mp4";
    }
    // t.path() just names the folder, and a copy does not create the folder of its target: the
    // "folder missing" case elsewhere expects that to fail.
    QVERIFY(files::makePath(QFileInfo(to).path()));
    const QByteArray content = pattern(size);
    const QString from = t.write("src/Song.mp4", content);
    qint64 last = 0;
    bool ordered = true;
    // Returning true lets the copy go on. Each call has to report more than the one before and
    // never more than the total. For the empty file this means that no call may come at all, since
    // done > 0 and done <= 0 cannot both hold; last then stays 0, which is the size.
    const files::CopyResult r = files::copyVerified(from, to, true, [&](qint64 done, qint64 total) {
        ordered = ordered && done > last && done <= total && total == size;
        last = done;
        return true;
    });
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(ordered);
    QCOMPARE(last, qint64(size));
    QFile copy(to);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == content);
    // Also lists hidden files, so a temporary file left beside the finished copy would make this
    // fail.
    QCOMPARE(QDir(QFileInfo(to).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Song.mp4"});
}

void TestFileOps::failedCopyLeavesNoTarget_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("move");
    for (const char *f : {"write-protected folder", "folder is a file", "folder missing",
#ifdef Q_OS_LINUX
                          // Linux only: a full disk through the file-size limit.
                          "disk full",
#endif
                          "stopped", "source shrinks", "source missing", "onto itself"}) {
        // The failure's name is both the row label and the key by which the test picks its branch.
        // A name changed in just one of the two places would run a plain copy that succeeds, and
        // the row would fail at the check of r.ok.
        QTest::addRow("%s, copy", f) << QString::fromLatin1(f) << false;
        QTest::addRow("%s, move", f) << QString::fromLatin1(f) << true;
    }
}

void TestFileOps::failedCopyLeavesNoTarget()
{
    QFETCH(QString, failure);
    QFETCH(bool, move);
    test::TempTree t;
    // Larger than one copy chunk, so the source can change between chunks.
    const QByteArray content = pattern(failure == "source shrinks" ? 4 * 1024 * 1024 + 1000 : 5000);
    QString from = t.write("src/Song.mp4", content);
    QString to = t.mkdir("dst") + "Song.mp4";
    files::CopyProgress progress;

    if (failure == "write-protected folder") {
        QVERIFY(t.writeProtect("dst"));
    } else if (failure == "folder is a file") {
        to = t.write("blocker") + "/Song.mp4";
    } else if (failure == "folder missing") {
        to = t.path("dst/gone/Song.mp4");
    } else if (failure == "stopped") {
        // Answering false from the progress call is how a caller stops a copy. It has to count as
        // a failure with a text, and a move must keep its source.
        progress = [](qint64, qint64) { return false; };
    } else if (failure == "source shrinks") {
        // resize() answers true, so the copy is not stopped but goes on with a source that is
        // suddenly 10 bytes long. It has to notice by itself that fewer bytes arrived than the 4
        // MiB + 1000 it began with.
        progress = [&](qint64, qint64) { return QFile::resize(from, 10); };
    } else if (failure == "source missing") {
        // src/Song.mp4 stays in place under its own name, so the checks on the source at the end
        // hold for this row too.
        from = t.path("src/Other.mp4");
    } else if (failure == "onto itself") {
        // The same file in another spelling. It has to be recognised before anything is written,
        // because replacing is allowed here and a copy would otherwise go over its own source.
        to = t.path("SRC/song.MP4");
    }

#ifdef Q_OS_LINUX
    // 1000 bytes is less than the 5000 of the content, so the limit strikes in the middle of the
    // file. It is set after the tree was written, since it would cut those files short as well.
    std::optional<DiskFull> full;
    if (failure == "disk full")
        full.emplace(1000);
#endif
    const files::CopyResult r = move ? files::moveVerified(from, to, true, progress)
                                     : files::copyVerified(from, to, true, progress);
#ifdef Q_OS_LINUX
    full.reset();
#endif
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(t.files("dst"), QStringList());
    // The 10 bytes are what the progress call left. A move must not delete the shortened source
    // either, as no whole copy of it exists.
    if (failure == "source shrinks")
        QCOMPARE(t.read("src/Song.mp4").size(), 10);
    else
        QCOMPARE(t.read("src/Song.mp4"), content);
    QCOMPARE(t.files("src"), QStringList{"Song.mp4"});
}

void TestFileOps::replacesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("keep") << false;
    QTest::newRow("replace") << true;
}

void TestFileOps::replacesOnlyWhenAsked()
{
    QFETCH(bool, replace);
    test::TempTree t;
    t.write("src/a.ldw", "new");
    // Differs from the requested a.ldw in case alone and must still count as the existing target.
    // When replaced, it keeps its name A.LDW and gets the new bytes; a second entry a.ldw beside
    // it would fail the check of the folder.
    t.write("dst/A.LDW", "old");
    const auto r = files::copyVerified(t.path("src/a.ldw"), t.path("dst/a.ldw"), replace);
    // Without leave to replace, an existing target makes the result a failure; the copy is not
    // silently skipped.
    QCOMPARE(r.ok, replace);
    QCOMPARE(t.read("dst/A.LDW"), replace ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(t.files("dst"), QStringList{"A.LDW"});
    QCOMPARE(t.read("src/a.ldw"), QByteArray("new"));
}

void TestFileOps::moveKeepsContentAndTimeStamp()
{
    test::TempTree t;
    const QByteArray content = pattern(70000);
    t.write("src/Sermon.pptx", content);
    const QDateTime stamp(QDate(2013, 12, 15), QTime(10, 30, 0));
    t.touch("src/Sermon.pptx", stamp);
    t.mkdir("dst");
    qint64 lastDone = 0;
    const auto r = files::moveVerified(t.path("src/Sermon.pptx"), t.path("dst/Sermon.pptx"), false,
                                       [&](qint64 done, qint64) {
                                           lastDone = done;
                                           return true;
                                       });
    QVERIFY2(r.ok && r.error.isEmpty(), qPrintable(r.error));
    // Renaming is switched off by initTestCase, so this move copies and reports progress. The last
    // report has to reach all 70000 bytes.
    QCOMPARE(lastDone, content.size());
    QVERIFY(!t.exists("src/Sermon.pptx"));
    QCOMPARE(t.read("dst/Sermon.pptx"), content);
    // A newly written file carries the time of writing, so the stamp of 2013 is there only if the
    // move set it on the copy.
    QCOMPARE(QFileInfo(t.path("dst/Sermon.pptx")).lastModified(), stamp);
    QCOMPARE(t.files("dst"), QStringList{"Sermon.pptx"});
}

void TestFileOps::writeAtomically_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("ok");
    QTest::newRow("new file") << "new" << true;
    QTest::newRow("replace") << "existing" << true;
    QTest::newRow("write-protected file") << "protected" << false;
    QTest::newRow("missing folder") << "no folder" << false;
#ifdef Q_OS_LINUX
    // Linux only: a full disk through the file-size limit.
    QTest::newRow("disk full") << "disk full" << false;
#endif
}

void TestFileOps::writeAtomically()
{
    QFETCH(QString, situation);
    QFETCH(bool, ok);
    test::TempTree t;
    QString target = t.path("Carrivane.INI");
    // The old file is also written for the "no folder" row, whose target lies elsewhere. There it
    // shows that the failed call touched nothing beside its target.
    if (situation != "new")
        t.write("Carrivane.INI", "old\r\n");
    if (situation == "protected")
        QVERIFY(t.writeProtect("Carrivane.INI"));
    if (situation == "no folder")
        target = t.path("gone/Carrivane.INI");

    // "new\r\n" is 5 bytes, so the full-disk row writes 5005, well over the limit of 1000. The
    // other rows write just the 5.
    const QByteArray bytes = "new\r\n" + QByteArray(situation == "disk full" ? 5000 : 0, 'x');
#ifdef Q_OS_LINUX
    std::optional<DiskFull> full;
    if (situation == "disk full")
        full.emplace(1000);
#endif
    QCOMPARE(files::writeAtomically(target, bytes), ok);
#ifdef Q_OS_LINUX
    full.reset();
#endif
    QCOMPARE(t.files(""), QStringList{"Carrivane.INI"}); // no temporary file left
    QCOMPARE(t.read("Carrivane.INI"), ok ? bytes : QByteArray("old\r\n"));
}

void TestFileOps::renameStaysOnOneVolume_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("ok");
    QTest::newRow("new name") << "new" << false << true;
    QTest::newRow("existing name kept") << "existing" << false << false;
    QTest::newRow("existing name replaced") << "existing" << true << true;
    // Replacing is allowed and the name is free, so the refusal can come from nothing but the
    // change of volume.
    QTest::newRow("other volume") << "other volume" << true << false;
}

void TestFileOps::renameStaysOnOneVolume()
{
    QFETCH(QString, situation);
    QFETCH(bool, replace);
    QFETCH(bool, ok);
    test::TempTree t;
    const QString from = t.write("Work/list.ldw", "new");
    QString to = t.path("Archive/list.ldw");
    // The existing entry differs from the requested name in case alone. It must still count as
    // taken: refused without replace, and replaced with it.
    const QString target = situation == "existing" ? "Archive/LIST.LDW" : "Archive/list.ldw";
    std::unique_ptr<QTemporaryDir> other;
    if (situation == "existing") {
        t.write(target, "old");
    } else if (situation == "other volume") {
        other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/carrivane-test-XXXXXX"));
        // A folder in /dev/shm serves as a second volume only if the tree is not on that file
        // system as well. If both report the same storage, the rename would rightly succeed and
        // the row would say nothing.
        if (!other->isValid() || QStorageInfo(other->path()) == QStorageInfo(t.root()))
            QSKIP("no second volume here (/dev/shm is missing or on the same file system)");
        to = other->filePath("list.ldw");
    } else {
        t.mkdir("Archive");
    }
    QCOMPARE(files::rename(from, to, replace), ok);
    // The source is there exactly when the rename failed. Together with the check of the target
    // this rules out a result in which the file is in both places or in neither.
    QCOMPARE(t.exists("Work/list.ldw"), !ok);
    if (situation == "other volume")
        QVERIFY(!QFileInfo::exists(to));
    else
        QCOMPARE(t.read(target), situation == "existing" && !ok ? QByteArray("old") : QByteArray("new"));
}

void TestFileOps::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    // The first three names come from temporaryNameFor itself, not from literals. Whatever it
    // makes, isTemporaryName has to recognise, or left-over files would be taken for documents.
    QTest::newRow("made for a plain name")
        << QFileInfo(files::temporaryNameFor("/m/Carrivane/a.ldw")).fileName() << true;
    QTest::newRow("made for a hidden name") << QFileInfo(files::temporaryNameFor("/m/.x")).fileName() << true;
    QTest::newRow("made for a name with blanks")
        << QFileInfo(files::temporaryNameFor("/m/Psalm 23 De Heer.mp3")).fileName() << true;
    QTest::newRow("upper case on a FAT stick") << ".A.LDW.CARRIVANE-PART" << true;
    QTest::newRow("the document itself") << "a.ldw" << false;
    // A temporary name needs a leading dot, the ending, and something in between. This row lacks
    // the ending, the next lacks the dot, and in the last the dot of the ending is itself the
    // first character, so nothing stands between.
    QTest::newRow("a user's hidden file") << ".a.ldw" << false;
    QTest::newRow("same ending, not hidden") << "a.ldw.carrivane-part" << false;
    QTest::newRow("the ending alone") << ".carrivane-part" << false;
}

void TestFileOps::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(files::isTemporaryName(name), temporary);
}

void TestFileOps::failedFlushKeepsSource_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("failingFlush"); // 1: the file's data, 2: the folder after the rename
    for (const char *op : {"copy", "move", "settings"}) {
        QTest::addRow("%s, data not flushed", op) << QString::fromLatin1(op) << 1;
#ifdef Q_OS_LINUX
        // Linux only: Windows has no flush of a folder; its file system keeps a rename itself.
        QTest::addRow("%s, folder not flushed", op) << QString::fromLatin1(op) << 2;
#endif
    }
}

void TestFileOps::failedFlushKeepsSource()
{
    QFETCH(QString, operation);
    QFETCH(int, failingFlush);
    test::TempTree t;
    const QByteArray content = pattern(9000);
    const QString from = t.write("stick/Carrivane/Song.mp4", content);
    const QString to = t.mkdir("data/Media") + "Song.mp4";
    t.write("data/Carrivane.INI", "old\r\n");

    // Made after the tree is written, as its counter starts at 0 here: the first flush counted
    // then belongs to the operation under test. It lives to the end of the slot, and nothing after
    // the operation needs a flush.
    FailingFlush flush(failingFlush);
    if (operation == "settings") {
        const bool ok = files::writeAtomically(t.path("data/Carrivane.INI"), "new\r\n");
        // Unflushed data never replaces the old file; after the rename the new one is whole.
        QCOMPARE(ok, failingFlush == 2);
        QCOMPARE(t.read("data/Carrivane.INI"), failingFlush == 2 ? QByteArray("new\r\n") : QByteArray("old\r\n"));
        QCOMPARE(t.files("data"), QStringList{"Carrivane.INI"});
        return;
    }
    const files::CopyResult r = operation == "move" ? files::moveVerified(from, to) : files::copyVerified(from, to);
    // This holds for the folder flush as well, although the copy is then whole and in place. Until
    // the folder is flushed the new name itself could still be lost, so the move may not report
    // success or delete its source.
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains("flush") && r.error.contains("medium is gone"), qPrintable(r.error));
    QCOMPARE(t.read("stick/Carrivane/Song.mp4"), content); // the original is never given up
    // Data that never reached the device is not put in place; a whole file is.
    QCOMPARE(t.files("data/Media"), failingFlush == 1 ? QStringList() : QStringList{"Song.mp4"});
}

void TestFileOps::failedCopyNamesTheCause_data()
{
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("cause");
    QTest::newRow("full medium") << "full"
                                 << "no space left";
    QTest::newRow("write-protected medium") << "read-only"
                                            << "write-protected";
    QTest::newRow("folder gone") << "gone"
                                 << "is gone";
}

void TestFileOps::failedCopyNamesTheCause()
{
    QFETCH(QString, medium);
    QFETCH(QString, cause);
    test::TempTree t;
    const QString from = t.write("data/Media/Film.mp4", pattern(256 * 1024));
    QString to;
    std::optional<test::ScratchVolume> volume;
    // stick/Carrivane is never created, so this row needs no mounted volume and also runs without
    // the right to mount.
    if (medium == "gone") {
        to = t.path("stick/Carrivane/Film.mp4");
    } else {
        // The film is 256 KiB and the volume has 64 KiB, so the copy runs out of space partway.
        // The read-only row uses the same small volume but is refused before space matters.
        volume.emplace(64 * 1024);
        if (!volume->isValid())
            QSKIP("cannot mount a small volume here (needs root or the right to mount)");
        to = volume->root() + "Film.mp4";
        if (medium == "read-only")
            QVERIFY(volume->makeReadOnly());
    }
    const files::CopyResult r = files::copyVerified(from, to);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
    // Qt's devices answer "Unknown error" when they recorded no cause. The message has to come
    // from the system's own error instead.
    QVERIFY(!r.error.contains("Unknown error"));
    // The "gone" row has no volume to look at. On the others not even a hidden temporary file may
    // stay; on a full medium it would go on holding the space.
    if (volume)
        QCOMPARE(QDir(volume->root()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestFileOps::longNamesFitTheTemporaryName_data()
{
    QTest::addColumn<QString>("name");
    // 236 letters and the 4 characters of .mp3 make 240. A leading dot and the 15 characters of
    // .carrivane-part would bring that to 256, one too many, so the name has to be shortened. This
    // row also tests that two names stay apart: one more letter gives 241 bytes, while a 255-byte
    // name cannot grow.
    QTest::newRow("240 bytes") << QString(236, u'a') + ".mp3";
    QTest::newRow("255 bytes") << QString(251, u'b') + ".mp3";
    // 2 bytes per letter: a cut through a letter would make an unreadable name.
#ifdef Q_OS_LINUX
    // Not under Wine: Wine keeps a Windows name as UTF-8 on the Linux file system, where this
    // name's temporary form passes 255 bytes; Windows counts 255 UTF-16 units.
    QTest::newRow("255 bytes, accented") << QString(123, QChar(0xE9)) + "xxxxx.mp3";
#endif
}

void TestFileOps::longNamesFitTheTemporaryName()
{
    QFETCH(QString, name);
    // A check on the rows themselves: each name must be one the file system accepts. The accented
    // row has 123 * 2 + 5 + 4 = 255 bytes but just 132 characters, so counting characters would
    // find it short enough to leave uncut.
    QCOMPARE(QFile::encodeName(name).size() <= 255, true);
    const QString part = files::temporaryFileName(name);
    QVERIFY(QFile::encodeName(part).size() <= 255);
    QVERIFY(files::isTemporaryName(part));
    QVERIFY(!files::isTemporaryName(name));
#ifdef Q_OS_LINUX
    // Linux only: names are UTF-8 bytes there; Windows keeps them as UTF-16.
    QVERIFY(part.toUtf8() == QFile::encodeName(part)); // whole characters only
#endif
    // Two long names that differ only at the end get two temporary names.
    QVERIFY(files::temporaryFileName(name + "x") != files::temporaryFileName(name + "y")
            || QFile::encodeName(name + "x").size() > 255);

    // A real move follows because it has to create the file under the temporary name and then give
    // it the full one. The file system thereby judges both names, and no shortened name may
    // remain.
    test::TempTree t;
    const QString from = t.write("src/" + name, "song");
    const files::CopyResult r = files::moveVerified(from, t.mkdir("dst") + name);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(t.files("dst"), QStringList{name});
    QCOMPARE(t.files("src"), QStringList());
}

#ifdef Q_OS_LINUX
void TestFileOps::linksAreNotFollowed_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("source is a link") << "source";
    QTest::newRow("link planted at the temporary name") << "temporary";
    QTest::newRow("target is a link") << "target";
}

void TestFileOps::linksAreNotFollowed()
{
    QFETCH(QString, link);
    test::TempTree t;
    const QString outside = t.write("home/.profile", "secret");
    const QString from = t.write("stick/Carrivane/a.ldw", "list");
    const QString to = t.mkdir("data") + "a.ldw";
    if (link == "source") {
        // The link takes the place of the list under the same name. Copying through it would bring
        // the contents of home/.profile to the target.
        QFile::remove(from);
        QVERIFY(QFile::link(outside, from));
    } else if (link == "temporary") {
        // The temporary name depends on the file's name alone, so the test can put a link exactly
        // where the copy will create its file. Opening that path without care would write the list
        // into home/.profile.
        QVERIFY(QFile::link(outside, t.path("data/") + files::temporaryFileName("a.ldw")));
    } else {
        QVERIFY(QFile::link(outside, to));
        // A settings file that is a link is replaced, not written through.
        QVERIFY(files::writeAtomically(to, "ini"));
        QCOMPARE(t.read("home/.profile"), QByteArray("secret"));
        QVERIFY(!QFileInfo(to).isSymLink());
        // The write before has just turned the link into a plain file, so it is set up again for
        // the copy below.
        QVERIFY(QFile::remove(to) && QFile::link(outside, to));
    }
    // Relies on replacing being the default: in the "target" row the name is taken, and the copy
    // still has to succeed.
    const files::CopyResult r = files::copyVerified(from, to);
    QCOMPARE(t.read("home/.profile"), QByteArray("secret"));
    if (link == "source") {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains("link"), qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(to));
    } else {
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo(to).isSymLink()); // the link itself is replaced
        QCOMPARE(t.read("data/a.ldw"), QByteArray("list"));
        // QDir::System makes Qt list broken links too, which would otherwise go unseen in this
        // check for left-overs.
        QCOMPARE(QDir(t.path("data")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.ldw"});
    }
}
#endif

// Makes a main() with a QCoreApplication, so no display is needed. Slots defined further down
// still run, because Qt Test finds them through the class declaration and not by their place in
// the file.
QTEST_GUILESS_MAIN(TestFileOps)

#ifdef Q_OS_LINUX
void TestFileOps::flushBatchHoldsOnlyNewFiles_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target"); // "none", "older" (there before the batch), "batch" (written in it)
    // Says whether the batch may keep the source of a move until commit(). If not, the source has
    // to be gone when the move returns.
    QTest::addColumn<bool>("holdSources");
    QTest::addColumn<bool>("flushedAtOnce");
    QTest::newRow("copy to a new file") << "copy"
                                        << "none" << true << false;
    QTest::newRow("copy over an older file") << "copy"
                                             << "older" << true << true;
    QTest::newRow("write a new file") << "write"
                                      << "none" << true << false;
    QTest::newRow("write over an older file") << "write"
                                              << "older" << true << true;
    // The file being replaced was itself written in this batch and is not yet promised to be on
    // the device, so replacing it gives up nothing that was. An early flush would gain nothing.
    QTest::newRow("write over a file of the batch") << "write"
                                                    << "batch" << true << false;
    QTest::newRow("move to a new file") << "move"
                                        << "none" << true << false;
    QTest::newRow("move over an older file") << "move"
                                             << "older" << true << true;
    // The target is new, yet the flush cannot wait: the source is deleted before the move returns,
    // and by then its copy has to be on the device.
    QTest::newRow("move, sources not held") << "move"
                                            << "none" << false << true;
}

void TestFileOps::flushBatchHoldsOnlyNewFiles()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(bool, holdSources);
    QFETCH(bool, flushedAtOnce);
    test::TempTree tree;
    const QByteArray bytes = pattern(300 * 1024);
    const QString from = tree.write(QStringLiteral("stick/set/a.mp4"), bytes);
    const QString to = tree.path(QStringLiteral("data/Media/a.mp4"));
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("data/Media"))));
    if (target == "older")
        tree.write(QStringLiteral("data/Media/a.mp4"), "last week");
    FailingFlush counting(0); // counts the flushes, fails none
    files::FlushBatch batch(holdSources);
    if (target == "batch")
        QVERIFY(files::writeAtomically(to, "first", &batch));
    // Read after the batch's own first write, so that just the flushes of the operation under test
    // are counted.
    const int before = g_syncCalls;
    if (operation == "copy")
        QVERIFY(files::copyVerified(from, to, true, {}, &batch).ok);
    else if (operation == "move")
        QVERIFY(files::moveVerified(from, to, true, {}, &batch).ok);
    else
        QVERIFY(files::writeAtomically(to, bytes, &batch));
    // An older file is replaced only by one already on the device.
    QCOMPARE(g_syncCalls > before, flushedAtOnce);
    // A move's source goes only once its copy is on the device.
    QCOMPARE(QFile::exists(from), operation != "move" || !flushedAtOnce);

    // Counted anew from here, to keep the flushes of the operation apart from those of the commit.
    // Rows that flushed at once leave the commit nothing to do, so it must make none.
    const int atCommit = g_syncCalls;
    const auto outcome = batch.commit();
    QVERIFY(outcome.notFlushed.isEmpty());
    QVERIFY(outcome.sourcesLeft.isEmpty());
    // What was held goes to the device with one flush of the volume.
    QCOMPARE(g_syncCalls - atCommit, flushedAtOnce ? 0 : 1);
    QCOMPARE(tree.read(QStringLiteral("data/Media/a.mp4")), bytes);
    // After the commit the source of a move is gone in each row, whether the move itself removed
    // it or the batch did. The source of a copy or a write is untouched.
    QCOMPARE(QFile::exists(from), operation != "move");
    QCOMPARE(files::entryNames(tree.path(QStringLiteral("data/Media"))), QStringList{"a.mp4"});
}

void TestFileOps::flushBatchKeepsSourcesOfCopiesNotOnTheDevice_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the flush fails (stick pulled)") << "flush";
    QTest::newRow("the copy is deleted before the end") << "deleted";
#ifdef Q_OS_LINUX
    // Linux only: Wine shows a link as what it points to.
    QTest::newRow("the copy is replaced by a link") << "link";
#endif
    QTest::newRow("the path leads nowhere (stick pulled)") << "pulled";
}

void TestFileOps::flushBatchKeepsSourcesOfCopiesNotOnTheDevice()
{
    QFETCH(QString, fault);
    test::TempTree tree;
    const QString from = tree.write(QStringLiteral("stick/set/a.ldw"), "list");
    const QString copied = tree.write(QStringLiteral("stick/set/b.pdf"), "PDF");
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("data/Admin"))));
    const QString to = tree.path(QStringLiteral("data/Admin/a.ldw"));
    const QString other = tree.path(QStringLiteral("data/Admin/b.pdf"));
    files::FlushBatch batch;
    QVERIFY(files::moveVerified(from, to, true, {}, &batch).ok);
    QVERIFY(files::copyVerified(copied, other, true, {}, &batch).ok);
    // The move has reported success, but its source is still there, because the batch removes it
    // at commit(). That is what makes the faults below survivable.
    QVERIFY(QFile::exists(from));
    std::optional<FailingFlush> failing;
    // Set up only now, so that the count starts after the move and the copy and the first flush
    // counted is the one made by the commit. The "deleted" and "link" rows share the last branch,
    // which takes the copy away.
    if (fault == "flush")
        failing.emplace(1);
    else if (fault == "pulled")
        QVERIFY(QDir().rename(tree.path(QStringLiteral("data/Admin")), tree.path(QStringLiteral("data/gone"))));
    else
        QVERIFY(QFile::remove(to));
    // The link leads to an existing file with other content. A commit that followed it would find
    // a file at the target and delete the source, though the list is nowhere else.
    if (fault == "link")
        QVERIFY(QFile::link(copied, to));

    const auto outcome = batch.commit();
    // Stays empty although the source of a.ldw still exists: a copy that cannot be confirmed is
    // reported under notFlushed, together with its source and an error.
    QVERIFY(outcome.sourcesLeft.isEmpty());
    QCOMPARE(tree.read(QStringLiteral("stick/set/a.ldw")), QByteArray("list"));
    QStringList notFlushed;
    for (const auto &f : outcome.notFlushed) {
        notFlushed << QFileInfo(f.target).fileName();
        QVERIFY2(!f.error.isEmpty(), qPrintable(f.target));
        if (f.target == to)
            QCOMPARE(f.source, from);
    }
    // Sorted because the test does not presume an order in the report.
    notFlushed.sort();
    // A failed flush of the volume and a vanished folder concern both files. Deleting or replacing
    // a.ldw concerns that one alone, and b.pdf must then not be reported.
    QCOMPARE(notFlushed,
             fault == "flush" || fault == "pulled" ? (QStringList{"a.ldw", "b.pdf"}) : QStringList{"a.ldw"});
}
#endif

#ifdef Q_OS_LINUX
void TestFileOps::moveWithinAVolume_data()
{
    QTest::addColumn<QString>("target"); // "none" or "older"
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("sourceIsLink");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("moved");
    QTest::newRow("to a new file") << "none" << true << false << false << true;
    QTest::newRow("to a new file, batch open") << "none" << true << false << true << true;
    QTest::newRow("over an older file") << "older" << true << false << false << true;
    QTest::newRow("older file kept") << "older" << false << false << false << false;
    QTest::newRow("source is a link") << "none" << true << true << false << false;
}

void TestFileOps::moveWithinAVolume()
{
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(bool, sourceIsLink);
    QFETCH(bool, batch);
    QFETCH(bool, moved);
    test::TempTree tree;
    const QByteArray bytes = pattern(200 * 1024);
    const QString real = tree.write(QStringLiteral("home/elsewhere.mp4"), bytes);
    QString from = tree.path(QStringLiteral("stick/a.mp4"));
    // QFile::link does not create folders, so the row with a link needs this one made beforehand.
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("stick"))));
    if (sourceIsLink)
        QVERIFY(QFile::link(real, from));
    else
        tree.write(QStringLiteral("stick/a.mp4"), bytes);
    QVERIFY(QDir().mkpath(tree.path(QStringLiteral("data"))));
    const QString to = tree.path(QStringLiteral("data/a.mp4"));
    if (target == "older")
        tree.write(QStringLiteral("data/a.mp4"), "last week");
    // Uses lstat, so that a link gives its own inode number and not that of the file it leads to.
    // The same number before and after proves a rename, as a copy would be a new file. Gives -1 if
    // nothing is at the path.
    const auto inode = [](const QString &path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
    };
    const qint64 sourceInode = inode(from);
    // Switched on for the one call and off again before the first check. A failing QCOMPARE
    // returns from the slot at once, so switching it off any later could leave renaming on for the
    // slots that follow.
    files::testing::setRenameWithinVolume(true);
    std::optional<files::FlushBatch> open;
    if (batch)
        open.emplace();
    const files::CopyResult r = files::moveVerified(from, to, replace, {}, open ? &*open : nullptr);
    files::testing::setRenameWithinVolume(false);
    QCOMPARE(r.ok, moved);
    if (moved) {
        QVERIFY(r.error.isEmpty());
        QVERIFY(!QFileInfo::exists(from)); // at once, also with a batch: it was never in neither place
        QCOMPARE(inode(to), sourceInode);  // renamed, not copied
        QCOMPARE(tree.read(QStringLiteral("data/a.mp4")), bytes);
    } else {
        QVERIFY(!r.error.isEmpty());
        // For the "source is a link" row this is the number of the link itself, so it shows that
        // the link was neither resolved nor made anew.
        QCOMPARE(inode(from), sourceInode);
        // In the "source is a link" row no target was created, and the empty bytes stand for that.
        QCOMPARE(tree.read(QStringLiteral("data/a.mp4")), target == "older" ? QByteArray("last week") : QByteArray());
    }
    if (open) {
        FailingFlush counting(0);
        // The renamed file is the only copy: what replaces it goes to the device first.
        QVERIFY(files::writeAtomically(to, bytes, &*open));
        // A file written in the batch may be overwritten without a flush, but this one came by
        // rename and has no source left to fall back on. The batch must therefore not treat it as
        // one of its new files.
        QVERIFY(g_syncCalls > 0);
        const int before = g_syncCalls;
        const auto outcome = open->commit();
        QVERIFY(outcome.notFlushed.isEmpty() && outcome.sourcesLeft.isEmpty());
        QCOMPARE(g_syncCalls - before, 1); // the folder entries, with the rest of the volume
    }
    QCOMPARE(tree.read(QStringLiteral("home/elsewhere.mp4")), bytes);
    QCOMPARE(files::entryNames(tree.path(QStringLiteral("data"))),
             moved || target == "older" ? QStringList{"a.mp4"} : QStringList{});
}
#endif

void TestFileOps::injectedFaultTakesTheErrorPath_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Change>("change");
    // An errno value, handed to Fault::fail in place of what the system would have answered.
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause"); // in the error text; empty: the call only answers false
    QTest::newRow("copy, write-protected at create") << "copy" << Change::Create << EROFS << "write-protected";
    QTest::newRow("copy, refused as a whole") << "copy" << Change::Copy << EACCES << "no permission";
    QTest::newRow("copy, disk full while writing") << "copy" << Change::Write << ENOSPC << "no space left";
    QTest::newRow("copy, stick gone at the flush") << "copy" << Change::Flush << ENODEV << "is gone";
    QTest::newRow("copy, stick gone at the rename") << "copy" << Change::Rename << EIO << "is gone";
    // The one row in which the call still succeeds: the copy is finished when the removal fails,
    // so the result is ok but carries an error text.
    QTest::newRow("move, source cannot go") << "move" << Change::Remove << EROFS << "could not remove";
    QTest::newRow("write, disk full") << "write" << Change::Write << ENOSPC << "";
    QTest::newRow("write, gone at the rename") << "write" << Change::Rename << ENODEV << "";
    QTest::newRow("folder, write-protected") << "folder" << Change::MakeFolder << EROFS << "";
    QTest::newRow("remove, write-protected") << "remove" << Change::Remove << EROFS << "";
}

// A fault put in through the seam is reported as the system's own would be, and leaves the
// files as they were: no partial target, no temporary file, the source kept.
void TestFileOps::injectedFaultTakesTheErrorPath()
{
    QFETCH(QString, operation);
    QFETCH(Change, change);
    QFETCH(int, error);
    QFETCH(QString, cause);
    test::TempTree t;
    const QByteArray content = pattern(3 * 1024 * 1024 + 17);
    const QString from = t.write("stick/Carrivane/Song.mp4", content);
    // An older file is put at the target so that a half-done replacement shows. With a free name,
    // the comparison could not tell an untouched target from a lost one.
    const QString to = t.write("data/Media/Song.mp4", "last week");
    ScriptedFaults faults;
    // Fails each change of the chosen kind and not just the first, so trying again cannot get
    // round the fault. Other kinds pass, which leaves the code able to remove its temporary file.
    faults.decide = [&](Change c, const QString &) { return c == change ? Fault::fail(error) : Fault::pass(); };
    const auto before = contents(t.root());
    {
        // Takes effect until the end of the block. The comparison and the last copy come after it,
        // with the injector out of the way.
        files::testing::InjectFaults inject(&faults);
        if (operation == "copy" || operation == "move") {
            const files::CopyResult r = operation == "move" ? files::moveVerified(from, to)
                                                            : files::copyVerified(from, to);
            QVERIFY2(r.error.contains(cause), qPrintable(r.error));
            // The one failure a move can come back from: the copy is whole, the source stays.
            QCOMPARE(r.ok, change == Change::Remove);
        } else if (operation == "write") {
            QVERIFY(!files::writeAtomically(to, content));
        } else if (operation == "folder") {
            QVERIFY(!files::makePath(t.path("data/Info/Old")));
            QVERIFY(files::makePath(t.path("data/Media"))); // already there: nothing to change
        } else {
            QVERIFY(!files::removeFile(from));
        }
        // A failed change is not a stop: later changes are still allowed, and clearing up depends
        // on that.
        QVERIFY(!files::testing::stopped());
    }
    // Without this a row could pass because the operation never made the kind of change it is
    // about.
    QVERIFY(faults.seen.contains(change));
    auto expected = before;
    // The copy had already replaced the old target when the removal failed, so source and target
    // both hold the song.
    if (change == Change::Remove && operation == "move")
        expected.insert("data/Media/Song.mp4", content);
    QCOMPARE(contents(t.root()), expected);
    // The comparison covers files only, so a folder made in spite of the fault has to be looked
    // for by itself.
    QVERIFY(!t.exists("data/Info"));
    // Without an injector the same calls change files again.
    QVERIFY(files::copyVerified(from, to).ok);
}

// Stopped before any one of its changes, a store-like run leaves the disk exactly as it was
// at that moment, whatever the run then tries, and every file is whole in one place or
// another: the moved song in its source or its target, the INI old or new.
void TestFileOps::stoppedRunLeavesWhatAKillLeaves()
{
    const QByteArray song = pattern(2 * 1024 * 1024 + 5);
    const QByteArray oldIni = "[DataDir]\r\nDataDir=C:\\LumedraData\\\r\n";
    const QByteArray newIni = oldIni + "[Media]\r\nSong.mp4=Song.mp4\r\n";
    // Set by the run that completes. Had the injector been asked about no change, the first round
    // would complete with 0, and the check at the end would catch that.
    int changes = 0;
    // Repeats the same run on a fresh tree, stopping one change later each time. If a full run
    // makes N changes, rounds 1 to N are stopped and round N + 1 completes with n = N, which ends
    // the loop.
    for (int stopAt = 1;; ++stopAt) {
        test::TempTree t;
        const QString from = t.write("stick/Carrivane/Song.mp4", song);
        const QString ini = t.write("stick/Carrivane/Carrivane.INI", oldIni);
        const QString to = t.path("data/Media/Song.mp4");
        ScriptedFaults faults;
        QMap<QString, QByteArray> atTheStop;
        int n = 0;
        faults.decide = [&](Change, const QString &) {
            // Says stop just once. A later change that asks again is told to pass, so holding it
            // back depends on the stop being remembered and not on this answer.
            if (++n != stopAt)
                return Fault::pass();
            // Taken before the change is carried out, so it is what a kill at this moment would
            // leave. Reading here is allowed because contents() makes no change.
            atTheStop = contents(t.root());
            return Fault::stop();
        };
        {
            // Made before the batch and so destroyed after it: whatever the batch does when it
            // goes away still falls under the stop.
            files::testing::InjectFaults inject(&faults);
            files::FlushBatch batch;
            // The steps are all run even when an earlier one failed, unlike in a caller that gives
            // up. This shows that none of them changes the disk after the stop.
            const bool folder = files::makePath(t.path("data/Media"));
            const bool moved = files::moveVerified(from, to, true, {}, &batch).ok;
            const bool written = files::writeAtomically(ini, newIni, &batch);
            const auto outcome = batch.commit();
            const bool done = folder && moved && written && outcome.notFlushed.isEmpty()
                              && outcome.sourcesLeft.isEmpty();
            QCOMPARE(files::testing::stopped(), !done);
            // The run fails exactly if it got as far as the chosen change. A step that hid its
            // failure, or one that failed without a stop, would break this.
            QCOMPARE(!done, n >= stopAt);
            if (done) {
                changes = n;
                break;
            }
            // Nothing after the stop reaches the disk, not even clearing up.
            QVERIFY(!files::removeFile(ini));
            QVERIFY(!files::makePath(t.path("data/Info")));
        }
        // Compared after the block, so that anything done while the batch and the injector go away
        // is included.
        QCOMPARE(contents(t.root()), atTheStop);
        const auto left = contents(t.root());
        QVERIFY2(left.value("stick/Carrivane/Song.mp4") == song || left.value("data/Media/Song.mp4") == song,
                 qPrintable(QString::number(stopAt)));
        // Part of a song may exist under a temporary name only. Under a final name it is either
        // whole or not there.
        for (const char *copy : {"stick/Carrivane/Song.mp4", "data/Media/Song.mp4"})
            QVERIFY(!left.contains(copy) || left.value(copy) == song);
        QVERIFY(left.value("stick/Carrivane/Carrivane.INI") == oldIni
                || left.value("stick/Carrivane/Carrivane.INI") == newIni);
        // What else is left are the temporary files the next start sweeps away.
        for (const QString &name : left.keys())
            QVERIFY2(name.endsWith("Song.mp4") || name.endsWith("Carrivane.INI")
                         || files::isTemporaryName(QFileInfo(name).fileName()),
                     qPrintable(name));
    }
    // folder, copy, create, writes, flushes, rename, the INI's, the commit's flush and remove
    QVERIFY2(changes >= 10, qPrintable(QString::number(changes)));
}

#include "tst_fileops.moc"
