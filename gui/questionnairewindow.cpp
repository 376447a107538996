#include "gui/questionnairewindow.h"

#include "gui/appearance.h"
#include "gui/screenfit.h"
#include "monitor/monitoringrecord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace zelto {

namespace {

const int SectionWidth = 450;

// The scroll area whose viewport is painted gray18. Painting instead of a
// palette keeps the colour off the content: a palette role set on the
// viewport would pass down to every section and its texts.
class Canvas final : public QScrollArea {
public:
    explicit Canvas(QWidget* parent)
        : QScrollArea(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Appearance::questionnaireCanvas());
    }
};

// Places `widget` in a grid cell with h pixels on its left and right and v
// above and below it; a left-aligned widget keeps its own width.
void place(QGridLayout* grid, QWidget* widget, int row, int h, int v, bool leftAligned = true)
{
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(h, v, h, v);
    cell->setSpacing(0);
    cell->addWidget(widget);
    if (leftAligned)
        cell->addStretch(1);
    grid->addLayout(cell, row, 0);
}

QLabel* textLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(text);
    return label;
}

// What the participant reads in the window after a save that failed. A save
// is one write, so it never leaves some of the answers behind.
QString notSavedMessage(const SaveOutcome& outcome)
{
    return QuestionnairePopup::tr(
        "Your answers were not saved:\n%1\nPlease press Save to try again.")
        .arg(outcome.error);
}

} // namespace

QuestionnairePopup::QuestionnairePopup(
    const QuestionnaireDefinition& definition, const BreakTimes& shown, QWidget* root)
    : QWidget(root, Qt::Window)
{
    setObjectName(QStringLiteral("popup"));
    setWindowTitle(tr("Questionnaire"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_wantedSize = QSize(definition.width, definition.height);
    resize(m_wantedSize);

    m_nextRow = 1;
    buildScrollArea();

    QWidget* intro = section(0, 20, 20, "intro_section");
    place(m_sectionGrid, textLabel(definition.intro, intro), m_nextRow, 20, 20);
    m_nextRow += 2;

    addChoiceQuestion(definition.choiceQuestion, definition.choices);
    addSliderQuestions(definition.sliderQuestions);
    if (definition.asksBreakTimes)
        addBreakTimeEntries(shown);

    m_saveButton = new QPushButton(tr("Save"), m_content);
    m_saveButton->setObjectName(QStringLiteral("Save_btn"));
    m_saveButton->setAccessibleName(m_saveButton->text());
    m_saveButton->setMinimumWidth(140);
    // Enter on the focused button presses it, as Space does.
    m_saveButton->setAutoDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &QuestionnairePopup::saveRequested);

    // The message of a failed save shares the button's cell, just below it;
    // while hidden it takes no space.
    m_saveMessage = textLabel(QString(), m_content);
    m_saveMessage->setObjectName(QStringLiteral("save_message"));
    m_saveMessage->setWordWrap(true);
    m_saveMessage->setAutoFillBackground(true);
    m_saveMessage->setMargin(10);
    m_saveMessage->hide();

    // Only the button's left padding counts: on both sides it would make the
    // content wider than the window and cut off its right edge.
    auto* button = new QHBoxLayout;
    button->setContentsMargins(195, 0, 0, 0);
    button->addWidget(m_saveButton);
    button->addStretch(1);
    auto* message = new QHBoxLayout;
    message->setContentsMargins(20, 0, 20, 0);
    message->addWidget(m_saveMessage);
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(0, 40, 0, 40);
    cell->setSpacing(20);
    cell->addLayout(button);
    cell->addLayout(message);
    m_winGrid->addLayout(cell, m_nextRow, 0);
    m_saveRow = m_nextRow;
    m_winGrid->setRowStretch(m_nextRow + 1, 1);

    // A questionnaire without a height of its own is as tall as its content;
    // showing it cuts it to the screen, and its content then scrolls.
    if (m_wantedSize.height() <= 0) {
        m_wantedSize.setHeight(m_content->sizeHint().height());
        resize(m_wantedSize);
    }

    // Whatever takes the focus (Tab, the arrow keys between options, a
    // click) is scrolled into view, so the participant always sees it.
    m_focusFollow = connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { followFocus(now); });
}

QuestionnairePopup::~QuestionnairePopup()
{
    disconnect(m_focusFollow);
}

