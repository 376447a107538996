#include "base/clock.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/yesnobox.h"
#include "monitor/breakcheck.h"
#include "monitor/classifierconstants.h"
#include "tools/sim/cushionpattern.h"

#include "appfixture.h"
#include "checked.h"
#include "popupdriver.h"
#include "questionbox.h"
#include "questionnairefixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <memory>
#include <vector>

using namespace zelto;
using zelto::sim::CushionPattern;
using zelto::sim::Posture;

namespace {

constexpr int Sampling = WindowReadings;
constexpr double sittingReading = 300000;
constexpr double standingReading = 800000;

const QString unknown = QStringLiteral("unknown");

// The question after a detected break, without a study file.
const QString BreakQuestion = QStringLiteral("Hi, did you just take a break?");

// Waits for what follows a bulk of readings: thousands of lines through the
// pseudo-terminal, the classifier and the recording file, on a shared machine.
constexpr int bulkMs = 30000;

// Every time set here lies between the fixture's start (09:14:00) and the
// first daily reminder (10:03:50), so no reminder puts its question through
// the same prompt.
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second));
}

QString stamp(int hour, int minute, int second)
{
    return timeStamp(at(hour, minute, second));
}

std::vector<double> windows(int count, double reading)
{
    return std::vector<double>(static_cast<std::size_t>(count) * Sampling, reading);
}

// The run's break start and end, in this order.
QStringList breakTimes(AppFixture& f)
{
    const BreakTimes times = f.app().breakTimes().read();
    return QStringList{times.start, times.end};
}

QuestionnairePopup* popup(AppFixture& f)
{
    return f.app().questionnaires().popup();
}

QString currentType(AppFixture& f)
{
    const QuestionnaireDefinition* d = f.app().questionnaires().current();
    return d ? d->type : QString();
}

// The time stamps among the diagnostic lines (the window lines hold numbers
// separated by spaces).
QStringList stampLines(AppFixture& f)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d:\\d\\d:\\d\\d$"));
    QStringList lines = f.output().lines();
    lines.removeIf([](const QString& line) { return !form.match(line).hasMatch(); });
    return lines;
}

// Connects the cushion and classifies a sitting, a standing and a sitting
// window: the extremes are known and the label is "sitting".
void warmUp(AppFixture& f)
{
    f.connectCushion();
    std::vector<double> readings = windows(1, sittingReading);
    for (const double r : {standingReading, sittingReading}) {
        const std::vector<double> w = windows(1, r);
        readings.insert(readings.end(), w.begin(), w.end());
    }
    QVERIFY(f.send(readings));
    QTRY_COMPARE(f.status(), QStringLiteral("sitting"));
}

// From a sitting label: a stand of 121 windows starting at `start`, then one
// sitting window at `end`. Returns once the break check has recorded the end.
void takeBreak(AppFixture& f, const QDateTime& start, const QDateTime& end)
{
    f.clock().set(start);
    QVERIFY(f.send(windows(StandingWindowsForBreak + 1, standingReading)));
    // The clock moves only once the stand was classified to its end.
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), QStringLiteral("break"), bulkMs);
    f.clock().set(end);
    QVERIFY(f.send(windows(1, sittingReading)));
    QTRY_COMPARE(breakTimes(f).value(1), timeStamp(end));
}

// Checks that the open questionnaire is Break, showing these times in
// entries that take no typing.
void checkBreakWindowShows(AppFixture& f, const QString& start, const QString& end)
{
    QuestionnairePopup* window = popup(f);
    QVERIFY(window);
    QCOMPARE(currentType(f), QStringLiteral("Break"));
    QLineEdit* startEntry = window->findChild<QLineEdit*>(QStringLiteral("StartEntry"));
    QLineEdit* endEntry = window->findChild<QLineEdit*>(QStringLiteral("EndEntry"));
    QVERIFY(startEntry && endEntry);
    QCOMPARE(startEntry->placeholderText(), start);
    QCOMPARE(endEntry->placeholderText(), end);
    QVERIFY(!startEntry->isEnabled());
    QVERIFY(!endEntry->isEnabled());
    QCOMPARE(startEntry->text(), QString());
    QCOMPARE(endEntry->text(), QString());
}

} // namespace

