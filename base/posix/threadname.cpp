#include "base/threadname.h"

#include <pthread.h>

namespace zelto {

void nameCurrentThread(const char* name)
{
    pthread_setname_np(pthread_self(), name);
}

} // namespace zelto
