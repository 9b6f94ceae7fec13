#pragma once
// A control that refuses to be left stops whatever asked for the leaving, the same way for every control
// of the program and every kind of input. The control's own check runs as it loses the keyboard (see
// LeftByUser) and keeps the keyboard, telling why (or having told it before), or tells something and lets
// the keyboard go. The leaving was refused when, once the check has run, the keyboard is not where it was
// asked to go, or a message was shown on the way. Then the input that asked goes no further, and neither
// does the rest of its gesture, known by the gesture itself and not by the time it takes: a press of any
// mouse button with its drag, its release and the context menu it brings, while a button of it is down; a
// scroll of the wheel until its phase ends; a finger's touch with its moves and its lifting, while a
// finger is down; a stylus's stroke, while it is down; a touchpad's gesture and a gesture Qt makes of
// touches (a pan), until they end. Any later press, tap or turn (the second click of a double click, a
// second tap, however soon) is a gesture of its own and asks again. The window is made active again and
// the keyboard set where the refusal left it, so that the next input is asked for again (a closing message
// box may leave the program with no active window for a while).
//
// Qt gives the keyboard by itself for a press (the second press of a double click reaches a control as
// its double click, which gives the keyboard as a press does), for a touch on a control that takes
// touches and, over a control that takes it so, for a turn of the wheel. The other kinds of input reach a
// control without it; each is taken as the click it stands for and asks for the keyboard first: the
// context menu, an access key or another shortcut of a control, a drop, a stylus, a touchpad's gesture, a
// pan (as a turn of the wheel). A touch on a control that takes no touches reaches it as the mouse; a
// finger or a stylus that Qt hands on from such a control to one under it (a box laid over a grid's cell,
// to the grid) is input to the control under the finger all the same. A button that takes no keyboard at
// all (Qt gives the keyboard to none for its click or access key) asks a box that holds (below) the same
// way, and once let go the keyboard is back where it was, as the button's click leaves it. A grid, list or
// header that takes no keyboard by a click (Qt gives it to no control for a press on it) acts on the press
// all the same, its current cell moved, cells chosen, a column drawn wider: a press on it of any button, a
// double click, its context menu, a finger, a stylus or a drop asks the box that has the keyboard (or holds)
// as a press on a control that takes the keyboard does, and once let go the keyboard is back where it was
// before the press goes on, as the grid's own click leaves it (a box laid over one of its cells is a control
// of its own). So does a scroll of any grid of a screen that carries a box over a cell of one of its grids (a
// turn of the wheel over it, a touchpad's scroll, a press on its scroll bars, a pan), which would take the
// grid from under the box (a screen hides its boxes as its grids scroll): the scroll bar it moves asks the
// box, wherever the keyboard is lent meanwhile, and a box that lets go has the keyboard back before the
// scroll goes on. A key typed in such a box that the box leaves to its grid (it types nothing with it) and
// that moves the grid's current cell or scrolls it (Page Up or Down, an arrow, Home or End with Ctrl, a
// letter the grid searches its rows by) asks the box the same way: refused, it goes no further; let go, it
// goes on to the grid, the keyboard back in the box.
//
// A refusal is the box's own, whatever asked the leaving: Tab, Enter, a click, a key, Qt's own moves of
// the keyboard (every leaving LeftByUser lets a check run is judged once the keyboard has moved), and a
// check a step of the screen runs itself (KeepKeyboard). The rule is keyed on the box, not on where the
// keyboard is. A box that refused holds until another control of its screen (its window when it is on
// none) takes the keyboard; a box that holds what it has not read yet (HoldsWhile) holds as long as it
// says so. While one holds, the keyboard may be lent meanwhile (the menu bar, a popup, another window or
// program, or nobody): any input to another control of its screen first gives the keyboard back to it as
// from any of those places (its text, cursor and selection as they were), so that the input leaves the box
// and asks it. Input to the box itself, to the menus of the menu bar, to another screen or another program
// asks nothing. The menu bar takes the keyboard within its window (a menu closed by Esc, Alt alone), where
// another program leaves the window the control it had: while the menu bar has it, input to another control
// of a screen gives the keyboard back to the last control of that screen first, whether that one holds or
// not, as the window coming back from another program does, so that a box not asked yet is asked too.

#include <QEvent>
#include <Qt>

#include <functional>

class QWidget;

namespace shell {

// The events by which the user's input acts on a control, as Qt delivers them to a widget (a drag only
// passing over a control acts on nothing until it is dropped). Keys reach the control that has the
// keyboard; one its box leaves to the grid that carries it is asked as a scroll of that grid (above).
inline constexpr QEvent::Type kUserInput[] = {
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::Wheel,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TabletPress,
    QEvent::TabletMove,
    QEvent::TabletRelease,
    QEvent::NativeGesture,
    QEvent::Gesture,
    QEvent::ContextMenu,
    QEvent::Shortcut,
    QEvent::Drop,
};

// Gives `to` the keyboard for a step of the user's that no event of kUserInput carries (an access key
// the screen handles, a button's action): true when the step may go on, false when the control that had
// the keyboard refused to let it go.
bool AskForKeyboard(QWidget* to, Qt::FocusReason reason);

// Stops the gesture `event` (delivered to `receiver`) begins, as a refusal stops it: what follows of it (a
// press's drag and release and its context menu, while its button is down; the rest of a scroll) goes no
// further either. A second press is a gesture of its own. For a screen that does a step of its own in
// place of the input.
void StopGesture(const QWidget* receiver, const QEvent* event);

// The box holds, as one that refused does, for as long as `holds` says so while it is the last control
// of its screen that had the keyboard: a date box with a text it has not read.
void HoldsWhile(QWidget* box, std::function<bool()> holds);

// The check of leaving `control` for `to` runs in its FocusOut `event` (LeftByUser lets it): once Qt has
// moved the keyboard, the leaving is judged as above, and a box that refused holds.
void CheckingLeaving(QWidget* control, QWidget* to, const QEvent* event);

// A check refused what `box` holds and keeps the keyboard there: a check a step of the screen runs itself
// (a click on a grid that takes no keyboard, a key, Save) as well as one that runs as the box is left. The
// box holds from now on, as one whose leaving was refused. Called once the box is as the refusal leaves
// it: a text box being left loses its selection as it goes, and gets its cursor and selection back as
// they were here once the keyboard's move is over.
void KeepKeyboard(QWidget* box);

// Watches the input of the whole program; installed once, by the first screen or date box.
void WatchRefusals();

}   // namespace shell
