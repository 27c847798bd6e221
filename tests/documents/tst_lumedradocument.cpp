/*
 * Takes documents through load or loadText, the typed accessors and then text or save, and
 * compares the resulting bytes. Content that no accessor touched must come back as it was, apart
 * from the declaration, the encoding and some escaping, which are brought to one form. What a
 * standard XML reader would refuse must be refused on loading, and again on saving before the
 * target file is changed. Tests that need files make their own TempTree, and the texts in the
 * anonymous namespace are constants, so no state passes from one test to the next.
 */
#include "documents/Infoscreen.h"
#include "documents/LiturgieXML.h"
#include "documents/LumedraDocument.h"

#include "support/TempTree.h"
#include "support/XmlCheck.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using namespace carrivane;
using namespace carrivane::documents;
using namespace carrivane::test;

namespace {

// Everything here is written back as it stands: unknown elements and attributes,
// comments, a processing instruction, CDATA, references, a raw line break in a text.
const QByteArray handMade = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                            "<!-- made by hand -->\r\n"
                            "<Lumedra Version=\"5\">\r\n"
                            "  <Extra a=\"1\" b=\"x &amp; y\">keep &amp; this&#13;&lt;ok&gt; &#x41;</Extra>\r\n"
                            "  <Item>\r\n"
                            "    <Type>I</Type>\r\n"
                            "    <!-- a note -->\r\n"
                            "    <ItemID>C:\\LumedraData\\InfoScreens\\x.ldi</ItemID>\r\n"
                            "    <Title1>old title</Title1>\r\n"
                            "    <Unknown><Deep x=\"y\"/></Unknown>\r\n"
                            "    <Empty></Empty>\r\n"
                            "    <Contents>line 1&#13;line 2</Contents>\r\n"
                            "    <Raw>two\r\nlines</Raw>\r\n"
                            "    <Data><![CDATA[a > b]]></Data>\r\n"
                            "    <?note something?>\r\n"
                            "    <FormatData>61=.\\Images\\a.jpg&gt;62=2&gt;</FormatData>\r\n"
                            "  </Item>\r\n"
                            "</Lumedra>\r\n";

// The one declaration that written documents start with, whatever the loaded file had.
const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Wraps children in an Item with CR LF line ends. The children go in unescaped and bring their own
// indentation and line breaks, so a test can also use this to build broken XML.
QByteArray screen(const QByteArray &root, const QByteArray &children)
{
    return declaration + "\r\n<" + root + ">\r\n  <Item>\r\n" + children + "  </Item>\r\n</" + root + ">\r\n";
}

// The element names below Item, in document order.
QStringList childNames(pugi::xml_node item)
{
    QStringList names;
    // The argument is the parent of Item, normally the document element. Siblings include text and
    // comments, so the type has to be checked to leave only elements.
    for (pugi::xml_node n = item.child("Item").first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            names << QString::fromUtf8(n.name());
    return names;
}

} // namespace

// A failing QVERIFY or QCOMPARE leaves the slot at once, so the checks within a slot are ordered
// with the preconditions first.
class TestLumedraDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void untouchedContentIsWrittenBackByteForByte();
    void normalisedOnSave_data();
    void normalisedOnSave();
    void rootNamedLumidraIsKept();
    void missingChildIsCreatedLast();
    void textAsAConformingReaderSeesIt_data();
    void textAsAConformingReaderSeesIt();
    void carriageReturnsSurviveAConformingReader();
    void charactersXmlForbidsNeverReachTheFile_data();
    void charactersXmlForbidsNeverReachTheFile();
    void integers();
    void entries();
    void unusableFilesAreRefused_data();
    void unusableFilesAreRefused();
    void failedSaveLeavesTheFile();
    void saveRefusesWhatAStandardReaderRefuses();
    void deeplyNestedDocument();
};

