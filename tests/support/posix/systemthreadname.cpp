/*
 * Reads the calling thread's name; Linux allows 15 bytes and a closing zero.
 */
#include "systemthreadname.h"

#include <pthread.h>

QByteArray currentSystemThreadName()
{
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return QByteArray(name);
}
