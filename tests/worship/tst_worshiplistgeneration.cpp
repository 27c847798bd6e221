#include "documents/FormatDataStrings.h"
#include "documents/Infoscreen.h"
#include "documents/LiturgieXML.h"
#include "documents/LumedraDocument.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "worship/BibleReaderClient.h"
#include "worship/GeneratedFileNames.h"
#include "worship/WorshipListGeneration.h"

#include "support/BibleFixtures.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"
#include "support/XmlCheck.h"

#include <QDir>
#include <QMap>
#include <QScopeGuard>
#include <QTest>

using namespace carrivane;
using namespace carrivane::test;
namespace Liturgie = carrivane::documents::LiturgieXML;
namespace Screen = carrivane::documents::infoscreen;

namespace {

const QString kSlot = QStringLiteral("09:00  uur");
const QString kStamp = QStringLiteral("2013-12-25  09_00  uur");

QStringList songs(int count)
{
    QStringList s;
    for (int i = 1; i <= count; ++i)
        s << QStringLiteral("Psalm %1: 1, 2").arg(i);
    return s;
}

struct ListEntry {
    QString id, title, folder, formatData;
};

QList<ListEntry> entriesOf(const QString &listFile)
{
    documents::LumedraDocument doc;
    if (!doc.load(listFile).ok)
        return {};
    const auto items = Liturgie::TXMLLumedraType(doc).ListItem().Item();
    QList<ListEntry> out;
    for (int i = 0; i < items.count(); ++i) {
        const auto e = items.item(i);
        out.append({e.ItemID(), e.Title1(), e.Folder(), e.FormatData()});
    }
    return out;
}

Screen::TXMLItemType screenItem(documents::LumedraDocument &doc, const QString &file)
{
    if (!doc.load(file).ok)
        return Screen::TXMLItemType();
    return Screen::TXMLLumedraType(doc).Item();
}

} // namespace

Q_DECLARE_METATYPE(carrivane::ReadingEntry)
Q_DECLARE_METATYPE(carrivane::GenerationError::Kind)

class TestWorshipListGeneration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void generatedNames();
    void titleAndNames_data();
    void titleAndNames();
    void slotTextsSafeAsNames_data();
    void slotTextsSafeAsNames();
    void threeDigitStartVerse_data();
    void threeDigitStartVerse();
    void songListLines_data();
    void songListLines();

    void sevenSongsThreeReadings();
    void nothingButTheList();
    void readingTwoWithoutReadingOne();
    void secondRunOverwrites();
    void withoutSongListScreen();
    void sharedDefaults();
    void refusalLeavesEarlierList_data();
    void refusalLeavesEarlierList();
    void failurePartWayPutsBack_data();
    void failurePartWayPutsBack();

    void declarationRepair_data();
    void declarationRepair();
    void bibleErrorTexts_data();
    void bibleErrorTexts();
    void failureTexts_data();
    void failureTexts();
    void writtenTextAStandardReaderTakes_data();
    void writtenTextAStandardReaderTakes();
    void sharedDocumentAReaderRefusesIsNamed_data();
    void sharedDocumentAReaderRefusesIsNamed();

private:
    // Every file a run writes is read by a standard XML reader too (see cleanup).
    WorshipListResult run(const WorshipListRequest &request) const
    {
        WorshipListResult r = generateWorshipList(request, m_setup, m_bibles);
        for (const QString &file : r.written) {
            QFile f(file);
            const QString problem = f.open(QIODevice::ReadOnly) ? test::xmlProblem(f.readAll()) : f.errorString();
            if (!problem.isEmpty())
                m_notXml << file + QStringLiteral(": ") + problem;
        }
        return r;
    }
    WorshipListRequest request(int songCount, std::array<bool, 3> given) const;
    QString data(const QString &relative) const { return m_tree.path(QStringLiteral("data/") + relative); }
    // Every file of the two folders the builder writes: name, bytes and time.
    QMap<QString, QPair<QByteArray, QDateTime>> written() const;

    TempTree m_tree;
    WorshipListSetup m_setup;
    BibleReaderClient m_bibles{QStringLiteral(CARRIVANE_BIBLE_READER)};
    mutable QStringList m_notXml;
};

void TestWorshipListGeneration::initTestCase()
{
    QList<int> psalms(119, 10);
    psalms[22] = 6;
    psalms[118] = 176;
    QVERIFY(writeBible(m_tree.write(QStringLiteral("data/HolyBibles/NBV.mdb")),
                       {{QStringLiteral("Psalmen"), 19, psalms}, {QStringLiteral("Johannes"), 43, {51, 25, 36}}}));
}

