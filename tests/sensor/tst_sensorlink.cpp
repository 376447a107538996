// The sensor link without a window: its reading thread reads a
// pseudo-terminal standing in for the cushion and hands connection starts,
// readings and failed lines to a sink that notes them.

#include "sensor/sensorlink.h"

#include "base/decimalform.h"
#include "sensor/lineparser.h"
#include "sensor/readingsink.h"
#include "streamingdevice.h"
#include "tools/sim/pseudoterminal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <mutex>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace zelto;
using zelto::sim::PseudoTerminal;

namespace {

const QString kFailed = QStringLiteral("line failed");

// Notes every reading (in decimal form) and every failed line in the order
// the reading thread hands them on, and the connection starts.
class NotingSink final : public ReadingSink {
public:
    void connectionStarted() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_starts;
        m_startedAt << m_events.size();
    }
    void readings(const std::vector<double>& values) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const double v : values)
            m_events << QString::fromLatin1(decimalForm(v));
    }
    void lineFailed() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events << kFailed;
    }
    QStringList events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // The number of events noted before each connection start.
    QList<int> startedAt() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_startedAt;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_events;
    QList<int> m_startedAt;
    int m_starts = 0;
};

// Bytes that wait in the terminal for a reader; -1 when it cannot be opened.
int waitingBytes(const QString& devicePath)
{
    const int fd
        = ::open(QFile::encodeName(devicePath).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    int count = -1;
    if (::ioctl(fd, FIONREAD, &count) != 0)
        count = -1;
    ::close(fd);
    return count;
}

// Every reading is a whole line of a StreamingDevice, none twice, in order,
// and within one connection none is missing. `ends` are the event counts at
// which a connection ended. Returns the first fault, or an empty text.
QString checkStreamedReadings(const QStringList& events, const QList<int>& ends)
{
    double previous = 0;
    int connection = 0;
    for (int i = 0; i < events.size(); ++i) {
        while (connection < ends.size() && i >= ends[connection]) {
            ++connection;
            previous = 0; // a gap between connections is expected
        }
        bool ok = false;
        const double v = events[i].toDouble(&ok);
        if (!ok)
            return QStringLiteral("event %1 is \"%2\"").arg(i).arg(events[i]);
        if (v < StreamingDevice::First || v >= 2 * StreamingDevice::First || v != std::floor(v))
            return QStringLiteral("event %1: partial line read as %2").arg(i).arg(events[i]);
        if (previous != 0 && v != previous + 1)
            return QStringLiteral("event %1: %2 after %3").arg(i).arg(events[i]).arg(previous);
        previous = v;
    }
    return {};
}

// What the link told about the device, from its reading thread.
class LinkNews {
public:
    LinkEvents events()
    {
        LinkEvents e;
        e.deviceLost = [this](const QString& reason) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lost << reason;
        };
        e.deviceBack = [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_back;
        };
        return e;
    }
    QStringList lostReasons() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lost;
    }
    int back() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_back;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lost;
    int m_back = 0;
};

// A link with its reading thread started, as Application starts it.
struct StartedLink {
    explicit StartedLink(ReadingSink& sink, LinkEvents events = {})
        : link(sink, std::move(events))
    {
        link.start();
    }
    SensorLink link;
};

} // namespace

class TestSensorLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesArriveInOrder_data();
    void linesArriveInOrder();
    void disconnectHandsOnWhatHadArrivedAndNothingAfter();
    void disconnectEndsTheWaitForASilentDevice();
    void missingDeviceFailsWithAReason();
    void deviceLostAndBack_data();
    void deviceLostAndBack();
    void connectCyclesWhileStreamingRecordNoPartialLine();
    void deviceBackWhileStreamingRecordsNoPartialLine();
    void stoppedOrUnstartedLinkRefusesToConnect_data();
    void stoppedOrUnstartedLinkRefusesToConnect();
    void silentLinkDoesNotWake();
};

