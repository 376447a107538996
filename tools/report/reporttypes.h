#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zelto::report {

// Times are whole nanoseconds since the epoch: sums over millions of rows stay
// exact, and the recording file's seven fraction digits fit.
using Nanos = std::int64_t;
inline constexpr Nanos NanosPerSecond = 1'000'000'000;

// The label of a recording row. Every row carries one of these; anything else
// makes the row unreadable.
enum class Label : std::uint8_t { Sitting, Standing, Break, Recording, Failure };

// The four kinds of recorded time in the daily sums; "Recording..." and the
// port failure text both count as other.
enum class Activity : std::uint8_t { Sitting, Standing, Break, Other };
inline constexpr int ActivityCount = 4;

inline constexpr int activityIndex(Label label)
{
    return label >= Label::Recording ? int(Activity::Other) : int(label);
}

// Sitting time is also kept by the length of the whole sitting run it belongs
// to: [0, 30), [30, 60), [60, 120), [120, 240) and from 240 minutes on.
inline constexpr int RunClassCount = 5;
inline constexpr Nanos RunClassStart[RunClassCount] = {0, 30 * 60 * NanosPerSecond,
    60 * 60 * NanosPerSecond, 120 * 60 * NanosPerSecond, 240 * 60 * NanosPerSecond};

inline constexpr int runClass(Nanos runLength)
{
    int index = 0;
    while (index + 1 < RunClassCount && runLength >= RunClassStart[index + 1])
        ++index;
    return index;
}

// What one participant did on one local calendar day. Times in nanoseconds.
struct DayStats {
    std::int64_t readings = 0;
    Nanos activity[ActivityCount] = {};
    std::int64_t gaps = 0;
    Nanos gapTime = 0;
    std::int64_t connections = 0;
    std::int64_t breaks = 0;
    Nanos longestSitting = 0;
    std::int64_t sittingBouts = 0;
    std::int64_t questionnaires = 0;
    std::int64_t breakQuestionnaires = 0;
    std::int64_t badRows = 0;
    // "sitting" rows followed by a "standing" or "break" row without a gap.
    std::int64_t sitToStand = 0;
    // This day's sitting time, per class of its whole run's length.
    Nanos sittingByRun[RunClassCount] = {};
    // Rows of the prompt file on the day they were shown (Skipped ones apart).
    std::int64_t prompts = 0;
    std::int64_t promptsAnswered = 0;
    std::int64_t breakPrompts = 0;
    std::int64_t breakPromptsYes = 0;
    std::int64_t promptRows = 0; // every good row, Skipped ones too

    Nanos recorded() const { return activity[0] + activity[1] + activity[2] + activity[3]; }
    // Whether the day has a row of its own (a gap alone does not make a day).
    bool hasData() const
    {
        return readings > 0 || badRows > 0 || questionnaires > 0 || promptRows > 0;
    }
    // Sitting time in runs of at least `classIndex`'s lower bound.
    Nanos sittingInRunsFrom(int classIndex) const
    {
        Nanos sum = 0;
        for (int i = classIndex; i < RunClassCount; ++i)
            sum += sittingByRun[i];
        return sum;
    }
};

// A row that could not be read, or a clock step backwards. Line 0 stands for
// the file as a whole.
struct Problem {
    std::int64_t line = 0;
    QString text;
};

// A file's problems: the first ListedProblems are listed, the rest counted
// in `unlisted`.
inline constexpr std::size_t ListedProblems = 1000;
inline void noteProblem(
    std::vector<Problem>& problems, std::int64_t& unlisted, std::int64_t line, const QString& text)
{
    if (problems.size() < ListedProblems)
        problems.push_back({line, text});
    else
        ++unlisted;
}

} // namespace zelto::report
