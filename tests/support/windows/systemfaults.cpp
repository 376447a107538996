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

} // namespace systemfaults
