// The study: the built-in one, study files and their mistakes, where the file
// is found, and the copy kept beside the data.
#include "questionnaire/catalogue.h"
#include "questionnaire/study.h"
#include "questionnaire/studycopy.h"
#include "questionnaire/studyfile.h"

#include "slidertexts.h"
#include "studyplacelayout.h"
#include "symboliclink.h"
#include "systemfaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

#include <optional>
#include <thread>

#include <memory>
#include <vector>

using namespace zelto;

namespace {

// Both macros have to expand to string literals, since QStringLiteral accepts nothing else.
const QString StudiesFolder = QStringLiteral(ZELTO_STUDIES_DIR);
const QString ExampleFile = QStringLiteral(ZELTO_STUDY_EXAMPLE);

// Written out here independently of the example file, spaces and all.
const QString CommonIntro
    = QStringLiteral("Please, choose the answer which fits you best.\n"
                     " For the slider questions you may choose between 5 options:\n"
                     " Strongly Disagree | Disagree | Undecided | Agree | Strongly Agree");
// The end of the messages about unknown top-level keys. The keys are compared in this order, so a
// new key has to be added here in the place where the message lists it.
const QString KeysHere = QStringLiteral("(the keys here are: $schema, study, language, "
                                        "questionnaires, breakQuestion, reminders, port)");
const QString RoleNames
    = QStringLiteral("startOfResearch, startOfWork, break, endOfWork, endOfResearch");
// Shared by the messages for a bad questionnaire code and a bad slider key, since both are held to
// the same rule.
const QString NameRule = QStringLiteral("must be one or more of the letters A-Z and a-z, the "
                                        "digits 0-9 and _, because it is written bare into every "
                                        "row");

// Replaces a file that exists but does not create folders, so callers make those first.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns a text of its own instead of empty bytes when the file cannot be opened, so a missing
// file cannot pass for an empty one and the failed comparison shows why.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

// Compares width and height too, so it also tells whether a study file was given the built-in
// window size. A failing QCOMPARE here returns from this function alone: the test counts as
// failed, but its caller goes on.
void compareDefinitions(const QuestionnaireDefinition& a, const QuestionnaireDefinition& b)
{
    QCOMPARE(a.type, b.type);
    QCOMPARE(a.width, b.width);
    QCOMPARE(a.height, b.height);
    QCOMPARE(a.intro, b.intro);
    QCOMPARE(a.choiceQuestion, b.choiceQuestion);
    QCOMPARE(a.choices, b.choices);
    QCOMPARE(keysOf(a), keysOf(b));
    QCOMPARE(questionsOf(a), questionsOf(b));
    QCOMPARE(a.asksBreakTimes, b.asksBreakTimes);
}

// Sets an environment variable while it lives, and puts the old value back.
class ScopedEnvironment {
public:
    // The old state is read in the initialiser list, before the body sets the new value. Reading
    // it later would save the new value as the old one.
    ScopedEnvironment(const QByteArray& name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name.constData()))
        , m_old(qgetenv(name.constData()))
    {
        qputenv(name.constData(), value);
    }
    ~ScopedEnvironment()
    {
        // A variable that was not set before is removed again. Setting it to an empty value would
        // not be the same for code that asks whether it exists.
        if (m_had)
            qputenv(m_name.constData(), m_old);
        else
            qunsetenv(m_name.constData());
    }

private:
    QByteArray m_name;
    // Needed beside m_old because qgetenv returns empty bytes both for an unset variable and for
    // an empty one.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// The tests obtain a study from bytes with readStudy, from one path with loadStudyFile or from a
// list of places with loadStudy. All three give a StudyLoad, which holds a mistake with its place
// when ok() is false. builtInStudy() is the standard of comparison, because whatever a file leaves
// out comes from there.
class TestStudy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void builtInStudyHoldsTodaysTexts();
    void exampleFileGivesTheBuiltInStudy();
    void replacedRemovedAndUnchangedQuestionnaires();
    void removingAQuestionnaireTakesItsBuiltInReminder();
    void lateUntilRead();
    void eachLanguageAvailable_data();
    void eachLanguageAvailable();
    void readOnAThreadOfItsOwn();
    void portAsWritten_data();
    void portAsWritten();
    void mistakes_data();
    void mistakes();
    void fileThatCannotBeRead();
    void findingOrder_data();
    void findingOrder();
    void copyBesideTheData();
    void copyIsMadeOnce();
    void builtInStudyWritesNoCopy();
    void copyWithSomethingInTheWay();
};

