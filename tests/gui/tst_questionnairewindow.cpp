/*
 * Opens the questionnaire window for the program's roles and compares its widgets, layout, colours
 * and lifetime with the questionnaire definitions. Most tests go through a fixture that opens the
 * window under a root widget. QtTest calls init before and cleanup after each data row, so every
 * row starts with a new root and fixture and no window open. A method ending in _data fills a
 * table whose columns the test of the same name reads with QFETCH, so column names and types must
 * agree in both. Widgets are found by object name, text or key, and positions are compared in the
 * coordinates of the widget named "win".
 */
#include "gui/questionnairewindow.h"

#include "breaktimesfixture.h"
#include "gui/appearance.h"
#include "gui/x11colors.h"
#include "popupdriver.h"
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"
#include "questionnairefixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <utility>

using namespace zelto;

namespace {

// Serves both as the recorded value of a break time that is not known and as the placeholder its
// entry must then show.
const QString Unknown = QStringLiteral("unknown");
const QString Start = QStringLiteral("2024-05-14_10:02:11");
const QString End = QStringLiteral("2024-05-14_10:30:40");

// Gives the widget's rectangle in the coordinates of win, which must be an ancestor of w for mapTo
// to work. QRect counts its edges inclusively: a widget at y 20 with height 30 has bottom() 49,
// not 50, and the comparisons in the tests rest on that.
QRect inWin(QWidget* w, QWidget* win)
{
    return QRect(w->mapTo(win, QPoint(0, 0)), w->size());
}

// Searches all descendants and returns the first label whose text is exactly equal, line breaks
// and repeated spaces included. Returns null if there is none, so callers must check before
// passing the result on to inWin, unless an earlier check already guarantees the label.
QLabel* labelWithText(QWidget* parent, const QString& text)
{
    for (QLabel* l : parent->findChildren<QLabel*>()) {
        if (l->text() == text)
            return l;
    }
    return nullptr;
}

// Relative luminance as WCAG defines it: each channel is scaled to 0..1, made linear, then
// weighted. The weights add up to 1, so black gives 0 and white gives 1; a channel value of 128
// becomes about 0.216 rather than 0.5.
double luminance(const QColor& c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// WCAG contrast ratio, independent of the order of the arguments because the lighter colour goes
// on top. Equal colours give 1, black on white gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestQuestionnaireWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void windowFollowsDefinition_data();
    void windowFollowsDefinition();
    void sectionsInOrder_data();
    void sectionsInOrder();
    void nothingClippedAtItsWidth_data();
    void nothingClippedAtItsWidth();
    void longStudyTextsWrapWithinTheWindow();
    void textsReadableOnTheCanvas_data();
    void textsReadableOnTheCanvas();

    void breakEntries_data();
    void breakEntries();
    void breakTimeSetAfterOpeningLeavesEntries();

    void openingReplacesTheOpenWindow_data();
    void openingReplacesTheOpenWindow();
    void closedByCloseControlThenAnyOpening();
    void closesWithTheMainWindow();

    void lowerWindowScrollsToItsEnd();

private:
    // The QPointer turns null by itself when the window is deleted, which is how the tests observe
    // the end of a window without touching freed memory.
    QPointer<QuestionnairePopup> openWith(Opener opener) { return m_f->open(opener); }

    // Plays the main window: it is the parent of the windows opened through the fixture, so
    // destroying it destroys them too.
    std::unique_ptr<QWidget> m_root;
    // Is handed m_root as a plain pointer, so init must create the root first.
    std::unique_ptr<QuestionnaireFixture> m_f;
};

// Runs once before all tests. A fixed style and palette keep size hints and painted colours from
// following the desktop the tests run on.
void TestQuestionnaireWindow::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(lightPalette());
}

// Runs before each data row, so no recorded break time or open window carries over from the row
// before.
void TestQuestionnaireWindow::init()
{
    m_root = std::make_unique<QWidget>();
    m_root->show();
    m_f = std::make_unique<QuestionnaireFixture>(m_root.get());
}

