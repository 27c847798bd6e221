/*
 * Checks the update that runs at a program start: it walks the shared folder and brings newer
 * files into the PC's data folder. What was taken is remembered as a packed time stamp per shared
 * file in the local INI, and that stamp, together with whether the local file exists, decides
 * about a copy. A test sets up files, stamps and answers through the rig, runs the update once or
 * several times, and then compares files, stamps, log lines and recorded platform calls. An
 * installer found in the walk takes a path of its own, with a question, and may end the run.
 */
#include "app/SelfUpdate.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/FileOps.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/PcRig.h"
#include "support/ScratchVolume.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"
#include "support/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

const QString kUpdateInfo = QStringLiteral("UpdateInfo");
// The seconds are even because the packed stamp counts in steps of two, so this time survives the
// packing without loss.
const QDateTime kSharedTime(QDate(2013, 12, 18), QTime(14, 37, 52));

// A PC with its data folder ("data/"), the shared data structure ("shared/") and the local INI.
struct Rig : test::PcRig {
    // Built from members of the base class, which C++ constructs before this one.
    Services services{platform, messages, clock, log};

    // A bare data folder: which folders exist there decides what is taken.
    Rig()
        : PcRig(test::PcLayout{.dataFolder = QStringLiteral("data"),
                               .workFolders = false,
                               .programFolder = QStringLiteral("program"),
                               .presetRun = false,
                               .temp = QStringLiteral("tmp")})
    {
        clock.set(QDateTime(QDate(2013, 12, 18), QTime(12, 0)));
        tree.mkdir(QStringLiteral("shared"));
        log.ensureExists();
        // Without this flag the update takes nothing (see nothingWithoutDropbox), so the other
        // tests would have nothing to look at.
        state.dropboxRunning = true;
        state.projectionPC = false;
        // A setting outside the stamp section, there so that tests can see whether writing stamps
        // keeps the rest of the INI.
        IniFile(ini()).writeString(QStringLiteral("Settings"), QStringLiteral("ID"), QStringLiteral("anna"));
    }
    QString ini() const { return tree.path(QStringLiteral("program/Carrivane.INI")); }
    QString source() const { return tree.path(QStringLiteral("shared")) + u'/'; }
    QString destination() const { return tree.path(QStringLiteral("data")) + u'/'; }
    // The INI key of a stamp is the full path of the shared file with native separators, not its
    // path relative to the shared folder. The same file under another shared location therefore
    // has another key.
    QString key(const QString &relative) const
    {
        return QDir::toNativeSeparators(tree.path(QStringLiteral("shared/") + relative));
    }
    // A shared file with its last-write time.
    void share(const QString &relative, const QByteArray &bytes = "shared", const QDateTime &at = kSharedTime)
    {
        // Written first and touched second, since writing would set the time to now and the stamp
        // would no longer match kSharedTime.
        tree.write(QStringLiteral("shared/") + relative, bytes);
        tree.touch(QStringLiteral("shared/") + relative, at);
    }
    QString stored(const QString &relative) const
    {
        return IniFile(ini()).readString(kUpdateInfo, key(relative), QStringLiteral("<none>"));
    }
    // Plants a stamp as if an earlier start had left it, and so lets a test begin in the middle of
    // a file's history.
    void store(const QString &relative, const QString &value)
    {
        IniFile(ini()).writeString(kUpdateInfo, key(relative), value);
    }
    // Each call stands for one program start: a fresh SelfUpdate, so that only the INI and the
    // files carry over from the call before. The result is false when the program has to end
    // because the installer was started.
    bool run()
    {
        last = std::make_unique<SelfUpdate>(services, state, ini());
        last->showProgress = [this](const QString &t) { progress.append(t); };
        return last->Update(destination(), source());
    }
    QString logText() const { return QString::fromLatin1(tree.read(QStringLiteral("program/Carrivane.Log"))); }
    // Collects over all runs of one rig and is not cleared between them.
    QStringList progress;
    std::unique_ptr<SelfUpdate> last; // the last start's update
};

// The stamp as the INI holds it: the signed packed value in decimal, 1133671610 for the shared
// time.
QString stampText(const QDateTime &t = kSharedTime) { return QString::number(dosDateTime(t)); }

} // namespace

