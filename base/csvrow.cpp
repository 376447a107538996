/*
 * Encodes fields into comma-separated rows and splits such rows again. encodeField() and
 * encodeRow() share appendField(), so a field is quoted by the same rule alone or in a row.
 * decodeRow() undoes this for one row, whose line end the caller must have removed, as it would
 * otherwise be read as field content.
 */
#include "base/csvrow.h"

namespace zelto {

namespace {

bool needsQuotes(QByteArrayView field)
{
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

void appendField(QByteArray& row, QByteArrayView field)
{
    if (!needsQuotes(field)) {
        row.append(field);
        return;
    }
    row.append('"');
    for (const char c : field) {
        // The field a"b becomes "a""b".
        if (c == '"')
            row.append('"');
        row.append(c);
    }
    row.append('"');
}

} // namespace

QByteArray encodeField(QByteArrayView field)
{
    QByteArray encoded;
    appendField(encoded, field);
    return encoded;
}

QByteArray encodeRow(const QList<QByteArray>& fields)
{
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row.append(',');
        appendField(row, fields.at(i));
    }
    row.append("\r\n");
    return row;
}

bool decodeRow(QByteArrayView row, QList<QByteArray>& fields)
{
    fields.clear();
    const char* p = row.data();
    const char* const end = p + row.size();
    while (true) {
        QByteArray field;
        if (p < end && *p == '"') {
            ++p;
            while (true) {
                if (p == end)
                    return false; // quote never closed
                if (*p == '"') {
                    if (p + 1 < end && p[1] == '"') {
                        field.append('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field.append(*p++);
            }
            // After a closing quote, the row must end or a comma must follow. On failure, fields
            // keeps those decoded so far.
            if (p < end && *p != ',')
                return false;
        } else {
            const char* start = p;
            while (p < end && *p != ',')
                ++p;
            field = QByteArray(start, p - start);
        }
        fields.append(field);
        // A comma at the end leads to one more pass, so "a," gives "a" and an empty field; an
        // empty row gives one empty field.
        if (p == end)
            return true;
        ++p; // the comma
    }
}

} // namespace zelto