// The order matters: the run is ended while the root still exists, the root then takes any open
// window with it, and the fixture goes last because its directory is still needed for the file
// check. Palette and style sheet belong to the whole application, so they are put back here for
// the tests that do not set their own.
void TestQuestionnaireWindow::cleanup()
{
    m_f->endRun();
    m_root.reset();
    QApplication::setPalette(lightPalette());
    qApp->setStyleSheet(QString());
    // Nothing here saves, so no file may appear.
    QVERIFY(!QFileInfo::exists(m_f->dir().path() + "/DATA"));
    m_f.reset();
}

void TestQuestionnaireWindow::windowFollowsDefinition_data()
{
    addBuiltInQuestionnaireRows();
}

void TestQuestionnaireWindow::windowFollowsDefinition()
{
    // The opener says how the window is opened and def what it must then show; both columns come
    // from the shared helper that adds the rows.
    QFETCH(Opener, opener);
    QFETCH(const QuestionnaireDefinition*, def);

    QVERIFY(!m_f->popup());
    QVERIFY(!m_f->questionnaires().current());
    QPointer<QuestionnairePopup> window = openWith(opener);
    QVERIFY(window);
    // Compares addresses: the current questionnaire must be the very definition object of the row,
    // not an equal copy.
    QCOMPARE(m_f->questionnaires().current(), def);
    QCOMPARE(window->objectName(), QStringLiteral("popup"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Questionnaire"));
    QCOMPARE(window->size(), QSize(def->width, def->height));
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), m_root.get());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->isVisible());

    // The intro, the options and the slider questions are shown as written,
    // runs of spaces included.
    QVERIFY(labelWithText(window, def->intro));
    if (!def->choiceQuestion.isEmpty())
        QVERIFY(labelWithText(window, def->choiceQuestion));
    // The buttons are gathered in child order and compared as a list, so a missing, extra or
    // swapped option fails. For a definition without choices both lists are empty.
    QStringList options;
    for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
        QVERIFY(!b->isChecked());
        QCOMPARE(b->accessibleName(), b->text());
        options << b->text();
    }
    QCOMPARE(options, def->choices);
    // QString treats null and empty as equal, so this holds for either form of no answer.
    QCOMPARE(window->answer(), QString());

    // Equal counts come first, because the loop uses one index for both the questions and the
    // sliders.
    QCOMPARE(window->sliders().size(), def->sliderQuestions.size());
    for (qsizetype i = 0; i < def->sliderQuestions.size(); ++i) {
        const SlideQuestion& q = def->sliderQuestions.at(i);
        QVERIFY2(labelWithText(window, q.question), qPrintable(q.question));
        QSlider* s = window->sliders().at(i);
        // Position and key must lead to the same slider; otherwise an answer could be stored under
        // another question's key.
        QCOMPARE(s, sliderFor(window, q.key));
        QCOMPARE(s->orientation(), Qt::Horizontal);
        // Five positions, -2, -1, 0, 1 and 2, with a tick at each and the handle starting in the
        // middle.
        QCOMPARE(s->minimum(), -2);
        QCOMPARE(s->maximum(), 2);
        QCOMPARE(s->singleStep(), 1);
        QCOMPARE(s->tickInterval(), 1);
        QVERIFY(s->tickPosition() != QSlider::NoTicks);
        QCOMPARE(s->value(), 0);
        QCOMPARE(s->accessibleName(), q.question);
    }
    // The entries are null pointers when the questionnaire does not ask for break times, so other
    // tests may use them only for one that does.
    QCOMPARE(bool(window->startEntry()), def->asksBreakTimes);
    QCOMPARE(bool(window->endEntry()), def->asksBreakTimes);
    QCOMPARE(window->saveButton()->text(), QStringLiteral("Save"));
    QCOMPARE(window->saveFailureText(), QString());
}

