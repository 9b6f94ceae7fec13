#pragma once
// The combined subject entry: the user loads the ungrouped allotments of one class-division after
// another into the candidate grid (msgDisplay) and clicks candidates into the group grid
// (msgCombinedSubjects), or members back out; each move is admitted or refused by the rules of
// CombinedSubjectLists. Save and Delete hand the group grid to CombinedGroups. The screen keeps its four
// states (idle, new, view, edit) in setMode(); its search hands a saved group over through
// loadChosenGroup(), and a grid row is admitted by a click or, from the keyboard, by Space.

#include "combined/rules/CombinedSubjectLists.h"
#include "combined/screens/GroupEntryScreen.h"

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;

namespace combined {

class frmCombinedSubjectEntry : public GroupEntryScreen {
    Q_OBJECT

public:
    frmCombinedSubjectEntry();

    // Both grids' columns; the codes and the combined teacher group are hidden.
    enum Column {
        colTeacherName,
        colClassName,
        colDivisionName,
        colSubjectName,
        colPeriods,
        colTeacherCode,
        colClassCode,
        colDivisionCode,
        colSubjectCode,
        colCTGroupNo,
        columnCount
    };

    // The group shown (its number) and the allotment of the search row it was opened from: Edit, Save
    // and Delete act on them. They keep their values until a search writes them again.
    int intOldCombinedSubjectID = 0;
    int lngOldClassCode = 0;
    int lngOldDivisionCode = 0;
    int lngOldSubjectCode = 0;
    int lngOldTeacherCode = 0;

    // Shows the group intOldCombinedSubjectID in view mode (after the reset of Cancel).
    void LoadData();
    void loadChosenGroup(const ChosenGroupRow& row) override;

    bool isEditMode() const { return IsEditMode; }

private Q_SLOTS:
    void cboClass_Click();
    void cboDivision_Click();
    void msgDisplay_Click(int row);
    void msgCombinedSubjects_Click(int row);
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    enum class Mode { Idle, New, View, Edit };
    void setMode(Mode mode);
    bool allowed(const QString& letter);

    // The grids: rows 0 .. rowCount-2 hold allotments, the last row is always empty.
    static std::vector<SubjectRow> rowsOf(const QTableWidget* grid);
    static bool rowFilled(const QTableWidget* grid, int row);
    static SubjectRow rowAt(const QTableWidget* grid, int row);
    static void appendRow(QTableWidget* grid, const SubjectRow& r);
    void moveRow(QTableWidget* from, QTableWidget* to, int row,
                 const std::function<GridMove(const SubjectRow&)>& rule);
    void fillDivisions();

    bool IsEditMode = false;

    QGroupBox* fraDisplay = nullptr;
    QGroupBox* fraMain = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QTableWidget* msgDisplay = nullptr;
    QTableWidget* msgCombinedSubjects = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace combined
