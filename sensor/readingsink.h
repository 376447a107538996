#pragma once

#include <vector>

namespace zelto {

// Where the reading thread hands its readings, in the order their lines came.
// The reader never waits for the sink: a serial driver drops what is not read.
class ReadingSink {
public:
    virtual ~ReadingSink() = default;
    // A connection began (Connect, not a lost device coming back): the
    // readings handed after this belong to it.
    virtual void connectionStarted() = 0;
    // The readings of one read from the port, in order; `values` is valid
    // only during the call.
    virtual void readings(const std::vector<double>& values) = 0;
    // A line between the readings handed before and after could not be used.
    virtual void lineFailed() = 0;
};

} // namespace zelto
