// The decimal form of any double reads back as the same double, bit for bit
// (-0.0 included), through the C library and through the device-line parser;
// and no string with one digit fewer would read back as it.
#include "base/decimalform.h"
#include "sensor/lineparser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The significant digits of a decimal form ("-0.00123" has 3, "1.5e+16" 2,
// "1000.0" 1).
int significantDigits(const QByteArray& text)
{
    QByteArray mantissa = text;
    if (const qsizetype e = mantissa.indexOf('e'); e >= 0)
        mantissa.truncate(e);
    QByteArray digits;
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9')
            digits.append(c);
    }
    while (digits.startsWith('0'))
        digits.remove(0, 1);
    while (digits.endsWith('0'))
        digits.chop(1);
    return std::max<int>(1, int(digits.size()));
}

// Whether some decimal with `digits` significant digits reads back as `v`:
// the candidates nearest below and above are the rounded one and its two
// neighbours in the last digit.
bool shorterRoundTrips(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    char* e = std::strchr(buf, 'e');
    std::string mantissa(buf, e);
    const int exponent = std::atoi(e + 1);
    const bool negative = mantissa[0] == '-';
    std::string ds;
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9')
            ds += c;
    }
    const long long m = std::stoll(ds);
    for (const long long candidate : {m - 1, m, m + 1}) {
        if (candidate <= 0)
            continue;
        const std::string text = (negative ? "-" : "") + std::to_string(candidate) + "e"
            + std::to_string(exponent - (digits - 1));
        if (sameBits(std::strtod(text.c_str(), nullptr), v))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    const QByteArray text = zelto::decimalForm(v);
    if (!std::isfinite(v))
        return 0;
    if (!sameBits(std::strtod(text.constData(), nullptr), v))
        std::abort();
    const auto parsed = zelto::parseDeviceLine(text + "\r\n");
    if (!parsed || !sameBits(*parsed, v))
        std::abort();
    const int digits = significantDigits(text);
    if (digits > 1 && shorterRoundTrips(v, digits - 1))
        std::abort();
    return 0;
}
