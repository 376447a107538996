/*
 * Runs one job on a named QThread, with m_thread doubling as the started flag: start() sets it,
 * join() waits and clears it.
 */
#include "base/workerthread.h"

#include "base/threadname.h"

#include <QThread>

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

void WorkerThread::start(std::function<void()> job)
{
    if (m_thread)
        return;
    // The lambda owns its copy of the name, so the new thread never reads m_name.
    m_thread.reset(QThread::create([name = m_name, job = std::move(job)] {
        nameCurrentThread(name.c_str());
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
