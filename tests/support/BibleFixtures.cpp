/*
 * Builds in-memory Jet4 tables for a list of Bible versions and for one Bible, and writes each as
 * the only table of its file through writeJet4File. The table builders stand apart from the
 * writers, so a caller can also take a table without writing it. The two book lists at the end are
 * ready input for the Bible table, the large one extending the small one.
 */
#include "support/BibleFixtures.h"

namespace carrivane::test {

Jet4Table bibleListTable(const QList<FixtureVersion> &versions)
{
    Jet4Table t;
    t.name = QStringLiteral("Biblefolder");
    t.columns = {{QStringLiteral("DESCRIPTION"), Jet4Type::Text, 100},
                 {QStringLiteral("FILENAME"), Jet4Type::Text, 255},
                 {QStringLiteral("NAME"), Jet4Type::Text, 50}};
    // Cells go in the order of the columns above, not by name.
    for (const FixtureVersion &v : versions)
        t.rows.append({v.description, v.fileName, v.name});
    return t;
}

Jet4Table bibleTable(const QList<FixtureBook> &books)
{
    Jet4Table t;
    t.name = QStringLiteral("bible");
    t.columns = {{QStringLiteral("Book"), Jet4Type::Long},
                 {QStringLiteral("Chapter"), Jet4Type::Long},
                 {QStringLiteral("Verse"), Jet4Type::Long},
                 {QStringLiteral("BIBLETEXT"), Jet4Type::Memo}};
    t.rows.append({0, 1, 1, QStringLiteral("Inleiding")}); // book 0 outside the list chapter
    for (const FixtureBook &b : books)
        t.rows.append({0, 10, b.number, b.name});
    for (const FixtureBook &b : books) {
        // The index is one below the chapter number. "Hooglied" has 0 at index 8, so the inner
        // loop adds nothing for chapter 9.
        for (int c = 0; c < b.versesPerChapter.size(); ++c) {
            for (int v = 1; v <= b.versesPerChapter[c]; ++v) {
                t.rows.append({b.number, c + 1, v,
                               QStringLiteral("%1 %2:%3 In den beginne was het Woord, en het Woord was bij God.")
                                   .arg(b.name)
                                   .arg(c + 1)
                                   .arg(v)});
            }
        }
    }
    return t;
}

bool writeBibleList(const QString &path, const QList<FixtureVersion> &versions)
{
    return writeJet4File(path, {bibleListTable(versions)});
}

bool writeBible(const QString &path, const QList<FixtureBook> &books)
{
    return writeJet4File(path, {bibleTable(books)});
}

QList<FixtureBook> smallBibleBooks()
{
    return {
        {QStringLiteral("Römer"), 45, {32, 29, 31}},
        {QStringLiteral("Genèse"), 1, {31, 25, 24}},
        {QStringLiteral("Prediker"), 21, {18, 26, 22}},
        {QStringLiteral("Hooglied"), 22, {17, 17, 11, 16, 16, 13, 14, 14, 0}},
        {QStringLiteral("Handelingen"), 44, {26, 47, 26}},
    };
}

QList<FixtureBook> largeBibleBooks()
{
    QList<FixtureBook> books = smallBibleBooks();
    QList<int> psalms(119, 6);
    // Index 118 is chapter 119. The other 118 psalms keep 6 verses, so "Psalmen" gives 118 * 6 +
    // 31000 = 31708 verse rows.
    psalms[118] = kLargeChapterVerses;
    books.append({QStringLiteral("Psalmen"), 19, psalms});
    return books;
}

} // namespace carrivane::test
