// Any bytes as a study file: the check ends, never half-accepts, and points
// a mistake at a line and column inside the text; an accepted study holds
// only codes and keys that may go bare into a row, and options of one line.
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zelto::StudyLoad load = zelto::readStudy(QStringLiteral("study.json"), bytes);
    if (load.mistake) {
        const zelto::StudyMistake& mistake = *load.mistake;
        if (mistake.line < 1 || mistake.line > bytes.count('\n') + 1 || mistake.column < 1
            || mistake.what.isEmpty() || load.study.fromFile())
            std::abort();
        return 0;
    }
    static const QRegularExpression name(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]+")));
    if (!load.study.fromFile() || load.study.fileBytes != bytes)
        std::abort();
    for (zelto::QuestionnaireRole role : zelto::AllQuestionnaireRoles) {
        const zelto::StudyQuestionnaire* questionnaire = load.study.questionnaire(role);
        if (!questionnaire)
            continue;
        const zelto::QuestionnaireDefinition& d = questionnaire->definition;
        if (!name.match(d.type).hasMatch() || d.sliderQuestions.isEmpty()
            || d.choiceQuestion.isEmpty() != d.choices.isEmpty())
            std::abort();
        for (const zelto::SlideQuestion& q : d.sliderQuestions) {
            if (!name.match(q.key).hasMatch())
                std::abort();
        }
        for (const QString& option : d.choices) {
            if (option.isEmpty() || option.contains(u'\n') || option.contains(u'\r'))
                std::abort();
        }
    }
    for (const zelto::StudyReminder& reminder : load.study.reminders) {
        if (!load.study.questionnaire(reminder.opens))
            std::abort();
    }
    return 0;
}
