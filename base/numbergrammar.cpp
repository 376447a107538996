/*
 * Checks in one pass whether a whole text is a decimal number, without converting it.
 */
#include "base/numbergrammar.h"

namespace zelto {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool isDecimalNumber(QByteArrayView text, LeadingPlus leadingPlus)
{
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
    // Digits before and after the point count together, so "5." and ".5" pass while "." and "-"
    // fail.
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        // An exponent needs a digit: "1e" and "1e+" fail.
        if (p == end || !isDigit(*p))
            return false;
        while (p < end && isDigit(*p))
            ++p;
    }
    // Anything left over, even a space, makes the text invalid.
    return p == end;
}

} // namespace zelto
