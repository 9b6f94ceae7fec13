#pragma once
// The program's date box: a text box showing its date as dd/MMM/yyyy (months in English whatever the
// desktop's language), a drop-down calendar (its button, F4 or Alt+Down), today at first. Every date a
// screen takes is typed into one of these.
//
// The box holds its date apart from its text. Any edit a text box knows (keys, any paste, a drop, an input
// method) changes the text only: a text that differs from the date's own waits, shown exactly as it is,
// until the box is left on its own screen (Enter, Tab, a click on another control of the screen) or a step
// of the screen asks it (settle()); it is then read whole (shell/rules/DateReading.h). A date is taken;
// anything else is told naming the part at fault ("45 Is Not A Day", "Ma Is Not A Month", "31 Is Not A Day
// Of April 2020"), and the text stays as typed, selected whole, with the keyboard and the date the box had.
// Another screen brought in front, another program, a menu of the main window opened and closed, or Cancel
// and Exit taking the keyboard on their way (they throw away what was typed) is no leaving: back in the box
// (on its screen, after a No to the exit question) it has the text, the cursor and the selection as they
// were. An access key is a click: a text the box refuses stops it as it stops the click.
//
// However the box gets the keyboard (Tab, Shift+Tab, a click, an access key, a click that brings its
// window back from another program) its whole text is selected, so that a date typed replaces it; a drop
// replaces it too. On the date shown, Left and Right choose the day, the month or the year, and a click in
// the box that has the keyboard chooses the part clicked: what is typed then replaces that part alone. Tab
// and Shift+Tab leave the box. Up, Down, Page Up, Page Down and the wheel step the part the cursor is in
// (the day when the whole text is selected), after reading a waiting text first, only while the box has
// the keyboard. The calendar closed
// without a pick leaves a waiting text as it was.

#include "shell/screens/ScopedOverride.h"
#include "shell/screens/TextPlace.h"

#include <QDate>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>

#include <optional>

class QCalendarWidget;

namespace shell {

class DateBox : public QLineEdit {
    Q_OBJECT

public:
    explicit DateBox(const QString& name, QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Shows the date (a waiting text goes); a date out of the box's range is brought into it.
    void setDate(const QDate& date);

    // What was typed and not taken yet becomes the box's date when it is one, and "" is returned (also
    // when nothing waits). Else the keyboard goes back to the box, its text selected whole, and the
    // refusal's text is returned, for the caller to tell.
    QString takeTyped();
    // takeTyped(), telling its refusal in a message; true when the box holds the date it shows.
    bool settle();
    // The text differs from the date's own: it was edited and is not taken yet.
    bool waiting() const;

    // The drop-down calendar, for the screens that act once a day is picked in it.
    QCalendarWidget* calendarWidget() const { return m_calendar; }
    void showCalendar();

    // Two-digit years are counted from today's year; a test fixes the day for as long as this lives.
    static ScopedOverride OverrideToday(const QDate& today);
    // The text a middle click pastes, in place of the desktop's selection (also where the platform has
    // none), for as long as this lives.
    static ScopedOverride OverrideSelection(const QString& text);

Q_SIGNALS:
    void dateChanged(QDate date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override;
#endif
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum Part { Day, Month, Year };

    // The keyboard goes to another screen, another window or a popup: the box is not left.
    bool goesElsewhere(const QFocusEvent* event) const;
    // The box is left while a text waits; true when the leaving is refused.
    bool leaving(const QFocusEvent* event);
    void keyboardBack();
    void keyboardBackFromCalendar();
    // Up or Down (`steps` of them) on the part the cursor is in, a waiting text read first.
    void step(int steps);

    Part partAt(const QString& text, int position) const;
    Part partAtCursor() const;
    bool wholeSelected() const;
    void selectPart(Part part);

    QDate m_date;
    QCalendarWidget* m_calendar;
    bool m_enteringClick = false;    // the mouse press that gave the box the keyboard is on its way
    bool m_pressSwallowed = false;   // that press selected the whole text: its drag and release too
    bool m_choosesPart = false;      // a press on the date shown: its release chooses the part clicked
    // The text and where the cursor and the selection stood when the keyboard went to another screen or
    // program; given back as they were when it comes back.
    struct Away {
        TextPlace place;
        bool windowLeft = false;     // the box's window went inactive
        QPointer<QWidget> keptFor;   // the control that took the keyboard then (Cancel, Exit)
    };
    std::optional<Away> m_away;
    // The window came back from another program with the keyboard in the box, the pointer here: a click
    // there, the pointer not moved, is the click that brought it back.
    std::optional<QPoint> m_backUnder;
};

}   // namespace shell
