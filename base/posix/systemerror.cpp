#include "base/systemerror.h"

#include <cerrno>
#include <cstring>

namespace zelto {

int lastSystemError()
{
    return errno;
}

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace zelto
