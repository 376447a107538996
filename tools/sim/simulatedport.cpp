/*
 * Delivers a source's readings as device lines on a schedule that is computed from the clock, with
 * no thread of its own. read() and readWaiting() both draw on takeDueLines(), which pulls a
 * reading only once its line is due and keeps what did not fit for the next call. One mutex guards
 * the state they share, and interruptRead() wakes a waiting read() through the condition variable.
 */
#include "tools/sim/simulatedport.h"

#include <algorithm>
#include <cstring>

namespace zelto::sim {

// A rate of zero, below zero or NaN fails the comparison and gets the default, so nextLineDue()
// never divides by zero.
SimulatedPort::SimulatedPort(std::unique_ptr<ReadingSource> source, double linesPerSecond)
    : m_source(std::move(source))
    , m_rate(linesPerSecond > 0 ? linesPerSecond : DefaultLinesPerSecond)
{
}

bool SimulatedPort::open(const QString&, PortOpenFailure*)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_openedAt = Steady::now();
    m_sinceOpen = 0;
    // The rest of a half-read line is dropped, so the next reader starts on a whole line.
    // m_exhausted stays set: a source that ran out is not asked again.
    m_pending.clear();
    return true;
}

void SimulatedPort::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
}

bool SimulatedPort::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

SimulatedPort::Steady::time_point SimulatedPort::nextLineDue() const
{
    // Counted from the open, so late reads do not shift the schedule: at 250 lines per second the
    // first line is due after 4 ms, the 100th after 400 ms. The caller holds m_mutex.
    const std::chrono::duration<double> after((double(m_sinceOpen) + 1) / m_rate);
    return m_openedAt + std::chrono::duration_cast<Steady::duration>(after);
}

bool SimulatedPort::bytesArriveWithin(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_exhausted && nextLineDue() <= Steady::now() + std::chrono::milliseconds(ms);
}

qint64 SimulatedPort::takeDueLines(char* into, qint64 size, Steady::time_point now)
{
    qint64 taken = 0;
    for (;;) {
        if (m_pending.isEmpty()) {
            if (m_exhausted || nextLineDue() > now)
                break;
            const std::optional<double> reading = m_source->next();
            if (!reading) {
                m_exhausted = true;
                break;
            }
            m_pending = deviceLineOf(*reading);
            ++m_sinceOpen;
            ++m_delivered;
        }
        // With room for 8 bytes, an 11-byte line leaves 3 in m_pending, and they go out first next
        // time without waiting for a due time.
        const qint64 part = std::min<qint64>(m_pending.size(), size - taken);
        std::memcpy(into + taken, m_pending.constData(), size_t(part));
        taken += part;
        m_pending.remove(0, part);
        if (taken == size)
            break;
    }
    return taken;
}

PortRead SimulatedPort::read(char* into, qint64 size)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_interrupted) {
            // Clearing the flag makes an interrupt end one read; one that came while nobody was
            // reading ends the next.
            m_interrupted = false;
            return PortRead{PortRead::Outcome::Interrupted, 0, {}};
        }
        if (const qint64 got = takeDueLines(into, size, Steady::now()); got > 0)
            return PortRead{PortRead::Outcome::Bytes, got, {}};
        // No further line will come, and waiting for a due time already past would spin.
        if (m_exhausted)
            m_wake.wait(lock, [this] { return m_interrupted; });
        else
            m_wake.wait_until(lock, nextLineDue(), [this] { return m_interrupted; });
    }
}

qint64 SimulatedPort::readWaiting(char* into, qint64 size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return takeDueLines(into, size, Steady::now());
}

void SimulatedPort::interruptRead()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_interrupted = true;
    }
    m_wake.notify_all();
}

std::uint64_t SimulatedPort::linesDelivered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_delivered;
}

} // namespace zelto::sim
