/*
 * Gives access to the built-in questionnaires by role, along with their window sizes and the role
 * names used in study files. Names and sizes sit in arrays indexed by the role's enum value, so
 * both must keep the order of QuestionnaireRole. The definitions themselves stay in the built-in
 * study, and the functions here pass out references or pointers to them.
 */
#include "questionnaire/catalogue.h"

#include "questionnaire/study.h"

namespace zelto {

namespace {

const QString RoleNames[QuestionnaireRoleCount]
    = {QStringLiteral("startOfResearch"), QStringLiteral("startOfWork"), QStringLiteral("break"),
        QStringLiteral("endOfWork"), QStringLiteral("endOfResearch")};

const QuestionnaireDefinition& builtIn(QuestionnaireRole role)
{
    // The built-in study names every role; a test holds it to that.
    return builtInStudy().questionnaire(role)->definition;
}

} // namespace

bool sameContent(const QuestionnaireDefinition& a, const QuestionnaireDefinition& b)
{
    // The slider counts are compared here so that the loop below can index both lists. Order
    // matters: the same questions in another order are different content.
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

QString roleName(QuestionnaireRole role)
{
    return RoleNames[static_cast<int>(role)];
}

bool roleFromName(const QString& name, QuestionnaireRole* role)
{
    // The match is exact, case included, so "Break" names no role. On failure *role keeps its old
    // value.
    for (QuestionnaireRole candidate : AllQuestionnaireRoles) {
        if (RoleNames[static_cast<int>(candidate)] == name) {
            *role = candidate;
            return true;
        }
    }
    return false;
}

namespace catalogue {

const QuestionnaireDefinition& startOfResearch()
{
    return builtIn(QuestionnaireRole::StartOfResearch);
}

const QuestionnaireDefinition& startOfWork()
{
    return builtIn(QuestionnaireRole::StartOfWork);
}

const QuestionnaireDefinition& afterBreak()
{
    return builtIn(QuestionnaireRole::Break);
}

const QuestionnaireDefinition& endOfWork()
{
    return builtIn(QuestionnaireRole::EndOfWork);
}

const QuestionnaireDefinition& endOfResearch()
{
    return builtIn(QuestionnaireRole::EndOfResearch);
}

std::array<const QuestionnaireDefinition*, 5> all()
{
    return {&startOfResearch(), &startOfWork(), &afterBreak(), &endOfWork(), &endOfResearch()};
}

QSize builtInWindowSize(QuestionnaireRole role)
{
    // Indexed by role: Break is the third, so its window is 530 wide and 1010 high.
    static const QSize sizes[QuestionnaireRoleCount]
        = {{530, 950}, {530, 760}, {530, 1010}, {530, 590}, {530, 980}};
    return sizes[static_cast<int>(role)];
}

} // namespace catalogue

} // namespace zelto