void TestLumedraDocument::untouchedContentIsWrittenBackByteForByte()
{
    TempTree t;
    const QString path = t.write(QStringLiteral("Admin/WorshipLists/x.ldi"), handMade);
    LumedraDocument doc;
    QVERIFY(doc.load(path).ok);
    // Loading alone must not change anything, so this is checked before the first accessor call. A
    // reference such as &#x41; stays a reference and does not become A.
    QCOMPARE(doc.text(), handMade);

    // The handle points into doc, and setTitle1 on it changes the tree that save writes out.
    const infoscreen::TXMLItemType item = infoscreen::TXMLLumedraType(doc).Item();
    QCOMPARE(item.Title1(), QStringLiteral("old title"));
    item.setTitle1(QStringLiteral("new title"));
    QVERIFY(doc.save(path).ok);
    // The words "old title" occur once in the text, so the expected file differs from the original
    // in that one element only.
    QByteArray expected = handMade;
    expected.replace("old title", "new title");
    QCOMPARE(t.read(QStringLiteral("Admin/WorshipLists/x.ldi")), expected);
    QCOMPARE(xmlProblem(expected), QString());
}

// Each row gives the bytes of a file and the bytes expected after loading and saving it without a
// change.
void TestLumedraDocument::normalisedOnSave_data()
{
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray body = "\r\n<Lumedra><Item><Type>I</Type></Item></Lumedra>\r\n";
    QTest::newRow("byte order mark dropped") << "\xEF\xBB\xBF" + declaration + body << declaration + body;
    // No line break is put after the added declaration, since the file has none there. The two
    // spellings of an empty element are both kept.
    QTest::newRow("byte order mark, empty element kept as written")
        << QByteArray("\xEF\xBB\xBF<Lumedra><Notes></Notes><SystemID/></Lumedra>")
        << declaration + "<Lumedra><Notes></Notes><SystemID/></Lumedra>";
    // The standalone attribute is dropped and the encoding name takes the lower-case spelling.
    QTest::newRow("other encoding and standalone")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>" + body << declaration + body;
    QTest::newRow("declaration without encoding") << "<?xml version=\"1.0\"?>" + body << declaration + body;
    // The added declaration gets a line of its own here, ending in a line feed as the rest of the
    // file does, not in CR LF.
    QTest::newRow("no declaration, line feeds")
        << QByteArray("<Lumedra>\n<Notes/>\n</Lumedra>\n") << declaration + "\n<Lumedra>\n<Notes/>\n</Lumedra>\n";
    QTest::newRow("one line") << QByteArray("<?xml version='1.0'?><Lumedra><a>x</a></Lumedra>")
                              << declaration + "<Lumedra><a>x</a></Lumedra>";
    // Both spellings mean the same text to an XML reader, but only the escaped one is written.
    QTest::newRow("raw > in text") << declaration + "\r\n<Lumedra><FormatData>61=a>62=2></FormatData></Lumedra>"
                                   << declaration + "\r\n<Lumedra><FormatData>61=a&gt;62=2&gt;</FormatData></Lumedra>";
    // Attributes are written in double quotes, so the double quotes inside the value have to
    // become &quot;.
    QTest::newRow("single-quoted attribute")
        << declaration + "\r\n<Lumedra a='say \"hi\"'/>" << declaration + "\r\n<Lumedra a=\"say &quot;hi&quot;\"/>";
    // The length is passed because the bytes contain zeros; without it QByteArray would stop at
    // the first one. Two bytes of byte order mark and four characters of two bytes make 10.
    QTest::newRow("UTF-16 file") << QByteArray("\xFF\xFE<\0L\0/\0>\0", 10) << declaration + "<L/>";
    // The pair 01 41 is U+0141 in big-endian order, which takes the two bytes C5 81 in UTF-8.
    QTest::newRow("UTF-16 big-endian with a letter beyond ASCII")
        << QByteArray("\xFE\xFF\0<\0L\0>\x01\x41\0<\0/\0L\0>", 18) << declaration + "<L>\xC5\x81</L>";
    // A shared default document saved in the ANSI code page is read in it, and written as UTF-8.
    QTest::newRow("windows-1252 converted")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Lumedra><Title1>Caf\xE9 \x80 "
                      "\x93x\x94</Title1></Lumedra>")
        << declaration + "\r\n<Lumedra><Title1>Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D</Title1></Lumedra>";
    // The byte C1 is U+00C1 in this encoding and becomes C3 81. The declaration must change along
    // with the bytes, or the saved file would be read wrongly.
    QTest::newRow("ISO-8859-1 converted")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?><Lumedra>\xC1gnes</Lumedra>")
        << declaration + "<Lumedra>\xC3\x81gnes</Lumedra>";
}