class TestSelfUpdate : public QObject {
    Q_OBJECT
private slots:
    void dosDateTimePacking_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<qint32>("packed");
        // 33 << 25 | 12 << 21 | 18 << 16 | 14 << 11 | 37 << 5 | 52 / 2
        QTest::newRow("service day") << kSharedTime << qint32(1133671610);
        // Second 53 halves to 26, just as 52 does, so two times within the same two-second step
        // share one stamp.
        QTest::newRow("odd second rounds down") << kSharedTime.addSecs(1) << qint32(1133671610);
        // Year 0 counts from 1980; month 1 shifted by 21 and day 1 shifted by 16 give 0x200000 +
        // 0x10000.
        QTest::newRow("start of the range") << QDateTime(QDate(1980, 1, 1), QTime(0, 0)) << qint32(0x00210000);
        // Times before 1980 have no packed form and are raised to the first one.
        QTest::newRow("before the range") << QDateTime(QDate(1975, 6, 1), QTime(9, 0)) << qint32(0x00210000);
        // Year 64 and later set the sign bit: stamps compare as signed numbers.
        QTest::newRow("sign bit") << QDateTime(QDate(2044, 1, 1), QTime(0, 0)) << qint32(-2145320960);
        // Later times are lowered to the last one that fits: year 127 (2107), 31 December,
        // 23:59:58. Read as a signed number that is -6307971.
        QTest::newRow("after the range") << QDateTime(QDate(2200, 1, 1), QTime(0, 0)) << qint32(-6307971);
    }
    void dosDateTimePacking()
    {
        QFETCH(QDateTime, time);
        QFETCH(qint32, packed);
        QCOMPARE(dosDateTime(time), packed);
    }

    // One shared file against what the PC holds and remembers.
    void oneFile_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": no key
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("storedAfter"); // "<stamp>": the shared file's stamp
        // With no stamp the local file decides. If it is there, it is kept as it is and only the
        // stamp is written, so a first run does not overwrite a full data folder; if it is
        // missing, the shared file is copied.
        QTest::newRow("first run, file present: adopted") << "<none>" << true << false << "<stamp>";
        QTest::newRow("first run, file missing: taken") << "<none>" << false << true << "<stamp>";
        // 1000 is below 1133671610, so the shared file counts as newer and replaces the local one.
        QTest::newRow("newer shared copy") << "1000" << true << true << "<stamp>";
        // 2000000000 is above the shared file's stamp, so there is no copy, and the stored value
        // is not lowered to match.
        QTest::newRow("older shared copy") << "2000000000" << true << false << "2000000000";
        QTest::newRow("same copy") << "<stamp>" << true << false << "<stamp>";
        // A file the user deleted stays deleted as long as the stamp is current. Only a newer
        // shared copy or a removed key, as in the next row, brings it back.
        QTest::newRow("deleted destination, stamp current") << "<stamp>" << false << false << "<stamp>";
        QTest::newRow("deleted destination, key removed") << "<none>" << false << true << "<stamp>";
        // Text that is not a number is handled like a missing key: the local file is adopted and
        // the damaged value is replaced by a proper stamp.
        QTest::newRow("damaged value counts as never taken") << "abc" << true << false << "<stamp>";
    }
    void oneFile()
    {
        QFETCH(QString, stored);
        QFETCH(bool, present);
        QFETCH(bool, copied);
        QFETCH(QString, storedAfter);
        Rig rig;
        rig.share(QStringLiteral("Admin/Templates/Default.ldt"));
        // The update does not create destination folders, so without this one the copy would fail
        // in the rows that expect it.
        rig.tree.mkdir(QStringLiteral("data/Admin/Templates"));
        if (present)
            rig.tree.write(QStringLiteral("data/Admin/Templates/Default.ldt"), "local");
        if (stored != u"<none>")
            rig.store(QStringLiteral("Admin/Templates/Default.ldt"), stored == u"<stamp>" ? stampText() : stored);

        QVERIFY(rig.run());
        // The two contents differ on purpose: they tell a fresh copy from an untouched local file,
        // and an empty result means that there is no file.
        const QByteArray expected = copied ? "shared" : (present ? "local" : QByteArray());
        QCOMPARE(rig.tree.read(QStringLiteral("data/Admin/Templates/Default.ldt")), expected);
        QCOMPARE(rig.last->updatedFiles(), copied ? QStringList{"Default.ldt"} : QStringList{});
        QCOMPARE(rig.stored(QStringLiteral("Admin/Templates/Default.ldt")),
                 storedAfter == u"<stamp>" ? stampText() : storedAfter);
        // Counts files looked at, not files copied, so it is 1 in every row.
        QCOMPARE(rig.last->examinedFiles(), 1);
        QCOMPARE(rig.logText().contains("Updated: Default.ldt"), copied);
        QCOMPARE(rig.progress, copied ? QStringList{"Updating: Default.ldt"} : QStringList{});
    }

    // A whole tree on a first run: the INI keeps its other settings, missing destination
    // folders are not created, and their files are tried again at the next start.
    void firstRunOnATree()
    {
        Rig rig;
        rig.share(QStringLiteral("Admin/Templates/Default.ldt"));
        rig.share(QStringLiteral("Admin/Database/Bibles.mdb"));
        rig.share(QStringLiteral("NewFolder/Extra.ldt"));
        rig.share(QStringLiteral("desktop.ini"));
        rig.share(QStringLiteral(".dropbox"));
        // The shared tree spells this Admin/Templates. The file has to land in the existing
        // folder, also on a file system that tells case apart, and not in a second one beside it.
        rig.tree.mkdir(QStringLiteral("data/admin/templates")); // other case, same folder
        rig.tree.write(QStringLiteral("data/admin/Database/Bibles.mdb"), "local");

        QVERIFY(rig.run());
        QCOMPARE(rig.tree.read(QStringLiteral("data/admin/templates/Default.ldt")), QByteArray("shared"));
        QCOMPARE(rig.tree.read(QStringLiteral("data/admin/Database/Bibles.mdb")), QByteArray("local"));
        QVERIFY(!rig.tree.exists(QStringLiteral("data/NewFolder")));
        QVERIFY(!rig.tree.exists(QStringLiteral("data/desktop.ini")));
        QCOMPARE(rig.last->updatedFiles(), QStringList{"Default.ldt"});
        // The two templates and the database; desktop.ini and .dropbox are passed over before they
        // are counted.
        QCOMPARE(rig.last->examinedFiles(), 3);
        // A failed copy must leave no stamp. With one, the next start would take the file as
        // already handled and not try it again.
        QCOMPARE(rig.stored(QStringLiteral("NewFolder/Extra.ldt")), QStringLiteral("<none>"));
        QVERIFY(test::asFileSystemSees(rig.logText())
                    .contains(test::asFileSystemSees("Update failed: " + rig.destination() + "NewFolder/Extra.ldt")));
        const IniFile ini(rig.ini());
        QCOMPARE(ini.readString(QStringLiteral("Settings"), QStringLiteral("ID")), QStringLiteral("anna"));
        // One stamp for the copied template and one for the adopted database; the failed file and
        // the passed-over names add none.
        QCOMPARE(ini.sectionKeys(kUpdateInfo).size(), 2);

        // The folder made by hand: the next start takes the file.
        rig.tree.mkdir(QStringLiteral("data/NewFolder"));
        // The two stamped files are now current, so only the file that failed before is copied.
        QVERIFY(rig.run());
        QCOMPARE(rig.last->updatedFiles(), QStringList{"Extra.ldt"});
    }

    void namesTreatedApart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("projectionPC");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("logLine");
        // Only the spelling in capitals is left alone, as the next row shows, and it is passed
        // over without a check on the log here.
        QTest::newRow("EXTRA is left alone") << "EXTRA" << false << false << "";
        QTest::newRow("extra is an ordinary file") << "extra" << false << true << "Updated: extra";
        QTest::newRow("database on the projection PC")
            << "LumedraDb.mdb" << true << false
            << "No update of the bibledatabase performed; This is the LD main and projection pc!";
        // Unlike EXTRA, the database name is matched without regard to case, so the projection PC
        // keeps its own database however the shared file is spelled.
        QTest::newRow("database in other case on the projection PC")
            << "lumedradb.MDB" << true << false << "No update of the bibledatabase performed";
        QTest::newRow("database on a home PC") << "LumedraDb.mdb" << false << true << "Updated: LumedraDb.mdb";
