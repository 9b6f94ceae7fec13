#pragma once
// The entry pattern that every entry screen shares (the masters, the teacher master, logins and
// privileges, classes, the work allotment, the combined entries): the buttons New, Edit, Delete, Save and
// Cancel over an entry area, the states idle, new, chosen and editing with the buttons each enables, the
// privilege letter each button asks for ("N", "E", "X") and the refusal it shows, the row question "Do
// You Want To Edit/Delete ?", the delete question, what a refused or failed save or delete leaves behind,
// and where the focus goes (New and Edit: the first box to type in; a chosen row: Edit; idle: New).
// The screen keeps its controls, its grid and its rules; the controller keeps IsEditMode, SelectedCode
// and the state, and runs every button under the guard (shell/screens/Guard.h).
//
// A screen composes it in its constructor, after it made its controls:
//
//   m_entry = new shell::EntryController(this, {
//       .formName = QStringLiteral("frmTeacherMaster"),
//       .cmdNew = cmdNew, .cmdEdit = cmdEdit, .cmdDelete = cmdDelete, .cmdSave = cmdSave,
//       .cmdCancel = cmdCancel,
//       .entry = {fraTeacher},                          // enabled only while a row is typed
//       .deleteQuestion = QStringLiteral("Do You Want To Delete This Teacher ?"),
//       .save = [this](bool editing, int code) -> shell::EntryController::SaveResult {
//           const TeacherSaveResult r = saveTeacher(gcnnVaviDizer, editing, code, OldTeacherName,
//                                                   typedEntry(), periodsPerWeek, QDate::currentDate());
//           return {r.saved, r.message, r.saved ? nullptr : boxOf(r.field), r.code};
//       },
//       .remove = [this](int code) {
//           return shell::EntryController::removeResultOf(
//               deleteTeacher(gcnnVaviDizer, code, txtTeacherName->text()), boxOf);
//       },
//       .onReset = [this] { LoadGrid(); },               // Cancel's own steps after ClearControls
//   });
//
// and its grid's row change calls m_entry->chooseRow(code, [&] { ...put the row in the boxes... }).
// Everything else (enabling, privileges, questions, messages, failures, focus) is the controller's.

#include "shell/rules/Refusal.h"
#include "shell/screens/Messages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;

namespace shell {

// Whether the logged-in user holds the right `letter` on the form; a refusal is shown. Writes no shared
// state. For screens that keep their buttons' states themselves.
bool Allowed(const QString& formName, const QString& letter);

class EntryController : public QObject {
    Q_OBJECT

public:
    enum class State { Idle, New, Chosen, Editing };

    // A save or delete that a check stopped, as the controller shows it: the text (none: the screen told
    // the user already), its icon, and the control the focus goes to (none: it stays).
    struct Refusal {
        QString text;
        Messages::Icon icon = Messages::Icon::Information;
        QWidget* focus = nullptr;
    };

    // What a save step gives back. Saved: `message` is shown (information icon), SelectedCode takes
    // `code` and the screen resets as by Cancel. Refused by a check (an empty or duplicate name):
    // `message` is shown, the focus goes to `focus` and the state stays. An empty `message` refuses
    // without a box, for a save the screen stopped after a question of its own (it may also have
    // changed the state, e.g. by showing another row).
    struct SaveResult {
        bool saved = false;
        QString message;
        QWidget* focus = nullptr;
        int code = 0;
        Messages::Icon icon = Messages::Icon::Information;   // of a refusal
        Refusal refusal() const { return {message, icon, focus}; }
        std::function<void()> afterSaved{};   // a saved entry's last step, after its message and the reset
    };

    // What a delete step gives back: the row deleted ("Record Deleted", then the reset); nothing done
    // because the row was gone already (said so, then the reset, as the row is no longer there); or
    // refused by a check (the refusal shown, the row stays chosen).
    struct RemoveResult {
        enum class Outcome { Deleted, NothingDone, Refused };
        Outcome outcome = Outcome::Deleted;
        Refusal refusal;
        static RemoveResult nothingDone() { return {Outcome::NothingDone, {}}; }
        static RemoveResult refused(Refusal r) { return {Outcome::Refused, std::move(r)}; }
    };
    static inline const QString kNothingDeletedText = QStringLiteral("This Record No Longer Exists");

    // A screen names the members it uses: one with a default may be left out (remove goes with cmdDelete);
    // the form name, the entry's controls and the save step are every screen's.
    struct Setup {
        QString formName;   // the form name CheckPrivilege is asked with
        QAbstractButton* cmdNew = nullptr;
        QAbstractButton* cmdEdit = nullptr;
        QAbstractButton* cmdDelete = nullptr;   // none on a screen that deletes nothing
        QAbstractButton* cmdSave = nullptr;
        QAbstractButton* cmdCancel = nullptr;
        QList<QWidget*> entry;      // enabled only in the new and editing states
        QString deleteQuestion{};   // asked (Yes/No) before a delete; empty: none
        QString rowQuestion = QStringLiteral("Do You Want To Edit/Delete ?");   // asked by chooseRow
        QString deletedText = QStringLiteral("Record Deleted");
        // After a save the database refused for a relationship (the save text is shown): reset as by
        // Cancel instead of keeping the entry for another try. Any other failure keeps the entry.
        bool resetAfterRefusedSave = false;
        bool deletedMessageBeforeReset = false;   // "Record Deleted" first, then the reset

