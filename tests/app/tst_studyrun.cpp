// A research team's study file in the working directory drives the running
// program: its buttons, its questionnaires and their rows, its reminders, and
// the copy of the file kept beside the data.
#include "appfixture.h"
#include "questionnairefixture.h"

#include "base/prompt.h"
#include "gui/mainwindow.h"
#include "gui/questionnairewindow.h"
#include "questionnaire/study.h"
#include "questionnaire/studycopy.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

using namespace zelto;

namespace {

const QString StudiesFolder = QStringLiteral(ZELTO_STUDIES_DIR);
const QString ExampleFile = QStringLiteral(ZELTO_STUDY_EXAMPLE);
// The button texts, labels and rows expected below are spelled out from this study, so a change to
// it has to be matched here.
const QString PilotFile = StudiesFolder + QStringLiteral("/good/replaced-removed-unchanged.json");
// Relative, like the other DATA paths here: QFileInfo::exists looks it up from the process's
// working directory, so it has meaning only while a fixture is alive.
const QString QuestionnaireRows = QStringLiteral("DATA/Daily_Questionnaire.csv");

const QString MorningQuestion = QStringLiteral("Good morning! Shall we start?");
const QString EveningQuestion = QStringLiteral("Done for today?\n Tell us how it went.");

// A file that cannot be opened gives the same empty bytes as an empty one, which is why the
// example study is checked for content before it is used.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray pilot()
{
    return fileBytes(PilotFile);
}

// The order matters: the index column of buttonsFollowTheStudy_data counts along it, and
// saveEveryQuestionnaire saves in it, which fixes the order of the rows and sizes. Hidden buttons
// are in the list too.
QList<QPushButton*> buttons(AppFixture& f)
{
    MainWindow& root = f.root();
    return {root.startOfResearchButton(), root.startOfWorkButton(), root.breakButton(),
        root.endOfWorkButton(), root.endOfResearchButton()};
}

QStringList labelTexts(QWidget* window)
{
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

QStringList optionTexts(QWidget* window)
{
    QStringList texts;
    for (const QRadioButton* option : window->findChildren<QRadioButton*>())
        texts << option->text();
    return texts;
}

// Opens the questionnaire behind `button` as a participant would.
QuestionnairePopup* openBy(AppFixture& f, QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Callers test the result for null, either themselves or through the first check in
    // answerAndSave.
    return shownPopup(f.app().questionnaires());
}

// Answers every question of the open window, the answers chosen by `seed`,
// and saves; the window closes once its rows are written.
void answerAndSave(AppFixture& f, QuestionnairePopup* window, int seed)
{
    // A failed check returns from this helper only, not from the test, so a caller that must stop
    // asks QTest::currentTestFailed().
    QVERIFY(window);
    const QList<QRadioButton*> options = window->findChildren<QRadioButton*>();
    if (!options.isEmpty()) {
        // Wraps round, so that each seed fits any number of options: with three options, seed 1
        // takes the second and seed 3 the first again.
        QRadioButton* option = options.at(seed % options.size());
        // Clicked near the left edge, because a radio button reacts only on its indicator and
        // text, and the middle of a wide one can lie beyond both.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
        QVERIFY(option->isChecked());
    }
    // Gives values from -2 to 2 that differ between neighbouring sliders: seed 1 sets the first to
    // (0 + 1) % 5 - 2 = -1 and the second to 0.
    for (qsizetype i = 0; i < window->sliders().size(); ++i)
        window->sliders().at(i)->setValue(static_cast<int>((i + seed) % 5) - 2);
    // The minute is padded to two digits, so seed 1 types 10:01. The end entry below gets 10:21,
    // twenty minutes later, and needs no padding because seed + 20 has two digits already.
    if (window->startEntry() && window->startEntry()->isEnabled())
        QTest::keyClicks(
            window->startEntry(), QStringLiteral("10:%1").arg(seed, 2, 10, QChar('0')));
    if (window->endEntry() && window->endEntry()->isEnabled())
        QTest::keyClicks(window->endEntry(), QStringLiteral("10:%1").arg(seed + 20));
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    // Waits with the event loop running until the window is gone; after that the rows can be read
    // and the next button pressed.
    QTRY_VERIFY(!f.app().questionnaires().popup());
}

// Every questionnaire that has a button, each answered and saved once, a
// minute apart; returns the questionnaire file's bytes, and adds the size
// each window wants and the size it got to `sizes`.
QByteArray saveEveryQuestionnaire(AppFixture& f, QList<QSize>& sizes)
{
    int seed = 0;
    for (QPushButton* button : buttons(f)) {
        // isHidden() tells whether the button itself was hidden, so it works even before the main
        // window is on the screen, where isVisible() would still be false.
        if (button->isHidden())
            continue;
        // Moved only for questionnaires that are opened, and before opening, so two programs with
        // the same buttons give their rows the same times.
        f.clock().advance(60);
        QuestionnairePopup* window = openBy(f, button);
        const QuestionnaireDefinition* definition = f.app().questionnaires().current();
        // Taken while the window is still open. Each questionnaire adds two entries, the wanted
        // size at an even index and the actual one right after it.
        if (window && definition)
            sizes << QSize(definition->width, definition->height) << window->size();
        answerAndSave(f, window, ++seed);
        if (QTest::currentTestFailed())
            return {};
    }
    return f.dir().read(QuestionnaireRows);
}

} // namespace

// Each test makes its own AppFixture, because the study is handed over when the program is built
// and cannot be swapped afterwards.
class TestStudyRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonsFollowTheStudy_data();
    void buttonsFollowTheStudy();
    void removedQuestionnaireOpensNothing();
    void replacedQuestionnaireShowsAndSavesItsOwn();
    void copyOfTheStudyFileKeptOnce();
    void failedCopyIsTold();
    void builtInStudyWritesNothingAtStart();
    void reminderOpensWhatItSays_data();
    void reminderOpensWhatItSays();
    void exampleStudyWritesTheBuiltInRows();
};

