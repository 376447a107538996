#pragma once

#include <QObject>
#include <QPalette>

class QAbstractButton;
class QApplication;

namespace zelto {

// The program-wide appearance: "System" follows the operating system's light
// or dark setting, "light" and "dark" force one. The program is in "System"
// only until follow() ties it to the Dark Mode switch, which start-up does
// before the first frame. Every window follows a change at once. The look is Fusion with a blue colour theme, built from two
// palettes and one style sheet, which works on Qt 6.4 (it has no colour-scheme
// setter).
class Appearance : public QObject {
    Q_OBJECT
public:
    enum class Mode { System, Light, Dark };

    // Reads the system's preference from the platform palette, so it must be
    // created before any palette is set.
    explicit Appearance(QApplication& app);
    // For tests: the system's preference given.
    Appearance(QApplication& app, bool systemIsDark);

    void setMode(Mode mode);
    // Applies the switch's state now (on is dark, off is light) and follows
    // every later toggle.
    void follow(QAbstractButton* darkModeSwitch);
    Mode mode() const { return m_mode; }
    bool isDark() const;

    static QPalette palette(bool dark);
    // The questionnaire window's canvas behind its sections, in both appearances.
    static QColor questionnaireCanvas();
    // `base` with the colours of a break-time entry that shows a known time
    // and cannot be edited.
    static QPalette knownBreakTimePalette(QPalette base);
    static QString styleSheet(bool dark);

Q_SIGNALS:
    void changed(bool dark);

private:
    void apply();

    QApplication& m_app;
    bool m_systemIsDark;
    Mode m_mode = Mode::System;
};

} // namespace zelto
