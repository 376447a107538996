#pragma once

#include "tools/report/recordingrow.h"

#include <cstdint>
#include <cstring>

namespace zelto::report {

namespace plainrow {

inline bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Whether eight bytes are all ASCII digits.
inline bool eightDigits(std::uint64_t v)
{
    return ((v & 0xF0F0F0F0F0F0F0F0ull)
               | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4))
        == 0x3333333333333333ull;
}

// The value of eight ASCII digits, the first one most significant.
inline std::uint64_t eightDigitValue(std::uint64_t v)
{
    v = (v & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
    v = (v & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
    return (v & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32;
}

// How many of eight bytes, from the first, are ASCII digits.
inline int leadingDigits(std::uint64_t v)
{
    const std::uint64_t highNibbles = (v & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
    // A carry out of a byte above 0xF9 can only reach bytes after a non-digit.
    const std::uint64_t overNine
        = ((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull;
    const std::uint64_t nonDigits = highNibbles | overNine;
    return nonDigits == 0 ? 8 : __builtin_ctzll(nonDigits) / 8;
}

inline std::uint64_t load8(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline constexpr std::int64_t kPow10[10]
    = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// Latest second that still fits in 64 bits of nanoseconds (the year 2255).
inline constexpr std::int64_t LatestSecond = 9'000'000'000;

} // namespace plainrow

// The row as the tool writes it, "1709626442.1234567,523412.0,sitting" and
// CR LF (or LF), read in one pass over the bytes. `end` is where the bytes
// end; at least 16 readable bytes must follow it. Returns where the next row
// begins, or nullptr for anything else (parseRecordingRow reads those).
inline const char* parsePlainRow(const char* p, const char* end, RecordingRow& row)
{
    using namespace plainrow;
    // Time: whole seconds, then a fraction of which nine digits are kept.
    std::int64_t seconds = 0;
    const char* start = p;
    if (end - p >= 8 && eightDigits(load8(p))) {
        seconds = std::int64_t(eightDigitValue(load8(p)));
        p += 8;
    }
    while (p < end && isDigit(*p) && p - start < 11)
        seconds = seconds * 10 + (*p++ - '0');
    if (p == start || p - start > 10 || seconds > LatestSecond)
        return nullptr;
    std::int64_t fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        const char* digits = p;
        // The fraction's length varies from row to row; eight bytes at once
        // spare the branch that would guess it.
        const int run = leadingDigits(load8(p));
        if (run > 0 && run < 8 && p + run < end) {
            fraction = std::int64_t(eightDigitValue(load8(p) << (8 * (8 - run))));
            p += run;
        } else {
            while (p < end && isDigit(*p)) {
                if (p - digits < 9)
                    fraction = fraction * 10 + (*p - '0');
                ++p;
            }
        }
        const std::ptrdiff_t kept = p - digits < 9 ? p - digits : 9;
        fraction *= kPow10[9 - kept];
    }
    if (p == end || *p != ',')
        return nullptr;
    row.time = seconds * NanosPerSecond + fraction;
    ++p;

    // Reading: optional minus, digits, optional fraction.
    if (p < end && *p == '-')
        ++p;
    const char* reading = p;
    while (p < end && isDigit(*p))
        ++p;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    if (p == end || *p != ',' || p == reading || (p - reading == 1 && *reading == '.'))
        return nullptr;
    ++p;

    // Label, then the line end.
    const std::ptrdiff_t left = end - p;
    switch (*p) {
    case 's':
        if (left >= 8 && std::memcmp(p, "sitting", 7) == 0) {
            row.label = Label::Sitting;
            p += 7;
        } else if (left >= 9 && std::memcmp(p, "standing", 8) == 0) {
            row.label = Label::Standing;
            p += 8;
        } else {
            return nullptr;
        }
        break;
    case 'b':
        if (left >= 6 && std::memcmp(p, "break", 5) == 0) {
            row.label = Label::Break;
            p += 5;
            break;
        }
        return nullptr;
    case 'R':
        if (left >= 13 && std::memcmp(p, "Recording...", 12) == 0) {
            row.label = Label::Recording;
            p += 12;
            break;
        }
        return nullptr;
    default:
        return nullptr;
    }
    if (*p == '\r' && p + 1 < end && p[1] == '\n')
        return p + 2;
    if (*p == '\n')
        return p + 1;
    return nullptr;
}

} // namespace zelto::report
