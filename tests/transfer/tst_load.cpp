/*
 * Tests loading a transfer set from the medium into the data folder: where a file goes by its
 * kind, how the paths inside documents are adjusted, and what stays on the medium when a load
 * fails or is cut off. A typical test puts files in the rig's transfer folder, passes a panel of
 * ticked and unticked names to TransferLoad::run, and then compares the outcome, the failures, the
 * messages, the log and both folders. Through them runs one rule: a file that did not arrive must
 * still be on the medium and be named. Renaming within a volume is a switch shared by the whole
 * run; initTestCase turns it off, and a test that turns it on has to turn it off again.
 */
#include "transfer/Load.h"
#include "transfer/Store.h"

#include "TransferRig.h"
#include "platform/FileOps.h"
#include "support/PathCompare.h"
#include "support/XmlCheck.h"

#include <atomic>
#include <optional>

#include <QTest>

#include "support/ScratchVolume.h"

#ifdef Q_OS_LINUX
#include "platform/linux/LinuxPlatform.h"
#include "support/FileSizeLimit.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace carrivane;
using namespace carrivane::test;

// The data columns of vanishedSourceIsAFailure carry these two enums, and QTest keeps column
// values by their meta type.
Q_DECLARE_METATYPE(carrivane::MsgAnswer)
Q_DECLARE_METATYPE(carrivane::TransferLoad::Outcome)

namespace {
// A projection PC with a stored set on its stick.
struct LoadRig : Rig {
    // The data folder lies two levels below the root of the test tree. The traversal test counts
    // on that: from here "..\..\evil.jpg" ends in the root, where its snapshot would show it.
    LoadRig() : Rig(QStringLiteral("church/LumedraData")) {}

    void put(const QString &name, const QByteArray &bytes = "content") { writeFile(transfer(name), bytes); }
    void putIni(const QByteArray &text) { writeFile(transfer("Carrivane.INI"), text); }

    // Builds what the window would hand over. The two lists run in parallel, index by index, so
    // they have to grow together: panel({"a"}, {"b"}) gives the items a, b with the ticks true,
    // false. Ticked names come first, in the order given.
    MediumItems panel(const QStringList &ticked, const QStringList &unticked = {})
    {
        MediumItems m;
        for (const QString &t : ticked) {
            m.items << t;
            m.ticked << true;
        }
        for (const QString &t : unticked) {
            m.items << t;
            m.ticked << false;
        }
        return m;
    }
};
} // namespace

// QTest runs the private slots in the order of their declaration. A slot whose name ends in _data
// supplies the rows for the slot without that ending.
class TestLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The loads below copy, as from a stick; loadWithinOneVolumeRenames renames.
    void initTestCase() { files::testing::setRenameWithinVolume(false); }
#ifdef Q_OS_LINUX
    // Linux only: compares inode numbers.
    void loadWithinOneVolumeRenames();
#endif
    void routesByExtension_data();
    void routesByExtension();
    void rewritesForThisPc_data();
    void rewritesForThisPc();
    void documentThatIsNoXmlIsLoadedUnchanged();
    void picturePlacedFromTransferIni();
    void traversalInTransferIniIsRefused_data();
    void traversalInTransferIniIsRefused();
    void mediaOfTheSetMoveWithTheFirstItem();
#ifdef Q_OS_LINUX
    // Linux only: counts the opens through inotify.
    void transferIniWithAHugeLineIsReadOnce();
#endif
    void stoppedByDropboxStatus_data();
    void stoppedByDropboxStatus();
#ifdef Q_OS_LINUX
    // Linux only: a nearly full disk through the file-size limit.
    void fullDiskLosesNothing();
#endif
    void setNotOnTheDiskStaysOnTheMedium();
    void emptyPanelStartsNothing();
    void removeDuplicates_data();
    void removeDuplicates();
    void vanishedSourceIsAFailure_data();
    void vanishedSourceIsAFailure();
#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    void nothingReadThroughLinks_data();
    void nothingReadThroughLinks();
#endif
    void setThatCannotFitIsRefusedFirst_data();
    void setThatCannotFitIsRefusedFirst();
    void unreadableTransferIniIsLogged();
    void settingsChangedDuringTheLoadMoveNothing();
    void pulledStickNamesEveryFileNotLoaded();
    void killedLoadLeavesNothingHalfDone_data();
    void killedLoadLeavesNothingHalfDone();
};

// A ticked file of a known kind moves to the folder for that kind. What is unticked or of unknown
// kind goes to Media as a copy and stays on the medium, as the last three rows show.
void TestLoad::routesByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("target"); // relative to the data folder
    QTest::addColumn<bool>("leftOnMedium");
    QTest::newRow(".ldw") << "a.ldw" << true << "Admin/WorshipLists/a.ldw" << false;
    // Extensions in capitals, here and in g.SMZ, take the same route as small ones, and the name
    // keeps its spelling.
    QTest::newRow(".ldi") << "b.LDI" << true << "InfoScreens/b.LDI" << false;
    QTest::newRow(".ppt") << "c.ppt" << true << "Powerpoint/c.ppt" << false;
    QTest::newRow(".pptx") << "d.pptx" << true << "Powerpoint/d.pptx" << false;
    QTest::newRow(".flv") << "e.flv" << true << "Media/e.flv" << false;
    QTest::newRow(".avi") << "f.avi" << true << "Media/f.avi" << false;
    QTest::newRow(".smx") << "g.smx" << true << "Media/g.smx" << false;
    QTest::newRow(".smz") << "g.SMZ" << true << "Media/g.SMZ" << false;
    QTest::newRow(".xml") << "h.xml" << true << "Documents/h.xml" << false;
    QTest::newRow(".mp4") << "i.mp4" << true << "Media/i.mp4" << false;
    QTest::newRow(".mp3") << "j.mp3" << true << "Media/j.mp3" << false;
    QTest::newRow(".wmv") << "k.wmv" << true << "Media/k.wmv" << false;
    QTest::newRow(".wma") << "l.wma" << true << "Media/l.wma" << false;
    QTest::newRow(".doc") << "m.doc" << true << "Info/m.doc" << false;
    QTest::newRow(".docx") << "n.docx" << true << "Info/n.docx" << false;
    QTest::newRow(".pdf") << "o.pdf" << true << "Info/o.pdf" << false;
    QTest::newRow(".txt") << "p.txt" << true << "Info/p.txt" << false;
    // The extension alone would send this file to Info. The "~$" at the start weighs more, so it
    // is treated like an unknown kind.
    QTest::newRow("Office lock file") << "~$q.docx" << true << "Media/~$q.docx" << true;
    QTest::newRow("unknown kind") << "r.jpg" << true << "Media/r.jpg" << true;
    QTest::newRow("unticked list") << "s.ldw" << false << "Media/s.ldw" << true;
}

