/*
 * Keeps the report out of a folder by adding an entry that denies the current user to its access
 * list, and puts the old list back on destruction. The constructor reads the user and the old
 * list, merges the denial in, then tries a listing to see whether the system enforces it. The
 * report runs as the same user, so its process needs no special setup.
 */
#include "reportclisystem.h"

#include <QDir>
#include <QProcess>

#include <vector>

#include <aclapi.h>
#include <windows.h>

namespace {

// The user the test runs as, from its process token; empty when unknown.
std::vector<BYTE> currentUser()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The first call only asks for the size, since the user's SID has variable length.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !::GetTokenInformation(token, TokenUser, user.data(), size, &size))
        user.clear();
    ::CloseHandle(token);
    // The SID pointer inside TOKEN_USER points into this same buffer, so the buffer must outlive
    // each use of the SID; moving the vector keeps its address.
    return user;
}

// Whether the test's own user can list the folder.
bool listable(const std::wstring& path)
{
    WIN32_FIND_DATAW found;
    // An empty subfolder still matches through its "." entry, so failure here does not mean merely
    // that nothing is inside.
    const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return true;
}

} // namespace

QByteArray reportclisystem::textLines(const QByteArray& lines)
{
    QByteArray text = lines;
    // For example, "a\nb\n" becomes "a\r\nb\r\n"; a line already ending in CR LF would get a
    // second CR.
    return text.replace("\n", "\r\n");
}

class LockedFolder::Lock {
public:
    std::wstring path;
    PSECURITY_DESCRIPTOR before = nullptr; // owns `beforeList`
    PACL beforeList = nullptr;
    bool locked = false;
    QString unavailable;
};

LockedFolder::LockedFolder(const QString& path)
    : m_lock(std::make_unique<Lock>())
{
    Lock& lock = *m_lock;
    lock.path = QDir::toNativeSeparators(path).toStdWString();
    std::vector<BYTE> user = currentUser();
    if (user.empty()
        || ::GetNamedSecurityInfoW(lock.path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
               nullptr, nullptr, &lock.beforeList, nullptr, &lock.before)
            != ERROR_SUCCESS)
        return;
    // A denial comes before every grant, the owner's own included.
    EXPLICIT_ACCESSW deny{};
    deny.grfAccessPermissions = FILE_LIST_DIRECTORY | FILE_TRAVERSE;
    deny.grfAccessMode = DENY_ACCESS;
    // The denial covers the folder itself and is not passed on to what it contains.
    deny.grfInheritance = NO_INHERITANCE;
    ::BuildTrusteeWithSidW(&deny.Trustee, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
    PACL denied = nullptr;
    if (::SetEntriesInAclW(1, &deny, lock.beforeList, &denied) != ERROR_SUCCESS)
        return;
    const DWORD set = ::SetNamedSecurityInfoW(&lock.path[0], SE_FILE_OBJECT,
        DACL_SECURITY_INFORMATION, nullptr, nullptr, denied, nullptr);
    ::LocalFree(denied);
    lock.locked = set == ERROR_SUCCESS;
    // The lock can be set and yet have no effect: isLocked() is then true while unavailable()
    // gives the reason.
    if (lock.locked && listable(lock.path))
        lock.unavailable = QStringLiteral("this system lets a folder's owner list it whatever "
                                          "its access list says (Wine keeps access lists "
                                          "without applying them)");
}

LockedFolder::~LockedFolder()
{
    Lock& lock = *m_lock;
    if (lock.locked)
        ::SetNamedSecurityInfoW(&lock.path[0], SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
            nullptr, lock.beforeList, nullptr);
    // Freed only after the restore, which still reads the old list inside this descriptor.
    if (lock.before)
        ::LocalFree(lock.before);
}

bool LockedFolder::isLocked() const
{
    return m_lock->locked;
}

QString LockedFolder::unavailable() const
{
    return m_lock->unavailable;
}

QString LockedFolder::reportProgram(QProcess&) const
{
    return QStringLiteral(ZELTO_REPORT_PATH);
}
