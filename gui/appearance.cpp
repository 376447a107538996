/*
 * Turns one answer, dark or light, into the application's palette and style sheet. The constructor
 * notes the system's preference, and setMode(), called directly or through the switch given to
 * follow(), can override it. isDark() settles which one counts, and apply() builds both parts from
 * the matching Theme, installs them and emits changed(). The static functions keep no state, so
 * they work without an Appearance object.
 */
#include "gui/appearance.h"

#include "gui/x11colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStyleFactory>

namespace zelto {

namespace {

// Judges by the window colour's HSL lightness, 0 to 255: a window of #242424 gives 36 and counts
// as dark, #ebebeb gives 235 and counts as light.
bool paletteIsDark(const QPalette& p)
{
    return p.color(QPalette::Window).lightness() < 128;
}

// The blue theme, one column per appearance.
struct Theme {
    const char* window;
    const char* text;
    const char* base;
    const char* alternateBase;
    const char* mid;
    const char* disabledText;
    const char* placeholder;
    const char* accent; // buttons, switch, progress bar
    const char* accentHover;
    const char* accentPressed;
    const char* leftPanel;
    const char* rightPanel;
    const char* infoPanel;
    const char* statusText;
    const char* disabledButtonText;
    const char* warning;
};

// Values reach the fields by position, so a field added to or moved in Theme needs the same change
// in both themes; all are strings, and the compiler would not notice a swap.
constexpr Theme lightTheme{"#ebebeb", "#1a1a1a", "#f9f9fa", "#e5e5e5", "#a0a0a0", "#8c8c8c",
    "#7a7a7a", "#3b8ed0", "#36719f", "#2b5f8a", "#dbdbdb", "#e5e5e5", "#d4d4d4", "#1a1a1a",
    "#5e5e5e", "#b3261e"};
constexpr Theme darkTheme{"#242424", "#dce4ee", "#343638", "#2e2e2e", "#5a5a5a", "#6e6e6e",
    "#8a8a8a", "#1f6aa5", "#144870", "#0f3a5c", "#2b2b2b", "#2f2f2f", "#383838", "#f2f2f2",
    "#a6a6a6", "#ff8a80"};

// Colour pairs of the main window: light appearance first, dark second.
constexpr ColorPair greyedButton{"gray75", "gray30"};
constexpr ColorPair statusFill{"white", "gray38"};
constexpr ColorPair disconnectFill{"OrangeRed", "OrangeRed"};

QString name(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

} // namespace

// The palette is read before the other constructor's body runs, because apply() replaces it with
// the theme's own.
Appearance::Appearance(QApplication& app)
    : Appearance(app, paletteIsDark(app.palette()))
{
}

Appearance::Appearance(QApplication& app, bool systemIsDark)
    : m_app(app)
    , m_systemIsDark(systemIsDark)
{
    m_app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    apply();
}

void Appearance::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    // Compares the outcome, not the mode: on a dark system, going from System to Dark changes
    // m_mode but neither restyles nor emits changed().
    const bool wasDark = isDark();
    m_mode = mode;
    if (isDark() != wasDark)
        apply();
}

void Appearance::follow(QAbstractButton* darkModeSwitch)
{
    const auto apply = [this](bool on) { setMode(on ? Mode::Dark : Mode::Light); };
    // toggled reports changes only, so the state the switch already has must be applied by hand.
    apply(darkModeSwitch->isChecked());
    connect(darkModeSwitch, &QAbstractButton::toggled, this, apply);
}

bool Appearance::isDark() const
{
    switch (m_mode) {
    case Mode::Light:
        return false;
    case Mode::Dark:
        return true;
    case Mode::System:
        break;
    }
    return m_systemIsDark;
}

void Appearance::apply()
{
    const bool dark = isDark();
    m_app.setPalette(palette(dark));
    m_app.setStyleSheet(styleSheet(dark));
    // Comes last, so that slots find the new palette and sheet in place.
    Q_EMIT changed(dark);
}

QColor Appearance::questionnaireCanvas()
{
    return x11Color("gray18");
}

QPalette Appearance::knownBreakTimePalette(QPalette p)
{
    // Active and Inactive get the same base, so the entry keeps its colour when its window loses
    // the focus; roles not set here stay as the caller gave them.
    p.setColor(QPalette::Active, QPalette::Base, x11Color("gray"));
    p.setColor(QPalette::Inactive, QPalette::Base, x11Color("gray"));
    p.setColor(QPalette::Disabled, QPalette::Base, x11Color("gray30"));
    p.setColor(QPalette::Disabled, QPalette::PlaceholderText, x11Color("gray85"));
    p.setColor(QPalette::Disabled, QPalette::Text, x11Color("gray85"));
    return p;
}

QPalette Appearance::palette(bool dark)
{
    const Theme& t = dark ? darkTheme : lightTheme;
    QPalette p;
    const QColor window(t.window), text(t.text), base(t.base), accent(t.accent);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(t.alternateBase));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(t.alternateBase));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::Mid, QColor(t.mid));
    p.setColor(QPalette::Midlight, window.lighter(110));
    p.setColor(QPalette::Light, window.lighter(130));
    p.setColor(QPalette::Dark, window.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(t.placeholder));
    // setColor() without a group sets all three groups, so the disabled colours must follow the
    // calls above or they would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(t.disabledText));
    return p;
}

QString Appearance::styleSheet(bool dark)
{
    const Theme& t = dark ? darkTheme : lightTheme;
    // The #connect_btn rule carries an id, which outranks the plain QPushButton states, so the
    // Disconnect fill stays under hover and press. MainWindow::showConnected() sets the property
    // it tests.
    QString sheet = QStringLiteral(R"(
QFrame#frame_left { background: %1; border: none; }
QFrame#frame_right { background: %2; border-radius: 10px; }
QFrame#frame_info { background: %3; border-radius: 8px; }
QLabel#label_info_1 { background: %4; color: %5; border-radius: 6px; padding: 0px 16px; }
QLabel#label_warning { color: %6; padding: 0px 2px; }
QPushButton { background: %7; color: white; border: none; border-radius: 6px; padding: 4px 14px; }
QPushButton:hover { background: %8; }
QPushButton:pressed { background: %9; }
QPushButton:focus { border: 1px solid %10; }
QPushButton:disabled { background: %11; color: %12; }
QPushButton#connect_btn[connected="true"] { background: %13; }
QProgressBar { background: %14; border: none; border-radius: 4px; max-height: 8px; min-height: 8px; }
QProgressBar::chunk { background: %7; border-radius: 4px; }
QScrollArea#port_list { background: transparent; border: none; }
QWidget#port_entries { background: transparent; }
)");
    // The first arg() call fills %1 to %9 and the second the lowest numbers left, %10 to %14, so
    // arguments must stay in the order of the numbers. %7, the accent, is filled in both places it
    // occurs.
    return sheet
        .arg(QLatin1String(t.leftPanel), QLatin1String(t.rightPanel), QLatin1String(t.infoPanel),
            name(statusFill.pick(dark)), QLatin1String(t.statusText), QLatin1String(t.warning),
            QLatin1String(t.accent), QLatin1String(t.accentHover), QLatin1String(t.accentPressed))
        .arg(QLatin1String(dark ? "#7fb2e0" : "#1f4f7a"), name(greyedButton.pick(dark)),
            QLatin1String(t.disabledButtonText), name(disconnectFill.pick(dark)),
            QLatin1String(t.mid));
}

} // namespace zelto
