/*
 * Points the output's descriptor at the temporary file, after duplicating the old one so that
 * restore() can bring it back.
 */
#include "outputcapture.h"

#include <unistd.h>

void OutputCapture::redirect()
{
    const int fd = m_stream == Stream::Stdout ? STDOUT_FILENO : STDERR_FILENO;
    m_saved = ::dup(fd);
    ::dup2(m_file.handle(), fd);
}

void OutputCapture::restore()
{
    const int fd = m_stream == Stream::Stdout ? STDOUT_FILENO : STDERR_FILENO;
    ::dup2(int(m_saved), fd);
    ::close(int(m_saved));
}