void TestLoad::routesByExtension()
{
    QFETCH(QString, name);
    QFETCH(bool, ticked);
    QFETCH(QString, target);
    QFETCH(bool, leftOnMedium);
    LoadRig rig;
    rig.put(name, "bytes of " + name.toUtf8());
    TransferLoad load(rig.ctx(), &rig.view);
    const auto outcome = load.run(ticked ? rig.panel({name}) : rig.panel({}, {name}));
    QCOMPARE(outcome, TransferLoad::Outcome::Loaded);
    QCOMPARE(readFile(rig.data(target)), "bytes of " + name.toUtf8());
    // This tells a move from a copy: the target has the bytes in both cases, and only the medium
    // shows the difference.
    QCOMPARE(QFileInfo::exists(rig.transfer(name)), leftOnMedium);
    QVERIFY(load.failures().isEmpty());
    QCOMPARE(rig.messages.texts(), QStringList{"Lumidra wil automatically started!"});
    // Files of these two kinds are handed to the platform to be opened after the load. For other
    // kinds the list of opened files has to stay empty.
    const bool showFile = name.endsWith(".smx", Qt::CaseInsensitive) || name.endsWith(".smz", Qt::CaseInsensitive);
    QCOMPARE_PATHS(rig.platform.opened,
                   showFile ? QStringList{QFileInfo(rig.data(target)).absoluteFilePath()} : QStringList{});
    // A load that ran shows this once; emptyPanelStartsNothing expects 0.
    QCOMPARE(rig.view.restoreShown, 1);
    QVERIFY(rig.logLines().contains("Loaded data into the church PC from " + rig.root()));
}

// Two values of storedFolder are signals. Empty means the data folder of this PC, which is not
// known until the rig exists, and "-" means that no INI is written at all.
void TestLoad::rewritesForThisPc_data()
{
    QTest::addColumn<QByteArray>("storedFolder"); // DataDir in the transfer INI
    QTest::addColumn<QByteArray>("inFile");       // how the list writes it
    QTest::addColumn<bool>("slashes");            // the list's paths go on with "/" after the folder
    QTest::addColumn<int>("generation");
    QTest::addColumn<QByteArray>("root"); // root element expected after the load
    QTest::addColumn<bool>("pathsRewritten");
    // The documents are put on the medium with the root element Lumidra. Generation 4 expects
    // Lumedra after the load, so this row checks the change of the root element together with that
    // of the paths.
    QTest::newRow("other folder, generation 4")
        << QByteArray("D:\\Data\\") << QByteArray("D:\\Data\\") << false << 4 << QByteArray("Lumedra") << true;
    QTest::newRow("other folder in other case, generation 5")
        << QByteArray("D:\\Data\\") << QByteArray("d:\\DATA\\") << false << 5 << QByteArray("Lumidra") << true;
    QTest::newRow("same folder") << QByteArray() << QByteArray() << false << 5 << QByteArray("Lumidra") << false;
    // Without a stored folder there is nothing to search for, so the paths stay. The root element
    // does not depend on the INI and is still changed.
    QTest::newRow("no DataDir in the INI")
        << QByteArray("-") << QByteArray("D:\\Data\\") << false << 4 << QByteArray("Lumedra") << false;
    // Lists made on a Linux PC, before and after its paths were written the Windows way.
    QTest::newRow("list with / paths") << QByteArray("/home/anna/LumedraData/") << QByteArray("/home/anna/LumedraData/")
                                       << true << 5 << QByteArray("Lumidra") << true;
    // The INI and the list may use different separators for the same folder; this row and the next
    // cover both directions.
    QTest::newRow("list with \\ paths, INI with /")
        << QByteArray("/home/anna/LumedraData/") << QByteArray("\\home\\anna\\LumedraData\\") << false << 5
        << QByteArray("Lumidra") << true;
    QTest::newRow("list with / paths, INI with \\")
        << QByteArray("\\home\\anna\\LumedraData\\") << QByteArray("/home/anna/LumedraData/") << true << 5
        << QByteArray("Lumidra") << true;
    // D:\Data has to be taken as D:\Data\. If it were replaced as it stands, the list's
    // D:\Data\InfoScreens would get the closing separator of the new folder and keep its own, two
    // in a row.
    QTest::newRow("DataDir without its closing separator")
        << QByteArray("D:\\Data") << QByteArray("D:\\Data\\") << false << 5 << QByteArray("Lumidra") << true;
    // The INI holds the plain & and the XML the escaped &amp;, so a search for the bytes of the
    // INI would not find the folder in the list.
    QTest::newRow("folder with & in its name") << QByteArray("D:\\Tom & Jerry\\") << QByteArray("D:\\Tom &amp; Jerry\\")
                                               << false << 5 << QByteArray("Lumidra") << true;
}

