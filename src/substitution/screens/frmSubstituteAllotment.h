#pragma once
// The substitute allotment screen: on a date, an absent teacher and his leave type (full day or one
// half), his periods of the day, and for a chosen period the teachers free to take it, allotted or taken
// back with a click (or Space or Return) in the Allot column. What it decides and writes lives in
// substitution/rules/SubstitutionRules.h; the screen reads its controls and shows the results.
//
// The handlers chain as the user's choices do: a list set in code runs that list's handler, and leaving
// the date or the teacher list (for another control of the screen) reloads what depends on it. A date
// left waiting in its box (another screen looked at meanwhile, or a date dropped on it) is read by the
// first press, turn of the wheel or key on any control that shows something for the date, before that
// control does anything.

#include "shell/rules/WeekGrid.h"
#include "shell/screens/ChildScreen.h"
#include "substitution/rules/SubstitutionRules.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace shell {
class DateBox;
class WeekGridView;
}   // namespace shell

namespace substitution {

class frmSubstituteAllotment : public shell::ChildScreen {
    Q_OBJECT

public:
    frmSubstituteAllotment();

    // The number of periods of the loaded day (0 before the first load and on a day off).
    int PeriodsOfDay() const { return m_periodsOfDay; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    void dtpLeave_LostFocus();
    // A leave date waiting in its box (typed before another screen came in front, or dropped on it) is
    // read, and the screen does what leaving the box does. True when one waited, refused or taken: a click
    // made on what the old date showed then no longer stands.
    bool readWaitingDate();
    // The input on a control of m_forTheDate that reads a waiting date first and goes no further (the
    // rest of its gesture goes with it); false for any other input.
    bool readsTheDateFirst(QObject* watched, QEvent* event);
    void cboTeacher_Click();
    void cboDay_LostFocus();               // the loading of the day
    void showDay(const TeacherDay& day);   // a day loaded: its periods, the list of them, no candidates
    void cboLeave_Click();
    void cboLeave_LostFocus();
    void cboPeriod_Click();
    void optSameClass_Click();
    void optAllClasses_Click();
    void msgPeriods_Click(int row, int column);
    void msgTeachers_Click(int row, int column);
    void keepCurrentCell(int teacher, int row, int column);
    void cmdDetails_Click();
    void cmdCancel_Click();

    void FillTeacherCombo();
    void ResetPeriods();
    void MarkAllottedPeriods();
    bool IsAssignedAsSubstitute();
    // A leave type refused with its message: the list goes back to the entry it stood on before, without
    // that entry's step, and the arrows pass over the refused one until the choice or the substitutions
    // change.
    void refuseLeaveType(const QString& message);
    void offerEveryLeaveType();
    void showPeriods(const TeacherDay& day);
    void clearCandidates();
    // The period list: the blank entry and "P<n>" for each period, nothing chosen; or empty altogether.
    void fillPeriodList(const std::vector<int>& periods, bool withBlank = true);

    // Sets the list to the entry and runs its handler, as a choice of the user does.
    void choose(QComboBox* box, int index);
    void chooseDay(int dayCode);
    bool leaving(QWidget* control);

    shell::Week currentWeek() const;
    PeriodChoice currentChoice() const;
    Scope currentScope() const;

    shell::DateBox* dtpLeave = nullptr;
    QComboBox* cboTeacher = nullptr;
    QComboBox* cboDay = nullptr;
    QComboBox* cboLeave = nullptr;
    QComboBox* cboPeriod = nullptr;
    QRadioButton* optSameClass = nullptr;
    QRadioButton* optAllClasses = nullptr;
    shell::WeekGridView* msgPeriods = nullptr;
    shell::WeekGridView* msgTeachers = nullptr;
    QPushButton* cmdDetails = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    std::vector<QLabel*> m_rowLabels;   // "Period :", "Class :", "Division :", "Subject :"
    // Every control that shows or acts on something for the leave date, the grids' viewports with them;
    // not Cancel and Exit, which throw a typed date away.
    std::vector<QObject*> m_forTheDate;
    TeacherDay m_day;   // the day the periods grid shows
    int m_periodsOfDay = 0;
    int m_leaveIndex = -1;   // the leave list's entry as its last step left it
    bool m_quiet = false;    // the screen moves the focus itself: no lost-focus handling
};

}   // namespace substitution
