/*
 * Adds up one recording file per local day in a single pass, without keeping its rows. The reader
 * hands RecordingScanner blocks of whole rows or single odd rows; good ones meet in goodRow, which
 * adds a short step within the current minute at once and leaves the rest to generalRow. The time
 * between two rows belongs to the label of the earlier one. Both paths share the previous row, the
 * current day and minute, and the open sitting run. finish() must follow the last row, since it
 * closes that run and hands the days over.
 */
#include "tools/report/recordingscan.h"

#include "tools/report/linereader.h"
#include "tools/report/plainrow.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <limits>

namespace zelto::report {

namespace {

// Below or equal to any time, so `row.time < m_minuteEnd` fails and the next row takes the general
// path.
constexpr Nanos NoMinute = std::numeric_limits<Nanos>::min();

// Follows the rows of one file in order. The common row, a few milliseconds
// after the one before it and in the same minute, costs a handful of
// comparisons and one addition; everything else takes the general path.
class RecordingScanner {
public:
    RecordingScanner(const DayCalendar& calendar, const ScanRules& rules, FileScan& out)
        : m_calendar(calendar)
        , m_rules(rules)
        , m_out(out)
    {
    }

    // Whole rows; returns how many.
    std::int64_t block(const char* p, const char* end, std::int64_t firstLine)
    {
        std::int64_t line = firstLine;
        RecordingRow plain;
        while (p < end) {
            const char* next = parsePlainRow(p, end, plain);
            if (next) {
                goodRow(plain, line);
            } else {
                // Relies on the block ending with a line feed: memchr returns null if it finds
                // none.
                next = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p))) + 1;
                const char* rowEnd = next - 1;
                // parseRecordingRow wants the row without its line end, so the '\r' of a "\r\n"
                // goes too.
                if (rowEnd > p && rowEnd[-1] == '\r')
                    --rowEnd;
                row(p, rowEnd, line, RowEnd::LineFeed);
            }
            p = next;
            ++line;
        }
        return line - firstLine;
    }

    void row(const char* begin, const char* end, std::int64_t line, RowEnd how)
    {
        RecordingRow row;
        // Not parsed at all: a number that lost its last digits could still read as a good one.
        if (how != RowEnd::LineFeed) {
            badRow(line,
                how == RowEnd::CutAtEnd
                    ? QStringLiteral("row cut short at the end of the file")
                    : QStringLiteral("row longer than %1 bytes").arg(LineReader::Chunk));
            return;
        }
        QString problem;
        if (!parseRecordingRow(begin, end, row, &problem)) {
            badRow(line, problem);
            return;
        }
        goodRow(row, line);
    }

    // The fast path needs a step that is neither backwards nor a gap and that ends before the
    // current minute does. Then the whole step lies in one minute of one day, and a single sum
    // takes it.
    void goodRow(const RecordingRow& row, std::int64_t line)
    {
        if (m_havePrevious) {
            const Nanos step = row.time - m_previous.time;
            if (step >= 0 && step <= m_rules.longestStep && row.time < m_minuteEnd) {
                m_minute[activityIndex(m_previous.label)] += step;
                ++m_day->stats.readings;
                // The run can still be on the day before: a row exactly at midnight makes m_day
                // the new day, while the run's time so far ended on the old one.
                if (m_previous.label == Label::Sitting) {
                    if (m_runDay != m_day)
                        moveRunTo(m_day);
                    m_runLength += step;
                }
                afterStep(row, line);
                return;
            }
        }
        generalRow(row, line);
    }

    void finish()
    {
        // Must come before the sort, which moves the days that the run's parts point to.
        endRun();
        if (m_havePrevious)
            m_out.last = m_previous;
        else
            m_out.badRowsWithoutDay = m_badRowsBeforeFirst;
        // The daily activity is summed from the minutes only here, which spares the fast path a
        // second addition. A file with readings on two days counts as one connection on each.
        for (FileDay& day : m_days) {
            for (std::size_t i = 0; i < day.minutes.size(); ++i)
                day.stats.activity[i % ActivityCount] += day.minutes[i];
            if (day.stats.readings > 0)
                day.stats.connections = 1;
        }
        // After a backward clock step an earlier day can have been added behind a later one.
        std::sort(m_days.begin(), m_days.end(),
            [](const FileDay& a, const FileDay& b) { return a.day.start < b.day.start; });
        m_out.days.assign(
            std::make_move_iterator(m_days.begin()), std::make_move_iterator(m_days.end()));
    }

    void problem(std::int64_t line, const QString& text)
    {
        noteProblem(m_out.problems, m_out.unlistedProblems, line, text);
    }

