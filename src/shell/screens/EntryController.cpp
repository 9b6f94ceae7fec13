/*
 * Ties one entry screen's five buttons to a four-state machine: each click runs under the guard,
 * asks the privilege letter where its step needs one, calls the screen's own steps from Setup,
 * then calls setState to enable the buttons and boxes of the new state. m_selectedCode and
 * m_editMode are shared by all steps, and only reset() clears both. Focus always ends on the
 * button or box the new state expects the user to press or type in next.
 */
#include "shell/screens/EntryController.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/modVaviDizer.h"

#include <QAbstractButton>

namespace shell {

namespace {
// firstBox() may find nothing and a button may be disabled by setState, so both cases are skipped
// rather than focused.
void focus(QWidget* w) {
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}
}   // namespace

EntryController::EntryController(QWidget* screen, Setup setup)
    : QObject(screen), m_screen(screen), m_setup(std::move(setup)) {
    ConnectGuarded(m_setup.cmdNew, &QAbstractButton::clicked, this, [this] { newClicked(); });
    ConnectGuarded(m_setup.cmdEdit, &QAbstractButton::clicked, this, [this] { editClicked(); });
    if (m_setup.cmdDelete)
        ConnectGuarded(m_setup.cmdDelete, &QAbstractButton::clicked, this, [this] { deleteClicked(); });
    ConnectGuarded(m_setup.cmdSave, &QAbstractButton::clicked, this, [this] { saveClicked(); });
    ConnectGuarded(m_setup.cmdCancel, &QAbstractButton::clicked, this, [this] { reset(); });
    // The state is set before the focus moves, so New is already enabled when focus() checks it.
    setState(State::Idle);
    focus(m_setup.cmdNew);
}

void EntryController::setState(State state) {
    m_state = state;
    // Idle enables only New; Chosen enables Edit and Delete; New and Editing enable the entry area
    // and Save. Cancel is never disabled here.
    const bool typing = state == State::New || state == State::Editing;
    for (QWidget* w : m_setup.entry)
        w->setEnabled(typing);
    m_setup.cmdNew->setEnabled(state == State::Idle);
    m_setup.cmdEdit->setEnabled(state == State::Chosen);
    if (m_setup.cmdDelete)
        m_setup.cmdDelete->setEnabled(state == State::Chosen);
    m_setup.cmdSave->setEnabled(typing);
}

QWidget* EntryController::firstBox() const {
    QWidget* w = m_screen;
    // The walk is capped so that a focus chain that never comes back to the screen cannot loop
    // forever; it returns nullptr when the chain ends or wraps round.
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == m_screen)
            return nullptr;
        const bool inEntry = std::any_of(m_setup.entry.begin(), m_setup.entry.end(),
                                         [w](QWidget* area) { return area == w || area->isAncestorOf(w); });
        // A control with a focus proxy is skipped so the proxy itself is found later in the chain;
        // buttons are skipped because a space typed on them would press them.
        if (inEntry && w->isEnabled() && w->isVisibleTo(m_screen) && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton*>(w))
            return w;
    }
    return nullptr;
}

bool Allowed(const QString& formName, const QString& letter) {
    modVaviDizer::PrivilegeCheck check;
    // A privilege check that fails under the guard counts as not allowed, and no refusal text is
    // shown for it.
    if (!Guarded([&] {
            check = modVaviDizer::CheckPrivilegeOf(modVaviDizer::gcnnVaviDizer, modVaviDizer::gintUserCode,
                                                   formName, letter);
        }))
        return false;
    if (!check.granted)
        EntryController::refuse({check.refusalText});
    return check.granted;
}

void EntryController::refuse(const Refusal& refusal) {
    if (!refusal.text.isEmpty())
        Messages::show(refusal.text, refusal.icon);
    // The box a step's check refused keeps the keyboard as a box refused as it is left does, so that what
    // comes next asks it again wherever the keyboard is lent meanwhile.
    if (refusal.focus && refusal.focus->isEnabled())
        KeepKeyboard(refusal.focus);
}

