#pragma once

#include "tools/report/reporttypes.h"

#include <QByteArray>
#include <QString>

namespace zelto::report {

// One good row of a recording file: "time,reading,label".
struct RecordingRow {
    Nanos time = 0;
    Label label = Label::Recording;
};

// The status text that the reading thread shows for a line it could not use;
// it reaches the recording file as a label in double quotes (it holds a comma).
inline constexpr char FailureText[] = "No output, try a different port..";

// Reads one row without its line end. Rows as the tool writes them take a
// fast path over the bytes; anything else is read field by field, so a
// quoted label or a time in exponent form is still good. Returns false for
// a row that cannot be read and then says why in `problem`.
bool parseRecordingRow(const char* begin, const char* end, RecordingRow& row, QString* problem);

// Bytes as they may appear in a message: at most 40 characters, anything not
// printable ASCII as '?'.
QString shownText(const QByteArray& bytes);

} // namespace zelto::report
