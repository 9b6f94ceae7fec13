#include "shell/screens/DateBox.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace shell {

namespace {

bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

}   // namespace

DateBox::DateBox(const QString& name, QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setObjectName(name);
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    setCalendarPopup(true);
    // Room for the widest date beside the drop button, whatever the font.
    setMinimumWidth(sizeHint().width() + fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    // A date set in code or picked in the calendar replaces whatever day was typed before it.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_inKey)
            forgetTyping();
    });
}

void DateBox::focusInEvent(QFocusEvent* event) {
    forgetTyping();
    QDateEdit::focusInEvent(event);
}

void DateBox::forgetTyping() {
    m_digits.clear();
    m_digitsSection = NoSection;
    m_typedDay = 0;
    m_movedOn = false;
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    // Shift (or AltGr) pressed for the next character is not a key of its own.
    if (isModifierKey(event->key())) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QScopedValueRollback inKey(m_inKey, true);
    const bool movedOn = std::exchange(m_movedOn, false);
    const Section section = currentSection();
    if (section != m_digitsSection)
        m_digits.clear();
    const QString text = event->text();
    const bool typed = text.size() == 1 && text.front().isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typed) {
        // The arrows, Backspace, Enter: the box's own, and the typing so far is done with.
        forgetTyping();
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar c = text.front();
    if (c == QLatin1Char('/')) {
        m_digits.clear();
        if (movedOn)
            event->accept();
        else
            QDateEdit::keyPressEvent(event);
        return;
    }
    if (c.isDigit() && (section == DaySection || section == MonthSection)) {
        typeNumber(section, c.digitValue());
        event->accept();
        return;
    }
    // The month's name and the year's digits, typed as the box itself takes them.
    QDateEdit::keyPressEvent(event);
    m_movedOn = currentSection() != section;
    keepTypedDay();
}

void DateBox::typeNumber(Section section, int digit) {
    const int largest = section == DaySection ? 31 : 12;
    const QString digits = m_digits + QChar(u'0' + digit);
    const int value = digits.toInt();
    if (value > largest || digits == QLatin1String("00"))
        return;
    m_digits = digits;
    m_digitsSection = section;
    const QDate held = date();
    if (value > 0) {
        if (section == DaySection) {
            m_typedDay = value;
            showDate(held.year(), held.month(), section);
        } else {
            showDate(held.year(), value, section);
        }
    }
    // Nothing longer begins with these digits: on to the next section, as the box does with a name.
    if (digits.size() == 2 || value * 10 > largest) {
        m_digits.clear();
        setSelectedSection(section == DaySection ? MonthSection : YearSection);
        m_movedOn = true;
    }
}

void DateBox::showDate(int year, int month, Section selected) {
    const int day = m_typedDay ? m_typedDay : date().day();
    setDate(QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth())));
    setSelectedSection(selected);
}

void DateBox::keepTypedDay() {
    const QDate held = date();
    // A year half typed is not a date yet: its text stands until it is one.
    if (!m_typedDay || text() != textFromDateTime(dateTime()))
        return;
    if (std::min(m_typedDay, held.daysInMonth()) != held.day())
        showDate(held.year(), held.month(), currentSection());
}

}   // namespace shell
