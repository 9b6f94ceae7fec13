#pragma once
// What the program's small modal dialogs (the unlock pair, the utilities' password) share: they sit in
// the middle of the screen, and Enter moves from box to box but presses a button that has the focus.

class QDialog;
class QKeyEvent;
class QWidget;

namespace shell {

void CentreOnScreen(QWidget* window);

// The width a dialog needs so that the window manager's title bar shows its whole title beside the
// bar's own buttons.
int TitleFittingWidth(const QWidget* window);

// For a dialog's keyPressEvent: true when the key was Enter and has been dealt with.
bool EnterMovesOrPresses(QDialog* dialog, QKeyEvent* event);

}   // namespace shell
