#pragma once

#include <QString>

#include <vector>

namespace zelto {

// Where the reading thread hands its readings: in the order their lines
// came, each batch with the recording file of the connection it came from.
class ReadingSink {
public:
    virtual ~ReadingSink() = default;
    virtual void readings(const QString& recordingFile, std::vector<double>&& values) = 0;
    // A line between the readings handed before and after could not be used.
    virtual void lineFailed() = 0;
    // Whether more readings can be taken now; when not, the reader waits and
    // leaves the bytes with the device.
    virtual bool readyForMore() const { return true; }
};

} // namespace zelto
