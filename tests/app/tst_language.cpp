// The interface's language: chosen by the study file's "language" alone,
// every text the program itself shows translated and fitting its widget,
// the study's own texts and every byte of the data files as in English.

#include "appfixture.h"
#include "popupdriver.h"
#include "questionnairefixture.h"
#include "recordingrows.h"

#include "app/language.h"
#include "base/datafiles.h"
#include "gui/builtinstudytexts.h"
#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "gui/questionnairewindow.h"
#include "gui/studymistaketexts.h"
#include "gui/toggleswitch.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/saveanswers.h"
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"
#include "sensor/portconnection.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QtTest>

using namespace zelto;

namespace {

QByteArray studyIn(const QString& language)
{
    return QStringLiteral("{\n  \"language\": \"%1\"\n}\n").arg(language).toUtf8();
}

// One text on the screen and the name of the widget that shows it.
struct Shown {
    QString widget;
    QString text;
};

// Every text that `window` shows, in the order its widgets were made: its
// title, then each label's and button's text (hidden ones too, so two runs
// pair up one to one).
QList<Shown> textsOf(QWidget* window)
{
    QList<Shown> texts{{window->objectName(), window->windowTitle()}};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            texts.append({w->objectName(), label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.append({w->objectName(), button->text()});
    }
    return texts;
}

// Pairs the texts of an English run with those of a translated run: each one
// translated (not empty, not the English one), except the texts in `kept`
// (the study's own texts, device names), which must stay as they are.
void compareWithEnglish(
    const QList<Shown>& english, const QList<Shown>& translated, const QStringList& kept)
{
    QCOMPARE(translated.size(), english.size());
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QString& en = english.at(i).text;
        const QString& shown = translated.at(i).text;
        if (en.isEmpty())
            continue; // a line shown only when needed, such as the warning
        const QByteArray what = QStringLiteral("\"%1\" shown as \"%2\" (%3)")
                                    .arg(en, shown, translated.at(i).widget)
                                    .toUtf8();
        if (kept.contains(en)) {
            QVERIFY2(shown == en, what.constData());
        } else {
            QVERIFY2(!shown.trimmed().isEmpty(), what.constData());
            QVERIFY2(shown != en, what.constData());
        }
    }
}

// What does not fit in a widget's room with the widget's own font, or empty
// when its text fits. Labels wrap where they may; buttons never do.
QString cutOff(QWidget* w)
{
    const QFontMetrics fm = w->fontMetrics();
    QString text;
    QRect room;
    QSize needed;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        const int m = label->margin();
        room = label->contentsRect().adjusted(m, m, -m, -m);
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        needed = fm.boundingRect(room, flags, text).size();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Push buttons, port entries and the switch: the style sizes a button
        // for its text from the font metrics (its size hint), so the text fits
        // when the button has that width; its height must hold one line.
        text = button->text();
        room = button->rect();
        needed = QSize(button->sizeHint().width(), fm.height());
    } else {
        return QString();
    }
    if (text.isEmpty() || !w->isVisibleTo(w->window()))
        return QString();
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return QString();
    return QStringLiteral("\"%1\" (%2) needs %3x%4 pixels, has %5x%6")
        .arg(text, w->objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

void verifyNothingCutOff(QWidget* window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString cut = cutOff(w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
}

// The texts a run shows on its way through the program, collected with the
// same steps in every language: a port that cannot be opened, a connection,
// the behaviour labels, a line that cannot be used, the warning line and the
// Break questionnaire, whose answers are saved.
struct Run {
    QList<Shown> mainWindow;
    QStringList statuses;
    QString disconnect;
    QString warning;
    QList<Shown> questionnaire;
    QStringList studyTexts;
    QByteArray recording;
    QByteArray questionnaireFile;
};

// Returns from the calling step when anything is cut off.
#define VERIFY_MAIN_WINDOW_FITS(f)                                                                 \
    do {                                                                                           \
        verifyNothingCutOff(&(f).root());                                                          \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Fills `r`; the test has failed when it returns early.
void run(AppFixture& f, Run& r)
{
    MainWindow& root = f.root();
    r.mainWindow = textsOf(&root);
    VERIFY_MAIN_WINDOW_FITS(f);

    f.connectCushion();
    r.disconnect = root.connectButton()->text();
    VERIFY_MAIN_WINDOW_FITS(f);
    // Recording..., then standing, then sitting (see the recording flow).
    const struct {
        double mean;
        Behaviour label;
    } windows[] = {{300000, Behaviour::Recording}, {800000, Behaviour::Standing},
        {300000, Behaviour::Sitting}};
    for (const auto& w : windows) {
        QVERIFY(f.send(std::vector<double>(88, w.mean)));
        QTRY_COMPARE_WITH_TIMEOUT(f.status(), MainWindowTexts::behaviour(w.label), 10000);
        r.statuses << f.status();
        VERIFY_MAIN_WINDOW_FITS(f);
    }
    QVERIFY(f.sendLines(QByteArrayLiteral("abc\r\n")));
    QTRY_COMPARE(f.status(), MainWindowTexts::lineFailure());
    r.statuses << f.status();
    VERIFY_MAIN_WINDOW_FITS(f);

    RecordingTrouble trouble;
    trouble.writeError = QStringLiteral("cannot write DATA/x.csv");
    root.setWarning(MainWindowTexts::recordingTrouble(trouble));
    r.warning = root.warningLine()->text();
    VERIFY_MAIN_WINDOW_FITS(f);
    root.setWarning(QString());

    QTest::mouseClick(root.breakButton(), Qt::LeftButton);
    QuestionnairePopup* popup = shownPopup(f.app().questionnaires());
    QVERIFY(popup);
    r.questionnaire = textsOf(popup);
    verifyNothingCutOff(popup);
    if (QTest::currentTestFailed())
        return;
    const QuestionnaireDefinition& d = *f.app().questionnaires().current();
    r.studyTexts << d.intro << d.choiceQuestion << d.choices;
    for (const SlideQuestion& q : d.sliderQuestions)
        r.studyTexts << q.question;
    QVERIFY(pickOption(popup, d.choices.at(1)));
    QVERIFY(slideTo(popup, d.sliderQuestions.at(0).key, 2));
    QVERIFY(slideTo(popup, d.sliderQuestions.at(1).key, -1));
    QVERIFY(typeInto(popup->startEntry(), QStringLiteral("12:05")));
    QVERIFY(typeInto(popup->endEntry(), QStringLiteral("12:20")));
    pressSave(popup);
    QTRY_VERIFY(!f.app().questionnaires().popup());

    // Every reading of the three windows is a row; the line that cannot be used is none.
    QTRY_COMPARE(completeRowCount(f.recording()), 3 * 88);
    r.recording = f.recording();
    r.questionnaireFile = f.dir().read(datafiles::QuestionnaireFile);

    // A port that cannot be opened: the reason on the status label.
    f.pressConnectToggle();
    f.ports().set(QStringLiteral("ghost"), QStringLiteral("/nonexistent/zelto-ghost"));
    QTest::mouseClick(root.refreshButton(), Qt::LeftButton);
    QRadioButton* ghost = f.entry(QStringLiteral("ghost"));
    QVERIFY(ghost);
    QTRY_VERIFY(ghost->isVisible());
    QTest::mouseClick(ghost, Qt::LeftButton);
    QVERIFY(root.connectButton()->isEnabled());
    QTest::mouseClick(root.connectButton(), Qt::LeftButton);
    r.statuses << f.status();
    VERIFY_MAIN_WINDOW_FITS(f);
}

// The one yes/no box on the screen, or null.
QMessageBox* visibleBox()
{
    QMessageBox* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            if (found)
                return nullptr;
            found = box;
        }
    }
    return found;
}

// The texts of a yes/no box: title, question, Yes and No; or what is cut off.
QStringList textsOfBox(QMessageBox* box)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w : box->findChildren<QWidget*>()) {
        const QString cut = cutOff(w);
        if (!cut.isEmpty())
            return {QStringLiteral("cut off: ") + cut};
    }
    return {box->windowTitle(), box->text(), box->button(QMessageBox::Yes)->text(),
        box->button(QMessageBox::No)->text()};
}

