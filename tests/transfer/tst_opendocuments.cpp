/*
 * Qt Test cases for `OpenDocuments`, run against a throwaway data folder and Dropbox tree. A test
 * fills the service folder, passes a list of names through `OpenRig::run`, and then compares the
 * files placed, the paths opened, the messages shown and the returned result. `run` calls
 * `prepare()` first, which may ask questions, and goes on to the copying when that returns true.
 * The application state in the rig carries the settings and the list of handled names into the
 * command and back out.
 */
#include "transfer/OpenDocuments.h"

#include "TransferRig.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "support/PathCompare.h"
#include "support/XmlCheck.h"

#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

// Lets `MsgAnswer` be a test data column, which travels through `QVariant`. It stands outside any
// namespace and names the type in full, as the macro requires.
Q_DECLARE_METATYPE(carrivane::MsgAnswer)

namespace {

// A projection PC whose Dropbox holds a service folder prepared by the team.
struct OpenRig : Rig {
    // The service folder that `put` writes to and `run` reads from. The linked-folder case points
    // it at a link halfway through, so read it afresh rather than keeping a copy.
    QString shown;
    // Counts calls of the first callback given to the command. It is 1 after a completed run, even
    // one with an empty folder.
    int panelRefreshes = 0;
    // Counts calls of the second callback, which is expected when old files were archived and not
    // otherwise.
    int fullRefreshes = 0;
    bool stopped = false; // the user chose to wait for the Dropbox

    OpenRig() : Rig(QStringLiteral("church/LumedraData"))
    {
        shown = tree.mkdir(QStringLiteral("Dropbox/Coming Sundays/2013-06-16"));
        // With this set the cleanup question is not asked, so a test sees its own messages alone
        // unless it clears the flag.
        state.cleanupRecent = true;
        // Without ScreenMonkey a show file counts as a loose file; a test that wants it opened
        // puts a version text here.
        state.screenMonkeyVersion = QStringLiteral("Not installed.");
    }

    void put(const QString &name, const QByteArray &bytes = "content") { writeFile(paths::join(shown, name), bytes); }

    // The list beside the calendar: the folder's files, as named, after its folders.
    OpenDocuments::Result run(const QStringList &names)
    {
        // The callbacks capture the rig, which outlives this local command.
        OpenDocuments command(
            ctx(), [this] { ++panelRefreshes; }, [this] { ++fullRefreshes; });
        // `run` of the command must follow a `prepare()` that returned true. After a refusal an
        // empty result comes back, so tests look at `stopped` to tell that from a run that found
        // nothing.
        stopped = !command.prepare();
        if (stopped)
            return {};
        // The first entry is a folder line, not a file name. It is in the list of every run, so
        // each test also shows that such a line is neither copied, counted nor reported as a
        // failure.
        return command.run(shown, QStringList{QStringLiteral("  Folder: 1e dienst")} + names);
    }

    // Where a file of the data folder really is, as the shell is asked to open it.
    QString real(const QString &relative) const { return QFileInfo(paths::resolve(data(relative))).absoluteFilePath(); }
    // Builds the report line expected for one copied file, ending in a carriage return. The folder
    // is put in as spelled by the caller, and the report is compared exactly, so "media" and
    // "Media" are not interchangeable here.
    QString copiedLine(const QString &name, const QString &folder) const
    {
        return name + state.texts.copiedTo + paths::join(state.dataFolder, folder) + u'\r';
    }
};

// Returns the background value of an infoscreen, still as XML text: what stands between "61=" and
// "&gt;62=". The 3 steps over "61=" itself, so "61=x.jpg&gt;62=" gives "x.jpg".
QByteArray pictureIn(const QByteArray &ldi)
{
    const qsizetype at = ldi.indexOf("61=") + 3;
    return ldi.mid(at, ldi.indexOf("&gt;62=") - at);
}

} // namespace

class TestOpenDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mixedServiceFolder();
    void eachKindOfFile_data();
    void eachKindOfFile();
    void infoscreenPicture_data();
    void infoscreenPicture();
    void pictureNamedWithAmpersand();
    void emptyFolder();
    void handledListSharedWithLoad();
    void questionsBeforeCopying_data();
    void questionsBeforeCopying();
    void namesInTheReport_data();
    void namesInTheReport();
    void loosePictureKeepsABackground();
    void namesFromTheSharedFolderStayInside_data();
    void namesFromTheSharedFolderStayInside();
    void failedCopyIsNotReportedAsCopied();
};

// Runs one file of nearly every kind together, because the stages affect each other: the
// infoscreen claims its picture before the loose files are gathered, which leaves the clip as the
// one loose file out of six names.
void TestOpenDocuments::mixedServiceFolder()
{
    OpenRig rig;
    const QString ldi = QStringLiteral("2013-06-16  09_00  uur.ldi");
    rig.put("orde.docx", "order of service");
    rig.put("notes.txt", "notes");
    rig.put("slides.pptx", "slides");
    rig.put(ldi, withImage("C:\\Users\\x\\Pictures\\achtergrond.jpg"));
    rig.put("achtergrond.jpg", "picture");
    rig.put("clip.mp4", "clip");

    const auto r = rig.run({ldi, "achtergrond.jpg", "clip.mp4", "notes.txt", "orde.docx", "slides.pptx"});

    QCOMPARE(readFile(rig.data("info/orde.docx")), QByteArray("order of service"));
    QCOMPARE(readFile(rig.data("info/notes.txt")), QByteArray("notes"));
    // Both documents are opened from their copies in the info folder, in the order of the list.
    QCOMPARE(rig.platform.opened, (QStringList{rig.real("info/notes.txt"), rig.real("info/orde.docx")}));
    QCOMPARE(readFile(rig.data("powerpoint/slides.pptx")), QByteArray("slides"));
    QCOMPARE(readFile(rig.data("infoscreens/" + ldi)), withImage(".\\images\\InfoscreenImages\\achtergrond.jpg"));
    QCOMPARE(readFile(rig.data("images/InfoscreenImages/achtergrond.jpg")), QByteArray("picture"));
    // The picture is absent here because it went along with its infoscreen.
    QCOMPARE(filesIn(rig.data("Media")), QStringList{"clip.mp4"});
    QCOMPARE(r.documents, 2);
    QCOMPARE(r.looseFiles, 1);
    QVERIFY(r.failures.isEmpty());
    // The team's folder is read, never changed.
    QCOMPARE(filesIn(rig.shown).size(), 6);

    // Infoscreens come first, then PowerPoint files, then the "!!!!" line that sets off the loose
    // files. The two opened documents get no line, and neither does the picture.
    const QString report = rig.copiedLine(ldi, "infoscreens") + rig.copiedLine("slides.pptx", "powerpoint") + "!!!!\r"
                           + rig.copiedLine("clip.mp4", "media");
    QCOMPARE(r.report, report);
    QCOMPARE(rig.messages.texts(), (QStringList{report, OpenDocuments::looseFilesWarning(1)}));
    QVERIFY(rig.messages.texts().last().contains(" er 1 bestanden in de MEDIA folder"));
    QCOMPARE(rig.panelRefreshes, 1);
    QVERIFY(rig.logLines().contains("Loaded documents from the Dropbox (" + rig.shown + ")"));
}