void TestWorshipListGeneration::init()
{
    QDir(m_tree.path(QStringLiteral("data/infoscreens"))).removeRecursively();
    QDir(m_tree.path(QStringLiteral("data/Admin"))).removeRecursively();
    m_tree.mkdir(QStringLiteral("data/infoscreens"));
    m_tree.mkdir(QStringLiteral("data/Admin/worshiplists"));
    m_tree.mkdir(QStringLiteral("shared"));
    m_setup = {};
    m_setup.dataFolder = m_tree.path(QStringLiteral("data/"));
    m_setup.sharedFolder = m_tree.path(QStringLiteral("shared/"));
    m_setup.language = QStringLiteral("NL");
    m_setup.holidays = holidayTable(2013);
    m_setup.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TestWorshipListGeneration::cleanup()
{
    const QStringList notXml = std::exchange(m_notXml, {});
    QVERIFY2(notXml.isEmpty(), qPrintable(notXml.join(u'\n')));
}

WorshipListRequest TestWorshipListGeneration::request(int songCount, std::array<bool, 3> given) const
{
    WorshipListRequest r;
    r.serviceDate = QStringLiteral("2013-12-25");
    r.timeSlot = kSlot;
    r.songs = songs(songCount);
    r.bibleFileName = QStringLiteral("NBV.mdb");
    r.bibleName = QStringLiteral("NBV");
    const std::array<ReadingEntry, 3> readings{{{QStringLiteral("  3:16-  3:18"), QStringLiteral("Johannes"), "43"},
                                                {QStringLiteral("23 :  -   :   "), QStringLiteral("Psalmen"), "19"},
                                                {QStringLiteral("  1:1 -   :   "), QStringLiteral("Johannes"), "43"}}};
    for (size_t k = 0; k < 3; ++k)
        r.readings[k] = given[k] ? readings[k] : ReadingEntry{QString::fromUtf16(kEmptyPassage), {}, "0"};
    return r;
}

void TestWorshipListGeneration::titleAndNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("songListName");
    QTest::addColumn<QString>("title");

    QTest::newRow("NL on Christmas Day") << "NL"
                                         << "1e Kerstdag " + kStamp + ".ldi"
                                         << "1e Kerstdag  2013";
    QTest::newRow("UK: the long date") << "UK" << kStamp + ".ldi"
                                       << "Wednesday, 25 December 2013";
}

void TestWorshipListGeneration::titleAndNames()
{
    QFETCH(QString, language);
    QFETCH(QString, songListName);
    QFETCH(QString, title);
    m_setup.language = language;
    m_setup.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);

    const WorshipListResult r = run(request(0, {false, false, false}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.serviceTime, QStringLiteral("09_00  uur"));
    QCOMPARE(r.songListFile, data(QStringLiteral("infoscreens/") + songListName));
    QCOMPARE(r.listFile, data(QStringLiteral("Admin/worshiplists/") + songListName.chopped(4) + ".ldw"));
    QVERIFY(QFileInfo::exists(r.songListFile));
    QVERIFY(QFileInfo::exists(r.listFile));

    documents::LumedraDocument doc;
    const auto item = screenItem(doc, r.songListFile);
    QCOMPARE(item.Title1(), title);
    // The screen's own ID carries no holiday and the folder's other spelling, written the Windows way.
    QCOMPARE(item.ItemID(), paths::windowsForm(data(QStringLiteral("InfoScreens/") + kStamp + ".ldi")));
}

void TestWorshipListGeneration::slotTextsSafeAsNames_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("slash") << "18:00 1e/2e uur"
                           << "2013-12-25  18_00 1e_2e uur";
    QTest::newRow("two colons") << "10:45:30 uur"
                                << "2013-12-25  10_45_30 uur";
    QTest::newRow("a way up") << "..\\..\\x"
                              << "2013-12-25  .._.._x";
}