void TestSensorLink::linesArriveInOrder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("handed");

    const QString f = kFailed;
    const int max = static_cast<int>(LineSplitter::MaxLineBytes);
    QTest::newRow("good lines") << QByteArray("1000\r\n-2.5\r\n300000.25\r\n")
                                << QStringList{"1000.0", "-2.5", "300000.25"};
    QTest::newRow("garbage line between good ones")
        << QByteArray("1\r\nabc\r\n2\r\n") << QStringList{"1.0", f, "2.0"};
    QTest::newRow("run of failed lines gives one failure")
        << QByteArray("1\r\nabc\r\n\r\n1000x\r\n2\r\n") << QStringList{"1.0", f, "2.0"};
    QTest::newRow("failed line first") << QByteArray("abc\r\n2\r\n") << QStringList{f, "2.0"};
    QTest::newRow("empty line") << QByteArray("1\r\n\r\n2\r\n") << QStringList{"1.0", f, "2.0"};
    QTest::newRow("lone line feed") << QByteArray("1\r\n\n2\r\n") << QStringList{"1.0", f, "2.0"};
    QTest::newRow("bare line feed drops the last digit")
        << QByteArray("1000\n") << QStringList{"100.0"};
    QTest::newRow("CR-only line ends make one failed line")
        << QByteArray("1\r2\r3\r\n4\r\n") << QStringList{f, "4.0"};
    QTest::newRow("white space around the number")
        << QByteArray(" \t12.5  \r\n") << QStringList{"12.5"};
    QTest::newRow("exponent") << QByteArray("1e3\r\n") << QStringList{"1000.0"};
    QTest::newRow("number beyond the double range")
        << QByteArray("1\r\n1e999\r\n") << QStringList{"1.0", f};
    QTest::newRow("not UTF-8") << QByteArray("1\r\n12\xff"
                                             "3\r\n2\r\n")
                               << QStringList{"1.0", f, "2.0"};
    QTest::newRow("longest line that is still read") << QByteArray(max - 2, ' ') + "5\r\n"
                                                     << QStringList{"5.0"};
    QTest::newRow("one byte longer fails once") << QByteArray("1\r\n") + QByteArray(max - 1, ' ')
            + "5\r\n2\r\n" << QStringList{"1.0", f, "2.0"};
    QTest::newRow("10 KB line fails once") << QByteArray("1\r\n") + QByteArray(10 * 1024, '7')
            + "\r\n2\r\n" << QStringList{"1.0", f, "2.0"};
}

void TestSensorLink::linesArriveInOrder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, handed);

    PseudoTerminal device;
    QVERIFY2(device.isOpen(), qPrintable(device.error()));
    NotingSink sink;
    StartedLink started(sink);
    SensorLink& link = started.link;
    QString error;
    QVERIFY2(link.connectPort(device.devicePath(), &error), qPrintable(error));
    QCOMPARE(sink.startedAt(), QList<int>{0});

    // A last good line marks the end, so that nothing handed later goes unseen.
    QVERIFY(device.write(bytes + "7\r\n"));
    QTRY_COMPARE(sink.events().value(sink.events().size() - 1), QStringLiteral("7.0"));
    QCOMPARE(sink.events(), handed + QStringList{"7.0"});
    QCOMPARE(sink.startedAt(), QList<int>{0});
}

void TestSensorLink::disconnectHandsOnWhatHadArrivedAndNothingAfter()
{
    PseudoTerminal device;
    QVERIFY2(device.isOpen(), qPrintable(device.error()));
    NotingSink sink;
    StartedLink started(sink);
    SensorLink& link = started.link;
    QString error;
    QVERIFY2(link.connectPort(device.devicePath(), &error), qPrintable(error));

    // The complete lines are handed on by the time Disconnect returns; the
    // unfinished one is not.
    QVERIFY(device.write("1\r\n2\r\n3"));
    link.disconnectPort();
    QCOMPARE(sink.events(), (QStringList{"1.0", "2.0"}));

    // Released: a line sent now stays in the terminal, and the next
    // connection starts after it, without the unfinished line before it,
    // and is told before its readings.
    QVERIFY(device.write("4\r\n"));
    QTRY_COMPARE(waitingBytes(device.devicePath()), 3);
    QVERIFY2(link.connectPort(device.devicePath(), &error), qPrintable(error));
    QVERIFY(device.write("5\r\n"));
    QTRY_COMPARE(sink.events(), (QStringList{"1.0", "2.0", "5.0"}));
    QCOMPARE(sink.startedAt(), (QList<int>{0, 2}));
}

void TestSensorLink::disconnectEndsTheWaitForASilentDevice()
{
    // The reading thread waits for the silent device inside read(); each
    // Disconnect must end that wait, also one that comes the moment the
    // thread is about to begin it, or the window would hang here.
    PseudoTerminal device;
    QVERIFY2(device.isOpen(), qPrintable(device.error()));
    NotingSink sink;
    StartedLink started(sink);
    SensorLink& link = started.link;
    for (int cycle = 0; cycle < 40; ++cycle) {
        QString error;
        QVERIFY2(link.connectPort(device.devicePath(), &error), qPrintable(error));
        if (cycle % 10 == 0)
            QTest::qWait(20); // well inside the read
        link.disconnectPort();
    }
    // Released: what the device sends now waits in the terminal unread.
    QVERIFY(device.write("4\r\n"));
    QTest::qWait(50);
    QCOMPARE(waitingBytes(device.devicePath()), 3);
    QCOMPARE(sink.events(), QStringList{});
    QCOMPARE(sink.startedAt().size(), 40);
}

