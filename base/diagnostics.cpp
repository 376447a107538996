#include "base/diagnostics.h"

#include "base/standardstreams.h"
#include "base/threadname.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace zelto {

namespace {

enum StreamIndex { Out = 0, Err = 1 };
constexpr int StreamCount = 2;

// Everything below is guarded by queueLock, which no one holds while
// writing to an output.
struct Stream {
    StandardStream output = StandardStream::Output;
    const char* name = "";
    std::deque<QByteArray> queue; // lines with their line feeds
    std::uint64_t queued = 0;     // lines ever queued
    std::uint64_t done = 0;       // lines written, or given up at stop
    std::uint64_t dropped = 0;    // dropped and not told yet
    bool writing = false;         // its thread holds a batch out of the queue
    std::size_t inFlight = 0;     // lines in that batch
    bool ended = false;
    std::condition_variable work;
};

struct Writer {
    bool finishing = false;
    std::condition_variable progress; // a batch written, a thread ended
    Stream streams[StreamCount];
    // Joined at stop when they ended; left to end with the process when
    // blocked on an output for good. Touched by DiagnosticWriter only.
    std::thread threads[StreamCount];
};

std::mutex queueLock;
std::shared_ptr<Writer> current;
// A thread left writing to a blocked output at stop still owns that output.
bool abandoned[StreamCount] = {false, false};

// Serialises the writes made at once, without a writer.
std::mutex directLock;

void tellDropped(Writer& writer, Stream& stream)
{
    Stream& err = writer.streams[Err];
    err.queue.push_back(QStringLiteral("diagnostics: %1 lines were not written to %2: it was "
                                       "not being read\n")
                            .arg(stream.dropped)
                            .arg(QLatin1String(stream.name))
                            .toUtf8());
    ++err.queued;
    stream.dropped = 0;
    err.work.notify_one();
}

void runStream(std::shared_ptr<Writer> writer, int index)
{
    nameCurrentThread(index == Out ? "stdout-writer" : "stderr-writer");
    Stream& stream = writer->streams[index];
    std::unique_lock<std::mutex> lock(queueLock);
    for (;;) {
        stream.work.wait(lock, [&] { return !stream.queue.empty() || writer->finishing; });
        if (stream.queue.empty())
            break;
        std::deque<QByteArray> batch;
        batch.swap(stream.queue);
        stream.writing = true;
        stream.inFlight = batch.size();
        lock.unlock();

        QByteArray bytes;
        qsizetype size = 0;
        for (const QByteArray& line : batch)
            size += line.size();
        bytes.reserve(size);
        for (const QByteArray& line : batch)
            bytes += line;
        writeStandardStream(stream.output, bytes, true);

        lock.lock();
        stream.writing = false;
        stream.done += batch.size();
        // The output took everything again: say what it missed meanwhile.
        if (stream.queue.empty() && stream.dropped > 0 && !writer->finishing)
            tellDropped(*writer, stream);
        writer->progress.notify_all();
    }
    stream.ended = true;
    abandoned[index] = false;
    writer->progress.notify_all();
}

void writeLine(int index, const QByteArray& line)
{
    QByteArray bytes = line;
    bytes.append('\n');
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (Writer* writer = current.get()) {
            Stream& stream = writer->streams[index];
            if (stream.queue.size() >= DiagnosticWriter::QueueLimit) {
                ++stream.dropped;
            } else {
                stream.queue.push_back(std::move(bytes));
                ++stream.queued;
                stream.work.notify_one();
            }
            return;
        }
        if (abandoned[index])
            return;
    }
    std::lock_guard<std::mutex> lock(directLock);
    writeStandardStream(
        index == Out ? StandardStream::Output : StandardStream::Error, bytes, false);
}

} // namespace

void diagnosticLine(const QByteArray& line)
{
    writeLine(Out, line);
}

void errorLine(const QByteArray& line)
{
    writeLine(Err, line);
}

DiagnosticWriter::DiagnosticWriter()
{
    auto writer = std::make_shared<Writer>();
    writer->streams[Out].output = StandardStream::Output;
    writer->streams[Out].name = "standard output";
    writer->streams[Err].output = StandardStream::Error;
    writer->streams[Err].name = "standard error";
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (current)
            return;
        current = writer;
    }
    m_running = true;
    // Each keeps the shared state alive while it runs.
    for (int i = 0; i < StreamCount; ++i)
        writer->threads[i] = std::thread(runStream, writer, i);
}

DiagnosticWriter::~DiagnosticWriter()
{
    stop();
}

void DiagnosticWriter::stop(std::chrono::milliseconds wait)
{
    if (!m_running)
        return;
    m_running = false;
    std::unique_lock<std::mutex> lock(queueLock);
    const std::shared_ptr<Writer> writer = current;
    Stream* streams = writer->streams;
    const auto idle = [&](const Stream& stream) { return stream.queue.empty() && !stream.writing; };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    writer->progress.wait_until(
        lock, deadline, [&] { return idle(streams[Out]) && idle(streams[Err]); });

    // What an output has not taken by now is dropped, and so is a batch
    // that it is still blocked on: the process ends before it goes out.
    for (Stream& stream : writer->streams) {
        stream.dropped += stream.queue.size() + (stream.writing ? stream.inFlight : 0);
        stream.done += stream.queue.size();
        stream.queue.clear();
    }
    if (!streams[Err].writing) {
        for (Stream& stream : writer->streams) {
            if (stream.dropped > 0)
                tellDropped(*writer, stream);
        }
        writer->progress.wait_until(lock,
            std::max(deadline, std::chrono::steady_clock::now()) + std::chrono::milliseconds(200),
            [&] { return idle(streams[Err]); });
        streams[Err].done += streams[Err].queue.size();
        streams[Err].queue.clear();
    }

    writer->finishing = true;
    for (int i = 0; i < StreamCount; ++i) {
        if (streams[i].writing)
            abandoned[i] = true;
        streams[i].work.notify_all();
    }
    writer->progress.wait(lock, [&] {
        for (int i = 0; i < StreamCount; ++i) {
            if (!streams[i].ended && !abandoned[i])
                return false;
        }
        return true;
    });
    current.reset();
    bool ended[StreamCount];
    for (int i = 0; i < StreamCount; ++i)
        ended[i] = streams[i].ended;
    lock.unlock();
    // A thread that ended is joined, so none is still on its way out when
    // the process ends (a thread cut off there may hold a lock of the C
    // library that the end of the process needs). One blocked on an output
    // for good must not hold up the end: it is left to end with the process.
    for (int i = 0; i < StreamCount; ++i) {
        if (ended[i])
            writer->threads[i].join();
        else
            writer->threads[i].detach();
    }
}

bool flushDiagnostics(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(queueLock);
    const std::shared_ptr<Writer> writer = current;
    if (!writer)
        return true;
    std::uint64_t target[StreamCount];
    for (int i = 0; i < StreamCount; ++i)
        target[i] = writer->streams[i].queued;
    return writer->progress.wait_for(lock, wait, [&] {
        for (int i = 0; i < StreamCount; ++i) {
            if (writer->streams[i].done < target[i])
                return false;
        }
        return true;
    });
}

} // namespace zelto
