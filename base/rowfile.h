#pragma once

#include <QByteArray>
#include <QString>

namespace zelto {

// Appends one encoded row to the file at `path`: creates the file's directory
// (one level) and the file when missing, opens it for appending, writes and
// closes it again, so that no file stays open between rows.
//
// A file whose last row was cut short (by a crash or a power loss) gets that
// row ended first, so the new row starts on a line of its own. A write that
// fails half way is undone, so a failed append leaves the file as it was.
//
// Returns false and sets `error` (path and reason) when the row was not written.
bool appendRow(const QString& path, const QByteArray& row, QString* error = nullptr);

} // namespace zelto