void TestSensorLink::missingDeviceFailsWithAReason()
{
    QTemporaryDir dir;
    NotingSink sink;
    StartedLink started(sink);
    SensorLink& link = started.link;
    QString error;
    QVERIFY(!link.connectPort(dir.filePath(QStringLiteral("no-such-device")), &error));
    QVERIFY2(!error.isEmpty(), "no reason given");
    QCOMPARE(sink.startedAt(), QList<int>{});

    // The link can still connect to a device that is there.
    PseudoTerminal device;
    QVERIFY2(device.isOpen(), qPrintable(device.error()));
    error.clear();
    QVERIFY2(link.connectPort(device.devicePath(), &error), qPrintable(error));
    QVERIFY(device.write("6\r\n"));
    QTRY_COMPARE(sink.events(), QStringList{"6.0"});
    QCOMPARE(sink.startedAt(), QList<int>{0});
}

void TestSensorLink::deviceLostAndBack_data()
{
    // How the device goes: unplugged (its path goes, then the terminal
    // closes), or hung up as an unplugged USB adapter hangs its terminal up
    // (reads find nothing).
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QString>("reason"); // empty: any reason
    QTest::newRow("unplugged") << false << QString();
    QTest::newRow("hung up") << true << QStringLiteral("the device hung up");
}

