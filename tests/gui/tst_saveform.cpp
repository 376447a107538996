/*
 * Drives questionnaire windows through a save and compares the bytes of the CSV file, the break
 * record and the state of the window with literal expectations. A test usually puts break times
 * into the fixture's record, opens a window, answers it with the popup helpers, presses Save and
 * reads the file back. The break times must be set before the window opens, because the window
 * settles on opening which times it shows and which it asks for. The fixture holds the state the
 * steps share: the record, the clock that stamps the rows, the working folder and the current
 * popup.
 */
#include "gui/questionnairewindow.h"

#include "breaktimesfixture.h"
#include "outputcapture.h"
#include "popupdriver.h"
#include "questionnairefixture.h"
#include "systemfaults.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QtTest>

using namespace zelto;

namespace {

const QString Unknown = QStringLiteral("unknown");
const QString Start = QStringLiteral("2024-05-14_10:02:11");
const QString End = QStringLiteral("2024-05-14_10:30:40");
// Recorded by the break check while a window is open.
const QString Later = QStringLiteral("2024-05-14_10:33:01");
// Relative, like the bare "DATA" in the tests below, so both depend on the working directory in
// force while a test runs.
const QString File = QStringLiteral("DATA/Daily_Questionnaire.csv");
// The run of spaces is part of the option's label and reaches the file unchanged, so it must not
// be tidied.
const QString Social = QStringLiteral("Social         (Non-work conversation)");

// The rows of one save; `rest` is what follows the slider value: choice
// answer, break start, break end and entry time.
QByteArray rows(const QByteArray& qtype, const QList<QByteArray>& keys, const QList<int>& values,
    const QByteArray& rest)
{
    // Keys and values are paired by index, so both lists need the same length. The comma after the
    // value is added here: for the key Q_NeedEnd, the value -2 and a rest of ",unknown,unknown,T"
    // the row is "EOD,Q_NeedEnd,-2,,unknown,unknown,T", where the doubled comma is the empty
    // choice answer. One pair of quotes encloses the whole row, not each field.
    QByteArray out;
    for (qsizetype i = 0; i < keys.size(); ++i)
        out += '"' + qtype + ',' + keys.at(i) + ',' + QByteArray::number(values.at(i)) + ',' + rest
            + "\"\r\n";
    return out;
}

// A slider moved before a save: with the arrow keys, or set from outside the
// keyboard, as an assistive tool sets it.
struct Slide {
    QString key;
    int value;
    // Left out in most rows: {"Q_NeedEnd", -2} goes through the arrow keys, and a third member of
    // false selects setValue() instead.
    bool byKeys = true;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the list as a column. The macro has to stand outside any
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(QList<Slide>)

class TestSaveForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each test function, and around each data row
    // of a function that has a _data partner.
    void init();
    void cleanup();

    void savedRows_data();
    void savedRows();
    void breakTimes_data();
    void breakTimes();
    void twoSavesInOneSecondShareEntryTime();
    void everySaveResetsBreakTimes_data();
    void everySaveResetsBreakTimes();
    void breakTimeRecordedWhileOpen_data();
    void breakTimeRecordedWhileOpen();
    void failedSaveKeepsWindowThenSucceeds();
    void cutShortLastRowGetsItsLineEnded();
    void laterRunsAppendToTheSameFile();

private:
    QuestionnairePopup* open(Opener opener) { return m_f->open(opener); }
    BreakTimes recorded() { return m_f->breakTimes().read(); }

    // Windows without a main window; saves stamp their rows 2024-05-14_10:33:05.
    std::unique_ptr<QuestionnaireFixture> m_f;
};

void TestSaveForm::init()
{
    // The tests compare the whole file, and savedRows() also requires that no DATA exists yet, so
    // rows left by an earlier test would make them fail.
    m_f = std::make_unique<QuestionnaireFixture>();
}

void TestSaveForm::cleanup()
{
    // Destroys the old fixture before the next init(). Without this, make_unique would build the
    // new fixture while the old one was still alive, since the assignment deletes the old one
    // last.
    m_f.reset();
}

void TestSaveForm::savedRows_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::addColumn<const QuestionnaireDefinition*>("def");
    QTest::addColumn<QString>("recordedStart"); // by the break check, before the window opens
    QTest::addColumn<QString>("option");
    QTest::addColumn<QList<Slide>>("slides");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QByteArray>("file");