#ifdef Q_OS_LINUX
        // Linux only: Windows reads a "\\" in a name as folders.
        QTest::newRow("name with a backslash")
            << "x\\..\\..\\Escaped.ldt" << false << false << "Update skipped, unusable name: ";
#endif
    }
    void namesTreatedApart()
    {
        QFETCH(QString, name);
        QFETCH(bool, projectionPC);
        QFETCH(bool, copied);
        QFETCH(QString, logLine);
        Rig rig;
        rig.state.projectionPC = projectionPC;
        // Written by hand: the tree's helpers would read a "\\" as a separator.
        QFile shared(rig.tree.mkdir(QStringLiteral("shared/Admin/Database")) + u'/' + name);
        QVERIFY(shared.open(QIODevice::WriteOnly) && shared.write("shared") == 6);
        shared.close();
        // The folder exists in every row, so a file that does not arrive was held back by its name
        // and not by a missing folder.
        rig.tree.mkdir(QStringLiteral("data/Admin/Database"));

        QVERIFY(rig.run());
        QCOMPARE(rig.tree.files(QStringLiteral("data/Admin/Database")), copied ? QStringList{name} : QStringList{});
        QCOMPARE(rig.last->updatedFiles(), copied ? QStringList{name} : QStringList{});
        // A file held back gets no stamp either. The database is therefore not marked as taken if
        // this PC later stops being the projection PC.
        QCOMPARE(rig.stored(QStringLiteral("Admin/Database/") + name) != u"<none>", copied);
        // Nothing may appear directly in the tree's root or in the data folder, where a name read
        // as a path could have put a file.
        QCOMPARE(QDir(rig.tree.root()).entryList(QDir::Files), QStringList{});
        QCOMPARE(QDir(rig.tree.path("data")).entryList(QDir::Files), QStringList{});
        if (!logLine.isEmpty())
            QVERIFY2(rig.logText().contains(logLine), qPrintable(rig.logText()));
    }

