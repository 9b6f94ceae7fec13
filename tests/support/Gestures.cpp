#include "support/Gestures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTableWidget>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <iterator>

#include "support/ScreenDriver.h"

namespace testing {

namespace {

// Every other kind of event Qt has, each with why it is no input by which the user acts on a control.
const char* const kNoInput[] = {
    // The range of event numbers.
    "None",
    "User",
    "MaxUser",
    // The keyboard's own: keys and what an input method types reach the control that has the keyboard
    // (the box itself), which a key leaves only by moving the keyboard (Tab, Enter), a leaving of its own,
    // or by moving the grid that carries the box, which the program asks as a scroll of that grid. The
    // control that has the keyboard is asked first whether a key is its own; the key or its Shortcut
    // follows.
    "KeyPress",
    "KeyRelease",
    "InputMethod",
    "InputMethodQuery",
    "ShortcutOverride",
    "RequestSoftwareInputPanel",
    "CloseSoftwareInputPanel",
    "KeyboardLayoutChange",
    "GrabKeyboard",
    "UngrabKeyboard",
    // The keyboard moving, which the refusal watches as it happens.
    "FocusIn",
    "FocusOut",
    "FocusAboutToChange",
    // The mouse passing over a control, no button down: it acts on nothing.
    "Enter",
    "Leave",
    "HoverEnter",
    "HoverLeave",
    "HoverMove",
    // Help shown for where the mouse rests or for what was asked.
    "ToolTip",
    "WhatsThis",
    "StatusTip",
    "QueryWhatsThis",
    "WhatsThisClicked",
    "EnterWhatsThisMode",
    "LeaveWhatsThisMode",
    "HelpRequest",
    "ToolTipChange",
    // A control's own setting changed.
    "MouseTrackingChange",
    "TabletTrackingChange",
    "AcceptDropsChange",
    "EnabledChange",
    "FontChange",
    "PaletteChange",
    "StyleChange",
    "Style",
    "LayoutDirectionChange",
    "LocaleChange",
    "LanguageChange",
    "ReadOnlyChange",
    "ModifiedChange",
    "IconTextChange",
    "WindowTitleChange",
    "WindowIconChange",
    "CursorChange",
    "ContentsRectChange",
    "DynamicPropertyChange",
    "ToolBarChange",
    "ActionChanged",
    "ActionAdded",
    "ActionRemoved",
    // The application's settings changed.
    "ApplicationWindowIconChange",
    "ApplicationFontChange",
    "ApplicationLayoutDirectionChange",
    "ApplicationPaletteChange",
    "ThemeChange",
    "OrientationChange",
    // A window or control made, shown, laid out, painted, moved or taken away by the program or the
    // window system.
    "Paint",
    "Move",
    "Resize",
    "Create",
    "Destroy",
    "Show",
    "Hide",
    "Close",
    "ShowToParent",
    "HideToParent",
    "ParentChange",
    "ParentAboutToChange",
    "ChildAdded",
    "ChildPolished",
    "ChildRemoved",
    "ShowWindowRequest",
    "PolishRequest",
    "Polish",
    "LayoutRequest",
    "UpdateRequest",
    "UpdateLater",
    "ZOrderChange",
    "Expose",
    "WinIdChange",
    "PlatformSurface",
    "WindowStateChange",
    "WindowChangeInternal",
    "ScreenChangeInternal",
    "WindowAboutToChangeInternal",
    "MacSizeChange",
    "MacGLWindowChange",
    "StyleAnimationUpdate",
    "EmbeddingControl",
    "ActivateControl",
    "DeactivateControl",
    "PlatformPanel",
    // Windows and the application made active or not, blocked by a dialog or let go: the keyboard lent,
    // which the refusal watches through the keyboard's moves.
    "WindowActivate",
    "WindowDeactivate",
    "ActivationChange",
    "WindowBlocked",
    "WindowUnblocked",
    "ApplicationActivate",
    "ApplicationActivated",
    "ApplicationDeactivate",
    "ApplicationDeactivated",
    "ApplicationStateChange",
    // The window's frame, which the window system draws.
    "NonClientAreaMouseMove",
    "NonClientAreaMouseButtonPress",
    "NonClientAreaMouseButtonRelease",
    "NonClientAreaMouseButtonDblClick",
    // A control taking the mouse for itself, or letting it go.
    "GrabMouse",
    "UngrabMouse",
    // A graphics scene's items (the program has none), from the input that reached the scene's view.
    "GraphicsSceneMouseMove",
    "GraphicsSceneMousePress",
    "GraphicsSceneMouseRelease",
    "GraphicsSceneMouseDoubleClick",
    "GraphicsSceneContextMenu",
    "GraphicsSceneHoverEnter",
    "GraphicsSceneHoverMove",
    "GraphicsSceneHoverLeave",
    "GraphicsSceneHelp",
    "GraphicsSceneDragEnter",
    "GraphicsSceneDragMove",
    "GraphicsSceneDragLeave",
    "GraphicsSceneDrop",
    "GraphicsSceneWheel",
    "GraphicsSceneLeave",
    "GraphicsSceneResize",
    "GraphicsSceneMove",
    // Qt Quick's pointer events, never sent to a widget.
    "Pointer",
    // A stylus coming near the tablet or going away: told the application, not a control.
    "TabletEnterProximity",
    "TabletLeaveProximity",
    // A window's own icon dragged from its title.
    "IconDrag",
    // A drag coming over a control, passing over it and gone past: it acts on nothing until it is
    // dropped (a Drop); the answer to the program's own drag.
    "DragEnter",
    "DragMove",
    "DragLeave",
    "DragResponse",
    // The window system taking back a touch it gave.
    "TouchCancel",
    // Qt's gesture manager asks the controls under a gesture first which of them takes it; the Gesture
    // follows to the one that does.
    "GestureOverride",
    // Kinetic scrolling of QScroller, for the controls that ask for it (no control of the program does).
    "ScrollPrepare",
    "Scroll",
    // The program's own work: timers, calls across threads, sockets, deletions, state machines, network
    // replies, files handed over by the system, speech, the clipboard, the end.
    "Timer",
    "ZeroTimerEvent",
    "MetaCall",
    "ThreadChange",
    "SockAct",
    "SockClose",
    "WinEventAct",
    "DeferredDelete",
    "FutureCallOut",
    "StateMachineSignal",
    "StateMachineWrapped",
    "NetworkReplyUpdated",
    "FileOpen",
    "Speech",
    "Clipboard",
    "Quit",
    "OkRequest",
};

QPointingDevice* touchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

QPointingDevice* stylus() {
    static auto* device = new QPointingDevice(
        QStringLiteral("stylus"), 4001, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2, QString(),
        QPointingDeviceUniqueId(), qApp);
    return device;
}

QPointingDevice* touchpad() {
    static auto* device =
        new QPointingDevice(QStringLiteral("touchpad"), 4002, QInputDevice::DeviceType::TouchPad,
                            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 5, 1,
                            QString(), QPointingDeviceUniqueId(), qApp);
    return device;
}

// The stylus at `at` on the window; true when a control took it.
bool stylusEvent(QWindow* window, QEvent::Type type, QPoint at, Qt::MouseButton button,
                 Qt::MouseButtons buttons) {
    QTabletEvent event(type, stylus(), at, window->mapToGlobal(at), buttons ? 0.5 : 0.0, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, buttons);
    event.setAccepted(false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    return event.isAccepted();
}

void touchpadEvent(QWindow* window, Qt::NativeGestureType type, QPoint at, qreal value) {
    QNativeGestureEvent event(type, touchpad(), 2, at, at, window->mapToGlobal(at), value, QPointF(), 7);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
}

// A turn of the wheel in a scroll of phases, as a touchpad sends it, at `at` on the window.
void scrollTurn(QWindow* window, QPoint at, Qt::ScrollPhase phase, int angle) {
    QWheelEvent turn(at, window->mapToGlobal(at), QPoint(0, angle / 4), QPoint(0, angle), Qt::NoButton,
                     Qt::NoModifier, phase, false, Qt::MouseEventNotSynthesized, touchpad());
    QSpontaneKeyEvent::setSpontaneous(&turn);
    qApp->notify(window, &turn);
}

void tap(QWindow* window, QPoint at) {
    QTest::touchEvent(window, touchScreen()).press(0, at, window);
    QTest::touchEvent(window, touchScreen()).release(0, at, window);
}

}   // namespace

QList<QEvent::Type> InputKinds() {
    return {QEvent::MouseButtonPress,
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
            QEvent::Drop};
}

QStringList UnsortedKinds() {
    const QList<QEvent::Type> kinds = InputKinds();
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    QStringList unsorted;
    for (int k = 0; k < types.keyCount(); ++k) {
        const QLatin1String name(types.key(k));
        const bool noInput = std::any_of(std::begin(kNoInput), std::end(kNoInput),
                                         [name](const char* none) { return name == QLatin1String(none); });
        if (!kinds.contains(QEvent::Type(types.value(k))) && !noInput)
            unsorted << name;
    }
    return unsorted;
}

QList<Gesture> GesturesOf(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return {Gesture::Click};
    case QEvent::MouseButtonDblClick:
        return {Gesture::DoubleClick};
    case QEvent::MouseMove:
        return {Gesture::Drag};
    case QEvent::Wheel:
        return {Gesture::Wheel, Gesture::SidewaysWheel, Gesture::TouchpadScroll};
    case QEvent::ContextMenu:
        return {Gesture::ContextMenu, Gesture::MenuKey};
    case QEvent::Shortcut:
        return {Gesture::Shortcut};
    case QEvent::Drop:
        return {Gesture::Drop};
    case QEvent::TouchBegin:
        return {Gesture::Tap, Gesture::DoubleTap};
    case QEvent::TouchUpdate:
        return {Gesture::MovingFinger};
    case QEvent::TouchEnd:
        return {Gesture::Tap};
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return {Gesture::Stroke};
    case QEvent::NativeGesture:
        return {Gesture::Pinch};
    case QEvent::Gesture:
        return {Gesture::Pan};
    default:
        return {};
    }
}

QList<Gesture> EveryGesture() {
    const QStringList unsorted = UnsortedKinds();
    if (!unsorted.isEmpty())
        QTest::qFail(
            qPrintable(QStringLiteral("kinds of event of Qt's neither taken as input nor known as none: ") +
                       unsorted.join(QStringLiteral(", "))),
            __FILE__, __LINE__);
    QList<Gesture> every;
    for (const QEvent::Type type : InputKinds()) {
        const QList<Gesture> of = GesturesOf(type);
        if (of.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("no gesture brings input event %1").arg(int(type))),
                         __FILE__, __LINE__);
        for (const Gesture g : of)
            if (!every.contains(g))
                every << g;
    }
    every << Gesture::AccessKey;
    return every;
}

