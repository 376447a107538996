#pragma once

#include "base/workerthread.h"
#include "base/workqueue.h"
#include "monitor/monitoringrecord.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace zelto {

// One row of a recording file: when it was built (seconds since the epoch),
// the reading, and the behaviour label at that moment.
struct RecordingRow {
    QString file;
    double time = 0;
    double reading = 0;
    Behaviour label = Behaviour::Recording;
};

// "1709626442.1234567,523412.0,standing" followed by CR LF.
QByteArray encodeRecordingRow(const RecordingRow& row);

// The recording writer: one thread that appends rows one at a time, in the
// order they were handed in, each with its own open-append-close.
//
// A row that cannot be written is not lost: it stays, with the rows behind
// it, in a backlog in memory that is written, in order and with the rows'
// original times, as soon as writing works again (tried every RetryInterval).
// Past BacklogLimit rows the oldest are dropped and counted.
class Recorder {
public:
    static constexpr std::size_t BacklogLimit = 1'000'000; // about 50 MB
    static constexpr std::chrono::milliseconds RetryInterval{500};

    // `onTrouble` runs on the recorder's thread with the reason when writing
    // starts failing, and with the empty text when it works again.
    explicit Recorder(std::function<void(const QString& reason)> onTrouble = {},
        std::size_t backlogLimit = BacklogLimit);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Hands rows to the writer; any thread.
    void submit(std::vector<RecordingRow>&& rows);

    // Writes what is still queued (one try, so a failing disk cannot hold the
    // program up) and ends the thread.
    void stop();

    // False while writing works but lags more than CatchUpLimit rows behind,
    // so the reader can wait instead of piling rows up in memory. While
    // writing fails it is true: readings must go on being classified, and
    // the backlog is bounded on its own.
    bool keepsUp() const { return m_failing.load() || m_backlogSize.load() < CatchUpLimit; }
    static constexpr std::size_t CatchUpLimit = 20'000;

    // Rows handed in and not yet written, and rows dropped past the limit.
    std::size_t backlog() const { return m_backlogSize.load(); }
    std::uint64_t dropped() const { return m_dropped.load(); }

private:
    void run();
    void takeIncoming(std::vector<std::vector<RecordingRow>>& batches);
    void writeBacklog();
    void reportDrops(bool force);

    std::function<void(const QString&)> m_onTrouble;
    const std::size_t m_limit;
    WorkQueue<std::vector<RecordingRow>> m_incoming;
    std::deque<RecordingRow> m_backlog; // recorder thread only
    std::atomic<std::size_t> m_backlogSize{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::uint64_t m_droppedReported = 0;
    std::chrono::steady_clock::time_point m_lastDropReport;
    std::atomic<bool> m_failing{false};
    WorkerThread m_thread{"recorder"};
};

} // namespace zelto