// One row per kind of file, each run alone. Extensions are in mixed case to show that the sorting
// ignores it, while the copy keeps the name as written. The folders in `targets` must be spelled
// as in the loop of the test, since the two lists are compared as plain strings.
void TestOpenDocuments::eachKindOfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("screenMonkey");
    QTest::addColumn<QStringList>("targets"); // relative to the data folder
    QTest::addColumn<QString>("opened");      // "shown", a path in the data folder, or none
    QTest::addColumn<bool>("loose");
    const QString none;
    // A .doc is copied to info like the others, but the file opened is the one in the shown
    // folder. The link test relies on this difference.
    QTest::newRow(".DOC from the shown folder")
        << "orde.DOC" << false << QStringList{"info/orde.DOC"} << "shown" << false;
    QTest::newRow(".DOCX from its copy") << "orde.DOCX" << false << QStringList{"info/orde.DOCX"} << "info/orde.DOCX"
                                         << false;
    QTest::newRow("pdf") << "lezing.Pdf" << false << QStringList{"info/lezing.Pdf"} << "info/lezing.Pdf" << false;
    // Office's own lock files of open documents are nobody's material.
    QTest::newRow("Word lock file") << "~$orde.docx" << false << QStringList{} << none << false;
    QTest::newRow("PowerPoint lock file") << "~$slides.pptx" << false << QStringList{} << none << false;
    // One tilde without the dollar sign is not taken for a lock file, and the name is not treated
    // as a document either, so it ends up among the loose files.
    QTest::newRow("old Word lock file") << "~orde.doc" << false << QStringList{"Media/~orde.doc"} << none << true;
    QTest::newRow("show file with ScreenMonkey")
        << "show.smx" << true << QStringList{"Media/show.smx"} << "Media/show.smx" << false;
    QTest::newRow("show file without ScreenMonkey")
        << "show.SMZ" << false << QStringList{"Media/show.SMZ"} << none << true;
    // A loose picture is placed twice, in the media folder and among the infoscreen pictures, yet
    // it counts as one loose file.
    QTest::newRow("loose picture") << "photo.png" << false
                                   << QStringList{"Media/photo.png", "Images/InfoscreenImages/photo.png"} << none
                                   << true;
    QTest::newRow("jpg without infoscreen")
        << "extra.JPG" << false << QStringList{"Media/extra.JPG", "Images/InfoscreenImages/extra.JPG"} << none << true;
    QTest::newRow("loose video") << "clip.mp4" << false << QStringList{"Media/clip.mp4"} << none << true;
    QTest::newRow("worship list") << "dienst.ldw" << false << QStringList{"Admin/WorshipLists/dienst.ldw"} << none
                                  << false;
    QTest::newRow("exported song") << "psalm.XML" << false << QStringList{"Documents/psalm.XML"} << none << false;
    QTest::newRow("old PowerPoint") << "slides.ppt" << false << QStringList{"Powerpoint/slides.ppt"} << none << false;
}

void TestOpenDocuments::eachKindOfFile()
{
    QFETCH(QString, name);
    QFETCH(bool, screenMonkey);
    QFETCH(QStringList, targets);
    QFETCH(QString, opened);
    QFETCH(bool, loose);
    OpenRig rig;
    if (screenMonkey)
        rig.state.screenMonkeyVersion = QStringLiteral("Version: 2.1.0.5");
    rig.put(name, "bytes of " + name.toUtf8());

    const auto r = rig.run({name});

    // Gathers what landed in all the target folders, not just the expected one, so a file that is
    // also copied to a wrong folder fails the row.
    QStringList placed;
    for (const char *folder :
         {"info", "Media", "Powerpoint", "InfoScreens", "Admin/WorshipLists", "Documents", "Images/InfoscreenImages"})
        for (const QString &f : filesIn(rig.data(QLatin1String(folder))))
            placed << QLatin1String(folder) + u'/' + f;
    placed.sort();
    targets.sort();
    QCOMPARE(placed, targets);
    for (const QString &t : targets)
        QCOMPARE(readFile(rig.data(t)), "bytes of " + name.toUtf8());
    // "shown" stands for the file in the Dropbox folder; any other text is a path in the data
    // folder, and an empty one means nothing is opened.
    const QStringList expectOpened = opened.isEmpty()    ? QStringList{}
                                     : opened == "shown" ? QStringList{paths::join(rig.shown, name)}
                                                         : QStringList{rig.real(opened)};
    QCOMPARE_PATHS(rig.platform.opened, expectOpened);
    QCOMPARE(r.looseFiles, loose ? 1 : 0);
    // With a single file per row, a loose file leaves nothing to report before it, so its
    // separator opens the report.
    QCOMPARE(r.report.startsWith("!!!!\r"), loose);
    QCOMPARE(rig.messages.texts().contains(OpenDocuments::looseFilesWarning(1)), loose);
    // The "no documents" message depends on whether anything was opened, not on whether anything
    // was copied: a worship list is placed and the message still appears, while an opened show
    // file suppresses it.
    QCOMPARE(rig.messages.texts().contains(rig.state.texts.noDocumentsToView), expectOpened.isEmpty());
}

