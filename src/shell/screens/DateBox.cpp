#include "shell/screens/DateBox.h"

#include "shell/rules/DateReading.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace shell {

namespace {

const QDate kFirstDate(kFirstDateYear, 1, 1);
const QDate kLastDate(9999, 12, 31);

QDate& todayOverride() {
    static QDate today;
    return today;
}

QDate today() { return todayOverride().isValid() ? todayOverride() : QDate::currentDate(); }

std::optional<QString>& selectionOverride() {
    static std::optional<QString> text;
    return text;
}

// The desktop's selection, which a middle click pastes; none where the platform keeps none.
std::optional<QString> selectionToPaste() {
    if (selectionOverride())
        return selectionOverride();
    if (!QGuiApplication::clipboard()->supportsSelection())
        return std::nullopt;
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
}

}   // namespace

ScopedOverride DateBox::OverrideToday(const QDate& today) { return {todayOverride(), today}; }

ScopedOverride DateBox::OverrideSelection(const QString& text) { return {selectionOverride(), text}; }

DateBox::DateBox(const QString& name, QWidget* parent)
    : QLineEdit(parent), m_date(QDate::currentDate()), m_calendar(new QCalendarWidget(this)) {
    setObjectName(name);
    setText(DateText(m_date));
    // The wheel steps the date as the arrow keys do, and brings the keyboard with it (when the box that has
    // it lets it go).
    setFocusPolicy(Qt::WheelFocus);
    WatchRefusals();
    // A text typed and not read yet is asked for by input to another control of the screen, wherever the
    // keyboard went meanwhile.
    HoldsWhile(this, [this] { return waiting(); });
    auto* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(name + QStringLiteral("Calendar"));
    drop->setToolTip(QStringLiteral("Calendar"));
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
    // Room for the widest date beside the drop button, whatever the font.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/Www/00000")) +
                    2 * sizeHint().height());

    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setMinimumDate(kFirstDate);
    m_calendar->setMaximumDate(kLastDate);
    m_calendar->installEventFilter(this);
    // A day picked by a click, Enter or a double click is the box's date; the popup then closes. Closed
    // without a pick (Esc, a click outside it), it leaves the text as it was, waiting or not.
    const auto pick = [this](QDate date) {
        m_calendar->close();
        setDate(date);
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    connect(m_calendar, &QCalendarWidget::activated, this, pick);
    // Another control of the screen taking the keyboard meanwhile: the box is entered afresh next time.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_away && now && now != this && now != m_away->keptFor && LeavingScope(this)->isAncestorOf(now))
            m_away.reset();
    });
}

void DateBox::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    const QDate within = std::clamp(date, kFirstDate, kLastDate);
    const bool changed = within != m_date;
    m_date = within;
    if (text() != DateText(m_date)) {
        setText(DateText(m_date));
        // Selected whole while the box has the keyboard, so that a date typed next replaces it.
        if (hasFocus())
            selectAll();
    }
    if (changed)
        emit dateChanged(m_date);
}

bool DateBox::waiting() const { return text() != DateText(m_date); }

// ---- a waiting text

QString DateBox::takeTyped() {
    if (!waiting())
        return QString();
    const DateReading r = ReadDate(text(), m_date, today());
    if (r.date.isValid()) {
        setDate(r.date);
        return QString();
    }
    keyboardBack();
    return r.refusal;
}

bool DateBox::settle() {
    const QString refusal = takeTyped();
    if (!refusal.isEmpty())
        Messages::information(refusal);
    return refusal.isEmpty();
}

void DateBox::keyboardBack() {
    // Selected whole, so that a date typed next replaces it.
    selectAll();
    KeepKeyboard(this);
}

bool DateBox::goesElsewhere(const QFocusEvent* event) const {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        QApplication::activePopupWidget())
        return true;
    // A screen brought in front takes the keyboard from this one (which may hold it nowhere meanwhile).
    const QWidget* to = QApplication::focusWidget();
    return !to || !LeavingScope(this)->isAncestorOf(to);
}

bool DateBox::leaving(const QFocusEvent* event) {
    // A message box, the calendar, another screen or another program taking the keyboard for a while is
    // not the user leaving the box: the text waits as it is, to be read on the box's own screen.
    if (goesElsewhere(event))
        return false;
    // Nor is the keyboard going to Cancel or Exit, which throw away what was typed (a No to the exit
    // question finds the text as it was), or the box itself going away: the text waits as typed, unread.
    if (!isEnabled() || !isVisible() || !LeftByUser(this, event))
        return false;
    const DateReading r = ReadDate(text(), m_date, today());
    if (r.date.isValid()) {
        setDate(r.date);
        return false;
    }
    // Back, without the control the keyboard went to ever having had it. What asked for the leaving, of
    // whatever kind, goes no further (shell/screens/Refusals.h).
    setFocus(Qt::NoFocusReason);
    settle();
    return true;
}

