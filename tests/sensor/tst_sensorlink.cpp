// The sensor link without a window: its reading thread reads a
// pseudo-terminal standing in for the cushion and hands connection starts,
// readings and failed lines to a sink that notes them.

#include "sensor/sensorlink.h"

#include "base/decimalform.h"
#include "sensor/lineparser.h"
#include "sensor/readingsink.h"
#include "tools/sim/pseudoterminal.h"

#include "checked.h"
#include "streamingdevice.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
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

// What every test here starts from: the cushion on a pseudo-terminal, and a
// link with a sink that notes what it hands on and with the news of the
// device. The link's reading thread starts as Application starts it, unless
// told otherwise. With Reach::SymbolicLink the link opens the terminal
// through a symbolic link, which plugIn() points at a new terminal when the
// device comes back: a terminal's own path is not handed out again on demand.
struct LinkFixture {
    enum class Reach { TerminalPath, SymbolicLink };
    enum class Start { Now, Never };

    explicit LinkFixture(Reach how = Reach::TerminalPath, Start start = Start::Now)
        : reach(how)
    {
        if (reach == Reach::SymbolicLink)
            path = dir.filePath(QStringLiteral("cushion"));
        if (start == Start::Now)
            link.start();
    }

    // A new terminal for the cushion, reachable at `path`.
    void plugIn() { newTerminal(std::nullopt); }
    // The same, streaming from line `first` on before the link can reach it.
    void plugInStreaming(int first = StreamingDevice::First) { newTerminal(first); }

    // The device goes: its streaming stops, its path goes first (so the link
    // cannot open something else there), then the terminal closes.
    void unplug()
    {
        if (streaming)
            streaming->stop();
        if (reach == Reach::SymbolicLink)
            QVERIFY(QFile::remove(path));
        terminal->close();
    }

    void connectPort()
    {
        QString error;
        QVERIFY2(link.connectPort(path, &error), qPrintable(error));
    }

    const Reach reach;
    QTemporaryDir dir;
    std::unique_ptr<PseudoTerminal> terminal;
    std::unique_ptr<StreamingDevice> streaming;
    QString path; // what the link opens
    NotingSink sink;
    LinkNews news;
    SensorLink link{sink, news.events()};

private:
    void newTerminal(std::optional<int> streamFrom)
    {
        streaming.reset(); // it streams into the terminal that goes
        terminal = std::make_unique<PseudoTerminal>();
        QVERIFY2(terminal->isOpen(), qPrintable(terminal->error()));
        if (streamFrom)
            streaming = std::make_unique<StreamingDevice>(*terminal, *streamFrom);
        if (reach == Reach::SymbolicLink)
            QVERIFY(QFile::link(terminal->devicePath(), path));
        else
            path = terminal->devicePath();
    }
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

    LinkFixture f;
    CHECKED(f.plugIn());
    CHECKED(f.connectPort());
    QCOMPARE(f.sink.startedAt(), QList<int>{0});

    // A last good line marks the end, so that nothing handed later goes unseen.
    QVERIFY(f.terminal->write(bytes + "7\r\n"));
    QTRY_COMPARE(f.sink.events().value(f.sink.events().size() - 1), QStringLiteral("7.0"));
    QCOMPARE(f.sink.events(), handed + QStringList{"7.0"});
    QCOMPARE(f.sink.startedAt(), QList<int>{0});
}

void TestSensorLink::disconnectHandsOnWhatHadArrivedAndNothingAfter()
{
    LinkFixture f;
    CHECKED(f.plugIn());
    CHECKED(f.connectPort());

    // The complete lines are handed on by the time Disconnect returns; the
    // unfinished one is not.
    QVERIFY(f.terminal->write("1\r\n2\r\n3"));
    f.link.disconnectPort();
    QCOMPARE(f.sink.events(), (QStringList{"1.0", "2.0"}));

    // Released: a line sent now stays in the terminal, and the next
    // connection starts after it, without the unfinished line before it,
    // and is told before its readings.
    QVERIFY(f.terminal->write("4\r\n"));
    QTRY_COMPARE(waitingBytes(f.path), 3);
    CHECKED(f.connectPort());
    QVERIFY(f.terminal->write("5\r\n"));
    QTRY_COMPARE(f.sink.events(), (QStringList{"1.0", "2.0", "5.0"}));
    QCOMPARE(f.sink.startedAt(), (QList<int>{0, 2}));
}

void TestSensorLink::disconnectEndsTheWaitForASilentDevice()
{
    // The reading thread waits for the silent device inside read(); each
    // Disconnect must end that wait, also one that comes the moment the
    // thread is about to begin it, or the window would hang here.
    LinkFixture f;
    CHECKED(f.plugIn());
    for (int cycle = 0; cycle < 40; ++cycle) {
        CHECKED(f.connectPort());
        if (cycle % 10 == 0)
            QTest::qWait(20); // well inside the read
        f.link.disconnectPort();
    }
    // Released: what the device sends now waits in the terminal unread.
    QVERIFY(f.terminal->write("4\r\n"));
    QTest::qWait(50);
    QCOMPARE(waitingBytes(f.path), 3);
    QCOMPARE(f.sink.events(), QStringList{});
    QCOMPARE(f.sink.startedAt().size(), 40);
}

