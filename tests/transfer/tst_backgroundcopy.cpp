#include "transfer/BackgroundCopy.h"

#include "support/ScriptedMessages.h"
#include "support/TempTree.h"

#include <QTest>
#include <QThread>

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

QTEST_GUILESS_MAIN(TestBackgroundCopy)
#include "tst_backgroundcopy.moc"
