// The program itself, started as a process: it must save its settings when the session
// ends it, and a second copy must hand over to the first.
#include "carrivane/Version.h"
#include "core/IniFile.h"
#include "platform/AnsiCodec.h"
#include "support/TempTree.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#ifdef Q_OS_LINUX
#include <csignal>
#endif

using namespace carrivane;
using carrivane::test::TempTree;

namespace {

// The build hands in where it put the program.
QString builtProgram() { return QStringLiteral(CARRIVANE_PROGRAM); }

// Ends a copy whose closing steps are not what a test looks at.
void endProgram(QProcess &p)
{
#ifdef Q_OS_LINUX
    ::kill(p.processId(), SIGTERM);
#else
    p.kill();
#endif
}

struct Sandbox {
    TempTree tree;
    QString program;

    bool prepare()
    {
        if (!QFileInfo(builtProgram()).isExecutable())
            return false;
        tree.mkdir(QStringLiteral("home"));
        tree.write(QStringLiteral("data/Admin/Database/LumedraDb.mdb"), "db");
        program = tree.mkdir(QStringLiteral("program"));
        if (!QFile::copy(builtProgram(), programFile()))
            return false;
        // A complete Dropbox side, so that the start asks nothing whether or not a Dropbox
        // process happens to run on this machine.
        tree.write(QStringLiteral("Dropbox/Carrivane/CarrivaneDefaults.ini"), "[Settings]\r\n");
        tree.mkdir(QStringLiteral("Dropbox/Carrivane/Anna"));
        tree.mkdir(QStringLiteral("Dropbox/Lumidra databases etc"));
        tree.write(QStringLiteral("program/Carrivane.INI"),
                   "[Settings]\r\nID=Anna\r\nLDPC=0\r\nTaal=NL\r\nDataDir=" + tree.path(QStringLiteral("data")).toUtf8()
                       + "\r\nDropboxfolder=" + tree.path(QStringLiteral("Dropbox")).toUtf8() + "\r\n");
        return true;
    }

    void start(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), tree.path(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CARRIVANE_REMOVABLE_DRIVES"), QString());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(program);
        p.start(programFile(), {});
    }

    QString programFile() const { return program + QFileInfo(builtProgram()).fileName(); }

    QStringList log() const
    {
        QStringList out;
        for (const QString &l : splitLines(ansiDecode(tree.read(QStringLiteral("program/Carrivane.Log")))))
            if (!l.isEmpty())
                out.append(l.mid(20));
        return out;
    }

    // Until the window's start-up runs (the event loop, and with it the signal handling).
    bool waitForStarted() const
    {
        return QTest::qWaitFor([this] { return log().contains(QStringLiteral("Interface language is NL")); }, 20000);
    }
};

} // namespace

class TestProcessStart : public QObject {
    Q_OBJECT
private slots:
#ifdef Q_OS_LINUX
    // Linux only: the session ends the program with a signal.
    void terminationRunsTheClosingSteps_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminationRunsTheClosingSteps()
    {
        QFETCH(int, signalNumber);
        Sandbox box;
        QVERIFY2(box.prepare(), qPrintable(QStringLiteral("cannot set up a sandbox for ") + builtProgram()));
        QProcess p;
        box.start(p);
        QVERIFY(p.waitForStarted());
        QVERIFY(box.waitForStarted());
        ::kill(p.processId(), signalNumber);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(box.log().last(), QStringLiteral("Program Closed"));
        const IniFile ini(box.tree.path(QStringLiteral("program/Carrivane.INI")));
        QCOMPARE(ini.readString(QStringLiteral("Settings"), QStringLiteral("Version")),
                 QStringLiteral(CARRIVANE_VERSION));
        QCOMPARE(ini.readString(QStringLiteral("Settings"), QStringLiteral("Taal")), QStringLiteral("NL"));
    }
#endif

#ifdef Q_OS_LINUX
    // Linux only: on Windows without ScreenMonkey the start first asks to install it, and a
    // started copy cannot be answered.
    // The end of the start-up names the machine, its memory in bytes.
    void logsTheMachineItRunsOn()
    {
        Sandbox box;
        QVERIFY2(box.prepare(), qPrintable(QStringLiteral("cannot set up a sandbox for ") + builtProgram()));
        QProcess p;
        box.start(p);
        QVERIFY(p.waitForStarted());
        QString memory;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QString &l : box.log())
                    if (l.startsWith(QStringLiteral("Total memory: ")))
                        memory = l;
                return !memory.isEmpty();
            },
            20000));
        endProgram(p);
        QVERIFY(p.waitForFinished(20000));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Total memory: (\\d+); Avaialable memory: (\\d+)$")).match(memory);
        QVERIFY2(m.hasMatch(), qPrintable(memory));
        QVERIFY(m.captured(1).toLongLong() > 0);
        QVERIFY(m.captured(2).toLongLong() > 0);
        QVERIFY(m.captured(2).toLongLong() <= m.captured(1).toLongLong());
    }
#endif

    void aSecondCopyEndsAndLeavesTheFirstRunning()
    {
        Sandbox box;
        QVERIFY2(box.prepare(), qPrintable(QStringLiteral("cannot set up a sandbox for ") + builtProgram()));
        QProcess first;
        box.start(first);
        QVERIFY(first.waitForStarted());
        QVERIFY(box.waitForStarted());

        QProcess second;
        box.start(second);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(box.log().count(QStringLiteral("===============================")), 1);
        QCOMPARE(first.state(), QProcess::Running);

        endProgram(first);
        QVERIFY(first.waitForFinished(20000));
    }
};

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_processstart.moc"
