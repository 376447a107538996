#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelto {

// A value's place in a JSON document: the keys and array indexes (as decimal
// text) that lead to it from the top. The top itself is the empty list.
using JsonPath = QStringList;

// A line and a column, both counted from 1; the column in characters.
struct TextPosition {
    int line = 1;
    int column = 1;
};

// A text as a JSON string literal, quotes included ("a\nb"), so that a
// message stays on one line and shows spaces at either end.
QString jsonQuoted(const QString& text);

// The line and column of a byte offset into a UTF-8 text, valid JSON or not.
// A byte order mark at the start takes no column.
TextPosition textPosition(const QByteArray& text, qsizetype offset);

// A slip in a JSON text that QJsonDocument refused, told in a person's terms:
// a comma before ] or }, a typographic quote mark outside a string, a comment,
// or a comma missing between two entries. `parserOffset` is where
// QJsonDocument stopped; a slip is told only when it comes no later, so that
// an earlier mistake of another kind keeps the parser's own words.
struct JsonSlip {
    qsizetype offset = 0;
    QString what;
};
std::optional<JsonSlip> jsonSlip(const QByteArray& text, qsizetype parserOffset);

// Where each key and value of a JSON text begins, for messages that point a
// person at the spot. QJsonDocument keeps no positions, so this walks the text
// once more. The text must be one that QJsonDocument::fromJson accepted.
//
// The walk also finds what QJsonDocument lets pass but JSON forbids, or what
// it silently drops: a key given twice in one object (QJsonDocument keeps the
// last), and a raw control character such as a line break inside a string.
class JsonPositions {
public:
    explicit JsonPositions(const QByteArray& text);

    // Byte offsets into the text; -1 when the path is not in it. An array's
    // items and the top value have no key.
    qsizetype keyOffset(const JsonPath& path) const;
    qsizetype valueOffset(const JsonPath& path) const;

    struct Flaw {
        qsizetype offset = 0;
        QString what;
    };
    // The first such flaw in the text, if any.
    const std::optional<Flaw>& flaw() const { return m_flaw; }

    // textPosition() in this text.
    TextPosition position(qsizetype offset) const;

private:
    struct Place {
        qsizetype key = -1;
        qsizetype value = -1;
    };

    qsizetype skipSpace(qsizetype i) const;
    qsizetype readValue(qsizetype i, const JsonPath& path);
    qsizetype readObject(qsizetype i, const JsonPath& path);
    qsizetype readArray(qsizetype i, const JsonPath& path);
    qsizetype readString(qsizetype i, QString* decoded);
    void noteFlaw(qsizetype offset, const QString& what);

    static QString keyOf(const JsonPath& path);

    QByteArray m_text;
    qsizetype m_start = 0; // after a byte order mark
    QHash<QString, Place> m_places;
    std::optional<Flaw> m_flaw;
};

} // namespace zelto
