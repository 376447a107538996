#include "app/application.h"

#include "app/bundledfonts.h"
#include "app/interrupt.h"
#include "app/singleinstance.h"
#include "app/studyrefusal.h"
#include "base/clock.h"
#include "base/datafiles.h"
#include "base/diagnostics.h"
#include "base/prompt.h"
#include "base/promptlog.h"
#include "base/timeofday.h"
#include "gui/appearance.h"
#include "gui/builtinstudytexts.h"
#include "gui/mainwindow.h"
#include "gui/mainwindowtexts.h"
#include "gui/portpanel.h"
#include "gui/questionnairewindow.h"
#include "gui/signalwindow.h"
#include "gui/toggleswitch.h"
#include "gui/yesnobox.h"
#include "monitor/breakcheck.h"
#include "monitor/pipeline.h"
#include "monitor/recorder.h"
#include "monitor/signalbuffer.h"
#include "questionnaire/catalogue.h"
#include "questionnaire/saveanswers.h"
#include "questionnaire/study.h"
#include "questionnaire/studycopy.h"
#include "questionnaire/studyfile.h"
#include "reminders/dailyscheduler.h"
#include "reminders/reminders.h"
#include "reminders/schedulertimer.h"
#include "sensor/portconnection.h"
#include "sensor/sensorlink.h"
#include "sensor/serialdevice.h"
#include "sensor/serialports.h"
#include "sensor/studyport.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace zelto {

Application::Application(QApplication& app, AppOptions options)
    : m_app(app)
    , m_options(std::move(options))
    , m_study(m_options.study ? m_options.study : std::make_shared<const Study>(builtInStudy()))
    , m_ui(std::make_unique<UiThread>())
{
    if (!m_options.ports)
        m_options.ports = std::make_shared<SystemSerialPorts>();
    // A study's device path is listed while the device is there.
    if (isDevicePath(m_study->port))
        m_options.ports = std::make_shared<StudyPorts>(std::move(m_options.ports), m_study->port);
    if (!m_options.clock)
        m_options.clock = std::make_shared<SystemClock>();
    app.setQuitOnLastWindowClosed(false);
    addBundledFonts();
    installLanguage();
    m_interrupt = std::make_unique<InterruptWatch>(
        [this] { close(); }, [this] { shutdown(Windows::Kept); });

    // The appearance follows the Dark Mode switch once the window is laid out.
    m_appearance = std::make_unique<Appearance>(app);
    createMainWindow();
    registerReminders();
    m_root->layOut();
    keepStudyCopy();
    // The switch starts on, so the dark look applies before the first frame.
    m_appearance->follow(m_root->darkModeSwitch());
    connectQuestionnaireButtons();
    buildReadingsPath();
    startThreads();
    // The study's port is taken by itself, as a participant's Connect would,
    // once the event loop runs: what watches the connection is wired by then.
    if (!m_study->port.isEmpty()) {
        QTimer::singleShot(0, m_portPanel,
            [panel = m_portPanel, port = m_study->port] { panel->followStudyPort(port); });
    }
}

void Application::startThreads()
{
    // The recording thread first, so the reading thread always has somewhere
    // to hand its readings.
    m_recorder->start();
    m_link->start();
    // The reminders are polled on the UI thread, once a second.
    m_timer = std::make_unique<SchedulerTimer>(*m_scheduler);
    m_timer->start();
}

// The study's language, before any window exists: widgets take their texts as
// they are built. A translation that cannot be loaded leaves the interface
// English and says so on standard error.
void Application::installLanguage()
{
    const QString& language = m_study->language;
    QString why;
    if (!m_language.install(m_app, language, &why))
        errorLine(QStringLiteral("language: %1 cannot be shown (%2); the interface stays English")
                      .arg(language, why));
}

QString Application::recordingFile() const
{
    return m_pipeline->recordingFile();
}

