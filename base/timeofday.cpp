#include "base/timeofday.h"

namespace zelto {

namespace {

// The number of the two ASCII digits at `at`, or -1.
int twoDigits(const QString& text, int at)
{
    const QChar tens = text.at(at);
    const QChar ones = text.at(at + 1);
    // Not QChar::isDigit(): that takes other scripts' digits too.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!digit(tens) || !digit(ones))
        return -1;
    return (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
}

} // namespace

QTime parseTimeOfDay(const QString& text)
{
    if (text.size() != 8 || text.at(2) != u':' || text.at(5) != u':')
        return {};
    const int hours = twoDigits(text, 0);
    const int minutes = twoDigits(text, 3);
    const int seconds = twoDigits(text, 6);
    if (hours < 0 || minutes < 0 || seconds < 0)
        return {};
    // QTime rejects 24:00:00, 10:60:00 and the like by being invalid.
    return QTime(hours, minutes, seconds);
}

} // namespace zelto
