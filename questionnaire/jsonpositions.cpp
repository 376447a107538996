/*
 * Walks the raw bytes of a JSON text in two separate ways. findSlip tracks which token may come
 * next and serves text that the parser refused. JsonPositions descends recursively through
 * accepted text: its constructor makes the whole walk once, filling m_places and m_flaw, and the
 * public lookups only read them. Each read function takes the offset of its first byte and returns
 * the offset just behind what it read. Offsets count bytes from the start of the text, a byte
 * order mark included.
 */
#include "questionnaire/jsonpositions.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace zelto {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The typographic quote mark (“ ” ‘ ’) that begins at `i`, if one does.
QString typographicQuoteAt(const QByteArray& text, qsizetype i)
{
    // Each of these marks takes three bytes in UTF-8: “ is E2 80 9C. The size check comes first,
    // so that all three can be read.
    if (i + 2 >= text.size() || text[i] != '\xE2' || text[i + 1] != '\x80')
        return {};
    const char last = text[i + 2];
    if (last != '\x98' && last != '\x99' && last != '\x9C' && last != '\x9D')
        return {};
    return QString::fromUtf8(text.constData() + i, 3);
}

bool isWordByte(char c)
{
    // Wide enough for a number such as -1.5e+3 and for the three words. A misspelt word such as
    // True passes as one value too; jsonSlip's comparison with the parser's offset deals with
    // slips found behind it.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+'
        || c == '-' || c == '.';
}

