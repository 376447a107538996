/*
 * Looks up a study's questionnaire by role, words a mistake with its line and column, and picks
 * the language for such a message. The languages come from one compile-time list, which
 * languageNamedIn() also checks a file's choice against.
 */
#include "questionnaire/study.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelto {

namespace {

// A mistake with its place in the text.
constexpr const char* PlaceAndWhat = QT_TRANSLATE_NOOP("StudyCheck", "line %1, column %2: %3");

} // namespace

const StudyQuestionnaire* Study::questionnaire(QuestionnaireRole role) const
{
    const auto& slot = questionnaires[static_cast<int>(role)];
    return slot ? &*slot : nullptr;
}

QString StudyMistake::placeAndWhat() const
{
    if (line <= 0)
        return what;
    // All three values go in through one arg call, so a %1 inside WHAT stays as written.
    return QCoreApplication::translate("StudyCheck", PlaceAndWhat)
        .arg(QString::number(line), QString::number(column), what);
}

QString StudyMistake::englishPlaceAndWhat() const
{
    if (line <= 0)
        return what;
    return QString::fromUtf8(PlaceAndWhat)
        .arg(QString::number(line), QString::number(column), what);
}

QString languageNamedIn(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Bytes that do not parse yield an empty object here, so they end in "en" as well.
    const QString language = document.object().value(QStringLiteral("language")).toString();
    return languagesAvailable().contains(language) ? language : QStringLiteral("en");
}

QStringList languagesAvailable()
{
    // translations/languages.cmake
    return QStringLiteral(ZELTO_INTERFACE_LANGUAGES).split(u',');
}

} // namespace zelto
