#pragma once
// The one entry screen of every reference master: an entry frame with the master's name boxes (and, for a
// master whose rows belong to another master, that master's combo with an add button), a grid of the rows
// filtered at every keystroke of the search box, and New, Edit, Delete, Save, Cancel and Exit. It moves
// between the four states of the entry pattern (shell::EntryController); what one master does differently
// is read from its MasterDescription. Checks and writes are MasterRules'.

#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/EntryController.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace shell {
class RowChoice;
}

namespace masters {

class MasterScreen : public shell::ChildScreen {
    Q_OBJECT

public:
    explicit MasterScreen(const MasterDescription& description, QWidget* parent = nullptr);

    const MasterDescription& description() const { return m_d; }
    bool isEditMode() const;
    int selectedCode() const;

public Q_SLOTS:
    // Refills the grid from the search box (and, where there is one, the parent box).
    void LoadGrid();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    void chooseRow(int row);
    void fillParentCombo();
    MasterEntry typedEntry() const;
    QWidget* fieldBox(int field) const;
    shell::EntryController::SaveResult save(bool editing, int code);

    const MasterDescription& m_d;
    shell::EntryController* m_entry = nullptr;   // IsEditMode, SelectedCode and the state

    QWidget* Frame1 = nullptr;
    std::vector<QLineEdit*> m_boxes;
    QComboBox* m_parentBox = nullptr;
    QPushButton* m_addParent = nullptr;
    QTableView* m_grid = nullptr;
    shell::RowChoice* m_rowChoice = nullptr;   // a row is chosen by a click, Enter or Space, not by moving
    QStandardItemModel* m_model = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    std::vector<MasterRow> m_rows;   // what the grid shows, row for row
    bool m_addPressed = false;       // the add button opened the parent's master since it was last left
};

// The six screens, each its master's description on the one screen.
class frmStateMaster : public MasterScreen {
    Q_OBJECT
public:
    frmStateMaster() : MasterScreen(stateMaster()) {}
};

class frmCityMaster : public MasterScreen {
    Q_OBJECT
public:
    frmCityMaster() : MasterScreen(cityMaster()) {}
};

class frmBloodGroupMaster : public MasterScreen {
    Q_OBJECT
public:
    frmBloodGroupMaster() : MasterScreen(bloodGroupMaster()) {}
};

class frmSalutationMaster : public MasterScreen {
    Q_OBJECT
public:
    frmSalutationMaster() : MasterScreen(salutationMaster()) {}
};

class frmSubjectMaster : public MasterScreen {
    Q_OBJECT
public:
    frmSubjectMaster() : MasterScreen(subjectMaster()) {}
};

class frmUtilUserMaster : public MasterScreen {
    Q_OBJECT
public:
    frmUtilUserMaster() : MasterScreen(userMaster()) {}
};

}   // namespace masters
