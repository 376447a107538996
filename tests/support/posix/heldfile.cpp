/*
 * Holds nothing on POSIX: the constructor and release() are empty, so m_handle stays -1 and
 * isHeld() is false.
 */
#include "heldfile.h"

const char* HeldFile::unavailable()
{
    return "POSIX has no share modes: a file that another program has open is appended to as "
           "ever";
}

QRegularExpression HeldFile::appendFailure(const QString&)
{
    return QRegularExpression(QStringLiteral("(?!)")); // matches nothing: nothing is held here
}

HeldFile::HeldFile(const QString&)
{
}

void HeldFile::release()
{
}
