/*
 * Keeps an existing file open so that appends by others fail, until release() closes the handle,
 * and builds the pattern their error message must match.
 */
#include "heldfile.h"

#include "systemfaults.h"

#include <QDir>

#include <windows.h>

const char* HeldFile::unavailable()
{
    return nullptr;
}

QRegularExpression HeldFile::appendFailure(const QString& path)
{
    // The holder as base/windows/filecalls.cpp names it: by the Restart
    // Manager's word when it tells one, else in general.
    return QRegularExpression(
        QStringLiteral("^%1: %2 \\((another program has the file open|it is "
                       "open in .+ \\(process \\d+\\))\\)$")
            .arg(QRegularExpression::escape(path),
                QRegularExpression::escape(systemfaults::text(ERROR_SHARING_VIOLATION))));
}

HeldFile::HeldFile(const QString& path)
{
    // Sharing reads only makes a later open for writing fail with a sharing violation while this
    // handle lives; OPEN_EXISTING means a missing file is not created.
    const HANDLE file = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        m_handle = reinterpret_cast<qintptr>(file);
}

void HeldFile::release()
{
    if (m_handle == -1)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    // Makes a second release() do nothing.
    m_handle = -1;
}