class TestBreakPrompt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void yesReplacesOpenQuestionnaireWithBreak();
    void noKeepsMainWindowOnTopAndBreakTimes();
    void twoUnansweredBreaksAreAnsweredEachOnItsOwn();
    void breakStartWhileAskedShowsInBreakQuestionnaire();
    void standFromRecordingAsksForStartTime();
    void realBox_data();
    void realBox();
    void breakWithSimulatedCushionSavedToQuestionnaireFile();
    void programEndsWithQuestionOpen();
    void questionsAndQuestionnaireTakeClicksWhileAsked();
    void breakQuestionFromTheStudy_data();
    void breakQuestionFromTheStudy();

private:
    AppFixture& start(AppFixture::Prompt prompt = AppFixture::Prompt::Scripted,
        const QByteArray& studyFile = {}, const QString& question = BreakQuestion)
    {
        m_f.reset();
        m_scripted = prompt == AppFixture::Prompt::Scripted;
        m_question = question;
        m_f = std::make_unique<AppFixture>(prompt, studyFile);
        return *m_f;
    }

    std::unique_ptr<AppFixture> m_f;
    bool m_scripted = false;
    // The one question the run may ask.
    QString m_question;
};

void TestBreakPrompt::cleanup()
{
    QStringList asked;
    if (m_f && m_scripted) {
        // A prompt still waiting would keep the program's shutdown waiting too.
        m_f->prompt().setBlocking(false);
        asked = m_f->prompt().asked();
    }
    m_f.reset();
    for (const QString& question : asked)
        QCOMPARE(question, m_question);
}

void TestBreakPrompt::yesReplacesOpenQuestionnaireWithBreak()
{
    AppFixture& f = start();
    f.prompt().setBlocking(true);
    f.prompt().script({true});
    CHECKED(warmUp(f));
    QVERIFY(!f.app().stayOnTop().isOn());

    QTest::mouseClick(f.root().startOfWorkButton(), Qt::LeftButton);
    const QPointer<QuestionnairePopup> startOfWork = popup(f);
    QVERIFY(startOfWork);
    QCOMPARE(currentType(f), QStringLiteral("SOD"));

    CHECKED(takeBreak(f, at(9, 20, 11), at(9, 41, 40)));
    QTRY_COMPARE(f.prompt().waiting(), 1);
    QCOMPARE(f.prompt().asked(), QStringList{BreakQuestion});
    QVERIFY(f.app().stayOnTop().isOn());
    // The open questionnaire stays while the question waits.
    QCOMPARE(popup(f), startOfWork.data());

    f.prompt().release();
    QTRY_VERIFY(startOfWork.isNull());
    QTRY_VERIFY(popup(f));
    CHECKED(checkBreakWindowShows(f, stamp(9, 20, 11), stamp(9, 41, 40)));
    QVERIFY(!f.app().stayOnTop().isOn());
    QCOMPARE(stampLines(f), (QStringList{stamp(9, 20, 11), stamp(9, 41, 40)}));

    // Each time follows the line of the window that started or ended the
    // break: the first standing window after sitting, and the first sitting
    // window after the 121st standing one.
    const QStringList lines = f.output().lines();
    const qsizetype startAt = lines.indexOf(stamp(9, 20, 11));
    const qsizetype endAt = lines.indexOf(stamp(9, 41, 40));
    QVERIFY(startAt > 0 && endAt > 0);
    QCOMPARE(lines.at(startAt - 1), QStringLiteral("800000 300000.0 800000.0 0"));
    QCOMPARE(lines.at(endAt - 1), QStringLiteral("300000 300000.0 800000.0 121"));
}