void TestLumedraDocument::normalisedOnSave()
{
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    TempTree t;
    LumedraDocument doc;
    const DocumentResult r = doc.load(t.write(QStringLiteral("a.ldw"), loaded));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Saved under a second name, so the result cannot be the loaded file left as it was.
    QVERIFY(doc.save(t.path(QStringLiteral("b.ldw"))).ok);
    QCOMPARE(t.read(QStringLiteral("b.ldw")), saved);
    // Checks the expected bytes themselves, so a row cannot demand output that is not well-formed.
    QCOMPARE(xmlProblem(saved), QString());
}

// The accessors work under a root named Lumidra as well as Lumedra, and saving must not rename it.
void TestLumedraDocument::rootNamedLumidraIsKept()
{
    TempTree t;
    const QString path = t.write(QStringLiteral("s.ldi"), screen("Lumidra", "    <Title1>x</Title1>\r\n"));
    LumedraDocument doc;
    QVERIFY(doc.load(path).ok);
    // The root type of psalmbord hands out the item type of infoscreen, so the same accessors
    // apply.
    const infoscreen::TXMLItemType item = psalmbord::TXMLLumedraType(doc).Item();
    QCOMPARE(item.Title1(), QStringLiteral("x"));
    item.setTitle1(QStringLiteral("y"));
    QVERIFY(doc.save(path).ok);
    QCOMPARE(t.read(QStringLiteral("s.ldi")), screen("Lumidra", "    <Title1>y</Title1>\r\n"));
}

void TestLumedraDocument::missingChildIsCreatedLast()
{
    TempTree t;
    const QString path = t.write(QStringLiteral("s.ldi"),
                                 screen("Lumedra", "    <Type>I</Type>\r\n    <Image>AAAA</Image>\r\n"));
    LumedraDocument doc;
    QVERIFY(doc.load(path).ok);
    const infoscreen::TXMLItemType item = SchriftLezing::TXMLLumedraType(doc).Item();
    // Item has no Contents yet, so the setter creates it behind the last child, Image.
    item.setContents(QStringLiteral("text"));
    // Reading a missing child creates it too, empty.
    QCOMPARE(item.Capo(), QString());
    // Four elements although only one was set. Code that merely reads an optional field therefore
    // changes what the next save writes.
    QCOMPARE(childNames(doc.documentElement()), (QStringList{"Type", "Image", "Contents", "Capo"}));
    QVERIFY(doc.save(path).ok);
    // New children take over the layout of their siblings: a line each, indented by four blanks,
    // with the closing tag of Item still on its own line.
    QCOMPARE(t.read(QStringLiteral("s.ldi")), screen("Lumedra", "    <Type>I</Type>\r\n    <Image>AAAA</Image>\r\n"
                                                                "    <Contents>text</Contents>\r\n    <Capo/>\r\n"));

    // A document without the Item at all gets one.
    LumedraDocument bare;
    QVERIFY(bare.loadText("<Lumedra/>", QStringLiteral("bare")).ok);
    infoscreen::TXMLLumedraType(bare).Item().setContents(QStringLiteral("x"));
    // The loaded text has no line breaks, so none are added between the new elements.
    QCOMPARE(bare.text(), declaration + "<Lumedra><Item><Contents>x</Contents></Item></Lumedra>");
}