void QuestionnairePopup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // On a screen too small for the wanted size the window is cut to the
    // screen's free area and its content scrolls; only then may it need a
    // horizontal scroll bar as well.
    fitOnScreen(this, m_wantedSize, parentWidget() ? parentWidget()->window() : nullptr);
    if (width() < m_wantedSize.width())
        m_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool QuestionnairePopup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const qsizetype at = m_options.indexOf(static_cast<QRadioButton*>(watched));
    qsizetype next = -1;
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        next = at + 1;
    else if (key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        next = at - 1;
    // The first and the last option hand on to Qt's own order.
    if (at < 0 || next < 0 || next >= m_options.size())
        return QWidget::eventFilter(watched, event);
    m_options.at(next)->setFocus(next > at ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void QuestionnairePopup::followFocus(QWidget* focused)
{
    if (focused && m_content->isAncestorOf(focused))
        m_canvas->ensureWidgetVisible(focused);
}

void QuestionnairePopup::buildScrollArea()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_canvas = new Canvas(this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_canvas->setFrameShape(QFrame::NoFrame);
    m_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content follows the viewport's width and grows below it, so the
    // scroll range follows every resize of the window.
    m_canvas->setWidgetResizable(true);
    m_canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette barPalette = m_canvas->verticalScrollBar()->palette();
    barPalette.setColor(QPalette::Window, Appearance::questionnaireCanvas());
    m_canvas->verticalScrollBar()->setPalette(barPalette);
    outer->addWidget(m_canvas);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("win"));
    m_winGrid = new QGridLayout(m_content);
    m_winGrid->setContentsMargins(0, 0, 0, 0);
    m_winGrid->setSpacing(0);
    // The content column keeps its natural width at the left edge.
    m_winGrid->setColumnStretch(1, 1);
    m_canvas->setWidget(m_content);
    // The scroll area fills its widget by default; the m_canvas shows through instead.
    m_content->setAutoFillBackground(false);
}

// A section of the content frame: a panel in the appearance's window colour,
// so its texts read as everywhere else in the program while gray18 shows
// around the panels.
QWidget* QuestionnairePopup::section(int row, int hPad, int vPad, const char* name)
{
    auto* frame = new QWidget(m_content);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAutoFillBackground(true);
    frame->setMinimumWidth(SectionWidth);
    m_sectionGrid = new QGridLayout(frame);
    // Keeps texts that have no padding of their own off the panel's edge.
    m_sectionGrid->setContentsMargins(10, 5, 10, 5);
    m_sectionGrid->setSpacing(0);
    place(m_winGrid, frame, row, hPad, vPad, false);
    return frame;
}

void QuestionnairePopup::addChoiceQuestion(
    const QString& choiceQuestion, const QStringList& choices)
{
    m_answer.clear();
    // The rows are counted even without a choice question, so later rows
    // keep their numbers.
    if (choices.isEmpty()) {
        m_nextRow += 4 + 1;
        return;
    }
    QWidget* frame = section(1, 20, 40, "choice_section");
    place(m_sectionGrid, textLabel(choiceQuestion, frame), m_nextRow, 20, 0);
    m_nextRow += 4;

    auto* group = new QButtonGroup(frame);
    group->setExclusive(true);
    for (const QString& option : choices) {
        auto* button = new QRadioButton(option, frame);
        button->setAccessibleName(option);
        group->addButton(button);
        connect(button, &QRadioButton::toggled, this, [this, option](bool checked) {
            if (checked)
                m_answer = option;
        });
        // Qt gives an exclusive group one Tab stop; each option gets its own.
        button->installEventFilter(this);
        m_options.append(button);
        place(m_sectionGrid, button, m_nextRow, 10, 5);
        ++m_nextRow;
    }
    ++m_nextRow;
}

void QuestionnairePopup::addSliderQuestions(const QList<SlideQuestion>& sliderQuestions)
{
    m_sliders.clear();
    if (sliderQuestions.isEmpty()) {
        ++m_nextRow;
        return;
    }
    QWidget* frame = section(2, 20, 20, "slider_section");
    for (const SlideQuestion& q : sliderQuestions) {
        place(m_sectionGrid, textLabel(q.question, frame), m_nextRow, 0, 10);
        ++m_nextRow;

        auto* slider = new QSlider(Qt::Horizontal, frame);
        slider->setObjectName(QStringLiteral("slider_") + q.key);
        slider->setAccessibleName(q.question);
        slider->setRange(-2, 2);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        slider->setValue(0);
        m_sliders.append(slider);

        auto* scale = new QHBoxLayout;
        scale->setContentsMargins(30, 10, 30, 10);
        scale->setSpacing(12);
        scale->addWidget(textLabel(tr("Strongly Disagree"), frame));
        scale->addWidget(slider, 1);
        scale->addWidget(textLabel(tr("Strongly Agree"), frame));
        m_sectionGrid->addLayout(scale, m_nextRow, 0);
        ++m_nextRow;
    }
    ++m_nextRow;
}

void QuestionnairePopup::addBreakTimeEntries(const BreakTimes& shown)
{
    section(3, 20, 20, "time_section");
    m_startEntry = timeEntry(shown.start,
        tr("If the time is unknown, please enter the start\n"
           " time of your break below, in the format hh : mm"),
        "StartEntry");
    m_endEntry = timeEntry(shown.end,
        tr("If the time is unknown, please enter the end\n"
           " time of your break below, in the format hh : mm"),
        "EndEntry");
}

QLineEdit* QuestionnairePopup::timeEntry(
    const QString& shown, const QString& labelText, const char* name)
{
    QWidget* frame = m_sectionGrid->parentWidget();
    QLabel* label = textLabel(labelText, frame);
    place(m_sectionGrid, label, m_nextRow, 20, 10);
    ++m_nextRow;

    auto* entry = new QLineEdit(frame);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setAccessibleName(labelText);
    entry->setFixedWidth(200);
    // "unknown" is the record's value; the participant reads it in the
    // interface's language.
    entry->setPlaceholderText(shown == QLatin1String("unknown") ? tr("unknown") : shown);
    label->setBuddy(entry);
    // A known time cannot be changed here; it stays readable as the placeholder.
    if (shown != QLatin1String("unknown")) {
        entry->setPalette(Appearance::knownBreakTimePalette(entry->palette()));
        entry->setEnabled(false);
    }
    place(m_sectionGrid, entry, m_nextRow, 20, 10);
    ++m_nextRow;
    return entry;
}

FormAnswers QuestionnairePopup::formAnswers() const
{
    FormAnswers answers;
    answers.answer = m_answer;
    for (const QSlider* slider : m_sliders)
        answers.sliderValues.append(slider->value());
    if (m_startEntry)
        answers.startEntry = m_startEntry->text();
    if (m_endEntry)
        answers.endEntry = m_endEntry->text();
    return answers;
}

void QuestionnairePopup::showSaveFailure(const QString& message)
{
    m_saveMessage->setText(message);
    m_saveMessage->setAccessibleName(m_saveMessage->text());
    m_saveMessage->show();
    // Lay the grown content out now, so the message can be scrolled into view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_canvas->ensureWidgetVisible(m_saveMessage);
}

void QuestionnairePopup::clearSaveFailure()
{
    m_saveMessage->clear();
    m_saveMessage->hide();
}

QString QuestionnairePopup::saveFailureText() const
{
    return m_saveMessage->isVisible() ? m_saveMessage->text() : QString();
}

Questionnaires::Questionnaires(
    QWidget* root, MonitoringRecord& record, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_root(root)
    , m_record(record)
    , m_clock(clock)
{
}

QuestionnairePopup* Questionnaires::popup() const
{
    return m_popup && m_popup->isVisible() ? m_popup.data() : nullptr;
}

void Questionnaires::openStartOfResearch()
{
    open(m_definitions[0]);
}
void Questionnaires::openStartOfWork()
{
    open(m_definitions[1]);
}
void Questionnaires::openBreak()
{
    open(m_definitions[2]);
}
void Questionnaires::openEndOfWork()
{
    open(m_definitions[3]);
}
void Questionnaires::openEndOfResearch()
{
    open(m_definitions[4]);
}

void Questionnaires::setDefinitions(
    const std::array<const QuestionnaireDefinition*, QuestionnaireRoleCount>& definitions)
{
    m_definitions = definitions;
}

void Questionnaires::open(const QuestionnaireDefinition* definition)
{
    if (!definition)
        return;
    m_current = definition;
    reopenCurrent();
}

Questionnaires::~Questionnaires()
{
    delete m_popup.data();
}

void Questionnaires::reopenCurrent()
{
    // The open window (or a hidden one the participant closed; the pointer
    // is null once it is gone) is replaced at once rather than at the next
    // turn of the event loop, which may never come once the program ends.
    delete m_popup.data();
    if (!m_current)
        return;

    // Both times in one access, so they belong together; the guard is not
    // held while the window is built.
    const BreakTimes shown = m_current->asksBreakTimes ? readBreakTimes(m_record) : BreakTimes{};
    auto* window = new QuestionnairePopup(*m_current, shown, m_root);
    connect(window, &QuestionnairePopup::saveRequested, this, &Questionnaires::saveOpenWindow);
    m_popup = window;
    window->show();
}

void Questionnaires::saveOpenWindow()
{
    QuestionnairePopup* window = popup();
    if (!window || !m_current)
        return;
    const SaveOutcome outcome = saveAnswers(
        *m_current, window->formAnswers(), m_record, m_clock, window->takenFromEntries());
    if (!outcome.saved) {
        window->setTakenFromEntries(outcome.taken);
        window->showSaveFailure(notSavedMessage(outcome));
        return;
    }
    window->clearSaveFailure();
    window->close();
}

} // namespace zelto
