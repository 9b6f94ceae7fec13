#pragma once
// Every message and question of the program goes through here, so that the texts, icons and buttons are
// the program's own and tests can answer questions and read what was shown.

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
inline const QString kAppTitle = QStringLiteral("VaviDizer");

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

// While a Script lives, no box is shown: each question takes the next scripted answer (Yes/Ok when the
// script runs dry) and every message is recorded. Scripts do not nest.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void answer(Answer a) { m_answers.push_back(a); }
    void answers(std::initializer_list<Answer> list) { m_answers.insert(m_answers.end(), list); }
    // Runs before the scripted answer is taken, e.g. to look at the screen while the box is "open".
    void setOnShow(std::function<void(const Shown&)> f) { m_onShow = std::move(f); }

    QList<Shown> shown;
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.back().text; }
    void clear() { shown.clear(); }

private:
    friend Answer show(const QString&, Icon, Buttons, const QString&);
    std::deque<Answer> m_answers;
    std::function<void(const Shown&)> m_onShow;
};

// The text as a message box shows it: the program's "\r" and "\r\n" line breaks become "\n".
QString displayText(const QString& text);

}   // namespace Messages
