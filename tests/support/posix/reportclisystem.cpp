/*
 * Takes every permission from a folder, so that zelto-report meets one it cannot read. Root passes
 * such permission checks, so under root a copy of the program is made that other users can run,
 * and reportProgram() has the child give up root before it starts that copy. When the copy fails,
 * unavailable() gives the reason and reportProgram() returns an empty path.
 */
#include "reportclisystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// A copy of zelto-report in a folder of its own under /tmp, open to every
// user.
class ProgramForNobody {
public:
    ProgramForNobody()
    {
        QByteArray folder = "/tmp/zelto-report-XXXXXX";
        if (!::mkdtemp(folder.data())) {
            m_failure = QStringLiteral("cannot make a folder under /tmp: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // Kept before the copy is tried, so the destructor also removes a folder whose copy
        // failed.
        m_folder = QString::fromLocal8Bit(folder);
        const QString path = m_folder + QStringLiteral("/zelto-report");
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // mkdtemp() makes the folder for its owner alone, so the folder and the copy both get 0755
        // here.
        if (!QFile::setPermissions(m_folder, open)
            || !QFile::copy(QStringLiteral(ZELTO_REPORT_PATH), path)
            || !QFile::setPermissions(path, open)) {
            m_failure = QStringLiteral("cannot copy %1 to %2").arg(ZELTO_REPORT_PATH, path);
            return;
        }
        // Set only after every step has worked; an empty path is what unavailable() takes as
        // failure.
        m_path = path;
    }
    ~ProgramForNobody()
    {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }
    ProgramForNobody(const ProgramForNobody&) = delete;
    ProgramForNobody& operator=(const ProgramForNobody&) = delete;

    // The copy, or empty when it could not be made.
    QString path() const { return m_path; }
    QString failure() const { return m_failure; }

private:
    QString m_folder;
    QString m_path;
    QString m_failure;
};

} // namespace

QByteArray reportclisystem::textLines(const QByteArray& lines)
{
    return lines;
}

class LockedFolder::Lock {
public:
    QString path;
    bool locked = false;
    std::unique_ptr<ProgramForNobody> program; // when the test runs as root
};

LockedFolder::LockedFolder(const QString& path)
    : m_lock(std::make_unique<Lock>())
{
    m_lock->path = path;
    m_lock->locked = QFile::setPermissions(path, QFileDevice::Permissions());
    if (::geteuid() == 0)
        m_lock->program = std::make_unique<ProgramForNobody>();
}

LockedFolder::~LockedFolder()
{
    // The owner gets 0700 whatever the mode was before, enough to list and delete the folder.
    QFile::setPermissions(m_lock->path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool LockedFolder::isLocked() const
{
    return m_lock->locked;
}

QString LockedFolder::unavailable() const
{
    if (m_lock->program && m_lock->program->path().isEmpty())
        return QStringLiteral("no copy of zelto-report that the user nobody can run: %1")
            .arg(m_lock->program->failure());
    return QString();
}

QString LockedFolder::reportProgram(QProcess& process) const
{
    if (!m_lock->program)
        return QStringLiteral(ZELTO_REPORT_PATH);
    process.setChildProcessModifier([] {
        const gid_t group = Nobody;
        // Runs in the child between fork and exec. The groups go first, since after setuid() the
        // process may no longer change them. If a step fails, the child ends with 99 instead of
        // running the program as root.
        if (::setgroups(1, &group) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(99);
    });
    return m_lock->program->path();
}
