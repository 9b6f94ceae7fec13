#include "shell/screens/Refusals.h"

#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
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
};

// The gesture whose leaving was refused: what follows of it goes with it.
struct RefusedGesture {
    QPointer<QWindow> window;
    Qt::MouseButton button = Qt::NoButton;   // the button whose press began it
    QPointF at;                              // where that press was, on the screen
    quint64 time = 0;                        // and when, as the window system counts
    bool scrolling = false;                  // a turn of the wheel that began a scroll
};

std::optional<AskedLeaving> gAskedLeaving;
std::optional<RefusedGesture> gRefused;
bool gStepAsks = false;   // AskForKeyboard decides for itself

bool isUserInput(QEvent::Type type) {
    return std::find(std::begin(kUserInput), std::end(kUserInput), type) != std::end(kUserInput);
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
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
    if (QWidget* at = window->focusWidget(); at && !at->hasFocus())
        at->setFocus(Qt::OtherFocusReason);
}

bool askFor(QWidget* to, Qt::FocusReason reason) {
    const QPointer<QWidget> target(to);
    const int shown = Messages::shownCount();
    {
        const ScopedOverride asks(gStepAsks, true);
        to->setFocus(reason);
    }
    return keyboardWent(target, shown);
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

// The control a click at `pos` on `w` gives the keyboard to, chosen as Qt chooses it for a press.
QWidget* clickTarget(QWidget* w, QPoint pos) {
    for (QWidget* c = w; c; c = c->parentWidget()) {
        const QWidget* taker = c;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if (c->isEnabled() && c->rect().contains(pos) && (c->focusPolicy() & Qt::ClickFocus) &&
            (taker->focusPolicy() & Qt::ClickFocus))
            return c;
        if (c->isWindow())
            break;
        pos = c->mapToParent(pos);
    }
    return nullptr;
}

// For an input Qt gives no keyboard for, the control the click it stands for would give it to, and how.
std::optional<std::pair<QWidget*, Qt::FocusReason>> clickStoodFor(QWidget* w, const QEvent* event) {
    QWidget* target = nullptr;
    Qt::FocusReason reason = Qt::MouseFocusReason;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        // The Menu key's menu is the menu of the control that has the keyboard.
        const auto* menu = static_cast<const QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Mouse)
            target = clickTarget(w, menu->pos());
        break;
    }
    case QEvent::Drop:
        target = clickTarget(w, static_cast<const QDropEvent*>(event)->position().toPoint());
        break;
    case QEvent::Shortcut:
        reason = Qt::ShortcutFocusReason;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            target = label->buddy();
        else if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            target = w;
        break;
    default:
        break;
    }
    if (!target)
        return std::nullopt;
    return std::pair{target, reason};
}

// The input delivered to `w` begins a gesture of its own and is the one that asked for a leaving that was
// refused: true when it was.
bool refusedFor(QWidget* w, const QEvent* event) {
    if (gAskedLeaving) {
        const AskedLeaving asked = *std::exchange(gAskedLeaving, std::nullopt);
        return asked.to && asked.to->window() == w->window() && !keyboardWent(asked.to, asked.shownBefore);
    }
    const auto click = clickStoodFor(w, event);
    return click && !hasKeyboard(click->first) && !askFor(click->first, click->second);
}

bool secondClick(const QMouseEvent* press) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return press->button() == gRefused->button &&
           press->timestamp() - gRefused->time <= quint64(hints->mouseDoubleClickInterval()) &&
           (press->globalPosition() - gRefused->at).manhattanLength() <= hints->mouseDoubleClickDistance();
}

// The event is part of the gesture whose leaving was refused.
bool continuesRefused(const QEvent* event) {
    if (!gRefused)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Another button pressed while one is held, or the second click of a double click.
        const auto* press = static_cast<const QMouseEvent*>(event);
        return (press->buttons() & ~press->button()) != Qt::NoButton || secondClick(press);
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
    default:
        return false;
    }
}

// What follows of the gesture `event` begins goes with it once its leaving is refused.
RefusedGesture gestureOf(const QEvent* event, const QWidget* w) {
    RefusedGesture gesture;
    gesture.window = w->window()->windowHandle();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* press = static_cast<const QMouseEvent*>(event);
        gesture.button = press->button();
        gesture.at = press->globalPosition();
        gesture.time = press->timestamp();
    } else if (event->type() == QEvent::Wheel) {
        gesture.scrolling = static_cast<const QWheelEvent*>(event)->phase() == Qt::ScrollBegin;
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
    event->accept();
    return true;
}

class RefusalWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // While a message box is up, its own presses and keys are the user answering it.
        if (Messages::openCount() > 0)
            return false;
        if (!watched->isWidgetType())
            return fromWindowSystem(watched, event);
        switch (event->type()) {
        case QEvent::FocusOut:
            // Only a press or a turn gives the keyboard so, besides AskForKeyboard's own steps.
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
        // A release, a drag, a drag passing over: the rest of a gesture that was let through.
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::DragEnter ||
            type == QEvent::DragMove)
            return false;
        gRefused.reset();
        auto* w = static_cast<QWidget*>(watched);
        if (!refusedFor(w, event))
            return false;
        gRefused = gestureOf(event, w);
        holdKeyboard(w->window());
        return swallowed(event);
    }

private:
    // The window system's own events, before Qt hands them to a control (and gives the keyboard for
    // them): the second click of a refused double click, or a scroll going on, is stopped here, so that
    // Qt does not ask for the keyboard again. Anything else begins a gesture of its own.
    static bool fromWindowSystem(QObject* watched, QEvent* event) {
        auto* window = qobject_cast<QWindow*>(watched);
        const QEvent::Type type = event->type();
        if (!window || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
                        type != QEvent::Wheel && type != QEvent::KeyPress && type != QEvent::DragEnter))
            return false;
        if (gRefused && gRefused->window == window && type != QEvent::KeyPress && type != QEvent::DragEnter &&
            continuesRefused(event))
            return swallowed(event);
        gAskedLeaving.reset();
        gRefused.reset();
        return false;
    }
};

}   // namespace

bool AskForKeyboard(QWidget* to, Qt::FocusReason reason) {
    const QPointer<QWidget> window(to->window());
    if (askFor(to, reason))
        return true;
    holdKeyboard(window);
    return false;
}

void StopGesture(const QWidget* receiver, const QEvent* event) { gRefused = gestureOf(event, receiver); }

void WatchRefusals() {
    static RefusalWatch* watch = nullptr;
    if (!watch && qApp) {
        watch = new RefusalWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

}   // namespace shell