void TestOpenDocuments::infoscreenPicture_data()
{
    QTest::addColumn<QByteArray>("ldi");
    QTest::addColumn<bool>("pictureInFolder");
    QTest::addColumn<QByteArray>("expected"); // the infoscreen as placed; empty: unchanged
    QTest::addColumn<QStringList>("failures");
    const QByteArray placedRef = ".\\images\\InfoscreenImages\\x.jpg";
    QTest::newRow("already in place") << withImage(placedRef) << true << QByteArray() << QStringList{};
    // The reference is already right, so the file stays byte for byte the same, but the picture is
    // still looked for in the service folder and its absence is reported.
    QTest::newRow("already in place, picture elsewhere")
        << withImage(placedRef) << false << QByteArray() << QStringList{"x.jpg"};
    // The same folder in another spelling is still rewritten, to the one fixed form.
    QTest::newRow("other letter case") << withImage(".\\Images\\infoscreenimages\\x.jpg") << true
                                       << withImage(placedRef) << QStringList{};
    QTest::newRow("scenery of the data folder")
        << withImage(".\\Images\\Scenery\\x.jpg") << true << withImage(placedRef) << QStringList{};
    QTest::newRow("no picture") << infoscreen("6=1&gt;55=1&gt;") << false << QByteArray() << QStringList{};
    // Only the background value changes; other bytes and the same path written elsewhere stay
    // as they are.
    QByteArray foreign = withImage("C:\\Users\\J\xC3\xB6rg\\Bilder\\x.jpg");
    // Puts the same path, with "USERS" in capitals, in the title. Replacing the path wherever it
    // occurs, with or without regard to case, would damage this text.
    foreign.replace("Zondag", "Z\xC3\xBCndag C:\\USERS\\J\xC3\xB6rg\\Bilder\\x.jpg");
    QByteArray rewritten = withImage(placedRef);
    rewritten.replace("Zondag", "Z\xC3\xBCndag C:\\USERS\\J\xC3\xB6rg\\Bilder\\x.jpg");
    QTest::newRow("bytes outside the reference kept") << foreign << true << rewritten << QStringList{};
    // A picture named like a tag: the tags stay.
    QTest::newRow("picture named Item") << withImage("Item") << false << withImage(".\\images\\InfoscreenImages\\Item")
                                        << QStringList{"Item"};
    // The title equals the whole background value, so a search for the value alone would hit the
    // title too. The change has to be tied to the place of the background.
    QByteArray titled = withImage("x.jpg");
    titled.replace("Zondag", "x.jpg");
    QByteArray titledPlaced = withImage(placedRef);
    titledPlaced.replace("Zondag", "x.jpg");
    QTest::newRow("picture name as a title") << titled << true << titledPlaced << QStringList{};
    // Not the UTF-8 it declares: copied as it is, not rewritten, and named.
    QByteArray notUtf8 = withImage("C:\\Users\\J\xC3\xB6rg\\Bilder\\x.jpg");
    notUtf8.replace("Zondag", "Z\xFC"
                              "ndag");
    QTest::newRow("not UTF-8: not rewritten") << notUtf8 << true << QByteArray() << QStringList{"screen.ldi"};
}

void TestOpenDocuments::infoscreenPicture()
{
    QFETCH(QByteArray, ldi);
    QFETCH(bool, pictureInFolder);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, failures);
    OpenRig rig;
    rig.put("screen.ldi", ldi);
    QStringList entries{"screen.ldi"};
    if (pictureInFolder) {
        // Stored with a capital X while the rows refer to "x.jpg", so the picture has to be found
        // regardless of letter case.
        rig.put("X.jpg", "picture");
        entries << "X.jpg";
    }

    const auto r = rig.run(entries);

    QCOMPARE(readFile(rig.data("InfoScreens/screen.ldi")), expected.isEmpty() ? ldi : expected);
    // The placed bytes equal `expected` by now, so this checks that the rewritten infoscreen is
    // still well-formed XML.
    if (!expected.isEmpty())
        QCOMPARE(xmlProblem(expected), QString());
    QCOMPARE(r.failures, failures);
    const bool hasPicture = !pictureIn(ldi).isEmpty();
    QCOMPARE(files::isFile(rig.data("Images/InfoscreenImages/x.jpg")), hasPicture && pictureInFolder);
    // The picture goes with its infoscreen, not into the media folder.
    QCOMPARE(filesIn(rig.data("Media")).isEmpty(), hasPicture || !pictureInFolder);
    QVERIFY(filesIn(rig.data("InfoScreens")) == QStringList{"screen.ldi"}); // no temporary left over
}