void TestLoad::rewritesForThisPc()
{
    QFETCH(QByteArray, storedFolder);
    QFETCH(QByteArray, inFile);
    QFETCH(bool, slashes);
    QFETCH(int, generation);
    QFETCH(QByteArray, root);
    QFETCH(bool, pathsRewritten);
    LoadRig rig;
    rig.state.ldGeneration = generation;
    const QByteArray here = rig.state.dataFolder.toUtf8();
    // Both become this PC's folder, so that the stored paths are already right and have to come
    // through as they are.
    if (storedFolder.isEmpty())
        storedFolder = inFile = here;
    if (storedFolder != "-")
        rig.putIni("[DataDir]\r\nDataDir=" + storedFolder + "\r\n");
    // The part after the folder keeps the separator of the storing PC, so that the rows with "/"
    // have it throughout the path.
    const QByteArray rest = slashes ? "InfoScreens/" : "InfoScreens\\";
    // Written by a generation 5 PC; the "Á" of the list (C3 81) must arrive as it left.
    rig.put("Dienst.ldw", worshipList(inFile, "Lumidra").replace("InfoScreens\\", rest));
    // The escaped &gt; marks have to come back exactly as they were put in: adjusting the paths
    // may not unescape them or escape them twice.
    rig.put("Psalmbord.ldi", infoscreen("61=&gt;62=2&gt;", "Lumidra", inFile + rest + "Psalmbord.ldi"));
    rig.put("Lied.xml", "<Lumidra><Title1>" + inFile + "</Title1></Lumidra>\r\n");
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel({"Dienst.ldw", "Psalmbord.ldi", "Lied.xml"})), TransferLoad::Outcome::Loaded);
    QVERIFY(load.failures().isEmpty());

    // Rewritten paths are written the Windows way, as the presentation program reads them.
    const QByteArray folder = pathsRewritten ? QByteArray(here).replace('/', '\\') : inFile;
    // In a rewritten path the separators behind the folder turn as well: InfoScreens/ becomes
    // InfoScreens\. A path that is not rewritten keeps the separators it came with.
    const QByteArray after = pathsRewritten ? "InfoScreens\\" : rest;
    const QByteArray list = readFile(rig.data("Admin/WorshipLists/Dienst.ldw"));
    QCOMPARE(list, worshipList(folder, root).replace("InfoScreens\\", after));
    QCOMPARE(readFile(rig.data("InfoScreens/Psalmbord.ldi")),
             infoscreen("61=&gt;62=2&gt;", root, folder + after + "Psalmbord.ldi"));
    // Exported songs get the root element only; their paths stay.
    QCOMPARE(readFile(rig.data("Documents/Lied.xml")),
             "<" + root + "><Title1>" + inFile + "</Title1></" + root + ">\r\n");
    QCOMPARE(filesIn(rig.data("Admin/WorshipLists")), QStringList{"Dienst.ldw"}); // no temporary file left
    // An empty answer from xmlProblem means that the document still reads as XML after the root
    // element and the paths were changed.
    for (const char *placed : {"Admin/WorshipLists/Dienst.ldw", "InfoScreens/Psalmbord.ldi", "Documents/Lied.xml"})
        QCOMPARE(xmlProblem(readFile(rig.data(placed))), QString());
    // Read back as a path from the parsed document: the folder of this PC, closing separator
    // included, directly followed by the rest of the stored path.
    if (pathsRewritten)
        QCOMPARE(xmlTexts(list, "Title1").first(),
                 QString::fromUtf8(here).replace(u'/', u'\\') + "InfoScreens\\Psalmbord 2013-12-22.ldi");
}

// A list that a standard reader refuses is loaded as it came, not adjusted, and named.
void TestLoad::documentThatIsNoXmlIsLoadedUnchanged()
{
    LoadRig rig;
    rig.putIni("[DataDir]\r\nDataDir=D:\\Data\\\r\n");
    const QByteArray list = worshipList("D:\\Data\\", "Lumidra").replace("Psalmbord", "Kerst & Nieuwjaar");
    rig.put("Dienst.ldw", list);
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel({"Dienst.ldw"})), TransferLoad::Outcome::Incomplete);
    QCOMPARE(readFile(rig.data("Admin/WorshipLists/Dienst.ldw")), list);
    QCOMPARE(load.failures(), QStringList{"Dienst.ldw (not adjusted to this PC)"});
    QVERIFY(rig.messages.texts().join(u'\n').contains(QStringLiteral("Dienst.ldw (not adjusted to this PC)")));
    QVERIFY(rig.logLines().join(u'\n').contains(QStringLiteral("would not be an XML document")));
}

void TestLoad::picturePlacedFromTransferIni()
{
    LoadRig rig;
    // A section with the picture's name holds its place relative to the data folder: [a.jpg] with
    // a.jpg=Images\Scenery\a.jpg puts the file at Images/Scenery/a.jpg. The pictures are not on
    // the panel; they travel with the infoscreen that names them.
    rig.putIni("[DataDir]\r\nDataDir=D:\\Data\\\r\n[a.jpg]\r\na.jpg=Images\\Scenery\\a.jpg\r\n"
               "[Kerst & Nieuwjaar.jpg]\r\nKerst & Nieuwjaar.jpg=Images\\Scenery\\Kerst & Nieuwjaar.jpg\r\n");
    rig.put("Psalmbord.ldi", withImage(".\\Images\\Scenery\\a.jpg"));
    rig.put("a.jpg", "JPEG");
    rig.put("Zang.ldi", withImage(".\\Images\\Scenery\\b.jpg")); // its picture is not in the set
    // The file is on the medium but has no section in the INI, so there is no place to move it to.
    // It stays where it is, and that does not count as a failure.
    rig.put("b.jpg", "B");
    // The store names the picture as an XML reader reads it.
    rig.put("Kerst.ldi", withImage(".\\Images\\Scenery\\Kerst &amp; Nieuwjaar.jpg"));
    rig.put("Kerst & Nieuwjaar.jpg", "KERST");
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel({"Psalmbord.ldi", "Zang.ldi", "Kerst.ldi"})), TransferLoad::Outcome::Loaded);
    QCOMPARE(readFile(rig.data("Images/Scenery/a.jpg")), QByteArray("JPEG"));
    QCOMPARE(readFile(rig.data("Images/Scenery/Kerst & Nieuwjaar.jpg")), QByteArray("KERST"));
    QVERIFY(!QFileInfo::exists(rig.transfer("Kerst & Nieuwjaar.jpg")));
    QVERIFY(!QFileInfo::exists(rig.transfer("a.jpg")));
    QVERIFY(!QFileInfo::exists(rig.data("Images/Scenery/b.jpg")));
    QCOMPARE(readFile(rig.transfer("b.jpg")), QByteArray("B"));
    // The name is noted in the form of the INI, without the ".\" that the infoscreen puts before
    // it.
    QVERIFY(rig.state.handledNames.contains("Images\\Scenery\\a.jpg"));
    QVERIFY(load.failures().isEmpty());
}

