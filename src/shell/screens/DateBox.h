#pragma once
// The program's date box: dd/MMM/yyyy in the C locale (month names in English whatever the desktop's
// language), a drop-down calendar, today at first. Every date a screen takes is typed into one of these.
//
// A date is typed as the box shows it, day first: `15/Aug/1980`, `15aug1980`, `2/3/1975`. The day and the
// month move on to the next section by themselves once nothing longer can begin with what was typed, and
// a `/` typed just then is that move, not a second one. The month is taken by its name (in either case)
// or by its number. A day the month shown is too short for (31 while it shows November) is kept while
// the month and the year are typed after it, so that the date shown at the end is the date typed.

#include <QDateEdit>

namespace shell {

class DateBox : public QDateEdit {
    Q_OBJECT

public:
    explicit DateBox(const QString& name, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // A digit typed into the day or the month; a digit no day or month begins with is dropped.
    void typeNumber(Section section, int digit);
    // The box at that month and year with the day typed (or the day it held), cut to the month's
    // length; `selected` stays the section typed into.
    void showDate(int year, int month, Section selected);
    // Once the box holds a whole date again, the day as typed, where the month now has room for it.
    void keepTypedDay();
    void forgetTyping();

    QString m_digits;   // typed so far into m_digitsSection, the day or the month
    Section m_digitsSection = NoSection;
    int m_typedDay = 0;       // the day as typed; 0 when none was typed since the box was entered
    bool m_movedOn = false;   // the last key filled its section and moved on to the next one
    bool m_inKey = false;
};

}   // namespace shell