    // No option column is picked here, so the expected rest starts with a comma and each row has
    // an empty fourth field before the recorded start.
    QTest::newRow("Start of Work untouched: every value 0, the recorded start")
        << QuestionnaireRole::StartOfWork << &catalogue::startOfWork() << Start << QString()
        << QList<Slide>() << QString()
        << rows("SOD",
               {"Q_SleepQ", "Q_SleepRecovery", "Q_SleepTense", "Q_MorningNerv", "Q_MorningControl",
                   "Q_MorningMotiv"},
               {0, 0, 0, 0, 0, 0}, ",2024-05-14_10:02:11,unknown,2024-05-14_10:33:05");
    // Here the recorded "unknown" is written out as text. A Break window with nothing typed leaves
    // those two fields empty instead, as the first rows of breakTimes_data() show.
    QTest::newRow("End of Work writes EOD, each value as the slider stands")
        << QuestionnaireRole::EndOfWork << &catalogue::endOfWork() << Unknown << QString()
        << QList<Slide>{{"Q_NeedEnd", -2}, {"Q_NervEnd", -1}, {"Q_ControlEnd", 1, false},
               {"Q_RevTenseEnd", 2}}
        << QString()
        << rows("EOD", {"Q_NeedEnd", "Q_NervEnd", "Q_ControlEnd", "Q_RevTenseEnd"}, {-2, -1, 1, 2},
               ",unknown,unknown,2024-05-14_10:33:05");
    // Spelled out without rows(), so the quoting, separators and line ends are also checked
    // against plain text. Q_Energy is not moved and still gets a row, with the value 0.
    QTest::newRow("Break with the recorded start and a typed end")
        << QuestionnaireRole::Break << &catalogue::afterBreak() << Start << Social
        << QList<Slide>{{"Q_Recovery", 1}, {"Q_Motivation", 2}} << "10:31"
        << QByteArray("\"Break,Q_Recovery,1,Social         (Non-work conversation),"
                      "2024-05-14_10:02:11,10:31,2024-05-14_10:33:05\"\r\n"
                      "\"Break,Q_Motivation,2,Social         (Non-work conversation),"
                      "2024-05-14_10:02:11,10:31,2024-05-14_10:33:05\"\r\n"
                      "\"Break,Q_Energy,0,Social         (Non-work conversation),"
                      "2024-05-14_10:02:11,10:31,2024-05-14_10:33:05\"\r\n");
}

// A window answered as a participant answers it and saved: its rows in the
// file, the break times reset, the window closed and its definition still
// the current one.
void TestSaveForm::savedRows()
{
    QFETCH(Opener, opener);
    QFETCH(const QuestionnaireDefinition*, def);
    QFETCH(QString, recordedStart);
    QFETCH(QString, option);
    QFETCH(QList<Slide>, slides);
    QFETCH(QString, typedEnd);
    QFETCH(QByteArray, file);

    setBreakTimes(m_f->breakTimes(), recordedStart, Unknown);
    // A QPointer, because the window is deleted after the save and the end of the test checks for
    // exactly that.
    QPointer<QuestionnairePopup> window = open(opener);
    QVERIFY(window);
    // Opening a window must not create the folder; it may appear with the save at the earliest.
    QVERIFY(!QFileInfo::exists("DATA"));
    // A recorded time cannot be typed over.
    if (window->startEntry())
        QCOMPARE(window->startEntry()->isEnabled(), recordedStart == Unknown);
    if (!option.isEmpty())
        QVERIFY(pickOption(window, option));
    if (!typedEnd.isEmpty())
        QVERIFY(typeInto(window->endEntry(), typedEnd));
    for (const Slide& slide : slides) {
        if (slide.byKeys) {
            QVERIFY(slideTo(window, slide.key, slide.value));
        } else {
            QVERIFY(sliderFor(window, slide.key));
            // Changes the value without any key event, so the save has to take it from the slider
            // itself and not from the keys pressed.
            sliderFor(window, slide.key)->setValue(slide.value);
        }
    }
    pressSave(window);

    QCOMPARE(m_f->dir().read(File), file);
    QCOMPARE(recorded(), (BreakTimes{Unknown, Unknown}));
    QVERIFY(!m_f->popup());
    // The popup is gone for the fixture as soon as the save returns, but the object may be deleted
    // later from the event loop. QTRY_VERIFY keeps processing events while it waits for that.
    QTRY_VERIFY(window.isNull());
    // Saving does not clear the current definition.
    QCOMPARE(m_f->questionnaires().current(), def);
}

