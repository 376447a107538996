// The sensor link end to end: the port list, the Connect/Disconnect toggle and
// the reading thread, driven through the real main window with a
// pseudo-terminal as the cushion.

#include "appfixture.h"
#include "monitor/classifierconstants.h"
#include "procinfo.h"
#include "readingwindow.h"
#include "recordhold.h"
#include "recordingrows.h"

#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "gui/portpanel.h"
#include "gui/toggleswitch.h"
#include "sensor/portconnection.h"
#include "sensor/sensorlink.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSerialPort>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using zelto::PortPanel;
using zelto::WindowReadings;

namespace {

// The classifier's line at a window end: mean, min, max and standing count.
bool isWindowLine(const QString& line)
{
    static const QRegularExpression form(QStringLiteral("^-?\\d+ \\S+ \\S+ \\d+$"));
    return form.match(line).hasMatch();
}

QStringList windowLines(const QStringList& lines)
{
    QStringList found;
    for (const QString& line : lines) {
        if (isWindowLine(line))
            found << line;
    }
    return found;
}

QStringList entryTexts(const QList<QRadioButton*>& entries)
{
    QStringList texts;
    for (const QRadioButton* e : entries)
        texts << e->text();
    return texts;
}

// A click where a participant would click: at the widget's centre, delivered
// to the window, so whatever lies on top at that spot receives it.
void clickInWindow(AppFixture& fx, QWidget* widget)
{
    const QPoint at = widget->mapTo(&fx.root(), widget->rect().center());
    QTest::mouseClick(fx.root().windowHandle(), Qt::LeftButton, {}, at);
}

// Offers the cushion at a link in the working directory, which a test can
// remove and point at a new device, as if it were unplugged and plugged in.
QString linkCushion(AppFixture& fx)
{
    const QString link = fx.dir().path() + QStringLiteral("/cushion-link");
    if (!QFile::link(fx.cushion().location(), link))
        return {};
    fx.ports().set(QStringLiteral("cushion"), link);
    return link;
}

// Presses Refresh and waits until the new entries are on screen (entries
// added to a shown panel appear once the event loop has run).
bool refresh(AppFixture& fx)
{
    QTest::mouseClick(fx.root().refreshButton(), Qt::LeftButton);
    for (QRadioButton* entry : fx.app().portPanel().entries()) {
        if (!QTest::qWaitFor([entry] { return entry->isVisible(); }))
            return false;
    }
    return true;
}

} // namespace

class TestPortPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void portList_data();
    void portList();
    void refreshKeepsTheChoice();
    void entryClick_data();
    void entryClick();
    void manyPortsStayReachable();

    void connectShowsLabelsOfTheWindows();
    void failedLine_data();
    void failedLine();
    void disconnectReleasesThePort();
    void disconnectFromSilentDevice();
    void reconnectCarriesTheWindowOver();
    void sameLabelIsShownAgainAfterOtherText_data();
    void sameLabelIsShownAgainAfterOtherText();
    void unopenablePort_data();
    void unopenablePort();
    void unpluggedDeviceComesBack();
    void disconnectWhileDeviceAway();
    void fastFeed();
    void lossShownAfterTheWindowsBeforeIt();
};

void TestPortPanel::portList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no port present") << QStringList{};
    QTest::newRow("one port") << QStringList{"cushion"};
    QTest::newRow("ports in the order listed") << QStringList{"ttyUSB0", "cushion", "ttyACM3"};
}

void TestPortPanel::portList()
{
    QFETCH(QStringList, names);
    AppFixture fx;
    fx.ports().remove(QStringLiteral("cushion"));
    for (const QString& name : names)
        fx.ports().set(name, QStringLiteral("/dev/does-not-exist"));

    const int before = static_cast<int>(fx.output().lines().size());
    QVERIFY(refresh(fx));

    QCOMPARE(fx.output().lines().mid(before), QStringList{"refreshed"});
    const QStringList expected = QStringList{"None"} + names;
    QCOMPARE(fx.app().portPanel().portNames(), expected);
    const auto& entries = fx.app().portPanel().entries();
    QCOMPARE(entryTexts(entries), expected);
    for (int i = 0; i < entries.size(); ++i) {
        QVERIFY(entries.at(i)->isEnabled());
        QCOMPARE(entries.at(i)->isChecked(), i == 0);
    }
    QVERIFY(!fx.root().connectButton()->isEnabled());
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
}

