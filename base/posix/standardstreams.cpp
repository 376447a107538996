#include "base/standardstreams.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace zelto {

void connectStandardStreams()
{
}

void writeStandardStream(StandardStream stream, const QByteArray& bytes, bool waitWhenFull)
{
    const int fd = stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (waitWhenFull && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd output{fd, POLLOUT, 0};
                ::poll(&output, 1, -1);
                continue;
            }
            return;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace zelto
