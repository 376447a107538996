/*
 * Compares questionnaire definitions and maps a role to its study-file name and its window size.
 * The name list and the size table are both indexed by the role's enum value, so their order must
 * stay that of QuestionnaireRole and AllQuestionnaireRoles.
 */
#include "questionnaire/definition.h"

namespace zelto {

bool sameContent(const QuestionnaireDefinition& a, const QuestionnaireDefinition& b)
{
    // The slider counts are compared here so that the loop below can use one index for both lists.
    if (a.type != b.type || a.intro != b.intro || a.choiceQuestion != b.choiceQuestion
        || a.choices != b.choices || a.asksBreakTimes != b.asksBreakTimes
        || a.sliderQuestions.size() != b.sliderQuestions.size())
        return false;
    for (qsizetype i = 0; i < a.sliderQuestions.size(); ++i) {
        if (a.sliderQuestions[i].key != b.sliderQuestions[i].key
            || a.sliderQuestions[i].question != b.sliderQuestions[i].question)
            return false;
    }
    return true;
}

const QStringList& roleNames()
{
    static const QStringList names{QStringLiteral("startOfResearch"), QStringLiteral("startOfWork"),
        QStringLiteral("break"), QStringLiteral("endOfWork"), QStringLiteral("endOfResearch")};
    return names;
}

QString roleName(QuestionnaireRole role)
{
    return roleNames().at(static_cast<int>(role));
}

bool roleFromName(const QString& name, QuestionnaireRole* role)
{
    // The comparison is case-sensitive: "Break" is not found, and *role then stays as it was.
    const qsizetype index = roleNames().indexOf(name);
    if (index < 0)
        return false;
    *role = AllQuestionnaireRoles[std::size_t(index)];
    return true;
}

QSize builtInWindowSize(QuestionnaireRole role)
{
    static const QSize sizes[QuestionnaireRoleCount]
        = {{530, 950}, {530, 760}, {530, 1010}, {530, 590}, {530, 980}};
    return sizes[static_cast<int>(role)];
}

} // namespace zelto
