#include "sensor/sensorlink.h"

#include "base/diagnostics.h"
#include "sensor/readingsink.h"

#include <QSerialPort>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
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

} // namespace

SerialReader::SerialReader(ReadingSink& sink)
    : m_sink(sink)
{
    m_buffer.resize(PortBufferBytes);
}

SerialReader::~SerialReader() = default;

bool SerialReader::open(const QString& location, const QString& recordingFile, QString* error)
{
    close();
    m_location = location;
    m_file = recordingFile;
    if (!openPort(error))
        return false;
    m_connected = true;
    return true;
}

void SerialReader::close()
{
    m_connected = false;
    m_reopenAt.reset();
    if (m_port) {
        // Lines that have fully arrived are still handled.
        QString ignored;
        drain(true, &ignored);
    }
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

void SerialReader::readPort(bool portReportedError)
{
    if (!m_port)
        return;
    QString reason;
    if (!drain(portReportedError, &reason))
        lose(reason);
    else if (portReportedError)
        lose(QStringLiteral("the device hung up"));
}

bool SerialReader::drain(bool untilEmpty, QString* reason)
{
    const int fd = portHandle();
    for (;;) {
        const ssize_t n = ::read(fd, m_buffer.data(), size_t(m_buffer.size()));
        if (n > 0) {
            handleBytes(QByteArrayView(m_buffer.constData(), n));
            // A read that did not fill the buffer most likely emptied the
            // port; what came since wakes the next poll().
            if (n < m_buffer.size() && !untilEmpty)
                return true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // An empty port reads as 0 bytes (the port is set up to return at
        // once) or as EAGAIN. A device that went away makes the read fail,
        // or it reads as empty while poll() reports a hang-up.
        if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        *reason = systemError(errno);
        return false;
    }
}

void SerialReader::handleBytes(QByteArrayView bytes)
{
    bool failed = false;
    const auto flush = [this] {
        if (!m_batch.empty()) {
            m_sink.readings(m_file, std::move(m_batch));
            m_batch = {};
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
    Q_EMIT deviceLost(reason);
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
        Q_EMIT deviceBack();
    } else {
        m_reopenAt = Steady::now() + std::chrono::milliseconds(ReopenIntervalMs);
    }
}

SensorLink::SensorLink(ReadingSink& sink)
    : m_reader(std::make_unique<SerialReader>(sink))
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0)
        qFatal("sensor link: cannot make its wake-up: %s", std::strerror(errno));
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("sensor link"));
    m_thread->start();
}

SensorLink::~SensorLink()
{
    stop();
    ::close(m_wakeFd);
}

bool SensorLink::connectPort(const QString& location, const QString& recordingFile, QString* error)
{
    Request request(Request::Kind::Connect, location, recordingFile);
    carryOut(request);
    if (!request.opened && error)
        *error = request.error;
    return request.opened;
}

void SensorLink::disconnectPort()
{
    Request request(Request::Kind::Disconnect);
    carryOut(request);
}

void SensorLink::stop()
{
    Request request(Request::Kind::Stop);
    carryOut(request);
    m_thread->wait();
}

void SensorLink::carryOut(Request& request)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_requestDone.wait(lock, [this] { return m_request == nullptr; });
    if (m_stopped) {
        request.error = QStringLiteral("the program is closing");
        return;
    }
    m_request = &request;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    m_requestDone.wait(lock, [&] { return request.done; });
}

void SensorLink::run()
{
    for (;;) {
        pollfd waits[2] = {{m_wakeFd, POLLIN, 0}, {m_reader->portHandle(), POLLIN, 0}};
        const int ready = ::poll(waits, 2, m_reader->msUntilReopen().value_or(-1));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            errorLine(
                QStringLiteral("sensor: cannot wait for the port: %1").arg(systemError(errno)));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        // What arrived before a request is handled before it.
        if (waits[1].fd >= 0 && waits[1].revents != 0)
            m_reader->readPort(waits[1].revents & (POLLERR | POLLHUP | POLLNVAL));
        if ((waits[0].revents & POLLIN) && !serve())
            return;
        m_reader->reopenIfDue();
    }
}

bool SensorLink::serve()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &count, sizeof count);
    Request* request = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        request = m_request;
    }
    if (!request)
        return true;
    switch (request->kind) {
    case Request::Kind::Connect:
        request->opened
            = m_reader->open(request->location, request->recordingFile, &request->error);
        break;
    case Request::Kind::Disconnect:
    case Request::Kind::Stop:
        m_reader->close();
        break;
    }
    const bool goOn = request->kind != Request::Kind::Stop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        request->done = true;
        m_request = nullptr;
        if (!goOn)
            m_stopped = true;
    }
    m_requestDone.notify_all();
    return goOn;
}

} // namespace zelto