void TestPortPanel::refreshKeepsTheChoice()
{
    AppFixture fx;
    QTest::mouseClick(fx.entry(QStringLiteral("cushion")), Qt::LeftButton);
    QVERIFY(fx.entry(QStringLiteral("cushion"))->isChecked());

    // The port goes away before Refresh: the choice still stands.
    fx.ports().remove(QStringLiteral("cushion"));
    QVERIFY(refresh(fx));

    QCOMPARE(entryTexts(fx.app().portPanel().entries()), QStringList{"None"});
    QVERIFY(fx.entry(QStringLiteral("None"))->isChecked());
    QCOMPARE(fx.app().connection().chosenPort(), QStringLiteral("cushion"));
    QVERIFY(fx.root().connectButton()->isEnabled());

    // It comes back: a second Refresh lists it, again with "None" selected.
    fx.ports().set(QStringLiteral("cushion"), fx.cushion().location());
    QVERIFY(refresh(fx));
    QCOMPARE(entryTexts(fx.app().portPanel().entries()), (QStringList{"None", "cushion"}));
    QVERIFY(fx.entry(QStringLiteral("None"))->isChecked());
    QVERIFY(!fx.entry(QStringLiteral("cushion"))->isChecked());

    // Connect opens the port chosen before the rebuilds.
    fx.pressConnectToggle();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fx.send(repeatedReading(5000, 3)));
    QTRY_COMPARE(readingColumn(fx.recording()), (QStringList{"5000.0", "5000.0", "5000.0"}));
}

void TestPortPanel::entryClick_data()
{
    QTest::addColumn<QStringList>("morePorts");
    QTest::addColumn<QStringList>("clickedBefore");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("connectEnabled");

    QTest::newRow("a port") << QStringList{} << QStringList{} << "cushion"
                            << QStringList{"Port selected", "You toggled number 1", "cushion"}
                            << true;
    QTest::newRow("the second of two ports")
        << QStringList{"ttyS0"} << QStringList{} << "ttyS0"
        << QStringList{"Port selected", "You toggled number 2", "ttyS0"} << true;
    QTest::newRow("None after a port")
        << QStringList{} << QStringList{"cushion"} << "None"
        << QStringList{"No port selected", "You toggled number 0", "None"} << false;
    QTest::newRow("None before any port")
        << QStringList{} << QStringList{} << "None"
        << QStringList{"No port selected", "You toggled number 0", "None"} << false;
    QTest::newRow("another port after a port")
        << QStringList{"ttyS0"} << QStringList{"ttyS0"} << "cushion"
        << QStringList{"Port selected", "You toggled number 1", "cushion"} << true;
}

void TestPortPanel::entryClick()
{
    QFETCH(QStringList, morePorts);
    QFETCH(QStringList, clickedBefore);
    QFETCH(QString, clicked);
    QFETCH(QStringList, lines);
    QFETCH(bool, connectEnabled);

    AppFixture fx;
    for (const QString& name : morePorts)
        fx.ports().set(name, QStringLiteral("/dev/does-not-exist"));
    QVERIFY(refresh(fx));
    for (const QString& text : clickedBefore)
        QTest::mouseClick(fx.entry(text), Qt::LeftButton);

    const int before = static_cast<int>(fx.output().lines().size());
    QRadioButton* entry = fx.entry(clicked);
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton);

    QCOMPARE(fx.output().lines().mid(before), lines);
    QVERIFY(entry->isChecked());
    QCOMPARE(fx.app().connection().chosenPort(), clicked);
    QCOMPARE(fx.root().connectButton()->isEnabled(), connectEnabled);
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(fx.root().refreshButton()->isEnabled());
}