// The expected sections are written out here instead of being derived from the definition, so a
// change to a definition that adds or drops a section shows up as a failure.
void TestQuestionnaireWindow::sectionsInOrder_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<const QuestionnaireDefinition*>("def");
    QTest::addColumn<QStringList>("sections");

    const QStringList plain{"intro_section", "slider_section"};
    QTest::newRow("Start of Research: no choice section")
        << QuestionnaireRole::StartOfResearch << &catalogue::startOfResearch() << plain;
    QTest::newRow("Start of Work: no choice section")
        << QuestionnaireRole::StartOfWork << &catalogue::startOfWork() << plain;
    QTest::newRow("Break: all four sections")
        << QuestionnaireRole::Break << &catalogue::afterBreak()
        << QStringList{"intro_section", "choice_section", "slider_section", "time_section"};
    QTest::newRow("End of Work: no choice section")
        << QuestionnaireRole::EndOfWork << &catalogue::endOfWork() << plain;
    QTest::newRow("End of Research: no break times")
        << QuestionnaireRole::EndOfResearch << &catalogue::endOfResearch()
        << QStringList{"intro_section", "choice_section", "slider_section"};
}

void TestQuestionnaireWindow::sectionsInOrder()
{
    QFETCH(Opener, opener);
    QFETCH(const QuestionnaireDefinition*, def);
    QFETCH(QStringList, sections);

    QPointer<QuestionnairePopup> window = openWith(opener);
    QVERIFY(window);
    QWidget* win = window->findChild<QWidget*>(QStringLiteral("win"));
    QVERIFY(win);

    // Sections that exist, top to bottom; the Save button below the last.
    QStringList found;
    // The names are tried in a fixed order, so this list only tells which sections exist. Whether
    // they also lie in that order on screen is settled by the positions checked below.
    for (const char* name : {"intro_section", "choice_section", "slider_section", "time_section"}) {
        if (win->findChild<QWidget*>(QString::fromLatin1(name)))
            found << QString::fromLatin1(name);
    }
    QCOMPARE(found, sections);
    // Carries the bottom edge of the previous section. Starting at 0, it also demands a margin of
    // 20 above the first one. If a section's bottom() is 149, the next must start at 169 or lower.
    int bottom = 0;
    for (const QString& name : sections) {
        const QRect r = inWin(win->findChild<QWidget*>(name), win);
        QVERIFY2(r.top() >= bottom + 20, qPrintable(name));
        QCOMPARE(r.left(), 20);
        bottom = r.bottom();
    }
    const QRect save = inWin(window->saveButton(), win);
    QVERIFY(save.top() >= bottom + 40);
    QCOMPARE(save.left(), 195);

    // Inside the sections: the question above its options, each slider
    // question above its scale row, the scale's labels left and right of it.
    if (!def->choices.isEmpty()) {
        // y holds the bottom edge of the item above, first the question and then each option in
        // turn, so the options must follow one another downwards without overlap.
        int y = inWin(labelWithText(win, def->choiceQuestion), win).bottom();
        for (const QString& option : def->choices) {
            const QRect r = inWin(optionButton(window, option), win);
            QVERIFY2(r.top() > y, qPrintable(option));
            y = r.bottom();
        }
    }
    QWidget* sliderSection = win->findChild<QWidget*>(QStringLiteral("slider_section"));
    // The two lists are paired by index further down, which relies on findChildren returning both
    // kinds of label in the same row order.
    QList<QLabel*> disagree, agree;
    for (QLabel* l : sliderSection->findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("Strongly Disagree"))
            disagree << l;
        if (l->text() == QLatin1String("Strongly Agree"))
            agree << l;
    }
    // Both counts must match before the loops, since the same index j is used in both lists.
    QCOMPARE(disagree.size(), def->sliderQuestions.size());
    QCOMPARE(agree.size(), def->sliderQuestions.size());
    // Starts at the top of the section, so the first question has to lie inside it; afterwards it
    // is the bottom of the previous slider.
    int y = inWin(sliderSection, win).top();
    for (qsizetype i = 0; i < def->sliderQuestions.size(); ++i) {
        const QRect question
            = inWin(labelWithText(sliderSection, def->sliderQuestions.at(i).question), win);
        const QRect slider = inWin(window->sliders().at(i), win);
        QVERIFY(question.top() > y);
        QVERIFY(slider.top() > question.bottom());
        // Stays false if every label pair is skipped. Without it, a slider with no labels beside
        // it would pass unnoticed.
        bool matched = false;
        for (qsizetype j = 0; j < disagree.size(); ++j) {
            const QRect left = inWin(disagree.at(j), win);
            const QRect right = inWin(agree.at(j), win);
            // Picks the labels by their height on screen instead of assuming that pair j belongs
            // to slider i. For a slider covering rows 100 to 129, a label ending at row 80 belongs
            // to another question and is skipped.
            if (left.bottom() < slider.top() || left.top() > slider.bottom())
                continue;
            QVERIFY(left.right() < slider.left());
            QVERIFY(right.left() > slider.right());
            // The right label only has to overlap the slider's rows, as the left one does by
            // passing the test above; neither needs to be exactly centred.
            QVERIFY(right.top() <= slider.bottom() && right.bottom() >= slider.top());
            matched = true;
        }
        QVERIFY2(matched, "scale labels beside the slider");
        y = slider.bottom();
    }
    if (def->asksBreakTimes) {
        // The label texts carry a line break followed by a space, and labelWithText needs both to
        // find them.
        QWidget* time = win->findChild<QWidget*>(QStringLiteral("time_section"));
        QLabel* startLabel = labelWithText(time,
            "If the time is unknown, please enter the start\n"
            " time of your break below, in the format hh : mm");
        QLabel* endLabel = labelWithText(time,
            "If the time is unknown, please enter the end\n"
            " time of your break below, in the format hh : mm");
        QVERIFY(startLabel && endLabel);
        QVERIFY(inWin(startLabel, win).bottom() < inWin(window->startEntry(), win).top());
        QVERIFY(inWin(window->startEntry(), win).bottom() < inWin(endLabel, win).top());
        QVERIFY(inWin(endLabel, win).bottom() < inWin(window->endEntry(), win).top());
    } else {
        // Rules out text entries anywhere in the window, not just a missing time section.
        QVERIFY(!win->findChild<QLineEdit*>());
    }
}