void TestBreakPrompt::noKeepsMainWindowOnTopAndBreakTimes()
{
    AppFixture& f = start();
    f.prompt().setBlocking(true);
    f.prompt().script({false});
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 30, 5), at(9, 45, 0)));
    QTRY_COMPARE(f.prompt().waiting(), 1);
    QVERIFY(f.app().stayOnTop().isOn());

    f.prompt().release();
    QTRY_COMPARE(f.prompt().waiting(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!popup(f));
    QVERIFY(!f.app().questionnaires().current());
    QVERIFY(f.app().stayOnTop().isOn());
    QCOMPARE(breakTimes(f), (QStringList{stamp(9, 30, 5), stamp(9, 45, 0)}));

    // The main window's Break button still finds both times.
    QTest::mouseClick(f.root().breakButton(), Qt::LeftButton);
    CHECKED(checkBreakWindowShows(f, stamp(9, 30, 5), stamp(9, 45, 0)));
    QVERIFY(f.app().stayOnTop().isOn());
}

// The second break ends while the first question waits; answering one leaves
// the other waiting, and each Yes opens the Break questionnaire anew, with the
// times as they stand when it opens.
void TestBreakPrompt::twoUnansweredBreaksAreAnsweredEachOnItsOwn()
{
    AppFixture& f = start();
    f.prompt().setBlocking(true);
    f.prompt().script({true, true});
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 20, 0), at(9, 30, 0)));
    QTRY_COMPARE(f.prompt().waiting(), 1);
    CHECKED(takeBreak(f, at(9, 40, 0), at(9, 50, 0)));
    QTRY_COMPARE(f.prompt().waiting(), 2);
    QCOMPARE(f.prompt().asked(), (QStringList{BreakQuestion, BreakQuestion}));
    QVERIFY(!popup(f));

    f.prompt().release();
    QTRY_VERIFY(popup(f));
    const QPointer<QuestionnairePopup> first = popup(f);
    CHECKED(checkBreakWindowShows(f, stamp(9, 40, 0), stamp(9, 50, 0)));
    QCOMPARE(f.prompt().waiting(), 1);

    f.prompt().release();
    QTRY_VERIFY(first.isNull());
    QTRY_VERIFY(popup(f));
    CHECKED(checkBreakWindowShows(f, stamp(9, 40, 0), stamp(9, 50, 0)));
    QCOMPARE(f.prompt().waiting(), 0);
    QCOMPARE(stampLines(f),
        (QStringList{stamp(9, 20, 0), stamp(9, 30, 0), stamp(9, 40, 0), stamp(9, 50, 0)}));
}

// The window shows the times as they stand when it opens.
void TestBreakPrompt::breakStartWhileAskedShowsInBreakQuestionnaire()
{
    AppFixture& f = start();
    f.prompt().setBlocking(true);
    f.prompt().script({true});
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 20, 0), at(9, 35, 0)));
    QTRY_COMPARE(f.prompt().waiting(), 1);

    f.clock().set(at(9, 37, 30));
    QVERIFY(f.send(windows(1, standingReading)));
    QTRY_COMPARE(breakTimes(f), (QStringList{stamp(9, 37, 30), stamp(9, 35, 0)}));
    QCOMPARE(f.prompt().waiting(), 1);

    f.prompt().release();
    QTRY_VERIFY(popup(f));
    CHECKED(checkBreakWindowShows(f, stamp(9, 37, 30), stamp(9, 35, 0)));
}

