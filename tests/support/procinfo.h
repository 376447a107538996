#pragma once

#include <QByteArray>
#include <QString>

// What the kernel tells about this process (Linux /proc), for waiting on
// things a thread does without an outward sign of its own.

// Bytes that the threads named `threadName` have read so far with read
// calls of any kind, or -1 when there is no such thread. A thread started by
// QThread carries its object name.
qint64 bytesReadByThreads(const QByteArray& threadName);

// Open file descriptors of this process on the device or file at `path`
// (also when it has been removed since).
int openDescriptors(const QString& path);
