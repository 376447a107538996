#include "questionnaire/saveanswers.h"

#include "base/clock.h"
#include "base/diagnostics.h"
#include "base/csvrow.h"
#include "base/rowfile.h"
#include "monitor/monitoringrecord.h"

namespace zelto {

namespace {

const QString kUnknown = QStringLiteral("unknown");

// Whether a recorded break time is still open to the window's entry.
bool openToEntry(const QString& recorded, const std::optional<QString>& earlierTaken)
{
    return recorded == kUnknown || (earlierTaken && recorded == *earlierTaken);
}

} // namespace

BreakTimes readBreakTimes(MonitoringRecord& p1)
{
    return p1.with([](state& s) { return BreakTimes{s.startbreak, s.endbreak}; });
}

BreakTimes settleBreakTimes(MonitoringRecord& p1, const QuestionnaireDefinition& definition,
    const FormAnswers& answers, const TakenFromEntries& earlier, TakenFromEntries* taken)
{
    TakenFromEntries took;
    const BreakTimes settled = p1.with([&](state& s) {
        if (definition.RegisterTime) {
            if (openToEntry(s.startbreak, earlier.start)) {
                s.startbreak = answers.startEntry.value_or(QString());
                took.start = s.startbreak;
            }
            if (openToEntry(s.endbreak, earlier.end)) {
                s.endbreak = answers.endEntry.value_or(QString());
                took.end = s.endbreak;
            }
        }
        return BreakTimes{s.startbreak, s.endbreak};
    });
    if (taken)
        *taken = took;
    return settled;
}

void resetBreakTimes(MonitoringRecord& p1, const BreakTimes& used)
{
    p1.with([&](state& s) {
        if (s.startbreak == used.start)
            s.startbreak = kUnknown;
        if (s.endbreak == used.end)
            s.endbreak = kUnknown;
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
    MonitoringRecord& p1, const Clock& clock, const TakenFromEntries& earlier, const QString& path,
    const RowAppender& append)
{
    SaveOutcome outcome;
    outcome.breakTimes = settleBreakTimes(p1, definition, answers, earlier, &outcome.taken);

    // Every row of one save carries the same entry time.
    const QString entryTime = timeStamp(clock.now());

    for (qsizetype i = 0; i < definition.SlideAsk.size(); ++i) {
        const QByteArray row = questionnaireRow(definition.QType, definition.SlideAsk.at(i).key,
            answers.sliderValues.value(i, 0), answers.answer, outcome.breakTimes, entryTime);
        QString error;
        const bool written = append ? append(path, row, &error) : appendRow(path, row, &error);
        if (!written) {
            outcome.error = error;
            errorLine(QStringLiteral("Questionnaire answers not saved (%1 of %2 rows written): %3")
                          .arg(outcome.rowsWritten)
                          .arg(definition.SlideAsk.size())
                          .arg(error));
            return outcome;
        }
        ++outcome.rowsWritten;
    }

    resetBreakTimes(p1, outcome.breakTimes);
    outcome.saved = true;
    return outcome;
}

} // namespace zelto
