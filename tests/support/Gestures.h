#pragma once
// The user's input kind by kind, as the window system delivers it: for each kind of event by which input
// reaches a control (the tests' own list, InputKinds, checked complete against Qt's own kinds of event),
// the gestures that bring it, so that a test's table is taken from that list and grows with Qt's.
//
//   for (testing::Gesture g : testing::EveryGesture())   // fails the test for a kind no gesture brings
//       ... a row ...
//   testing::Deliver(testing::Gesture::Click, Qt::RightButton, control, control->rect().center());

#include <QEvent>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <Qt>

#include <memory>
#include <utility>

class QAction;
class QMainWindow;
class QTableWidget;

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
    Tap,             // a finger put down and lifted, on a touch screen
    DoubleTap,       // two taps at one place
    MovingFinger,    // a finger put down, moved a row's height and more, and lifted
    Stroke,   // a stylus put down, drawn across and lifted, the mouse's input made of what no control takes
    Pinch,    // two fingers on a touchpad, drawn apart
    Pan,      // two fingers on a touch screen drawn across together: Qt makes a pan of them for every grid
              // and list (each viewport of a scroll area asks for it), which scrolls it
    TouchpadScroll,   // two fingers drawn down a touchpad: a scroll that begins, goes on in several turns of
                      // the wheel and ends
};

// The kinds of event by which the user's input reaches a control, as Qt delivers them to a widget (the
// program's own list, shell::kUserInput, is held against this one).
QList<QEvent::Type> InputKinds();
// The names of Qt's kinds of event (every one QEvent::Type has) that are neither in InputKinds nor known
// to the tests as no input to a control: each must be one or the other, so that a kind Qt adds fails the
// tables until it is sorted.
QStringList UnsortedKinds();
// The gestures that bring an input event of that type to a control; empty for a type none brings.
QList<Gesture> GesturesOf(QEvent::Type type);
// Every gesture the kinds of InputKinds take, in their order, and the access key; an unsorted kind of
// Qt's, or a kind that no gesture brings, fails the running test.
QList<Gesture> EveryGesture();
QString GestureName(Gesture gesture);
// The rows a table makes of a gesture: one for each mouse button (left, right, middle, back, forward)
// where the gesture takes one ("right double click"), else one with no button ("the wheel").
QList<std::pair<Qt::MouseButton, QString>> ByEveryButton(Gesture gesture);

// Clicks the grid's cell at `at` (its viewport's coordinates) straight to the grid, the keyboard staying
// where it is: the grid keeps the cell as pressed, so that a release let through later clicks it again.
void ClickedBefore(QTableWidget* grid, QPoint at);

// Delivers the gesture to `control` at `at` (the control's own coordinates): the mouse, a finger, a
// stylus and a touchpad through the program's window as the window system does, the rest to the control
// under the pointer or with the keyboard. Fails the running test when another control lies over that
// point.
void Deliver(Gesture gesture, Qt::MouseButton button, QWidget* control, QPoint at);

// The keyboard lent away from the program's controls while a box holds, for as long as this lives.
class LentKeyboard {
public:
    enum class Place { MenuBar, MenuBarByAlt, AnotherWindow, AnotherProgram, Nobody };
    static QList<std::pair<Place, QString>> places();
    // The menu `menu` of the window's menu bar opened by a click on its title and closed by one Esc (the
    // menu bar keeps the keyboard), the menu bar given the keyboard by Alt pressed and let go alone,
    // another window of the program made active, no window of the program active, or the keyboard taken
    // from every control. False, with a warning, when it did not go there.
    bool lend(Place place, QMainWindow* window, QAction* menu);

private:
    std::unique_ptr<QWidget> m_other;
};

// A control that takes a finger, a stylus and a touchpad's gestures itself, as a drawing pad does, and
// the keyboard by a click: it counts what reaches it.
class InputPad : public QWidget {
public:
    explicit InputPad(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {60, 30}; }
    // "touches 1, strokes 0, pinches 0"
    QString counts() const;

protected:
    bool event(QEvent* event) override;

private:
    int m_touches = 0;
    int m_strokes = 0;
    int m_pinches = 0;
};

}   // namespace testing