#ifdef Q_OS_LINUX
void TestLoad::transferIniWithAHugeLineIsReadOnce()
{
    LoadRig rig;
    // A long comment line, as a damaged or hand-made INI may carry.
    const QByteArray huge = ";" + QByteArray(24 << 20, 'x') + "\r\n";
    // 24 << 20 is 24 MiB, put ahead of the sections so that a reader has to get past it to find a
    // value. Nine items are ticked below, and the INI is needed for their paths, the picture and
    // the media file.
    rig.putIni(huge
               + "[DataDir]\r\nDataDir=D:\\Data\\\r\n[Media]\r\nclip.mp4=clip.mp4\r\n"
                 "[a.jpg]\r\na.jpg=Images\\Scenery\\a.jpg\r\n");
    QStringList ticked;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("Dienst %1.ldw").arg(i);
        rig.put(name, worshipList("D:\\Data\\"));
        ticked << name;
    }
    rig.put("Psalmbord.ldi", withImage(".\\Images\\Scenery\\a.jpg"));
    rig.put("a.jpg", "JPEG");
    rig.put("clip.mp4", "MP4");
    ticked << "Psalmbord.ldi";

    // The system tells each open of the file (with the closes between, so that repeated
    // opens are not merged into one event).
    const int fd = inotify_init1(IN_NONBLOCK);
    QVERIFY(fd >= 0);
    // The watch is set after the INI was written and before the load starts, so that just the
    // opens of the load are counted.
    QVERIFY(inotify_add_watch(fd, QFile::encodeName(rig.transfer("Carrivane.INI")).constData(), IN_OPEN | IN_CLOSE)
            >= 0);
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel(ticked)), TransferLoad::Outcome::Loaded);
    int opens = 0;
    // The bytes are read as inotify_event, so the buffer needs the alignment of that type.
    alignas(inotify_event) char buf[4096];
    // Events differ in length: a header plus len bytes for a name, so the inner loop steps by
    // both. The descriptor does not block, so read gives -1 once the queue is empty and the outer
    // loop ends instead of waiting.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (ssize_t at = 0; at < n;
             at += ssize_t(sizeof(inotify_event) + reinterpret_cast<inotify_event *>(buf + at)->len))
            opens += (reinterpret_cast<inotify_event *>(buf + at)->mask & IN_OPEN) ? 1 : 0;
    ::close(fd);
    QCOMPARE(opens, 1);

    QVERIFY(load.failures().isEmpty());
    const QByteArray here = paths::windowsForm(rig.state.dataFolder).toUtf8();
    for (int i = 0; i < 8; ++i)
        QCOMPARE(readFile(rig.data(QStringLiteral("Admin/WorshipLists/Dienst %1.ldw").arg(i))), worshipList(here));
    QCOMPARE(readFile(rig.data("Images/Scenery/a.jpg")), QByteArray("JPEG"));
    QCOMPARE(readFile(rig.data("Media/clip.mp4")), QByteArray("MP4"));
}
#endif

void TestLoad::traversalInTransferIniIsRefused_data()
{
    // "@" stands for the root of the test tree; the data folder is church/LumedraData.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("picture"); // as the infoscreen names it
    // From church/LumedraData the two steps up lead to the root of the test tree, outside the data
    // folder.
    QTest::newRow("picture path climbs out")
        << QByteArray("[a.jpg]\r\na.jpg=..\\..\\evil.jpg\r\n") << QByteArray(".\\Images\\a.jpg");
    QTest::newRow("picture path is absolute")
        << QByteArray("[a.jpg]\r\na.jpg=@evil.jpg\r\n") << QByteArray(".\\Images\\a.jpg");
    // Here the target is a harmless path and the name is the problem: ".." in the transfer folder
    // would make the stick's own folder the source.
    QTest::newRow("picture name climbs out")
        << QByteArray("[..]\r\n..=Images\\x.jpg\r\n") << QByteArray(".\\Images\\..");
    // From stick/Carrivane this key leads to stick/secret.txt. The test puts a file there, so that
    // a followed key would have something to move. No picture is named in this row.
    QTest::newRow("media key climbs out") << QByteArray("[Media]\r\n..\\secret.txt=x\r\n") << QByteArray();
}

void TestLoad::traversalInTransferIniIsRefused()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, picture);
    LoadRig rig;
    // The absolute path is filled in here because the root of the tree is not known when the rows
    // are made.
    rig.putIni(ini.replace("@", rig.tree.root().toUtf8()));
    rig.put("s.ldi", withImage(picture));
    rig.put("a.jpg", "JPEG");
    writeFile(rig.tree.path("stick/secret.txt"), "SECRET");
    const auto before = snapshot(rig.tree.root());
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel({"s.ldi"})), TransferLoad::Outcome::Loaded);
    // The infoscreen is loaded and nothing else moved anywhere.
    auto after = snapshot(rig.tree.root());
    // The log lies inside the tree and grows with the load, so it is left out of the comparison.
    after.remove("Carrivane.Log");
    auto expected = before;
    // take removes the old place from the map and hands over its content, so that expected differs
    // from before by this one move.
    expected.insert("church/LumedraData/InfoScreens/s.ldi", expected.take("stick/Carrivane/s.ldi"));
    // Compares where the files lie and not what they hold, as a load may adjust the infoscreen
    // itself.
    QCOMPARE(after.keys(), expected.keys());
    int refused = 0;
    // Each line adds 0 or 1, also when both words are in it. One refusal has to leave exactly one
    // such line.
    for (const QString &l : rig.logLines())
        refused += l.contains("refused") || l.contains("skipped");
    QCOMPARE(refused, 1);
}

void TestLoad::mediaOfTheSetMoveWithTheFirstItem()
{
    LoadRig rig;
    // The [Media] section names the films that belong to the set as a whole, apart from what is
    // ticked on the panel.
    rig.putIni("[Media]\r\nintro.mov=intro.mov\r\nclip.mp4=clip.mp4\r\n");
    rig.put("intro.mov", "MOV");
    rig.put("clip.mp4", "MP4");
    rig.put("notes.pdf", "PDF");
    TransferLoad load(rig.ctx(), &rig.view);
    // Two cases in one run. intro.mov is unticked, yet it is moved and not just copied, because
    // [Media] names it. clip.mp4 is both in [Media] and ticked, and it goes along with notes.pdf;
    // when its own turn comes it is no longer on the medium, which may not be reported as a
    // failure.
    QCOMPARE(load.run(rig.panel({"notes.pdf", "clip.mp4"}, {"intro.mov"})), TransferLoad::Outcome::Loaded);
    QCOMPARE(readFile(rig.data("Media/intro.mov")), QByteArray("MOV"));
    QCOMPARE(readFile(rig.data("Media/clip.mp4")), QByteArray("MP4"));
    QCOMPARE(filesIn(rig.transfer()), QStringList{"Carrivane.INI"});
    QVERIFY(load.failures().isEmpty());
}