void TestPortPanel::manyPortsStayReachable()
{
    AppFixture fx;
    QStringList names{"cushion"};
    for (int i = 0; i < 11; ++i) {
        const QString name = QStringLiteral("ttyUSB%1").arg(i);
        fx.ports().set(name, QStringLiteral("/dev/does-not-exist"));
        names << name;
    }
    QVERIFY(QTest::qWaitForWindowExposed(&fx.root()));
    QVERIFY(refresh(fx));
    const auto& entries = fx.app().portPanel().entries();
    QCOMPARE(entryTexts(entries), QStringList{"None"} + names);

    QFrame* left = fx.root().leftPanel();
    QWidget* darkMode = fx.root().darkModeSwitch();
    auto* list = left->findChild<QScrollArea*>();
    QVERIFY(list);
    const auto inPanel
        = [left](QWidget* w) { return QRect(w->mapTo(left, QPoint(0, 0)), w->size()); };

    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        QRadioButton* entry = entries.at(i);
        // Scrolled into view once the list has laid out the new entries.
        QVERIFY2(QTest::qWaitFor([&] {
            list->ensureWidgetVisible(entry, 0, 0);
            return inPanel(list->viewport()).contains(inPanel(entry));
        }),
            qPrintable(entry->text()));
        clickInWindow(fx, entry);
        QVERIFY2(entry->isChecked(), qPrintable(entry->text()));
        QCOMPARE(fx.app().connection().chosenPort(), entry->text());
    }

    // Entries are drawn only inside the list, so the list must stay clear of the switch.
    QVERIFY(left->rect().contains(inPanel(list->viewport())));
    QVERIFY2(!inPanel(list->viewport()).intersects(inPanel(darkMode)),
        "the port list covers the Dark Mode switch");
    // The switch itself still takes a click.
    const bool dark = fx.root().darkModeSwitch()->isChecked();
    clickInWindow(fx, darkMode);
    QCOMPARE(fx.root().darkModeSwitch()->isChecked(), !dark);
}

void TestPortPanel::connectShowsLabelsOfTheWindows()
{
    AppFixture fx;
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    fx.connectCushion();

    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fx.root().connectButton()->isEnabled());
    QVERIFY(!fx.root().refreshButton()->isEnabled());
    for (QRadioButton* entry : fx.app().portPanel().entries())
        QVERIFY2(!entry->isEnabled(), qPrintable(entry->text()));
    QVERIFY(fx.entry(QStringLiteral("cushion"))->isChecked());
    QVERIFY(fx.app().connection().isConnected());
    QCOMPARE(fx.app().recordingFile(), QStringLiteral("DATA/2024-03-05-0914_recording.csv"));
    const int before = static_cast<int>(fx.output().lines().size());

    // One reading short of the first window end: no label yet.
    std::vector<double> first = readingWindow(300500.7, 301000);
    const double closing = first.back();
    first.pop_back();
    QVERIFY(fx.send(first));
    QTRY_COMPARE(completeRowCount(fx.recording()), 87);
    QCoreApplication::processEvents();
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    QVERIFY(windowLines(fx.output().lines()).isEmpty());

    QVERIFY(fx.send({closing}));
    QTRY_COMPARE(fx.status(), QStringLiteral("Recording..."));
    QTRY_COMPARE(
        windowLines(fx.output().lines().mid(before)), QStringList{"300500 1000000 -200000 0"});

    struct Step {
        double mean, closing;
        const char* line;
        const char* label;
    };
    const Step steps[] = {
        {800200.2, 799000, "800200 301000.0 301000.0 0", "Recording..."},
        {800100.9, 802000, "800100 301000.0 799000.0 0", "standing"},
        {300300.4, 299000, "300300 301000.0 802000.0 1", "sitting"},
    };
    QStringList lines{"300500 1000000 -200000 0"};
    for (const Step& step : steps) {
        QVERIFY(fx.send(readingWindow(step.mean, step.closing)));
        lines << QString::fromLatin1(step.line);
        QTRY_COMPARE(windowLines(fx.output().lines().mid(before)), lines);
        QTRY_COMPARE(fx.status(), QString::fromLatin1(step.label));
    }

    // Each window's closing row carries the label of its own window.
    QTRY_COMPARE(completeRowCount(fx.recording()), 4 * WindowReadings);
    const QStringList labels = labelColumn(fx.recording());
    QCOMPARE(labels.at(WindowReadings - 1), QStringLiteral("Recording..."));
    QCOMPARE(labels.at(3 * WindowReadings - 2), QStringLiteral("Recording..."));
    QCOMPARE(labels.at(3 * WindowReadings - 1), QStringLiteral("standing"));
    QCOMPARE(labels.at(4 * WindowReadings - 1), QStringLiteral("sitting"));
}

