/*
 * Parses one recording row into a time and a label, and says what is wrong with a row it refuses.
 * parseRecordingRow first tries the plain form in place, without copying fields; a row that fails
 * one of its tests goes to slowParse, which starts again from the first byte, undoes quoting and
 * names the first fault. Both routes use fastTime and labelOf, so a plain time gives the same
 * nanoseconds either way. The reading is checked to be a number but not stored.
 */
#include "tools/report/recordingrow.h"

#include "base/csvrow.h"
#include "base/numbergrammar.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zelto::report {

namespace {

constexpr Nanos kPow10[10]
    = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// Beyond this the nanoseconds would not fit in 64 bits (the year 2255).
constexpr double LatestSecond = 9e9;

inline bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

// Plain "seconds[.fraction]" up to the next comma or the end; returns where
// it stopped, or nullptr when the field needs to be read through a double.
inline const char* fastTime(const char* p, const char* end, Nanos& time)
{
    const char* start = p;
    std::int64_t seconds = 0;
    // The loop may take an eleventh digit so that the test below can tell a number that is too
    // long; even eleven digits fit easily in 64 bits.
    while (p < end && isDigit(*p) && p - start < 11) {
        seconds = seconds * 10 + (*p - '0');
        ++p;
    }
    // Ten digits at most, and no later than LatestSecond: 9e9 seconds times 1e9 is 9e18, just
    // below the 64-bit limit of about 9.22e18.
    if (p == start || p - start > 10 || seconds > std::int64_t(LatestSecond))
        return nullptr;
    Nanos fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        int digits = 0;
        while (p < end && isDigit(*p)) {
            // Digits past the ninth are below a nanosecond and are dropped, not rounded.
            if (digits < 9) {
                fraction = fraction * 10 + (*p - '0');
                ++digits;
            }
            ++p;
        }
        // Scales the digits read to nanoseconds: .1234567 has seven, so 1234567 * 100 = 123456700.
        fraction *= kPow10[9 - digits];
    }
    if (p != end && *p != ',')
        return nullptr;
    time = seconds * NanosPerSecond + fraction;
    return p;
}

inline bool sameText(const char* begin, const char* end, const char* text, std::size_t length)
{
    return std::size_t(end - begin) == length && std::memcmp(begin, text, length) == 0;
}

// The failure text holds a comma: it can only be a whole field of a row that
// was split into fields, never the rest of a row after the second comma.
bool labelOf(const char* begin, const char* end, Label& label, bool wholeField)
{
    switch (end - begin) {
    case 7:
        if (sameText(begin, end, "sitting", 7)) {
            label = Label::Sitting;
            return true;
        }
        return false;
    case 8:
        if (sameText(begin, end, "standing", 8)) {
            label = Label::Standing;
            return true;
        }
        return false;
    case 5:
        if (sameText(begin, end, "break", 5)) {
            label = Label::Break;
            return true;
        }
        return false;
    case 12:
        if (sameText(begin, end, "Recording...", 12)) {
            label = Label::Recording;
            return true;
        }
        return false;
    default:
        if (wholeField && sameText(begin, end, FailureText, sizeof FailureText - 1)) {
            label = Label::Failure;
            return true;
        }
        return false;
    }
}

bool generalTime(const QByteArray& field, Nanos& time)
{
    const char* begin = field.constData();
    const char* end = begin + field.size();
    if (!isDecimalNumber(field, LeadingPlus::Refused))
        return false;
    // Plain decimals exactly, as the fast path reads them; others through a double.
    const char* comma = fastTime(begin, end, time);
    // Near 1.7e9 seconds neighbouring doubles lie about 238 ns apart, so the exact result is taken
    // whenever it covers the whole field.
    if (comma == end)
        return true;
    double seconds = 0;
    const auto result = std::from_chars(begin, end, seconds);
    // The range is tested before the multiplication, as llround has no defined result for a value
    // beyond 64 bits.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(seconds)
        || std::fabs(seconds) > LatestSecond)
        return false;
    time = std::llround(seconds * double(NanosPerSecond));
    return true;
}

// The tests run from coarse to fine: quoting, field count, time, reading, label. The first to fail
// sets the text, if `problem` is given, and returns. `row.time` may be set by then, so `row`
// counts only on true.
bool slowParse(const char* begin, const char* end, RecordingRow& row, QString* problem)
{
    QList<QByteArray> fields;
    if (begin == end) {
        if (problem)
            *problem = QStringLiteral("empty row");
        return false;
    }
    if (!decodeRow(QByteArrayView(begin, end), fields)) {
        if (problem)
            *problem = QStringLiteral("unreadable quoting: %1")
                           .arg(shownText(QByteArray(begin, int(end - begin))));
        return false;
    }
    if (fields.size() != 3) {
        if (problem)
            *problem
                = QStringLiteral("%1 %2 instead of 3: %3")
                      .arg(fields.size())
                      .arg(fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
                      .arg(shownText(QByteArray(begin, int(end - begin))));
        return false;
    }
    if (!generalTime(fields[0], row.time)) {
        if (problem)
            *problem = QStringLiteral("time is not a number: %1").arg(shownText(fields[0]));
        return false;
    }
    const QByteArray& reading = fields[1];
    if (!isDecimalNumber(reading, LeadingPlus::Refused)) {
        if (problem)
            *problem = QStringLiteral("reading is not a number: %1").arg(shownText(reading));
        return false;
    }
    const QByteArray& label = fields[2];
    if (!labelOf(label.constData(), label.constData() + label.size(), row.label, true)) {
        if (problem)
            *problem = QStringLiteral("unknown label: %1").arg(shownText(label));
        return false;
    }
    return true;
}

} // namespace

bool parseRecordingRow(const char* begin, const char* end, RecordingRow& row, QString* problem)
{
    // The tool's own rows: plain time, plain reading, bare label.
    const char* comma = fastTime(begin, end, row.time);
    if (comma && comma != end) {
        const char* reading = comma + 1;
        const char* readingEnd
            = static_cast<const char*>(std::memchr(reading, ',', std::size_t(end - reading)));
        // Everything after the second comma is taken as the label, so a row with a fourth field or
        // a quoted label does not match here and slowParse decides.
        if (readingEnd && isDecimalNumber(QByteArrayView(reading, readingEnd), LeadingPlus::Refused)
            && labelOf(readingEnd + 1, end, row.label, false))
            return true;
    }
    return slowParse(begin, end, row, problem);
}

QString shownText(const QByteArray& bytes)
{
    constexpr int Longest = 40;
    QString text;
    for (int i = 0; i < bytes.size() && i < Longest; ++i) {
        const char c = bytes.at(i);
        text.append(c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar('?'));
    }
    if (bytes.size() > Longest)
        text.append(QStringLiteral("..."));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace zelto::report
