#include "sensor/lineparser.h"

#include "base/clocalenumber.h"
#include "base/numbergrammar.h"

#include <QChar>

#include <charconv>
#include <cmath>
#include <string>

namespace zelto {

namespace {

// Decodes one UTF-8 sequence at p (p < end) into its code point and advances p.
// Accepts only well-formed sequences: no overlong forms, no surrogates,
// nothing above U+10FFFF, no stray continuation bytes, nothing cut short.
bool decodeUtf8(const unsigned char*& p, const unsigned char* end, char32_t& cp)
{
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
        cp = b0;
        ++p;
        return true;
    }
    int length;
    unsigned char lo = 0x80; // allowed range of the second byte
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return false;
    }
    if (end - p < length)
        return false;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = p[i];
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF))
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    p += length;
    return true;
}

// The C library's reading of a number that std::from_chars did not take
// (one beyond the double's range, or one so small that it underflows). Readings
// are always finite: a number beyond the range is a failed line, while one that
// underflows to zero or a subnormal is a reading.
std::optional<double> convertWithCLibrary(const char* text, qsizetype length)
{
    // strtod needs a terminated copy; typical readings fit on the stack.
    char small[64];
    std::string large;
    char* terminated = small;
    if (length < qsizetype(sizeof small)) {
        std::memcpy(small, text, size_t(length));
        small[length] = '\0';
    } else {
        large.assign(text, size_t(length));
        terminated = large.data();
    }
    char* parsedEnd = nullptr;
    // Readings always use a point, whatever the participant's locale.
    const double value = strtodInCLocale(terminated, &parsedEnd);
    if (parsedEnd != terminated + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseDeviceLine(QByteArrayView line)
{
    if (line.size() < 2)
        return std::nullopt;
    const auto* const begin = reinterpret_cast<const unsigned char*>(line.data());
    const auto* const end = begin + line.size() - 2;

    // One pass validates the UTF-8 and finds the text between the leading and
    // the trailing white space.
    const unsigned char* textBegin = nullptr;
    const unsigned char* textEnd = nullptr;
    for (const unsigned char* p = begin; p < end;) {
        const unsigned char* const start = p;
        char32_t cp;
        if (!decodeUtf8(p, end, cp))
            return std::nullopt;
        if (!QChar::isSpace(cp)) {
            if (!textBegin)
                textBegin = start;
            textEnd = p;
        }
    }
    if (!textBegin)
        return std::nullopt;

    const char* const text = reinterpret_cast<const char*>(textBegin);
    const qsizetype length = textEnd - textBegin;
    if (!isDecimalNumber(QByteArrayView(text, length), LeadingPlus::Accepted))
        return std::nullopt;

    // std::from_chars reads the usual reading quickly and needs no
    // terminated copy; it takes no plus sign.
    const char* const first = *text == '+' ? text + 1 : text;
    double value = 0;
    const auto [parsedTo, status] = std::from_chars(first, text + length, value);
    if (status != std::errc() || parsedTo != text + length)
        return convertWithCLibrary(text, length);
    return value;
}

} // namespace zelto