void TestSaveForm::breakTimes_data()
{
    QTest::addColumn<QString>("recordedStart");
    QTest::addColumn<QString>("recordedEnd");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("typedStart");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("both unknown, nothing typed, option picked: three commas")
        << Unknown << Unknown << Social << QString() << QString()
        << QByteArray("Social         (Non-work conversation),,,2024-05-14_10:33:05");
    // rows() adds one comma after the value and the rest brings three, giving
    // "Break,Q_Recovery,0,,,,2024-05-14_10:33:05": choice, start and end are all empty. With an
    // option picked, as in the row above, the first gap is filled and three commas remain
    // together.
    QTest::newRow("both unknown, nothing typed, no option: four commas")
        << Unknown << Unknown << QString() << QString() << QString()
        << QByteArray(",,,2024-05-14_10:33:05");
    QTest::newRow("known start, typed end")
        << Start << Unknown << QString() << QString() << "10:31"
        << QByteArray(",2024-05-14_10:02:11,10:31,2024-05-14_10:33:05");
    QTest::newRow("typed start, known end")
        << Unknown << End << QString() << "10:02" << QString()
        << QByteArray(",10:02,2024-05-14_10:30:40,2024-05-14_10:33:05");
    QTest::newRow("both known: the detected times")
        << Start << End << "Nutrient       (Coffee/Lunch/Snack)" << QString() << QString()
        << QByteArray("Nutrient       (Coffee/Lunch/Snack),2024-05-14_10:02:11,"
                      "2024-05-14_10:30:40,2024-05-14_10:33:05");
    // The row is enclosed in quotes, so a quote inside it must be doubled: 10"02 becomes 10""02,
    // and "10:31" becomes ""10:31"".
    QTest::newRow("typed double quotes written twice")
        << Unknown << Unknown << QString() << "10\"02"
        << "\"10:31\"" << QByteArray(",10\"\"02,\"\"10:31\"\",2024-05-14_10:33:05");
    // The expected bytes hold the u-umlaut as C3 BC, which fixes the encoding of the file as
    // UTF-8.
    QTest::newRow("typed text outside ASCII")
        << Unknown << Unknown << QString() << QString::fromUtf8("zehn Uhr f\xc3\xbcnf") << "?"
        << QByteArray(",zehn Uhr f\xc3\xbcnf,?,2024-05-14_10:33:05");
}

void TestSaveForm::breakTimes()
{
    QFETCH(QString, recordedStart);
    QFETCH(QString, recordedEnd);
    QFETCH(QString, option);
    QFETCH(QString, typedStart);
    QFETCH(QString, typedEnd);
    QFETCH(QByteArray, rest);

    setBreakTimes(m_f->breakTimes(), recordedStart, recordedEnd);
    QuestionnairePopup* window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    if (!option.isEmpty())
        QVERIFY(pickOption(window, option));
    // A row may give a typed time only where the recorded one is unknown, because the entry of a
    // known time is disabled.
    if (!typedStart.isEmpty())
        QVERIFY(typeInto(window->startEntry(), typedStart));
    if (!typedEnd.isEmpty())
        QVERIFY(typeInto(window->endEntry(), typedEnd));
    pressSave(window);
    QCOMPARE(m_f->dir().read(File),
        rows("Break", {"Q_Recovery", "Q_Motivation", "Q_Energy"}, {0, 0, 0}, rest));
}

