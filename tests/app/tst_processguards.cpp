/*
 * Checks two guards of a running program: the lock that lets one copy per lock file hold the first
 * place, and the object that turns a termination signal into a Qt signal. Two instances inside one
 * process stand for two program copies. Each lock test has a temporary tree of its own, so no
 * claim carries over, and the spies' waits run the event loop that brings the notifications.
 */
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "support/TempTree.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace carrivane;
using carrivane::test::TempTree;

class TestProcessGuards : public QObject {
    Q_OBJECT
private slots:
    void secondCopyRaisesTheFirst()
    {
        TempTree tree;
        const QString lock = tree.path(QStringLiteral("Carrivane.lock"));
        SingleInstance first(lock);
        QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        // The spy is connected before the second claim, since a request sent earlier would go by
        // unseen.
        QSignalSpy raised(&first, &SingleInstance::activationRequested);

        SingleInstance second(lock);
        QCOMPARE(second.claim(), SingleInstance::Outcome::OtherRaised);
        QVERIFY(raised.wait(2000));
    }

    void copiesInOtherFoldersDoNotMeet()
    {
        TempTree tree;
        SingleInstance a(tree.path(QStringLiteral("one/Carrivane.lock")));
        tree.mkdir(QStringLiteral("one"));
        tree.mkdir(QStringLiteral("two"));
        QCOMPARE(a.claim(), SingleInstance::Outcome::First);
        SingleInstance b(tree.path(QStringLiteral("two/Carrivane.lock")));
        QCOMPARE(b.claim(), SingleInstance::Outcome::First);
    }

    void theLockIsFreeAfterTheFirstEnds()
    {
        TempTree tree;
        const QString lock = tree.path(QStringLiteral("Carrivane.lock"));
        {
            // The inner block ends the first instance, so its claim has to be gone before next
            // asks for the same lock.
            SingleInstance first(lock);
            QCOMPARE(first.claim(), SingleInstance::Outcome::First);
        }
        SingleInstance next(lock);
        QCOMPARE(next.claim(), SingleInstance::Outcome::First);
    }

#ifdef Q_OS_LINUX
    // Linux only: Windows sends a program no SIGTERM or SIGINT; a logout or shutdown ends it
    // through Qt's quit at the session's end, which closes the main window the same way.
    void terminationSignalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminationSignalsReachTheEventLoop()
    {
        QFETCH(int, number);
        TerminationSignals signals_;
        // raise() hits the test process itself: without an active handler the default action of
        // SIGTERM or SIGINT would end the whole run.
        QVERIFY(signals_.isActive());
        QSignalSpy spy(&signals_, &TerminationSignals::terminationRequested);
        ::raise(number);
        QVERIFY(spy.wait(2000));
        QCOMPARE(spy.first().first().toInt(), number);
    }
#endif
};

QTEST_GUILESS_MAIN(TestProcessGuards)
#include "tst_processguards.moc"
