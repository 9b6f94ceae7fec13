/*
 * Sends every message box through show, which either gives it to the innermost live Script or
 * shows a real modal QMessageBox. A Script records the box and returns a scripted answer.
 * File-level counters track boxes open now, boxes ever shown and whether a box just closed, so
 * screens can tell a closing box from the user coming back. Scripts chain through m_outer:
 * constructing one makes it current and destroying it restores the one before. Their failures go
 * to the failure hook, or the program aborts when no hook is set.
 */
#include "shell/screens/Messages.h"

#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace Messages {

namespace {
// The innermost live Script; null means boxes are really shown.
Script* gScript = nullptr;
// Raised around exec() and around a Script's onShow callback, so code running during a box sees it
// as open.
int gOpen = 0;
int gShown = 0;
// Set when a real box closes and cleared by a zero-delay timer, that is, once the event loop has
// run again.
bool gJustClosed = false;

// A function-local static, so the hook exists on first use whatever the order of static
// initialization.
FailureHook& failureHook() {
    static FailureHook hook;
    return hook;
}

// The answer that does nothing on a guess.
Answer safeAnswer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

bool offers(Buttons b, Answer a) {
    switch (b) {
    case Buttons::Ok:
        return a == Answer::Ok;
    case Buttons::OkCancel:
        return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo:
        return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel:
        return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    }
    return false;
}

// A box must not keep the database locked while the user reads it (every save commits or rolls back
// before it says anything).
bool transactionOpen() { return modVaviDizer::gcnnVaviDizer.transactionDepth() > 0; }

// Puts failure texts in quotes, with the program's line breaks normalized.
QString quoted(const QString& text) { return QLatin1Char('"') + displayText(text) + QLatin1Char('"'); }

// A box as wide as its title needs: the window frame would cut a long title over a short text.
void fitTitle(QMessageBox& box, const QString& title) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // Window managers draw titles larger and bold, beside the window's icon and three buttons.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    const int width =
        QFontMetrics(font).horizontalAdvance(title) + 5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The spacer goes in a new row that spans all columns, with zero height, so it only widens the
    // box.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
}   // namespace

QString displayText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int openCount() { return gOpen; }
bool justClosed() { return gJustClosed; }
int shownCount() { return gShown; }

// Remembers the Script that was current and makes this one current.
Script::Script() : m_outer(std::exchange(gScript, this)) {}

Script::~Script() {
    // Restores the outer Script only if this one is still current.
    if (gScript == this)
        gScript = m_outer;
    // With a hook, each failure was already reported as it happened; without one, the failures are
    // printed here and the program aborts.
    if (!failures.isEmpty() && !failureHook()) {
        // No test support to fail the test: say what went wrong and stop rather than pass.
        std::fprintf(stderr, "Messages::Script: %s\n", qPrintable(failures.join(QLatin1String("\n"))));
        std::abort();
    }
}

void Script::fail(const QString& what) {
    failures << what;
    if (failureHook())
        failureHook()(what);
}

// An open transaction is recorded as a failure, but the box still takes its answer. An empty queue
// returns the safe answer and consumes nothing. A scripted answer the box does not offer is still
// consumed before the safe answer is returned.
Answer Script::take(const Shown& box) {
    if (transactionOpen())
        fail(QStringLiteral("message box while a transaction is open: ") + quoted(box.text));
    if (m_answers.empty()) {
        fail(QStringLiteral("unscripted message box: ") + quoted(box.text));
        return safeAnswer(box.buttons);
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (!offers(box.buttons, a)) {
        fail(QStringLiteral("scripted answer is not a button of the box: ") + quoted(box.text));
        return safeAnswer(box.buttons);
    }
    return a;
}

shell::ScopedOverride OverrideFailureHook(FailureHook hook) { return {failureHook(), std::move(hook)}; }

QStringList Script::texts() const {
    QStringList l;
    for (const Shown& s : shown)
        l << s.text;
    return l;
}

Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    const Shown shown{text, title, icon, buttons};
    // Counted for scripted and real boxes alike, so shownCount works in tests too.
    ++gShown;
    if (gScript) {
        gScript->shown.append(shown);
        ++gOpen;
        if (gScript->m_onShow)
            gScript->m_onShow(shown);
        --gOpen;
        return gScript->take(shown);
    }
    // Outside a Script, an open transaction only logs a warning.
    if (transactionOpen())
        qWarning("message box while a transaction is open");

    QMessageBox box(qtIcon(icon), title, displayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        ok = box.addButton(QMessageBox::Ok);
        // Escape and the window's close button choose Ok on a plain message and No on Yes/No.
        box.setEscapeButton(ok);
        break;
    case Buttons::OkCancel:
        ok = box.addButton(QMessageBox::Ok);
        cancel = box.addButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setEscapeButton(no);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        cancel = box.addButton(QMessageBox::Cancel);
        break;
    }
    fitTitle(box, title);
    ++gOpen;
    box.exec();
    --gOpen;
    gJustClosed = true;
    // Runs on the next pass of the event loop, which ends the justClosed window.
    QTimer::singleShot(0, [] { gJustClosed = false; });

    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok)
        return Answer::Ok;
    if (clicked == yes)
        return Answer::Yes;
    if (clicked == no)
        return Answer::No;
    if (clicked == cancel)
        return Answer::Cancel;
    // No button was recorded as clicked, so the box counts as No for Yes/No and Cancel otherwise.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

}   // namespace Messages
