#include "base/decimalform.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zelto {

namespace {

// The longest decimal form: a sign, "0.0000" and 17 digits, or a sign, 17
// digits with their point and "e-308".
constexpr int MaxDecimalFormBytes = 32;

// Writes the decimal form of `value` to `out` and returns its length.
int writeDecimalForm(char* out, double value)
{
    const auto put = [](char* to, const char* text) {
        const int n = int(std::strlen(text));
        std::memcpy(to, text, size_t(n));
        return n;
    };
    if (std::isnan(value))
        return put(out, "nan");
    if (std::isinf(value))
        return put(out, value < 0 ? "-inf" : "inf");

    // Shortest round-trip digits in scientific form, e.g. "-5.23412e+05".
    char sci[MaxDecimalFormBytes];
    const char* const sciEnd
        = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int digitCount = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            digits[digitCount++] = *p;
    }
    const bool negativeExponent = p[1] == '-';
    int magnitude = 0;
    for (const char* q = p + 2; q < sciEnd; ++q)
        magnitude = magnitude * 10 + (*q - '0');
    const int exponent = negativeExponent ? -magnitude : magnitude;

    char* o = out;
    if (negative)
        *o++ = '-';
    const auto append = [&o](const char* from, int count) {
        std::memcpy(o, from, size_t(count));
        o += count;
    };
    const auto repeat = [&o](char c, int count) {
        std::memset(o, c, size_t(count));
        o += count;
    };
    if (exponent >= -4 && exponent <= 15) {
        const int pointAt = exponent + 1; // digits before the decimal point
        if (pointAt <= 0) {
            append("0.", 2);
            repeat('0', -pointAt);
            append(digits, digitCount);
        } else if (pointAt >= digitCount) {
            append(digits, digitCount);
            repeat('0', pointAt - digitCount);
            append(".0", 2);
        } else {
            append(digits, pointAt);
            *o++ = '.';
            append(digits + pointAt, digitCount - pointAt);
        }
    } else {
        *o++ = digits[0];
        if (digitCount > 1) {
            *o++ = '.';
            append(digits + 1, digitCount - 1);
        }
        *o++ = 'e';
        *o++ = negativeExponent ? '-' : '+';
        if (magnitude < 10)
            *o++ = '0';
        o = std::to_chars(o, out + MaxDecimalFormBytes, magnitude).ptr;
    }
    return int(o - out);
}

} // namespace

QByteArray decimalForm(double value)
{
    char text[MaxDecimalFormBytes];
    return QByteArray(text, writeDecimalForm(text, value));
}

void appendDecimalForm(QByteArray& out, double value)
{
    char text[MaxDecimalFormBytes];
    out.append(text, writeDecimalForm(text, value));
}

} // namespace zelto