void TestSensorLink::missingDeviceFailsWithAReason()
{
    LinkFixture f;
    QString error;
    QVERIFY(!f.link.connectPort(f.dir.filePath(QStringLiteral("no-such-device")), &error));
    QVERIFY2(!error.isEmpty(), "no reason given");
    QCOMPARE(f.sink.startedAt(), QList<int>{});

    // The link can still connect to a device that is there.
    CHECKED(f.plugIn());
    CHECKED(f.connectPort());
    QVERIFY(f.terminal->write("6\r\n"));
    QTRY_COMPARE(f.sink.events(), QStringList{"6.0"});
    QCOMPARE(f.sink.startedAt(), QList<int>{0});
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

    LinkFixture f(LinkFixture::Reach::SymbolicLink);
    CHECKED(f.plugIn());
    CHECKED(f.connectPort());
    QVERIFY(f.terminal->write("1\r\n"));
    QTRY_COMPARE(f.sink.events(), QStringList{"1.0"});

    if (hangUp) {
        const int terminal = ::open(QFile::encodeName(f.terminal->devicePath()).constData(),
            O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(terminal >= 0);
        const bool hungUp = ::ioctl(terminal, TIOCVHANGUP) == 0;
        const int hangUpError = errno;
        ::close(terminal);
        if (!hungUp && hangUpError == EPERM)
            QSKIP("hanging a terminal up needs CAP_SYS_ADMIN");
        QVERIFY(hungUp);
    } else {
        CHECKED(f.unplug());
    }
    QTRY_COMPARE(f.news.lostReasons().size(), 1);
    if (!reason.isEmpty())
        QCOMPARE(f.news.lostReasons(), QStringList{reason});
    QCOMPARE(f.sink.events(), (QStringList{"1.0", kFailed}));

    if (!hangUp) {
        // Plugged in again at the same path: the link opens it by itself.
        CHECKED(f.plugIn());
    }
    QTRY_COMPARE(f.news.back(), 1);
    QVERIFY(f.terminal->write("2\r\n"));
    QTRY_COMPARE(f.sink.events(), (QStringList{"1.0", kFailed, "2.0"}));
    // A device that came back is the same connection.
    QCOMPARE(f.sink.startedAt(), QList<int>{0});
    QCOMPARE(f.news.lostReasons().size(), 1);
}

void TestSensorLink::connectCyclesWhileStreamingRecordNoPartialLine()
{
    LinkFixture f;
    CHECKED(f.plugInStreaming());
    QList<int> ends;
    for (int cycle = 0; cycle < 20; ++cycle) {
        CHECKED(f.connectPort());
        const int before = f.sink.count();
        QTRY_VERIFY(f.sink.count() >= before + 50);
        f.link.disconnectPort();
        ends << f.sink.count();
    }
    f.streaming->stop();
    const QString fault = checkStreamedReadings(f.sink.events(), ends);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestSensorLink::deviceBackWhileStreamingRecordsNoPartialLine()
{
    // Each time the device comes back it is already streaming when the link
    // opens it again.
    LinkFixture f(LinkFixture::Reach::SymbolicLink);
    CHECKED(f.plugInStreaming());
    CHECKED(f.connectPort());
    QTRY_VERIFY(f.sink.count() >= 50);

    QList<int> ends;
    QStringList events;
    const int cycles = 3;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const int next = f.streaming->next();
        CHECKED(f.unplug());
        QTRY_COMPARE(f.sink.events().value(f.sink.count() - 1), kFailed);
        ends << f.sink.count() - 1;

        CHECKED(f.plugInStreaming(next + 1000));
        QTRY_COMPARE(f.news.back(), cycle);
        const int before = f.sink.count();
        QTRY_VERIFY(f.sink.count() >= before + 50);
    }
    f.link.disconnectPort();
    f.streaming->stop();

    // Each loss is one failure mark; the rest are whole lines.
    const QStringList all = f.sink.events();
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
    LinkFixture f(LinkFixture::Reach::TerminalPath,
        start ? LinkFixture::Start::Now : LinkFixture::Start::Never);
    CHECKED(f.plugIn());
    f.link.stop();
    QString error;
    QVERIFY(!f.link.connectPort(f.path, &error));
    QCOMPARE(error, QStringLiteral("the program is closing"));
    f.link.disconnectPort(); // harmless
    f.link.stop();           // harmless
    QCOMPARE(f.sink.startedAt(), QList<int>{});
}

void TestSensorLink::silentLinkDoesNotWake()
{
    // Connected to a silent device, and later with the device gone: the
    // reading thread sleeps in read() until bytes, a request or the next look
    // for the device come, so it wakes a handful of times, not in a loop.
    LinkFixture f(LinkFixture::Reach::SymbolicLink);
    CHECKED(f.plugIn());
    CHECKED(f.connectPort());

    std::uint64_t before = f.link.wakeUps();
    QTest::qWait(300);
    QCOMPARE(f.link.wakeUps(), before);

    CHECKED(f.unplug());
    QTRY_COMPARE(f.news.lostReasons().size(), 1);
    before = f.link.wakeUps();
    // Two and a half intervals of looking for the device: two or three looks.
    QTest::qWait(SerialReader::ReopenIntervalMs * 5 / 2);
    QVERIFY2(f.link.wakeUps() - before <= 4,
        qPrintable(QStringLiteral("%1 wake-ups").arg(f.link.wakeUps() - before)));
    QVERIFY(f.link.wakeUps() - before >= 2);
}

QTEST_GUILESS_MAIN(TestSensorLink)
#include "tst_sensorlink.moc"
