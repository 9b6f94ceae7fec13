#include "shell/screens/Refusals.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace shell {

namespace {

// Qt gives the keyboard to the control under a press or a turn of the wheel before it delivers the press
// or the turn itself: the leaving it asked for is noted as it happens, and the delivery decides.
struct AskedLeaving {
    QPointer<QWidget> to;
    int shownBefore = 0;
    // For a control that takes no keyboard: where the keyboard was, where it goes back once the leaving
    // is let go, as a click on that control leaves it.
    QPointer<QWidget> from;
};

// What the gesture is made with.
enum class Pointer { Mouse, Finger, Stylus, Touchpad };

// The gesture whose leaving was refused: what follows of it goes with it.
struct RefusedGesture {
    QPointer<QWindow> window;
    Pointer pointer = Pointer::Mouse;
    Qt::MouseButton button = Qt::NoButton;   // the button whose press began it (a finger's is the left)
    QPointF at;                              // where that press was, on the screen
    quint64 time = 0;                        // and when, as the window system counts
    bool scrolling = false;                  // a turn of the wheel that began a scroll
};

// The last control of a screen (of a window on none) that had the keyboard, and whether a refusal left
// the keyboard in it: the box that holds there, when it refused or holds what it has not read.
struct LastIn {
    QPointer<QWidget> control;
    bool refused = false;
};

std::optional<AskedLeaving> gAskedLeaving;
std::optional<RefusedGesture> gRefused;
bool gStepAsks = false;   // AskForKeyboard decides for itself
QHash<const QWidget*, LastIn> gLastIn;
QHash<const QWidget*, std::function<bool()>> gHoldsWhile;

bool isUserInput(QEvent::Type type) {
    return std::find(std::begin(kUserInput), std::end(kUserInput), type) != std::end(kUserInput);
}

void noteKeyboardIn(QWidget* control, bool refused) {
    gLastIn.removeIf([](QHash<const QWidget*, LastIn>::iterator it) { return !it->control; });
    LastIn& last = gLastIn[LeavingScope(control)];
    if (refused || last.control != control)
        last = LastIn{control, refused};
}

// The box that holds on the screen of `target`, when `target` is another control of that screen.
QWidget* holderFor(const QWidget* target) {
    const auto last = gLastIn.constFind(LeavingScope(target));
    if (last == gLastIn.cend())
        return nullptr;
    QWidget* box = last->control;
    if (!box || box == target || box->isAncestorOf(target) || !box->isVisible() || !box->isEnabled())
        return nullptr;
    const auto holds = gHoldsWhile.constFind(box);
    return last->refused || (holds != gHoldsWhile.cend() && (*holds)()) ? box : nullptr;
}

// The window active at once, rather than when the window system next gives the activation.
void makeActive(QWidget* window) {
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
}

// Input on its way to `to` while the keyboard is lent elsewhere (the menu bar, another window or program,
// nobody) and a box holds on the screen of `to`: the keyboard goes back to the box first, as it comes back
// from any of those places (its text, cursor and selection as they were), so that Qt's own move to `to`
// leaves the box and asks it, as a move straight from the box would. An open popup sees the input first,
// and closes before anything else does.
void lendBack(const QWidget* to) {
    if (!to || QApplication::activePopupWidget())
        return;
    QWidget* box = holderFor(to);
    if (!box || box->hasFocus())
        return;
    makeActive(box->window());
    if (!box->hasFocus())
        box->setFocus(Qt::ActiveWindowFocusReason);
}

// The keyboard went where it was asked to, and nothing was told on the way.
bool keyboardWent(const QWidget* to, int shownBefore) {
    if (!to || Messages::shownCount() != shownBefore)
        return false;
    const QWidget* at = to->window()->focusWidget();
    return at && (at == to || to->isAncestorOf(at));
}

// A refusal's message box closing may leave the program with no active window for a while (the window
// system gives the activation back when it likes); Qt then hands the keyboard to whatever the next press
// lands on without the control that had it ever losing it. So the window is made active at once, with
// the keyboard where the refusal left it.
void holdKeyboard(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    makeActive(window);
    if (QWidget* at = window->focusWidget(); at && !at->hasFocus())
        at->setFocus(Qt::OtherFocusReason);
}

// The leaving asked for `to` was refused: the keyboard is held where the refusal left it, and that box
// holds from now on (unless it let the keyboard go after all).
void holdRefused(QWidget* window, const QWidget* to) {
    holdKeyboard(window);
    if (!window)
        return;
    QWidget* kept = window->focusWidget();
    if (kept && kept != to && !(to && to->isAncestorOf(kept)))
        noteKeyboardIn(kept, true);
}

// Gives `to` the keyboard for a step that decides for itself whether the leaving it asked was refused.
AskedLeaving ask(QWidget* to, Qt::FocusReason reason) {
    const AskedLeaving asked{to, Messages::shownCount(),
                             to->focusPolicy() == Qt::NoFocus ? QApplication::focusWidget() : nullptr};
    const ScopedOverride asks(gStepAsks, true);
    to->setFocus(reason);
    return asked;
}

// The leaving asked went where it was asked to, and nothing was told on the way: the keyboard is back
// where it was when the control asked for takes none.
bool letGo(const AskedLeaving& asked) {
    if (!keyboardWent(asked.to, asked.shownBefore))
        return false;
    if (asked.from && asked.from != asked.to)
        asked.from->setFocus(Qt::OtherFocusReason);
    return true;
}

// True when the input for `target` is for the control that has the keyboard (or for none in its window).
bool hasKeyboard(const QWidget* target) {
    const QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != target->window())
        return true;
    const QWidget* taker = target;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    return at == taker || target->isAncestorOf(at) || taker->isAncestorOf(at);
}

