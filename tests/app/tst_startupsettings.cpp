/*
 * Checks how start-up reads the INI settings into a RunState, and how closing writes them back and
 * copies the log and INI to a Dropbox folder. The tests lay out files in a TempTree, hand a
 * RunState to the function under test and then compare the state, its return value or what is on
 * disk. Reading and closing meet in the cleanup date: closing stores it as 18-12-2013, and reading
 * accepts that form. The tests share only constants, so they can run in any order.
 */
#include "app/StartupSettings.h"
#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "support/FixedClock.h"
#include "support/PathCompare.h"
#include "support/TempTree.h"

#include <QTest>

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

// The rows of cleanupRecent count back from this day, so changing it means changing their dates
// and the one expected after closing.
const QDate kToday(2013, 12, 18);
const QString kSettings = QStringLiteral("Settings");

// Log texts without their date and time.
QStringList logTexts(const TempTree &tree)
{
    QStringList out;
    // Decoded as ANSI before splitting, because the log is not read as UTF-8. Empty pieces are
    // skipped so that the line end after the last entry does not add an empty text to the list.
    for (const QString &l : splitLines(ansiDecode(tree.read(QStringLiteral("Carrivane.Log")))))
        if (!l.isEmpty())
            out.append(l.mid(20));
    return out;
}

} // namespace

class TestStartupSettings : public QObject {
    Q_OBJECT
private slots:
    // Two days back is the limit: on 18-12-2013, a cleanup on 16-12 still counts as recent and one
    // on 15-12 does not.
    void cleanupRecent_data()
    {
        QTest::addColumn<QString>("stored"); // CleanLDDirsDone; "<none>" for no key
        QTest::addColumn<bool>("recent");
        QTest::newRow("today") << "18-12-2013" << true;
        QTest::newRow("yesterday") << "17-12-2013" << true;
        QTest::newRow("the day before") << "16-12-2013" << true;
        QTest::newRow("three days back") << "15-12-2013" << false;
        QTest::newRow("ten days back") << "08-12-2013" << false;
        QTest::newRow("missing") << "<none>" << false;
        // This is the fixed day itself, written year first. Only the format can make it false, so
        // an unreadable date has to count as no recent cleanup.
        QTest::newRow("other date format") << "2013-12-18" << false;
    }
    void cleanupRecent()
    {
        QFETCH(QString, stored);
        QFETCH(bool, recent);
        TempTree tree;
        // For the missing row no INI is written at all, so the IniFile is opened on a path that
        // does not exist.
        if (stored != u"<none>")
            tree.write(QStringLiteral("Carrivane.INI"), "[Settings]\r\nCleanLDDirsDone=" + stored.toLatin1() + "\r\n");
        FixedClock clock(kToday);
        EventLog log(tree.path(QStringLiteral("Carrivane.Log")), clock);
        RunState st;
        readIdentitySettings(IniFile(tree.path(QStringLiteral("Carrivane.INI"))), st, kToday, log);
        QCOMPARE(st.cleanupRecent, recent);
    }

    void identityOfAFreshPcAndItsLogLines()
    {
        TempTree tree;
        FixedClock clock(kToday);
        EventLog log(tree.path(QStringLiteral("Carrivane.Log")), clock);
        RunState st;
        // These three start as the opposite of what is expected, so the checks prove that the
        // defaults were really assigned and not just left over.
        st.projectionPC = false;
        st.internet = false;
        st.extendedFeatures = true;
        readIdentitySettings(IniFile(tree.path(QStringLiteral("Carrivane.INI"))), st, kToday, log);
        QCOMPARE(st.memberName, QString());
        QCOMPARE(st.language, QStringLiteral("UK"));
        QVERIFY(st.projectionPC);
        QVERIFY(st.internet);
        QVERIFY(!st.extendedFeatures);
        // The whole list is compared: an extra line or another order fails too.
        QCOMPARE(logTexts(tree), (QStringList{"Flag Internet connected is set", "Extended Features are not active"}));

        tree.write(QStringLiteral("Carrivane.INI"),
                   "[Settings]\r\nID=Ben\r\nLDPC=0\r\nTaal=NL\r\nInternet=0\r\nExtendedFeatures=1\r\n");
        // The same EventLog goes on writing after its file is removed, so the next comparison sees
        // only the lines of the second read.
        QFile::remove(tree.path(QStringLiteral("Carrivane.Log")));
        // The state of the first read is reused, so each stored value has to replace the default
        // set before it.
        readIdentitySettings(IniFile(tree.path(QStringLiteral("Carrivane.INI"))), st, kToday, log);
        QCOMPARE(st.memberName, QStringLiteral("Ben"));
        QCOMPARE(st.language, QStringLiteral("NL"));
        QVERIFY(!st.projectionPC);
        QVERIFY(!st.internet);
        QVERIFY(st.extendedFeatures);
        QCOMPARE(logTexts(tree), (QStringList{"Flag Internet connected is not set", "Extended Features are active"}));
    }

