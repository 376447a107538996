#include "monitor/pipeline.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "monitor/classifier.h"

namespace zelto {

MonitorPipeline::MonitorPipeline(MonitoringRecord& record, const Clock& clock, Recorder& recorder,
    Hooks hooks, std::size_t queueLimit)
    : m_record(record)
    , m_clock(clock)
    , m_recorder(recorder)
    , m_hooks(std::move(hooks))
    , m_queueLimit(queueLimit)
{
}

MonitorPipeline::~MonitorPipeline()
{
    stop();
}

void MonitorPipeline::stop()
{
    m_recorder.stop();
}

QString MonitorPipeline::recordingFileName(const QDateTime& connectTime)
{
    return QStringLiteral("DATA/%1_recording.csv")
        .arg(connectTime.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

QString MonitorPipeline::recordingFile() const
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    return m_file;
}

void MonitorPipeline::connectionStarted()
{
    const QString file = recordingFileName(m_clock.now());
    {
        std::lock_guard<std::mutex> lock(m_fileMutex);
        m_file = file;
    }
    // The mark travels with the readings: rows built after it go to the new file.
    m_recorder.submitWork([this, file](std::vector<RecordingRow>&) { m_rowFile = file; });
}

void MonitorPipeline::readings(std::vector<double>&& values)
{
    bool named = false;
    {
        std::lock_guard<std::mutex> lock(m_fileMutex);
        named = !m_file.isEmpty();
    }
    if (!named)
        connectionStarted(); // readings handed in without a Connect
    // Only the reading thread adds to the count, so the room can only grow
    // between the check and the addition.
    const std::size_t queued = m_queued.load();
    const std::size_t room = queued < m_queueLimit ? m_queueLimit - queued : 0;
    if (values.size() > room) {
        m_recorder.countDropped(values.size() - room);
        values.resize(room);
    }
    if (values.empty())
        return;
    std::vector<double> times(values.size());
    for (double& time : times)
        time = m_clock.epochSeconds();
    m_queued += values.size();
    m_recorder.submitWork([this, values = std::move(values), times = std::move(times)](
                              std::vector<RecordingRow>& rows) { classify(values, times, rows); });
}

void MonitorPipeline::lineFailed()
{
    m_recorder.submitWork([this](std::vector<RecordingRow>&) {
        if (m_hooks.showLineFailure)
            m_hooks.showLineFailure();
    });
}

void MonitorPipeline::classify(const std::vector<double>& values, const std::vector<double>& times,
    std::vector<RecordingRow>& rows)
{
    const std::size_t count = values.size();
    std::size_t i = 0;
    while (i < count) {
        // The guard is taken once per run of readings up to a window end; the
        // hooks run without it, in their place among the readings.
        std::optional<WindowEnd> end;
        m_record.with([&](MonitoringState& s) {
            while (i < count && !end) {
                const double x = values[i];
                end = classifyReading(s, x);
                rows.push_back(RecordingRow{m_rowFile, times[i], x, s.label});
                ++i;
            }
        });
        if (end) {
            diagnosticLine(end->diagnostic);
            if (m_hooks.showLabel)
                m_hooks.showLabel(end->label);
            if (m_hooks.breakCheck)
                m_hooks.breakCheck(end->previousLabel, end->label);
        }
    }
    m_queued -= count;
}

} // namespace zelto
