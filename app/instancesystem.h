#pragma once

#include <QLocalServer>
#include <QString>

// What the one-instance rule (app/singleinstance.h) needs of the system, one
// implementation per system.
namespace zelto::instancesystem {

// The folder of the lock file when none is given: one of the user's own.
QString defaultFolder();
// The name the running program listens under, for the lock in `folder`.
QString serverName(const QString& folder);
// Who may connect: on a system whose local sockets are seen by every user,
// only this user.
QLocalServer::SocketOptions serverOptions();
// Lets the running program, process `pid`, bring its window to the front:
// Windows refuses that to a program in the background unless the program
// in front (this later start) allows it.
void allowToComeToTheFront(qint64 pid);

} // namespace zelto::instancesystem
