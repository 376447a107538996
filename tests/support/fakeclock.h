#pragma once

#include "base/clock.h"

#include <mutex>

// A clock that stands still until a test sets or moves it. Safe to read from
// any thread.
class FakeClock final : public zelto::Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
        : m_now(start)
    {
    }

    QDateTime now() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }
    double epochSeconds() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<double>(m_now.toMSecsSinceEpoch()) / 1000.0;
    }

    void set(const QDateTime& t)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = t;
    }
    void advance(qint64 seconds)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = m_now.addSecs(seconds);
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
};
