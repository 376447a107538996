/*
 * Drives the yes/no question box with real widgets: clicking, closing and pressing Escape, losing
 * the main window, and switching the stay-on-top flag. Every test starts with a fresh main window,
 * UI thread and prompt from init(), and cleanup() takes them down again. Some tests ask through
 * the prompt directly and read the answer from a shared holder. Others send a study reminder from
 * a second thread through a Prompter and count how often its questionnaire opens. Boxes appear
 * only while the event loop runs, so the tests wait with QTRY_ macros and find each box by its
 * question.
 */
#include "gui/yesnobox.h"

#include "base/prompt.h"
#include "base/uithread.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/study.h"
#include "reminders/reminders.h"

#include "futures.h"
#include "questionbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <future>
#include <memory>
#include <optional>

using namespace zelto;

namespace {

// The built-in study's workday reminders, opening `open`.
Reminder builtInReminder(int index, std::function<void()> open)
{
    // Index 0 is the start of work and 1 the end of work. opensOnYes carries the difference
    // between them: the first opens its questionnaire on No, the second on Yes.
    const StudyReminder& r = builtInStudy().reminders.at(index);
    return Reminder{r.time, r.question.text, r.opensOnYes, std::move(open), {}};
}
// Read once the test runs: the built-in study is not there before main().
QString startOfWorkQuestion()
{
    return builtInStudy().reminders.at(0).question.text;
}
QString endOfWorkQuestion()
{
    return builtInStudy().reminders.at(1).question.text;
}
void remindStartOfWork(Prompter& prompter, std::function<void()> open)
{
    remind(prompter, builtInReminder(0, std::move(open)));
}
void remindEndOfWork(Prompter& prompter, std::function<void()> open)
{
    remind(prompter, builtInReminder(1, std::move(open)));
}

enum class Answer { Yes, No, Close, Escape };

// The box must be on screen already, so callers wait for it first. It is deleted once closed, so
// `b` must not be used after this returns unless it is held in a QPointer.
void give(QMessageBox* b, Answer answer)
{
    switch (answer) {
    case Answer::Yes:
        QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
        break;
    case Answer::No:
        QTest::mouseClick(b->button(QMessageBox::No), Qt::LeftButton);
        break;
    case Answer::Close:
        b->close();
        break;
    case Answer::Escape:
        QTest::keyClick(b, Qt::Key_Escape);
        break;
    }
}

} // namespace

// Lets Answer be stored in a test data column and fetched again with QFETCH. The macro has to
// stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(Answer)

class TestYesNoBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every test function, and around each data row of
    // it, so one row's boxes and windows do not reach the next.
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void twoBoxesAnsweredIndependently_data();
    void twoBoxesAnsweredIndependently();
    void boxGoneWithTheMainWindowAnswersNothing();
    void startOfWorkOpenAtTheEndOpensNothing_data();
    void startOfWorkOpenAtTheEndOpensNothing();
    void remindersThroughTheRealBox_data();
    void remindersThroughTheRealBox();
    void stayOnTopSwitchesInPlace();
    void stayOnTopBeforeTheWindowIsShown();

private:
    // Asks on the UI thread, as the prompter does; the answer lands in the
    // returned holder once the box is answered.
    std::shared_ptr<std::optional<bool>> ask(const QString& message)
    {
        // The optional tells "not answered" (empty) from No (false). The callback holds its own
        // share of the pointer, so an answer that arrives after the test has returned still has
        // somewhere to go.
        auto answer = std::make_shared<std::optional<bool>>();
        m_prompt->ask(message, [answer](bool yes) { *answer = yes; });
        return answer;
    }

    std::unique_ptr<QWidget> m_root;
    std::unique_ptr<UiThread> m_ui;
    std::unique_ptr<MessageBoxPrompt> m_prompt;
};

void TestYesNoBox::init()
{
    m_root = std::make_unique<QWidget>();
    m_root->setWindowTitle(QStringLiteral("main window"));
    m_root->resize(400, 300);
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    m_ui = std::make_unique<UiThread>();
    m_prompt = std::make_unique<MessageBoxPrompt>(m_root.get());
}

void TestYesNoBox::cleanup()
{
    // Closing a box counts as No, and a No to the start-of-work question opens its questionnaire.
    // Shutting down first keeps the closing below from opening anything.
    m_ui->shutdown();
    // topLevelWidgets() returns a list of its own, so closing boxes does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w))
            w->close();
    }
    m_prompt.reset();
    // Some tests have already destroyed the main window; resetting an empty pointer does nothing.
    m_root.reset();
    m_ui.reset();
    // Closed boxes may be deleted only when the event loop runs again. Waiting until no window is
    // left keeps a leftover box from being found by its question in the next test.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestYesNoBox::answers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("expected");

    QTest::newRow("Yes") << Answer::Yes << true;
    QTest::newRow("No") << Answer::No << false;
    QTest::newRow("box closed counts as No") << Answer::Close << false;
    QTest::newRow("Escape counts as No") << Answer::Escape << false;
}

