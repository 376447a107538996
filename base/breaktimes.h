#pragma once

#include <QString>

#include <mutex>

namespace zelto {

// The break's start and end as a questionnaire row writes them: "unknown", a
// time stamp the break check recorded, or the text the participant typed.
struct BreakTimes {
    // The text of a time that nobody recorded or typed yet.
    static QString unknownText() { return QStringLiteral("unknown"); }
    static bool isUnknown(const QString& time) { return time == unknownText(); }
    // Both times unknown: how a run starts and how a save leaves them.
    static BreakTimes unknown() { return {unknownText(), unknownText()}; }

    QString start;
    QString end;

    bool operator==(const BreakTimes& o) const { return start == o.start && end == o.end; }
    bool operator!=(const BreakTimes& o) const { return !(*this == o); }
};

// The break times of the run, both unknown at first. The break check records
// into it, the questionnaire save settles, writes and resets them. Any thread;
// each call is one access under the guard, which is never held while a file
// is written or the participant is asked.
class BreakTimesRecord {
public:
    BreakTimes read() const
    {
        std::lock_guard<std::mutex> lock(m_guard);
        return m_times;
    }
    void recordStart(const QString& time)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        m_times.start = time;
    }
    void recordEnd(const QString& time)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        m_times.end = time;
    }
    // A read and change that must not be split by a recording in between.
    template <typename F> auto with(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        return f(m_times);
    }

private:
    mutable std::mutex m_guard;
    BreakTimes m_times = BreakTimes::unknown();
};

} // namespace zelto
