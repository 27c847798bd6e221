/*
 * Runs slow work on a second thread while the calling thread loops between a short timed wait, the
 * caller's poll and the message service's events. copyInBackground builds on that loop: its worker
 * only stores figures in atomics and the poll passes them on, so the progress callback stays on
 * the calling thread.
 */
#include "transfer/BackgroundCopy.h"

#include "platform/MessageService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace carrivane {

namespace {
// Often enough that the window answers at once, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kEventInterval(10);
} // namespace

void runWithEvents(MessageService &messages, const std::function<void()> &work, const std::function<void()> &poll)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::thread worker([&] {
        work();
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    // The wait gives up the mutex and returns when the work ends or after 10 ms. The flag is
    // tested under the lock, so an end that comes while events run is seen at the next wait.
    while (!ended.wait_for(lock, kEventInterval, [&] { return finished; })) {
        lock.unlock();
        if (poll)
            poll();
        messages.processEvents();
        lock.lock();
    }
    lock.unlock();
    worker.join();
}

files::CopyResult copyInBackground(MessageService &messages,
                                   const std::function<files::CopyResult(const files::CopyProgress &)> &copy,
                                   const std::function<void(qint64 done, qint64 total)> &progress)
{
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> moved{false};
    // Below any real count, so a first figure of 0 is still reported.
    qint64 shown = -1;
    const auto report = [&] {
        if (!progress || !moved.load())
            return;
        const qint64 d = done.load();
        if (d != shown) {
            shown = d;
            progress(d, total.load());
        }
    };
    files::CopyResult result;
    runWithEvents(
        messages,
        [&] {
            result = copy([&](qint64 d, qint64 t) {
                // The flag goes last, so report passes nothing on before both figures are stored.
                total.store(t);
                done.store(d);
                moved.store(true);
                return true;
            });
        },
        report);
    report(); // the last figures, so that a bar ends full
    return result;
}

} // namespace carrivane
