/*
 * Makes the link with QFile::link() and leaves the third argument untouched.
 */
#include "symboliclink.h"

#include <QFile>

bool makeSymbolicLink(const QString& target, const QString& link, QString*)
{
    return QFile::link(target, link);
}
