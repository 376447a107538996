#include "questionnaire/catalogue.h"

#include "slidertexts.h"
#include <QSet>

#include <QtTest>

using zelto::QuestionnaireDefinition;
namespace catalogue = zelto::catalogue;

namespace {

// Written out here independently of the catalogue, spaces and all.
const QString CommonIntro
    = QStringLiteral("Please, choose the answer which fits you best.\n"
                     " For the slider questions you may choose between 5 options:\n"
                     " Strongly Disagree | Disagree | Undecided | Agree | Strongly Agree");

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void definition_data();
    void definition();
    void spaceRunsAreKept();
    void breakOptionsArePaddedToFifteen();
    void catalogueFacts();
    void buttonOrder();
};

void TestCatalogue::definition_data()
{
    // The table stores only pointers, taken from references the catalogue returns, so the
    // definitions have to live until the test function has run.
    QTest::addColumn<const QuestionnaireDefinition*>("def");
    QTest::addColumn<QString>("qtype");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("intro");
    QTest::addColumn<QString>("radioAsk");
    QTest::addColumn<QStringList>("choose");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("registerTime");

    // The one intro that goes on after the common text, which is why catalogueFacts counts four
    // common intros and not five. The trailing spaces in five of the questions belong to the
    // expected text.
    QTest::newRow("Start of Research")
        << &catalogue::startOfResearch() << "SOR" << 530 << 950
        << CommonIntro + "\n\n I see myself as someone who..." << QString() << QStringList()
        << QStringList{"Q_NeurRelRev", "Q_NeurTense", "Q_NeurWorry", "Q_NeurStabRev", "Q_NeurMoody",
               "Q_NeurDepr", "Q_NeurCalmRev", "Q_NeurNerv"}
        << QStringList{"Is relaxed / handles stress well:", "Can be tense:      ",
               "Worries a lot:      ", "Is emotionally stable, not easily upset:",
               "Can be moody:      ", "Is depressed:      ", "Remains calm in tense situations:",
               "Gets nervous easily:      "}
        << false;

    QTest::newRow("Start of Work")
        << &catalogue::startOfWork() << "SOD" << 530 << 760 << CommonIntro << QString()
        << QStringList()
        << QStringList{"Q_SleepQ", "Q_SleepRecovery", "Q_SleepTense", "Q_MorningNerv",
               "Q_MorningControl", "Q_MorningMotiv"}
        << QStringList{"I slept well last night:", "I regained my energy when I woke up:",
               "I feel tense at the start of my workday:",
               "I feel nervous and/or stressed this morning:",
               "I feel like i am not on top of things this morning:",
               "I feel like starting my workday:"}
        << false;

    // The only questionnaire that asks for break times, and one of two with a choice question. An
    // empty QString and an empty list in the other rows stand for no choice question.
    QTest::newRow("Break") << &catalogue::afterBreak() << "Break" << 530 << 1010 << CommonIntro
                           << "What type of break did you have?"
                           << QStringList{"Nutrient       (Coffee/Lunch/Snack)",
                                  "Social         (Non-work conversation)",
                                  "Cognitive      (Puzzle/Newspaper/Game...)",
                                  "Relaxation     (Funny videos/Music/Meditation/...)",
                                  "Physical       (Walking/Gym/Toilet...)"}
                           << QStringList{"Q_Recovery", "Q_Motivation", "Q_Energy"}
                           << QStringList{"I could recover during my break:",
                                  "I feel like continuing my work after this break:",
                                  "I regained my energy after this break:"}
                           << true;

    // The title in the interface of this test and the stored type differ: the type compared is
    // "EOD".
    QTest::newRow("End of Work writes EOD")
        << &catalogue::endOfWork() << "EOD" << 530 << 590 << CommonIntro << QString()
        << QStringList() << QStringList{"Q_NeedEnd", "Q_NervEnd", "Q_ControlEnd", "Q_RevTenseEnd"}
        << QStringList{"I really need to recover:",
               "I frequently felt nervous and/or stressed today:",
               "I felt I was on top of things today:", "I didn't feel tense at the end of my day:"}
        << false;

    // Texts are compared letter for letter, spelling and spacing included, so a correction in the
    // catalogue alone makes this row fail.
    QTest::newRow("End of Research")
        << &catalogue::endOfResearch() << "EOR" << 530 << 980 << CommonIntro
        << "Which option best describes your seating posture:"
        << QStringList{"Both legs straight on the groud", "Legs crossed",
               "Legs folded onto the chair", "Leaning on the edge of your seat"}
        << QStringList{"Q_Comfort", "Q_Posture", "Q_Satisfaction", "Q_ShareData",
               "Q_TrustPreventive", "Q_TrustOcc"}
        << QStringList{"Sitting on the cushion was comfortable:",
               "The cushion improved my posture:", "I dont want to sit on the cushion anymore:",
               "I'm comfortable sharing my health data annonymously:",
               "A health service can analyse my data for preventive care advice:",
               "I trust an occupational health services with my data:"}
        << false;
}

