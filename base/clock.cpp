/*
 * Reads the system clock as local time or as fractional seconds since the epoch, and formats time
 * stamps, which carry no time zone.
 */
#include "base/clock.h"

#include <chrono>

namespace zelto {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

double SystemClock::epochSeconds() const
{
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(ns) / 1e9;
}

QString timeStamp(const QDateTime& local)
{
    return local.toString(QStringLiteral("yyyy-MM-dd_HH:mm:ss"));
}

} // namespace zelto
