#include "symboliclink.h"

#include <QDir>

#include <windows.h>

// Not QFile::link, which makes a shell shortcut on Windows: a file of its own
// that the program would read as it is.
bool makeSymbolicLink(const QString& target, const QString& link, QString* notAllowed)
{
    const std::wstring linkName = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring targetName = QDir::toNativeSeparators(target).toStdWString();
    if (!::CreateSymbolicLinkW(
            linkName.c_str(), targetName.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        if (::GetLastError() == ERROR_PRIVILEGE_NOT_HELD) {
            *notAllowed = QStringLiteral("Windows makes symbolic links only with the right to "
                                         "create them or in developer mode");
        }
        return false;
    }
    // Wine answers that it made the link and makes none.
    const DWORD attributes = ::GetFileAttributesW(linkName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        *notAllowed = QStringLiteral("this system reports a symbolic link made and makes none");
        return false;
    }
    return true;
}