// Walks the text as JSON's grammar of brackets, commas and colons runs, and
// finds the first slip it knows; anything else unexpected ends the walk
// without one.
std::optional<JsonSlip> findSlip(const QByteArray& text)
{
    enum class Expect { Value, Key, Colon, AfterValue, End };
    Expect expect = Expect::Value;
    std::vector<char> open;
    qsizetype comma = -1; // the comma just read, if the last token was one
    bool opened = false;  // whether the last token was { or [
    // A value at the top leaves only the end to expect; one inside a bracket may be followed by a
    // comma or the closing bracket.
    auto valueDone = [&] { expect = open.empty() ? Expect::End : Expect::AfterValue; };
    auto missingComma = [](qsizetype at) {
        return JsonSlip{
            at, QCoreApplication::translate("StudyCheck", "a comma is missing before this entry")};
    };
    qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*'))
            return JsonSlip{i, QCoreApplication::translate("StudyCheck", "JSON has no comments")};
        if (const QString quote = typographicQuoteAt(text, i); !quote.isEmpty()) {
            return JsonSlip{i,
                QCoreApplication::translate("StudyCheck",
                    "%1 is not a JSON quote mark: use \" (a word processor may have changed it)")
                    .arg(quote)};
        }
        // Both flags speak of the previous token only. White space went back to the loop's start
        // above and so leaves them alone; any token clears them here.
        const qsizetype commaBefore = std::exchange(comma, -1);
        const bool justOpened = std::exchange(opened, false);
        if (c == '"') {
            if (expect == Expect::AfterValue)
                return missingComma(i);
            if (expect != Expect::Value && expect != Expect::Key)
                return std::nullopt;
            qsizetype j = i + 1;
            // A backslash takes the next byte with it, so \" does not end the string. As the last
            // byte of the text it carries j beyond the size, hence >= below.
            while (j < text.size() && text[j] != '"')
                j += text[j] == '\\' ? 2 : 1;
            if (j >= text.size())
                return std::nullopt;
            if (expect == Expect::Key)
                expect = Expect::Colon;
            else
                valueDone();
            i = j + 1;
        } else if (c == '{' || c == '[') {
            if (expect == Expect::AfterValue)
                return missingComma(i);
            if (expect != Expect::Value)
                return std::nullopt;
            open.push_back(c);
            opened = true;
            expect = c == '{' ? Expect::Key : Expect::Value;
            ++i;
        } else if (c == '}' || c == ']') {
            if (open.empty() || open.back() != (c == '}' ? '{' : '['))
                return std::nullopt;
            // The slip is placed at the comma, not at the bracket: in [1, ] it is offset 2, though
            // the walk notices it at offset 4.
            if (commaBefore >= 0) {
                return JsonSlip{commaBefore,
                    QCoreApplication::translate(
                        "StudyCheck", "a comma before ] or } is not allowed")};
            }
            // Right behind { or [ a key or value is expected, yet {} and [] are valid; justOpened
            // lets them through. In {"a":} it is false, and the walk ends.
            if (expect != Expect::AfterValue && !justOpened)
                return std::nullopt;
            open.pop_back();
            // The closed object or array is itself a finished value of the bracket around it, so
            // this must follow the pop.
            valueDone();
            ++i;
        } else if (c == ',') {
            if (expect != Expect::AfterValue)
                return std::nullopt;
            // AfterValue is only ever set while a bracket is open, so back() has an element to
            // return.
            expect = open.back() == '{' ? Expect::Key : Expect::Value;
            comma = i;
            ++i;
        } else if (c == ':') {
            if (expect != Expect::Colon)
                return std::nullopt;
            expect = Expect::Value;
            ++i;
        } else if (isWordByte(c)) {
            // A number, true, false or null.
            if (expect == Expect::AfterValue)
                return missingComma(i);
            if (expect != Expect::Value)
                return std::nullopt;
            while (i < text.size() && isWordByte(text[i]))
                ++i;
            valueDone();
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<JsonSlip> jsonSlip(const QByteArray& text, qsizetype parserOffset)
{
    std::optional<JsonSlip> slip = findSlip(text);
    if (slip && slip->offset > parserOffset)
        return std::nullopt;
    return slip;
}

QString jsonQuoted(const QString& text)
{
    // The text goes through a one-item array because a JSON document is written from an array or
    // object; cutting the first and last byte turns ["a"] into "a".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

TextPosition textPosition(const QByteArray& text, qsizetype offset)
{
    TextPosition at;
    const qsizetype end = std::min(offset, text.size());
    for (qsizetype i = text.startsWith("\xEF\xBB\xBF") ? 3 : 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes belong to the character their lead byte began.
            ++at.column;
        }
    }
    return at;
}

JsonPositions::JsonPositions(const QByteArray& text)
    : m_text(text)
{
    if (m_text.startsWith("\xEF\xBB\xBF"))
        m_start = 3;
    readValue(skipSpace(m_start), {});
}

QString JsonPositions::keyOf(const JsonPath& path)
{
    // A separator that a key may hold too would make two paths one; the
    // segment lengths keep them apart.
    QString key;
    // The path a, b becomes 1:a1:b, while the single key a1:b becomes 4:a1:b. The top's empty path
    // gives an empty key.
    for (const QString& segment : path)
        key += QString::number(segment.size()) + u':' + segment;
    return key;
}

qsizetype JsonPositions::keyOffset(const JsonPath& path) const
{
    // An unknown path yields a default Place, whose offsets are both -1, and adds nothing to the
    // table.
    return m_places.value(keyOf(path)).key;
}

qsizetype JsonPositions::valueOffset(const JsonPath& path) const
{
    return m_places.value(keyOf(path)).value;
}

TextPosition JsonPositions::position(qsizetype offset) const
{
    return textPosition(m_text, offset);
}

void JsonPositions::noteFlaw(qsizetype offset, const QString& what)
{
    // Flaws are not noted in text order: a repeated key is noted at its opening quote only after
    // readString has passed the characters behind it. The smallest offset therefore wins.
    if (!m_flaw || offset < m_flaw->offset)
        m_flaw = Flaw{offset, what};
}

qsizetype JsonPositions::skipSpace(qsizetype i) const
{
    while (i < m_text.size() && isSpace(m_text[i]))
        ++i;
    return i;
}

qsizetype JsonPositions::readValue(qsizetype i, const JsonPath& path)
{
    if (i >= m_text.size())
        return i;
    m_places[keyOf(path)].value = i;
    switch (m_text[i]) {
    case '{':
        return readObject(i, path);
    case '[':
        return readArray(i, path);
    case '"':
        return readString(i, nullptr);
    default: {
        // A number, true, false or null: up to the next delimiter, and at
        // least one byte, so that the walk ends on any text.
        const qsizetype start = i;
        while (i < m_text.size() && !isSpace(m_text[i]) && m_text[i] != ',' && m_text[i] != '}'
            && m_text[i] != ']')
            ++i;
        return std::max(i, start + 1);
    }
    }
}

qsizetype JsonPositions::readObject(qsizetype i, const JsonPath& path)
{
    QSet<QString> keys;
    i = skipSpace(i + 1);
    while (i < m_text.size() && m_text[i] != '}') {
        if (m_text[i] != '"')
            return m_text.size(); // not reached for text that QJsonDocument accepted
        const qsizetype keyStart = i;
        QString key;
        i = readString(i, &key);
        if (keys.contains(key))
            noteFlaw(keyStart,
                QCoreApplication::translate("StudyCheck", "the key %1 appears twice in this object")
                    .arg(jsonQuoted(key)));
        keys.insert(key);
        JsonPath child = path;
        child.append(key);
        // Of a key given twice QJsonDocument keeps the last value, so its place
        // is the last one's too.
        m_places[keyOf(child)].key = keyStart;
        i = skipSpace(i);
        if (i < m_text.size() && m_text[i] == ':')
            i = skipSpace(i + 1);
        i = readValue(i, child);
        i = skipSpace(i);
        if (i < m_text.size() && m_text[i] == ',')
            i = skipSpace(i + 1);
    }
    // When the text ends before the bracket, this lies beyond its size; the callers compare with
    // the size before they read a byte.
    return i + 1;
}

qsizetype JsonPositions::readArray(qsizetype i, const JsonPath& path)
{
    int index = 0;
    i = skipSpace(i + 1);
    while (i < m_text.size() && m_text[i] != ']') {
        JsonPath child = path;
        child.append(QString::number(index++));
        i = skipSpace(readValue(i, child));
        if (i < m_text.size() && m_text[i] == ',')
            i = skipSpace(i + 1);
    }
    return i + 1;
}

qsizetype JsonPositions::readString(qsizetype i, QString* decoded)
{
    // Plain bytes are gathered in runs and decoded a run at a time, so a character of several
    // bytes is never split. For a\nb the run a is flushed, the line break appended, and b flushed
    // at the end. With a null `decoded` only the end is found.
    ++i; // the opening quote
    qsizetype runStart = i;
    auto flush = [&](qsizetype runEnd) {
        if (decoded && runEnd > runStart)
            decoded->append(QString::fromUtf8(m_text.constData() + runStart, runEnd - runStart));
    };
    while (i < m_text.size() && m_text[i] != '"') {
        const auto c = static_cast<unsigned char>(m_text[i]);
        // The walk goes on after the flaw, and the character stays in the current run, so a
        // decoded key holds it.
        if (c < 0x20) {
            noteFlaw(i,
                QCoreApplication::translate("StudyCheck",
                    "a string holds a control character such as a line break or a tab; "
                    "write a line break as \\n and a tab as \\t"));
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        flush(i);
        const char escaped = i + 1 < m_text.size() ? m_text[i + 1] : '\0';
        i += 2;
        QChar unit;
        switch (escaped) {
        case 'b':
            unit = u'\b';
            break;
        case 'f':
            unit = u'\f';
            break;
        case 'n':
            unit = u'\n';
            break;
        case 'r':
            unit = u'\r';
            break;
        case 't':
            unit = u'\t';
            break;
        case 'u': {
            int code = 0;
            for (int k = 0; k < 4 && i < m_text.size(); ++k, ++i)
                code = code * 16 + std::max(0, hexValue(m_text[i]));
            unit = QChar(char16_t(code));
            break;
        }
        default: // '"', '\\' and '/' stand for themselves
            unit = QChar::fromLatin1(escaped);
            break;
        }
        if (decoded)
            decoded->append(unit);
        runStart = i;
    }
    flush(i);
    return i + 1; // past the closing quote
}

} // namespace zelto
