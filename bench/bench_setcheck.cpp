// Checks a set of 20 worship lists and 200 infoscreens before a store and after a load,
// and prints the times next to a plain read of the same files in the same run.
//
//   bench_setcheck [work folder]      (default: the system's temporary folder)

#include "platform/Paths.h"
#include "transfer/SetCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace carrivane;

namespace {

// The screens are numbered through over all lists, 20 x 10 = 200 of them. worshipList and main
// both compute with these constants, so the references in the lists and the files on disk stay in
// step. An odd number of runs gives the median a true middle value.
constexpr int kLists = 20;
constexpr int kScreensPerList = 10;
constexpr int kRuns = 7;

// Creates missing folders on the way and ends the process when the file can't be written
// completely, so callers need no check of their own.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// An infoscreen as the presentation program writes it, with its embedded picture (about
// 40 KB of base64 in lines of 1024 characters).
QByteArray infoscreen(const QString &path, int background)
{
    // 30 * 1024 = 30720 bytes become 40960 characters of base64, without padding as 30720 is a
    // multiple of 3. The bytes differ from run to run, the size does not.
    QByteArray picture(30 * 1024, Qt::Uninitialized);
    for (char &c : picture)
        c = char(QRandomGenerator::global()->bounded(256));
    QByteArray base64 = picture.toBase64();
    // The step is 1026 because each line break adds two characters: the first goes in at 1024, the
    // next line starts at 1026 and its break belongs at 2050. The size is read anew each time as
    // the text grows; 39 breaks make 40 lines, with none after the last.
    for (qsizetype at = 1024; at < base64.size(); at += 1026)
        base64.insert(at, "\r\n");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra>\r\n  <Item>\r\n    <Type>I</Type>\r\n    <ItemID>"
           + path.toUtf8()
           + "</ItemID>\r\n    <Title1>Zondag</Title1>\r\n    <Folder>Liedboek</Folder>\r\n"
             "    <Contents> &#13;[region 2]&#13; </Contents>\r\n    <FormatData>6=1&gt;7=10&gt;11=-16777056&gt;"
             "43=Arial&gt;44=Arial&gt;55=1&gt;61=.\\Images\\Scenery\\achtergrond "
           + QByteArray::number(background)
           + ".jpg&gt;62=2&gt;63=0&gt;67=2&gt;72=Fade&gt;73=Fade&gt;</FormatData>\r\n"
             "    <Settings>10=&gt;</Settings>\r\n    <Image>"
           + base64 + "</Image>\r\n  </Item>\r\n</Lumedra>\r\n";
}

// List 3 refers to screens 30 to 39, so the lists together name each of the 200 screens once. The
// pictures, the screens and the video named here are all written by main, which is why it expects
// a check without problems. A picture or screen added here needs its file there too.
QByteArray worshipList(const QString &data, int list)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra>\r\n  <ListItem>\r\n    <ListHeader>"
                     "<SystemID>0a1b2c3d4e5f</SystemID><FormatData>11=-16777056&gt;61=.\\Images\\Scenery\\"
                     "achtergrond 0.jpg&gt;62=2&gt;</FormatData><Notes/></ListHeader>\r\n";
    for (int s = 0; s < kScreensPerList; ++s)
        out += "    <Item><ItemID>I1</ItemID><Title1>" + data.toUtf8() + "InfoScreens\\Scherm "
               + QByteArray::number(list * kScreensPerList + s) + ".ldi</Title1><Folder/><FormatData/></Item>\r\n";
    out += "    <Item><ItemID>Johannes 3:16</ItemID><Title1>Johannes 3:16</Title1><Folder/><FormatData>6=1&gt;"
           "61=.\\Images\\Scenery\\achtergrond 1.jpg&gt;62=2&gt;</FormatData></Item>\r\n"
           "    <Item><ItemID>V</ItemID><Title1>"
           + data.toUtf8() + "Media\\intro.mp4</Title1><Folder/><FormatData/></Item>\r\n";
    return out + "  </ListItem>\r\n</Lumedra>\r\n";
}

