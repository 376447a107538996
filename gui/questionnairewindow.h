#pragma once

#include "questionnaire/catalogue.h"
#include "questionnaire/saveanswers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

namespace zelto {

class Clock;

// One open questionnaire: the scrollable form for a definition, built at once
// and never rebuilt. It holds the participant's answers until Save or close
// and deletes itself when closed.
class QuestionnairePopup : public QWidget {
    Q_OBJECT
public:
    // `shown` are the break times the entries show; used only with asksBreakTimes.
    QuestionnairePopup(
        const QuestionnaireDefinition& definition, const BreakTimes& shown, QWidget* root);
    ~QuestionnairePopup() override;

    // The answers as they stand now.
    FormAnswers formAnswers() const;

    // The choice answer: the picked option's text, or empty.
    QString answer() const { return m_answer; }
    const QList<QSlider*>& sliders() const { return m_sliders; }
    // Null in a window without break-time entries.
    QLineEdit* startEntry() const { return m_startEntry; }
    QLineEdit* endEntry() const { return m_endEntry; }
    QPushButton* saveButton() const { return m_saveButton; }

    // Shows the message of a failed save below the Save button, in view.
    void showSaveFailure(const QString& message);
    void clearSaveFailure();
    // The message, or empty while there is none.
    QString saveFailureText() const;

Q_SIGNALS:
    void saveRequested();

protected:
    // Fits the window on the main window's screen as it opens.
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab step through the options one by one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFocus(QWidget* focused);
    // Dropped first when the window goes: its children give up the focus
    // while they are destroyed, after this window's own part is gone.
    QMetaObject::Connection m_focusFollow;
    class Section;
    void buildScrollArea();
    // Appends a section below the last one, with padding around it.
    Section addSection(int hPad, int vPad, const char* name);
    // The width a text has in a row of a section whose padding is `inset` on
    // each side, within the window's wanted width.
    int roomInSection(int inset) const;
    // Wraps `label` within that room when its text is wider, and only then.
    void fitLabel(QLabel* label, int inset) const;
    void addIntro(const QString& intro);
    void addChoiceQuestion(const QString& choiceQuestion, const QStringList& choices);
    void addSliderQuestions(const QList<SlideQuestion>& sliderQuestions);
    void addBreakTimeEntries(const BreakTimes& shown);
    QLineEdit* addTimeEntry(
        Section& section, const QString& shown, const QString& labelText, const char* name);
    void addSaveButton();

    QSize m_wantedSize;
    // A window whose content a research team wrote (it has no height of its
    // own) wraps its long texts; the built-in windows are laid out as designed.
    bool m_wrapsLongTexts = false;
    QScrollArea* m_canvas = nullptr;
    QWidget* m_content = nullptr;
    QGridLayout* m_contentGrid = nullptr;
    int m_contentRows = 0;
    QString m_answer;
    QList<QRadioButton*> m_options;
    QList<QSlider*> m_sliders;
    QLineEdit* m_startEntry = nullptr;
    QLineEdit* m_endEntry = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_saveMessage = nullptr;
};

// The questionnaires of the run: the current definition and the one open
// window. Everything here runs on the UI thread; background threads ask for
// an opening through the UI thread.
class Questionnaires : public QObject {
    Q_OBJECT
public:
    // Windows belong to `root` (they close with it); `root` may be null in tests.
    Questionnaires(
        QWidget* root, BreakTimesRecord& breakTimes, const Clock& clock, QObject* parent = nullptr);
    // Closes the open window, which has no owner without a main window.
    ~Questionnaires() override;

    // The open window, or null when none is open (none opened yet, saved,
    // closed by the participant or replaced).
    QuestionnairePopup* popup() const;
    // The current definition, or null before the first opening.
    const QuestionnaireDefinition* current() const { return m_current; }

    // What open() opens for each role, in the order of AllQuestionnaireRoles:
    // the built-in five until set; a null one opens nothing. Each must live as
    // long as this object.
    void setDefinitions(
        const std::array<const QuestionnaireDefinition*, QuestionnaireRoleCount>& definitions);

    // Makes the definition of `role` current and replaces the open window
    // with a new one; nothing where the study removes that questionnaire.
    void open(QuestionnaireRole role);

public Q_SLOTS:
    // Closes the open window (answers lost, nothing written) and shows a new
    // one for the current definition.
    void reopenCurrent();
    // Writes the open window's answers through its QuestionnaireSave; closes
    // it when every row was written, otherwise keeps it open with a message.
    void saveOpenWindow();

private:
    void openDefinition(const QuestionnaireDefinition* definition);

    QWidget* m_root;
    BreakTimesRecord& m_breakTimes;
    const Clock& m_clock;
    const QuestionnaireDefinition* m_current = nullptr;
    std::array<const QuestionnaireDefinition*, QuestionnaireRoleCount> m_definitions
        = catalogue::all();
    QPointer<QuestionnairePopup> m_popup;
    // The save and retry of the open window.
    std::unique_ptr<QuestionnaireSave> m_save;
};

} // namespace zelto
