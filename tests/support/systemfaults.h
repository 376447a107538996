#pragma once

#include "base/systemerror.h"

#include <QString>

// Faults as this system reports them, for the tests' failing calls and
// their expected messages.
namespace systemfaults {

// An input/output error (EIO; ERROR_IO_DEVICE on Windows).
int ioError();
// A full disk quota (EDQUOT; a full disk, ERROR_DISK_FULL, on Windows).
int quotaExceeded();
// What appending reports when a file is opened inside a "folder" that is a
// regular file ("Not a directory" on POSIX).
QString fileInTheWayOfAFolder();
// Null when a file can be made unreadable to this process by taking its
// owner's read permission; otherwise why not.
const char* unreadableFileUnavailable();

inline QString text(int code)
{
    return zelto::systemErrorText(code);
}

} // namespace systemfaults
