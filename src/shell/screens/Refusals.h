#pragma once
// A control that refuses to be left stops whatever asked for the leaving, the same way for every control
// of the program. The control's own check runs as it loses the keyboard (see LeftByUser) and keeps the
// keyboard, telling why (or having told it before), or tells something and lets the keyboard go. Then:
//  - a press of the mouse that took the keyboard (on a button, a list, a grid's cell, another box) goes no
//    further: the press, its drag and its release are swallowed, so nothing is clicked or chosen and no
//    button is left drawn pressed;
//  - a turn of the wheel over a control that takes the keyboard by the wheel (a date box, a list, a spin
//    box) goes no further: nothing steps, no item is chosen;
//  - an access key, or a button's action, does not go on (AskForKeyboard).
// The leaving was refused when, once the check has run, the keyboard is not where it was asked to go, or a
// message was shown on the way.

#include <Qt>

class QWidget;

namespace shell {

// Gives `to` the keyboard for a step of the user's that is no press or turn (an access key, a button's
// action): true when the step may go on, false when the control that had the keyboard refused to let it go.
bool AskForKeyboard(QWidget* to, Qt::FocusReason reason);

// Watches the presses and turns of the whole program; installed once, by the first screen or date box.
void WatchRefusals();

}   // namespace shell
