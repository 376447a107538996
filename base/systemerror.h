#pragma once

#include <QString>

namespace zelto {

// The error of the system call that failed last on this thread: errno on
// POSIX, GetLastError() on Windows.
int lastSystemError();

// The system's own words for an error code (strerror, FormatMessage), without
// a closing full stop, so they fit into a sentence.
QString systemErrorText(int code);

} // namespace zelto
