/*
 * Keeps the QThread in m_thread from start() until join() clears it, so a joined worker can be
 * started again.
 */
#include "base/workerthread.h"

#include <QThread>

#include <pthread.h>

namespace zelto {

WorkerThread::WorkerThread(std::string name)
    : m_name(std::move(name))
{
    // pthread_setname_np refuses a longer name instead of cutting it.
    if (m_name.size() > 15)
        m_name.resize(15);
}

WorkerThread::~WorkerThread()
{
    join();
}

void WorkerThread::start(std::function<void()> job)
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([name = m_name, job = std::move(job)] {
        pthread_setname_np(pthread_self(), name.c_str());
        job();
    }));
    m_thread->setObjectName(QString::fromStdString(m_name));
    m_thread->start();
}

void WorkerThread::join()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
}

} // namespace zelto
