#pragma once

#include <QByteArray>
#include <QString>

namespace zelto {

// One plain line on standard output, written at once (not buffered), so it
// reaches a pipe or a file even when the process is ended a moment later.
// Safe to call from any thread; lines never interleave.
void diagnosticLine(const QByteArray& line);
inline void diagnosticLine(const QString& line)
{
    diagnosticLine(line.toUtf8());
}

// The same on standard error, for failures.
void errorLine(const QByteArray& line);
inline void errorLine(const QString& line)
{
    errorLine(line.toUtf8());
}

} // namespace zelto
