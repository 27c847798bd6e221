// The longest time the event loop waits during a store of 2 GiB while another process keeps
// the disk busy (writing and flushing a file over and over). A timer ticks every millisecond
// on the window thread; the longest gap between two ticks is the longest a click or a
// repaint would have waited.
//
//   bench_stall [--mib N] [--quiet-disk] [work folder]

#include "BenchSupport.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "support/FakePlatform.h"
#include "transfer/Store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

using namespace carrivane;
using namespace carrivane::bench;

namespace {

// The window's side of the message port: events run, every question is answered OK.
class EventLoopMessages final : public MessageService {
public:
    MsgAnswer show(MsgKind, const QString &, MsgButtons, MsgAnswer) override { return MsgAnswer::OK; }
    void processEvents() override { QCoreApplication::processEvents(); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const Options opt(argc, argv);
    const qint64 totalMiB = opt.number("--mib", 2048);
    QTemporaryDir work(opt.folder() + QStringLiteral("/carrivane-bench-XXXXXX"));
    if (!work.isValid())
        return 1;
    const QString root = paths::withTrailingSeparator(work.path());
    const QString data = root + QStringLiteral("home/LumedraData/");

    StoreSelection sel;
    const int videos = 8;
    for (int i = 0; i < videos; ++i) {
        const QString n = QStringLiteral("Video %1.mp4").arg(i);
        writeRandomFile(data + QStringLiteral("Media/") + n, totalMiB * kMiB / videos, quint32(i));
        sel.media << n;
    }
    for (int i = 0; i < 40; ++i) {
        const QString n = QStringLiteral("Info %1.pdf").arg(i);
        writeBytes(data + QStringLiteral("Info/") + n, randomBytes(64 * 1024, quint32(100 + i)));
        sel.documents << n;
    }
    dropCaches();

    QProcess busy;
    if (!opt.flag("--quiet-disk")) {
        const QString target = root + QStringLiteral("busy.bin");
        busy.start(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("while :; do dd if=/dev/zero of='%1' bs=1M count=256 "
                                                         "conv=fsync status=none; done")
                                              .arg(target)});
        busy.waitForStarted();
    }

    FakePlatform platform;
    platform.programFolderPath = root;
    EventLoopMessages messages;
    SystemClock clock;
    EventLog log(root + QStringLiteral("Carrivane.Log"), clock);
    RunState state;
    state.dataFolder = data;
    state.chosenDriveRoot = root + QStringLiteral("stick/");
    QDir().mkpath(state.chosenDriveRoot);
    const TransferContext ctx{state, platform, messages, clock, log};

    QElapsedTimer sinceTick;
    qint64 longest = 0;
    int over100 = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.nsecsElapsed() / 1000000;
        longest = std::max(longest, gap);
        over100 += gap > 100 ? 1 : 0;
        sinceTick.restart();
    });
    tick.start();
    sinceTick.start();
    QElapsedTimer t;
    t.start();
    TransferStore store(ctx);
    store.run(sel);
    const double secs = t.nsecsElapsed() / 1e9;
    tick.stop();

    if (busy.state() != QProcess::NotRunning) {
        busy.kill();
        busy.waitForFinished();
    }
    std::printf("store of %lld MiB (each file twice) in %.1f s, disk %s\n", totalMiB, secs,
                opt.flag("--quiet-disk") ? "otherwise idle" : "kept busy by another process");
    std::printf("longest event-loop stall %lld ms, %d stalls over 100 ms   ratio to 100 ms %.2f   (goal <= 1.00)\n",
                longest, over100, double(longest) / 100.0);
    if (!store.failures().isEmpty())
        std::printf("store failures: %s\n", qPrintable(store.failures().join(u' ')));
    return 0;
}
