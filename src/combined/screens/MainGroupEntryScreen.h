#pragma once
// The combined teacher and combined class entry screens, which are twins: the user picks a main
// allotment by class, division and subject (the screen shows its teacher and periods), lists the rows
// to combine with it in the grid (teacher-subject pairs, or class-divisions), and saves or deletes the
// group. Everything they share is here, told apart by the group's Kind; the lists and checks are the
// rules' (CombinedMainLists, CombinedGroups), this class reads the controls and keeps the four modes
// (idle, new, view, edit) in setMode().
//
// Setting a list programmatically runs its selection handler through pick(), as a user's pick does; the
// handlers themselves are connected to QComboBox::activated, so refilling a list never runs one.

#include "combined/rules/CombinedMainLists.h"
#include "combined/screens/GroupEntryScreen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace combined {

class MainGroupEntryScreen : public GroupEntryScreen {
    Q_OBJECT

public:
    enum class Mode { Idle, New, View, Edit };

    // The group's number that LoadData shows and the save and delete act on.
    int groupNumber() const { return m_groupNo; }
    void setGroupNumber(int number) { m_groupNo = number; }
    // The codes of the main row of the group a search opened (0 after Cancel).
    const Allotment& oldMain() const { return m_oldMain; }
    bool isEditMode() const { return IsEditMode; }
    Mode mode() const { return m_mode; }

    // Lists the group's rows and shows it in the view mode; the main lists must show its main allotment.
    void LoadData();
    // The search's hand-over: the row's class, division and subject picked by name, its codes kept as
    // the old ones, then LoadData.
    void loadChosenGroup(const ChosenGroupRow& row) override;

protected:
    MainGroupEntryScreen(Kind kind, const QString& formName, const QString& caption, int helpNumber,
                         int heightTwips);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    // Lists.
    void pick(QComboBox* box, const QString& text);   // sets the text and runs the list's handler
    void blankList(QComboBox* box);                   // only the blank entry, nothing else listed
    bool mainPicked() const;                          // class, division and subject all picked
    Allotment currentMain() const;                    // the picks and MainTeacherCode
    MainPick mainPick() const;
    void emptyLabels();

    // Handlers of the main lists.
    void cboClass_Click();
    void cboDivision_Click();
    void cboSubject_Click();
    bool cboSubject_Validate();   // false keeps the focus
    void cboSubject_LostFocus();
    bool lockCheckFires();   // the group lock check of the edit mode; true when it reset the screen

    // Handlers of the add lists and the grid.
    void addList1_Click();   // cboTeacherAdd / cboClassAdd
    void addList2_Click();   // cboSubjectAdd / cboDivisionAdd
    void cmdAdd_Click();
    void msgDetails_Click(int row);

    // The grid: rows 0..rowCount-2 are listed, the last one is always empty.
    std::vector<ListedRow> listed() const;
    void appendRow(const ListedRow& row);
    void cutGrid();

    // Buttons.
    void setMode(Mode mode);
    bool allowed(const QString& letter);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    const Kind m_kind;
    Mode m_mode = Mode::Idle;
    bool IsEditMode = false;
    int m_groupNo = 0;
    Allotment m_oldMain;
    int MainTeacherCode = 0;
    int MainCPGroupNo = 0;
    bool m_quiet = false;      // the screen moves the focus itself: no leaving handling
    bool m_handOver = false;   // a search is handing a group over: no lock check on the picks

    QGroupBox* fraMain = nullptr;
    QGroupBox* fraAdd = nullptr;
    QGroupBox* fraDisplay = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboSubject = nullptr;
    QLabel* lblTeacherName = nullptr;
    QLabel* lblNoOfSectionPeriods = nullptr;
    QComboBox* addList1 = nullptr;
    QComboBox* addList2 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QTableWidget* msgDetails = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;
};

class frmCombinedTeacherEntry : public MainGroupEntryScreen {
    Q_OBJECT
public:
    frmCombinedTeacherEntry();
};

class frmCombinedClassEntry : public MainGroupEntryScreen {
    Q_OBJECT
public:
    frmCombinedClassEntry();
};

}   // namespace combined
