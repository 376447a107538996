#include "gui/studytextfit.h"

#include "gui/appearance.h"
#include "gui/builtinstudytexts.h"
#include "gui/mainwindow.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <iterator>

namespace zelto {

QList<TextTooWide> buttonTextsTooWide(const Study& study)
{
    MainWindow window;
    window.layOut();
    // The look of the buttons, on this window alone: the margins of the
    // buttons' texts come from the style sheet.
    window.setStyleSheet(Appearance::styleSheet(false));
    const QPushButton* const buttons[]
        = {window.startOfResearchButton(), window.startOfWorkButton(), window.breakButton(),
            window.endOfWorkButton(), window.endOfResearchButton()};
    static_assert(std::size(buttons) == QuestionnaireRoleCount);

    QList<TextTooWide> tooWide;
    for (QuestionnaireRole role : AllQuestionnaireRoles) {
        const StudyQuestionnaire* questionnaire = study.questionnaire(role);
        if (!questionnaire)
            continue;
        const QPushButton* button = buttons[static_cast<int>(role)];
        button->ensurePolished();
        const QString text = shown(questionnaire->button);
        QStyleOptionButton option;
        option.initFrom(button);
        // The button's fixed size, whether or not the window is shown.
        option.rect = QRect(QPoint(), button->maximumSize());
        option.text = text;
        const int room = button->style()
                             ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                             .width();
        const int width = button->fontMetrics().horizontalAdvance(text);
        if (width > room)
            tooWide.append({role, text, width, room});
    }
    return tooWide;
}

} // namespace zelto