void TestLoad::stoppedByDropboxStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("Sync in Progress") << 4;
    QTest::newRow("Dropbox not running") << 1;
    QTest::newRow("Sync Problem") << 5;
}

void TestLoad::stoppedByDropboxStatus()
{
    QFETCH(int, status);
    LoadRig rig;
    // With this medium the load asks for the status of the own Dropbox folder before it touches a
    // file.
    rig.state.preferredMedium = 1;
    rig.put("a.ldw");
    QString asked;
    rig.platform.dropboxHandler = [&](const QString &path) {
        asked = path;
        return DropboxQueryResult{true, status, {}};
    };
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel({"a.ldw"})), TransferLoad::Outcome::NotStarted);
    QCOMPARE(asked, rig.tree.path("Dropbox/Carrivane/Anna"));
    QCOMPARE(rig.messages.shown.size(), 1);
    QVERIFY(rig.messages.shown.at(0).text.startsWith("De Dropbox is (nog) niet up2date."));
    // The refusal comes before the first move: the list is still on the medium and its target
    // folder is empty.
    QVERIFY(QFileInfo::exists(rig.transfer("a.ldw")));
    QVERIFY(filesIn(rig.data("Admin/WorshipLists")).isEmpty());
}

#ifdef Q_OS_LINUX
void TestLoad::fullDiskLosesNothing()
{
    LoadRig rig;
    // 3 << 20 is 3 MiB, while the limit set below is 1 MiB. The film cannot be written in full;
    // the list and the text file are small enough to fit.
    const QByteArray film(3 << 20, 'n');
    rig.put("film.mp4", film);
    rig.put("Dienst.ldw", worshipList(rig.state.dataFolder.toUtf8()));
    rig.put("notes.txt", "TXT");
    // Last week's film is in place on the projection PC.
    writeFile(rig.data("Media/film.mp4"), "last week");
    TransferLoad load(rig.ctx(), &rig.view);
    {
        // The limit lasts for this block, so it works on the load and not on the checks after it.
        FileSizeLimit diskNearlyFull(1 << 20);
        QCOMPARE(load.run(rig.panel({"film.mp4", "Dienst.ldw", "notes.txt"})), TransferLoad::Outcome::Incomplete);
    }
    QCOMPARE(readFile(rig.transfer("film.mp4")), film);                      // the only new copy stays
    QCOMPARE(readFile(rig.data("Media/film.mp4")), QByteArray("last week")); // the old one is whole
    QCOMPARE(filesIn(rig.data("Media")), QStringList{"film.mp4"});           // no half copy
    // The film comes first on the panel and fails, and the two files after it are still loaded:
    // one failure does not end the run.
    QVERIFY(QFileInfo::exists(rig.data("Admin/WorshipLists/Dienst.ldw")));
    QCOMPARE(readFile(rig.data("Info/notes.txt")), QByteArray("TXT"));
    QCOMPARE(load.failures(), QStringList{"film.mp4"});
    QCOMPARE(rig.messages.texts(),
             QStringList{"These files could not be loaded:\rfilm.mp4\r\r" + rig.state.texts.loadIncomplete});
    bool logged = false;
    for (const QString &l : rig.logLines())
        logged = logged || l.startsWith("Not loaded: film.mp4 (");
    QVERIFY(logged);
}

void TestLoad::loadWithinOneVolumeRenames()
{
    // Dropbox on the disk of the data folder: the film is renamed, not copied; the list is
    // placed, rewritten and only then taken off the medium.
    LoadRig rig;
    const QByteArray film(3 << 20, 'n');
    rig.put("film.mp4", film);
    rig.put("Dienst.ldw", worshipList("C:\\Oud\\LumedraData\\"));
    rig.putIni("[DataDir]\r\nDataDir=C:\\Oud\\LumedraData\\\r\n");
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(rig.transfer("film.mp4")).constData(), &st), 0);
    // A rename keeps the inode number. A copy would get another one, as the source still exists
    // while the copy is written, so comparing the numbers tells the two apart where equal bytes
    // cannot.
    const ino_t filmInode = st.st_ino;
    files::testing::setRenameWithinVolume(true);
    TransferLoad load(rig.ctx(), &rig.view);
    const auto outcome = load.run(rig.panel({"film.mp4", "Dienst.ldw"}));
    // Turned off before the first check: QCOMPARE leaves the function when it fails, and the
    // switch would then stay on for the tests that follow.
    files::testing::setRenameWithinVolume(false);
    QCOMPARE(outcome, TransferLoad::Outcome::Loaded);
    QVERIFY(load.failures().isEmpty());
    QCOMPARE(::stat(QFile::encodeName(rig.data("Media/film.mp4")).constData(), &st), 0);
    QCOMPARE(st.st_ino, filmInode);
    QCOMPARE(readFile(rig.data("Media/film.mp4")), film);
    QVERIFY(readFile(rig.data("Admin/WorshipLists/Dienst.ldw"))
                .contains(paths::windowsForm(rig.state.dataFolder).toUtf8()));
    QVERIFY(!QFileInfo::exists(rig.transfer("film.mp4")));
    QVERIFY(!QFileInfo::exists(rig.transfer("Dienst.ldw")));
}
#endif

void TestLoad::setNotOnTheDiskStaysOnTheMedium()
{
    LoadRig rig;
    const QStringList names{"Dienst.ldw", "film.mp4", "notes.txt"};
    for (const QString &n : names)
        rig.put(n, "content of " + n.toUtf8());
    TransferLoad load(rig.ctx(), &rig.view);
    {
        // While this object lives, flushing to the disk fails. A copy can then look complete and
        // still not be known to have reached the disk, so the load may not remove its source.
        FlushesFail diskGone;
        QCOMPARE(load.run(rig.panel(names)), TransferLoad::Outcome::Incomplete);
    }
    // Nothing was known to be safe on the disk, so nothing left the medium.
    for (const QString &n : names)
        QCOMPARE(readFile(rig.transfer(n)), "content of " + n.toUtf8());
    // All three are named, in the order of the panel.
    QCOMPARE(load.failures(), names);
    QCOMPARE(rig.messages.texts(), QStringList{"These files could not be loaded:\r" + names.join(u'\r') + "\r\r"
                                               + rig.state.texts.loadIncomplete});
    // The log has to give the reason for each of the three files, not one line for the whole run.
    int logged = 0;
    for (const QString &l : rig.logLines())
        logged += l.startsWith("Not loaded: ") && l.contains("cannot flush");
    QCOMPARE(logged, names.size());
}

