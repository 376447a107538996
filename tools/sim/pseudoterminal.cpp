/*
 * Opens a pseudo-terminal pair and writes bytes to its master end, for another program to read
 * from the slave path. Both descriptors stay open until close(), and -1 in them marks a terminal
 * that failed to open or was closed. write() repeats writeSome() and polls for room in between.
 */
#include "tools/sim/pseudoterminal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace zelto::sim {

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    // Raw from the start: no echo, no CR/LF translation, so bytes arrive as
    // a serial line would deliver them.
    termios tio{};
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_path = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

qsizetype PseudoTerminal::writeSome(const QByteArray& bytes)
{
    if (m_master < 0)
        return -1;
    const ssize_t n = ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
    // A full buffer or an interrupting signal counts as 0 bytes, not as a failure, so callers can
    // retry the same bytes.
    if (n < 0)
        return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return n;
}

bool PseudoTerminal::write(const QByteArray& bytes, int timeoutMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qsizetype n = writeSome(bytes.mid(done));
        if (n < 0)
            return false;
        done += n;
        if (done < bytes.size()) {
            pollfd pfd{m_master, POLLOUT, 0};
            // The timeout applies to each wait, not to the whole call.
            if (::poll(&pfd, 1, timeoutMs) <= 0)
                return false;
        }
    }
    return true;
}

void PseudoTerminal::close()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    // Makes a second close(), such as the destructor's, do nothing.
    m_master = m_slave = -1;
}

} // namespace zelto::sim
