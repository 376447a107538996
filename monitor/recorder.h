#pragma once

#include "base/workerthread.h"
#include "base/workqueue.h"
#include "monitor/recordingtrouble.h"
#include "monitor/rowsource.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace zelto {

// "1709626442.1234567,523412.0,standing" followed by CR LF.
QByteArray encodeRecordingRow(const RecordingRow& row);
// The same bytes, appended to `out` (no field of a recording row needs quotes).
void appendRecordingRow(QByteArray& out, const RecordingRow& row);

// The recording thread: one WorkerThread, started and stopped by the recorder
// alone, that has its row source build rows and appends them, in the order
// the readings arrived. The source (the pipeline) keeps what is handed in and
// calls wake() when it has something new; the thread then asks it for the
// rows of everything that arrived (RowSource::buildRows) and encodes them.
// The thread wakes at most once per GatherInterval while readings keep
// coming, and whatever is ready then is written together: one
// open-write-close per run of rows for the same file, so a burst costs one
// system call instead of one per row, and the file's bytes are the same.
// After rows were written the files are synced to the disk at most once per
// SyncInterval. A crash of the program loses at most the rows of about one
// GatherInterval (still in memory); a power cut at most about one
// SyncInterval more.
//
// A row that cannot be written is not lost: it stays, with the rows behind
// it, in memory and is written, in order and with the rows' original times,
// as soon as writing works again (tried every RetryInterval).
//
// Rows whose write went through but whose file then reported an error on
// closing, and syncs that fail, are not written again (that could store
// rows twice); the error goes to standard error and to `onTrouble`.
//
// Rows held in memory are bounded: past `backlogLimit` rows waiting, newly
// built rows are dropped and counted, so what is already held is never lost. The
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

    // `source` is asked for rows on the recorder's thread until stop(), so it
    // outlives that thread. `onTrouble` runs on the recorder's thread with
    // what is wrong when writing starts failing, a file reports an error on
    // closing or syncing, or rows were dropped, and with no trouble
    // (RecordingTrouble::any() false) once all of that is over and nothing
    // was dropped.
    explicit Recorder(RowSource& source,
        std::function<void(const RecordingTrouble& trouble)> onTrouble = {},
        std::size_t backlogLimit = BacklogLimit);
    ~Recorder(); // stops
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts the recording thread; does nothing when started.
    void start();

    // The source has something new: the thread asks it for its rows at its
    // next wake-up. Any thread; the source calls it once per gathering (when
    // what it keeps was empty), not once per reading. Rows built past the
    // limit are dropped and counted.
    void wake();

    // Has the source build the rows of what is still queued, writes them
    // (one try, so a failing disk cannot hold the program up), syncs them
    // and ends the thread.
    void stop();

    // Rows built and not yet written; readings dropped: rows past the limit
    // and what the source dropped before building rows.
    std::size_t backlog() const { return m_backlogSize.load(); }
    std::uint64_t dropped() const { return m_dropped.load() + m_source.droppedReadings(); }

private:
    void run();
    void writeBacklog();
    void syncFiles(bool now);
    bool reportDrops(bool force); // whether it reported
    void noteFileError(const QString& error, RecordingTrouble::Reported reported);
    void tellTrouble() const;

    friend class BuiltRows;

    RowSource& m_source;
    std::function<void(const RecordingTrouble&)> m_onTrouble;
    const std::size_t m_limit;
    // Encoded rows of one file, in order.
    struct Chunk {
        QString file;
        QByteArray bytes;
        std::size_t rows = 0;
    };
    // A wake() call: the source has something new.
    struct Wake { };
    // Takes room in the backlog for `count` rows, up to its limit; rows past it
    // are dropped and counted. Returns how many rows were given room.
    std::size_t admit(std::size_t count);
    // Has the source build its rows into the backlog.
    void takeRows();
    // Encodes the rows the source built into the backlog and empties `rows`.
    void addBuilt(std::vector<RecordingRow>& rows);

    WorkQueue<Wake> m_wakes;
    std::vector<RecordingRow> m_built; // recorder thread only: rows the source built
    std::deque<Chunk> m_backlog;       // recorder thread only
    std::atomic<std::size_t> m_backlogSize{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::uint64_t m_droppedReported = 0;
    std::chrono::steady_clock::time_point m_lastDropReport;
    // Recorder thread only: the write and file errors of the trouble while
    // they last (its drop count is dropped()).
    RecordingTrouble m_trouble;
    bool m_fileErrorSinceSync = false;
    std::set<QString> m_unsynced; // files written since the last sync
    std::chrono::steady_clock::time_point m_lastSync;
    QByteArray m_buffer;
    std::atomic<bool> m_failing{false};
    WorkerThread m_thread{"recorder"};
};

} // namespace zelto