void TestLoad::emptyPanelStartsNothing()
{
    LoadRig rig;
    TransferLoad load(rig.ctx(), &rig.view);
    // This is not the same as NotStarted: there is nothing to tell the user, so no message appears
    // and the view stays as it is.
    QCOMPARE(load.run(MediumItems{}), TransferLoad::Outcome::NothingToDo);
    QVERIFY(rig.messages.shown.isEmpty());
    QCOMPARE(rig.view.restoreShown, 0);
}

void TestLoad::removeDuplicates_data()
{
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("out");
    // Five names become three. b.ldw is there twice, and A.ldi and a.LDI differ in case alone; the
    // spelling A.ldi, which came first, is the one that stays.
    QTest::newRow("sorted, case folded") << QStringList{"b.ldw", "A.ldi", "a.LDI", "c.pdf", "b.ldw"}
                                         << QStringList{"A.ldi", "b.ldw", "c.pdf"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void TestLoad::removeDuplicates()
{
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    // The list is changed in place, so in is compared after the call.
    TransferLoad::RemoveDuplicates(in);
    QCOMPARE(in, out);
}

void TestLoad::vanishedSourceIsAFailure_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<TransferLoad::Outcome>("outcome");
    // The outcome follows the answer and not the failures: with Yes the load counts as Loaded
    // although three of the four files are missing.
    QTest::newRow("start anyway") << MsgAnswer::Yes << TransferLoad::Outcome::Loaded;
    QTest::newRow("do not start") << MsgAnswer::No << TransferLoad::Outcome::Incomplete;
}

void TestLoad::vanishedSourceIsAFailure()
{
    QFETCH(MsgAnswer, answer);
    QFETCH(TransferLoad::Outcome, outcome);
    LoadRig rig;
    // The files take different routes, and d.jpg would merely be copied. A source that has gone
    // has to be reported in all of these cases.
    const QStringList names{"a.ldw", "b.mp4", "c.pdf", "d.jpg"};
    for (const QString &n : names)
        rig.put(n, "content of " + n.toUtf8());
    // The stick is pulled once the first file is in place.
    bool pulled = false;
    // Runs whenever the load lets the window handle its events. The first file in the data folder
    // is the signal, and the flag makes sure that the files are removed once.
    rig.messages.onProcessEvents = [&] {
        if (!pulled && QFileInfo::exists(rig.data("Admin/WorshipLists/a.ldw"))) {
            pulled = true;
            for (const QString &n : names.mid(1))
                QFile::remove(rig.transfer(n));
        }
    };
    // The answer of the row goes to the question about files not loaded; other messages, such as
    // the one about the start, get OK.
    rig.messages.answerFor = [&](const QString &text) {
        return text.startsWith(rig.state.texts.notLoaded) ? answer : MsgAnswer::OK;
    };
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel(names)), outcome);

    QCOMPARE(load.failures(), names.mid(1));
    const QString gone = " (" + rig.state.texts.reasonGone + ")";
    // join puts the reason and a line break between the names, and the last name gets its reason
    // from the gone that follows. The result reads b.mp4 (reason), c.pdf (reason), d.jpg (reason),
    // each on its own line.
    QStringList expected{rig.state.texts.notLoaded + "\r" + names.mid(1).join(gone + "\r") + gone + "\r\r"
                         + rig.state.texts.loadIncomplete};
    // The start is announced after Yes; after No the question is the one message.
    if (answer == MsgAnswer::Yes)
        expected << "Lumidra wil automatically started!";
    QCOMPARE(rig.messages.texts(), expected);
    QCOMPARE(rig.messages.shown.first().buttons, MsgButtons::YesNo);
}

#ifdef Q_OS_LINUX
void TestLoad::nothingReadThroughLinks_data()
{
    QTest::addColumn<QString>("link"); // what on the stick is a link to the home folder
    QTest::newRow("[Media] key") << "key";
    QTest::newRow("ticked file") << "file";
    QTest::newRow("transfer folder") << "folder";
}

void TestLoad::nothingReadThroughLinks()
{
    QFETCH(QString, link);
    LoadRig rig;
    const QString home = rig.tree.mkdir("home/user");
    rig.tree.write("home/user/id_rsa.mov", "KEY");
    rig.tree.write("home/user/notes.txt", "NOTES");
    const auto before = snapshot(home);
    QStringList ticked{"a.ldw"};
    // The link takes the place of the whole transfer folder, so nothing is put on the stick in
    // this row. The ticked name exists in the home folder, where a followed link would find it.
    if (link == "folder") {
        QVERIFY(QFile::link(paths::withoutTrailingSeparator(home), rig.root() + "Carrivane"));
        ticked = {"notes.txt"};
    } else {
        rig.put("a.ldw", "list");
        // In the "file" row nothing on the stick has this name. The check of the failures below
        // expects notes.txt alone, so a [Media] key without a file is passed over silently.
        rig.putIni("[Media]\r\nid_rsa.mov=id_rsa.mov\r\n");
        if (link == "key") {
            QVERIFY(QFile::link(home + "id_rsa.mov", rig.transfer("id_rsa.mov")));
        } else {
            QVERIFY(QFile::link(home + "notes.txt", rig.transfer("notes.txt")));
            ticked << "notes.txt";
        }
    }
    TransferLoad load(rig.ctx(), &rig.view);
    const TransferLoad::Outcome outcome = load.run(rig.panel(ticked));

    // A load moves files, so following a link could take them out of the home folder as well as
    // bring them into the data folder. Both sides are checked.
    QCOMPARE(snapshot(home), before);
    QVERIFY(!QFileInfo::exists(rig.data("Media/id_rsa.mov")));
    QVERIFY(!QFileInfo::exists(rig.data("Info/notes.txt")));
    const QString name = link == "folder" ? "Carrivane" : link == "key" ? "id_rsa.mov" : "notes.txt";
    QCOMPARE(load.failures(), QStringList{name});
    QVERIFY(rig.messages.texts().first().startsWith(rig.state.texts.notLoaded + "\r" + name));
    // A linked transfer folder stops the load before it begins. A single linked file is refused
    // and named, and the load then ends as Incomplete.
    QCOMPARE(outcome, link == "folder" ? TransferLoad::Outcome::NotStarted : TransferLoad::Outcome::Incomplete);
}
#endif