QString GestureName(Gesture gesture) {
    switch (gesture) {
    case Gesture::Click:
        return QStringLiteral("click");
    case Gesture::DoubleClick:
        return QStringLiteral("double click");
    case Gesture::Drag:
        return QStringLiteral("drag");
    case Gesture::Wheel:
        return QStringLiteral("the wheel");
    case Gesture::SidewaysWheel:
        return QStringLiteral("the wheel sideways");
    case Gesture::ContextMenu:
        return QStringLiteral("a context menu alone");
    case Gesture::MenuKey:
        return QStringLiteral("the Menu key");
    case Gesture::Shortcut:
        return QStringLiteral("Alt+7, a button's shortcut");
    case Gesture::Drop:
        return QStringLiteral("a text dropped");
    case Gesture::AccessKey:
        return QStringLiteral("Alt+S, Save's access key");
    case Gesture::Tap:
        return QStringLiteral("a tap");
    case Gesture::DoubleTap:
        return QStringLiteral("a double tap");
    case Gesture::MovingFinger:
        return QStringLiteral("a moving finger");
    case Gesture::Stroke:
        return QStringLiteral("a stylus's stroke");
    case Gesture::Pinch:
        return QStringLiteral("a pinch on the touchpad");
    case Gesture::Pan:
        return QStringLiteral("two fingers drawn across");
    case Gesture::TouchpadScroll:
        return QStringLiteral("two fingers drawn down a touchpad");
    }
    return {};
}

