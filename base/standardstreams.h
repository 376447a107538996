#pragma once

#include <QByteArray>

namespace zelto {

enum class StandardStream { Output, Error };

// Makes standard output and standard error reach whoever started the
// program. Call once, first thing in main. On Windows a program built for
// the window system has no console of its own: started from a console, it
// joins that console (its Ctrl+C reaches the program) and writes there what
// was not redirected; started from the Start menu it opens none. Nothing to
// do elsewhere.
void connectStandardStreams();

// Writes all of `bytes` (UTF-8 text) to the stream; gives up on an output
// that fails, which must not stop the program. With `waitWhenFull`, an
// output that cannot take more at the moment (a non-blocking pipe) is
// waited for instead of losing the rest.
void writeStandardStream(StandardStream stream, const QByteArray& bytes, bool waitWhenFull);

} // namespace zelto