// Windows and FAT sticks take none of \ / : * ? " < > |: they become "_", in the names and
// in what the list says of them.
void TestWorshipListGeneration::slotTextsSafeAsNames()
{
    QFETCH(QString, slot);
    QFETCH(QString, stamp);
    m_setup.language = QStringLiteral("UK");
    WorshipListRequest req = request(1, {true, false, false});
    req.timeSlot = slot;
    const WorshipListResult r = run(req);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(m_tree.files(QStringLiteral("data/Admin/worshiplists")), QStringList{stamp + ".ldw"});
    QCOMPARE(m_tree.files(QStringLiteral("data/infoscreens")),
             QStringList({"1 Bible " + stamp + ".ldi", stamp + ".ldi"}));
    QCOMPARE(QDir(data(QStringLiteral("infoscreens"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    const QList<ListEntry> entries = entriesOf(r.listFile);
    QCOMPARE(entries.first().title, paths::windowsForm(data(QStringLiteral("infoscreens/") + stamp + ".ldi")));
    QCOMPARE(entries.at(3).title, paths::windowsForm(data(QStringLiteral("infoscreens/1 Bible ") + stamp + ".ldi")));
}

void TestWorshipListGeneration::threeDigitStartVerse_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("display");
    QTest::newRow("Psalm 119:105") << "119:105-   :   "
                                   << "B19:105-119:;NBV.mdb;;19;119;105;119;;"
                                   << "Psalmen 119:105 (NBV)";
    QTest::newRow("to verse 112") << "119:105-119:112"
                                  << "B19:105-119:112;NBV.mdb;;19;119;105;119;112;"
                                  << "Psalmen 119:105-119:112 (NBV)";
    QTest::newRow("the whole psalm") << "119:   -   :   "
                                     << "B19:1-119:176;NBV.mdb;;19;119;1;119;176;"
                                     << "Psalmen 119 (NBV)";
}

void TestWorshipListGeneration::threeDigitStartVerse()
{
    QFETCH(QString, passage);
    QFETCH(QString, reference);
    QFETCH(QString, display);
    WorshipListRequest req = request(0, {false, false, false});
    req.readings[0] = {passage, QStringLiteral("Psalmen"), QStringLiteral("19")};
    const WorshipListResult r = run(req);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QList<ListEntry> entries = entriesOf(r.listFile);
    QCOMPARE(entries.size(), 2 + 2);
    QCOMPARE(entries[3].id, reference);
    QCOMPARE(entries[3].title, display);
}

void TestWorshipListGeneration::songListLines_data()
{
    QTest::addColumn<int>("songCount");
    QTest::addColumn<QList<int>>("readings"); // which are given, 1..3
    QTest::addColumn<QStringList>("expected");

    const QString b = QStringLiteral(" ");
    const QString region = QStringLiteral("[region 2]");
    QStringList none(11, b);
    none.insert(8, region);
    QTest::newRow("no songs, no readings") << 0 << QList<int>{} << none;

    QStringList twelve = songs(12);
    twelve.insert(8, region);
    QTest::newRow("twelve songs: no padding") << 12 << QList<int>{} << twelve;

    QStringList seven = songs(7) << b << region << b << "R1"
                                 << "R2"
                                 << "R3";
    QTest::newRow("seven songs and three readings") << 7 << QList<int>{1, 2, 3} << seven;

    QStringList two = songs(2) << b << b << b << b << b << b << region << b << b << b << "R1"
                               << "R2";
    QTest::newRow("readings 1 and 2") << 2 << QList<int>{1, 2} << two;

    QStringList one = songs(9);
    one.insert(8, region);
    one << b << b << b << b << "R1";
    QTest::newRow("reading 1 alone") << 9 << QList<int>{1} << one;

    QStringList second = songs(3) << b << b << b << b << b << region << b << b;
    QTest::newRow("reading 2 without 1: no reading lines") << 3 << QList<int>{2} << second;

    QStringList many = songs(9);
    many.insert(8, region);
    many << b << "R1"
         << "R2"
         << "R3";
    QTest::newRow("nine songs and three readings") << 9 << QList<int>{1, 2, 3} << many;
}

void TestWorshipListGeneration::songListLines()
{
    QFETCH(int, songCount);
    QFETCH(QList<int>, readings);
    QFETCH(QStringList, expected);
    std::array<std::optional<QString>, 3> shortTexts;
    for (int k : readings)
        shortTexts[size_t(k - 1)] = QStringLiteral("R%1").arg(k);
    QCOMPARE(carrivane::songListLines(songs(songCount), shortTexts), expected);
}

void TestWorshipListGeneration::sevenSongsThreeReadings()
{
    const WorshipListResult r = run(request(7, {true, true, true}));
    QVERIFY2(r.ok, qPrintable(r.error));

    // The list begins with the declaration that names its encoding.
    const QByteArray listText = m_tree.read(QStringLiteral("data/Admin/worshiplists/1e Kerstdag ") + kStamp + ".ldw");
    QVERIFY(listText.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"));
    QVERIFY(listText.contains("7=11&gt;"));

    const QList<ListEntry> entries = entriesOf(r.listFile);
    QCOMPARE(entries.size(), 9 + 3 * 2);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(entries[i].id, QStringLiteral("I1"));
        QCOMPARE(entries[i].title, paths::windowsForm(r.songListFile));
        QVERIFY(entries[i].folder.isEmpty() && entries[i].formatData.isEmpty());
    }
    const QStringList references{QStringLiteral("B03:16-3:18;NBV.mdb;;43;3;16;3;18;"),
                                 QStringLiteral("B23:1-23:6;NBV.mdb;;19;23;1;23;6;"),
                                 QStringLiteral("B01:1-1:;NBV.mdb;;43;1;1;1;;")};
    const QStringList display{QStringLiteral("Johannes 3:16-  3:18 (NBV)"), QStringLiteral("Psalmen 23 (NBV)"),
                              QStringLiteral("Johannes 1:1 (NBV)")};
    for (int k = 0; k < 3; ++k) {
        const ListEntry &screen = entries[9 + 2 * k];
        const ListEntry &bible = entries[10 + 2 * k];
        QCOMPARE(screen.id, QStringLiteral("I1"));
        QCOMPARE(screen.title, paths::windowsForm(r.readingFiles[size_t(k)]));
        QCOMPARE(r.readingFiles[size_t(k)], data(QStringLiteral("infoscreens/%1 Bible ").arg(k + 1) + kStamp + ".ldi"));
        QCOMPARE(bible.id, references[k]);
        QCOMPARE(bible.title, display[k]);
        QCOMPARE(bible.formatData, documents::bibleEntryFormatData());

        documents::LumedraDocument doc;
        const auto item = screenItem(doc, r.readingFiles[size_t(k)]);
        QCOMPARE(item.ItemID(), paths::windowsForm(r.readingFiles[size_t(k)]));
        QCOMPARE(item.Contents(), "\r \r" + display[k] + "\r\r");
    }

    documents::LumedraDocument doc;
    const QStringList lines = screenItem(doc, r.songListFile).Contents().split(u'\r');
    QCOMPARE(lines.size(), 14); // each line ends in a carriage return
    QCOMPARE(lines.first(), QStringLiteral("Psalm 1: 1, 2"));
    QCOMPARE(lines.mid(6),
             QStringList({QStringLiteral("Psalm 7: 1, 2"), QStringLiteral(" "), QStringLiteral("[region 2]"),
                          QStringLiteral(" "), QStringLiteral("Johannes 3:16-  3:18"), QStringLiteral("Psalmen 23"),
                          QStringLiteral("Johannes 1:1"), QString()}));
}

void TestWorshipListGeneration::nothingButTheList()
{
    const WorshipListResult r = run(request(0, {false, false, false}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(entriesOf(r.listFile).size(), 2);
    QCOMPARE(r.written.size(), 2);
    for (const QString &f : r.readingFiles)
        QVERIFY(f.isEmpty());
    QCOMPARE(m_tree.files(QStringLiteral("data/infoscreens")), QStringList{"1e Kerstdag " + kStamp + ".ldi"});
}

void TestWorshipListGeneration::readingTwoWithoutReadingOne()
{
    const WorshipListResult r = run(request(1, {false, true, false}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.readingFiles[0].isEmpty() && r.readingFiles[2].isEmpty());
    QVERIFY(QFileInfo::exists(r.readingFiles[1]));
    const QList<ListEntry> entries = entriesOf(r.listFile);
    QCOMPARE(entries.size(), 3 + 2);
    QCOMPARE(entries[3].title, paths::windowsForm(r.readingFiles[1]));
    QCOMPARE(entries[4].id, QStringLiteral("B23:1-23:6;NBV.mdb;;19;23;1;23;6;"));

    documents::LumedraDocument doc;
    QVERIFY(!screenItem(doc, r.songListFile).Contents().contains(QStringLiteral("Psalmen")));
}

void TestWorshipListGeneration::secondRunOverwrites()
{
    QVERIFY(run(request(7, {true, true, true})).ok);
    const WorshipListResult r = run(request(2, {true, false, false}));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(entriesOf(r.listFile).size(), 4 + 2);
    documents::LumedraDocument doc;
    QCOMPARE(screenItem(doc, r.songListFile).Contents().count(u'\r'), 15);
    // The readings of the first run stay as they were: this run did not name them.
    QVERIFY(m_tree.exists(QStringLiteral("data/infoscreens/2 Bible ") + kStamp + ".ldi"));
    for (const QString &name : m_tree.files(QStringLiteral("data/infoscreens")))
        QVERIFY2(!files::isTemporaryName(name), qPrintable(name));
}

void TestWorshipListGeneration::withoutSongListScreen()
{
    WorshipListRequest req = request(3, {true, false, false});
    req.songListScreen = false;
    const WorshipListResult r = run(req);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.songListFile.isEmpty());
    QCOMPARE(m_tree.files(QStringLiteral("data/infoscreens")), QStringList{"1 Bible " + kStamp + ".ldi"});
    // No entries that point at a screen nobody made.
    const QList<ListEntry> entries = entriesOf(r.listFile);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].title, paths::windowsForm(r.readingFiles[0]));
}

void TestWorshipListGeneration::sharedDefaults()
{
    const QByteArray worshipFile = "<?xml version=\"1.0\"?>\r\n<Lumedra><ListItem><ListHeader><FormatData>1=a&gt;"
                                   "</FormatData><Notes>team</Notes></ListHeader></ListItem></Lumedra>\r\n";
    m_tree.write(QStringLiteral("shared/Team.ldw"), worshipFile);
    m_tree.write(QStringLiteral("shared/Team.ldt"),
                 "<Lumedra><ListItem><ListHeader><FormatData>61=x.jpg&gt;</FormatData></ListHeader></ListItem>"
                 "</Lumedra>");
    m_tree.write(QStringLiteral("shared/Songs.ldi"),
                 "<Lumedra><Item><ItemID>old</ItemID><Title1>old</Title1><Contents>x</Contents><Image>QUJD</Image>"
                 "</Item></Lumedra>");
    m_setup.defaultWorshipFile = QStringLiteral("Team.ldw");
    m_setup.defaultTemplate = QStringLiteral("Team.ldt");
    m_setup.defaultInfoscreenSongList = QStringLiteral("Songs.ldi");

    const WorshipListResult r = run(request(1, {false, false, false}));
    QVERIFY2(r.ok, qPrintable(r.error));
    documents::LumedraDocument list;
    QVERIFY(list.load(r.listFile).ok);
    const auto header = Liturgie::TXMLLumedraType(list).ListItem().ListHeader();
    QCOMPARE(header.FormatData(), QStringLiteral("61=x.jpg>"));
    QCOMPARE(header.Notes(), QStringLiteral("team"));
    QVERIFY(m_tree.read(QStringLiteral("data/Admin/worshiplists/1e Kerstdag ") + kStamp + ".ldw")
                .startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    documents::LumedraDocument doc;
    const auto item = screenItem(doc, r.songListFile);
    QCOMPARE(item.Image(), QStringLiteral("QUJD"));
    QCOMPARE(item.Title1(), QStringLiteral("1e Kerstdag  2013"));

    // A name that leads out of the shared folder is not followed: the built-in list is used.
    m_tree.write(QStringLiteral("elsewhere.ldw"), worshipFile);
    m_setup.defaultWorshipFile = QStringLiteral("../elsewhere.ldw");
    m_setup.defaultTemplate = m_tree.path(QStringLiteral("shared/Team.ldt"));
    const WorshipListResult outside = run(request(1, {false, false, false}));
    QVERIFY2(outside.ok, qPrintable(outside.error));
    QVERIFY(list.load(outside.listFile).ok);
    QVERIFY(Liturgie::TXMLLumedraType(list).ListItem().ListHeader().Notes().isEmpty());
    QCOMPARE(Liturgie::TXMLLumedraType(list).ListItem().ListHeader().FormatData(), documents::listHeaderFormatData());
}

QMap<QString, QPair<QByteArray, QDateTime>> TestWorshipListGeneration::written() const
{
    QMap<QString, QPair<QByteArray, QDateTime>> out;
    for (const QString &folder : {QStringLiteral("data/infoscreens"), QStringLiteral("data/Admin/worshiplists")}) {
        const QDir dir(m_tree.path(folder));
        for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            out.insert(folder + u'/' + fi.fileName(), {m_tree.read(folder + u'/' + fi.fileName()), fi.lastModified()});
    }
    return out;
}

void TestWorshipListGeneration::refusalLeavesEarlierList_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<ReadingEntry>("reading2"); // reading 1 is sound
    QTest::addColumn<GenerationError::Kind>("kind");
    QTest::addColumn<int>("problem"); // ReadingProblem::Kind, or -1
    QTest::addColumn<QString>("says");

    using G = GenerationError::Kind;
    using P = ReadingProblem::Kind;
    const ReadingEntry psalm{QStringLiteral("23:   -   :   "), QStringLiteral("Psalmen"), QStringLiteral("19")};
    const ReadingEntry john{QStringLiteral("  3:16-  3:18"), QStringLiteral("Johannes"), QStringLiteral("43")};
    const auto reading = [](const char *passage, const char *book, const char *number) {
        return ReadingEntry{QString::fromUtf8(passage), QString::fromUtf8(book), QString::fromUtf8(number)};
    };

    // What the dialog hands over when the Bible list could not be read.
    QTest::newRow("no Bible version") << "no version" << psalm << G::Reading << int(P::NoVersion) << "Choose a Bible";
    QTest::newRow("Bible missing") << "missing" << psalm << G::Reading << int(P::BibleUnreadable) << "does not exist";
    QTest::newRow("damaged Bible") << "damaged" << psalm << G::Reading << int(P::BibleUnreadable) << "incomplete";
    // 12:1-12:11 for a chapter of 21 verses, as a success, before.
    QTest::newRow("Bible cut inside its last page")
        << "cut" << psalm << G::Reading << int(P::BibleUnreadable) << "incomplete";
    QTest::newRow("Bible file name leads elsewhere")
        << "elsewhere" << psalm << G::Reading << int(P::BibleUnreadable) << "not a file name";
    QTest::newRow("placeholder left") << "" << reading("23", "Bijbelboek", "0") << G::Reading << int(P::NoBook)
                                      << "Reading 2 has no book";
    QTest::newRow("no book") << "" << reading("23", "", "0") << G::Reading << int(P::NoBook) << "has no book";
    // The dialog gave the last book's number to a name it did not know.
    QTest::newRow("a name that is no book")
        << "" << reading("2", "Jona", "43") << G::Reading << int(P::NoBook) << "\"Jona\" is not a book";
    QTest::newRow("book number 0") << "" << reading("23", "Psalmen", "0") << G::Reading << int(P::NoBook)
                                   << "has no book";
    QTest::newRow("number of another book")
        << "" << reading("23", "Psalmen", "43") << G::Reading << int(P::NoBook) << "has no book";
    // "22:1-22:22" before.
    QTest::newRow("missing chapter") << "" << reading("150", "Psalmen", "19") << G::Reading << int(P::NoSuchChapter)
                                     << "no chapter 150";
    QTest::newRow("missing end chapter") << "" << reading("  3:16-  4:2", "Johannes", "43") << G::Reading
                                         << int(P::NoSuchChapter) << "no chapter 4";
    QTest::newRow("missing verse") << "" << reading(" 23:7 -   :   ", "Psalmen", "19") << G::Reading
                                   << int(P::NoSuchVerse) << "has 6 verses";
    QTest::newRow("verse 0") << "" << reading(" 23:0 -   :   ", "Psalmen", "19") << G::Reading << int(P::NoSuchVerse)
                             << "no verse 0";
    QTest::newRow("reversed range") << "" << reading("  3:18-  3:16", "Johannes", "43") << G::Reading
                                    << int(P::Reversed) << "ends before it begins";
    QTest::newRow("reversed chapters") << "" << reading("  3:1 -  2:5", "Johannes", "43") << G::Reading
                                       << int(P::Reversed) << "3:1 -  2:5";
    QTest::newRow("no chapter") << "" << reading("   :16-   :   ", "Johannes", "43") << G::Reading << int(P::NoChapter)
                                << "no chapter";
    QTest::newRow("worship list folder missing") << "folder" << john << G::FolderMissing << -1 << "worshiplists";
    QTest::newRow("shared list not a document") << "shared" << john << G::SharedDocument << -1 << "Team.ldw";
#ifdef Q_OS_LINUX
    // Linux only: Windows makes no symbolic link for a plain user, and QFile::link makes a
    // shortcut there, an ordinary file.
    QTest::newRow("shared list is a link") << "link" << john << G::SharedDocument << -1 << "is a link";
#endif
    QTest::newRow("write-protected list") << "protected" << john << G::CannotReplace << -1 << "write-protected";
}

// Nothing is written when the builder refuses: the earlier list of the slot and its
// screens stay byte for byte, with their times.
void TestWorshipListGeneration::refusalLeavesEarlierList()
{
    QFETCH(QString, failure);
    QFETCH(ReadingEntry, reading2);
    QFETCH(GenerationError::Kind, kind);
    QFETCH(int, problem);
    QFETCH(QString, says);
    QVERIFY(run(request(2, {true, true, false})).ok);
    const QString listName = QStringLiteral("data/Admin/worshiplists/1e Kerstdag ") + kStamp + ".ldw";
    if (failure == u"protected")
        QVERIFY(m_tree.writeProtect(listName));
    const auto before = written();
    QCOMPARE(before.size(), 4);

    WorshipListRequest req = request(7, {true, true, true});
    req.readings[1] = reading2;
    const QByteArray good = m_tree.read(QStringLiteral("data/HolyBibles/NBV.mdb"));
    if (failure == u"no version") {
        req.bibleFileName.clear();
    } else if (failure == u"missing") {
        req.bibleFileName = QStringLiteral("Weg.mdb");
    } else if (failure == u"damaged") {
        m_tree.write(QStringLiteral("data/HolyBibles/Kapot.mdb"), good.left(good.size() / 2 / 4096 * 4096));
        req.bibleFileName = QStringLiteral("Kapot.mdb");
    } else if (failure == u"cut") {
        m_tree.write(QStringLiteral("data/HolyBibles/Kort.mdb"), good.chopped(1000));
        req.bibleFileName = QStringLiteral("Kort.mdb");
    } else if (failure == u"elsewhere") {
        req.bibleFileName = QStringLiteral("../HolyBibles/NBV.mdb");
    } else if (failure == u"folder") {
        QVERIFY(QDir(m_tree.path(QStringLiteral("data/Admin/worshiplists"))).removeRecursively());
    } else if (failure == u"shared") {
        m_tree.write(QStringLiteral("shared/Team.ldw"), "not a list");
        m_setup.defaultWorshipFile = QStringLiteral("Team.ldw");
    } else if (failure == u"link") {
        const QString outside = m_tree.write(QStringLiteral("private/list.ldw"), "<Lumedra><ListItem/></Lumedra>");
        QFile::remove(m_tree.path(QStringLiteral("shared/Team.ldw")));
        QVERIFY(QFile::link(outside, m_tree.path(QStringLiteral("shared/Team.ldw"))));
        m_setup.defaultWorshipFile = QStringLiteral("Team.ldw");
    }
    // The next tests write the shared list anew, not through a link.
    const auto unlink = qScopeGuard([&] {
        if (failure == u"link")
            QFile::remove(m_tree.path(QStringLiteral("shared/Team.ldw")));
    });

    const WorshipListResult r = run(req);
    if (failure == u"protected")
        m_tree.unprotect(listName);
    QVERIFY(!r.ok);
    QVERIFY(r.failure);
    QCOMPARE(r.failure->kind, kind);
    if (problem >= 0) {
        QVERIFY(r.failure->reading);
        QCOMPARE(int(r.failure->reading->kind), problem);
    }
    QVERIFY2(r.error.startsWith(QStringLiteral("The worship list for the 09_00  uur service was not made")),
             qPrintable(r.error));
    QVERIFY2(r.error.contains(says), qPrintable(r.error));
    QVERIFY(r.written.isEmpty());
    if (failure == u"folder")
        QVERIFY(!m_tree.exists(QStringLiteral("data/Admin/worshiplists")));
    else
        QCOMPARE(written(), before);
    m_setup.defaultWorshipFile.clear();
}

void TestWorshipListGeneration::failurePartWayPutsBack_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("the list cannot be replaced") << "Admin/worshiplists/1e Kerstdag " + kStamp + ".ldw";
    QTest::newRow("a reading screen cannot be replaced") << "infoscreens/2 Bible " + kStamp + ".ldi";
}

// A file that cannot be replaced (held open by the presentation program, say) after others
// were: those are put back, a screen the earlier run did not have goes.
void TestWorshipListGeneration::failurePartWayPutsBack()
{
    QFETCH(QString, failing);
    QVERIFY(run(request(2, {true, true, false})).ok);
    const QDateTime lastWeek = QDateTime::currentDateTime().addDays(-7);
    for (const QString &name : m_tree.files(QStringLiteral("data/infoscreens")))
        m_tree.touch(QStringLiteral("data/infoscreens/") + name, lastWeek);
    const auto before = written();
    QCOMPARE(before.size(), 4);

    QStringList tried;
    testing::setBeforePlacing([&](const QString &target) {
        tried << target;
        return target != data(failing);
    });
    const WorshipListResult r = run(request(7, {true, true, true}));
    testing::setBeforePlacing({});

    QVERIFY(!r.ok);
    QCOMPARE(r.failure->kind, GenerationError::Kind::CannotReplace);
    QVERIFY(r.failure->notPutBack.isEmpty());
    QVERIFY2(r.error.contains(QDir::toNativeSeparators(data(failing))), qPrintable(r.error));
    QVERIFY(tried.size() >= 2); // something was placed before
    QCOMPARE(written(), before);
    QVERIFY(!m_tree.exists(QStringLiteral("data/infoscreens/3 Bible ") + kStamp + ".ldi"));
}

void TestWorshipListGeneration::declarationRepair_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray body = "<Lumedra>\r\n  <ListItem/>\r\n</Lumedra>\r\n";
    const QByteArray bare = "<?xml version=\"1.0\"?>\r\n";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    QTest::newRow("declaration without encoding") << "a.ldw" << bare + body << utf8 + body;
    QTest::newRow("extension in capitals") << "b.LDW" << bare + body << utf8 + body;
    QTest::newRow("line feeds only") << "c.ldw" << QByteArray(bare).replace("\r", "") + "<a/>\n"
                                     << QByteArray(utf8).replace("\r", "") + "<a/>\n";
    QTest::newRow("already right") << "d.ldw" << utf8 + body << utf8 + body;
    QTest::newRow("an infoscreen is left alone") << "e.ldi" << bare + body << bare + body;
}

void TestWorshipListGeneration::declarationRepair()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString file = m_tree.write(QStringLiteral("repair/") + name, before);
    QVERIFY(UpdateLDWFile(file));
    QCOMPARE(m_tree.read(QStringLiteral("repair/") + name), after);
    QCOMPARE(xmlProblem(after), QString());
    QCOMPARE(m_tree.files(QStringLiteral("repair")), QStringList{name});
    QVERIFY(QFile::remove(file));
    QVERIFY(UpdateLDWFile(file)); // a missing list: nothing to do
}