void TestPortPanel::failedLine_data()
{
    QTest::addColumn<QByteArray>("bad");
    // What ends the failed line after its failure was shown, if anything.
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("letters") << QByteArray("abc\r\n") << QByteArray();
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QByteArray();
    QTest::newRow("only a line feed") << QByteArray("\n") << QByteArray();
    QTest::newRow("not UTF-8") << QByteArray("12\xff"
                                             "3\r\n")
                               << QByteArray();
    QTest::newRow("number followed by letters") << QByteArray("1000x\r\n") << QByteArray();
    // Without a bound the spaces and the 5 would make one good reading.
    QTest::newRow("10 KB without a line feed yet")
        << QByteArray(10 * 1024, ' ') << QByteArray("5\r\n");
}

void TestPortPanel::failedLine()
{
    QFETCH(QByteArray, bad);
    QFETCH(QByteArray, rest);

    AppFixture fx;
    fx.connectCushion();
    const int before = static_cast<int>(fx.output().lines().size());

    QVERIFY(fx.send(repeatedReading(1000, 40)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 40);
    QVERIFY(fx.sendLines(bad));
    QTRY_COMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
    QVERIFY(fx.sendLines(rest));

    // Good lines after it do not take the failure text away.
    QVERIFY(fx.send(repeatedReading(1000, 47)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 87);
    QCoreApplication::processEvents();
    QCOMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
    QVERIFY(windowLines(fx.output().lines().mid(before)).isEmpty());

    // The 88th good reading closes the window: the failed line was not counted.
    QVERIFY(fx.send({1000}));
    QTRY_COMPARE(fx.status(), QStringLiteral("Recording..."));
    QCOMPARE(windowLines(fx.output().lines().mid(before)), QStringList{"1000 1000000 -200000 0"});
    QTRY_COMPARE(completeRowCount(fx.recording()), WindowReadings);
    QCOMPARE(readingColumn(fx.recording()), QStringList(WindowReadings, QStringLiteral("1000.0")));
}

void TestPortPanel::disconnectReleasesThePort()
{
    AppFixture fx;
    fx.connectCushion();
    QVERIFY(fx.send(repeatedReading(2000, 10)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 10);
    QVERIFY(fx.send({3000})); // closes the window, so the label is a behaviour label
    QVERIFY(fx.send(repeatedReading(2000, 77)));
    QTRY_COMPARE(fx.status(), QStringLiteral("Recording..."));

    QList<QPointer<QRadioButton>> oldEntries;
    for (QRadioButton* entry : fx.app().portPanel().entries())
        oldEntries << entry;
    const int before = static_cast<int>(fx.output().lines().size());
    fx.pressConnectToggle();

    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(fx.root().connectButton()->isEnabled());
    QVERIFY(fx.root().refreshButton()->isEnabled());
    QVERIFY(!fx.app().connection().isConnected());
    QCOMPARE(fx.app().connection().chosenPort(), QStringLiteral("cushion"));
    QCOMPARE(fx.output().lines().mid(before), QStringList{"refreshed"});
    const auto& entries = fx.app().portPanel().entries();
    QCOMPARE(entryTexts(entries), (QStringList{"None", "cushion"}));
    for (const auto& old : oldEntries)
        QVERIFY(old.isNull());
    for (QRadioButton* entry : entries)
        QVERIFY(entry->isEnabled());
    QVERIFY(fx.entry(QStringLiteral("None"))->isChecked());
    QCoreApplication::processEvents();
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));

    // The port is free for anyone right away.
    {
        QSerialPort other(fx.cushion().location());
        QVERIFY2(other.open(QIODevice::ReadOnly), qPrintable(other.errorString()));
    }

    // Connect right after: the port chosen before opens and reads again.
    fx.pressConnectToggle();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fx.entry(QStringLiteral("None"))->isChecked());
    QVERIFY(fx.send(repeatedReading(4000, 5)));
    QTRY_COMPARE(completeRowCount(fx.recording()), WindowReadings + 5);
    QCOMPARE(readingColumn(fx.recording()).mid(WindowReadings),
        QStringList(5, QStringLiteral("4000.0")));
}

