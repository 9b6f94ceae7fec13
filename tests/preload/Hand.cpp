// Loaded into the real program by a test (LD_PRELOAD) as its user's hand, where no display and no mouse
// reach it: once the program has made its application object, the hand takes the steps VD_HAND names, one
// after another, each as soon as what it acts on is up and in front (no other window modal over it), and
// says each on the standard error ("hand: " and the step) as it takes it. So the test follows where the
// program is by what the hand said, never by a time, and the program itself is the one a school runs.
//
// The steps, separated by ';' (a name is an object name; "parent/name" one inside the named parent):
//   click NAME         a click of the left mouse button on the widget
//   type NAME TEXT     the text typed into the box
//   key NAME KEY       Return or Escape typed in the widget
//   menu NAME          the menu entry (an action of the main window) chosen
//   answer BUTTON      the message box in front answered by its button of that caption (its text is said
//                      first: "hand: message: " and the text on one line)
//   await PATH         waits until the file is there (the test makes it when the hand may go on); says
//                      "hand: waiting" once the steps before it are taken and have returned
//   see NAME           waits until the widget is up and in front; does nothing to it
//   destroy NAME       the X window of the named window destroyed by another client of the X server (a
//                      connection of the hand's own), as another program destroys it (xdotool
//                      windowclose); says "hand: destroyed" once the server has done it
// Once the last step is taken the hand says "hand: done", as the program's event loop ends (main() goes
// on to its end) "hand: the event loop has ended", and as exit() begins, however it was called (main()
// returned, or Qt ended the process), "hand: the process is exiting", before the destructors of what the
// program made before the hand came.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

void say(const QString& line) {
    std::fprintf(stderr, "hand: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// The widget of the name ("parent/name") that is shown, enabled and not behind a modal window; for the
// keyboard, in the active window too (a window's shortcuts, Esc among them, act only there).
QWidget* reachable(const QString& path, bool keyboard) {
    const QString name = path.section(u'/', -1);
    const QString parent = path.contains(u'/') ? path.section(u'/', 0, 0) : QString();
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> found = top->findChildren<QWidget*>(name);
        if (top->objectName() == name)
            found.prepend(top);
        for (QWidget* w : found) {
            if (!w->isVisible() || !w->isEnabled() || (modal && w->window() != modal) ||
                (keyboard && !w->isActiveWindow()))
                continue;
            if (!parent.isEmpty()) {
                QWidget* p = w->parentWidget();
                while (p && p->objectName() != parent)
                    p = p->parentWidget();
                if (!p)
                    continue;
            }
            return w;
        }
    }
    return nullptr;
}

QAction* menuEntry(const QString& name) {
    if (QApplication::activeModalWidget())
        return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            if (auto* action = top->findChild<QAction*>(name); action && action->isEnabled())
                return action;
    return nullptr;
}

// Destroys the X window as another client of the X server: Qt in the program learns of it only as another
// program's doing would tell it.
void destroyAsAnotherClient(WId window) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        say(QStringLiteral("no connection of its own to the X server"));
    } else {
        xcb_generic_error_t* error =
            xcb_request_check(other, xcb_destroy_window_checked(other, xcb_window_t(window)));
        say(error ? QStringLiteral("not destroyed") : QStringLiteral("destroyed"));
        std::free(error);
    }
    xcb_disconnect(other);
}

class Hand : public QObject {
public:
    Hand(const QStringList& steps, QObject* parent) : QObject(parent), m_steps(steps) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [] { say(QStringLiteral("the event loop has ended")); });
        next();
    }

private:
    void next() {
        QTimer::singleShot(20, this, [this] { tryStep(); });
    }

    // A step whose target is not up yet is tried again at the next look. The next look is set before the
    // step is taken: a step that opens a modal window returns only once it is closed, and the steps that
    // answer it are taken meanwhile.
    void tryStep() {
        if (m_at >= m_steps.size() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        const QString step = m_steps.at(m_at).trimmed();
        const QString verb = step.section(u' ', 0, 0);
        const QString what = step.section(u' ', 1, 1);
        const QString rest = step.section(u' ', 2);
        QPointer<QWidget> target;
        QAction* action = nullptr;
        QMessageBox* box = nullptr;
        QAbstractButton* button = nullptr;
        bool ready = false;
        if (verb == QLatin1String("await")) {
            ready = QFileInfo::exists(step.section(u' ', 1));
        } else if (verb == QLatin1String("menu")) {
            action = menuEntry(what);
            ready = action != nullptr;
        } else if (verb == QLatin1String("answer")) {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            const QString caption = step.section(u' ', 1);
            if (box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text().remove(u'&') == caption)
                        button = b;
            ready = button != nullptr;
        } else if (verb == QLatin1String("see")) {
            ready = reachable(what, false) != nullptr;
        } else if (verb == QLatin1String("destroy")) {
            target = reachable(what, false);
            ready = target && target->window()->internalWinId() != 0;
        } else {
            target = reachable(what, verb != QLatin1String("click"));
            ready = target != nullptr;
        }
        if (!ready) {
            // The steps before have been taken and what they do at once is done.
            if (verb == QLatin1String("await") && !m_waiting)
                say(QStringLiteral("waiting"));
            m_waiting = verb == QLatin1String("await");
            next();
            return;
        }
        ++m_at;
        m_waiting = false;
        next();
        if (box)
            say(QStringLiteral("message: ") + box->text().replace(u'\n', u' ').replace(u'\r', u' '));
        say(step);
        if (m_at == m_steps.size())
            say(QStringLiteral("done"));
        if (verb == QLatin1String("click"))
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        else if (verb == QLatin1String("type"))
            QTest::keyClicks(target, rest);
        else if (verb == QLatin1String("key"))
            QTest::keyClick(target, rest == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
        else if (verb == QLatin1String("destroy"))
            destroyAsAnotherClient(target->window()->internalWinId());
        else if (action)
            action->trigger();
        else if (button)
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    QStringList m_steps;
    qsizetype m_at = 0;
    bool m_waiting = false;
};

void startTheHand() {
    const QString steps = qEnvironmentVariable("VD_HAND");
    if (steps.isEmpty())
        return;
    new Hand(steps.split(u';', Qt::SkipEmptyParts), QCoreApplication::instance());
    std::atexit([] { say(QStringLiteral("the process is exiting")); });
}

}   // namespace

Q_COREAPP_STARTUP_FUNCTION(startTheHand)
