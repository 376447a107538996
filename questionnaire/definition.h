#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>

namespace zelto {

// One five-point slider question: the key written to the questionnaire file
// and the text shown above the slider.
struct SlideQuestion {
    QString key;
    QString question;
};

// The settings of one questionnaire.
struct QuestionnaireDefinition {
    // First value of every row a save writes.
    QString type;
    // The window's size. A questionnaire whose content is exactly a built-in
    // one has that one's size; any other has width 530 and height 0, which
    // means as tall as its content needs, within the screen.
    int width = 0;
    int height = 0;
    // Lines joined by LF, no LF after the last.
    QString intro;
    // Empty exactly when choices is empty.
    QString choiceQuestion;
    // Options in display order; the chosen text is the saved answer, spaces included.
    QStringList choices;
    // Display order, which is also the order of the saved rows.
    QList<SlideQuestion> sliderQuestions;
    // Whether the window asks for the break's start and end time.
    bool asksBreakTimes = false;
};

// Whether two definitions ask the same, word for word: everything but the window size.
bool sameContent(const QuestionnaireDefinition& a, const QuestionnaireDefinition& b);

// The five places a questionnaire can take, in the order of the main
// window's buttons. A study fills each with a questionnaire or leaves it empty.
enum class QuestionnaireRole { StartOfResearch, StartOfWork, Break, EndOfWork, EndOfResearch };

inline constexpr int QuestionnaireRoleCount = 5;

inline constexpr std::array<QuestionnaireRole, QuestionnaireRoleCount> AllQuestionnaireRoles{
    QuestionnaireRole::StartOfResearch, QuestionnaireRole::StartOfWork, QuestionnaireRole::Break,
    QuestionnaireRole::EndOfWork, QuestionnaireRole::EndOfResearch};

// The role's name in a study file: "startOfResearch", "startOfWork", "break",
// "endOfWork", "endOfResearch".
QString roleName(QuestionnaireRole role);
// All five names, in the order of AllQuestionnaireRoles.
const QStringList& roleNames();
// The role a study file's name stands for; false when it names none.
bool roleFromName(const QString& name, QuestionnaireRole* role);

// The window size of the built-in questionnaire of a role. Sizes are not part
// of a study file: they were fitted to the built-in content by hand.
QSize builtInWindowSize(QuestionnaireRole role);

} // namespace zelto
