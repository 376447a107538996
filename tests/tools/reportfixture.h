#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

// Rows of the data files for zelto-report's tests, with times written as
// local wall-clock times of one fixed zone, so local midnight and the
// daylight-saving change fall where the test says.
namespace reportfixture {

inline QTimeZone zone()
{
    return QTimeZone("Europe/Amsterdam");
}

// "2024-05-14 23:59:58.5" in the fixed zone as seconds since the epoch,
// written as the tool writes them ("1715723998.5").
inline QByteArray epoch(const char* wallTime)
{
    const QByteArray text(wallTime);
    const int point = text.indexOf('.');
    const QByteArray whole = point < 0 ? text : text.left(point);
    const QDateTime local = QDateTime(
        QDate::fromString(QString::fromLatin1(whole.left(10)), Qt::ISODate),
        QTime::fromString(QString::fromLatin1(whole.mid(11)), QStringLiteral("HH:mm:ss")), zone());
    const QByteArray seconds = QByteArray::number(local.toSecsSinceEpoch());
    return point < 0 ? seconds + ".0" : seconds + text.mid(point);
}

// One recording row ending in CR LF.
inline QByteArray row(const char* wallTime, const char* label)
{
    return epoch(wallTime) + ",300000.0," + label + "\r\n";
}

// Rows from `from` (inclusive) to `to` (exclusive) every `step` seconds.
inline QByteArray rows(const char* from, const char* to, int step, const char* label)
{
    const qint64 first = epoch(from).toDouble();
    const qint64 last = epoch(to).toDouble();
    QByteArray out;
    for (qint64 t = first; t < last; t += step)
        out += QByteArray::number(t) + ".0,300000.0," + label + "\r\n";
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace reportfixture
