#pragma once

#include "monitor/classifierconstants.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace zelto::sim {

// Lines per second that the simulated cushion sends unless told otherwise:
// well below what 115200 baud carries, and fast enough that the whole
// schedule of CushionPattern, break included, passes within a minute.
inline constexpr double DefaultLinesPerSecond = 250;

inline constexpr std::uint64_t DefaultSeed = 1;

// The bytes the cushion sends for a reading: its decimal form and CR LF.
// Infinities go out as 1e999 and -1e999, the text that a cushion would send
// for them.
QByteArray deviceLineOf(double reading);

// Where simulated readings come from, one at a time.
class ReadingSource {
public:
    virtual ~ReadingSource() = default;
    // The next reading, or nothing once the source has run out.
    virtual std::optional<double> next() = 0;
};

enum class Posture { Sitting, Standing };

// One stretch of the pattern's schedule, counted in windows of 88 readings.
struct PatternPhase {
    Posture posture;
    int windows;
};

// A participant on the cushion, as readings: about 300000 while sitting and
// about 800000 while standing, each reading with uniform noise of up to 5000
// either way, rounded to hundredths as the cushion sends them. The schedule
// repeats forever: a sit, a short stand that is no break, another sit, then a
// stand long enough to count as a break. The same seed gives the same readings.
class CushionPattern final : public ReadingSource {
public:
    static constexpr int Window = WindowReadings; // readings per classifier window
    static constexpr double SittingLevel = 300000;
    static constexpr double StandingLevel = 800000;
    static constexpr double Noise = 5000;

    // The long stand has 130 windows: a break needs more than
    // StandingWindowsForBreak standing windows, and a few more cover the windows that straddle the edges and
    // those the classifier leaves unclassified while it learns the extremes.
    static constexpr std::array<PatternPhase, 4> Schedule{{
        {Posture::Sitting, 10},
        {Posture::Standing, 10},
        {Posture::Sitting, 10},
        {Posture::Standing, StandingWindowsForBreak + 10},
    }};

    // Readings in one pass of the schedule.
    static constexpr std::int64_t cycleLength()
    {
        std::int64_t windows = 0;
        for (const PatternPhase& phase : Schedule)
            windows += phase.windows;
        return windows * Window;
    }

    // The posture at a position of the pattern (0 is its first reading).
    static Posture postureAt(std::int64_t index);

    explicit CushionPattern(std::uint64_t seed = DefaultSeed);

    // Never runs out.
    std::optional<double> next() override;

private:
    std::mt19937_64 m_random;
    std::int64_t m_index = 0;
};

// The reading column of a recording file, replayed in order, from the start
// again after the end when `loop` is set.
class ReplaySource final : public ReadingSource {
public:
    ReplaySource(std::vector<double> readings, bool loop);

    // The readings of a recording file: the second field of each row
    // "time,reading,label". Returns nothing and sets `error` when the file
    // cannot be read or a row holds no number there.
    static std::optional<std::vector<double>> readRecording(const QString& path, QString* error);
    // The same for the file's bytes.
    static std::optional<std::vector<double>> parseRecording(
        const QByteArray& bytes, QString* error);

    std::optional<double> next() override;

    std::size_t size() const { return m_readings.size(); }

private:
    std::vector<double> m_readings;
    bool m_loop;
    std::size_t m_next = 0;
};

} // namespace zelto::sim
