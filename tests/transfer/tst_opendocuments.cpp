#include "transfer/OpenDocuments.h"

#include "TransferRig.h"
#include "dropbox/DropboxChecks.h"
#include "platform/FileOps.h"
#include "support/IndependentXml.h"

#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

Q_DECLARE_METATYPE(carrivane::MsgAnswer)

namespace {

// A projection PC whose Dropbox holds a service folder prepared by the team.
struct OpenRig : Rig {
    QString shown;
    int panelRefreshes = 0;
    int fullRefreshes = 0;

    OpenRig() : Rig(QStringLiteral("church/LumedraData"))
    {
        shown = tree.mkdir(QStringLiteral("Dropbox/Coming Sundays/2013-06-16"));
        state.cleanupRecent = true;
        state.screenMonkeyVersion = QStringLiteral("Not installed.");
    }

    void put(const QString &name, const QByteArray &bytes = "content") { writeFile(paths::join(shown, name), bytes); }

    // The list beside the calendar: the folder's files, as named, after its folders.
    OpenDocuments::Result run(const QStringList &names)
    {
        OpenDocuments command(
            ctx(), [this] { ++panelRefreshes; }, [this] { ++fullRefreshes; });
        command.prepare();
        return command.run(shown, QStringList{QStringLiteral("  Folder: 1e dienst")} + names);
    }

    // Where a file of the data folder really is, as the shell is asked to open it.
    QString real(const QString &relative) const { return QFileInfo(paths::resolve(data(relative))).absoluteFilePath(); }
    QString copiedLine(const QString &name, const QString &folder) const
    {
        return name + state.texts.copiedTo + paths::join(state.dataFolder, folder) + u'\r';
    }
};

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
    void namesFromTheSharedFolderStayInside_data();
    void namesFromTheSharedFolderStayInside();
    void failedCopyIsNotReportedAsCopied();
};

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
    QCOMPARE(rig.platform.opened, (QStringList{rig.real("info/notes.txt"), rig.real("info/orde.docx")}));
    QCOMPARE(readFile(rig.data("powerpoint/slides.pptx")), QByteArray("slides"));
    QCOMPARE(readFile(rig.data("infoscreens/" + ldi)), withImage(".\\images\\InfoscreenImages\\achtergrond.jpg"));
    QCOMPARE(readFile(rig.data("images/InfoscreenImages/achtergrond.jpg")), QByteArray("picture"));
    QCOMPARE(filesIn(rig.data("Media")), QStringList{"clip.mp4"});
    QCOMPARE(r.documents, 2);
    QCOMPARE(r.looseFiles, 1);
    QVERIFY(r.failures.isEmpty());
    // The team's folder is read, never changed.
    QCOMPARE(filesIn(rig.shown).size(), 6);

    const QString report = rig.copiedLine(ldi, "infoscreens") + rig.copiedLine("slides.pptx", "powerpoint") + "!!!!\r"
                           + rig.copiedLine("clip.mp4", "media");
    QCOMPARE(r.report, report);
    QCOMPARE(rig.messages.texts(), (QStringList{report, OpenDocuments::looseFilesWarning(1)}));
    QVERIFY(rig.messages.texts().last().contains(" er 1 bestanden in de MEDIA folder"));
    QCOMPARE(rig.panelRefreshes, 1);
    QVERIFY(rig.logLines().contains("Loaded documents from the Dropbox (" + rig.shown + ")"));
}

void TestOpenDocuments::eachKindOfFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("screenMonkey");
    QTest::addColumn<QStringList>("targets"); // relative to the data folder
    QTest::addColumn<QString>("opened");      // "shown", a path in the data folder, or none
    QTest::addColumn<bool>("loose");
    const QString none;
    QTest::newRow(".DOC from the shown folder")
        << "orde.DOC" << false << QStringList{"info/orde.DOC"} << "shown" << false;
    QTest::newRow(".DOCX from its copy") << "orde.DOCX" << false << QStringList{"info/orde.DOCX"} << "info/orde.DOCX"
                                         << false;
    QTest::newRow("pdf") << "lezing.Pdf" << false << QStringList{"info/lezing.Pdf"} << "info/lezing.Pdf" << false;
    QTest::newRow("Word lock file") << "~$orde.docx" << false << QStringList{"Media/~$orde.docx"} << none << true;
    QTest::newRow("old Word lock file") << "~orde.doc" << false << QStringList{"Media/~orde.doc"} << none << true;
    QTest::newRow("show file with ScreenMonkey")
        << "show.smx" << true << QStringList{"Media/show.smx"} << "Media/show.smx" << false;
    QTest::newRow("show file without ScreenMonkey")
        << "show.SMZ" << false << QStringList{"Media/show.SMZ"} << none << true;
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
    const QStringList expectOpened = opened.isEmpty()    ? QStringList{}
                                     : opened == "shown" ? QStringList{paths::join(rig.shown, name)}
                                                         : QStringList{rig.real(opened)};
    QCOMPARE(rig.platform.opened, expectOpened);
    QCOMPARE(r.looseFiles, loose ? 1 : 0);
    QCOMPARE(r.report.startsWith("!!!!\r"), loose);
    QCOMPARE(rig.messages.texts().contains(OpenDocuments::looseFilesWarning(1)), loose);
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
    QTest::newRow("already in place, picture elsewhere")
        << withImage(placedRef) << false << QByteArray() << QStringList{"x.jpg"};
    QTest::newRow("other letter case") << withImage(".\\Images\\infoscreenimages\\x.jpg") << true
                                       << withImage(placedRef) << QStringList{};
    QTest::newRow("scenery of the data folder")
        << withImage(".\\Images\\Scenery\\x.jpg") << true << withImage(placedRef) << QStringList{};
    QTest::newRow("no picture") << infoscreen("6=1&gt;55=1&gt;") << false << QByteArray() << QStringList{};
    // Other bytes, valid UTF-8 or not, stay as they are.
    QByteArray foreign = withImage("C:\\Users\\J\xC3\xB6rg\\Bilder\\x.jpg");
    foreign.replace("Zondag", "Z\xC3\xBCndag \xFF\xFE C:\\USERS\\J\xC3\xB6rg\\Bilder\\x.jpg");
    QByteArray rewritten = withImage(placedRef);
    rewritten.replace("Zondag", "Z\xC3\xBCndag \xFF\xFE " + placedRef);
    QTest::newRow("bytes outside the reference kept") << foreign << true << rewritten << QStringList{};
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
        rig.put("X.jpg", "picture");
        entries << "X.jpg";
    }

    const auto r = rig.run(entries);

    QCOMPARE(readFile(rig.data("InfoScreens/screen.ldi")), expected.isEmpty() ? ldi : expected);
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
    QCOMPARE(xmlComplaint(placed), QString());
    QVERIFY(filesIn(rig.data("Media")).isEmpty()); // it went with its infoscreen
}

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
    QCOMPARE(rig.state.handledNames, (QStringList{"bg.jpg", "CLIP.mp4", "screen.ldi", "slides.pptx"}));
}

