#include "support/Gestures.h"

#include "shell/screens/Refusals.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/ScreenDriver.h"

namespace testing {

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
        return {Gesture::Wheel, Gesture::SidewaysWheel};
    case QEvent::ContextMenu:
        return {Gesture::ContextMenu, Gesture::MenuKey};
    case QEvent::Shortcut:
        return {Gesture::Shortcut};
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return {Gesture::Drop};
    default:
        return {};
    }
}

QList<Gesture> EveryGesture() {
    QList<Gesture> every;
    for (const QEvent::Type type : shell::kUserInput) {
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
        QVERIFY(
            ScreenDriver::turnWheel(control, -1, gesture == Gesture::Wheel ? Qt::Vertical : Qt::Horizontal));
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
    }
    // A button pressed by a key is clicked a moment later.
    if (gesture == Gesture::Shortcut || gesture == Gesture::AccessKey)
        QTest::qWait(250);
}

}   // namespace testing
