#include "sensor/sensorlink.h"

#include "base/diagnostics.h"
#include "sensor/readingsink.h"

#include <QSerialPort>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace zelto {

namespace {

using Steady = std::chrono::steady_clock;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Waits up to `ms` for `fd` to become readable; true when it did (or hung up).
bool readableWithin(int fd, int ms)
{
    const auto until = Steady::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now());
        pollfd port{fd, POLLIN, 0};
        const int ready = ::poll(&port, 1, int(std::max<qint64>(0, left.count())));
        if (ready >= 0 || errno != EINTR)
            return ready != 0;
    }
}

// Sets the port up for a read() that waits until at least one byte is there
// and then returns what is there (QSerialPort leaves it to return at once).
bool waitInRead(int fd)
{
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0
        && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
}

// The signal that interrupts the reading thread's read(). SIGURG is ignored
// by default, so one that reaches the process before the link is set up or
// from elsewhere changes nothing; the program has no socket that sends it.
constexpr int ReadInterruptSignal = SIGURG;

void installReadInterruptHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action { };
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the read returns with EINTR
        ::sigaction(ReadInterruptSignal, &action, nullptr);
    });
}

} // namespace

SerialReader::SerialReader(ReadingSink& sink, LinkEvents events)
    : m_sink(sink)
    , m_events(std::move(events))
{
    m_buffer.resize(PortBufferBytes);
}

SerialReader::~SerialReader() = default;

bool SerialReader::open(const QString& location, QString* error)
{
    close();
    m_location = location;
    if (!openPort(error))
        return false;
    m_connected = true;
    m_sink.connectionStarted();
    return true;
}

void SerialReader::close()
{
    m_connected = false;
    m_reopenAt.reset();
    if (m_port)
        drainWaitingLines(); // lines that have fully arrived are still handled
    releasePort();
}

int SerialReader::portHandle() const
{
    return m_port ? int(m_port->handle()) : -1;
}

bool SerialReader::openPort(QString* error)
{
    // QSerialPort opens and sets up the port (and keeps it for this program
    // alone); the reading itself is done here, without an event loop.
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(m_location);
    m_port->setBaudRate(QSerialPort::Baud115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadOnly)) {
        if (error)
            *error = m_port->errorString();
        m_port.reset();
        return false;
    }
    if (!waitInRead(portHandle())) {
        if (error)
            *error = systemError(errno);
        releasePort();
        return false;
    }
    m_port->clear(QSerialPort::Input);
    m_splitter.reset();
    // Bytes that arrive while the port is watched are read by the next
    // readPort(), with the first line dropped.
    m_skipFirstLine = readableWithin(portHandle(), SilenceMs);
    return true;
}

void SerialReader::releasePort()
{
    if (m_port)
        m_port->close();
    m_port.reset();
    m_splitter.reset();
}

void SerialReader::readPort()
{
    if (!m_port)
        return;
    const ssize_t n = ::read(portHandle(), m_buffer.data(), size_t(m_buffer.size()));
    if (n > 0)
        handleBytes(QByteArrayView(m_buffer.constData(), n));
    else if (n < 0 && errno == EINTR)
        return;
    else if (n == 0)
        lose(QStringLiteral("the device hung up"));
    else
        lose(systemError(errno));
}

void SerialReader::drainWaitingLines()
{
    const int fd = portHandle();
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
        return;
    for (;;) {
        const ssize_t n = ::read(fd, m_buffer.data(), size_t(m_buffer.size()));
        if (n > 0)
            handleBytes(QByteArrayView(m_buffer.constData(), n));
        else if (n == 0 || errno != EINTR)
            return; // empty (EAGAIN), hung up or gone
    }
}

void SerialReader::handleBytes(QByteArrayView bytes)
{
    bool failed = false;
    const auto flush = [this] {
        if (!m_batch.empty()) {
            m_sink.readings(m_batch);
            m_batch.clear();
        }
    };
    const auto fail = [&] {
        // One failure text for a run of failed lines is enough, but it must
        // keep its place among the readings.
        if (!failed) {
            flush();
            m_sink.lineFailed();
            failed = true;
        }
    };
    m_splitter.feed(
        bytes,
        [&](QByteArrayView line) {
            if (m_skipFirstLine) {
                m_skipFirstLine = false;
                return;
            }
            if (const auto value = parseDeviceLine(line)) {
                m_batch.push_back(*value);
                failed = false;
            } else {
                fail();
            }
        },
        [&] {
            if (m_skipFirstLine)
                m_skipFirstLine = false;
            else
                fail();
        });
    flush();
}

void SerialReader::lose(const QString& reason)
{
    // The device went away (unplugged): release the port and look for the
    // device again now and then.
    releasePort();
    // The failure text goes the readings' way, so the window ends of lines
    // read before the loss cannot cover it.
    m_sink.lineFailed();
    if (m_events.deviceLost)
        m_events.deviceLost(reason);
    m_reopenAt = Steady::now() + std::chrono::milliseconds(ReopenIntervalMs);
}

