/*
 * Turns the readings held by a SignalBuffer into what one frame of the signal window shows.
 * update() fixes the frame's time, folds new readings into bins, drops what has aged out, and then
 * derives the figures, lines and value range. The const methods answer from that stored state, so
 * everything asked between two updates refers to the same m_now. Samples and bins are reduced to
 * columns by one template, which reads both through small overloaded accessors.
 */
#include "monitor/signalview.h"

#include "base/clock.h"

#include <algorithm>
#include <cmath>

namespace zelto {

namespace {

// For the reduction a single sample is a bin whose low and high are equal and whose count is 1.
double lowOf(const SignalSample& s)
{
    return s.value;
}
double highOf(const SignalSample& s)
{
    return s.value;
}
double lowOf(const SignalBin& b)
{
    return b.low;
}
double highOf(const SignalBin& b)
{
    return b.high;
}
std::size_t countOf(const SignalSample&)
{
    return 1;
}
std::size_t countOf(const SignalBin& b)
{
    return b.count;
}

template <typename Item>
std::vector<ColumnRange> reduce(
    const Item* items, std::size_t count, double from, double to, int columns)
{
    std::vector<ColumnRange> out(static_cast<std::size_t>(std::max(columns, 0)));
    // The negated comparison also catches a NaN bound, so perColumn below is never zero or
    // negative.
    if (out.empty() || !(to > from))
        return out;
    const double perColumn = (to - from) / columns;
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        const double low = lowOf(item);
        const double high = highOf(item);
        if (!(item.time >= from) || !(item.time < to) || !std::isfinite(low)
            || !std::isfinite(high))
            continue;
        // With from 0, to 120 and 1200 columns, perColumn is 0.1 and time 30.05 falls in column
        // 300. The min covers a time just below `to`, whose quotient can round up to `columns`,
        // one past the end.
        const auto column = std::min(static_cast<std::size_t>((item.time - from) / perColumn),
            static_cast<std::size_t>(columns - 1));
        ColumnRange& c = out[column];
        if (c.count == 0) {
            c.low = low;
            c.high = high;
        } else {
            c.low = std::min(c.low, low);
            c.high = std::max(c.high, high);
        }
        c.count += countOf(item);
    }
    return out;
}

} // namespace

std::vector<ColumnRange> reduceToColumns(
    const SignalSample* samples, std::size_t count, double from, double to, int columns)
{
    return reduce(samples, count, from, to, columns);
}

std::vector<ColumnRange> reduceToColumns(
    const SignalBin* bins, std::size_t count, double from, double to, int columns)
{
    return reduce(bins, count, from, to, columns);
}

SignalView::SignalView(const SignalBuffer& buffer, const Clock& clock)
    : m_buffer(buffer)
    , m_clock(clock)
{
}

void SignalView::takeNews()
{
    for (const SignalSample& s : m_news) {
        // A reading that is not a finite number still counts as a reading.
        if (s.time > m_now - 1)
            m_lastSecond.push_back(s.time);
        if (!std::isfinite(s.value))
            continue;
        SignalBin* last = m_bins.empty() ? nullptr : &m_bins.back();
        // Bins lie on a fixed grid: at 0.025 s, times 10.030 and 10.049 both floor to 401 and
        // share a bin, while 10.051 gives 402 and opens the next. Only the newest bin is compared,
        // and it keeps its first reading's time.
        if (last && std::floor(s.time / BinSeconds) == std::floor(last->time / BinSeconds)) {
            last->low = std::min(last->low, s.value);
            last->high = std::max(last->high, s.value);
            ++last->count;
        } else {
            m_bins.push_back({s.time, s.value, s.value, 1});
        }
    }
    if (!m_news.empty())
        m_lastReadingTime = m_news.back().time;
}