void TestStudyRun::buttonsFollowTheStudy_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text"); // empty: hidden
    QTest::newRow("kept: Start of Research") << 0 << "Start of Research";
    QTest::newRow("replaced: Start of Work") << 1 << "Morning";
    QTest::newRow("replaced: Break") << 2 << "Pause";
    QTest::newRow("kept: End of Work") << 3 << "End of Work";
    QTest::newRow("removed: End of Research") << 4 << "";
}

void TestStudyRun::buttonsFollowTheStudy()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    AppFixture f(AppFixture::Prompt::Scripted, pilot());
    // isVisible() is true only once the window around the button is shown too, so without this
    // wait the kept buttons would fail.
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    QPushButton* button = buttons(f).at(index);
    QCOMPARE(button->isVisible(), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->accessibleName(), text);
    }
}

void TestStudyRun::removedQuestionnaireOpensNothing()
{
    AppFixture f(AppFixture::Prompt::Scripted, pilot());
    // Opened by role, since the button of a removed questionnaire is hidden and cannot be clicked.
    f.app().questionnaires().open(QuestionnaireRole::EndOfResearch);
    QVERIFY(!f.app().questionnaires().popup());
    QVERIFY(!f.app().questionnaires().current());
    QVERIFY(!QFileInfo::exists(QuestionnaireRows));
}

