/*
 * Turns study files into the questionnaire codes a report accepts, with the answer options of each
 * code. One parser, readRoles, serves both the compiled-in study and the copies on disk: the
 * built-in study is parsed once without a base, and its rows are then the base of each copy.
 * addRoles flattens the rows into the caller's containers, which gather the codes of several
 * studies. codesOfStudies starts from the built-in result and replaces its study and break codes
 * only when at least one copy was readable.
 */
#include "tools/report/studycodes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

namespace zelto::report {

namespace {

// The study file's names of the five questionnaires and their built-in codes.
struct Role {
    const char* name;
    const char* builtInCode;
};
// A role's position here is also its index in StudyRoles, and the order of the table becomes the
// order of the code lists.
constexpr Role Roles[] = {{"startOfResearch", "SOR"}, {"startOfWork", "SOD"}, {"break", "Break"},
    {"endOfWork", "EOD"}, {"endOfResearch", "EOR"}};
constexpr const char* BreakRole = "break";

std::int64_t lineOf(const QByteArray& bytes, qsizetype offset)
{
    const qsizetype end = std::min(offset, bytes.size());
    return 1 + std::count(bytes.constBegin(), bytes.constBegin() + end, '\n');
}

// What a study says of one role: its code (empty when removed) and options.
struct RoleRows {
    QByteArray code;
    QSet<QByteArray> options;
};
using StudyRoles = std::array<RoleRows, std::size(Roles)>;

// Reads the roles of a study file's bytes; a role the file does not name
// takes `base`'s (the built-in code without options when there is no base).
bool readRoles(const QByteArray& bytes, const StudyRoles* base, StudyRoles* roles, Problem* problem)
{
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
    // A missing "questionnaires" is accepted: it reads as an empty object below, so each role
    // falls back to its base.
    if (!questionnaires.isUndefined() && !questionnaires.isObject())
        return notAStudy(QStringLiteral("\"questionnaires\" is not an object"));

    for (std::size_t r = 0; r < std::size(Roles); ++r) {
        const Role& role = Roles[r];
        const QJsonValue given = questionnaires.toObject().value(QLatin1String(role.name));
        // Stays empty when the role is null in the file, which marks it as removed; addRoles skips
        // such a row.
        RoleRows found;
        if (given.isUndefined()) {
            found = base ? (*base)[r] : RoleRows{role.builtInCode, {}};
        } else if (given.isObject()) {
            // A code that is not a string also reads as empty, so it is refused like a missing
            // one.
            found.code = given.toObject().value(QStringLiteral("code")).toString().toUtf8();
            if (found.code.isEmpty())
                return notAStudy(QStringLiteral("%1 has no code").arg(QLatin1String(role.name)));
            // A step that is missing or of another type gives an empty value, so a questionnaire
            // without a choice question just has no options.
            const QJsonArray options = given.toObject()
                                           .value(QStringLiteral("choice"))
                                           .toObject()
                                           .value(QStringLiteral("options"))
                                           .toArray();
            for (const QJsonValue& option : options)
                found.options.insert(option.toString().toUtf8());
        } else if (!given.isNull()) {
            return notAStudy(QStringLiteral("%1 is neither a questionnaire nor null")
                                 .arg(QLatin1String(role.name)));
        }
        (*roles)[r] = found;
    }
    return true;
}

// The built-in study, as the program has it compiled in.
const StudyRoles& builtInRoles()
{
    static const StudyRoles roles = [] {
        StudyRoles read;
        QFile file(QStringLiteral(":/zelto-report/study-example.json"));
        Problem problem;
        if (!file.open(QIODevice::ReadOnly)
            || !readRoles(file.readAll(), nullptr, &read, &problem)) {
            // A failed read may already have filled some rows, so all of them are set again.
            for (std::size_t r = 0; r < std::size(Roles); ++r)
                read[r] = {Roles[r].builtInCode, {}};
        }
        return read;
    }();
    return roles;
}

void addRoles(const StudyRoles& roles, QList<QByteArray>* codes, QSet<QByteArray>* breakCodes,
    QHash<QByteArray, QSet<QByteArray>>* options)
{
    for (std::size_t r = 0; r < std::size(Roles); ++r) {
        const RoleRows& role = roles[r];
        if (role.code.isEmpty())
            continue; // removed
        // Two roles may share a code: it is listed once, and the options of both are united under
        // it.
        if (!codes->contains(role.code))
            codes->append(role.code);
        // The role decides, not the code: a study that calls its break "Pause" puts "Pause" among
        // the break codes.
        if (qstrcmp(Roles[r].name, BreakRole) == 0)
            breakCodes->insert(role.code);
        (*options)[role.code] += role.options;
    }
}

} // namespace

QuestionnaireCodes builtInCodes()
{
    QuestionnaireCodes codes;
    QSet<QByteArray> breaks;
    addRoles(builtInRoles(), &codes.study, &breaks, &codes.options);
    for (const Role& role : Roles)
        codes.known.insert(role.builtInCode);
    codes.breaks.insert("Break");
    return codes;
}

bool readStudyCodes(const QString& path, QList<QByteArray>* codes, QSet<QByteArray>* breakCodes,
    QHash<QByteArray, QSet<QByteArray>>* options, Problem* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = {0, QStringLiteral("cannot read the study file: %1").arg(file.errorString())};
        return false;
    }
    StudyRoles roles;
    // Returning before addRoles leaves the caller's containers as they were, so a bad copy adds
    // nothing to what earlier copies gave.
    if (!readRoles(file.readAll(), &builtInRoles(), &roles, problem))
        return false;
    addRoles(roles, codes, breakCodes, options);
    return true;
}

QuestionnaireCodes codesOfStudies(
    const QStringList& studyCopies, std::vector<std::pair<QString, Problem>>* problems)
{
    QuestionnaireCodes codes = builtInCodes();
    QList<QByteArray> study;
    QSet<QByteArray> breaks;
    bool anyStudy = false;
    for (const QString& path : studyCopies) {
        Problem problem;
        // The options go straight into the result, on top of the built-in ones, while codes and
        // breaks are gathered apart because they replace the built-in ones below.
        if (readStudyCodes(path, &study, &breaks, &codes.options, &problem))
            anyStudy = true;
        else
            problems->emplace_back(path, problem);
    }
    if (anyStudy) {
        // May be empty, when each readable study removed its break; then no code counts as a
        // break.
        codes.breaks = breaks;
        codes.study = study;
        for (const QByteArray& code : study)
            codes.known.insert(code);
    }
    return codes;
}

} // namespace zelto::report
