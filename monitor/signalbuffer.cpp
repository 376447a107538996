/*
 * Keeps recent readings and closed windows in two rings that one producer fills without locks,
 * while a reader copies from them by entry number. Entry numbers only grow, and a number modulo
 * the ring's size gives the slot. The producer fills a slot first and raises the count after it;
 * the reader copies and then looks at the count again to discard what may have been overwritten.
 * The reference values of the last window end are guarded by a sequence number instead.
 */
#include "monitor/signalbuffer.h"

#include <algorithm>

namespace zelto {

namespace {

// The low eight bits hold the label and the bits above them the flags, so a label value must stay
// below 256. Label value 2 with a window ended and the highest from a reading gives 2 + 256 + 512
// = 770.
constexpr std::uint32_t WindowEndedFlag = 1u << 8;
constexpr std::uint32_t HighestFromReadingFlag = 1u << 9;
constexpr std::uint32_t LowestFromReadingFlag = 1u << 10;
constexpr std::uint32_t LabelMask = 0xffu;

// Copies the ring's entries from `next` up to what was published, skipping
// what the producer may have overwritten meanwhile; `copy(index)` copies one.
template <typename Copy>
std::uint64_t copyRing(const std::atomic<std::uint64_t>& written, std::size_t capacity,
    std::uint64_t& next, std::size_t firstOut, Copy copy, std::size_t& outSize,
    std::size_t limit = std::size_t(-1))
{
    // Pairs with the producer's release store: entries below `end` are completely written.
    std::uint64_t end = written.load(std::memory_order_acquire);
    std::uint64_t lost = 0;
    // With a capacity of 100, `end` at 250 and `next` at 120, entries 120 to 149 are gone: 30 are
    // lost and copying starts at 150. Comparing with the capacity first keeps the unsigned
    // subtraction from wrapping.
    if (end > capacity && next < end - capacity) {
        lost = end - capacity - next;
        next = end - capacity;
    }
    if (end - next > limit)
        end = next + limit;
    for (std::uint64_t i = next; i < end; ++i)
        copy(i);
    // A slot copied while the producer overwrote it belongs to a newer
    // reading: drop every copy that the producer may have reached since.
    // The ring has one slot more than it keeps, so the entry the producer
    // may be writing now (entry `after`) lands in the slot of an entry that
    // is dropped here already. The slots are stored with release and copied
    // with acquire: a copy that saw a newer entry's bytes sees its count too.
    const std::uint64_t after = written.load(std::memory_order_acquire);
    // If the count went from 250 to 275 while 150 to 249 were copied, the copies of 150 to 174 are
    // dropped. The bound `end` covers a producer that has passed the whole copied range: then
    // every copy goes.
    std::uint64_t keptFrom = next;
    if (after > capacity && keptFrom < after - capacity)
        keptFrom = std::min<std::uint64_t>(after - capacity, end);
    const std::uint64_t dropped = keptFrom - next;
    // The index in the caller's vector of the first good copy; the caller erases from `firstOut`
    // up to it.
    outSize = firstOut + static_cast<std::size_t>(dropped);
    lost += dropped;
    next = end;
    return lost;
}

} // namespace

// At least one entry is kept, so the modulo by capacity + 1 is by two or more. The capacities must
// be declared before the arrays, whose sizes are taken from them.
SignalBuffer::SignalBuffer(std::size_t capacity, std::size_t windowCapacity)
    : m_capacity(std::max<std::size_t>(capacity, 1))
    , m_windowCapacity(std::max<std::size_t>(windowCapacity, 1))
    , m_slots(new Slot[m_capacity + 1])
    , m_windows(new WindowSlot[m_windowCapacity + 1])
{
}

void SignalBuffer::add(double value, double time, const MonitoringState* windowEnd)
{
    // Relaxed is enough, as the producer is the only one to write this count.
    const std::uint64_t n = m_written.load(std::memory_order_relaxed);
    // The slots are stored with release, so a reader that copies this
    // call's bytes also sees the count published before them (see copyRing).
    Slot& slot = m_slots[n % (m_capacity + 1)];
    slot.time.store(time, std::memory_order_release);
    slot.value.store(value, std::memory_order_release);
    // The first reading after a window end opens the next window. If that reading also closes it,
    // start and end are the same time.
    if (!m_windowOpen) {
        m_windowStart = time;
        m_windowOpen = true;
    }
    // The window and the reference are published before the reading's own count, so a reader that
    // sees the closing reading counted also finds its window and reference values.
    if (windowEnd) {
        const std::uint64_t w = m_windowsWritten.load(std::memory_order_relaxed);
        WindowSlot& window = m_windows[w % (m_windowCapacity + 1)];
        window.start.store(m_windowStart, std::memory_order_release);
        window.end.store(time, std::memory_order_release);
        window.mean.store(static_cast<double>(windowEnd->windowMean), std::memory_order_release);
        m_windowsWritten.store(w + 1, std::memory_order_release);
        m_windowOpen = false;
        publishReference(*windowEnd);
    }
    m_written.store(n + 1, std::memory_order_release);
}

void SignalBuffer::publishReference(const MonitoringState& s)
{
    const std::uint64_t sequence = m_referenceSequence.load(std::memory_order_relaxed);
    // An odd number marks the values as being changed: 4 becomes 5 here and 6 at the end. The
    // release stores that follow make a reader that picks up a new value see the odd number as
    // well.
    m_referenceSequence.store(sequence + 1, std::memory_order_relaxed);
    m_highest.store(s.highest.value, std::memory_order_release);
    m_lowest.store(s.lowest.value, std::memory_order_release);
    std::uint32_t flags = static_cast<std::uint32_t>(s.label) | WindowEndedFlag;
    if (s.highest.fromReading)
        flags |= HighestFromReadingFlag;
    if (s.lowest.fromReading)
        flags |= LowestFromReadingFlag;
    m_referenceFlags.store(flags, std::memory_order_release);
    m_standingWindows.store(s.standingWindows, std::memory_order_release);
    m_referenceSequence.store(sequence + 2, std::memory_order_release);
}

// Copies the values and starts over if the sequence number was odd or changed meanwhile, so values
// of two window ends are not mixed. The reader repeats instead of holding up the producer.
SignalReference SignalBuffer::reference() const
{
    SignalReference r;
    for (;;) {
        const std::uint64_t before = m_referenceSequence.load(std::memory_order_acquire);
        if (before % 2 != 0)
            continue;
        r.highest.value = m_highest.load(std::memory_order_acquire);
        r.lowest.value = m_lowest.load(std::memory_order_acquire);
        const std::uint32_t flags = m_referenceFlags.load(std::memory_order_acquire);
        r.standingWindows = m_standingWindows.load(std::memory_order_acquire);
        // The acquire loads above keep this second look at the number from happening before the
        // values are read.
        if (m_referenceSequence.load(std::memory_order_relaxed) != before)
            continue;
        r.windowEnded = (flags & WindowEndedFlag) != 0;
        r.highest.fromReading = (flags & HighestFromReadingFlag) != 0;
        r.lowest.fromReading = (flags & LowestFromReadingFlag) != 0;
        r.label = static_cast<Behaviour>(flags & LabelMask);
        // Before the first window end the flags hold no label, so the zero bits must not be taken
        // for one.
        if (!r.windowEnded)
            r.label = Behaviour::Recording;
        return r;
    }
}

void SignalBuffer::countFailedLine()
{
    m_failedLines.fetch_add(1, std::memory_order_relaxed);
}

// Remembers the totals instead of resetting them, because m_written also numbers the ring's
// entries and a reader's `next` depends on it. With 5,000 readings at the mark and 5,120 now, 120
// count since Connect.
void SignalBuffer::markConnect()
{
    m_readingsAtConnect.store(m_written.load(std::memory_order_acquire), std::memory_order_relaxed);
    m_failedLinesAtConnect.store(
        m_failedLines.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

std::uint64_t SignalBuffer::readingsSinceConnect() const
{
    const std::uint64_t mark = m_readingsAtConnect.load(std::memory_order_relaxed);
    const std::uint64_t written = m_written.load(std::memory_order_acquire);
    // The two loads are not one step, and a mark ahead of the count seen here would wrap the
    // unsigned difference to a huge number.
    return written > mark ? written - mark : 0;
}

std::uint64_t SignalBuffer::failedLinesSinceConnect() const
{
    const std::uint64_t mark = m_failedLinesAtConnect.load(std::memory_order_relaxed);
    const std::uint64_t failed = m_failedLines.load(std::memory_order_relaxed);
    return failed > mark ? failed - mark : 0;
}

std::uint64_t SignalBuffer::readSince(
    std::uint64_t& next, std::vector<SignalSample>& out, std::size_t limit) const
{
    const std::size_t firstOut = out.size();
    std::size_t keptFrom = firstOut;
    const std::uint64_t lost = copyRing(
        m_written, m_capacity, next, firstOut,
        [&](std::uint64_t i) {
            const Slot& slot = m_slots[i % (m_capacity + 1)];
            out.push_back({slot.time.load(std::memory_order_acquire),
                slot.value.load(std::memory_order_acquire)});
        },
        keptFrom, limit);
    // Removes only copies made by this call; what the caller already had in `out` stays.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(firstOut),
        out.begin() + static_cast<std::ptrdiff_t>(keptFrom));
    return lost;
}

// Windows are numbered apart from readings, so the caller needs a separate `next` for them.
std::uint64_t SignalBuffer::readWindowsSince(
    std::uint64_t& next, std::vector<ClosedWindow>& out) const
{
    const std::size_t firstOut = out.size();
    std::size_t keptFrom = firstOut;
    const std::uint64_t lost = copyRing(
        m_windowsWritten, m_windowCapacity, next, firstOut,
        [&](std::uint64_t i) {
            const WindowSlot& slot = m_windows[i % (m_windowCapacity + 1)];
            out.push_back({slot.start.load(std::memory_order_acquire),
                slot.end.load(std::memory_order_acquire),
                slot.mean.load(std::memory_order_acquire)});
        },
        keptFrom);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(firstOut),
        out.begin() + static_cast<std::ptrdiff_t>(keptFrom));
    return lost;
}

std::size_t SignalBuffer::memoryBytes() const
{
    // Fixed at construction, since the arrays do not grow. Where an atomic double takes 8 bytes,
    // the default 180,001 reading slots come to 2,880,016 bytes.
    return sizeof(*this) + (m_capacity + 1) * sizeof(Slot)
        + (m_windowCapacity + 1) * sizeof(WindowSlot);
}

} // namespace zelto
