#pragma once

#include <QString>

#include <vector>

namespace zelto {

// Where the reading thread hands its readings: in the order their lines
// came, each batch with the recording file of the connection it came from.
// The reader never waits for the sink: a serial driver drops what is not read.
class ReadingSink {
public:
    virtual ~ReadingSink() = default;
    virtual void readings(const QString& recordingFile, std::vector<double>&& values) = 0;
    // A line between the readings handed before and after could not be used.
    virtual void lineFailed() = 0;
};

} // namespace zelto
