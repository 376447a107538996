// The windows on one screen, set by the platform (see CMakeLists.txt, which
// runs this test once per screen and scale): every window inside the
// screen's free area, every control of each questionnaire reachable, and a
// questionnaire answered and saved by keys alone.
#include "breaktimesfixture.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "gui/yesnobox.h"
#include "popupdriver.h"
#include "questionnairefixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>

using namespace zelto;

namespace {

const QString File = QStringLiteral("DATA/Daily_Questionnaire.csv");

struct Expected {
    QSize available; // the screen's free area, in device-independent pixels
    // Start of Research, Start of Work, Break, End of Work, End of Research.
    QList<QSize> sizes;
};

// The window sizes each screen gives. The offscreen platform draws a frame of
// 2 device pixels around each window, so a cut window is lower than the area
// by twice that frame: 4 pixels at a scale of 1 and 1.25 (2 / 1.25 rounds to
// 2), 2 pixels at 1.5 (2 / 1.5 rounds to 1).
const QList<Expected> Screens = {
    // 1366x768.
    {QSize(1366, 768),
        {QSize(530, 764), QSize(530, 760), QSize(530, 764), QSize(530, 590), QSize(530, 764)}},
    // 1920x1080 at a scale of 1.25.
    {QSize(1536, 864),
        {QSize(530, 860), QSize(530, 760), QSize(530, 860), QSize(530, 590), QSize(530, 860)}},
    // 1920x1080 at a scale of 1.5.
    {QSize(1280, 720),
        {QSize(530, 718), QSize(530, 718), QSize(530, 718), QSize(530, 590), QSize(530, 718)}},
    // 2560x1440: the sizes of the catalogue.
    {QSize(2560, 1440),
        {QSize(530, 950), QSize(530, 760), QSize(530, 1010), QSize(530, 590), QSize(530, 980)}},
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QRect frameOf(QWidget* window)
{
    return window->frameGeometry();
}

QRect globalRect(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The controls a participant works with, in reading order.
QList<QWidget*> controls(QuestionnairePopup* window)
{
    QList<QWidget*> out;
    for (QRadioButton* b : window->findChildren<QRadioButton*>())
        out.append(b);
    for (QSlider* s : window->sliders())
        out.append(s);
    if (window->startEntry())
        out.append(window->startEntry());
    if (window->endEntry())
        out.append(window->endEntry());
    out.append(window->saveButton());
    return out;
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowInside();
    void questionnaireSizes_data();
    void questionnaireSizes();
    void everyControlScrollsIntoView_data();
    void everyControlScrollsIntoView();
    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
    void breakAnsweredAndSavedByKeysAlone_data();
    void breakAnsweredAndSavedByKeysAlone();
    void yesNoBoxInside();

private:
    QuestionnairePopup* open(Opener opener) { return m_f->open(opener); }
    // Presses `key` where the keyboard focus is, as a keyboard does.
    void press(int key);

    const Expected* m_screen = nullptr;
    std::unique_ptr<MainWindow> m_root;
    std::unique_ptr<QuestionnaireFixture> m_f;
};

void TestScreens::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(lightPalette());
    for (const Expected& e : Screens) {
        if (e.available == available().size())
            m_screen = &e;
    }
    if (!m_screen)
        QFAIL(qPrintable(QStringLiteral("no sizes known for a screen of %1x%2")
                             .arg(available().width())
                             .arg(available().height())));
    qInfo("screen %dx%d free, scale %.2f", available().width(), available().height(),
        QGuiApplication::primaryScreen()->devicePixelRatio());
}

void TestScreens::init()
{
    m_root = std::make_unique<MainWindow>();
    m_root->layOut();
    m_root->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    m_f = std::make_unique<QuestionnaireFixture>(m_root.get());
}

void TestScreens::cleanup()
{
    m_f->endRun();
    m_root.reset();
    m_f.reset();
}

void TestScreens::press(int key)
{
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key(key));
}

void TestScreens::mainWindowInside()
{
    qInfo("main window: %dx%d", m_root->width(), m_root->height());
    QCOMPARE(m_root->size(), QSize(MainWindow::Width, MainWindow::Height));
    QVERIFY2(available().contains(frameOf(m_root.get())),
        qPrintable(QStringLiteral("main window at %1,%2")
                       .arg(frameOf(m_root.get()).x())
                       .arg(frameOf(m_root.get()).y())));
}

void TestScreens::questionnaireSizes_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<int>("index"); // into Expected::sizes
    int index = 0;
    for (const BuiltInQuestionnaire& q : builtInQuestionnaires())
        QTest::newRow(q.name) << q.opener << index++;
}

void TestScreens::questionnaireSizes()
{
    QFETCH(Opener, opener);
    QFETCH(int, index);
    QuestionnairePopup* window = open(opener);
    QVERIFY(window);
    qInfo("%s: %dx%d", QTest::currentDataTag(), window->width(), window->height());
    QCOMPARE(window->size(), m_screen->sizes.at(index));
    QVERIFY(available().contains(frameOf(window)));
}

void TestScreens::everyControlScrollsIntoView_data()
{
    addBuiltInQuestionnaireRows();
}