void TestWorshipListGeneration::bibleErrorTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("reinstall");
    QTest::addColumn<QString>("damaged");
    QTest::newRow("NL") << "NL"
                        << "onvolledig"
                        << "Kies een andere bijbelversie"
                        << "Installeer Carrivane opnieuw"
                        << "beschadigd";
    QTest::newRow("UK") << "UK"
                        << "incomplete"
                        << "Choose another Bible version"
                        << "Reinstall Carrivane"
                        << "damaged";
    QTest::newRow("DE") << "DE"
                        << "unvollständig"
                        << "Wählen Sie eine andere Bibelübersetzung"
                        << "Installieren Sie Carrivane neu"
                        << "beschädigt";
    QTest::newRow("unknown code") << "FR"
                                  << "incomplete"
                                  << "Choose another Bible version"
                                  << "Reinstall Carrivane"
                                  << "damaged";
}

void TestWorshipListGeneration::bibleErrorTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    QFETCH(QString, advice);
    QFETCH(QString, reinstall);
    QFETCH(QString, damaged);
    const BibleReadError e{BibleReadError::Kind::Truncated, QStringLiteral("C:\\HolyBibles\\%1.mdb"),
                           QStringLiteral("3 of 9 rows")};
    const QString text = e.text(language);
    QVERIFY2(text.contains(word) && text.contains(e.file) && text.contains(advice), qPrintable(text));
    // The technical detail follows on a line of its own, as found.
    QVERIFY2(text.endsWith(u'\r' + e.detail), qPrintable(text));
    const BibleReadError missing{BibleReadError::Kind::Missing, QStringLiteral("x.mdb"), {}};
    QVERIFY(missing.text(language).contains(QStringLiteral("\"x.mdb\"")));

    // A missing reader program is no damaged database.
    const BibleReadError noReader{BibleReadError::Kind::NoReader, QStringLiteral("C:\\LdBiblesList.mdb"),
                                  QStringLiteral("the reader \"C:\\Carrivane\\CarrivaneBibleReader.exe\" is missing")};
    const QString reader = noReader.text(language);
    QVERIFY2(reader.contains(reinstall) && reader.contains(noReader.detail), qPrintable(reader));
    QVERIFY2(!reader.contains(damaged), qPrintable(reader));
}