// The picture is looked for under the name an XML reader reads ("&amp;" is "&"), and the
// reference written in its place is XML text again.
void TestOpenDocuments::pictureNamedWithAmpersand()
{
    OpenRig rig;
    rig.put("screen.ldi", withImage("C:\\Users\\J\\Kerst &amp; Nieuwjaar.jpg"));
    rig.put("Kerst & Nieuwjaar.jpg", "picture");
    const auto r = rig.run({"screen.ldi", "Kerst & Nieuwjaar.jpg"});
    QCOMPARE(r.failures, QStringList());
    QCOMPARE(readFile(rig.data("Images/InfoscreenImages/Kerst & Nieuwjaar.jpg")), QByteArray("picture"));
    const QByteArray placed = readFile(rig.data("InfoScreens/screen.ldi"));
    QCOMPARE(placed, withImage(".\\images\\InfoscreenImages\\Kerst &amp; Nieuwjaar.jpg"));
    QCOMPARE(xmlProblem(placed), QString());
    QVERIFY(filesIn(rig.data("Media")).isEmpty()); // it went with its infoscreen
}

// Nothing to do is still a full run: both messages appear, the panel is refreshed once and the
// folder for infoscreen pictures exists afterwards.
void TestOpenDocuments::emptyFolder()
{
    OpenRig rig;
    const auto r = rig.run({});
    QCOMPARE(rig.messages.texts(), (QStringList{rig.state.texts.noDocumentsToView,
                                                "Er zijn geen losse bestanden naar de Lumidra folders gekopieerd."}));
    QCOMPARE(r.documents, 0);
    QCOMPARE(r.looseFiles, 0);
    QCOMPARE(rig.panelRefreshes, 1);
    QVERIFY(files::isDir(rig.data("images/InfoscreenImages")));
}

// The handled list decides what the loose-file stage passes over. Of five names, two were handled
// before and the infoscreen and its picture are handled in this run, which leaves song.mp3.
void TestOpenDocuments::handledListSharedWithLoad()
{
    OpenRig rig;
    // Names an earlier load placed count as handled, whatever their letter case.
    rig.state.handledNames = {"CLIP.mp4", "slides.pptx"};
    rig.put("clip.mp4");
    rig.put("slides.pptx");
    rig.put("song.mp3");
    rig.put("screen.ldi", withImage("C:\\p\\bg.jpg"));
    rig.put("bg.jpg");

    const auto r = rig.run({"bg.jpg", "clip.mp4", "screen.ldi", "slides.pptx", "song.mp3"});

    QCOMPARE(filesIn(rig.data("Media")), QStringList{"song.mp3"});
    QCOMPARE(r.looseFiles, 1);
    // Earlier spellings stay ("CLIP.mp4"), a name is not added twice, and the order ignores letter
    // case. The loose song.mp3 is not added.
    QCOMPARE(rig.state.handledNames, (QStringList{"bg.jpg", "CLIP.mp4", "screen.ldi", "slides.pptx"}));
}

