/*
 * Sets a tick box beside a DateBox and keeps the two in step. The tick decides whether a date is
 * given and enables the date box, and each toggle raises changed. A change of the date raises
 * changed only while the box is ticked. The tick is the focus proxy and filters its own key
 * presses, so a digit typed on it ticks the box and goes on into the date box. A pick in the
 * drop-down calendar raises calendarClosed one turn of the event loop later.
 */
#include "structure/screens/OptionalDateEdit.h"

#include "shell/screens/DateBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

namespace structure {

OptionalDateEdit::OptionalDateEdit(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_tick = new QCheckBox(this);
    m_tick->setObjectName(name + QStringLiteral("Given"));
    m_tick->setToolTip(QStringLiteral("Date given"));
    m_date = new shell::DateBox(name + QStringLiteral("Date"), this);
    // The tick starts unchecked, so the date box starts disabled to match it.
    m_date->setEnabled(false);
    row->addWidget(m_tick);
    row->addWidget(m_date, 1);
    // Tab and setFocus on the picker land on the tick, which is why the digit handling below
    // watches the tick and not the date box.
    setFocusProxy(m_tick);
    m_tick->installEventFilter(this);

    connect(m_tick, &QCheckBox::toggled, this, [this](bool on) {
        m_date->setEnabled(on);
        emit changed();
    });
    // A date that changes while unticked is kept for the next tick but not reported, because
    // date() gives null until then.
    connect(m_date, &shell::DateBox::dateChanged, this, [this] {
        if (!isEmpty())
            emit changed();
    });
    // The popup closes once a day is picked; the screen looks at the date after it has closed.
    auto picked = [this] { QTimer::singleShot(0, this, &OptionalDateEdit::calendarClosed); };
    // Both a click and an activation in the calendar count as a pick; each defers calendarClosed
    // through a zero-delay timer.
    connect(m_date->calendarWidget(), &QCalendarWidget::clicked, this, picked);
    connect(m_date->calendarWidget(), &QCalendarWidget::activated, this, picked);
}

QDate OptionalDateEdit::date() const { return isEmpty() ? QDate() : m_date->date(); }

bool OptionalDateEdit::isEmpty() const { return !m_tick->isChecked(); }

void OptionalDateEdit::setDate(const QDate& date) {
    // A null date leaves the date box as it was, so ticking again offers the date it last held.
    if (date.isValid())
        m_date->setDate(date);
    m_tick->setChecked(date.isValid());
}

bool OptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // Enter from the box before the picker lands on the tick: a date typed there is the date given, never
    // keys dropped without a word.
    if (watched == m_tick && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single plain digit counts. Ctrl, Alt and Meta combinations pass on untouched, so
        // shortcuts still reach the tick.
        const bool digit = text.size() == 1 && text.front() >= u'0' && text.front() <= u'9' &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (digit && m_tick->isEnabled()) {
            m_tick->setChecked(true);
            m_date->setFocus(Qt::TabFocusReason);
            // If the date box could not take the focus, the key is not sent again and falls
            // through to the tick as usual, with the box already ticked.
            if (m_date->hasFocus()) {
                // A copy of the key goes to the date box. Returning true consumes the original, so
                // the tick does not act on the same key as well.
                QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), text);
                QCoreApplication::sendEvent(m_date, &typed);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}   // namespace structure

#include "moc_OptionalDateEdit.cpp"
