// The program's entry with a study file that has a mistake, in-process: the
// participant is shown exactly the mistake's line, once, and the program ends
// with status 2 once it was seen, having written nothing.
#include "app/application.h"
#include "gui/studymistaketexts.h"

#include "outputcapture.h"
#include "workdir.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace zelto;

namespace {

// The program's entry, run once as `zelto` with no arguments.
int runOnce(AppOptions options)
{
    // argv is writable and ends in a null pointer, as main would get it. All three variables live
    // until runApplication returns, which matters because a QApplication keeps referring to argc
    // and argv.
    char name[] = "zelto";
    char* argv[] = {name, nullptr};
    int argc = 1;
    return runApplication(argc, argv, std::move(options));
}

} // namespace

// The message case only builds text from a StudyMistake; the others run the whole entry on a
// study.json in a fresh folder. There showStudyMistake stands in for the box and gathers the
// messages, so nobody has to press a button.
class TestStudyBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mistakeMessage_data();
    void mistakeMessage();
    void mistakeShownOnceThenStatus2();
    void mistakeShownInTheFilesLanguage_data();
    void mistakeShownInTheFilesLanguage();
    void mistakeDetailOfAnotherKindTranslated();
};

void TestStudyBox::mistakeMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");

    QTest::newRow("with its place")
        << "/home/p01/study.json" << 3 << 3 << "unknown key \"reminder\""
        << "The study file /home/p01/study.json cannot be used: line 3, column 3: unknown key "
           "\"reminder\". Please tell the research team.";
    QTest::newRow("a file that cannot be read has no place")
        << "/etc/zelto/study.json" << 0 << 0 << "it is a folder, not a file"
        << "The study file /etc/zelto/study.json cannot be used: it is a folder, not a file. "
           "Please tell the research team.";
}

void TestStudyBox::mistakeMessage()
{
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, what);
    QFETCH(QString, message);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((StudyMistakeTexts::englishMessage(StudyMistake{path, line, column, what})), message);
}

void TestStudyBox::mistakeShownOnceThenStatus2()
{
    TempWorkDir dir;
    // Messages are compared whole, so the path has to be the resolved one, even where the
    // temporary folder is reached through a symbolic link.
    const QString work = QDir(dir.path()).canonicalPath();
    // Points the configuration folder at a place inside the work folder that does not exist, which
    // keeps the user's own settings out. It has to be set before the program starts.
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/config")).toLocal8Bit());
    const QByteArray study = "{\n  \"reminder\": []\n}\n";
    QFile file(QStringLiteral("study.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(study), study.size());
    file.close();

    const QString line = QStringLiteral(
        "The study file %1/study.json cannot be used: line 2, column 3: unknown key "
        "\"reminder\" (the keys here are: $schema, study, language, questionnaires, "
        "breakQuestion, reminders, port). Please tell the research team.")
                             .arg(work);
    QStringList shown;
    // Records whether an application object exists when the message is due, as a real box needs
    // one.
    bool appDuringBox = false;
    AppOptions options;
    options.showStudyMistake = [&](const QString& message) {
        shown << message;
        appDuringBox = qApp != nullptr;
    };
    // Matters if a run gets past the study file: closing lets the test go on to its checks instead
    // of staying in the event loop.
    options.started = [](Application& app) { app.close(); };
    StderrCapture errors;
    const int status = runOnce(std::move(options));
    QCOMPARE(status, 2);
    // Comparing the whole list checks the count as well: a message shown twice would give two
    // entries.
    QCOMPARE(shown, QStringList{line});
    QVERIFY(appDuringBox);
    QVERIFY(errors.lines().contains(line));
    // Hidden entries are listed too, so a stray dot file or a newly made config folder would fail
    // this.
    QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"study.json"});
}

