#pragma once

#include "monitor/classifierconstants.h"
#include "monitor/monitoringrecord.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zelto {

// One reading with the time its line arrived, in seconds since the epoch.
struct SignalSample {
    double time = 0;
    double value = 0;
};

// A closed window of readings: from the time of its first reading to that of
// its closing reading, with the whole part of its mean as the classifier took it.
struct ClosedWindow {
    double start = 0;
    double end = 0;
    double mean = 0;
};

// The classifier's reference values as they stood after the last window end.
struct SignalReference {
    bool windowEnded = false; // false until the first window end
    Extreme highest{FirstHighest, false};
    Extreme lowest{FirstLowest, false};
    Behaviour label = Behaviour::Recording;
    int standingWindows = 0;
};

// The recent readings for the signal window: a ring that the recording
// thread fills and one reader (the UI thread) copies from. The producer never
// waits and never allocates: every slot is an atomic written without a lock,
// and a reader that falls a whole ring behind loses the oldest readings, never
// the producer's time. The counters may be read from any thread.
class SignalBuffer {
public:
    // Two minutes and a little more at the cable's rate of about 1,440 lines/s.
    static constexpr std::size_t DefaultCapacity = 180'000;
    static constexpr std::size_t DefaultWindowCapacity = 4'096;

    explicit SignalBuffer(
        std::size_t capacity = DefaultCapacity, std::size_t windowCapacity = DefaultWindowCapacity);
    SignalBuffer(const SignalBuffer&) = delete;
    SignalBuffer& operator=(const SignalBuffer&) = delete;

    // Producer, one thread: a classified reading; `windowEnd` is the record
    // as it stands after the step when the reading closed a window, else null.
    void add(double value, double time, const MonitoringState* windowEnd);
    // A line that could not be used. Any thread.
    void countFailedLine();
    // A Connect: the counts since Connect start again. Any thread.
    void markConnect();

    // Reader, one thread: appends the readings from number `next` on (counted
    // from the first ever added) to `out`, oldest first, and moves `next`
    // past them, at most `limit` of them. Readings already overwritten are
    // skipped; returns how many.
    std::uint64_t readSince(std::uint64_t& next, std::vector<SignalSample>& out,
        std::size_t limit = std::size_t(-1)) const;
    // The same for closed windows.
    std::uint64_t readWindowsSince(std::uint64_t& next, std::vector<ClosedWindow>& out) const;
    // The reference values of the last window end.
    SignalReference reference() const;

    std::uint64_t readingsAdded() const { return m_written.load(std::memory_order_acquire); }
    std::uint64_t readingsSinceConnect() const;
    std::uint64_t failedLinesSinceConnect() const;

    std::size_t capacity() const { return m_capacity; }
    // The memory the buffer holds, whatever it has been given.
    std::size_t memoryBytes() const;

private:
    struct Slot {
        std::atomic<double> time;
        std::atomic<double> value;
    };
    struct WindowSlot {
        std::atomic<double> start;
        std::atomic<double> end;
        std::atomic<double> mean;
    };
    void publishReference(const MonitoringState& s);

    const std::size_t m_capacity;
    const std::size_t m_windowCapacity;
    std::unique_ptr<Slot[]> m_slots;
    std::unique_ptr<WindowSlot[]> m_windows;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_windowsWritten{0};

    // The reference values behind a sequence number, odd while written.
    std::atomic<std::uint64_t> m_referenceSequence{0};
    std::atomic<double> m_highest{-200000};
    std::atomic<double> m_lowest{1000000};
    std::atomic<std::uint32_t> m_referenceFlags{0}; // label, extremes' origin, window ended
    std::atomic<int> m_standingWindows{0};

    std::atomic<std::uint64_t> m_failedLines{0};
    std::atomic<std::uint64_t> m_readingsAtConnect{0};
    std::atomic<std::uint64_t> m_failedLinesAtConnect{0};

    // The producer's own: the time of the open window's first reading.
    double m_windowStart = 0;
    bool m_windowOpen = false;
};

} // namespace zelto
