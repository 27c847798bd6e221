// Writes a Bible list and two small Bibles into a data folder, for the demo:
//   makebibles <data folder>
// makes Admin/Database/LdBiblesList.mdb and HolyBibles/NBV.mdb, HolyBibles/Luther.mdb.

#include "support/BibleFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace carrivane::test;

namespace {

// Chapters of a few verses each: enough to pick books and passages.
QList<int> chapters(int count, int verses) { return QList<int>(count, verses); }

} // namespace

// Creates the folders first, since the databases are written into them. Exit code 2 means wrong
// arguments, 1 a folder or database that could not be made.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: makebibles <data folder>\n";
        return 2;
    }
    // mkpath also succeeds for folders that exist, so a data folder already in use is accepted.
    const QDir data(args[1]);
    if (!data.mkpath(QStringLiteral("Admin/Database")) || !data.mkpath(QStringLiteral("HolyBibles"))) {
        err << "makebibles: cannot create folders in " << args[1] << "\n";
        return 1;
    }

    // Each book has its name, its number and one verse count per chapter: chapters(3, 25) gives
    // {25, 25, 25}. The worship list of transferrun asks for Lucas 2:1 to 2:7 under number 42,
    // which the two chapters of 52 verses cover.
    const QList<FixtureBook> dutch{
        {QStringLiteral("Genesis"), 1, chapters(3, 25)},    {QStringLiteral("Psalmen"), 19, chapters(23, 6)},
        {QStringLiteral("Prediker"), 21, chapters(12, 14)}, {QStringLiteral("Hooglied"), 22, chapters(8, 14)},
        {QStringLiteral("Jesaja"), 23, chapters(9, 21)},    {QStringLiteral("Lucas"), 42, chapters(2, 52)},
        {QStringLiteral("Johannes"), 43, chapters(3, 36)},  {QStringLiteral("Handelingen"), 44, chapters(2, 47)},
        {QStringLiteral("Romeinen"), 45, chapters(12, 21)},
    };
    // The same numbers and chapter sizes as the Dutch books, so a passage exists in both Bibles
    // and just the book names differ.
    const QList<FixtureBook> german{
        {QStringLiteral("1. Mose"), 1, chapters(3, 25)},    {QStringLiteral("Psalmen"), 19, chapters(23, 6)},
        {QStringLiteral("Prediger"), 21, chapters(12, 14)}, {QStringLiteral("Hohelied"), 22, chapters(8, 14)},
        {QStringLiteral("Jesaja"), 23, chapters(9, 21)},    {QStringLiteral("Lukas"), 42, chapters(2, 52)},
        {QStringLiteral("Johannes"), 43, chapters(3, 36)},  {QStringLiteral("Apostelgeschichte"), 44, chapters(2, 47)},
        {QStringLiteral("Römer"), 45, chapters(12, 21)},
    };
    // The file names in the list must match those written below it. The first failure skips the
    // remaining writes, and what was written before it stays on disk.
    const bool ok =
        writeBibleList(data.filePath(QStringLiteral("Admin/Database/LdBiblesList.mdb")),
                       {{QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), QStringLiteral("NBV")},
                        {QStringLiteral("Lutherbibel 1912"), QStringLiteral("Luther.mdb"), QStringLiteral("LUT")}})
        && writeBible(data.filePath(QStringLiteral("HolyBibles/NBV.mdb")), dutch)
        && writeBible(data.filePath(QStringLiteral("HolyBibles/Luther.mdb")), german);
    if (!ok) {
        err << "makebibles: cannot write the databases in " << args[1] << "\n";
        return 1;
    }
    return 0;
}
