#pragma once
// The logins and privileges screen: gives a user of the user master a login (login id, password, blocked
// flag) and its rights as ticks of the privilege tree, and copies one user's rights to another. What it
// checks and writes is LoginRules'; the screen reads its controls and shows the results.

#include "shell/rules/LoginRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/EntryController.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

namespace shell {

class frmUtilUserPrivilegeMaster : public ChildScreen {
    Q_OBJECT

public:
    frmUtilUserPrivilegeMaster();

    // The three lists: every user; the users with a login except the one chosen in the other copy box.
    void LoadUserName();
    void LoadFromUSerName();
    void LoadToUserName();
    // Builds the privilege tree afresh, every node unticked and folded.
    void DisplayTreeView();
    // The lists are plain widget contents here: nothing to release.
    void SetNothing() {}

    bool isEditMode() const { return m_entry->isEditMode(); }
    int currentUserCode() const { return m_currentUserCode; }
    TickedNodes ticks() const;

private Q_SLOTS:
    void cmdTransfer_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void unloading() override { SetNothing(); }

private:
    // The entry controller's save step.
    EntryController::SaveResult save(bool editing);
    void userBoxLeft();
    void loginIdLeft();
    void rePasswordLeft();
    void showTicks(const TickedNodes& ticks);
    void spreadTick(QTreeWidgetItem* item);
    QWidget* boxOf(LoginField field) const;
    void showRefusal(const LoginResult& result);

    // New, Edit, Save and Cancel with the states idle, new, chosen (a login viewed) and editing; the
    // controller keeps the edit flag. The user whose login Save writes is ours (0: the chosen user's).
    EntryController* m_entry = nullptr;
    int m_currentUserCode = 0;
    int m_quiet = 0;   // > 0 while the screen itself moves the focus or sets ticks: no handler runs

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QComboBox* dbcUserName = nullptr;
    QPushButton* cmdAddUserName = nullptr;
    QLineEdit* txtLoginID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRePassword = nullptr;
    QComboBox* cboBlocked = nullptr;
    QTreeWidget* tvwDisplay = nullptr;
    std::vector<QTreeWidgetItem*> m_nodes;   // the item of node i at i - 1
    QComboBox* dbcFromUser = nullptr;
    QComboBox* dbcToUser = nullptr;
    QPushButton* cmdTransfer = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace shell
