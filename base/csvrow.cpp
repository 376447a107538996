#include "base/csvrow.h"

namespace zelto {

namespace {

bool needsQuotes(const QByteArray& field)
{
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

} // namespace

QByteArray encodeRow(const QList<QByteArray>& fields)
{
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row.append(',');
        const QByteArray& field = fields.at(i);
        if (needsQuotes(field)) {
            row.append('"');
            row.append(QByteArray(field).replace('"', "\"\""));
            row.append('"');
        } else {
            row.append(field);
        }
    }
    row.append("\r\n");
    return row;
}

} // namespace zelto
