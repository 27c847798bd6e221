/*
 * Checks how a format string, a run of code=value entries closed by >, is split into entries and
 * how a single code is looked up, with a table of defaults behind it. Four ready-made strings are
 * parsed again and compared with lists built from writtenTable, the two order lists and groups().
 * The same strings also go through a LumedraDocument, where the escaped text itself is examined. A
 * slot ending in _data fills the rows for the slot of the same name, which Qt Test then runs once
 * per row.
 */
#include "documents/FormatDataStrings.h"
#include "documents/LDFormatData.h"
#include "documents/LiturgieXML.h"
#include "documents/LumedraDocument.h"

#include <QMap>
#include <QTest>

using namespace carrivane::documents;

namespace {

// Flattens the entries to code=value texts, keeping their order and any duplicates, so that two
// results compare as plain string lists and a failure shows the entry that differs.
QStringList entryTexts(const FormatData &fd)
{
    QStringList out;
    for (const FormatData::Entry &e : fd.entries())
        out << e.code + u'=' + e.value;
    return out;
}

// The written strings as a table of codes, one column per string; nullptr: no entry.
struct Row {
    int code;
    const char *songlist;
    const char *reading;
    const char *header;
    const char *bible;
};

// The rows supply values only; the order of the entries comes from the lists below. An empty
// string is not the same as nullptr: code 51 gives the entry 51= in the bible column and 51=. in
// the other three. A new code needs a row here and a place in an order list, because
// expectedEntries passes over a code that is missing from either.
const Row writtenTable[] = {
    {6, "1", "1", nullptr, "1"},
    {7, "10", "10", nullptr, "11"},
    {11, "-16777056", "-16777056", "-16777056", "-16777056"},
    {12, "1", "1", "1", "1"},
    {13, "-1", "-1", "-1", "-1"},
    {14, "1", "1", "1", "1"},
    {15, "17", "17", "17", "17"},
    {16, "8", "8", "8", "8"},
    {17, "Microsoft Sans Serif", "Microsoft Sans Serif", "Microsoft Sans Serif", "Microsoft Sans Serif"},
    {18, "0", "0", "0", "0"},
    {19, "8", "8", "8", "8"},
    {21, "1", "1", "1", "1"},
    {22, "2", "2", "2", "2"},
    {23, "0", "0", "0", "0"},
    {25, "2", "2", "2", "2"},
    {26, "-16777056", "-16777056", "-16777056", "-16777056"},
    {27, "-16777056", "-16777056", "-16777056", "-16777056"},
    {28, "0", "0", "0", "0"},
    {29, "-1", "-1", "-1", "-1"},
    {30, "-1", "-128", "-128", "-128"},
    {31, "1", "2", "1", "1"},
    {32, "3", "3", "3", "3"},
    {41, "0", "0", nullptr, "0"},
    {42, "0", "18", nullptr, "16"},
    {43, "Arial", "Verdana", nullptr, "Verdana"},
    {44, "Arial", "Comic Sans MS", nullptr, "Verdana"},
    {45, "0", "0", nullptr, "0"},
    {46, "50", "50", nullptr, "50"},
    {47, "36", "57", nullptr, "40"},
    {48, "36", "36", nullptr, "40"},
    {50, "0", "0", "0", "0"},
    {51, ".", ".", ".", ""},
    {52, "50", "50", "50", "50"},
    {53, "-1", "-1", "-1", "-1"},
    {54, "0", "0", "0", "0"},
    {55, "1", "1", "1", "1"},
    {61, ".\\Images\\Scenery\\Blauw_kruis_schaduw_logo.jpg", ".\\Images\\Scenery\\open bijbel_logo.jpg",
     ".\\Images\\Scenery\\Blauw_kruis_schaduw_logo.jpg", ".\\Images\\Scenery\\open bijbel_logo.jpg"},
    {62, "2", "2", "2", "2"},
    {63, "0", "0", "0", "0"},
    {64, "2", "2", "2", "2"},
    {65, "2", "2", "2", "2"},
    {66, "0", "0", "0", "0"},
    {67, "2", "0", "0", "0"},
    {71, "0", "0", nullptr, "0"},
    {72, "Fade", "Fade", "Fade", "Fade"},
    {73, "Fade", "Fade", "Fade", "Fade"},
};

// Not ascending: 23 comes before 22, and 67 stands between 63 and 64. The screen strings and the
// Bible entry must have exactly this order.
const QList<int> screenOrder = {6,  7,  11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23, 22, 25, 26,
                                27, 28, 29, 30, 31, 32, 41, 42, 43, 44, 45, 46, 47, 48, 50, 51,
                                52, 53, 54, 55, 61, 62, 63, 67, 64, 65, 66, 71, 72, 73};
// The order above without 6, 7, 41 to 48 and 71, which are the codes whose header column is
// nullptr.
const QList<int> headerOrder = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 23, 22, 25, 26, 27, 28, 29, 30,
                                31, 32, 50, 51, 52, 53, 54, 55, 61, 62, 63, 67, 64, 65, 66, 72, 73};