void TestQuestionnaireWindow::nothingClippedAtItsWidth_data()
{
    addBuiltInQuestionnaireRows();
}

void TestQuestionnaireWindow::nothingClippedAtItsWidth()
{
    QFETCH(Opener, opener);
    QPointer<QuestionnairePopup> window = openWith(opener);
    QVERIFY(window);
    auto* canvas = window->findChild<QScrollArea*>(QStringLiteral("canvas"));
    QWidget* win = window->findChild<QWidget*>(QStringLiteral("win"));
    // With the horizontal bar switched off, anything wider than the viewport could never be
    // scrolled into view, so the widths below must fit.
    QCOMPARE(canvas->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The vertical bar takes some of the window's width, which is why limits are measured against
    // the viewport and not the window.
    QVERIFY(canvas->verticalScrollBar()->isVisible());
    QVERIFY(win->width() <= canvas->viewport()->width());
    for (QWidget* w : win->findChildren<QWidget*>()) {
        // Hidden widgets have no meaningful position, and save_message is left out by name.
        if (!w->isVisibleTo(win) || w->objectName() == QLatin1String("save_message"))
            continue;
        const QRect r = inWin(w, win);
        // right() is the last column covered, so in a viewport 500 wide it may be at most 499;
        // hence the strict comparison.
        QVERIFY2(r.right() < canvas->viewport()->width(), qPrintable(w->objectName()));
        if (qobject_cast<QLabel*>(w) || qobject_cast<QRadioButton*>(w)) {
            // A label or option smaller than its size hint would cut off part of its text.
            QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->accessibleName()));
            QVERIFY2(w->height() >= w->sizeHint().height(), qPrintable(w->accessibleName()));
        }
    }
}

