#include "shell/screens/DateBox.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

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

QString monthName(int month) { return QLocale::c().monthName(month, QLocale::LongFormat); }

bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.' || c == u' '; }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isDigits(QStringView text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit); }

// One or two digits from 1 to `largest`; 0 when the text is none.
int numberIn(QStringView text, int largest) {
    const int n = isDigits(text) && text.size() <= 2 ? text.toInt() : 0;
    return n <= largest ? n : 0;
}

bool isEnglishLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The month a number, an English name or a start of one that fits one month only stands for; 0 when none.
int monthIn(QStringView text) {
    if (isDigits(text))
        return numberIn(text, 12);
    if (!std::all_of(text.begin(), text.end(), isEnglishLetter))
        return 0;
    int found = 0;
    for (int m = 1; m <= 12; ++m)
        if (monthName(m).startsWith(text, Qt::CaseInsensitive)) {
            if (found)
                return 0;
            found = m;
        }
    return found;
}

// Four digits from 0100 on, or two.
int yearIn(QStringView text) {
    if (!isDigits(text))
        return 0;
    if (text.size() == 2)
        return yearOfTwoDigits(text.toInt());
    return text.size() == 4 && text.toInt() >= kFirstDate.year() ? text.toInt() : 0;
}

// Where a part of a typed date stands in the text.
struct Span {
    qsizetype at = 0;
    qsizetype size = 0;
};

// The day, the month and the year as typed (fewer when the text stops early), blanks before and after
// left out.
QList<Span> partsOf(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    QList<Span> parts;
    if (isDigits(text.mid(from, to - from))) {
        // Digits alone: a day (three digits are none), else ddmm, ddmmyy or ddmmyyyy, the year all that
        // follows.
        const qsizetype size = to - from;
        if (size <= 3)
            return {{from, size}};
        parts = {{from, 2}, {from + 2, 2}};
        if (size > 4)
            parts.append({from + 4, size - 4});
        return parts;
    }
    qsizetype i = from;
    while (i < to && parts.size() < 2) {
        const qsizetype start = i;
        // A separator where a part begins belongs to it: two in a row are no separator.
        for (++i; i < to && !isSeparator(text[i]); ++i) {
            // A month's name needs no separator from the digits beside it.
            const bool nameBegins = parts.isEmpty() && isDigit(text[i - 1]) && text[i].isLetter();
            const bool nameEnds = parts.size() == 1 && text[i - 1].isLetter() && isDigit(text[i]);
            if (nameBegins || nameEnds)
                break;
        }
        parts.append({start, i - start});
        if (i < to && isSeparator(text[i]))
            ++i;
    }
    // The year is all the rest.
    if (i < to)
        parts.append({i, to - i});
    return parts;
}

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
    // Clicks in a typed text place the cursor in it (see eventFilter).
    lineEdit()->installEventFilter(this);
}

// ---- the typed text

bool DateBox::typing() const { return m_typing && lineEdit()->text() == m_shown; }

void DateBox::beginTyping() {
    // Typing goes into the part the keyboard is on: the parts before it stay, it and the ones after it
    // are what is typed.
    const QStringList parts = QDateEdit::textFromDateTime(dateTime()).split(u'/');
    const Part from = partAtCursor();
    m_shown = from == Day ? QString() : parts.mid(0, from).join(u'/') + u'/';
    m_typing = true;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_shown);
}

void DateBox::edit(QEvent* event) {
    if (!typing())
        beginTyping();
    {
        // The line edit alone: the widget's own handling of the text would read it as its parts.
        const QSignalBlocker quiet(lineEdit());
        const QScopedValueRollback editing(m_editing, true);
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (key && key->matches(QKeySequence::Paste))
            lineEdit()->insert(QGuiApplication::clipboard()->text().trimmed());
        else
            lineEdit()->event(event);
    }
    m_shown = lineEdit()->text();
    event->accept();
}

