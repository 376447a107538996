#pragma once

#include "sensor/serialdevice.h"
#include "tools/sim/cushionpattern.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zelto::sim {

// The cushion without hardware and without a pseudo-terminal: a serial
// device inside the program that, while open, delivers one device line per
// reading of its source at a steady rate, as the cushion sends them. A read
// waits until the next line is due. Where the system has no pseudo-terminal
// (Windows), the demo's built-in cushion is one of these.
class SimulatedPort final : public SerialDevice {
public:
    explicit SimulatedPort(
        std::unique_ptr<ReadingSource> source = std::make_unique<CushionPattern>(),
        double linesPerSecond = DefaultLinesPerSecond);

    void prepareReadingThread() override { }
    // Any location opens it; the lines start at the open, and the source
    // goes on where it stopped at the last close.
    bool open(const QString& location, PortOpenFailure* failure) override;
    void close() override;
    bool isOpen() const override;
    bool bytesArriveWithin(int ms) override;
    PortRead read(char* into, qint64 size) override;
    qint64 readWaiting(char* into, qint64 size) override;
    void interruptRead() override;

    // Lines delivered so far.
    std::uint64_t linesDelivered() const;

private:
    using Steady = std::chrono::steady_clock;
    // Moves the lines due by now into `into`; returns the bytes moved.
    qint64 takeDueLines(char* into, qint64 size, Steady::time_point now);
    Steady::time_point nextLineDue() const;

    std::unique_ptr<ReadingSource> m_source;
    const double m_rate;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
    bool m_interrupted = false;
    bool m_exhausted = false;
    Steady::time_point m_openedAt;
    std::uint64_t m_sinceOpen = 0; // lines delivered since the open
    std::uint64_t m_delivered = 0;
    QByteArray m_pending; // a line that did not fit into the last read
};

} // namespace zelto::sim
