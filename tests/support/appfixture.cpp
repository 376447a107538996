/*
 * Runs the whole application inside a test, with a simulated cushion, a port list the test can
 * change and a fake clock in place of the real ones. The constructor passes these in through
 * AppOptions and shows the window; the helpers then click its widgets, write readings to the
 * cushion and read back the status and the recording. The port list is shared with the
 * application, so a mutex guards it. Helpers that reach the window or the recording need a running
 * application, so they must not be called after quit().
 */
#include "appfixture.h"

#include "base/decimalform.h"
#include "gui/mainwindow.h"
#include "gui/portpanel.h"
#include "gui/studymistaketexts.h"
#include "questionnaire/study.h"
#include "questionnaire/studyfile.h"
#include "sensor/portconnection.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

QStringList TestPorts::names() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList names;
    for (const auto& port : m_ports)
        names << port.first;
    return names;
}

// A name that is not listed comes back unchanged, as its own location.
QString TestPorts::location(const QString& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& port : m_ports) {
        if (port.first == name)
            return port.second;
    }
    return name;
}

// A known name keeps its place and only its location changes, so names stay unique; a new name
// goes to the end.
void TestPorts::set(const QString& name, const QString& location)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& port : m_ports) {
        if (port.first == name) {
            port.second = location;
            return;
        }
    }
    m_ports.append({name, location});
}

void TestPorts::remove(const QString& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ports.removeIf([&](const auto& port) { return port.first == name; });
}

QStringList TestPorts::usbSerialAdapters() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_usbAdapters;
}

void TestPorts::setUsbSerialAdapters(const QStringList& names)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_usbAdapters = names;
}

AppFixture::AppFixture(Prompt prompt, const QByteArray& studyFile,
    const std::function<void()>& prepare, const QDateTime& startAt)
    : m_output(std::make_unique<StdoutCapture>())
    , m_cushion(std::make_unique<TestCushion>())
    , m_ports(std::make_shared<TestPorts>())
    , m_clock(std::make_shared<FakeClock>(startAt))
{
    m_ports->set(QStringLiteral("cushion"), m_cushion->location());
    zelto::AppOptions options;
    options.ports = m_ports;
    options.serialDevice = TestCushion::programDevice();
    options.clock = m_clock;
    if (prompt == Prompt::Scripted) {
        m_prompt = std::make_shared<ScriptedPrompt>();
        options.prompt = m_prompt;
    }
    if (!studyFile.isEmpty()) {
        // The working directory's study.json, the first place the program looks.
        const QString path = zelto::studyFileCandidates().constFirst();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(studyFile) != studyFile.size())
            qFatal("cannot write %s", qPrintable(path));
        // Closing writes out what is still buffered, so that loadStudy() below reads the complete
        // file.
        file.close();
        zelto::StudyLoad load = zelto::loadStudy({path});
        if (!load.ok())
            qFatal("%s", qPrintable(zelto::StudyMistakeTexts::englishMessage(*load.mistake)));
        options.study = std::make_shared<const zelto::Study>(std::move(load.study));
    }
    // Runs after the study file is written and before the application exists, so it can set up
    // what the application finds at its start.
    if (prepare)
        prepare();
    m_app = std::make_unique<zelto::Application>(*qApp, std::move(options));
    root().show();
}

AppFixture::~AppFixture()
{
    // A scripted question left waiting would hold the program's end, which a
    // real box never does: quitting answers it.
    if (m_prompt)
        m_prompt->setBlocking(false);
    // Ends the application explicitly while the cushion and the prompt still exist; after quit()
    // this does nothing.
    m_app.reset();
}

void AppFixture::quit()
{
    if (!m_app)
        return;
    // Quitting starts before the waiting questions are let go: the answers
    // they then give come too late, as a real box's do.
    m_app->close();
    if (m_prompt)
        m_prompt->setBlocking(false);
    m_app.reset();
}

zelto::MainWindow& AppFixture::root()
{
    return m_app->root();
}

QRadioButton* AppFixture::entry(const QString& text)
{
    for (QRadioButton* e : m_app->portPanel().entries()) {
        if (e->text() == text)
            return e;
    }
    return nullptr;
}

// A failed QVERIFY only leaves this function, so the calling test has to check for the failure
// itself. The button is checked first because a click on a disabled one does nothing.
void AppFixture::connectCushion()
{
    QRadioButton* e = entry(QStringLiteral("cushion"));
    QVERIFY(e);
    QTest::mouseClick(e, Qt::LeftButton);
    QVERIFY(root().connectButton()->isEnabled());
    pressConnectToggle();
}

void AppFixture::pressConnectToggle()
{
    QTest::mouseClick(root().connectButton(), Qt::LeftButton);
}

// Sends one line per reading: 1000 and -2.5 go out as "1000.0\r\n-2.5\r\n". It does not wait for
// the application to read them.
bool AppFixture::send(const std::vector<double>& readings)
{
    QByteArray bytes;
    for (const double r : readings)
        bytes += zelto::decimalForm(r) + "\r\n";
    return m_cushion->write(bytes);
}

QString AppFixture::status()
{
    return root().statusLabel()->text();
}

QByteArray AppFixture::recording()
{
    return m_dir.read(m_app->recordingFile());
}

// The new cushion is made before the old one is destroyed, so both exist for a moment; the name
// "cushion" then leads to the new location.
void AppFixture::replugCushion()
{
    m_cushion = std::make_unique<TestCushion>();
    m_ports->set(QStringLiteral("cushion"), m_cushion->location());
}
