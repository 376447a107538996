#pragma once

#include "monitor/signalbuffer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelto {

class Clock;

// The lowest and highest reading of one pixel column; `count` 0 for a column
// without readings.
struct ColumnRange {
    double low = 0;
    double high = 0;
    std::size_t count = 0;

    bool operator==(const ColumnRange& other) const
    {
        return count == other.count && (count == 0 || (low == other.low && high == other.high));
    }
};

// The lowest and highest of the readings whose lines arrived in one short
// stretch of time (SignalView::BinSeconds), placed at the first one's time.
struct SignalBin {
    double time = 0;
    double low = 0;
    double high = 0;
    std::size_t count = 0;
};

// Reduces the timed readings `samples` to `columns` pixel columns over the
// times [from, to): column i covers the i-th equal part. Every reading counts
// in the column of its time, so a single spike stays visible however many
// readings share its column. Readings outside the span, and readings that
// are not finite numbers, are left out.
std::vector<ColumnRange> reduceToColumns(
    const SignalSample* samples, std::size_t count, double from, double to, int columns);
// The same for bins, each counted in the column of its time with its extremes.
std::vector<ColumnRange> reduceToColumns(
    const SignalBin* bins, std::size_t count, double from, double to, int columns);

// A horizontal line of the classifier's view, at its value.
struct ReferenceLine {
    enum class Kind { Highest, Lowest, StandingBandEdge };
    Kind kind;
    double value;
};

// What the signal window shows as text.
struct SignalFigures {
    Behaviour label = Behaviour::None; // the current behaviour label
    double readingsPerSecond = 0;      // readings in the last second
    std::uint64_t readingsSinceConnect = 0;
    std::uint64_t failedLines = 0;
    int standingWindows = 0;
    int standingWindowsForBreak
        = StandingWindowsForBreak + 1; // the standing window that is a break
    std::optional<double> secondsSinceLastReading;
    bool quiet = false; // no reading for more than QuietSeconds
};

// The signal window's model: takes the news from a SignalBuffer and keeps the
// last two minutes as bins of BinSeconds (the extremes of the readings in
// each) and the closed windows, and computes the figures, the columns and the
// positions of the lines from them. A bin is far narrower than a pixel
// column at any screen width, so the columns show every extreme, while a
// frame costs only the readings since the last one plus a few thousand bins.
// No widget; the UI thread calls update() for each frame.
class SignalView {
public:
    static constexpr double SpanSeconds = 120;
    // The cushion counts as quiet after this long without a reading.
    static constexpr double QuietSeconds = 5;
    // The depth of the classifier's standing band below the highest reading.
    static constexpr double StandingBandDepth = BandMargin;
    // 4,800 bins for two minutes; a pixel column of a 1,920-pixel plot spans 62 ms.
    static constexpr double BinSeconds = 0.025;

    SignalView(const SignalBuffer& buffer, const Clock& clock);

    // Takes what the buffer has added since the last call and the time now.
    void update();

    double now() const { return m_now; }
    const std::vector<SignalBin>& bins() const { return m_bins; }
    const std::vector<ClosedWindow>& windows() const { return m_windows; }
    const SignalReference& reference() const { return m_reference; }
    const SignalFigures& figures() const { return m_figures; }

    // The readings of the last two minutes in `columns` columns, newest at the right.
    std::vector<ColumnRange> columns(int columns) const;
    // The lines of the classifier's view: the extremes once a window-closing
    // reading set them, and the lower edge of the standing band.
    const std::vector<ReferenceLine>& referenceLines() const { return m_lines; }
    // The values the plot spans, bottom and top: the readings and the lines,
    // with a little room, and never empty.
    std::pair<double, double> valueRange() const { return m_range; }
    // Where a value lies between `top` and `bottom` (pixels, top < bottom).
    double yFor(double value, double top, double bottom) const;
    // Where a time lies between `left` and `right` (the right edge is now).
    double xFor(double time, double left, double right) const;

    // Readings taken from the buffer at a time.
    static constexpr std::size_t ReadPiece = 8'192;

private:
    void takeNews();
    void trim();
    std::vector<ReferenceLine> computeReferenceLines() const;
    std::pair<double, double> computeValueRange() const;

    const SignalBuffer& m_buffer;
    const Clock& m_clock;
    double m_now = 0;
    std::uint64_t m_nextSample = 0;
    std::uint64_t m_nextWindow = 0;
    std::vector<SignalSample> m_news; // taken from the buffer this frame
    std::vector<SignalBin> m_bins;    // in arrival order
    std::vector<double> m_lastSecond; // times of the readings of the last second
    std::vector<ClosedWindow> m_windows;
    std::optional<double> m_lastReadingTime;
    SignalReference m_reference;
    SignalFigures m_figures;
    std::vector<ReferenceLine> m_lines;
    std::pair<double, double> m_range{0, 1};
};

} // namespace zelto
