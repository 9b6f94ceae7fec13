#include "shell/screens/DateBox.h"

#include "shell/screens/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace shell {

namespace {

// The box's own lower bound is the first day the widget allows; a year before it is no year here.
const QDate kFirstDate(100, 1, 1);

QDate& todayOverride() {
    static QDate today;
    return today;
}

QDate today() { return todayOverride().isValid() ? todayOverride() : QDate::currentDate(); }

// The year ending in those two digits from 80 years before this year to 19 after it.
int yearOfTwoDigits(int digits) {
    const int first = today().year() - 80;
    return first + ((digits - first) % 100 + 100) % 100;
}

QString monthName(int month) { return QLocale::c().monthName(month, QLocale::ShortFormat); }

int monthNumber(const QString& name) {
    for (int m = 1; m <= 12; ++m)
        if (monthName(m).compare(name, Qt::CaseInsensitive) == 0)
            return m;
    return 0;
}

bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.' || c == u' '; }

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

// The child window of the main window a control is in, or its own window.
const QWidget* frameOf(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

// Swallows the click whose press took the keyboard from a box that kept it: the click was the leaving,
// and it is refused. Gone after the press, or once the events of the moment are handled.
class ClickSwallower : public QObject {
public:
    static void swallowNext() {
        auto* s = new ClickSwallower;
        qApp->installEventFilter(s);
        QTimer::singleShot(0, s, &QObject::deleteLater);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (m_done ||
            (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick))
            return false;
        m_done = true;
        event->accept();
        return true;
    }

private:
    bool m_done = false;
};

}   // namespace

ScopedOverride DateBox::OverrideToday(const QDate& today) { return {todayOverride(), today}; }

DateBox::DateBox(const QString& name, QWidget* parent) : QDateEdit(QDate::currentDate(), parent) {
    setObjectName(name);
    setLocale(QLocale::c());
    setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    setCalendarPopup(true);
    // A year of four digits from 0100 on is taken as typed, not moved to the widget's first day (1752).
    setMinimumDate(kFirstDate);
    // Room for the widest date beside the drop button, whatever the font.
    setMinimumWidth(sizeHint().width() + fontMetrics().horizontalAdvance(QStringLiteral("0000")));
}

// ---- the typed text

void DateBox::startKeys(int part, bool movedOn) {
    m_keys.clear();
    m_keysPart = part;
    m_movedOn = movedOn;
}

bool DateBox::typing() const { return !m_shown.isEmpty() && lineEdit()->text() == m_shown; }

void DateBox::beginTyping() {
    m_held = QDateEdit::textFromDateTime(dateTime()).split(u'/');
    m_shown = m_held.join(u'/');
    startKeys();
}

DateBox::Reading DateBox::read() const {
    const QStringList parts = m_shown.split(u'/');
    const int day = parts[Day].toInt();
    const int month = monthNumber(parts[Month]);
    const QString& yearText = parts[Year];
    const int year = yearText.size() == 4   ? yearText.toInt()
                     : yearText.size() == 2 ? yearOfTwoDigits(yearText.toInt())
                                            : 0;
    if (year < kFirstDate.year())
        return {QDate(), QStringLiteral("%1 Is Not A Year").arg(yearText), Year};
    if (!QDate::isValid(year, month, day))
        return {QDate(),
                QStringLiteral("%1 Is Not A Day Of %2 %3")
                    .arg(day)
                    .arg(QLocale::c().monthName(month, QLocale::LongFormat))
                    .arg(year),
                Day};
    return {QDate(year, month, day), QString(), Day};
}

void DateBox::take(const QDate& date) {
    m_shown.clear();
    setDate(date);
    dropTyping();
}

void DateBox::dropTyping() {
    m_shown.clear();
    startKeys();
    // The text in the widget's own form (a date taken that equals the one held changes nothing in it).
    const QString own = QDateEdit::textFromDateTime(dateTime());
    if (lineEdit()->text() != own) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(own);
    }
}

