// The signal window's ring of recent readings, its reduction to pixel
// columns, and the figures it shows, without any widget.
#include "monitor/classifier.h"
#include "monitor/signalbuffer.h"
#include "monitor/signalview.h"

#include "fakeclock.h"

#include <QtTest>

#include <vector>

using namespace zelto;

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<zelto::ColumnRange>)

namespace {

std::vector<double> valuesOf(const std::vector<SignalSample>& samples)
{
    std::vector<double> values;
    for (const SignalSample& s : samples)
        values.push_back(s.value);
    return values;
}

std::vector<double> range(int from, int to)
{
    std::vector<double> values;
    for (int i = from; i < to; ++i)
        values.push_back(i);
    return values;
}

ColumnRange column(double low, double high, std::size_t count)
{
    return ColumnRange{low, high, count};
}

} // namespace

namespace QTest {
template <> char* toString(const std::vector<double>& values)
{
    QByteArray text = "[";
    for (const double v : values)
        text += QByteArray::number(v) + ' ';
    return qstrdup(text + ']');
}
template <> char* toString(const std::vector<ColumnRange>& columns)
{
    QByteArray text = "[";
    for (const ColumnRange& c : columns)
        text += c.count == 0 ? QByteArray("- ")
                             : QByteArray::number(c.low) + ".." + QByteArray::number(c.high) + "x"
                + QByteArray::number(qulonglong(c.count)) + ' ';
    return qstrdup(text + ']');
}
} // namespace QTest

class TestSignalBuffer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringKeepsTheNewestInOrder_data();
    void ringKeepsTheNewestInOrder();
    void columnsKeepEveryExtreme_data();
    void columnsKeepEveryExtreme();
    void windowEndsCarryTheClassifiersView();
    void countsStartAgainAtConnect();
    void lastReadingAndQuietWarning_data();
    void lastReadingAndQuietWarning();
    void rateCountsTheLastSecond();
};

// Readings 0, 1, 2, ... are added; `firstAdd` of them, then a read, then
// `secondAdd` more, then a read. The second read must give `expected`.
void TestSignalBuffer::ringKeepsTheNewestInOrder_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("firstAdd");
    QTest::addColumn<int>("secondAdd");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::addColumn<int>("lost");

    QTest::newRow("fewer than the capacity") << 8 << 0 << 5 << range(0, 5) << 0;
    QTest::newRow("exactly full") << 8 << 0 << 8 << range(0, 8) << 0;
    QTest::newRow("wrapped once: the oldest three are gone") << 8 << 0 << 11 << range(3, 11) << 3;
    QTest::newRow("wrapped many times") << 8 << 0 << 100 << range(92, 100) << 92;
    QTest::newRow("read before, then only the new ones") << 8 << 5 << 6 << range(5, 11) << 0;
    QTest::newRow("read before, then overrun past the reader") << 4 << 3 << 10 << range(9, 13) << 6;
    QTest::newRow("nothing new") << 8 << 5 << 0 << std::vector<double>{} << 0;
}

void TestSignalBuffer::ringKeepsTheNewestInOrder()
{
    QFETCH(int, capacity);
    QFETCH(int, firstAdd);
    QFETCH(int, secondAdd);
    QFETCH(std::vector<double>, expected);
    QFETCH(int, lost);

    SignalBuffer buffer(static_cast<std::size_t>(capacity));
    int n = 0;
    for (; n < firstAdd; ++n)
        buffer.add(n, 1000 + n * 0.001, nullptr);
    std::uint64_t next = 0;
    std::vector<SignalSample> first;
    buffer.readSince(next, first);
    QCOMPARE(valuesOf(first), range(0, firstAdd));
    for (; n < firstAdd + secondAdd; ++n)
        buffer.add(n, 1000 + n * 0.001, nullptr);
    std::vector<SignalSample> second;
    QCOMPARE(buffer.readSince(next, second), std::uint64_t(lost));
    QCOMPARE(valuesOf(second), expected);
    QCOMPARE(next, std::uint64_t(firstAdd + secondAdd));
    for (const SignalSample& s : second)
        QCOMPARE(s.time, 1000 + s.value * 0.001);
}

