#pragma once

#include <QString>

#include <functional>

namespace zelto {

class UiThread;

// A yes/no question to the participant, asked from a background thread, which
// waits for the answer. Anything other than Yes (the box closed, the program
// quitting) counts as No.
class YesNoPrompt {
public:
    virtual ~YesNoPrompt() = default;
    virtual bool ask(const QString& message) = 0;
};

// The stay-on-top attribute of the main window.
class StayOnTop {
public:
    virtual ~StayOnTop() = default;
    virtual void setStayOnTop(bool on) = 0; // UI thread only
};

// The one flow of the break prompt and the daily reminders: the main window is
// kept on top, the question is put, and when the answer is the one that opens
// a questionnaire, stay-on-top is switched off and then the questionnaire
// opens. After the other answer the main window stays on top.
class Prompter {
public:
    Prompter(UiThread& ui, YesNoPrompt& prompt, StayOnTop& window);

    // Call from a background thread. `open` runs on the UI thread; this
    // returns once it has run. Returns the answer (No when quitting).
    bool put(const QString& message, bool opensOn, const std::function<void()>& open);

private:
    UiThread& m_ui;
    YesNoPrompt& m_prompt;
    StayOnTop& m_window;
};

// The title of every yes/no box.
inline const QString promptTitle = QStringLiteral("ZELTO Research Tool");

} // namespace zelto
