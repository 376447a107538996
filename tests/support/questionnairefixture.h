#pragma once

#include "base/breaktimes.h"
#include "gui/questionnairewindow.h"

#include "fakeclock.h"
#include "workdir.h"

#include <QMetaType>

#include <array>
#include <memory>

class QWidget;

// One of the opening slots of the questionnaires.
// Which questionnaire a test opens.
using Opener = zelto::QuestionnaireRole;
Q_DECLARE_METATYPE(Opener)

// The window that `questionnaires` has open, once it is shown and the events
// of its showing are handled; null when none is open or it does not show.
zelto::QuestionnairePopup* shownPopup(zelto::Questionnaires& questionnaires);
// Opens through `opener` and returns the new window as shownPopup does.
zelto::QuestionnairePopup* openShown(zelto::Questionnaires& questionnaires, Opener opener);

// A built-in questionnaire: the name its table rows have, the slot that opens
// it and the definition it opens.
struct BuiltInQuestionnaire {
    const char* name;
    Opener opener;
    const zelto::QuestionnaireDefinition* definition;
};
// The five, in the order of the main window's buttons.
std::array<BuiltInQuestionnaire, zelto::QuestionnaireRoleCount> builtInQuestionnaires();
// A test table of one row per built-in questionnaire, named after it, with
// the columns "opener" (Opener) and "def" (const QuestionnaireDefinition*).
void addBuiltInQuestionnaireRows();

// A questionnaire window with what it needs, without the rest of the
// program: a fresh temporary working folder (a save writes DATA/ there), the
// run's break times, a clock standing at 2024-05-14 10:33:05, and the
// questionnaires of the run with the built-in definitions. The windows
// belong to `root` when one is given; the root may go before the fixture,
// as a main window that closes does, but no window opens after that.
class QuestionnaireFixture {
public:
    explicit QuestionnaireFixture(QWidget* root = nullptr);
    ~QuestionnaireFixture();
    QuestionnaireFixture(const QuestionnaireFixture&) = delete;
    QuestionnaireFixture& operator=(const QuestionnaireFixture&) = delete;

    TempWorkDir& dir() { return m_dir; }
    FakeClock& clock() { return m_clock; }
    zelto::BreakTimesRecord& breakTimes() { return *m_breakTimes; }
    // Only until endRun().
    zelto::Questionnaires& questionnaires() { return *m_questionnaires; }

    // Opens through `opener`; the new window once shown, or null.
    zelto::QuestionnairePopup* open(Opener opener);
    // The open window, or null.
    zelto::QuestionnairePopup* popup() const;

    // The run ends: the questionnaires go, and the open window with them,
    // answers unsaved. The working folder and its files stay.
    void endRun();
    // A later run of the program in the same folder: new break times and new
    // questionnaires; the clock goes on from where it stands.
    void startLaterRun();

private:
    QWidget* m_root;
    TempWorkDir m_dir; // first made, last gone: the working folder throughout
    FakeClock m_clock;
    std::unique_ptr<zelto::BreakTimesRecord> m_breakTimes;
    std::unique_ptr<zelto::Questionnaires> m_questionnaires;
};