// The text an accessor returns must be what a standard XML reader would report, even though the
// tree is later written back in its original spelling.
void TestLumedraDocument::textAsAConformingReaderSeesIt_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected");
    // A carriage return written as a reference stays one, in decimal and in hexadecimal form.
    QTest::newRow("character reference CR") << QByteArray("a&#13;b&#xD;c") << QStringLiteral("a\rb\rc");
    // XML reads a raw CR LF, and in the next row a lone CR, as a single line feed. This is what
    // sets them apart from &#13;.
    QTest::newRow("raw CR LF") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("raw CR") << QByteArray("a\rb") << QStringLiteral("a\nb");
    QTest::newRow("named references") << QByteArray("&lt;&gt;&amp;&quot;&apos;") << QStringLiteral("<>&\"'");
    // U+1F600 lies beyond 16 bits and takes two QChar units, a surrogate pair.
    QTest::newRow("numeric reference beyond ASCII")
        << QByteArray("&#233;&#x1F600;") << QStringLiteral("\u00e9\U0001F600");
    // A text of blanks only is content here and must not be dropped as layout.
    QTest::newRow("blank only") << QByteArray(" ") << QStringLiteral(" ");
    QTest::newRow("leading and trailing blanks") << QByteArray("  a  ") << QStringLiteral("  a  ");
    // References are not resolved inside CDATA, so &#13; stays five characters. The pieces before,
    // within and after the section are joined into one text.
    QTest::newRow("CDATA") << QByteArray("x<![CDATA[&#13;<]]>y") << QStringLiteral("x&#13;<y");
    QTest::newRow("UTF-8") << QByteArray("\xC3\x81gnes") << QStringLiteral("\u00c1gnes");
    // Found by fuzz_document: taken for a byte order mark and dropped.
    QTest::newRow("U+FEFF in front") << QByteArray("\xEF\xBB\xBF"
                                                   "a")
                                     << QStringLiteral("\uFEFFa");
    QTest::newRow("U+FEFF in front of CDATA") << QByteArray("<![CDATA[\xEF\xBB\xBF"
                                                            "a]]>")
                                              << QStringLiteral("\uFEFFa");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestLumedraDocument::textAsAConformingReaderSeesIt()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    LumedraDocument doc;
    QVERIFY(doc.loadText(screen("Lumedra", "<Contents>" + contents + "</Contents>"), QStringLiteral("s")).ok);
    QCOMPARE(infoscreen::TXMLLumedraType(doc).Item().Contents(), expected);
}

// Takes a text with carriage returns at the start, in the middle and doubled at the end through a
// save, and reads it back with QXmlStreamReader and with the document class itself.
void TestLumedraDocument::carriageReturnsSurviveAConformingReader()
{
    TempTree t;
    LumedraDocument doc;
    QVERIFY(doc.loadText(screen("Lumedra", "    <Contents>old</Contents>\r\n"), QStringLiteral("s")).ok);
    const QString contents = QStringLiteral("\r 1 > 0 & <x>\r[region 2]\r\u00c1\r\r");
    infoscreen::TXMLLumedraType(doc).Item().setContents(contents);
    const QString path = t.path(QStringLiteral("s.ldi"));
    QVERIFY(doc.save(path).ok);
    const QByteArray bytes = t.read(QStringLiteral("s.ldi"));
    // Each carriage return has to be written as &#13;, because a reader would turn a raw one into
    // a line feed. The letter beyond ASCII is written directly in UTF-8.
    QVERIFY(
        bytes.contains("<Contents>&#13; 1 &gt; 0 &amp; &lt;x&gt;&#13;[region 2]&#13;\xC3\x81&#13;&#13;</Contents>"));

    QXmlStreamReader reader(bytes);
    QString read;
    // readNextStartElement returns false at a closing tag as well, so atEnd is needed to go on
    // past it. The name is then tested only when the reader really stands on a start element. On
    // malformed input atEnd becomes true, which ends the loop.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == u"Contents") {
            read = reader.readElementText();
            break;
        }
    }
    // Comes before the comparison so that a parse error is reported with its own message and not
    // as a wrong text.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(read, contents);

    // A fresh document shows that the text comes from the file and not from the tree that was set.
    LumedraDocument again;
    QVERIFY(again.load(path).ok);
    QCOMPARE(infoscreen::TXMLLumedraType(again).Item().Contents(), contents);
}

