#pragma once
// The program's date box: dd/MMM/yyyy in the C locale (month names in English whatever the desktop's
// language), a drop-down calendar, today at first. Every date a screen takes is typed into one of these.
//
// A date is typed as the box shows it, day first: `15/Aug/1980`, `15aug1980`, `1-8-80`, `2.3.1975`,
// `15 Aug 1980`. `/`, `-`, `.` and a blank separate the day, the month and the year alike; the day and
// the month also move on to the next part by themselves once nothing longer can begin with what was
// typed, and a separator typed just then is that move, not a second one. The month is taken by its name
// (in either case) or by its number. A year of two digits is the one ending in them from 80 years before
// this year to 19 after it. A part not typed is the one the box showed; nothing else is taken from it.
//
// What is typed is shown as typed until the box is left (Enter, Tab, a click on another control of the
// screen). Then it is the box's date, or, when it is no date (31/Apr/2020, a year of three digits), the
// box says so ("31 Is Not A Day Of April 2020"), keeps the text and the keyboard, and selects the part
// at fault; a day is never moved to another one. A step that takes the date without the box being left
// (Save pressed by its access key) asks the box first: settle().

#include "shell/screens/ScopedOverride.h"

#include <QDateEdit>
#include <QStringList>

namespace shell {

class DateBox : public QDateEdit {
    Q_OBJECT

public:
    explicit DateBox(const QString& name, QWidget* parent = nullptr);

    // What was typed and not taken yet becomes the box's date when it is one, and "" is returned (also
    // when nothing waits). Else the keyboard goes back to the part at fault and the refusal's text is
    // returned, for the caller to tell.
    QString takeTyped();
    // takeTyped(), telling its refusal in a message; true when the box holds the date it shows.
    bool settle();

    // Two-digit years are counted from today's year; a test fixes the day for as long as this lives.
    static ScopedOverride OverrideToday(const QDate& today);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override;
#endif
    void changeEvent(QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;

private:
    enum Part { Day, Month, Year };
    struct Reading {
        QDate date;        // valid when the typed text is a date
        QString refusal;   // else what is wrong with it
        Part part = Day;   // and where
    };

    // Keys typed from now on go into `part` afresh (-1: into whichever part they meet).
    void startKeys(int part = -1, bool movedOn = false);
    bool typing() const;
    void beginTyping();
    Reading read() const;
    void take(const QDate& date);
    void dropTyping();
    // The box is left while a typed date waits; true when the leaving is refused.
    bool leaving(Qt::FocusReason reason);
    void keyboardBack(Part part);
    // Enter, Backspace, the arrows and the rest that type nothing.
    void otherKey(QKeyEvent* event);
    // Before the date is stepped (arrows, wheel): a typed date is taken; false when it is no date.
    bool stepsWhileTyping();

    Part partAtCursor() const;
    void show(const QStringList& parts, Part selected);
    void selectPart(Part part);
    void moveOn(QStringList& parts, Part from, bool byItself);
    void typeDigit(QStringList& parts, Part part, int digit);
    void typeLetter(QStringList& parts, Part part, QChar letter);

    QString m_shown;      // the text as typed, while the box shows it and it is not taken yet
    QStringList m_held;   // the parts as the box showed them before the typing
    QString m_keys;       // typed so far into m_keysPart on this visit to it
    int m_keysPart = -1;
    bool m_movedOn = false;    // the last key filled its part and moved on to the next one
    bool m_holdText = false;   // the box's own handling: the typed text stands for its date
};

}   // namespace shell
