#pragma once

#include "tools/report/reporttypes.h"

#include <QDate>
#include <QTimeZone>

#include <map>
#include <mutex>

namespace zelto::report {

// One local calendar day: [start, end) in nanoseconds since the epoch. Days
// around a daylight-saving change are 23 or 25 hours long.
struct LocalDay {
    qint64 julianDay = 0;
    Nanos start = 0;
    Nanos end = 0;

    QDate date() const { return QDate::fromJulianDay(julianDay); }
    bool contains(Nanos t) const { return t >= start && t < end; }
};

// Local midnights in one time zone. Safe to call from several threads: the
// scanners ask only when a row leaves the day they know, a few times per file.
class DayCalendar {
public:
    explicit DayCalendar(const QTimeZone& zone);

    LocalDay dayAt(Nanos time) const;
    LocalDay day(const QDate& date) const;
    // Minutes after local midnight of a moment, as a clock on the wall shows them.
    int wallMinute(Nanos time) const;
    const QTimeZone& zone() const { return m_zone; }

private:
    LocalDay computeDay(const QDate& date) const;

    QTimeZone m_zone;
    mutable std::mutex m_lock;
    mutable std::map<Nanos, LocalDay> m_byStart; // guarded by m_lock
};

// Floor division, so that moments before the epoch fall into the right day.
inline qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace zelto::report
