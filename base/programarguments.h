#pragma once

#include <QStringList>

namespace zelto {

// The program's arguments as the person typed them, the program's name
// first: on POSIX decoded from `argv`; on Windows taken from the command
// line as UTF-16, so names outside the ANSI code page arrive whole.
QStringList programArguments(int argc, char** argv);

} // namespace zelto