QList<std::pair<Qt::MouseButton, QString>> ByEveryButton(Gesture gesture) {
    if (gesture != Gesture::Click && gesture != Gesture::DoubleClick && gesture != Gesture::Drag)
        return {{Qt::NoButton, GestureName(gesture)}};
    const std::pair<Qt::MouseButton, const char*> buttons[] = {{Qt::LeftButton, "left"},
                                                               {Qt::RightButton, "right"},
                                                               {Qt::MiddleButton, "middle"},
                                                               {Qt::BackButton, "back"},
                                                               {Qt::ForwardButton, "forward"}};
    QList<std::pair<Qt::MouseButton, QString>> rows;
    for (const auto& [button, name] : buttons)
        rows.append({button, QLatin1String(name) + QLatin1Char(' ') + GestureName(gesture)});
    return rows;
}

void ClickedBefore(QTableWidget* grid, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &click);
    }
}

void Deliver(Gesture gesture, Qt::MouseButton button, QWidget* control, QPoint at) {
    QWindow* window = control->window()->windowHandle();
    const QPoint inWindow = control->mapTo(control->window(), at);
    const QWidget* under = control->window()->childAt(inWindow);
    const bool aimed = gesture == Gesture::MenuKey || gesture == Gesture::AccessKey ||
                       gesture == Gesture::Shortcut || under == control || control->isAncestorOf(under);
    QVERIFY2(aimed, qPrintable(QStringLiteral("another control lies over %1").arg(control->objectName())));
    // Where a finger or a stylus goes on to: a little, then past the row below.
    const QPoint on[] = {inWindow + QPoint(3, 1), inWindow + QPoint(6, 25)};
    switch (gesture) {
    case Gesture::Click:
        QTest::mousePress(window, button, {}, inWindow);
        QTest::mouseRelease(window, button, {}, inWindow);
        break;
    case Gesture::DoubleClick:
        QTest::mouseDClick(window, button, {}, inWindow);
        break;
    case Gesture::Drag:
        QTest::mousePress(window, button, {}, inWindow);
        QTest::mouseMove(window, inWindow + QPoint(2, 1));
        QTest::mouseMove(window, inWindow + QPoint(6, 3));
        QTest::mouseRelease(window, button, {}, inWindow + QPoint(6, 3));
        break;
    case Gesture::Wheel:
    case Gesture::SidewaysWheel:
        QVERIFY(ScreenDriver::turnWheel(control, at, -1,
                                        gesture == Gesture::Wheel ? Qt::Vertical : Qt::Horizontal));
        break;
    case Gesture::ContextMenu: {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
        QSpontaneKeyEvent::setSpontaneous(&menu);
        qApp->notify(control, &menu);
        break;
    }
    case Gesture::MenuKey:
        QTest::keyClick(control, Qt::Key_Menu);
        break;
    case Gesture::Shortcut:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7, Qt::AltModifier);
        break;
    case Gesture::AccessKey:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        break;
    case Gesture::Drop: {
        QMimeData dragged;
        dragged.setText(QStringLiteral("01/01/2001"));
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &drop);
        break;
    }
    case Gesture::Tap:
        tap(window, inWindow);
        break;
    case Gesture::DoubleTap:
        tap(window, inWindow);
        tap(window, inWindow);
        break;
    case Gesture::MovingFinger:
        QTest::touchEvent(window, touchScreen()).press(0, inWindow, window);
        for (const QPoint p : on)
            QTest::touchEvent(window, touchScreen()).move(0, p, window);
        QTest::touchEvent(window, touchScreen()).release(0, on[1], window);
        break;
    case Gesture::Stroke:
        // What no control takes of the stylus the window system makes the mouse's input of, as X11 does.
        if (!stylusEvent(window, QEvent::TabletPress, inWindow, Qt::LeftButton, Qt::LeftButton))
            QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
        for (const QPoint p : on)
            if (!stylusEvent(window, QEvent::TabletMove, p, Qt::NoButton, Qt::LeftButton))
                QTest::mouseMove(window, p);
        if (!stylusEvent(window, QEvent::TabletRelease, on[1], Qt::LeftButton, Qt::NoButton))
            QTest::mouseRelease(window, Qt::LeftButton, {}, on[1]);
        break;
    case Gesture::Pan: {
        // Drawn up, as a finger scrolls a list down, a row's height at a time and more.
        const QPoint second = inWindow + QPoint(20, 0);
        QTest::touchEvent(window, touchScreen()).press(0, inWindow, window).press(1, second, window);
        for (int step = 1; step <= 4; ++step)
            QTest::touchEvent(window, touchScreen())
                .move(0, inWindow - QPoint(0, 12 * step), window)
                .move(1, second - QPoint(0, 12 * step), window);
        QTest::touchEvent(window, touchScreen())
            .release(0, inWindow - QPoint(0, 48), window)
            .release(1, second - QPoint(0, 48), window);
        break;
    }
    case Gesture::TouchpadScroll:
        // Drawn down, as the wheel turned towards the user: the list or grid goes down its rows.
        scrollTurn(window, inWindow, Qt::ScrollBegin, 0);
        for (int turn = 0; turn < 4; ++turn)
            scrollTurn(window, inWindow, Qt::ScrollUpdate, -60);
        scrollTurn(window, inWindow, Qt::ScrollEnd, 0);
        break;
    case Gesture::Pinch:
        touchpadEvent(window, Qt::BeginNativeGesture, inWindow, 0);
        touchpadEvent(window, Qt::ZoomNativeGesture, inWindow, 0.25);
        touchpadEvent(window, Qt::EndNativeGesture, inWindow, 0);
        break;
    }
    // A button pressed by a key is clicked a moment later.
    if (gesture == Gesture::Shortcut || gesture == Gesture::AccessKey)
        QTest::qWait(250);
}

