// Writes DATA folders as the participant's program would have written them:
// the simulated cushion's readings, labelled by the real classifier step, one
// recording file per connection and a questionnaire file. For zelto-report's
// benchmark and its documentation picture.
//
//   bench_reportdata --out DIR [--participants N] [--days N] [--rate LINES_PER_SECOND]
//                    [--start YYYY-MM-DD] [--questionnaires]

#include "base/csvrow.h"
#include "base/decimalform.h"
#include "monitor/classifier.h"
#include "tools/sim/cushionpattern.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <cstdio>

using namespace zelto;

namespace {

// A workday: two connections with a lunch break between them. The last day
// ends before lunch, so the report has a day under its valid-day threshold.
struct Session {
    // Local clock times; a reading due exactly at `end` is no longer written.
    QTime start;
    QTime end;
};

// One filled-in questionnaire becomes one row per key, with `type` as the first field of each.
struct Questionnaire {
    QByteArray type;
    QList<QByteArray> keys;
};

const Questionnaire StartOfWork{"SOD",
    {"Q_SleepQ", "Q_SleepRecovery", "Q_SleepTense", "Q_MorningNerv", "Q_MorningControl",
        "Q_MorningMotiv"}};
const Questionnaire Break{"Break", {"Q_Recovery", "Q_Motivation", "Q_Energy"}};
const Questionnaire EndOfWork{"EOD", {"Q_WorkLoad", "Q_WorkControl", "Q_Tired", "Q_Satisfied"}};

QByteArray entryTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd_HH:mm:ss")).toLatin1();
}

// Writes one row per key, all with the same entry time, to a file that must already be open.
// Answers cycle through -2 to 2 from the seed, which must not be negative: seed 4 gives 2, -2, -1
// and so on.
void saveQuestionnaire(QFile& file, const Questionnaire& q, const QByteArray& answer,
    const QByteArray& breakStart, const QByteArray& breakEnd, const QDateTime& when, int seed)
{
    for (int i = 0; i < q.keys.size(); ++i) {
        const QByteArray value = QByteArray::number((seed + i) % 5 - 2);
        // The seven values are joined by commas first, so encodeRow receives a single field
        // holding the whole entry, not seven fields.
        const QByteArray joined = q.type + ',' + q.keys[i] + ',' + value + ',' + answer + ','
            + breakStart + ',' + breakEnd + ',' + entryTime(when);
        file.write(encodeRow({joined}));
    }
}

// Gathers rows in memory and hands them to the file in large blocks. It keeps a reference, so the
// file must outlive it.
class Writer {
public:
    explicit Writer(QFile& file)
        : m_file(file)
    {
        m_buffer.reserve(FlushAt + 256);
    }
    // Writes what is left below FlushAt. In main the writer is declared after its file and so is
    // destroyed first, while the file is still open.
    ~Writer() { flush(); }

    void append(const QByteArray& row)
    {
        m_buffer.append(row);
        if (m_buffer.size() >= FlushAt)
            flush();
    }
    void flush()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }

