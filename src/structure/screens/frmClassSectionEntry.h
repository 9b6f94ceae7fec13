#pragma once
// The classes and divisions screen: the whole list of classes edited at once in three grids (the classes,
// the divisions of the current class, and every division of every class, kept off screen), with text
// boxes laid over the cells as editors. Nothing reaches the database before Save, whose checks and writes
// are ClassRules'.

#include "shell/screens/ChildScreen.h"
#include "structure/rules/ClassRules.h"

#include <vector>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace structure {

class frmClassSectionEntry : public shell::ChildScreen {
    Q_OBJECT

public:
    frmClassSectionEntry();

    bool isEditMode() const { return IsEditMode; }
    // The off-screen division grid: every division of every class, a class's divisions in descending code.
    const std::vector<DivisionRow>& msgTemp() const { return m_msgTemp; }

    void LoadData();
    void LoadDivisions();
    void LoadOldDetails();
    void MoveControls(QTableWidget* gridname, QLineEdit* ctrl, int lngRowno, int lngColno);
    void HideControls();
    bool ArrayScan(int lngClassCode, int lngDivisionCode) const;
    bool Grid2Scan(int lngClassCode) const;
    int FindClassRow(int lngClassCode) const;   // 0-based row, -1 when none
    int MaxClassCode() const;
    int NextClassOrder() const;
    void ShiftClassOrder();

public Q_SLOTS:
    void cmdClose_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDeleteRow_Click();

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void cellEditCancelled() override;

private:
    static constexpr int kMaxClasses = 99;
    // The columns of the class list and of the division list.
    enum { ColSNo, ColName, ColDivisions, ColOrder, ColOldNoOfDivisions, ColOldDivision, ColCode };
    enum { DivColNo, DivColName, DivColClassCode };
    // A cell's value: the number its text starts with, 0 when none.
    static int value(const QString& text);
    static bool blank(const QString& text);

    QString cell(QTableWidget* grid, int row, int column) const;
    void setCell(QTableWidget* grid, int row, int column, const QString& text);
    int classRow() const { return m_classRow; }
    void setClassRow(int row, int column);
    QLineEdit* visibleEditor() const;
    int newClassCode() const;
    void appendClassRow();
    void updateDeleteRowButton();
    void setEditing(bool on);
    bool allowed(const QString& letter);
    ClassModel model() const;

    // The editors' handlers; the *Leave ones return false when the focus must stay in the editor.
    void txtClassName_Change(const QString& text);
    void txtNoOfDivisions_Change(const QString& text);
    void txtClassOrder_Change(const QString& text);
    void txtDivisionName_Change(const QString& text);
    bool classNameDuplicate();
    bool divisionNameDuplicate();
    bool leaveEditor(QLineEdit* editor);
    bool editorKey(QLineEdit* editor, QKeyEvent* event);
    void msgClassDetails_Click(int row, int column);
    void msgDivisionDetails_Click(int row, int column);

    bool IsEditMode = false;
    bool IsDuplicateClassName = false;
    std::vector<DivisionRow> m_msgTemp;
    std::vector<DivisionRow> m_msgTempAtEdit;   // the divisions as they were when the editor was laid
    int m_highestStoredCode = 0;                // the highest class code stored when the list was loaded
    // The class whose divisions are shown (each editor works on the row it was laid over, shell::BoxRow).
    int m_classRow = -1;
    bool m_moving = false;     // the screen itself moves or hides the editors: leaving them checks nothing
    bool m_clearing = false;   // the screen is being cleared: the editors' change handlers do not run

    QFrame* fraAboutEntry = nullptr;
    QGroupBox* fraClassDetails = nullptr;
    QGroupBox* fraDivisionDetails = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* fraButtons = nullptr;
    QTableWidget* msgClassDetails = nullptr;
    QTableWidget* msgDivisionDetails = nullptr;
    QLineEdit* txtClassName = nullptr;
    QLineEdit* txtNoOfDivisions = nullptr;
    QLineEdit* txtClassOrder = nullptr;
    QLineEdit* txtDivisionName = nullptr;
    QLineEdit* txtDeleteSlNo = nullptr;
    QPushButton* cmdDeleteRow = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdClose = nullptr;
};

}   // namespace structure
