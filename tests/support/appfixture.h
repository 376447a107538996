#pragma once

#include "app/application.h"
#include "sensor/serialports.h"

#include "fakeclock.h"
#include "scriptedprompt.h"
#include "stdoutcapture.h"
#include "testcushion.h"
#include "workdir.h"

#include <functional>
#include <memory>

class QRadioButton;

// Port names offered to the port list, each opened at a location of the
// test's choosing (a test cushion's, or a link to one).
class TestPorts final : public zelto::SerialPorts {
public:
    QStringList names() const override;
    QString location(const QString& name) const override;
    void set(const QString& name, const QString& location);
    void remove(const QString& name);
    QStringList usbSerialAdapters() const override;
    void setUsbSerialAdapters(const QStringList& names);

private:
    mutable std::mutex m_mutex;
    QList<QPair<QString, QString>> m_ports;
    QStringList m_usbAdapters;
};

// The whole program, in-process, with a test cushion ("cushion" in the port
// list; a pseudo-terminal on POSIX), a fake clock, and a scripted or real
// yes/no prompt. It runs in a fresh temporary working directory and captures
// standard output from before start-up.
class AppFixture {
public:
    enum class Prompt { Scripted, Real };
    // With `studyFile`, the program runs the study that file holds, put as
    // study.json in the working directory and loaded from there; the file
    // must be one the program can use. `prepare` runs in the working
    // directory just before start-up. The fake clock starts at `startAt`.
    explicit AppFixture(Prompt prompt = Prompt::Scripted, const QByteArray& studyFile = {},
        const std::function<void()>& prepare = {},
        const QDateTime& startAt = QDateTime(QDate(2024, 3, 5), QTime(9, 14, 0)));
    ~AppFixture();

    // Ends the program as closing its main window does, questions still
    // waiting included, and keeps the working directory to look at; only
    // dir() and output() may be used afterwards.
    void quit();

    zelto::Application& app() { return *m_app; }
    zelto::MainWindow& root();
    TempWorkDir& dir() { return m_dir; }
    TestCushion& cushion() { return *m_cushion; }
    TestPorts& ports() { return *m_ports; }
    FakeClock& clock() { return *m_clock; }
    // Only with Prompt::Scripted.
    ScriptedPrompt& prompt() { return *m_prompt; }
    StdoutCapture& output() { return *m_output; }

    // The port entry showing `text`, or null.
    QRadioButton* entry(const QString& text);
    // Clicks the entry "cushion" and then Connect, as a participant would.
    void connectCushion();
    void pressConnectToggle();
    // Sends each reading as a device line ("<reading>\r\n").
    bool send(const std::vector<double>& readings);
    bool sendLines(const QByteArray& bytes) { return m_cushion->write(bytes); }
    // The status label's text.
    QString status();
    // The recording file of the current connection, as it is on disk.
    QByteArray recording();
    // A new cushion in place of the old one (the old one is closed).
    void replugCushion();

private:
    std::unique_ptr<StdoutCapture> m_output;
    TempWorkDir m_dir;
    std::unique_ptr<TestCushion> m_cushion;
    std::shared_ptr<TestPorts> m_ports;
    std::shared_ptr<FakeClock> m_clock;
    std::shared_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<zelto::Application> m_app;
};