// Codes 101 to 138 in groups of five, of which three are used.
QList<QPair<int, QString>> groups()
{
    QList<QPair<int, QString>> out;
    const QMap<int, QString> second = {{101, "13"}, {106, "11"}, {111, "6"}, {116, "11"},
                                       {121, "11"}, {126, "11"}, {131, "6"}, {136, "6"}};
    // A QMap iterates by ascending key, which fixes the order of the entries. Key 101 yields
    // 101=1, 102=13 and 103=-16777216, while 104 and 105 are left out.
    for (auto it = second.begin(); it != second.end(); ++it)
        out << qMakePair(it.key(), QStringLiteral("1")) << qMakePair(it.key() + 1, it.value())
            << qMakePair(it.key() + 2, QStringLiteral("-16777216"));
    return out;
}

// The member pointer picks the column, so one function serves all four strings.
QStringList expectedEntries(const QList<int> &order, const char *Row::*column)
{
    QStringList out;
    // The codes drive the outer loop, so the result follows the order list rather than the table.
    for (const int code : order)
        for (const Row &r : writtenTable)
            if (r.code == code && r.*column)
                out << QStringLiteral("%1=%2").arg(code).arg(QString::fromUtf8(r.*column));
    return out;
}

} // namespace

// The slots share no fields; their input is built from the fetched row or from the constants
// above, so one can be run without the others.
class TestFormatData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void lookup_data();
    void lookup();
    void defaultsTable();
    void writtenStrings_data();
    void writtenStrings();
    void backgroundIsFollowedBy62InTheFileText();
};

void TestFormatData::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    // An empty value still makes an entry, unlike a piece without "=".
    QTest::newRow("a lone 51=>") << QStringLiteral("51=>") << QStringList{"51="};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("no closing > on the last entry") << QStringLiteral("6=1>7=10") << QStringList{"6=1", "7=10"};
    QTest::newRow("order kept, not sorted")
        << QStringLiteral("23=0>22=2>63=0>67=2>64=2>") << QStringList{"23=0", "22=2", "63=0", "67=2", "64=2"};
    // Parsing keeps both entries; which of them counts is decided in lookup.
    QTest::newRow("a code twice") << QStringLiteral("61=b>61=a>") << QStringList{"61=b", "61=a"};
    QTest::newRow("a code that is not a number") << QStringLiteral("x=1>61=a>") << QStringList{"x=1", "61=a"};
    QTest::newRow("empty entries skipped") << QStringLiteral(">>6=1>>") << QStringList{"6=1"};
    QTest::newRow("blanks kept") << QStringLiteral("17=Microsoft Sans Serif >")
                                 << QStringList{"17=Microsoft Sans Serif "};
    // The split is at the first "=". Splitting at the last one would give the code 61=.\Images\a
    // and lose the picture.
    QTest::newRow("= inside a value") << QStringLiteral("61=.\\Images\\a=b.jpg>62=2>")
                                      << QStringList{"61=.\\Images\\a=b.jpg", "62=2"};
    // The pieces 61 and x are dropped, while the final 61=a counts although nothing closes it.
    QTest::newRow("entries without = skipped") << QStringLiteral("61>6=1>x>61=a") << QStringList{"6=1", "61=a"};
}

void TestFormatData::parse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    QCOMPARE(entryTexts(FormatData::parse(text)), entries);
}

