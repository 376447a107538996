/*
 * Lets one process per folder run, using a lock file to decide and a local socket to talk. claim()
 * either takes the lock or, as a later start, sends a raise request to the holder and waits for
 * its answer. The holder must call listen() after claim() to serve such requests from its event
 * loop. Both sides derive the socket's name from m_folder, so they meet only when they use the
 * same folder.
 */
#include "app/singleinstance.h"

#include "app/instancesystem.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace zelto {

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kRaised = QByteArrayLiteral("raised\n");

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    const QString fromEnv = qEnvironmentVariable("ZELTO_INSTANCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return instancesystem::defaultFolder();
}

SingleInstance::Outcome SingleInstance::claim(QString* message)
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("zelto.lock")));
    // Never stale by age: the running program holds it for days. A lock
    // whose process no longer runs (a crash) is stale and taken over.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 tries without waiting, so a later start goes straight on to ask the holder.
    if (m_lock->tryLock(0))
        return Outcome::First;
    if (m_lock->error() == QLockFile::LockFailedError)
        return askRunningOne(message);
    if (message)
        *message = QStringLiteral("zelto: cannot check for another running zelto (lock file %1 "
                                  "cannot be written); starting anyway.")
                       .arg(QDir::toNativeSeparators(m_lock->fileName()));
    // Without a lock object this process holds nothing, and later starts are not kept out by it.
    m_lock.reset();
    return Outcome::Unavailable;
}

SingleInstance::Outcome SingleInstance::askRunningOne(QString* message)
{
    qint64 pid = 0;
    QString host;
    QString app;
    // Read before the reset below, which drops the object that knows the lock file; pid stays 0 if
    // the file cannot be read.
    m_lock->getLockInfo(&pid, &host, &app);
    m_lock.reset();
    if (pid > 0)
        instancesystem::allowToComeToTheFront(pid);
    // The running one may still be starting: its socket comes a moment
    // after its lock.
    const QDeadlineTimer deadline(5000);
    // The deadline is checked only between tries: one begun at 4900 ms still runs through its own
    // waits, so the loop can end well after 5000 ms.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(instancesystem::serverName(m_folder));
        if (socket.waitForConnected(1000)) {
            socket.write(kRaise);
            socket.waitForBytesWritten(1000);
            QByteArray answer;
            // An answer may come in pieces, "rai" then "sed\n", so reading goes on to the newline
            // or until 2000 ms pass without data.
            while (!answer.endsWith('\n') && socket.waitForReadyRead(2000))
                answer += socket.readAll();
            if (answer == kRaised) {
                if (message)
                    *message = QStringLiteral("zelto is already running (process %1): its window "
                                              "was brought to the front, and this start ends.")
                                   .arg(pid);
                return Outcome::OtherRaised;
            }
        }
        QThread::msleep(100);
    }
    if (message)
        *message = QStringLiteral("zelto is already running (process %1) but did not answer; "
                                  "this start ends.")
                       .arg(pid);
    return Outcome::OtherSilent;
}

bool SingleInstance::listen(std::function<void()> raise)
{
    m_raise = std::move(raise);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(instancesystem::serverOptions());
    const QString name = instancesystem::serverName(m_folder);
    // A socket file left by a crash would block listening.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // peek() leaves the bytes in place, so a request that has only partly arrived is
                // matched whole at a later readyRead.
                if (!socket->peek(kRaise.size()).startsWith(kRaise))
                    return;
                socket->readAll();
                if (m_raise)
                    m_raise();
                // Sent after m_raise returns, so the later start reports success only once the
                // callback has run.
                socket->write(kRaised);
                socket->flush();
            });
        }
    });
    return true;
}

} // namespace zelto