void TestPortPanel::disconnectFromSilentDevice()
{
    AppFixture fx;
    fx.connectCushion();
    QVERIFY(fx.send(repeatedReading(2000, 3)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 3);

    // The device stays silent for two seconds and only then sends a line; a
    // Disconnect that waited for a line would return after it.
    std::mutex mutex;
    std::condition_variable cv;
    bool cancelled = false;
    std::atomic<bool> lineCame{false};
    TestCushion& cushion = fx.cushion();
    std::thread device([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cv.wait_for(lock, std::chrono::seconds(2), [&] { return cancelled; })) {
            cushion.write("7000\r\n");
            lineCame = true;
        }
    });

    fx.pressConnectToggle();
    const bool returnedFirst = !lineCame;
    {
        std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
    }
    cv.notify_all();
    device.join();

    QVERIFY2(returnedFirst, "Disconnect waited for the device's next line");
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
    QCOMPARE(completeRowCount(fx.recording()), 3);
}

void TestPortPanel::reconnectCarriesTheWindowOver()
{
    AppFixture fx;
    fx.connectCushion();
    const QString firstFile = fx.app().recordingFile();
    const int before = static_cast<int>(fx.output().lines().size());

    QVERIFY(fx.send(readingWindow(300500.7, 301000)));
    QVERIFY(fx.send(readingWindow(800200.2, 799000)));
    QVERIFY(fx.send(readingWindow(800100.9, 802000)));
    QTRY_COMPARE(fx.status(), QStringLiteral("standing"));
    const std::vector<double> sitting = readingWindow(300300.4, 299000);
    QVERIFY(fx.send({sitting.begin(), sitting.begin() + 50}));
    QTRY_COMPARE(completeRowCount(fx.recording()), 3 * WindowReadings + 50);

    fx.pressConnectToggle();
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    fx.clock().advance(60); // a new minute, so a new recording file
    fx.pressConnectToggle();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    const QString secondFile = fx.app().recordingFile();
    QCOMPARE(secondFile, QStringLiteral("DATA/2024-03-05-0915_recording.csv"));

    QVERIFY(fx.send({sitting.begin() + 50, sitting.end()}));
    QTRY_COMPARE(fx.status(), QStringLiteral("sitting"));
    QCOMPARE(windowLines(fx.output().lines().mid(before)),
        (QStringList{"300500 1000000 -200000 0", "800200 301000.0 301000.0 0",
            "800100 301000.0 799000.0 0", "300300 301000.0 802000.0 1"}));

    QTRY_COMPARE(completeRowCount(fx.dir().read(secondFile)), 38);
    QCOMPARE(completeRowCount(fx.dir().read(firstFile)), 3 * WindowReadings + 50);
    const QStringList labels = labelColumn(fx.dir().read(secondFile));
    QCOMPARE(labels.first(), QStringLiteral("standing"));
    QCOMPARE(labels.last(), QStringLiteral("sitting"));
}

void TestPortPanel::sameLabelIsShownAgainAfterOtherText_data()
{
    // What puts other text on the status label between window ends that
    // all have the same label.
    QTest::addColumn<bool>("reconnect"); // else a failed line
    QTest::newRow("failed line") << false;
    QTest::newRow("Disconnect and Connect") << true;
}

void TestPortPanel::sameLabelIsShownAgainAfterOtherText()
{
    QFETCH(bool, reconnect);

    AppFixture fx;
    fx.connectCushion();
    for (int window = 1; window <= 3; ++window) {
        QVERIFY(fx.send(repeatedReading(1000, WindowReadings)));
        QTRY_COMPARE(completeRowCount(fx.recording()), window * WindowReadings);
    }
    QTRY_COMPARE(fx.status(), QStringLiteral("Recording..."));

    if (reconnect) {
        fx.pressConnectToggle();
        QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
        fx.pressConnectToggle();
    } else {
        QVERIFY(fx.sendLines("abc\r\n"));
        QTRY_COMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
    }
    const QString other = fx.status();
    QVERIFY(other != QStringLiteral("Recording..."));

    // The next window end has the label shown before; it replaces the text.
    QVERIFY(fx.send(repeatedReading(1000, WindowReadings)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 4 * WindowReadings);
    QTRY_COMPARE(fx.status(), QStringLiteral("Recording..."));
}

void TestPortPanel::unopenablePort_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("location that does not exist") << true;
    QTest::newRow("port held by another opener") << false;
}