void TestSensorLink::deviceLostAndBack()
{
    QFETCH(bool, hangUp);
    QFETCH(QString, reason);

    // The link is opened through a symbolic link, which is pointed at a new
    // terminal when the device comes back: a terminal's own path is not
    // handed out again on demand.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cushion"));
    auto device = std::make_unique<PseudoTerminal>();
    QVERIFY2(device->isOpen(), qPrintable(device->error()));
    QVERIFY(QFile::link(device->devicePath(), path));

    NotingSink sink;
    LinkNews news;
    StartedLink started(sink, news.events());
    SensorLink& link = started.link;
    QString error;
    QVERIFY2(link.connectPort(path, &error), qPrintable(error));
    QVERIFY(device->write("1\r\n"));
    QTRY_COMPARE(sink.events(), QStringList{"1.0"});

    if (hangUp) {
        const int terminal = ::open(
            QFile::encodeName(device->devicePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(terminal >= 0);
        const bool hungUp = ::ioctl(terminal, TIOCVHANGUP) == 0;
        const int hangUpError = errno;
        ::close(terminal);
        if (!hungUp && hangUpError == EPERM)
            QSKIP("hanging a terminal up needs CAP_SYS_ADMIN");
        QVERIFY(hungUp);
    } else {
        // The path goes first, so the link cannot open something else there.
        QVERIFY(QFile::remove(path));
        device->close();
    }
    QTRY_COMPARE(news.lostReasons().size(), 1);
    if (!reason.isEmpty())
        QCOMPARE(news.lostReasons(), QStringList{reason});
    QCOMPARE(sink.events(), (QStringList{"1.0", kFailed}));

    if (!hangUp) {
        // Plugged in again at the same path: the link opens it by itself.
        device = std::make_unique<PseudoTerminal>();
        QVERIFY2(device->isOpen(), qPrintable(device->error()));
        QVERIFY(QFile::link(device->devicePath(), path));
    }
    QTRY_COMPARE(news.back(), 1);
    QVERIFY(device->write("2\r\n"));
    QTRY_COMPARE(sink.events(), (QStringList{"1.0", kFailed, "2.0"}));
    // A device that came back is the same connection.
    QCOMPARE(sink.startedAt(), QList<int>{0});
    QCOMPARE(news.lostReasons().size(), 1);
}

void TestSensorLink::connectCyclesWhileStreamingRecordNoPartialLine()
{
    PseudoTerminal terminal;
    QVERIFY2(terminal.isOpen(), qPrintable(terminal.error()));
    NotingSink sink;
    StartedLink started(sink);
    SensorLink& link = started.link;
    StreamingDevice device(terminal);
    QList<int> ends;
    for (int cycle = 0; cycle < 20; ++cycle) {
        QString error;
        QVERIFY2(link.connectPort(terminal.devicePath(), &error), qPrintable(error));
        const int before = sink.count();
        QTRY_VERIFY(sink.count() >= before + 50);
        link.disconnectPort();
        ends << sink.count();
    }
    device.stop();
    const QString fault = checkStreamedReadings(sink.events(), ends);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestSensorLink::deviceBackWhileStreamingRecordsNoPartialLine()
{
    // Each time the device comes back it is already streaming when the link
    // opens it again.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cushion"));
    auto terminal = std::make_unique<PseudoTerminal>();
    QVERIFY2(terminal->isOpen(), qPrintable(terminal->error()));
    QVERIFY(QFile::link(terminal->devicePath(), path));
    auto device = std::make_unique<StreamingDevice>(*terminal);

    NotingSink sink;
    LinkNews news;
    StartedLink started(sink, news.events());
    SensorLink& link = started.link;
    QString error;
    QVERIFY2(link.connectPort(path, &error), qPrintable(error));
    QTRY_VERIFY(sink.count() >= 50);

    QList<int> ends;
    QStringList events;
    const int cycles = 3;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const int next = device->next();
        device->stop();
        QVERIFY(QFile::remove(path));
        terminal->close();
        QTRY_COMPARE(sink.events().value(sink.count() - 1), kFailed);
        ends << sink.count() - 1;

        terminal = std::make_unique<PseudoTerminal>();
        QVERIFY2(terminal->isOpen(), qPrintable(terminal->error()));
        device = std::make_unique<StreamingDevice>(*terminal, next + 1000);
        QVERIFY(QFile::link(terminal->devicePath(), path));
        QTRY_COMPARE(news.back(), cycle);
        const int before = sink.count();
        QTRY_VERIFY(sink.count() >= before + 50);
    }
    link.disconnectPort();
    device->stop();

    // Each loss is one failure mark; the rest are whole lines.
    const QStringList all = sink.events();
    QCOMPARE(all.count(kFailed), cycles);
    for (int i = 0; i < all.size(); ++i) {
        if (all[i] != kFailed)
            events << all[i];
    }
    for (int k = 0; k < ends.size(); ++k)
        ends[k] -= k;
    const QString fault = checkStreamedReadings(events, ends);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestSensorLink::stoppedOrUnstartedLinkRefusesToConnect_data()
{
    QTest::addColumn<bool>("start");
    QTest::newRow("stopped") << true;
    QTest::newRow("never started") << false;
}

void TestSensorLink::stoppedOrUnstartedLinkRefusesToConnect()
{
    QFETCH(bool, start);
    PseudoTerminal device;
    QVERIFY2(device.isOpen(), qPrintable(device.error()));
    NotingSink sink;
    SensorLink link(sink);
    if (start)
        link.start();
    link.stop();
    QString error;
    QVERIFY(!link.connectPort(device.devicePath(), &error));
    QCOMPARE(error, QStringLiteral("the program is closing"));
    link.disconnectPort(); // harmless
    link.stop();           // harmless
    QCOMPARE(sink.startedAt(), QList<int>{});
}

void TestSensorLink::silentLinkDoesNotWake()
{
    // Connected to a silent device, and later with the device gone: the
    // reading thread sleeps in read() until bytes, a request or the next look
    // for the device come, so it wakes a handful of times, not in a loop.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cushion"));
    auto device = std::make_unique<PseudoTerminal>();
    QVERIFY2(device->isOpen(), qPrintable(device->error()));
    QVERIFY(QFile::link(device->devicePath(), path));
    NotingSink sink;
    LinkNews news;
    StartedLink started(sink, news.events());
    SensorLink& link = started.link;
    QString error;
    QVERIFY2(link.connectPort(path, &error), qPrintable(error));

    std::uint64_t before = link.wakeUps();
    QTest::qWait(300);
    QCOMPARE(link.wakeUps(), before);

    QVERIFY(QFile::remove(path));
    device->close();
    QTRY_COMPARE(news.lostReasons().size(), 1);
    before = link.wakeUps();
    // Two and a half intervals of looking for the device: two or three looks.
    QTest::qWait(SerialReader::ReopenIntervalMs * 5 / 2);
    QVERIFY2(link.wakeUps() - before <= 4,
        qPrintable(QStringLiteral("%1 wake-ups").arg(link.wakeUps() - before)));
    QVERIFY(link.wakeUps() - before >= 2);
}

QTEST_GUILESS_MAIN(TestSensorLink)
#include "tst_sensorlink.moc"
