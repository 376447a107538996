#include "systemfaults.h"

#include <windows.h>

namespace systemfaults {

int ioError()
{
    return ERROR_IO_DEVICE;
}

int quotaExceeded()
{
    return ERROR_DISK_FULL;
}

QString fileInTheWayOfAFolder()
{
    return text(ERROR_PATH_NOT_FOUND);
}

const char* unreadableFileUnavailable()
{
    return "Qt's file permissions on Windows set only the read-only attribute, which leaves a file "
           "readable; taking away the right to read needs an access list";
}

} // namespace systemfaults
