#pragma once

#include <QString>

#include <sys/types.h>

// A display of the test's own: an X server without a screen (Xvfb) on a free
// display number, with a window manager (openbox) on it, so windows are
// focused, raised and stacked as on a participant's desktop. Both end with
// the session, and with the test's process if that ends first. POSIX only.
class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and the window manager and sets DISPLAY to the
    // server's display. Call before the first X client (the QApplication) is
    // made, while the process has no other thread. False, with why(), when a
    // program is missing or the server does not start.
    bool start();
    const QString& why() const { return m_why; }
    const QString& display() const { return m_display; }

    // The programs the session and its tests run, missing from PATH.
    static QStringList missingPrograms();

private:
    QString m_why;
    QString m_display;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
};
