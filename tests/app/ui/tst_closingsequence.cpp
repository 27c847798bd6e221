#include "app/ui/ClosingSequence.h"

#include "core/EventLog.h"
#include "core/IniFile.h"
#include "core/RunState.h"
#include "platform/AnsiCodec.h"
#include "support/FakePlatform.h"
#include "support/FixedClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// A PC with its program folder (INI and log), a Dropbox folder with the team's shared folder
// and the temporary folder; the run was a home PC's, Anna's.
struct Pc {
    TempTree tree;
    FakePlatform platform;
    ScriptedMessages messages;
    FixedClock clock{QDate(2013, 12, 18), QTime(22, 0)};
    EventLog log{tree.path(QStringLiteral("program/Carrivane.Log")), clock};
    RunState state;

    Pc()
    {
        platform.programFolderPath = QDir(tree.mkdir(QStringLiteral("program"))).path() + u'/';
        platform.temp = QDir(tree.mkdir(QStringLiteral("tmp"))).path() + u'/';
        state.dropboxFolder = QDir(tree.mkdir(QStringLiteral("Dropbox"))).path() + u'/';
        tree.mkdir(QStringLiteral("Dropbox/Carrivane/Anna"));
        state.memberName = QStringLiteral("Anna");
        state.projectionPC = false;
        state.language = QStringLiteral("NL");
        state.preferredMedium = 1;
        state.handledNames = {QStringLiteral("a.ldw")};
        state.driveList = {QStringLiteral("E: ")};
        log.ensureExists();
        log.WriteLog(QStringLiteral("Program Started"));
    }
    QString ini() const { return platform.programFolderPath + QStringLiteral("Carrivane.INI"); }
    void close(int pc = 2, int medium = 0)
    {
        ClosingSequence({platform, messages, clock, log}, state, ini()).FormClose(pc, medium);
    }
    QStringList logTexts() const
    {
        QStringList out;
        for (const QString &l : splitLines(ansiDecode(tree.read(QStringLiteral("program/Carrivane.Log")))))
            if (!l.isEmpty())
                out.append(l.mid(20));
        return out;
    }
};

} // namespace

class TestClosingSequence : public QObject {
    Q_OBJECT
private slots:
    // The choices and the run's settings are kept for the next start; the run's lists are
    // emptied and the log ends with the close.
    void keepsTheSettingsAndEndsTheLog()
    {
        Pc pc;
        pc.tree.write(QStringLiteral("program/Carrivane.INI"), "[Settings]\r\nID=Anna\r\nDataDir=C:\\Data\\\r\n");
        pc.tree.write(QStringLiteral("tmp/temp.bin"), "left over");
        pc.close(2, 1);
        const IniFile ini(pc.ini());
        const QString s = QStringLiteral("Settings");
        QCOMPARE(ini.readInteger(s, QStringLiteral("DefaultCheckListboxLDData"), -1), 2);
        QCOMPARE(ini.readInteger(s, QStringLiteral("DefaultCheckListboxTransportMedium"), -1), 1);
        QCOMPARE(ini.readString(s, QStringLiteral("Taal")), QStringLiteral("NL"));
        QCOMPARE(ini.readInteger(s, QStringLiteral("preferredMedia"), -1), 1);
        QCOMPARE(ini.readString(s, QStringLiteral("Version")), pc.platform.programVersion());
        QCOMPARE(ini.readString(s, QStringLiteral("ID")), QStringLiteral("Anna")); // the rest stays
        QCOMPARE(ini.readString(s, QStringLiteral("DataDir")), QStringLiteral("C:\\Data\\"));
        QVERIFY(pc.state.handledNames.isEmpty());
        QVERIFY(pc.state.driveList.isEmpty());
        QCOMPARE(pc.logTexts().last(), QStringLiteral("Program Closed"));
        QVERIFY(!pc.tree.exists(QStringLiteral("tmp/temp.bin")));
    }

    // Log and INI go to the team: the member's folder on a home PC, "LumidraPC" on the
    // projection PC; not on a developer's PC, and nowhere without a Dropbox folder or with a
    // member name that is not a folder name.
    void copiesLogAndIniToTheTeam_data()
    {
        QTest::addColumn<bool>("projectionPC");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("developer");
        QTest::addColumn<bool>("dropbox");
        QTest::addColumn<QString>("folder"); // empty: copied nowhere
        QTest::newRow("home PC") << false << "Anna" << false << true << "Dropbox/Carrivane/Anna";
        QTest::newRow("projection PC") << true << "Anna" << false << true << "Dropbox/Carrivane/LumidraPC";
        QTest::newRow("developer") << false << "Anna" << true << true << "";
        QTest::newRow("no Dropbox folder") << false << "Anna" << false << false << "";
        QTest::newRow("member name with a path") << false << "../Anna" << false << true << "";
    }
    void copiesLogAndIniToTheTeam()
    {
        QFETCH(bool, projectionPC);
        QFETCH(QString, member);
        QFETCH(bool, developer);
        QFETCH(bool, dropbox);
        QFETCH(QString, folder);
        Pc pc;
        pc.state.projectionPC = projectionPC;
        pc.state.memberName = member;
        if (!dropbox)
            pc.state.dropboxFolder.clear();
        pc.tree.write(QStringLiteral("program/Carrivane.INI"),
                      developer ? "[Settings]\r\nDevelopper=1\r\n" : "[Settings]\r\n");
        pc.close();
        QStringList copies;
        QDirIterator it(pc.tree.root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = QDir(pc.tree.root()).relativeFilePath(it.next());
            if (!f.startsWith(QStringLiteral("program/")))
                copies << f;
        }
        copies.sort();
        if (folder.isEmpty()) {
            QCOMPARE(copies, QStringList());
            return;
        }
        QCOMPARE(copies,
                 (QStringList{folder + QStringLiteral("/Carrivane.ini"), folder + QStringLiteral("/Carrivane.log")}));
        // The copies are taken after the close's last line and settings.
        QCOMPARE(pc.tree.read(folder + QStringLiteral("/Carrivane.log")),
                 pc.tree.read(QStringLiteral("program/Carrivane.Log")));
        QCOMPARE(pc.tree.read(folder + QStringLiteral("/Carrivane.ini")),
                 pc.tree.read(QStringLiteral("program/Carrivane.INI")));
        QVERIFY(pc.tree.read(folder + QStringLiteral("/Carrivane.log")).contains("Program Closed"));
    }
};

QTEST_MAIN(TestClosingSequence)
#include "tst_closingsequence.moc"