private:
    // Needs m_previous still to be the row before and m_day to be the day of `row`. A break counts
    // on the day of the sitting row that ends it, even with a gap between the two.
    void afterStep(const RecordingRow& row, std::int64_t line)
    {
        if (m_previous.label == Label::Break && row.label == Label::Sitting)
            ++m_day->stats.breaks;
        // The comparison with Label::Break relies on the order of the label values: a label after
        // Break ends the run but does not count as getting up.
        if (row.label != Label::Sitting) {
            // A run still open here was not ended by a gap: the participant got up.
            if (m_runDay && row.label <= Label::Break)
                ++m_day->stats.sitToStand;
            endRun();
        } else if (!m_runDay)
            startRun(); // m_day is this row's day
        m_previous = {row.time, row.label, line};
    }

    void generalRow(const RecordingRow& row, std::int64_t line)
    {
        if (!m_havePrevious) {
            m_havePrevious = true;
            m_out.first = RowMark{row.time, row.label, line};
            FileDay& day = dayAt(row.time);
            day.stats.badRows += m_badRowsBeforeFirst;
            m_badRowsBeforeFirst = 0;
        } else {
            const Nanos step = row.time - m_previous.time;
            // A backward step adds neither time nor a gap, and an open sitting run stays open
            // across it.
            if (step < 0) {
                problem(line, QStringLiteral("clock steps back %1").arg(secondsText(-step)));
            } else if (step <= m_rules.longestStep) {
                addLabelled(m_previous.time, row.time, m_previous.label);
            } else {
                // Ending the run before afterStep sees the row keeps a gap from counting as
                // sit-to-stand.
                endRun();
                addGap(m_previous.time, row.time);
            }
        }
        // Looked up again because adding the step can leave m_day on an earlier day. enterMinute
        // must run before afterStep, which counts on m_day.
        FileDay& day = dayAt(row.time);
        ++day.stats.readings;
        enterMinute(day, row.time);
        afterStep(row, line);
    }

    // A bad row has no usable time, so it counts on the day of the last good row, or waits for the
    // first one.
    void badRow(std::int64_t line, const QString& text)
    {
        problem(line, text);
        if (m_havePrevious)
            ++dayAt(m_previous.time).stats.badRows;
        else
            ++m_badRowsBeforeFirst;
    }

    // The day of a moment; the days of one file are few, newest last.
    FileDay& dayAt(Nanos time)
    {
        if (m_day && m_day->day.contains(time))
            return *m_day;
        // m_minute points into the day being left, so the fast path stays off until enterMinute
        // sets a new minute.
        m_minuteEnd = NoMinute;
        for (auto it = m_days.rbegin(); it != m_days.rend(); ++it) {
            if (it->day.contains(time)) {
                m_day = &*it;
                return *m_day;
            }
        }
        m_days.push_back(FileDay{m_calendar.dayAt(time), {}, {}});
        m_day = &m_days.back();
        return *m_day;
    }

    static void ensureMinutes(FileDay& day)
    {
        // Sized once from the day's real length, rounded up to whole minutes: 1440 for 24 hours,
        // 1380 for a day of 23. As the size does not change afterwards, m_minute stays valid.
        if (day.minutes.empty()) {
            const Nanos length = day.day.end - day.day.start;
            day.minutes.assign(
                std::size_t((length + BinLength - 1) / BinLength) * ActivityCount, 0);
        }
    }

    // Makes `time` the current minute of the fast path.
    void enterMinute(FileDay& day, Nanos time)
    {
        ensureMinutes(day);
        const Nanos index = (time - day.day.start) / BinLength;
        m_day = &day;
        m_minute = day.minutes.data() + index * ActivityCount;
        // The day's end also bounds the minute, in case the day does not end on a whole minute.
        m_minuteEnd = std::min(day.day.start + (index + 1) * BinLength, day.day.end);
    }

    // Cuts the step at minute and day ends. From 23:59:58 to 00:00:01, 2 s go to the last minute
    // of one day and 1 s to the first minute of the next.
    void addLabelled(Nanos from, Nanos to, Label label)
    {
        while (from < to) {
            FileDay& day = dayAt(from);
            ensureMinutes(day);
            const Nanos index = (from - day.day.start) / BinLength;
            const Nanos pieceEnd
                = std::min({to, day.day.start + (index + 1) * BinLength, day.day.end});
            day.minutes[std::size_t(index * ActivityCount + activityIndex(label))]
                += pieceEnd - from;
            if (label == Label::Sitting) {
                if (m_runDay != &day)
                    moveRunTo(&day);
                m_runLength += pieceEnd - from;
            }
            from = pieceEnd;
        }
    }

    // Counts one gap on each day it touches: 23:00 to 01:00 is a gap of one hour on both days.
    void addGap(Nanos from, Nanos to)
    {
        while (from < to) {
            FileDay& day = dayAt(from);
            const Nanos pieceEnd = std::min(to, day.day.end);
            ++day.stats.gaps;
            day.stats.gapTime += pieceEnd - from;
            from = pieceEnd;
        }
    }

    // A sitting run begins at a "sitting" row and ends at the next row with
    // another label, at a gap or at the end of the file. Its time is counted
    // on each day for the part that lies there; the class of its length, once
    // it ends, is that of the whole run.
    void startRun()
    {
        m_runDay = m_day;
        m_runLength = 0;
        m_runTotal = 0;
        m_runParts.clear();
    }

    void moveRunTo(FileDay* day)
    {
        closeRunPart();
        m_runDay = day;
        m_runLength = 0;
    }

    // Longest sitting and bouts go by the part on each day, the run class by the whole run. With a
    // 30-minute bout, a run with 20 minutes before midnight and 40 after is a bout on the second
    // day only, yet both parts are added to the class of a 60-minute run.
    void closeRunPart()
    {
        if (!m_runDay)
            return;
        DayStats& stats = m_runDay->stats;
        stats.longestSitting = std::max(stats.longestSitting, m_runLength);
        if (m_runLength >= m_rules.bout)
            ++stats.sittingBouts;
        m_runParts.push_back({m_runDay, m_runLength});
        m_runTotal += m_runLength;
    }

    // Does nothing when no run is open, so callers need not check.
    void endRun()
    {
        if (!m_runDay)
            return;
        closeRunPart();
        const int index = runClass(m_runTotal);
        for (const RunPart& part : m_runParts)
            part.day->stats.sittingByRun[index] += part.length;
        m_runParts.clear();
        m_runTotal = 0;
        m_runDay = nullptr;
        m_runLength = 0;
    }

    // Held by reference like m_out, so the calendar and the scan must outlive the scanner.
    const DayCalendar& m_calendar;
    const ScanRules m_rules;
    FileScan& m_out;
    std::deque<FileDay> m_days; // stable addresses while rows arrive

    bool m_havePrevious = false;
    RowMark m_previous;
    std::int64_t m_badRowsBeforeFirst = 0;

    FileDay* m_day = nullptr;     // the day of the previous good row
    Nanos* m_minute = nullptr;    // its minute's sums
    Nanos m_minuteEnd = NoMinute; // where that minute ends

    FileDay* m_runDay = nullptr; // the day of the open sitting run's current part
    Nanos m_runLength = 0;       // that part's length so far
    struct RunPart {
        FileDay* day;
        Nanos length;
    };
    std::vector<RunPart> m_runParts; // the open run's closed parts, one per day it crossed
    Nanos m_runTotal = 0;            // their length
};

} // namespace

