#pragma once

namespace zelto {

// Ends the program with `status` once it has put everything away (its
// threads joined, its files written and closed, its outputs flushed). On
// POSIX it returns `status` for main to return. On Windows it ends the
// process at once, without the DLLs' clean-up at the end of a process:
// nothing the program keeps is left to it, and that clean-up runs code the
// program does not control. It was seen to hang for good there with MinGW's
// runtime after a thread-local's clean-up had crashed on a thread's end
// (a QRegularExpression matched on the reading thread; no longer done), and
// a process that hangs at its end keeps the one-instance lock, so the
// participant could not start the program again.
int endProcess(int status);

} // namespace zelto