void TestSaveForm::twoSavesInOneSecondShareEntryTime()
{
    QuestionnairePopup* window = open(QuestionnaireRole::EndOfWork);
    QVERIFY(window);
    pressSave(window);
    window = open(QuestionnaireRole::EndOfWork);
    QVERIFY(window);
    QVERIFY(slideTo(window, "Q_NeedEnd", 1));
    pressSave(window);
    // The two saves above share 10:33:05 because the clock is not advanced between them; this
    // second moves the third save to 10:33:06.
    m_f->clock().advance(1);
    window = open(QuestionnaireRole::EndOfWork);
    QVERIFY(window);
    pressSave(window);

    const QList<QByteArray> keys{"Q_NeedEnd", "Q_NervEnd", "Q_ControlEnd", "Q_RevTenseEnd"};
    // Q_NeedEnd runs 0, 1, 0: a new window starts with its sliders at zero rather than at the last
    // answer, and rows with the same entry time are appended, not merged or replaced.
    QCOMPARE(m_f->dir().read(File),
        rows("EOD", keys, {0, 0, 0, 0}, ",unknown,unknown,2024-05-14_10:33:05")
            + rows("EOD", keys, {1, 0, 0, 0}, ",unknown,unknown,2024-05-14_10:33:05")
            + rows("EOD", keys, {0, 0, 0, 0}, ",unknown,unknown,2024-05-14_10:33:06"));
}

void TestSaveForm::everySaveResetsBreakTimes_data()
{
    // Supplies the opener column that the test fetches.
    addBuiltInQuestionnaireRows();
}

void TestSaveForm::everySaveResetsBreakTimes()
{
    QFETCH(Opener, opener);
    setBreakTimes(m_f->breakTimes(), Start, End);
    QuestionnairePopup* window = open(opener);
    QVERIFY(window);
    pressSave(window);
    QCOMPARE(recorded(), (BreakTimes{Unknown, Unknown}));
    // Only the end of the file is compared, since the question keys differ between questionnaires
    // while the two recorded times and the entry time do not.
    QVERIFY(m_f->dir().read(File).endsWith(",2024-05-14_10:02:11,2024-05-14_10:30:40,"
                                           "2024-05-14_10:33:05\"\r\n"));

    // The next Break window asks for both times again.
    window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    for (QLineEdit* entry : {window->startEntry(), window->endEntry()}) {
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->placeholderText(), Unknown);
    }
}

void TestSaveForm::breakTimeRecordedWhileOpen_data()
{
    QTest::addColumn<QString>("openedStart");
    QTest::addColumn<QString>("openedEnd");
    // Recorded while the window is open; empty: nothing.
    QTest::addColumn<QString>("laterStart");
    QTest::addColumn<QString>("laterEnd");
    QTest::addColumn<QString>("typedStart");
    QTest::addColumn<QString>("typedEnd");
    QTest::addColumn<QByteArray>("rest");
    // The record after the save, which the next Break window shows.
    QTest::addColumn<QString>("nextStart");
    QTest::addColumn<QString>("nextEnd");

    // The save resets a time only if it is still the one the window opened with. Here the end goes
    // back to unknown, while the start, replaced by 10:33:01 in the meantime, survives.
    QTest::newRow("both shown, a new break start: the shown times, the new start kept")
        << Start << End << Later << QString() << QString() << QString()
        << QByteArray(",2024-05-14_10:02:11,2024-05-14_10:30:40,2024-05-14_10:33:05") << Later
        << Unknown;
    QTest::newRow("both asked, a start detected: the typed times, the start kept")
        << Unknown << Unknown << Later << QString() << "10:02"
        << "10:31" << QByteArray(",10:02,10:31,2024-05-14_10:33:05") << Later << Unknown;
    QTest::newRow("both asked, an end detected: the typed times, the end kept")
        << Unknown << Unknown << QString() << Later << "10:02"
        << "10:31" << QByteArray(",10:02,10:31,2024-05-14_10:33:05") << Unknown << Later;
    // Start and end are settled separately: the start shown is used up and reset, and the end
    // detected later stays although another end was typed.
    QTest::newRow("start shown, end asked and detected: the typed end, the end kept")
        << Start << Unknown << QString() << Later << QString() << "10:31"
        << QByteArray(",2024-05-14_10:02:11,10:31,2024-05-14_10:33:05") << Unknown << Later;
}

