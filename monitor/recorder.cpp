#include "monitor/recorder.h"

#include "base/csvrow.h"
#include "base/decimalform.h"
#include "base/diagnostics.h"
#include "base/rowfile.h"

namespace zelto {

QByteArray encodeRecordingRow(const RecordingRow& row)
{
    return encodeRow(
        {decimalForm(row.time), decimalForm(row.reading), QByteArray(behaviourText(row.label))});
}

Recorder::Recorder(std::function<void(const QString&)> onTrouble, std::size_t backlogLimit)
    : m_onTrouble(std::move(onTrouble))
    , m_limit(backlogLimit)
{
    m_thread.start([this] { run(); });
}

Recorder::~Recorder()
{
    stop();
}

void Recorder::submit(std::vector<RecordingRow>&& rows)
{
    if (rows.empty())
        return;
    m_backlogSize += rows.size();
    m_incoming.push(std::move(rows));
}

void Recorder::stop()
{
    m_incoming.close();
    m_thread.join();
}

void Recorder::run()
{
    std::vector<std::vector<RecordingRow>> batches;
    for (;;) {
        batches.clear();
        // While writing fails, new rows only join the backlog; the next try
        // comes after RetryInterval, so a dead disk costs no processor time.
        if (m_failing)
            m_incoming.waitForClose(RetryInterval);
        const bool open = m_incoming.take(
            batches, m_failing ? std::optional(std::chrono::milliseconds(0)) : std::nullopt);
        takeIncoming(batches);
        writeBacklog();
        if (!open) {
            if (!m_backlog.empty()) {
                errorLine(QStringLiteral("recording: %1 rows could not be written before the "
                                         "program ended")
                              .arg(m_backlog.size()));
            }
            reportDrops(true);
            return;
        }
    }
}

void Recorder::takeIncoming(std::vector<std::vector<RecordingRow>>& batches)
{
    for (auto& batch : batches) {
        for (auto& row : batch)
            m_backlog.push_back(std::move(row));
    }
    std::size_t dropped = 0;
    while (m_backlog.size() > m_limit) {
        m_backlog.pop_front();
        ++dropped;
    }
    if (dropped > 0) {
        m_dropped += dropped;
        m_backlogSize -= dropped;
        reportDrops(false);
    }
}

void Recorder::writeBacklog()
{
    QString error;
    while (!m_backlog.empty()) {
        const RecordingRow& row = m_backlog.front();
        if (!appendRow(row.file, encodeRecordingRow(row), &error)) {
            if (!m_failing) {
                m_failing = true;
                errorLine(QStringLiteral("recording: cannot write %1; keeping rows in memory "
                                         "until it can be written")
                              .arg(error));
                if (m_onTrouble)
                    m_onTrouble(error);
            }
            return;
        }
        m_backlog.pop_front();
        --m_backlogSize;
        if (m_failing) {
            m_failing = false;
            errorLine(QStringLiteral("recording: writing works again"));
            reportDrops(true);
            if (m_onTrouble)
                m_onTrouble(QString());
        }
    }
}

void Recorder::reportDrops(bool force)
{
    const std::uint64_t dropped = m_dropped.load();
    if (dropped == m_droppedReported)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastDropReport < std::chrono::seconds(1))
        return;
    errorLine(QStringLiteral("recording: backlog full, dropped the %1 oldest rows (%2 in all)")
                  .arg(dropped - m_droppedReported)
                  .arg(dropped));
    m_droppedReported = dropped;
    m_lastDropReport = now;
}

} // namespace zelto
