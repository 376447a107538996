#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {
class MainWindow;
}

namespace zelto {

class ToggleSwitch;

// The main window `root`: a left control panel (`frame_left`) with the
// Connect and Refresh buttons, the port list and the Dark Mode switch, and a
// right panel with the status label, a progress bar and the five
// questionnaire buttons.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The size drawn in mainwindow.ui.
    static constexpr int Width = 780;
    static constexpr int Height = 400;

    // Creates the window; layOut() then gives it its name, title, size and
    // widgets, as drawn in mainwindow.ui.
    MainWindow();
    ~MainWindow() override;
    void layOut();

    QFrame* leftPanel() const;
    QPushButton* connectButton() const;
    QPushButton* refreshButton() const;
    // The Dark Mode switch, on at first; the appearance follows it.
    ToggleSwitch* darkModeSwitch() const;
    QLabel* statusLabel() const;
    // The column of port entries in the left panel; it scrolls when the
    // entries do not fit, so they never cover the switch.
    QVBoxLayout* portEntries() const;

    // The status label's text.
    void setStatus(const QString& text);
    // A warning line under the status label; the empty text hides it.
    void setWarning(const QString& text);
    QLabel* warningLine() const;

    // The five questionnaire buttons, top to bottom.
    QPushButton* startOfResearchButton() const { return m_questionnaireButtons[0]; }
    QPushButton* startOfWorkButton() const { return m_questionnaireButtons[1]; }
    QPushButton* breakButton() const { return m_questionnaireButtons[2]; }
    QPushButton* endOfWorkButton() const { return m_questionnaireButtons[3]; }
    QPushButton* endOfResearchButton() const { return m_questionnaireButtons[4]; }

    // Shows the Connect button as the Disconnect button (or back).
    void showConnected(bool connected);

Q_SIGNALS:
    // The participant asked to close the main window.
    void closing();
    // The status label shows a new text.
    void statusChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window inside its screen's free area as it opens.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::MainWindow> m_ui;
    QPushButton* m_questionnaireButtons[5] = {};
};

} // namespace zelto
