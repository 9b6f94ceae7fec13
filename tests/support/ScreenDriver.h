#pragma once
// Drives one child screen the way a user does: finds its controls by object name, types into them,
// presses buttons with the mouse or the keyboard, sends keys to whatever has the focus, and reads grids.
// The screen is opened through ShowForm (as its menu opens it) and unloaded when the driver goes.
// Message boxes are answered through a Messages::Script in the test; AnswerNextMessageBox answers a
// real box for the one test that needs the real path.
//
//   testing::ScreenDriver w(QStringLiteral("frmStateMaster"));
//   Messages::Script script;
//   w.key(Qt::Key_N, Qt::AltModifier);            // New, by its access key
//   w.keys(QStringLiteral("Kerala"));              // into the box that has the focus
//   script.ok();                                   // "State Name Saved"
//   w.key(Qt::Key_S, Qt::AltModifier);

#include "shell/screens/ChildScreen.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <initializer_list>
#include <utility>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace testing {

// True for a drop-down list that takes no text: it chooses its entry by what is typed within Qt's keyboard
// search interval.
bool SearchesByTyping(const QWidget* control);
// Types `word` into the control as one key, as an input method hands on a word: a list searches for the
// whole of it, however long the machine takes between keys (typed key by key, a pause longer than Qt's
// search interval would start the search again from the next letter).
void TypeAtOnce(QWidget* control, const QString& word);

class ScreenDriver {
public:
    // Opens the form through ShowForm; screen() is null when it did not open.
    explicit ScreenDriver(const QString& formName);
    ~ScreenDriver();
    ScreenDriver(const ScreenDriver&) = delete;
    ScreenDriver& operator=(const ScreenDriver&) = delete;

    shell::ChildScreen* screen() const { return m_screen; }

    // The control of that object name; a missing one is reported as a warning and gives nullptr.
    template <class W = QWidget> W* child(const QString& name) const {
        W* w = m_screen ? m_screen->template findChild<W*>(name) : nullptr;
        if (!w)
            qWarning() << "no control" << name;
        return w;
    }
    QPushButton* button(const QString& name) const;
    QLineEdit* box(const QString& name) const;

    // The mouse: a click on the button.
    void click(const QString& buttonName) const;
    // Empties the box and types the text into it, key by key.
    void type(QLineEdit* box, const QString& text) const;
    void type(const QString& boxName, const QString& text) const { type(box(boxName), text); }

    // The keyboard alone: keys go to the control that has the focus now (as the user's would), key by key
    // into a box; into a list that chooses its entry by what is typed, at once (TypeAtOnce).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void keys(const QString& text) const;
    QWidget* focused() const;
    QString focusedName() const;
    // The controls Tab meets, by name, from the one that has the focus round to it again (at most 40).
    QStringList tabRing() const;

    // Picks the entry of the drop-down list `box`, which must have the focus, by typing `typed` (the
    // entry's whole text when not given) into it, as a user picks from a list with the keyboard. False,
    // with a warning, when the focus is elsewhere or the list then shows another entry.
    bool choose(const QString& box, const QString& entry, const QString& typed = QString());

    // A screen's state at a glance: one letter for each control, its own while the control is enabled,
    // "-" while it is not (e.g. "F-N--" for a frame and New enabled).
    QString enabledMarks(std::initializer_list<std::pair<const char*, char>> controls) const;
    // A choice from a list's popup, as a click on its entry makes it.
    static void pickEntry(QComboBox* box, const QString& text);

    // The texts of one column of a grid, top to bottom.
    static QStringList column(const QAbstractItemView* grid, int column);
    // The texts of a list's entries, top to bottom.
    static QStringList items(const QComboBox* box);
    // Clicks the cell of a grid.
    static void clickCell(QAbstractItemView* grid, int row, int column);
    // Turns the wheel over the middle of the control by `notches` (up, or left, when positive), as the window
    // system delivers a turn: to its window, which hands it to the control under the pointer, which takes
    // the keyboard first when the wheel gives it the keyboard. False, with a warning, when another control
    // lies over that point.
    static bool turnWheel(QWidget* control, int notches, Qt::Orientation orientation = Qt::Vertical);
    // The same at `at`, in the control's own coordinates.
    static bool turnWheel(QWidget* control, QPoint at, int notches, Qt::Orientation orientation);

private:
    QPointer<shell::ChildScreen> m_screen;
    QHash<QString, QElapsedTimer> m_typedInto;   // when each list was last typed into
};

// The texts of a grid's rows (anything with rowCount(), columnCount() and text(row, column)), cells
// joined by "|", from row `from` on.
template <class Grid> QStringList gridLines(const Grid& g, int from = 0) {
    QStringList lines;
    for (int r = from; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells << g.text(r, c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// While it lives, every real message box that opens (no Script active) is read and answered as a user
// answers it: with the next answer given, or with its escape button once none is left, so that a box
// nobody expected is counted rather than left waiting for ever.
class RealBoxes {
public:
    explicit RealBoxes(QList<QMessageBox::StandardButton> answers = {});
    ~RealBoxes();
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    void answer(QMessageBox::StandardButton a) { m_answers << a; }
    // The texts of the boxes answered so far, in order.
    QStringList texts;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QObject* m_watch;
};

// What a real message box showed before AnswerNextMessageBox pressed its button.
struct RealBox {
    bool seen = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
};

// The next real QMessageBox that opens (no Script active) is answered by pressing its button `answer`;
// what it showed is written to `seen`, which must outlive the box. With `deactivatedFirst` the box
// loses its activation before the press hides it, as an X11 session does: the program then has no
// active window while the box closes.
void AnswerNextMessageBox(QMessageBox::StandardButton answer, RealBox* seen, bool deactivatedFirst = false);

}   // namespace testing