void TestLumedraDocument::charactersXmlForbidsNeverReachTheFile_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("read"); // by a standard reader from the saved file
    // A word processor's soft line break pastes as a vertical tab.
    QTest::newRow("vertical tab") << QStringLiteral("Psalm 23\vvers 1") << QStringLiteral("Psalm 23\rvers 1");
    // A form feed turns into a carriage return like the vertical tab above, so the break between
    // the words is not lost.
    QTest::newRow("form feed") << QStringLiteral("a\fb") << QStringLiteral("a\rb");
    // The literal is cut into pieces because a hexadecimal escape takes in every hex digit that
    // follows: "\x01b" would be a single character. Other than the breaks above, these controls
    // are removed without a replacement.
    QTest::newRow("U+0001 and other controls") << QStringLiteral("a\x01"
                                                                 "b\x1F"
                                                                 "c\0"
                                                                 "d")
                                               << QStringLiteral("abcd");
    QTest::newRow("U+FFFE and U+FFFF") << QStringLiteral("a\uFFFE"
                                                         "b\uFFFF"
                                                         "c")
                                       << QStringLiteral("abc");
    // Each half stands alone because of the b between them; next to each other they would form one
    // valid character. They are added as QChar values since a string literal cannot name a
    // surrogate.
    QTest::newRow("lone surrogates") << QStringLiteral("a") + QChar(0xD800) + u'b' + QChar(0xDC00)
                                     << QStringLiteral("ab");
    // Guards against removing too much: tab, line feed and U+0085 are allowed in XML 1.0, and the
    // surrogate pair of U+1F600 is a proper character.
    QTest::newRow("allowed ones stay") << QStringLiteral("tab\tline\nc1\u0085 \U0001F600")
                                       << QStringLiteral("tab\tline\nc1\u0085 \U0001F600");
}

void TestLumedraDocument::charactersXmlForbidsNeverReachTheFile()
{
    QFETCH(QString, set);
    QFETCH(QString, read);
    TempTree t;
    LumedraDocument doc;
    QVERIFY(doc.loadText(screen("Lumedra", "    <Contents>old</Contents>\r\n"), QStringLiteral("s")).ok);
    infoscreen::TXMLLumedraType(doc).Item().setContents(set);
    // Forbidden characters must not make the save fail; the text is adjusted and the user's work
    // is kept.
    const DocumentResult r = doc.save(t.path(QStringLiteral("s.ldi")));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QByteArray bytes = t.read(QStringLiteral("s.ldi"));
    // Well-formedness is checked first, as the texts can be read reliably only from a file that
    // parses.
    QCOMPARE(xmlProblem(bytes), QString());
    QCOMPARE(xmlTexts(bytes, QStringLiteral("Contents")), QStringList{read});
}

void TestLumedraDocument::integers()
{
    LumedraDocument doc;
    // Blanks around a number are ignored, so " -3 " reads as -3. Text that is not a number reads
    // as 0, and the caller cannot tell it from a real zero.
    QVERIFY(doc.loadText(screen("Lumedra", "<CurItemNo>7</CurItemNo><SongNumber> -3 </SongNumber>"
                                           "<TransposeOffset>two</TransposeOffset>"),
                         QStringLiteral("s"))
                .ok);
    const infoscreen::TXMLItemType item = infoscreen::TXMLLumedraType(doc).Item();
    QCOMPARE(item.CurItemNo(), 7);
    QCOMPARE(item.SongNumber(), -3);
    QCOMPARE(item.TransposeOffset(), 0);
    // Setting replaces the whole text of the element, so the blanks around -3 are gone and 0 is
    // written out as a digit, not as an empty element.
    item.setCurItemNo(0);
    item.setSongNumber(120);
    item.setTransposeOffset(-5);
    QVERIFY(doc.text().contains("<CurItemNo>0</CurItemNo><SongNumber>120</SongNumber>"
                                "<TransposeOffset>-5</TransposeOffset>"));
}

