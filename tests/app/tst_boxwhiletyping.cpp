// The yes/no boxes on a real desktop: an X server of the test's own with a
// window manager, the whole program in-process on it, and another program
// (the typing target) that the participant types in, with keys typed as a
// keyboard does (xdotool, through the server's focus). A box that comes up
// while the participant works in that program leaves the keyboard there and
// waits on top for a click, or for the participant to switch to it; a box
// that comes up while the participant is in the tool takes the keyboard.

#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/yesnobox.h"
#include "monitor/classifierconstants.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/study.h"

#include "appfixture.h"
#include "checked.h"
#include "questionbox.h"
#include "xsession.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace zelto;

namespace {

// CTest counts the test as skipped (SKIP_RETURN_CODE) when the programs of
// the display are not installed.
constexpr int SkipStatus = 77;

constexpr int Sampling = WindowReadings;
constexpr double sittingReading = 300000;
constexpr double standingReading = 800000;

// Waits for what follows a bulk of readings, and for the programs of the
// display, on a shared machine.
constexpr int slowMs = 30000;

const QString BreakQuestion = QStringLiteral("Hi, did you just take a break?");

QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second));
}

std::vector<double> windows(int count, double reading)
{
    return std::vector<double>(static_cast<std::size_t>(count) * Sampling, reading);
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

// The answered box went and the questionnaire of `type` opened.
void expectOpened(AppFixture& f, const QPointer<QMessageBox>& box, const QString& type)
{
    QTRY_VERIFY_WITH_TIMEOUT(box.isNull(), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(popup(f), slowMs);
    QCOMPARE(currentType(f), type);
}

// Runs xdotool with `arguments` to its end while the event loop goes on, so
// the program's windows answer what it does to them. True when it succeeded.
bool xdotool(const QStringList& arguments)
{
    QProcess xdo;
    xdo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xdo.start(QStringLiteral("xdotool"), arguments);
    const QDeadlineTimer deadline(slowMs);
    while (xdo.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        xdo.waitForFinished(10);
        QCoreApplication::processEvents();
    }
    if (xdo.state() != QProcess::NotRunning) {
        xdo.kill();
        xdo.waitForFinished();
        return false;
    }
    return xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0;
}

// Whether a window manager has announced itself on the root window.
bool windowManagerRuns()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished(slowMs);
    return xprop.readAllStandardOutput().contains("window id");
}

QString windowId(QWidget* window)
{
    return QString::number(window->winId());
}

// A click of the mouse in the middle of `widget`, as a participant's: where
// the pointer lands is up to the server's stacking of the windows.
bool clickOn(QWidget* widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    return xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(centre.x()),
            QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// Keys typed through the keyboard, into whichever window has the focus.
bool type(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool pressKey(const QString& key)
{
    return xdotool({QStringLiteral("key"), key});
}

// A line typed and ended with Return (xdotool types a line feed as a key of
// its own, not as Return).
bool typeLine(const QString& text)
{
    return type(text) && pressKey(QStringLiteral("Return"));
}

} // namespace

class TestBoxWhileTyping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void breakPromptWhileTypingElsewhereWaitsForAClick();
    void breakPromptSwitchedToIsAnsweredByKeyboard();
    void reminderWhileTypingElsewhereWaitsForAClick();
    void breakPromptWhileInTheToolTakesTheKeyboard();

private:
    AppFixture& start();
    // Connects the cushion and classifies sitting, standing, sitting.
    void warmUp();
    // A stand long enough for a break, then sitting again: the break prompt.
    void takeBreak();
    // The participant goes to the typing target and types a line there;
    // the tool is no longer the active program.
    void workElsewhere();
    // `box` is up over a participant typing elsewhere: what they type goes
    // on reaching the typing target, which keeps the keyboard, and the box
    // waits unanswered on top.
    void checkTypingGoesOn(QMessageBox* box);
    // Whether the typing target's window has the keyboard, as it last told.
    bool targetActive() const;
    // The typing target's lines from `from` on.
    QStringList targetLines(qsizetype from = 0) const { return m_targetLines.mid(from); }

    QProcess m_target;
    QStringList m_targetLines;
    QByteArray m_targetRest;
    std::unique_ptr<AppFixture> m_f;
};

void TestBoxWhileTyping::initTestCase()
{
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), slowMs);
    connect(&m_target, &QProcess::readyReadStandardOutput, this, [this] {
        m_targetRest += m_target.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = m_targetRest.indexOf('\n')) >= 0) {
            m_targetLines << QString::fromUtf8(m_targetRest.left(end));
            m_targetRest.remove(0, end + 1);
        }
    });
    m_target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_target.start(QStringLiteral(TYPING_TARGET_PATH), QStringList());
    QVERIFY(m_target.waitForStarted());
    // Shown, its window takes the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(targetActive(), slowMs);
}

