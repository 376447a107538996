#pragma once

#include "tools/report/reportsystem.h"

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

// The problem of a row of the questionnaire file or the prompt log that did
// not end in a line feed.
inline QString unfinishedRowProblem(RowEnd how)
{
    return how == RowEnd::CutAtEnd ? QStringLiteral("row cut short at the end of the file")
                                   : QStringLiteral("row too long");
}

// Reads a file in large chunks, straight into one buffer: memory stays the
// size of one chunk whatever the file's size.
class LineReader {
public:
    static constexpr std::size_t Chunk = std::size_t{4} << 20;
    // Readable bytes after the data, so parsers may load eight at a time.
    static constexpr std::size_t Slack = 16;

    explicit LineReader(std::size_t chunk = Chunk);

    // Hands out the file as blocks of whole rows: onBlock(begin, end, firstLine)
    // gets bytes that end just after a line feed and returns how many rows it
    // found in them. Rows that are not whole (cut at the end of the file,
    // longer than the buffer) go to onRow(begin, end, line, RowEnd) without
    // their line end. Returns false and sets `error` when the file cannot be
    // opened or read; what was handed out before a read error stays handed
    // out. `bytesRead`, when given, grows as the file is read.
    template <typename OnBlock, typename OnRow>
    bool readBlocks(const QString& path, OnBlock&& onBlock, OnRow&& onRow, QString* error,
        std::atomic<std::int64_t>* bytesRead = nullptr);

    // The same, row by row: onRow(begin, end, line, RowEnd) for every row,
    // without its line end (LF, or CR LF).
    template <typename OnRow>
    bool read(const QString& path, OnRow&& onRow, QString* error,
        std::atomic<std::int64_t>* bytesRead = nullptr);

private:
    // The last line feed in [begin, end), or null. A row is short, so it is
    // found a few bytes from the end.
    static const char* lastLineFeed(const char* begin, const char* end)
    {
        for (const char* p = end; p != begin;) {
            if (*--p == '\n')
                return p;
        }
        return nullptr;
    }

    std::size_t m_chunk;
    std::unique_ptr<char[]> m_buffer;
};

template <typename OnBlock, typename OnRow>
bool LineReader::readBlocks(const QString& path, OnBlock&& onBlock, OnRow&& onRow, QString* error,
    std::atomic<std::int64_t>* bytesRead)
{
    const reportsystem::FileHandle file = reportsystem::openToRead(path, error);
    if (file == reportsystem::NoFile)
        return false;
    char* const buffer = m_buffer.get();
    std::size_t kept = 0; // bytes of an unfinished row at the front of the buffer
    std::int64_t line = 0;
    bool skippingLongRow = false;
    bool ok = true;
    while (true) {
        // The buffer is filled after the `kept` bytes of an unfinished row.
        const std::int64_t got
            = reportsystem::readInto(file, m_buffer.get() + kept, m_chunk - kept, error);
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
        if (skippingLongRow) {
            const char* feed
                = static_cast<const char*>(std::memchr(p, '\n', std::size_t(dataEnd - p)));
            if (feed) {
                skippingLongRow = false; // its bytes end here; it was already handed out
                p = feed + 1;
            } else {
                p = dataEnd;
            }
        }
        const char* lastFeed = lastLineFeed(p, dataEnd);
        if (lastFeed) {
            line += onBlock(p, lastFeed + 1, line + 1);
            p = lastFeed + 1;
        }
        kept = std::size_t(dataEnd - p);
        if (kept == m_chunk) {
            // A whole buffer without a line feed: not a row of this tool.
            onRow(static_cast<const char*>(buffer), buffer + std::min<std::size_t>(m_chunk, 80),
                ++line, RowEnd::TooLong);
            skippingLongRow = true;
            kept = 0;
        } else if (kept > 0 && p != buffer) {
            std::memmove(buffer, p, kept);
        }
    }
    reportsystem::close(file);
    return ok;
}

template <typename OnRow>
bool LineReader::read(
    const QString& path, OnRow&& onRow, QString* error, std::atomic<std::int64_t>* bytesRead)
{
    return readBlocks(
        path,
        [&onRow](const char* p, const char* end, std::int64_t firstLine) {
            std::int64_t line = firstLine;
            while (p < end) {
                const char* feed
                    = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
                const char* rowEnd = feed;
                if (rowEnd > p && rowEnd[-1] == '\r')
                    --rowEnd;
                onRow(p, rowEnd, line++, RowEnd::LineFeed);
                p = feed + 1;
            }
            return line - firstLine;
        },
        onRow, error, bytesRead);
}

} // namespace zelto::report
