#pragma once

#include <QList>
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

// The five questionnaires. Each lives for the whole run; callers may keep the reference.
namespace catalogue {

const QuestionnaireDefinition& startOfResearch();
const QuestionnaireDefinition& startOfWork();
const QuestionnaireDefinition& afterBreak();
const QuestionnaireDefinition& endOfWork();
const QuestionnaireDefinition& endOfResearch();

// All five in the order of the main window's buttons.
std::array<const QuestionnaireDefinition*, 5> all();

} // namespace catalogue

} // namespace zelto
