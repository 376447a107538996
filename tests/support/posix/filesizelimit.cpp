/*
 * Lowers the process's soft file size limit and remembers the old pair, so that lift() can put
 * both the limit and the SIGXFSZ handler back; m_set makes a second lift() do nothing.
 */
#include "filesizelimit.h"

#include <csignal>
#include <sys/resource.h>

const char* FileSizeLimit::unavailable()
{
    return nullptr;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_oldCurrent = old.rlim_cur;
    m_oldMaximum = old.rlim_max;
    // A write past the limit fails with EFBIG instead of ending the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // The hard limit stays as it was, because an unprivileged process could not raise it again.
    limit.rlim_cur = rlim_t(bytes);
    m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void FileSizeLimit::lift()
{
    if (!m_set)
        return;
    const rlimit old{rlim_t(m_oldCurrent), rlim_t(m_oldMaximum)};
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, m_oldHandler);
    m_set = false;
}
