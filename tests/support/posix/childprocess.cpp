#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace childprocess {

void prepareInterrupt(QProcess&)
{
}

bool interrupt(QProcess& child)
{
    // Only to a running child: a process id of 0 would signal the test's
    // whole process group.
    const qint64 pid = child.processId();
    return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGINT) == 0;
}

QString socketFile(const QString& instanceDir)
{
    return QDir(instanceDir).filePath(QStringLiteral("zelto.socket"));
}

bool listensForLaterStarts(const QString& instanceDir)
{
    return QFile::exists(socketFile(instanceDir));
}

bool displayCanBeAbsent()
{
    return true;
}

} // namespace childprocess
