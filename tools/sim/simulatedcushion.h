#pragma once

#include "tools/sim/cushionpattern.h"
#include "tools/sim/pseudoterminal.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zelto::sim {

// A cushion without the hardware: a pseudo-terminal that a program opens like
// a serial port (devicePath()), and a background thread that sends one device
// line per reading, "301234.56\r\n", at a steady rate. Like the real cushion it
// sends whether anyone listens or not: when nobody reads and the terminal's
// buffer is full, whole lines are dropped; the thread never blocks.
class SimulatedCushion {
public:
    explicit SimulatedCushion(
        std::unique_ptr<ReadingSource> source = std::make_unique<CushionPattern>(),
        double linesPerSecond = DefaultLinesPerSecond);
    ~SimulatedCushion();
    SimulatedCushion(const SimulatedCushion&) = delete;
    SimulatedCushion& operator=(const SimulatedCushion&) = delete;

    // Whether the pseudo-terminal could be made; error() says why not.
    bool isOpen() const { return m_terminal.isOpen(); }
    QString error() const { return m_terminal.error(); }
    // The device to open, for example "/dev/pts/4"; valid from construction on.
    QString devicePath() const { return m_terminal.devicePath(); }
    double linesPerSecond() const { return m_rate; }

    // start() and stop() may be called from any thread.
    // Starts sending. False when the terminal is not open, the rate is not a
    // positive number, or it is sending already. After stop() it may be
    // started again and goes on where the source stopped.
    bool start();
    // Stops sending and returns once the thread has ended, without waiting
    // for the next line's time. The device stays open until destruction.
    void stop();
    bool isRunning() const;

    // Called once on the sending thread when the source has run out and its
    // last line has been handed to the terminal. Set it before start().
    void setExhaustedHandler(std::function<void()> handler);

    // Lines handed to the terminal, and lines dropped because its buffer was full.
    std::uint64_t linesWritten() const { return m_written.load(); }
    std::uint64_t linesDropped() const { return m_dropped.load(); }

    // The bytes of one device line for a reading (deviceLineOf).
    static QByteArray deviceLine(double reading);

private:
    void run();

    PseudoTerminal m_terminal;
    std::unique_ptr<ReadingSource> m_source;
    const double m_rate;
    std::function<void()> m_onExhausted;

    std::mutex m_control; // one start() or stop() at a time
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;

    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_dropped{0};
    // Touched only by the sending thread.
    QByteArray m_pending; // the unsent rest of a line that was cut by a full buffer
    bool m_exhausted = false;
    bool m_exhaustReported = false;
};

} // namespace zelto::sim
