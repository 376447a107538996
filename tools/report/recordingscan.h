#pragma once

#include "tools/report/daycalendar.h"
#include "tools/report/recordingrow.h"
#include "tools/report/reporttypes.h"

#include <atomic>
#include <optional>
#include <vector>

namespace zelto::report {

// Labelled time is also kept per minute of each day, for the timeline picture.
inline constexpr Nanos BinLength = 60 * NanosPerSecond;

// The rules of the daily sums.
struct ScanRules {
    Nanos longestStep = 5 * NanosPerSecond; // a longer step between rows is a gap
    Nanos bout = 30 * 60 * NanosPerSecond;  // a sitting run this long is a bout
};

// A good row at an end of a file: where the file meets the files before and after it.
struct RowMark {
    Nanos time = 0;
    Label label = Label::Recording;
    std::int64_t line = 0;
};

// One day of one recording file.
struct FileDay {
    LocalDay day;
    DayStats stats;
    // Labelled nanoseconds per minute since local midnight, ActivityCount per
    // minute; empty until the day has labelled time.
    std::vector<Nanos> minutes;
};

// What one recording file holds: its per-day sums, and its first and last good
// rows so that gaps and breaks between files can be added once all are read.
struct FileScan {
    QString path;
    std::optional<RowMark> first;
    std::optional<RowMark> last;
    std::vector<FileDay> days; // in order of date
    std::vector<Problem> problems;
    std::int64_t unlistedProblems = 0;  // problems beyond ListedProblems
    std::int64_t badRowsWithoutDay = 0; // bad rows of a file without any good row
    QString error;                      // why the file could not be read (to its end)
};

// Reads one recording file, streaming. `bytesRead` grows as it reads.
FileScan scanRecordingFile(const QString& path, const DayCalendar& calendar, const ScanRules& rules,
    std::atomic<std::int64_t>* bytesRead = nullptr, std::size_t chunk = 0);

// "3.5 s", "0.004 s": a short length of time for a message.
QString secondsText(Nanos length);

} // namespace zelto::report
