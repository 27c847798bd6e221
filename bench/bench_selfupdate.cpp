// Times the start-up walk of a shared data structure of 5,000 files of which none changed
// (every stamp already recorded in the INI), next to a plain `find` of the same tree in
// the same run. The walk reads the INI once and writes it at most once.
#include "app/SelfUpdate.h"
#include "core/EventLog.h"
#include "core/RunState.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace carrivane;

// Builds the same tree twice, as shared and as local data, and lets one first update fill the INI.
// Then it times five further updates, each followed by a `find`. The exit code is 1 when a test
// file can't be written and 2 when a timed round still updated something, since the times would
// then not be those of an unchanged tree.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString shared = root + QStringLiteral("shared/");
    const QString data = root + QStringLiteral("data/");
    constexpr int folders = 50;
    // The folders are made first in both trees, because opening a file for writing does not create
    // its folder.
    for (int f = 0; f < folders; ++f) {
        const QString sub = QStringLiteral("Admin/Folder %1/").arg(f, 2, 10, QLatin1Char('0'));
        QDir().mkpath(shared + sub);
        QDir().mkpath(data + sub);
    }
    for (int i = 0; i < files; ++i) {
        // The files are dealt out over the folders in turn: i = 123 becomes "Admin/Folder 23/file
        // 123.ldt". With the default 5000 files each folder gets 100.
        const QString rel =
            QStringLiteral("Admin/Folder %1/file %2.ldt").arg(i % folders, 2, 10, QLatin1Char('0')).arg(i);
        for (const QString &base : {shared, data}) {
            QFile out(base + rel);
            if (!out.open(QIODevice::WriteOnly) || out.write("x") != 1)
                return 1;
        }
    }

    FakePlatform platform;
    platform.programFolderPath = root;
    platform.temp = root;
    ScriptedMessages messages;
    FixedClock clock(QDate(2013, 12, 18));
    EventLog log(root + QStringLiteral("Carrivane.Log"), clock);
    log.ensureExists();
    RunState state;
    state.dropboxRunning = true;
    state.projectionPC = false;
    const Services services{platform, messages, clock, log};
    const QString ini = root + QStringLiteral("Carrivane.INI");
    // First start: every file present, every stamp recorded.
    QElapsedTimer first;
    first.start();
    SelfUpdate(services, state, ini).Update(data, shared);
    const qint64 firstMs = first.elapsed();

    constexpr int rounds = 5;
    // Sums over the rounds, divided by the number of rounds at the end: a total of 37 ms prints as
    // 7.4 ms per start.
    qint64 walkMs = 0, findMs = 0;
    QStringList updated;
    int examined = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // A new object for each round, made inside the timed part, so that nothing kept in the
        // previous one shortens the walk.
        SelfUpdate update(services, state, ini);
        update.Update(data, shared);
        // Collected over all the rounds, so that one update in any of them is noticed below; the
        // examined count is just that of the last round.
        updated += update.updatedFiles();
        examined = update.examinedFiles();
        walkMs += t.elapsed();
        t.restart();
        QProcess find;
        find.start(QStringLiteral("find"), {shared, QStringLiteral("-type"), QStringLiteral("f")});
        // Waits without a time limit. Starting the process is part of the time of `find`.
        find.waitForFinished(-1);
        (void)find.readAllStandardOutput();
        findMs += t.elapsed();
    }
    if (!updated.isEmpty())
        return 2;
    std::printf("shared tree of %d files in %d folders, %d examined, none changed\n", files, folders, examined);
    std::printf("first start:  %7lld ms (every stamp written to the INI)\n", firstMs);
    std::printf("update walk:  %7.1f ms per start\n", double(walkMs) / rounds);
    std::printf("find -type f: %7.1f ms per run\n", double(findMs) / rounds);
    // elapsed() counts whole milliseconds, so a very small tree can leave a sum of 0; the ratio is
    // then printed as 0.
    std::printf("ratio walk / find: %.1f\n", findMs > 0 ? double(walkMs) / double(findMs) : 0.0);
    return 0;
}
