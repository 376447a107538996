/*
 * Saves the answers of one questionnaire as rows appended to a file, and finds out whether a code
 * has a row from a given day. saveAnswers() first settles the break times in the shared record,
 * then builds one row per slider question, appends them in a single call and, once they are
 * written, resets the break times. The outcome also tells which times came from the window's
 * entries; handed back as `earlier` on the next try, they let corrected entries replace them.
 */
#include "questionnaire/saveanswers.h"

#include "base/clock.h"
#include "base/csvrow.h"
#include "base/diagnostics.h"
#include "monitor/monitoringrecord.h"

#include <QFile>

namespace zelto {

namespace {

const QString Unknown = QStringLiteral("unknown");

// Whether a recorded break time is still open to the window's entry.
bool openToEntry(const QString& recorded, const std::optional<QString>& earlierTaken)
{
    // If a failed save stored the entry "10:15", a retry that passes it as `earlierTaken` may
    // replace it with "10:20". A record that meanwhile says "10:30" no longer matches and is kept.
    return recorded == Unknown || (earlierTaken && recorded == *earlierTaken);
}

} // namespace

BreakTimes readBreakTimes(MonitoringRecord& record)
{
    return record.with([](MonitoringState& s) { return BreakTimes{s.breakStart, s.breakEnd}; });
}

BreakTimes settleBreakTimes(MonitoringRecord& record, const QuestionnaireDefinition& definition,
    const FormAnswers& answers, const TakenFromEntries& earlier, TakenFromEntries* taken)
{
    TakenFromEntries took;
    const BreakTimes settled = record.with([&](MonitoringState& s) {
        if (definition.asksBreakTimes) {
            if (openToEntry(s.breakStart, earlier.start)) {
                // A missing entry is stored as an empty text, not as Unknown. It is noted in
                // `took` like any other, so a retry can still replace it.
                s.breakStart = answers.startEntry.value_or(QString());
                took.start = s.breakStart;
            }
            if (openToEntry(s.breakEnd, earlier.end)) {
                s.breakEnd = answers.endEntry.value_or(QString());
                took.end = s.breakEnd;
            }
        }
        return BreakTimes{s.breakStart, s.breakEnd};
    });
    if (taken)
        *taken = took;
    return settled;
}

void resetBreakTimes(MonitoringRecord& record, const BreakTimes& used)
{
    record.with([&](MonitoringState& s) {
        // Each time is cleared only if it is still the one that was saved; a time recorded since
        // then stays for the next questionnaire.
        if (s.breakStart == used.start)
            s.breakStart = Unknown;
        if (s.breakEnd == used.end)
            s.breakEnd = Unknown;
    });
}

QByteArray questionnaireRow(const QString& qtype, const QString& key, int sliderValue,
    const QString& answer, const BreakTimes& breakTimes, const QString& entryTime)
{
    const QStringList values{qtype, key, QString::number(sliderValue), answer, breakTimes.start,
        breakTimes.end, entryTime};
    // The joined values go to encodeRow() as one single field, and savedOn() skips rows with any
    // other number of fields.
    return encodeRow({values.join(QLatin1Char(',')).toUtf8()});
}

SaveOutcome saveAnswers(const QuestionnaireDefinition& definition, const FormAnswers& answers,
    MonitoringRecord& record, const Clock& clock, const TakenFromEntries& earlier,
    const QString& path, const RowAppender& append)
{
    SaveOutcome outcome;
    outcome.breakTimes = settleBreakTimes(record, definition, answers, earlier, &outcome.taken);

    // Every row of one save carries the same entry time.
    const QString entryTime = timeStamp(clock.now());

    QByteArray rows;
    for (qsizetype i = 0; i < definition.sliderQuestions.size(); ++i) {
        // A slider without a value is written as 0. The answer and break times repeat in every
        // row.
        rows += questionnaireRow(definition.type, definition.sliderQuestions.at(i).key,
            answers.sliderValues.value(i, 0), answers.answer, outcome.breakTimes, entryTime);
    }
    const AppendResult result
        = append ? append(path, rows, &outcome.error) : appendRows(path, rows, &outcome.error);
    // Returns before the reset, so the record keeps its break times for another try.
    if (result == AppendResult::NotWritten) {
        errorLine(QStringLiteral("Questionnaire answers not saved: %1").arg(outcome.error));
        return outcome;
    }
    // The rows are in the file despite the error, so this goes on to the reset and counts as
    // saved; a retry would write them twice.
    if (result == AppendResult::CloseFailed) {
        errorLine(QStringLiteral("Questionnaire answers written, but %1 (reported on closing the "
                                 "file); they are not written again")
                      .arg(outcome.error));
    }

    resetBreakTimes(record, outcome.breakTimes);
    outcome.saved = true;
    return outcome;
}

bool savedOn(const QString& code, const QDate& day, const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same false as one without a matching row.
    if (code.isEmpty() || !day.isValid() || !file.open(QIODevice::ReadOnly))
        return false;
    // A row's one field is "CODE,KEY,value,answer,break start,break end,entry time";
    // only the code and the entry time's date matter here, and neither holds a comma.
    const QByteArray start = code.toUtf8() + ',';
    const QByteArray date = day.toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + '_';
    QList<QByteArray> fields;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // A row that does not decode, or has another shape, is skipped and the search goes on.
        if (!decodeRow(line, fields) || fields.size() != 1)
            continue;
        const QByteArray& values = fields.first();
        if (!values.startsWith(start))
            continue;
        // The answer may contain commas itself, so the entry time is found from the end of the
        // row, not by counting commas from the front.
        const qsizetype lastComma = values.lastIndexOf(',');
        if (values.mid(lastComma + 1).startsWith(date))
            return true;
    }
    return false;
}

} // namespace zelto
