#pragma once

#include <QByteArray>
#include <QList>

namespace zelto {

// One row of the data files: fields joined by commas, a field holding a comma,
// double quote, CR or LF enclosed in double quotes with its double quotes
// doubled, and CR LF at the end. Fields are bytes already in the file's
// encoding (UTF-8).
QByteArray encodeRow(const QList<QByteArray>& fields);

} // namespace zelto
