/*
 * Works out which questionnaire codes rows may carry, from the JSON study copies. codesOfStudies
 * starts with the built-in codes and passes each path to readStudyCodes, which adds to one known
 * set shared by the copies and to a separate set of break codes. That second set replaces the
 * built-in break code once any copy has been read; a copy that fails is reported and skipped.
 */
#include "tools/report/studycodes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>

namespace zelto::report {

namespace {

// The study file's names of the five questionnaires and their built-in codes.
struct Role {
    const char* name;
    const char* builtInCode;
};
constexpr Role Roles[] = {{"startOfResearch", "SOR"}, {"startOfWork", "SOD"}, {"break", "Break"},
    {"endOfWork", "EOD"}, {"endOfResearch", "EOR"}};
constexpr const char* BreakRole = "break";

std::int64_t lineOf(const QByteArray& bytes, qsizetype offset)
{
    const qsizetype end = std::min(offset, bytes.size());
    return 1 + std::count(bytes.constBegin(), bytes.constBegin() + end, '\n');
}

} // namespace

QuestionnaireCodes builtInCodes()
{
    QuestionnaireCodes codes;
    for (const Role& role : Roles)
        codes.known.insert(role.builtInCode);
    codes.breaks.insert("Break");
    return codes;
}

bool readStudyCodes(
    const QString& path, QSet<QByteArray>* codes, QSet<QByteArray>* breakCodes, Problem* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = {0, QStringLiteral("cannot read the study file: %1").arg(file.errorString())};
        return false;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *problem = {lineOf(bytes, error.offset),
            QStringLiteral("not a study file, ignored: %1").arg(error.errorString())};
        return false;
    }
    auto notAStudy = [problem](const QString& why) {
        *problem = {0, QStringLiteral("not a study file, ignored: %1").arg(why)};
        return false;
    };
    if (!document.isObject())
        return notAStudy(QStringLiteral("it holds no JSON object"));
    const QJsonValue questionnaires = document.object().value(QStringLiteral("questionnaires"));
    if (!questionnaires.isUndefined() && !questionnaires.isObject())
        return notAStudy(QStringLiteral("\"questionnaires\" is not an object"));

    // Codes gather here and reach the caller's sets after the last role, so a copy rejected
    // halfway adds nothing.
    QSet<QByteArray> found;
    QSet<QByteArray> foundBreaks;
    for (const Role& role : Roles) {
        // Without "questionnaires" this looks in an empty object, so the roles are undefined and
        // take their built-in codes.
        const QJsonValue given = questionnaires.toObject().value(QLatin1String(role.name));
        QByteArray code;
        if (given.isUndefined()) {
            code = role.builtInCode;
        } else if (given.isObject()) {
            // A code that is not a string, such as 5, becomes empty here and is refused like a
            // missing one.
            code = given.toObject().value(QStringLiteral("code")).toString().toUtf8();
            if (code.isEmpty())
                return notAStudy(QStringLiteral("%1 has no code").arg(QLatin1String(role.name)));
        } else if (!given.isNull()) {
            return notAStudy(QStringLiteral("%1 is neither a questionnaire nor null")
                                 .arg(QLatin1String(role.name)));
        }
        // Here an empty code can only come from a null entry.
        if (code.isEmpty())
            continue; // removed
        found.insert(code);
        if (qstrcmp(role.name, BreakRole) == 0)
            foundBreaks.insert(code);
    }
    *codes += found;
    *breakCodes += foundBreaks;
    return true;
}

QuestionnaireCodes codesOfStudies(
    const QStringList& studyCopies, std::vector<std::pair<QString, Problem>>* problems)
{
    QuestionnaireCodes codes = builtInCodes();
    QSet<QByteArray> breaks;
    bool anyStudy = false;
    for (const QString& path : studyCopies) {
        Problem problem;
        if (readStudyCodes(path, &codes.known, &breaks, &problem))
            anyStudy = true;
        else
            problems->emplace_back(path, problem);
    }
    // The flag decides, not an empty set: a study that sets "break" to null leaves no break codes,
    // and Break stays out.
    if (anyStudy)
        codes.breaks = breaks;
    return codes;
}

} // namespace zelto::report
