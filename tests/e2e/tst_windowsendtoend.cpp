// A member's set travels through the real Windows platform: from a data folder on C: to the
// removable drive E: and from there into the projection PC's data folder, and into the
// member's Dropbox folder as the client's info.json names it. The Windows test job maps E:
// to a folder and names that folder in CARRIVANE_DRIVE_E, so every file on the drive is
// also read through Wine's drive Z:, the way it lies on the disk.

#include "core/EventLog.h"
#include "core/Languages.h"
#include "core/RunState.h"
#include "dropbox/DropboxDiscovery.h"
#include "panels/FilePanels.h"
#include "panels/MediumSelection.h"
#include "platform/Paths.h"
#include "platform/windows/WindowsPlatform.h"
#include "support/DocumentFixtures.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "support/XmlCheck.h"
#include "transfer/Load.h"
#include "transfer/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <cstring>
#include <memory>

using namespace carrivane;
using namespace carrivane::test;

namespace {

const QString kDrive = QStringLiteral("E:\\");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), qPrintable(path));
}

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// The folder E: stands for, as Wine reaches it through Z:; empty when the job did not map one.
QString linuxSideOfE()
{
    const QString folder = qEnvironmentVariable("CARRIVANE_DRIVE_E");
    return folder.isEmpty() ? QString() : QStringLiteral("Z:") + QDir::fromNativeSeparators(folder) + u'/';
}

// One PC of the team on the real platform: its data folder on C: with the work folders the
// presentation program makes, its log, and answers that go on with every question.
struct Pc {
    WindowsPlatform &platform;
    ScriptedMessages messages;
    FixedClock clock{QDate(2013, 12, 18), QTime(19, 30)};
    EventLog log;
    RunState state;

    Pc(WindowsPlatform &p, TempTree &tree, const QString &name)
        : platform(p), log(tree.path(name + "/Carrivane.Log"), clock)
    {
        tree.mkdir(name);
        for (const char *f :
             {"Admin/WorshipLists", "InfoScreens", "Powerpoint", "Media", "Documents", "Info", "Images/Scenery"})
            tree.mkdir(name + "/LumedraData/" + QLatin1String(f));
        state.dataFolder = paths::withTrailingSeparator(QDir::toNativeSeparators(tree.path(name + "/LumedraData")));
        state.memberName = QStringLiteral("Anna");
        state.texts = languageTable(QStringLiteral("UK"))->texts;
    }

    TransferContext ctx() { return {state, platform, messages, clock, log}; }
    QString data(const QString &relative) const { return paths::join(state.dataFolder, relative); }

    // Every item of the six panels, ticked, as the selection "all" leaves them.
    StoreSelection everything() const
    {
        StoreSelection sel;
        sel.worshipLists = listPcPanel(state.dataFolder, PcPanel::Worship).names;
        sel.infoscreens = listPcPanel(state.dataFolder, PcPanel::InfoScreens).names;
        sel.powerpoints = listPcPanel(state.dataFolder, PcPanel::Powerpoint).names;
        sel.exported = listPcPanel(state.dataFolder, PcPanel::Export).names;
        sel.media = listPcPanel(state.dataFolder, PcPanel::Media).names;
        sel.documents = listPcPanel(state.dataFolder, PcPanel::Info).names;
        return sel;
    }
};

// The member's set: a worship list, an infoscreen with its background, a song, a video
// large enough to be copied in many pieces, and a PowerPoint. Relative to the data folder.
QMap<QString, QByteArray> memberSet(const QString &dataFolder)
{
    QByteArray video(9 << 20, Qt::Uninitialized);
    QRandomGenerator gen(25);
    for (qsizetype i = 0; i < video.size(); i += 4) {
        const quint32 v = gen.generate();
        std::memcpy(video.data() + i, &v, 4);
    }
    return {{"Admin/WorshipLists/Dienst 2013-12-22.ldw", worshipList(paths::windowsForm(dataFolder).toUtf8())},
            {"InfoScreens/Psalmbord 2013-12-22.ldi", withImage(".\\Images\\Scenery\\kruis.jpg")},
            {"Images/Scenery/kruis.jpg", "\xFF\xD8\xFF\xE0 a background"},
            {"Documents/Lied 12.xml", "<Lumedra><Title1>Lied 12</Title1></Lumedra>\r\n"},
            {"Media/intro.mp4", video},
            {"Powerpoint/Preek.pptx", "PK\x03\x04 a talk"}};
}

} // namespace

class TestWindowsEndToEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void driveTypes_data();
    void driveTypes();
    void removableDriveIsOffered();
    void storeToTheDriveAndLoadFromIt();
    void storeToTheDropboxFolder();

private:
    void clearDrive();

    std::unique_ptr<WindowsPlatform> m_platform;
    QString m_linuxSide;
};

