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
    // Windows itself only says that the path is not found; the program says
    // what is in the way (base/windows/filecalls.cpp).
    return QStringLiteral("a file is in the way of its folder");
}

const char* unreadableFileUnavailable()
{
    return "Qt's file permissions on Windows set only the read-only attribute, which leaves a file "
           "readable; taking away the right to read needs an access list";
}

} // namespace systemfaults
