#pragma once

#include "monitor/monitoringrecord.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zelto {

class Recorder;

// One row of a recording file: when it was built (seconds since the epoch),
// the reading, and the behaviour label at that moment.
struct RecordingRow {
    QString file;
    double time = 0;
    double reading = 0;
    Behaviour label = Behaviour::Recording;
};

// Where a row source puts the rows it builds, on the recording thread. They
// join the recorder's backlog in pieces of PieceRows as they come, so a large
// gathering of readings needs little memory besides the rows' encoded bytes.
class BuiltRows {
public:
    static constexpr std::size_t PieceRows = 4096;
    void add(RecordingRow&& row)
    {
        m_rows.push_back(std::move(row));
        if (m_rows.size() >= PieceRows)
            addPiece();
    }

private:
    friend class Recorder;
    BuiltRows(Recorder& recorder, std::vector<RecordingRow>& rows)
        : m_recorder(recorder)
        , m_rows(rows)
    {
    }
    void addPiece(); // recorder.cpp
    Recorder& m_recorder;
    std::vector<RecordingRow>& m_rows;
};

// What the recorder records: whatever hands readings in on another thread
// keeps them until the recording thread, woken by Recorder::wake, asks for
// their rows.
class RowSource {
public:
    // On the recording thread: takes everything that arrived since the last
    // call and adds its rows to `rows`, in order.
    virtual void buildRows(BuiltRows& rows) = 0;
    // Readings dropped before they became rows, counted with the recorder's
    // own drops; any thread.
    virtual std::uint64_t droppedReadings() const = 0;

protected:
    ~RowSource() = default;
};

} // namespace zelto
