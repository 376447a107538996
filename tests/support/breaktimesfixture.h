#pragma once

// Setting the run's break times as the break check or an earlier save would
// have left them.

#include "base/breaktimes.h"

#include <QString>

inline void setBreakTimes(zelto::BreakTimesRecord& times, const QString& start, const QString& end)
{
    times.with([&](zelto::BreakTimes& t) { t = zelto::BreakTimes{start, end}; });
}
