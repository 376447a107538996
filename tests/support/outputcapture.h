#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryFile>

#include <cstdio>

// Sends one of the process's outputs (standard output or standard error) to
// a temporary file while it lives, so a test can read the lines that were
// really written, whichever thread wrote them. At its end it passes
// everything on to the real output, so nothing is lost. The redirection is
// the system's (posix/, windows/): the file descriptor on POSIX, the
// standard handle on Windows.
class OutputCapture {
public:
    enum class Stream { Stdout, Stderr };
    explicit OutputCapture(Stream stream);
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // Everything written since the capture began.
    QByteArray bytes() const;
    // The same, split into lines without their line feeds, without the
    // messages that Qt Test itself logs there.
    QStringList lines() const;

private:
    std::FILE* stdioStream() const;
    // The system's part: sends the output to m_file, and back.
    void redirect();
    void restore();

    Stream m_stream;
    QTemporaryFile m_file;
    qintptr m_saved = -1; // the output as it was: a descriptor, or a HANDLE
};

// Standard output, where the program writes its diagnostic lines.
class StdoutCapture : public OutputCapture {
public:
    StdoutCapture()
        : OutputCapture(Stream::Stdout)
    {
    }
};

// Standard error, where failures are reported.
class StderrCapture : public OutputCapture {
public:
    StderrCapture()
        : OutputCapture(Stream::Stderr)
    {
    }
};
