// Times the data-folder panels over a media folder of 5,000 files: the listing with its
// twelve masks, and the week selection that looks at each file's date.
#include "panels/FilePanels.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace carrivane;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    const QString media = dir.path() + QStringLiteral("/Media/");
    QDir().mkpath(media);
    const char *exts[] = {"mp4", "MP3", "jpg", "png", "wmv", "avi", "txt", "smx"};
    for (int i = 0; i < files; ++i) {
        QFile f(media + QStringLiteral("clip %1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(QLatin1String(exts[i % 8])));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    const QString data = dir.path() + u'/';

    constexpr int rounds = 5;
    qint64 listMs = 0, weekMs = 0;
    qsizetype listed = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const PanelListing l = listPcPanel(data, PcPanel::Media);
        listMs += t.elapsed();
        listed = l.names.size();
        t.restart();
        const QList<Tick> ticks = selectionTicks(SelectWeek, pcPanelWeekFolder(data, PcPanel::Media), l.names,
                                                 QDateTime::currentDateTime());
        weekMs += t.elapsed();
        Q_UNUSED(ticks);
    }
    std::printf("media folder of %d files, %lld listed\n", files, qint64(listed));
    std::printf("listing:        %6.1f ms per refresh\n", double(listMs) / rounds);
    std::printf("week selection: %6.1f ms per refresh\n", double(weekMs) / rounds);
    return 0;
}
