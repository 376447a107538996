#pragma once

#include <QString>
#include <QTime>

namespace zelto {

// The local time of day that `text` names as "HH:MM:SS" (24 hours, two
// ASCII digits each, nothing before or after), or an invalid QTime: "24:00:00",
// "10:60:00", "9:15:00" and "10:03:50\n" name none.
//
// Read without a regular expression: QRegularExpression keeps per-thread
// state that the MinGW runtime fails to end with a thread not made by Qt,
// and reminders and study files are read on such threads too.
QTime parseTimeOfDay(const QString& text);

} // namespace zelto