QString DateBox::takeTyped() {
    if (!typing())
        return QString();
    const QScopedValueRollback hold(m_holdText, true);
    const Reading r = read();
    if (r.date.isValid()) {
        take(r.date);
        return QString();
    }
    keyboardBack(r.part);
    return r.refusal;
}

bool DateBox::settle() {
    const QString refusal = takeTyped();
    if (!refusal.isEmpty())
        Messages::information(refusal);
    return refusal.isEmpty();
}

void DateBox::keyboardBack(Part part) {
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    startKeys(part);
    selectPart(part);
}

bool DateBox::leaving(Qt::FocusReason reason) {
    // A message box, the calendar or another window taking the keyboard for a while is not the user
    // leaving the box.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    const Reading r = read();
    if (r.date.isValid()) {
        take(r.date);
        return false;
    }
    // The typed text waits, unrefused, when the keyboard goes to a button by its access key (a step that
    // takes the date asks the box itself), to Cancel or Exit (which drop what was typed; every screen
    // names them so), to another screen or window, or when the box itself goes away.
    const QWidget* to = QApplication::focusWidget();
    if (reason == Qt::ShortcutFocusReason || !to || frameOf(to) != frameOf(this) || !isEnabled() ||
        !isVisible() || to->objectName() == QLatin1String("cmdCancel") ||
        to->objectName() == QLatin1String("cmdExit"))
        return false;
    // Back, without the control the keyboard went to ever having had it.
    setFocus(Qt::NoFocusReason);
    settle();
    if (reason == Qt::MouseFocusReason)
        ClickSwallower::swallowNext();
    return true;
}

// ---- the parts of the text

DateBox::Part DateBox::partAtCursor() const {
    const QLineEdit* edit = lineEdit();
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    return Part(std::min<qsizetype>(Year, edit->text().left(at).count(u'/')));
}

void DateBox::selectPart(Part part) {
    const QStringList parts = lineEdit()->text().split(u'/');
    if (parts.size() != 3)
        return;
    qsizetype start = 0;
    for (int p = Day; p < part; ++p)
        start += parts[p].size() + 1;
    // Selected from its end back to its start, so that the widget sees the cursor in this part.
    lineEdit()->setSelection(int(start + parts[part].size()), -int(parts[part].size()));
}

void DateBox::show(const QStringList& parts, Part selected) {
    m_shown = parts.join(u'/');
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(m_shown);
    }
    selectPart(selected);
}

void DateBox::moveOn(QStringList& parts, Part from, bool byItself) {
    startKeys(from + 1, byItself);
    show(parts, Part(from + 1));
}

void DateBox::typeDigit(QStringList& parts, Part part, int digit) {
    if (part == Year) {
        if (m_keys.size() == 4)
            return;
        m_keys += QChar(u'0' + digit);
        parts[Year] = m_keys;
        show(parts, Year);
        return;
    }
    const int largest = part == Day ? 31 : 12;
    const QString digits =
        (m_keys.isEmpty() || !m_keys.front().isDigit() ? QString() : m_keys) + QChar(u'0' + digit);
    const int value = digits.toInt();
    // A digit no day or month begins with is dropped.
    if (value > largest || digits == QLatin1String("00"))
        return;
    m_keys = digits;
    if (value > 0)
        parts[part] =
            part == Day ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : monthName(value);
    if (digits.size() == 2 || value * 10 > largest)
        moveOn(parts, part, true);
    else
        show(parts, part);
}

void DateBox::typeLetter(QStringList& parts, Part part, QChar letter) {
    // A month's name may follow the day without a separator.
    if (part == Day) {
        startKeys(Month);
    }
    const QString letters = (m_keys.isEmpty() || !m_keys.front().isLetter() ? QString() : m_keys) + letter;
    QList<int> months;
    for (int m = 1; m <= 12; ++m)
        if (monthName(m).startsWith(letters, Qt::CaseInsensitive))
            months << m;
    if (months.isEmpty()) {
        show(parts, Month);
        return;
    }
    m_keys = letters;
    parts[Month] = monthName(months.front());
    if (months.size() == 1)
        moveOn(parts, Month, true);
    else
        show(parts, Month);
}