void TestLumedraDocument::entries()
{
    LumedraDocument doc;
    QVERIFY(doc.loadText(declaration
                             + "\r\n<Lumedra>\r\n  <ListItem>\r\n    <ListHeader/>\r\n"
                               "    <Item><ItemID>I1</ItemID></Item>\r\n  </ListItem>\r\n</Lumedra>\r\n",
                         QStringLiteral("l"))
                .ok);
    // The list is a live view of the Item elements: its count follows each add and insert.
    // ListHeader is a sibling but is not counted.
    const LiturgieXML::TXMLItemTypeList list = LiturgieXML::TXMLLumedraType(doc).ListItem().Item();
    QCOMPARE(list.count(), 1);

    // The count before adding is the index of the new entry, since add appends.
    const int before = list.count();
    const LiturgieXML::TXMLItemType added = list.add();
    added.setItemID(QStringLiteral("Joh. 3:16"));
    QCOMPARE(list.count(), before + 1);
    QCOMPARE(list.item(before).ItemID(), QStringLiteral("Joh. 3:16"));

    // Positions from 0 up to and including the count are accepted. After "first" there are three
    // entries, so the next insert is at 3 and has the effect of an add.
    list.insert(0).setItemID(QStringLiteral("first"));
    list.insert(list.count()).setItemID(QStringLiteral("last"));
    QCOMPARE(list.count(), 4);
    QStringList ids;
    for (int i = 0; i < list.count(); ++i)
        ids << list.item(i).ItemID();
    QCOMPARE(ids, (QStringList{"first", "I1", "Joh. 3:16", "last"}));

    // An index out of range gives a null handle. With four entries the last index is 3, so 4 is
    // already outside for item, while insert still takes 4 and refuses 5.
    QVERIFY(list.item(-1).isNull());
    QVERIFY(list.item(4).isNull());
    QVERIFY(list.insert(5).isNull());
    QVERIFY(list.insert(-1).isNull());
    // The refused inserts must not have left an element behind.
    QCOMPARE(list.count(), 4);

    // New entries keep to the layout of the list: one line each, before the closing tag.
    QCOMPARE(doc.text(), declaration
                             + "\r\n<Lumedra>\r\n  <ListItem>\r\n    <ListHeader/>\r\n"
                               "    <Item><ItemID>first</ItemID></Item>\r\n"
                               "    <Item><ItemID>I1</ItemID></Item>\r\n"
                               "    <Item><ItemID>Joh. 3:16</ItemID></Item>\r\n"
                               "    <Item><ItemID>last</ItemID></Item>\r\n  </ListItem>\r\n</Lumedra>\r\n");
}

