/*
 * Opens questionnaires under a clock with a fixed start and hands back their windows once they are
 * on screen. The free functions work on any Questionnaires object, while the fixture owns one
 * together with the break times it is built on, and can replace both to imitate a later run of the
 * program.
 */
#include "questionnairefixture.h"

#include <QCoreApplication>
#include <QTest>

using namespace zelto;

QuestionnairePopup* shownPopup(Questionnaires& questionnaires)
{
    QuestionnairePopup* window = questionnaires.popup();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    // Handles events still queued after the window was exposed, before the caller starts to use
    // it.
    QCoreApplication::processEvents();
    return window;
}

QuestionnairePopup* openShown(Questionnaires& questionnaires, Opener opener)
{
    questionnaires.open(opener);
    return shownPopup(questionnaires);
}

std::array<BuiltInQuestionnaire, QuestionnaireRoleCount> builtInQuestionnaires()
{
    return {{
        {"Start of Research", QuestionnaireRole::StartOfResearch, &catalogue::startOfResearch()},
        {"Start of Work", QuestionnaireRole::StartOfWork, &catalogue::startOfWork()},
        {"Break", QuestionnaireRole::Break, &catalogue::afterBreak()},
        {"End of Work", QuestionnaireRole::EndOfWork, &catalogue::endOfWork()},
        {"End of Research", QuestionnaireRole::EndOfResearch, &catalogue::endOfResearch()},
    }};
}

void addBuiltInQuestionnaireRows()
{
    // The column types and their order must match what each row streams in below.
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<const QuestionnaireDefinition*>("def");
    for (const BuiltInQuestionnaire& q : builtInQuestionnaires())
        QTest::newRow(q.name) << q.opener << q.definition;
}

QuestionnaireFixture::QuestionnaireFixture(QWidget* root)
    : m_root(root)
    , m_clock(QDateTime(QDate(2024, 5, 14), QTime(10, 33, 5)))
    , m_breakTimes(std::make_unique<BreakTimesRecord>())
    , m_questionnaires(std::make_unique<Questionnaires>(m_root, *m_breakTimes, m_clock))
{
}

QuestionnaireFixture::~QuestionnaireFixture()
{
    endRun();
}

QuestionnairePopup* QuestionnaireFixture::open(Opener opener)
{
    return openShown(*m_questionnaires, opener);
}

QuestionnairePopup* QuestionnaireFixture::popup() const
{
    // Null after endRun() too, until startLaterRun() builds new questionnaires.
    return m_questionnaires ? m_questionnaires->popup() : nullptr;
}

void QuestionnaireFixture::endRun()
{
    // May be called twice, as when a test ends the run and the destructor does so again.
    m_questionnaires.reset();
}

void QuestionnaireFixture::startLaterRun()
{
    // The old questionnaires must go before the break times they were given by reference are
    // replaced. The root widget and the clock carry over.
    endRun();
    m_breakTimes = std::make_unique<BreakTimesRecord>();
    m_questionnaires = std::make_unique<Questionnaires>(m_root, *m_breakTimes, m_clock);
}
