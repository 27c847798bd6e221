// Stores and loads a set through the transfer engine and compares each step with `cp -r`
// followed by `sync` of the same bytes, on the same disk in the same run. The set holds
// worship lists and infoscreens that name the sender's data folder and pictures, as real
// ones do, so the load has documents to rewrite. Caches are dropped before every step when
// run as root. On one disk the load renames, as every move within a volume does; the set is
// then loaded once more with each file copied, flushed and deleted, as from a stick.
//
//   bench_transfer [--mib N] [--files N] [--rounds N] [--no-flush] [work folder]
//                  (default 1 GiB in 200 files, 3 rounds)
//
// --no-flush leaves out the engine's flushes to the disk (the set's, once at the end of each
// step, and those of files that replace older ones), to show what they cost; a real store or
// load never runs so.

#include "BenchSupport.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "panels/FilePanels.h"
#include "platform/Clock.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "support/DocumentFixtures.h"
#include "support/FakePlatform.h"
#include "support/ScriptedMessages.h"
#include "transfer/Load.h"
#include "transfer/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace carrivane;
using namespace carrivane::bench;

namespace {

// A document of about `size` bytes: the fixture repeated, the root element kept whole.
QByteArray padded(const QByteArray &doc, const QByteArray &dataFolder, qint64 size)
{
    const qsizetype close = doc.lastIndexOf("</");
    QByteArray body = doc.left(close);
    const QByteArray item = "<Item><ItemID>I2</ItemID><Title1>" + dataFolder
                            + "InfoScreens\\extra.ldi</Title1></Item>\r\n";
    while (body.size() + item.size() < size)
        body += item;
    return body + doc.mid(close);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(argc, argv);
    const qint64 totalMiB = opt.number("--mib", 1024);
    const int fileCount = int(opt.number("--files", 200));
    const int rounds = std::max(1, int(opt.number("--rounds", 3)));
    QTemporaryDir work(opt.folder() + QStringLiteral("/carrivane-bench-XXXXXX"));
    if (!work.isValid())
        return 1;
    const QString root = paths::withTrailingSeparator(work.path());
    const QString data = root + QStringLiteral("home/LumedraData/");

    // Four large videos carry most of the bytes; the rest are documents and pictures.
    StoreSelection sel;
    const int lists = fileCount / 5, screens = fileCount / 5, songs = fileCount / 5;
    const int docs = fileCount - lists - screens - songs - 4;
    const qint64 docBytes = 64 * 1024;
    const qint64 videoBytes = std::max<qint64>(kMiB, (totalMiB * kMiB - qint64(fileCount - 4) * docBytes) / 4);
    qint64 total = 0;
    const auto put = [&](const QString &relative, const QByteArray &bytes) {
        writeBytes(data + relative, bytes);
        total += bytes.size();
    };
    const QByteArray sender = data.toUtf8(); // the storing PC's data folder, as its documents name it
    for (int i = 0; i < lists; ++i) {
        const QString n = QStringLiteral("Dienst %1.ldw").arg(i, 3, 10, QLatin1Char('0'));
        put(QStringLiteral("Admin/WorshipLists/") + n, padded(test::worshipList(sender), sender, docBytes));
        sel.worshipLists << n;
    }
    for (int i = 0; i < screens; ++i) {
        const QString n = QStringLiteral("Scherm %1.ldi").arg(i, 3, 10, QLatin1Char('0'));
        const QByteArray picture = ".\\Images\\Scenery\\bg " + QByteArray::number(i) + ".jpg";
        put(QStringLiteral("InfoScreens/") + n,
            padded(test::infoscreen("6=1&gt;55=1&gt;61=" + picture + "&gt;62=2&gt;", "Lumedra",
                                    sender + "InfoScreens\\" + n.toUtf8()),
                   sender, docBytes / 2));
        put(QStringLiteral("Images/Scenery/bg %1.jpg").arg(i), randomBytes(docBytes / 2, quint32(i)));
        sel.infoscreens << n;
    }
    for (int i = 0; i < songs; ++i) {
        const QString n = QStringLiteral("Lied %1.xml").arg(i, 3, 10, QLatin1Char('0'));
        put(QStringLiteral("Documents/") + n, padded(test::worshipList(sender), sender, docBytes));
        sel.exported << n;
    }
    for (int i = 0; i < docs; ++i) {
        const QString n = QStringLiteral("Info %1.pdf").arg(i, 3, 10, QLatin1Char('0'));
        put(QStringLiteral("Info/") + n, randomBytes(docBytes, quint32(1000 + i)));
        sel.documents << n;
    }
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("Video %1.mp4").arg(i);
        writeRandomFile(data + QStringLiteral("Media/") + n, videoBytes, quint32(i));
        total += videoBytes;
        sel.media << n;
    }
    std::printf("set: %d files (%d lists, %d infoscreens with pictures, %d songs), %.0f MiB in %s\n", sel.count(),
                lists, screens, songs, double(total) / kMiB, qPrintable(root));
    std::printf("caches %s\n", canDropCaches() ? "dropped before each step" : "kept (not root)");
    if (opt.flag("--no-flush")) {
        files::testing::setSyncCall([](int) { return 0; });
        std::printf("engine flushes left out\n");
    }