// The main window with its close hook, and what shows itself over it: the
// yes/no boxes, stay-on-top and the questionnaire windows.
void Application::createMainWindow()
{
    m_root = std::make_unique<MainWindow>();
    QObject::connect(m_root.get(), &MainWindow::closing, [this] { close(); });
    m_stayOnTop = std::make_unique<WindowStayOnTop>(m_root.get());
    if (!m_options.prompt)
        m_options.prompt = std::make_shared<MessageBoxPrompt>(m_root.get());
    m_prompter = std::make_unique<Prompter>(*m_ui, *m_options.prompt, *m_stayOnTop);
    m_promptLog = std::make_unique<PromptLog>(*m_options.clock);
    m_promptLog->setTrouble([ui = m_ui.get(), root = m_root.get()](const QString& reason) {
        ui->post([root, reason] {
            root->setWarning(
                reason.isEmpty() ? QString() : MainWindowTexts::promptLogTrouble(reason));
        });
    });
    m_prompter->setLog(m_promptLog.get());
    m_questionnaires
        = std::make_unique<Questionnaires>(m_root.get(), m_breakTimes, *m_options.clock);
    std::array<const QuestionnaireDefinition*, QuestionnaireRoleCount> definitions{};
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const StudyQuestionnaire* questionnaire = m_study->questionnaire(AllQuestionnaireRoles[i]);
        definitions[i] = questionnaire ? &questionnaire->definition : nullptr;
    }
    m_questionnaires->setDefinitions(definitions);
}

// A study file's bytes kept beside the data they produce, once; a copy that
// cannot be made is told on standard error and in the window's warning line.
void Application::keepStudyCopy()
{
    QString error;
    if (zelto::keepStudyCopy(*m_study, datafiles::Folder, nullptr, &error))
        return;
    errorLine(MainWindowTexts::englishStudyCopyFailed(error));
    m_root->setWarning(MainWindowTexts::studyCopyFailed(error));
}

// The study's reminders at their times, polled by the scheduler's timer on the
// UI thread once it starts.
void Application::registerReminders()
{
    m_scheduler = std::make_unique<DailyScheduler>(*m_options.clock);
    Questionnaires* q = m_questionnaires.get();
    const Clock* clock = m_options.clock.get();
    for (const StudyReminder& studyReminder : m_study->reminders) {
        const StudyQuestionnaire* opened = m_study->questionnaire(studyReminder.opens);
        if (!opened)
            continue;
        Reminder reminder;
        reminder.time = studyReminder.time;
        reminder.question = shown(studyReminder.question);
        reminder.opensOnYes = studyReminder.opensOnYes;
        reminder.open = [q, role = studyReminder.opens] { q->open(role); };
        reminder.logAs = opened->definition.type;
        if (!studyReminder.lateUntil.isEmpty()) {
            // Across restarts only the prompt log knows whether it was asked today.
            reminder.lateUntil = studyReminder.lateUntil;
            reminder.putToday = [clock, log = m_promptLog.get(), code = reminder.logAs,
                                    time = parseTimeOfDay(studyReminder.time)] {
                return log->shownSince(code, QDateTime(clock->now().date(), time));
            };
        }
        if (studyReminder.skipIfSavedToday) {
            reminder.skip = [clock, code = opened->definition.type] {
                return savedOn(code, clock->now().date());
            };
        }
        if (!registerReminder(*m_scheduler, *m_prompter, std::move(reminder)))
            errorLine(
                QStringLiteral("The reminder at %1 could not be set").arg(studyReminder.time));
    }
}

