/*
 * Gives the report its files, core count and terminal check through POSIX calls. A file goes from
 * openToRead() through repeated readInto() calls to close(), which the caller must make itself;
 * failures come back as NoFile or -1 with the system's message.
 */
#include "tools/report/reportsystem.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace zelto::report::reportsystem {

FileHandle openToRead(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return NoFile;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

std::int64_t readInto(FileHandle file, char* into, std::size_t size, QString* error)
{
    while (true) {
        const ssize_t got = ::read(static_cast<int>(file), into, size);
        // May be less than was asked for; 0 means the end of the file.
        if (got >= 0)
            return got;
        // A signal interrupted the read before any byte came, so it is tried again.
        if (errno == EINTR)
            continue;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
}

void close(FileHandle file)
{
    ::close(static_cast<int>(file));
}

int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // Counts the cores this process may run on, which can be fewer than the machine has.
    if (::sched_getaffinity(0, sizeof(cores), &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool errorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void findFontsOffscreen()
{
}

} // namespace zelto::report::reportsystem
