/*
 * Tests the check that finds files which a set of worship lists and infoscreens points at but
 * which are not ticked, not carried or not on the PC. Each row describes a data folder and its
 * panels as short texts; these become real files in a temporary tree and a SetPanels, which go to
 * checkStoreSet, or to checkLoadedSet when loaded names are given. The result is compared as
 * finished text lines, as the flag for the question and as a count of documents read; tickMissing
 * then runs on a copy of the panels. Further tests cover the wording per language and an
 * unconfigured data folder.
 */
#include "platform/Paths.h"
#include "support/TempTree.h"
#include "transfer/SetCheck.h"

#include <QtTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

// Panel letters in the order of the window's panels.
const QString kPanelLetters = QStringLiteral("WIPMXD");

// The background goes into the XML as it is given, without escaping, so a row whose picture has
// "&" in its name must write "&amp;" itself. The "&gt;" around it are the escaped ">" that
// separate the fields of FormatData; the background is the field after "61=".
QByteArray infoscreenWith(const QString &background)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra>\r\n  <Item>\r\n    <Type>I</Type>\r\n"
           "    <ItemID>C:\\LumedraData\\InfoScreens\\x.ldi</ItemID>\r\n    <FormatData>6=1&gt;55=1&gt;61="
           + background.toUtf8()
           + "&gt;62=2&gt;63=0&gt;</FormatData>\r\n    <Image>/9j/4AAQ</Image>\r\n  </Item>\r\n</Lumedra>\r\n";
}

// Title and folder are escaped here but the header background is not, as in infoscreenWith. An
// entry is cut at its first "#": "Psalm 23#Liedboek" gives the title "Psalm 23" and the folder
// "Liedboek", and an entry without "#" gets an empty Folder field.
QByteArray listWith(const QString &headerBackground, const QStringList &entries)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra>\r\n  <ListItem>\r\n    <ListHeader>"
                     "<SystemID>0a1b2c3d4e5f</SystemID><FormatData>11=-16777056&gt;61="
                     + headerBackground.toUtf8() + "&gt;62=2&gt;</FormatData></ListHeader>\r\n";
    // "title#folder": an entry with its Folder field.
    for (const QString &e : entries)
        out += "    <Item><ItemID>I1</ItemID><Title1>" + e.section(u'#', 0, 0).toUtf8().replace('&', "&amp;")
               + "</Title1><Folder>" + e.section(u'#', 1).toUtf8().replace('&', "&amp;")
               + "</Folder><FormatData></FormatData></Item>\r\n";
    return out + "  </ListItem>\r\n</Lumidra>\r\n";
}

// A data folder laid out from "relative path=kind:content" lines: "ldi:<background>",
// "ldw:<header background>|<entry text>|...", "raw:<bytes>", "file" (any picture or
// medium). "$D" in a text stands for the data folder, "$U" for it in upper case, "$W" for it
// written with "\" (as documents write it on every system).
struct DataFolder {
    // Must stay declared before data, whose initializer already makes a folder in this tree;
    // members are initialized in the order of declaration.
    TempTree tree;
    // Ends with a separator, so that a row can write "$DInfoScreens" without one of its own.
    QString data = paths::withTrailingSeparator(tree.mkdir(QStringLiteral("home/LumedraData")));

    QString expand(QString text) const
    {
        // "$U" puts the whole path in upper case, not just the last folder, so a reference written
        // with it also tests that the data folder itself is recognised whatever its letter case.
        return text.replace("$D", data).replace("$U", data.toUpper()).replace("$W", paths::windowsForm(data));
    }

