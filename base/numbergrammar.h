#pragma once

#include <QByteArrayView>

namespace zelto {

// Whether a number may begin with a plus sign: the cushion may send "+5",
// while the data files never hold one.
enum class LeadingPlus { Refused, Accepted };

// The grammar of a decimal number in a device line and in the data files: an
// optional sign, digits with at most one decimal point (at least one digit),
// and an optional exponent (e or E, an optional sign, at least one digit).
// Nothing else: no white space, no "inf" or "nan", no hexadecimal form.
// Inline, as both the reading thread and the report call it for every line.
inline bool isDecimalNumber(QByteArrayView text, LeadingPlus leadingPlus)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p < end && (*p == '-' || (*p == '+' && leadingPlus == LeadingPlus::Accepted)))
        ++p;
    int digits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p < end && isDigit(*p))
            ++p;
    }
    return p == end;
}

} // namespace zelto
