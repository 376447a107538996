#pragma once

#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary folder the working directory while it lives, so
// tests that write DATA/ never touch the source tree.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return m_dir.path(); }
    // The bytes of a file under the folder, empty when it does not exist.
    QByteArray read(const QString& relativePath) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