    void lay(const QStringList &files)
    {
        for (const QString &f : files) {
            // Only the first "=" separates path from content. Later ones stay in the content, as
            // in "InfoScreens/Kapot.ldi=raw:...61=.\x.jpg", where the path ends before "raw:".
            const QString rel = f.section(u'=', 0, 0);
            const QString content = expand(f.section(u'=', 1));
            // What a "file" line gets: the check only needs such a file to exist, so its bytes do
            // not matter.
            QByteArray bytes = "JPEG";
            // Each prefix is four characters long, hence mid(4). For "ldw:|a|b" the part before
            // the first "|" is an empty header background and "a|b" gives two entries. Without any
            // "|" the rest is empty, and SkipEmptyParts then gives no entries instead of one with
            // an empty title.
            if (content.startsWith("ldi:"))
                bytes = infoscreenWith(content.mid(4));
            else if (content.startsWith("ldw:"))
                bytes = listWith(content.mid(4).section(u'|', 0, 0),
                                 content.mid(4).section(u'|', 1).split(u'|', Qt::SkipEmptyParts));
            else if (content.startsWith("raw:"))
                bytes = content.mid(4).toUtf8();
            tree.write("home/LumedraData/" + rel, bytes);
        }
    }
};

// "I:*Welkom.ldi" is a ticked item of the infoscreens panel, "I:Collecte.ldi" an unticked one.
SetPanels panelsOf(const QStringList &items)
{
    SetPanels panels;
    for (const QString &i : items) {
        // The letter's place in kPanelLetters is the panel's index: "W" gives 0, "M" gives 3. A
        // letter that is not in it would give -1 and index far outside the array, so rows may only
        // use those six.
        SetPanel &p = panels[size_t(kPanelLetters.indexOf(i.at(0)))];
        // Position 2 is the first character after "I:". With a "*" there the name starts at 3,
        // otherwise at 2. The items and ticked lists grow together, because an item and its tick
        // are matched by index.
        const bool ticked = i.at(2) == u'*';
        p.items << i.mid(ticked ? 3 : 2);
        p.ticked << ticked;
    }
    return panels;
}

// Items that a tick changed, in the "I:Collecte.ldi" form.
QStringList newlyTicked(const SetPanels &before, const SetPanels &after)
{
    // Walks the items of before and looks up the same index in after, so both must hold the same
    // items in the same order. Only a change from unticked to ticked counts, and the output
    // follows panel order, then item order.
    QStringList out;
    for (int p = 0; p < kSetPanelCount; ++p)
        for (int i = 0; i < before[size_t(p)].items.size(); ++i)
            if (!before[size_t(p)].ticked.at(i) && after[size_t(p)].ticked.at(i))
                out << kPanelLetters.at(p) + QStringLiteral(":") + before[size_t(p)].items.at(i);
    return out;
}

} // namespace

// Qt Test runs check once for every row of check_data and texts once for every row of texts_data,
// pairing them by name; withoutDataFolder has no rows and runs once.
class TestSetCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data();
    void check();
    void texts_data();
    void texts();
    void withoutDataFolder();
};