// The study's buttons: each with its text, and hidden where the study removes
// its questionnaire.
void Application::connectQuestionnaireButtons()
{
    Questionnaires* q = m_questionnaires.get();
    MainWindow* root = m_root.get();
    const std::array<QPushButton*, QuestionnaireRoleCount> buttons{root->startOfResearchButton(),
        root->startOfWorkButton(), root->breakButton(), root->endOfWorkButton(),
        root->endOfResearchButton()};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const StudyQuestionnaire* questionnaire = m_study->questionnaire(AllQuestionnaireRoles[i]);
        if (!questionnaire) {
            buttons[i]->hide();
            continue;
        }
        buttons[i]->setText(shown(questionnaire->button));
        buttons[i]->setAccessibleName(buttons[i]->text());
        QObject::connect(buttons[i], &QPushButton::clicked, q,
            [q, role = AllQuestionnaireRoles[i]] { q->open(role); });
    }
}

// The road of a reading: sensor link (reading thread), then the pipeline's
// classifier step and the recorder (recording thread); at every window end
// the status label and the break check, which puts the break prompt after a
// break. Device lost and back go to the port panel; everything that reaches
// a widget goes through UiThread::post.
void Application::buildReadingsPath()
{
    MainWindow* root = m_root.get();
    UiThread* ui = m_ui.get();
    Prompter* prompter = m_prompter.get();
    Questionnaires* q = m_questionnaires.get();
    // Without a break questionnaire a detected break asks nothing.
    std::function<void()> putBreakPrompt;
    if (m_study->questionnaire(QuestionnaireRole::Break)) {
        putBreakPrompt = [prompter, q, question = shown(m_study->breakQuestion)] {
            prompter->put(
                question, true, [q] { q->open(QuestionnaireRole::Break); }, BreakPromptCode);
        };
    }
    m_breakCheck
        = std::make_unique<BreakCheck>(m_breakTimes, *m_options.clock, std::move(putBreakPrompt));

    BreakCheck* breakCheck = m_breakCheck.get();
    addSignalWindow();
    SignalBuffer* buffer = m_signalBuffer.get();
    MonitorPipeline::Hooks hooks;
    // Every reading, and every window end, also to the signal window's ring.
    hooks.tap = [buffer](double reading, double time, const MonitoringState* windowEnd) {
        buffer->add(reading, time, windowEnd);
    };
    // The last label the recording thread posted for the status label, and
    // whether the label's text changed since (the UI thread says so). A
    // window end whose label was posted last, with the text unchanged since,
    // is not posted again: during a long sitting the UI thread is not woken
    // at every window end only to find its text shown.
    struct PostedLabel {
        std::optional<Behaviour> label; // recording thread only
        std::atomic<bool> textChanged{false};
    };
    auto posted = std::make_shared<PostedLabel>();
    QObject::connect(root, &MainWindow::statusChanged, [posted] { posted->textChanged = true; });
    hooks.showLabel = [ui, root, posted](Behaviour label) {
        if (posted->label == label && !posted->textChanged.exchange(false))
            return;
        posted->label = label;
        posted->textChanged = false;
        ui->post([root, label] { root->setStatus(MainWindowTexts::behaviour(label)); });
    };
    hooks.breakCheck = [breakCheck](Behaviour previous, Behaviour next) {
        breakCheck->onWindowEnd(previous, next);
    };
    hooks.showLineFailure = [ui, root, posted, buffer] {
        buffer->countFailedLine();
        posted->label.reset(); // the next window end's label covers the failure text
        ui->post([root] { root->setStatus(MainWindowTexts::lineFailure()); });
    };
    // The pipeline wakes the recording thread when readings arrive; that
    // thread asks the pipeline for their rows and writes them. Readings wait
    // for the classifier up to as many as the recorder holds rows.
    static_assert(MonitorPipeline::QueueLimit == Recorder::BacklogLimit);
    m_pipeline = std::make_unique<MonitorPipeline>(
        m_record, *m_options.clock, [this] { m_recorder->wake(); }, std::move(hooks));
    m_recorder
        = std::make_unique<Recorder>(*m_pipeline, [ui, root](const RecordingTrouble& trouble) {
              ui->post([root, trouble] {
                  root->setWarning(
                      trouble.any() ? MainWindowTexts::recordingTrouble(trouble) : QString());
              });
          });

    // The link's events come only once its thread started, after the port
    // panel was made.
    LinkEvents events;
    events.deviceLost = [this](const QString& reason) {
        m_ui->post([this, reason] { m_portPanel->deviceLost(reason); });
    };
    events.deviceBack = [this] { m_ui->post([this] { m_portPanel->deviceBack(); }); };
    m_link = std::make_unique<SensorLink>(*m_pipeline, std::move(events),
        m_options.serialDevice ? m_options.serialDevice() : createSystemSerialDevice());
    m_connection = std::make_unique<PortConnection>(*m_options.ports, *m_link);
    m_portPanel = new PortPanel(*m_root, *m_options.ports, *m_connection);
    QObject::connect(m_portPanel, &PortPanel::connecting, [buffer] { buffer->markConnect(); });
    m_portPanel->refreshPorts();
}

