#pragma once
// The phase I screen: the uniform class-teacher period option and the free periods of up to seven
// teachers and three subjects (New, Edit, Save, Delete, Cancel over the four settings tables), the
// validity grid that proves the class teachers' uniform periods feasible, and the run of the first
// generation phase with its progress, its pending periods and the share of the week generated. What it
// decides and writes lives in generation/rules; the screen shows and asks.
//
// Every activation (first showing, coming back from another screen or the help viewer, Cancel) reloads
// the saved settings, so settings typed and not saved are dropped then; a message box closing is not an
// activation. While a run goes on the screen takes no input and cannot be closed.

#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "shell/screens/ChildScreen.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace generation {

class frmAutoGenerationPhaseI : public shell::ChildScreen, public RunProgress {
    Q_OBJECT

public:
    frmAutoGenerationPhaseI();

    // The activation refresh: saved settings loaded, Process, Edit and Delete enabled as the saved
    // settings and the placed phase I periods allow, the class-wise working days kept in step.
    void Form_Activate();
    // Loads the saved settings into the screen (view mode); without saved settings only clears it.
    void LoadData();
    // The run's share of the allotted periods into "Total Achieved".
    void ShowVaviDizerPercentage();

    bool IsEditMode() const { return m_editMode; }
    int FullWorkingDays() const { return m_week.fullDays(); }

    // RunProgress: the bar and "Current Progress" follow the run and repaint at once.
    void started(int maximum) override;
    void advanced(int value, int maximum, const QString& percent) override;

protected:
    void activated() override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void layOutGrids();

    // Buttons.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdProcess_Click();
    void cmdPendingPeriods_Click();
    bool allowed(const QString& letter);

    // The uniform option (Enter or leaving the box).
    void cboUniformPeriod_KeyPress();
    void showValidity(const Validity& validity);

    // The settings grids.
    void ShowComboInCell(QComboBox* combo, int row, int col, QTableWidget* grid);
    void hideCombos();
    bool commitName(QComboBox* combo, bool fromEnter);
    std::vector<std::pair<int, int>> tabCells(const QTableWidget* grid) const;
    void goToCell(QTableWidget* grid, int row, int col);
    void tabThroughGrid(QWidget* target, bool backwards);
    void settingsCellClicked(QTableWidget* grid, int row, int col);
    FreeRow rowOf(const QTableWidget* grid, int row) const;
    void writeCounts(QTableWidget* grid, int row);
    PhaseOneSettings typedSettings() const;
    void fillGrid(QTableWidget* grid, const std::vector<FreeRow>& rows);
    void addSubjectTeachers(const std::vector<SubjectTeacher>& teachers);
    std::vector<SubjectTeacher> subjectTeacherRows() const;
    std::vector<std::pair<int, int>> reservedSubjectPeriods() const;
    void clearScreen();
    // The work list of the last build, into the hidden grid; the grid keeps it until the next build.
    void showWorkList(const WorkList& list);

    // A run: the buttons that could start another one or close the screen are off meanwhile.
    void setRunning(bool running);
    void endRun();

    Week m_week;
    QStringList m_periods;   // the period names, grid column p = period p
    bool m_editMode = false;
    bool m_running = false;
    bool m_inUniformHandler = false;
    int m_quiet = 0;   // above 0 while the screen itself moves the focus or resets its controls
    std::optional<Validity> m_validity;   // the last clash check, until the grids are reset
    WorkList m_workList;                  // the last build, shown again when the controls are cleared

    QGroupBox* Frame1 = nullptr;
    QComboBox* cboUniformPeriod = nullptr;
    QTableWidget* msgTeacherDetails = nullptr;
    QTableWidget* msgSubjectDetails = nullptr;
    QComboBox* cboTeacher = nullptr;
    QComboBox* cboSubject = nullptr;
    QLabel* lblExit = nullptr;
    QTableWidget* msgSubjectTeacherCheck = nullptr;
    QTableWidget* msgAutoGen1Details = nullptr;

    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    QPushButton* cmdVaviDizerPercentage = nullptr;
    QPushButton* cmdPendingPeriods = nullptr;
    QPushButton* cmdClasswiseWorkingDays = nullptr;
    QPushButton* cmdShow = nullptr;
    QProgressBar* prgDisplay = nullptr;
    QLabel* lblProgress = nullptr;
    QLabel* lblAchieved = nullptr;

    QGroupBox* fraValidity = nullptr;
    QTableWidget* msgValidity = nullptr;
    QPushButton* cmdClose = nullptr;
};

}   // namespace generation
