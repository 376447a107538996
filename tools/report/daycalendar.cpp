/*
 * Finds the local day or wall-clock minute of a nanosecond moment, caching each computed day by
 * its start so that later dayAt calls within it skip the time zone work.
 */
#include "tools/report/daycalendar.h"

#include <QDateTime>

namespace zelto::report {

namespace {

constexpr qint64 NanosPerMilli = 1'000'000;

} // namespace

DayCalendar::DayCalendar(const QTimeZone& zone)
    : m_zone(zone)
{
}

// The end is the next day's first moment, not start plus 24 hours, which would be wrong on a
// daylight-saving change.
LocalDay DayCalendar::computeDay(const QDate& date) const
{
    LocalDay day;
    day.julianDay = date.toJulianDay();
    day.start = date.startOfDay(m_zone).toMSecsSinceEpoch() * NanosPerMilli;
    day.end = date.addDays(1).startOfDay(m_zone).toMSecsSinceEpoch() * NanosPerMilli;
    return day;
}

LocalDay DayCalendar::dayAt(Nanos time) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The entry before upper_bound has the latest start not after `time`, but cached days may have
    // holes between them, so it must still be checked.
    auto it = m_byStart.upper_bound(time);
    if (it != m_byStart.begin()) {
        --it;
        if (it->second.contains(time))
            return it->second;
    }
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(floorDiv(time, NanosPerMilli), m_zone);
    LocalDay day = computeDay(moment.date());
    // Rounding to milliseconds can put a moment just before midnight into the next day.
    if (time < day.start)
        day = computeDay(moment.date().addDays(-1));
    m_byStart.emplace(day.start, day);
    return day;
}

LocalDay DayCalendar::day(const QDate& date) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const LocalDay day = computeDay(date);
    m_byStart.emplace(day.start, day);
    return day;
}

int DayCalendar::wallMinute(Nanos time) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const QTime wall = QDateTime::fromMSecsSinceEpoch(floorDiv(time, NanosPerMilli), m_zone).time();
    return wall.hour() * 60 + wall.minute();
}

} // namespace zelto::report