// The texts are spelled out instead of being taken from the catalogue, so a change of wording
// there fails here.
void TestStudy::builtInStudyHoldsTodaysTexts()
{
    const Study& study = builtInStudy();
    QVERIFY(!study.fromFile());
    QCOMPARE(study.language, QStringLiteral("en"));
    QStringList buttons;
    for (QuestionnaireRole role : AllQuestionnaireRoles) {
        const StudyQuestionnaire* q = study.questionnaire(role);
        // questionnaire() returns a null pointer for a role the study does not have, so the
        // pointer is checked before it is used.
        QVERIFY(q);
        QVERIFY(q->builtIn);
        QVERIFY(q->button.builtIn);
        buttons << q->button.text;
    }
    // The texts were gathered in the order of AllQuestionnaireRoles, so this checks that order
    // along with the wording.
    QCOMPARE(buttons,
        (QStringList{
            "Start of Research", "Start of Work", "Break", "End of Work", "End of Research"}));
    QCOMPARE(study.breakQuestion.text, QStringLiteral("Hi, did you just take a break?"));
    QVERIFY(study.breakQuestion.builtIn);

    QCOMPARE(study.reminders.size(), 2);
    const StudyReminder& morning = study.reminders[0];
    QCOMPARE(morning.time, QStringLiteral("10:03:50"));
    QCOMPARE(morning.question.text,
        QStringLiteral(
            "Goodmorning! Have you already completed today's 'Start of Work' questionnaire?"));
    QVERIFY(morning.question.builtIn);
    QCOMPARE(morning.opens, QuestionnaireRole::StartOfWork);
    // This question asks whether the questionnaire has been completed already, so a no opens it.
    // The evening one asks whether the participant would like to fill it in, so there a yes does.
    QVERIFY(!morning.opensOnYes);
    QVERIFY(!morning.skipIfSavedToday);
    const StudyReminder& evening = study.reminders[1];
    QCOMPARE(evening.time, QStringLiteral("16:30:00"));
    // The two spaces before the line break and the one after it are part of the text; the example
    // file has to hold them too.
    QCOMPARE(evening.question.text,
        QStringLiteral("Hi! Is your workday almost over and would  \n"
                       " you like to fill in the 'End of Work' questionnaire?"));
    QCOMPARE(evening.opens, QuestionnaireRole::EndOfWork);
    QVERIFY(evening.opensOnYes);
    QVERIFY(!evening.skipIfSavedToday);
}

// A research team starts from a copy of the example: loaded as a study file
// it must give exactly the built-in study, window sizes included.
void TestStudy::exampleFileGivesTheBuiltInStudy()
{
    const StudyLoad load = loadStudyFile(ExampleFile);
    // The mistake is there just for a failed load, so it is tested before its text is asked for.
    QVERIFY2(load.ok(), qPrintable(load.mistake ? load.mistake->placeAndWhat() : QString()));
    const Study& loaded = load.study;
    const Study& builtIn = builtInStudy();
    QVERIFY(loaded.fromFile());
    QCOMPARE(loaded.filePath, ExampleFile);
    // The bytes are kept exactly as read, because the copy beside the data is compared with the
    // file byte for byte.
    QCOMPARE(loaded.fileBytes, readFile(ExampleFile));
    QCOMPARE(loaded.name, builtIn.name);
    QCOMPARE(loaded.language, builtIn.language);
    for (QuestionnaireRole role : AllQuestionnaireRoles) {
        QVERIFY(loaded.questionnaire(role));
        compareDefinitions(
            loaded.questionnaire(role)->definition, builtIn.questionnaire(role)->definition);
        QCOMPARE(loaded.questionnaire(role)->button.text, builtIn.questionnaire(role)->button.text);
        // The file's texts are the team's: a translation leaves them alone.
        QVERIFY(!loaded.questionnaire(role)->builtIn);
        QVERIFY(!loaded.questionnaire(role)->button.builtIn);
    }
    // Checked against the text written out above as well as against the built-in study, so the
    // same slip in both the example and the built-in texts would still be found.
    QCOMPARE(loaded.questionnaire(QuestionnaireRole::StartOfResearch)->definition.intro,
        CommonIntro + "\n\n I see myself as someone who...");
    QCOMPARE(loaded.breakQuestion.text, builtIn.breakQuestion.text);
    QVERIFY(!loaded.breakQuestion.builtIn);
    QCOMPARE(loaded.reminders.size(), builtIn.reminders.size());
    // Indexing both lists is in order because a difference in size has already ended the test in
    // the comparison above.
    for (qsizetype i = 0; i < loaded.reminders.size(); ++i) {
        QCOMPARE(loaded.reminders[i].time, builtIn.reminders[i].time);
        QCOMPARE(loaded.reminders[i].question.text, builtIn.reminders[i].question.text);
        QCOMPARE(loaded.reminders[i].opens, builtIn.reminders[i].opens);
        QCOMPARE(loaded.reminders[i].opensOnYes, builtIn.reminders[i].opensOnYes);
        QCOMPARE(loaded.reminders[i].skipIfSavedToday, builtIn.reminders[i].skipIfSavedToday);
    }
}

