#include "monitor/pipeline.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "monitor/classifier.h"

namespace zelto {

MonitorPipeline::MonitorPipeline(
    MonitoringRecord& record, const Clock& clock, Recorder& recorder, Hooks hooks)
    : m_record(record)
    , m_clock(clock)
    , m_recorder(recorder)
    , m_hooks(std::move(hooks))
{
    m_thread.start([this] { run(); });
}

MonitorPipeline::~MonitorPipeline()
{
    stop();
}

void MonitorPipeline::readings(const QString& recordingFile, std::vector<double>&& values)
{
    if (values.empty())
        return;
    m_queued += values.size();
    m_queue.push(Batch{recordingFile, std::move(values)});
}

bool MonitorPipeline::readyForMore() const
{
    return m_queued.load() < QueueLimit && m_recorder.keepsUp();
}

void MonitorPipeline::lineFailed()
{
    m_queue.push(Batch{QString(), {}, true});
}

void MonitorPipeline::stop()
{
    m_queue.close();
    m_thread.join();
}

void MonitorPipeline::run()
{
    std::vector<Batch> batches;
    std::vector<RecordingRow> rows;
    for (;;) {
        batches.clear();
        if (!m_queue.take(batches))
            return;
        for (const Batch& batch : batches) {
            rows.reserve(batch.values.size());
            for (const double x : batch.values) {
                Behaviour label = Behaviour::Recording;
                const auto end = m_record.with([&](MonitoringState& s) {
                    auto result = classifyReading(s, x);
                    label = s.label;
                    return result;
                });
                rows.push_back(RecordingRow{batch.file, m_clock.epochSeconds(), x, label});
                if (end) {
                    diagnosticLine(end->diagnostic);
                    if (m_hooks.showLabel)
                        m_hooks.showLabel(end->label);
                    if (m_hooks.breakCheck)
                        m_hooks.breakCheck(end->previousLabel, end->label);
                }
            }
            m_recorder.submit(std::move(rows));
            rows = {};
            m_queued -= batch.values.size();
            if (batch.failedLine && m_hooks.showLineFailure)
                m_hooks.showLineFailure();
        }
    }
}

} // namespace zelto