void TestLoad::setThatCannotFitIsRefusedFirst_data()
{
    QTest::addColumn<bool>("realVolume");
    // film.mp4 has 300 x 1024 = 307200 bytes and a.ldw has 4. The largest file alone is 300 KB;
    // the two together are 307204 bytes, which is rounded up to 301 KB.
    QTest::addColumn<QString>("needed");
    // On the stick's own volume each move gives its space back before the next: the
    // largest file must fit. On another volume the whole set must.
    QTest::newRow("reported free space, same volume") << false << "300 KB";
#ifdef Q_OS_LINUX
    // Linux only: mounts a small volume.
    QTest::newRow("small volume of its own") << true << "301 KB";
#endif
}

void TestLoad::setThatCannotFitIsRefusedFirst()
{
    QFETCH(bool, realVolume);
    QFETCH(QString, needed);
    LoadRig rig;
    Platform *platform = &rig.platform;
#ifdef Q_OS_LINUX
    // Declared outside the if, so that the volume and its platform outlive the load that uses
    // them, and optional, so that they are made just for the row that needs them.
    std::optional<test::ScratchVolume> volume;
    std::optional<LinuxPlatform> linux;
    if (realVolume) {
        volume.emplace(256 * 1024);
        if (!volume->isValid())
            QSKIP("cannot mount a small volume here (needs root or the right to mount)");
        // The data folder is moved to a volume of 256 KB, too small for the 300 KB film. This has
        // to happen before the load is built.
        rig.state.dataFolder = volume->root();
        platform = &linux.emplace(LinuxPlatformConfig{});
    }
#endif
    // The fake drive reports 200 KB free. That is enough for a.ldw but not for the film, so a load
    // that checked file by file could still have moved the list.
    if (!realVolume)
        rig.platform.drives.insert(rig.state.dataFolder, FakePlatform::Drive{false, true, 200 * 1024});
    rig.put("film.mp4", QByteArray(300 * 1024, 'f'));
    rig.put("a.ldw", "list");
    const auto before = snapshot(rig.transfer());
    // The context is put together by hand because the platform may be the real one here, while the
    // rest comes from the rig.
    TransferLoad load(TransferContext{rig.state, *platform, rig.messages, rig.clock, rig.log}, &rig.view);
    QCOMPARE(load.run(rig.panel({"film.mp4", "a.ldw"})), TransferLoad::Outcome::NotStarted);
    QCOMPARE(rig.messages.shown.size(), 1);
    QVERIFY2(rig.messages.shown.first().text.contains(needed + " needed"), qPrintable(rig.messages.shown.first().text));
    QCOMPARE(snapshot(rig.transfer()), before); // nothing taken off the stick
    QVERIFY(!QFileInfo::exists(rig.data("Admin/WorshipLists/a.ldw")));
}

void TestLoad::unreadableTransferIniIsLogged()
{
    LoadRig rig;
    rig.put("a.ldw", worshipList("C:\\Data\\"));
    // The name exists but cannot be opened as a file, which is a different case from an INI that
    // is not there.
    QVERIFY(QDir().mkpath(rig.transfer("Carrivane.INI"))); // a folder where the file should be
    TransferLoad load(rig.ctx(), &rig.view);
    // A damaged INI does not hold up the load: the list still arrives, and the log tells why the
    // INI was not used.
    QCOMPARE(load.run(rig.panel({"a.ldw"})), TransferLoad::Outcome::Loaded);
    QVERIFY(rig.logLines().contains("Transfer INI not read: cannot read " + rig.transfer("Carrivane.INI")));
}

void TestLoad::settingsChangedDuringTheLoadMoveNothing()
{
    // The settings dialog can be closed while the window runs its events during a load.
    LoadRig rig;
    // A copy of the path, because the rig's state changes during the load and rig.data() would
    // then look in the other folder. For the same reason the checks below build the stick's path
    // from the root of the tree.
    const QString startedWith = rig.state.dataFolder;
    const QString otherFolder = rig.tree.mkdir(QStringLiteral("elsewhere/LumedraData"));
    const QStringList names{"a.ldw", "b.ldi", "c.mp4", "d.pdf", "e.pptx"};
    for (const QString &name : names)
        rig.put(name, "bytes of " + name.toUtf8());
    rig.changeSettingsWhileRunning(otherFolder, rig.tree.mkdir(QStringLiteral("other stick")));
    TransferLoad load(rig.ctx(), &rig.view);
    QCOMPARE(load.run(rig.panel(names)), TransferLoad::Outcome::Loaded);
    // Guards the test itself: if the settings had not changed during the load, the checks below
    // would show nothing.
    QVERIFY(rig.settingsChanged);
    QVERIFY(load.failures().isEmpty());
    for (const QString &name : names)
        QVERIFY2(!QFileInfo::exists(paths::join(rig.tree.root(), "stick/Carrivane/" + name)), qPrintable(name));
    QCOMPARE(readFile(paths::join(startedWith, "Admin/WorshipLists/a.ldw")), "bytes of a.ldw");
    QCOMPARE(readFile(paths::join(startedWith, "InfoScreens/b.ldi")), "bytes of b.ldi");
    QCOMPARE(readFile(paths::join(startedWith, "Media/c.mp4")), "bytes of c.mp4");
    QCOMPARE(readFile(paths::join(startedWith, "Info/d.pdf")), "bytes of d.pdf");
    QCOMPARE(readFile(paths::join(startedWith, "Powerpoint/e.pptx")), "bytes of e.pptx");
    // No file may have gone to the new folder, not even those handled after the change: a load
    // keeps to the folders it started with.
    QCOMPARE(snapshot(otherFolder), (QMap<QString, QByteArray>{}));
}