void TestPortPanel::unopenablePort()
{
    QFETCH(bool, missing);

    AppFixture fx;
    QString name = QStringLiteral("cushion");
    QString location = fx.cushion().location();
    QSerialPort holder(location);
    if (missing) {
        name = QStringLiteral("ghost");
        location = QStringLiteral("/dev/does-not-exist");
        fx.ports().set(name, location);
        QVERIFY(refresh(fx));
    } else {
        QVERIFY2(holder.open(QIODevice::ReadOnly), qPrintable(holder.errorString()));
    }
    QSerialPort probe(location);
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("A port held open can be opened a second time on this machine");
    const QString reason = probe.errorString();

    QTest::mouseClick(fx.entry(name), Qt::LeftButton);
    fx.pressConnectToggle();

    QVERIFY2(fx.status().contains(name), qPrintable(fx.status()));
    QVERIFY2(fx.status().contains(reason), qPrintable(fx.status() + " / " + reason));
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(fx.root().connectButton()->isEnabled());
    QVERIFY(fx.root().refreshButton()->isEnabled());
    QVERIFY(!fx.app().connection().isConnected());
    for (QRadioButton* entry : fx.app().portPanel().entries())
        QVERIFY(entry->isEnabled());
    // No connection started, so no recording file was named or made.
    QCOMPARE(fx.app().recordingFile(), QString());
    QCOMPARE(QDir(fx.dir().path() + QStringLiteral("/DATA")).entryList(QDir::Files), QStringList());

    // Once the device is there and free, the same choice connects, and the
    // reason of the failed attempt no longer shows.
    if (missing)
        fx.ports().set(name, fx.cushion().location());
    else
        holder.close();
    fx.pressConnectToggle();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    QVERIFY(fx.send({6000}));
    QTRY_COMPARE(readingColumn(fx.recording()), QStringList{"6000.0"});
}

void TestPortPanel::unpluggedDeviceComesBack()
{
    AppFixture fx;
    const QString link = linkCushion(fx);
    QVERIFY(!link.isEmpty());
    fx.connectCushion();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fx.send(repeatedReading(1000, 10)));
    QTRY_COMPARE(completeRowCount(fx.recording()), 10);
    const QString file = fx.app().recordingFile();

    // Unplugged: the link goes first, so no other terminal can take the
    // device's number while it is away.
    QVERIFY(QFile::remove(link));
    fx.cushion().close();
    QTRY_COMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());

    // Nothing to await: this shows that the reader does not spin while the
    // device is away, so it must let a few of its looks for it pass. The
    // reading thread wakes once per look (one a second), not in a loop.
    const std::uint64_t wakeUpsBefore = fx.app().link().wakeUps();
    QTest::qWait(zelto::SerialReader::ReopenIntervalMs * 3 / 2);
    const std::uint64_t wakeUps = fx.app().link().wakeUps() - wakeUpsBefore;
    QVERIFY2(wakeUps >= 1 && wakeUps <= 3,
        qPrintable(QStringLiteral("%1 wake-ups of the reading thread while the device was away")
                       .arg(wakeUps)));
    QCOMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));

    // Plugged in again at the same place.
    fx.replugCushion();
    QVERIFY(QFile::link(fx.cushion().location(), link));
    // Lines sent before the port is opened again are discarded by the opening,
    // so keep sending until one arrives.
    QTRY_VERIFY_WITH_TIMEOUT((fx.send({8000}), completeRowCount(fx.recording()) > 10), 5000);
    QCOMPARE(fx.app().recordingFile(), file);
    QVERIFY(fx.send(repeatedReading(9000, 3)));
    QTRY_COMPARE(readingColumn(fx.recording()).mid(completeRowCount(fx.recording()) - 3),
        QStringList(3, QStringLiteral("9000.0")));
    const QStringList readings = readingColumn(fx.recording());
    QCOMPARE(readings.mid(0, 10), QStringList(10, QStringLiteral("1000.0")));
    for (const QString& r : readings.mid(10, readings.size() - 13))
        QCOMPARE(r, QStringLiteral("8000.0"));

    fx.pressConnectToggle();
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
}