void TestYesNoBox::answers()
{
    QFETCH(Answer, answer);
    QFETCH(bool, expected);

    const auto asked = ask(QStringLiteral("Hi, did you just take a break?"));
    QTRY_VERIFY(shownQuestionBox(QStringLiteral("Hi, did you just take a break?")));
    // A QPointer turns null when the box is deleted, which the check after the answer relies on. A
    // plain pointer would dangle there.
    QPointer<QMessageBox> b = shownQuestionBox(QStringLiteral("Hi, did you just take a break?"));
    QCOMPARE(b->windowTitle(), QStringLiteral("ZELTO Research Tool"));
    QCOMPARE(b->icon(), QMessageBox::Question);
    QCOMPARE(b->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(b->parentWidget(), m_root.get());
    QVERIFY(!asked->has_value());
    // Modal over the main window: the main window takes no input meanwhile,
    // and takes it again once the box is answered.
    QPushButton probe(m_root.get());
    probe.show();
    int clicks = 0;
    connect(&probe, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&probe, Qt::LeftButton);
    QCOMPARE(clicks, 0);

    give(b, answer);
    QTRY_VERIFY(asked->has_value());
    // The first star reaches the optional and the second its value, which is there because the
    // line above waited for it.
    QCOMPARE(**asked, expected);
    QTRY_VERIFY(b.isNull()); // deleted once closed
    QTest::mouseClick(&probe, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestYesNoBox::twoBoxesAnsweredIndependently_data()
{
    QTest::addColumn<bool>("secondFirst");

    QTest::newRow("second answered first") << true;
    QTest::newRow("first answered first") << false;
}

void TestYesNoBox::twoBoxesAnsweredIndependently()
{
    QFETCH(bool, secondFirst);

    const auto first = ask(QStringLiteral("first question"));
    QTRY_VERIFY(shownQuestionBox(QStringLiteral("first question")));
    const auto second = ask(QStringLiteral("second question"));
    QTRY_VERIFY(shownQuestionBox(QStringLiteral("second question")));
    // Asking the second question must leave the first box open, not replace it or queue behind it.
    QVERIFY(shownQuestionBox(QStringLiteral("first question")));

    // The first box is answered Yes and the second No, so a swapped answer shows.
    if (secondFirst) {
        give(shownQuestionBox(QStringLiteral("second question")), Answer::No);
        QTRY_VERIFY(second->has_value());
        // Answering one box must not settle the other, so the holder of the other question has to
        // be still empty and its box still shown.
        QVERIFY(!first->has_value());
        QVERIFY(shownQuestionBox(QStringLiteral("first question")));
        give(shownQuestionBox(QStringLiteral("first question")), Answer::Yes);
        QTRY_VERIFY(first->has_value());
    } else {
        give(shownQuestionBox(QStringLiteral("first question")), Answer::Yes);
        QTRY_VERIFY(first->has_value());
        QVERIFY(!second->has_value());
        QVERIFY(shownQuestionBox(QStringLiteral("second question")));
        give(shownQuestionBox(QStringLiteral("second question")), Answer::No);
        QTRY_VERIFY(second->has_value());
    }
    QCOMPARE(**first, true);
    QCOMPARE(**second, false);
}

void TestYesNoBox::boxGoneWithTheMainWindowAnswersNothing()
{
    const auto asked = ask(QStringLiteral("question"));
    QTRY_VERIFY(shownQuestionBox(QStringLiteral("question")));

    // At the program's end the box goes with the main window: no answer, not
    // even a No, which would open Start of Work.
    m_root.reset();
    QTRY_VERIFY(!shownQuestionBox(QStringLiteral("question")));
    QTest::qWait(50); // room for a wrongly delivered answer to arrive
    QVERIFY(!asked->has_value());
}

void TestYesNoBox::startOfWorkOpenAtTheEndOpensNothing_data()
{
    QTest::addColumn<bool>("windowGoes");
    // The box goes with the main window; that is not a No that opens anything.
    QTest::newRow("the main window goes") << true;
    // A No given while the program quits opens nothing.
    QTest::newRow("answered No while quitting") << false;
}

void TestYesNoBox::startOfWorkOpenAtTheEndOpensNothing()
{
    QFETCH(bool, windowGoes);
    WindowStayOnTop stayOnTop(m_root.get());
    Prompter prompter(*m_ui, *m_prompt, stayOnTop);
    // A plain int is enough only because the questionnaire is opened on the thread that answers
    // the box, which is the test's own, and not on the reminder's thread.
    int opened = 0;
    // launch::async forces a thread of its own, as a deferred task would never show a box. The
    // future's destructor waits for that thread, so it is declared after the prompter and counter
    // that the task uses and is finished before they go.
    std::future<void> reminder
        = std::async(std::launch::async, [&] { remindStartOfWork(prompter, [&] { ++opened; }); });
    QTRY_VERIFY(shownQuestionBox(startOfWorkQuestion()));
    // The reminder does not wait for its answer.
    QTRY_VERIFY(isReady(reminder));

    // From here the program counts as quitting. The same No would open the questionnaire without
    // this call, as the "start of work, No" row further down expects.
    m_ui->shutdown();
    if (windowGoes) {
        m_root.reset();
        QTRY_VERIFY(!shownQuestionBox(startOfWorkQuestion()));
        QTest::qWait(50); // room for a wrongly delivered answer to open the questionnaire
    } else {
        give(shownQuestionBox(startOfWorkQuestion()), Answer::No);
    }
    QCOMPARE(opened, 0);
}

void TestYesNoBox::remindersThroughTheRealBox_data()
{
    QTest::addColumn<bool>("endOfWorkReminder");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("opens");

    // Closing the box gives the same result as No in both reminders, so it opens the questionnaire
    // at the start of work and opens nothing at the end.
    QTest::newRow("start of work, Yes") << false << Answer::Yes << false;
    QTest::newRow("start of work, No") << false << Answer::No << true;
    QTest::newRow("start of work, closed") << false << Answer::Close << true;
    QTest::newRow("end of work, Yes") << true << Answer::Yes << true;
    QTest::newRow("end of work, No") << true << Answer::No << false;
    QTest::newRow("end of work, closed") << true << Answer::Close << false;
}

void TestYesNoBox::remindersThroughTheRealBox()
{
    QFETCH(bool, endOfWorkReminder);
    QFETCH(Answer, answer);
    QFETCH(bool, opens);

    WindowStayOnTop stayOnTop(m_root.get());
    Prompter prompter(*m_ui, *m_prompt, stayOnTop);
    // Starts as true so that the later check passes only if the questionnaire was really opened
    // and found the flag already off.
    bool onTopWhenOpened = true;
    int opened = 0;
    const std::function<void()> open = [&] {
        onTopWhenOpened = stayOnTop.isOn();
        ++opened;
    };

    std::future<void> reminder = std::async(std::launch::async, [&] {
        if (endOfWorkReminder)
            remindEndOfWork(prompter, open);
        else
            remindStartOfWork(prompter, open);
    });
    const QString message = endOfWorkReminder ? endOfWorkQuestion() : startOfWorkQuestion();
    QTRY_VERIFY(shownQuestionBox(message));
    // The reminder returned while its box waits: it holds no thread.
    QTRY_VERIFY(isReady(reminder));
    QVERIFY(stayOnTop.isOn());
    // Checked on the native window as well as on stayOnTop, so a switch that only remembered its
    // state would fail.
    QVERIFY(m_root->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    // The answer takes effect as it is given.
    give(shownQuestionBox(message), answer);
    // Compared without a retry, so the questionnaire has to open within the click or close itself.
    QCOMPARE(opened, opens ? 1 : 0);
    if (opens)
        QVERIFY(!onTopWhenOpened);
    // The flag goes off only when a questionnaire opens. After "start of work, Yes", for example,
    // opened is 0 and the window stays on top.
    QCOMPARE(stayOnTop.isOn(), !opens);
    QCOMPARE(m_root->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), !opens);
}

void TestYesNoBox::stayOnTopSwitchesInPlace()
{
    // winId() makes sure that the native window exists, so the handle taken next is not null.
    const WId id = m_root->winId();
    QWindow* const handle = m_root->windowHandle();
    WindowStayOnTop stayOnTop(m_root.get());
    QVERIFY(!stayOnTop.isOn());
    // Hidden even for a moment, the window would flicker and lose its place.
    QSignalSpy visibility(handle, &QWindow::visibleChanged);

    stayOnTop.setStayOnTop(true);
    QVERIFY(stayOnTop.isOn());
    QVERIFY(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    // An unchanged handle and id show that the native window was kept. QWidget::setWindowFlags()
    // would hide the widget.
    QCOMPARE(m_root->windowHandle(), handle);
    QCOMPARE(m_root->winId(), id);
    QVERIFY(m_root->isVisible());
    QVERIFY(handle->isVisible());

    stayOnTop.setStayOnTop(false);
    QVERIFY(!stayOnTop.isOn());
    QVERIFY(!handle->flags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(m_root->windowHandle(), handle);
    QCOMPARE(m_root->winId(), id);
    QVERIFY(m_root->isVisible());
    // Covers both switches, on and off: neither may have hidden the window or shown it again.
    QCOMPARE(visibility.count(), 0);
}

void TestYesNoBox::stayOnTopBeforeTheWindowIsShown()
{
    QWidget unshown;
    WindowStayOnTop stayOnTop(&unshown);
    // The widget has no native window yet, so this has to create one to carry the flag, and must
    // do so without showing it.
    stayOnTop.setStayOnTop(true);
    QVERIFY(unshown.windowHandle());
    QVERIFY(!unshown.isVisible());
    QVERIFY(unshown.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    unshown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unshown));
    // Showing the widget must use the window made earlier, or at least carry its flag over.
    QVERIFY(unshown.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// The boxes are widgets, so the test needs the QApplication that this macro sets up.
QTEST_MAIN(TestYesNoBox)
#include "tst_yesnobox.moc"
