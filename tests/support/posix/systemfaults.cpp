#include "systemfaults.h"

#include <cerrno>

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

} // namespace systemfaults