void TestStudyRun::replacedQuestionnaireShowsAndSavesItsOwn()
{
    AppFixture f(AppFixture::Prompt::Scripted, pilot());
    QuestionnairePopup* window = openBy(f, f.root().startOfWorkButton());
    QVERIFY(window);
    const QStringList labels = labelTexts(window);
    // Line breaks and runs of spaces are compared exactly, here and in the options and rows below:
    // the program must show and save the study's texts unaltered.
    QVERIFY2(labels.contains(QStringLiteral(
                 "Please answer before you start.\n Move the slider to your answer.")),
        qPrintable(labels.join(QLatin1Char('|'))));
    QVERIFY(labels.contains(QStringLiteral("How did you travel to work?")));
    QVERIFY(labels.contains(QStringLiteral("I slept at least seven hours:  ")));
    QVERIFY(labels.contains(QStringLiteral("I feel fresh:")));
    QCOMPARE(optionTexts(window),
        (QStringList{QStringLiteral("On foot"), QStringLiteral("By bike     (or scooter)"),
            QStringLiteral("By car, bus or train")}));
    QCOMPARE(window->sliders().size(), 2);
    QVERIFY(!window->startEntry());
    // No size of its own: as tall as its content, which fits without scrolling.
    QCOMPARE(window->width(), 530);
    auto* canvas = window->findChild<QScrollArea*>(QStringLiteral("canvas"));
    QVERIFY(canvas);
    // A maximum of 0 means there is nothing to scroll. It is awaited, as the layout may settle
    // only after the window is shown.
    QTRY_COMPARE(canvas->verticalScrollBar()->maximum(), 0);
    QVERIFY(window->height() < 760);

    // Seed 1 picks option 1 of 3, the bike, and sets the sliders to -1 and 0, as in the rows
    // below: one per slider, each repeating the chosen option.
    answerAndSave(f, window, 1);
    QCOMPARE(f.dir().read(QuestionnaireRows),
        QByteArray("\"MORNING,Q_SleepHours,-1,By bike     (or scooter),unknown,unknown,"
                   "2024-03-05_09:14:00\"\r\n"
                   "\"MORNING,Q_Fresh,0,By bike     (or scooter),unknown,unknown,"
                   "2024-03-05_09:14:00\"\r\n"));
}

void TestStudyRun::copyOfTheStudyFileKeptOnce()
{
    const QByteArray bytes = pilot();
    const QString name = studyCopyName(bytes);
    QVERIFY(name.startsWith(QStringLiteral("study-")));
    {
        AppFixture f(AppFixture::Prompt::Scripted, bytes);
        // Hidden files are listed as well, so a leftover of the copying would show up beside the
        // one expected name.
        QCOMPARE(
            QDir(QStringLiteral("DATA")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(f.dir().read(QStringLiteral("DATA/") + name), bytes);
        QVERIFY(f.root().warningLine()->isHidden());
    }
    // A copy already there is not written again.
    const QByteArray kept("kept as it was");
    // The callback puts the file in place before the program looks for it. Its content differs
    // from the study's bytes, because a rewrite with equal bytes would go unnoticed.
    AppFixture again(AppFixture::Prompt::Scripted, bytes, [&] {
        QVERIFY(QDir().mkpath(QStringLiteral("DATA")));
        QFile file(QStringLiteral("DATA/") + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(kept), kept.size());
    });
    QCOMPARE(again.dir().read(QStringLiteral("DATA/") + name), kept);
    QVERIFY(again.root().warningLine()->isHidden());
}

void TestStudyRun::failedCopyIsTold()
{
    const QByteArray bytes = pilot();
    const QString copy = QStringLiteral("DATA/") + studyCopyName(bytes);
    // Captured from before the program is built, since the failure is reported during its start.
    StderrCapture errors;
    // A folder where the copy belongs.
    AppFixture f(AppFixture::Prompt::Scripted, bytes, [&] { QVERIFY(QDir().mkpath(copy)); });
    const QString line = QStringLiteral("The study file could not be copied into DATA/: %1: "
                                        "something other than a file is in the way")
                             .arg(copy);
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    QVERIFY(f.root().warningLine()->isVisible());
    QCOMPARE(f.root().warningLine()->text(), line);
    QTRY_VERIFY2(errors.lines().contains(line), errors.bytes().constData());
}

void TestStudyRun::builtInStudyWritesNothingAtStart()
{
    AppFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.root()));
    QCOMPARE(f.root().startOfWorkButton()->text(), QStringLiteral("Start of Work"));
    QVERIFY(f.root().endOfResearchButton()->isVisible());
    // Not even the folder may be there: without a study file there is nothing to copy, and no
    // questionnaire was saved.
    QVERIFY(!QFileInfo::exists(QStringLiteral("DATA")));
}