private:
    // 1,048,576 bytes. The size is checked after a row is added, so a block can exceed this by
    // part of a row.
    static constexpr int FlushAt = 1 << 20;
    QFile& m_file;
    QByteArray m_buffer;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("folder"), QStringLiteral("DIR"));
    const QCommandLineOption participantsOption(QStringLiteral("participants"),
        QStringLiteral("participants"), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption daysOption(QStringLiteral("days"), QStringLiteral("workdays"),
        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("lines per second"),
        QStringLiteral("R"), QStringLiteral("5"));
    const QCommandLineOption startOption(QStringLiteral("start"), QStringLiteral("first day"),
        QStringLiteral("YYYY-MM-DD"), QStringLiteral("2024-05-13"));
    const QCommandLineOption questionnairesOption(
        QStringLiteral("questionnaires"), QStringLiteral("write a questionnaire file too"));
    parser.addOptions(
        {outOption, participantsOption, daysOption, rateOption, startOption, questionnairesOption});
    // Handles --help and unknown options itself by ending the program.
    parser.process(app);
    if (!parser.isSet(outOption)) {
        std::fprintf(stderr, "bench_reportdata: --out DIR is needed\n");
        return 2;
    }
    const int participants = parser.value(participantsOption).toInt();
    const int days = parser.value(daysOption).toInt();
    const double rate = parser.value(rateOption).toDouble();
    const QDate firstDay = QDate::fromString(parser.value(startOption), Qt::ISODate);
    const bool questionnaires = parser.isSet(questionnairesOption);
    // Session times are wall-clock times in this machine's zone, so the same options give other
    // epoch seconds in another zone.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Numbers that do not parse arrive here as 0 and are refused with the rest. Exit code 2 means
    // bad options, 1 a file that cannot be written.
    if (participants < 1 || days < 1 || rate <= 0 || !firstDay.isValid()) {
        std::fprintf(stderr, "bench_reportdata: bad option value\n");
        return 2;
    }

    std::int64_t rowsWritten = 0;
    for (int p = 1; p <= participants; ++p) {
        // Padded to two digits: participant 3 gets p03/DATA.
        const QString data
            = QDir(parser.value(outOption))
                  .filePath(QStringLiteral("p%1/DATA").arg(p, 2, 10, QLatin1Char('0')));
        // Creates the missing parent folders too; opening a file would not.
        QDir().mkpath(data);
        QFile questionnaireFile(QDir(data).filePath(QStringLiteral("Daily_Questionnaire.csv")));
        // Opened once per participant, for all days, replacing an earlier file. Without
        // --questionnaires the open is skipped and no file appears.
        if (questionnaires && !questionnaireFile.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "bench_reportdata: cannot write %s\n",
                qPrintable(questionnaireFile.fileName()));
            return 1;
        }
        for (int d = 0; d < days; ++d) {
            const QDate date = firstDay.addDays(d);
            // A single day is not treated as the last, so --days 1 still gives a full day with
            // both sessions.
            const bool lastDay = d == days - 1 && days > 1;
            // Each participant and day starts a little differently.
            const int shift = (p * 7 + d * 13) % 20;
            // `shift` runs from 0 to 19, and 40 + 19 = 59 is the last valid minute, so a larger
            // range would make invalid times. Participant 1 on day 0 has shift 7: 08:47 to 12:17,
            // then 13:12 to 17:03.
            std::vector<Session> sessions{{QTime(8, 40 + shift), QTime(12, 10 + shift)}};
            if (!lastDay)
                sessions.push_back({QTime(13, 5 + shift), QTime(17, 0 + shift / 2)});
            else
                sessions.front().end = QTime(11, 0 + shift);

            MonitoringState record; // the program starts afresh each morning
            // Differs between participants and days while d stays below 1000; participant 1 on day
            // 3 gets 1003. Like `record`, the pattern carries on across the lunch break.
            sim::CushionPattern pattern(std::uint64_t(1000 * p + d));
            // Kept per day, not per session, so the start-of-work questionnaire is written at most
            // once a day.
            bool startOfWorkSaved = false;
            int breaksAnswered = 0;
            for (const Session& session : sessions) {
                const QDateTime connect(date, session.start, zone);
                const double first = double(connect.toMSecsSinceEpoch()) / 1000.0;
                const double last
                    = double(QDateTime(date, session.end, zone).toMSecsSinceEpoch()) / 1000.0;
                // Named after the connection's minute, such as 2024-05-13-0847_recording.csv; the
                // two sessions of a day start hours apart, so their names differ.
                QFile file(QDir(data).filePath(
                    connect.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + "_recording.csv"));
                if (!file.open(QIODevice::WriteOnly)) {
                    std::fprintf(
                        stderr, "bench_reportdata: cannot write %s\n", qPrintable(file.fileName()));
                    return 1;
                }
                Writer writer(file);
                double breakStart = 0;
                for (std::int64_t i = 0;; ++i) {
                    // Computed from the index, not by adding steps, so rounding errors do not pile
                    // up. At 5 lines a second, i = 7 lies 1.4 s after the start, and a session of
                    // 3.5 hours has 63,000 rows.
                    const double time = first + double(i) / rate;
                    if (time >= last)
                        break;
                    const double reading = *pattern.next();
                    // Must be read before classifyReading, which updates the record in place; the
                    // row then carries the label after its own reading.
                    const Behaviour before = record.label;
                    classifyReading(record, reading);
                    const Behaviour label = record.label;
                    writer.append(encodeRow({decimalForm(time), decimalForm(reading),
                        QByteArray(behaviourText(label))}));
                    ++rowsWritten;
                    // Everything below runs on a change of label only, the start-of-work check
                    // included.
                    if (!questionnaires || label == before)
                        continue;
                    const QDateTime now = QDateTime::fromMSecsSinceEpoch(qint64(time * 1000), zone);
                    if (label == Behaviour::Break) {
                        // The time of the first row labelled Break, used when the label returns to
                        // Sitting.
                        breakStart = time;
                    } else if (before == Behaviour::Break && label == Behaviour::Sitting
                        && ++breaksAnswered % 2 == 1) {
                        // Every other "did you just take a break?" is answered Yes.
                        const QDateTime start
                            = QDateTime::fromMSecsSinceEpoch(qint64(breakStart * 1000), zone);
                        // Reached for the first, third, fifth such return of the day. Changes from
                        // Break to another label do not advance the counter, because the increment
                        // comes last in the condition. The entry is dated 90 s after the break's
                        // end.
                        saveQuestionnaire(questionnaireFile, Break,
                            "Social         (Non-work conversation)", entryTime(start),
                            entryTime(now), now.addSecs(90), breaksAnswered);
                    }
                    // Because of the `continue` above, this fires at the first label change more
                    // than 300 s into a session, not at 300 s itself.
                    if (!startOfWorkSaved && time - first > 300) {
                        startOfWorkSaved = true;
                        saveQuestionnaire(
                            questionnaireFile, StartOfWork, "", "unknown", "unknown", now, d);
                    }
                }
            }
            // Written after the day's recordings. Its 16:31 entry time lies before the afternoon
            // session's end, so a break entry above it can be later: the rows are not sorted by
            // time.
            if (questionnaires && !lastDay) {
                saveQuestionnaire(questionnaireFile, EndOfWork, "", "unknown", "unknown",
                    QDateTime(date, QTime(16, 31, 12 + d), zone), p + d);
            }
        }
    }
    // Counts recording rows over all participants; questionnaire rows are not included.
    std::printf("%lld rows\n", static_cast<long long>(rowsWritten));
    return 0;
}