// Each row names a part of the message that must appear, so a file refused for a different reason
// also fails the test.
void TestLumedraDocument::unusableFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("sparseSize"); // > 0: a file of that size without content
    QTest::addColumn<QString>("cause");
    QTest::newRow("plain text") << QByteArray("Liturgie 09:00\r\n") << qint64(0) << QStringLiteral("not an XML");
    QTest::newRow("cut off") << QByteArray("<Lumedra><Item><Type>I</Type>") << qint64(0)
                             << QStringLiteral("not an XML");
    QTest::newRow("only a comment") << QByteArray("<!-- nothing -->") << qint64(0) << QStringLiteral("not an XML");
    QTest::newRow("empty") << QByteArray() << qint64(0) << QStringLiteral("empty");
    QTest::newRow("blanks only") << QByteArray(" \r\n\t") << qint64(0) << QStringLiteral("empty");
    // One byte above the limit. The file gets its size in the test itself, so no content of that
    // length has to be built in memory.
    QTest::newRow("too large") << QByteArray() << LumedraDocument::MaximumSize + 1 << QStringLiteral("too large");
    // What a standard reader refuses, though a lenient parser would take it.
    QTest::newRow("raw &") << screen("Lumedra", "<Title1>Kerst & Nieuwjaar</Title1>") << qint64(0)
                           << QStringLiteral("not an XML");
    // 6002 characters with a line break in the middle, like encoded image data. A text of this
    // size must not keep a bad character from being noticed, whether it stands in another element
    // or, as in the row after the next, in the middle of the picture.
    const QByteArray picture = QByteArray(3000, 'Q') + "\r\n" + QByteArray(3000, '/');
    QTest::newRow("raw & beside a large picture")
        << screen("Lumedra", "<Image>" + picture + "</Image><Title1>A & B</Title1>") << qint64(0)
        << QStringLiteral("not an XML");
    QTest::newRow("raw & inside a large picture") << screen("Lumedra", "<Image>" + picture + "&" + picture + "</Image>")
                                                  << qint64(0) << QStringLiteral("not an XML");
    // XML itself defines only lt, gt, amp, quot and apos; nbsp would need a declaration that the
    // file does not have.
    QTest::newRow("undeclared entity") << screen("Lumedra", "<Title1>a&nbsp;b</Title1>") << qint64(0)
                                       << QStringLiteral("not an XML");
    QTest::newRow("two roots") << QByteArray("<Lumedra><Item/></Lumedra>\r\n<Lumedra/>") << qint64(0)
                               << QStringLiteral("not an XML");
    QTest::newRow("garbage after the root")
        << screen("Lumedra", "") + "Liturgie" << qint64(0) << QStringLiteral("not an XML");
    // XML 1.0 does not allow U+0001 even when it is written as a reference.
    QTest::newRow("reference to U+0001") << screen("Lumedra", "<Title1>a&#1;b</Title1>") << qint64(0)
                                         << QStringLiteral("not an XML");
    QTest::newRow("raw U+0001") << screen("Lumedra", "<Title1>a\x01"
                                                     "b</Title1>")
                                << qint64(0) << QStringLiteral("not an XML");
    QTest::newRow("raw U+FFFE") << screen("Lumedra", "<Title1>a\xEF\xBF\xBE"
                                                     "b</Title1>")
                                << qint64(0) << QStringLiteral("not an XML");
    // Saved as ANSI but declared as UTF-8: never passed through.
    QTest::newRow("not UTF-8 under a utf-8 declaration")
        << screen("Lumedra", "<Title1>Caf\xE9</Title1>") << qint64(0) << QStringLiteral("not valid UTF-8");
    // A file with neither a declaration nor a byte order mark counts as UTF-8, and a lone E9
    // followed by < is not a valid sequence in it.
    QTest::newRow("not UTF-8 without a declaration")
        << QByteArray("<Lumedra>Caf\xE9</Lumedra>") << qint64(0) << QStringLiteral("not valid UTF-8");
    QTest::newRow("a lone surrogate in UTF-16") << QByteArray("\xFF\xFE<\0L\0>\0a\0\x00\xD8"
                                                              "b\0<\0/\0L\0>\0",
                                                              20)
                                                << qint64(0) << QStringLiteral("not UTF-16");
    // The message has to name the encoding, so the user can see why the file was not read.
    QTest::newRow("an encoding not read here") << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><Lumedra/>")
                                               << qint64(0) << QStringLiteral("Shift_JIS");
}

void TestLumedraDocument::unusableFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, cause);
    TempTree t;
    const QString bad = t.write(QStringLiteral("Bad Dienst.ldw"), content);
    // Gives the file its length after it was written empty.
    if (sparseSize > 0)
        QVERIFY(QFile::resize(bad, sparseSize));
    const QByteArray good = screen("Lumedra", "    <Title1>kept</Title1>\r\n");
    const QString target = t.write(QStringLiteral("target.ldi"), good);

    // A good document is loaded first into the same object, because only then can the test show
    // that a failed load also discards the earlier content.
    LumedraDocument doc;
    QVERIFY(doc.load(target).ok);
    const DocumentResult r = doc.load(bad);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(bad) && r.error.contains(cause), qPrintable(r.error));
    // The failed load left nothing that a save could write over the target.
    QVERIFY(doc.isEmpty());
    // Saving an empty document must fail rather than replace a good file with nothing.
    QVERIFY(!doc.save(target).ok);
    QCOMPARE(t.read(QStringLiteral("target.ldi")), good);
    // The resized file no longer equals the content column, so it is left out of the check that
    // loading does not alter the source.
    if (sparseSize == 0)
        QCOMPARE(t.read(QStringLiteral("Bad Dienst.ldw")), content);
}