// The morning reminder's box, as it comes at its time.
void reminderBoxTexts(AppFixture& f, QStringList& texts)
{
    f.clock().set(QDateTime(QDate(2024, 3, 5), QTime(10, 3, 50)));
    QMessageBox* box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = visibleBox()) != nullptr, 10000);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    texts = textsOfBox(box);
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTextTranslatedAndTheDataAsInEnglish_data();
    void everyTextTranslatedAndTheDataAsInEnglish();
    void yesNoBoxTranslated_data();
    void yesNoBoxTranslated();
    void englishWithoutStudyFileWhateverTheLocale();
    void builtInTextsOnlyAreTranslated_data();
    void builtInTextsOnlyAreTranslated();
    void copiedBuiltInTextsTranslated();
    void switchingBackToEnglishRemovesEveryTranslation();
    void studyMistakeToldInTheFilesLanguage_data();
    void studyMistakeToldInTheFilesLanguage();
};

void TestLanguage::everyTextTranslatedAndTheDataAsInEnglish_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Dutch") << QStringLiteral("nl");
    QTest::newRow("German") << QStringLiteral("de");
}

void TestLanguage::everyTextTranslatedAndTheDataAsInEnglish()
{
    QFETCH(QString, language);
    Run english;
    {
        AppFixture f;
        run(f, english);
        if (QTest::currentTestFailed())
            return;
    }
    AppFixture f(AppFixture::Prompt::Scripted, studyIn(language));
    Run translated;
    run(f, translated);
    if (QTest::currentTestFailed())
        return;

    // The port list names the devices as the system does.
    compareWithEnglish(english.mainWindow, translated.mainWindow, {QStringLiteral("cushion")});
    QCOMPARE(translated.statuses.size(), 5);
    QCOMPARE(english.statuses.size(), translated.statuses.size());
    for (qsizetype i = 0; i < english.statuses.size(); ++i) {
        QVERIFY2(!translated.statuses.at(i).isEmpty(), qPrintable(english.statuses.at(i)));
        QVERIFY2(translated.statuses.at(i) != english.statuses.at(i),
            qPrintable(english.statuses.at(i)));
    }
    QCOMPARE(english.statuses.at(0), QStringLiteral("Recording..."));
    QVERIFY2(english.statuses.at(4).startsWith(QStringLiteral("Could not connect to ghost: ")),
        qPrintable(english.statuses.at(4)));
    QVERIFY(!translated.disconnect.isEmpty());
    QVERIFY(translated.disconnect != english.disconnect);
    QVERIFY(translated.warning.contains(QStringLiteral("cannot write DATA/x.csv")));
    QVERIFY(translated.warning != english.warning);

    // The questionnaire's own texts are the study's, in every language.
    QVERIFY(!english.studyTexts.isEmpty());
    QCOMPARE(translated.studyTexts, english.studyTexts);
    compareWithEnglish(english.questionnaire, translated.questionnaire, english.studyTexts);

    // The data are the same bytes: English labels, the same answer texts.
    QVERIFY(english.recording.contains(",Recording...\r\n"));
    QVERIFY(english.recording.contains(",standing\r\n"));
    QVERIFY(english.recording.contains(",sitting\r\n"));
    QCOMPARE(translated.recording, english.recording);
    QVERIFY2(english.questionnaireFile.contains("Break,Q_Recovery,2,"),
        english.questionnaireFile.constData());
    QCOMPARE(translated.questionnaireFile, english.questionnaireFile);
}