void TestPortPanel::disconnectWhileDeviceAway()
{
    AppFixture fx;
    const QString link = linkCushion(fx);
    QVERIFY(!link.isEmpty());
    fx.connectCushion();
    QVERIFY(QFile::remove(link));
    fx.cushion().close();
    QTRY_COMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());

    fx.pressConnectToggle();
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Connect"));
    QVERIFY(fx.root().refreshButton()->isEnabled());

    // Back at its place, the device is left alone after the Disconnect: no
    // later look for it takes the port. This waits for something that must
    // not happen, so it lasts just past the time of the next look.
    fx.replugCushion();
    QVERIFY(QFile::link(fx.cushion().location(), link));
    QTest::qWait(zelto::SerialReader::ReopenIntervalMs * 3 / 2);
    QCOMPARE(openDescriptors(fx.cushion().location()), 1); // the terminal's own
    {
        QSerialPort other(link);
        QVERIFY2(other.open(QIODevice::ReadOnly), qPrintable(other.errorString()));
    }
    QCOMPARE(fx.status(), QStringLiteral("Awaiting connection..."));

    fx.pressConnectToggle();
    QCOMPARE(fx.root().connectButton()->text(), QStringLiteral("Disconnect"));
    QVERIFY(fx.send({4000}));
    QTRY_COMPARE(readingColumn(fx.recording()), QStringList{"4000.0"});
}

void TestPortPanel::fastFeed()
{
    AppFixture fx;
    fx.connectCushion();
    const int before = static_cast<int>(fx.output().lines().size());

    constexpr int Lines = 20000;
    std::vector<double> readings;
    QStringList expected;
    for (int i = 1; i <= Lines; ++i) {
        readings.push_back(i);
        expected << QStringLiteral("%1.0").arg(i);
    }
    QVERIFY(fx.send(readings));

    QTRY_COMPARE_WITH_TIMEOUT(completeRowCount(fx.recording()), Lines, 20000);
    QCOMPARE(readingColumn(fx.recording()), expected);
    QTRY_COMPARE(windowLines(fx.output().lines().mid(before)).size(), Lines / WindowReadings);
    QCOMPARE(windowLines(fx.output().lines().mid(before)).first(),
        QStringLiteral("44 1000000 -200000 0"));
}

void TestPortPanel::lossShownAfterTheWindowsBeforeIt()
{
    AppFixture fx;
    const QString link = linkCushion(fx);
    QVERIFY(!link.isEmpty());
    fx.connectCushion();

    // The classifier is held up while the reader takes three windows and
    // then loses the device, so the loss overtakes their window ends unless
    // it travels in order with the readings.
    RecordHold hold(fx.app().record());
    const qint64 readBefore = bytesReadByThreads("sensor link");
    QVERIFY(readBefore >= 0);
    QByteArray lines;
    for (int i = 0; i < 3 * WindowReadings; ++i)
        lines += "1000.0\r\n";
    QVERIFY(fx.sendLines(lines));
    // The reading thread has taken every line out of the terminal; what it
    // had not read yet would be lost with the device.
    QTRY_VERIFY(bytesReadByThreads("sensor link") - readBefore >= lines.size());
    const QString device = fx.cushion().location();
    QVERIFY(QFile::remove(link));
    fx.cushion().close();
    // It has seen the hang-up and let go of the device.
    QTRY_COMPARE(openDescriptors(device), 0);
    hold.release();

    QTRY_COMPARE(windowLines(fx.output().lines()).size(), 3);
    QTRY_COMPARE(completeRowCount(fx.recording()), 3 * WindowReadings);
    QTRY_COMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
    QCoreApplication::processEvents();
    QCOMPARE(fx.status(), zelto::MainWindowTexts::lineFailure());
}

QTEST_MAIN(TestPortPanel)
#include "tst_portpanel.moc"