// A Dropbox that is not up to date may still be bringing in the material: the volunteer
// waits (No, also Enter) or goes on with what is there (Yes). The cleanup question follows.
void TestOpenDocuments::questionsBeforeCopying_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<MsgAnswer>("syncAnswer");
    QTest::addColumn<bool>("cleanupRecent");
    QTest::addColumn<MsgAnswer>("cleanupAnswer");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("archived");
    // Where a question should not come up, its answer is the one that would show: No would stop
    // the copying here, and Yes would archive the old file.
    QTest::newRow("up to date, cleaned lately")
        << 3 << MsgAnswer::No << true << MsgAnswer::Yes << false << true << false;
    QTest::newRow("syncing, go on") << 4 << MsgAnswer::Yes << true << MsgAnswer::Yes << true << true << false;
    QTest::newRow("syncing, wait") << 4 << MsgAnswer::No << true << MsgAnswer::Yes << true << false << false;
    QTest::newRow("syncing, wait: no cleanup either")
        << 4 << MsgAnswer::No << false << MsgAnswer::Yes << true << false << false;
    QTest::newRow("no answer from the client, go on")
        << 0 << MsgAnswer::Yes << true << MsgAnswer::Yes << true << true << false;
    QTest::newRow("cleanup due, yes") << 3 << MsgAnswer::No << false << MsgAnswer::Yes << false << true << true;
    QTest::newRow("cleanup due, no") << 3 << MsgAnswer::No << false << MsgAnswer::No << false << true << false;
}

void TestOpenDocuments::questionsBeforeCopying()
{
    QFETCH(int, status);
    QFETCH(MsgAnswer, syncAnswer);
    QFETCH(bool, cleanupRecent);
    QFETCH(MsgAnswer, cleanupAnswer);
    QFETCH(bool, warned);
    QFETCH(bool, copied);
    QFETCH(bool, archived);
    OpenRig rig;
    rig.platform.defaultDropboxStatus = {status != 0, status, {}};
    rig.state.cleanupRecent = cleanupRecent;
    writeFile(rig.data("Media/old.mp4"), "last week");
    rig.put("orde.docx");
    const QString question = dropboxNotUpToDateWarning() + "\r\r" + rig.state.texts.copyAnyway;
    // Answers by the exact text of the question. Any other message, such as the report, gets OK.
    rig.messages.answerFor = [&](const QString &text) {
        return text == rig.state.texts.cleanUpFirst ? cleanupAnswer : text == question ? syncAnswer : MsgAnswer::OK;
    };

    rig.run({"orde.docx"});

    const QStringList shown = rig.messages.texts();
    QCOMPARE(shown.contains(question), warned);
    QCOMPARE(rig.stopped, !copied);
    QCOMPARE(shown.contains(rig.state.texts.cleanUpFirst), copied && !cleanupRecent);
    // Once the cleanup question has been asked it counts as dealt with, even after No. Waiting for
    // the Dropbox stops before that question, so a due cleanup then stays due.
    QCOMPARE(rig.state.cleanupRecent, cleanupRecent || copied);
    QCOMPARE(files::isFile(rig.data("Media/Old/old.mp4")), archived);
    QCOMPARE(rig.fullRefreshes, archived ? 1 : 0);
    QCOMPARE(files::isFile(rig.data("info/orde.docx")), copied);
    QCOMPARE(rig.platform.opened.size(), copied ? 1 : 0);
    QCOMPARE(rig.logLines().contains("Documents not opened: the Dropbox is not up to date"), !copied);
    if (warned) {
        // The Dropbox question has to be the very first message. Its default is No, so pressing
        // Enter without reading copies nothing.
        const auto &asked = rig.messages.shown.first();
        QCOMPARE(asked.buttons, MsgButtons::YesNo);
        QCOMPARE(asked.defaultAnswer, MsgAnswer::No);
        QCOMPARE(asked.kind, MsgKind::Confirmation);
    }
    // After the choice to wait there is no report and no other message.
    if (!copied)
        QCOMPARE(shown, QStringList{question});
}

