#pragma once

#include "base/prompt.h"

#include <QPointer>
#include <QWidget>

namespace zelto {

class UiThread;

// Keeps input away from the main window (but not from the windows that
// belong to it) while anything holds the block. UI thread only.
class MainWindowInputBlock : public QObject {
public:
    explicit MainWindowInputBlock(QWidget* mainWindow);
    // Blocks until `holder` is destroyed.
    void hold(QObject* holder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    int m_holders = 0;
};

// The yes/no box over the main window. Each box is shown without a nested
// event loop, so two boxes open at the same time are answered independently
// and each releases only its own asking thread.
class MessageBoxPrompt final : public YesNoPrompt {
public:
    // Create on the UI thread; it must outlive every ask().
    MessageBoxPrompt(UiThread& ui, QWidget* mainWindow);

    // Background threads only. True only for Yes; closing the box or the
    // program quitting give false.
    bool ask(const QString& message) override;

private:
    UiThread& m_ui;
    QPointer<QWidget> m_window; // read on the UI thread only
    MainWindowInputBlock m_block;
};

// The stay-on-top attribute of the main window, switched on its native window
// in place: the window keeps its id and is neither hidden nor shown again.
// The widget's own window flags do not show the change, so the state is kept
// here. UI thread only.
class WindowStayOnTop final : public StayOnTop {
public:
    explicit WindowStayOnTop(QWidget* mainWindow);

    void setStayOnTop(bool on) override;
    bool isOn() const { return m_on; }

private:
    QPointer<QWidget> m_window;
    bool m_on = false;
};

} // namespace zelto
