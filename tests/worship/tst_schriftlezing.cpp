#include "worship/BibleReaderClient.h"
#include "worship/SchriftLezing.h"

#include "support/BibleFixtures.h"
#include "support/TempTree.h"

#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {
// QVERIFY2 builds its message even when the check passes.
template <typename T>
QString why(const BibleResult<T> &r)
{
    return r.error ? r.error->text() : QString();
}
} // namespace

class TestSchriftLezing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void lookupErrorEndsTheReading();

private:
    LastVerseLookup lookupIn(const QString &bible)
    {
        return [this, bible](int book, int chapter) {
            ++m_lookups;
            return m_db.lastVerse(bible, book, chapter);
        };
    }

    TempTree m_tree;
    QString m_bible;
    BibleReaderClient m_db{QStringLiteral(CARRIVANE_BIBLE_READER)};
    int m_lookups = 0;
};

void TestSchriftLezing::initTestCase()
{
    QList<int> psalms(23, 10);
    psalms[22] = 6;
    QList<int> john{51, 25, 36};
    m_bible = m_tree.write(QStringLiteral("HolyBibles/NBV.mdb"));
    QVERIFY(writeBible(m_bible, {{QStringLiteral("Psalmen"), 19, psalms},
                                 {QStringLiteral("Johannes"), 43, john},
                                 {QStringLiteral("Hooglied"), 22, {17, 17, 0}}}));
}

void TestSchriftLezing::reading_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("book");        // number and name, "43 Johannes"
    QTest::addColumn<QStringList>("numbers"); // start chapter, start verse, end chapter, end verse
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("looksUp");

    QTest::newRow("two leading blanks before each chapter")
        << "  3:16-  3:18"
        << "43 Johannes" << QStringList{"3", "16", "3", "18"} << "Johannes 3:16-  3:18"
        << "B03:16-3:18;NBV.mdb;;43;3;16;3;18;" << false;
    QTest::newRow("whole chapter, rest of the mask blank")
        << "23 :  -   :   "
        << "19 Psalmen" << QStringList{"23", "1", "23", "6"} << "Psalmen 23"
        << "B23:1-23:6;NBV.mdb;;19;23;1;23;6;" << true;
    QTest::newRow("verses within a chapter") << "3:16-18"
                                             << "N F" << QStringList{"3", "16", "3", "18"} << "F 3:16-18"
                                             << "B03:16-3:18;NBV.mdb;;N;3;16;3;18;" << false;
    QTest::newRow("single verse") << "3:16"
                                  << "N F" << QStringList{"3", "16", "3", ""} << "F 3:16"
                                  << "B03:16-3:;NBV.mdb;;N;3;16;3;;" << false;
    QTest::newRow("untouched field of a single verse")
        << "  3:16-   :   "
        << "43 Johannes" << QStringList{"3", "16", "3", ""} << "Johannes 3:16"
        << "B03:16-3:;NBV.mdb;;43;3;16;3;;" << false;
    QTest::newRow("trailing -") << "3:16-"
                                << "43 Johannes" << QStringList{"3", "16", "3", ""} << "Johannes 3:16"
                                << "B03:16-3:;NBV.mdb;;43;3;16;3;;" << false;
    QTest::newRow("trailing : is a whole chapter") << "3:"
                                                   << "43 Johannes" << QStringList{"3", "1", "3", "36"} << "Johannes 3"
                                                   << "B03:1-3:36;NBV.mdb;;43;3;1;3;36;" << true;
    QTest::newRow("letters mixed in") << "3a:1b6-x18"
                                      << "43 Johannes" << QStringList{"3", "16", "3", "18"} << "Johannes 3a:1b6-x18"
                                      << "B03:16-3:18;NBV.mdb;;43;3;16;3;18;" << false;
    QTest::newRow("all four marks set, digits after the fourth")
        << "3:16-4:2-7"
        << "43 Johannes" << QStringList{"3", "16", "4", "2"} << "Johannes 3:16-4:2-7"
        << "B03:16-4:2;NBV.mdb;;43;3;16;4;2;" << false;
    QTest::newRow("runs of separators count once")
        << "3 : 16 -- 4 :: 2"
        << "43 Johannes" << QStringList{"3", "16", "4", "2"} << "Johannes 3 : 16 -- 4 :: 2"
        << "B03:16-4:2;NBV.mdb;;43;3;16;4;2;" << false;
    QTest::newRow("three-digit chapter keeps its last two digits in front")
        << "119:105"
        << "19 Psalmen" << QStringList{"119", "105", "119", ""} << "Psalmen 119:105"
        << "B19:105-119:;NBV.mdb;;19;119;105;119;;" << false;
    QTest::newRow("chapter without rows: end verse is the chapter")
        << "3"
        << "22 Hooglied" << QStringList{"3", "1", "3", "3"} << "Hooglied 3"
        << "B03:1-3:3;NBV.mdb;;22;3;1;3;3;" << true;
    QTest::newRow("untouched field") << "   :  -   :   "
                                     << "0 " << QStringList{"", "1", "", ""} << " "
                                     << "B0:1-:;NBV.mdb;;0;;1;;;" << false;
}

void TestSchriftLezing::reading()
{
    QFETCH(QString, passage);
    QFETCH(QString, book);
    QFETCH(QStringList, numbers);
    QFETCH(QString, shortText);
    QFETCH(QString, reference);
    QFETCH(bool, looksUp);

    const qsizetype blank = book.indexOf(u' ');
    const ReadingInput input{passage, QStringLiteral("NBV"), QStringLiteral("NBV.mdb"), book.left(blank),
                             book.mid(blank + 1)};
    m_lookups = 0;
    const auto r = parseReading(input, lookupIn(m_bible));
    QVERIFY2(r.ok(), qPrintable(why(r)));
    QCOMPARE(m_lookups, looksUp ? 1 : 0);
    QCOMPARE((QStringList{r.value.startChapter, r.value.startVerse, r.value.endChapter, r.value.endVerse}), numbers);
    QCOMPARE(r.value.shortText, shortText);
    QCOMPARE(r.value.displayText, shortText + QStringLiteral(" (NBV)"));
    QCOMPARE(r.value.bibleName, QStringLiteral("NBV"));
    QCOMPARE(r.value.passageReference, reference);
}

void TestSchriftLezing::lookupErrorEndsTheReading()
{
    const QString missing = m_tree.path(QStringLiteral("HolyBibles/Weg.mdb"));
    const ReadingInput input{QStringLiteral("23"), QStringLiteral("NBV"), QStringLiteral("Weg.mdb"),
                             QStringLiteral("19"), QStringLiteral("Psalmen")};
    const auto r = parseReading(input, lookupIn(missing));
    QVERIFY(!r.ok());
    QCOMPARE(r.error->kind, BibleReadError::Kind::Missing);
    QVERIFY(r.error->text().contains(QStringLiteral("Weg.mdb")));
}

QTEST_GUILESS_MAIN(TestSchriftLezing)
#include "tst_schriftlezing.moc"
