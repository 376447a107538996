#pragma once

#include "app/uithread.h"
#include "monitor/state.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace zelto {

class Appearance;
class InterruptWatch;
class MainWindow;

// What differs between the participant's program, the demo and tests.
struct AppOptions {
    // Runs once start-up is complete, just before the event loop.
    std::function<void(class Application&)> started;
};

// The running program: starts the subsystems in their fixed order, runs the
// event loop, and on closing or interrupt stops every background thread so the
// process ends with status 0.
class Application {
public:
    Application(QApplication& app, AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop until the main window is closed or the interrupt
    // signal comes, then shuts down. Returns the exit status.
    int exec();

    MainWindow& root() { return *m_root; }
    Appearance& appearance() { return *m_appearance; }
    MonitoringRecord& p1() { return m_p1; }
    UiThread& ui() { return m_ui; }

    // The close request of the main window, and the interrupt signal.
    void on_closing();

private:
    void shutdown();

    QApplication& m_app;
    AppOptions m_options;
    std::unique_ptr<InterruptWatch> m_interrupt;
    std::unique_ptr<Appearance> m_appearance;
    std::unique_ptr<MainWindow> m_root;
    MonitoringRecord m_p1;
    UiThread m_ui;
    bool m_shutDown = false;
};

// The program's entry: installs the interrupt handler, creates the
// application and runs it. Returns the exit status.
int runApplication(int& argc, char** argv, AppOptions options = {});

} // namespace zelto