void TestWorshipListGeneration::failureTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("says"); // not made; no book; the list in use; the reader
    QTest::newRow("NL") << "NL"
                        << QStringList{"De liturgielijst voor de 17_00 uur dienst is niet gemaakt",
                                       "Schriftlezing 2 heeft geen bijbelboek. Kies het bijbelboek",
                                       "kan niet vervangen worden", "Installeer Carrivane opnieuw"};
    QTest::newRow("UK") << "UK"
                        << QStringList{"The worship list for the 17_00 uur service was not made",
                                       "Reading 2 has no book. Choose its book", "cannot be replaced",
                                       "Reinstall Carrivane"};
    QTest::newRow("DE") << "DE"
                        << QStringList{"Die Anbetungsliste für den 17_00 uur Gottesdienst wurde nicht erstellt",
                                       "Lesung 2 hat kein Buch. Wählen Sie das Buch", "kann nicht ersetzt werden",
                                       "Installieren Sie Carrivane neu"};
}

// Every failure says, in the interface language, that no list was made and what to do.
void TestWorshipListGeneration::failureTexts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, says);
    const QString time = QStringLiteral("17_00 uur");

    GenerationError book;
    book.kind = GenerationError::Kind::Reading;
    book.reading = ReadingProblem{};
    book.reading->kind = ReadingProblem::Kind::NoBook;
    book.reading->reading = 2;
    QVERIFY2(book.text(language, time).startsWith(says[0]), qPrintable(book.text(language, time)));
    QVERIFY2(book.text(language, time).contains(says[1]), qPrintable(book.text(language, time)));

    GenerationError locked;
    locked.kind = GenerationError::Kind::CannotReplace;
    locked.file = QStringLiteral("C:\\LumedraData\\Admin\\worshiplists\\2013-12-25  17_00 uur.ldw");
    const QString text = locked.text(language, time);
    QVERIFY2(text.contains(says[2]) && text.contains(locked.file), qPrintable(text));

    GenerationError reader;
    reader.kind = GenerationError::Kind::Reading;
    reader.reading = ReadingProblem{};
    reader.reading->kind = ReadingProblem::Kind::BibleUnreadable;
    reader.reading->bible = BibleReadError{BibleReadError::Kind::NoReader, QStringLiteral("NBV.mdb"), {}};
    QVERIFY2(reader.text(language, time).contains(says[3]), qPrintable(reader.text(language, time)));
}

