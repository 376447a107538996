#pragma once

#include <QByteArray>
#include <QtGlobal>

// Standard output goes into a pipe with a small buffer while it lives; the
// test reads it, or does not. Nobody reading, it fills after a few dozen
// lines and a write to it waits. The pipe and the redirection are the
// system's (posix/, windows/): a pipe put on the descriptor on POSIX, one
// made with CreatePipe and put in place of the standard handle on Windows.
class StdoutPipe {
public:
    StdoutPipe();
    ~StdoutPipe();
    StdoutPipe(const StdoutPipe&) = delete;
    StdoutPipe& operator=(const StdoutPipe&) = delete;

    bool isOpen() const { return m_redirected; }
    // Puts the real standard output back; a write already blocked on the
    // pipe stays there until the pipe is read.
    void restore();
    // Everything the pipe holds now, without waiting for more.
    QByteArray drain();
    // Everything read from the pipe so far.
    QByteArray read() const { return m_read; }

private:
    qintptr m_readEnd = -1; // descriptors, or HANDLEs
    qintptr m_writeEnd = -1;
    qintptr m_saved = -1; // standard output as it was
    bool m_redirected = false;
    QByteArray m_read;
};

// As in the program: a write to an output whose reader is gone fails instead
// of ending the process (SIGPIPE ignored on POSIX; Windows has no such signal).
void failWritesToClosedOutputs();
