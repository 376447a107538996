/*
 * Turns the questionnaire file into saves, bad-row counts per day and, on request, answers split
 * into seven values. scanQuestionnaireFile takes the rows in file order and puts each through a
 * chain of checks, where the first failure decides the message and the day the bad row counts on.
 * Entry times go through parseEntryTime, and rows with extra commas through splitAnswerRow, which
 * accepts a split only when no other one fits. Rows that pass are reduced to one save per type and
 * entry time.
 */
#include "tools/report/questionnairefile.h"

#include "base/csvrow.h"
#include "base/numbergrammar.h"

#include "tools/report/linereader.h"
#include "tools/report/recordingrow.h"
#include "tools/report/recordingscan.h"

#include <QSet>

namespace zelto::report {

namespace {

// The fewest pieces a row can split into; more pieces mean that a value holds commas itself.
constexpr int Values = 7;

// Reads p[0] and p[1] without a length check, so the caller must have checked the size first.
bool twoDigits(const char* p, int& value)
{
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9')
        return false;
    value = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

// `count` values from `from` on, joined by the commas they were split at.
QByteArray joined(const QList<QByteArray>& values, qsizetype from, qsizetype count)
{
    QByteArray text = values[from];
    for (qsizetype i = 1; i < count; ++i)
        text += ',' + values[from + i];
    return text;
}

// Whether pieces [from, from + count) can be one break time: a time the
// break check recorded, or "unknown", is a whole break time, never a piece
// of a typed one.
bool canBeOneTime(const QList<QByteArray>& values, qsizetype from, qsizetype count)
{
    // A single piece stands for itself, whether it is empty, "unknown", a recorded time or typed
    // text.
    if (count == 1)
        return true;
    for (qsizetype i = from; i < from + count; ++i) {
        QDate date;
        int second = 0;
        if (values[i] == "unknown" || parseEntryTime(values[i], date, second))
            return false;
    }
    return true;
}

} // namespace

// On false, `date` may already be overwritten, even with a valid date when only the hour, minute
// or second is out of range. Callers must therefore go by the result, not by date.isValid().
bool parseEntryTime(const QByteArray& text, QDate& date, int& secondOfDay)
{
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != '_' || text[13] != ':'
        || text[16] != ':')
        return false;
    const char* p = text.constData();
    int century = 0, yearInCentury = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!twoDigits(p, century) || !twoDigits(p + 2, yearInCentury) || !twoDigits(p + 5, month)
        || !twoDigits(p + 8, day) || !twoDigits(p + 11, hour) || !twoDigits(p + 14, minute)
        || !twoDigits(p + 17, second))
        return false;
    date = QDate(century * 100 + yearInCentury, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return false;
    // 10:33:05 gives 36000 + 1980 + 5 = 37985.
    secondOfDay = hour * 3600 + minute * 60 + second;
    return true;
}

// Tries every division of the middle pieces and counts those that fit. With the middle pieces
// "Yes", "unknown", "10", "30" and "Yes" an option, only "Yes" / "unknown" / "10,30" fits. With
// "Yes", "a", "b", "c" both "a" / "b,c" and "a,b" / "c" fit, so the row is refused.
bool splitAnswerRow(
    const QList<QByteArray>& values, const QuestionnaireCodes& codes, AnswerRow* row)
{
    if (values.size() < Values)
        return false;
    const qsizetype middle = values.size() - 4; // pieces of the answer and the break times
    const auto options = codes.options.constFind(values[0]);
    int ways = 0;
    qsizetype answerPieces = 1;
    qsizetype startPieces = 1;
    for (qsizetype a = 1; a <= middle - 2; ++a) {
        // With exactly seven values there is one possible split, so the answer is taken as it is,
        // even if it is not among the code's options.
        if (middle > 3) {
            const QByteArray answer = joined(values, 3, a);
            const bool fits = answer.isEmpty()
                || (options != codes.options.constEnd() && options->contains(answer));
            if (!fits)
                continue;
        }
        for (qsizetype k = 1; k <= middle - a - 1; ++k) {
            if (canBeOneTime(values, 3 + a, k) && canBeOneTime(values, 3 + a + k, middle - a - k)) {
                ++ways;
                answerPieces = a;
                startPieces = k;
            }
        }
    }
    // No fit and several fits are refused alike, before anything is written to `row`.
    if (ways != 1)
        return false;
    row->code = values[0];
    row->key = values[1];
    row->value = values[2];
    row->choice = joined(values, 3, answerPieces);
    row->breakStart = joined(values, 3 + answerPieces, startPieces);
    row->breakEnd
        = joined(values, 3 + answerPieces + startPieces, middle - answerPieces - startPieces);
    row->entryTime = values.back();
    return true;
}

QuestionnaireScan scanQuestionnaireFile(
    const QString& path, const QuestionnaireCodes& codes, bool answers)
{
    QuestionnaireScan scan;
    scan.path = path;
    QSet<QByteArray> seen; // type and entry time of the saves so far
    bool haveGoodRow = false;
    QDate lastDate;
    std::int64_t badRowsBeforeFirst = 0;

    auto problem = [&scan](std::int64_t line, const QString& text) {
        noteProblem(scan.problems, scan.unlistedProblems, line, text);
    };
    // A bad row counts on its own date if that could be read, else on the day of the last good
    // row. Before the first good row it is held back and added to that row's day.
    auto badRow = [&](std::int64_t line, const QString& text, const QDate& date) {
        problem(line, text);
        if (date.isValid())
            ++scan.badRowsByDay[date.toJulianDay()];
        else if (haveGoodRow)
            ++scan.badRowsByDay[lastDate.toJulianDay()];
        else
            ++badRowsBeforeFirst;
    };

    LineReader reader;
    QString error;
    QList<QByteArray> fields;
    const bool ok = reader.read(
        path,
        [&](const char* begin, const char* end, std::int64_t line, RowEnd how) {
            const QByteArray raw(begin, int(end - begin));
            // A row without its line feed may have lost its end, so it is refused before its
            // content is looked at.
            if (how != RowEnd::LineFeed) {
                badRow(line, unfinishedRowProblem(how), {});
                return;
            }
            if (!decodeRow(QByteArrayView(begin, end), fields) || fields.size() != 1) {
                badRow(line,
                    QStringLiteral("not one quoted field of seven values: %1").arg(shownText(raw)),
                    {});
                return;
            }
            const QList<QByteArray> values = fields.front().split(',');
            QDate date;
            int secondOfDay = 0;
            const bool timeOk
                = !values.isEmpty() && parseEntryTime(values.back(), date, secondOfDay);
            if (values.size() < Values) {
                badRow(line,
                    QStringLiteral("%1 values instead of 7: %2")
                        .arg(values.size())
                        .arg(shownText(fields.front())),
                    timeOk ? date : QDate());
                return;
            }
            // The time is checked before the type and slider value, so that rows failing those
            // checks can be counted on their own day.
            if (!timeOk) {
                badRow(line,
                    QStringLiteral("entry time is not a time: %1").arg(shownText(values.back())),
                    {});
                return;
            }
            if (!codes.known.contains(values[0])) {
                badRow(line,
                    QStringLiteral("unknown questionnaire type: %1").arg(shownText(values[0])),
                    date);
                return;
            }
            if (!isDecimalNumber(values[2], LeadingPlus::Refused)) {
                badRow(line,
                    QStringLiteral("slider value is not a number: %1").arg(shownText(values[2])),
                    date);
                return;
            }
            if (!haveGoodRow) {
                haveGoodRow = true;
                if (badRowsBeforeFirst > 0)
                    scan.badRowsByDay[date.toJulianDay()] += badRowsBeforeFirst;
                badRowsBeforeFirst = 0;
            }
            lastDate = date;
            if (answers) {
                AnswerRow answer;
                if (splitAnswerRow(values, codes, &answer)) {
                    scan.answers.push_back(std::move(answer));
                } else {
                    // Only a problem, not a bad row: the save below still counts.
                    problem(line,
                        QStringLiteral("answer and break times cannot be told apart, not in "
                                       "answers.csv: %1")
                            .arg(shownText(fields.front())));
                }
            }
            // Neither part can hold a comma, so two different saves cannot give the same key.
            const QByteArray saveKey = values[0] + ',' + values.back();
            if (!seen.contains(saveKey)) {
                seen.insert(saveKey);
                scan.saves.push_back({QString::fromUtf8(values[0]), date, secondOfDay,
                    codes.breaks.contains(values[0])});
            }
        },
        &error);
    if (!ok) {
        scan.error = error;
        problem(0, QStringLiteral("cannot read the file: %1").arg(error));
    }
    // Still above zero only when the file had no good row to give these a day.
    scan.badRowsWithoutDay = badRowsBeforeFirst;
    return scan;
}

} // namespace zelto::report