// Each row streams its values in the order of the columns below. A store row fills panels and
// leaves loaded empty; a load row does the opposite, and check picks the function to call from
// that.
void TestSetCheck::check_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("panels"); // empty for the load
    QTest::addColumn<QStringList>("loaded"); // the names a load placed
    QTest::addColumn<QStringList>("lines");  // UK, grouped by document
    QTest::addColumn<bool>("missing");       // whether the question is due
    QTest::addColumn<QStringList>("ticks");  // what "tick the missing files" ticks
    // Counts each document that was opened, also one that turned out unreadable, but not one that
    // is absent from the data folder.
    QTest::addColumn<int>("read");

    // Left open at the end: a row adds the header background first and then the entries. In list +
    // both the background is empty, because both starts with "|".
    const QString list = QStringLiteral("Admin/WorshipLists/Dienst.ldw=ldw:");
    const QString welkom = QStringLiteral("InfoScreens/Welkom.ldi=ldi:.\\Images\\Scenery\\kruis.jpg");
    const QString collecte = QStringLiteral("InfoScreens/Collecte.ldi=ldi:");
    const QString kruis = QStringLiteral("Images/Scenery/kruis.jpg=file");
    // "Johannes 3:16" is a Bible reading and not a file. Despite its colon it must not be taken
    // for a path, so no row expects a line about it.
    const QString both = QStringLiteral("|$DInfoScreens\\Welkom.ldi|$DInfoScreens\\Collecte.ldi|Johannes 3:16");

    QTest::newRow("complete set") << QStringList{list + ".\\Images\\Scenery\\kruis.jpg" + both, welkom, collecte, kruis}
                                  << QStringList{"W:*Dienst.ldw", "I:*Collecte.ldi", "I:*Welkom.ldi"} << QStringList()
                                  << QStringList() << false << QStringList() << 3;
    // Collecte.ldi is read although it is not ticked, because the list points at it: the list and
    // two infoscreens make 3. Oud.ldi is unticked and nothing refers to it, so it is neither read
    // nor named.
    QTest::newRow("infoscreen not ticked")
        << QStringList{list + both, welkom, collecte, kruis}
        << QStringList{"W:*Dienst.ldw", "I:Collecte.ldi", "I:*Welkom.ldi", "I:Oud.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Collecte.ldi (not ticked)"} << true << QStringList{"I:Collecte.ldi"} << 3;
    // A missing picture makes the question due but leaves nothing to tick, since the file is
    // nowhere on the PC.
    QTest::newRow("infoscreen background missing on this PC")
        << QStringList{"InfoScreens/Welkom.ldi=ldi:.\\Images\\Scenery\\kerk.jpg", kruis} << QStringList{"I:*Welkom.ldi"}
        << QStringList() << QStringList{"Welkom.ldi needs Images\\Scenery\\kerk.jpg (not found on this PC)"} << true
        << QStringList() << 1;
    // The picture exists, yet no ticked infoscreen uses it. A list's own background does not make
    // the store take a picture along, so it is reported and no tick can solve it directly.
    QTest::newRow("list header background not carried")
        << QStringList{list + ".\\Images\\Scenery\\kruis.jpg", kruis} << QStringList{"W:*Dienst.ldw"} << QStringList()
        << QStringList{"Dienst.ldw needs Images\\Scenery\\kruis.jpg (not carried by the store)"} << true
        << QStringList() << 1;
    // The same picture is carried here because Welkom.ldi uses it as well. The two references
    // differ in letter case, so they have to be compared without regard to it.
    QTest::newRow("list header background carried with a ticked infoscreen")
        << QStringList{list + ".\\Images\\Scenery\\kruis.jpg|$DInfoScreens\\Welkom.ldi",
                       "InfoScreens/Welkom.ldi=ldi:.\\IMAGES\\scenery\\KRUIS.jpg", kruis}
        << QStringList{"W:*Dienst.ldw", "I:*Welkom.ldi"} << QStringList() << QStringList() << false << QStringList()
        << 2;
    QTest::newRow("list header background missing")
        << QStringList{list + ".\\Images\\Scenery\\weg.jpg"} << QStringList{"W:*Dienst.ldw"} << QStringList()
        << QStringList{"Dienst.ldw needs Images\\Scenery\\weg.jpg (not found on this PC)"} << true << QStringList()
        << 1;
    // List, panel and disk each write the names in their own case. The line shows "Collecte.ldi"
    // as the panel has it, not "collecte.LDI" as the list has it.
    QTest::newRow("references in another letter case")
        << QStringList{list + "|$UINFOSCREENS\\WELKOM.LDI|$Uinfoscreens\\collecte.LDI", welkom, collecte,
                       "Images/Scenery/Kruis.JPG=file"}
        << QStringList{"W:*Dienst.ldw", "I:Collecte.ldi", "I:*Welkom.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Collecte.ldi (not ticked)"} << true << QStringList{"I:Collecte.ldi"} << 3;
    // Four ways out: climbing from a relative background, another drive, climbing from the data
    // folder's full path, and a network share. They are named as the list writes them, but alone
    // they do not make the question due, as missing is false.
    QTest::newRow("references outside the data folder")
        << QStringList{list + ".\\..\\geheim.jpg|D:\\Elders\\Welkom.ldi|$D..\\Elders\\x.ldi|\\\\server\\share\\a.mp4"}
        << QStringList{"W:*Dienst.ldw"} << QStringList()
        << QStringList{"Dienst.ldw needs .\\..\\geheim.jpg (outside the data folder)",
                       "Dienst.ldw needs D:\\Elders\\Welkom.ldi (outside the data folder)",
                       "Dienst.ldw needs $D..\\Elders\\x.ldi (outside the data folder)",
                       "Dienst.ldw needs \\\\server\\share\\a.mp4 (outside the data folder)"}
        << false << QStringList() << 1;
    // The missing file makes the question due, and then the outside reference is listed too. The
    // lines follow the order of the entries in the list.
    QTest::newRow("outside named along with a missing file")
        << QStringList{list + "|D:\\Elders\\Welkom.ldi|$DInfoScreens\\Collecte.ldi", collecte}
        << QStringList{"W:*Dienst.ldw", "I:Collecte.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs D:\\Elders\\Welkom.ldi (outside the data folder)",
                       "Dienst.ldw needs Collecte.ldi (not ticked)"}
        << true << QStringList{"I:Collecte.ldi"} << 2;
    // The XML stops inside FormatData. An unreadable document is reported but does not make the
    // question due by itself; it still counts as read, so the total is 2.
    QTest::newRow("unreadable document")
        << QStringList{"InfoScreens/Kapot.ldi=raw:<Lumedra><Item><FormatData>61=.\\x.jpg", welkom, kruis}
        << QStringList{"I:*Kapot.ldi", "I:*Welkom.ldi"} << QStringList() << QStringList{"Kapot.ldi cannot be read"}
        << false << QStringList() << 2;
    // An empty file is unreadable too. The empty string in the expected lines is the blank line
    // between the problems of two documents.
    QTest::newRow("unreadable document named along with a missing file")
        << QStringList{"InfoScreens/Kapot.ldi=raw:", "InfoScreens/Welkom.ldi=ldi:.\\Images\\weg.jpg"}
        << QStringList{"I:*Kapot.ldi", "I:*Welkom.ldi"} << QStringList()
        << QStringList{"Kapot.ldi cannot be read", "", "Welkom.ldi needs Images\\weg.jpg (not found on this PC)"}
        << true << QStringList() << 2;
    // Each entry ends differently: on a panel but unticked, ticked, on the disk but on no panel,
    // and not on the disk. The picture keeps its folders in the line, while weg.pdf from Info is
    // named without its folder.
    QTest::newRow("other files of a list")
        << QStringList{list + "|$DMedia\\intro.mp4|$DPowerpoint\\Preek.pptx|$DImages\\Foto's\\doop.jpg|$DInfo\\weg.pdf",
                       "Media/intro.mp4=file", "Powerpoint/Preek.pptx=file", "Images/Foto's/doop.jpg=file"}
        << QStringList{"W:*Dienst.ldw", "M:intro.mp4", "P:*Preek.pptx"} << QStringList()
        << QStringList{"Dienst.ldw needs intro.mp4 (not ticked)",
                       "Dienst.ldw needs Images\\Foto's\\doop.jpg (not carried by the store)",
                       "Dienst.ldw needs weg.pdf (not found on this PC)"}
        << true << QStringList{"M:intro.mp4"} << 1;
    // Collecte.ldi is referred to three times, twice by A.ldw. A.ldw still gets one line about it,
    // its own missing picture is reported once, and the count is 3; reading it per reference would
    // give 5.
    QTest::newRow("each document read once")
        << QStringList{"Admin/WorshipLists/A.ldw=ldw:|$DInfoScreens\\Collecte.ldi|$DInfoScreens\\Collecte.ldi",
                       "Admin/WorshipLists/B.ldw=ldw:|$DInfoScreens\\Collecte.ldi",
                       "InfoScreens/Collecte.ldi=ldi:.\\Images\\weg.jpg"}
        << QStringList{"W:*A.ldw", "W:*B.ldw", "I:Collecte.ldi"} << QStringList()
        << QStringList{"A.ldw needs Collecte.ldi (not ticked)", "", "B.ldw needs Collecte.ldi (not ticked)", "",
                       "Collecte.ldi needs Images\\weg.jpg (not found on this PC)"}
        << true << QStringList{"I:Collecte.ldi"} << 3;
    // After a load only presence on the PC matters, so doop.jpg, which no store carries, gives no
    // line here. Preek.pptx is not laid out and gives none either: the check reports what
    // documents refer to, and only the list and the infoscreen are read.
    QTest::newRow("after a load: what is still not on this PC")
        << QStringList{list + ".\\Images\\Scenery\\kruis.jpg" + both + "|$DImages\\Foto's\\doop.jpg|D:\\Elders\\a.jpg",
                       "InfoScreens/Welkom.ldi=ldi:.\\Images\\Scenery\\kerk.jpg", kruis, "Images/Foto's/doop.jpg=file"}
        << QStringList() << QStringList{"Dienst.ldw", "Preek.pptx", "Welkom.ldi"}
        << QStringList{"Dienst.ldw needs Collecte.ldi (not found on this PC)",
                       "Dienst.ldw needs D:\\Elders\\a.jpg (outside the data folder)", "",
                       "Welkom.ldi needs Images\\Scenery\\kerk.jpg (not found on this PC)"}
        << true << QStringList() << 2;
    // Paths in lists made on Linux: "/" (before) or "\" (now) between the parts.
    QTest::newRow("list entries written with /")
        << QStringList{list + "|$DInfoScreens/Welkom.ldi|$DInfoScreens/Collecte.ldi", welkom, collecte, kruis}
        << QStringList{"W:*Dienst.ldw", "I:Collecte.ldi", "I:*Welkom.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Collecte.ldi (not ticked)"} << true << QStringList{"I:Collecte.ldi"} << 3;
    // "$W" turns the separators of the data folder itself as well, so on Linux the whole path
    // differs from the real one and has to be converted back before the file can be found.
    QTest::newRow("list entries written with \\")
        << QStringList{list + "|$WInfoScreens\\Welkom.ldi|$WInfoScreens\\Collecte.ldi", welkom, collecte, kruis}
        << QStringList{"W:*Dienst.ldw", "I:Collecte.ldi", "I:*Welkom.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Collecte.ldi (not ticked)"} << true << QStringList{"I:Collecte.ldi"} << 3;
    // A background named with "&" is the picture the store carries with its infoscreen.
    const QString kerst = QStringLiteral(".\\Images\\Scenery\\Kerst &amp; Nieuwjaar.jpg");
    // The XML holds "&amp;" and the disk a plain "&", so the names only match once the reader has
    // decoded the reference.
    const QStringList kerstSet{list + kerst + "|$WInfoScreens\\Welkom.ldi", "InfoScreens/Welkom.ldi=ldi:" + kerst,
                               "Images/Scenery/Kerst & Nieuwjaar.jpg=file"};
    QTest::newRow("background with & carried with its infoscreen")
        << kerstSet << QStringList{"W:*Dienst.ldw", "I:*Welkom.ldi"} << QStringList() << QStringList() << false
        << QStringList() << 2;
    // The picture loses its carrier together with the unticked infoscreen, so one missing tick
    // gives two lines. Ticking Welkom.ldi solves both, as the row above shows.
    QTest::newRow("background with &, its infoscreen not ticked")
        << kerstSet << QStringList{"W:*Dienst.ldw", "I:Welkom.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Images\\Scenery\\Kerst & Nieuwjaar.jpg (not carried by the store)",
                       "Dienst.ldw needs Welkom.ldi (not ticked)"}
        << true << QStringList{"I:Welkom.ldi"} << 2;
    // The Folder field of PowerPoint and media entries names a folder, which only has to be there.
    const QString folders = QStringLiteral("|$WPowerpoint\\Preek.pptx#$WPowerpoint\\|$DMedia/intro.mp4#$DMedia"
                                           "|$WImages\\Scenery\\|Psalm 23#Liedboek");
    // The kruis line is here to create Images/Scenery, which the third entry names as a folder.
    // "Liedboek" in the last entry is no path and must not be looked up.
    const QStringList folderSet{list + folders, "Powerpoint/Preek.pptx=file", "Media/intro.mp4=file", kruis};
    // An existing folder gives no line at all, not even "not carried by the store", whether or not
    // its name ends with a separator.
    QTest::newRow("folder fields before a store")
        << folderSet << QStringList{"W:*Dienst.ldw", "P:*Preek.pptx", "M:*intro.mp4"} << QStringList() << QStringList()
        << false << QStringList() << 1;
    QTest::newRow("folder fields after a load")
        << folderSet << QStringList() << QStringList{"Dienst.ldw", "Preek.pptx", "intro.mp4"} << QStringList() << false
        << QStringList() << 1;
    // A missing file and its missing folder each get a line. Media/Oud exists as a file, but the
    // entry's closing separator asks for a folder, so it counts as not found.
    QTest::newRow("folder field naming a folder not on this PC")
        << QStringList{list + "|$WVideo\\clip.mp4#$WVideo\\|$WMedia\\Oud\\", "Media/Oud=file"} << QStringList()
        << QStringList{"Dienst.ldw"}
        << QStringList{"Dienst.ldw needs Video\\clip.mp4 (not found on this PC)",
                       "Dienst.ldw needs Video (not found on this PC)",
                       "Dienst.ldw needs Media\\Oud (not found on this PC)"}
        << true << QStringList() << 1;
    // gone.ldw is among the loaded names but not in the data folder. It is passed over without a
    // line and is not in the count, which comes from the list and its two infoscreens.
    QTest::newRow("after a load: everything in place")
        << QStringList{list + ".\\Images\\Scenery\\kruis.jpg" + both, welkom, collecte, kruis} << QStringList()
        << QStringList{"Dienst.ldw", "gone.ldw"} << QStringList() << false << QStringList() << 3;
    // The start of the list is well formed and only the end breaks off inside a tag. It has to be
    // reported as unreadable, not taken for a list without entries.
    QTest::newRow("after a load: a list cut in half on the stick")
        << QStringList{"Admin/WorshipLists/Dienst.ldw=raw:<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra>\r\n"
                       "<ListItem>\r\n<ListHeader><SystemID>0a1b2c3d4e5f</SystemID></ListHeader>\r\n"
                       "<Item><ItemID>I1</It"}
        << QStringList() << QStringList{"Dienst.ldw"} << QStringList{"Dienst.ldw cannot be read"} << false
        << QStringList() << 1;
    // The settings of the presentation program live in "admin\\settings", beside "Admin": on
    // a disk that tells case apart, both folders are searched.
    QTest::newRow("before a store: Admin beside admin")
        << QStringList{list + both, welkom, kruis, "admin/settings/ChurchPC-koster.xml=file",
                       "admin/WorshipLists/Oud.ldw=file"}
        << QStringList{"W:*Dienst.ldw", "I:*Welkom.ldi"} << QStringList()
        << QStringList{"Dienst.ldw needs Collecte.ldi (not found on this PC)"} << true << QStringList() << 2;
    // This list breaks off after a complete tag, so nothing in the text itself is malformed; only
    // the elements left open show that the end is gone.
    QTest::newRow("after a load: a list cut in half, Admin beside admin")
        << QStringList{"admin/settings/ChurchPC-koster.xml=file",
                       "Admin/WorshipLists/Dienst.ldw=raw:<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumidra>\r\n"
                       "<ListItem>\r\n<ListHeader><SystemID>0a1b2c3d4e5f</SystemID></ListHeader>\r\n"
                       "<Item><ItemID>I1</ItemID>"}
        << QStringList() << QStringList{"Dienst.ldw"} << QStringList{"Dienst.ldw cannot be read"} << false
        << QStringList() << 1;
}