std::optional<int> SerialReader::msUntilReopen() const
{
    if (!m_reopenAt)
        return std::nullopt;
    const auto left
        = std::chrono::duration_cast<std::chrono::milliseconds>(*m_reopenAt - Steady::now());
    return int(std::max<qint64>(0, left.count() + 1));
}

void SerialReader::reopenIfDue()
{
    if (!m_connected || !m_reopenAt || Steady::now() < *m_reopenAt)
        return;
    if (openPort(nullptr)) {
        m_reopenAt.reset();
        if (m_events.deviceBack)
            m_events.deviceBack();
    } else {
        m_reopenAt = Steady::now() + std::chrono::milliseconds(ReopenIntervalMs);
    }
}

SensorLink::SensorLink(ReadingSink& sink, LinkEvents events)
    : m_reader(sink, std::move(events))
{
}

SensorLink::~SensorLink()
{
    stop();
}

void SensorLink::start()
{
    installReadInterruptHandler();
    m_thread.start([this] { run(); });
}

bool SensorLink::connectPort(const QString& location, QString* error)
{
    Outcome outcome = carryOut(Request::Kind::Connect, location);
    if (!outcome.opened && error)
        *error = outcome.error;
    return outcome.opened;
}

void SensorLink::disconnectPort()
{
    carryOut(Request::Kind::Disconnect);
}

void SensorLink::stop()
{
    if (m_thread.isRunning())
        carryOut(Request::Kind::Stop);
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_stopped = true;
    }
    m_thread.join();
}

SensorLink::Outcome SensorLink::carryOut(Request::Kind kind, const QString& location)
{
    auto request = std::make_unique<Request>();
    request->kind = kind;
    request->location = location;
    std::future<Outcome> done = request->done.get_future();
    {
        // Pushed under the state's lock, so no request is left behind once
        // the reading thread took its last.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_stopped || !m_thread.isRunning())
            return Outcome{false, QStringLiteral("the program is closing")};
        m_requests.push(std::move(request)); // wakes a reading thread without a port
        m_requestsWaiting.fetch_add(1);
    }
    // A signal that comes just before the read begins is missed, so the
    // interruption is repeated until the request was carried out.
    for (;;) {
        if (m_reading.load())
            ::pthread_kill(m_readingThread, ReadInterruptSignal);
        if (done.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
            return done.get();
    }
}

void SensorLink::run()
{
    m_readingThread = ::pthread_self();
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, ReadInterruptSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);

    std::vector<std::unique_ptr<Request>> requests;
    for (;;) {
        if (m_reader.hasPort()) {
            // What arrived before a request is handled before it.
            m_reading.store(true);
            if (m_requestsWaiting.load() == 0)
                m_reader.readPort();
            m_reading.store(false);
            m_wakeUps.fetch_add(1, std::memory_order_relaxed);
            if (m_requestsWaiting.load() != 0)
                m_requests.take(requests, std::chrono::milliseconds(0));
        } else {
            // No port: wait for a request, or until the next look for a
            // device that went away.
            std::optional<std::chrono::milliseconds> timeout;
            if (const auto ms = m_reader.msUntilReopen())
                timeout = std::chrono::milliseconds(*ms);
            m_requests.take(requests, timeout);
            m_wakeUps.fetch_add(1, std::memory_order_relaxed);
        }
        if (!requests.empty() && !serve(requests))
            return;
        m_reader.reopenIfDue();
    }
}

bool SensorLink::serve(std::vector<std::unique_ptr<Request>>& requests)
{
    m_requestsWaiting.fetch_sub(int(requests.size()));
    for (auto& request : requests) {
        Outcome outcome;
        switch (request->kind) {
        case Request::Kind::Connect:
            outcome.opened = m_reader.open(request->location, &outcome.error);
            break;
        case Request::Kind::Disconnect:
        case Request::Kind::Stop:
            m_reader.close();
            break;
        }
        if (request->kind == Request::Kind::Stop) {
            {
                std::lock_guard<std::mutex> lock(m_stateMutex);
                m_stopped = true;
            }
            // Requests pushed before the stop are answered too.
            request->done.set_value(outcome);
            std::vector<std::unique_ptr<Request>> late;
            m_requests.take(late, std::chrono::milliseconds(0));
            for (auto& after : late)
                after->done.set_value(Outcome{false, QStringLiteral("the program is closing")});
            for (auto& rest : requests) {
                if (rest && rest != request)
                    rest->done.set_value(Outcome{false, QStringLiteral("the program is closing")});
            }
            requests.clear();
            return false;
        }
        request->done.set_value(std::move(outcome));
        request.reset();
    }
    requests.clear();
    return true;
}

} // namespace zelto
