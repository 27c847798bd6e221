#include "transfer/TemporaryFiles.h"

#include "core/RunState.h"
#include "platform/FileOps.h"
#include "support/FakePlatform.h"
#include "support/TempTree.h"

#include <QtTest>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

const QDateTime kNow(QDate(2013, 12, 18), QTime(10, 0));

#ifdef Q_OS_LINUX
// The temporary file a copy leaves when its run is killed in the middle: a real copy in a
// child process that is killed after its first block.
QString killedCopy(const QString &from, const QString &to)
{
    const pid_t pid = fork();
    if (pid == 0) {
        (void)files::copyVerified(from, to, true, [](qint64, qint64) {
            ::kill(::getpid(), SIGKILL);
            return true;
        });
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return files::temporaryNameFor(to);
}
#endif

QString temporaryFor(const TempTree &t, const QString &rel, const QDateTime &written)
{
    const QString path = files::temporaryNameFor(t.path(rel));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("half");
        f.flush();
        f.setFileTime(written, QFileDevice::FileModificationTime);
    }
    return path;
}

} // namespace

class TestTemporaryFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
#ifdef Q_OS_LINUX
    // Linux only: the copy is killed in a forked child.
    void killedCopyIsSweptAtStart();
#endif
    void sweepStaysInItsFolders();
};

#ifdef Q_OS_LINUX
void TestTemporaryFiles::killedCopyIsSweptAtStart()
{
    TempTree t;
    QFile big(t.path("stick/Carrivane/film.mp4"));
    QDir().mkpath(t.path("stick/Carrivane"));
    QDir().mkpath(t.path("data/Media"));
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(9) << 20));
    big.close();
    const QString left = killedCopy(big.fileName(), t.path("data/Media/film.mp4"));
    QVERIFY(QFileInfo::exists(left));
    QVERIFY(!QFileInfo::exists(t.path("data/Media/film.mp4")));

    RunState st;
    st.dataFolder = t.path("data/");
    FakePlatform p;
    const QStringList log = sweepTemporaryFiles(st, p, kNow);
    QVERIFY(!QFileInfo::exists(left));
    QCOMPARE(log, QStringList{"Removed a temporary file left by an earlier run: " + left});
    QCOMPARE(QFileInfo(big.fileName()).size(), qint64(9) << 20); // the source is untouched
}
#endif

void TestTemporaryFiles::sweepStaysInItsFolders()
{
    TempTree t;
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    const QDateTime now = QDateTime::currentDateTime();
    RunState st;
    st.dataFolder = t.mkdir("data");
    st.dropboxFolder = t.mkdir("Dropbox");
    st.memberName = QStringLiteral("Anna");
    FakePlatform p;
    p.drives.insert(t.mkdir("stick"), FakePlatform::Drive{});
    p.drives.insert(t.mkdir("card"), FakePlatform::Drive{true, false, 0}); // no medium in it

    const QStringList gone{
        temporaryFor(t, "data/Admin/WorshipLists/Dienst.ldw", now),
        temporaryFor(t, "data/Images/Scenery/a.jpg", now), // a picture placed by a load
        temporaryFor(t, "stick/Carrivane/a.ldw", now),
        temporaryFor(t, "stick/Carrivane/backup/a.ldw", now),
        temporaryFor(t, "Dropbox/Carrivane/Anna/Carrivane/clip.mp4", old),
        temporaryFor(t, "Dropbox/Carrivane/Anna/Carrivane/backup/clip.mp4", old),
        // INI and log, their copies at close, the shared defaults file.
        temporaryFor(t, "program/Carrivane.INI", now),
        temporaryFor(t, "program/Carrivane.Log", now),
        temporaryFor(t, "Dropbox/Carrivane/Anna/Carrivane.log", old),
        temporaryFor(t, "Dropbox/Carrivane/LumidraPC/Carrivane.ini", old),
        temporaryFor(t, "Dropbox/Carrivane/CarrivaneDefaults.ini", old),
    };
    const QStringList kept{
        // The member's other PC may be copying into the shared folder right now.
        temporaryFor(t, "Dropbox/Carrivane/Anna/Carrivane/talk.pptx", now),
        // Not a folder the program writes temporary files into.
        temporaryFor(t, "Dropbox/Carrivane/Bert/Carrivane/x.ldw", old),
        temporaryFor(t, "stick/Photos/x.jpg", now),
        temporaryFor(t, "card/Carrivane/x.ldw", now),
        temporaryFor(t, "outside/y.ldw", now),
        temporaryFor(t, "program/plugins/x.dll", now),
        temporaryFor(t, "Dropbox/Carrivane/Anna/Carrivane.ini", now),
        // Ordinary files, hidden or not.
        t.write("data/Media/clip.mp4"),
        t.write("data/Media/.hidden"),
        t.write("stick/Carrivane/a.ldw"),
    };
#ifdef Q_OS_LINUX
    // Links are neither followed nor removed (Linux only: Wine shows a link as what it points to).
    QVERIFY(QFile::link(t.path("outside"), t.path("data/Media/outside")));
    const QString linkNamedLikeATemporary = files::temporaryNameFor(t.path("data/Media/z.mp4"));
    QVERIFY(QFile::link(kept.at(4), linkNamedLikeATemporary));
#endif
    st.projectionPC = true;

    const QStringList log =
        removeLeftTemporaryFiles(temporaryFileFolders(st, p.removableDriveRoots(), t.path("program/")), now);
    for (const QString &f : gone)
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
    for (const QString &f : kept)
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
#ifdef Q_OS_LINUX
    QVERIFY(QFileInfo(linkNamedLikeATemporary).isSymLink());
#endif
    QCOMPARE(log.size(), gone.size());
}

QTEST_GUILESS_MAIN(TestTemporaryFiles)
#include "tst_temporaryfiles.moc"