// A study's own questionnaire with a 60-character intro, a long choice
// question, a long option and a long slider text: each wraps within the
// window's width, and nothing of it is cut off.
void TestQuestionnaireWindow::longStudyTextsWrapWithinTheWindow()
{
    const StudyLoad load = loadStudyFile(QStringLiteral(ZELTO_STUDIES_DIR "/good/long-texts.json"));
    // The mistake is read only if loading failed; on success there may be none to dereference.
    QVERIFY2(load.ok(), load.ok() ? "" : qPrintable(load.mistake->placeAndWhat()));
    const QuestionnaireDefinition& def
        = load.study.questionnaire(QuestionnaireRole::EndOfWork)->definition;
    // Makes sure the study file still has the intro length this test is about.
    QCOMPARE(def.intro.size(), 60);
    // Built directly on the stack and not through the fixture, so the test has to show it and wait
    // until it is exposed before reading any geometry.
    QuestionnairePopup window(def, BreakTimes::unknown(), nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.width(), 530);
    auto* canvas = window.findChild<QScrollArea*>(QStringLiteral("canvas"));
    QWidget* win = window.findChild<QWidget*>(QStringLiteral("win"));
    QCOMPARE(canvas->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const int viewportWidth = canvas->viewport()->width();

    const QStringList texts{def.intro, def.choiceQuestion, def.sliderQuestions.at(0).question};
    for (const QString& text : texts) {
        QLabel* label = labelWithText(win, text);
        QVERIFY2(label, qPrintable(text));
        const QRect r = inWin(label, win);
        QVERIFY2(r.left() >= 0 && r.right() < viewportWidth, qPrintable(text));
        // Every word of it: on one line, all of the line; wrapped, every line.
        if (label->wordWrap())
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(text));
        else
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(text));
        QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(text));
    }
    // The slider text is far longer than a line: it wraps onto more than one.
    QLabel* longest = labelWithText(win, def.sliderQuestions.at(0).question);
    // Taller than two line heights: with a font 16 pixels high, the label needs more than 32
    // pixels at its given width.
    QVERIFY(longest->wordWrap());
    QVERIFY(longest->heightForWidth(longest->width()) > 2 * longest->fontMetrics().height());
    // A short text keeps its one line, unwrapped.
    QLabel* shortLabel = labelWithText(win, def.sliderQuestions.at(1).question);
    QVERIFY(shortLabel);
    // Shows that wrapping is chosen for each text by its length and not switched on for all
    // labels.
    QVERIFY(!shortLabel->wordWrap());

    const QString longOption = def.choices.at(1);
    QRadioButton* option = nullptr;
    for (QRadioButton* button : win->findChildren<QRadioButton*>()) {
        // Looked up by accessible name, because the visible text has line breaks and no longer
        // equals the option.
        if (button->accessibleName() == longOption)
            option = button;
    }
    QVERIFY(option);
    QVERIFY2(option->text().contains(u'\n'), qPrintable(option->text()));
    // Each line break must stand in place of exactly one space, so swapping them back gives the
    // original option. The copy is needed because replace changes the string it is called on.
    QCOMPARE(QString(option->text()).replace(u'\n', u' '), longOption);
    const QRect r = inWin(option, win);
    QVERIFY2(r.right() < viewportWidth, qPrintable(QStringLiteral("%1").arg(r.right())));
    QVERIFY(option->width() >= option->sizeHint().width());
    QVERIFY(option->height() >= option->sizeHint().height());
    // The answer saved is the option as written, on one line.
    option->click();
    // The answer must not contain the line breaks that were put in for display.
    QCOMPARE(window.answer(), longOption);
    // Every other widget is inside the viewport too.
    for (QWidget* w : win->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(win) || w->objectName() == QLatin1String("save_message"))
            continue;
        QVERIFY2(inWin(w, win).right() < viewportWidth, qPrintable(w->accessibleName()));
    }
}

void TestQuestionnaireWindow::textsReadableOnTheCanvas_data()
{
    // Four looks for each of two windows give eight rows, named for instance "Break, plain dark
    // palette". The plain palettes come without a style sheet, so the colours must hold up without
    // the program's own appearance too.
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("styleSheet");
    const struct {
        const char* name;
        QPalette palette;
        QString styleSheet;
    } looks[] = {
        {"plain light palette", lightPalette(), QString()},
        {"plain dark palette", darkPalette(), QString()},
        {"program's light appearance", Appearance::palette(false), Appearance::styleSheet(false)},
        {"program's dark appearance", Appearance::palette(true), Appearance::styleSheet(true)},
    };
    // Break and End of Research have every kind of text.
    const std::pair<const char*, Opener> windows[] = {
        {"Break", QuestionnaireRole::Break},
        {"End of Research", QuestionnaireRole::EndOfResearch},
    };
    for (const auto& [name, opener] : windows) {
        for (const auto& look : looks)
            QTest::addRow("%s, %s", name, look.name) << opener << look.palette << look.styleSheet;
    }
}