// A code is answered from the string first, then from the defaults, and with an empty string when
// neither has it.
void TestFormatData::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("value");
    QTest::newRow("43 in an empty table") << QString() << 43 << QStringLiteral("Arial");
    QTest::newRow("61 in an empty table") << QString() << 61 << QString();
    QTest::newRow("neither in the string nor a default") << QStringLiteral("6=1>") << 999 << QString();
    QTest::newRow("the string wins over the default")
        << QStringLiteral("43=Verdana>") << 43 << QStringLiteral("Verdana");
    // An entry with an empty value counts as found; otherwise the default "." of code 51 would
    // come back.
    QTest::newRow("an empty value wins over the default") << QStringLiteral("51=>") << 51 << QString();
    QTest::newRow("default of a code the string lacks") << QStringLiteral("61=a>") << 51 << QStringLiteral(".");
    QTest::newRow("last entry without >") << QStringLiteral("6=1>61=.\\a.jpg") << 61 << QStringLiteral(".\\a.jpg");
    // With duplicates the position does not matter: this row and the next hold the same two
    // entries in opposite order and both give a, the one that sorts first.
    QTest::newRow("a code twice, later sorts first") << QStringLiteral("61=b>61=a>") << 61 << QStringLiteral("a");
    QTest::newRow("a code twice, earlier sorts first") << QStringLiteral("61=a>61=b>") << 61 << QStringLiteral("a");
    QTest::newRow("code not a number ignored") << QStringLiteral("61x=a>") << 61 << QString();
    // Codes are compared as numbers, so 061 is 61, while 61x in the row above is no number and
    // matches nothing.
    QTest::newRow("code written with a leading zero") << QStringLiteral("061=a>") << 61 << QStringLiteral("a");
    QTest::newRow("= inside the picture name")
        << QStringLiteral("61=.\\Images\\a=b.jpg>62=2>") << 61 << QStringLiteral(".\\Images\\a=b.jpg");
    // 102 is the second code of the group that starts at 101, so its default comes from groups().
    QTest::newRow("group default") << QString() << 102 << QStringLiteral("13");
    // An entry without "=" sorts before the real one and would hide the background.
    QTest::newRow("entry without = does not hide the value")
        << QStringLiteral("61>61=.\\Images\\a.jpg>62=2>") << 61 << QStringLiteral(".\\Images\\a.jpg");
    QTest::newRow("entry without = does not hide the default")
        << QStringLiteral("43>") << 43 << QStringLiteral("Arial");
}

void TestFormatData::lookup()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(QString, value);
    QCOMPARE(FormatData::parse(text).lookup(code), value);
}

void TestFormatData::defaultsTable()
{
    // These are not simply the values of a written string: code 30 defaults to -128 but is -1 for
    // the songlist, and 55 defaults to an empty value but is written as 1.
    QMap<int, QString> expected = {
        {11, "-16777056"},
        {12, "1"},
        {13, "-1"},
        {14, "1"},
        {15, "17"},
        {16, "8"},
        {17, "Microsoft Sans Serif"},
        {18, "0"},
        {19, "8"},
        {21, "1"},
        {22, "2"},
        {23, "0"},
        {25, "2"},
        {26, "-16777056"},
        {27, "-16777056"},
        {28, "0"},
        {29, "-1"},
        {30, "-128"},
        {31, "1"},
        {32, "3"},
        {41, "0"},
        {42, "0"},
        {43, "Arial"},
        {44, "Arial"},
        {45, "0"},
        {46, "50"},
        {47, "36"},
        {48, "36"},
        {50, "0"},
        {51, "."},
        {52, "50"},
        {53, "-1"},
        {54, "0"},
        {55, ""},
        {61, ""},
        {64, "2"},
        {65, "2"},
        {66, "0"},
        {72, "Fade"},
        {73, "Fade"},
    };
    // Adds 24 entries to the 40 above, so the table must hold 64 codes.
    for (const auto &g : groups())
        expected.insert(g.first, g.second);
    // A code that is not listed here must have an empty description, since value() returns an
    // empty string for a missing key.
    const QMap<int, QString> described = {
        {43, "font name regio 1"},   {44, "font name regio 2"}, {45, "Regio 1 top"},
        {46, "Regio 2 top"},         {47, "Font size regio 1"}, {48, "Font size regio 2"},
        {61, "filename background"}, {64, "LeftMargin"},        {65, "RightMargin"},
        {66, "BottomMargin"},        {72, "Region 1"},          {73, "Region 2"},
    };

    QMap<int, QString> actual;
    for (const FormatDataDefault &d : formatDataDefaults()) {
        // Has to come before the insert, which would silently replace the first of two entries
        // with the same code.
        QVERIFY2(!actual.contains(d.code), qPrintable(QString::number(d.code)));
        actual.insert(d.code, QString::fromUtf8(d.value));
        QCOMPARE(QString::fromUtf8(d.description), described.value(d.code));
    }
    // Comparing whole maps also tells a default that is empty, as for 55 and 61, from a code
    // without a default. A lookup returns an empty string in both cases.
    QCOMPARE(actual, expected);
    // Except for 104 and 105, these codes do occur in written strings, so a string that lacks one
    // of them reads as empty there.
    for (const int noDefault : {6, 7, 62, 63, 67, 71, 104, 105, 151, 174, 180})
        QCOMPARE(formatDataDefault(noDefault), QString());
}

