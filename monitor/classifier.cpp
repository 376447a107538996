#include "monitor/classifier.h"

#include "base/decimalform.h"

#include <cmath>
#include <cstdint>

namespace zelto {

namespace {

constexpr double margin = 200000;

// 2^63: the first double above every std::int64_t. Exactly representable.
constexpr double int64Bound = 9223372036854775808.0;

// Compares a whole number with a finite double without converting the whole
// number to double: beyond 2^53 that conversion rounds and would move a mean
// across a band edge. Returns <0, 0 or >0 as a is below, equal to or above b.
int compareExact(std::int64_t a, double b)
{
    if (b >= int64Bound)
        return -1;
    if (b < -int64Bound)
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

std::optional<WindowEnd> info_control(state& s, double x)
{
    s.average += x;
    s.sample += 1;
    if (s.sample != s.sampling)
        return std::nullopt;

    const double mean = s.average / s.sampling;
    const double truncated = std::trunc(mean);
    // Huge finite readings can overflow the sum, and a finite mean can lie
    // beyond the whole-number range. Such a window keeps the previous
    // `maverage`, shows its untruncated mean in the diagnostic line and falls
    // in neither band below, so classification goes on with the next window.
    const bool meanFits = std::isfinite(mean) && truncated >= -int64Bound && truncated < int64Bound;
    if (meanFits)
        s.maverage = static_cast<std::int64_t>(truncated);

    s.average = 0;
    s.sample = 0;

    QByteArray diagnostic
        = meanFits ? QByteArray::number(static_cast<qint64>(s.maverage)) : decimalForm(mean);
    diagnostic += ' ';
    diagnostic += extremeText(s.min);
    diagnostic += ' ';
    diagnostic += extremeText(s.max);
    diagnostic += ' ';
    diagnostic += QByteArray::number(s.teller);

    // A reading of infinity or not-a-number still counts toward its window
    // (whose mean then falls in neither band) but never becomes an extreme:
    // an infinite `max` would label every later window "sitting".
    if (std::isfinite(x)) {
        if (x >= s.max.value)
            s.max = Extreme{x, true};
        if (x <= s.min.value)
            s.min = Extreme{x, true};
    }

    if (s.min.value + margin < s.max.value - margin) {
        s.old = s.behavior;
        if (meanFits) {
            const double lowerEdge = s.max.value - margin;
            if (compareExact(s.maverage, lowerEdge) > 0
                && compareExact(s.maverage, s.max.value) <= 0) {
                s.teller += 1;
                s.behavior = Behaviour::Standing;
            }
            if (compareExact(s.maverage, lowerEdge) < 0) {
                s.teller = 0;
                s.behavior = Behaviour::Sitting;
            }
        }
        if (s.teller > s.breaklength)
            s.behavior = Behaviour::Break;
    }

    return WindowEnd{s.old, s.behavior, diagnostic};
}

} // namespace zelto
