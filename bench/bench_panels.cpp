// A refresh of the data-folder panels with a media folder of 5,000 files, through the real
// controller and list widgets (listing, list filling and the week selection), against a
// stat walk of the same folder.
//
//   bench_panels [--files N] [--rounds N] [work folder]

#include "BenchSupport.h"

#include "core/EventLog.h"
#include "core/RunState.h"
#include "panels/ui/PanelsController.h"
#include "panels/ui/ServiceDateController.h"
#include "platform/Clock.h"
#include "support/FakePlatform.h"
#include "support/ScriptedMessages.h"
#include "widgets/CheckListBox.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace carrivane;
using namespace carrivane::bench;

namespace {

// What any program listing the folder must do at least: read it and stat each entry.
qint64 statWalk(const QByteArray &folder)
{
    // The sum makes each stat result count for something, so the call is real work and not just a
    // loop. readdir also hands out "." and "..", which are counted like the files; main therefore
    // looks only at the sign, and -1 for a folder that can't be opened ends the benchmark.
    qint64 seen = 0;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return -1;
    while (const dirent *e = ::readdir(dir)) {
        struct stat st {};
        // The name is resolved against the open directory, so no full path is built per entry.
        // Flag 0 follows symbolic links, and an entry that can't be examined is left out of the
        // count.
        if (::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0)
            seen += st.st_mtim.tv_sec != 0;
    }
    ::closedir(dir);
    return seen;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value given by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(argc, argv);
    const int fileCount = int(opt.number("--files", 5000));
    const int rounds = int(opt.number("--rounds", 15));
    QTemporaryDir dir(opt.folder() + QStringLiteral("/carrivane-bench-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString data = dir.path() + QStringLiteral("/LumedraData/");
    const QString media = data + QStringLiteral("Media/");
    QDir().mkpath(media);
    const char *exts[] = {"mp4", "MP3", "jpg", "png", "wmv", "avi", "txt", "smx"};
    for (int i = 0; i < fileCount; ++i) {
        // The index picks both name and type: i = 9 gives "clip 00009.MP3", as 9 % 8 = 1. The
        // files stay empty, because a listing needs their names and stamps and not their contents.
        QFile f(media + QStringLiteral("clip %1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(exts[i % 8])));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    for (const char *folder : {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Documents", "Info"})
        QDir().mkpath(data + QLatin1String(folder));

    // These objects are declared before the controllers that work with them, so they are destroyed
    // after them.
    FakePlatform platform;
    ScriptedMessages messages;
    SystemClock clock;
    EventLog log(dir.path() + QStringLiteral("/Carrivane.Log"), clock);
    RunState state;
    state.dataFolder = data;
    const Services services{platform, messages, clock, log};

    // The window is the parent of the widgets below and deletes them. It stands before the two
    // controllers, which are thus gone before their widgets are.
    QWidget window;
    PanelsControls c{};
    for (auto &box : c.pcBoxes)
        box = new CheckListBox(&window);
    c.mediumBox = new CheckListBox(&window);
    c.pcSelection = new RadioGroup(&window);
    c.pcSelection->setItems({QStringLiteral("All"), QStringLiteral("Week"), QStringLiteral("None")});
    c.pcSelection->setItemIndex(1);
    c.mediumSelection = new RadioGroup(&window);
    c.mediumSelection->setItems({QStringLiteral("All"), QStringLiteral("Week"), QStringLiteral("None")});
    c.restoreButton = new QPushButton(&window);
    c.restoreLine = new QLabel(&window);
    ServiceDateController dates({new QListWidget(&window), new QLabel(&window), new QPushButton(&window),
                                 new QPushButton(&window)},
                                services, state);
    PanelsController panels(c, services, state, dates);
    window.resize(800, 600);
    // Shown and painted once before the rounds, so that the cost of the first show does not land
    // in the first timing.
    window.show();
    QCoreApplication::processEvents();

    // opendir wants the file name as bytes in the system's encoding, which encodeName gives.
    const QByteArray folder = QFile::encodeName(media);
    QList<double> refresh, walk, refreshCpu, walkCpu;
    qint64 listed = 0;
    // The refresh and the walk alternate within a round, so a busy spell of the machine tends to
    // touch both.
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        double cpu = threadCpuMs();
        panels.RefreshFileInfo();
        QCoreApplication::processEvents(); // the lists repaint
        refresh << t.nsecsElapsed() / 1e6;
        refreshCpu << threadCpuMs() - cpu;
        // Read between the two timed parts, so it counts in neither; the last round's number is
        // printed.
        listed = c.pcBoxes[3]->count();
        t.restart();
        cpu = threadCpuMs();
        if (statWalk(folder) < 0)
            return 1;
        walk << t.nsecsElapsed() / 1e6;
        walkCpu << threadCpuMs() - cpu;
    }
    const double a = median(refresh), b = median(walk);
    // Processor time covers this thread alone: waiting for the disk, or work on another thread,
    // shows in the wall-clock line and not in this one.
    const double ac = median(refreshCpu), bc = median(walkCpu);
    std::printf("media folder of %d files, %lld listed, median of %d rounds\n", fileCount, listed, rounds);
    std::printf("panel refresh %8.2f ms   stat walk %8.2f ms   ratio %6.2f   (goal <= 2.00)\n", a, b, a / b);
    std::printf("processor time %7.2f ms   stat walk %8.2f ms   ratio %6.2f\n", ac, bc, ac / bc);
    return 0;
}