void TestBoxWhileTyping::cleanup()
{
    m_f.reset();
}

void TestBoxWhileTyping::cleanupTestCase()
{
    m_target.kill();
    m_target.waitForFinished();
}

bool TestBoxWhileTyping::targetActive() const
{
    for (qsizetype i = m_targetLines.size() - 1; i >= 0; --i) {
        if (m_targetLines.at(i) == QStringLiteral("active"))
            return true;
        if (m_targetLines.at(i) == QStringLiteral("inactive"))
            return false;
    }
    return false;
}

AppFixture& TestBoxWhileTyping::start()
{
    m_f.reset();
    m_f = std::make_unique<AppFixture>(AppFixture::Prompt::Real);
    return *m_f;
}

void TestBoxWhileTyping::warmUp()
{
    m_f->connectCushion();
    std::vector<double> readings = windows(1, sittingReading);
    for (const double r : {standingReading, sittingReading}) {
        const std::vector<double> w = windows(1, r);
        readings.insert(readings.end(), w.begin(), w.end());
    }
    QVERIFY(m_f->send(readings));
    QTRY_COMPARE_WITH_TIMEOUT(m_f->status(), QStringLiteral("sitting"), slowMs);
}

void TestBoxWhileTyping::takeBreak()
{
    m_f->clock().set(at(9, 20, 0));
    QVERIFY(m_f->send(windows(StandingWindowsForBreak + 1, standingReading)));
    QTRY_COMPARE_WITH_TIMEOUT(m_f->status(), QStringLiteral("break"), slowMs);
    m_f->clock().set(at(9, 35, 0));
    QVERIFY(m_f->send(windows(1, sittingReading)));
}

void TestBoxWhileTyping::workElsewhere()
{
    QVERIFY(QTest::qWaitForWindowExposed(&m_f->root()));
    const qsizetype from = m_targetLines.size();
    QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
        QStringLiteral("^typing target$"), QStringLiteral("windowactivate"),
        QStringLiteral("--sync")}));
    QTRY_VERIFY_WITH_TIMEOUT(targetActive(), slowMs);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeWindow(), slowMs);
    // What an earlier test left in the entry goes first.
    QVERIFY(pressKey(QStringLiteral("ctrl+a")) && pressKey(QStringLiteral("BackSpace")));
    QVERIFY(typeLine(QStringLiteral("first line")));
    QTRY_VERIFY_WITH_TIMEOUT(
        targetLines(from).contains(QStringLiteral("return: first line")), slowMs);
}

void TestBoxWhileTyping::checkTypingGoesOn(QMessageBox* box)
{
    QVERIFY(QTest::qWaitForWindowExposed(box));
    const qsizetype from = m_targetLines.size();
    // Return is the box's default button: given to the box, it would answer it.
    QVERIFY(typeLine(QStringLiteral("typed while the box is up")));
    QVERIFY(typeLine(QStringLiteral("and more")));
    QTRY_COMPARE_WITH_TIMEOUT(targetLines(from),
        (QStringList{QStringLiteral("return: typed while the box is up"),
            QStringLiteral("return: and more")}),
        slowMs);
    QVERIFY(!QApplication::activeWindow());
    QVERIFY(box->isVisible());
    QVERIFY(!popup(*m_f));
    QVERIFY(m_f->app().stayOnTop().isOn());
}

