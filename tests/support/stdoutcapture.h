#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryFile>

// Sends the process's standard output (the file descriptor) to a temporary
// file while it lives, so a test can read the diagnostic lines that were
// really written. At its end it passes everything on to the real output.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written since the capture began.
    QByteArray bytes() const;
    // The same, split into lines without their line feeds, without the
    // messages that Qt Test itself logs there.
    QStringList lines() const;

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