void TestOpenDocuments::questionsBeforeCopying_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cleanupRecent");
    QTest::addColumn<MsgAnswer>("cleanupAnswer");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("archived");
    QTest::newRow("up to date, cleaned lately") << 3 << true << MsgAnswer::Yes << false << false;
    QTest::newRow("syncing: warned, still copied") << 4 << true << MsgAnswer::Yes << true << false;
    QTest::newRow("no answer from the client") << 0 << true << MsgAnswer::Yes << true << false;
    QTest::newRow("cleanup due, yes") << 3 << false << MsgAnswer::Yes << false << true;
    QTest::newRow("cleanup due, no") << 3 << false << MsgAnswer::No << false << false;
}

void TestOpenDocuments::questionsBeforeCopying()
{
    QFETCH(int, status);
    QFETCH(bool, cleanupRecent);
    QFETCH(MsgAnswer, cleanupAnswer);
    QFETCH(bool, warned);
    QFETCH(bool, archived);
    OpenRig rig;
    rig.platform.defaultDropboxStatus = {status != 0, status, {}};
    rig.state.cleanupRecent = cleanupRecent;
    writeFile(rig.data("Media/old.mp4"), "last week");
    rig.put("orde.docx");
    rig.messages.answerFor = [&](const QString &text) {
        return text == rig.state.texts.cleanUpFirst ? cleanupAnswer : MsgAnswer::No;
    };

    rig.run({"orde.docx"});

    const QStringList shown = rig.messages.texts();
    QCOMPARE(shown.contains(dropboxNotUpToDateWarning()), warned);
    QCOMPARE(shown.contains(rig.state.texts.cleanUpFirst), !cleanupRecent);
    QVERIFY(rig.state.cleanupRecent);
    QCOMPARE(files::isFile(rig.data("Media/Old/old.mp4")), archived);
    QCOMPARE(rig.fullRefreshes, archived ? 1 : 0);
    // The questions come first; the copy happens whatever the answers.
    QVERIFY(files::isFile(rig.data("info/orde.docx")));
    QCOMPARE(rig.platform.opened.size(), 1);
    if (warned)
        QCOMPARE(rig.messages.shown.first().buttons, MsgButtons::YesNo);
}

void TestOpenDocuments::namesFromTheSharedFolderStayInside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("entry with a path") << "entry";
    QTest::newRow("picture named ..") << "picture";
    QTest::newRow("linked document") << "linked file";
    QTest::newRow("linked picture") << "linked picture";
    QTest::newRow("linked service folder") << "linked folder";
}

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
        rig.put("screen.ldi", withImage("C:\\Pictures\\.."));
        entries << "screen.ldi";
    } else if (kind == "linked file") {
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
        for (auto it = all.begin(); it != all.end();)
            it = it.key().startsWith("church/") || it.key() == "Carrivane.Log" ? all.erase(it) : std::next(it);
        return all;
    };
    const auto before = outsideData();

    const auto r = rig.run(entries);

    QVERIFY(rig.platform.opened.isEmpty());
    QCOMPARE(outsideData(), before);
    const auto placed = snapshot(rig.state.dataFolder);
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        QVERIFY2(readFile(paths::join(rig.state.dataFolder, it.key())) != "private", qPrintable(it.key()));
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

    QVERIFY(rig.platform.opened.isEmpty());
    QCOMPARE(r.failures, (QStringList{"orde.docx", "slides.pptx"}));
    QVERIFY(!r.report.contains(rig.state.texts.copiedTo));
    QVERIFY(r.report.endsWith(rig.state.texts.notCopied + "\rorde.docx\rslides.pptx"));
    QCOMPARE(rig.messages.shown.last().kind, MsgKind::Warning);
    // Handled all the same: a file that failed is not offered again as a loose file.
    QVERIFY(filesIn(rig.data("Media")).isEmpty());
}

QTEST_GUILESS_MAIN(TestOpenDocuments)
#include "tst_opendocuments.moc"
