#include "base/rowfile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace zelto {

namespace {

bool fail(QString* error, const QString& path, int err)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

// The file this process appended to last and its size just after: when a
// file still has that size, its last row is known to be whole and need not
// be read back.
struct LastAppend {
    std::mutex mutex;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;

    bool endsWhole(const struct stat& st)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return st.st_dev == device && st.st_ino == inode && st.st_size == size;
    }
    void remember(const struct stat& st, off_t newSize)
    {
        std::lock_guard<std::mutex> lock(mutex);
        device = st.st_dev;
        inode = st.st_ino;
        size = newSize;
    }
};

LastAppend lastAppend;

int systemClose(int fd)
{
    return ::close(fd);
}

int systemSync(int fd)
{
    int result;
    do
        result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

std::atomic<int (*)(int)> closeCall{systemClose};
std::atomic<int (*)(int)> syncCall{systemSync};

// What has to go before a new row so that it starts on a line of its own.
QByteArray rowEndRepair(int fd, off_t size)
{
    if (size == 0)
        return {};
    char tail[2] = {0, 0};
    const off_t from = size >= 2 ? size - 2 : 0;
    const ssize_t got = ::pread(fd, tail, size >= 2 ? 2 : 1, from);
    if (got <= 0)
        return {};
    const char last = tail[got - 1];
    if (last == '\n')
        return {};
    if (last == '\r')
        return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int openForAppending(const QByteArray& name)
{
    // Read access is for looking at the end of the last row only.
    int fd = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    return fd;
}

} // namespace

AppendResult appendRows(const QString& path, const QByteArray& rows, QString* error)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = openForAppending(name);
    if (fd < 0 && errno == ENOENT) {
        // The folder is missing: create it (one level) and try once more.
        const QString dir = QFileInfo(path).path();
        if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0 && errno != EEXIST) {
            fail(error, dir, errno);
            return AppendResult::NotWritten;
        }
        fd = openForAppending(name);
    }
    if (fd < 0) {
        fail(error, path, errno);
        return AppendResult::NotWritten;
    }

    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        fail(error, path, err);
        return AppendResult::NotWritten;
    }
    const QByteArray bytes = lastAppend.endsWhole(st) ? rows : rowEndRepair(fd, st.st_size) + rows;
    if (!writeAll(fd, bytes.constData(), static_cast<size_t>(bytes.size()))) {
        const int err = errno;
        // Leave no half row behind; should that fail too, the repair before
        // the next row ends what remains.
        [[maybe_unused]] const int undone = ::ftruncate(fd, st.st_size);
        ::close(fd);
        fail(error, path, err);
        return AppendResult::NotWritten;
    }
    lastAppend.remember(st, st.st_size + bytes.size());
    if (closeCall.load()(fd) != 0) {
        fail(error, path, errno);
        return AppendResult::CloseFailed;
    }
    return AppendResult::Written;
}

bool syncRows(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, path, errno);
    const int result = syncCall.load()(fd);
    const int err = errno;
    ::close(fd);
    return result == 0 || fail(error, path, err);
}

RowFileCalls systemRowFileCalls()
{
    return RowFileCalls{systemClose, systemSync};
}

RowFileCalls setRowFileCalls(RowFileCalls calls)
{
    return RowFileCalls{closeCall.exchange(calls.closeFile), syncCall.exchange(calls.syncFile)};
}

} // namespace zelto