void TestQuestionnaireWindow::textsReadableOnTheCanvas()
{
    QFETCH(Opener, opener);
    QFETCH(QPalette, palette);
    QFETCH(QString, styleSheet);
    // Palette and style sheet are set before opening, so the window is built under them; cleanup
    // puts both back.
    QApplication::setPalette(palette);
    qApp->setStyleSheet(styleSheet);
    QPointer<QuestionnairePopup> window = openWith(opener);
    QVERIFY(window);
    QWidget* win = window->findChild<QWidget*>(QStringLiteral("win"));

    // The canvas is gray18 in both appearances.
    const QImage shot = window->grab().toImage();
    // The pixels are read at widget coordinates, which match those of the image at a device pixel
    // ratio of 1.
    QCOMPARE(shot.pixelColor(5, 5), x11Color("gray18"));
    QCOMPARE(shot.pixelColor(5, window->height() - 5), x11Color("gray18"));

    // Every text sits on a panel whose colour it contrasts with, not on the canvas.
    QList<QWidget*> texts;
    for (QLabel* l : win->findChildren<QLabel*>())
        texts << l;
    for (QRadioButton* b : win->findChildren<QRadioButton*>())
        texts << b;
    for (QWidget* text : texts) {
        if (!text->isVisibleTo(win))
            continue;
        // Climbs from the text, itself included, to the nearest widget that fills its own
        // background. Arriving at win means there is no panel and the text lies on the bare
        // canvas.
        QWidget* panel = text;
        while (panel != win && !panel->autoFillBackground())
            panel = panel->parentWidget();
        QVERIFY2(panel != win, qPrintable(text->accessibleName()));
        const QColor back = panel->palette().color(QPalette::Window);
        const QColor fore = text->palette().color(QPalette::WindowText);
        // 4.5 is the least ratio WCAG's AA level accepts for text of normal size.
        QVERIFY2(contrast(back, fore) >= 4.5, qPrintable(text->accessibleName()));
        // And the panel really is painted in that colour.
        const QPoint corner = panel->mapTo(window, QPoint(2, 2));
        QCOMPARE(shot.pixelColor(corner), back);
    }
}

// All four combinations, because each entry must depend on its own time and not on the other one.
void TestQuestionnaireWindow::breakEntries_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("both unknown: both enabled") << Unknown << Unknown;
    QTest::newRow("start known: start disabled") << Start << Unknown;
    QTest::newRow("end known: end disabled") << Unknown << End;
    QTest::newRow("both known: nothing can be typed") << Start << End;
}

void TestQuestionnaireWindow::breakEntries()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    // Has to come before opening: the entries take their state from the times known at that moment
    // and do not follow later changes.
    setBreakTimes(m_f->breakTimes(), start, end);
    QPointer<QuestionnairePopup> window = openWith(QuestionnaireRole::Break);
    QVERIFY(window);

    const QList<std::pair<QLineEdit*, QString>> entries{
        {window->startEntry(), start}, {window->endEntry(), end}};
    QCOMPARE(window->startEntry()->objectName(), QStringLiteral("StartEntry"));
    QCOMPARE(window->endEntry()->objectName(), QStringLiteral("EndEntry"));
    for (const auto& [entry, time] : entries) {
        QCOMPARE(entry->width(), 200);
        // The placeholder shows the recorded time as it is, or "unknown", while the text itself
        // stays empty until the user types.
        QCOMPARE(entry->placeholderText(), time);
        QCOMPARE(entry->text(), QString());
        const bool known = time != Unknown;
        QCOMPARE(entry->isEnabled(), !known);
        if (known) {
            QCOMPARE(
                entry->palette().color(QPalette::Disabled, QPalette::Base), x11Color("gray30"));
            // Only the disabled colour group is darkened; the active group keeps its usual colour.
            QCOMPARE(entry->palette().color(QPalette::Active, QPalette::Base), x11Color("gray"));
            QVERIFY(contrast(x11Color("gray30"),
                        entry->palette().color(QPalette::Disabled, QPalette::PlaceholderText))
                >= 4.5);
        }
        // The same keys go to both kinds of entry. A disabled one ignores them and stays empty, so
        // a recorded time cannot be typed over.
        QTest::keyClicks(entry, QStringLiteral("10:31"));
        QCOMPARE(entry->text(), known ? QString() : QStringLiteral("10:31"));
    }
    // With nothing typed, the answer is an optional holding an empty text, not an optional without
    // a value; the two would not compare equal.
    QCOMPARE(
        window->formAnswers().startEntry, std::optional<QString>(window->startEntry()->text()));
}

