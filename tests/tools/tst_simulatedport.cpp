// The cushion inside the program, where the system has no pseudo-terminal
// (the demo's on Windows): read through the real sensor link, it delivers
// the pattern's readings in order, and a Disconnect ends a read that waits
// for a line that never comes.
#include "sensor/readingsink.h"
#include "sensor/sensorlink.h"
#include "tools/sim/cushionpattern.h"
#include "tools/sim/simulatedport.h"

#include <QTest>

#include <mutex>
#include <vector>

using namespace zelto;
using namespace zelto::sim;

namespace {

class CollectingSink final : public ReadingSink {
public:
    void connectionStarted() override { }
    void readings(const std::vector<double>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.insert(m_values.end(), values.begin(), values.end());
    }
    void lineFailed() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_failed;
    }
    std::vector<double> values() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_values;
    }
    int failed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failed;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<double> m_values;
    int m_failed = 0;
};

// The first `count` readings of a pattern, then nothing more.
class ShortSource final : public ReadingSource {
public:
    explicit ShortSource(int count)
        : m_left(count)
    {
    }
    std::optional<double> next() override
    {
        if (m_left == 0)
            return std::nullopt;
        --m_left;
        return m_pattern.next();
    }

private:
    CushionPattern m_pattern;
    int m_left;
};

} // namespace

class TestSimulatedPort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliversThePatternInOrder();
    void disconnectEndsAReadThatWaits();
};

void TestSimulatedPort::deliversThePatternInOrder()
{
    CollectingSink sink;
    SensorLink link(
        sink, {}, std::make_unique<SimulatedPort>(std::make_unique<CushionPattern>(7), 5000));
    link.start();
    QString error;
    QVERIFY2(link.connectPort(QStringLiteral("simulated"), &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(sink.values().size() >= 2000, 20000);
    link.disconnectPort();

    // The port was sending when it opened, so its first line counts as one
    // that began before the Connect and is dropped; every later one arrives.
    const std::vector<double> got = sink.values();
    CushionPattern expected(7);
    expected.next();
    for (std::size_t i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], *expected.next());
    QCOMPARE(sink.failed(), 0);
}

void TestSimulatedPort::disconnectEndsAReadThatWaits()
{
    CollectingSink sink;
    SensorLink link(
        sink, {}, std::make_unique<SimulatedPort>(std::make_unique<ShortSource>(3), 1000));
    link.start();
    QString error;
    QVERIFY2(link.connectPort(QStringLiteral("simulated"), &error), qPrintable(error));
    QTRY_COMPARE(sink.values().size(), std::size_t(2));
    // The source has run out: the reading thread waits for a line that never
    // comes, and Disconnect must not wait for it.
    link.disconnectPort();
    link.stop();
    CushionPattern expected;
    expected.next();
    QCOMPARE(sink.values(), (std::vector<double>{*expected.next(), *expected.next()}));
}

QTEST_GUILESS_MAIN(TestSimulatedPort)
#include "tst_simulatedport.moc"