void DateBox::step(int steps) {
    // Only the box that has the keyboard steps: a turn of the wheel that could not bring it here (the box
    // it was in refused to be left) changes nothing.
    if (!hasFocus())
        return;
    // The part the cursor is in as typed is that part of the date taken from it; the whole text counts
    // as the day, and stays selected whole.
    const bool whole = wholeSelected();
    const Part part = whole ? Day : partAtCursor();
    if (!settle())
        return;
    const QDate stepped = part == Day     ? m_date.addDays(steps)
                          : part == Month ? m_date.addMonths(steps)
                                          : m_date.addYears(steps);
    if (stepped.isValid() && stepped >= kFirstDate && stepped <= kLastDate)
        setDate(stepped);
    if (whole)
        selectAll();
    else
        selectPart(part);
}

// ---- the parts of the date shown

DateBox::Part DateBox::partAt(const QString& text, int position) const {
    const QList<DateSpan> parts = DateParts(text);
    Part part = Day;
    for (qsizetype p = 1; p < parts.size(); ++p)
        if (position >= parts[p].at)
            part = Part(p);
    return part;
}

DateBox::Part DateBox::partAtCursor() const {
    return partAt(text(), hasSelectedText() ? selectionStart() : cursorPosition());
}

bool DateBox::wholeSelected() const { return !text().isEmpty() && selectedText() == text(); }

void DateBox::selectPart(Part part) {
    const QList<DateSpan> parts = DateParts(text());
    if (parts.size() <= part)
        return;
    // Selected from its end back to its start: the cursor stands at the part's start.
    setSelection(int(parts[part].at + parts[part].size), -int(parts[part].size));
}

// ---- the calendar

void DateBox::showCalendar() {
    if (!isEnabled())
        return;
    // Not over a refusal of the box the keyboard was in.
    if (!hasFocus() && !AskForKeyboard(this, Qt::MouseFocusReason))
        return;
    // Opened over a waiting text that is a date, the calendar shows that date.
    const DateReading r = ReadDate(text(), m_date, today());
    m_calendar->setSelectedDate(r.date.isValid() ? r.date : m_date);
    m_calendar->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + m_calendar->height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_calendar->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - m_calendar->width())));
    }
    m_calendar->move(at);
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::keyboardBackFromCalendar() {
    const QWidget* focused = QApplication::focusWidget();
    if (!isVisible() || !isEnabled() || !m_calendar->isHidden() || QApplication::activePopupWidget() ||
        (focused && focused != this && !m_calendar->isAncestorOf(focused)))
        return;
    if (!window()->isActiveWindow())
        window()->activateWindow();
    setFocus(Qt::PopupFocusReason);
}

