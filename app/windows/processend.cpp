#include "app/processend.h"

#include <cstdio>

#include <windows.h>

namespace zelto {

int endProcess(int status)
{
    std::fflush(nullptr);
    ::TerminateProcess(::GetCurrentProcess(), UINT(status));
    return status; // not reached
}

} // namespace zelto
