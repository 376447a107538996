// The pattern for background work, directly: the work queue between threads,
// the worker thread that runs one job, and the route to the UI thread.

#include "base/uithread.h"
#include "base/workerthread.h"
#include "base/workqueue.h"

#include "systemthreadname.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace zelto;
using namespace std::chrono_literals;

class TestWorkerThread : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void takeHandsOutEverythingInOrder_data();
    void takeHandsOutEverythingInOrder();
    void takeWaitsForAPush();
    void takeTimesOut();
    void closeEndsTheWaitAfterWhatWasPushed();
    void pushWakesOnlyAWaitingTaker();
    void workerRunsItsJobOnANamedThread();
    void joinWaitsForTheJobAndIsHarmlessTwice();
    void startWhileRunningDoesNothing();
    void stopWhileBusyFinishesEveryItem();
    void postedWorkRunsOnTheUiThreadInOrder();
    void nothingPostedRunsAfterShutdown();
};

void TestWorkerThread::takeHandsOutEverythingInOrder_data()
{
    QTest::addColumn<int>("pushed");
    QTest::addColumn<int>("alreadyHeld"); // items in the taker's vector before take()
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("a burst") << 1000 << 0;
    QTest::newRow("appended after what the taker holds") << 10 << 3;
}

void TestWorkerThread::takeHandsOutEverythingInOrder()
{
    QFETCH(int, pushed);
    QFETCH(int, alreadyHeld);
    WorkQueue<int> queue;
    for (int i = 0; i < pushed; ++i)
        queue.push(i);
    std::vector<int> out;
    for (int i = 0; i < alreadyHeld; ++i)
        out.push_back(-1 - i);
    QVERIFY(queue.take(out));
    QCOMPARE(int(out.size()), alreadyHeld + pushed);
    for (int i = 0; i < pushed; ++i)
        QCOMPARE(out[size_t(alreadyHeld + i)], i);
    // Taken once: nothing is handed out twice.
    std::vector<int> again;
    QVERIFY(queue.take(again, 0ms));
    QVERIFY(again.empty());
}

void TestWorkerThread::takeWaitsForAPush()
{
    WorkQueue<int> queue;
    std::future<std::vector<int>> taken = std::async(std::launch::async, [&] {
        std::vector<int> out;
        queue.take(out);
        return out;
    });
    QCOMPARE(taken.wait_for(50ms), std::future_status::timeout);
    queue.push(7);
    QCOMPARE(taken.wait_for(5s), std::future_status::ready);
    QCOMPARE(taken.get(), std::vector<int>{7});
}

void TestWorkerThread::takeTimesOut()
{
    WorkQueue<int> queue;
    std::vector<int> out;
    const auto start = std::chrono::steady_clock::now();
    QVERIFY(queue.take(out, 30ms)); // still open
    QVERIFY(out.empty());
    QVERIFY(std::chrono::steady_clock::now() - start >= 30ms);
}

void TestWorkerThread::closeEndsTheWaitAfterWhatWasPushed()
{
    WorkQueue<int> queue;
    queue.push(1);
    queue.push(2);
    queue.close();
    std::vector<int> out;
    // What was pushed before close() still comes first.
    QVERIFY(queue.take(out));
    QCOMPARE(out, (std::vector<int>{1, 2}));
    out.clear();
    QVERIFY(!queue.take(out));
    QVERIFY(out.empty());

    // A taker waiting without a time limit, and one pacing itself, both wake.
    WorkQueue<int> other;
    std::future<bool> waiting = std::async(std::launch::async, [&] {
        std::vector<int> got;
        return other.take(got);
    });
    std::future<void> pacing
        = std::async(std::launch::async, [&] { other.waitForClose(std::chrono::hours(1)); });
    QCOMPARE(waiting.wait_for(50ms), std::future_status::timeout);
    other.close();
    QCOMPARE(waiting.wait_for(5s), std::future_status::ready);
    QCOMPARE(pacing.wait_for(5s), std::future_status::ready);
    QVERIFY(!waiting.get());
}

void TestWorkerThread::pushWakesOnlyAWaitingTaker()
{
    // A consumer pacing itself with waitForClose() is not woken by pushes:
    // they gather for its next take().
    WorkQueue<int> queue;
    std::atomic<bool> paced{false};
    std::future<std::vector<int>> consumer = std::async(std::launch::async, [&] {
        queue.waitForClose(300ms);
        paced = true;
        std::vector<int> out;
        queue.take(out, 0ms);
        return out;
    });
    std::this_thread::sleep_for(20ms);
    for (int i = 0; i < 100; ++i)
        queue.push(i);
    std::this_thread::sleep_for(50ms);
    QVERIFY(!paced.load());
    QCOMPARE(consumer.wait_for(5s), std::future_status::ready);
    QCOMPARE(consumer.get().size(), std::size_t(100));
}

