#pragma once

#include "base/breaktimes.h"
#include "base/datafiles.h"
#include "base/rowfile.h"
#include "questionnaire/definition.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zelto {

class Clock;

// What the participant gave in an open questionnaire window at the moment of Save.
struct FormAnswers {
    // The picked option's text; empty when none was picked or there is no choice question.
    QString answer;
    // One value per slider question, -2 to 2, in the order of sliderQuestions.
    QList<int> sliderValues;
    // The texts of the break-time entries; absent when the window has none.
    std::optional<QString> startEntry;
    std::optional<QString> endEntry;
};

// The break times one save took from its window's entries. A save that fails
// leaves them recorded; a later save of the same window may take the
// (possibly corrected) entries again in their place.
struct TakenFromEntries {
    std::optional<QString> start;
    std::optional<QString> end;
};

// Settles the break times for the save of a window that opened when the
// record held `opened`, in one access: the save writes the times the window
// showed. A time it showed as known is settled as shown; with asksBreakTimes,
// one it showed as "unknown" becomes the entry's text, even an empty one.
// The record takes an entry's text only where it still holds "unknown" (or
// what `earlier` took), so a failed save keeps it; a time the break check
// recorded since the window opened stays in the record for the next
// questionnaire. Reports in `taken` which times the record took from entries.
BreakTimes settleBreakTimes(BreakTimesRecord& times, const BreakTimes& opened,
    const QuestionnaireDefinition& definition, const FormAnswers& answers,
    const TakenFromEntries& earlier = {}, TakenFromEntries* taken = nullptr);

// Sets each break time back to "unknown", unless it no longer holds the value
// the save used: a time the break check recorded while the save was writing
// belongs to the next questionnaire and is kept.
void resetBreakTimes(BreakTimesRecord& times, const BreakTimes& used);

// One row of the questionnaire file: the seven values joined by commas as a
// single field in the row encoding, so quoted as a whole, UTF-8.
QByteArray questionnaireRow(const QString& qtype, const QString& key, int sliderValue,
    const QString& answer, const BreakTimes& breakTimes, const QString& entryTime);

// Appends encoded rows in one write, as appendRows does; tests put failing
// ones in its place.
using RowAppender
    = std::function<AppendResult(const QString& path, const QByteArray& rows, QString* error)>;

struct SaveOutcome {
    // Every row of the save is in the file.
    bool saved = false;
    // Path and reason when the save failed; with `saved`, the error that the
    // file reported on closing after every row was written.
    QString error;
    // The break times written into this save's rows.
    BreakTimes breakTimes;
    TakenFromEntries taken;
};

// The whole save of one questionnaire window: settles the break times, takes
// the entry time once, builds one row per slider question and appends them
// all in one write, then resets the break times. A save whose rows could not
// be written leaves the file as it was (no part of any row) and the settled
// break times in place, and writes a diagnostic to standard error; saving
// again writes every row once. Rows that were written whole are never written
// again, also when closing the file reported an error afterwards. The window
// opened when the record held `opened`: the rows carry the times settled from
// those (see settleBreakTimes), and the reset leaves a time recorded since the
// window opened for the next questionnaire.
SaveOutcome saveAnswers(const QuestionnaireDefinition& definition, const FormAnswers& answers,
    BreakTimesRecord& times, const BreakTimes& opened, const Clock& clock,
    const TakenFromEntries& earlier = {}, const QString& path = datafiles::QuestionnaireFile,
    const RowAppender& append = {});

// Whether the questionnaire file at `path` holds a row of a save of `code`
// whose entry time lies on `day`. A missing or unreadable file holds none;
// rows that are not the file's own (cut short, garbled) are passed over.
bool savedOn(
    const QString& code, const QDate& day, const QString& path = datafiles::QuestionnaireFile);

// The save and retry of one open questionnaire window, without the window:
// the window hands over its answers at each Save and words the outcome. A
// failed save keeps what it took from the entries and its reason, and the
// next save writes each row once. Made as the window opens, it takes the
// break times once, for the window to show and for every save to write.
class QuestionnaireSave {
public:
    QuestionnaireSave(const QuestionnaireDefinition& definition, BreakTimesRecord& times,
        const Clock& clock, QString path = datafiles::QuestionnaireFile, RowAppender append = {});

    // The break times as the record held them when this save was made.
    const BreakTimes& opened() const { return m_opened; }
    SaveOutcome save(const FormAnswers& answers);
    // Whether the last save wrote every row.
    bool saved() const { return m_saved; }
    // The reason the last save failed; empty before any save and after one that worked.
    QString failure() const { return m_failure; }

private:
    const QuestionnaireDefinition& m_definition;
    BreakTimesRecord& m_times;
    BreakTimes m_opened;
    const Clock& m_clock;
    QString m_path;
    RowAppender m_append;
    TakenFromEntries m_taken;
    bool m_saved = false;
    QString m_failure;
};

} // namespace zelto
