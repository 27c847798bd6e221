/*
 * Checks the Dropbox status from the bytes on the pipe up to what the user sees. TDropbox builds
 * the request and turns the reply into an index from 0 to 5; the LED monitor, the splash and About
 * lines and the up-to-date check then turn such an index into colours, texts or a decision.
 * FakePlatform answers per folder from dropboxStatus, or else with defaultDropboxStatus, and
 * dropboxQueries counts the questions. A DropboxLedMonitor remembers failures between ticks, so
 * the number and order of ticks on one monitor matter.
 */
#include "dropbox/DropboxChecks.h"
#include "dropbox/DropboxLedMonitor.h"
#include "dropbox/DropboxStatus.h"
#include "dropbox/DropboxStatusLines.h"
#include "support/FakePlatform.h"
#include "support/ScriptedMessages.h"

#include <QtEndian>
#include <QtTest>

using namespace carrivane;

// Lets data rows carry these types through addColumn and QFETCH. The macro has to stand outside
// any namespace, hence the full names.
Q_DECLARE_METATYPE(carrivane::TLedColor)
Q_DECLARE_METATYPE(carrivane::DropboxQueryResult)

namespace {

// A reply is four header bytes, the number as ASCII text and one closing zero byte, so reply("1")
// is six bytes long. The header is filled with 7f to show that the decoder does not depend on
// zeros there.
QByteArray reply(const QByteArray &number) { return QByteArray(4, '\x7f') + number + QByteArray(1, '\0'); }

// The index is the place in the status table, not the number sent over the pipe, which is two
// lower: pipe number 1 is index 3, "Up to Date".
DropboxQueryResult answer(int index) { return {true, index, {}}; }
// A failed call also carries index 0, so callers have to look at the flag and the reason to tell
// it from an answer of "Pipe Error".
DropboxQueryResult failure(const QString &why) { return {false, 0, why}; }

} // namespace

class TestDropboxStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestLayout()
    {
        const QString path = QStringLiteral("C:\\Dropbox\\Carrivane\\Anna");
        const QByteArray r = TDropbox::buildPipeRequest(0x11223344u, 0x0A0B0C0Du, path);
        // 16 bytes of header and 524 bytes of path, which is room for 262 UTF-16 characters. The
        // size stays the same however short the path is.
        QCOMPARE(r.size(), 540);
        QCOMPARE(r.left(4), QByteArray::fromHex("02830403"));
        // The two numbers have four different bytes each and differ from one another, so a wrong
        // byte order or swapped arguments would show.
        QCOMPARE(qFromLittleEndian<quint32>(r.constData() + 4), 0x11223344u);
        QCOMPARE(qFromLittleEndian<quint32>(r.constData() + 8), 0x0A0B0C0Du);
        QCOMPARE(qFromLittleEndian<quint32>(r.constData() + 12), 1u);
        // Reading the bytes in place as char16_t gives the right text on a little-endian machine
        // only; the next test looks at the byte order itself.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(r.constData() + 16), path.size()), path);
        // The path has 25 characters, so it takes 50 bytes and the other 474 must be zero, with no
        // leftovers from memory.
        QCOMPARE(r.mid(16 + 2 * path.size()), QByteArray(524 - 2 * path.size(), '\0'));
    }

    void requestPathIsUtf16LittleEndian()
    {
        const QByteArray r = TDropbox::buildPipeRequest(1, 2, QStringLiteral("é€"));
        // é is U+00E9 and gives e9 00, € is U+20AC and gives ac 20. The last two bytes are the
        // zero filling after the text.
        QCOMPARE(r.mid(16, 6), QByteArray::fromHex("e900ac200000"));
    }

    // A path that is too long is cut without an error. All 262 places then hold text, so no
    // closing zero is left in the field.
    void requestCutsLongPathAt262Characters()
    {
        QString path;
        for (int i = 0; i < 300; ++i)
            path += QChar(u'a' + i % 26);
        const QByteArray r = TDropbox::buildPipeRequest(1, 2, path);
        QCOMPARE(r.size(), 540);
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(r.constData() + 16), 262), path.left(262));
    }

    void replyDecoding_data()
    {
        // Numbers from -2 to 3 are valid and become index 0 to 5 by adding two. Everything else
        // has to end as "Pipe Error", never as a neighbouring status.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("six bytes, digit 1") << reply("1") << "Up to Date";
        QTest::newRow("-2") << reply("-2") << "Pipe Error";
        QTest::newRow("-1") << reply("-1") << "Dropbox not running";
        QTest::newRow("0") << reply("0") << "Not in Dropbox";
        QTest::newRow("2") << reply("2") << "Sync in Progress";
        QTest::newRow("3") << reply("3") << "Sync Problem";
        QTest::newRow("not a number") << reply("x1") << "Pipe Error";
        QTest::newRow("nothing between header and last byte") << reply("") << "Pipe Error";
        // The length is given because the text would otherwise end at its first zero and repeat
        // the empty case. Four bytes are a header with no number behind it.
        QTest::newRow("four bytes") << QByteArray("\0\0\0\0", 4) << "Pipe Error";
        QTest::newRow("empty") << QByteArray() << "Pipe Error";
        QTest::newRow("4, past the table") << reply("4") << "Pipe Error";
        QTest::newRow("-3, below the table") << reply("-3") << "Pipe Error";
        // Kept to 8 bits this would read as "Not in Dropbox".
        QTest::newRow("256 does not wrap") << reply("256") << "Pipe Error";
        // Kept to 8 bits, 257 would become 1, "Up to Date", and the program would go on although
        // nothing is known.
        QTest::newRow("257 does not wrap") << reply("257") << "Pipe Error";
        // Too large for 32 bits, so the conversion itself has to report failure instead of giving
        // a wrapped number.
        QTest::newRow("overflow") << reply("99999999999") << "Pipe Error";
    }
    void replyDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const int index = TDropbox::decodePipeReply(bytes);
        // StatusName gives "Pipe Error" for an index outside the table too, so the name alone
        // would not reveal a bad index.
        QVERIFY(index >= 0 && index <= 5);
        QCOMPARE(TDropbox::StatusName(index), name);
    }

    void statusNames()
    {
        const QStringList names{"Pipe Error", "Dropbox not running", "Not in Dropbox",
                                "Up to Date", "Sync in Progress",    "Sync Problem"};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(TDropbox::StatusName(i), names.at(i));
        QCOMPARE(TDropbox::StatusName(-1), QStringLiteral("Pipe Error"));
        QCOMPARE(TDropbox::StatusName(6), QStringLiteral("Pipe Error"));
    }

    void failedCallGivesPipeErrorWithReason()
    {
        FakePlatform p;
        p.defaultDropboxStatus = failure(QStringLiteral("no answer within 1000 ms"));
        // Filled beforehand, so that both a reason written and a reason cleared can be seen.
        QString error = QStringLiteral("stale");
        QCOMPARE(TDropbox::GetFileStatus(p, QStringLiteral("/d"), &error), TDropbox::kPipeError);
        QCOMPARE(error, QStringLiteral("no answer within 1000 ms"));

        p.defaultDropboxStatus = answer(9); // a port that answers outside the table
        QCOMPARE(TDropbox::GetFileStatus(p, QStringLiteral("/d"), &error), TDropbox::kPipeError);
        // The call itself succeeded, so there is no reason to give, and the one from the failed
        // call before must be gone.
        QVERIFY(error.isEmpty());
    }

    // --- the status timer's decisions ---

    void ledColourAndHint_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<TLedColor>("colour");
        QTest::addColumn<QString>("hint");
        // Green is for index 3 only and red for 4, a sync still going on. All others are yellow,
        // even a sync problem.
        QTest::newRow("up to date") << 3 << TLedColor::Green << "Dropbox is Up to Date";
        QTest::newRow("syncing") << 4 << TLedColor::Red << "Dropbox is Sync in Progress";
        QTest::newRow("problem") << 5 << TLedColor::Yellow << "Dropbox is Sync Problem";
        QTest::newRow("not in dropbox") << 2 << TLedColor::Yellow << "Dropbox is Not in Dropbox";
        QTest::newRow("not running") << 1 << TLedColor::Yellow << "Dropbox is Dropbox not running";
        // An answered "Pipe Error" is not a failed call: the hint has no reason in brackets and
        // nothing is logged.
        QTest::newRow("pipe error") << 0 << TLedColor::Yellow << "Dropbox is Pipe Error";
    }
    void ledColourAndHint()
    {
        QFETCH(int, index);
        QFETCH(TLedColor, colour);
        QFETCH(QString, hint);
        FakePlatform p;
        p.defaultDropboxStatus = answer(index);
        // A new monitor for each row, so that no pause or remembered failure from an earlier row
        // can hide the LEDs.
        DropboxLedMonitor m;
        const auto u = m.tick(p,
                              {true, true, QStringLiteral("/db/"), QStringLiteral("anna"), QStringLiteral("/db/CS/x")});
        QVERIFY(u.led1 && u.led2);
        QCOMPARE(u.led1->color, colour);
        QCOMPARE(u.led1->hint, hint);
        QCOMPARE(*u.led2, *u.led1);
        QVERIFY(u.logLines.isEmpty());
    }

    void eachLedAsksAboutItsOwnFolder()
    {
        FakePlatform p;
        // The first LED asks about the user's own folder under Carrivane, the second about the
        // folder shown in the browser. Any other path gets "Not in Dropbox", which is yellow, so a
        // wrongly built path fails the colour checks.
        p.dropboxStatus.insert(QStringLiteral("/db/Carrivane/anna"), answer(TDropbox::kSyncInProgress));
        p.dropboxStatus.insert(QStringLiteral("/db/Coming Sundays/2013-12-22"), answer(TDropbox::kUpToDate));
        p.defaultDropboxStatus = answer(TDropbox::kNotInDropbox);
        DropboxLedMonitor m;
        auto u = m.tick(p, {true, true, QStringLiteral("/db/"), QStringLiteral("anna"),
                            QStringLiteral("/db/Coming Sundays/2013-12-22")});
        QCOMPARE(u.led1->color, TLedColor::Red);
        QCOMPARE(u.led2->color, TLedColor::Green);

        // Before the browser shows a folder the second LED is left as it is.
        u = m.tick(p, {true, true, QStringLiteral("/db/"), QStringLiteral("anna"), QString()});
        QVERIFY(u.led1);
        QVERIFY(!u.led2);
    }

    void withoutInternetOrDropbox()
    {
        FakePlatform p;
        DropboxLedMonitor m;
        auto u = m.tick(p, {false, true, QStringLiteral("/db/"), QStringLiteral("anna"), QStringLiteral("/db/x")});
        // Without internet there is no new view at all and the LEDs stay as they were. Without
        // Dropbox, below, both are set to yellow with a fixed hint. Neither case may cost a query.
        QVERIFY(!u.led1 && !u.led2);
        QCOMPARE(p.dropboxQueries, 0);

        u = m.tick(p, {true, false, QStringLiteral("/db/"), QStringLiteral("anna"), QStringLiteral("/db/x")});
        const LedView unknown{TLedColor::Yellow, QStringLiteral("Dropbox status is unknown")};
        QCOMPARE(*u.led1, unknown);
        QCOMPARE(*u.led2, unknown);
        QCOMPARE(p.dropboxQueries, 0);
    }

    // A lasting failure: logged once per kind, shown in the hints, and asked again only
    // after a pause, so a silent client cannot hold the window on every tick.
    void failuresAreReportedOncePerKind()
    {
        FakePlatform p;
        p.defaultDropboxStatus = failure(QStringLiteral("no answer within 1000 ms"));
        DropboxLedMonitor m;
        const DropboxLedsInput in{true, true, QStringLiteral("/db/"), QStringLiteral("anna"), QStringLiteral("/db/x")};
        QStringList log;
        int ticksWithLeds = 0;
        // A failed tick is followed by four that ask nothing and return no LED views, so 20 ticks
        // ask four times. When the first LED's call fails the second takes over its view, which
        // makes four queries and not eight.
        for (int i = 0; i < 20; ++i) {
            const auto u = m.tick(p, in);
            log += u.logLines;
            if (u.led1) {
                ++ticksWithLeds;
                QCOMPARE(u.led1->color, TLedColor::Yellow);
                QCOMPARE(u.led1->hint, QStringLiteral("Dropbox is Pipe Error (no answer within 1000 ms)"));
                QCOMPARE(*u.led2, *u.led1);
            }
        }
        QCOMPARE(log, QStringList{QStringLiteral("Dropbox status could not be asked: no answer within 1000 ms")});
        QCOMPARE(ticksWithLeds, 4);    // ticks 0, 5, 10, 15
        QCOMPARE(p.dropboxQueries, 4); // one per asking tick: the second LED is not asked in vain

        p.defaultDropboxStatus = failure(QStringLiteral("error reply \"notok\""));
        // The 20 ticks end just before the next question, so these five hold exactly one asking
        // tick. Its reason differs from the logged one and therefore adds a second line.
        for (int i = 0; i < 5; ++i)
            log += m.tick(p, in).logLines;
        QCOMPARE(log.size(), 2);
        QVERIFY(log.last().endsWith(QStringLiteral("error reply \"notok\"")));

        // Answers again: the LEDs follow on the next asking tick.
        p.defaultDropboxStatus = answer(TDropbox::kUpToDate);
        std::optional<LedView> last;
        // Ticks in the pause return no view and must not wipe out the last one received. Five
        // ticks are enough to be sure of one question after the pause.
        for (int i = 0; i < 5; ++i)
            if (auto u = m.tick(p, in); u.led1)
                last = u.led1;
        QVERIFY(last);
        QCOMPARE(last->color, TLedColor::Green);
    }

    // --- splash screen and About box ---

    void splashLines()
    {
        FakePlatform p;
        p.dropboxStatus.insert(QStringLiteral("/db/Carrivane"), answer(TDropbox::kUpToDate));
        p.dropboxStatus.insert(QStringLiteral("/db/Komende Zondagen"), answer(TDropbox::kSyncInProgress));
        // The folder name is used for the path only: "Komende Zondagen" is asked about, while the
        // text keeps its fixed "Coming Sundays".
        const auto s = splashDropboxStatusLines(p, QStringLiteral("/db/"), QStringLiteral("Komende Zondagen"), true);
        QCOMPARE(s.transferLabel, QStringLiteral("Dropbox LD transfer files           : Up to Date"));
        QCOMPARE(s.datesLabel, QStringLiteral("Dropbox files Coming Sundays : Sync in Progress"));
        // The log lines are not copies of the labels: the first lacks the padding before the colon
        // and the second has two spaces after it.
        QCOMPARE(s.logLines, (QStringList{QStringLiteral("Dropbox LD transfer files : Up to Date"),
                                          QStringLiteral("Dropbox files Coming Sundays :  Sync in Progress")}));
    }

    void splashLinesWithoutDropbox()
    {
        FakePlatform p;
        const auto s = splashDropboxStatusLines(p, QStringLiteral("/db/"), QStringLiteral("Coming Sundays"), false);
        QCOMPARE(s.datesLabel, QStringLiteral("Dropbox files Coming Sundays : No Dropbox connected to this PC"));
        QCOMPARE(s.transferLabel,
                 QStringLiteral("Dropbox LD transfer files           : No Dropbox connected to this PC"));
        QCOMPARE(s.logLines, QStringList{QStringLiteral("Dropbox was not running")});
        // The caller's flag decides this, so no call is made that could hold up the start.
        QCOMPARE(p.dropboxQueries, 0);
    }

    // A failed call no longer aborts start-up: "Pipe Error" is shown and the reason logged.
    void splashLinesWhenTheCallFails()
    {
        FakePlatform p;
        p.defaultDropboxStatus = failure(QStringLiteral("no answer within 1000 ms"));
        const auto s = splashDropboxStatusLines(p, QStringLiteral("/db/"), QStringLiteral("Coming Sundays"), true);
        QCOMPARE(s.transferLabel, QStringLiteral("Dropbox LD transfer files           : Pipe Error"));
        // Both calls fail, which gives four lines where a good start gives two. The reason comes
        // before the status line it explains.
        QCOMPARE(s.logLines.size(), 4);
        QVERIFY(s.logLines.at(0).contains(QStringLiteral("no answer within 1000 ms")));
        QCOMPARE(s.logLines.at(1), QStringLiteral("Dropbox LD transfer files : Pipe Error"));
    }

    void aboutLines()
    {
        FakePlatform p;
        p.dropboxStatus.insert(QStringLiteral("/db/Carrivane"), answer(TDropbox::kSyncProblem));
        // As on the splash screen, the folder name goes into the path and not into the label. The
        // About box has its own wording and adds nothing to the log when both calls succeed.
        p.dropboxStatus.insert(QStringLiteral("/db/Sonndtage"), answer(TDropbox::kUpToDate));
        const auto s = aboutDropboxStatusLines(p, QStringLiteral("/db/"), QStringLiteral("Sonndtage"));
        QCOMPARE(s.transferLabel, QStringLiteral("Dropbox LD transfer files     : Sync Problem"));
        QCOMPARE(s.datesLabel, QStringLiteral("Dropbox komende diensten : Up to Date"));
        QVERIFY(s.logLines.isEmpty());
    }

    // --- the load / restore / open-documents check ---

    void upToDateCheck_data()
    {
        QTest::addColumn<DropboxQueryResult>("result");
        QTest::addColumn<bool>("goesOn");
        // This is the only status that lets the user go on without a question. A failed call
        // counts as not up to date.
        QTest::newRow("up to date") << answer(TDropbox::kUpToDate) << true;
        QTest::newRow("syncing") << answer(TDropbox::kSyncInProgress) << false;
        QTest::newRow("not running") << answer(TDropbox::kNotRunning) << false;
        QTest::newRow("failed call") << failure(QStringLiteral("no answer")) << false;
    }
    void upToDateCheck()
    {
        QFETCH(DropboxQueryResult, result);
        QFETCH(bool, goesOn);
        FakePlatform p;
        p.defaultDropboxStatus = result;
        ScriptedMessages msgs;
        // Every question is answered No, so the result is false as soon as the warning has been
        // shown.
        msgs.fallback = MsgAnswer::No;
        QCOMPARE(checkUpToDateOrWarn(p, msgs, QStringLiteral("/db/Carrivane/anna")), goesOn);
        // Without a message there is nothing to inspect, and first() on an empty list is not
        // allowed.
        if (goesOn) {
            QVERIFY(msgs.shown.isEmpty());
            return;
        }
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.shown.first().kind, MsgKind::Information);
        QCOMPARE(msgs.shown.first().buttons, MsgButtons::YesNo);
        // The text is the same for every status that is not up to date, so the user does not see
        // the reason of a failed call here. Its lines are parted by \r alone.
        QCOMPARE(msgs.shown.first().text,
                 QStringLiteral("De Dropbox is (nog) niet up2date.\rWacht tot de dropbox (Zie het icoon in de "
                                "systemtray) 100% bijgewerkt is\rvoordat je verder gaat."));
    }
};

QTEST_GUILESS_MAIN(TestDropboxStatus)
#include "tst_dropboxstatus.moc"
