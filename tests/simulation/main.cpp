// A church year, played from a seed: churchyear --seed N --weeks 52 [--faults RATE] [--plain]
// [--verbose] [--dir FOLDER]. RATE multiplies how often faults come (1 by default).
// Prints a summary and the time it took; on a broken invariant the step and the seed, and
// ends with 1.

#include "platform/FileOps.h"
#include "simulation/Volume.h"
#include "simulation/World.h"
#include "simulation/Year.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHashSeed>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mount.h>

using namespace carrivane;

int main(int argc, char **argv)
{
    quint64 seed = 1;
    int weeks = 52;
    bool plain = false;
    bool verbose = false;
    double faultRate = 1.0;
    QByteArray dir;
    for (int i = 1; i < argc; ++i) {
        const auto value = [&] { return i + 1 < argc ? argv[++i] : ""; };
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(value(), nullptr, 10);
        else if (std::strcmp(argv[i], "--weeks") == 0)
            weeks = std::atoi(value());
        else if (std::strcmp(argv[i], "--plain") == 0)
            plain = true;
        else if (std::strcmp(argv[i], "--faults") == 0)
            faultRate = std::atof(value());
        else if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (std::strcmp(argv[i], "--dir") == 0)
            dir = value();
        else {
            std::fprintf(
                stderr,
                "usage: churchyear [--seed N] [--weeks N] [--faults RATE] [--plain] [--verbose] [--dir FOLDER]\n");
            return 2;
        }
    }
    // Before any thread: volumes of our own, seen by nobody else and gone when we end.
    QString plainWhy = QStringLiteral("--plain was given");
    const bool mount = !plain && sim::enterPrivateMounts(plainWhy);
    // The clocks change twice a year in the team's time zone.
    qputenv("TZ", "Europe/Amsterdam");
    ::tzset();
    QHashSeed::setDeterministicGlobalSeed();
    QCoreApplication app(argc, argv);

    QTemporaryDir temporary(dir.isEmpty() ? QDir::tempPath() + QStringLiteral("/churchyear-XXXXXX")
                                          : QString::fromLocal8Bit(dir) + QStringLiteral("/churchyear-XXXXXX"));
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot make the world's folder\n");
        return 2;
    }
    const QString root = temporary.path();
    if (mount && ::mount("tmpfs", QFile::encodeName(root).constData(), "tmpfs", 0, "size=4g,mode=0755") != 0) {
        std::fprintf(stderr, "cannot mount the world's volume\n");
        return 2;
    }
    if (!mount)
        std::fprintf(stdout,
                     "Without volumes of its own (%s): sticks and disks are plain folders, and their faults "
                     "are injected into the file operations.\n",
                     qPrintable(plainWhy));
    // Nothing the program writes may land in the user's own folders.
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    // Power cuts are not played: a flush still passes the injector, but costs nothing.
    files::testing::setSyncCall([](int) { return 0; });

    QElapsedTimer timer;
    timer.start();
    sim::World world(root, seed, mount);
    world.verbose = verbose;
    world.faultRate = faultRate;
    world.plainWhy = plainWhy;
    // A Monday of 2040 drawn from the seed alone, so that a seed plays the same year on any
    // day, and every time stamp the disk gives lies in the world's past.
    QDate start = QDate(2040, 1, 2).addDays(int(seed % 52) * 7);
    while (start.dayOfWeek() != Qt::Monday)
        start = start.addDays(1);
    world.build(start);
    sim::Year year(world);
    year.run(weeks);
    std::fputs(qPrintable(year.summary(timer.elapsed(), weeks)), stdout);
    if (mount)
        ::umount2(QFile::encodeName(root).constData(), MNT_DETACH);
    return 0;
}
