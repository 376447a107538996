#pragma once

#include <QString>

#include <cstdint>

// The system's file calls under appending rows (base/rowfile.h) and keeping
// them on the disk, one implementation per system. Every call takes or
// gives the system's own error code and words, so a failure is told as the
// system tells it.
namespace zelto::filecalls {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using Handle = std::intptr_t;
inline constexpr Handle NoFile = -1;

// A failed call: the system's error code (errno, GetLastError()) and the words for it.
struct Error {
    int code = 0;
    QString reason;
};

// Which file an open handle is, and its size: the same file with the same
// size is known to end where this process left it.
struct State {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    qint64 size = 0;

    bool sameFileAndSize(const State& other) const
    {
        return volume == other.volume && file == other.file && size == other.size;
    }
};

// Opens `path` so that every write lands at its end (O_APPEND,
// FILE_APPEND_DATA), creating it when missing; readable too where the rights
// allow. Others may read the file meanwhile. Sets `folderMissing` when it
// failed because the file's folder does not exist.
Handle openToAppend(const QString& path, bool* folderMissing, Error* error);
// Creates the folder `path` (one level); true when it exists afterwards.
bool createFolder(const QString& path, Error* error);
bool state(Handle file, State* state, Error* error);
// Reads up to `count` bytes at `offset`; returns the bytes read, or -1.
int readAt(Handle file, qint64 offset, char* into, int count);
// Writes all of the bytes at the file's end.
bool appendAll(Handle file, const char* data, qint64 size, Error* error);
// Cuts the file at `path`, open as `file`, back to `size`; best effort.
void cutBack(Handle file, const QString& path, qint64 size);
// Opens an existing file to put it on the disk.
Handle openToSync(const QString& path, Error* error);
// Closes a handle whose errors no longer matter.
void closeQuietly(Handle file);

// The calls whose failures come after every byte was handed to the system:
// closing an appended file and putting it on the disk (fdatasync,
// FlushFileBuffers). Each returns 0, or the error code. Tests replace them
// through setRowFileCalls() (base/rowfile.h).
int closeFile(Handle file);
int syncFile(Handle file);

} // namespace zelto::filecalls