void TestLanguage::yesNoBoxTranslated_data()
{
    everyTextTranslatedAndTheDataAsInEnglish_data();
}

void TestLanguage::yesNoBoxTranslated()
{
    QFETCH(QString, language);
    QStringList english;
    {
        AppFixture f(AppFixture::Prompt::Real);
        reminderBoxTexts(f, english);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(english.size() == 4, qPrintable(english.join(u'|')));
    QCOMPARE(english.at(2), QStringLiteral("&Yes"));
    QCOMPARE(english.at(3), QStringLiteral("&No"));

    AppFixture f(AppFixture::Prompt::Real, studyIn(language));
    QStringList translated;
    reminderBoxTexts(f, translated);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(translated.size() == english.size(), qPrintable(translated.join(u'|')));
    for (qsizetype i = 0; i < english.size(); ++i) {
        QVERIFY2(!translated.at(i).isEmpty(), qPrintable(english.at(i)));
        QVERIFY2(translated.at(i) != english.at(i), qPrintable(english.at(i)));
    }
}

void TestLanguage::englishWithoutStudyFileWhateverTheLocale()
{
    // A laptop set to German: without a study file the interface is English,
    // byte for byte.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    qputenv("LANGUAGE", "de");
    AppFixture f;
    MainWindow& root = f.root();
    QCOMPARE(root.windowTitle(), QStringLiteral("ZELTO - Research Tool"));
    QCOMPARE(root.connectButton()->text(), QStringLiteral("Connect"));
    QCOMPARE(root.refreshButton()->text(), QStringLiteral("Refresh"));
    QCOMPARE(root.statusLabel()->text(), QStringLiteral("Awaiting connection..."));
    QCOMPARE(root.darkModeSwitch()->text(), QStringLiteral("Dark Mode"));
    QCOMPARE(root.startOfResearchButton()->text(), QStringLiteral("Start of Research"));
    QCOMPARE(root.breakButton()->text(), QStringLiteral("Break"));
    QVERIFY(f.entry(QStringLiteral("None")));
    QTest::mouseClick(root.breakButton(), Qt::LeftButton);
    QuestionnairePopup* popup = f.app().questionnaires().popup();
    QVERIFY(popup);
    QCOMPARE(popup->windowTitle(), QStringLiteral("Questionnaire"));
    QCOMPARE(popup->saveButton()->text(), QStringLiteral("Save"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    qunsetenv("LANGUAGE");
    QLocale::setDefault(before);
}

void TestLanguage::builtInTextsOnlyAreTranslated_data()
{
    everyTextTranslatedAndTheDataAsInEnglish_data();
}

void TestLanguage::builtInTextsOnlyAreTranslated()
{
    QFETCH(QString, language);
    const Study& study = builtInStudy();
    QList<StudyText> builtIn{study.breakQuestion};
    for (QuestionnaireRole role : AllQuestionnaireRoles)
        builtIn << study.questionnaire(role)->button;
    for (const StudyReminder& reminder : study.reminders)
        builtIn << reminder.question;
    QCOMPARE(builtIn.size(), 8);

    InterfaceLanguage interfaceLanguage;
    QVERIFY(interfaceLanguage.install(*qApp, language));
    QCOMPARE(interfaceLanguage.language(), language);
    for (const StudyText& text : builtIn) {
        QVERIFY(text.builtIn);
        // Each is listed for the translations, word for word.
        QVERIFY2(translatableBuiltInTexts().contains(text.text), qPrintable(text.text));
        QVERIFY2(!shown(text).isEmpty() && shown(text) != text.text, qPrintable(text.text));
        // The same words copied into a research team's file read the same.
        QCOMPARE(shown(StudyText{text.text, false}), shown(text));
        // Any other words of the team's stay as the team wrote them.
        QCOMPARE(shown(StudyText{text.text + u' ', false}), text.text + u' ');
    }
}

// The example's Break questionnaire copied into a Dutch study: its button and
// the break question read in Dutch, as the built-in ones do.
void TestLanguage::copiedBuiltInTextsTranslated()
{
    QFile example(QStringLiteral(":/zelto/study-example.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    const QJsonObject exampleStudy = QJsonDocument::fromJson(example.readAll()).object();
    QJsonObject questionnaires;
    questionnaires.insert(QStringLiteral("break"),
        exampleStudy.value(QStringLiteral("questionnaires"))
            .toObject()
            .value(QStringLiteral("break")));
    QJsonObject top;
    top.insert(QStringLiteral("language"), QStringLiteral("nl"));
    top.insert(QStringLiteral("questionnaires"), questionnaires);
    top.insert(
        QStringLiteral("breakQuestion"), exampleStudy.value(QStringLiteral("breakQuestion")));
    const StudyLoad load = readStudy(QStringLiteral("study.json"), QJsonDocument(top).toJson());
    QVERIFY2(load.ok(), load.ok() ? "" : qPrintable(load.mistake->placeAndWhat()));
    const StudyQuestionnaire* breakQuestionnaire
        = load.study.questionnaire(QuestionnaireRole::Break);
    QVERIFY(!breakQuestionnaire->button.builtIn);
    QVERIFY(!load.study.breakQuestion.builtIn);

    InterfaceLanguage interfaceLanguage;
    QVERIFY(interfaceLanguage.install(*qApp, load.study.language));
    QCOMPARE(shown(breakQuestionnaire->button), QStringLiteral("Pauze"));
    QCOMPARE(shown(load.study.breakQuestion), QStringLiteral("Hoi, heb je net pauze genomen?"));
}

void TestLanguage::switchingBackToEnglishRemovesEveryTranslation()
{
    InterfaceLanguage language;
    QVERIFY(language.install(*qApp, QStringLiteral("de")));
    QVERIFY(MainWindowTexts::awaitingConnection() != QStringLiteral("Awaiting connection..."));
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "&No") != QStringLiteral("&No"));
    QVERIFY(language.install(*qApp, QStringLiteral("en")));
    QCOMPARE(language.language(), QStringLiteral("en"));
    QCOMPARE(MainWindowTexts::awaitingConnection(), QStringLiteral("Awaiting connection..."));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&No"));
    QString why;
    QVERIFY(!language.install(*qApp, QStringLiteral("xx"), &why));
    QVERIFY2(why.contains(QStringLiteral("zelto_xx.qm")), qPrintable(why));
    QCOMPARE(language.language(), QStringLiteral("en"));
    QCOMPARE(MainWindowTexts::awaitingConnection(), QStringLiteral("Awaiting connection..."));
}

void TestLanguage::studyMistakeToldInTheFilesLanguage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("language");
    QTest::newRow("Dutch, unknown key")
        << QByteArray("{\n  \"language\": \"nl\",\n  \"reminder\": []\n}\n") << "nl";
    QTest::newRow("German, wrong type")
        << QByteArray("{ \"breakQuestion\": 7, \"language\": \"de\" }") << "de";
    QTest::newRow("a language not available") << QByteArray("{ \"language\": \"fr\" }") << "en";
    QTest::newRow("language not text") << QByteArray("{ \"language\": 1, \"x\": 2 }") << "en";
    QTest::newRow("invalid JSON") << QByteArray("{ \"language\": \"nl\", ") << "en";
}

void TestLanguage::studyMistakeToldInTheFilesLanguage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, language);
    const StudyLoad load = readStudy(QStringLiteral("/tmp/p01/study.json"), bytes);
    QVERIFY(!load.ok());
    QCOMPARE(languageNamedIn(bytes), language);

    // English: the box says what standard error says.
    QCOMPARE(StudyMistakeTexts::message(*load.mistake),
        StudyMistakeTexts::englishMessage(*load.mistake));
    InterfaceLanguage interfaceLanguage;
    QVERIFY(interfaceLanguage.install(*qApp, languageNamedIn(bytes)));
    const QString shownMessage = StudyMistakeTexts::message(*load.mistake);
    QVERIFY(shownMessage.contains(QStringLiteral("/tmp/p01/study.json")));
    QVERIFY(shownMessage.contains(load.mistake->what));
    if (language == QLatin1String("en"))
        QCOMPARE(shownMessage, StudyMistakeTexts::englishMessage(*load.mistake));
    else
        QVERIFY(!shownMessage.contains(QStringLiteral("Please tell the research team")));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
