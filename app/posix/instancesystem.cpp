#include "app/instancesystem.h"

#include <QDir>
#include <QStandardPaths>

namespace zelto::instancesystem {

QString defaultFolder()
{
    // Per user: $XDG_RUNTIME_DIR, or a folder of the user's own under /tmp.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime
            = QDir::temp().filePath(QStringLiteral("zelto-%1").arg(qEnvironmentVariable("USER")));
    return runtime;
}

QString serverName(const QString& folder)
{
    // A socket file beside the lock, in a folder only this user may enter.
    return QDir(folder).filePath(QStringLiteral("zelto.socket"));
}

QLocalServer::SocketOptions serverOptions()
{
    return QLocalServer::NoOptions;
}

void allowToComeToTheFront(qint64)
{
}

} // namespace zelto::instancesystem