    void configuredFolders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("folder");
        QTest::newRow("with separator") << "/data/Lumedra/"
                                        << "/data/Lumedra/";
        QTest::newRow("without separator") << "/data/Lumedra"
                                           << "/data/Lumedra/";
        // The C++ literal is one backslash. It has to end as no folder, not as the root of the
        // drive.
        QTest::newRow("only a separator") << "\\"
                                          << "";
        // No separator may be added here, since an empty folder would then turn into a root path.
        QTest::newRow("empty") << ""
                               << "";
    }
    void configuredFolders()
    {
        QFETCH(QString, value);
        QFETCH(QString, folder);
        TempTree tree;
        // "Datadir " as the settings dialog writes it is the same key.
        tree.write(QStringLiteral("Carrivane.INI"),
                   "[Settings]\r\nDatadir =" + value.toUtf8() + "\r\nDropboxfolder=" + value.toUtf8() + "\r\n");
        FixedClock clock(kToday);
        EventLog log(tree.path(QStringLiteral("Carrivane.Log")), clock);
        RunState st;
        readConfiguredFolders(IniFile(tree.path(QStringLiteral("Carrivane.INI"))), st, log);
        QCOMPARE_PATHS(st.dataFolder, folder);
        QCOMPARE_PATHS(st.dropboxFolder, folder);
        // The log shows the value as stored, before a separator is added: "/data/Lumedra" is
        // logged without the final slash. With an empty log, value(0) gives an empty string, so
        // the test fails on the comparison and not on the index.
        QCOMPARE(logTexts(tree).value(0), QStringLiteral("Reading  LDfolder location:  ") + value);
    }

    void dataStructureLocation_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" for no key
        QTest::addColumn<bool>("standardExists");
        QTest::addColumn<QString>("expected"); // below the Dropbox folder
        QTest::addColumn<bool>("askSettings");
        QTest::newRow("missing key, standard folder exists") << "<none>" << true << "Lumidra databases etc/" << false;
        // A missing key takes the standard folder even when it does not exist, and nothing is
        // asked.
        QTest::newRow("missing key, default taken as it is") << "<none>" << false << "Lumidra databases etc/" << false;
        // The stored folder wins over an existing standard one. Team/Data is never created here,
        // yet the settings are not asked for.
        QTest::newRow("configured elsewhere") << "<dropbox>Team/Data" << true << "Team/Data/" << false;
        QTest::newRow("empty, standard exists") << "" << true << "Lumidra databases etc/" << false;
        // The check puts the Dropbox folder in front of the expected part, so the location
        // expected here is the Dropbox folder itself, and the settings have to be asked for.
        QTest::newRow("only a separator, nothing there") << "\\" << false << "" << true;
        QTest::newRow("no Dropbox folder known") << "<no dropbox>" << false << "" << true;
    }
    void dataStructureLocation()
    {
        QFETCH(QString, stored);
        QFETCH(bool, standardExists);
        QFETCH(QString, expected);
        QFETCH(bool, askSettings);
        TempTree tree;
        RunState st;
        // The final slash is needed because the stored and expected parts are appended directly:
        // "<dropbox>Team/Data" becomes ".../Dropbox/Team/Data".
        st.dropboxFolder = tree.mkdir(QStringLiteral("Dropbox")) + u'/';
        if (stored == u"<no dropbox>") {
            st.dropboxFolder.clear();
            stored = QStringLiteral("<none>");
        }
        if (standardExists)
            tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
        if (stored != u"<none>")
            tree.write(QStringLiteral("Carrivane.INI"),
                       "[Settings]\r\nLDDataStructureLocation="
                           + QString(stored).replace(QLatin1String("<dropbox>"), st.dropboxFolder).toUtf8() + "\r\n");
        QCOMPARE(settleDataStructureLocation(IniFile(tree.path(QStringLiteral("Carrivane.INI"))), st), askSettings);
        QCOMPARE_PATHS(st.dataStructureLocation, st.dropboxFolder + expected);
    }

    void closeWritesTheRunsSettings()
    {
        TempTree tree;
        const QString path = tree.write(QStringLiteral("Carrivane.INI"),
                                        "[Settings]\r\nID=Anna\r\nCleanLDDirsDone=01-12-2013\r\n"
                                        "LDDataStructureLocation=/team/Lumidra databases etc/\r\nDevelopper=1\r\n");
        RunState st;
        st.language = QStringLiteral("NL");
        st.preferredMedium = 1;
        st.extendedFeatures = true;
        st.internet = false;
        st.cleanupRecent = false;
        st.dataStructureLocation = QStringLiteral("/team/Structure");
        IniFile ini(path);
        QVERIFY(writeCloseSettings(ini, st, 2, 0, QStringLiteral("1.2.3.4"), kToday));

        // A new IniFile reads the file from disk, so values held only in the object that wrote
        // them would not pass.
        const IniFile after(path);
        QCOMPARE(after.readString(kSettings, QStringLiteral("Taal")), QStringLiteral("NL"));
        // The fallback of -1 differs from the values written, so a key that was not stored cannot
        // pass; for the transport medium, a fallback of 0 would hide that.
        QCOMPARE(after.readInteger(kSettings, QStringLiteral("preferredMedia"), -1), 1);
        QCOMPARE(after.readBool(kSettings, QStringLiteral("ExtendedFeatures"), false), true);
        QCOMPARE(after.readInteger(kSettings, QStringLiteral("DefaultCheckListboxLDData"), -1), 2);
        QCOMPARE(after.readInteger(kSettings, QStringLiteral("DefaultCheckListboxTransportMedium"), -1), 0);
        QCOMPARE_PATHS(after.readString(kSettings, QStringLiteral("LDDataStructureLocation")),
                       QStringLiteral("/team/Structure/"));
        QCOMPARE(after.readString(kSettings, QStringLiteral("Version")), QStringLiteral("1.2.3.4"));
        QCOMPARE(after.readString(kSettings, QStringLiteral("Internet")), QStringLiteral("0"));
        // Without the flag the cleanup date stays as it was; the rest of the file too.
        QCOMPARE(after.readString(kSettings, QStringLiteral("CleanLDDirsDone")), QStringLiteral("01-12-2013"));
        QCOMPARE(after.readString(kSettings, QStringLiteral("ID")), QStringLiteral("Anna"));
        QCOMPARE(after.readBool(kSettings, QStringLiteral("Developper"), false), true);

        st.cleanupRecent = true;
        IniFile again(path);
        QVERIFY(writeCloseSettings(again, st, 2, 0, QStringLiteral("1.2.3.4"), kToday));
        // With the flag set, 01-12-2013 is replaced by the day passed in, in the day-first form
        // that reading needs.
        QCOMPARE(IniFile(path).readString(kSettings, QStringLiteral("CleanLDDirsDone")), QStringLiteral("18-12-2013"));
    }

    // A run without Dropbox never settles the location; it must not wipe the stored one.
    void closeKeepsTheLocationARunDidNotSettle()
    {
        TempTree tree;
        const QString path = tree.write(QStringLiteral("Carrivane.INI"),
                                        "[Settings]\r\nLDDataStructureLocation=/team/Lumidra databases etc/\r\n");
        RunState st;
        IniFile ini(path);
        QVERIFY(writeCloseSettings(ini, st, 1, 0, QStringLiteral("1.0.0.0"), kToday));
        QCOMPARE(IniFile(path).readString(kSettings, QStringLiteral("LDDataStructureLocation")),
                 QStringLiteral("/team/Lumidra databases etc/"));
    }

    void closeCopyFolder_data()
    {
        QTest::addColumn<bool>("projectionPC");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("dropbox");  // below the tree; "" for none configured
        QTest::addColumn<QString>("expected"); // below the tree; "" for no copy
        // The projection PC has its own folder, whatever the member name. That folder does not
        // exist in this test, so its path has to be returned all the same.
        QTest::newRow("projection PC") << true << "Anna"
                                       << "Dropbox/"
                                       << "Dropbox/Carrivane/LumidraPC/";
        QTest::newRow("home PC") << false << "Anna"
                                 << "Dropbox/"
                                 << "Dropbox/Carrivane/Anna/";
        QTest::newRow("no Dropbox folder configured") << true << "Anna"
                                                      << ""
                                                      << "";
        QTest::newRow("configured Dropbox folder is gone") << false << "Anna"
                                                           << "Gone/"
                                                           << "";
        // Without this case the path would end at Dropbox/Carrivane/, the folder above those of
        // the members.
        QTest::newRow("home PC without a member") << false << ""
                                                  << "Dropbox/"
                                                  << "";
        // Below Dropbox/Carrivane/ the two steps up lead out of Dropbox, to etc in the root of the
        // tree, so no folder may be returned.
        QTest::newRow("member name leaving the shared folder") << false << "../../etc"
                                                               << "Dropbox/"
                                                               << "";
    }
    void closeCopyFolder()
    {
        QFETCH(bool, projectionPC);
        QFETCH(QString, member);
        QFETCH(QString, dropbox);
        QFETCH(QString, expected);
        TempTree tree;
        tree.mkdir(QStringLiteral("Dropbox/Carrivane/Anna"));
        RunState st;
        st.projectionPC = projectionPC;
        st.memberName = member;
        // An empty name has to stay empty. Joined to the root it would name the existing root
        // folder, and the row would no longer test a missing setting.
        st.dropboxFolder = dropbox.isEmpty() ? QString() : tree.root() + dropbox;
        // The namespace is needed: inside the class the plain name finds the test function, which
        // takes no arguments.
        QCOMPARE_PATHS(carrivane::closeCopyFolder(st), expected.isEmpty() ? QString() : tree.root() + expected);
    }

    void copiesReplaceOlderOnesAndMakeTheProjectionFolder()
    {
        TempTree tree;
        const QString logPath = tree.write(QStringLiteral("program/Carrivane.Log"), "new log\r\n");
        const QString iniPath = tree.write(QStringLiteral("program/Carrivane.INI"), "[Settings]\r\nID=Anna\r\n");
        // The copies carry lower-case extensions, unlike the program's own files. The old log has
        // to use that exact name, or on a case-sensitive file system it would not be the file
        // being replaced.
        tree.write(QStringLiteral("Dropbox/Carrivane/Anna/Carrivane.log"), "old log\r\n");
        RunState st;
        st.projectionPC = false;
        st.memberName = QStringLiteral("Anna");
        st.dropboxFolder = tree.root() + QStringLiteral("Dropbox/");
        const QString folder = carrivane::closeCopyFolder(st);
        QVERIFY(copyLogAndIni(st, folder, logPath, iniPath));
        QCOMPARE(tree.read(QStringLiteral("Dropbox/Carrivane/Anna/Carrivane.log")), QByteArray("new log\r\n"));
        QCOMPARE(tree.read(QStringLiteral("Dropbox/Carrivane/Anna/Carrivane.ini")),
                 QByteArray("[Settings]\r\nID=Anna\r\n"));
        // This state is a home PC that copies to Anna's folder, yet the projection PC's folder has
        // to be made as well.
        QVERIFY(QFileInfo(tree.path(QStringLiteral("Dropbox/Carrivane/LumidraPC"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestStartupSettings)
#include "tst_startupsettings.moc"