void TestStudyBox::mistakeShownInTheFilesLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shownLine");
    // %1 stays open here because the work folder is not known until the test runs.
    QTest::newRow("Dutch") << QStringLiteral("nl")
                           << QStringLiteral(
                                  "Het studiebestand %1/study.json kan niet worden gebruikt: "
                                  "regel 3, kolom 3: onbekende sleutel \"reminder\" (de "
                                  "sleutels hier zijn: $schema, study, language, questionnaires, "
                                  "breakQuestion, reminders, port). Laat het onderzoeksteam dit "
                                  "weten.");
    QTest::newRow("German") << QStringLiteral("de")
                            << QStringLiteral(
                                   "Die Studiendatei %1/study.json kann nicht verwendet werden: "
                                   "Zeile 3, Spalte 3: unbekannter Schl\u00FCssel \"reminder\" "
                                   "(die Schl\u00FCssel hier sind: $schema, study, language, "
                                   "questionnaires, breakQuestion, reminders, port). Bitte "
                                   "informieren Sie das Forschungsteam.");
}

// The participant reads the box wholly in the language the file names, the
// file's own keys aside; standard error keeps the English line for whoever
// reads the logs.
void TestStudyBox::mistakeShownInTheFilesLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shownLine);
    TempWorkDir dir;
    const QString work = QDir(dir.path()).canonicalPath();
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/config")).toLocal8Bit());
    const QByteArray study = QStringLiteral("{\n  \"language\": \"%1\",\n  \"reminder\": []\n}\n")
                                 .arg(language)
                                 .toUtf8();
    QFile file(QStringLiteral("study.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(study), study.size());
    file.close();

    const QString line = QStringLiteral(
        "The study file %1/study.json cannot be used: line 3, column 3: unknown key "
        "\"reminder\" (the keys here are: $schema, study, language, questionnaires, "
        "breakQuestion, reminders, port). Please tell the research team.")
                             .arg(work);
    QStringList shown;
    AppOptions options;
    options.showStudyMistake = [&](const QString& message) { shown << message; };
    options.started = [](Application& app) { app.close(); };
    StderrCapture errors;
    const int status = runOnce(std::move(options));
    QCOMPARE(status, 2);
    QCOMPARE(shown, QStringList{shownLine.arg(work)});
    // None of these English words may be left over; on failure the word that was found is printed.
    for (const char* english : {"unknown key", "the keys here", "line", "column", "Please"})
        QVERIFY2(!shown.first().contains(QLatin1String(english)), english);
    QVERIFY(errors.lines().contains(line));
}

// A mistake that the checker finds in the file's language at the same place
// as in English; the place itself and the file's own value stay as written.
void TestStudyBox::mistakeDetailOfAnotherKindTranslated()
{
    TempWorkDir dir;
    const QString work = QDir(dir.path()).canonicalPath();
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/config")).toLocal8Bit());
    // Brace, space, quoted key, colon and space fill columns 1 to 19, so the 7 is at column 20. A
    // value of the wrong kind is reported at the value, an unknown key at the key. The language
    // comes after the mistake and must still be found for the message.
    const QByteArray study = "{ \"breakQuestion\": 7, \"language\": \"de\" }";
    QFile file(QStringLiteral("study.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(study), study.size());
    file.close();

    QStringList shown;
    AppOptions options;
    options.showStudyMistake = [&](const QString& message) { shown << message; };
    options.started = [](Application& app) { app.close(); };
    StderrCapture errors;
    QCOMPARE(runOnce(std::move(options)), 2);
    QCOMPARE(shown,
        QStringList{QStringLiteral("Die Studiendatei %1/study.json kann nicht verwendet werden: "
                                   "Zeile 1, Spalte 20: \"breakQuestion\" muss eine Zeichenkette "
                                   "sein, nicht eine Zahl. Bitte informieren Sie das "
                                   "Forschungsteam.")
                        .arg(work)});
    QVERIFY(errors.lines().contains(
        QStringLiteral("The study file %1/study.json cannot be used: line 1, column 20: "
                       "\"breakQuestion\" must be a string, not a number. Please tell the "
                       "research team.")
            .arg(work)));
}

// No application object is made here, since runApplication brings its own and a process can have
// only one at a time.
QTEST_APPLESS_MAIN(TestStudyBox)
#include "tst_studybox.moc"