// ---- the box's own handling

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    // The box sees its leaving before the screen does (see focusInEvent): what was typed is its date, or
    // the leaving is refused, before the screen acts on the date.
    if (watched == this && event->type() == QEvent::FocusOut && waiting())
        return leaving(static_cast<const QFocusEvent*>(event));
    // The calendar closed: the keyboard is back in the box, unless a click outside the calendar gave it
    // to another control. A platform may make the popup the active window after it closed: the box's
    // window is made active again.
    if (watched == m_calendar && (event->type() == QEvent::Hide ||
                                  (event->type() == QEvent::WindowActivate && m_calendar->isHidden())))
        QTimer::singleShot(0, this, &DateBox::keyboardBackFromCalendar);
    return QLineEdit::eventFilter(watched, event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    // The last filter installed sees an event first: the box's own, ahead of the screen's.
    installEventFilter(this);
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const std::optional<Away> away = std::exchange(m_away, std::nullopt);
    // A popup closing (the calendar, the context menu) gives the keyboard back as it was.
    if (reason == Qt::PopupFocusReason)
        return;
    // Back from another screen or program, the text unchanged meanwhile: as it was. Tab, Shift+Tab, a
    // click or an access key are ways into the box, whatever it had before.
    const bool wayIn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    if (away && !wayIn && away->place.text == text()) {
        PutBack(this, away->place);
        // The window itself came back from another program: a click that did that is still to come.
        if (away->windowLeft && reason == Qt::ActiveWindowFocusReason && !ReturnedFromOtherWindow())
            m_backUnder = QCursor::pos();
        return;
    }
    // However else the keyboard comes (Tab, Shift+Tab, a click, an access key, a screen or a refusal
    // putting it here) the whole text is selected, so that what is typed replaces it.
    selectAll();
    if (reason == Qt::MouseFocusReason) {
        // The press that brought the keyboard comes next: it must not put the cursor down.
        m_enteringClick = true;
        QTimer::singleShot(0, this, [this] { m_enteringClick = false; });
    }
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    m_backUnder.reset();
    // Kept for the keyboard's return from another screen, another program or the menu bar: a menu opened
    // by its key takes the keyboard twice, for its popup and then for the menu bar, which gives it back
    // with a reason of its own; an item chosen in it may bring another screen in front first. A popup
    // that gives the keyboard straight back gives it as it was.
    // Cancel and Exit take the keyboard on their way without the box being left: after a No to the exit
    // question the box is as the user left it, and the next key goes where they were typing.
    if (goesElsewhere(event) || !LeftByUser(this, event))
        m_away =
            Away{PlaceIn(this), event->reason() == Qt::ActiveWindowFocusReason, QApplication::focusWidget()};
    else
        m_away.reset();
    QLineEdit::focusOutEvent(event);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    m_enteringClick = false;
    m_backUnder.reset();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!settle()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_F4:
        if (modifiers == Qt::NoModifier) {
            showCalendar();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const bool down = event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown;
        if (modifiers == Qt::AltModifier && event->key() == Qt::Key_Down) {
            showCalendar();
            event->accept();
            return;
        }
        if (modifiers != Qt::NoModifier)
            break;
        const int steps = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown ? 10 : 1;
        step(down ? -steps : steps);
        event->accept();
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        // On the date shown the arrows choose a part; in a typed text they move as in any text.
        if (modifiers == Qt::NoModifier && !waiting()) {
            const Part part = wholeSelected() ? Day : partAtCursor();
            if (event->key() == Qt::Key_Left)
                selectPart(Part(std::max<int>(Day, part - 1)));
            else
                selectPart(Part(std::min<int>(Year, part + 1)));
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Alt with a letter is an access key, pressed or not: it types nothing.
    if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) &&
        modifiers != (Qt::ControlModifier | Qt::AltModifier) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    // The click that brought the keyboard, or the box's window back from another program (the pointer
    // where it rested as the window came back), leaves the whole text selected; a click in the box that
    // has the keyboard in the active window places the cursor, or on the date shown chooses the part
    // clicked.
    const std::optional<QPoint> backUnder = std::exchange(m_backUnder, std::nullopt);
    const bool bringsWindowBack =
        !window()->isActiveWindow() ||
        (backUnder && (event->globalPosition().toPoint() - *backUnder).manhattanLength() <=
                          QApplication::startDragDistance());
    if ((m_enteringClick || bringsWindowBack) && event->button() == Qt::LeftButton) {
        m_enteringClick = false;
        m_away.reset();
        m_pressSwallowed = true;
        selectAll();
        event->accept();
        return;
    }
    m_enteringClick = false;
    // A middle click pastes the selection over the date shown, as a date typed over it would.
    if (event->button() == Qt::MiddleButton && !waiting() && selectionToPaste()) {
        selectAll();
        event->accept();
        return;
    }
    m_choosesPart =
        event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) && !waiting();
    QLineEdit::mousePressEvent(event);
}

void DateBox::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressSwallowed) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void DateBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pressSwallowed) {
        m_pressSwallowed = event->buttons() != Qt::NoButton;
        event->accept();
        return;
    }
    // The middle click pastes the desktop's selection: over the date shown in its place, into a text
    // waiting where the press put the cursor.
    if (const std::optional<QString> selection = selectionToPaste();
        event->button() == Qt::MiddleButton && selection) {
        if (!isReadOnly() && rect().contains(event->position().toPoint())) {
            if (!waiting())
                selectAll();
            insert(*selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // A click, not a drag: the part clicked.
    if (std::exchange(m_choosesPart, false) && event->button() == Qt::LeftButton && !hasSelectedText())
        selectPart(partAtCursor());
}

#if QT_CONFIG(wheelevent)
void DateBox::wheelEvent(QWheelEvent* event) {
    m_enteringClick = false;
    m_backUnder.reset();
    const int delta = event->angleDelta().y();
    if (delta != 0 && isEnabled() && !isReadOnly())
        step(delta > 0 ? 1 : -1);
    event->accept();
}
#endif

void DateBox::dropEvent(QDropEvent* event) {
    // A text dropped replaces the whole text, wherever it lands, as a date typed over the box entered does.
    if (!isReadOnly() && event->mimeData()->hasText()) {
        selectAll();
        insert(event->mimeData()->text());
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dropEvent(event);
}

void DateBox::changeEvent(QEvent* event) {
    // A box disabled (its picker emptied, the screen reset) drops what was typed and not taken.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && waiting())
        setText(DateText(m_date));
    QLineEdit::changeEvent(event);
}

}   // namespace shell

#include "moc_DateBox.cpp"