// The signal window's ring of recent readings, which the pipeline's tap fills
// without waiting, and Ctrl+Shift+S that opens the window; the window, made
// when first opened, reads the ring.
void Application::addSignalWindow()
{
    m_signalBuffer = std::make_unique<SignalBuffer>();
    SignalBuffer* buffer = m_signalBuffer.get();
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), m_root.get());
    QObject::connect(shortcut, &QShortcut::activated, [this, buffer] {
        if (!m_signalWindow)
            m_signalWindow
                = new SignalWindow(*buffer, *m_options.clock, m_root.get(), m_root.get());
        m_signalWindow->show();
        m_signalWindow->raise();
        m_signalWindow->activateWindow();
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

void Application::close()
{
    // Quitting starts here: hiding the main window hides its boxes, and a
    // box hidden that way reports a No, which must open nothing.
    m_ui->shutdown();
    m_root->hide();
    m_app.quit();
}

// The one place that ends the background threads, in this order.
void Application::shutdown(Windows windows)
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Nothing posted to the UI thread runs from here on: no label, no box,
    // no questionnaire opens while the program ends.
    m_ui->shutdown();
    // The reminders' timer: no reminder is put any more.
    m_timer->stop();
    // Reading thread: no new readings; lines that have fully arrived are still handed on.
    m_link->stop();
    // Recording thread: classifies what is queued, writes the rows, syncs.
    m_recorder->stop();
    if (windows == Windows::Destroyed) {
        m_questionnaires.reset();
        m_root.reset();
    }
    // No answer counts any more: the questions still open go into the
    // prompt log as such, and rows that could not be written go to standard error.
    m_prompter->logOpenQuestions();
    // Standard output and error: what is queued, with a bounded wait, so an
    // output that nobody reads cannot hold up the end.
    m_diagnostics.stop();
}

std::optional<int> takeStudy(int& argc, char** argv, AppOptions& options)
{
    if (options.study)
        return std::nullopt;
    StudyLoad load = loadStudy();
    if (!load.ok())
        return refuseStudy(argc, argv, *load.mistake, options.showStudyMistake);
    options.study = std::make_shared<const Study>(std::move(load.study));
    return std::nullopt;
}

int runApplication(int& argc, char** argv, AppOptions options)
{
    installInterruptHandler();
    if (const auto refused = takeStudy(argc, argv, options))
        return *refused;
    QApplication app(argc, argv);
    SingleInstance instance;
    QString why;
    switch (instance.claim(&why)) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::OtherRaised:
    case SingleInstance::Outcome::OtherSilent:
        errorLine(why);
        return 0;
    case SingleInstance::Outcome::Unavailable:
        errorLine(why);
        break;
    }
    Application application(app, std::move(options));
    MainWindow* root = &application.root();
    instance.listen([root] {
        root->show();
        root->setWindowState((root->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        root->raise();
        root->activateWindow();
    });
    return application.exec();
}

} // namespace zelto