// One file covers the three things a study can do with a questionnaire: replace it, remove it with
// null, or leave it out and so keep the built-in one.
void TestStudy::replacedRemovedAndUnchangedQuestionnaires()
{
    const StudyLoad load
        = loadStudyFile(StudiesFolder + QStringLiteral("/good/replaced-removed-unchanged.json"));
    QVERIFY2(load.ok(), qPrintable(load.mistake ? load.mistake->placeAndWhat() : QString()));
    const Study& study = load.study;
    QCOMPARE(study.name, QStringLiteral("Sit less at work, pilot"));

    // Replaced: the team's content, as tall as it needs.
    const StudyQuestionnaire* morning = study.questionnaire(QuestionnaireRole::StartOfWork);
    QVERIFY(morning);
    QVERIFY(!morning->builtIn);
    QCOMPARE(morning->button.text, QStringLiteral("Morning"));
    const QuestionnaireDefinition& d = morning->definition;
    QCOMPARE(d.type, QStringLiteral("MORNING"));
    QCOMPARE(d.width, 530);
    // Content that matches no built-in questionnaire gets no fixed height, whereas the break
    // questionnaire below keeps its built-in size.
    QCOMPARE(d.height, 0);
    QCOMPARE(d.intro,
        QStringLiteral("Please answer before you start.\n Move the slider to your answer."));
    QCOMPARE(d.choiceQuestion, QStringLiteral("How did you travel to work?"));
    // Spaces inside an option are kept, as are those at the end of the first slider question
    // below.
    QCOMPARE(
        d.choices, (QStringList{"On foot", "By bike     (or scooter)", "By car, bus or train"}));
    QCOMPARE(keysOf(d), (QStringList{"Q_SleepHours", "Q_Fresh"}));
    QCOMPARE(questionsOf(d), (QStringList{"I slept at least seven hours:  ", "I feel fresh:"}));
    QVERIFY(!d.asksBreakTimes);

    // Given word for word as the built-in one, under another button: the
    // built-in window size.
    const StudyQuestionnaire* pause = study.questionnaire(QuestionnaireRole::Break);
    QVERIFY(pause);
    // The button is not part of the definition, so changing it does not cost the questionnaire its
    // built-in size.
    QCOMPARE(pause->button.text, QStringLiteral("Pause"));
    compareDefinitions(
        pause->definition, builtInStudy().questionnaire(QuestionnaireRole::Break)->definition);

    // Removed.
    QVERIFY(!study.questionnaire(QuestionnaireRole::EndOfResearch));

    // Not named: the built-in ones, texts marked as such.
    for (QuestionnaireRole role :
        {QuestionnaireRole::StartOfResearch, QuestionnaireRole::EndOfWork}) {
        const StudyQuestionnaire* kept = study.questionnaire(role);
        QVERIFY(kept);
        QVERIFY(kept->builtIn);
        QVERIFY(kept->button.builtIn);
        compareDefinitions(kept->definition, builtInStudy().questionnaire(role)->definition);
    }

    QCOMPARE(study.breakQuestion.text, QStringLiteral("Did you just take a break?"));
    // A text given in the file is marked as the team's own, which keeps a translation away from
    // it.
    QVERIFY(!study.breakQuestion.builtIn);
    QCOMPARE(study.reminders.size(), 2);
    QCOMPARE(study.reminders[0].time, QStringLiteral("09:00:00"));
    QCOMPARE(study.reminders[0].question.text, QStringLiteral("Good morning! Shall we start?"));
    QVERIFY(!study.reminders[0].question.builtIn);
    QCOMPARE(study.reminders[0].opens, QuestionnaireRole::StartOfWork);
    // Unlike the built-in morning reminder, this one opens on yes and is skipped once the
    // questionnaire has been saved that day. Reminders from a file thus replace the built-in
    // values instead of being mixed with them.
    QVERIFY(study.reminders[0].opensOnYes);
    QVERIFY(study.reminders[0].skipIfSavedToday);
    QCOMPARE(
        study.reminders[1].question.text, QStringLiteral("Done for today?\n Tell us how it went."));
    QCOMPARE(study.reminders[1].opens, QuestionnaireRole::EndOfWork);
    QVERIFY(!study.reminders[1].skipIfSavedToday);
}

// A built-in reminder whose questionnaire is gone would open nothing, so it goes as well: of the
// two, the one at 16:30:00 is dropped and the one at 10:03:50 stays. A reminder written in the
// file for a removed questionnaire is a mistake instead.
void TestStudy::removingAQuestionnaireTakesItsBuiltInReminder()
{
    const StudyLoad load
        = loadStudyFile(StudiesFolder + QStringLiteral("/good/removes-end-of-work.json"));
    QVERIFY(load.ok());
    QVERIFY(!load.study.questionnaire(QuestionnaireRole::EndOfWork));
    QCOMPARE(load.study.reminders.size(), 1);
    QCOMPARE(load.study.reminders[0].time, QStringLiteral("10:03:50"));
    QCOMPARE(load.study.reminders[0].opens, QuestionnaireRole::StartOfWork);
}

