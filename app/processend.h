#pragma once

namespace zelto {

// Ends the program with `status` once it has put everything away (its
// threads joined, its files written and closed, its outputs flushed). On
// POSIX it returns `status` for main to return. On Windows it ends the
// process at once: the C and C++ runtimes' own clean-up at the end of a
// process was seen to hang for good under Wine (inside libstdc++'s DLL
// detach, after a serial port had been used), and nothing the program keeps
// is left to it.
int endProcess(int status);

} // namespace zelto
