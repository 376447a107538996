#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>

namespace zelto {

class PromptLog;
class UiThread;

// A yes/no question to the participant. UI thread only: ask() shows the
// question and returns at once; `answered` runs later, on the UI thread,
// with true for Yes and false for No or a closed box. When the program quits
// first, `answered` never runs.
class YesNoPrompt {
public:
    using Answered = std::function<void(bool yes)>;
    virtual ~YesNoPrompt() = default;
    virtual void ask(const QString& message, Answered answered) = 0;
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
//
// With several boxes open, stay-on-top stays on until the last of them is
// answered: an answer that opens a questionnaire meanwhile opens it at once,
// and its switch-off waits for the last answer.
//
// Asking holds no thread: put() posts the question to the UI thread and
// returns, so any number of questions can wait for their answers at once.
//
// With a prompt log, every question put under a prompt code gets its row
// there: when it is answered, or, still open, at the end of the run.
class Prompter {
public:
    Prompter(UiThread& ui, YesNoPrompt& prompt, StayOnTop& window);

    // Where the questions go on record; null (the default) keeps none. Set
    // before the first question.
    void setLog(PromptLog* log) { m_log = log; }

    // Any thread. `open` runs on the UI thread after the answer `opensOn`;
    // nothing opens once the program is quitting. `logAs` names the question
    // in the prompt log; empty: it is not logged.
    void put(const QString& message, bool opensOn, std::function<void()> open,
        const QString& logAs = {});

    // Any thread. A question of `logAs` not put because its questionnaire
    // was saved today: logged as Skipped at this moment.
    void skipped(const QString& logAs);

    // UI thread, at the end of the run, after the UI thread stopped (no
    // answer counts any more): every question still open is logged as Open.
    void logOpenQuestions();

private:
    struct OpenQuestion {
        QDateTime shown;
        QString logAs;
    };

    UiThread& m_ui;
    YesNoPrompt& m_prompt;
    StayOnTop& m_window;
    PromptLog* m_log = nullptr;
    // UI thread only.
    int m_openBoxes = 0;
    bool m_switchOffDeferred = false;
    // The logged questions waiting for their answers, in the order shown.
    int m_nextQuestion = 0;
    std::map<int, OpenQuestion> m_open;
};

} // namespace zelto