// A study checked on a thread that Qt did not make, which then ends: the
// check must leave no per-thread state whose end crashes the process (a
// regular expression's, with the MinGW runtime).
void TestStudy::readOnAThreadOfItsOwn()
{
    std::optional<StudyLoad> load;
    // A std::thread is used on purpose, since a QThread would be one that Qt made. The result goes
    // into the optional outside, which is still empty if the reader never filled it.
    std::thread reader([&] { load = loadStudyFile(ExampleFile); });
    // Joining waits until the thread has ended, per-thread clean-up included, and makes reading
    // the result free of a race. It comes before the checks because a failed check returns, and
    // destroying a thread that was not joined ends the process.
    reader.join();
    QVERIFY(load && load->ok());
    QCOMPARE(load->study.reminders.size(), 2);
    QCOMPARE(load->study.reminders[0].time, QStringLiteral("10:03:50"));
}

void TestStudy::portAsWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("port");
    // An empty object is a valid study, since each top-level key may be left out. The port is then
    // empty, as it is in the built-in study.
    QTest::newRow("none: connected by hand") << QByteArray("{}") << QString();
    QTest::newRow("a port's name") << QByteArray(R"({"port": "ttyUSB0"})") << "ttyUSB0";
    QTest::newRow("a COM port") << QByteArray(R"({"port": "COM12"})") << "COM12";
    QTest::newRow("a device path") << QByteArray(R"({"port": "/dev/pts/3"})") << "/dev/pts/3";
    // The word is kept as text; reading a study does not look for an adapter.
    QTest::newRow("the one USB adapter") << QByteArray(R"({"port": "auto"})") << "auto";
}

void TestStudy::portAsWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, port);
    // readStudy gets the bytes directly, so the path is just a name here and no file has to exist.
    const StudyLoad load = readStudy(QStringLiteral("study.json"), file);
    QVERIFY(load.ok());
    QCOMPARE(load.study.port, port);
    QVERIFY(builtInStudy().port.isEmpty());
}

void TestStudy::lateUntilRead()
{
    const StudyLoad load
        = loadStudyFile(StudiesFolder + QStringLiteral("/good/late-reminders.json"));
    QVERIFY2(load.ok(), load.ok() ? "" : qPrintable(load.mistake->placeAndWhat()));
    const QList<StudyReminder>& reminders = load.study.reminders;
    QCOMPARE(reminders.size(), 3);
    QCOMPARE(reminders[0].time, QStringLiteral("10:03:50"));
    // The reminder is due at 10:03:50 and may still be asked late up to noon. The reader keeps
    // both as text in the same form.
    QCOMPARE(reminders[0].lateUntil, QStringLiteral("12:00:00"));
    QVERIFY(!reminders[0].skipIfSavedToday);
    // Late until its own time: only a start at that very second asks it late.
    QCOMPARE(reminders[1].lateUntil, QStringLiteral("13:00:00"));
    QVERIFY(reminders[1].skipIfSavedToday);
    // Without the key the text is empty, which stands for no late time; the built-in reminders
    // have none either.
    QCOMPARE(reminders[2].lateUntil, QString());
    for (const StudyReminder& builtIn : builtInStudy().reminders)
        QCOMPARE(builtIn.lateUntil, QString());
}

void TestStudy::eachLanguageAvailable_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Dutch") << QStringLiteral("nl");
    QTest::newRow("German") << QStringLiteral("de");
}

void TestStudy::eachLanguageAvailable()
{
    QFETCH(QString, language);
    // The order matters as well: the message about a language that is not available lists them as
    // en, nl, de.
    QCOMPARE(languagesAvailable(), (QStringList{"en", "nl", "de"}));
    const StudyLoad load = readStudy(QStringLiteral("study.json"),
        QStringLiteral("{ \"language\": \"%1\", \"breakQuestion\": \"Pause?\" }")
            .arg(language)
            .toUtf8());
    QVERIFY2(load.ok(), load.ok() ? "" : qPrintable(load.mistake->placeAndWhat()));
    QCOMPARE(load.study.language, language);
    // The file's own text is never translated; what it leaves out is built in.
    QCOMPARE(load.study.breakQuestion.text, QStringLiteral("Pause?"));
    QVERIFY(!load.study.breakQuestion.builtIn);
    // The file names just the break question, so the reminders and buttons are built in and stay
    // open to translation, next to a text that is not.
    QVERIFY(load.study.reminders.at(0).question.builtIn);
    QVERIFY(load.study.questionnaire(QuestionnaireRole::Break)->button.builtIn);
}