// Needs at least one value; with the 7 runs the index is 3, the fourth of the sorted times. The
// list is taken by value, so sorting leaves the caller's order alone.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir work((argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath()) + "/bench_setcheck-XXXXXX");
    if (!work.isValid()) {
        std::fprintf(stderr, "no work folder\n");
        return 1;
    }
    // The paths below are made by appending to this text, so it must end in a separator.
    const QString data = paths::withTrailingSeparator(work.path() + "/LumedraData");
    SetPanels panels;
    QStringList files;
    QStringList loaded;
    // Five backgrounds, 0 to 4, matching the s % 5 that is passed to infoscreen further down. A
    // short text stands for the picture.
    for (int b = 0; b < 5; ++b)
        write(data + "Images/Scenery/achtergrond " + QString::number(b) + ".jpg", "JPEG");
    write(data + "Media/intro.mp4", "MP4");
    // items and ticked run in parallel: each name needs its tick at the same index, so the two are
    // always extended together.
    panels[size_t(SetPanelKind::Media)].items << "intro.mp4";
    panels[size_t(SetPanelKind::Media)].ticked << true;
    for (int l = 0; l < kLists; ++l) {
        const QString name = QString("2026-12-%1 09.00 uur.ldw").arg(l + 1, 2, 10, QLatin1Char('0'));
        // files holds full paths, for the plain read; loaded holds bare names, for the check after
        // a load. The pictures and the video are in neither, so the plain read covers just the
        // lists and infoscreens.
        files << data + "Admin/WorshipLists/" + name;
        write(files.back(), worshipList(data, l));
        panels[size_t(SetPanelKind::Worship)].items << name;
        panels[size_t(SetPanelKind::Worship)].ticked << true;
        loaded << name;
    }
    for (int s = 0; s < kLists * kScreensPerList; ++s) {
        const QString name = QString("Scherm %1.ldi").arg(s);
        files << data + "InfoScreens/" + name;
        // The path on disk uses a forward slash, while the ID inside the document has a backslash
        // before the name, as the references in the worship lists do.
        write(files.back(), infoscreen(data + "InfoScreens\\" + name, s % 5));
        panels[size_t(SetPanelKind::InfoScreens)].items << name;
        panels[size_t(SetPanelKind::InfoScreens)].ticked << true;
        loaded << name;
    }

    qint64 bytes = 0;
    QList<double> plain, store, load;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        // Set back in each run, so that the printed size is that of one pass and not of seven.
        bytes = 0;
        for (const QString &f : std::as_const(files)) {
            QFile in(f);
            if (in.open(QIODevice::ReadOnly))
                bytes += in.readAll().size();
        }
        plain << t.nsecsElapsed() / 1e6;

        t.restart();
        const SetCheckResult before = checkStoreSet(data, panels);
        store << t.nsecsElapsed() / 1e6;
        // The time is taken before this test. The count must be 220, the 20 lists and 200
        // infoscreens in files; fewer would mean that the check was timed on less work than the
        // plain read.
        if (!before.problems.isEmpty() || before.documentsRead != int(files.size())) {
            std::fprintf(stderr, "unexpected result: %d problems, %d documents read\n", int(before.problems.size()),
                         before.documentsRead);
            return 1;
        }

        t.restart();
        const SetCheckResult after = checkLoadedSet(data, loaded);
        load << t.nsecsElapsed() / 1e6;
        if (!after.problems.isEmpty())
            return 1;
    }
    const double p = median(plain), s = median(store), l = median(load);
    std::printf("set check of %d lists and %d infoscreens (%.1f MB), median of %d runs:\n", kLists,
                kLists * kScreensPerList, bytes / 1e6, kRuns);
    std::printf("  plain read of the files   %8.1f ms\n", p);
    std::printf("  check before a store      %8.1f ms   ratio %.1f\n", s, s / p);
    std::printf("  check after a load        %8.1f ms   ratio %.1f\n", l, l / p);
    return 0;
}