void TestWorshipListGeneration::generatedNames()
{
    const QString data = QStringLiteral("/home/anna/LumedraData/");
    const auto whit = generatedFileNames(data, QStringLiteral("NL"), QDate(2011, 6, 12), QStringLiteral("09:00  uur"),
                                         holidayTable(2011));
    QCOMPARE_PATHS(whit.worshipList,
                   data + QStringLiteral("Admin/worshiplists/1e Pinksterdag 2011-06-12  09_00  uur.ldw"));
    QCOMPARE_PATHS(whit.songList, data + QStringLiteral("infoscreens/1e Pinksterdag 2011-06-12  09_00  uur.ldi"));
    QCOMPARE_PATHS(whit.songListId, data + QStringLiteral("InfoScreens/2011-06-12  09_00  uur.ldi"));

    const auto evening = generatedFileNames(data, QStringLiteral("NL"), QDate(2011, 6, 19), QStringLiteral("17:00 uur"),
                                            holidayTable(2011));
    QCOMPARE_PATHS(evening.readings[0], data + QStringLiteral("infoscreens/1 Bible 2011-06-19  17_00 uur.ldi"));
    QCOMPARE_PATHS(evening.readings[2], data + QStringLiteral("infoscreens/3 Bible 2011-06-19  17_00 uur.ldi"));

    const auto uk = generatedFileNames(data, QStringLiteral("UK"), QDate(2013, 12, 25), QStringLiteral("09:00  hour"),
                                       holidayTable(2013));
    QCOMPARE_PATHS(uk.worshipList, data + QStringLiteral("Admin/worshiplists/2013-12-25  09_00  hour.ldw"));
}