void TestCatalogue::definition()
{
    QFETCH(const QuestionnaireDefinition*, def);
    QFETCH(QString, qtype);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, intro);
    QFETCH(QString, radioAsk);
    QFETCH(QStringList, choose);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, questions);
    QFETCH(bool, registerTime);

    QCOMPARE(def->type, qtype);
    QCOMPARE(def->width, width);
    QCOMPARE(def->height, height);
    QCOMPARE(def->intro, intro);
    // Holds whatever the table says, so a line break added at the end of both the catalogue and
    // the expected intro would still be caught.
    QVERIFY(!def->intro.endsWith('\n'));
    QCOMPARE(def->choiceQuestion, radioAsk);
    QCOMPARE(def->choices, choose);
    QCOMPARE(keysOf(*def), keys);
    QCOMPARE(questionsOf(*def), questions);
    QCOMPARE(def->asksBreakTimes, registerTime);
}

void TestCatalogue::spaceRunsAreKept()
{
    // Five Start of Research questions end in exactly six spaces; their keys have none.
    int sixSpaceEndings = 0;
    for (const auto& q : catalogue::startOfResearch().sliderQuestions) {
        QVERIFY2(!q.key.contains(' '), qPrintable(q.key));
        // Ending in six spaces but not in seven means exactly six. Questions without such an
        // ending are passed over here and only show in the final count.
        if (q.question.endsWith(QString(6, ' '))) {
            QVERIFY2(!q.question.endsWith(QString(7, ' ')), qPrintable(q.question));
            ++sixSpaceEndings;
        }
    }
    QCOMPARE(sixSpaceEndings, 5);
    // "Physical" has 8 letters, so 7 spaces bring the bracket to column 15, in step with the other
    // options.
    QCOMPARE(catalogue::afterBreak().choices.at(4),
        QString("Physical") + QString(7, ' ') + "(Walking/Gym/Toilet...)");
}

void TestCatalogue::breakOptionsArePaddedToFifteen()
{
    for (const QString& option : catalogue::afterBreak().choices) {
        // The bracket has to sit at index 15 in each option: "Social" takes 9 spaces to get there,
        // "Relaxation" only 5.
        QCOMPARE(option.indexOf('('), 15);
        const QString word = option.left(15).trimmed();
        QVERIFY2(!word.contains(' '), qPrintable(option));
        // Rebuilding the first 15 characters from the trimmed word shows that the word starts at
        // index 0 and that the padding is plain spaces, which trimmed() alone would not tell from
        // tabs.
        QCOMPARE(option.left(15), word + QString(15 - word.size(), ' '));
    }
}

void TestCatalogue::catalogueFacts()
{
    QSet<QString> keys;
    int keyCount = 0;
    int commonIntros = 0;
    for (const QuestionnaireDefinition* d : catalogue::all()) {
        QCOMPARE(d->width, 530);
        // A choice question and its choices come together or not at all; one without the other
        // would be a question with no answers or answers with no question.
        QCOMPARE(d->choiceQuestion.isEmpty(), d->choices.isEmpty());
        QVERIFY(d->sliderQuestions.size() >= 3);
        QCOMPARE(d->asksBreakTimes, d->type == "Break");
        QCOMPARE(!d->choices.isEmpty(), d->type == "Break" || d->type == "EOR");
        if (d->intro == CommonIntro)
            ++commonIntros;
        for (const auto& q : d->sliderQuestions) {
            QVERIFY2(q.key.startsWith("Q_"), qPrintable(q.key));
            // The set drops repeats while keyCount counts each question, so the two totals agree
            // only if no key is used twice, even in different questionnaires.
            keys.insert(q.key);
            ++keyCount;
        }
    }
    // 8 + 6 + 3 + 4 + 6 questions, in the order of the table above. A key used twice would leave
    // this at 27 and bring the set down to 26.
    QCOMPARE(keyCount, 27);
    QCOMPARE(keys.size(), 27);
    QCOMPARE(commonIntros, 4);
}

// Pins the order in which catalogue::all() hands out the questionnaires; code that walks the list
// depends on it.
void TestCatalogue::buttonOrder()
{
    QStringList codes;
    for (const QuestionnaireDefinition* d : catalogue::all())
        codes << d->type;
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    QCOMPARE(codes, (QStringList{"SOR", "SOD", "Break", "EOD", "EOR"}));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