// Lines and columns count from 1 and point at the key or value at fault. For a missing key they
// point at the object that lacks it. The message is compared word for word, because the research
// team has to correct its file by it.
void TestStudy::mistakes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("what");

    QTest::newRow("unknown key at the top")
        << "broken/unknown-top-key.json" << 3 << 3 << "unknown key \"reminder\" " + KeysHere;
    // The accented text stands before the key on the same line. A letter that takes two bytes in
    // UTF-8 would push a count of bytes beyond 28.
    QTest::newRow("columns count characters, not bytes")
        << "broken/unknown-key-after-accented-text.json" << 1 << 28
        << "unknown key \"languge\" " + KeysHere;
    // The mark stands before the first character of the file. If it were counted, the column
    // reported here would be greater than 3.
    QTest::newRow("a byte order mark takes no column")
        << "beyond-schema/byte-order-mark.json" << 1 << 3 << "unknown key \"reminder\" " + KeysHere;
    QTest::newRow("unknown questionnaire name")
        << "broken/unknown-role.json" << 3 << 5
        << "unknown key \"lunch\" (the keys here are: " + RoleNames + ")";
    QTest::newRow("unknown key in a slider")
        << "broken/unknown-slider-key.json" << 7 << 30
        << "unknown key \"txt\" (the keys here are: key, text)";
    QTest::newRow("sliders not an array") << "broken/sliders-not-array.json" << 6 << 18
                                          << "\"sliders\" must be an array, not a string";
    QTest::newRow("questionnaire neither object nor null")
        << "broken/questionnaire-not-object.json" << 3 << 20
        << "\"startOfWork\" must be an object or null, not true or false";
    QTest::newRow("questionnaire without its code")
        << "broken/missing-code.json" << 3 << 18 << "\"endOfWork\" needs the key \"code\"";
    QTest::newRow("slider without its text") << "broken/missing-slider-text.json" << 8 << 9
                                             << "item 2 of \"sliders\" needs the key \"text\"";
    QTest::newRow("code with a space")
        << "broken/code-with-space.json" << 4 << 15 << "the code \"S D\" " + NameRule;
    // The code ends in a real line break, which a pattern ending in a dollar sign would let
    // through. The message shows it as a backslash and an n, so it stays on one line.
    QTest::newRow("code ending in a line break")
        << "broken/code-ending-in-line-break.json" << 4 << 15 << "the code \"SOD\\n\" " + NameRule;
    QTest::newRow("key with a dash")
        << "broken/key-with-dash.json" << 6 << 29 << "the key \"Q-Sleep\" " + NameRule;
    QTest::newRow("no sliders")
        << "broken/no-sliders.json" << 6 << 18
        << "\"sliders\" is empty; a questionnaire needs at least one slider, because a save "
           "writes one row per slider";
    QTest::newRow("empty button") << "broken/empty-button.json" << 5 << 17 << "\"button\" is empty";
    QTest::newRow("port empty")
        << "broken/port-empty.json" << 3 << 11
        << "\"port\" is empty; it names the cushion's port as the port list shows it, a device "
           "path, or \"auto\"";
    QTest::newRow("port with a space")
        << "broken/port-with-space.json" << 3 << 11
        << "\"port\" begins or ends with a space, which no port name has";
    QTest::newRow("port not a string")
        << "broken/port-not-string.json" << 3 << 11 << "\"port\" must be a string, not a number";
    QTest::newRow("breakTimes not true or false")
        << "broken/break-times-not-boolean.json" << 7 << 21
        << "\"breakTimes\" must be true or false, not a string";
    QTest::newRow("option with a line break")
        << "broken/option-with-line-break.json" << 8 << 31
        << "item 2 of \"options\" holds a line break; an option is saved as it is shown, on one "
           "line";
    QTest::newRow("option given twice")
        << "broken/option-repeated.json" << 8 << 38
        << "item 3 of \"options\" repeats item 1; a saved answer could not tell them apart";
    // An empty answer in a row is what a questionnaire without a chosen option saves, so an empty
    // option could not be told from it.
    QTest::newRow("empty option, which would read as no answer")
        << "broken/option-empty.json" << 6 << 76 << "item 2 of \"options\" is empty";
    QTest::newRow("choice without options")
        << "broken/no-options.json" << 6 << 65
        << "\"options\" is empty; leave out \"choice\" for a questionnaire without a choice "
           "question";
    // The hours end at 23, so midnight has to be written as 00:00:00.
    QTest::newRow("time past midnight")
        << "broken/time-past-midnight.json" << 3 << 15
        << "\"24:00:00\" is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59";
    QTest::newRow("time without seconds")
        << "broken/time-without-seconds.json" << 3 << 15
        << "\"9:30\" is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59";
    // As with the code above, the trailing line break must not slip past the check of an otherwise
    // good time.
    QTest::newRow("time ending in a line break")
        << "broken/time-ending-in-line-break.json" << 3 << 15
        << "\"10:03:50\\n\" is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59";
    QTest::newRow("reminder opens an unknown questionnaire")
        << "broken/opens-unknown.json" << 3 << 58
        << "\"opens\" is \"lunch\", which names no questionnaire (the names are: " + RoleNames
            + ")";
    QTest::newRow("reminder opens on maybe")
        << "broken/when-maybe.json" << 3 << 75
        << "\"when\" is \"maybe\"; it must be \"yes\" or \"no\"";
    QTest::newRow("reminder without its question")
        << "broken/reminder-without-question.json" << 3 << 5
        << "item 1 of \"reminders\" needs the key \"question\"";
    QTest::newRow("skipIfSavedToday not true or false")
        << "broken/skip-not-boolean.json" << 4 << 27
        << "\"skipIfSavedToday\" must be true or false, not a number";
    QTest::newRow("lateUntil not a time of day")
        << "broken/late-until-not-a-time.json" << 4 << 20
        << "\"noon\" is not a time of day as HH:MM:SS, from 00:00:00 to 23:59:59";
    QTest::newRow("language not available")
        << "broken/language-not-available.json" << 3 << 15
        << "the language \"fr\" is not available (available: en, nl, de)";
    // The file is valid JSON, but a study has to be an object; the place is the very first
    // character.
    QTest::newRow("a list instead of an object")
        << "broken/top-level-array.json" << 1 << 1 << "the file must hold one JSON object, { ... }";
    QTest::newRow("empty break question")
        << "broken/break-question-empty.json" << 1 << 20 << "\"breakQuestion\" is empty";

    // Here the second use of the key is the mistake. A JSON reader that keeps one value for each
    // key would lose the other without a word, so this has to be found in the text itself.
    QTest::newRow("a key given twice, which JSON readers would drop")
        << "beyond-schema/key-twice.json" << 5 << 7
        << "the key \"code\" appears twice in this object";
    QTest::newRow("two questionnaires with one code")
        << "beyond-schema/code-twice.json" << 9 << 15
        << "the code \"DAY\" is already used by startOfWork";
    // Slider keys must be unique across the study as it finally stands, including built-in
    // questionnaires that the file leaves in place. Q_Recovery belongs to the break questionnaire,
    // which is still the built-in one here.
    QTest::newRow("a key of a built-in questionnaire")
        << "beyond-schema/key-of-built-in.json" << 8 << 18
        << "the key \"Q_Recovery\" is already used by the built-in break";
    // The message names the questionnaire that already has the key, which in this case is the one
    // being read.
    QTest::newRow("a key twice in one questionnaire")
        << "beyond-schema/key-twice-in-one-questionnaire.json" << 8 << 18
        << "the key \"Q_SleepQ\" is already used by startOfWork";
    QTest::newRow("reminder opens a removed questionnaire")
        << "beyond-schema/opens-removed.json" << 4 << 67
        << "\"opens\" is \"endOfWork\", a questionnaire this study removes";
    // 09:59:59 is earlier than 10:03:50 and is refused. A time equal to the reminder's own is
    // accepted, as lateUntilRead shows.
    QTest::newRow("lateUntil before the reminder's time")
        << "beyond-schema/late-until-before-time.json" << 4 << 20
        << "\"lateUntil\" \"09:59:59\" is before the reminder's time \"10:03:50\"; it is the "
           "latest time at which a passed reminder is still asked";
    // The place is the entry after the gap, the first point at which the text can be seen to be
    // wrong, and not the spot where the comma belongs.
    QTest::newRow("missing comma")
        << "beyond-schema/missing-comma.json" << 3 << 3 << "a comma is missing before this entry";
    QTest::newRow("missing comma in a list") << "beyond-schema/missing-comma-in-list.json" << 6
                                             << 60 << "a comma is missing before this entry";
    // Escaped quote marks must not end a string, and slashes inside one must not be taken for a
    // comment, or the search for the missing comma would point elsewhere.
    QTest::newRow("missing comma after strings with quote marks and slashes")
        << "beyond-schema/missing-comma-after-quotes-and-slashes.json" << 4 << 3
        << "a comma is missing before this entry";
    QTest::newRow("comma before }") << "beyond-schema/trailing-comma-in-object.json" << 3 << 19
                                    << "a comma before ] or } is not allowed";
    QTest::newRow("comma before ]") << "beyond-schema/trailing-comma-in-list.json" << 6 << 70
                                    << "a comma before ] or } is not allowed";
    // The message repeats the very character that was found, which can be hard to tell from a
    // plain quote mark on screen.
    QTest::newRow("typographic double quotes")
        << "beyond-schema/typographic-double-quotes.json" << 2 << 3
        << QStringLiteral("\u201C is not a JSON quote mark: use \" (a word processor may have "
                          "changed it)");
    QTest::newRow("typographic single quotes")
        << "beyond-schema/typographic-single-quotes.json" << 3 << 20
        << QStringLiteral("\u2018 is not a JSON quote mark: use \" (a word processor may have "
                          "changed it)");
    QTest::newRow("line comment") << "beyond-schema/line-comment.json" << 2 << 21
                                  << "JSON has no comments";
    QTest::newRow("block comment")
        << "beyond-schema/block-comment.json" << 1 << 1 << "JSON has no comments";
    // The place is where the text runs out, not where the object began.
    QTest::newRow("file cut short")
        << "beyond-schema/unterminated.json" << 4 << 1 << "unterminated object";
    QTest::newRow("raw line break inside a string")
        << "beyond-schema/raw-line-break-in-string.json" << 2 << 24
        << "a string holds a control character such as a line break or a tab; write a line "
           "break as \\n and a tab as \\t";
    // No bytes at all is a mistake of its own, while a file with just an empty object is a good
    // study.
    QTest::newRow("empty file") << "beyond-schema/empty.json" << 1 << 1 << "the file is empty";
}

