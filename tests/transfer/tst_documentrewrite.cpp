/*
 * Checks the functions that read and change documents in place: finding the picture name in an
 * infoscreen, naming the root element for a program generation, and replacing the data folder in a
 * worship list. A test writes a document into a temporary tree, passes its path to the function
 * and compares the complete bytes afterwards, so an unwanted change anywhere in the file shows.
 * The last tests cover files that must not be written at all and a write that fails half-way.
 */
#include "transfer/DocumentRewrite.h"

#include "TransferRig.h"

#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

class TestDocumentRewrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extractImage_data();
    void extractImage();
    void rootElement_data();
    void rootElement();
    void dataFolder_data();
    void dataFolder();
    void untouchedFileIsNotRewritten();
    void otherKindsAreLeftAlone();
    void failedRewriteKeepsTheFile();
};

// An empty expected name means that no picture is found. The name needs a FormatData line, a 61=
// before it and a 62= after it.
void TestDocumentRewrite::extractImage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("picture between 61 and 62")
        << withImage(".\\Images\\Scenery\\a.jpg") << QStringLiteral(".\\Images\\Scenery\\a.jpg");
    // The two bytes C3 81 must come out as the single character U+00C1, so the name is decoded as
    // UTF-8.
    QTest::newRow("blanks and UTF-8 in the name")
        << withImage(".\\Images\\Scenery\\open bijbel \xC3\x81.jpg")
        << QStringLiteral(".\\Images\\Scenery\\open bijbel \u00C1.jpg");
    QTest::newRow("empty 61") << infoscreen("55=1&gt;61=&gt;62=2&gt;") << QString();
    // The path after 61= is there, but the field that follows is 63, so the name has no valid end
    // and is dropped.
    QTest::newRow("no 62 after 61") << infoscreen("55=1&gt;61=.\\Images\\a.jpg&gt;63=0&gt;") << QString();
    QTest::newRow("no FormatData line") << QByteArray("<Lumedra>\r\n<Item>61=.\\a.jpg&gt;62=2</Item>\r\n</Lumedra>\r\n")
                                        << QString();
    // Both fields are present, but the document is a single line without a line end, and that
    // yields no name.
    QTest::newRow("FormatData on the last line")
        << QByteArray("<Lumedra><Item><FormatData>61=.\\Images\\a.jpg&gt;62=2&gt;</FormatData></Item></Lumedra>")
        << QString();
    // The search goes on past the line with FormatData, and LF alone is enough as a line end.
    QTest::newRow("61 on a line after FormatData")
        << QByteArray("<FormatData>6=1&gt;\n55=1&gt;61=.\\Images\\b.png&gt;62=2&gt;</FormatData>\n<Image/>\n")
        << QStringLiteral(".\\Images\\b.png");
}

void TestDocumentRewrite::extractImage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    TempTree t;
    QCOMPARE(ExtractImageNaam(t.write(QStringLiteral("s.ldi"), content)), expected);
    // A file that does not exist gives an empty name, the same as a document without a picture.
    QCOMPARE(ExtractImageNaam(t.path(QStringLiteral("missing.ldi"))), QString());
}

// Generation 4 needs Lumedra and generation 5 needs Lumidra, in the opening and the closing tag.
void TestDocumentRewrite::rootElement_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Every byte besides the element name stays: the UTF-8 "Á" (C3 81), LF-only and CR LF
    // line ends, the missing final line end.
    const QByteArray body = "\r\n<Item><Title1>\xC3\x81gnes 18:00</Title1></Item>\n";
    // Tags are found in any case and written in the fixed spelling: </LUMIDRA> becomes </Lumedra>.
    QTest::newRow("generation 4 reads Lumedra") << 4 << "<Lumidra>" + body + "</LUMIDRA>"
                                                << "<Lumedra>" + body + "</Lumedra>";
    QTest::newRow("generation 5 reads Lumidra") << 5 << "<lumedra>" + body + "</Lumedra>"
                                                << "<Lumidra>" + body + "</Lumidra>";
    QTest::newRow("already right") << 5 << "<Lumidra>" + body + "</Lumidra>" << "<Lumidra>" + body + "</Lumidra>";
    // A line break before the closing bracket keeps the tag from being recognised; the file stays
    // as it is and the result is still ok.
    QTest::newRow("split over lines stays") << 4 << QByteArray("<Lumidra\r\n>" + body + "</Lumidra\n>")
                                            << QByteArray("<Lumidra\r\n>" + body + "</Lumidra\n>");
}

