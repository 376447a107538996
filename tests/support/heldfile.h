#pragma once

#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

// Holds a file open while it lives as a spreadsheet program that shows it
// does: others may read the file but not write to it. Only Windows keeps
// others from writing to a file that is open (its share modes, windows/); on
// POSIX an open file stands in nobody's way, and nothing is held.
class HeldFile {
public:
    // Null where a file can be held; otherwise why not.
    static const char* unavailable();
    // What appending to the held file at `path` reports: the path, the
    // system's words, and that another program has it open or which one.
    static QRegularExpression appendFailure(const QString& path);

    explicit HeldFile(const QString& path);
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isHeld() const { return m_handle != -1; }
    void release();

private:
    qintptr m_handle = -1; // a HANDLE
};