void TestWorshipListGeneration::writtenTextAStandardReaderTakes_data()
{
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QByteArray>("sharedList"); // empty: the built-in list
    QTest::addColumn<QString>("songLines");     // the songlist screen's first lines, as read
    QTest::addColumn<QString>("notes");         // the list header's notes, as read
    // A song list pasted from a word processor carries its soft line breaks.
    QTest::newRow("vertical tab") << QStringList{QStringLiteral("Psalm 23\v"
                                                                "1, 2")}
                                  << QByteArray() << QStringLiteral("Psalm 23\r1, 2\r") << QString();
    QTest::newRow("U+0001 and U+FFFE") << QStringList{QStringLiteral("Psalm\x01 23\uFFFE")} << QByteArray()
                                       << QStringLiteral("Psalm 23\r") << QString();
    QTest::newRow("shared list saved as windows-1252")
        << QStringList{QStringLiteral("Lied 1")}
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Lumedra><ListItem><ListHeader>"
                      "<Notes>Gemeente \xC9\xE9n \x80</Notes></ListHeader></ListItem></Lumedra>\r\n")
        << QStringLiteral("Lied 1\r") << QStringLiteral("Gemeente \u00C9\u00E9n \u20AC");
}

void TestWorshipListGeneration::writtenTextAStandardReaderTakes()
{
    QFETCH(QStringList, songs);
    QFETCH(QByteArray, sharedList);
    QFETCH(QString, songLines);
    QFETCH(QString, notes);
    if (!sharedList.isEmpty()) {
        m_tree.write(QStringLiteral("shared/Team.ldw"), sharedList);
        m_setup.defaultWorshipFile = QStringLiteral("Team.ldw");
    }
    WorshipListRequest req = request(0, {true, false, false});
    req.songs = songs;
    const WorshipListResult r = run(req);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.written.size(), 3);

    const QStringList contents = xmlTexts(m_tree.read(QStringLiteral("data/infoscreens/1e Kerstdag ") + kStamp
                                                      + ".ldi"),
                                          QStringLiteral("Contents"));
    QCOMPARE(contents.size(), 1);
    QVERIFY2(contents.first().startsWith(songLines), qPrintable(contents.first()));
    const QByteArray list = m_tree.read(QStringLiteral("data/Admin/worshiplists/1e Kerstdag ") + kStamp + ".ldw");
    QVERIFY(list.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    QCOMPARE(xmlTexts(list, QStringLiteral("Notes")).value(0), notes);
}

