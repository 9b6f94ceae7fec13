#include "shell/screens/Refusals.h"

#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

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

std::optional<AskedLeaving> gAskedLeaving;
bool gStepAsks = false;             // AskForKeyboard decides for itself
bool gRefusedPressHeld = false;     // a refused press: its drag and its release go with it
bool gRefusedScrollGoing = false;   // a refused turn that began a scroll: the rest of the scroll goes too

// The keyboard went where it was asked to, and nothing was told on the way.
bool keyboardWent(const QWidget* to, int shownBefore) {
    if (!to || Messages::shownCount() != shownBefore)
        return false;
    const QWidget* at = to->window()->focusWidget();
    return at && (at == to || to->isAncestorOf(at));
}

// The press or the turn delivered to `receiver` is the one whose leaving was noted: true when it was refused.
bool refusedFor(const QWidget* receiver) {
    const std::optional<AskedLeaving> asked = std::exchange(gAskedLeaving, std::nullopt);
    return asked && asked->to && asked->to->window() == receiver->window() &&
           !keyboardWent(asked->to, asked->shownBefore);
}

bool swallowed(QEvent* event) {
    event->accept();
    return true;
}

class RefusalWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // While a message box is up, its own presses and keys are the user answering it.
        if (Messages::openCount() > 0)
            return false;
        if (!watched->isWidgetType()) {
            // A new press, turn or key from the window system: no leaving noted before waits for it.
            if (qobject_cast<QWindow*>(watched) &&
                (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                 type == QEvent::Wheel || type == QEvent::KeyPress))
                gAskedLeaving.reset();
            return false;
        }
        auto* w = static_cast<QWidget*>(watched);
        switch (type) {
        case QEvent::FocusOut:
            // Only a press or a turn gives the keyboard so, besides AskForKeyboard's own steps.
            if (!gStepAsks && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                gAskedLeaving = AskedLeaving{QApplication::focusWidget(), Messages::shownCount()};
            return false;
        case QEvent::KeyPress:
            gAskedLeaving.reset();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click's second press comes as a press and then as a double click.
            if (type == QEvent::MouseButtonDblClick && gRefusedPressHeld)
                return swallowed(event);
            gRefusedPressHeld = refusedFor(w);
            return gRefusedPressHeld && swallowed(event);
        case QEvent::MouseMove:
            return gRefusedPressHeld && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton &&
                   swallowed(event);
        case QEvent::MouseButtonRelease:
            if (!gRefusedPressHeld)
                return false;
            gRefusedPressHeld = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
            return swallowed(event);
        case QEvent::Wheel: {
            const Qt::ScrollPhase phase = static_cast<QWheelEvent*>(event)->phase();
            if (gRefusedScrollGoing &&
                (phase == Qt::ScrollUpdate || phase == Qt::ScrollMomentum || phase == Qt::ScrollEnd)) {
                gRefusedScrollGoing = phase != Qt::ScrollEnd;
                return swallowed(event);
            }
            gRefusedScrollGoing = false;
            if (!refusedFor(w))
                return false;
            gRefusedScrollGoing = phase == Qt::ScrollBegin;
            return swallowed(event);
        }
        default:
            return false;
        }
    }
};

}   // namespace

bool AskForKeyboard(QWidget* to, Qt::FocusReason reason) {
    const QPointer<QWidget> target(to);
    const int shown = Messages::shownCount();
    {
        const ScopedOverride asks(gStepAsks, true);
        to->setFocus(reason);
    }
    return keyboardWent(target, shown);
}

void WatchRefusals() {
    static RefusalWatch* watch = nullptr;
    if (!watch && qApp) {
        watch = new RefusalWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

}   // namespace shell