void SignalView::update()
{
    // Set before any reading is taken, because takeNews() and trim() both measure age against it.
    m_now = m_clock.epochSeconds();
    // In pieces, so the first frame after opening does not copy the whole ring at once.
    const std::size_t pieces = m_buffer.capacity() / ReadPiece + 2;
    // The bound ends the loop even when readings arrive as fast as they are copied; the rest waits
    // for the next call, since m_nextSample keeps the place. A capacity of 180,000 gives at most
    // 23 pieces.
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        m_news.clear();
        m_buffer.readSince(m_nextSample, m_news, ReadPiece);
        takeNews();
        if (m_nextSample >= m_buffer.readingsAdded())
            break;
    }
    m_buffer.readWindowsSince(m_nextWindow, m_windows);
    m_reference = m_buffer.reference();
    trim();

    SignalFigures& f = m_figures;
    f.label = m_reference.label;
    f.readingsPerSecond = static_cast<double>(m_lastSecond.size());
    f.readingsSinceConnect = m_buffer.readingsSinceConnect();
    f.failedLines = m_buffer.failedLinesSinceConnect();
    f.standingWindows = m_reference.standingWindows;
    f.standingWindowsForBreak = StandingWindowsForBreak + 1;
    f.secondsSinceLastReading.reset();
    // A reading can arrive after m_now was taken and so carry a later time; the clamp keeps its
    // age from going negative.
    if (m_lastReadingTime)
        f.secondsSinceLastReading = std::max(0.0, m_now - *m_lastReadingTime);
    f.quiet = f.secondsSinceLastReading && *f.secondsSinceLastReading > QuietSeconds;
    // The lines come first: computeValueRange() reads m_lines so that they fit in the plot.
    m_lines = computeReferenceLines();
    m_range = computeValueRange();
}

// Keeps two minutes of bins and windows, and the readings of the last second.
void SignalView::trim()
{
    const double from = m_now - SpanSeconds;
    const auto firstBin = std::find_if(
        m_bins.begin(), m_bins.end(), [from](const SignalBin& b) { return b.time >= from; });
    m_bins.erase(m_bins.begin(), firstBin);
    // A window is judged by its end, so one that began before the span but reaches into it stays.
    const auto firstWindow = std::find_if(m_windows.begin(), m_windows.end(),
        [from](const ClosedWindow& w) { return w.end >= from; });
    m_windows.erase(m_windows.begin(), firstWindow);
    const double secondAgo = m_now - 1;
    const auto firstRecent = std::find_if(
        m_lastSecond.begin(), m_lastSecond.end(), [secondAgo](double t) { return t > secondAgo; });
    m_lastSecond.erase(m_lastSecond.begin(), firstRecent);
}

std::vector<ColumnRange> SignalView::columns(int columns) const
{
    // The span excludes its upper end, so it is moved to the next double above m_now; a bin timed
    // exactly now still lands in the last column.
    return reduceToColumns(m_bins.data(), m_bins.size(), m_now - SpanSeconds,
        std::nextafter(m_now, m_now + 1), columns);
}

std::vector<ReferenceLine> SignalView::computeReferenceLines() const
{
    std::vector<ReferenceLine> lines;
    const SignalReference& r = m_reference;
    // An extreme that no reading has set is only a starting value; drawn as a line, it would also
    // stretch the value range.
    if (r.highest.fromReading) {
        lines.push_back({ReferenceLine::Kind::Highest, r.highest.value});
        const double edge = r.highest.value - StandingBandDepth;
        lines.push_back({ReferenceLine::Kind::StandingBandEdge, edge});
    }
    if (r.lowest.fromReading)
        lines.push_back({ReferenceLine::Kind::Lowest, r.lowest.value});
    return lines;
}

std::pair<double, double> SignalView::computeValueRange() const
{
    double low = 0;
    double high = 0;
    bool any = false;
    const auto take = [&](double v) {
        if (!std::isfinite(v))
            return;
        low = any ? std::min(low, v) : v;
        high = any ? std::max(high, v) : v;
        any = true;
    };
    for (const SignalBin& b : m_bins) {
        take(b.low);
        take(b.high);
    }
    for (const ReferenceLine& line : m_lines)
        take(line.value);
    if (!any)
        return {0, 1};
    // A flat signal still gets a height: 100 alone gives 95 to 105, and 0 alone gives -1 to 1.
    // yFor() divides by this height.
    const double room = high > low ? (high - low) * 0.05 : std::max(1.0, std::abs(high) * 0.05);
    return {low - room, high + room};
}

double SignalView::yFor(double value, double top, double bottom) const
{
    const auto [low, high] = m_range;
    // Pixels grow downwards: with range 0 to 10, top 0 and bottom 200, value 2.5 lies at 150.
    return bottom - (value - low) / (high - low) * (bottom - top);
}

double SignalView::xFor(double time, double left, double right) const
{
    return right - (m_now - time) / SpanSeconds * (right - left);
}

} // namespace zelto
