#pragma once
// Every message and question of the program goes through here, so that the texts, icons and buttons are
// the program's own and tests can answer questions and read what was shown.

#include "shell/screens/ScopedOverride.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace Messages {

enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

// The title of a message box that names none of its own.
inline constexpr QLatin1StringView kAppTitle{"VaviDizer"};

struct Shown {
    QString text;   // as the program wrote it ("\r" and "\r\n" stand for line breaks)
    QString title;
    Icon icon;
    Buttons buttons;
};

// Shows the message modally and returns the button chosen. Closing the box without a button counts
// as Cancel (or No where there is no Cancel), as with the first platform.
Answer show(const QString& text, Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
            const QString& title = kAppTitle);

inline void information(const QString& text, const QString& title = kAppTitle) {
    show(text, Icon::Information, Buttons::Ok, title);
}
inline void critical(const QString& text, const QString& title = kAppTitle) {
    show(text, Icon::Critical, Buttons::Ok, title);
}
inline bool askYesNo(const QString& text, Icon icon = Icon::Question, const QString& title = kAppTitle) {
    return show(text, icon, Buttons::YesNo, title) == Answer::Yes;
}

// Nesting depth of message boxes on screen now. Screens that reload when they are activated again look
// at it, so that a message box closing does not count as the user coming back to the screen.
int openCount();
// True for a short moment after a message box closed (until the event loop has settled).
bool justClosed();
// How many message boxes have been shown so far (a scripted one too): a step that must stop once the
// user was told something compares it before and after.
int shownCount();

// While a Script lives, no box is shown: every box takes the next scripted answer, in order, and is
// recorded in `shown`. The seam is strict, so that a test states every box its steps cause: a box the
// script has no answer left for (a plain message as much as a question), a scripted answer that is not
// one of the box's buttons, and any box while a transaction is open on the main connection are failures.
// Each failure is recorded in `failures` and reported at once to the failure hook (the test support's
// fails the running test); the box is then answered with its safe choice (Ok on a plain message, No or
// Cancel on a question), so that nothing is done on a guess. A Script put up inside another stands in
// for it until it ends.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void answer(Answer a) { m_answers.push_back(a); }
    void answers(std::initializer_list<Answer> list) { m_answers.insert(m_answers.end(), list); }
    // Ok, once for each plain message expected.
    void ok(int count = 1) { m_answers.insert(m_answers.end(), size_t(count), Answer::Ok); }
    // Runs before the scripted answer is taken, e.g. to look at the screen while the box is "open".
    void setOnShow(std::function<void(const Shown&)> f) { m_onShow = std::move(f); }

    QList<Shown> shown;
    QStringList failures;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }
    // Answers scripted and not taken yet.
    int pending() const { return int(m_answers.size()); }

private:
    friend Answer show(const QString&, Icon, Buttons, const QString&);
    Answer take(const Shown& box);
    void fail(const QString& what);

    std::deque<Answer> m_answers;
    std::function<void(const Shown&)> m_onShow;
    Script* m_outer;
};

// Where a Script reports a failure. The test support puts one in place that fails the running test;
// without one the failure is printed and the program stops when the Script ends.
using FailureHook = std::function<void(const QString& failure)>;
shell::ScopedOverride OverrideFailureHook(FailureHook hook);

// The text as a message box shows it: the program's "\r" and "\r\n" line breaks become "\n".
QString displayText(const QString& text);

}   // namespace Messages
