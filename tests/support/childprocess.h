#pragma once

#include <QString>

class QProcess;

// What differs per system when a test runs the real program (or its own
// binary in a child role) as a child process; one kind per system
// (tests/support/posix, tests/support/windows).
namespace childprocess {

// Call before the child starts, so that interrupt() reaches it alone. On
// Windows the child shares a console with the test, in a process group of
// its own.
void prepareInterrupt(QProcess& child);

// The interrupt, as a participant gives it where the program was started:
// on POSIX the signal SIGINT (Ctrl+C in its terminal); on Windows a console
// control event to the child's process group. Returns whether it was sent.
bool interrupt(QProcess& child);

// The running program's socket as a file beside its lock in `instanceDir`;
// empty where the socket is no file (a Windows named pipe, which ends with
// its process).
QString socketFile(const QString& instanceDir);

// Whether the program with its lock in `instanceDir` listens for later starts.
bool listensForLaterStarts(const QString& instanceDir);

// Whether a program started without a platform chosen can find no display
// (POSIX without DISPLAY and WAYLAND_DISPLAY); Windows always has a desktop.
bool displayCanBeAbsent();

} // namespace childprocess