// A stand that began before any sitting window has no start time: the Break
// questionnaire asks for it, and the typed text is what is saved.
void TestBreakPrompt::standFromRecordingAsksForStartTime()
{
    AppFixture& f = start();
    f.prompt().script({true});
    f.connectCushion();
    QVERIFY(f.send(windows(1, sittingReading)));
    QTRY_COMPARE(f.status(), QStringLiteral("Recording..."));
    QVERIFY(f.send(windows(StandingWindowsForBreak + 1, standingReading)));
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), QStringLiteral("break"), bulkMs);
    f.clock().set(at(9, 50, 0));
    QVERIFY(f.send(windows(1, sittingReading)));
    QTRY_VERIFY(popup(f));
    QCOMPARE(currentType(f), QStringLiteral("Break"));

    QuestionnairePopup* window = popup(f);
    QLineEdit* startEntry = window->findChild<QLineEdit*>(QStringLiteral("StartEntry"));
    QLineEdit* endEntry = window->findChild<QLineEdit*>(QStringLiteral("EndEntry"));
    QVERIFY(startEntry && endEntry);
    QCOMPARE(startEntry->placeholderText(), unknown);
    QVERIFY(startEntry->isEnabled());
    QCOMPARE(endEntry->placeholderText(), stamp(9, 50, 0));
    QVERIFY(!endEntry->isEnabled());
    QCOMPARE(stampLines(f), QStringList{stamp(9, 50, 0)});

    QVERIFY(typeInto(startEntry, QStringLiteral("09 : 05")));
    f.clock().set(at(9, 51, 2));
    pressSave(window);
    QTRY_VERIFY(!popup(f));
    QCOMPARE(f.dir().read(QStringLiteral("DATA/Daily_Questionnaire.csv")),
        QByteArray("\"Break,Q_Recovery,0,,09 : 05,2024-03-05_09:50:00,2024-03-05_09:51:02\"\r\n"
                   "\"Break,Q_Motivation,0,,09 : 05,2024-03-05_09:50:00,2024-03-05_09:51:02\"\r\n"
                   "\"Break,Q_Energy,0,,09 : 05,2024-03-05_09:50:00,2024-03-05_09:51:02\"\r\n"));
    QCOMPARE(breakTimes(f), (QStringList{unknown, unknown}));
}

enum class Answer { Yes, No, Escape };
Q_DECLARE_METATYPE(Answer)

void TestBreakPrompt::realBox_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Yes opens Break and ends stay-on-top") << Answer::Yes << true;
    QTest::newRow("No keeps the main window on top") << Answer::No << false;
    QTest::newRow("closing the box counts as No") << Answer::Escape << false;
}

// Through the modal box the participant sees.
void TestBreakPrompt::realBox()
{
    QFETCH(Answer, answer);
    QFETCH(bool, opens);

    AppFixture& f = start(AppFixture::Prompt::Real);
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 24, 0), at(9, 50, 9)));

    QTRY_VERIFY(shownQuestionBox());
    QMessageBox* box = shownQuestionBox();
    QCOMPARE(box->windowTitle(), QStringLiteral("ZELTO Research Tool"));
    QCOMPARE(box->text(), QStringLiteral("Hi, did you just take a break?"));
    QVERIFY(box->button(QMessageBox::Yes) && box->button(QMessageBox::No));
    QVERIFY(f.app().stayOnTop().isOn());
    // Modal over the main window: its buttons take no clicks meanwhile.
    QTest::mouseClick(f.root().startOfResearchButton(), Qt::LeftButton);
    QVERIFY(!popup(f));

    switch (answer) {
    case Answer::Yes:
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        break;
    case Answer::No:
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        break;
    case Answer::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    }
    QTRY_VERIFY(!shownQuestionBox());

    if (opens) {
        QTRY_VERIFY(popup(f));
        CHECKED(checkBreakWindowShows(f, stamp(9, 24, 0), stamp(9, 50, 9)));
        QVERIFY(!f.app().stayOnTop().isOn());
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!popup(f));
        QVERIFY(f.app().stayOnTop().isOn());
        QCOMPARE(breakTimes(f), (QStringList{stamp(9, 24, 0), stamp(9, 50, 9)}));
    }
}