// Break times are read when the window opens. A start recorded while it is open must neither
// disable the entry nor change its placeholder.
void TestQuestionnaireWindow::breakTimeSetAfterOpeningLeavesEntries()
{
    QPointer<QuestionnairePopup> window = openWith(QuestionnaireRole::Break);
    QVERIFY(window);
    m_f->breakTimes().recordStart(Start);
    // Lets queued events run first, so an update that was merely pending would be noticed.
    QCoreApplication::processEvents();
    QVERIFY(window->startEntry()->isEnabled());
    QCOMPARE(window->startEntry()->placeholderText(), Unknown);
}

void TestQuestionnaireWindow::openingReplacesTheOpenWindow_data()
{
    // Empty texts mean that step is skipped: Start of Work has neither options nor a start entry,
    // so its row only moves a slider.
    QTest::addColumn<QString>("recordedStart");
    QTest::addColumn<Opener>("first");
    // Answers given in the first window: an option, a slider, a typed start.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("sliderKey");
    QTest::addColumn<int>("sliderValue");
    QTest::addColumn<QString>("typedStart");

    // As a Yes to the break prompt while Start of Work is open.
    QTest::newRow("Break over Start of Work: the answers go")
        << Start << QuestionnaireRole::StartOfWork << QString() << "Q_SleepQ" << 2 << QString();
    QTest::newRow("Break over Break: starts afresh, the typed start not recorded")
        << Unknown << QuestionnaireRole::Break << "Physical       (Walking/Gym/Toilet...)"
        << "Q_Energy" << -2 << "10:02";
}

// Fills in the first window, opens Break over it, and checks that the second window starts blank
// and that the recorded times are untouched.
void TestQuestionnaireWindow::openingReplacesTheOpenWindow()
{
    QFETCH(QString, recordedStart);
    QFETCH(Opener, first);
    QFETCH(QString, option);
    QFETCH(QString, sliderKey);
    QFETCH(int, sliderValue);
    QFETCH(QString, typedStart);

    setBreakTimes(m_f->breakTimes(), recordedStart, Unknown);
    QPointer<QuestionnairePopup> answered = openWith(first);
    QVERIFY(answered);
    if (!option.isEmpty()) {
        QVERIFY(pickOption(answered, option));
        QCOMPARE(answered->answer(), option);
    }
    QVERIFY(slideTo(answered, sliderKey, sliderValue));
    if (!typedStart.isEmpty())
        QVERIFY(typeInto(answered->startEntry(), typedStart));

    QPointer<QuestionnairePopup> second = openWith(QuestionnaireRole::Break);
    QVERIFY(second);
    QVERIFY(second != answered);
    // Right after the second opening the first window may be deleted already or only hidden, and
    // both are accepted.
    QVERIFY(!answered || !answered->isVisible());
    // Deletion may wait for the event loop, so this keeps processing events until the pointer
    // turns null.
    QTRY_VERIFY(answered.isNull());
    QCOMPARE(m_f->popup(), second.data());
    QCOMPARE(m_f->questionnaires().current(), &catalogue::afterBreak());
    QCOMPARE(second->answer(), QString());
    for (QRadioButton* b : second->findChildren<QRadioButton*>())
        QVERIFY(!b->isChecked());
    for (QSlider* s : second->sliders())
        QCOMPARE(s->value(), 0);
    QCOMPARE(second->startEntry()->text(), QString());
    // Typing is not recording: in the second row "10:02" was typed, yet the recorded start is
    // still "unknown".
    QCOMPARE(m_f->breakTimes().read().start, recordedStart);
    QCOMPARE(m_f->breakTimes().read().end, Unknown);
}

