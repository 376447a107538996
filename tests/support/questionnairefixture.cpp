#include "questionnairefixture.h"

#include <QCoreApplication>
#include <QTest>

using namespace zelto;

QuestionnairePopup* shownPopup(Questionnaires& questionnaires)
{
    QuestionnairePopup* window = questionnaires.popup();
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

QuestionnairePopup* openShown(Questionnaires& questionnaires, Opener opener)
{
    (questionnaires.*opener)();
    return shownPopup(questionnaires);
}

std::array<BuiltInQuestionnaire, QuestionnaireRoleCount> builtInQuestionnaires()
{
    return {{
        {"Start of Research", &Questionnaires::openStartOfResearch, &catalogue::startOfResearch()},
        {"Start of Work", &Questionnaires::openStartOfWork, &catalogue::startOfWork()},
        {"Break", &Questionnaires::openBreak, &catalogue::afterBreak()},
        {"End of Work", &Questionnaires::openEndOfWork, &catalogue::endOfWork()},
        {"End of Research", &Questionnaires::openEndOfResearch, &catalogue::endOfResearch()},
    }};
}

void addBuiltInQuestionnaireRows()
{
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
    return m_questionnaires ? m_questionnaires->popup() : nullptr;
}

void QuestionnaireFixture::endRun()
{
    m_questionnaires.reset();
}

void QuestionnaireFixture::startLaterRun()
{
    endRun();
    m_breakTimes = std::make_unique<BreakTimesRecord>();
    m_questionnaires = std::make_unique<Questionnaires>(m_root, *m_breakTimes, m_clock);
}