// The control an input at `pos` on `w` gives the keyboard to, chosen as Qt chooses it: one that takes it
// so (`policy`), itself or through the control it hands the keyboard on to.
QWidget* focusTaker(QWidget* w, QPoint pos, Qt::FocusPolicy policy) {
    for (QWidget* c = w; c; c = c->parentWidget()) {
        const QWidget* taker = c;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if (c->isEnabled() && c->rect().contains(pos) && (c->focusPolicy() & policy) == policy &&
            (taker->focusPolicy() & policy) == policy)
            return c;
        if (c->isWindow())
            break;
        pos = c->mapToParent(pos);
    }
    return nullptr;
}

// A button that acts on a click or its access key and never takes the keyboard for it: Qt asks no box
// for it, which the watch asks in its place while one holds there.
bool actsWithoutKeyboard(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) && w->isEnabled() && w->focusPolicy() == Qt::NoFocus &&
           holderFor(w);
}

// For an input Qt gives no keyboard for, the control the click it stands for would give it to, and how.
std::optional<std::pair<QWidget*, Qt::FocusReason>> clickStoodFor(QWidget* w, const QEvent* event) {
    QWidget* target = nullptr;
    Qt::FocusReason reason = Qt::MouseFocusReason;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (actsWithoutKeyboard(w))
            target = w;
        break;
    case QEvent::ContextMenu: {
        // The Menu key's menu is the menu of the control that has the keyboard.
        const auto* menu = static_cast<const QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Mouse)
            target = focusTaker(w, menu->pos(), Qt::ClickFocus);
        break;
    }
    case QEvent::Drop:
        target = focusTaker(w, static_cast<const QDropEvent*>(event)->position().toPoint(), Qt::ClickFocus);
        break;
    case QEvent::TouchBegin:
        // A finger on a control that takes touches, the keyboard already where Qt would give it.
        if (const auto* touch = static_cast<const QTouchEvent*>(event); touch->pointCount() > 0)
            target = focusTaker(w, touch->points().first().position().toPoint(), Qt::ClickFocus);
        break;
    case QEvent::TabletPress:
        target = focusTaker(w, static_cast<const QTabletEvent*>(event)->position().toPoint(), Qt::ClickFocus);
        break;
    case QEvent::NativeGesture:
        // Handed on to the control as the window had it, in the window's coordinates.
        target = focusTaker(
            w, w->mapFromGlobal(static_cast<const QNativeGestureEvent*>(event)->globalPosition().toPoint()),
            Qt::ClickFocus);
        break;
    case QEvent::Shortcut:
        reason = Qt::ShortcutFocusReason;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            target = label->buddy();
        else if ((w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) || actsWithoutKeyboard(w))
            target = w;
        break;
    default:
        break;
    }
    if (!target)
        return std::nullopt;
    return std::pair{target, reason};
}

// The leaving the input delivered to `w` asked for, once asked; nullopt when it asked for none.
std::optional<AskedLeaving> leavingAskedBy(QWidget* w, const QEvent* event) {
    if (gAskedLeaving) {
        const AskedLeaving asked = *std::exchange(gAskedLeaving, std::nullopt);
        if (!asked.to || asked.to->window() != w->window())
            return std::nullopt;
        // A press on a control that takes no keyboard gives it to the frame around the screen, which hands
        // it back to the control that had it: no control of the screen asked for it.
        const QWidget* scope = LeavingScope(w);
        if (asked.to != scope && !asked.to->isAncestorOf(scope))
            return asked;
    }
    const auto click = clickStoodFor(w, event);
    if (!click)
        return std::nullopt;
    lendBack(click->first);
    if (hasKeyboard(click->first))
        return std::nullopt;
    return ask(click->first, click->second);
}

