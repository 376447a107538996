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
    m_thread.start([this] { run(); });
}

MonitorPipeline::~MonitorPipeline()
{
    stop();
}

void MonitorPipeline::readings(const QString& recordingFile, std::vector<double>&& values)
{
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
    m_queue.push(Batch{recordingFile, std::move(values), std::move(times)});
}

void MonitorPipeline::lineFailed()
{
    m_queue.push(Batch{QString(), {}, {}, true});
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
        const auto woke = std::chrono::steady_clock::now();
        // Everything that arrived since the last wake-up is classified and
        // handed to the recorder together, in pieces of at most HandOver
        // rows so a long queue reaches the writer while it is classified.
        // A reading counts as queued until its row is handed over, so the
        // readings held in memory are always counted somewhere.
        std::size_t classified = 0;
        const auto handOver = [&] {
            m_recorder.submit(std::move(rows));
            rows = {};
            m_queued -= classified;
            classified = 0;
        };
        for (const Batch& batch : batches) {
            const std::size_t count = batch.values.size();
            std::size_t i = 0;
            while (i < count) {
                // The guard is taken once per run of readings up to a window
                // end; the hooks run without it, in their place among the
                // readings.
                std::optional<WindowEnd> end;
                m_record.with([&](MonitoringState& s) {
                    while (i < count && !end) {
                        const double x = batch.values[i];
                        end = classifyReading(s, x);
                        rows.push_back(RecordingRow{batch.file, batch.times[i], x, s.label});
                        if (m_hooks.tap) // signal window
                            m_hooks.tap(x, batch.times[i], end ? &s : nullptr);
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
            classified += count;
            if (rows.size() >= HandOver)
                handOver();
            if (batch.failedLine && m_hooks.showLineFailure)
                m_hooks.showLineFailure();
        }
        handOver();
        // Readings that arrive meanwhile gather in the queue without waking
        // this thread; stop() ends the wait at once.
        const auto elapsed = std::chrono::steady_clock::now() - woke;
        if (elapsed < GatherInterval)
            m_queue.waitForClose(GatherInterval - elapsed);
    }
}

} // namespace zelto
