/*
 * Runs a thread that pulls rows from a source, turns them into text lines, gathers these in a
 * backlog of per-file chunks and appends them to the recording files. A pass, started by a wake or
 * a due deadline, takes the rows, admits them against the backlog limit, writes the backlog, syncs
 * the files written since the last sync and reports drops. When an append fails, the backlog stays
 * for a later try, and rows past the limit are dropped and counted. Closing the wake queue leads
 * to one last pass, with sync and drop report forced.
 */
#include "monitor/recorder.h"

#include "base/csvrow.h"
#include "base/decimalform.h"
#include "base/diagnostics.h"
#include "base/rowfile.h"

#include <algorithm>

namespace zelto {

QByteArray encodeRecordingRow(const RecordingRow& row)
{
    return encodeRow(
        {decimalForm(row.time), decimalForm(row.reading), QByteArray(behaviourText(row.label))});
}

void appendRecordingRow(QByteArray& out, const RecordingRow& row)
{
    // The fields go straight into the caller's buffer without any quoting, which relies on no
    // label text holding a comma, a quote or a line break.
    appendDecimalForm(out, row.time);
    out += ',';
    appendDecimalForm(out, row.reading);
    out += ',';
    out += behaviourText(row.label);
    out += "\r\n";
}

void BuiltRows::addPiece()
{
    // Hands over the rows built so far while the source is still building, so a large batch need
    // not be complete before it reaches the backlog.
    m_recorder.addBuilt(m_rows);
}

Recorder::Recorder(RowSource& source, std::function<void(const RecordingTrouble&)> onTrouble,
    std::size_t backlogLimit)
    : m_source(source)
    , m_onTrouble(std::move(onTrouble))
    , m_limit(backlogLimit)
{
}

void Recorder::start()
{
    m_thread.start([this] { run(); });
}

Recorder::~Recorder()
{
    // The thread uses this object's members, so it must have ended before they are destroyed.
    stop();
}

// Reserves backlog room for up to `count` rows and returns how many fit; the rest count as
// dropped. With a limit of 100, 95 rows held and 10 offered, 5 are taken and 5 dropped.
std::size_t Recorder::admit(std::size_t count)
{
    std::size_t held = m_backlogSize.load();
    std::size_t taken = 0;
    do {
        const std::size_t room = held < m_limit ? m_limit - held : 0;
        taken = std::min(count, room);
    } while (!m_backlogSize.compare_exchange_weak(held, held + taken));
    m_dropped += count - taken;
    return taken;
}

void Recorder::wake()
{
    m_wakes.push(Wake{});
}

void Recorder::stop()
{
    // Closing comes before joining: the loop in run() ends only once the queue reports that it is
    // closed.
    m_wakes.close();
    m_thread.join();
}

void Recorder::run()
{
    using namespace std::chrono;
    std::vector<Wake> wakes;
    for (;;) {
        wakes.clear();
        std::optional<milliseconds> timeout;
        if (m_failing) {
            // While writing fails, new rows only join the backlog; the next
            // try comes after RetryInterval, so a dead disk costs no
            // processor time.
            m_wakes.waitForClose(RetryInterval);
            // The waiting is already done, so the queue is only emptied here.
            timeout = milliseconds(0);
        } else {
            // Wake for the next sync or drop report that is due, if any.
            std::optional<steady_clock::time_point> due;
            if (!m_unsynced.empty())
                due = m_lastSync + SyncInterval;
            if (dropped() != m_droppedReported) {
                const auto report = m_lastDropReport + seconds(1);
                due = due ? std::min(*due, report) : report;
            }
            if (due) {
                // The cast cuts off part milliseconds, so one is added: with 2.7 ms left the wait
                // is 3 ms, not 2, and the thread does not wake just before the deadline and find
                // nothing due.
                timeout = std::max(milliseconds(0),
                    duration_cast<milliseconds>(*due - steady_clock::now()) + milliseconds(1));
            }
        }
        const bool open = m_wakes.take(wakes, timeout);
        const auto woke = steady_clock::now();
        if (!wakes.empty())
            takeRows();
        // Writing comes before syncing, so that the rows just taken are covered by this pass's
        // sync, above all in the last pass.
        writeBacklog();
        syncFiles(!open);
        reportDrops(!open);
        if (!open) {
            if (!m_backlog.empty()) {
                errorLine(QStringLiteral("recording: %1 rows could not be written before the "
                                         "program ended")
                              .arg(m_backlogSize.load()));
            }
            return;
        }
        // What is handed in meanwhile gathers in the queue without waking
        // this thread; stop() ends the wait at once.
        const auto elapsed = steady_clock::now() - woke;
        if (!wakes.empty() && !m_failing && elapsed < GatherInterval)
            m_wakes.waitForClose(GatherInterval - elapsed);
    }
}

void Recorder::takeRows()
{
    BuiltRows built(*this, m_built);
    m_source.buildRows(built);
    // Adds what is left in the buffer after the last piece handed over through addPiece().
    addBuilt(m_built);
}

void Recorder::addBuilt(std::vector<RecordingRow>& rows)
{
    if (rows.empty())
        return;
    // Cuts from the end, so when room is short the earliest rows of the batch are kept.
    rows.resize(admit(rows.size()));
    for (const RecordingRow& row : rows) {
        // A chunk holds rows of one file only, and rows keep their order across chunks. The size
        // is tested before the row is added, so a chunk can pass BytesPerWrite by part of a row.
        if (m_backlog.empty() || m_backlog.back().file != row.file
            || m_backlog.back().bytes.size() >= BytesPerWrite)
            m_backlog.push_back(Chunk{row.file, {}, 0});
        appendRecordingRow(m_backlog.back().bytes, row);
        ++m_backlog.back().rows;
    }
    rows.clear();
}

void Recorder::writeBacklog()
{
    QString error;
    while (!m_backlog.empty()) {
        // The run of chunks for the first chunk's file, in one write.
        const QString file = m_backlog.front().file;
        std::size_t chunks = 0;
        std::size_t rows = 0;
        const QByteArray* bytes = &m_backlog.front().bytes;
        // A lone chunk is written from its own bytes; copying into the buffer pays only when
        // several chunks can share one write.
        if (m_backlog.size() > 1 && m_backlog[1].file == file) {
            m_buffer.resize(0); // keeps the buffer's room for the next run
            for (auto it = m_backlog.cbegin();
                 it != m_backlog.cend() && it->file == file && m_buffer.size() < BytesPerWrite;
                 ++it) {
                m_buffer += it->bytes;
                ++chunks;
                rows += it->rows;
            }
            bytes = &m_buffer;
        } else {
            chunks = 1;
            rows = m_backlog.front().rows;
        }
        const AppendResult result = appendRows(file, *bytes, &error);
        // Nothing is removed from the backlog here, so the next try starts with the same rows. The
        // error is logged and told only at the first failure in a row.
        if (result == AppendResult::NotWritten) {
            if (!m_failing) {
                m_failing = true;
                m_trouble.writeError = error;
                errorLine(QStringLiteral("recording: cannot write %1; keeping rows in memory "
                                         "until it can be written")
                              .arg(error));
                tellTrouble();
            }
            return;
        }
        m_unsynced.insert(file);
        m_backlog.erase(m_backlog.begin(), m_backlog.begin() + std::ptrdiff_t(chunks));
        // Rows give their room back only once written, so the limit also covers rows held through
        // a failure.
        m_backlogSize -= rows;
        if (result == AppendResult::CloseFailed) {
            // The bytes were handed over whole; writing them again could
            // store them twice.
            noteFileError(error, RecordingTrouble::Reported::OnClosing);
        }
        if (m_failing) {
            m_failing = false;
            m_trouble.writeError.clear();
            errorLine(QStringLiteral("recording: writing works again"));
            // A drop report tells the trouble itself, with the write error already cleared;
            // telling it again is needed only when there were no new drops.
            if (!reportDrops(true))
                tellTrouble();
        }
    }
    if (m_buffer.capacity() > 2 * BytesPerWrite)
        m_buffer = QByteArray(); // a long backlog's buffer is not kept all day
}

void Recorder::syncFiles(bool now)
{
    if (m_unsynced.empty())
        return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && time - m_lastSync < SyncInterval)
        return;
    m_lastSync = time;
    bool synced = true;
    for (const QString& file : m_unsynced) {
        QString error;
        if (!syncRows(file, &error)) {
            synced = false;
            noteFileError(error, RecordingTrouble::Reported::OnSyncing);
        }
    }
    // Files whose sync failed leave the set too; a file comes back into it with its next write.
    m_unsynced.clear();
    // A close or sync error stays on the warning line until a whole round
    // of writes and syncs after it went without one.
    if (synced && !m_fileErrorSinceSync && !m_trouble.fileError.isEmpty()) {
        m_trouble.fileError.clear();
        errorLine(QStringLiteral("recording: putting rows on the disk works again"));
        tellTrouble();
    }
    m_fileErrorSinceSync = false;
}

