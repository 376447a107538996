#pragma once

#include <QByteArray>

// The calling thread's name as the system keeps it for debuggers and process
// tools (pthread_getname_np on POSIX, GetThreadDescription on Windows), in
// UTF-8; empty when it has none.
QByteArray currentSystemThreadName();
