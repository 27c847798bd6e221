// Times the Bible reading that the new-worship-list dialog waits for, on a Bible with a
// chapter of 31,000 verses: the book list and a last-verse lookup through the reader
// program, next to a raw libmdb scan of the same table in this process.
//   bench_bible [rounds]
#include "worship/BibleReaderClient.h"
#include "worship/reader/MdbScan.h"

#include "support/BibleFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace carrivane;

namespace {

// Median of the rounds, in milliseconds: one slow round on a shared machine does not count.
double medianMs(int rounds, const std::function<bool()> &step)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        if (!step()) {
            std::fprintf(stderr, "bench_bible: a step failed\n");
            std::exit(1);
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;
    QTemporaryDir dir;
    const QString bible = dir.filePath(QStringLiteral("Groot.mdb"));
    if (!test::writeBible(bible, test::largeBibleBooks()))
        return 1;
    const std::string file = bible.toStdString();
    const BibleReaderClient db(QStringLiteral(CARRIVANE_BIBLE_READER));

    const double books = medianMs(rounds, [&] { return db.books(bible).value.size() == 6; });
    const double last = medianMs(rounds, [&] {
        return db.lastVerse(bible, 19, 119).value == std::optional<int>(test::kLargeChapterVerses);
    });
    std::size_t rows = 0;
    const double rawText = medianMs(rounds, [&] {
        const auto r = mdb::scanTable(file, "bible", {"Book", "Chapter", "Verse", "BIBLETEXT"},
                                      [](const std::vector<std::string_view> &) {});
        rows = r.rows;
        return r.status == mdb::ScanStatus::Ok;
    });
    const double rawNumbers = medianMs(rounds, [&] {
        return mdb::scanTable(file, "bible", {"Book", "Chapter", "Verse"}, [](const std::vector<std::string_view> &) {})
                   .status
               == mdb::ScanStatus::Ok;
    });

    std::printf("Bible of %zu rows (a chapter of %d verses), median of %d rounds\n", rows, test::kLargeChapterVerses,
                rounds);
    std::printf("book list through the reader:        %7.1f ms\n", books);
    std::printf("raw libmdb scan with the text column: %7.1f ms   ratio %.2f\n", rawText, books / rawText);
    std::printf("last verse through the reader:       %7.1f ms\n", last);
    std::printf("raw libmdb scan of the numbers:      %7.1f ms   ratio %.2f\n", rawNumbers, last / rawNumbers);
    return 0;
}
