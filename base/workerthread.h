#pragma once

#include <functional>
#include <string>
#include <thread>

namespace zelto {

// A long-lived background thread with a name that debuggers and `top -H`
// show. Every worker of the program (classifier, recorder, scheduler) runs on
// one; the owner asks its loop to end and then joins, in the order the
// application's shutdown sets.
class WorkerThread {
public:
    // `name` is cut to the 15 bytes the system keeps.
    explicit WorkerThread(std::string name);
    ~WorkerThread(); // joins
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `loop` on the thread; does nothing when already started.
    void start(std::function<void()> loop);
    // Waits for the loop to return; the owner has told it to end.
    void join();
    bool isRunning() const { return m_thread.joinable(); }

private:
    std::string m_name;
    std::thread m_thread;
};

} // namespace zelto
