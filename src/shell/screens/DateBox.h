#pragma once
// The program's date box: dd/MMM/yyyy in the C locale (month names in English whatever the desktop's
// language), a drop-down calendar, today at first. Every date a screen takes is typed into one of these.
//
// What is typed or pasted (Ctrl+V) is shown exactly as it is, no key dropped and no part moved, and the
// box reads it once, whole, when it is left (Enter, Tab, a click on another control of the screen) or when a
// step asks it (settle()). Typing begins at the part the keyboard is on: the parts before it stay, that
// part and the ones after it are what is typed. The text is the day, the month and the year in that order,
// split by one of `/`, `-`, `.` or a blank (`15/Aug/1980`, `1-8-80`, `2.3.1975`); a month's name needs no
// separator next to digits (`15aug1980`); digits alone are ddmm, ddmmyy or ddmmyyyy. The day is 1-31, the
// month 1-12 or its English name or a start of it that fits one month only (`S`, `Sep`, `Sept`), the year
// four digits from 0100 or two: the year ending in them from 80 years before this year to 19 after it. A
// day alone, or a day and a month, takes the rest from the box's date. Blanks before and after count for
// nothing; a date typed month first is read day first.
//
// Anything else is no date: the box says which part as typed is wrong ("45 Is Not A Day", "Ma Is Not A
// Month", "19800 Is Not A Year", "31 Is Not A Day Of April 2020"), keeps the text as typed and the
// keyboard, that part selected, and keeps its date. The arrows and the drop-down calendar step or pick
// the date itself.

#include "shell/screens/ScopedOverride.h"

#include <QDateEdit>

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
    bool focusNextPrevChild(bool next) override;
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
        QDate date;         // valid when the typed text is a date
        QString refusal;    // else what is wrong with it
        qsizetype at = 0;   // and where in the text, the part as typed
        qsizetype size = 0;
    };

    bool typing() const;
    void beginTyping();
    // A key, a paste or a click that edits the typed text, done by the line edit alone.
    void edit(QEvent* event);
    Reading read() const;
    void take(const QDate& date);
    void dropTyping();
    // The box is left while a typed date waits; true when the leaving is refused.
    bool leaving(const QFocusEvent* event);
    void keyboardBack(const Reading& reading);
    // Enter, the arrows and the rest that type nothing.
    void otherKey(QKeyEvent* event);
    // Before the date is stepped (arrows, wheel): a typed date is taken; false when it is no date.
    bool stepsWhileTyping();

    Part partAtCursor() const;
    void selectPart(Part part);

    QString m_shown;           // the text as typed, while the box shows it and it is not taken yet
    bool m_typing = false;     // m_shown stands for what was typed (it may be empty)
    bool m_editing = false;    // the line edit is changing the typed text
    bool m_holdText = false;   // the box's own handling: the typed text stands for its date
};

}   // namespace shell
