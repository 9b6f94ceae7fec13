#pragma once
// The second phase's screen: Process places every period the allotment still lacks, Balance Periods
// lists what is still pending, Total Achieved shows the share of the allotted periods the time table
// holds, and Fix Balance Periods draws the short class-divisions afresh and fills what is left. Opening
// it brings the first phase's work list up to date (without a window), so that Process can refuse while
// phase I has periods pending. A run takes no input meanwhile and cannot be closed; its bar and labels
// are repainted as it goes and emptied when it ends.

#include "generation/rules/PhaseOneRun.h"
#include "shell/screens/ChildScreen.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace generation {

struct Preparation;
struct PhaseTwoResult;

class frmAutoGenerationPhaseII : public shell::ChildScreen, public RunProgress {
    Q_OBJECT

public:
    frmAutoGenerationPhaseII();

    // Process stays off once phase II periods exist; Fix is on exactly when Process is off.
    void Form_Activate();
    // The share of the allotted periods the time table holds, "0" when there is none.
    void ShowVaviDizerPercentage();

    // RunProgress: the bar and the two labels follow the run and repaint at once.
    void started(int maximum) override;
    void advanced(int value, int maximum, const QString& percent) override;
    void achieved(const QString& percent) override;

protected:
    void activated() override;

private:
    void cmdProcess_Click();
    void cmdBalancePeriods_Click();
    void cmdFixBalancePeriods_Click();

    // Shows what the first phase's preparation could not do; false when the work list is not current.
    static bool told(const Preparation& preparation);
    // Runs a placement with the screen locked, then `after` with its result; a failure is shown instead.
    // The bar and the labels end empty either way.
    template <typename Run, typename After> void runLocked(Run run, After after);
    void setRunning(bool running);
    void endRun();
    // After a run: what is still pending, or a view listing it.
    void showPending(qint64 pending, const QString& message);
    void handOnFocus();

    bool m_running = false;
    bool m_activatedBefore = false;   // the screen has been the active one since it opened

    QProgressBar* prgDisplay = nullptr;
    QLabel* lblAchieved = nullptr;
    QLabel* lblProgress = nullptr;
    QWidget* fraButtons = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdTotalAchieved = nullptr;
    QPushButton* cmdBalancePeriods = nullptr;
    QPushButton* cmdFixBalancePeriods = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace generation
