#pragma once

#include "monitor/classifierconstants.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace zelto {

// Behaviour label of a classified window. `None` is the empty text that `previousLabel`
// holds before the first window end that passes the spread test.
enum class Behaviour : std::uint8_t { None, Recording, Sitting, Standing, Break };

// The label as written in the status label, the recording file and the break check:
// "", "Recording...", "sitting", "standing", "break".
const char* behaviourText(Behaviour b);

// An extreme of the window-closing readings. It starts as a whole number and
// becomes a reading once a window-closing reading replaces it; the diagnostic
// line writes the two forms differently (1000000 against 301000.0).
struct Extreme {
    double value = 0;
    bool fromReading = false;
};

// The monitoring record: what the system knows about the participant's current
// behaviour. One instance lives for the whole run and is never reset.
// Every field is read and written under the guard of MonitoringRecord.
struct MonitoringState {
    // The label before the last classified window end, and the current one.
    Behaviour previousLabel = Behaviour::None;
    Behaviour label = Behaviour::Recording;
    // The whole part of the last window's mean.
    std::int64_t windowMean = 0;
    // The open window: the sum of its readings and how many it has so far
    // (of WindowReadings).
    double windowSum = 0;
    int windowReadings = 0;
    // The extremes of the window-closing readings.
    Extreme highest{FirstHighest, false};
    Extreme lowest{FirstLowest, false};
    // Standing windows in a row.
    int standingWindows = 0;
    // "unknown", a time stamp from the break check, or text typed into an entry.
    QString breakEnd = QStringLiteral("unknown");
    QString breakStart = QStringLiteral("unknown");
};

// The record together with its guard. Never hold the guard while writing a
// file or waiting for the UI thread or the participant.
class MonitoringRecord {
public:
    template <typename F> auto with(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_guard);
        return f(m_state);
    }

private:
    std::mutex m_guard;
    MonitoringState m_state;
};

} // namespace zelto
