/*
 * Drives a program screen as a user would, for the tests: keys go to whatever control QApplication
 * reports as focused, and mouse clicks and wheel turns go to real widgets at real points. A list
 * that chooses its entry by what is typed gets the rest of the text as one key event, so the
 * machine's timing cannot split its search. choose() keeps one timer per list in m_typedInto and
 * waits out Qt's keyboard-search interval before it types into the same list again. Real message
 * boxes are found by timers that poll the active modal widget: AnswerNextMessageBox answers one
 * box, and RealBoxes answers every box until it is destroyed.
 */
#include "support/ScreenDriver.h"

#include "shell/screens/ChildScreen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

namespace testing {

// Waits for the window to become active, so that key() and keys() reach this screen. A failed wait
// only warns and the test goes on; a null screen skips the wait.
ScreenDriver::ScreenDriver(const QString& formName) : m_screen(modVaviDizer::ShowForm(formName)) {
    if (m_screen && !QTest::qWaitForWindowActive(m_screen->window()))
        qWarning() << "the window of" << formName << "did not become active";
}

// unloadScreen lets the screen run its own closing first. Because m_screen is a QPointer, a screen
// that deleted itself while unloading leaves data() null, and the delete then does nothing.
ScreenDriver::~ScreenDriver() {
    if (m_screen)
        m_screen->unloadScreen();
    delete m_screen.data();
}

QPushButton* ScreenDriver::button(const QString& name) const { return child<QPushButton>(name); }

QLineEdit* ScreenDriver::box(const QString& name) const { return child<QLineEdit>(name); }

void ScreenDriver::click(const QString& buttonName) const {
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
}

void ScreenDriver::type(QLineEdit* box, const QString& text) const {
    // Emptied first, so that the text replaces what the box held instead of being added to it.
    box->clear();
    QTest::keyClicks(box, text);
}

void ScreenDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    // With no focus there is nothing for the key to reach, so the key is reported and dropped.
    QWidget* target = focused();
    if (!target) {
        qWarning() << "no control has the focus for" << key;
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

void ScreenDriver::keys(const QString& text) const {
    // The focus is looked up again for each character, since one key may move the focus and the
    // rest then goes to the new control. Once a list that searches by typing has the focus, all of
    // the remaining text goes to it in one event and the loop ends.
    for (qsizetype k = 0; k < text.size(); ++k) {
        QWidget* target = focused();
        if (!target)
            return;
        if (SearchesByTyping(target)) {
            TypeAtOnce(target, text.mid(k));
            return;
        }
        QTest::keyClicks(target, text.mid(k, 1));
    }
}

bool SearchesByTyping(const QWidget* control) {
    // An editable combo box takes text through its line edit, so only a non-editable one searches
    // by typing.
    const auto* list = qobject_cast<const QComboBox*>(control);
    return list && !list->isEditable();
}

void TypeAtOnce(QWidget* control, const QString& word) {
    if (word.isEmpty())
        return;
    // The key code comes from the first character, upper-cased because asciiToKey maps letters to
    // Qt::Key_A and onward; the event's text carries the whole word, which is what the list
    // searches for. For example, "Ker" is sent as Key_K with the text "Ker".
    const Qt::Key key =
        word.at(0).isLetterOrNumber() ? QTest::asciiToKey(word.at(0).toUpper().toLatin1()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, control, key, word, Qt::NoModifier);
}

QWidget* ScreenDriver::focused() const { return QApplication::focusWidget(); }

QString ScreenDriver::focusedName() const { return focused() ? focused()->objectName() : QString(); }

QStringList ScreenDriver::tabRing() const {
    // Controls are told apart only by object name: a later control with the same name as the first
    // ends the ring there. The limit of 40 keeps a ring that never comes back from running on.
    QStringList met{focusedName()};
    for (int k = 0; k < 40; ++k) {
        key(Qt::Key_Tab);
        if (focusedName() == met.front())
            break;
        met << focusedName();
    }
    return met;
}

bool ScreenDriver::choose(const QString& box, const QString& entry, const QString& typed) {
    if (focusedName() != box) {
        qWarning() << "the focus is on" << focusedName() << "not on" << box;
        return false;
    }
    // Typing into the same list again within the keyboard-search interval would continue the last
    // search instead of starting a new one.
    if (m_typedInto.contains(box)) {
        // For example, with an interval of 400 ms and the last typing 100 ms ago, the wait is 400
        // + 50 - 100 = 350 ms. The 50 ms is a margin beyond the interval.
        const qint64 wait = QApplication::keyboardInputInterval() + 50 - m_typedInto[box].elapsed();
        if (wait > 0)
            QTest::qWait(int(wait));
    }
    // Only a null `typed` falls back to the entry; an empty but non-null one types nothing.
    keys(typed.isNull() ? entry : typed);
    m_typedInto[box].start();
    // The result is judged by what the list shows after the typing, not by whether an item was
    // found.
    const QString shown = child<QComboBox>(box)->currentText();
    if (shown != entry) {
        qWarning() << box << "shows" << shown << "not" << entry;
        return false;
    }
    return true;
}

QString ScreenDriver::enabledMarks(std::initializer_list<std::pair<const char*, char>> controls) const {
    QString marks;
    for (const auto& [name, letter] : controls) {
        const QWidget* w = child(QLatin1String(name));
        // A control that is missing, and so already warned about by child(), also counts as "-".
        marks += w && w->isEnabled() ? QLatin1Char(letter) : QLatin1Char('-');
    }
    return marks;
}

void ScreenDriver::pickEntry(QComboBox* box, const QString& text) {
    // findText matches the whole text exactly. On no match, QVERIFY2 fails the test and returns
    // from this function.
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which is the signal a user's choice emits, so
    // it is emitted here.
    emit box->activated(index);
}

QStringList ScreenDriver::column(const QAbstractItemView* grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

QStringList ScreenDriver::items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

void ScreenDriver::clickCell(QAbstractItemView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    // The click goes to the viewport, because an item view takes its mouse events there; the point
    // is the middle of the cell as it is drawn now.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

bool ScreenDriver::turnWheel(QWidget* control, int notches, Qt::Orientation orientation) {
    return turnWheel(control, control->rect().center(), notches, orientation);
}

bool ScreenDriver::turnWheel(QWidget* control, QPoint at, int notches, Qt::Orientation orientation) {
    QWidget* window = control->window();
    // The widget really under that point is looked up, because delivery by position would reach
    // it, not necessarily the control.
    const QPoint inWindow = control->mapTo(window, at);
    QWidget* under = window->childAt(inWindow);
    if (!under)
        under = window;
    if (under != control && !control->isAncestorOf(under)) {
        qWarning() << "the wheel over" << control << "would turn over" << under;
        return false;
    }
    // One notch is 120 units (15 degrees in eighths of a degree), and positive values turn up or
    // left.
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
    // To the window, spontaneous, as from the window system: Qt hands it to the control under the pointer,
    // and only such a turn gives the control the keyboard.
    QObject* receiver = window->windowHandle();
    QPoint position = inWindow;
    // A window that has no native handle yet cannot route the event, so it goes straight to the
    // widget under the point, in that widget's own coordinates.
    if (!receiver) {
        receiver = under;
        position = under->mapFrom(window, inWindow);
    }
    QWheelEvent wheel(position, window->mapToGlobal(inWindow), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Delivered at once. The true result means only that the turn was sent, not that any control
    // accepted it.
    qApp->notify(receiver, &wheel);
    return true;
}

void AnswerNextMessageBox(QMessageBox::StandardButton answer, RealBox* seen, bool deactivatedFirst) {
    // Parented to qApp so it outlives the caller's scope. The counter lives in a shared_ptr
    // because the lambda is not mutable; 1000 tries at 10 ms give up after about 10 s.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, seen, tries, deactivatedFirst] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*tries > 1000) {   // no box came: give up rather than wait for ever
                qWarning("AnswerNextMessageBox: no message box opened");
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        // Stopped before the button is pressed, so that a box the answer opens next is not
        // answered by a later tick of this timer.
        timer->stop();
        timer->deleteLater();
        seen->seen = true;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->width = box->width();
        if (deactivatedFirst)
            QApplication::setActiveWindow(nullptr);
        // A box without the requested button is rejected, as Escape or closing the window would
        // do.
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    });
    timer->start();
}

RealBoxes::RealBoxes(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers)), m_watch(new QObject(qApp)) {
    // The timer belongs to m_watch, so the destructor's delete stops the watching. `answered`
    // keeps the box last answered, so that a box still visible while it closes is not answered
    // twice; the QPointer becomes null once that box is deleted.
    auto* timer = new QTimer(m_watch);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, m_watch, [this, answered = QPointer<QMessageBox>()]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered)
            return;
        answered = box;
        texts << box->text();
        const QMessageBox::StandardButton answer =
            m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        if (QAbstractButton* b = answer != QMessageBox::NoButton ? box->button(answer) : box->escapeButton())
            b->click();
        else
            box->reject();
    });
    timer->start();
}

RealBoxes::~RealBoxes() { delete m_watch; }

}   // namespace testing
