#pragma once

#include "base/datafiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <mutex>

namespace zelto {

class Clock;

// The prompt log's name for the question after a detected break; a
// reminder's question goes by the code of the questionnaire it opens.
inline const QString BreakPromptCode = QStringLiteral("break");

// How a question put to the participant ended.
enum class PromptAnswer {
    Yes,
    // No, or the box closed.
    No,
    // Not put: its questionnaire was saved today already.
    Skipped,
    // Still open when the program ended.
    Open,
};

// One row of the prompt log: shown, prompt, answered as local time stamps
// (2027-01-02_10:30:00; `answered` empty when invalid) and the answer, in the
// row encoding of the other data files.
QByteArray promptLogRow(
    const QDateTime& shown, const QString& prompt, PromptAnswer answer, const QDateTime& answered);

// The first row of a new prompt log.
QByteArray promptLogHeader();

// Writes the prompt log: each row on its own, all or nothing, with the header
// first when the file is new. A row that cannot be written is held and
// written, in its place, before the next one; rows still held at the end of
// the run go whole to standard error. Any thread.
class PromptLog {
public:
    // Told after an append that failed, with the path and reason, and with an
    // empty text once every held row is written.
    using Trouble = std::function<void(const QString& reason)>;

    explicit PromptLog(const Clock& clock, QString path = datafiles::PromptLogFile);
    ~PromptLog();
    PromptLog(const PromptLog&) = delete;
    PromptLog& operator=(const PromptLog&) = delete;

    // The clock the rows' times come from.
    const Clock& clock() const { return m_clock; }
    void setTrouble(Trouble trouble);

    // Appends one row; false when it could not be written and is held.
    bool add(const QDateTime& shown, const QString& prompt, PromptAnswer answer,
        const QDateTime& answered = {});
    // The end of the run: held rows are tried once more, and those that still
    // cannot be written go to standard error.
    void finish();
    // Rows not written yet.
    int heldRows() const;

    // Whether the log, held rows included, has a row of `prompt` shown on the
    // date of `since`, at or after it. A missing file has none; rows that are
    // not the log's own are passed over.
    bool shownSince(const QString& prompt, const QDateTime& since) const;

private:
    // Under m_mutex.
    bool writeHeld(QString* error);

    const Clock& m_clock;
    const QString m_path;
    mutable std::mutex m_mutex;
    QByteArray m_held;
    int m_heldRows = 0;
    Trouble m_trouble;
};

} // namespace zelto
