#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zelto {

// One field as a row holds it: a field holding a comma, double quote, CR or
// LF enclosed in double quotes with its double quotes doubled; any other as
// it is. Fields are bytes already in the file's encoding (UTF-8).
QByteArray encodeField(QByteArrayView field);

// One row of the data files: the fields encoded, joined by commas, and CR LF
// at the end.
QByteArray encodeRow(const QList<QByteArray>& fields);

// The fields of one row without its line end, each as it was before
// encoding. Returns false when a quoted field is not closed or is followed by
// something other than a comma.
bool decodeRow(QByteArrayView row, QList<QByteArray>& fields);

} // namespace zelto