void TestStudy::mistakes()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, what);

    const QString path = StudiesFolder + u'/' + file;
    const StudyLoad load = loadStudyFile(path);
    QVERIFY2(!load.ok(), "the file was taken as a good study");
    // The message is compared first: if the wrong mistake is reported, its text says more than its
    // line number.
    QCOMPARE(load.mistake->what, what);
    QCOMPARE(load.mistake->line, line);
    QCOMPARE(load.mistake->column, column);
    QCOMPARE(load.mistake->path, path);
    // Never half used.
    QVERIFY(!load.study.fromFile());
}

// The checks that every system can run come first. Those for the link and the locked file may
// skip, and a skip ends the function, so whatever stood after them would be lost.
void TestStudy::fileThatCannotBeRead()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder with the name of a study file: it exists, so it must not be reported as missing.
    const QString folder = dir.filePath(QStringLiteral("study.json"));
    QVERIFY(QDir().mkpath(folder));
    StudyLoad load = loadStudyFile(folder);
    QVERIFY(!load.ok());
    QCOMPARE(load.mistake->line, 0);
    QCOMPARE(load.mistake->what, QStringLiteral("it is a folder, not a file"));

    load = loadStudyFile(dir.filePath(QStringLiteral("missing.json")));
    QVERIFY(!load.ok());
    QCOMPARE(load.mistake->what, QStringLiteral("it does not exist"));

    // The target is never created. The link itself exists, so the message has to differ from the
    // one for a missing file.
    const QString link = dir.filePath(QStringLiteral("link.json"));
    QString linkNotAllowed;
    const bool linkMade
        = makeSymbolicLink(dir.filePath(QStringLiteral("nowhere.json")), link, &linkNotAllowed);
    // Skips if the system gave a reason for not allowing links. A failure without a reason is not
    // excused and fails at the check that follows.
    if (!linkMade && !linkNotAllowed.isEmpty())
        QSKIP(qPrintable(linkNotAllowed));
    QVERIFY(linkMade);
    load = loadStudyFile(link);
    QVERIFY(!load.ok());
    QCOMPARE(load.mistake->what, QStringLiteral("it is a link to nothing"));

    // Removing the read permission does not stop every user, root for one, so the check depends on
    // the system and the account.
    if (const char* why = systemfaults::unreadableFileUnavailable())
        QSKIP(why);
    const QString locked = dir.filePath(QStringLiteral("locked.json"));
    QVERIFY(writeFile(locked, "{}"));
    // Leaves just the owner's write permission, so the file is there but cannot be opened for
    // reading.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    load = loadStudyFile(locked);
    QVERIFY(!load.ok());
    QCOMPARE(load.mistake->what, QStringLiteral("it cannot be read (Permission denied)"));
}

