#pragma once

#include <chrono>
#include <future>

// Whether `f` has its result (or its exception) now, without waiting; for
// QTRY_VERIFY while the UI thread's events run.
template <typename T> bool isReady(const std::future<T>& f)
{
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
