/*
 * Passes the status through, so the process ends by main's ordinary return.
 */
#include "app/processend.h"

namespace zelto {

int endProcess(int status)
{
    return status;
}

} // namespace zelto
