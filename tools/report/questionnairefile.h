#pragma once

#include "tools/report/reporttypes.h"
#include "tools/report/studycodes.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace zelto::report {

// One saved questionnaire: the rows of one save share their type and entry time.
struct QuestionnaireSave {
    QString type; // a known code: "SOR", "SOD", "Break", "EOD", "EOR" or a study's own
    QDate date;   // local date of the entry time
    int secondOfDay = 0;
    bool breakSave = false; // the code is a Break questionnaire's

    bool isBreak() const { return breakSave; }
};

// One row of the questionnaire file, one slider's answer, with its seven
// values as saved.
struct AnswerRow {
    QByteArray code;
    QByteArray key;
    QByteArray value;
    QByteArray choice; // the picked option, empty when none
    QByteArray breakStart;
    QByteArray breakEnd;
    QByteArray entryTime;
};

// What Daily_Questionnaire.csv holds.
struct QuestionnaireScan {
    QString path;
    std::vector<QuestionnaireSave> saves;        // each save once, in file order
    std::vector<AnswerRow> answers;              // every good row, when asked for
    std::map<qint64, std::int64_t> badRowsByDay; // Julian day -> bad rows
    std::int64_t badRowsWithoutDay = 0;
    std::vector<Problem> problems;
    std::int64_t unlistedProblems = 0;
    QString error;
};

// Reads the questionnaire file. Each row is one quoted field holding seven
// values joined by commas: type, key, slider value, answer, break start,
// break end, entry time. The answer and the typed break times may hold commas
// themselves, so the type, key and value are taken from the front and the
// entry time from the back. A row whose type is not among the known codes is
// a bad row.
// With `answers`, each good row is also split into its seven values: a row
// whose answer and break times can be told apart in only one way is added to
// `answers`; any other is listed as a problem (its save still counts).
QuestionnaireScan scanQuestionnaireFile(
    const QString& path, const QuestionnaireCodes& codes = builtInCodes(), bool answers = false);

// Splits the values of one row (the single field split at every comma) into
// its seven. The code, key and slider value come first and the entry time
// last; between them lie the answer and the two break times, any of which
// may hold commas. With more than seven pieces, the answer must be empty or
// one of the code's options, and a break time is either one piece or typed
// text of several; a piece that is "unknown" or a recorded time
// (yyyy-MM-dd_HH:mm:ss) is a break time of its own. Returns false unless
// exactly one split fits.
bool splitAnswerRow(
    const QList<QByteArray>& values, const QuestionnaireCodes& codes, AnswerRow* row);

// "2024-05-14_10:33:05" as a local date and second of the day.
bool parseEntryTime(const QByteArray& text, QDate& date, int& secondOfDay);

} // namespace zelto::report