Messages::Icon EntryController::iconOf(RefusalIcon icon) {
    switch (icon) {
    case RefusalIcon::None:
        return Messages::Icon::None;
    case RefusalIcon::Information:
        // Information and any value outside the switch both end at the last return.
        break;
    case RefusalIcon::Exclamation:
        return Messages::Icon::Exclamation;
    case RefusalIcon::Critical:
        return Messages::Icon::Critical;
    }
    return Messages::Icon::Information;
}

bool EntryController::allowed(const QString& letter) { return Allowed(m_setup.formName, letter); }

bool EntryController::chooseRow(int code, const std::function<void()>& fill) {
    // Code 0 or below means no real row, so nothing is asked and the state is unchanged.
    if (code <= 0)
        return false;
    if (!Messages::askYesNo(m_setup.rowQuestion, Messages::Icon::Information))
        return false;
    showChosen(code, fill);
    return true;
}

void EntryController::showChosen(int code, const std::function<void()>& fill) {
    m_selectedCode = code;
    if (fill)
        fill();
    setState(State::Chosen);
    focus(m_setup.cmdEdit);
}

void EntryController::newClicked() {
    if (!allowed(QStringLiteral("N")))
        return;
    // The state changes before onNew so that the screen's step finds the entry area enabled, and
    // firstBox runs after it because it skips disabled or hidden controls.
    setState(State::New);
    if (m_setup.onNew)
        m_setup.onNew();
    // Into the first box, so that what is typed next goes where it belongs (a space on a focused button
    // would press it).
    focus(firstBox());
}

void EntryController::editClicked() {
    if (!allowed(QStringLiteral("E")))
        return;
    // Edit mode stays on through any refused save and is cleared only by reset().
    m_editMode = true;
    setState(State::Editing);
    if (m_setup.onEdit)
        m_setup.onEdit();
    focus(firstBox());
}

void EntryController::saveClicked() {
    SaveResult result;
    const Outcome outcome = Guarded([&] { result = m_setup.save(m_editMode, m_selectedCode); }, Action::Save);
    if (!outcome) {
        // The transaction is rolled back and the failure shown; the typed entry stays for another try
        // unless the screen resets after a refused relationship.
        if (m_setup.resetAfterRefusedSave && outcome.relationshipRefused)
            reset();
        return;
    }
    if (!result.saved) {
        // A refused save leaves the state unchanged, so the user can correct the box the refusal
        // focuses.
        refuse(result.refusal());
        return;
    }
    m_selectedCode = result.code;
    Messages::information(result.message);
    reset();
    // afterSaved runs after the reset so it sees the idle screen.
    if (result.afterSaved)
        result.afterSaved();
}

void EntryController::deleteClicked() {
    if (!allowed(QStringLiteral("X")))
        return;
    // Checks run in a fixed order: privilege, the screen's canDelete, then the question, so
    // nothing is asked of a user who may not delete.
    if (m_setup.canDelete && !m_setup.canDelete(m_selectedCode))
        return;
    if (!m_setup.deleteQuestion.isEmpty() &&
        !Messages::askYesNo(m_setup.deleteQuestion, Messages::Icon::Information))
        return;
    RemoveResult removed;
    if (!Guarded([&] { removed = m_setup.remove(m_selectedCode); }, Action::Delete))
        return;   // the row stays chosen
    if (removed.outcome == RemoveResult::Outcome::Refused) {
        refuse(removed.refusal);
        return;
    }
    if (removed.outcome == RemoveResult::Outcome::NothingDone) {
        Messages::information(kNothingDeletedText);
        reset();
        return;
    }
    if (m_setup.deletedMessageBeforeReset) {
        Messages::information(m_setup.deletedText);
        reset();
    } else {
        reset();
        Messages::information(m_setup.deletedText);
    }
}

void EntryController::reset() {
    // ClearControls runs before onReset so that the screen's step, such as reloading its grid,
    // acts on cleared boxes; the idle state is set after it and overrides any state it set.
    modVaviDizer::ClearControls(m_screen);
    m_editMode = false;
    m_selectedCode = 0;
    if (m_setup.onReset)
        m_setup.onReset();
    setState(State::Idle);
    focus(m_setup.cmdNew);
}

}   // namespace shell

#include "moc_EntryController.cpp"
