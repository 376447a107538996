#include "monitor/pipeline.h"

#include "base/clock.h"
#include "base/datafiles.h"
#include "base/diagnostics.h"
#include "monitor/classifier.h"

#include <algorithm>

namespace zelto {

MonitorPipeline::MonitorPipeline(MonitoringRecord& record, const Clock& clock,
    std::function<void()> wakeRecorder, Hooks hooks, std::size_t queueLimit)
    : m_record(record)
    , m_clock(clock)
    , m_wakeRecorder(std::move(wakeRecorder))
    , m_hooks(std::move(hooks))
    , m_queueLimit(queueLimit)
{
}

QString MonitorPipeline::recordingFile() const
{
    std::lock_guard<std::mutex> lock(m_arrivalsMutex);
    return m_file;
}

void MonitorPipeline::connectionStarted()
{
    // The mark travels with the readings: rows built after it go to the new file.
    addMark(datafiles::recordingFile(m_clock.now()));
}

void MonitorPipeline::lineFailed()
{
    addMark(QString());
}

void MonitorPipeline::addMark(QString connectionFile)
{
    bool wereEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_arrivalsMutex);
        wereEmpty = m_arrivals.empty();
        addMarkLocked(std::move(connectionFile));
    }
    requestTaking(wereEmpty);
}

void MonitorPipeline::addMarkLocked(QString connectionFile)
{
    if (!connectionFile.isEmpty())
        m_file = connectionFile;
    m_arrivals.marks.push_back(Arrivals::Mark{m_arrivals.values.size(), std::move(connectionFile)});
}

void MonitorPipeline::readings(const std::vector<double>& values)
{
    // Only the reading thread adds to the count, so the room can only grow
    // between the check and the addition.
    const std::size_t queued = m_queued.load();
    const std::size_t room = queued < m_queueLimit ? m_queueLimit - queued : 0;
    const std::size_t taken = std::min(values.size(), room);
    if (taken < values.size())
        m_dropped += values.size() - taken;
    if (taken == 0)
        return;
    bool wereEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_arrivalsMutex);
        wereEmpty = m_arrivals.empty();
        if (m_file.isEmpty())
            addMarkLocked(
                datafiles::recordingFile(m_clock.now())); // readings handed in without a Connect
        m_queued += taken;
        m_arrivals.values.insert(
            m_arrivals.values.end(), values.begin(), values.begin() + std::ptrdiff_t(taken));
        for (std::size_t i = 0; i < taken; ++i)
            m_arrivals.times.push_back(m_clock.epochSeconds());
    }
    requestTaking(wereEmpty);
}

void MonitorPipeline::requestTaking(bool wereEmpty)
{
    if (wereEmpty)
        m_wakeRecorder();
}

void MonitorPipeline::buildRows(BuiltRows& rows)
{
    m_taken.clear();
    {
        std::lock_guard<std::mutex> lock(m_arrivalsMutex);
        std::swap(m_taken, m_arrivals);
    }
    std::size_t done = 0;
    const auto classifyUpTo = [&](std::size_t end) {
        if (end > done) {
            classify(m_taken.values.data() + done, m_taken.times.data() + done, end - done, rows);
            done = end;
        }
    };
    for (const Arrivals::Mark& mark : m_taken.marks) {
        classifyUpTo(mark.before);
        if (!mark.connectionFile.isEmpty())
            m_rowFile = mark.connectionFile;
        else if (m_hooks.showLineFailure)
            m_hooks.showLineFailure();
    }
    classifyUpTo(m_taken.values.size());
    if (m_taken.values.capacity() > 65536)
        m_taken = Arrivals(); // the room of a burst is not kept all day
}

void MonitorPipeline::classify(
    const double* values, const double* times, std::size_t count, BuiltRows& rows)
{
    std::size_t i = 0;
    while (i < count) {
        // The guard is taken once per run of readings up to a window end; the
        // hooks run without it, in their place among the readings.
        std::optional<WindowEnd> end;
        m_record.with([&](MonitoringState& s) {
            while (i < count && !end) {
                const double x = values[i];
                end = classifyReading(s, x);
                rows.add(RecordingRow{m_rowFile, times[i], x, s.label});
                if (m_hooks.tap) // signal window
                    m_hooks.tap(x, times[i], end ? &s : nullptr);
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
