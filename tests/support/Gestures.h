#pragma once
// The user's input kind by kind, as the window system delivers it: for each kind of event by which input
// reaches a control (shell::kUserInput), the gestures that bring it, so that a test's table is taken
// from that list and grows with it.
//
//   for (QEvent::Type type : shell::kUserInput)
//       for (testing::Gesture g : testing::GesturesOf(type))   // empty: a kind no gesture brings yet
//           ... a row ...
//   testing::Deliver(testing::Gesture::Click, Qt::RightButton, control, control->rect().center());

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QString>
#include <Qt>

#include <utility>

class QTableWidget;
class QWidget;

namespace testing {

enum class Gesture {
    Click,           // a press and its release, at the program's window
    DoubleClick,     // two clicks at one place, in the double-click time
    Drag,            // a press, the few pixels a real click moves and a few more, the release
    Wheel,           // a notch of the wheel over the control
    SidewaysWheel,   // a notch sideways
    ContextMenu,     // the context menu alone, as a platform that opens it on the release sends it
    MenuKey,         // the Menu key, to the control that has the keyboard
    Shortcut,        // Alt+7, a shortcut of Qt's own (a button "&7")
    Drop,            // a text dragged over the control and dropped
    AccessKey,       // Alt+S, an access key the screen turns into a click
};

// The gestures that bring an input event of that type to a control; empty for a type none brings.
QList<Gesture> GesturesOf(QEvent::Type type);
// Every gesture the kinds of shell::kUserInput take, in their order, and the access key; a kind that no
// gesture brings fails the running test.
QList<Gesture> EveryGesture();
QString GestureName(Gesture gesture);
// The rows a table makes of a gesture: one for each mouse button (left, right, middle, back, forward)
// where the gesture takes one ("right double click"), else one with no button ("the wheel").
QList<std::pair<Qt::MouseButton, QString>> ByEveryButton(Gesture gesture);

// Clicks the grid's cell at `at` (its viewport's coordinates) straight to the grid, the keyboard staying
// where it is: the grid keeps the cell as pressed, so that a release let through later clicks it again.
void ClickedBefore(QTableWidget* grid, QPoint at);

// Delivers the gesture to `control` at `at` (the control's own coordinates): the mouse through the
// program's window as the window system does, the rest to the control under the pointer or with the
// keyboard. Fails the running test when another control lies over that point.
void Deliver(Gesture gesture, Qt::MouseButton button, QWidget* control, QPoint at);

}   // namespace testing
