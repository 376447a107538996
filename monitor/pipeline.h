#pragma once

#include "base/workerthread.h"
#include "base/workqueue.h"
#include "monitor/monitoringrecord.h"
#include "monitor/recorder.h"
#include "sensor/readingsink.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

namespace zelto {

class Clock;

// The road of every reading after it was parsed. A reading's time is taken as
// it is handed in, on the reading thread, so it is the time its line arrived.
// One long-lived classifier thread runs the classifier step on each reading in
// arrival order, then hands the rows of everything that arrived since it last
// woke to the recorder in one go. It wakes at most once per GatherInterval:
// at the cable's rate a line comes every 0.7 ms, and waking the classifier
// and the writer for each would cost more than reading it. A row carries the
// behaviour label as it stands after its own reading was classified, so the
// reading that closes a window is recorded with the label of that window.
class MonitorPipeline final : public ReadingSink {
public:
    struct Hooks {
        // At every window end, with the new label: for the status label.
        std::function<void(Behaviour)> showLabel;
        // At every window end, with the window's previous and new labels.
        std::function<void(Behaviour previous, Behaviour next)> breakCheck;
        // For a line that could not be used, in its place among the readings,
        // so a window end before it cannot overwrite its failure text.
        std::function<void()> showLineFailure;
        // Signal window tap: every reading with its time once classified, and
        // at a window end the record as the step left it (else null). Called
        // under the record guard on the classifier thread: it must not wait.
        std::function<void(double reading, double time, const MonitoringState* windowEnd)> tap;
    };

    // Readings waiting for the classifier past `queueLimit` are dropped and
    // counted with the recorder's drops; the reader never has to wait.
    MonitorPipeline(MonitoringRecord& record, const Clock& clock, Recorder& recorder, Hooks hooks,
        std::size_t queueLimit = Recorder::BacklogLimit);
    ~MonitorPipeline() override;

    void readings(const QString& recordingFile, std::vector<double>&& values) override;
    void lineFailed() override;

    // Readings handed in whose rows have not reached the recorder yet.
    std::size_t queued() const { return m_queued.load(); }

    // Rows handed to the recorder at once at most.
    static constexpr std::size_t HandOver = 16'384;
    // The shortest time between two wake-ups of the classifier: a row reaches
    // the recorder at most about this long after its line arrived.
    static constexpr std::chrono::milliseconds GatherInterval{10};

    // Classifies what is still queued, then ends the thread.
    void stop();

private:
    struct Batch {
        QString file;
        std::vector<double> values;
        std::vector<double> times; // of each value, in seconds since the epoch
        bool failedLine = false;   // a failed line after the values
    };
    void run();

    MonitoringRecord& m_record;
    const Clock& m_clock;
    Recorder& m_recorder;
    Hooks m_hooks;
    const std::size_t m_queueLimit;
    WorkQueue<Batch> m_queue;
    std::atomic<std::size_t> m_queued{0}; // readings not classified yet
    WorkerThread m_thread{"classifier"};
};

} // namespace zelto
