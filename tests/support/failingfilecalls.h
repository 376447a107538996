#pragma once

#include "base/rowfile.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

// While it lives, the close that ends an append or the fdatasync of a sync
// reports an error, as a network file system or a quota can after every
// byte was written: the next `times` such calls really close or sync and
// then fail with `err`.
class FailingFileCalls {
public:
    enum class Call { Close, Sync };

    FailingFileCalls(Call call, int times, int err = EIO)
    {
        s_left = times;
        s_errno = err;
        zelto::RowFileCalls calls = zelto::systemRowFileCalls();
        if (call == Call::Close)
            calls.closeFile = &failingClose;
        else
            calls.syncFile = &failingSync;
        m_before = zelto::setRowFileCalls(calls);
    }
    ~FailingFileCalls() { zelto::setRowFileCalls(m_before); }
    FailingFileCalls(const FailingFileCalls&) = delete;
    FailingFileCalls& operator=(const FailingFileCalls&) = delete;

    // Failures still to come.
    int left() const { return s_left.load(); }

private:
    static int fail(int result)
    {
        if (s_left.fetch_sub(1) <= 0) {
            s_left = 0;
            return result;
        }
        errno = s_errno;
        return -1;
    }
    static int failingClose(int fd) { return fail(::close(fd)); }
    static int failingSync(int fd) { return fail(::fdatasync(fd)); }

    static inline std::atomic<int> s_left{0};
    static inline std::atomic<int> s_errno{EIO};
    zelto::RowFileCalls m_before{};
};
