/*
 * Puts a small pipe in place of standard output, which fills up unless drain() empties it. Both
 * ends stay open in this process until the destructor has restored the real output and drained
 * what is left.
 */
#include "stdoutpipe.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int fd(qintptr end)
{
    return int(end);
}

} // namespace

StdoutPipe::StdoutPipe()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    m_readEnd = fds[0];
    m_writeEnd = fds[1];
    // One page, so it fills after a few dozen lines.
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    m_saved = ::dup(STDOUT_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    m_redirected = m_saved >= 0;
}

StdoutPipe::~StdoutPipe()
{
    restore();
    drain();
    ::close(fd(m_readEnd));
    ::close(fd(m_writeEnd));
}

void StdoutPipe::restore()
{
    if (!m_redirected)
        return;
    ::dup2(fd(m_saved), STDOUT_FILENO);
    ::close(fd(m_saved));
    m_saved = -1;
    m_redirected = false;
}

QByteArray StdoutPipe::drain()
{
    QByteArray bytes;
    // Since this process holds a write end itself, read() would wait on an empty pipe instead of
    // reporting its end; without blocking, the loop stops there.
    const int flags = ::fcntl(fd(m_readEnd), F_GETFL);
    ::fcntl(fd(m_readEnd), F_SETFL, flags | O_NONBLOCK);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd(m_readEnd), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::fcntl(fd(m_readEnd), F_SETFL, flags);
    m_read += bytes;
    return bytes;
}

void failWritesToClosedOutputs()
{
    std::signal(SIGPIPE, SIG_IGN);
}
