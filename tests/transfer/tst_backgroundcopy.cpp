#include "transfer/BackgroundCopy.h"

#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using namespace carrivane;
using namespace carrivane::test;

namespace {

// A flush that takes as long as one on a busy disk.
int slowSync(int)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}

struct SlowDisk {
    SlowDisk() { files::testing::setSyncCall(slowSync); }
    ~SlowDisk() { files::testing::setSyncCall(nullptr); }
};

} // namespace

class TestBackgroundCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowRunsWhileTheDiskIsSlow_data();
    void windowRunsWhileTheDiskIsSlow();
#ifdef Q_OS_LINUX
    // Linux only: on Windows the batch holds nothing (a volume flush needs an administrator).
    void flushBatchCommittedWhileMovesStillEnd();
#endif
};

void TestBackgroundCopy::windowRunsWhileTheDiskIsSlow_data()
{
    QTest::addColumn<bool>("sourceThere");
    QTest::newRow("copy") << true;
    QTest::newRow("failed copy") << false;
}

// The copy runs elsewhere; the window thread keeps its events running and alone hears the
// progress; the result is the copy's own, failure and all.
void TestBackgroundCopy::windowRunsWhileTheDiskIsSlow()
{
    QFETCH(bool, sourceThere);
    TempTree t;
    const QByteArray content(3 * 1024 * 1024 + 7, 'v');
    const QString from = sourceThere ? t.write(QStringLiteral("a.mp4"), content) : t.path(QStringLiteral("a.mp4"));
    const QString to = t.path(QStringLiteral("b.mp4"));
    ScriptedMessages messages;
    QThread *const window = QThread::currentThread();
    bool eventsElsewhere = false;
    messages.onProcessEvents = [&] { eventsElsewhere = eventsElsewhere || QThread::currentThread() != window; };
    QThread *copiedOn = nullptr;
    qint64 lastDone = -1;
    int reports = 0;
    bool progressElsewhere = false;
    files::CopyResult r;
    {
        SlowDisk disk;
        r = copyInBackground(
            messages,
            [&](const files::CopyProgress &p) {
                copiedOn = QThread::currentThread();
                return files::copyVerified(from, to, true, p);
            },
            [&](qint64 done, qint64) {
                progressElsewhere = progressElsewhere || QThread::currentThread() != window;
                lastDone = done;
                ++reports;
            });
    }
    QVERIFY(copiedOn && copiedOn != window);
    QVERIFY(!eventsElsewhere);
    QVERIFY(!progressElsewhere);
    QCOMPARE(r.ok, sourceThere);
    if (sourceThere) {
        QVERIFY(messages.eventRuns >= 5); // every few milliseconds of the 200 ms flush
        QCOMPARE(lastDone, qint64(content.size()));
        QVERIFY(t.read(QStringLiteral("b.mp4")) == content);
    } else {
        QCOMPARE(r.error, files::copyVerified(from, to).error);
        QCOMPARE(reports, 0);
        QVERIFY(!t.exists(QStringLiteral("b.mp4")));
    }
}

#ifdef Q_OS_LINUX
void TestBackgroundCopy::flushBatchCommittedWhileMovesStillEnd()
{
    // The batch's commit runs on a worker while the window runs events (which may end a
    // copy of their own) and another worker still moves files into it: every move either
    // waits for the commit or flushes and deletes its source itself, and nothing is lost.
    files::testing::setRenameWithinVolume(false);
    TempTree t;
    constexpr int kFiles = 60;
    const auto content = [](int i) { return QByteArray(32 * 1024 + i, char('a' + i % 26)); };
    for (int i = 0; i < kFiles; ++i)
        t.write(QStringLiteral("stick/%1.mp4").arg(i), content(i));
    t.write(QStringLiteral("stick/window.ldw"), "list");
    QVERIFY(t.mkdir(QStringLiteral("data")).size() > 0);
    ScriptedMessages messages;
    std::atomic<int> moved{0};
    std::atomic<int> failedMoves{0};
    files::FlushBatch::Outcome outcome;
    {
        files::FlushBatch batch;
        std::thread mover([&] {
            for (int i = 0; i < kFiles; ++i) {
                const auto r = files::moveVerified(t.path(QStringLiteral("stick/%1.mp4").arg(i)),
                                                   t.path(QStringLiteral("data/%1.mp4").arg(i)), true, {}, &batch);
                (r.ok ? moved : failedMoves)++;
            }
        });
        while (moved < kFiles / 3)
            std::this_thread::yield();
        bool windowMoved = false;
        messages.onProcessEvents = [&] {
            if (!windowMoved)
                windowMoved = files::moveVerified(t.path(QStringLiteral("stick/window.ldw")),
                                                  t.path(QStringLiteral("data/window.ldw")), true, {}, &batch)
                                  .ok;
        };
        runWithEvents(messages, [&] { outcome = batch.commit(); });
        mover.join();
        QVERIFY(windowMoved);
    }
    files::testing::setRenameWithinVolume(true);
    QCOMPARE(failedMoves.load(), 0);
    QVERIFY(outcome.notFlushed.isEmpty());
    QVERIFY(outcome.sourcesLeft.isEmpty());
    for (int i = 0; i < kFiles; ++i) {
        QCOMPARE(t.read(QStringLiteral("data/%1.mp4").arg(i)), content(i));
        QVERIFY(!t.exists(QStringLiteral("stick/%1.mp4").arg(i)));
    }
    QCOMPARE(t.read(QStringLiteral("data/window.ldw")), QByteArray("list"));
    QVERIFY(!t.exists(QStringLiteral("stick/window.ldw")));
}
#endif

QTEST_GUILESS_MAIN(TestBackgroundCopy)
#include "tst_backgroundcopy.moc"