// ---- the widget's own handling

bool DateBox::event(QEvent* event) {
    const QScopedValueRollback hold(m_holdText, true);
    return QDateEdit::event(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    // The box sees its leaving before the screen does (see focusInEvent): what was typed is its date, or
    // the leaving is refused, before the screen acts on the date.
    if (watched == this && event->type() == QEvent::FocusOut && typing()) {
        const QScopedValueRollback hold(m_holdText, true);
        return leaving(static_cast<QFocusEvent*>(event)->reason());
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        // Entered again: what is typed now replaces the part it goes into.
        startKeys();
    }
    // The last filter installed sees an event first: the box's own, ahead of the screen's.
    installEventFilter(this);
    QDateEdit::focusInEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    // A click picks a part: what is typed next replaces it.
    startKeys();
    QDateEdit::mousePressEvent(event);
}

bool DateBox::stepsWhileTyping() {
    if (!typing())
        return true;
    const Reading r = read();
    if (r.date.isValid())
        take(r.date);
    return r.date.isValid();
}

#if QT_CONFIG(wheelevent)
void DateBox::wheelEvent(QWheelEvent* event) {
    // The wheel steps the date shown; a text that is no date yet has none to step.
    if (!stepsWhileTyping()) {
        event->accept();
        return;
    }
    QDateEdit::wheelEvent(event);
}
#endif

void DateBox::changeEvent(QEvent* event) {
    // A box disabled (its picker emptied, the screen reset) drops what was typed and not taken.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && typing())
        dropTyping();
    QDateEdit::changeEvent(event);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    // Shift (or AltGr) pressed for the next character is not a key of its own.
    if (isModifierKey(event->key())) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const bool movedOn = std::exchange(m_movedOn, false);
    const QString text = event->text();
    const bool typed = text.size() == 1 && text.front().isPrint() &&
                       !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!typed) {
        otherKey(event);
        return;
    }
    event->accept();
    if (!typing())
        beginTyping();
    QStringList parts = m_shown.split(u'/');
    const Part part = partAtCursor();
    if (part != m_keysPart)
        startKeys(part);
    const QChar c = text.front();
    if (isSeparator(c)) {
        // The year is the last part: a separator after it has nowhere to go.
        if (part != Year && !movedOn)
            moveOn(parts, part, false);
    } else if (c.isDigit()) {
        typeDigit(parts, part, c.digitValue());
    } else if (c.isLetter() && part != Year) {
        typeLetter(parts, part, c);
    }
}

void DateBox::otherKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!settle()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // The part goes back to what it showed before the typing, selected for typing again.
        if (typing()) {
            const Part part = partAtCursor();
            QStringList parts = m_shown.split(u'/');
            parts[part] = m_held[part];
            startKeys(part);
            show(parts, part);
        } else {
            selectPart(partAtCursor());
        }
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!stepsWhileTyping()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // The arrows, Home, End, Tab: the widget's own; typing in the part they lead to starts afresh.
    startKeys();
    QDateEdit::keyPressEvent(event);
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    // The typed text is no date until the box is left: the widget must neither take it nor correct it.
    if (!m_shown.isEmpty() && input == m_shown)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateBox::fixup(QString& input) const {
    if (!m_shown.isEmpty() && input == m_shown)
        return;
    QDateEdit::fixup(input);
}

QString DateBox::textFromDateTime(const QDateTime& dateTime) const {
    // While the box handles its own events the widget redraws its text from the date it holds, which
    // is not the date typed: the typed text stands.
    if (m_holdText && typing())
        return m_shown;
    return QDateEdit::textFromDateTime(dateTime);
}

}   // namespace shell
