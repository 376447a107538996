/*
 * Makes a temporary folder the process's working directory for an object's lifetime.
 */
#include "workdir.h"

#include <QDir>
#include <QFile>

TempWorkDir::TempWorkDir()
    : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempWorkDir::~TempWorkDir()
{
    // Must come before m_dir is destroyed, which removes the folder.
    QDir::setCurrent(m_previous);
}

QByteArray TempWorkDir::read(const QString& relativePath) const
{
    QFile f(m_dir.filePath(relativePath));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
