#pragma once

#include <QtGlobal>

#include <cstdint>

// Lowers the limit on the size of files this process writes, so a write
// stops half way as on a full disk, and puts it back at the end. Only POSIX
// systems have such a limit (RLIMIT_FSIZE, posix/).
class FileSizeLimit {
public:
    // Null where the system has such a limit; otherwise why it has none.
    static const char* unavailable();

    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_set; }
    void lift();

private:
    std::uint64_t m_oldCurrent = 0;
    std::uint64_t m_oldMaximum = 0;
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};
