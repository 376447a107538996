/*
 * Produces cushion readings, either synthetic or replayed from a recording, and turns a reading
 * into the bytes of a device line. Both sources hand out one reading per call to next() and
 * advance their own position. The synthetic one steps through a repeating schedule and adds seeded
 * noise, while the replay walks a vector such as parseRecording() yields from a file's bytes.
 * Parsing is all or nothing: one bad row rejects the recording.
 */
#include "tools/sim/cushionpattern.h"

#include "base/decimalform.h"

#include <QFile>

#include <charconv>
#include <cmath>

namespace zelto::sim {

QByteArray deviceLineOf(double reading)
{
    QByteArray line;
    if (std::isinf(reading))
        line = reading < 0 ? QByteArrayLiteral("-1e999") : QByteArrayLiteral("1e999");
    else
        line = decimalForm(reading);
    line.append("\r\n");
    return line;
}

Posture CushionPattern::postureAt(std::int64_t index)
{
    // The remainder keeps the sign of the index, so a negative one needs a cycle added: -1 becomes
    // the last reading of the long stand. Index 10 * Window is not below the first phase's length,
    // leaves 0 and so opens the first stand.
    std::int64_t position = index % cycleLength();
    if (position < 0)
        position += cycleLength();
    for (const PatternPhase& phase : Schedule) {
        const std::int64_t length = std::int64_t{phase.windows} * Window;
        if (position < length)
            return phase.posture;
        position -= length;
    }
    // position starts below the sum of the phase lengths, so the loop has already returned; this
    // only gives the function a value on every path.
    return Schedule.back().posture;
}

CushionPattern::CushionPattern(std::uint64_t seed)
    : m_random(seed)
{
}

std::optional<double> CushionPattern::next()
{
    const double level = postureAt(m_index++) == Posture::Sitting ? SittingLevel : StandingLevel;
    // Built from the raw bits rather than std::uniform_real_distribution, whose
    // results differ between standard libraries: a seed means the same readings
    // everywhere.
    const double unit = static_cast<double>(m_random() >> 11) * 0x1.0p-53; // [0, 1)
    // A unit of 0.25 while sitting gives 300000 - 0.5 * 5000 = 297500.
    const double reading = level + (2 * unit - 1) * Noise;
    return std::round(reading * 100) / 100;
}

ReplaySource::ReplaySource(std::vector<double> readings, bool loop)
    : m_readings(std::move(readings))
    , m_loop(loop)
{
}

std::optional<double> ReplaySource::next()
{
    if (m_next == m_readings.size()) {
        // An empty recording ends even when looping, since it has no first reading to go back to.
        if (!m_loop || m_readings.empty())
            return std::nullopt;
        m_next = 0;
    }
    return m_readings[m_next++];
}

std::optional<std::vector<double>> ReplaySource::readRecording(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before a failure, so without this check part of a file would
    // pass for a short recording.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString why;
    auto readings = parseRecording(bytes, &why);
    if (!readings && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return readings;
}

std::optional<std::vector<double>> ReplaySource::parseRecording(
    const QByteArray& bytes, QString* error)
{
    std::vector<double> readings;
    qsizetype start = 0;
    int row = 0;
    while (start < bytes.size()) {
        // Blank lines count too, so the row in a message is the line number in the file.
        ++row;
        qsizetype end = bytes.indexOf('\n', start);
        const bool lastWithoutEnd = end < 0;
        if (lastWithoutEnd)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;

        const qsizetype firstComma = line.indexOf(',');
        // In "12.5,301234.56,sit" the commas are at 4 and 14, so the field is the nine characters
        // from 5.
        const qsizetype secondComma = firstComma < 0 ? -1 : line.indexOf(',', firstComma + 1);
        if (lastWithoutEnd && secondComma < 0) {
            // A program that was ended mid-row leaves a last row cut short; its
            // reading is whole only if the comma after it made it to the file.
            break;
        }
        if (firstComma < 0) {
            if (error)
                *error = QStringLiteral("row %1 has no reading (expected time,reading,label)")
                             .arg(row);
            return std::nullopt;
        }
        const qsizetype fieldEnd = secondComma < 0 ? line.size() : secondComma;
        const QByteArrayView field
            = line.sliced(firstComma + 1, fieldEnd - firstComma - 1).trimmed();

        // The reading column holds what the recording wrote: the decimal form
        // of a double, including nan, inf and -inf.
        double value = 0;
        const char* first = field.data();
        const char* last = field.data() + field.size();
        // from_chars takes no leading plus, so one is skipped; "+-5" keeps its plus and is
        // refused.
        if (!field.isEmpty() && *first == '+' && field.size() > 1 && first[1] != '-')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // Stopping short of last means trailing text, as in "12abc"; ec also refuses values beyond
        // a double's range, such as 1e999.
        if (field.isEmpty() || ec != std::errc() || ptr != last) {
            if (error)
                *error = QStringLiteral("row %1: the reading \"%2\" is not a number")
                             .arg(row)
                             .arg(QString::fromUtf8(field));
            return std::nullopt;
        }
        readings.push_back(value);
    }
    return readings;
}

} // namespace zelto::sim