void TestDocumentRewrite::rootElement()
{
    QFETCH(int, generation);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    TempTree t;
    // The extension is in capitals, so the check for the kind of document must ignore case.
    const QString path = t.write(QStringLiteral("Admin/WorshipLists/Dienst.LDW"), before);
    const RewriteResult r = UpdateLDNameinXML(path, generation);
    QVERIFY(r.ok);
    QCOMPARE(t.read(QStringLiteral("Admin/WorshipLists/Dienst.LDW")), after);
    // The folder must hold only the document under its own name, with no temporary copy beside it.
    QCOMPARE(t.files(QStringLiteral("Admin/WorshipLists")), QStringList{QStringLiteral("Dienst.LDW")});
}

// The old folder is matched without regard to case, whichever side has the capitals, so the three
// rows lead to the same document.
void TestDocumentRewrite::dataFolder_data()
{
    QTest::addColumn<QString>("oldFolder");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("same case") << QStringLiteral("D:\\Data\\") << QByteArray("D:\\Data\\");
    QTest::newRow("lower case in the file") << QStringLiteral("D:\\Data\\") << QByteArray("d:\\data\\");
    QTest::newRow("upper case in the file") << QStringLiteral("d:\\data\\") << QByteArray("D:\\DATA\\");
}

void TestDocumentRewrite::dataFolder()
{
    QFETCH(QString, oldFolder);
    QFETCH(QByteArray, written);
    TempTree t;
    const QString path = t.write(QStringLiteral("a.ldw"), worshipList(written));
    const RewriteResult r = rewriteDataFolder(path, oldFolder, QStringLiteral("C:\\LumedraData\\"));
    QVERIFY(r.ok);
    QVERIFY(r.changed);
    // worshipList() builds the same text around any folder, so equality shows that nothing but the
    // folder was replaced.
    QCOMPARE(t.read(QStringLiteral("a.ldw")), worshipList("C:\\LumedraData\\"));
}

void TestDocumentRewrite::untouchedFileIsNotRewritten()
{
    TempTree t;
    const QString path = t.write(QStringLiteral("a.ldw"), worshipList("C:\\LumedraData\\"));
    const QDateTime stamp(QDate(2013, 12, 1), QTime(9, 0));
    // The stamp lies far in the past, so even a rewrite with identical bytes would be noticed by
    // its new time.
    t.touch(QStringLiteral("a.ldw"), stamp);
    const RewriteResult r = rewriteDataFolder(path, QStringLiteral("D:\\Data\\"), QStringLiteral("C:\\LumedraData\\"));
    QVERIFY(r.ok);
    QVERIFY(!r.changed);
    QCOMPARE(QFileInfo(path).lastModified(), stamp);
}

// The extension decides: an .ldt file keeps its Lumidra root although generation 4 would change
// it. A missing file counts as success and is not created.
void TestDocumentRewrite::otherKindsAreLeftAlone()
{
    TempTree t;
    const QByteArray doc = "<Lumidra></Lumidra>\r\n";
    const QString path = t.write(QStringLiteral("a.ldt"), doc);
    QVERIFY(UpdateLDNameinXML(path, 4).ok);
    QCOMPARE(t.read(QStringLiteral("a.ldt")), doc);
    QVERIFY(UpdateLDNameinXML(t.path(QStringLiteral("gone.ldw")), 4).ok);
    QVERIFY(!t.exists(QStringLiteral("gone.ldw")));
}

void TestDocumentRewrite::failedRewriteKeepsTheFile()
{
    // The disk fills up while the new text is written: the document stays as it was.
    for (const int size : {2 << 20, 2000}) {
        TempTree t;
        const QByteArray doc = "<Lumidra>\r\n" + QByteArray(size, 'x') + "\r\n</Lumidra>\r\n";
        const QString path = t.write(QStringLiteral("a.ldi"), doc);
        RewriteResult r;
        {
            // The limit is half the filler, 1048576 bytes for the large document and 1000 for the
            // small one, so the new text cannot fit. It starts after the document is written and
            // ends with this block, before the checks.
            FileSizeLimit diskNearlyFull(size / 2);
            r = UpdateLDNameinXML(path, 4);
        }
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(t.read(QStringLiteral("a.ldi")), doc);
        // The half-written text must be gone too, so the document is the only file left.
        QCOMPARE(t.files(QString()), QStringList{QStringLiteral("a.ldi")});
    }
}

QTEST_GUILESS_MAIN(TestDocumentRewrite)
#include "tst_documentrewrite.moc"
