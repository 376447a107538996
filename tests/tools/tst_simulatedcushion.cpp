#include "tools/sim/simulatedcushion.h"

#include "deviceport.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace zelto::sim;

namespace {

// stop() must not wait for the next line's time. The cushion is released
// rather than destroyed when stop() hangs, so that the failure is reported.
bool stopsWithoutHanging(std::unique_ptr<SimulatedCushion>& cushion)
{
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    SimulatedCushion* raw = cushion.get();
    std::thread([raw, finished] {
        raw->stop();
        finished->set_value();
    }).detach();
    if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        cushion.release();
        return false;
    }
    return !cushion->isRunning();
}

} // namespace

class TestSimulatedCushion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesArriveInTheDeviceFormat();
    void replaySendsTheReadingsAsTheyParse();
    void keepsSendingWithoutAReader();
    void stopDoesNotWaitForTheNextLine();
    void refusesARateThatIsNoRate_data();
    void refusesARateThatIsNoRate();
};

void TestSimulatedCushion::linesArriveInTheDeviceFormat()
{
    auto cushion = std::make_unique<SimulatedCushion>(std::make_unique<CushionPattern>(7), 2000);
    QVERIFY2(cushion->isOpen(), qPrintable(cushion->error()));
    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, cushion->devicePath()), qPrintable(port.errorString()));
    QVERIFY(cushion->start());

    const QList<QByteArray> lines = readLines(port, 500);
    QCOMPARE(lines.size(), 500);
    CushionPattern expected(7);
    for (const QByteArray& line : lines) {
        QVERIFY2(deviceLinePattern().match(QString::fromLatin1(line)).hasMatch(), line.constData());
        QCOMPARE(line, SimulatedCushion::deviceLine(*expected.next()));
    }
    QCOMPARE(cushion->linesDropped(), std::uint64_t{0});
    QVERIFY(stopsWithoutHanging(cushion));
}

void TestSimulatedCushion::replaySendsTheReadingsAsTheyParse()
{
    QString error;
    const auto readings = ReplaySource::parseRecording(
        "1.0,301234.56,Recording...\r\n2.0,1e-05,sitting\r\n3.0,-0.0,sitting\r\n"
        "4.0,inf,sitting\r\n5.0,800000.0,standing\r\n",
        &error);
    QVERIFY2(readings, qPrintable(error));
    auto cushion = std::make_unique<SimulatedCushion>(
        std::make_unique<ReplaySource>(*readings, false), 1000);
    std::atomic<int> exhausted{0};
    cushion->setExhaustedHandler([&exhausted] { ++exhausted; });
    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, cushion->devicePath()), qPrintable(port.errorString()));
    QVERIFY(cushion->start());

    QTRY_COMPARE(exhausted.load(), 1);
    const QByteArray expected("301234.56\r\n1e-05\r\n-0.0\r\n1e999\r\n800000.0\r\n");
    QByteArray received;
    QTRY_VERIFY((received += port.readAll()).size() >= expected.size());
    QCOMPARE(received, expected);
    QVERIFY(!port.waitForReadyRead(200)); // nothing after the end
    QVERIFY(stopsWithoutHanging(cushion));
}

void TestSimulatedCushion::keepsSendingWithoutAReader()
{
    // At this rate one wake-up's lines are more than the terminal's buffer
    // takes, so lines are cut by a full buffer again and again.
    auto cushion = std::make_unique<SimulatedCushion>(std::make_unique<CushionPattern>(3), 1000000);
    QVERIFY(cushion->start());
    // Dropped lines show that the buffer filled up and the thread went on.
    QTRY_VERIFY(cushion->linesDropped() > 10000);

    // A reader that comes late finds whole lines only: the rest of a line cut
    // by the full buffer goes out before any other line. A line glued to the
    // start of another would read as a number far beyond the cushion's range.
    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, cushion->devicePath()), qPrintable(port.errorString()));
    const QList<QByteArray> lines = readLines(port, 20000);
    QCOMPARE(lines.size(), 20000);
    const double lowest = CushionPattern::SittingLevel - CushionPattern::Noise;
    const double highest = CushionPattern::StandingLevel + CushionPattern::Noise;
    for (const QByteArray& line : lines) {
        QVERIFY2(deviceLinePattern().match(QString::fromLatin1(line)).hasMatch(), line.constData());
        const double reading = line.trimmed().toDouble();
        QVERIFY2(reading >= lowest && reading <= highest, line.constData());
    }
    QVERIFY(cushion->linesDropped() > 0);
    QVERIFY(stopsWithoutHanging(cushion));
}

void TestSimulatedCushion::stopDoesNotWaitForTheNextLine()
{
    // One line an hour: the first goes out at once, the second not for an hour.
    auto cushion
        = std::make_unique<SimulatedCushion>(std::make_unique<CushionPattern>(1), 1.0 / 3600);
    QSerialPort port;
    QVERIFY2(openLikeTheTool(port, cushion->devicePath()), qPrintable(port.errorString()));
    QVERIFY(cushion->start());
    QCOMPARE(readLines(port, 1).size(), 1);
    QVERIFY(stopsWithoutHanging(cushion));

    // Started again, it goes on with the next reading.
    QVERIFY(cushion->start());
    const QList<QByteArray> next = readLines(port, 1);
    QCOMPARE(next.size(), 1);
    CushionPattern expected(1);
    expected.next();
    QCOMPARE(next.first(), SimulatedCushion::deviceLine(*expected.next()));

    // The destructor stops it too.
    auto destroyed = std::make_shared<std::promise<void>>();
    std::future<void> done = destroyed->get_future();
    std::thread([c = cushion.release(), destroyed] {
        delete c;
        destroyed->set_value();
    }).detach();
    QVERIFY(done.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
}

void TestSimulatedCushion::refusesARateThatIsNoRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -5.0;
    QTest::newRow("not a number") << std::nan("");
    QTest::newRow("infinite") << HUGE_VAL;
}

void TestSimulatedCushion::refusesARateThatIsNoRate()
{
    QFETCH(double, rate);
    SimulatedCushion cushion(std::make_unique<CushionPattern>(), rate);
    QVERIFY(!cushion.start());
    QVERIFY(!cushion.isRunning());
}

QTEST_GUILESS_MAIN(TestSimulatedCushion)
#include "tst_simulatedcushion.moc"
