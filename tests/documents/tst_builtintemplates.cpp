/*
 * Checks the templates built into the program: what their raw text starts with, which elements
 * they hold in which order, and what the typed readers make of them. builtInTemplateText gives the
 * bytes, loadBuiltInTemplate parses them into a LumedraDocument, and the readers in infoscreen,
 * DefaultTemplate and LiturgieXML are laid over that document. The infoscreens are further
 * compared with the JPEG files in the source tree. The last test writes entries through such a
 * reader, saves, and loads the file into a second document.
 */
#include "documents/BuiltInTemplates.h"
#include "documents/DefaultTemplate.h"
#include "documents/FormatDataStrings.h"
#include "documents/Infoscreen.h"
#include "documents/LiturgieXML.h"
#include "documents/PictureDetection.h"

#include "support/Jpeg.h"
#include "support/TempTree.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace carrivane::documents;
using namespace carrivane::test;

// Lets the enum be a column of a test table. The macro specialises a template, so it stands
// outside any namespace and before the first use.
Q_DECLARE_METATYPE(carrivane::documents::BuiltInTemplate)

namespace {

// Compared byte for byte with startsWith, so the CR LF counts too.
const QByteArray declarationLine = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

// Skips text and comment nodes, so the white space between elements plays no part; order and
// repeats are kept, which the callers rely on. A null node has no children and gives an empty
// list.
QStringList elementNames(pugi::xml_node parent)
{
    QStringList names;
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            names << QString::fromUtf8(n.name());
    return names;
}

} // namespace

class TestBuiltInTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void infoscreens_data();
    void infoscreens();
    void worshipList();
    void listWithoutSongsOrReadings();
};

void TestBuiltInTemplates::infoscreens_data()
{
    QTest::addColumn<BuiltInTemplate>("which");
    QTest::addColumn<QString>("formatData");
    QTest::addColumn<QString>("picture"); // the JPEG embedded, as committed
    QTest::newRow("songlist") << BuiltInTemplate::SongList << songlistScreenFormatData()
                              << QFINDTESTDATA("../../src/documents/templates/songlist.jpg");
    QTest::newRow("reading") << BuiltInTemplate::Reading << readingScreenFormatData()
                             << QFINDTESTDATA("../../src/documents/templates/reading.jpg");
}

void TestBuiltInTemplates::infoscreens()
{
    QFETCH(BuiltInTemplate, which);
    QFETCH(QString, formatData);
    QFETCH(QString, picture);
    // The parsed tree no longer shows line ends, so the declaration is tested on the raw text: the
    // root must follow directly after its CR LF.
    QVERIFY(builtInTemplateText(which).startsWith(declarationLine + "<Lumedra>"));
    LumedraDocument doc;
    const DocumentResult r = loadBuiltInTemplate(doc, which);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(QString::fromUtf8(doc.documentElement().name()), QStringLiteral("Lumedra"));
    QCOMPARE(elementNames(doc.documentElement()), QStringList{"Item"});
    const pugi::xml_node itemNode = doc.documentElement().child("Item");
    QCOMPARE(elementNames(itemNode),
             (QStringList{"Type", "ItemID", "Title1", "Folder", "CurItemNo", "SongNumber", "Contents", "Capo",
                          "TransposeOffset", "FormatData", "Settings", "Image"}));

    const infoscreen::TXMLItemType item = infoscreen::TXMLLumedraType(doc).Item();
    QCOMPARE(item.Type(), QStringLiteral("I"));
    QVERIFY(!item.ItemID().isEmpty());
    QCOMPARE(item.Folder(), QStringLiteral("Liedboek"));
    QCOMPARE(item.CurItemNo(), 0);
    QCOMPARE(item.SongNumber(), 0);
    QCOMPARE(item.Capo(), QStringLiteral("-1"));
    QCOMPARE(item.TransposeOffset(), 0);
    QCOMPARE(item.FormatData(), formatData);
    QCOMPARE(item.Settings(), QStringLiteral("10=>"));
    // The fixed fields differ by template: a song list has its region marker between carriage
    // returns, a reading has a title of one blank and some text of its own.
    if (which == BuiltInTemplate::SongList) {
        QCOMPARE(item.Contents(), QStringLiteral(" \r[region 2]\r "));
    } else {
        QCOMPARE(item.Title1(), QStringLiteral(" "));
        QVERIFY(!item.Contents().trimmed().isEmpty());
    }

    // Base64 broken into lines of 1024 characters, and a JPEG picture inside.
    const QString image = item.Image();
    const QStringList lines = image.split(u'\n');
    QVERIFY(lines.size() > 1);
    // Stops before the last line, which may be shorter. The check above makes sure that at least
    // one line is compared.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        QCOMPARE(lines.at(i).size(), 1024);
    // fromBase64 skips characters outside its alphabet by default, so the line breaks can stay in.
    const QByteArray jpeg = QByteArray::fromBase64(image.toLatin1());
    QFile committed(picture);
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QCOMPARE(jpeg, committed.readAll());
    QCOMPARE(pictureKindOf(jpeg), PictureKind::Jpeg);
    // Stands after the byte comparisons, so a skip costs no more than the decoding check.
    SKIP_WITHOUT_JPEG();
    QBuffer buffer;
    buffer.setData(jpeg);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImage decoded;
    QVERIFY(DetectImage(buffer, decoded));
    QVERIFY(!decoded.isNull());
}