void Recorder::noteFileError(const QString& error, RecordingTrouble::Reported reported)
{
    // Set even for a repeated error, which returns just below without a new message; otherwise the
    // next clean sync would clear an error that is still occurring.
    m_fileErrorSinceSync = true;
    if (error == m_trouble.fileError && reported == m_trouble.fileErrorReported)
        return;
    m_trouble.fileError = error;
    m_trouble.fileErrorReported = reported;
    errorLine(reported == RecordingTrouble::Reported::OnClosing
            ? QStringLiteral("recording: %1 (reported on closing the file after writing; its "
                             "last rows may not be on the disk)")
                  .arg(error)
            : QStringLiteral("recording: %1 (reported on putting the file on the disk)")
                  .arg(error));
    tellTrouble();
}

void Recorder::tellTrouble() const
{
    if (!m_onTrouble)
        return;
    // The drop count is filled into a copy at the moment of telling, so each call carries the
    // current total.
    RecordingTrouble trouble = m_trouble;
    trouble.droppedReadings = dropped();
    m_onTrouble(trouble);
}

bool Recorder::reportDrops(bool force)
{
    const std::uint64_t dropped = this->dropped();
    if (dropped == m_droppedReported)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // Limits reports to one a second while drops go on; the unreported ones add up for the next.
    // With 30 reported and 50 dropped by now, the line says 20, and 50 in all.
    if (!force && now - m_lastDropReport < std::chrono::seconds(1))
        return false;
    errorLine(QStringLiteral("recording: dropped %1 readings, too many were waiting to be "
                             "written (%2 in all)")
                  .arg(dropped - m_droppedReported)
                  .arg(dropped));
    m_droppedReported = dropped;
    m_lastDropReport = now;
    tellTrouble();
    return true;
}

} // namespace zelto
