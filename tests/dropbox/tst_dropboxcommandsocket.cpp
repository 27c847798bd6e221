#include "dropbox/DropboxStatus.h"
#include "dropbox/DropboxStatusPoller.h"
#include "platform/linux/DropboxCommandSocket.h"
#include "platform/linux/LinuxPlatform.h"
#include "support/DropboxStandIn.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>
#include <QtTest>

using namespace carrivane;
using carrivane::test::DropboxStandIn;
using carrivane::test::TempTree;

// Needed for the columns and QFETCH calls that carry these types, which QTest stores in a
// QVariant.
Q_DECLARE_METATYPE(carrivane::test::DropboxStandIn::Mode)
Q_DECLARE_METATYPE(carrivane::TLedColor)

// The Linux client of the Dropbox command socket, through the platform, against the
// stand-in on a real Unix socket.
class TestDropboxCommandSocket : public QObject {
    Q_OBJECT

    TempTree m_home;
    // Created in initTestCase, because its configuration needs the path of the temporary home
    // folder.
    std::unique_ptr<LinuxPlatform> m_platform;

    // The platform is told only the home folder and works out the socket's place itself. This path
    // must stay equal to that one, or every question would find no server.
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

    // Maps the client's words to the names shown to users. Three different words share "Not in
    // Dropbox", and an unknown word must end as an error rather than as some nearby status.
    void statusWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("name");
        QTest::newRow("up to date") << "up to date"
                                    << "Up to Date";
        QTest::newRow("syncing") << "syncing"
                                 << "Sync in Progress";
        QTest::newRow("unsyncable") << "unsyncable"
                                    << "Sync Problem";
        QTest::newRow("unwatched") << "unwatched"
                                   << "Not in Dropbox";
        QTest::newRow("ignored") << "ignored"
                                 << "Not in Dropbox";
        QTest::newRow("selective sync") << "selective sync"
                                        << "Not in Dropbox";
        QTest::newRow("a word the client is not known to send") << "sparkling"
                                                                << "Pipe Error";
    }
    void statusWords()
    {
        QFETCH(QString, word);
        QFETCH(QString, name);
        // Local to the test, so that the server and its socket file are gone when the test
        // returns; noServerMeansNotRunning checks that no file is left.
        DropboxStandIn standIn(socketPath());
        QVERIFY(standIn.isListening());
        const QString path = m_home.path(QStringLiteral("Dropbox/Carrivane/anna"));
        standIn.setStatus(path, word);
        QString error;
        QCOMPARE(TDropbox::StatusName(TDropbox::GetFileStatus(*m_platform, path, &error)), name);
        // An error text comes with "Pipe Error" and with no other status in the rows.
        QCOMPARE(error.isEmpty(), name != QLatin1String("Pipe Error"));
        // Exactly one entry: the path was asked once and arrived with its case unchanged. The
        // folder does not exist on disk, so the status comes from the answer alone.
        QCOMPARE(standIn.askedPaths(), QStringList{path});
    }

    void eachPathGetsItsOwnAnswer()
    {
        DropboxStandIn standIn(socketPath());
        // Answers for any path without a status of its own, here /db/Carrivane. Two different
        // results show that an answer belongs to its path.
        standIn.setDefaultStatus(QStringLiteral("unwatched"));
        standIn.setStatus(QStringLiteral("/db/Coming Sundays"), QStringLiteral("syncing"));
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/Coming Sundays")), TDropbox::kSyncInProgress);
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/Carrivane")), TDropbox::kNotInDropbox);
    }

    // Tabs, newlines and backslashes in a name must not break the line protocol.
    void awkwardPathArrivesWhole()
    {
        DropboxStandIn standIn(socketPath());
        // Tabs separate the fields and newlines end the lines of this protocol, so the path must
        // be escaped on the way out. The ë also tests the text encoding.
        const QString path = QStringLiteral("/db/a\tb\nc\\d/Zoë done");
        standIn.setStatus(path, QStringLiteral("syncing"));
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, path), TDropbox::kSyncInProgress);
        QCOMPARE(standIn.askedPaths(), QStringList{path});
    }

    // The reply as the socket hands it over, in pieces of any size: the same answer, and a
    // reply that never ends is cut off at the limit instead of filling the memory.
    void replyReadInAnyPieces_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("error");
        // The path line before the status has to be skipped, and the "ok" after "done" must not
        // alter the answer.
        QTest::newRow("status") << QByteArray("ok\npath\t/db/x\nstatus\tsyncing\ndone\nok\n") << true << 4 << QString();
        QTest::newRow("error reply") << QByteArray("notok\nerror\tbusy\ndone\n") << false << 0
                                     << "Dropbox command socket: error reply \"notok\" (error: busy)";
        QTest::newRow("unknown word") << QByteArray("ok\nstatus\tsparkling\ndone\n") << false << 0
                                      << "Dropbox command socket: unknown status \"sparkling\"";
        QTest::newRow("no status") << QByteArray("ok\ndone\n") << false << 0
                                   << "Dropbox command socket: reply without status";
        // One byte over the limit, 1048577 newlines, and no "done" among them. The reply has to
        // count as complete through its size alone.
        QTest::newRow("endless") << QByteArray(linuxplatform::CommandReply::MaximumSize + 1, '\n') << false << 0
                                 << "Dropbox command socket: a reply of more than 1048576 bytes";
    }
    void replyReadInAnyPieces()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(int, index);
        QFETCH(QString, error);
        // Single bytes cut every line apart, seven bytes cut at shifting places, and the last size
        // hands over everything in one go. With seven, the first piece of the status row is "ok",
        // a newline and "path", which ends in the middle of a line.
        for (const qsizetype piece : {qsizetype(1), qsizetype(7), reply.size()}) {
            linuxplatform::CommandReply r;
            // Stops feeding once the reply is complete, as a reader of the socket would. The min
            // keeps the last slice within the data, which sliced requires: the error reply has 22
            // bytes, so a piece starting at 21 holds one.
            for (qsizetype at = 0; at < reply.size() && !r.complete(); at += piece)
                r.feed(QByteArrayView(reply).sliced(at, std::min(piece, reply.size() - at)));
            QVERIFY(r.complete());
            const DropboxQueryResult answer = r.result();
            QCOMPARE(answer.ok, ok);
            QCOMPARE(answer.errorText, error);
            // The index has a meaning only in a successful answer, so failed ones are not
            // compared.
            if (ok)
                QCOMPARE(answer.statusIndex, index);
        }
    }

    void noServerMeansNotRunning()
    {
        // A precondition: a socket file left by an earlier test would make this a different case.
        QVERIFY(!QFile::exists(socketPath()));
        QString error;
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), &error), TDropbox::kNotRunning);
        // A client that is not running is an ordinary status and not a failure, so there is no
        // error text.
        QVERIFY(error.isEmpty());

        // A socket file left by a client that died.
        m_home.write(QStringLiteral(".dropbox/command_socket"), "");
        // The file exists but nobody listens behind it, so connecting fails. The result must be
        // the same as with no file at all.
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
        // The lower bound shows that the call really waited for an answer, the upper one that it
        // gave up after about one second instead of waiting twice.
        QVERIFY2(took >= 900 && took < 2000, qPrintable(QString::number(took)));
        QVERIFY(!error.isEmpty());

        // A caller with less time left waits less.
        clock.restart();
        // This overload takes the limit in milliseconds. Staying under 900 tells the 200 ms wait
        // from the default one above.
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x"), 200, &error), TDropbox::kPipeError);
        QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }

    // A failed call says why: the client's own explanation, a closed connection, silence.
    void failedCallsSayWhy_data()
    {
        QTest::addColumn<DropboxStandIn::Mode>("mode");
        QTest::addColumn<QString>("error");
        QTest::newRow("error reply") << DropboxStandIn::Mode::ErrorReply
                                     << "Dropbox command socket: error reply \"notok\" (error: busy)";
        QTest::newRow("closed at once") << DropboxStandIn::Mode::CloseAtOnce
                                        << "Dropbox command socket: the client closed the connection without an answer";
        QTest::newRow("silent") << DropboxStandIn::Mode::NeverAnswer
                                << "Dropbox command socket: no answer within 1000 ms";
    }
    void failedCallsSayWhy()
    {
        QFETCH(DropboxStandIn::Mode, mode);
        QFETCH(QString, error);
        DropboxStandIn standIn(socketPath());
        standIn.setMode(mode);
        QElapsedTimer clock;
        clock.start();
        // Goes straight to the socket function, without the platform, to see its exact text. The
        // limit of 1000 passed here is the number in the "silent" row's message.
        const DropboxQueryResult r = linuxplatform::queryCommandSocket(socketPath(), QStringLiteral("/db/x"), 1000);
        QVERIFY(!r.ok);
        QCOMPARE(r.errorText, error);
        // Only silence may use up the limit; an error reply or a closed connection has to be
        // reported as soon as it is seen.
        if (mode != DropboxStandIn::Mode::NeverAnswer)
            QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    }

    // The LEDs' questions go to the client off the window thread: a slow client, one that
    // hangs up and a silent one never hold the caller's event loop.
    void statusTimerNeverWaitsOnTheClient_data()
    {
        // The log column has a second use: the test takes an empty one as a sign that the client
        // answered, and derives from it which paths must have been asked.
        QTest::addColumn<DropboxStandIn::Mode>("mode");
        QTest::addColumn<TLedColor>("colour");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("slow but answers")
            << DropboxStandIn::Mode::SlowAnswer << TLedColor::Green << "Dropbox is Up to Date" << QStringList();
        const QString closed = QStringLiteral(
            "Dropbox command socket: the client closed the connection without an answer");
        QTest::newRow("closes at once") << DropboxStandIn::Mode::CloseAtOnce << TLedColor::Yellow
                                        << "Dropbox is Pipe Error (" + closed + ")"
                                        << QStringList{"Dropbox status could not be asked: " + closed};
        const QString silent = QStringLiteral("Dropbox command socket: no answer within 1000 ms");
        QTest::newRow("silent") << DropboxStandIn::Mode::NeverAnswer << TLedColor::Yellow
                                << "Dropbox is Pipe Error (" + silent + ")"
                                << QStringList{"Dropbox status could not be asked: " + silent};
    }
    void statusTimerNeverWaitsOnTheClient()
    {
        QFETCH(DropboxStandIn::Mode, mode);
        QFETCH(TLedColor, colour);
        QFETCH(QString, hint);
        QFETCH(QStringList, log);
        // Just under the 1000 ms limit, so the slow client still answers in time. Even two such
        // answers in a row take about 1800 ms, well within the 5000 ms allowed below.
        constexpr int kClientDelayMs = 900;
        DropboxStandIn standIn(socketPath());
        standIn.setMode(mode, kClientDelayMs);
        // The poller is given the Dropbox folder and the name "Anna" separately and must put this
        // path together itself.
        const QString member = m_home.path(QStringLiteral("Dropbox/Carrivane/Anna"));
        const QString shown = m_home.path(QStringLiteral("Dropbox/Coming Sundays/2013-12-22"));

        DropboxStatusPoller poller(*m_platform);
        QList<DropboxLedsUpdate> updates;
        // With this object as context the updates are delivered in the test's own thread, so the
        // list needs no lock.
        connect(&poller, &DropboxStatusPoller::updated, this, [&](const DropboxLedsUpdate &u) { updates.append(u); });
        // The caller's own loop: the longest time between two of its ticks.
        QElapsedTimer sinceTick;
        qint64 longestStall = 0;
        QTimer loopTick;
        // restart returns the time since the last tick and begins the next measurement. Ticks are
        // due every 10 ms; if a 900 ms answer blocked the loop, one gap would be about 900 and
        // exceed the 450 allowed below.
        connect(&loopTick, &QTimer::timeout, this, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        loopTick.start(10);
        // Started before the first question, so time spent inside poller.tick itself counts as a
        // stall too.
        sinceTick.start();
        poller.tick({true, true, m_home.path(QStringLiteral("Dropbox/")), QStringLiteral("Anna"), shown});
        QVERIFY(poller.asking());
        // A tick while a question is still out must not start another round; the list of asked
        // paths below holds no folder twice.
        poller.tick({true, true, m_home.path(QStringLiteral("Dropbox/")), QStringLiteral("Anna"), shown});
        // Runs the event loop while waiting, which is what lets both the timer and the poller's
        // signal come through.
        QTRY_COMPARE_WITH_TIMEOUT(updates.size(), 1, 5000);
        QVERIFY2(longestStall < kClientDelayMs / 2, qPrintable(QString::number(longestStall)));

        const DropboxLedsUpdate &u = updates.first();
        // Checked before they are read: an update can come without one of the LEDs.
        QVERIFY(u.led1 && u.led2);
        QCOMPARE(u.led1->color, colour);
        QCOMPARE(u.led1->hint, hint);
        // After a failure the second LED takes the same colour although its own folder was not
        // asked about.
        QCOMPARE(u.led2->color, colour);
        QCOMPARE(u.logLines, log);
        // Both LEDs asked about their own folder; after a failure the second is not asked in vain.
        const QStringList asked = log.isEmpty()                               ? QStringList{member, shown}
                                  : mode == DropboxStandIn::Mode::CloseAtOnce ? QStringList()
                                                                              : QStringList{member};
        // A client that closes at once never reads a path, so its list is empty. The silent one
        // does read the first path and then says nothing, so only the member's folder is listed.
        QCOMPARE(standIn.askedPaths(), asked);
        QVERIFY(!poller.asking());
    }

    void clientStatusAnswered()
    {
        DropboxStandIn standIn(socketPath());
        standIn.setClientStatus(QStringLiteral("Syncing 3 files"));
        QLocalSocket sock;
        sock.connectToServer(socketPath());
        QVERIFY(sock.waitForConnected(1000));
        sock.write("get_dropbox_status\ndone\n");
        // Collects pieces until the closing "done" line, or gives up when no data comes for a
        // second; the comparison after the loop then fails.
        QByteArray reply;
        while (!reply.endsWith("done\n") && sock.waitForReadyRead(1000))
            reply += sock.readAll();
        QCOMPARE(reply, QByteArray("ok\nstatus\tSyncing 3 files\ndone\n"));
        // A question about the client as a whole is not recorded as a question about a path.
        QVERIFY(standIn.askedPaths().isEmpty());
    }

    // The stand-in is a separate program for the demo; it must answer as the in-process one.
    void demoProgramAnswers()
    {
        const QString program = QStringLiteral(CARRIVANE_DROPBOX_STANDIN);
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        // An old file at the socket path, which the program has to replace before it can listen
        // there.
        m_home.write(QStringLiteral(".dropbox/command_socket"), "stale");
        QProcess proc;
        proc.start(program,
                   {QStringLiteral("--socket"), socketPath(), QStringLiteral("--status"), QStringLiteral("syncing")});
        QVERIFY(proc.waitForStarted());
        // Waits for the program's first output. Asking earlier could find nobody listening and
        // give "not running" instead of the status.
        QVERIFY(proc.waitForReadyRead(5000)); // "listening on ..."
        QCOMPARE(TDropbox::GetFileStatus(*m_platform, QStringLiteral("/db/x")), TDropbox::kSyncInProgress);
        proc.terminate();
        QVERIFY(proc.waitForFinished(5000));
        // Asking the program to end must also make it remove its socket file, so a normal stop
        // leaves nothing stale behind.
        QVERIFY(!QFile::exists(socketPath()));
    }
};

// A QCoreApplication supplies the event loop that the sockets, timers and signals here need,
// without a display.
QTEST_GUILESS_MAIN(TestDropboxCommandSocket)
#include "tst_dropboxcommandsocket.moc"