void TestStudy::findingOrder_data()
{
    QTest::addColumn<QStringList>("present"); // of the places' short names
    QTest::addColumn<bool>("userVariableSet");
    QTest::addColumn<QString>("found"); // one of them, or empty
    // The rows use the same short names that placesUnder has as its keys, so both come from the
    // shared layout.
    studyplacelayout::addOrderRows();
}

void TestStudy::findingOrder()
{
    QFETCH(QStringList, present);
    QFETCH(bool, userVariableSet);
    QFETCH(QString, found);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QMap<QString, QString> places = studyplacelayout::placesUnder(dir.path());
    // Creates the folder of each place, used or not, so the rows differ in which files exist and
    // not in which folders do.
    for (const QString& place : places)
        QVERIFY(QDir().mkpath(QFileInfo(place).path()));
    for (const QString& name : present) {
        // Each names itself, so the study shows which file was read.
        QVERIFY(writeFile(places[name], "{ \"study\": \"" + name.toUtf8() + "\" }"));
    }

    // The current folder belongs to the whole process. It is put back before the comparisons
    // below, because a failed one returns early and would leave later tests inside a folder that
    // is about to be deleted.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.filePath("work")));
    // Held by pointer so that each object is made once and destroyed once. A copied
    // ScopedEnvironment would put the old value back when the copy went away, in the middle of the
    // test.
    std::vector<std::unique_ptr<ScopedEnvironment>> environment;
    for (const auto& [name, value] : studyplacelayout::environmentFor(dir.path(), userVariableSet))
        environment.push_back(std::make_unique<ScopedEnvironment>(name, value));
    // Asked for while the current folder and the environment variables are those of the layout,
    // because the places are worked out from them.
    const QStringList candidates
        = studyFileCandidates(studyplacelayout::computerFileArgument(dir.path()));
    const StudyLoad load = loadStudy(candidates);
    QVERIFY(QDir::setCurrent(previous));

    // There are three candidates in each row, however many of the files exist; the list says where
    // to look, not what was found.
    QCOMPARE(candidates.size(), 3);
    QVERIFY(load.ok());
    // Finding no file is no mistake: the load is good and gives the built-in study.
    if (found.isEmpty()) {
        QVERIFY(!load.study.fromFile());
        QCOMPARE(load.study.name, builtInStudy().name);
    } else {
        // Both sides are made canonical, because the temporary folder can be reached through a
        // link and the two spellings of the path could then differ.
        QCOMPARE(QFileInfo(load.study.filePath).canonicalFilePath(),
            QFileInfo(places[found]).canonicalFilePath());
        QCOMPARE(load.study.name, found);
    }
}

