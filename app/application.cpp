#include "app/application.h"

#include "app/appearance.h"
#include "app/interrupt.h"
#include "app/mainwindow.h"

namespace zelto {

Application::Application(QApplication& app, AppOptions options)
    : m_app(app)
    , m_options(std::move(options))
{
    app.setQuitOnLastWindowClosed(false);
    m_interrupt = std::make_unique<InterruptWatch>([this] { on_closing(); });

    // Appearance "System" with the blue theme.
    m_appearance = std::make_unique<Appearance>(app);

    m_root = std::make_unique<MainWindow>(*m_appearance);
    QObject::connect(m_root.get(), &MainWindow::closing, [this] { on_closing(); });

    m_p1.with([](state& s) {
        s.startbreak = QStringLiteral("unknown");
        s.endbreak = QStringLiteral("unknown");
    });
}

Application::~Application()
{
    shutdown();
}

int Application::exec()
{
    m_root->show();
    if (m_options.started)
        m_options.started(*this);
    m_app.exec();
    shutdown();
    return 0;
}

void Application::on_closing()
{
    m_app.quit();
}

void Application::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Release every thread that waits for the UI thread or the participant.
    m_ui.shutdown();
    m_root.reset();
}

int runApplication(int& argc, char** argv, AppOptions options)
{
    installInterruptHandler();
    QApplication app(argc, argv);
    Application application(app, std::move(options));
    return application.exec();
}

} // namespace zelto