void TestWindowsEndToEnd::initTestCase()
{
    m_linuxSide = linuxSideOfE();
    QVERIFY2(!m_linuxSide.isEmpty(), "CARRIVANE_DRIVE_E names no folder: E: is mapped as a removable drive by the "
                                     "Windows test job (scripts/run-windows-tests.sh)");
    QVERIFY2(QFileInfo(m_linuxSide).isDir(), qPrintable(m_linuxSide + " is not a folder"));
    m_platform = std::make_unique<WindowsPlatform>(QCoreApplication::applicationDirPath());
    clearDrive();
}

void TestWindowsEndToEnd::cleanupTestCase()
{
    if (!m_linuxSide.isEmpty())
        clearDrive();
}

void TestWindowsEndToEnd::clearDrive() { QDir(kDrive + QStringLiteral("Carrivane")).removeRecursively(); }

// The system answers these for a drive's root only; the platform is asked for any folder.
void TestWindowsEndToEnd::driveTypes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("removable");
    QTest::newRow("the removable drive") << "E:\\" << true;
    QTest::newRow("its letter in lower case, with /") << "e:/" << true;
    QTest::newRow("its letter alone") << "E:" << true;
    QTest::newRow("a folder on it") << "E:\\Carrivane\\" << true;
    QTest::newRow("the system drive") << "C:\\" << false;
    QTest::newRow("the Linux root") << "Z:\\" << false;
}

void TestWindowsEndToEnd::driveTypes()
{
    QFETCH(QString, path);
    QFETCH(bool, removable);
    QDir().mkpath(kDrive + QStringLiteral("Carrivane"));
    QCOMPARE(m_platform->isRemovableDrive(path), removable);
    QVERIFY(m_platform->isDriveAvailable(path));
    QVERIFY(m_platform->freeBytes(path) > 0);
}

// The medium choice lists E: as the one removable drive with a medium, and picks it.
void TestWindowsEndToEnd::removableDriveIsOffered()
{
    QVERIFY(m_platform->removableDriveRoots().contains(kDrive));
    const UsbDriveListing listing = listUsbDrives(*m_platform, languageTable(QStringLiteral("UK"))->texts, {});
    QVERIFY2(listing.driveList.contains(QStringLiteral("E: ")), qPrintable(listing.driveList.join(u',')));
    QVERIFY(!listing.driveList.contains(QStringLiteral("C: ")));
    if (listing.driveList.size() == 1) {
        QCOMPARE(listing.chosenDriveRoot, kDrive);
        QVERIFY(listing.transfersEnabled);
    }
    QCOMPARE(GetDriveName(*m_platform, QStringLiteral("E:\\Carrivane\\backup\\")), kDrive);
}

void TestWindowsEndToEnd::storeToTheDriveAndLoadFromIt()
{
    QElapsedTimer took;
    took.start();
    TempTree tree;
    QVERIFY(tree.root().startsWith(QLatin1String("C:"), Qt::CaseInsensitive));
    WindowsPlatform &platform = *m_platform;
    const QString ini = platform.programBaseName() + QStringLiteral(".INI");

    // Last week's set is still on the stick, with its backup.
    writeFile(kDrive + QStringLiteral("Carrivane\\Dienst 2013-12-15.ldw"), worshipList("C:\\LumedraData\\"));
    writeFile(kDrive + QStringLiteral("Carrivane\\backup\\Dienst 2013-12-15.ldw"), worshipList("C:\\LumedraData\\"));

    Pc home(platform, tree, QStringLiteral("home"));
    home.state.projectionPC = false;
    const QMap<QString, QByteArray> set = memberSet(home.state.dataFolder);
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        writeFile(home.data(it.key()), it.value());
    const UsbDriveListing listing = listUsbDrives(platform, home.state.texts, {});
    home.state.chosenDriveRoot = listing.driveList.size() == 1 ? listing.chosenDriveRoot : kDrive;
    QCOMPARE(home.state.chosenDriveRoot, kDrive);

    TransferStore store(home.ctx());
    QVERIFY(store.run(home.everything()));
    QVERIFY2(store.failures().isEmpty(), qPrintable(store.failures().join(u',')));
    QCOMPARE(store.storedCount(), 5);
    QVERIFY(home.messages.texts().first().contains(home.state.texts.storeWarningUsb));

    // Whole and byte-equal on E:, and on the disk behind it; the old set and backup are gone.
    QStringList names;
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        const QString name = QFileInfo(it.key()).fileName();
        names << name;
        for (const QString &folder :
             {kDrive + QStringLiteral("Carrivane\\"), m_linuxSide + QStringLiteral("Carrivane/"),
              m_linuxSide + QStringLiteral("Carrivane/backup/")})
            QVERIFY2(readFile(folder + name) == it.value(), qPrintable(folder + name));
    }
    names << ini;
    names.sort();
    QCOMPARE(filesIn(m_linuxSide + QStringLiteral("Carrivane")), names);
    QCOMPARE(filesIn(m_linuxSide + QStringLiteral("Carrivane/backup")), names);
    const QByteArray transferIni = readFile(m_linuxSide + QStringLiteral("Carrivane/") + ini);
    QVERIFY2(transferIni.contains("DataDir=" + paths::windowsForm(home.state.dataFolder).toUtf8() + "\r\n"),
             transferIni.constData());

    // On the projection PC: the medium panel lists the set, and all of it is loaded.
    Pc church(platform, tree, QStringLiteral("church"));
    church.state.chosenDriveRoot = kDrive;
    const PanelListing onMedium = listUsbMedium(usbTransferFolder(kDrive));
    QCOMPARE(onMedium.names.size(), set.size() - 1); // all but the background, which goes with its infoscreen
    MediumItems panel;
    panel.items = onMedium.names;
    panel.ticked = QList<bool>(panel.items.size(), true);
    TransferLoad load(church.ctx());
    QCOMPARE(load.run(panel), TransferLoad::Outcome::Loaded);
    QVERIFY2(load.failures().isEmpty(), qPrintable(load.failures().join(u',')));

    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        if (it.key().endsWith(QLatin1String(".ldw")))
            continue;
        QVERIFY2(readFile(church.data(it.key())) == it.value(), qPrintable(it.key()));
    }
    // The list now names the infoscreens where this PC keeps them.
    const QByteArray list = readFile(church.data("Admin/WorshipLists/Dienst 2013-12-22.ldw"));
    QCOMPARE(xmlProblem(list), QString());
    const QString here = paths::windowsForm(church.state.dataFolder);
    QCOMPARE(xmlTexts(list, QStringLiteral("Title1")), (QStringList{here + "InfoScreens\\Psalmbord 2013-12-22.ldi",
                                                                    here + "InfoScreens\\1 Bible \u00C1gnes.ldi"}));
    // What was loaded left the stick; its backup stays for a restore.
    QCOMPARE(filesIn(m_linuxSide + QStringLiteral("Carrivane")), QStringList{ini});
    QCOMPARE(filesIn(m_linuxSide + QStringLiteral("Carrivane/backup")), names);
    qInfo("store and load over E: took %lld ms", took.elapsed());
}