#ifdef Q_OS_LINUX
    // A link in the shared tree could point anywhere on this PC. Linux only: Windows makes
    // no symbolic link for a plain user (QFile::link makes a shortcut, an ordinary file).
    void linksAreNotFollowed()
    {
        Rig rig;
        rig.tree.write(QStringLiteral("elsewhere/Secret.txt"), "private");
        rig.tree.mkdir(QStringLiteral("shared/Admin"));
        // The destination for the linked folder exists, so a walk that followed the link would be
        // able to copy Secret.txt and the checks below would notice.
        rig.tree.mkdir(QStringLiteral("data/Admin/Linked"));
        QVERIFY(QFile::link(rig.tree.path("elsewhere"), rig.tree.path("shared/Admin/Linked")));
        QVERIFY(QFile::link(rig.tree.path("elsewhere/Secret.txt"), rig.tree.path("shared/Admin/Secret.txt")));

        QVERIFY(rig.run());
        QCOMPARE(rig.tree.files(QStringLiteral("data/Admin")), QStringList{});
        QCOMPARE(rig.tree.files(QStringLiteral("data/Admin/Linked")), QStringList{});
        // Links are turned away before a file is counted as examined.
        QCOMPARE(rig.last->examinedFiles(), 0);
        QVERIFY(rig.logText().contains("Update skipped, link not followed: "));
    }
