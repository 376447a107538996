#pragma once

#include <QString>

#include <cstdint>

namespace zelto {

// What keeps recorded rows from the disk, while it lasts, as facts: the
// recorder fills it and gui/mainwindowtexts.h words it for the warning line.
struct RecordingTrouble {
    // When a file reported its error after its rows were handed over whole.
    enum class Reported { OnClosing, OnSyncing };

    // "path: the system's reason" while writing fails and the rows are held;
    // empty while writing works.
    QString writeError;
    // "path: the system's reason" of a close or sync error, from the error
    // until a whole round of writes and syncs went without one; empty when none.
    QString fileError;
    Reported fileErrorReported = Reported::OnClosing;
    // Readings dropped in all because too many were waiting to be written.
    std::uint64_t droppedReadings = 0;

    bool any() const
    {
        return !writeError.isEmpty() || !fileError.isEmpty() || droppedReadings > 0;
    }
    bool operator==(const RecordingTrouble& other) const
    {
        // When it was reported is part of a file error only.
        return writeError == other.writeError && fileError == other.fileError
            && (fileError.isEmpty() || fileErrorReported == other.fileErrorReported)
            && droppedReadings == other.droppedReadings;
    }
    bool operator!=(const RecordingTrouble& other) const { return !(*this == other); }
};

} // namespace zelto
