#pragma once

#include "base/filecalls.h"
#include "base/rowfile.h"

#include <atomic>

// While it lives, the close that ends an append or the sync of a sync
// reports an error, as a network file system or a quota can after every
// byte was written: the next `times` such calls really close or sync and
// then fail with the system's error code `error`.
class FailingFileCalls {
public:
    enum class Call { Close, Sync };

    FailingFileCalls(Call call, int times, int error)
    {
        s_left = times;
        s_error = error;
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
        return s_error;
    }
    static int failingClose(zelto::filecalls::Handle file)
    {
        return fail(zelto::filecalls::closeFile(file));
    }
    static int failingSync(zelto::filecalls::Handle file)
    {
        return fail(zelto::filecalls::syncFile(file));
    }

    static inline std::atomic<int> s_left{0};
    static inline std::atomic<int> s_error{0};
    zelto::RowFileCalls m_before{};
};
