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
#include <set>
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
// The same bytes, appended to `out` (no field of a recording row needs quotes).
void appendRecordingRow(QByteArray& out, const RecordingRow& row);

// The recording thread: one WorkerThread that builds and appends the rows, in
// the order they were handed in. Readings are handed in as work (the
// pipeline's classifier step) that builds their rows on this thread; rows
// handed in whole are encoded by the thread that hands them in. The thread
// wakes at most once per GatherInterval while work keeps coming, and
// whatever is ready then is written together: one open-write-close per run of
// rows for the same file, so a burst costs one system call instead of one
// per row, and the file's bytes are the same. After rows were written the
// files are synced to the disk at most once per SyncInterval. A crash of the
// program loses at most the rows of about one GatherInterval (still in
// memory); a power cut at most about one SyncInterval more.
//
// A row that cannot be written is not lost: it stays, with the rows behind
// it, in memory and is written, in order and with the rows' original times,
// as soon as writing works again (tried every RetryInterval).
//
// Rows whose write went through but whose file then reported an error on
// closing, and syncs that fail, are not written again (that could store
// rows twice); the error goes to standard error and to `onTrouble`.
//
// Rows held in memory are bounded: past `limit` rows waiting, newly handed
// rows are dropped and counted, so what is already held is never lost. The
// count goes to standard error and to `onTrouble`.
class Recorder {
public:
    static constexpr std::size_t BacklogLimit = 1'000'000; // about 40 MB of encoded rows
    static constexpr std::chrono::milliseconds RetryInterval{500};
    static constexpr std::chrono::milliseconds SyncInterval{1000};
    // The shortest time between two wake-ups while work keeps coming: a row
    // is built and written at most about this long after its line arrived.
    static constexpr std::chrono::milliseconds GatherInterval{50};
    // Rows are joined into writes of about this many bytes, so a long
    // backlog is written in pieces.
    static constexpr qsizetype BytesPerWrite = 1 << 20;

    // Where work puts the rows it builds. They join the backlog in pieces of
    // PieceRows as they come, so a large gathering of readings needs little
    // memory besides the rows' encoded bytes.
    class BuiltRows {
    public:
        static constexpr std::size_t PieceRows = 4096;
        void add(RecordingRow&& row)
        {
            m_rows.push_back(std::move(row));
            if (m_rows.size() >= PieceRows)
                m_recorder.addBuilt(m_rows);
        }

    private:
        friend class Recorder;
        BuiltRows(Recorder& recorder, std::vector<RecordingRow>& rows)
            : m_recorder(recorder)
            , m_rows(rows)
        {
        }
        Recorder& m_recorder;
        std::vector<RecordingRow>& m_rows;
    };

    // Work handed in: run on the recorder's thread, in order with everything
    // else handed in, it adds the rows it builds (if any) to `rows`.
    using Work = std::function<void(BuiltRows& rows)>;

    // `onTrouble` runs on the recorder's thread with the reason when writing
    // starts failing, a file reports an error on closing or syncing, or rows
    // were dropped, and with the empty text once all of that is over and
    // nothing was dropped.
    explicit Recorder(std::function<void(const QString& reason)> onTrouble = {},
        std::size_t backlogLimit = BacklogLimit);
    ~Recorder(); // stops
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts the recording thread; does nothing when started.
    void start();

    // Hands rows to the writer; from one thread at a time. Rows past the
    // limit are dropped and counted.
    void submit(std::vector<RecordingRow>&& rows);
    // Hands work to the recording thread; from the same one thread. Rows it
    // builds past the limit are dropped and counted.
    void submitWork(Work work);
    // Counts readings that were dropped before they became rows.
    void countDropped(std::size_t readings);

    // Writes what is still queued (one try, so a failing disk cannot hold the
    // program up), syncs it and ends the thread.
    void stop();

    // Rows handed in and not yet written, and rows dropped past the limit.
    std::size_t backlog() const { return m_backlogSize.load(); }
    std::size_t limit() const { return m_limit; }
    std::uint64_t dropped() const { return m_dropped.load(); }

private:
    void run();
    void writeBacklog();
    void syncFiles(bool now);
    bool reportDrops(bool force); // whether it reported
    void noteDiskTrouble(const QString& trouble);
    QString troubleText() const;

    std::function<void(const QString&)> m_onTrouble;
    const std::size_t m_limit;
    // Encoded rows of one file, in order.
    struct Chunk {
        QString file;
        QByteArray bytes;
        std::size_t rows = 0;
    };
    // Rows encoded by the thread that handed them in, or work.
    struct Incoming {
        std::vector<Chunk> chunks;
        Work work;
    };
    // Takes room in the backlog for `count` rows, up to its limit; rows past it
    // are dropped and counted. Returns how many rows were given room.
    std::size_t admit(std::size_t count);
    void takeIncoming(std::vector<Incoming>& batches);
    // Encodes the rows built by work into the backlog and empties `rows`.
    void addBuilt(std::vector<RecordingRow>& rows);
    void addChunk(Chunk&& chunk);

    WorkQueue<Incoming> m_incoming;
    std::vector<RecordingRow> m_built; // recorder thread only: rows built by work
    std::deque<Chunk> m_backlog;       // recorder thread only
    std::atomic<std::size_t> m_backlogSize{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::uint64_t m_droppedReported = 0;
    std::chrono::steady_clock::time_point m_lastDropReport;
    QString m_writeError;  // recorder thread only; empty while writing works
    QString m_diskTrouble; // recorder thread only: a close or sync error, while it lasts
    bool m_diskTroubleSinceSync = false;
    std::set<QString> m_unsynced; // files written since the last sync
    std::chrono::steady_clock::time_point m_lastSync;
    QByteArray m_buffer;
    std::atomic<bool> m_failing{false};
    WorkerThread m_thread{"recorder"};
};

} // namespace zelto
