#pragma once

#include "base/rowfile.h"
#include "questionnaire/catalogue.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zelto {

class Clock;
class MonitoringRecord;

// The questionnaire file, relative to the working directory.
inline const QString QuestionnaireFile = QStringLiteral("DATA/Daily_Questionnaire.csv");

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

// The break start and end as text: "unknown", a time stamp or typed text.
struct BreakTimes {
    QString start;
    QString end;
    bool operator==(const BreakTimes& o) const { return start == o.start && end == o.end; }
    bool operator!=(const BreakTimes& o) const { return !(*this == o); }
};

// The break times one save took from its window's entries. A save that fails
// leaves them in the record; a later save of the same window may take the
// (possibly corrected) entries again in their place.
struct TakenFromEntries {
    std::optional<QString> start;
    std::optional<QString> end;
};

// Reads both break times in one access under the record guard.
BreakTimes readBreakTimes(MonitoringRecord& record);

// Settles the break times for a save, in one access under the record guard,
// and leaves the settled times in the record. Only a definition with
// asksBreakTimes takes part: a time that is "unknown" (or that still holds what
// `earlier` took from the entries) becomes the entry's text, even an empty
// one; a known time is kept. Reports in `taken` which times came from entries.
BreakTimes settleBreakTimes(MonitoringRecord& record, const QuestionnaireDefinition& definition,
    const FormAnswers& answers, const TakenFromEntries& earlier = {},
    TakenFromEntries* taken = nullptr);

// Sets each break time back to "unknown", unless it no longer holds the value
// the save used: a time the break check recorded while the save was writing
// belongs to the next questionnaire and is kept.
void resetBreakTimes(MonitoringRecord& record, const BreakTimes& used);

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
// again, also when closing the file reported an error afterwards.
SaveOutcome saveAnswers(const QuestionnaireDefinition& definition, const FormAnswers& answers,
    MonitoringRecord& record, const Clock& clock, const TakenFromEntries& earlier = {},
    const QString& path = QuestionnaireFile, const RowAppender& append = {});

// Whether the questionnaire file at `path` holds a row of a save of `code`
// whose entry time lies on `day`. A missing or unreadable file holds none;
// rows that are not the file's own (cut short, garbled) are passed over.
bool savedOn(const QString& code, const QDate& day, const QString& path = QuestionnaireFile);

} // namespace zelto