void TestStudyRun::reminderOpensWhatItSays_data()
{
    QTest::addColumn<QDateTime>("savedAt"); // invalid: never saved
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("opened");

    // Both reminders come in one poll at 16:30:01 on 2024-03-06; the first
    // Yes opens what its reminder says.
    const QStringList both{MorningQuestion, EveningQuestion};
    QTest::newRow("never saved: asked, Yes opens the morning questionnaire")
        << QDateTime() << both << "MORNING";
    QTest::newRow("saved yesterday: asked")
        << QDateTime(QDate(2024, 3, 5), QTime(16, 0, 0)) << both << "MORNING";
    // Midnight is the earliest time that still counts as today, so this row tests the edge of the
    // day.
    QTest::newRow("saved today: no box, Yes to the evening reminder opens End of Work")
        << QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0)) << QStringList{EveningQuestion} << "EOD";
}

void TestStudyRun::reminderOpensWhatItSays()
{
    QFETCH(QDateTime, savedAt);
    QFETCH(QStringList, asked);
    QFETCH(QString, opened);
    AppFixture f(AppFixture::Prompt::Scripted, pilot());
    if (savedAt.isValid()) {
        // Set before the window opens, so that the questionnaire counts as saved at that time.
        f.clock().set(savedAt);
        answerAndSave(f, openBy(f, f.root().startOfWorkButton()), 0);
        QVERIFY(f.dir().read(QuestionnaireRows).startsWith("\"MORNING,"));
    }
    // The answer has to be ready before the clock jumps, because the next poll asks at once.
    f.prompt().script({true});
    f.clock().set(QDateTime(QDate(2024, 3, 6), QTime(16, 30, 1)));
    QTRY_COMPARE(f.prompt().asked(), asked);
    QTRY_VERIFY(f.app().questionnaires().popup());
    QCOMPARE(f.app().questionnaires().current()->type, opened);
    // Each question once a day.
    f.clock().set(QDateTime(QDate(2024, 3, 6), QTime(23, 0, 0)));
    // A plain wait, since the list is already as expected and a retrying comparison would pass
    // before another poll could ask again.
    QTest::qWait(1500);
    QCOMPARE(f.prompt().asked(), asked);
}

void TestStudyRun::exampleStudyWritesTheBuiltInRows()
{
    QByteArray builtIn;
    QList<QSize> builtInSizes;
    {
        // Lives only in this block, so the second program starts afresh and its file holds none of
        // these rows.
        AppFixture f;
        builtIn = saveEveryQuestionnaire(f, builtInSizes);
        QVERIFY(!QTest::currentTestFailed());
    }
    const QByteArray example = fileBytes(ExampleFile);
    QVERIFY(!example.isEmpty());
    AppFixture f(AppFixture::Prompt::Scripted, example);
    QStringList texts;
    for (QPushButton* button : buttons(f))
        texts << button->text();
    QCOMPARE(texts,
        (QStringList{
            "Start of Research", "Start of Work", "Break", "End of Work", "End of Research"}));
    QList<QSize> sizes;
    const QByteArray fromExample = saveEveryQuestionnaire(f, sizes);
    QVERIFY(!QTest::currentTestFailed());
    // Five questionnaires with two sizes each; fewer would mean that a button was hidden or a
    // window did not open.
    QCOMPARE(sizes.size(), 10);
    QCOMPARE(sizes, builtInSizes);
    QCOMPARE(builtInSizes.at(0), QSize(530, 950));
    // Index 6 is 3 * 2, the size wanted by the fourth questionnaire, End of Work.
    QCOMPARE(builtInSizes.at(6), QSize(530, 590));
    // 8 + 6 + 3 + 4 + 6 rows.
    QCOMPARE(builtIn.count("\r\n"), 27);
    // Compares whole files, times included, which works because both runs use the same seeds and
    // clock steps. The row count above rules out two empty files passing as equal.
    QCOMPARE(fromExample, builtIn);
}

QTEST_MAIN(TestStudyRun)
#include "tst_studyrun.moc"
