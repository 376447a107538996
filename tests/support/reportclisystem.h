#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QProcess;

// What running zelto-report as researchers do needs of the system, one kind
// per system (tests/support/posix, tests/support/windows).
namespace reportclisystem {

// `lines`, each ending in LF, as zelto-report writes them to its standard
// output and error, which are text streams: unchanged on POSIX, each line
// ending in CR LF on Windows.
QByteArray textLines(const QByteArray& lines);

} // namespace reportclisystem

// A folder that zelto-report may not read. On POSIX the folder has no
// permissions; since root reads every folder, a test that runs as root runs
// the report as the user nobody, from a copy in a folder of its own under
// /tmp (the build folder may lie where nobody cannot enter: root's home, a
// folder made by mktemp -d). On Windows the folder's access list denies the
// test's own user its listing.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path);
    ~LockedFolder(); // the folder can be read again
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool isLocked() const;
    // Why the report cannot be kept out of the folder here; empty when it can.
    QString unavailable() const;
    // Sets `process` up to run the report so that the lock holds for it;
    // returns the program to start.
    QString reportProgram(QProcess& process) const;

    class Lock; // one kind per system

private:
    std::unique_ptr<Lock> m_lock;
};