// The simulated participant sits, stands briefly, sits, and stands long
// enough for a break; sitting down again brings the question, and the Break
// questionnaire saved carries the break's times into the questionnaire file.
void TestBreakPrompt::breakWithSimulatedCushionSavedToQuestionnaireFile()
{
    // Where the pattern's long stand begins and ends.
    std::int64_t longStand = 0;
    for (std::size_t i = 0; i + 1 < CushionPattern::Schedule.size(); ++i)
        longStand += std::int64_t{CushionPattern::Schedule[i].windows} * Sampling;
    const std::int64_t sitAgain = CushionPattern::cycleLength();
    QVERIFY(CushionPattern::postureAt(longStand - 1) == Posture::Sitting);
    QVERIFY(CushionPattern::postureAt(longStand) == Posture::Standing);
    QVERIFY(CushionPattern::postureAt(sitAgain - 1) == Posture::Standing);
    QVERIFY(CushionPattern::postureAt(sitAgain) == Posture::Sitting);
    QVERIFY((sitAgain - longStand) / Sampling > StandingWindowsForBreak);

    CushionPattern pattern;
    auto next = [&pattern](std::int64_t count) {
        std::vector<double> readings;
        for (std::int64_t i = 0; i < count; ++i)
            readings.push_back(*pattern.next());
        return readings;
    };

    AppFixture& f = start();
    f.prompt().script({true});
    f.clock().set(at(9, 40, 0));
    f.connectCushion();

    // Sit, short stand, sit: no break. The short stand comes while the label
    // is still "Recording...", so it records no start either.
    QVERIFY(f.send(next(longStand)));
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), QStringLiteral("sitting"), bulkMs);
    QCOMPARE(breakTimes(f), (QStringList{unknown, unknown}));

    f.clock().set(at(9, 42, 11));
    QVERIFY(f.send(next(sitAgain - longStand)));
    QTRY_COMPARE_WITH_TIMEOUT(f.status(), QStringLiteral("break"), bulkMs);
    QCOMPARE(f.prompt().asked(), QStringList{});

    f.clock().set(at(9, 58, 40));
    QVERIFY(f.send(next(Sampling)));
    QTRY_COMPARE(f.status(), QStringLiteral("sitting"));
    QTRY_VERIFY(popup(f));
    QCOMPARE(f.prompt().asked(), QStringList{BreakQuestion});
    QVERIFY(!f.app().stayOnTop().isOn());
    CHECKED(checkBreakWindowShows(f, stamp(9, 42, 11), stamp(9, 58, 40)));
    QCOMPARE(stampLines(f), (QStringList{stamp(9, 42, 11), stamp(9, 58, 40)}));

    QuestionnairePopup* window = popup(f);
    const QString option = QStringLiteral("Physical       (Walking/Gym/Toilet...)");
    QVERIFY(pickOption(window, option));
    QVERIFY(slideTo(window, QStringLiteral("Q_Recovery"), -2));
    QVERIFY(slideTo(window, QStringLiteral("Q_Motivation"), 2));
    QVERIFY(slideTo(window, QStringLiteral("Q_Energy"), 1));

    f.clock().set(at(9, 59, 5));
    const QPointer<QuestionnairePopup> saved = window;
    pressSave(window);
    QTRY_VERIFY(saved.isNull());
    QVERIFY(!popup(f));

    QCOMPARE(f.dir().read(QStringLiteral("DATA/Daily_Questionnaire.csv")),
        QByteArray("\"Break,Q_Recovery,-2,Physical       (Walking/Gym/Toilet...),"
                   "2024-03-05_09:42:11,2024-03-05_09:58:40,2024-03-05_09:59:05\"\r\n"
                   "\"Break,Q_Motivation,2,Physical       (Walking/Gym/Toilet...),"
                   "2024-03-05_09:42:11,2024-03-05_09:58:40,2024-03-05_09:59:05\"\r\n"
                   "\"Break,Q_Energy,1,Physical       (Walking/Gym/Toilet...),"
                   "2024-03-05_09:42:11,2024-03-05_09:58:40,2024-03-05_09:59:05\"\r\n"));
    QCOMPARE(breakTimes(f), (QStringList{unknown, unknown}));
}

// An unanswered box goes with the program: its break check is released and
// the end does not wait for the participant.
void TestBreakPrompt::programEndsWithQuestionOpen()
{
    AppFixture& f = start(AppFixture::Prompt::Real);
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 30, 0), at(9, 55, 0)));
    QTRY_VERIFY(shownQuestionBox());
    const QPointer<QMessageBox> box = shownQuestionBox();
    QVERIFY(!popup(f));

    m_f.reset();
    QVERIFY(box.isNull());
}

namespace {

// Clicks `widget` the way the window system delivers a click: to its window,
// where a modal box that blocks the window drops it. (A click sent to the
// widget itself passes any modal box.)
void windowClick(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        widget->mapTo(top, widget->rect().center()));
}

// Scrolls `widget` into view, as a participant does on a screen too small
// for the whole questionnaire window.
void reveal(QWidget* widget)
{
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureWidgetVisible(widget);
            return;
        }
    }
}