    FakePlatform platform;
    platform.programFolderPath = root;
    ScriptedMessages messages; // answers OK to every question
    SystemClock clock;
    EventLog log(root + QStringLiteral("Carrivane.Log"), clock);
    RunState state;
    // Each operation takes the folders when its context is made: one per operation.
    const auto ctx = [&] { return TransferContext{state, platform, messages, clock, log}; };
    QStringList sources;
    for (const QString &folder : files::entryNames(data, files::EntryKind::Folders))
        sources << data + folder;
    const auto cpTo = [](QStringList from, const QString &to) {
        return timeCommand(QStringLiteral("cp"), QStringList{QStringLiteral("-r")} + from + QStringList{to});
    };

    // Each round on folders of its own; the shared disk varies from one minute to the next,
    // so the figures are medians of the rounds.
    QList<double> cpStores, stores, cpLoads, loads, stickLoads, ratios, stickRatios;
    for (int round = 0; round < rounds; ++round) {
        const QString base = root + QStringLiteral("round%1/").arg(round);
        const QString stick = base + QStringLiteral("stick/");
        QDir().mkpath(stick);

        // The baseline of the store: the same files copied twice (transfer folder and backup).
        const QString cpStick = base + QStringLiteral("cp-stick/Carrivane/");
        QDir().mkpath(cpStick + QStringLiteral("backup"));
        dropCaches();
        const double cpStore = cpTo(sources, cpStick) + cpTo(sources, cpStick + QStringLiteral("backup"))
                               + timeSync(cpStick);

        state.dataFolder = data;
        state.chosenDriveRoot = stick;
        state.ldGeneration = 4;
        dropCaches();
        QElapsedTimer t;
        t.start();
        TransferStore store(ctx());
        store.run(sel);
        const double storeSecs = t.nsecsElapsed() / 1e9;
        if (!store.failures().isEmpty())
            std::printf("store failures: %s\n", qPrintable(store.failures().join(u' ')));

        // The load, on a PC with another data folder and the newer presentation program: every
        // list, infoscreen and song is rewritten. Its baseline leaves the backup folder alone.
        const QString transfer = stick + QStringLiteral("Carrivane/");
        QStringList setFiles;
        MediumItems panel;
        for (const QString &n : files::entryNames(transfer, files::EntryKind::Files))
            setFiles << transfer + n;
        // The medium panel as the window fills it, every item ticked.
        for (const QString &n : listUsbMedium(transfer).names) {
            panel.items << n;
            panel.ticked << true;
        }
        const QString cpChurch = base + QStringLiteral("cp-church/");
        QDir().mkpath(cpChurch);
        dropCaches();
        const double cpLoad = cpTo(setFiles, cpChurch) + timeSync(cpChurch);

        state.dataFolder = base + QStringLiteral("church/LumedraData/");
        state.ldGeneration = 5;
        QDir().mkpath(state.dataFolder);
        dropCaches();
        t.restart();
        TransferLoad load(ctx());
        load.run(panel);
        const double loadSecs = t.nsecsElapsed() / 1e9;
        if (!load.failures().isEmpty())
            std::printf("load failures: %s\n", qPrintable(load.failures().join(u' ')));

        // The same load as from a stick, another volume: each file copied, flushed, then
        // deleted from the medium. The set is put back from the backup folder first.
        cpTo({transfer + QStringLiteral("backup/.")}, transfer);
        timeSync(transfer);
        state.dataFolder = base + QStringLiteral("church2/LumedraData/");
        QDir().mkpath(state.dataFolder);
        files::testing::setRenameWithinVolume(false);
        dropCaches();
        t.restart();
        TransferLoad stickLoad(ctx());
        stickLoad.run(panel);
        const double stickSecs = t.nsecsElapsed() / 1e9;
        files::testing::setRenameWithinVolume(true);
        if (!stickLoad.failures().isEmpty())
            std::printf("load from a stick, failures: %s\n", qPrintable(stickLoad.failures().join(u' ')));

        cpStores << cpStore;
        stores << storeSecs;
        cpLoads << cpLoad;
        loads << loadSecs;
        stickLoads << stickSecs;
        ratios << (storeSecs + loadSecs) / (cpStore + cpLoad);
        stickRatios << (storeSecs + stickSecs) / (cpStore + cpLoad);
        std::printf("round %d: store + load %.2f, with the load as from a stick %.2f\n", round + 1, ratios.last(),
                    stickRatios.last());
        QDir(base).removeRecursively();
    }

    const double cpStore = median(cpStores), storeSecs = median(stores), cpLoad = median(cpLoads);
    const double loadSecs = median(loads), stickSecs = median(stickLoads);
    std::printf("medians of %d rounds\n", rounds);
    std::printf("%-28s %9s %16s %7s\n", "step", "engine", "cp -r + sync", "ratio");
    std::printf("%-28s %8.2fs %15.2fs %7.2f\n", "store (each file twice)", storeSecs, cpStore, storeSecs / cpStore);
    std::printf("%-28s %8.2fs %15.2fs %7.2f\n", "load (lists rewritten)", loadSecs, cpLoad, loadSecs / cpLoad);
    std::printf("%-28s %8.2fs %15.2fs %7.2f   (goal <= 1.10)\n", "store + load", storeSecs + loadSecs, cpStore + cpLoad,
                (storeSecs + loadSecs) / (cpStore + cpLoad));
    std::printf("%-28s %8.2fs %15.2fs %7.2f   (copies as from a stick)\n", "load, other volume", stickSecs, cpLoad,
                stickSecs / cpLoad);
    std::printf("%-28s %8.2fs %15.2fs %7.2f\n", "store + load, other volume", storeSecs + stickSecs, cpStore + cpLoad,
                (storeSecs + stickSecs) / (cpStore + cpLoad));
    std::printf("peak memory: %ld MiB\n", peakRssMiB());
    return 0;
}