// Lays out the files, runs the check for a store or for a load, and compares the lines, the flag
// and the count before it tries the ticks.
void TestSetCheck::check()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, panels);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, lines);
    QFETCH(bool, missing);
    QFETCH(QStringList, ticks);
    QFETCH(int, read);
    DataFolder d;
    d.lay(files);

    const SetPanels before = panelsOf(panels);
    const SetCheckResult r = loaded.isEmpty() ? checkStoreSet(d.data, before) : checkLoadedSet(d.data, loaded);
    QStringList expected;
    // The temporary folder's path is only known now, so expected lines that quote a full path hold
    // "$D" until here.
    for (const QString &l : lines)
        expected << d.expand(l);
    QCOMPARE(problemLines(r, setCheckTexts(QStringLiteral("UK"))), expected);
    QCOMPARE(r.missing(), missing);
    QCOMPARE(r.documentsRead, read);

    // Works on a copy, because newlyTicked needs the state from before. A load row has no panel
    // items, so there tickMissing must cope with problems that have nothing to tick.
    SetPanels after = before;
    tickMissing(r, after);
    QCOMPARE(newlyTicked(before, after), ticks);
}

// The three lines of a row stand in the order in which texts builds its problems: not ticked, not
// found, unreadable.
void TestSetCheck::texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("NL") << "NL"
                        << QStringList{"2026-12-20 09.00 uur.ldw heeft Collecte.ldi nodig (niet aangevinkt)",
                                       "Welkom.ldi heeft Images\\Scenery\\kerk.jpg nodig (niet gevonden op deze PC)",
                                       "Oud.ldi kan niet gelezen worden"};
    QTest::newRow("UK") << "UK"
                        << QStringList{"2026-12-20 09.00 uur.ldw needs Collecte.ldi (not ticked)",
                                       "Welkom.ldi needs Images\\Scenery\\kerk.jpg (not found on this PC)",
                                       "Oud.ldi cannot be read"};
    QTest::newRow("DE") << "DE"
                        << QStringList{"2026-12-20 09.00 uur.ldw braucht Collecte.ldi (nicht angehakt)",
                                       "Welkom.ldi braucht Images\\Scenery\\kerk.jpg (auf diesem PC nicht gefunden)",
                                       "Oud.ldi kann nicht gelesen werden"};
}

