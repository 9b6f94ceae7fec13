#pragma once
// The work allotment screen: one teacher at a time, which subject he teaches to which class-division for
// how many periods a week. The grid is edited through four editors laid over its cells (class, division
// and subject lists, a periods box), opened only where the cell gate lets them: a row of a combined group
// or the teacher's class-teacher allotment opens none, a row with placed periods only its periods. The
// checks and the writes are the rules' (WorkAllotmentStatus, WorkAllotmentRules); this class reads the
// controls, keeps the screen's four modes in setMode() and shows the results. The grid, its editors and
// the cell gate are in frmWorkAllotmentGrid.cpp.

#include "allotment/rules/WorkAllotmentStatus.h"
#include "shell/screens/ChildScreen.h"

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace allotment {

class frmWorkAllotmentEntry : public shell::ChildScreen {
    Q_OBJECT

public:
    frmWorkAllotmentEntry();

    // The grid's columns.
    enum Column {
        colSlNo,
        colClassName,
        colDivisionName,
        colSubjectName,
        colPeriods,
        colCPGroupNo,
        colCCGroupNo,
        colCTGroupNo,
        colClassCode,
        colDivisionCode,
        colSubjectCode,
        colCCSystem,
        colCTSystem,
        colUniformPeriod,
        colClassTeacher,
        columnCount
    };

    bool isEditMode() const { return IsEditMode; }
    // The saved allotments as the last teacher load or save read them (the status the save compares).
    const std::vector<StatusRow>& savedStatus() const { return m_status; }

    // Recomputes the teacher's load from the grid; true when it exceeds his working periods.
    bool CalculateTotalPeriodsInTeacherMaster();

private Q_SLOTS:
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdDeleteRow_Click();
    void msgDetails_Click(int row, int col);

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void cellEditCancelled() override;

private:
    enum class Mode { Idle, New, View, Edit };
    void setMode(Mode mode);

    // Lists.
    void FillTeacherCombo();
    void FillSubjectCombo();
    void FillClassCombo();
    void FillDivisionCombo();

    // Teacher.
    int teacherCode() const;
    void cboTeacher_LostFocus();
    void LoadTeacherAllotments();
    void LoadSavedAllotments();
    void forgetTeacher();   // labels emptied, editors hidden, grid cut to one empty row

    // Grid.
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    int number(int row, int col) const;   // the number at the start of the cell's text, 0 when none
    AllotmentCodes codesAt(int row) const;
    std::vector<AllotmentLine> lines() const;
    int lastRow() const;
    void cutGrid();
    void appendRow();
    void renumber();
    void removeRow(int row);

    // Editors.
    void HideCellEditors();
    void MoveEditorToCell(QWidget* editor, int row, int col);
    void CalculateAllottedPeriods();
    void cboClass_Click();
    void cboClass_KeyPress();
    void cboClass_KeyDown();
    void cboDivision_Click();
    void cboDivision_KeyPress();
    bool cboDivision_Validate();
    void cboSubject_Click();
    void cboSubject_KeyPress();
    bool cboSubject_Validate();
    void txtPeriods_Change();
    void txtPeriods_KeyPress();
    bool txtPeriods_Validate();
    void writeChoice(QComboBox* list, int nameCol, int codeCol);
    bool duplicateAt(int row);
    void refuseDuplicateDivision(int row);
    void refuseDuplicateSubject(int row);
    bool refusePeriodsBelowPlaced(int row);
    void txtDeleteSlNo_Change();

    bool leaving(QObject* watched);
    // The number at the start of a cell's or box's text ("12 " is 12, "" and "x" are 0).
    static int leadingNumber(const QString& text);
    static QString groupText(int group);   // a group number above 0, else empty
    static void forgetTypedSearch(QComboBox* list);
    bool allowed(const QString& letter);

    bool IsTeacherLoaded = false;
    bool IsEditMode = false;
    int PlacedPeriodsCount = 0;
    CombinedEntry m_combined;   // CombinedEntryName and the three group numbers of the last grouped row found
    std::vector<StatusRow> m_status;
    bool m_quiet = false;   // the screen itself moves the focus: no lost-focus or validate handling

    QGroupBox* fraMain = nullptr;
    QGroupBox* Frame3 = nullptr;
    QComboBox* cboTeacher = nullptr;
    QLabel* lblTeacherShortName = nullptr;
    QLabel* lblNoOfPeriods = nullptr;
    QLabel* lblAllotedPeriods = nullptr;
    QTableWidget* msgDetails = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboSubject = nullptr;
    QLineEdit* txtPeriods = nullptr;
    QPushButton* cmdAddTeacherName = nullptr;
    QPushButton* cmdAddClassName = nullptr;
    QPushButton* cmdAddSubjectName = nullptr;
    QLineEdit* txtDeleteSlNo = nullptr;
    QPushButton* cmdDeleteRow = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace allotment
