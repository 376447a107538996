// A study that names the cushion's port: the program connects at start
// without a click, waits for a port that is not there and says what it
// waits for, records on into the same file after the device went away and
// came back, and leaves a participant's Disconnect alone.
#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "gui/portpanel.h"
#include "sensor/portconnection.h"

#include "appfixture.h"
#include "recordingrows.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zelto;

namespace {

QByteArray studyWithPort(const QString& port)
{
    return R"({"study": "Cushion named", "port": ")" + port.toUtf8() + R"("})";
}

std::vector<double> readings(double first, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(first + i);
    return values;
}

QStringList readingTexts(double first, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(first + i, 'f', 1);
    return texts;
}

// The port list and the toggle as after a participant's Connect to `entry`.
void verifyShownConnected(AppFixture& f, const QString& entry)
{
    QRadioButton* chosen = f.entry(entry);
    QVERIFY(chosen);
    QVERIFY(chosen->isChecked());
    for (QRadioButton* e : f.app().portPanel().entries())
        QVERIFY(!e->isEnabled());
    QCOMPARE(f.root().connectButton()->text(), MainWindowTexts::disconnect());
    QVERIFY(!f.root().refreshButton()->isEnabled());
    QCOMPARE(f.app().connection().chosenPort(), entry);
}

} // namespace

class TestStudyConnect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordsFromStartWithoutAClick();
    void waitsForAPortThatIsNotThere();
    void autoTakesTheOneUsbAdapter_data();
    void autoTakesTheOneUsbAdapter();
    void participantsDisconnectHolds();
    void withoutThePortKeyNothingConnects();
};

void TestStudyConnect::recordsFromStartWithoutAClick()
{
#ifdef Q_OS_WIN
    QSKIP("the cushion of the Windows tests is inside the process: no device path leads to it");
#endif
    // The study names a device path, as with zelto-sim's pseudo-terminal; a
    // link keeps the path when the device comes back as another terminal.
    const QString port = QStringLiteral("./cushion");
    AppFixture f(AppFixture::Prompt::Scripted, studyWithPort(port));
    // Made before the event loop runs, so before the first try.
    QVERIFY(QFile::link(f.cushion().location(), port));
    QTRY_VERIFY(f.app().connection().isConnected());
    verifyShownConnected(f, port);
    QVERIFY(f.send(readings(300000, 200)));
    QTRY_COMPARE(completeRowCount(f.recording()), 200);
    const QString file = f.app().recordingFile();

    // Unplugged, and plugged in again at the same place: recorded on into
    // the same file. Lines sent before the port is open again are discarded
    // by the opening, so one is sent until it arrives.
    QVERIFY(QFile::remove(port));
    f.cushion().close();
    QTRY_COMPARE(f.status(), MainWindowTexts::lineFailure());
    f.replugCushion();
    QVERIFY(QFile::link(f.cushion().location(), port));
    QTRY_VERIFY_WITH_TIMEOUT((f.send({350000}), completeRowCount(f.recording()) > 200), 5000);
    QVERIFY(f.send(readings(400000, 200)));
    QTRY_COMPARE(readingColumn(f.recording()).last(), QStringLiteral("400199.0"));
    QCOMPARE(f.app().recordingFile(), file);
    const QStringList column = readingColumn(f.recording());
    QCOMPARE(column.first(), QStringLiteral("300000.0"));
    QCOMPARE(column.at(199), QStringLiteral("300199.0"));
    QCOMPARE(column.mid(column.size() - 200), readingTexts(400000, 200));
}

void TestStudyConnect::waitsForAPortThatIsNotThere()
{
    AppFixture f(AppFixture::Prompt::Scripted, studyWithPort(QStringLiteral("ttyUSB3")));
    QTRY_COMPARE(f.status(), QStringLiteral("Waiting for the cushion on ttyUSB3..."));
    QVERIFY(!f.app().connection().isConnected());
    QVERIFY(!f.entry(QStringLiteral("ttyUSB3")));

    // Plugged in later: listed and connected within the next tries.
    f.ports().set(QStringLiteral("ttyUSB3"), f.cushion().location());
    QTRY_VERIFY_WITH_TIMEOUT(f.app().connection().isConnected(), 5000);
    verifyShownConnected(f, QStringLiteral("ttyUSB3"));
    QCOMPARE(f.status(), MainWindowTexts::awaitingConnection());
    QVERIFY(f.send(readings(300000, 100)));
    QTRY_COMPARE(completeRowCount(f.recording()), 100);
}

void TestStudyConnect::autoTakesTheOneUsbAdapter_data()
{
    QTest::addColumn<QStringList>("adapters");
    QTest::addColumn<QString>("waiting");
    QTest::newRow("one") << QStringList{"cushion"} << QString();
    QTest::newRow("none") << QStringList()
                          << "Waiting for the cushion: no USB serial adapter is plugged in...";
    QTest::newRow("two") << QStringList{"cushion", "ttyUSB1"}
                         << "Waiting for the cushion: several USB serial adapters are plugged in "
                            "(cushion, ttyUSB1); unplug all but the cushion's";
}

void TestStudyConnect::autoTakesTheOneUsbAdapter()
{
    QFETCH(QStringList, adapters);
    QFETCH(QString, waiting);
    AppFixture f(AppFixture::Prompt::Scripted, studyWithPort(QStringLiteral("auto")));
    // Set before the event loop runs, so before the first try.
    f.ports().set(QStringLiteral("ttyS0"), QStringLiteral("/nonexistent/ttyS0"));
    f.ports().set(QStringLiteral("ttyUSB1"), QStringLiteral("/nonexistent/ttyUSB1"));
    f.ports().setUsbSerialAdapters(adapters);
    if (waiting.isEmpty()) {
        QTRY_VERIFY(f.app().connection().isConnected());
        verifyShownConnected(f, QStringLiteral("cushion"));
        return;
    }
    QTRY_COMPARE(f.status(), waiting);
    QVERIFY(!f.app().connection().isConnected());
    // The one that stays is taken.
    f.ports().setUsbSerialAdapters({QStringLiteral("cushion")});
    QTRY_VERIFY_WITH_TIMEOUT(f.app().connection().isConnected(), 5000);
    verifyShownConnected(f, QStringLiteral("cushion"));
}

void TestStudyConnect::participantsDisconnectHolds()
{
    AppFixture f(AppFixture::Prompt::Scripted, studyWithPort(QStringLiteral("cushion")));
    QTRY_VERIFY(f.app().connection().isConnected());
    f.pressConnectToggle();
    QVERIFY(!f.app().connection().isConnected());
    QVERIFY(!f.app().portPanel().isFollowingStudyPort());
    // Longer than the retries' second: still as the participant left it.
    QTest::qWait(1500);
    QVERIFY(!f.app().connection().isConnected());
    QCOMPARE(f.status(), MainWindowTexts::awaitingConnection());
    // Their own Connect works as always.
    f.connectCushion();
    QVERIFY(f.app().connection().isConnected());
}

void TestStudyConnect::withoutThePortKeyNothingConnects()
{
    AppFixture f(AppFixture::Prompt::Scripted, QByteArray(R"({"study": "By hand"})"));
    QTest::qWait(1500);
    QVERIFY(!f.app().connection().isConnected());
    QVERIFY(!f.app().portPanel().isFollowingStudyPort());
    QVERIFY(f.entry(QStringLiteral("None"))->isChecked());
}

QTEST_MAIN(TestStudyConnect)
#include "tst_studyconnect.moc"