void TestScreens::everyControlScrollsIntoView()
{
    QFETCH(Opener, opener);
    setBreakTimes(m_f->breakTimes(), QStringLiteral("unknown"), QStringLiteral("unknown"));
    QuestionnairePopup* window = open(opener);
    QVERIFY(window);
    auto* canvas = window->findChild<QScrollArea*>(QStringLiteral("canvas"));
    QVERIFY(canvas);
    const QRect view = globalRect(canvas->viewport());
    QVERIFY(available().contains(view));
    // From the last control up, so each must be scrolled back into view: the
    // canvas follows the focus however it moves (here as a mnemonic or an
    // assistive tool would move it).
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QList<QWidget*> all = controls(window);
    std::reverse(all.begin(), all.end());
    for (QWidget* control : all) {
        control->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), control);
        QVERIFY2(view.contains(globalRect(control)),
            qPrintable(control->accessibleName() + QStringLiteral(" not in view")));
    }
    // Save at the end of the content, in view, and pressing it saves.
    QVERIFY(!QFileInfo::exists(File));
    pressSave(window);
    QVERIFY(!m_f->dir().read(File).isEmpty());
    QVERIFY(!m_f->popup());
}

void TestScreens::tabFollowsReadingOrder_data()
{
    addBuiltInQuestionnaireRows();
}

void TestScreens::tabFollowsReadingOrder()
{
    QFETCH(Opener, opener);
    // A known start: its entry takes no input and is passed over.
    setBreakTimes(
        m_f->breakTimes(), QStringLiteral("2024-05-14_10:02:11"), QStringLiteral("unknown"));
    QuestionnairePopup* window = open(opener);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* canvas = window->findChild<QScrollArea*>(QStringLiteral("canvas"));
    const QRect view = globalRect(canvas->viewport());

    // The canvas comes first: with the focus there, the arrow and page keys
    // scroll the texts.
    QList<QWidget*> expected = controls(window);
    expected.prepend(canvas);
    if (window->startEntry())
        expected.removeOne(window->startEntry());
    // Tab from the top of the window: every control once, top to bottom, each
    // one in view as it gets the focus.
    QList<QWidget*> visited;
    if (QApplication::focusWidget() && QApplication::focusWidget() != window)
        visited.append(QApplication::focusWidget());
    for (int i = 0; visited.size() < expected.size() && i < 3 * expected.size(); ++i) {
        if (QApplication::focusWidget())
            press(Qt::Key_Tab);
        else
            QTest::keyClick(window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        QVERIFY2(now == canvas || view.contains(globalRect(now)),
            qPrintable(now->accessibleName() + QStringLiteral(" has the focus out of view")));
        visited.append(now);
    }
    QCOMPARE(visited, expected);

    // Shift+Tab goes the same way back.
    QList<QWidget*> back{QApplication::focusWidget()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.prepend(QApplication::focusWidget());
    }
    QCOMPARE(back, expected);
}

void TestScreens::breakAnsweredAndSavedByKeysAlone_data()
{
    QTest::addColumn<int>("saveKey");
    QTest::newRow("Return on Save") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad on Save") << int(Qt::Key_Enter);
    QTest::newRow("Space on Save") << int(Qt::Key_Space);
}

void TestScreens::breakAnsweredAndSavedByKeysAlone()
{
    QFETCH(int, saveKey);
    setBreakTimes(
        m_f->breakTimes(), QStringLiteral("2024-05-14_10:02:11"), QStringLiteral("unknown"));
    QuestionnairePopup* window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
    // From the canvas, where the focus starts, to the first option.
    QTRY_VERIFY(QApplication::focusWidget());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), options.first());

    // The first option, then down to the third with the arrow keys.
    press(Qt::Key_Space);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), options.at(2));
    QVERIFY(options.at(2)->isChecked());
    // On to the sliders: right once, left twice, right twice.
    for (int i = 2; i < options.size(); ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->sliders().at(0));
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->endEntry());
    for (const char c : QByteArray("10:31"))
        press(c);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->saveButton());
    QVERIFY(!QFileInfo::exists(File));
    press(saveKey);

    const QByteArray rest = ",Cognitive      (Puzzle/Newspaper/Game...),"
                            "2024-05-14_10:02:11,10:31,2024-05-14_10:33:05\"\r\n";
    QCOMPARE(m_f->dir().read(File),
        "\"Break,Q_Recovery,1" + rest + "\"Break,Q_Motivation,-2" + rest + "\"Break,Q_Energy,2"
            + rest);
    QVERIFY(!m_f->popup());
}

void TestScreens::yesNoBoxInside()
{
    // The main window in the screen's lower right corner: the box that centres
    // over it still opens inside the free area.
    const QRect area = available();
    m_root->move(area.right() - m_root->frameGeometry().width(),
        area.bottom() - m_root->frameGeometry().height());
    MessageBoxPrompt prompt(m_root.get());
    prompt.ask(QStringLiteral("Did you take a break?\nA long second line of the question "
                              "that makes the box wider than many a box."),
        [](bool) {});
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = m_root->findChild<QMessageBox*>()) && box->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(box));
    qInfo("yes/no box: %dx%d", box->width(), box->height());
    QVERIFY2(area.contains(frameOf(box)),
        qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                       .arg(frameOf(box).x())
                       .arg(frameOf(box).y())
                       .arg(frameOf(box).width())
                       .arg(frameOf(box).height())));
    box->reject();
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
