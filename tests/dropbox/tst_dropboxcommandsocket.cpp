#include "dropbox/DropboxStatus.h"
#include "platform/linux/DropboxCommandSocket.h"
#include "platform/linux/LinuxPlatform.h"
#include "support/DropboxStandIn.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace carrivane;
using carrivane::test::DropboxStandIn;
using carrivane::test::TempTree;

// The Linux client of the Dropbox command socket, through the platform, against the
// stand-in on a real Unix socket.
class TestDropboxCommandSocket : public QObject {
    Q_OBJECT

    TempTree m_home;
    std::unique_ptr<LinuxPlatform> m_platform;

    QString socketPath() const { return m_home.path(QStringLiteral(".dropbox/command_socket")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_home.mkdir(QStringLiteral(".dropbox"));
        LinuxPlatformConfig c;
        c.homeFolder = m_home.root();
        m_platform = std::make_unique<LinuxPlatform>(c);
    }

    void statusWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("name");
        QTest::newRow("up to date") << "up to date" << "Up to Date";
        QTest::newRow("syncing") << "syncing" << "Sync in Progress";
        QTest::newRow("unsyncable") << "unsyncable" << "Sync Problem";
        QTest::newRow("unwatched") << "unwatched" << "Not in Dropbox";
        QTest::newRow("ignored") << "ignored" << "Not in Dropbox";
        QTest::newRow("selective sync") << "selective sync" << "Not in Dropbox";
        QTest::newRow("a word the client is not known to send") << "sparkling" << "Pipe Error";
    }
    void statusWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, name);
        DropboxStandIn standIn(socketPath());
        QVERIFY(standIn.isListening());
        const QString path = m_home.path(QStringLiteral("Dropbox/Carrivane/anna"));
        standIn.setStatus(path, word);
        QString error;
        QCOMPARE(TDropbox::StatusName(TDropbox::GetFileStatus(*m_platform, path, &error)), name);
        QCOMPARE(error.isEmpty(), name != QLatin1String("Pipe Error"));
        QCOMPARE(standIn.askedPaths(), QStringList{path});
    }

    void eachPathGetsItsOwnAnswer()
    {
        DropboxStandIn standIn(socketPath());
        standIn.setDefaultStatus(QStringLiteral("unwatched"));
        standIn.setStatus(QStringLiteral("/db/Coming Sundays"), QStringLiteral("syncing"));
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/Coming Sundays")), TDropbox::kSyncInProgress);
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/Carrivane")), TDropbox::kNotInDropbox);
    }

    // Tabs, newlines and backslashes in a name must not break the line protocol.
    void awkwardPathArrivesWhole()
    {
        DropboxStandIn standIn(socketPath());
        const QString path = QStringLiteral("/db/a\tb\nc\\d/Zoë done");
        standIn.setStatus(path, QStringLiteral("syncing"));
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, path), TDropbox::kSyncInProgress);
        QCOMPARE(standIn.askedPaths(), QStringList{path});
    }

    void noServerMeansNotRunning()
    {
        QVERIFY(!QFile::exists(socketPath()));
        QString error;
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), &error), TDropbox::kNotRunning);
        QVERIFY(error.isEmpty());

        // A socket file left by a client that died.
        m_home.write(QStringLiteral(".dropbox/command_socket"), "");
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), &error), TDropbox::kNotRunning);
        QFile::remove(socketPath());
    }

    void silentServerFailsWithinTheLimit()
    {
        DropboxStandIn standIn(socketPath());
        standIn.setMode(DropboxStandIn::Mode::NeverAnswer);
        QElapsedTimer clock;
        clock.start();
        QString error;
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), &error), TDropbox::kPipeError);
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= 900 && took < 2000, qPrintable(QString::number(took)));
        QVERIFY(!error.isEmpty());

        // A caller with less time left waits less.
        clock.restart();
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), 200, &error), TDropbox::kPipeError);
        QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }

    void errorReplyIsAFailedCall()
    {
        DropboxStandIn standIn(socketPath());
        standIn.setMode(DropboxStandIn::Mode::ErrorReply);
        const DropboxQueryResult r = linuxplatform::queryCommandSocket(socketPath(), QStringLiteral("/db/x"), 1000);
        QVERIFY(!r.ok);
        QVERIFY(r.errorText.contains(QStringLiteral("notok")));
    }

    // The stand-in is a separate program for the demo; it must answer as the in-process one.
    void demoProgramAnswers()
    {
        const QString program = QStringLiteral(CARRIVANE_DROPBOX_STANDIN);
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        m_home.write(QStringLiteral(".dropbox/command_socket"), "stale");
        QProcess proc;
        proc.start(program, {QStringLiteral("--socket"), socketPath(), QStringLiteral("--status"),
                             QStringLiteral("syncing")});
        QVERIFY(proc.waitForStarted());
        QVERIFY(proc.waitForReadyRead(5000)); // "listening on ..."
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x")), TDropbox::kSyncInProgress);
        proc.terminate();
        QVERIFY(proc.waitForFinished(5000));
        QVERIFY(!QFile::exists(socketPath()));
    }
};

QTEST_GUILESS_MAIN(TestDropboxCommandSocket)
#include "tst_dropboxcommandsocket.moc"