// The press at `at` (on the screen, at `time`) is the second of a double click, or a double tap, on the
// press whose leaving was refused.
bool secondPress(Qt::MouseButton button, QPointF at, quint64 time, int distance) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return button == gRefused->button &&
           time - gRefused->time <= quint64(hints->mouseDoubleClickInterval()) &&
           (at - gRefused->at).manhattanLength() <= distance;
}

bool secondTap(const QTouchEvent* touch) {
    return touch->pointCount() > 0 &&
           secondPress(Qt::LeftButton, touch->points().first().globalPosition(), touch->timestamp(),
                       QGuiApplication::styleHints()->touchDoubleTapDistance());
}

// The event is part of the gesture whose leaving was refused.
bool continuesRefused(const QEvent* event) {
    if (!gRefused)
        return false;
    const int clickDistance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Another button pressed while one is held, or the second click of a double click.
        const auto* press = static_cast<const QMouseEvent*>(event);
        return (press->buttons() & ~press->button()) != Qt::NoButton ||
               secondPress(press->button(), press->globalPosition(), press->timestamp(), clickDistance);
    }
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == gRefused->button;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::ContextMenu:
        return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::Wheel: {
        const Qt::ScrollPhase phase = static_cast<const QWheelEvent*>(event)->phase();
        return gRefused->scrolling &&
               (phase == Qt::ScrollUpdate || phase == Qt::ScrollMomentum || phase == Qt::ScrollEnd);
    }
    case QEvent::TouchBegin:
        return secondTap(static_cast<const QTouchEvent*>(event));
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return gRefused->pointer == Pointer::Finger;
    case QEvent::TabletPress: {
        const auto* tablet = static_cast<const QTabletEvent*>(event);
        return gRefused->pointer == Pointer::Stylus &&
               secondPress(tablet->button(), tablet->globalPosition(), tablet->timestamp(), clickDistance);
    }
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return gRefused->pointer == Pointer::Stylus;
    case QEvent::NativeGesture:
        return gRefused->pointer == Pointer::Touchpad &&
               static_cast<const QNativeGestureEvent*>(event)->gestureType() != Qt::BeginNativeGesture;
    default:
        return false;
    }
}

// The rest of a gesture, let through when the gesture was: a release, a drag, a finger moved or lifted, a
// stylus moved or lifted.
bool followsOn(QEvent::Type type) {
    return type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::TouchUpdate ||
           type == QEvent::TouchEnd || type == QEvent::TabletMove || type == QEvent::TabletRelease;
}

// What follows of the gesture `event` begins goes with it once its leaving is refused.
RefusedGesture gestureOf(const QEvent* event, const QWidget* w) {
    RefusedGesture gesture;
    gesture.window = w->window()->windowHandle();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        gesture.button = press->button();
        gesture.at = press->globalPosition();
        gesture.time = press->timestamp();
        break;
    }
    case QEvent::Wheel:
        gesture.scrolling = static_cast<const QWheelEvent*>(event)->phase() == Qt::ScrollBegin;
        break;
    case QEvent::TouchBegin: {
        const auto* touch = static_cast<const QTouchEvent*>(event);
        gesture.pointer = Pointer::Finger;
        gesture.button = Qt::LeftButton;
        if (touch->pointCount() > 0)
            gesture.at = touch->points().first().globalPosition();
        gesture.time = touch->timestamp();
        break;
    }
    case QEvent::TabletPress: {
        const auto* tablet = static_cast<const QTabletEvent*>(event);
        gesture.pointer = Pointer::Stylus;
        gesture.button = tablet->button();
        gesture.at = tablet->globalPosition();
        gesture.time = tablet->timestamp();
        break;
    }
    case QEvent::NativeGesture:
        gesture.pointer = Pointer::Touchpad;
        break;
    default:
        break;
    }
    return gesture;
}

bool swallowed(QEvent* event) {
    if (event->type() == QEvent::Drop) {
        // A drop the target never took: nothing leaves the source either.
        static_cast<QDropEvent*>(event)->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return true;
    }
    // Taken, so that Qt makes no mouse's input of a finger's or a stylus's.
    event->accept();
    return true;
}

