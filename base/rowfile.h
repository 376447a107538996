#pragma once

#include "base/filecalls.h"

#include <QByteArray>
#include <QString>

namespace zelto {

// What an append did.
enum class AppendResult {
    // Every byte is in the file.
    Written,
    // No byte of the rows is in the file.
    NotWritten,
    // Every byte was written, but closing the file reported an error, as
    // network file systems and quotas do for data they could not store: the
    // rows may not all have reached the disk, and writing them again could
    // store them twice.
    CloseFailed,
};

// Appends encoded rows to the file at `path`: creates the file's directory
// (one level) and the file when missing, opens it for appending, writes and
// closes it again, so that no file stays open between appends. One open, one
// write and one close, so the file's bytes are exactly those of appending the
// rows one by one.
//
// A file whose last row was cut short (by a crash or a power loss) gets that
// row ended first, so the new rows start on a line of their own. A write that
// fails half way is undone, so an append that was not written leaves no part
// of any row behind.
//
// Sets `error` (path and reason) unless the result is Written.
AppendResult appendRows(const QString& path, const QByteArray& rows, QString* error = nullptr);

// The same for one row.
inline AppendResult appendRow(const QString& path, const QByteArray& row, QString* error = nullptr)
{
    return appendRows(path, row, error);
}

// Asks the system to put what was appended to `path` on the disk itself
// (fdatasync, FlushFileBuffers), so a power cut cannot take it. Returns false and sets `error`
// when that failed.
bool syncRows(const QString& path, QString* error = nullptr);

// The calls that end an append and a sync, whose failures come after every
// byte was handed to the system; each returns 0 or the system's error code.
// Tests put failing ones in their place.
struct RowFileCalls {
    int (*closeFile)(filecalls::Handle file);
    int (*syncFile)(filecalls::Handle file);
};
// The system's own close and sync (filecalls::closeFile, filecalls::syncFile).
RowFileCalls systemRowFileCalls();
// Replaces the calls for the whole process; returns the ones in use before.
RowFileCalls setRowFileCalls(RowFileCalls calls);

} // namespace zelto