// A `chunk` of 0 means the reader's default size. If reading fails midway, the sums of the rows
// before it are kept and `error` is set.
FileScan scanRecordingFile(const QString& path, const DayCalendar& calendar, const ScanRules& rules,
    std::atomic<std::int64_t>* bytesRead, std::size_t chunk)
{
    FileScan scan;
    scan.path = path;
    RecordingScanner scanner(calendar, rules, scan);
    LineReader reader(chunk ? chunk : LineReader::Chunk);
    QString error;
    const bool ok = reader.readBlocks(
        path,
        [&scanner](const char* begin, const char* end, std::int64_t firstLine) {
            return scanner.block(begin, end, firstLine);
        },
        [&scanner](const char* begin, const char* end, std::int64_t line, RowEnd how) {
            scanner.row(begin, end, line, how);
        },
        &error, bytesRead);
    if (!ok) {
        scan.error = error;
        scanner.problem(0, QStringLiteral("cannot read the file: %1").arg(error));
    }
    scanner.finish();
    return scan;
}

// One decimal from 10 s on, three below: 12.34 s gives "12.3 s". Callers pass the size of a
// backward step, not its sign.
QString secondsText(Nanos length)
{
    if (length >= 10 * NanosPerSecond)
        return QStringLiteral("%1 s").arg(double(length) / NanosPerSecond, 0, 'f', 1);
    return QStringLiteral("%1 s").arg(double(length) / NanosPerSecond, 0, 'f', 3);
}

} // namespace zelto::report