DateBox::Reading DateBox::read() const {
    const QList<Span> parts = partsOf(m_shown);
    const QDate held = date();
    // Nothing typed (all of it rubbed out): the date stays.
    if (parts.isEmpty())
        return {held, QString()};
    const auto refused = [&](Part part, const QString& what) {
        const Span s = parts[part];
        return Reading{QDate(), QStringLiteral("%1 Is Not A %2").arg(m_shown.mid(s.at, s.size), what), s.at,
                       s.size};
    };
    const auto text = [&](Part part) { return QStringView(m_shown).mid(parts[part].at, parts[part].size); };
    const int day = numberIn(text(Day), 31);
    if (!day)
        return refused(Day, QStringLiteral("Day"));
    // A part not typed is the box's.
    const int month = parts.size() > Month ? monthIn(text(Month)) : held.month();
    if (!month)
        return refused(Month, QStringLiteral("Month"));
    const int year = parts.size() > Year ? yearIn(text(Year)) : held.year();
    if (!year)
        return refused(Year, QStringLiteral("Year"));
    if (!QDate::isValid(year, month, day))
        return refused(
            Day, QStringLiteral("Day Of %1 %2").arg(monthName(month)).arg(year, 4, 10, QLatin1Char('0')));
    return {QDate(year, month, day), QString()};
}

void DateBox::take(const QDate& date) {
    m_typing = false;
    setDate(date);
    dropTyping();
}

void DateBox::dropTyping() {
    m_typing = false;
    m_shown.clear();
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
    keyboardBack(r);
    return r.refusal;
}

bool DateBox::settle() {
    const QString refusal = takeTyped();
    if (!refusal.isEmpty())
        Messages::information(refusal);
    return refusal.isEmpty();
}

void DateBox::keyboardBack(const Reading& reading) {
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // Selected from its end back to its start, so that what is typed next replaces it.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setSelection(int(reading.at + reading.size), -int(reading.size));
}

bool DateBox::leaving(const QFocusEvent* event) {
    // A message box, the calendar or another window taking the keyboard for a while is not the user
    // leaving the box.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    const Reading r = read();
    if (r.date.isValid()) {
        take(r.date);
        return false;
    }
    // The typed text waits, unrefused, when the keyboard goes to a button by its access key (a step that
    // takes the date asks the box itself), to Cancel or Exit (which drop what was typed), to another
    // screen or window, or when the box itself goes away.
    if (!isEnabled() || !isVisible() ||
        !LeftByUser(this, event, {.exceptByAccessKey = true}))
        return false;
    // Back, without the control the keyboard went to ever having had it.
    setFocus(Qt::NoFocusReason);
    settle();
    if (reason == Qt::MouseFocusReason)
        ClickSwallower::swallowNext();
    return true;
}

// ---- the parts of the date shown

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

// ---- the widget's own handling

bool DateBox::event(QEvent* event) {
    // Text from an input method is typed as a key's is.
    if (event->type() == QEvent::InputMethod &&
        (typing() || !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())) {
        edit(event);
        return true;
    }
    const QScopedValueRollback hold(m_holdText, true);
    return QDateEdit::event(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    // The box sees its leaving before the screen does (see focusInEvent): what was typed is its date, or
    // the leaving is refused, before the screen acts on the date.
    if (watched == this && event->type() == QEvent::FocusOut && typing()) {
        const QScopedValueRollback hold(m_holdText, true);
        return leaving(static_cast<const QFocusEvent*>(event));
    }
    // A click or a drag in a typed text places the cursor or selects, as in any text.
    if (watched == lineEdit() && typing()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            edit(event);
            return true;
        default:
            break;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    // The last filter installed sees an event first: the box's own, ahead of the screen's.
    installEventFilter(this);
    QDateEdit::focusInEvent(event);
}

bool DateBox::focusNextPrevChild(bool next) {
    // Tab leaves a typed text, which is read whole; on the date shown it steps between the parts.
    if (typing())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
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
    const QString text = event->text();
    const bool types = (text.size() == 1 && text.front().isPrint() &&
                        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) ||
                       event->matches(QKeySequence::Paste);
    // While typing, the keys that move in a text or mend it do so.
    bool mends = false;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        mends = true;
        break;
    default:
        for (const auto key : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                               QKeySequence::Undo, QKeySequence::Redo})
            mends = mends || event->matches(key);
    }
    if (types || (mends && typing()))
        edit(event);
    else
        otherKey(event);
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
        // On the date shown: the part is selected, for typing over it.
        selectPart(partAtCursor());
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
    // The arrows, Home, End, Tab: the widget's own.
    QDateEdit::keyPressEvent(event);
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    // The typed text is no date until the box is left: the widget must neither take it nor correct it.
    if (m_editing || (typing() && input == m_shown))
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DateBox::fixup(QString& input) const {
    if (m_editing || (typing() && input == m_shown))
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
