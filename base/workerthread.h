#pragma once

#include <functional>
#include <memory>
#include <string>

class QThread;

namespace zelto {

// The one way the program runs background work: a long-lived thread with a
// name that debuggers and `top -H` show, running one job (a loop) until its
// owner tells the job to end, then joined in the order the application's
// shutdown sets. Only Application starts them. The job runs on a QThread
// without an event loop, so Qt objects it creates (the serial port) belong
// to its thread; the job waits on its own queue or descriptors and reaches
// the UI thread only through UiThread::post.
class WorkerThread {
public:
    // `name` is cut to the 15 bytes the system keeps.
    explicit WorkerThread(std::string name);
    ~WorkerThread(); // joins
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `job` on the thread; does nothing when already started.
    void start(std::function<void()> job);
    // Waits for the job to return; the owner has told it to end. Harmless
    // when never started or already joined.
    void join();
    // Started and not joined yet.
    bool isRunning() const { return m_thread != nullptr; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::unique_ptr<QThread> m_thread;
};

} // namespace zelto