// The readings go through a ring of `capacity` first, so the wrap-around
// is part of the road; times are `time0 + i * step` for reading i.
void TestSignalBuffer::columnsKeepEveryExtreme_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("columns");
    QTest::addColumn<std::vector<ColumnRange>>("expected");

    QTest::newRow("one reading per column")
        << 16 << std::vector<double>{5, 7, 6} << 1.0 << 0.0 << 3.0 << 3
        << std::vector<ColumnRange>{column(5, 5, 1), column(7, 7, 1), column(6, 6, 1)};
    QTest::newRow("many readings per column: lowest and highest")
        << 16 << std::vector<double>{5, 9, 1, 4, 8, 3} << 1.0 << 0.0 << 6.0 << 2
        << std::vector<ColumnRange>{column(1, 9, 3), column(3, 8, 3)};

    // 100 readings of 10 in one column with a single 900 in their middle.
    std::vector<double> spike(100, 10);
    spike[47] = 900;
    QTest::newRow("a spike within one column stays visible")
        << 256 << spike << 0.01 << 0.0 << 1.0 << 1
        << std::vector<ColumnRange>{column(10, 900, 100)};
    std::vector<double> dip(100, 10);
    dip[99] = -500;
    QTest::newRow("a dip at a column's last reading stays visible")
        << 256 << dip << 0.01 << 0.0 << 2.0 << 2
        << std::vector<ColumnRange>{column(-500, 10, 100), column(0, 0, 0)};
    QTest::newRow("a column without readings stays empty")
        << 16 << std::vector<double>{1, 2} << 2.0 << 0.0 << 4.0 << 4
        << std::vector<ColumnRange>{column(1, 1, 1), {}, column(2, 2, 1), {}};
    QTest::newRow("readings before the span and at its end are left out")
        << 16 << std::vector<double>{1, 2, 3, 4} << 1.0 << 1.0 << 3.0 << 2
        << std::vector<ColumnRange>{column(2, 2, 1), column(3, 3, 1)};
    // 25 readings into a ring of 10: readings 15 to 24 are kept, two per column.
    QTest::newRow("wrap-around: the kept readings in order")
        << 10 << range(0, 25) << 1.0 << 15.0 << 25.0 << 5
        << std::vector<ColumnRange>{column(15, 16, 2), column(17, 18, 2), column(19, 20, 2),
               column(21, 22, 2), column(23, 24, 2)};
    QTest::newRow("wrap-around: a spike just after the wrap")
        << 10 << std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 700, 1, 1} << 1.0 << 5.0
        << 15.0 << 2 << std::vector<ColumnRange>{column(1, 1, 5), column(1, 700, 5)};
}

void TestSignalBuffer::columnsKeepEveryExtreme()
{
    QFETCH(int, capacity);
    QFETCH(std::vector<double>, values);
    QFETCH(double, step);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, columns);
    QFETCH(std::vector<ColumnRange>, expected);

    SignalBuffer buffer(static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < values.size(); ++i)
        buffer.add(values[i], static_cast<double>(i) * step, nullptr);
    std::uint64_t next = 0;
    std::vector<SignalSample> samples;
    buffer.readSince(next, samples);
    QCOMPARE(reduceToColumns(samples.data(), samples.size(), from, to, columns), expected);
}

