// The signal ring with its producer and its reader on two threads at once:
// whatever the reader gets is in order and whole (each reading with its own
// time), and every reading is either read or counted as lost.
#include "monitor/classifier.h"
#include "monitor/signalbuffer.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace zelto;

class TestSignalBufferThreads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readerSeesWholeReadingsInOrder_data();
    void readerSeesWholeReadingsInOrder();
};

void TestSignalBufferThreads::readerSeesWholeReadingsInOrder_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("readings");

    QTest::newRow("a ring far larger than a read") << 180'000 << 400'000;
    QTest::newRow("a tiny ring the producer laps all the time") << 64 << 400'000;
}

void TestSignalBufferThreads::readerSeesWholeReadingsInOrder()
{
    QFETCH(int, capacity);
    QFETCH(int, readings);

    SignalBuffer buffer(static_cast<std::size_t>(capacity), 16);
    std::atomic<bool> done{false};
    std::thread producer([&] {
        MonitoringState state;
        for (int i = 0; i < readings; ++i) {
            const double x = i;
            const bool end = classifyReading(state, x).has_value();
            // Each reading's time is its value plus a half: a torn slot shows.
            buffer.add(x, x + 0.5, end ? &state : nullptr);
        }
        done = true;
    });

    std::uint64_t next = 0;
    std::uint64_t lost = 0;
    std::uint64_t read = 0;
    double previous = -1;
    bool inOrder = true;
    bool whole = true;
    std::uint64_t nextWindow = 0;
    bool windowsInOrder = true;
    double previousWindowEnd = -1;
    std::vector<SignalSample> samples;
    std::vector<ClosedWindow> windows;
    for (bool last = false; !last;) {
        last = done.load();
        samples.clear();
        lost += buffer.readSince(next, samples);
        for (const SignalSample& s : samples) {
            inOrder = inOrder && s.value > previous;
            whole = whole && s.time == s.value + 0.5;
            previous = s.value;
        }
        read += samples.size();
        windows.clear();
        buffer.readWindowsSince(nextWindow, windows);
        for (const ClosedWindow& w : windows) {
            windowsInOrder = windowsInOrder && w.end > previousWindowEnd && w.end - w.start == 87;
            previousWindowEnd = w.end;
        }
        const SignalReference r = buffer.reference();
        whole = whole && (!r.windowEnded || r.highest.value >= r.lowest.value);
    }
    producer.join();
    QVERIFY(inOrder);
    QVERIFY(whole);
    QVERIFY(windowsInOrder);
    QCOMPARE(read + lost, std::uint64_t(readings));
    QCOMPARE(previous, double(readings - 1));
    QCOMPARE(buffer.readingsAdded(), std::uint64_t(readings));
}

QTEST_GUILESS_MAIN(TestSignalBufferThreads)
#include "tst_signalbufferthreads.moc"
