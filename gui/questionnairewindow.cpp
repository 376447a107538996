#include "gui/questionnairewindow.h"

#include "gui/appearance.h"
#include "gui/questionnairetexts.h"
#include "gui/screenfit.h"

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
#include <QStyle>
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

// `text` with a line break at the last space before each line would exceed
// `room` pixels in `metrics`; a word wider than the room stays whole.
QString brokenToRoom(const QString& text, const QFontMetrics& metrics, int room)
{
    QString result;
    QString line;
    for (const QString& word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            result += line + u'\n';
            line = word;
        } else {
            line = longer;
        }
    }
    return result + line;
}

} // namespace

// One panel of the content: in the appearance's window colour, so its texts
// read as everywhere else in the program while gray18 shows around the
// panels. Its rows go top to bottom in the order they are added.
class QuestionnairePopup::Section {
public:
    Section(QWidget* content, const char* name)
        : m_frame(new QWidget(content))
        , m_grid(new QGridLayout(m_frame))
    {
        m_frame->setObjectName(QString::fromLatin1(name));
        m_frame->setAutoFillBackground(true);
        m_frame->setMinimumWidth(SectionWidth);
        // Keeps texts that have no padding of their own off the panel's edge.
        m_grid->setContentsMargins(10, 5, 10, 5);
        m_grid->setSpacing(0);
    }

    QWidget* frame() const { return m_frame; }
    // A row holding `widget` with padding (see place()).
    void add(QWidget* widget, int h, int v) { place(m_grid, widget, m_rows++, h, v); }
    void add(QLayout* layout) { m_grid->addLayout(layout, m_rows++, 0); }

private:
    QWidget* m_frame;
    QGridLayout* m_grid;
    int m_rows = 0;
};

QuestionnairePopup::QuestionnairePopup(
    const QuestionnaireDefinition& definition, const BreakTimes& shown, QWidget* root)
    : QWidget(root, Qt::Window)
{
    setObjectName(QStringLiteral("popup"));
    setWindowTitle(QuestionnaireTexts::title());
    setAttribute(Qt::WA_DeleteOnClose);
    m_wantedSize = QSize(definition.width, definition.height);
    m_wrapsLongTexts = definition.height <= 0;
    resize(m_wantedSize);

    // Section by section, top to bottom; a section without content is left out.
    buildScrollArea();
    addIntro(definition.intro);
    if (!definition.choices.isEmpty())
        addChoiceQuestion(definition.choiceQuestion, definition.choices);
    if (!definition.sliderQuestions.isEmpty())
        addSliderQuestions(definition.sliderQuestions);
    if (definition.asksBreakTimes)
        addBreakTimeEntries(shown);
    addSaveButton();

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
    m_contentGrid = new QGridLayout(m_content);
    m_contentGrid->setContentsMargins(0, 0, 0, 0);
    m_contentGrid->setSpacing(0);
    // The content column keeps its natural width at the left edge.
    m_contentGrid->setColumnStretch(1, 1);
    m_canvas->setWidget(m_content);
    // The scroll area fills its widget by default; the m_canvas shows through instead.
    m_content->setAutoFillBackground(false);
}

QuestionnairePopup::Section QuestionnairePopup::addSection(int hPad, int vPad, const char* name)
{
    Section section(m_content, name);
    place(m_contentGrid, section.frame(), m_contentRows++, hPad, vPad, false);
    return section;
}

int QuestionnairePopup::roomInSection(int inset) const
{
    // The section's own padding (20), its grid's margins (10) and the
    // scroll bar beside the content.
    return m_wantedSize.width() - 2 * (20 + 10 + inset)
        - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_canvas);
}

void QuestionnairePopup::fitLabel(QLabel* label, int inset) const
{
    const int room = roomInSection(inset);
    if (!m_wrapsLongTexts || label->sizeHint().width() <= room)
        return;
    label->setWordWrap(true);
    label->setMaximumWidth(room);
}

void QuestionnairePopup::addIntro(const QString& intro)
{
    Section section = addSection(20, 20, "intro_section");
    QLabel* label = textLabel(intro, section.frame());
    fitLabel(label, 20);
    section.add(label, 20, 20);
}