// Runs all 25 ordered pairs of five openers, including the same one twice, within a single
// fixture, so traces left by one closing would disturb the openings after it.
void TestQuestionnaireWindow::closedByCloseControlThenAnyOpening()
{
    const QList<Opener> openers{QuestionnaireRole::StartOfResearch, QuestionnaireRole::StartOfWork,
        QuestionnaireRole::Break, QuestionnaireRole::EndOfWork, QuestionnaireRole::EndOfResearch};
    m_f->breakTimes().recordEnd(End);
    for (Opener closed : openers) {
        for (Opener next : openers) {
            QPointer<QuestionnairePopup> window = openWith(closed);
            QVERIFY(window);
            // Closes through the native window handle, as the window's close control does, and not
            // by calling the widget's own close.
            window->windowHandle()->close();
            // The fixture must report no window at once, even though the object itself may be
            // deleted a little later.
            QVERIFY(!m_f->popup());
            QTRY_VERIFY(window.isNull());
            QPointer<QuestionnairePopup> again = openWith(next);
            QVERIFY(again);
            QVERIFY(again->isVisible());
            QCOMPARE(m_f->popup(), again.data());
        }
    }
    // One time was recorded and the other left unknown, so the 50 openings can be shown neither to
    // clear nor to fill in a break time.
    QCOMPARE(m_f->breakTimes().read().end, End);
    QCOMPARE(m_f->breakTimes().read().start, Unknown);
}

void TestQuestionnaireWindow::closesWithTheMainWindow()
{
    QPointer<QuestionnairePopup> window = openWith(QuestionnaireRole::EndOfResearch);
    QVERIFY(window);
    // A parent deletes its children in its destructor, so the window must be gone at once, without
    // waiting for events. The later reset in cleanup finds an empty pointer and does nothing.
    m_root.reset();
    QVERIFY(window.isNull());
    QVERIFY(!m_f->popup());
}

void TestQuestionnaireWindow::lowerWindowScrollsToItsEnd()
{
    QPointer<QuestionnairePopup> window = openWith(QuestionnaireRole::Break);
    QVERIFY(window);
    auto* canvas = window->findChild<QScrollArea*>(QStringLiteral("canvas"));
    QScrollBar* bar = canvas->verticalScrollBar();
    // True only if the whole widget lies within the viewport; one that is partly scrolled out
    // counts as not visible.
    auto visible = [&](QWidget* w) {
        return canvas->viewport()->rect().contains(
            QRect(w->mapTo(canvas->viewport(), QPoint(0, 0)), w->size()));
    };
    // At its opening size the Break window has nothing to scroll.
    QCOMPARE(bar->maximum(), 0);
    QVERIFY(visible(window->saveButton()));

    // As on a screen lower than the window.
    window->resize(530, 400);
    // The scroll range may be updated only once layout events have run, hence the waiting form.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!visible(window->saveButton()));
    // Clicks into the bar's groove below its handle page down to the end.
    for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
    // The click loop ends after 20 tries, so a bar that does not move fails here instead of
    // hanging the test.
    QCOMPARE(bar->value(), bar->maximum());
    QTRY_VERIFY(visible(window->saveButton()));
    QVERIFY(visible(window->endEntry()));
    // Typing shows that the entry scrolled into view is usable; it is enabled because no end was
    // recorded.
    QTest::keyClicks(window->endEntry(), "10:31");
    QCOMPARE(window->endEntry()->text(), QStringLiteral("10:31"));

    // The range follows every resize, back to nothing to scroll.
    window->resize(530, 700);
    QTRY_VERIFY(bar->maximum() > 0 && bar->maximum() < 600);
    window->resize(530, 1010);
    QTRY_COMPARE(bar->maximum(), 0);
    QVERIFY(visible(window->saveButton()));
}

// Supplies main with a QApplication and runs the private slots as tests. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestQuestionnaireWindow)
#include "tst_questionnairewindow.moc"
