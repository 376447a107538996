#include "gui/questionnairewindow.h"

#include "gui/x11colors.h"
#include "monitor/monitoringrecord.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace zelto {

namespace {

const char* const kCanvasColor = "gray18";
const int kSectionWidth = 450;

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
        painter.fillRect(viewport()->rect(), x11Color(kCanvasColor));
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

// What the participant reads in the window after a save that failed.
QString notSavedMessage(const SaveOutcome& outcome, qsizetype rows)
{
    const QString what = outcome.rowsWritten == 0
        ? QStringLiteral("Your answers were not saved:")
        : QStringLiteral("Only %1 of your %2 answers were saved:")
              .arg(outcome.rowsWritten)
              .arg(rows);
    return what + QLatin1Char('\n') + outcome.error
        + QStringLiteral("\nPlease press Save to try again.");
}

} // namespace

QuestionnairePopup::QuestionnairePopup(
    const QuestionnaireDefinition& definition, const BreakTimes& shown, QWidget* root)
    : QWidget(root, Qt::Window)
{
    setObjectName(QStringLiteral("popup"));
    setWindowTitle(QStringLiteral("Questionnaire"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(definition.width, definition.height);

    startrow = 1;
    Scroller();

    QWidget* intro = section(0, 20, 20, "intro_section");
    place(m_sectionGrid, textLabel(definition.IntroMessage, intro), startrow, 20, 20);
    startrow += 2;

    CreateRadio(definition.RadioAsk, definition.Choose);
    CreateSlider(definition.SlideAsk);
    if (definition.RegisterTime)
        CreateTimeEntry(shown);

    Save_btn = new QPushButton(QStringLiteral("Save"), win);
    Save_btn->setObjectName(QStringLiteral("Save_btn"));
    Save_btn->setAccessibleName(QStringLiteral("Save"));
    Save_btn->setMinimumWidth(140);
    connect(Save_btn, &QPushButton::clicked, this, &QuestionnairePopup::saveRequested);

    // The message of a failed save shares the button's cell, just below it;
    // while hidden it takes no space.
    m_saveMessage = textLabel(QString(), win);
    m_saveMessage->setObjectName(QStringLiteral("save_message"));
    m_saveMessage->setWordWrap(true);
    m_saveMessage->setAutoFillBackground(true);
    m_saveMessage->setMargin(10);
    m_saveMessage->hide();

    // Only the button's left padding counts: on both sides it would make the
    // content wider than the window and cut off its right edge.
    auto* button = new QHBoxLayout;
    button->setContentsMargins(195, 0, 0, 0);
    button->addWidget(Save_btn);
    button->addStretch(1);
    auto* message = new QHBoxLayout;
    message->setContentsMargins(20, 0, 20, 0);
    message->addWidget(m_saveMessage);
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(0, 40, 0, 40);
    cell->setSpacing(20);
    cell->addLayout(button);
    cell->addLayout(message);
    m_winGrid->addLayout(cell, startrow, 0);
    m_saveRow = startrow;
    m_winGrid->setRowStretch(startrow + 1, 1);
}

void QuestionnairePopup::Scroller()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    canvas = new Canvas(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    canvas->setFrameShape(QFrame::NoFrame);
    canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The content follows the viewport's width and grows below it, so the
    // scroll range follows every resize of the window.
    canvas->setWidgetResizable(true);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette barPalette = canvas->verticalScrollBar()->palette();
    barPalette.setColor(QPalette::Window, x11Color(kCanvasColor));
    canvas->verticalScrollBar()->setPalette(barPalette);
    outer->addWidget(canvas);

    win = new QWidget;
    win->setObjectName(QStringLiteral("win"));
    m_winGrid = new QGridLayout(win);
    m_winGrid->setContentsMargins(0, 0, 0, 0);
    m_winGrid->setSpacing(0);
    // The content column keeps its natural width at the left edge.
    m_winGrid->setColumnStretch(1, 1);
    canvas->setWidget(win);
    // The scroll area fills its widget by default; the canvas shows through instead.
    win->setAutoFillBackground(false);
}

// A section of the content frame: a panel in the appearance's window colour,
// so its texts read as everywhere else in the program while gray18 shows
// around the panels.
QWidget* QuestionnairePopup::section(int row, int hPad, int vPad, const char* name)
{
    auto* frame = new QWidget(win);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAutoFillBackground(true);
    frame->setMinimumWidth(kSectionWidth);
    m_sectionGrid = new QGridLayout(frame);
    // Keeps texts that have no padding of their own off the panel's edge.
    m_sectionGrid->setContentsMargins(10, 5, 10, 5);
    m_sectionGrid->setSpacing(0);
    place(m_winGrid, frame, row, hPad, vPad, false);
    return frame;
}

void QuestionnairePopup::CreateRadio(const QString& RadioAsk, const QStringList& Choose)
{
    m_answer.clear();
    // The rows are counted even without a choice question, so later rows
    // keep their numbers.
    if (Choose.isEmpty()) {
        startrow += 4 + 1;
        return;
    }
    QWidget* frame = section(1, 20, 40, "choice_section");
    place(m_sectionGrid, textLabel(RadioAsk, frame), startrow, 20, 0);
    startrow += 4;

    auto* group = new QButtonGroup(frame);
    group->setExclusive(true);
    for (const QString& option : Choose) {
        auto* button = new QRadioButton(option, frame);
        button->setAccessibleName(option);
        group->addButton(button);
        connect(button, &QRadioButton::toggled, this, [this, option](bool checked) {
            if (checked)
                m_answer = option;
        });
        place(m_sectionGrid, button, startrow, 10, 5);
        ++startrow;
    }
    ++startrow;
}

void QuestionnairePopup::CreateSlider(const QList<SlideQuestion>& SlideAsk)
{
    sliders_list.clear();
    if (SlideAsk.isEmpty()) {
        ++startrow;
        return;
    }
    QWidget* frame = section(2, 20, 20, "slider_section");
    for (const SlideQuestion& q : SlideAsk) {
        place(m_sectionGrid, textLabel(q.question, frame), startrow, 0, 10);
        ++startrow;

        auto* slider = new QSlider(Qt::Horizontal, frame);
        slider->setObjectName(QStringLiteral("slider_") + q.key);
        slider->setAccessibleName(q.question);
        slider->setRange(-2, 2);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        slider->setValue(0);
        sliders_list.append(slider);

        auto* scale = new QHBoxLayout;
        scale->setContentsMargins(30, 10, 30, 10);
        scale->setSpacing(12);
        scale->addWidget(textLabel(QStringLiteral("Strongly Disagree"), frame));
        scale->addWidget(slider, 1);
        scale->addWidget(textLabel(QStringLiteral("Strongly Agree"), frame));
        m_sectionGrid->addLayout(scale, startrow, 0);
        ++startrow;
    }
    ++startrow;
}

void QuestionnairePopup::CreateTimeEntry(const BreakTimes& shown)
{
    section(3, 20, 20, "time_section");
    StartEntry = timeEntry(shown.start,
        QStringLiteral("If the time is unknown, please enter the start\n"
                       " time of your break below, in the format hh : mm"),
        "StartEntry");
    EndEntry = timeEntry(shown.end,
        QStringLiteral("If the time is unknown, please enter the end\n"
                       " time of your break below, in the format hh : mm"),
        "EndEntry");
}

QLineEdit* QuestionnairePopup::timeEntry(
    const QString& shown, const QString& labelText, const char* name)
{
    QWidget* frame = m_sectionGrid->parentWidget();
    QLabel* label = textLabel(labelText, frame);
    place(m_sectionGrid, label, startrow, 20, 10);
    ++startrow;

    auto* entry = new QLineEdit(frame);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setAccessibleName(labelText);
    entry->setFixedWidth(200);
    entry->setPlaceholderText(shown);
    label->setBuddy(entry);
    // A known time cannot be changed here; it stays readable as the placeholder.
    if (shown != QLatin1String("unknown")) {
        QPalette p = entry->palette();
        p.setColor(QPalette::Active, QPalette::Base, x11Color("gray"));
        p.setColor(QPalette::Inactive, QPalette::Base, x11Color("gray"));
        p.setColor(QPalette::Disabled, QPalette::Base, x11Color("gray30"));
        p.setColor(QPalette::Disabled, QPalette::PlaceholderText, x11Color("gray85"));
        p.setColor(QPalette::Disabled, QPalette::Text, x11Color("gray85"));
        entry->setPalette(p);
        entry->setEnabled(false);
    }
    place(m_sectionGrid, entry, startrow, 20, 10);
    ++startrow;
    return entry;
}

FormAnswers QuestionnairePopup::formAnswers() const
{
    FormAnswers answers;
    answers.answer = m_answer;
    for (const QSlider* slider : sliders_list)
        answers.sliderValues.append(slider->value());
    if (StartEntry)
        answers.startEntry = StartEntry->text();
    if (EndEntry)
        answers.endEntry = EndEntry->text();
    return answers;
}

void QuestionnairePopup::showSaveFailure(const QString& message)
{
    m_saveMessage->setText(message);
    m_saveMessage->setAccessibleName(m_saveMessage->text());
    m_saveMessage->show();
    // Lay the grown content out now, so the message can be scrolled into view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    canvas->ensureWidgetVisible(m_saveMessage);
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
    QWidget* root, MonitoringRecord& p1, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_root(root)
    , m_p1(p1)
    , m_clock(clock)
{
}

QuestionnairePopup* Questionnaires::popup() const
{
    return m_popup && m_popup->isVisible() ? m_popup.data() : nullptr;
}

void Questionnaires::Open_SOR()
{
    open(catalogue::startOfResearch());
}
void Questionnaires::Open_SOD()
{
    open(catalogue::startOfWork());
}
void Questionnaires::Open_Break()
{
    open(catalogue::afterBreak());
}
void Questionnaires::Open_EOW()
{
    open(catalogue::endOfWork());
}
void Questionnaires::Open_EOR()
{
    open(catalogue::endOfResearch());
}

void Questionnaires::open(const QuestionnaireDefinition& definition)
{
    m_current = &definition;
    QuestionnaireWindow();
}

void Questionnaires::QuestionnaireWindow()
{
    // A window the participant closed already is gone or hidden; closing it
    // again does nothing.
    if (m_popup)
        m_popup->close();
    m_popup.clear();
    if (!m_current)
        return;

    // Both times in one access, so they belong together; the guard is not
    // held while the window is built.
    const BreakTimes shown = m_current->RegisterTime ? readBreakTimes(m_p1) : BreakTimes{};
    auto* window = new QuestionnairePopup(*m_current, shown, m_root);
    connect(window, &QuestionnairePopup::saveRequested, this, &Questionnaires::SaveForm);
    m_popup = window;
    window->show();
}

void Questionnaires::SaveForm()
{
    QuestionnairePopup* window = popup();
    if (!window || !m_current)
        return;
    const SaveOutcome outcome
        = saveAnswers(*m_current, window->formAnswers(), m_p1, m_clock, window->takenFromEntries());
    if (!outcome.saved) {
        window->setTakenFromEntries(outcome.taken);
        window->showSaveFailure(notSavedMessage(outcome, m_current->SlideAsk.size()));
        return;
    }
    window->clearSaveFailure();
    window->close();
}

} // namespace zelto