void TestWindowsEndToEnd::storeToTheDropboxFolder()
{
    QElapsedTimer took;
    took.start();
    TempTree tree;
    WindowsPlatform &platform = *m_platform;
    QVERIFY2(!QFileInfo::exists(platform.dropboxHostDbPath()), "a host.db of an earlier client names another folder");

    // The client's own description of where the member's Dropbox lies.
    const QString dropbox = QDir::toNativeSeparators(tree.mkdir(QStringLiteral("Dropbox")));
    const QString infoJson = QDir::toNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"))
                             + QStringLiteral("\\Dropbox\\info.json");
    QVERIFY(platform.dropboxInfoJsonPaths().contains(infoJson));
    const QByteArray earlier = QFileInfo::exists(infoJson) ? readFile(infoJson) : QByteArray();
    const auto restore = qScopeGuard([&] {
        if (earlier.isNull())
            QFile::remove(infoJson);
        else
            writeFile(infoJson, earlier);
    });
    QString escaped = dropbox;
    escaped.replace(u'\\', QLatin1String("\\\\"));
    writeFile(infoJson, "{\"personal\": {\"path\": \"" + escaped.toUtf8() + "\", \"host\": 1}}\r\n");

    Pc home(platform, tree, QStringLiteral("home"));
    home.state.projectionPC = false;
    home.state.dropboxFolder = discoverDropboxFolder(platform);
    QCOMPARE(home.state.dropboxFolder, paths::withTrailingSeparator(dropbox));
    home.state.dropboxRunning = true;
    home.state.preferredMedium = 1;
    const QMap<QString, QByteArray> set = memberSet(home.state.dataFolder);
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        writeFile(home.data(it.key()), it.value());

    TransferStore store(home.ctx());
    QVERIFY(store.run(home.everything()));
    QVERIFY2(store.failures().isEmpty(), qPrintable(store.failures().join(u',')));
    QCOMPARE(store.storedCount(), 5);

    const QString transfer = dropbox + QStringLiteral("\\Carrivane\\Anna\\Carrivane\\");
    QStringList names;
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        const QString name = QFileInfo(it.key()).fileName();
        names << name;
        QVERIFY2(readFile(transfer + name) == it.value(), qPrintable(transfer + name));
        QVERIFY2(readFile(transfer + "backup\\" + name) == it.value(), qPrintable(transfer + name));
    }
    names << platform.programBaseName() + QStringLiteral(".INI");
    names.sort();
    QCOMPARE(filesIn(transfer), names);
    qInfo("store to the Dropbox folder took %lld ms", took.elapsed());
}

QTEST_GUILESS_MAIN(TestWindowsEndToEnd)
#include "tst_windowsendtoend.moc"