void TestStudy::copyBesideTheData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = readFile(StudiesFolder + "/good/removes-end-of-work.json");
    // Nothing exists at this path, so the copy has to be made from the bytes kept in the study and
    // not by reading the file again.
    const StudyLoad load = readStudy(QStringLiteral("/somewhere/study.json"), bytes);
    QVERIFY(load.ok());

    const QString data = dir.filePath(QStringLiteral("DATA"));
    QString copy;
    QString error;
    // DATA does not exist yet, so this also checks that the folder is made.
    QVERIFY2(keepStudyCopy(load.study, data, &copy, &error), qPrintable(error));
    // The name comes from the contents: the first 12 hex digits of their SHA-256. The same study
    // keeps its name from run to run, and a changed one gets another name, so it does not replace
    // the earlier copy.
    const QString expectedName
        = QStringLiteral("study-%1.json")
              .arg(QString::fromLatin1(
                  QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(12)));
    QCOMPARE(copy, data + u'/' + expectedName);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{expectedName});
    QCOMPARE(readFile(copy), bytes);
    // The permissions of any new file there, as the other data files have,
    // not a temporary file's owner-only ones.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QVERIFY(writeFile(plain, "x"));
    QCOMPARE(QFileInfo(copy).permissions(), QFileInfo(plain).permissions());
}

void TestStudy::copyIsMadeOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The line break at the end counts towards the hash, so the fixed name below holds for exactly
    // these bytes.
    const QByteArray bytes = "{ \"study\": \"Pilot\" }\n";
    const StudyLoad load = readStudy(QStringLiteral("/somewhere/study.json"), bytes);
    QVERIFY(load.ok());
    // This name is the first 12 hex digits of `sha256sum` of these bytes.
    const QString name = QStringLiteral("study-f50072bc569a.json");
    QCOMPARE(studyCopyName(bytes), name);
    QVERIFY(QDir().mkpath(dir.filePath("DATA")));
    const QString existing = dir.filePath("DATA/" + name);
    // Its contents differ from the study on purpose. If the copy were written again, the text
    // would change; the name alone decides that the copy is there already.
    QVERIFY(writeFile(existing, "kept as it is"));
    QString copy;
    // An existing copy counts as success, and its path is still reported.
    QVERIFY(keepStudyCopy(load.study, dir.filePath("DATA"), &copy));
    QCOMPARE(copy, existing);
    QCOMPARE(readFile(existing), QByteArray("kept as it is"));
    QCOMPARE(QDir(dir.filePath("DATA")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestStudy::builtInStudyWritesNoCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Preset so that the next comparison can show that the out parameter is left alone when there
    // is nothing to copy.
    QString copy = QStringLiteral("unchanged");
    QVERIFY(keepStudyCopy(builtInStudy(), dir.filePath("DATA"), &copy));
    QCOMPARE(copy, QStringLiteral("unchanged"));
    // The built-in study has no file to copy, so not even the folder is created.
    QVERIFY(!QFileInfo::exists(dir.filePath("DATA")));
}

void TestStudy::copyWithSomethingInTheWay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes = "{}";
    const StudyLoad load = readStudy(QStringLiteral("/somewhere/study.json"), bytes);
    QVERIFY(load.ok());
    const QString data = dir.filePath("DATA");
    // mkpath makes a folder with the exact name the copy would get. An existing file of that name
    // is accepted, but a folder must not pass for one.
    QVERIFY(QDir().mkpath(data + u'/' + studyCopyName(bytes)));
    QString error;
    // The caller may pass a null pointer for the copy's path and still receive the reason for the
    // failure.
    QVERIFY(!keepStudyCopy(load.study, data, nullptr, &error));
    QCOMPARE(
        error, data + u'/' + studyCopyName(bytes) + ": something other than a file is in the way");

    // DATA itself a file: the folder cannot be made.
    QTemporaryDir other;
    const QString blocked = other.filePath("DATA");
    QVERIFY(writeFile(blocked, "not a folder"));
    QVERIFY(!keepStudyCopy(load.study, blocked, nullptr, &error));
    // Only the end of the message is compared; the whole text is printed if it does not match.
    QVERIFY2(error.endsWith("cannot create the folder " + blocked), qPrintable(error));
}

// Studies are read and compared as data, without any window, so an application without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestStudy)
#include "tst_study.moc"