// The participant stands up again, or sits down, while the Break window is
// open: its rows carry what it showed and what was typed into it, and the
// new time waits in the record for the next questionnaire.
void TestSaveForm::breakTimeRecordedWhileOpen()
{
    QFETCH(QString, openedStart);
    QFETCH(QString, openedEnd);
    QFETCH(QString, laterStart);
    QFETCH(QString, laterEnd);
    QFETCH(QString, typedStart);
    QFETCH(QString, typedEnd);
    QFETCH(QByteArray, rest);
    QFETCH(QString, nextStart);
    QFETCH(QString, nextEnd);

    setBreakTimes(m_f->breakTimes(), openedStart, openedEnd);
    QPointer<QuestionnairePopup> window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    if (!laterStart.isEmpty())
        m_f->breakTimes().recordStart(laterStart);
    if (!laterEnd.isEmpty())
        m_f->breakTimes().recordEnd(laterEnd);
    // Gives anything queued by the new record a chance to reach the window before the entries are
    // checked.
    QCoreApplication::processEvents();
    // An entry asked for stays open to typing.
    if (!typedStart.isEmpty())
        QVERIFY(typeInto(window->startEntry(), typedStart));
    if (!typedEnd.isEmpty())
        QVERIFY(typeInto(window->endEntry(), typedEnd));
    // A time known on opening appears as the placeholder, so the text stays empty unless something
    // was typed. A time detected later must not fill it in either.
    QCOMPARE(window->startEntry()->text(), typedStart);
    QCOMPARE(window->endEntry()->text(), typedEnd);
    pressSave(window);

    QVERIFY(!m_f->popup());
    QCOMPARE(m_f->dir().read(File),
        rows("Break", {"Q_Recovery", "Q_Motivation", "Q_Energy"}, {0, 0, 0}, rest));
    QCOMPARE(recorded(), (BreakTimes{nextStart, nextEnd}));

    window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    const QList<std::pair<QLineEdit*, QString>> next{
        {window->startEntry(), nextStart}, {window->endEntry(), nextEnd}};
    for (const auto& [entry, time] : next) {
        QCOMPARE(entry->placeholderText(), time);
        // An entry accepts input exactly when its placeholder is "unknown"; a time kept from the
        // previous window is shown locked.
        QCOMPARE(entry->isEnabled(), time == Unknown);
    }
}

