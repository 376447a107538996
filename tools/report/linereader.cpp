/*
 * Makes the system calls behind LineReader's templates; a failed open or read comes back as -1
 * with the system's text.
 */
#include "tools/report/linereader.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zelto::report {

LineReader::LineReader(std::size_t chunk)
    : m_chunk(chunk)
    , m_buffer(new char[chunk + Slack]()) // zeroed: the slack is read, never used
{
}

int LineReader::open(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// `kept` must be below the chunk size, since a read of zero bytes returns 0 and would pass for the
// end of the file; readBlocks resets it to 0 when the buffer is full.
long LineReader::fill(int fd, std::size_t kept, QString* error)
{
    while (true) {
        const ssize_t got = ::read(fd, m_buffer.get() + kept, m_chunk - kept);
        if (got >= 0)
            return long(got);
        if (errno == EINTR)
            continue;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
}

void LineReader::close(int fd)
{
    ::close(fd);
}

} // namespace zelto::report