void TestWorshipListGeneration::sharedDocumentAReaderRefusesIsNamed_data()
{
    QTest::addColumn<QByteArray>("sharedList");
    QTest::addColumn<QString>("cause");
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    QTest::newRow("saved as ANSI under a utf-8 declaration")
        << decl + "<Lumedra><ListItem><ListHeader><Notes>Caf\xE9</Notes></ListHeader></ListItem></Lumedra>"
        << QStringLiteral("not valid UTF-8");
    QTest::newRow("raw &")
        << decl + "<Lumedra><ListItem><ListHeader><Notes>A & B</Notes></ListHeader></ListItem></Lumedra>"
        << QStringLiteral("not an XML document");
    QTest::newRow("two roots") << decl + "<Lumedra><ListItem/></Lumedra><Lumedra/>"
                               << QStringLiteral("not an XML document");
}

// A shared default document that a standard reader refuses stops the run with its name;
// nothing is written.
void TestWorshipListGeneration::sharedDocumentAReaderRefusesIsNamed()
{
    QFETCH(QByteArray, sharedList);
    QFETCH(QString, cause);
    m_tree.write(QStringLiteral("shared/Team.ldw"), sharedList);
    m_setup.defaultWorshipFile = QStringLiteral("Team.ldw");
    const WorshipListResult r = run(request(1, {false, false, false}));
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QStringLiteral("Team.ldw")) && r.error.contains(cause), qPrintable(r.error));
    QVERIFY(r.written.isEmpty());
    QVERIFY(m_tree.files(QStringLiteral("data/infoscreens")).isEmpty());
    QVERIFY(m_tree.files(QStringLiteral("data/Admin/worshiplists")).isEmpty());
}

QTEST_GUILESS_MAIN(TestWorshipListGeneration)
#include "tst_worshiplistgeneration.moc"
