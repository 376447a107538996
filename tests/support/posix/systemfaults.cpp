/*
 * Supplies the errno values and system words for faults, and the reason root cannot be refused a
 * read.
 */
#include "systemfaults.h"

#include <cerrno>
#include <unistd.h>

namespace systemfaults {

int ioError()
{
    return EIO;
}

int quotaExceeded()
{
    return EDQUOT;
}

QString fileInTheWayOfAFolder()
{
    return text(ENOTDIR);
}

const char* unreadableFileUnavailable()
{
    return ::geteuid() == 0 ? "root reads a file without read permission" : nullptr;
}

} // namespace systemfaults