void TestWorkerThread::workerRunsItsJobOnANamedThread()
{
    WorkerThread worker("a long thread name");
    QCOMPARE(worker.name(), std::string("a long thread n")); // 15 bytes
    QVERIFY(!worker.isRunning());
    struct Seen {
        std::thread::id id;
        QByteArray name;
        QThread* qthread = nullptr;
    };
    std::promise<Seen> ran;
    worker.start([&] {
        ran.set_value(
            {std::this_thread::get_id(), currentSystemThreadName(), QThread::currentThread()});
    });
    QVERIFY(worker.isRunning());
    const Seen seen = ran.get_future().get();
    QVERIFY(seen.id != std::this_thread::get_id());
    QCOMPARE(seen.name, QByteArray("a long thread n"));
    // A QThread of its own, so Qt objects made by the job belong to its thread.
    QVERIFY(seen.qthread != qApp->thread());
    worker.join();
    QVERIFY(!worker.isRunning());
}

void TestWorkerThread::joinWaitsForTheJobAndIsHarmlessTwice()
{
    WorkerThread worker("joiner");
    worker.join(); // never started: harmless
    std::atomic<bool> done{false};
    worker.start([&] {
        std::this_thread::sleep_for(50ms);
        done = true;
    });
    worker.join();
    QVERIFY(done.load());
    worker.join();

    // After a join it can run a job again.
    std::atomic<int> runs{0};
    worker.start([&] { ++runs; });
    worker.join();
    QCOMPARE(runs.load(), 1);
}

void TestWorkerThread::startWhileRunningDoesNothing()
{
    WorkerThread worker("once");
    std::atomic<int> runs{0};
    WorkQueue<int> stop;
    worker.start([&] {
        ++runs;
        stop.waitForClose(std::chrono::hours(1));
    });
    worker.start([&] { runs += 100; });
    stop.close();
    worker.join();
    QCOMPARE(runs.load(), 1);
}

void TestWorkerThread::stopWhileBusyFinishesEveryItem()
{
    // A worker in the middle of slow items when it is told to end: every item
    // pushed before the close is handled, in order, and then it ends.
    WorkQueue<int> queue;
    std::vector<int> handled;
    WorkerThread worker("busy");
    worker.start([&] {
        std::vector<int> items;
        for (;;) {
            items.clear();
            if (!queue.take(items))
                return;
            for (const int i : items) {
                std::this_thread::sleep_for(1ms);
                handled.push_back(i);
            }
        }
    });
    for (int i = 0; i < 200; ++i)
        queue.push(i);
    queue.close();
    worker.join();
    QCOMPARE(handled.size(), std::size_t(200));
    for (int i = 0; i < 200; ++i)
        QCOMPARE(handled[size_t(i)], i);
}

void TestWorkerThread::postedWorkRunsOnTheUiThreadInOrder()
{
    UiThread ui;
    QList<int> ran;
    bool allOnUi = true;
    WorkerThread a("poster a");
    WorkerThread b("poster b");
    const auto poster = [&](int base) {
        return [&, base] {
            for (int i = 0; i < 100; ++i) {
                ui.post([&, value = base + i] {
                    allOnUi = allOnUi && QThread::currentThread() == qApp->thread();
                    ran << value;
                });
            }
        };
    };
    a.start(poster(0));
    b.start(poster(1000));
    a.join();
    b.join();
    QTRY_COMPARE(ran.size(), 200);
    QVERIFY(allOnUi);
    // Each thread's posts run in the order it posted them.
    QList<int> fromA;
    QList<int> fromB;
    for (const int v : std::as_const(ran))
        (v < 1000 ? fromA : fromB) << v;
    for (int i = 0; i < 100; ++i) {
        QCOMPARE(fromA[i], i);
        QCOMPARE(fromB[i], 1000 + i);
    }
}

void TestWorkerThread::nothingPostedRunsAfterShutdown()
{
    UiThread ui;
    int ran = 0;
    WorkerThread worker("poster");
    worker.start([&] { ui.post([&] { ++ran; }); });
    worker.join();
    // Posted, not yet run, when shutdown comes: it never runs, nor anything later.
    ui.shutdown();
    ui.post([&] { ++ran; });
    QTest::qWait(50);
    QCOMPARE(ran, 0);
    QVERIFY(ui.isShuttingDown());
}

QTEST_GUILESS_MAIN(TestWorkerThread)
#include "tst_workerthread.moc"