void TestFormatData::writtenStrings_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("expected");
    // The header list is put together from three parts: 35 entries from the table, 24 from the
    // groups and the 11 appended below, 70 in all.
    QStringList header = expectedEntries(headerOrder, &Row::header);
    for (const auto &g : groups())
        header << QStringLiteral("%1=%2").arg(g.first).arg(g.second);
    header << QStringList{"151=0", "153=1", "154=2", "155=2",     "156=0", "170=0",
                          "171=2", "172=1", "173=0", "174=Alpha", "180=0"};
    QTest::newRow("songlist screen") << songlistScreenFormatData() << expectedEntries(screenOrder, &Row::songlist);
    QTest::newRow("reading screen") << readingScreenFormatData() << expectedEntries(screenOrder, &Row::reading);
    QTest::newRow("list header") << listHeaderFormatData() << header;
    QTest::newRow("Bible entry") << bibleEntryFormatData() << expectedEntries(screenOrder, &Row::bible);
}

void TestFormatData::writtenStrings()
{
    QFETCH(QString, written);
    QFETCH(QStringList, expected);
    // Checked on the raw string, because the parser accepts a last entry without its > and would
    // hide the loss.
    QVERIFY(written.endsWith(u'>'));
    const QStringList actual = entryTexts(FormatData::parse(written));
    // The common part is compared first, so a failure names the first entry that differs. The size
    // check after the loop then catches entries that are missing or extra at the end.
    for (qsizetype i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
    QCOMPARE(actual.size(), expected.size());
}

void TestFormatData::backgroundIsFollowedBy62InTheFileText()
{
    LumedraDocument doc;
    QVERIFY(doc.loadText("<Lumedra><ListItem><ListHeader/></ListItem></Lumedra>", QStringLiteral("l")).ok);
    // The accessors return handles into doc; their setters change the document even through a
    // const handle.
    const LiturgieXML::TXMLListItemType list = LiturgieXML::TXMLLumedraType(doc).ListItem();
    list.ListHeader().setFormatData(listHeaderFormatData());
    for (const QString &fd : {songlistScreenFormatData(), readingScreenFormatData(), bibleEntryFormatData()})
        list.Item().add().setFormatData(fd);
    const QByteArray text = doc.text();
    int found = 0;
    // Walks the serialized bytes rather than parsed entries, so it sees the line as it stands in
    // the file, with each > written as &gt;.
    for (qsizetype at = text.indexOf("61="); at >= 0; at = text.indexOf("61=", at + 1)) {
        const qsizetype lineEnd = text.indexOf('\n', at);
        // A length of -1 takes everything up to the end, for a match on a last line without a line
        // feed.
        const QByteArray rest = text.mid(at, lineEnd < 0 ? -1 : lineEnd - at);
        const qsizetype close = rest.indexOf("&gt;");
        // The first &gt; after 61= closes its value, and 62= must follow at once on the same line.
        QVERIFY2(close > 0 && rest.mid(close).startsWith("&gt;62="), rest.left(80).constData());
        ++found;
    }
    // One header and three items. Without the count the loop would pass when it finds no 61= at
    // all.
    QCOMPARE(found, 4);
    // The Bible entry has an empty value for 51, which must appear as 51=&gt; and not with a raw
    // >.
    QVERIFY(!text.contains("=>"));
}

// Runs the slots without a GUI application. The moc output is included below because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFormatData)
#include "tst_formatdata.moc"