void QuestionnairePopup::addChoiceQuestion(
    const QString& choiceQuestion, const QStringList& choices)
{
    Section section = addSection(20, 40, "choice_section");
    QWidget* frame = section.frame();
    QLabel* question = textLabel(choiceQuestion, frame);
    fitLabel(question, 20);
    section.add(question, 20, 0);

    auto* group = new QButtonGroup(frame);
    group->setExclusive(true);
    for (const QString& option : choices) {
        auto* button = new QRadioButton(option, frame);
        button->setAccessibleName(option);
        // An option cannot wrap by itself: one wider than its row is broken
        // into lines between words; the answer saved is the option as written.
        const int room = roomInSection(10);
        if (m_wrapsLongTexts && button->sizeHint().width() > room) {
            const int textRoom = room
                - (button->sizeHint().width() - button->fontMetrics().horizontalAdvance(option));
            button->setText(brokenToRoom(option, button->fontMetrics(), textRoom));
        }
        group->addButton(button);
        connect(button, &QRadioButton::toggled, this, [this, option](bool checked) {
            if (checked)
                m_answer = option;
        });
        // Qt gives an exclusive group one Tab stop; each option gets its own.
        button->installEventFilter(this);
        m_options.append(button);
        section.add(button, 10, 5);
    }
}

void QuestionnairePopup::addSliderQuestions(const QList<SlideQuestion>& sliderQuestions)
{
    Section section = addSection(20, 20, "slider_section");
    QWidget* frame = section.frame();
    for (const SlideQuestion& q : sliderQuestions) {
        QLabel* question = textLabel(q.question, frame);
        fitLabel(question, 0);
        section.add(question, 0, 10);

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
        scale->addWidget(textLabel(QuestionnaireTexts::stronglyDisagree(), frame));
        scale->addWidget(slider, 1);
        scale->addWidget(textLabel(QuestionnaireTexts::stronglyAgree(), frame));
        section.add(scale);
    }
}

void QuestionnairePopup::addBreakTimeEntries(const BreakTimes& shown)
{
    Section section = addSection(20, 20, "time_section");
    m_startEntry
        = addTimeEntry(section, shown.start, QuestionnaireTexts::breakStartEntry(), "StartEntry");
    m_endEntry = addTimeEntry(section, shown.end, QuestionnaireTexts::breakEndEntry(), "EndEntry");
}

QLineEdit* QuestionnairePopup::addTimeEntry(
    Section& section, const QString& shown, const QString& labelText, const char* name)
{
    QWidget* frame = section.frame();
    QLabel* label = textLabel(labelText, frame);
    fitLabel(label, 20);
    section.add(label, 20, 10);

    auto* entry = new QLineEdit(frame);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setAccessibleName(labelText);
    entry->setFixedWidth(200);
    // The record's "unknown", in the interface's language.
    entry->setPlaceholderText(
        BreakTimes::isUnknown(shown) ? QuestionnaireTexts::unknownTime() : shown);
    label->setBuddy(entry);
    // A known time cannot be changed here; it stays readable as the placeholder.
    if (!BreakTimes::isUnknown(shown)) {
        entry->setPalette(Appearance::knownBreakTimePalette(entry->palette()));
        entry->setEnabled(false);
    }
    section.add(entry, 20, 10);
    return entry;
}

void QuestionnairePopup::addSaveButton()
{
    m_saveButton = new QPushButton(QuestionnaireTexts::save(), m_content);
    m_saveButton->setObjectName(QStringLiteral("Save_btn"));
    m_saveButton->setAccessibleName(QuestionnaireTexts::save());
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
    m_contentGrid->addLayout(cell, m_contentRows++, 0);
    // Below the button, the content's spare height.
    m_contentGrid->setRowStretch(m_contentRows, 1);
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
    QWidget* root, BreakTimesRecord& breakTimes, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_root(root)
    , m_breakTimes(breakTimes)
    , m_clock(clock)
{
}

QuestionnairePopup* Questionnaires::popup() const
{
    return m_popup && m_popup->isVisible() ? m_popup.data() : nullptr;
}

void Questionnaires::open(QuestionnaireRole role)
{
    openDefinition(m_definitions.at(static_cast<std::size_t>(role)));
}

void Questionnaires::setDefinitions(
    const std::array<const QuestionnaireDefinition*, QuestionnaireRoleCount>& definitions)
{
    m_definitions = definitions;
}

void Questionnaires::openDefinition(const QuestionnaireDefinition* definition)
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

    // The save takes both times in one access, so they belong together; the
    // guard is not held while the window is built. The window shows them and
    // every save of it writes them, whatever the break check records
    // meanwhile.
    m_save = std::make_unique<QuestionnaireSave>(*m_current, m_breakTimes, m_clock);
    auto* window = new QuestionnairePopup(*m_current, m_save->opened(), m_root);
    connect(window, &QuestionnairePopup::saveRequested, this, &Questionnaires::saveOpenWindow);
    m_popup = window;
    window->show();
}

void Questionnaires::saveOpenWindow()
{
    QuestionnairePopup* window = popup();
    if (!window || !m_save)
        return;
    if (!m_save->save(window->formAnswers()).saved) {
        window->showSaveFailure(QuestionnaireTexts::notSaved(m_save->failure()));
        return;
    }
    window->clearSaveFailure();
    window->close();
}

} // namespace zelto