// The lines as the question shows them, in each interface language; a name holding "%1"
// is shown as it is.
void TestSetCheck::texts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    const SetCheckTexts &t = setCheckTexts(language);
    SetProblem notTicked{"2026-12-20 09.00 uur.ldw", "Collecte.ldi", SetProblem::Reason::NotTicked, {}, 1, 0};
    SetProblem notFound{"Welkom.ldi", "Images\\Scenery\\kerk.jpg", SetProblem::Reason::NotFound, {}, -1, -1};
    // The detail "not XML" is in none of the expected lines: the user only reads that the document
    // cannot be read.
    SetProblem unreadable{"Oud.ldi", {}, SetProblem::Reason::Unreadable, "not XML", -1, -1};
    QCOMPARE((QStringList{problemLine(notTicked, t), problemLine(notFound, t), problemLine(unreadable, t)}), lines);
    // Guards against filling in the names with chained arg() calls. With a pattern like "%1 needs
    // %2", the first call gives "100%1.ldw needs %2", and the second would then replace the "%1"
    // that belongs to the file name.
    SetProblem percent{"100%1.ldw", "%2.ldi", SetProblem::Reason::NotTicked, {}, 1, 0};
    QVERIFY(problemLine(percent, t).startsWith("100%1.ldw"));
    QVERIFY(problemLine(percent, t).contains("%2.ldi"));
}

// A data folder that is not configured ("" or "/") is not the root of the file system.
void TestSetCheck::withoutDataFolder()
{
    DataFolder d;
    d.lay({"Admin/WorshipLists/Dienst.ldw=ldw:|$DInfoScreens\\Weg.ldi"});
    const SetPanels panels = panelsOf({"W:*Dienst.ldw"});
    // The real folder must report the missing Weg.ldi first; without this the zeros below would
    // prove nothing.
    QVERIFY(checkStoreSet(d.data, panels).missing());
    for (const QString &folder : {QString(), QStringLiteral("/"), QStringLiteral("\\")}) {
        QCOMPARE(checkStoreSet(folder, panels).documentsRead, 0);
        // The loaded name is the full path of a list that exists. If "/" or an empty folder were
        // accepted, joining the two could reach that file and the count would be 1.
        QCOMPARE(checkLoadedSet(folder, {d.data + "Admin/WorshipLists/Dienst.ldw"}).documentsRead, 0);
    }
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc file has to be
// included below because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TestSetCheck)
#include "tst_setcheck.moc"