bool gone(const QPointer<QMessageBox>& box)
{
    return box.isNull() || !box->isVisible();
}

} // namespace

// With two questions and a questionnaire open, each takes the participant's
// clicks: the questionnaire can be saved and the older box answered first.
// Only the main window itself is held, as under a modal box.
void TestBreakPrompt::questionsAndQuestionnaireTakeClicksWhileAsked()
{
    AppFixture& f = start(AppFixture::Prompt::Real);
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    CHECKED(warmUp(f));
    QTest::mouseClick(f.root().endOfWorkButton(), Qt::LeftButton);
    const QPointer<QuestionnairePopup> endOfWork = shownPopup(f.app().questionnaires());
    QVERIFY(endOfWork);
    CHECKED(takeBreak(f, at(9, 30, 0), at(9, 40, 0)));
    QTRY_VERIFY(shownQuestionBox());
    const QPointer<QMessageBox> first = shownQuestionBox();
    CHECKED(takeBreak(f, at(9, 45, 0), at(9, 55, 0)));
    QPointer<QMessageBox> second;
    auto findSecond = [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box != first && box->isVisible())
                second = box;
        }
        return !second.isNull();
    };
    QTRY_VERIFY(findSecond());

    // The main window takes no clicks while a question is open.
    windowClick(f.root().startOfResearchButton());
    QCOMPARE(popup(f), endOfWork.data());

    f.clock().set(at(9, 56, 0));
    reveal(endOfWork->saveButton());
    windowClick(endOfWork->saveButton());
    QTRY_VERIFY(!popup(f));

    // The older box first: it opens the Break questionnaire at once.
    windowClick(first->button(QMessageBox::Yes));
    QVERIFY(gone(first));
    QTRY_VERIFY(popup(f));
    QCOMPARE(currentType(f), QStringLiteral("Break"));
    windowClick(second->button(QMessageBox::No));
    QVERIFY(gone(second));

    // With every question answered the main window takes clicks again.
    QTRY_VERIFY(second.isNull());
    reveal(popup(f)->saveButton());
    windowClick(popup(f)->saveButton());
    QTRY_VERIFY(!popup(f));
    windowClick(f.root().startOfResearchButton());
    QTRY_VERIFY(popup(f));
    QCOMPARE(currentType(f), QStringLiteral("SOR"));
    QVERIFY(f.dir()
                .read(QStringLiteral("DATA/Daily_Questionnaire.csv"))
                .contains("\"Break,Q_Energy,0,"));
}

void TestBreakPrompt::breakQuestionFromTheStudy_data()
{
    QTest::addColumn<QByteArray>("studyFile");
    QTest::addColumn<QString>("question"); // empty: nothing is asked

    QTest::newRow("the study's question; Yes opens the Break questionnaire") << QByteArray(
        R"({ "breakQuestion": "A pause just now?" })") << QStringLiteral("A pause just now?");
    QTest::newRow("break questionnaire removed: nothing asked")
        << QByteArray(R"({ "questionnaires": { "break": null } })") << QString();
}

void TestBreakPrompt::breakQuestionFromTheStudy()
{
    QFETCH(QByteArray, studyFile);
    QFETCH(QString, question);
    AppFixture& f = start(AppFixture::Prompt::Scripted, studyFile, question);
    f.prompt().script({true});
    CHECKED(warmUp(f));
    CHECKED(takeBreak(f, at(9, 20, 0), at(9, 35, 0)));
    QCOMPARE(breakTimes(f), (QStringList{stamp(9, 20, 0), stamp(9, 35, 0)}));
    if (question.isEmpty()) {
        QVERIFY(f.root().breakButton()->isHidden());
        // Room for a question that should not come.
        QTest::qWait(300);
        QCOMPARE(f.prompt().asked(), QStringList());
        QVERIFY(!popup(f));
        return;
    }
    QTRY_COMPARE(f.prompt().asked(), QStringList{question});
    QTRY_VERIFY(popup(f));
    CHECKED(checkBreakWindowShows(f, stamp(9, 20, 0), stamp(9, 35, 0)));
}

QTEST_MAIN(TestBreakPrompt)
#include "tst_breakprompt.moc"
