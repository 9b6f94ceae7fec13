#include "structure/screens/OptionalDateEdit.h"

#include "shell/screens/DateBox.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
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
    m_date->setEnabled(false);
    row->addWidget(m_tick);
    row->addWidget(m_date, 1);
    setFocusProxy(m_tick);

    connect(m_tick, &QCheckBox::toggled, this, [this](bool on) {
        m_date->setEnabled(on);
        emit changed();
    });
    connect(m_date, &shell::DateBox::dateChanged, this, [this] {
        if (!isEmpty())
            emit changed();
    });
    // The popup closes once a day is picked; the screen looks at the date after it has closed.
    auto picked = [this] { QTimer::singleShot(0, this, &OptionalDateEdit::calendarClosed); };
    connect(m_date->calendarWidget(), &QCalendarWidget::clicked, this, picked);
    connect(m_date->calendarWidget(), &QCalendarWidget::activated, this, picked);
}

QDate OptionalDateEdit::date() const { return isEmpty() ? QDate() : m_date->date(); }

bool OptionalDateEdit::isEmpty() const { return !m_tick->isChecked(); }

void OptionalDateEdit::setDate(const QDate& date) {
    if (date.isValid())
        m_date->setDate(date);
    m_tick->setChecked(date.isValid());
}

}   // namespace structure
