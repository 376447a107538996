#include "base/diagnostics.h"

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace zelto {

namespace {

std::mutex outputLock;

void writeLine(int fd, const QByteArray& line)
{
    QByteArray bytes = line;
    bytes.append('\n');
    std::lock_guard<std::mutex> lock(outputLock);
    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return; // a closed or full output must not stop the system
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace

void diagnosticLine(const QByteArray& line)
{
    writeLine(STDOUT_FILENO, line);
}

void errorLine(const QByteArray& line)
{
    writeLine(STDERR_FILENO, line);
}

} // namespace zelto
