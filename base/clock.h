#pragma once

#include <QDateTime>

namespace zelto {

// The wall clock, behind a seam so tests can set and move time.
class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual QDateTime now() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC, with the resolution the platform gives.
    virtual double epochSeconds() const = 0;
};

// The computer's own clock.
class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    double epochSeconds() const override;
};

// A local time stamp as the data files and diagnostic lines write it: 2024-03-05_10:15:42.
QString timeStamp(const QDateTime& local);

} // namespace zelto
