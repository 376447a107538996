// The line splitter and the device-line parser on any bytes: no crash, every
// reading finite, one event per line feed, and the same events however the
// bytes are cut into reads. The first byte chooses the read size.
#include "sensor/lineparser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Event {
    bool overlong = false;
    bool parsed = false;
    double value = 0;
    bool operator==(const Event& o) const
    {
        return overlong == o.overlong && parsed == o.parsed
            && (!parsed || std::memcmp(&value, &o.value, sizeof value) == 0);
    }
};

std::vector<Event> split(QByteArrayView bytes, qsizetype chunk)
{
    zelto::LineSplitter splitter;
    std::vector<Event> events;
    const auto onLine = [&](QByteArrayView line) {
        if (line.isEmpty() || line.back() != '\n'
            || line.size() > zelto::LineSplitter::MaxLineBytes + 1)
            std::abort();
        Event e;
        if (const auto v = zelto::parseDeviceLine(line)) {
            if (!std::isfinite(*v))
                std::abort();
            e.parsed = true;
            e.value = *v;
        }
        events.push_back(e);
    };
    const auto onOverlong = [&] { events.push_back(Event{true}); };
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        splitter.feed(bytes.sliced(at, std::min(chunk, bytes.size() - at)), onLine, onOverlong);
    // A last line feed ends whatever is under way.
    splitter.feed(QByteArrayView("\n", 1), onLine, onOverlong);
    if (splitter.pendingBytes() != 0)
        std::abort();
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype chunk = data[0] % 64 + 1;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const std::vector<Event> whole = split(bytes, bytes.size() + 1);
    if (split(bytes, chunk) != whole)
        std::abort();
    const qsizetype lineFeeds = bytes.count('\n') + 1;
    if (qsizetype(whole.size()) != lineFeeds)
        std::abort();
    return 0;
}
