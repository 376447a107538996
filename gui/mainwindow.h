#pragma once

#include "monitor/monitoringrecord.h"

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace zelto {

class ToggleSwitch;

// The main window `root`: a left control panel (`frame_left`) with the
// Connect and Refresh buttons, the port list and the Dark Mode switch, and a
// right panel with the status label, a progress bar and the five
// questionnaire buttons.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 780;
    static constexpr int Height = 400;

    // Creates the window; layOut() then places its widgets.
    MainWindow();
    void layOut();

    QFrame* leftPanel() const { return m_frameLeft; }
    QPushButton* connectButton() const { return m_connectBtn; }
    QPushButton* refreshButton() const { return m_refreshBtn; }
    // The Dark Mode switch, on at first; the appearance follows it.
    ToggleSwitch* darkModeSwitch() const { return m_switch; }
    QLabel* statusLabel() const { return m_status; }
    // The column of port entries in the left panel; it scrolls when the
    // entries do not fit, so they never cover the switch.
    QVBoxLayout* portEntries() const { return m_portEntries; }

    // The status label's text.
    void setStatus(const QString& text);
    // The status label's text for a behaviour label, in the interface's language.
    static QString behaviourShown(Behaviour label);
    // The status label's text while no connection is on.
    static QString awaitingConnectionText();
    // The warning line while the recorder is in trouble: writing fails (the
    // readings are kept), readings were dropped, or both, as `reason` says.
    static QString troubleText(const QString& reason);
    // A warning line under the status label; the empty text hides it.
    void setWarning(const QString& text);
    QLabel* warningLine() const { return m_warning; }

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

protected:
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window inside its screen's free area as it opens.
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_frameLeft = nullptr;
    QPushButton* m_connectBtn = nullptr;
    QPushButton* m_refreshBtn = nullptr;
    QVBoxLayout* m_portEntries = nullptr;
    ToggleSwitch* m_switch = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_warning = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_questionnaireButtons[5] = {};
};

} // namespace zelto
