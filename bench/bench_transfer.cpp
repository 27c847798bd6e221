// Stores and loads 200 files totalling 1 GiB through the transfer engine and prints the
// times next to `cp -r` of the same files, run on the same disk in the same run.
//
//   bench_transfer [work folder]      (default: the system's temporary folder)

#include "app/EventLog.h"
#include "app/RunState.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/FakePlatform.h"
#include "support/ScriptedMessages.h"
#include "transfer/Load.h"
#include "transfer/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace carrivane;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

void writeFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray chunk(int(std::min<qint64>(size, 4 * kMiB)), Qt::Uninitialized);
    QRandomGenerator rng{quint32(size)};
    for (qsizetype i = 0; i + 4 <= chunk.size(); i += 4) {
        const quint32 v = rng.generate();
        std::memcpy(chunk.data() + i, &v, 4);
    }
    for (qint64 left = size; left > 0; left -= chunk.size())
        f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
}

double run(const QString &program, const QStringList &args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        std::exit(1);
    }
    return t.elapsed() / 1000.0;
}

void settle() { run(QStringLiteral("sync"), {}); }

long peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir work(base + QStringLiteral("/carrivane-bench-XXXXXX"));
    if (!work.isValid())
        return 1;
    const QString root = paths::withTrailingSeparator(work.path());

    // 200 files, 1 GiB: four 200 MiB videos and 196 smaller files of every other kind.
    struct Kind {
        const char *folder;
        const char *ext;
        int count;
        QStringList *names;
    };
    StoreSelection sel;
    const Kind kinds[] = {{"Admin/WorshipLists", ".ldw", 40, &sel.worshipLists},
                          {"InfoScreens", ".ldi", 40, &sel.infoscreens},
                          {"Powerpoint", ".pptx", 40, &sel.powerpoints},
                          {"Documents", ".xml", 36, &sel.exported},
                          {"Info", ".pdf", 40, &sel.documents},
                          {"Media", ".mp4", 4, &sel.media}};
    const qint64 small = (1024 * kMiB - 4 * 200 * kMiB) / 196;
    qint64 total = 0;
    const QString data = root + QStringLiteral("home/LumedraData/");
    for (const Kind &k : kinds) {
        for (int i = 0; i < k.count; ++i) {
            const QString name = QStringLiteral("file %1%2").arg(i, 3, 10, QLatin1Char('0')).arg(QLatin1String(k.ext));
            const qint64 size = k.count == 4 ? 200 * kMiB : small;
            writeFile(data + QLatin1String(k.folder) + u'/' + name, size);
            k.names->append(name);
            total += size;
        }
    }
    std::printf("set: %d files, %.0f MiB in %s\n", sel.count(), double(total) / kMiB, qPrintable(root));
    settle();

    FakePlatform platform;
    platform.programFolderPath = root;
    ScriptedMessages messages; // answers OK to the confirmation
    SystemClock clock;
    EventLog log(root + QStringLiteral("Carrivane.Log"), clock);
    RunState state;
    state.dataFolder = data;
    state.chosenDriveRoot = root + QStringLiteral("stick/");
    state.ldGeneration = 5;
    QDir().mkpath(state.chosenDriveRoot);
    const TransferContext ctx{state, platform, messages, clock, log};

    // Store: every file goes to the transfer folder and again into its backup.
    QElapsedTimer t;
    t.start();
    TransferStore store(ctx);
    store.run(sel);
    const double storeSecs = t.elapsed() / 1000.0;
    settle();
    QStringList sources;
    for (const Kind &k : kinds)
        sources << data + QLatin1String(k.folder) + u'/' + QLatin1String("."); // contents, not the folder
    const QString cpTarget = root + QStringLiteral("cp-stick/Carrivane/");
    QDir().mkpath(cpTarget + QStringLiteral("backup"));
    double cpStore = 0;
    for (const QString &src : sources)
        cpStore += run(QStringLiteral("cp"), {QStringLiteral("-r"), src, cpTarget});
    for (const QString &src : sources)
        cpStore += run(QStringLiteral("cp"), {QStringLiteral("-r"), src, cpTarget + QStringLiteral("backup")});
    settle();
    if (!store.failures().isEmpty())
        std::printf("store failures: %s\n", qPrintable(store.failures().join(u' ')));

    // Load on a projection PC with another data folder.
    state.dataFolder = root + QStringLiteral("church/LumedraData/");
    QDir().mkpath(state.dataFolder);
    MediumItems panel;
    for (const QString &n :
         files::entryNames(state.chosenDriveRoot + QStringLiteral("Carrivane"), files::EntryKind::Files, true)) {
        panel.items << n;
        panel.ticked << !n.endsWith(QLatin1String(".INI"));
    }
    const QString cpLoadSource = root + QStringLiteral("cp-stick/Carrivane/.");
    const QString cpLoadTarget = root + QStringLiteral("cp-church/");
    QDir().mkpath(cpLoadTarget);
    t.restart();
    TransferLoad load(ctx);
    load.run(panel);
    const double loadSecs = t.elapsed() / 1000.0;
    settle();
    const double cpLoad = run(QStringLiteral("cp"), {QStringLiteral("-r"), cpLoadSource, cpLoadTarget});
    if (!load.failures().isEmpty())
        std::printf("load failures: %s\n", qPrintable(load.failures().join(u' ')));

    const double mib = double(total) / kMiB;
    std::printf("store (each file copied twice)  %7.2f s  %7.0f MiB/s   cp -r twice  %7.2f s  %7.0f MiB/s\n", storeSecs,
                2 * mib / storeSecs, cpStore, 2 * mib / cpStore);
    std::printf("load  (each file moved)         %7.2f s  %7.0f MiB/s   cp -r        %7.2f s  %7.0f MiB/s\n", loadSecs,
                mib / loadSecs, cpLoad, mib / cpLoad);
    std::printf("peak memory of the engine: %ld MiB\n", peakRssMiB());
    return 0;
}
