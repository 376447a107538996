#pragma once

#include "base/prompt.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace zelto {

// The yes/no box's own texts; its question comes from whoever asks.
struct YesNoBoxTexts {
    // The title of every yes/no box.
    static QString title()
    {
        return QCoreApplication::translate("YesNoBox", "ZELTO Research Tool");
    }
};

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
// event loop, so boxes open at the same time are answered independently, in
// any order. UI thread only.
class MessageBoxPrompt final : public YesNoPrompt {
public:
    explicit MessageBoxPrompt(QWidget* mainWindow);

    // `answered` gets true only for Yes; No, Escape and closing the box give
    // false. A box that goes with the main window at the program's end
    // answers nothing. The box takes the keyboard only when one of the
    // program's windows has it; otherwise it waits on top to be clicked or
    // switched to.
    void ask(const QString& message, Answered answered) override;

private:
    QPointer<QWidget> m_window;
    MainWindowInputBlock m_block;
};

// The stay-on-top attribute of the main window, switched on its native window
// in place: the window keeps its id and is neither hidden nor shown again.
// The widget's own window flags do not show the change, so the state is kept
// here. Switching it takes the keyboard from no other program. UI thread only.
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