// The program's top-level widget shown in `window`.
QWidget* widgetOf(const QWindow* window) {
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto top = std::find_if(tops.begin(), tops.end(),
                                  [window](const QWidget* w) { return w->windowHandle() == window; });
    return top == tops.end() ? nullptr : *top;
}

// The control Qt is about to give the keyboard to for the window system's `event` (a press, a finger's
// touch, a turn of the wheel) on `window`, as it chooses it.
QWidget* keyboardTakerOf(const QWindow* window, const QEvent* event) {
    QWidget* top = widgetOf(window);
    if (!top)
        return nullptr;
    QPointF at;
    Qt::FocusPolicy policy = Qt::ClickFocus;
    if (event->type() == QEvent::Wheel) {
        at = static_cast<const QWheelEvent*>(event)->position();
        policy = Qt::WheelFocus;
    } else if (event->type() == QEvent::TouchBegin) {
        const auto* touch = static_cast<const QTouchEvent*>(event);
        if (touch->pointCount() == 0)
            return nullptr;
        at = touch->points().first().position();
    } else {
        at = static_cast<const QMouseEvent*>(event)->position();
    }
    QWidget* under = top->childAt(at.toPoint());
    if (!under)
        under = top;
    return focusTaker(under, under->mapFrom(top, at.toPoint()), policy);
}

class RefusalWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            noteKeyboardIn(static_cast<QWidget*>(watched), false);
        // While a message box is up, its own presses and keys are the user answering it.
        if (Messages::openCount() > 0)
            return false;
        if (!watched->isWidgetType())
            return fromWindowSystem(watched, event);
        switch (event->type()) {
        case QEvent::FocusOut:
            // Only a press, a touch or a turn gives the keyboard so, besides AskForKeyboard's own steps.
            if (!gStepAsks && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                gAskedLeaving = AskedLeaving{QApplication::focusWidget(), Messages::shownCount()};
            return false;
        case QEvent::KeyPress:
            gAskedLeaving.reset();
            gRefused.reset();
            return false;
        default:
            break;
        }
        if (!isUserInput(event->type()))
            return false;
        if (continuesRefused(event))
            return swallowed(event);
        if (followsOn(event->type()))
            return false;
        gRefused.reset();
        auto* w = static_cast<QWidget*>(watched);
        const std::optional<AskedLeaving> asked = leavingAskedBy(w, event);
        if (!asked || letGo(*asked))
            return false;
        gRefused = gestureOf(event, w);
        holdRefused(w->window(), asked->to);
        return swallowed(event);
    }

private:
    // The window system's own events, before Qt hands them to a control (and gives the keyboard for
    // them): the second click of a refused double click, a second tap, a scroll or a touch going on, is
    // stopped here, so that Qt does not ask for the keyboard again nor make a mouse's input of a finger's.
    // Anything else begins a gesture of its own, and gets the keyboard back to a box that holds first.
    static bool fromWindowSystem(QObject* watched, QEvent* event) {
        auto* window = qobject_cast<QWindow*>(watched);
        const QEvent::Type type = event->type();
        if (!window)
            return false;
        if (type == QEvent::KeyPress || type == QEvent::DragEnter) {
            gAskedLeaving.reset();
            gRefused.reset();
            return false;
        }
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::Wheel && type != QEvent::TouchBegin && type != QEvent::TouchUpdate &&
             type != QEvent::TouchEnd) ||
            !isUserInput(type))
            return false;
        if (gRefused && gRefused->window == window && continuesRefused(event))
            return swallowed(event);
        if (followsOn(type))
            return false;
        gAskedLeaving.reset();
        gRefused.reset();
        lendBack(keyboardTakerOf(window, event));
        return false;
    }
};

}   // namespace

bool AskForKeyboard(QWidget* to, Qt::FocusReason reason) {
    const QPointer<QWidget> window(to->window());
    lendBack(to);
    const AskedLeaving asked = ask(to, reason);
    if (letGo(asked))
        return true;
    holdRefused(window, asked.to);
    return false;
}

void StopGesture(const QWidget* receiver, const QEvent* event) { gRefused = gestureOf(event, receiver); }

void HoldsWhile(QWidget* box, std::function<bool()> holds) {
    gHoldsWhile.insert(box, std::move(holds));
    QObject::connect(box, &QObject::destroyed, [box] { gHoldsWhile.remove(box); });
}

void WatchRefusals() {
    static RefusalWatch* watch = nullptr;
    if (!watch && qApp) {
        watch = new RefusalWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

}   // namespace shell