// Keys are being typed into the other program as the break prompt comes up;
// every key reaches that program, and a click on Yes opens Break.
void TestBoxWhileTyping::breakPromptWhileTypingElsewhereWaitsForAClick()
{
    AppFixture& f = start();
    CHECKED(warmUp());
    CHECKED(workElsewhere());
    const qsizetype from = m_targetLines.size();
    // The typing goes on while the break is classified and the box comes up.
    QProcess typing;
    typing.start(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"),
            QStringLiteral("the participant goes on typing in their own program")});
    CHECKED(takeBreak());
    QTRY_VERIFY_WITH_TIMEOUT(shownQuestionBox(BreakQuestion), slowMs);
    QPointer<QMessageBox> box = shownQuestionBox(BreakQuestion);
    QTRY_VERIFY_WITH_TIMEOUT(typing.state() == QProcess::NotRunning, slowMs);
    QCOMPARE(typing.exitCode(), 0);
    QVERIFY(typeLine(QStringLiteral(" to the end of the line")));
    QTRY_COMPARE_WITH_TIMEOUT(targetLines(from),
        QStringList{QStringLiteral(
            "return: the participant goes on typing in their own program to the end of the line")},
        slowMs);
    CHECKED(checkTypingGoesOn(box));

    // The box is on top of the other program's window, which covers the
    // screen: the click lands on Yes.
    QVERIFY(clickOn(box->button(QMessageBox::Yes)));
    CHECKED(expectOpened(f, box, QStringLiteral("Break")));
}

// Switched to, the box that waited takes the keyboard as any box does:
// Return gives its default button, Yes.
void TestBoxWhileTyping::breakPromptSwitchedToIsAnsweredByKeyboard()
{
    AppFixture& f = start();
    CHECKED(warmUp());
    CHECKED(workElsewhere());
    CHECKED(takeBreak());
    QTRY_VERIFY_WITH_TIMEOUT(shownQuestionBox(BreakQuestion), slowMs);
    QPointer<QMessageBox> box = shownQuestionBox(BreakQuestion);
    CHECKED(checkTypingGoesOn(box));

    QVERIFY(xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(box)}));
    QTRY_VERIFY_WITH_TIMEOUT(box && box->isActiveWindow(), slowMs);
    QVERIFY(pressKey(QStringLiteral("Return")));
    CHECKED(expectOpened(f, box, QStringLiteral("Break")));
}

// The daily reminders come in the same box: Start of Work's, at its time,
// waits too, and a click on No opens Start of Work.
void TestBoxWhileTyping::reminderWhileTypingElsewhereWaitsForAClick()
{
    AppFixture& f = start();
    CHECKED(workElsewhere());
    const StudyReminder& reminder = builtInStudy().reminders.at(0);
    const QString question = reminder.question.text;
    f.clock().set(QDateTime(QDate(2024, 3, 5), QTime::fromString(reminder.time, Qt::ISODate)));
    QTRY_VERIFY_WITH_TIMEOUT(shownQuestionBox(question), slowMs);
    QPointer<QMessageBox> box = shownQuestionBox(question);
    CHECKED(checkTypingGoesOn(box));

    QVERIFY(clickOn(box->button(QMessageBox::No)));
    CHECKED(expectOpened(f, box, QStringLiteral("SOD")));
}

// The participant is in the tool's own window when the break prompt comes:
// the box takes the keyboard at once, and Return answers Yes.
void TestBoxWhileTyping::breakPromptWhileInTheToolTakesTheKeyboard()
{
    AppFixture& f = start();
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    QVERIFY(
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId(&f.root())}));
    QTRY_VERIFY_WITH_TIMEOUT(f.root().isActiveWindow(), slowMs);
    CHECKED(warmUp());
    CHECKED(takeBreak());
    QTRY_VERIFY_WITH_TIMEOUT(shownQuestionBox(BreakQuestion), slowMs);
    QPointer<QMessageBox> box = shownQuestionBox(BreakQuestion);
    QTRY_VERIFY_WITH_TIMEOUT(box && box->isActiveWindow(), slowMs);

    const qsizetype from = m_targetLines.size();
    QVERIFY(pressKey(QStringLiteral("Return")));
    CHECKED(expectOpened(f, box, QStringLiteral("Break")));
    QCOMPARE(targetLines(from), QStringList());
}

int main(int argc, char** argv)
{
    // The display is made before the first window, whatever the caller's is.
    XSession session;
    if (!XSession::missingPrograms().isEmpty()) {
        std::printf("SKIP: not installed: %s\n",
            qPrintable(XSession::missingPrograms().join(QStringLiteral(", "))));
        return SkipStatus;
    }
    if (!session.start()) {
        std::fprintf(stderr, "no display: %s\n", qPrintable(session.why()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestBoxWhileTyping test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boxwhiletyping.moc"
