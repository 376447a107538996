/*
 * Turns prompts into encoded rows, appends them to the log file and searches that log for earlier
 * prompts. A new row first joins the buffer of held rows, and the whole buffer then goes out in
 * one append, so a failed write loses nothing and the rows keep the order they were added in. The
 * buffer, its row count and the callback share one mutex. finish() has to run before destruction,
 * which writes nothing itself.
 */
#include "base/promptlog.h"

#include "base/clock.h"
#include "base/csvrow.h"
#include "base/diagnostics.h"
#include "base/rowfile.h"

#include <QFile>
#include <QFileInfo>

namespace zelto {

namespace {

QByteArray answerText(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Yes:
        return QByteArrayLiteral("Yes");
    case PromptAnswer::No:
        return QByteArrayLiteral("No");
    case PromptAnswer::Skipped:
        return QByteArrayLiteral("Skipped");
    case PromptAnswer::Open:
        return QByteArrayLiteral("Open");
    }
    return {};
}

QByteArray stampOrEmpty(const QDateTime& local)
{
    return local.isValid() ? timeStamp(local).toUtf8() : QByteArray();
}

// Whether the encoded `rows` hold one of `prompt` shown on `since`'s date, at or after it.
bool holdsShownSince(const QByteArray& rows, const QByteArray& prompt, const QDateTime& since)
{
    QList<QByteArray> fields;
    for (QByteArray line : rows.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!decodeRow(line, fields) || fields.size() != 4 || fields.at(1) != prompt)
            continue;
        const QDateTime shown = QDateTime::fromString(
            QString::fromLatin1(fields.at(0)), QStringLiteral("yyyy-MM-dd_HH:mm:ss"));
        // Date and time are compared apart, so the match ends at midnight: for a `since` of
        // 2027-01-02 23:50 a row of 23:55 counts, one of 00:05 the next day does not.
        if (shown.isValid() && shown.date() == since.date() && shown.time() >= since.time())
            return true;
    }
    return false;
}

} // namespace

QByteArray promptLogRow(
    const QDateTime& shown, const QString& prompt, PromptAnswer answer, const QDateTime& answered)
{
    return encodeRow(
        {stampOrEmpty(shown), prompt.toUtf8(), answerText(answer), stampOrEmpty(answered)});
}

QByteArray promptLogHeader()
{
    return encodeRow({"shown", "prompt", "answer", "answered"});
}

PromptLog::PromptLog(const Clock& clock, QString path)
    : m_clock(clock)
    , m_path(std::move(path))
{
}

PromptLog::~PromptLog() = default;

void PromptLog::setTrouble(Trouble trouble)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trouble = std::move(trouble);
}

bool PromptLog::add(
    const QDateTime& shown, const QString& prompt, PromptAnswer answer, const QDateTime& answered)
{
    Trouble tell;
    QString error;
    bool written = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken before the count goes up; afterwards it would always be true.
        const bool wasHolding = m_heldRows > 0;
        m_held += promptLogRow(shown, prompt, answer, answered);
        ++m_heldRows;
        written = writeHeld(&error);
        // A plain success stays silent. After two failed adds, a third that succeeds writes three
        // rows and is told once, with an empty text.
        if (!written || wasHolding)
            tell = m_trouble;
    }
    if (!written)
        errorLine(QStringLiteral("Prompt log not written: %1; the row is kept and written with "
                                 "the next one")
                      .arg(error));
    // Called without the mutex, so the callback may itself use the log, for example heldRows(),
    // without a deadlock.
    if (tell)
        tell(written ? QString() : error);
    return written;
}

void PromptLog::finish()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_heldRows == 0)
        return;
    QString error;
    if (writeHeld(&error))
        return;
    // The last chance: the rows on standard error, so that none is lost unseen.
    errorLine(QStringLiteral("Prompt log not written at the end: %1; its rows were:").arg(error));
    // The last row's end is cut off, or the split would yield an empty line after it.
    QByteArray rows = m_held;
    while (rows.endsWith('\n') || rows.endsWith('\r'))
        rows.chop(1);
    for (QByteArray row : rows.split('\n')) {
        if (row.endsWith('\r'))
            row.chop(1);
        errorLine(row);
    }
    m_held.clear();
    m_heldRows = 0;
}

int PromptLog::heldRows() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heldRows;
}

bool PromptLog::shownSince(const QString& prompt, const QDateTime& since) const
{
    const QByteArray code = prompt.toUtf8();
    {
        // The held rows are searched before the file: a row written out between the two searches
        // is then found in the file, whereas the other order could miss it.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (holdsShownSince(m_held, code, since))
            return true;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return holdsShownSince(file.readAll(), code, since);
}

bool PromptLog::writeHeld(QString* error)
{
    // The header goes in the same write as the first row, so a new file
    // never holds the one without the other.
    const QFileInfo file(m_path);
    // A file that exists but is empty counts as new, so it gets its header too.
    const bool isNew = !file.exists() || (file.isFile() && file.size() == 0);
    const QByteArray bytes = isNew ? promptLogHeader() + m_held : m_held;
    const AppendResult result = appendRows(m_path, bytes, error);
    if (result == AppendResult::NotWritten)
        return false;
    if (result == AppendResult::CloseFailed) {
        // Every byte was handed over; writing them again could store them twice.
        errorLine(QStringLiteral("Prompt log written, but %1 (reported on closing the file); the "
                                 "rows are not written again")
                      .arg(*error));
    }
    // Reached after a failed close too, so add() then returns true.
    m_held.clear();
    m_heldRows = 0;
    return true;
}

} // namespace zelto
