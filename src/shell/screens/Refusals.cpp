#include "shell/screens/Refusals.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/TextPlace.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGesture>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace shell {

namespace {

// A text box with its cursor and selection as they were.
struct KeptText {
    QPointer<QLineEdit> box;
    TextPlace place;
};

// The box has the keyboard back and the same text: its cursor and selection as they were.
void putBack(const KeptText& kept) {
    if (kept.box && kept.box->hasFocus() && kept.box->text() == kept.place.text)
        PutBack(kept.box, kept.place);
}

// Qt gives the keyboard to the control under a press or a turn of the wheel before it delivers the press
// or the turn itself: the leaving it asked for is noted as it happens, and the delivery decides.
struct AskedLeaving {
    QPointer<QWidget> to;
    int shownBefore = 0;
    // For a control that takes no keyboard by the input that asked (a button that takes none, a grid that
    // takes none by a click): where the keyboard was, where it goes back once the leaving is let go, as
    // that input leaves it.
    QPointer<QWidget> from;
    // The text box asked, as it was: its leaving takes its selection away as the keyboard goes, and a box
    // that lets go for a control that takes no keyboard has it back as it was.
    std::optional<KeptText> kept{};
};

// What the gesture is made with: a touchpad's gestures come from the window system, a pan is Qt's own of
// a touch screen's fingers.
enum class Pointer { Mouse, Finger, Stylus, Touchpad, Pan };

// The gesture whose leaving was refused: what follows of it goes with it, for as long as the gesture itself
// says it goes on (a button or a finger down, a phase of a scroll not ended).
struct RefusedGesture {
    QPointer<QWindow> window;
    Pointer pointer = Pointer::Mouse;
    bool scrolling = false;   // a turn of the wheel in a scroll that has phases, not ended yet
    bool touchpad = false;    // a touchpad's gesture, not ended yet
};

// A leaving whose check runs as the control loses the keyboard (LeftByUser let it), judged once Qt has
// moved the keyboard.
struct CheckedLeaving {
    QPointer<QWidget> from;
    QPointer<QWidget> to;
    const QEvent* event = nullptr;
    int shownBefore = 0;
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
std::vector<CheckedLeaving> gChecking;   // nested as the checks move the keyboard themselves

// A text box a refusal kept the keyboard in as it was being left, its cursor and selection as the refusal
// left them: the box's own leaving, which runs after the check, takes its selection away, so they are put
// back once the keyboard's move is over.
std::optional<KeptText> gKeptText;

// A text box that lent the keyboard, as it was then: Qt takes a box's selection away as the keyboard goes
// to the menu bar or to nobody, and gives none back as it returns.
std::optional<KeptText> gLentText;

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

// The keyboard goes back to `box` from wherever it is lent (the menu bar, another window or program,
// nobody), as it comes back from any of those places (its text, cursor and selection as they were), so that
// Qt's own move to another control leaves the box and asks it, as a move straight from the box would. An
// open popup sees the input first, and closes before anything else does.
void backTo(QWidget* box) {
    if (!box || box->hasFocus() || QApplication::activePopupWidget())
        return;
    makeActive(box->window());
    if (!box->hasFocus())
        box->setFocus(Qt::ActiveWindowFocusReason);
}

// The last control of the screen of `target` that had the keyboard, when the keyboard is lent from it to the
// menu bar of its window (a menu closed by Esc, Alt alone) and `target` is another control of that screen.
// Qt gives the keyboard back to the control a window had when the window comes back from another program,
// so that a click there then leaves that control and asks it; the menu bar takes the keyboard from it
// within the window, and a click would move the keyboard on from the menu bar without asking it.
QWidget* lentToTheMenuBar(const QWidget* target) {
    const QWidget* at = QApplication::focusWidget();
    if (!qobject_cast<const QMenuBar*>(at) || at->window() != target->window())
        return nullptr;
    const auto last = gLastIn.constFind(LeavingScope(target));
    if (last == gLastIn.cend())
        return nullptr;
    QWidget* box = last->control;
    if (!box || box == at || box == target || box->isAncestorOf(target) || !box->isVisible() ||
        !box->isEnabled())
        return nullptr;
    return box;
}

// Input on its way to `to` while the keyboard is lent elsewhere and a box holds on the screen of `to`, or
// while the keyboard is lent to the menu bar from another control of that screen.
void lendBack(const QWidget* to) {
    if (!to)
        return;
    QWidget* box = holderFor(to);
    backTo(box ? box : lentToTheMenuBar(to));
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

// Qt has moved the keyboard from `left`: a leaving of it whose check ran is over, and a box that refused
// it holds, whatever asked the leaving.
void judgeLeaving(const QWidget* left) {
    std::erase_if(gChecking, [](const CheckedLeaving& c) { return !c.from; });
    const auto last = std::find_if(gChecking.rbegin(), gChecking.rend(),
                                   [left](const CheckedLeaving& c) { return c.from == left; });
    if (!left || last == gChecking.rend())
        return;
    const CheckedLeaving leaving = *last;
    gChecking.erase(std::prev(last.base()), gChecking.end());
    if (!keyboardWent(leaving.to, leaving.shownBefore))
        holdRefused(leaving.from->window(), leaving.to);
    if (gKeptText && gKeptText->box == leaving.from)
        putBack(*std::exchange(gKeptText, std::nullopt));
}

// Gives `to` the keyboard for a step that decides for itself whether the leaving it asked was refused.
// `comesBack`: the input takes the keyboard nowhere, whatever `to` takes (a key the box left to its grid).
AskedLeaving ask(QWidget* to, Qt::FocusReason reason, bool comesBack = false) {
    // Whether `to` keeps the keyboard the input gives it: by a click one that takes it by a click, by a key
    // one that takes it at all.
    const bool keeps =
        !comesBack && (reason == Qt::MouseFocusReason ? (to->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
                                                      : to->focusPolicy() != Qt::NoFocus);
    AskedLeaving asked{to, Messages::shownCount(), keeps ? nullptr : QApplication::focusWidget()};
    if (auto* text = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        asked.kept = KeptText{text, PlaceIn(text)};
    const ScopedOverride asks(gStepAsks, true);
    to->setFocus(reason);
    return asked;
}

// The leaving asked went where it was asked to, and nothing was told on the way: the keyboard is back
// where it was when the control asked for takes none.
bool letGo(const AskedLeaving& asked) {
    const bool went = keyboardWent(asked.to, asked.shownBefore);
    // A control that takes no keyboard (a button, a scroll bar) never keeps it: a box that told something
    // and let it go there has it back too.
    if (asked.from && asked.from != asked.to && asked.to && QApplication::focusWidget() == asked.to)
        asked.from->setFocus(Qt::OtherFocusReason);
    // Let go for a control that takes no keyboard, the box has it back as it was; a refusal leaves the box
    // as its check leaves it (KeepKeyboard).
    if (went && asked.kept)
        putBack(*asked.kept);
    return went;
}

// True when the input for `target` is for the control that has the keyboard (or for none in its window).
// A box laid over a cell of a grid is a control of its own, not the grid's.
bool hasKeyboard(const QWidget* target) {
    const QWidget* at = QApplication::focusWidget();
    if (!at || at->window() != target->window())
        return true;
    const QWidget* taker = target;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(taker);
        view && view->viewport() != at && view->viewport()->isAncestorOf(at))
        return false;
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

// The control that acts on a press at `pos` on `w` although Qt gives no control of its screen the keyboard
// for it, which the watch asks in Qt's place: a button that takes no keyboard (above), or a grid, list or
// header whose own press moves its current cell, chooses cells or draws a column wider (`w` is its
// viewport). Nothing for a control that does nothing with a press (a label, the screen's background).
QWidget* actsOnAPressWithoutKeyboard(QWidget* w, QPoint pos) {
    if (actsWithoutKeyboard(w))
        return w;
    const QWidget* taker = focusTaker(w, pos, Qt::ClickFocus);
    const QWidget* scope = LeavingScope(w);
    if (taker && taker != scope && !taker->isAncestorOf(scope))
        return nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
    return view && view->viewport() == w && view->isEnabled() ? view : nullptr;
}

// The control a click at `pos` on `w` asks for: the one Qt gives the keyboard for it, or the one that acts
// on it without the keyboard.
QWidget* clickTaker(QWidget* w, QPoint pos) {
    if (QWidget* acting = actsOnAPressWithoutKeyboard(w, pos))
        return acting;
    return focusTaker(w, pos, Qt::ClickFocus);
}

// The control of the screen of `w` that has the keyboard; while the keyboard is lent away from that
// screen (the menu bar, a popup, another window or program, nobody), the last one that had it there.
QWidget* keyboardOn(const QWidget* w) {
    const QWidget* scope = LeavingScope(w);
    QWidget* at = QApplication::focusWidget();
    if (at && LeavingScope(at) == scope)
        return at;
    const auto last = gLastIn.constFind(scope);
    return last == gLastIn.cend() ? nullptr : last->control.data();
}

// The control of the screen of `view` that has the keyboard (or had it last, while the keyboard is lent)
// when it lies in a box its screen laid over a cell of one of its grids (not one a grid keeps in a cell and
// moves with it): a scroll of any grid of the screen may take that grid from under it, as a screen hides
// its boxes when one of its grids scrolls.
QWidget* carriedBox(const QAbstractItemView* view) {
    QWidget* at = keyboardOn(view);
    if (!at || !at->isVisible() || !at->isEnabled())
        return nullptr;
    for (QWidget* box = at; box && !box->isWindow(); box = box->parentWidget()) {
        QWidget* viewport = box->parentWidget();
        const auto* grid =
            viewport ? qobject_cast<const QAbstractItemView*>(viewport->parentWidget()) : nullptr;
        if (grid && grid->viewport() == viewport)
            return grid->indexWidget(grid->indexAt(box->geometry().center())) == box ? nullptr : at;
    }
    return nullptr;
}

// The grid that input delivered to `w` would scroll: `w` is the grid, its viewport or a part of it
// outside the viewport (a scroll bar); a control over one of its cells is a control of its own.
QAbstractItemView* scrolledBy(QWidget* w) {
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(p))
            return w == view || w == view->viewport() || !view->viewport()->isAncestorOf(w) ? view : nullptr;
    return nullptr;
}

// The scroll bar that input delivered to `w` moves, when it scrolls a grid of a screen that carries a box
// over a cell of one of its grids: a turn of the wheel or a pan over the grid (or over its scroll bars and
// headers), a press on a scroll bar. A bar that has nowhere to go moves nothing.
QScrollBar* scrollAsked(QWidget* w, const QEvent* event) {
    const QEvent::Type type = event->type();
    QAbstractItemView* view = scrolledBy(w);
    if (!view)
        return nullptr;
    QScrollBar* bar = nullptr;
    if (type == QEvent::Wheel) {
        const QPoint turn = static_cast<const QWheelEvent*>(event)->angleDelta();
        bar = std::abs(turn.y()) >= std::abs(turn.x()) ? view->verticalScrollBar()
                                                       : view->horizontalScrollBar();
    } else if (type == QEvent::Gesture) {
        bar = view->verticalScrollBar()->maximum() > view->verticalScrollBar()->minimum()
                  ? view->verticalScrollBar()
                  : view->horizontalScrollBar();
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
               type == QEvent::TabletPress) {
        for (QScrollBar* b : {view->verticalScrollBar(), view->horizontalScrollBar()})
            if (w == b || b->isAncestorOf(w))
                bar = b;
    }
    if (!bar || !bar->isEnabled() || bar->maximum() <= bar->minimum() || !carriedBox(view))
        return nullptr;
    return bar;
}

// The control under `pos` on `w`, with the point in its own coordinates: `w` itself, or the one of its
// children there that takes no finger or stylus itself, which Qt then hands on to `w` (a box laid over a
// grid's cell hands a finger to the grid): the finger is on that control all the same.
std::pair<QWidget*, QPoint> controlAt(QWidget* w, QPoint pos) {
    QWidget* under = w->childAt(pos);
    return under ? std::pair{under, under->mapFrom(w, pos)} : std::pair{w, pos};
}

// For an input Qt gives no keyboard for, the control the click it stands for would give it to, and how.
std::optional<std::pair<QWidget*, Qt::FocusReason>> clickStoodFor(QWidget* w, const QEvent* event) {
    QWidget* target = nullptr;
    Qt::FocusReason reason = Qt::MouseFocusReason;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Qt gives the keyboard for it by itself to a control that takes it so.
        target = actsOnAPressWithoutKeyboard(w, static_cast<const QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::ContextMenu: {
        // The Menu key's menu is the menu of the control that has the keyboard.
        const auto* menu = static_cast<const QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Mouse)
            target = clickTaker(w, menu->pos());
        break;
    }
    case QEvent::Drop:
        target = clickTaker(w, static_cast<const QDropEvent*>(event)->position().toPoint());
        break;
    case QEvent::TouchBegin:
        // A finger on a control that takes touches, the keyboard already where Qt would give it.
        if (const auto* touch = static_cast<const QTouchEvent*>(event); touch->pointCount() > 0) {
            const auto [under, at] = controlAt(w, touch->points().first().position().toPoint());
            target = clickTaker(under, at);
        }
        break;
    case QEvent::TabletPress: {
        const auto [under, at] = controlAt(w, static_cast<const QTabletEvent*>(event)->position().toPoint());
        target = clickTaker(under, at);
        break;
    }
    case QEvent::NativeGesture:
        // Handed on to the control as the window had it, in the window's coordinates.
        target = clickTaker(
            w, w->mapFromGlobal(static_cast<const QNativeGestureEvent*>(event)->globalPosition().toPoint()));
        break;
    case QEvent::Gesture: {
        // A pan scrolls as the wheel does, and asks as the wheel asks.
        const auto* gestures = static_cast<const QGestureEvent*>(event);
        const QList<QGesture*> all = gestures->gestures();
        const bool starts = std::any_of(all.begin(), all.end(),
                                        [](const QGesture* g) { return g->state() == Qt::GestureStarted; });
        if (starts)
            target = focusTaker(w,
                                all.first()->hasHotSpot() ? w->mapFromGlobal(all.first()->hotSpot().toPoint())
                                                          : w->rect().center(),
                                Qt::WheelFocus);
        break;
    }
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
    // A scroll that would take a grid from under the box over its cell is input to the bar it moves, and
    // asks that box wherever the keyboard is meanwhile.
    if (QScrollBar* bar = scrollAsked(w, event)) {
        backTo(carriedBox(scrolledBy(w)));
        return hasKeyboard(bar) ? std::nullopt : std::optional(ask(bar, Qt::MouseFocusReason));
    }
    const auto click = clickStoodFor(w, event);
    if (!click)
        return std::nullopt;
    lendBack(click->first);
    if (hasKeyboard(click->first))
        return std::nullopt;
    return ask(click->first, click->second);
}

// True when the grid acts on `key` by moving its current cell or scrolling: an arrow, Home, End, Page Up or
// Page Down (with any modifier), and what is typed, which searches its rows by their text.
bool movesGrid(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        break;
    }
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A key typed in a box laid over a cell of the grid `w`, which the box left to its grid (it types nothing
// with it), that moves the grid's current cell or scrolls it would take the grid from under the box: it
// asks the box as a scroll of the grid does. Refused, the key goes no further; let go, the keyboard is
// back in the box and the key goes on to the grid.
bool keyRefused(QWidget* w, QKeyEvent* key) {
    auto* grid = qobject_cast<QAbstractItemView*>(w);
    QWidget* box = QApplication::focusWidget();
    if (!grid || !box || !grid->viewport()->isAncestorOf(box) || carriedBox(grid) != box || !movesGrid(key))
        return false;
    const AskedLeaving asked = ask(grid, Qt::ShortcutFocusReason, true);
    if (letGo(asked))
        return false;
    holdRefused(grid->window(), grid);
    key->accept();
    return true;
}

// True when every gesture Qt delivers in `event` began before it (none is starting).
bool panGoesOn(const QGestureEvent* event) {
    const QList<QGesture*> gestures = event->gestures();
    return std::none_of(gestures.begin(), gestures.end(),
                        [](const QGesture* g) { return g->state() == Qt::GestureStarted; });
}

// The mouse's input Qt made of the touches of a refused touch gesture (a pan of fingers whose first touch
// was let through as a press).
bool madeOfTouches(const QEvent* event) {
    return (gRefused->pointer == Pointer::Finger || gRefused->pointer == Pointer::Pan) &&
           static_cast<const QMouseEvent*>(event)->source() == Qt::MouseEventSynthesizedByQt;
}

// The event is part of the gesture whose leaving was refused, as the gesture itself tells: a button, a
// finger or the stylus still down, a scroll or a touchpad's gesture not ended. A press, a tap or a turn
// that begins anew (the second press of a double click, a second tap) is a gesture of its own.
bool continuesRefused(const QEvent* event) {
    if (!gRefused)
        return false;
    const Pointer pointer = gRefused->pointer;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Another button pressed while one of the gesture is held.
        const auto* press = static_cast<const QMouseEvent*>(event);
        return pointer == Pointer::Mouse && (press->buttons() & ~press->button()) != Qt::NoButton;
    }
    case QEvent::MouseButtonDblClick:
        // A double click comes to the controls in place of its second press, which the window saw first
        // and so began a gesture of its own: one refused meanwhile (by the context menu it brought) is
        // this press's.
        return pointer == Pointer::Mouse;
    case QEvent::MouseMove:
        return (pointer == Pointer::Mouse &&
                static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton) ||
               madeOfTouches(event);
    case QEvent::MouseButtonRelease:
        return pointer == Pointer::Mouse || pointer == Pointer::Stylus || madeOfTouches(event);
    case QEvent::ContextMenu:
        // The menu a right press brings, on its press or its release.
        return pointer == Pointer::Mouse &&
               static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse;
    case QEvent::Wheel: {
        const Qt::ScrollPhase phase = static_cast<const QWheelEvent*>(event)->phase();
        return gRefused->scrolling &&
               (phase == Qt::ScrollUpdate || phase == Qt::ScrollMomentum || phase == Qt::ScrollEnd);
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return pointer == Pointer::Finger || pointer == Pointer::Pan;
    case QEvent::TabletPress: {
        const auto* tablet = static_cast<const QTabletEvent*>(event);
        return pointer == Pointer::Stylus && (tablet->buttons() & ~tablet->button()) != Qt::NoButton;
    }
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return pointer == Pointer::Stylus;
    case QEvent::NativeGesture:
        return gRefused->touchpad &&
               static_cast<const QNativeGestureEvent*>(event)->gestureType() != Qt::BeginNativeGesture;
    case QEvent::Gesture:
        // A pan Qt makes of a refused finger's touches goes with them.
        return pointer == Pointer::Finger ||
               (pointer == Pointer::Pan && panGoesOn(static_cast<const QGestureEvent*>(event)));
    default:
        return false;
    }
}

// What the refused gesture is after `event` of it: a scroll or a touchpad's gesture that ended goes no
// further.
void gestureWent(const QEvent* event) {
    if (event->type() == QEvent::Wheel && static_cast<const QWheelEvent*>(event)->phase() == Qt::ScrollEnd)
        gRefused->scrolling = false;
    if (event->type() == QEvent::NativeGesture &&
        static_cast<const QNativeGestureEvent*>(event)->gestureType() == Qt::EndNativeGesture)
        gRefused->touchpad = false;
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
    case QEvent::Wheel: {
        const Qt::ScrollPhase phase = static_cast<const QWheelEvent*>(event)->phase();
        gesture.scrolling = phase != Qt::NoScrollPhase && phase != Qt::ScrollEnd;
        break;
    }
    case QEvent::TouchBegin:
        gesture.pointer = Pointer::Finger;
        break;
    case QEvent::TabletPress:
        gesture.pointer = Pointer::Stylus;
        break;
    case QEvent::NativeGesture:
        gesture.pointer = Pointer::Touchpad;
        gesture.touchpad =
            static_cast<const QNativeGestureEvent*>(event)->gestureType() != Qt::EndNativeGesture;
        break;
    case QEvent::Gesture:
        gesture.pointer = Pointer::Pan;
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

// A box that lends the keyboard (to the menu bar, to nobody, to another screen or window) keeps its text,
// cursor and selection for its return; leaving it for another control of its screen lends nothing. A popup
// and another window take the keyboard without taking the selection.
void noteLent(QWidget* box, const QFocusEvent* event) {
    auto* text = qobject_cast<QLineEdit*>(box);
    const Qt::FocusReason reason = event->reason();
    if (!text || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* to = QApplication::focusWidget();
    if (!to || qobject_cast<const QMenuBar*>(to) || LeavingScope(to) != LeavingScope(box))
        gLentText = KeptText{text, PlaceIn(text)};
}

// The keyboard comes back to a box that lent it: as it was, unless it comes by a way into the box (Tab,
// Shift+Tab, a click, an access key), which sets the cursor and selection its own way.
void backFromLending(const QWidget* box, const QFocusEvent* event) {
    if (!gLentText || gLentText->box != box)
        return;
    const KeptText kept = *std::exchange(gLentText, std::nullopt);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason &&
        reason != Qt::ShortcutFocusReason && kept.box->text() == kept.place.text)
        PutBack(kept.box, kept.place);
}

class RefusalWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            noteKeyboardIn(static_cast<QWidget*>(watched), false);
            backFromLending(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        }
        if (event->type() == QEvent::FocusOut && watched->isWidgetType())
            noteLent(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        // While a message box is up, its own presses and keys are the user answering it.
        if (Messages::openCount() > 0)
            return false;
        if (!watched->isWidgetType())
            return fromWindowSystem(watched, event);
        switch (event->type()) {
        case QEvent::FocusOut:
            // Only a press, a touch or a turn gives the keyboard so, besides AskForKeyboard's own steps.
            if (!gStepAsks && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                gAskedLeaving = AskedLeaving{QApplication::focusWidget(), Messages::shownCount(), nullptr};
            return false;
        case QEvent::KeyPress:
            gAskedLeaving.reset();
            gRefused.reset();
            return keyRefused(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        if (!isUserInput(event->type()))
            return false;
        if (continuesRefused(event)) {
            gestureWent(event);
            return swallowed(event);
        }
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
        if (gRefused && gRefused->window == window && continuesRefused(event)) {
            // The end of a refused scroll goes on to the control Qt holds the scroll for, so that Qt lets
            // that control go (else the next turn of the wheel anywhere would go to it); it is stopped there.
            if (type == QEvent::Wheel && static_cast<const QWheelEvent*>(event)->phase() == Qt::ScrollEnd)
                return false;
            gestureWent(event);
            return swallowed(event);
        }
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

void CheckingLeaving(QWidget* control, QWidget* to, const QEvent* event) {
    // Several filters of the control may let the same leaving's checks run: it is judged from the first.
    const bool known = std::any_of(gChecking.begin(), gChecking.end(), [&](const CheckedLeaving& c) {
        return c.event == event && c.from == control;
    });
    if (known)
        return;
    std::erase_if(gChecking, [control](const CheckedLeaving& c) { return !c.from || c.from == control; });
    gChecking.push_back({control, to, event, Messages::shownCount()});
}

void KeepKeyboard(QWidget* box) {
    gKeptText.reset();
    if (auto* text = qobject_cast<QLineEdit*>(box); text && !gChecking.empty())
        gKeptText = KeptText{text, PlaceIn(text)};
    if (!box->hasFocus())
        box->setFocus(Qt::OtherFocusReason);
    noteKeyboardIn(box, true);
    // A check that runs as the box is left has its window made active once the keyboard has moved; one
    // the screen runs itself, after its message box, now.
    if (gChecking.empty())
        holdKeyboard(box->window());
}

void HoldsWhile(QWidget* box, std::function<bool()> holds) {
    gHoldsWhile.insert(box, std::move(holds));
    QObject::connect(box, &QObject::destroyed, [box] { gHoldsWhile.remove(box); });
}

void WatchRefusals() {
    static RefusalWatch* watch = nullptr;
    if (!watch && qApp) {
        watch = new RefusalWatch(qApp);
        qApp->installEventFilter(watch);
        // Qt tells the keyboard's move once the control left has seen it go, its check run.
        QObject::connect(qApp, &QApplication::focusChanged, watch,
                         [](QWidget* old, QWidget*) { judgeLeaving(old); });
    }
}

}   // namespace shell
