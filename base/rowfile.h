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

// Appends several encoded rows at once, with the same guarantees as appendRow:
// one open, one write and one close, so the file's bytes are exactly those of
// appending the rows one by one, and a write that fails half way leaves no
// part of any of them.
inline bool appendRows(const QString& path, const QByteArray& rows, QString* error = nullptr)
{
    return appendRow(path, rows, error);
}

// Asks the system to put what was appended to `path` on the disk itself
// (fdatasync), so a power cut cannot take it. Returns false and sets `error`
// when that failed.
bool syncRows(const QString& path, QString* error = nullptr);

} // namespace zelto
