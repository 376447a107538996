#include "base/filecalls.h"

#include "base/systemerror.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelto::filecalls {

namespace {

int descriptor(Handle file)
{
    return static_cast<int>(file);
}

bool failed(Error* error)
{
    const int code = errno;
    if (error)
        *error = Error{code, systemErrorText(code)};
    return false;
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

Handle openToAppend(const QString& path, bool* folderMissing, Error* error)
{
    const int fd = openForAppending(QFile::encodeName(path));
    if (folderMissing)
        *folderMissing = fd < 0 && errno == ENOENT;
    if (fd < 0) {
        failed(error);
        return NoFile;
    }
    return fd;
}

bool createFolder(const QString& path, Error* error)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || errno == EEXIST
        || failed(error);
}

bool state(Handle file, State* state, Error* error)
{
    struct stat st { };
    if (::fstat(descriptor(file), &st) != 0)
        return failed(error);
    state->volume = static_cast<std::uint64_t>(st.st_dev);
    state->file = static_cast<std::uint64_t>(st.st_ino);
    state->size = static_cast<qint64>(st.st_size);
    return true;
}

int readAt(Handle file, qint64 offset, char* into, int count)
{
    return static_cast<int>(::pread(descriptor(file), into, size_t(count), off_t(offset)));
}

bool appendAll(Handle file, const char* data, qint64 size, Error* error)
{
    while (size > 0) {
        const ssize_t n = ::write(descriptor(file), data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(error);
        }
        data += n;
        size -= n;
    }
    return true;
}

void cutBack(Handle file, const QString&, qint64 size)
{
    [[maybe_unused]] const int undone = ::ftruncate(descriptor(file), off_t(size));
}

Handle openToSync(const QString& path, Error* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failed(error);
        return NoFile;
    }
    return fd;
}

void closeQuietly(Handle file)
{
    ::close(descriptor(file));
}

int closeFile(Handle file)
{
    return ::close(descriptor(file)) == 0 ? 0 : errno;
}

int syncFile(Handle file)
{
    int result;
    do
        result = ::fdatasync(descriptor(file));
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace zelto::filecalls
