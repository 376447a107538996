#pragma once

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zelto::report {

// How a row handed out by LineReader ended.
enum class RowEnd {
    LineFeed, // a complete row
    CutAtEnd, // the file ends inside this row
    TooLong,  // longer than the reader's buffer; its bytes are skipped
};

// Reads a file in large chunks and hands out its rows one by one without
// their line ends (LF, or CR LF), straight from the buffer: memory stays the
// size of one chunk whatever the file's size.
class LineReader {
public:
    static constexpr std::size_t kChunk = std::size_t{4} << 20;

    explicit LineReader(std::size_t chunk = kChunk);

    // Calls onRow(begin, end, lineNumber, RowEnd) for every row. Returns false
    // and sets `error` when the file cannot be opened or read; rows handed out
    // before a read error stay handed out. `bytesRead`, when given, grows as
    // the file is read.
    template <typename OnRow>
    bool read(const QString& path, OnRow&& onRow, QString* error,
        std::atomic<std::int64_t>* bytesRead = nullptr);

private:
    int open(const QString& path, QString* error);
    // Fills the buffer after `kept` bytes; returns bytes read, 0 at the end, -1 on error.
    long fill(int fd, std::size_t kept, QString* error);
    static void close(int fd);

    std::size_t m_chunk;
    std::unique_ptr<char[]> m_buffer;
};

template <typename OnRow>
bool LineReader::read(
    const QString& path, OnRow&& onRow, QString* error, std::atomic<std::int64_t>* bytesRead)
{
    const int fd = open(path, error);
    if (fd < 0)
        return false;
    char* const buffer = m_buffer.get();
    std::size_t kept = 0; // bytes of an unfinished row at the front of the buffer
    std::int64_t line = 0;
    bool skippingLongRow = false;
    bool ok = true;
    while (true) {
        const long got = fill(fd, kept, error);
        if (got < 0) {
            ok = false;
            break;
        }
        if (bytesRead)
            bytesRead->fetch_add(got, std::memory_order_relaxed);
        if (got == 0) {
            if (kept > 0 && !skippingLongRow) {
                const char* end = buffer + kept;
                if (end[-1] == '\r')
                    --end;
                onRow(static_cast<const char*>(buffer), end, ++line, RowEnd::CutAtEnd);
            }
            break;
        }
        const char* p = buffer;
        const char* const dataEnd = buffer + kept + std::size_t(got);
        while (true) {
            const char* feed
                = static_cast<const char*>(std::memchr(p, '\n', std::size_t(dataEnd - p)));
            if (!feed)
                break;
            if (skippingLongRow) {
                skippingLongRow = false; // its bytes end here; it was already handed out
            } else {
                const char* end = feed;
                if (end > p && end[-1] == '\r')
                    --end;
                onRow(p, end, ++line, RowEnd::LineFeed);
            }
            p = feed + 1;
        }
        kept = std::size_t(dataEnd - p);
        if (kept == m_chunk) {
            // A whole buffer without a line feed: not a row of this tool.
            if (!skippingLongRow)
                onRow(static_cast<const char*>(buffer), buffer + std::min<std::size_t>(m_chunk, 80),
                    ++line, RowEnd::TooLong);
            skippingLongRow = true;
            kept = 0;
        } else if (kept > 0 && p != buffer) {
            std::memmove(buffer, p, kept);
        }
    }
    close(fd);
    return ok;
}

} // namespace zelto::report