// What the loose-file stage passes over is named in the report, or is nobody's material.
void TestOpenDocuments::namesInTheReport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("handledBefore"); // by a load or an earlier run
    QTest::addColumn<QString>("line");              // in the report; empty: the name is not in it
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QStringList>("placed"); // below the data folder
    const QString windows = QStringLiteral(" (") + ukTexts().reasonWindowsName + u')';
    const QString notCopied = ukTexts().notCopied + u'\r';
    // A name that cannot be stored is listed under the "not copied" heading with its reason in
    // brackets, and is also returned in the failures.
    QTest::newRow("name Windows cannot store")
        << "Psalm 23: De Heer.pdf" << QStringList{} << notCopied + "Psalm 23: De Heer.pdf" + windows
        << QStringList{"Psalm 23: De Heer.pdf"} << QStringList{};
    QTest::newRow("question mark") << "wat?.mp4" << QStringList{} << notCopied + "wat?.mp4" + windows
                                   << QStringList{"wat?.mp4"} << QStringList{};
    // The handled name differs in case and still matches. The file is not placed again, but the
    // report says so.
    QTest::newRow("loose file placed earlier")
        << "clip.mp4" << QStringList{"CLIP.MP4"} << "clip.mp4" + ukTexts().placedEarlier + u'\r' << QStringList{}
        << QStringList{};
    // Being handled holds back loose files alone: a presentation is copied again on each run. The
    // expected line stops before the folder, as `contains` needs no more.
    QTest::newRow("placed earlier, placed again")
        << "slides.pptx" << QStringList{"slides.pptx"} << "slides.pptx" + ukTexts().copiedTo << QStringList{}
        << QStringList{"Powerpoint/slides.pptx"};
    QTest::newRow("Office lock file") << "~$orde.docx" << QStringList{} << QString() << QStringList{} << QStringList{};
}

void TestOpenDocuments::namesInTheReport()
{
    QFETCH(QString, name);
    QFETCH(QStringList, handledBefore);
    QFETCH(QString, line);
    QFETCH(QStringList, failures);
    QFETCH(QStringList, placed);
    OpenRig rig;
    rig.state.handledNames = handledBefore;
    rig.put(name);

    const auto r = rig.run({name});

    if (line.isEmpty())
        QVERIFY2(!r.report.contains(name), qPrintable(r.report));
    else
        QVERIFY2(r.report.contains(line), qPrintable(r.report));
    QCOMPARE(rig.messages.texts().contains(r.report), true);
    QCOMPARE(r.failures, failures);
    QCOMPARE(r.looseFiles, 0);
    // Compares every file in the data folder, so a stray copy or a leftover temporary fails the
    // row as well.
    QCOMPARE(snapshot(rig.state.dataFolder).keys(), placed);
}

// A loose picture goes to the media folder, but never replaces an infoscreen's background
// of the same name.
void TestOpenDocuments::loosePictureKeepsABackground()
{
    OpenRig rig;
    // Differs from the loose "photo.png" in letter case alone, which on Windows is the same file
    // name. The comparison has to ignore case, or the background would be overwritten there.
    writeFile(rig.data("images/InfoscreenImages/Photo.png"), "background");
    rig.put("photo.png", "loose");

    const auto r = rig.run({"photo.png"});

    QCOMPARE(readFile(rig.data("Media/photo.png")), QByteArray("loose"));
    QCOMPARE(filesIn(rig.data("images/InfoscreenImages")), QStringList{"Photo.png"});
    QCOMPARE(readFile(rig.data("images/InfoscreenImages/Photo.png")), QByteArray("background"));
    QCOMPARE(r.looseFiles, 1);
    // Leaving the background alone is not a failure: the picture did reach the media folder.
    QVERIFY(r.failures.isEmpty());
}

void TestOpenDocuments::namesFromTheSharedFolderStayInside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("entry with a path") << "entry";
    QTest::newRow("picture named ..") << "picture";
#ifdef Q_OS_LINUX
    // Linux only: Wine shows a link as what it points to.
    QTest::newRow("linked document") << "linked file";
    QTest::newRow("linked picture") << "linked picture";
    QTest::newRow("linked service folder") << "linked folder";
#endif
}

