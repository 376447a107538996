#include "monitor/classifier.h"

#include "base/decimalform.h"

#include <cmath>
#include <cstdint>

namespace zelto {

namespace {

// 2^63: the first double above every std::int64_t. Exactly representable.
constexpr double Int64Bound = 9223372036854775808.0;

// Compares a whole number with a finite double without converting the whole
// number to double: beyond 2^53 that conversion rounds and would move a mean
// across a band edge. Returns <0, 0 or >0 as a is below, equal to or above b.
int compareExact(std::int64_t a, double b)
{
    if (b >= Int64Bound)
        return -1;
    if (b < -Int64Bound)
        return 1;
    const double whole = std::trunc(b);
    const auto wholeInt = static_cast<std::int64_t>(whole);
    if (a != wholeInt)
        return a < wholeInt ? -1 : 1;
    const double fraction = b - whole;
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

// The extremes start as whole numbers and are written as plain digits until a
// window-closing reading replaces them.
QByteArray extremeText(const Extreme& e)
{
    return e.fromReading ? decimalForm(e.value) : QByteArray::number(static_cast<qint64>(e.value));
}

} // namespace

std::optional<WindowEnd> classifyReading(MonitoringState& s, double x)
{
    s.windowSum += x;
    s.windowReadings += 1;
    if (s.windowReadings != WindowReadings)
        return std::nullopt;

    const double mean = s.windowSum / WindowReadings;
    const double truncated = std::trunc(mean);
    // Huge finite readings can overflow the sum, and a finite mean can lie
    // beyond the whole-number range. Such a window keeps the previous
    // `windowMean`, shows its untruncated mean in the diagnostic line and falls
    // in neither band below, so classification goes on with the next window.
    const bool meanFits = std::isfinite(mean) && truncated >= -Int64Bound && truncated < Int64Bound;
    if (meanFits)
        s.windowMean = static_cast<std::int64_t>(truncated);

    s.windowSum = 0;
    s.windowReadings = 0;

    QByteArray diagnostic
        = meanFits ? QByteArray::number(static_cast<qint64>(s.windowMean)) : decimalForm(mean);
    diagnostic += ' ';
    diagnostic += extremeText(s.lowest);
    diagnostic += ' ';
    diagnostic += extremeText(s.highest);
    diagnostic += ' ';
    diagnostic += QByteArray::number(s.standingWindows);

    // A reading of infinity or not-a-number still counts toward its window
    // (whose mean then falls in neither band) but never becomes an extreme:
    // an infinite `max` would label every later window "sitting".
    if (std::isfinite(x)) {
        if (x >= s.highest.value)
            s.highest = Extreme{x, true};
        if (x <= s.lowest.value)
            s.lowest = Extreme{x, true};
    }

    if (s.lowest.value + BandMargin < s.highest.value - BandMargin) {
        s.previousLabel = s.label;
        if (meanFits) {
            const double lowerEdge = s.highest.value - BandMargin;
            if (compareExact(s.windowMean, lowerEdge) > 0
                && compareExact(s.windowMean, s.highest.value) <= 0) {
                s.standingWindows += 1;
                s.label = Behaviour::Standing;
            }
            if (compareExact(s.windowMean, lowerEdge) < 0) {
                s.standingWindows = 0;
                s.label = Behaviour::Sitting;
            }
        }
        if (s.standingWindows > StandingWindowsForBreak)
            s.label = Behaviour::Break;
    }

    return WindowEnd{s.previousLabel, s.label, diagnostic};
}

} // namespace zelto
