#include "monitor/pipeline.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "monitor/classifier.h"

namespace zelto {

MonitorPipeline::MonitorPipeline(
    MonitoringRecord& p1, const Clock& clock, Recorder& recorder, Hooks hooks)
    : m_p1(p1)
    , m_clock(clock)
    , m_recorder(recorder)
    , m_hooks(std::move(hooks))
{
    m_thread = std::thread([this] { run(); });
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
    if (m_thread.joinable())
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
                const auto end = m_p1.with([&](state& s) {
                    auto result = info_control(s, x);
                    label = s.behavior;
                    return result;
                });
                rows.push_back(RecordingRow{batch.file, m_clock.epochSeconds(), x, label});
                if (end) {
                    diagnosticLine(end->diagnostic);
                    if (m_hooks.showLabel)
                        m_hooks.showLabel(end->behavior);
                    if (m_hooks.breakCheck)
                        m_hooks.breakCheck(end->old, end->behavior);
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