// Names and links from the shared folder must not lead the command to read, open or write anything
// beyond the service and data folders. All planted outside files contain the text "private", which
// makes a leaked copy recognisable whatever name it was given.
void TestOpenDocuments::namesFromTheSharedFolderStayInside()
{
    QFETCH(QString, kind);
    OpenRig rig;
    const QString secret = rig.tree.write("private/secret.docx", "private");
    QStringList entries;
    if (kind == "entry") {
        entries << "../../../../private/secret.docx"
                << "..\\..\\evil.txt";
    } else if (kind == "picture") {
        // The part after the last backslash is "..", which as a file name would mean the parent
        // folder.
        rig.put("screen.ldi", withImage("C:\\Pictures\\.."));
        entries << "screen.ldi";
    } else if (kind == "linked file") {
        // Both extensions are needed: a .docx is opened from its copy, but a .doc straight from
        // the shown folder, where refusing the copy alone would not keep the link from being
        // opened.
        QVERIFY(QFile::link(secret, paths::join(rig.shown, "orde.docx")));
        QVERIFY(QFile::link(secret, paths::join(rig.shown, "orde.doc")));
        entries << "orde.doc"
                << "orde.docx";
    } else if (kind == "linked picture") {
        rig.put("screen.ldi", withImage("C:\\p\\bg.jpg"));
        QVERIFY(QFile::link(rig.tree.write("private/bg.jpg", "private"), paths::join(rig.shown, "bg.jpg")));
        entries << "bg.jpg"
                << "screen.ldi";
    } else {
        // Here the file is an ordinary one and the shown folder itself is the link, so checking
        // just the file would miss it.
        rig.put("orde.docx");
        const QString elsewhere = rig.tree.mkdir("private/folder");
        writeFile(paths::join(elsewhere, "orde.docx"), "private");
        QVERIFY(QFile::link(elsewhere, paths::join(rig.shown, "1e dienst")));
        rig.shown = paths::join(rig.shown, "1e dienst");
        entries << "orde.docx";
    }
    // Everything outside the data folder, and the log, as it stands.
    const auto outsideData = [&] {
        auto all = snapshot(rig.tree.root());
        // `erase` returns the next element, so the iterator moves on in one place only; advancing
        // it in the loop header too would skip entries.
        for (auto it = all.begin(); it != all.end();)
            it = it.key().startsWith("church/") || it.key() == "Carrivane.Log" ? all.erase(it) : std::next(it);
        return all;
    };
    // Taken after the files and links are set up and before the run, so any difference later comes
    // from the command.
    const auto before = outsideData();

    const auto r = rig.run(entries);

    QVERIFY(rig.platform.opened.isEmpty());
    QCOMPARE(outsideData(), before);
    const auto placed = snapshot(rig.state.dataFolder);
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        QVERIFY2(readFile(paths::join(rig.state.dataFolder, it.key())) != "private", qPrintable(it.key()));
    // Links must be refused openly, with the reason in the report. The other two kinds are held
    // only to doing no harm outside.
    if (kind.startsWith("linked")) {
        QVERIFY(!r.failures.isEmpty());
        QVERIFY(r.report.contains(rig.state.texts.notCopied));
        QVERIFY(r.report.contains(rig.state.texts.reasonLink));
    }
}

void TestOpenDocuments::failedCopyIsNotReportedAsCopied()
{
    OpenRig rig;
    rig.put("orde.docx", "this week");
    rig.put("slides.pptx", "this week");
    // Where the copies would go, something that cannot be replaced by a file.
    QDir().mkpath(rig.data("info/orde.docx"));
    QDir().mkpath(rig.data("Powerpoint/slides.pptx"));

    const auto r = rig.run({"orde.docx", "slides.pptx"});

    // The documents are opened from their copies, so without a copy nothing may be opened, not
    // even an older file of that name.
    QVERIFY(rig.platform.opened.isEmpty());
    QCOMPARE(r.failures, (QStringList{"orde.docx", "slides.pptx"}));
    QVERIFY(!r.report.contains(rig.state.texts.copiedTo));
    // The failed names follow the heading one per line, without a carriage return after the last.
    QVERIFY(r.report.endsWith(rig.state.texts.notCopied + "\rorde.docx\rslides.pptx"));
    QCOMPARE(rig.messages.shown.last().kind, MsgKind::Warning);
    // Handled all the same: a file that failed is not offered again as a loose file.
    QVERIFY(filesIn(rig.data("Media")).isEmpty());
}

// Needs no display, as it starts a `QCoreApplication`. The moc include below it is required
// because the `Q_OBJECT` class is defined in this source file.
QTEST_GUILESS_MAIN(TestOpenDocuments)
#include "tst_opendocuments.moc"