void TestLoad::pulledStickNamesEveryFileNotLoaded()
{
    // 32 MiB leaves ample room for the eight files of 1 MiB that are put on it.
    test::ScratchVolume stick(32 * 1024 * 1024);
    if (!stick.isValid())
        QSKIP("cannot mount a volume for the stick here (needs root or the right to mount)");
    LoadRig rig;
    // Set before the files are put, so that they land on the volume that will be pulled.
    rig.state.chosenDriveRoot = stick.root();
    QStringList names;
    QMap<QString, QByteArray> content;
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("clip%1.mp4").arg(i);
        // Each file is filled with a letter of its own, a to h, so that one file in the place of
        // another would be noticed.
        content.insert(name, QByteArray(1024 * 1024, char('a' + i)));
        rig.put(name, content.value(name));
        names << name;
    }
    rig.messages.fallback = MsgAnswer::No; // do not start the presentation program
    // Half of the 8 MiB in the set, so that the stick goes while the load is under way and not
    // before or after it.
    stick.pullAfter(4 * 1024 * 1024);
    TransferLoad load(rig.ctx(), &rig.view);
    // clip0 to clip6 are ticked, and clip7 is left unticked so that the copying route is covered
    // as well.
    const auto outcome = load.run(rig.panel(names.mid(0, 7), names.mid(7)));
    // Without this check the test could pass on a load that had finished before the stick was
    // pulled.
    QVERIFY(stick.pulled());
    QCOMPARE(outcome, TransferLoad::Outcome::Incomplete);

    // Each file is in the data folder, or named as a failure and still on the stick; the
    // unticked one goes to the media folder as a copy.
    const auto onStick = stick.survivors();
    for (const QString &name : std::as_const(names)) {
        // The full content is compared, so a file cut off halfway does not count as arrived.
        const bool arrived = readFile(rig.data("Media/" + name)) == content.value(name);
        QVERIFY2(arrived || load.failures().contains(name), qPrintable(name));
        if (!arrived)
            QVERIFY2(onStick.value("Carrivane/" + name) == content.value(name), qPrintable(name));
    }
}

// The macro needs no more than the class declaration, so the last test and its helper can be
// defined after it.
QTEST_GUILESS_MAIN(TestLoad)
namespace {
// Ends the run at one change, as a killed program ends.
struct StopAt final : files::testing::FaultInjector {
    // Changes are counted from 1: StopAt(1) stops at the very first change, and StopAt(3) lets two
    // pass and stops at the third.
    explicit StopAt(int change) : at(change) {}
    files::testing::Fault before(files::Change, const QString &) override
    {
        return ++seen == at ? files::testing::Fault::stop() : files::testing::Fault::pass();
    }
    int at;
    // Atomic, so that the count also holds if changes are reported from more than one thread.
    std::atomic<int> seen{0};
};
} // namespace

void TestLoad::killedLoadLeavesNothingHalfDone_data()
{
    QTest::addColumn<bool>("renames");
    QTest::newRow("from a stick") << false;
    QTest::newRow("from the Dropbox on the data folder's disk") << true;
}

// Killed at each change in turn, started again, and the medium loaded once more: no picture
// stays behind on the medium, and no list or infoscreen keeps the storing PC's folders.
void TestLoad::killedLoadLeavesNothingHalfDone()
{
    QFETCH(bool, renames);
    // The number of changes in a load is not known beforehand, so the loop has no upper bound. It
    // ends with the first round in which stopAt lies beyond the last change: if a load made five
    // changes, rounds 1 to 5 would be killed and round 6 would run through.
    for (int stopAt = 1;; ++stopAt) {
        LoadRig rig;
        rig.putIni("[DataDir]\r\nDataDir=D:\\Data\\\r\n[a.jpg]\r\na.jpg=Images\\InfoscreenImages\\a.jpg\r\n");
        rig.put("Welkom.ldi", withImage(".\\Images\\InfoscreenImages\\a.jpg"));
        rig.put("a.jpg", "JPEG");
        rig.put("Dienst.ldw", worshipList("D:\\Data\\"));
        // a.jpg is left out on purpose: it belongs to Welkom.ldi and has to come along with it,
        // also when the kill falls between the two.
        const QStringList set{"Dienst.ldw", "Welkom.ldi"};
        files::testing::setRenameWithinVolume(renames);
        StopAt faults(stopAt);
        bool killed = false;
        {
            // The faults end with this block, so that the second load runs undisturbed. Whether
            // the run was stopped is read before that.
            files::testing::InjectFaults inject(&faults);
            TransferLoad load(rig.ctx());
            load.run(rig.panel(set));
            killed = files::testing::stopped();
        }
        QStringList left;
        // The panel of the second start shows what is still on the medium. Ticking a name that was
        // already taken off would make it a vanished source.
        for (const QString &name : set)
            if (QFileInfo::exists(rig.transfer(name)))
                left << name;
        // A new object stands for the restarted program: nothing that the first load held in
        // memory is passed on. When nothing is left it gets an empty panel, and the checks below
        // have to hold then too.
        TransferLoad again(rig.ctx());
        again.run(rig.panel(left));
        // Turned off before the checks, since a failing QVERIFY2 leaves the function and would
        // keep the switch on for later tests.
        files::testing::setRenameWithinVolume(false);
        const QString at = QStringLiteral("killed at change %1").arg(stopAt);
        QVERIFY2(readFile(rig.data("Images/InfoscreenImages/a.jpg")) == "JPEG", qPrintable(at));
        QVERIFY2(!QFileInfo::exists(rig.transfer("a.jpg")), qPrintable(at));
        const QByteArray here = paths::windowsForm(rig.state.dataFolder).toUtf8();
        for (const char *placed : {"InfoScreens/Welkom.ldi", "Admin/WorshipLists/Dienst.ldw"}) {
            const QByteArray bytes = readFile(rig.data(placed));
            const QString what = at + QStringLiteral(": ") + QLatin1String(placed);
            // Both halves are needed: a list adjusted in part would hold the new folder and still
            // have the old one somewhere.
            QVERIFY2(bytes.contains(here) && !bytes.contains("D:\\Data\\"), qPrintable(what));
            QVERIFY2(xmlProblem(bytes).isEmpty(), qPrintable(what));
        }
        // Comes after the checks, so that the round that was not killed is checked as well.
        if (!killed)
            break;
    }
}

#include "tst_load.moc"
