#include "app/instancesystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <windows.h>

namespace zelto::instancesystem {

QString defaultFolder()
{
    // %LOCALAPPDATA%\zelto: the user's own, kept on this computer.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("zelto"));
}

QString serverName(const QString& folder)
{
    // A named pipe: one name space for the whole computer, so the name
    // stands for the lock's folder, which is the user's own.
    const QByteArray key = QDir(folder).absolutePath().toLower().toUtf8();
    return QStringLiteral("zelto-%1")
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)));
}

QLocalServer::SocketOptions serverOptions()
{
    // Every user's programs see the computer's named pipes: only this user may connect.
    return QLocalServer::UserAccessOption;
}

void allowToComeToTheFront(qint64 pid)
{
    ::AllowSetForegroundWindow(DWORD(pid));
}

} // namespace zelto::instancesystem
