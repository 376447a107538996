#pragma once

#include "monitor/classifierconstants.h"
#include "monitor/monitoringrecord.h"

#include <QByteArray>

#include <optional>

namespace zelto {

// What a window end hands on: the labels for the status label and the break
// check, and the diagnostic line for standard output.
struct WindowEnd {
    // The record's previous and current label as they stand after the step.
    Behaviour previousLabel;
    Behaviour label;
    QByteArray
        diagnostic; // the diagnostic line without its line feed, e.g. "300500 1000000 -200000 0"
};

// The classifier step for one reading: adds it to the current window of
// WindowReadings readings and, at the window's last reading, closes the window,
// updates the extremes and classifies the window's mean. The caller holds the
// record guard (MonitoringRecord::with). Returns the window end when `x`
// closed a window.
std::optional<WindowEnd> classifyReading(MonitoringState& s, double x);

} // namespace zelto
