#include "app/application.h"

#include "gui/appearance.h"
#include "base/clock.h"
#include "app/interrupt.h"
#include "gui/mainwindow.h"
#include "gui/yesnobox.h"
#include "base/prompt.h"
#include "monitor/breakcheck.h"
#include "monitor/pipeline.h"
#include "monitor/recorder.h"
#include "gui/questionnairewindow.h"
#include "reminders/dailyscheduler.h"
#include "reminders/questionnairetimer.h"
#include "reminders/reminders.h"
#include "gui/portpanel.h"
#include "sensor/sensorlink.h"
#include "sensor/serialports.h"

#include <QPushButton>

namespace zelto {

namespace {

QString recordingTrouble(const QString& reason)
{
    return QStringLiteral("Readings cannot be saved (%1). They are kept and written as soon as "
                          "saving works again.")
        .arg(reason);
}

} // namespace

Application::Application(QApplication& app, AppOptions options)
    : m_app(app)
    , m_options(std::move(options))
    , m_ui(std::make_unique<UiThread>())
{
    if (!m_options.ports)
        m_options.ports = std::make_shared<SystemSerialPorts>();
    if (!m_options.clock)
        m_options.clock = std::make_shared<SystemClock>();
    app.setQuitOnLastWindowClosed(false);
    m_interrupt = std::make_unique<InterruptWatch>([this] { on_closing(); });

    // Appearance "System", with the blue colour theme.
    m_appearance = std::make_unique<Appearance>(app);
    connect_menu_init();
}

void Application::connect_menu_init()
{
    const Clock& clock = *m_options.clock;

    m_root = std::make_unique<MainWindow>(*m_appearance);
    QObject::connect(m_root.get(), &MainWindow::closing, [this] { on_closing(); });

    m_stayOnTop = std::make_unique<WindowStayOnTop>(m_root.get());
    if (!m_options.prompt)
        m_options.prompt = std::make_shared<MessageBoxPrompt>(*m_ui, m_root.get());
    m_prompter = std::make_unique<Prompter>(*m_ui, *m_options.prompt, *m_stayOnTop);
    m_questionnaires = std::make_unique<Questionnaires>(m_root.get(), m_p1, clock);
    Questionnaires* q = m_questionnaires.get();

    m_scheduler = std::make_unique<DailyScheduler>(clock);
    registerReminders(
        *m_scheduler, *m_prompter, [q] { q->Open_SOD(); }, [q] { q->Open_EOW(); });

    m_root->layOut();
    QObject::connect(m_root->SORButton(), &QPushButton::clicked, q, &Questionnaires::Open_SOR);
    QObject::connect(m_root->SODButton(), &QPushButton::clicked, q, &Questionnaires::Open_SOD);
    QObject::connect(m_root->BreakButton(), &QPushButton::clicked, q, &Questionnaires::Open_Break);
    QObject::connect(m_root->EODButton(), &QPushButton::clicked, q, &Questionnaires::Open_EOW);
    QObject::connect(m_root->EORButton(), &QPushButton::clicked, q, &Questionnaires::Open_EOR);

    // The road of the readings: sensor link, classifier, recorder; the break
    // check at every window end.
    MainWindow* root = m_root.get();
    UiThread* ui = m_ui.get();
    m_recorder = std::make_unique<Recorder>([ui, root](const QString& reason) {
        ui->post([root, reason] {
            root->setWarning(reason.isEmpty() ? QString() : recordingTrouble(reason));
        });
    });
    Prompter* prompter = m_prompter.get();
    m_breakCheck = std::make_unique<BreakCheck>(m_p1, clock,
        [prompter, q] { prompter->put(breakQuestion, true, [q] { q->Open_Break(); }); });
    BreakCheck* breakCheck = m_breakCheck.get();
    MonitorPipeline::Hooks hooks;
    hooks.showLabel = [ui, root](Behaviour label) {
        ui->post([root, label] { root->setStatus(QString::fromLatin1(behaviourText(label))); });
    };
    hooks.breakCheck = [breakCheck](Behaviour previous, Behaviour next) {
        breakCheck->promptform(previous, next);
    };
    hooks.showLineFailure
        = [ui, root] { ui->post([root] { root->setStatus(PortPanel::failureText); }); };
    m_pipeline = std::make_unique<MonitorPipeline>(m_p1, clock, *m_recorder, std::move(hooks));
    m_link = std::make_unique<SensorLink>(*m_pipeline);
    m_portPanel = new PortPanel(*m_root, *m_options.ports, *m_link, clock);
    m_portPanel->update_coms();

    m_timer = std::make_unique<QuestionnaireTimer>(*m_scheduler);
    m_timer->start();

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
    m_root->hide();
    m_app.quit();
}

void Application::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Release every thread that waits for the UI thread or the participant;
    // an unanswered question counts as No from here on.
    m_ui->shutdown();
    // No new readings; lines that have fully arrived are still handled.
    m_link->stop();
    m_timer->stop();
    // Classify what is queued, then write its rows.
    m_pipeline->stop();
    m_breakCheck->waitForPrompts();
    m_recorder->stop();
    m_questionnaires.reset();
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