void TestSaveForm::failedSaveKeepsWindowThenSucceeds()
{
    // A regular file named DATA is in the way.
    {
        // The inner scope closes the file, so its content is written before the save runs into it.
        QFile blocker("DATA");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a directory\n");
    }
    QPointer<QuestionnairePopup> window = open(QuestionnaireRole::Break);
    QVERIFY(window);
    QVERIFY(pickOption(window, Social));
    QVERIFY(typeInto(window->startEntry(), "10:20"));
    QVERIFY(slideTo(window, "Q_Energy", -1));

    {
        StderrCapture err;
        pressSave(window);
        QVERIFY2(err.bytes().contains("DATA/Daily_Questionnaire.csv"), err.bytes().constData());
    }
    QCOMPARE(m_f->dir().read("DATA"), QByteArray("not a directory\n"));
    QCOMPARE(m_f->popup(), window.data());
    QVERIFY(window->isVisible());
    // The label belongs to the window and can be deleted along with it, so the check after the
    // successful save needs a pointer that turns null.
    QPointer<QLabel> message = window->findChild<QLabel*>(QStringLiteral("save_message"));
    QVERIFY(message && message->isVisible());
    QVERIFY(message->text().contains("not saved"));
    QVERIFY2(message->text().contains(systemfaults::fileInTheWayOfAFolder()),
        qPrintable(message->text()));
    QCOMPARE(window->saveFailureText(), message->text());
    // The answers stay; the break times keep what the save settled.
    QCOMPARE(window->answer(), Social);
    QCOMPARE(optionButton(window, Social)->isChecked(), true);
    QCOMPARE(window->startEntry()->text(), QStringLiteral("10:20"));
    QCOMPARE(sliderFor(window, "Q_Energy")->value(), -1);
    // Even a failed save writes the settled times into the record: the typed 10:20 as the start
    // and an empty string, no longer "unknown", for the end left blank.
    QCOMPARE(recorded(), (BreakTimes{"10:20", QString()}));

    // Pressing Save again fails again, from the start.
    pressSave(window);
    QVERIFY(window->isVisible());
    QCOMPARE(recorded(), (BreakTimes{"10:20", QString()}));

    // The participant corrects the start time; the way is cleared.
    window->startEntry()->clear();
    QVERIFY(typeInto(window->startEntry(), "10:25"));
    QVERIFY(QFile::remove("DATA"));
    pressSave(window);
    QVERIFY(!m_f->popup());
    // Either outcome is fine here, because the window may still be waiting for its deletion.
    QVERIFY(!message || message->isHidden());
    // The corrected 10:25 must win over the 10:20 that the failed saves left in the record. The
    // end stays empty, and the option and the Q_Energy value of -1 come from before the failure.
    QCOMPARE(m_f->dir().read(File),
        rows("Break", {"Q_Recovery", "Q_Motivation", "Q_Energy"}, {0, 0, -1},
            "Social         (Non-work conversation),10:25,,2024-05-14_10:33:05"));
    QCOMPARE(recorded(), (BreakTimes{Unknown, Unknown}));
    QTRY_VERIFY(window.isNull());
}

void TestSaveForm::cutShortLastRowGetsItsLineEnded()
{
    // QFile::open() does not create folders, so DATA has to exist before the file is prepared.
    QVERIFY(QDir().mkdir("DATA"));
    // Stops in the middle of the entry time, with neither the closing quote nor a line end, like a
    // write that was interrupted.
    const QByteArray cut = "\"SOD,Q_SleepQ,1,,unknown,unknown,2024-05-14_09:1";
    {
        QFile f(File);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cut);
    }
    QuestionnairePopup* window = open(QuestionnaireRole::EndOfWork);
    QVERIFY(window);
    pressSave(window);
    // The cut row is kept byte for byte and gets only the missing line end. Without it the first
    // EOD row would run on in the same line.
    QCOMPARE(m_f->dir().read(File),
        cut + "\r\n"
            + rows("EOD", {"Q_NeedEnd", "Q_NervEnd", "Q_ControlEnd", "Q_RevTenseEnd"}, {0, 0, 0, 0},
                ",unknown,unknown,2024-05-14_10:33:05"));
}

void TestSaveForm::laterRunsAppendToTheSameFile()
{
    QuestionnairePopup* window = open(QuestionnaireRole::EndOfWork);
    QVERIFY(window);
    pressSave(window);
    const QByteArray first = m_f->dir().read(File);
    // Four questions make four rows, each with its own line end, and no header line comes on top.
    QCOMPARE(first.count("\r\n"), 4);

    // A later run of the program: new record, new questionnaires.
    m_f->startLaterRun();
    // One hour moves the entry time from 10:33:05 to 11:33:05, which tells the rows of the second
    // run apart.
    m_f->clock().advance(3600);
    window = open(QuestionnaireRole::StartOfResearch);
    QVERIFY(window);
    pressSave(window);
    const QByteArray all = m_f->dir().read(File);
    QVERIFY(all.startsWith(first));
    // The part after the first run's bytes must be these eight rows and nothing else, so a new run
    // adds no header or separator.
    QCOMPARE(all.mid(first.size()),
        rows("SOR",
            {"Q_NeurRelRev", "Q_NeurTense", "Q_NeurWorry", "Q_NeurStabRev", "Q_NeurMoody",
                "Q_NeurDepr", "Q_NeurCalmRev", "Q_NeurNerv"},
            {0, 0, 0, 0, 0, 0, 0, 0}, ",unknown,unknown,2024-05-14_11:33:05"));
}

// Provides main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSaveForm)
#include "tst_saveform.moc"
