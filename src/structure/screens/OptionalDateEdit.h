#pragma once
// A date picker that may hold no date: a tick box beside a date box with a calendar. Without the tick the
// picker is empty (date() is null) and its date box is disabled; ticking it offers the date it last held,
// today at first. A digit typed on the tick box gives the date: it ticks the box and goes into the date
// box, entered as by Tab, so that what is typed replaces the date shown. The date box is the program's
// own (shell/screens/DateBox.h).

#include <QDate>
#include <QWidget>

class QCheckBox;

namespace shell {
class DateBox;
}

namespace structure {

class OptionalDateEdit : public QWidget {
    Q_OBJECT

public:
    explicit OptionalDateEdit(const QString& name, QWidget* parent = nullptr);

    QDate date() const;   // null when empty
    bool isEmpty() const;
    // A null date empties the picker.
    void setDate(const QDate& date);
    void clear() { setDate(QDate()); }

    shell::DateBox* dateBox() const { return m_date; }
    QCheckBox* tickBox() const { return m_tick; }

Q_SIGNALS:
    void changed();
    // The drop-down calendar closed after a date was picked in it.
    void calendarClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* m_tick;
    shell::DateBox* m_date;
};

}   // namespace structure
