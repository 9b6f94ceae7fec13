#pragma once
// The manual periods screen: a class-division and one of its subjects chosen, the week of the
// class-division and of the allotment's teacher side by side in time, and a click (or Enter or Space on
// the current cell) in either grid that places or removes a period with its whole combined group. What a
// click decides and writes is placement/rules/ManualPlacement.h; what the grids and aids show,
// placement/rules/ManualGrids.h and PlacementAids.h. The screen keeps no copy of the time table: each
// choice and each click reads the database afresh.

#include "combined/rules/CombinedGroups.h"
#include "shell/rules/WeekGrid.h"
#include "shell/screens/ChildScreen.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <utility>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace shell {
class WeekGridView;
}

namespace placement {

class frmManualPeriodsEntry : public shell::ChildScreen {
    Q_OBJECT

public:
    frmManualPeriodsEntry();

    // The allotment's teacher and the group numbers the aids work on (0: none).
    int SelectedTeacherCode = 0;
    int CurrentCPGroupNo = 0;
    int CurrentCCGroupNo = 0;
    int CurrentCTGroupNo = 0;

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cboClass_Click();
    void cboDivision_Click();
    void cboSubject_Click();
    void cmdCancel_Click();
    // `from`: the list or button the keyboard goes back to when the popup's Close hides it.
    void cmdCS_Click(QWidget* from);
    void cmdCC_Click(QWidget* from);
    void cmdCT_Click(QWidget* from);
    void cmdPeriodsToBeFilled_Click();
    void cmdTeachersFree_Click();
    void cmdTeachersClassesFree_Click();
    void refreshPopup(combined::Kind kind, int number, QGroupBox* frame, shell::WeekGridView* view,
                      QPushButton* close, QWidget* from);
    void gridClicked(shell::WeekGridView* grid, int row, int column);

    void InitVaviDizerGrids();
    void LoadClassVaviDizer();
    void LoadTeacherVaviDizer();
    void ShowSubjectAllottedPeriods();
    void FillClassSubjectCombo();
    void ResetCombinedDisplays();
    // Both grids and both counts as the database holds them now (after a click).
    void rebuildGrids();
    void showFinder(QFrame* frame, QLabel* label, QPushButton* close, QPushButton* button, bool classesToo);
    void placePopups();
    // An aid shown takes the keyboard to its Close; its Close hands it back to where the aid came from.
    void aidTakesKeyboard(QWidget* frame, QPushButton* close, QWidget* from);
    void closeAid(QWidget* frame);
    // Each aid's Close with its frame.
    std::array<std::pair<QPushButton*, QWidget*>, 6> aidCloses() const;
    // True when a shown aid other than `except` lies over any part of the control.
    bool underAid(const QWidget* control, const QWidget* except) const;
    // A control under a shown aid takes no keyboard: what it shows there is out of sight. Nor do the
    // class and division lists while a free-slot finder is up.
    void passOverCoveredControls();

    shell::Week currentWeek() const;
    bool chosenIsBlank(const QComboBox* box) const;

    shell::Week m_week;
    QHash<const QWidget*, QPointer<QWidget>> m_aidOpenedFrom;
    // The controls passed over while an aid covers them, with the focus policy they get back.
    QHash<QWidget*, Qt::FocusPolicy> m_passedOver;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboSubject = nullptr;
    QLabel* lblTeacherName = nullptr;
    QPushButton* cmdPeriodsToBeFilled = nullptr;
    QPushButton* cmdCS = nullptr;
    QPushButton* cmdCC = nullptr;
    QPushButton* cmdCT = nullptr;
    QGroupBox* fraClass = nullptr;
    QGroupBox* fraTeacher = nullptr;
    shell::WeekGridView* msgClass = nullptr;
    shell::WeekGridView* msgTeacher = nullptr;
    QPushButton* cmdTeachersFree = nullptr;
    QPushButton* cmdTeachersClassesFree = nullptr;
    QLabel* lblAllotedPeriods = nullptr;
    QLabel* lblOccupiedPeriods = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    // The aids, laid over the grids and hidden until asked for.
    QGroupBox* fraCombined = nullptr;
    QGroupBox* fraCombinedClass = nullptr;
    QGroupBox* fraCombinedTeacher = nullptr;
    QGroupBox* fraPeriodsToBeFilled = nullptr;
    QFrame* fraTeachersFree = nullptr;
    QFrame* fraTeachersClassesFree = nullptr;
    shell::WeekGridView* msgCombined = nullptr;
    shell::WeekGridView* msgCombinedClass = nullptr;
    shell::WeekGridView* msgCombinedTeacher = nullptr;
    shell::WeekGridView* msgPeriodsToBeFilled = nullptr;
    QPushButton* cmdCombinedSubjectClose = nullptr;
    QPushButton* cmdCombinedClassClose = nullptr;
    QPushButton* cmdCombinedTeacherClose = nullptr;
    QPushButton* cmdPeriodsToBeFilledClose = nullptr;
    QLabel* lblTeachersFree = nullptr;
    QLabel* lblTeachersClassesFree = nullptr;
    QPushButton* cmdFreeTeachersClose = nullptr;
    QPushButton* cmdTeachersClassesFreeClose = nullptr;
};

}   // namespace placement