#endif

    void nothingWithoutDropbox()
    {
        Rig rig;
        rig.state.dropboxRunning = false;
        rig.share(QStringLiteral("Default.ldt"));
        // The run still returns true: having nothing to update does not stop the program from
        // starting.
        QVERIFY(rig.run());
        QCOMPARE(rig.tree.files(QStringLiteral("data")), QStringList{});
        QCOMPARE(rig.stored(QStringLiteral("Default.ldt")), QStringLiteral("<none>"));
    }

    // A copy that fails on a full volume: nothing half-written, the stamp stays, the next
    // start tries again.
    void failedCopyIsTriedAgain()
    {
        // The volume holds 64 KiB and the file 256 KiB, so the copy has to break off for lack of
        // room after its folder was found.
        test::ScratchVolume volume(64 * 1024);
        if (!volume.isValid())
            QSKIP("cannot mount a small volume here (needs root or the right to mount)");
        Rig rig;
        rig.share(QStringLiteral("Media/Big.mp4"), QByteArray(256 * 1024, 'x'));
        QDir().mkpath(volume.root() + "Media");
        // One object serves both rounds here, so its result lists have to fit the latest run and
        // the INI alone decides whether the file is tried again.
        SelfUpdate update(rig.services, rig.state, rig.ini());

        for (int start = 1; start <= 2; ++start) {
            QVERIFY(update.Update(volume.root(), rig.source()));
            QCOMPARE(update.updatedFiles(), QStringList{});
            QCOMPARE(rig.stored(QStringLiteral("Media/Big.mp4")), QStringLiteral("<none>"));
            // Hidden files are listed too, so a temporary file left under a dotted name would also
            // be found.
            QCOMPARE(QDir(volume.root() + "Media").entryList(QDir::Files | QDir::Hidden), QStringList{});
            // One more failure line per round shows that the second start really tried again and
            // did not just skip the file.
            QCOMPARE(rig.logText().count("Update failed: " + volume.root() + "Media/Big.mp4"), start);
        }
    }

    // The installer met in the walk, as the question and its answers decide. Enter (the
    // default answer) starts only a program whose signature holds.
    void installer_data()
    {
        QTest::addColumn<bool>("signatures");
        QTest::addColumn<int>("signature"); // SignatureInfo::State
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("textPart");
        QTest::addColumn<bool>("defaultYes");
        QTest::addColumn<QString>("action"); // "", "started", "opened"
        using S = SignatureInfo::State;
        const QString byWhom = QStringLiteral("The installer is signed by: Worship Team");
        // A valid signature is the only case in which Yes is the default; in the other rows Enter
        // alone must not start the installer.
        QTest::newRow("signed, No") << true << int(S::Signed) << "No" << byWhom << true << "";
        QTest::newRow("signed, Yes") << true << int(S::Signed) << "Yes" << byWhom << true << "started";
        QTest::newRow("unsigned, Yes") << true << int(S::Unsigned) << "Yes"
                                       << "The installer is not signed" << false << "started";
        QTest::newRow("unsigned, No") << true << int(S::Unsigned) << "No"
                                      << "The installer is not signed" << false << "";
        // An invalid signature changes the text and the default answer but does not forbid the
        // start: an explicit Yes still runs the installer.
        QTest::newRow("broken signature")
            << true << int(S::Invalid) << "Yes"
            << "WARNING: the signature of the installer is not valid (Worship Team)" << false << "started";
        // Opening a folder installs nothing: no stamp, and the run goes on.
        QTest::newRow("no signatures here, Yes opens the folder") << false << int(S::NotSupported) << "Yes"
                                                                  << "Yes opens its folder" << false << "opened";
    }
    void installer()
    {
        QFETCH(bool, signatures);
        QFETCH(int, signature);
        QFETCH(QString, answer);
        QFETCH(QString, textPart);
        QFETCH(bool, defaultYes);
        QFETCH(QString, action);
        Rig rig;
        rig.platform.signaturesChecked = signatures;
        // The fake looks signatures up under this spelling, while the shared file below is spelled
        // differently. The copy that is checked therefore has to carry the standard name.
        rig.platform.signatures.insert("CarrivaneInstall.exe", {SignatureInfo::State(signature), "Worship Team"});
        rig.messages.answers = {answer == u"Yes" ? MsgAnswer::Yes : MsgAnswer::No};
        rig.share(QStringLiteral("Setup/carrivaneinstall.EXE"), "installer");
        const QString key = QStringLiteral("Setup/carrivaneinstall.EXE");
        const bool ends = action == u"started";

        const bool goOn = rig.run();
        // Only a started installer ends the run, because the program must close for it; a No or an
        // opened folder lets the start go on.
        QCOMPARE(goOn, !ends);
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY(rig.messages.shown[0].text.startsWith("An update of Carrivane exists.\rUpdate Carrivane first?"));
        QVERIFY2(rig.messages.shown[0].text.contains(textPart), qPrintable(rig.messages.shown[0].text));
        QCOMPARE(rig.messages.shown[0].buttons, MsgButtons::YesNo);
        QCOMPARE(rig.messages.shown[0].defaultAnswer, defaultYes ? MsgAnswer::Yes : MsgAnswer::No);
        const QString log = rig.logText();
        // No stamp has been stored yet, and the log shows that as 0.
        QVERIFY(log.contains("UpdateInfo = 0"));
        QVERIFY(log.contains("SR.Time = " + stampText()));
        QVERIFY(log.contains("FirstUpdateLevelRan = False"));

        // The copy checked is the copy run; the shared one is never started.
        const QString copy = rig.platform.temp + "Carrivane update/CarrivaneInstall.exe";
        // Both lists are compared in every row, so starting the program where only its folder
        // should open, or the reverse, fails the test.
        QCOMPARE_PATHS(rig.platform.started, ends ? QStringList{copy} : QStringList{});
        QCOMPARE_PATHS(rig.platform.opened, action == u"opened" ? QStringList{rig.key("Setup/")} : QStringList{});
        QCOMPARE(test::asFileSystemSees(log).contains(
                     test::asFileSystemSees("Opened the folder of CarrivaneInstall: " + rig.key("Setup/"))),
                 action == u"opened");
        // Exactly one check, made on the private copy. Checking the shared file instead would
        // leave room for it to change between the check and the start.
        if (signatures)
            QCOMPARE_PATHS(rig.platform.signatureChecks, QStringList{copy});
        // The stamp is written only when the installer was started. After a No or an opened folder
        // it stays away, so the question comes back at the next start.
        QCOMPARE(rig.stored(key), ends ? stampText() : QStringLiteral("<none>"));
        QCOMPARE(log.contains("Program closing due to restart (part of the auto-update process) of Carrivane"), ends);
        QCOMPARE(rig.last->firstUpdateLevelRan(), !ends);
        // A declined installer is not counted as examined, while a started one and one whose
        // folder was opened are.
        QCOMPARE(rig.last->examinedFiles(), action.isEmpty() ? 0 : 1);
    }

    // Declined, it is asked again at the next start; two installers bring one question.
    void installerAskedOncePerStart()
    {
        Rig rig;
        rig.share(QStringLiteral("A/CarrivaneInstall.exe"), "one");
        rig.share(QStringLiteral("B/CarrivaneInstall.exe"), "two");
        // An ordinary file beside the installers shows that the walk carries on after the question
        // was declined.
        rig.share(QStringLiteral("C/Default.ldt"));
        rig.tree.mkdir(QStringLiteral("data/C"));
        rig.messages.fallback = MsgAnswer::No;

        QVERIFY(rig.run());
        // Two installers lie in the tree, but the first No settles the matter for the whole run.
        QCOMPARE(rig.messages.shown.size(), 1);
        QVERIFY(rig.logText().contains("FirstUpdateLevelRan = true"));
        QCOMPARE(rig.last->updatedFiles(), QStringList{"Default.ldt"});

        QVERIFY(rig.run());
        // The count runs over both starts: one question each, as no stamp was stored after the No.
        QCOMPARE(rig.messages.shown.size(), 2);

        // Taken once, the same installer is not offered again.
        rig.store(QStringLiteral("A/CarrivaneInstall.exe"), stampText());
        // Both need a stamp, since each shared path has its own key; with only one stamped, the
        // other installer would still bring up the question.
        rig.store(QStringLiteral("B/CarrivaneInstall.exe"), stampText());
        QVERIFY(rig.run());
        QCOMPARE(rig.messages.shown.size(), 2);
    }

    // Yes, but the installer cannot be started: the run goes on and asks again next time.
    void installerThatDoesNotStart()
    {
        Rig rig;
        rig.platform.signaturesChecked = true;
        // A folder name of 300 characters is longer than common file systems allow, so the
        // temporary folder cannot be made even by a user with full rights, and the installer has
        // no place to be copied to.
        rig.platform.temp = rig.tree.path("no-such-folder/") + QString(300, u'x') + u'/';
        rig.share(QStringLiteral("CarrivaneInstall.exe"));
        rig.messages.fallback = MsgAnswer::Yes;

        QVERIFY(rig.run());
        // The copy is needed before the question, so when it fails no question is shown at all and
        // the prepared Yes goes unused. The log says why, and with no stamp the installer is met
        // again at the next start.
        QCOMPARE(rig.messages.shown.size(), 0);
        QCOMPARE(rig.platform.started, QStringList{});
        QCOMPARE(rig.stored(QStringLiteral("CarrivaneInstall.exe")), QStringLiteral("<none>"));
        QVERIFY(rig.logText().contains("CarrivaneInstall not offered"));
    }

    // Shared names that need more than the code page: the stamp reads back, so a newer
    // shared copy is taken again, and nothing is logged as lost.
    void stampKeysReadBack_data()
    {
        QTest::addColumn<QString>("folder"); // the data-structure location, below the tree
        QTest::addColumn<QString>("name");
        // The letter sits in the folder and not in the file name. Because keys hold the full path,
        // one such letter in a profile name would affect the stamp of every shared file.
        QTest::newRow("profile folder with \u0141")
            << QStringLiteral("Users/\u0141ukasz/Dropbox/Lumidra databases etc") << "Default.ldt";
        QTest::newRow("omega") << "shared" << QStringLiteral("\u03A9 Psalm.ldt");
        // The first = of an INI line normally separates key and value, so a name containing one
        // must be stored in a form that does not cut the key short.
        QTest::newRow("name with =") << "shared"
                                     << "a=b.xml";
        QTest::newRow("Windows-1252 letters") << "shared" << QStringLiteral("Zo\u00EB \u20AC.ldt");
    }
    void stampKeysReadBack()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        Rig rig;
        const QString source = rig.tree.mkdir(folder) + u'/';
        rig.tree.write(folder + "/Templates/" + name, "first");
        rig.tree.touch(folder + "/Templates/" + name, kSharedTime);
        rig.tree.mkdir(QStringLiteral("data/Templates"));
        // Does the work of Rig::run() for a source folder that changes from row to row; as there,
        // a new object per start leaves only the INI as memory.
        const auto start = [&] {
            rig.last = std::make_unique<SelfUpdate>(rig.services, rig.state, rig.ini());
            return rig.last->Update(rig.destination(), source);
        };

        QVERIFY(start());
        QCOMPARE(rig.last->updatedFiles(), QStringList{name});
        QCOMPARE(rig.tree.read("data/Templates/" + name), QByteArray("first"));
        // keyFor gives the form in which the key is written to the INI. It is needed here because
        // the file's raw lines are compared below, and not just values read back through IniFile.
        const QString key = IniFile::keyFor(QDir::toNativeSeparators(source + "Templates/" + name));
        QCOMPARE(IniFile(rig.ini()).readString(kUpdateInfo, key), stampText());
        // One line for it, as a plain Windows-1252 reader sees the file.
        const QStringList lines = test::decodeWindows1252(rig.tree.read("program/Carrivane.INI")).split("\r\n");
        // The filter catches every line with this stamp, whatever its key, so a second line under
        // a differently written key would show up as well.
        QCOMPARE(lines.filter(u'=' + stampText()), QStringList{key + u'=' + stampText()});

        rig.tree.write(folder + "/Templates/" + name, "second");
        // Seven days later the day field grows by 7 << 16, which is 458752. The stamp rises from
        // 1133671610 to 1134130362, so the shared file counts as newer.
        rig.tree.touch(folder + "/Templates/" + name, kSharedTime.addDays(7));
        QVERIFY(start());
        QCOMPARE(rig.last->updatedFiles(), QStringList{name});
        QCOMPARE(rig.tree.read("data/Templates/" + name), QByteArray("second"));

        // The third start changes nothing, which proves that the second stamp replaced the first
        // and can be found again under the same key.
        QVERIFY(start());
        QCOMPARE(rig.last->updatedFiles(), QStringList{});
        const QString log = rig.logText();
        QCOMPARE(log.count("Updated: "), 2);
        QVERIFY2(!log.contains("not kept") && !log.contains("not saved") && !log.contains("skipped"), qPrintable(log));
    }

    // A large file copies on a worker while the window runs its events; what the user
    // stores meanwhile (Options during a start-up copy) stays in the INI beside the stamps.
    void windowRunsWhileALargeFileCopies()
    {
        Rig rig;
        // 3 MiB is large enough to be copied in several chunks, and each chunk is slowed down by
        // the hook below.
        rig.share(QStringLiteral("Media/Big.mp4"), QByteArray(3 << 20, 'x'));
        rig.share(QStringLiteral("Templates/Default.ldt"));
        rig.tree.mkdir(QStringLiteral("data/Media"));
        rig.tree.mkdir(QStringLiteral("data/Templates"));
        rig.messages.onProcessEvents = [&] {
            // Acts once, in the third event run, and through an IniFile of its own, as a dialog
            // opened during the update would. If the update later wrote back an INI it had read
            // earlier, these two values would be lost.
            if (rig.messages.eventRuns == 3) {
                IniFile options(rig.ini());
                QVERIFY(options.writeString(QStringLiteral("Settings"), QStringLiteral("Taal"), QStringLiteral("NL")));
                QVERIFY(options.writeBool(QStringLiteral("Settings"), QStringLiteral("LDPC"), false));
            }
        };
        // The pause per chunk stretches the copy, so that the event runs during it can be counted
        // even on a fast disk.
        files::testing::setChunkHook([](qint64) { std::this_thread::sleep_for(std::chrono::milliseconds(150)); });
        const bool ran = rig.run();
        // The hook is set for the whole process. It is removed before the first check because a
        // failing QVERIFY leaves the function at once and would leave the hook slowing the tests
        // that follow.
        files::testing::setChunkHook(nullptr);
        QVERIFY(ran);
        // Both files are needed for the sum below: two files with two event runs each make 4, and
        // at least 10 more must come from the waiting during copies.
        QCOMPARE(rig.last->updatedFiles().size(), 2);
        // Two event runs per file are the walk's own; the rest ran while a copy went on.
        QVERIFY2(rig.messages.eventRuns >= 4 + 10, qPrintable(QString::number(rig.messages.eventRuns)));
        QCOMPARE(QFileInfo(rig.tree.path("data/Media/Big.mp4")).size(), qint64(3 << 20));

        const QByteArray bytes = rig.tree.read(QStringLiteral("program/Carrivane.INI"));
        const QStringList lines = test::decodeWindows1252(bytes).split("\r\n");
        QVERIFY(lines.contains("Taal=NL"));
        // writeBool stores false as 0. The plain lines are compared, so a value readable only
        // through IniFile would not be enough.
        QVERIFY(lines.contains("LDPC=0"));
        QVERIFY(lines.contains("ID=anna"));
        QVERIFY(lines.contains(rig.key("Media/Big.mp4") + u'=' + stampText()));
        QVERIFY(lines.contains(rig.key("Templates/Default.ldt") + u'=' + stampText()));
    }

