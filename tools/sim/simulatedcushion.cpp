#include "tools/sim/simulatedcushion.h"

#include "base/decimalform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace zelto::sim {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// At high rates the thread wakes no more often than this and sends the lines
// that fell due in between together.
constexpr Seconds ShortestSleep{0.002};
// Waits are cut into pieces no longer than this, so a tiny rate cannot
// overflow a time point.
constexpr Seconds LongestSleep{60.0};

} // namespace

SimulatedCushion::SimulatedCushion(std::unique_ptr<ReadingSource> source, double linesPerSecond)
    : m_source(std::move(source))
    , m_rate(linesPerSecond)
{
}

SimulatedCushion::~SimulatedCushion()
{
    stop();
}

bool SimulatedCushion::start()
{
    if (!m_terminal.isOpen() || !m_source || !std::isfinite(m_rate) || !(m_rate > 0))
        return false;
    std::lock_guard<std::mutex> control(m_control);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable())
        return false;
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void SimulatedCushion::stop()
{
    std::lock_guard<std::mutex> control(m_control);
    std::thread sender;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        sender = std::move(m_thread);
    }
    m_wake.notify_all();
    sender.join();
}

bool SimulatedCushion::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

void SimulatedCushion::setExhaustedHandler(std::function<void()> handler)
{
    m_onExhausted = std::move(handler);
}

QByteArray SimulatedCushion::deviceLine(double reading)
{
    return deviceLineOf(reading);
}

void SimulatedCushion::run()
{
    // Line k of this run is due at origin + k / rate; deadlines are absolute,
    // so time spent writing does not slow the rate down.
    Clock::time_point origin = Clock::now();
    std::uint64_t sent = 0;
    const auto maxBurst = static_cast<std::uint64_t>(std::max(1.0, m_rate));
    QByteArray batch;
    std::vector<qsizetype> lineEnds;

    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        const Clock::time_point now = Clock::now();
        const double elapsed = Seconds(now - origin).count();
        auto due = static_cast<std::uint64_t>(std::floor(elapsed * m_rate)) + 1;
        if (due > sent + maxBurst) {
            // More than a second behind (the process was stopped or starved): a
            // cushion does not catch up on readings it never took.
            origin = now - std::chrono::duration_cast<Clock::duration>(Seconds(sent / m_rate));
            due = sent + 1;
        }

        batch.clear();
        lineEnds.clear();
        while (!m_exhausted && sent < due) {
            const std::optional<double> reading = m_source->next();
            if (!reading) {
                m_exhausted = true;
                break;
            }
            batch.append(deviceLine(*reading));
            lineEnds.push_back(batch.size());
            ++sent;
        }

        // The rest of a line that did not fit last time goes first, so the
        // reader never sees half a line followed by another line.
        if (!m_pending.isEmpty()) {
            const qsizetype n = m_terminal.writeSome(m_pending);
            if (n > 0)
                m_pending.remove(0, n);
        }
        if (!lineEnds.empty()) {
            const qsizetype n = m_pending.isEmpty() ? m_terminal.writeSome(batch) : 0;
            const qsizetype accepted = std::max<qsizetype>(n, 0);
            std::size_t whole
                = std::upper_bound(lineEnds.begin(), lineEnds.end(), accepted) - lineEnds.begin();
            const qsizetype cut = whole == 0 ? 0 : lineEnds[whole - 1];
            if (whole < lineEnds.size() && cut < accepted) {
                m_pending = batch.mid(accepted, lineEnds[whole] - accepted);
                ++whole;
            }
            m_written += whole;
            m_dropped += lineEnds.size() - whole;
        }

        if (m_exhausted && m_pending.isEmpty() && !m_exhaustReported) {
            m_exhaustReported = true;
            if (m_onExhausted)
                m_onExhausted();
        }

        Seconds wait = LongestSleep;
        if (!m_pending.isEmpty())
            wait = ShortestSleep;
        else if (!m_exhausted)
            wait = std::clamp(Seconds(sent / m_rate - Seconds(Clock::now() - origin).count()),
                ShortestSleep, LongestSleep);
        lock.lock();
        m_wake.wait_for(
            lock, std::chrono::duration_cast<Clock::duration>(wait), [this] { return m_stopping; });
    }
}

} // namespace zelto::sim