void TestBuiltInTemplates::worshipList()
{
    QVERIFY(builtInTemplateText(BuiltInTemplate::WorshipList).startsWith(declarationLine + "<Lumedra>"));
    LumedraDocument doc;
    QVERIFY(loadBuiltInTemplate(doc, BuiltInTemplate::WorshipList).ok);
    QCOMPARE(elementNames(doc.documentElement()), QStringList{"ListItem"});
    QCOMPARE(elementNames(doc.documentElement().child("ListItem")), QStringList{"ListHeader"});
    QCOMPARE(elementNames(doc.documentElement().child("ListItem").child("ListHeader")),
             (QStringList{"SystemID", "FormatData", "Notes"}));

    // The template reader and the list reader see the same header.
    const DefaultTemplate::TXMLListHeaderType header = DefaultTemplate::TXMLLumedraType(doc).ListItem().ListHeader();
    // Twelve lower-case hex digits and nothing around them.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(header.SystemID()).hasMatch());
    QCOMPARE(header.FormatData(), listHeaderFormatData());
    QCOMPARE(header.Notes(), QString());
    QCOMPARE(LiturgieXML::TXMLLumedraType(doc).ListItem().ListHeader().FormatData(), listHeaderFormatData());
    QCOMPARE(LiturgieXML::TXMLLumedraType(doc).ListItem().Item().count(), 0);
}

void TestBuiltInTemplates::listWithoutSongsOrReadings()
{
    // A service without songs or readings still shows the songlist screen twice.
    TempTree t;
    const QString songlist = QStringLiteral("C:\\LumedraData\\infoscreens\\2013-12-25  09_00  uur.ldi");
    LumedraDocument doc;
    QVERIFY(loadBuiltInTemplate(doc, BuiltInTemplate::WorshipList).ok);
    // The list is a handle on the document: what add() and the setters do through it is what
    // doc.save writes below.
    const LiturgieXML::TXMLItemTypeList entries = LiturgieXML::TXMLLumedraType(doc).ListItem().Item();
    for (int i = 0; i < 2; ++i) {
        const LiturgieXML::TXMLItemType e = entries.add();
        e.setItemID(QStringLiteral("I1"));
        e.setTitle1(songlist);
        e.setFolder(QString());
        e.setFormatData(QString());
    }
    const QString path = t.path(QStringLiteral("Admin/WorshipLists/2013-12-25  09_00  uur.ldw"));
    t.mkdir(QStringLiteral("Admin/WorshipLists"));
    QVERIFY(doc.save(path).ok);

    const QByteArray bytes = t.read(QStringLiteral("Admin/WorshipLists/2013-12-25  09_00  uur.ldw"));
    QVERIFY(bytes.startsWith(declarationLine));
    // A second document is loaded from disk, so the checks below see the file and not the tree in
    // memory.
    LumedraDocument again;
    QVERIFY(again.load(path).ok);
    QCOMPARE(elementNames(again.documentElement().child("ListItem")), (QStringList{"ListHeader", "Item", "Item"}));
    const LiturgieXML::TXMLItemTypeList read = LiturgieXML::TXMLLumedraType(again).ListItem().Item();
    QCOMPARE(read.count(), 2);
    // Both entries carry the same ItemID and title, so this also shows that repeats are not
    // merged.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(read.item(i).ItemID(), QStringLiteral("I1"));
        QCOMPARE(read.item(i).Title1(), songlist);
        QCOMPARE(read.item(i).Folder(), QString());
        QCOMPARE(read.item(i).FormatData(), QString());
    }
    QCOMPARE(LiturgieXML::TXMLLumedraType(again).ListItem().ListHeader().FormatData(), listHeaderFormatData());
}

QTEST_GUILESS_MAIN(TestBuiltInTemplates)
#include "tst_builtintemplates.moc"