#ifdef Q_OS_LINUX
    // Linux only: links (Wine shows a link as what it points to).
    // A folder of the data folder that is a link is not written through, as the transfers
    // refuse it; the files beside it are updated.
    void destinationFolderThatIsALink()
    {
        Rig rig;
        rig.share(QStringLiteral("Templates/t.ldt"));
        rig.share(QStringLiteral("Admin/Templates/u.ldt"));
        rig.share(QStringLiteral("Media/m.mp4"));
        rig.tree.mkdir(QStringLiteral("elsewhere/Templates"));
        rig.tree.mkdir(QStringLiteral("data/Media"));
        rig.tree.mkdir(QStringLiteral("data/Admin"));
        QVERIFY(QFile::link(rig.tree.path("elsewhere"), rig.tree.path("data/Templates")));
        // The link is spelled in small letters and the shared folder is not, so the search that
        // ignores case must also notice that what it found is a link. It lies one level down,
        // which shows that not only the top folder is checked.
        QVERIFY(QFile::link(rig.tree.path("elsewhere/Templates"), rig.tree.path("data/Admin/templates")));

        QVERIFY(rig.run());
        // Looks at the links' target: files written through them would appear here, outside the
        // data folder.
        QCOMPARE(rig.tree.files(QStringLiteral("elsewhere")), QStringList{});
        QCOMPARE(rig.tree.files(QStringLiteral("elsewhere/Templates")), QStringList{});
        QCOMPARE(rig.last->updatedFiles(), QStringList{"m.mp4"});
        // No stamp for a skipped file, so it is taken at a later start once a real folder stands
        // in place of the link.
        QCOMPARE(rig.stored(QStringLiteral("Templates/t.ldt")), QStringLiteral("<none>"));
        const QString log = rig.logText();
        QVERIFY(log.contains("Update skipped, destination folder is a link: " + rig.destination() + "Templates"));
        QVERIFY(log.contains("Update skipped, destination folder is a link: " + rig.destination() + "Admin/Templates"));
    }
