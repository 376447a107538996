#pragma once

#include "monitor/monitoringrecord.h"
#include "monitor/rowsource.h"
#include "sensor/readingsink.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace zelto {

class Clock;

// The road of every reading after it was parsed. A reading's time is taken as
// it is handed in, on the reading thread, so it is the time its line arrived;
// the readings then wait, in arrival order, in the pipeline's arrivals until
// the recording thread asks for their rows (buildRows) and the pipeline takes
// them all at once, runs the classifier step on each and builds its row: one
// hop and, at the cable's rate, one wake-up per Recorder::GatherInterval
// instead of one per line. The pipeline knows the recording thread only by
// the `wakeRecorder` call it makes when the arrivals were empty. Handing a
// reading in costs one short lock and no allocation once the arrivals have
// grown to their usual size. A row carries the behaviour label as it stands
// after its own reading was classified, so the reading that closes a window
// is recorded with the label of that window.
//
// The recording file is named here, when the sensor link tells that a
// connection started, and that mark travels with the readings, so every
// reading goes to the file of the connection it came in.
class MonitorPipeline final : public ReadingSink, public RowSource {
public:
    // Readings waiting for the classifier, at most: as many rows as the
    // recorder holds in memory.
    static constexpr std::size_t QueueLimit = 1'000'000;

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
        // under the record guard on the recording thread: it must not wait.
        std::function<void(double reading, double time, const MonitoringState* windowEnd)> tap;
    };

    // `wakeRecorder` tells the recording thread that readings or marks
    // arrived (Recorder::wake), from the reading thread; the recording thread
    // then calls buildRows. Readings waiting for the classifier past
    // `queueLimit` are dropped and counted (droppedReadings); the reader never
    // has to wait. The recording thread stops before the pipeline is gone.
    MonitorPipeline(MonitoringRecord& record, const Clock& clock,
        std::function<void()> wakeRecorder, Hooks hooks, std::size_t queueLimit = QueueLimit);

    // The reading thread's side.
    void connectionStarted() override;
    void readings(const std::vector<double>& values) override;
    void lineFailed() override;

    // The recording thread's side: takes the arrivals and builds their rows.
    void buildRows(BuiltRows& rows) override;
    std::uint64_t droppedReadings() const override { return m_dropped.load(); }

    // The recording file of the current (or last) connection; empty before
    // the first. Any thread.
    QString recordingFile() const;

    // Readings handed in whose rows have not been built yet.
    std::size_t queued() const { return m_queued.load(); }

private:
    // What the reading thread handed in and the recording thread has not
    // taken yet: the readings with their times, and the marks between them.
    struct Arrivals {
        // A connection start or a failed line, before the reading at `before`.
        struct Mark {
            std::size_t before = 0;
            QString connectionFile; // empty for a failed line
        };
        std::vector<double> values;
        std::vector<double> times;
        std::vector<Mark> marks;
        bool empty() const { return values.empty() && marks.empty(); }
        void clear()
        {
            values.clear();
            times.clear();
            marks.clear();
        }
    };
    // Adds a mark after the readings handed in so far (addMarkLocked: with
    // m_arrivalsMutex held).
    void addMark(QString connectionFile);
    void addMarkLocked(QString connectionFile);
    // Wakes the recording thread to take the arrivals, when they were empty:
    // one wake-up per gathering of the recorder, not one per reading.
    void requestTaking(bool wereEmpty);
    // On the recording thread: classifies the `count` readings at `values`
    // (their times at `times`) in order and adds their rows.
    void classify(const double* values, const double* times, std::size_t count, BuiltRows& rows);

    MonitoringRecord& m_record;
    const Clock& m_clock;
    const std::function<void()> m_wakeRecorder;
    Hooks m_hooks;
    const std::size_t m_queueLimit;
    std::atomic<std::size_t> m_queued{0};    // readings not classified yet
    std::atomic<std::uint64_t> m_dropped{0}; // readings dropped past the queue limit
    mutable std::mutex m_arrivalsMutex;
    Arrivals m_arrivals; // under m_arrivalsMutex
    QString m_file;      // under m_arrivalsMutex; written on the reading thread
    Arrivals m_taken;    // the recording thread only; swapped with m_arrivals to keep both's room
    QString m_rowFile;   // the recording thread only: the file of the rows it builds
};

} // namespace zelto
