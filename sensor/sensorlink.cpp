#include "sensor/sensorlink.h"

#include "base/diagnostics.h"
#include "sensor/readingsink.h"

namespace zelto {

namespace {

using Steady = std::chrono::steady_clock;

const QString Closing = QStringLiteral("the program is closing");

} // namespace

SerialReader::SerialReader(
    ReadingSink& sink, LinkEvents events, std::unique_ptr<SerialDevice> device)
    : m_sink(sink)
    , m_events(std::move(events))
    , m_device(std::move(device))
{
    m_buffer.resize(PortBufferBytes);
}

SerialReader::~SerialReader() = default;

bool SerialReader::open(const QString& location, PortOpenFailure* failure)
{
    close();
    m_location = location;
    if (!openPort(failure))
        return false;
    m_connected = true;
    m_sink.connectionStarted();
    return true;
}

void SerialReader::close()
{
    m_connected = false;
    m_reopenAt.reset();
    if (m_device->isOpen())
        drainWaitingLines(); // lines that have fully arrived are still handled
    releasePort();
}

bool SerialReader::openPort(PortOpenFailure* failure)
{
    // The device opens and sets up the port (and keeps it for this program
    // alone); the reading itself is done here, without an event loop.
    if (!m_device->open(m_location, failure))
        return false;
    m_splitter.reset();
    // Bytes that arrive while the port is watched are read by the next
    // readPort(), with the first line dropped.
    m_skipFirstLine = m_device->bytesArriveWithin(SilenceMs);
    return true;
}

void SerialReader::releasePort()
{
    m_device->close();
    m_splitter.reset();
}

void SerialReader::readPort()
{
    if (!m_device->isOpen())
        return;
    const PortRead read = m_device->read(m_buffer.data(), m_buffer.size());
    switch (read.outcome) {
    case PortRead::Outcome::Bytes:
        handleBytes(QByteArrayView(m_buffer.constData(), read.bytes));
        break;
    case PortRead::Outcome::Interrupted:
        break;
    case PortRead::Outcome::Lost:
        lose(read.reason);
        break;
    }
}

void SerialReader::drainWaitingLines()
{
    for (;;) {
        const qint64 n = m_device->readWaiting(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            return; // empty, hung up or gone
        handleBytes(QByteArrayView(m_buffer.constData(), n));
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

SensorLink::SensorLink(ReadingSink& sink, LinkEvents events, std::unique_ptr<SerialDevice> device)
    : m_reader(sink, std::move(events), std::move(device))
{
}

SensorLink::~SensorLink()
{
    stop();
}

void SensorLink::start()
{
    m_thread.start([this] { run(); });
}

bool SensorLink::connectPort(const QString& location, QString* error, bool* notAllowed)
{
    Outcome outcome = carryOut(Request::Kind::Connect, location);
    if (!outcome.opened && error)
        *error = outcome.failure.reason;
    if (notAllowed)
        *notAllowed = !outcome.opened && outcome.failure.notAllowed;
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
            return Outcome{false, {Closing, false}};
        m_requests.push(std::move(request)); // wakes a reading thread without a port
        m_requestsWaiting.fetch_add(1);
    }
    // A signal that comes just before the read begins is missed, so the
    // interruption is repeated until the request was carried out.
    for (;;) {
        if (m_reading.load())
            m_reader.device().interruptRead();
        if (done.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
            return done.get();
    }
}

void SensorLink::run()
{
    m_reader.device().prepareReadingThread();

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
            outcome.opened = m_reader.open(request->location, &outcome.failure);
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
                after->done.set_value(Outcome{false, {Closing, false}});
            for (auto& rest : requests) {
                if (rest && rest != request)
                    rest->done.set_value(Outcome{false, {Closing, false}});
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
