#pragma once

#include <QByteArray>

namespace zelto {

enum class StandardStream { Output, Error };

// Makes standard output and standard error reach whoever started the
// program. Call once, first thing in main. On Windows a program built for
// the window system has no console of its own: when its outputs were not
// redirected and it was started from a console, it writes to that console
// (and takes its Ctrl+C); started from the Start menu it opens none. Nothing
// to do elsewhere.
void connectStandardStreams();

// Writes all of `bytes` (UTF-8 text) to the stream; gives up on an output
// that fails, which must not stop the program. With `waitWhenFull`, an
// output that cannot take more at the moment (a non-blocking pipe) is
// waited for instead of losing the rest.
void writeStandardStream(StandardStream stream, const QByteArray& bytes, bool waitWhenFull);

} // namespace zelto