QList<std::pair<LentKeyboard::Place, QString>> LentKeyboard::places() {
    return {{Place::MenuBar, QStringLiteral("the menu bar")},
            {Place::MenuBarByAlt, QStringLiteral("the menu bar by Alt alone")},
            {Place::AnotherWindow, QStringLiteral("another window")},
            {Place::AnotherProgram, QStringLiteral("another program")},
            {Place::Nobody, QStringLiteral("nobody")}};
}

bool LentKeyboard::lend(Place place, QMainWindow* window, QAction* menu) {
    switch (place) {
    case Place::MenuBar: {
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          bar->mapTo(window, bar->actionGeometry(menu).center()));
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || popup != menu->menu()) {
            qWarning() << "the menu" << menu->objectName() << "did not open";
            return false;
        }
        QTest::keyClick(popup, Qt::Key_Escape);
        if (QApplication::activePopupWidget() || QApplication::focusWidget() != bar) {
            qWarning() << "the menu bar does not have the keyboard:" << QApplication::focusWidget();
            return false;
        }
        return true;
    }
    case Place::MenuBarByAlt: {
        QMenuBar* bar = window->menuBar();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Alt);
        if (QApplication::focusWidget() != bar) {
            qWarning() << "Alt alone did not give the menu bar the keyboard:" << QApplication::focusWidget();
            return false;
        }
        return true;
    }
    case Place::AnotherWindow:
        m_other = std::make_unique<QWidget>();
        m_other->setObjectName(QStringLiteral("another window"));
        m_other->resize(200, 100);
        m_other->show();
        m_other->activateWindow();
        if (!QTest::qWaitForWindowActive(m_other.get()) || QApplication::activeWindow() != m_other.get()) {
            qWarning() << "another window did not become active";
            return false;
        }
        return true;
    case Place::AnotherProgram:
        QApplication::setActiveWindow(nullptr);
        break;
    case Place::Nobody:
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        break;
    }
    if (QApplication::focusWidget()) {
        qWarning() << "the keyboard is still in" << QApplication::focusWidget();
        return false;
    }
    return true;
}

InputPad::InputPad(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

QString InputPad::counts() const {
    return QStringLiteral("touches %1, strokes %2, pinches %3").arg(m_touches).arg(m_strokes).arg(m_pinches);
}

bool InputPad::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        ++m_touches;
        break;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        ++m_strokes;
        break;
    case QEvent::NativeGesture:
        ++m_pinches;
        break;
    default:
        return QWidget::event(event);
    }
    event->accept();
    return true;
}

}   // namespace testing
