#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// What the report needs of the system, one implementation per system:
// reading files in large blocks, the cores it may use, and whether standard
// error is a terminal.
namespace zelto::report::reportsystem {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// Opens `path` to be read from start to end; sets `error` to the system's
// reason when it cannot.
FileHandle openToRead(const QString& path, QString* error);
// Reads up to `size` bytes; returns the bytes read, 0 at the end, or -1
// with `error` set.
std::int64_t readInto(FileHandle file, char* into, std::size_t size, QString* error);
void close(FileHandle file);

// The number of cores this process may run on: its CPU affinity (as taskset
// or a job object sets it), which may be fewer than the machine has.
int usableCores();

// Whether standard error is a terminal (a console), where progress is shown.
bool errorIsTerminal();

// Before the application object: lets the offscreen platform, on which the
// pictures are drawn, find the fonts. Linux has them from the system; on
// Windows they are in the program's fonts/ folder.
void findFontsOffscreen();

} // namespace zelto::report::reportsystem
