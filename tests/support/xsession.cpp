#include "xsession.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs `argv` in a child that is killed when this process ends, whatever
// the way. Descriptors opened without close-on-exec stay open in it.
// Returns the child's id, or -1.
pid_t spawn(const std::vector<const char*>& argv)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    // The child reads nothing and says nothing on the test's output.
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

void end(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    pid = -1;
}

} // namespace

XSession::~XSession()
{
    end(m_windowManager);
    end(m_server);
}

QStringList XSession::missingPrograms()
{
    QStringList missing;
    for (const char* program : {"Xvfb", "openbox", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QString::fromLatin1(program);
    }
    return missing;
}

bool XSession::start()
{
    const QStringList missing = missingPrograms();
    if (!missing.isEmpty()) {
        m_why = QStringLiteral("not installed: %1").arg(missing.join(QStringLiteral(", ")));
        return false;
    }
    // The server picks a free display number and writes it to the pipe once
    // it takes connections.
    int ready[2];
    if (pipe(ready) != 0) {
        m_why = QStringLiteral("no pipe");
        return false;
    }
    const QByteArray fd = QByteArray::number(ready[1]);
    m_server = spawn({"Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24",
        "-nolisten", "tcp", "-noreset", nullptr});
    close(ready[1]);
    QByteArray number;
    char c = 0;
    ssize_t n = 0;
    while ((n = read(ready[0], &c, 1)) > 0 || (n < 0 && errno == EINTR)) {
        if (n <= 0)
            continue;
        if (c == '\n')
            break;
        number.append(c);
    }
    close(ready[0]);
    if (m_server < 0 || number.isEmpty()) {
        m_why = QStringLiteral("Xvfb did not start");
        end(m_server);
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    setenv("DISPLAY", m_display.toLatin1().constData(), 1);
    // Windows shown before the window manager runs would be placed and
    // focused by nobody; the tests wait for it to announce itself.
    m_windowManager = spawn({"openbox", "--sm-disable", nullptr});
    if (m_windowManager < 0) {
        m_why = QStringLiteral("openbox did not start");
        return false;
    }
    return true;
}