        // The screen's own steps. New and Edit: after the privilege check and the state change, before
        // the focus moves. save and remove run under the guard as a save and a delete: a failure is shown
        // (a refused relationship with its save or delete text) and the state stays.
        std::function<void()> onNew{};
        std::function<void()> onEdit{};
        std::function<SaveResult(bool isEditMode, int selectedCode)> save;
        std::function<RemoveResult(int selectedCode)> remove{};
        std::function<bool(int selectedCode)> canDelete{};   // before the question; false (told) ends it
        std::function<void()> onReset{};   // Cancel, after ClearControls and before the idle state
    };

    // Connects the buttons (under the guard) and starts idle, with the focus on New.
    EntryController(QWidget* screen, Setup setup);

    State state() const { return m_state; }
    bool isEditMode() const { return m_editMode; }
    int selectedCode() const { return m_selectedCode; }

    // A row of the grid was moved to: for a code above 0 asks the row question; on Yes SelectedCode takes
    // the code, `fill` puts the row into the boxes, the state becomes chosen and the focus goes to Edit.
    // IsEditMode stays as it was. Returns whether the row was chosen.
    bool chooseRow(int code, const std::function<void()>& fill);
    // The same for a row chosen on another screen, which asked the row question itself.
    void showChosen(int code, const std::function<void()>& fill);

    // Cancel: ClearControls, IsEditMode off, SelectedCode 0, the screen's onReset, idle, focus on New.
    void reset();

    // Whether the logged-in user holds the right `letter` on the form; a refusal is shown.
    bool allowed(const QString& letter);

    // Shows a refusal: its text with its icon (when it has one), then its control keeps the keyboard as a
    // box that refused (shell/screens/Refusals.h, KeepKeyboard).
    static void refuse(const Refusal& refusal);

    // A rule's refusal and delete as the controller shows them; boxOf turns the rule's box into the
    // screen's control (nullptr: the focus stays).
    static Messages::Icon iconOf(RefusalIcon icon);
    template <typename Box, typename BoxOf>
    static Refusal refusalOf(const Refused<Box>& refused, BoxOf&& boxOf) {
        return {refused.text, iconOf(refused.icon), boxOf(refused.focus)};
    }
    template <typename Box, typename BoxOf>
    static RemoveResult removeResultOf(const Deletion<Box>& deletion, BoxOf&& boxOf) {
        switch (deletion.outcome) {
        case Deletion<Box>::Outcome::Deleted:
            break;
        case Deletion<Box>::Outcome::NothingDone:
            return RemoveResult::nothingDone();
        case Deletion<Box>::Outcome::Refused:
            return RemoveResult::refused(refusalOf(deletion.refusal, boxOf));
        }
        return {};
    }
    // A rule's refused save as the save step gives it back.
    template <typename Box, typename BoxOf>
    static SaveResult refusedSave(const Refused<Box>& refused, BoxOf&& boxOf) {
        const Refusal shown = refusalOf(refused, boxOf);
        SaveResult r;
        r.message = shown.text;
        r.focus = shown.focus;
        r.icon = shown.icon;
        return r;
    }
    // For a screen that runs its save itself: tells a saved entry's message or the refusal's text (the
    // focus is left to the screen); true when the screen goes back to idle (saved, or reset by the refusal).
    template <typename Box>
    static bool toldSave(bool saved, const QString& message, const Refused<Box>& refused, bool reset) {
        if (saved)
            Messages::information(message);
        else
            Messages::show(refused.text, iconOf(refused.icon));
        return saved || reset;
    }
    // For a screen that runs its delete itself: shows a refused delete's text (the focus stays) and says
    // whether it was refused.
    template <typename Box> static bool refusedShown(const Deletion<Box>& deletion) {
        if (!deletion.isRefused())
            return false;
        refuse({deletion.refusal.text, iconOf(deletion.refusal.icon), nullptr});
        return true;
    }

    // The first control of the entry area that takes typing (not a button), in tab order.
    QWidget* firstBox() const;

private:
    void setState(State state);
    void newClicked();
    void editClicked();
    void deleteClicked();
    void saveClicked();

    QWidget* m_screen;
    Setup m_setup;
    State m_state = State::Idle;
    bool m_editMode = false;
    int m_selectedCode = 0;
};

}   // namespace shell
