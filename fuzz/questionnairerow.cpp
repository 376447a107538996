// A questionnaire row with any typed text (quotes, commas, line ends, text
// that is not valid UTF-16) decodes back, as the data file's reader reads it,
// to one quoted field that holds exactly the joined answers.
#include "questionnaire/saveanswers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// One row as a reader of the data files reads it: fields separated by
// commas, double-quoted fields with doubled quotes, CR LF after the last.
// Returns false when the bytes are not exactly one such row.
bool decodeRow(const QByteArray& row, QList<QByteArray>* fields)
{
    qsizetype i = 0;
    QByteArray field;
    for (;;) {
        field.clear();
        if (i < row.size() && row[i] == '"') {
            ++i;
            for (;;) {
                if (i >= row.size())
                    return false;
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        field.append('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(row[i++]);
            }
        } else {
            while (i < row.size() && row[i] != ',' && row[i] != '\r' && row[i] != '\n'
                && row[i] != '"')
                field.append(row[i++]);
        }
        fields->append(field);
        if (i < row.size() && row[i] == ',') {
            ++i;
            continue;
        }
        return row.mid(i) == "\r\n";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Three typed texts as UTF-16 code units, lone surrogates included,
    // separated by the code unit 0xFFFF; the first byte is the slider.
    if (size < 1)
        return 0;
    const int slider = int(data[0]) - 128;
    QList<QString> texts{QString(), QString(), QString()};
    int which = 0;
    for (std::size_t at = 1; at + 1 < size; at += 2) {
        char16_t unit;
        std::memcpy(&unit, data + at, sizeof unit);
        if (unit == 0xFFFF && which < 2)
            ++which;
        else
            texts[which].append(QChar(unit));
    }
    const zelto::BreakTimes times{texts[1], texts[2]};
    const QString entryTime = QStringLiteral("2024-05-14_10:33:05");
    const QByteArray row = zelto::questionnaireRow(
        QStringLiteral("Break"), QStringLiteral("Q_Energy"), slider, texts[0], times, entryTime);
    const QByteArray expected = QStringList{QStringLiteral("Break"), QStringLiteral("Q_Energy"),
        QString::number(slider), texts[0], times.start, times.end, entryTime}
                                    .join(QLatin1Char(','))
                                    .toUtf8();
    QList<QByteArray> fields;
    if (!decodeRow(row, &fields) || fields.size() != 1 || fields[0] != expected)
        std::abort();
    // One quoted field: a reader that splits at commas outside quotes sees one value.
    if (!row.startsWith('"'))
        std::abort();
    return 0;
}
