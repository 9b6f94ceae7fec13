#pragma once
// The about box: a borderless child window that plays the program's own about animation. It has no
// button, key or close box of its own: it closes only when the animation sends the command "quit" with
// the argument "quit" (its Close button), after which the main window's background is set again.

#include "shell/screens/ChildScreen.h"

namespace shell {

class Movie;

class frmAboutUs : public ChildScreen {
    Q_OBJECT

public:
    frmAboutUs();

    Movie* swfAboutUs() const { return m_movie; }

    // The animation's commands: the argument "quit" closes the box (once the command has returned);
    // any other is ignored.
    void swfAboutUs_FSCommand(const QString& command, const QString& args);

protected:
    bool event(QEvent* event) override;

private:
    Movie* m_movie;
};

}   // namespace shell