// Two windows through the real classifier step: the first keeps
// "Recording...", the second closes high and is the first "standing" one.
void TestSignalBuffer::windowEndsCarryTheClassifiersView()
{
    SignalBuffer buffer;
    QCOMPARE(buffer.reference().windowEnded, false);
    MonitoringState state;
    for (int i = 0; i < 176; ++i) {
        const double x = i < 88 ? 300000 : 800000;
        const bool end = classifyReading(state, x).has_value();
        buffer.add(x, 100 + i, end ? &state : nullptr);
    }
    std::uint64_t next = 0;
    std::vector<ClosedWindow> windows;
    QCOMPARE(buffer.readWindowsSince(next, windows), std::uint64_t(0));
    QCOMPARE(windows.size(), std::size_t(2));
    QCOMPARE(windows[0].start, 100.0);
    QCOMPARE(windows[0].end, 187.0);
    QCOMPARE(windows[0].mean, 300000.0);
    QCOMPARE(windows[1].start, 188.0);
    QCOMPARE(windows[1].end, 275.0);
    QCOMPARE(windows[1].mean, 800000.0);

    const SignalReference r = buffer.reference();
    QVERIFY(r.windowEnded);
    QCOMPARE(r.highest.value, 800000.0);
    QVERIFY(r.highest.fromReading);
    QCOMPARE(r.lowest.value, 300000.0);
    QCOMPARE(r.label, Behaviour::Standing);
    QCOMPARE(r.standingWindows, 1);

    FakeClock clock;
    SignalView view(buffer, clock);
    view.update();
    QCOMPARE(view.figures().label, Behaviour::Standing);
    QCOMPARE(view.figures().standingWindows, 1);
    QCOMPARE(view.figures().standingWindowsForBreak, 121);
    const std::vector<ReferenceLine> lines = view.referenceLines();
    QCOMPARE(lines.size(), std::size_t(3));
    QCOMPARE(lines[0].kind, ReferenceLine::Kind::Highest);
    QCOMPARE(lines[0].value, 800000.0);
    QCOMPARE(lines[1].kind, ReferenceLine::Kind::StandingBandEdge);
    QCOMPARE(lines[1].value, 600000.0);
    QCOMPARE(lines[2].kind, ReferenceLine::Kind::Lowest);
    QCOMPARE(lines[2].value, 300000.0);
}

void TestSignalBuffer::countsStartAgainAtConnect()
{
    SignalBuffer buffer;
    FakeClock clock;
    SignalView view(buffer, clock);
    for (int i = 0; i < 5; ++i)
        buffer.add(i, clock.epochSeconds(), nullptr);
    buffer.countFailedLine();
    buffer.countFailedLine();
    view.update();
    QCOMPARE(view.figures().readingsSinceConnect, std::uint64_t(5));
    QCOMPARE(view.figures().failedLines, std::uint64_t(2));

    buffer.markConnect();
    for (int i = 0; i < 3; ++i)
        buffer.add(i, clock.epochSeconds(), nullptr);
    buffer.countFailedLine();
    view.update();
    QCOMPARE(view.figures().readingsSinceConnect, std::uint64_t(3));
    QCOMPARE(view.figures().failedLines, std::uint64_t(1));
}

void TestSignalBuffer::lastReadingAndQuietWarning_data()
{
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<double>("sinceLast"); // -1: no reading yet
    QTest::addColumn<bool>("quiet");

    QTest::newRow("no reading yet") << 0 << 30 << -1.0 << false;
    QTest::newRow("just now") << 3 << 0 << 0.0 << false;
    QTest::newRow("5 s is not yet quiet") << 3 << 5 << 5.0 << false;
    QTest::newRow("6 s is quiet") << 3 << 6 << 6.0 << true;
    QTest::newRow("12 s") << 3 << 12 << 12.0 << true;
    QTest::newRow("long after the window of two minutes") << 3 << 600 << 600.0 << true;
}

void TestSignalBuffer::lastReadingAndQuietWarning()
{
    QFETCH(int, readings);
    QFETCH(int, secondsLater);
    QFETCH(double, sinceLast);
    QFETCH(bool, quiet);

    SignalBuffer buffer;
    FakeClock clock;
    SignalView view(buffer, clock);
    for (int i = 0; i < readings; ++i)
        buffer.add(300000, clock.epochSeconds(), nullptr);
    view.update();
    clock.advance(secondsLater);
    view.update();
    QCOMPARE(view.figures().secondsSinceLastReading.value_or(-1.0), sinceLast);
    QCOMPARE(view.figures().quiet, quiet);
}

void TestSignalBuffer::rateCountsTheLastSecond()
{
    SignalBuffer buffer;
    FakeClock clock;
    SignalView view(buffer, clock);
    const double now = clock.epochSeconds();
    // 500 readings two seconds ago, then 1,440 over the last second.
    for (int i = 0; i < 500; ++i)
        buffer.add(1, now - 2.5 + i * 0.001, nullptr);
    for (int i = 0; i < 1440; ++i)
        buffer.add(2, now - 1 + (i + 1) / 1440.0, nullptr);
    view.update();
    QCOMPARE(view.figures().readingsPerSecond, 1440.0);
    clock.advance(2);
    view.update();
    QCOMPARE(view.figures().readingsPerSecond, 0.0);
}

QTEST_GUILESS_MAIN(TestSignalBuffer)
#include "tst_signalbuffer.moc"
