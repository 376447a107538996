/*
 * Turns the answers of one questionnaire window into rows of a file, and finds out later whether a
 * given day has such a row. QuestionnaireSave keeps a window's state between attempts and hands it
 * to saveAnswers, which settles the break times, appends the rows and then resets the times. The
 * reset compares the record with the settled times, so it must come last. A failed write skips it,
 * and the times taken from the entries go into the next attempt as `earlier`.
 */
#include "questionnaire/saveanswers.h"

#include "base/clock.h"
#include "base/csvrow.h"
#include "base/diagnostics.h"

#include <QFile>

namespace zelto {

namespace {

// Whether a recorded break time is still open to the window's entry.
bool openToEntry(const QString& recorded, const std::optional<QString>& earlierTaken)
{
    // After a failed save the record holds the entry's text and no longer "unknown". If that was
    // 10:00 and the entry now says 10:15, the match with `earlierTaken` lets the correction in.
    return BreakTimes::isUnknown(recorded) || (earlierTaken && recorded == *earlierTaken);
}

// One break time of a save that asks for it. Where the window showed
// "unknown", `written` becomes the entry's text, and the record takes the same
// text where it is open to the entry.
void settleTime(QString& recorded, QString& written, const QString& shown,
    const std::optional<QString>& entry, const std::optional<QString>& earlierTaken,
    std::optional<QString>& took)
{
    // What the window showed decides, not what the record holds now: a time shown as known is
    // written as shown.
    if (!BreakTimes::isUnknown(shown))
        return;
    // An absent entry counts as an empty text.
    written = entry.value_or(QString());
    if (openToEntry(recorded, earlierTaken)) {
        recorded = written;
        took = written;
    }
}

} // namespace

BreakTimes settleBreakTimes(BreakTimesRecord& times, const BreakTimes& opened,
    const QuestionnaireDefinition& definition, const FormAnswers& answers,
    const TakenFromEntries& earlier, TakenFromEntries* taken)
{
    TakenFromEntries took;
    const BreakTimes settled = times.with([&](BreakTimes& t) {
        // Starting from the opened times means that a questionnaire which does not ask for them
        // writes them as shown and leaves the record untouched.
        BreakTimes s = opened;
        if (definition.asksBreakTimes) {
            settleTime(
                t.start, s.start, opened.start, answers.startEntry, earlier.start, took.start);
            settleTime(t.end, s.end, opened.end, answers.endEntry, earlier.end, took.end);
        }
        return s;
    });
    if (taken)
        *taken = took;
    return settled;
}

void resetBreakTimes(BreakTimesRecord& times, const BreakTimes& used)
{
    times.with([&](BreakTimes& t) {
        if (t.start == used.start)
            t.start = BreakTimes::unknownText();
        if (t.end == used.end)
            t.end = BreakTimes::unknownText();
    });
}

QByteArray questionnaireRow(const QString& qtype, const QString& key, int sliderValue,
    const QString& answer, const BreakTimes& breakTimes, const QString& entryTime)
{
    const QStringList values{qtype, key, QString::number(sliderValue), answer, breakTimes.start,
        breakTimes.end, entryTime};
    return encodeRow({values.join(QLatin1Char(',')).toUtf8()});
}

SaveOutcome saveAnswers(const QuestionnaireDefinition& definition, const FormAnswers& answers,
    BreakTimesRecord& times, const BreakTimes& opened, const Clock& clock,
    const TakenFromEntries& earlier, const QString& path, const RowAppender& append)
{
    SaveOutcome outcome;
    outcome.breakTimes
        = settleBreakTimes(times, opened, definition, answers, earlier, &outcome.taken);

    // Every row of one save carries the same entry time.
    const QString entryTime = timeStamp(clock.now());

    QByteArray rows;
    for (qsizetype i = 0; i < definition.sliderQuestions.size(); ++i) {
        // A slider without a value is written as 0. The one chosen answer is repeated in every
        // row.
        rows += questionnaireRow(definition.type, definition.sliderQuestions.at(i).key,
            answers.sliderValues.value(i, 0), answers.answer, outcome.breakTimes, entryTime);
    }
    const AppendResult result
        = append ? append(path, rows, &outcome.error) : appendRows(path, rows, &outcome.error);
    if (result == AppendResult::NotWritten) {
        errorLine(QStringLiteral("Questionnaire answers not saved: %1").arg(outcome.error));
        return outcome;
    }
    // The rows are in the file despite this error, so the code goes on to reset the times and
    // report success; outcome.error keeps the reason.
    if (result == AppendResult::CloseFailed) {
        errorLine(QStringLiteral("Questionnaire answers written, but %1 (reported on closing the "
                                 "file); they are not written again")
                      .arg(outcome.error));
    }

    resetBreakTimes(times, outcome.breakTimes);
    outcome.saved = true;
    return outcome;
}

bool savedOn(const QString& code, const QDate& day, const QString& path)
{
    QFile file(path);
    // An empty code would leave just a comma to compare the rows with.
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
        if (!decodeRow(line, fields) || fields.size() != 1)
            continue;
        const QByteArray& values = fields.first();
        // The comma in `start` keeps the code AB from matching a row of ABC.
        if (!values.startsWith(start))
            continue;
        // The answer may hold commas of its own, so the entry time is found from the end and not
        // by counting fields.
        const qsizetype lastComma = values.lastIndexOf(',');
        if (values.mid(lastComma + 1).startsWith(date))
            return true;
    }
    return false;
}

// The definition, the record and the clock are kept by reference and must outlive this object. The
// break times are copied here, so every later attempt works from the same opened times.
QuestionnaireSave::QuestionnaireSave(const QuestionnaireDefinition& definition,
    BreakTimesRecord& times, const Clock& clock, QString path, RowAppender append)
    : m_definition(definition)
    , m_times(times)
    , m_opened(times.read())
    , m_clock(clock)
    , m_path(std::move(path))
    , m_append(std::move(append))
{
}

SaveOutcome QuestionnaireSave::save(const FormAnswers& answers)
{
    const SaveOutcome outcome
        = saveAnswers(m_definition, answers, m_times, m_opened, m_clock, m_taken, m_path, m_append);
    m_saved = outcome.saved;
    // Success forgets the taken times, since the record has been reset. After a failure they
    // replace those of the attempt before, which this one was already given.
    if (outcome.saved) {
        m_taken = {};
        m_failure.clear();
    } else {
        m_taken = outcome.taken;
        m_failure = outcome.error;
    }
    return outcome;
}

} // namespace zelto
