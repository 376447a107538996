/*
 * Finds out what this process's threads and descriptors are doing by walking its directories under
 * /proc/self.
 */
#include "procinfo.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QByteArray readProcFile(const QString& path)
{
    QFile f(path);
    // A thread can end after it was listed; its file then reads as empty and the thread is
    // skipped.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

qint64 bytesReadByThreads(const QByteArray& threadName)
{
    qint64 total = -1;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = tasks.filePath(task);
        // Linux keeps at most 15 bytes of a thread name, so a longer threadName matches nothing.
        if (readProcFile(dir + QStringLiteral("/comm")).trimmed() != threadName)
            continue;
        for (const QByteArray& line : readProcFile(dir + QStringLiteral("/io")).split('\n')) {
            // The first match lifts -1 to 0 before adding: counts of 100 and 50 give 100, then
            // 150.
            if (line.startsWith("rchar:"))
                total = qMax<qint64>(total, 0) + line.mid(6).trimmed().toLongLong();
        }
    }
    return total;
}

int openDescriptors(const QString& path)
{
    const QByteArray wanted = QFile::encodeName(path);
    // The kernel adds this suffix to the link target once the file is removed.
    const QByteArray deleted = wanted + " (deleted)";
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
        fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n
            = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (n <= 0)
            continue;
        // readlink writes no terminating null, so the length must come from n.
        const QByteArray t(target, n);
        if (t == wanted || t == deleted)
            ++count;
    }
    return count;
}
