#pragma once

#include "app/language.h"
#include "base/breaktimes.h"
#include "base/diagnostics.h"
#include "base/uithread.h"
#include "monitor/monitoringrecord.h"
#include "monitor/pipeline.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <optional>

namespace zelto {

class Appearance;
class BreakCheck;
class Clock;
class DailyScheduler;
class InterruptWatch;
class MainWindow;
class PortConnection;
class PortPanel;
class Prompter;
class PromptLog;
class SchedulerTimer;
class Questionnaires;
class Recorder;
class SensorLink;
struct Study;
class SerialDevice;
class SerialPorts;
class SignalBuffer;
class SignalWindow;
class WindowStayOnTop;
class YesNoPrompt;

// What differs between the participant's program, the demo and tests. Empty
// members take the real thing.
struct AppOptions {
    // The ports the port list offers.
    std::shared_ptr<SerialPorts> ports;
    // Makes the device the sensor link opens them with. Empty: the system's
    // serial port.
    std::function<std::unique_ptr<SerialDevice>()> serialDevice;
    // How yes/no questions reach the participant.
    std::shared_ptr<YesNoPrompt> prompt;
    // The wall clock.
    std::shared_ptr<Clock> clock;
    // Runs once start-up is complete, just before the event loop.
    std::function<void(class Application&)> started;
    // The study the program runs: its buttons, questionnaires, break question
    // and reminders. Empty: the built-in study. runApplication loads it.
    std::shared_ptr<const Study> study;
    // Shows a study file's mistake to the participant and returns once it was
    // seen. Empty: a message box.
    std::function<void(const QString& message)> showStudyMistake;
};

// The running program: wires the parts together in their fixed start-up
// order, runs the event loop, and on closing or interrupt stops every
// background thread in one fixed order, so the process ends with status 0.
class Application {
public:
    // Runs the start-up sequence; `app` must exist and the interrupt handler
    // must already be installed.
    Application(QApplication& app, AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window and runs the event loop until the main window is
    // closed or the interrupt signal comes, then shuts down. Returns the exit status.
    int exec();

    MainWindow& root() { return *m_root; }
    Appearance& appearance() { return *m_appearance; }
    MonitoringRecord& record() { return m_record; }
    BreakTimesRecord& breakTimes() { return m_breakTimes; }
    UiThread& ui() { return *m_ui; }
    PortPanel& portPanel() { return *m_portPanel; }
    PortConnection& connection() { return *m_connection; }
    Questionnaires& questionnaires() { return *m_questionnaires; }
    WindowStayOnTop& stayOnTop() { return *m_stayOnTop; }
    Prompter& prompter() { return *m_prompter; }
    PromptLog& promptLog() { return *m_promptLog; }
    Recorder& recorder() { return *m_recorder; }
    DailyScheduler& scheduler() { return *m_scheduler; }
    const Study& study() const { return *m_study; }
    SensorLink& link() { return *m_link; }
    // The recording file of the current (or last) connection; empty before the first.
    QString recordingFile() const;

    // The close request of the main window, and the interrupt signal: the
    // event loop ends, and with it the program.
    void close();

private:
    // The start-up steps, in the order the constructor runs them.
    void installLanguage();
    void createMainWindow();
    void keepStudyCopy();
    void registerReminders();
    void connectQuestionnaireButtons();
    void buildReadingsPath();
    // The one place that starts the background threads and the reminders' timer.
    void startThreads();
    // The signal window's ring and its shortcut (Ctrl+Shift+S); part of
    // buildReadingsPath, whose hooks fill the ring.
    void addSignalWindow();
    // Ends everything in the shutdown's order. At the end of the session the
    // system ends the process as soon as its windows answer, so the windows
    // are kept then: they may be in the middle of a message.
    enum class Windows { Destroyed, Kept };
    void shutdown(Windows windows = Windows::Destroyed);

    QApplication& m_app;
    // Started first and stopped last, so every other part's lines go through it.
    DiagnosticWriter m_diagnostics;
    AppOptions m_options;
    std::shared_ptr<const Study> m_study;
    // Installed before the first window is built, removed after the last is gone.
    InterfaceLanguage m_language;
    std::unique_ptr<UiThread> m_ui;
    std::unique_ptr<InterruptWatch> m_interrupt;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<MainWindow> m_root;
    MonitoringRecord m_record;
    // Recorded by the break check, settled and reset by the questionnaire save.
    BreakTimesRecord m_breakTimes;
    std::unique_ptr<WindowStayOnTop> m_stayOnTop;
    // Every question put, with its answer; outlives the prompter.
    std::unique_ptr<PromptLog> m_promptLog;
    std::unique_ptr<Prompter> m_prompter;
    std::unique_ptr<Questionnaires> m_questionnaires;
    std::unique_ptr<DailyScheduler> m_scheduler;
    std::unique_ptr<SchedulerTimer> m_timer;
    std::unique_ptr<BreakCheck> m_breakCheck;
    // Outlives the pipeline that fills it and the window that reads it.
    std::unique_ptr<SignalBuffer> m_signalBuffer;
    SignalWindow* m_signalWindow = nullptr; // owned by the main window, made when first opened
    std::unique_ptr<MonitorPipeline> m_pipeline;
    // Its thread asks the pipeline for rows: made after the pipeline, gone before it.
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<SensorLink> m_link;
    std::unique_ptr<PortConnection> m_connection;
    PortPanel* m_portPanel = nullptr; // owned by the main window
    bool m_shutDown = false;
};

// Loads the study into `options` unless it brings one. A study file with a
// mistake is refused before anything is written: the mistake goes to standard
// error and, when a display can be used, to the participant
// (showStudyMistake); the exit status is returned then. Runs before the
// program's QApplication exists.
std::optional<int> takeStudy(int& argc, char** argv, AppOptions& options);

// The program's entry: installs the interrupt handler, loads the study
// (unless `options` brings one), creates the application and runs it.
// Returns the exit status. A study file with a mistake ends it with status 2
// before anything is written: the mistake goes to standard error and, when a
// display can be used, to the participant (showStudyMistake).
int runApplication(int& argc, char** argv, AppOptions options = {});

} // namespace zelto
