#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace zelto {

// One running program per user: a lock file marks the running one, and a
// local socket named after it lets a later start ask it to show its window.
// The lock lives in a folder of the user's own (instancesystem::defaultFolder:
// the runtime folder on Linux, %LOCALAPPDATA%\zelto on Windows), or in
// $ZELTO_INSTANCE_DIR when set (tests, so that they meet neither a real
// program nor each other). The lock file is the lock: on Windows a second
// listen on a name succeeds, so the socket is no lock there.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,       // this process is the one; call listen()
        OtherRaised, // another one runs and has shown its window
        OtherSilent, // another one holds the lock but did not answer
        Unavailable, // the lock cannot be used at all; run without it
    };

    explicit SingleInstance(QString folder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; a lock left by a process that no longer runs is taken
    // over. When another program holds it, asks that one to show its window.
    // `message` gets the line to print for every outcome but First.
    Outcome claim(QString* message);
    // Calls `raise` on the UI thread whenever a later start asks.
    bool listen(std::function<void()> raise);

    QString folder() const { return m_folder; }
    // The folder used when none is given.
    static QString defaultFolder();

private:
    Outcome askRunningOne(QString* message);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::function<void()> m_raise;
};

} // namespace zelto