void TestLumedraDocument::failedSaveLeavesTheFile()
{
    TempTree t;
    LumedraDocument doc;
    QVERIFY(doc.loadText(screen("Lumedra", ""), QStringLiteral("s")).ok);
    // The message has to name the path, and saving must not create the folder by itself.
    const QString missingFolder = t.path(QStringLiteral("no such folder/s.ldi"));
    const DocumentResult r = doc.save(missingFolder);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(missingFolder), qPrintable(r.error));
    QVERIFY(!t.exists(QStringLiteral("no such folder")));

    const QByteArray old = "old content";
    t.write(QStringLiteral("locked.ldi"), old);
    // Set only after the file was written, as the protection would block that write too.
    QVERIFY(t.writeProtect(QStringLiteral("locked.ldi")));
    QVERIFY(!doc.save(t.path(QStringLiteral("locked.ldi"))).ok);
    // A refused save must leave the old bytes whole, neither emptied nor cut short.
    QCOMPARE(t.read(QStringLiteral("locked.ldi")), old);
}

void TestLumedraDocument::saveRefusesWhatAStandardReaderRefuses()
{
    // Text put into the tree past the accessors, as a later change of the code might.
    TempTree t;
    const QByteArray old = screen("Lumedra", "    <Title1>kept</Title1>\r\n");
    const QString path = t.write(QStringLiteral("s.ldi"), old);
    LumedraDocument doc;
    QVERIFY(doc.load(path).ok);
    // The tree holds text in its escaped spelling, and set_value on the node stores the & just as
    // it is given. The accessors would have escaped it; this way it reaches the output raw.
    doc.documentElement().child("Item").append_child(pugi::node_pcdata).set_value("Kerst & Nieuwjaar");

    const DocumentResult r = doc.save(path);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(path) && r.error.contains(QStringLiteral("not be an XML document")), qPrintable(r.error));
    QCOMPARE(t.read(QStringLiteral("s.ldi")), old);
    // No temporary file may remain beside the target after a refused save.
    QCOMPARE(t.files(QString()), QStringList{QStringLiteral("s.ldi")});
    // Filled beforehand to show that checkedText clears its output on failure, so a caller that
    // overlooks the result does not write old bytes.
    QByteArray bytes = "stale";
    QVERIFY(!doc.checkedText(bytes, QStringLiteral("s.ldi")).ok);
    QVERIFY(bytes.isEmpty());
}

void TestLumedraDocument::deeplyNestedDocument()
{
    // Deeper than any call stack would hold, as a shared document might be made to be.
    const int depth = 300000;
    // The opening tags, x>y and the closing tags add up to 2,100,022 bytes on a single line.
    const QByteArray nested = "<Lumedra>" + QByteArray("<a>").repeated(depth) + "x>y"
                              + QByteArray("</a>").repeated(depth) + "</Lumedra>";
    LumedraDocument doc;
    QVERIFY(doc.loadText(nested, QStringLiteral("deep")).ok);
    // The raw > at the innermost level must come out escaped, which shows that the writer really
    // got down there. The replacement works on a copy, since QByteArray::replace changes the
    // object it is called on.
    QCOMPARE(doc.text(), declaration + QByteArray(nested).replace("x>y", "x&gt;y"));
}

// No window system is needed, as the documents are handled without any GUI class.
QTEST_GUILESS_MAIN(TestLumedraDocument)
#include "tst_lumedradocument.moc"
