#include "base/workerthread.h"

#include <pthread.h>

namespace zelto {

WorkerThread::WorkerThread(std::string name)
    : m_name(std::move(name))
{
    if (m_name.size() > 15)
        m_name.resize(15);
}

WorkerThread::~WorkerThread()
{
    join();
}

void WorkerThread::start(std::function<void()> loop)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([name = m_name, loop = std::move(loop)] {
        pthread_setname_np(pthread_self(), name.c_str());
        loop();
    });
}

void WorkerThread::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace zelto