#endif

    // Without a shared data-structure location of its own the walk would copy the member's
    // whole Dropbox into the data folder: it does not run, and says so.
    void noSharedLocationNoWalk_data()
    {
        QTest::addColumn<QString>("location"); // relative to the tree; "<empty>" for none
        QTest::addColumn<bool>("walks");
        QTest::newRow("empty") << "<empty>" << false;
        QTest::newRow("the Dropbox folder") << "Dropbox/" << false;
        // The comparison with the Dropbox folder must ignore both case and a missing separator at
        // the end, or this spelling would slip past as a different folder.
        QTest::newRow("the Dropbox folder in other case, no separator") << "dropbox" << false;
        // An empty location here becomes the tree's root, the parent of the Dropbox folder.
        // Walking it would take in the whole Dropbox, so a parent is refused as well.
        QTest::newRow("a folder holding the Dropbox folder") << "" << false;
        QTest::newRow("the shared folder") << "Dropbox/Lumidra databases etc/" << true;
    }
    void noSharedLocationNoWalk()
    {
        QFETCH(QString, location);
        QFETCH(bool, walks);
        Rig rig;
        rig.state.dropboxFolder = rig.tree.mkdir(QStringLiteral("Dropbox")) + u'/';
        // A private file at the top of the Dropbox folder: if that folder were walked, it would be
        // copied straight into the data folder.
        rig.tree.write(QStringLiteral("Dropbox/Get Started.pdf"), "welcome");
        rig.tree.write(QStringLiteral("Dropbox/Lumidra databases etc/Templates/t.ldt"), "shared");
        rig.tree.mkdir(QStringLiteral("data/Templates"));
        const QString source = location == u"<empty>" ? QString() : rig.tree.root() + u'/' + location;

        SelfUpdate update(rig.services, rig.state, rig.ini());
        // True in every row: a refused walk is logged but does not keep the program from starting.
        QVERIFY(update.Update(rig.destination(), source));
        // Lists only the top of the data folder. The template that is taken goes to
        // data/Templates, so this holds for the row that walks too.
        QCOMPARE(rig.tree.files(QStringLiteral("data")), QStringList{});
        QCOMPARE(update.updatedFiles(), walks ? QStringList{"t.ldt"} : QStringList{});
        QCOMPARE(rig.logText().contains("No data structure location apart from the Dropbox folder: No updateprocess"),
                 !walks);
        // A refused walk leaves no stamps behind. Stamps written from a wrong location would stay
        // in the INI under keys that the right location never uses.
        QCOMPARE(IniFile(rig.ini()).sectionKeys(kUpdateInfo).size(), walks ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_selfupdate.moc"
