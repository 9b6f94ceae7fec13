// The phase I screen's run: the gates before it, the progress while it goes on, the messages and the
// pending view after it, the pending-periods button and the share of the week generated.

#include "generation/screens/frmAutoGenerationPhaseI.h"

#include "generation/screens/PhaseOneScreenParts.h"

#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/WorkList.h"
#include "shell/screens/AllotmentGate.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace generation {

using modVaviDizer::gcnnVaviDizer;

// ---- the run ----

void frmAutoGenerationPhaseI::ShowVaviDizerPercentage() {
    if (const std::optional<QString> share = achievedPercentage(gcnnVaviDizer))
        lblAchieved->setText(*share);
    lblAchieved->repaint();
}

void frmAutoGenerationPhaseI::started(int maximum) {
    prgDisplay->setRange(0, std::max(1, maximum));
    prgDisplay->setValue(0);
    prgDisplay->repaint();
}

void frmAutoGenerationPhaseI::advanced(int value, int maximum, const QString& percent) {
    // A run may write more rows than it was asked for: the bar then stays full.
    prgDisplay->setValue(std::min(value, std::max(1, maximum)));
    prgDisplay->repaint();
    if (lblProgress->text() != percent) {
        lblProgress->setText(percent);
        lblProgress->repaint();
        ShowVaviDizerPercentage();
    }
}

void frmAutoGenerationPhaseI::setRunning(bool running) {
    m_running = running;
    for (QWidget* w : std::initializer_list<QWidget*>{Frame4, cmdPendingPeriods, cmdVaviDizerPercentage,
                                                      cmdClasswiseWorkingDays, cmdShow, cmdClose})
        w->setEnabled(!running);
    if (running)
        repaint();
}

void frmAutoGenerationPhaseI::endRun() {
    setRunning(false);
    prgDisplay->setValue(0);
    lblProgress->clear();
    lblAchieved->clear();
}

void frmAutoGenerationPhaseI::cmdProcess_Click() {
    if (m_running)
        return;
    if (!shell::PassesAllotmentGate(
            QStringLiteral("Working Periods In Few Classes Are Not Properly Filled\r"
                           "You Can See These Details In ' Work Allotment Details Report' Or "
                           "' Work Allotment Non Tallied Classes Report'\r"
                           "Without Filling These Periods You Can Proceed With 'Auto Generation'\r"
                           "Do You Want To Proceed ?")))
        return;
    if (!anyAllotmentExists(gcnnVaviDizer)) {
        Messages::information(QStringLiteral("No Periods Exists For Auto Generation Phase I"));
        cmdProcess->setEnabled(false);
        cmdEdit->setFocus();
        return;
    }

    RunResult result;
    setRunning(true);
    try {
        const phaseonescreen::WaitCursor wait;
        result = runPhaseOne(gcnnVaviDizer, this, drawsFrom(modVaviDizer::gRandom));
    } catch (const data::DbError& e) {
        // The run's transaction is rolled back: nothing of it stands.
        endRun();
        Messages::critical(e.description());
        return;
    } catch (...) {
        endRun();
        throw;
    }
    // Whatever the messages and the refresh below meet, the bar and the labels end empty.
    struct EndOfRun {
        frmAutoGenerationPhaseI* screen;
        ~EndOfRun() { screen->endRun(); }
    } endOfRun{this};
    setRunning(false);
    if (result.stoppedByUniformCondition()) {
        Messages::information(uniformConditionMessage(result.uniformFailures));
        return;
    }
    // The list rebuilt at the end of the run: what is still pending.
    showWorkList(readWorkList(gcnnVaviDizer));
    Messages::information(QStringLiteral("Auto Generation Phase I Completed"));
    if (result.pending > 0)
        Messages::information(QStringLiteral("Few Periods Are Not Filled. It Can Be Done Manually In 'Manual "
                                             "Periods Entry' Or \rDelete 'Auto Generation Phase I' Generated "
                                             "Records In Utility And Do The Process Again"));
    // The refresh decides Process, Edit and Delete afresh; the pending view, when it opens, comes on top.
    Form_Activate();
    if (result.pending > 0) {
        modVaviDizer::gstrPendingListSource = phaseonescreen::kPendingSource;
        modVaviDizer::ShowFormAfresh(QStringLiteral("frmPendingPeriods"));
    } else if (shell::ChildScreen* stale = modVaviDizer::FindForm(QStringLiteral("frmPendingPeriods"))) {
        // A view opened before the run lists what the run has placed since.
        stale->unloadScreen();
    }
}

void frmAutoGenerationPhaseI::showWorkList(const WorkList& list) {
    m_workList = list;
    phaseonescreen::emptyGrid(msgAutoGen1Details);
    msgAutoGen1Details->setRowCount(int(list.size()) + 1);
    for (int r = 0; r < int(list.size()); ++r) {
        const WorkRow& w = list[size_t(r)];
        const QStringList values{QString::number(w.groupNo),
                                 QString::number(w.id),
                                 QString::number(w.classCode),
                                 QString::number(w.divisionCode),
                                 QString::number(w.teacherCode),
                                 QString::number(w.subjectCode),
                                 QString::number(w.periodCode),
                                 QString::number(w.p1Insert),
                                 QString::number(w.p2Insert),
                                 QStringLiteral("0"),
                                 QStringLiteral("0"),
                                 w.ccSystem,
                                 w.ctSystem,
                                 QString()};
        for (int c = 0; c < int(values.size()); ++c)
            phaseonescreen::setTextAt(msgAutoGen1Details, r, c, values[c]);
    }
}

void frmAutoGenerationPhaseI::cmdPendingPeriods_Click() {
    const phaseonescreen::WaitCursor wait;
    showWorkList(
        buildAutoGenPhase1(gcnnVaviDizer, cboUniformPeriod->currentText().trimmed() == phaseonescreen::kYes));
    modVaviDizer::gstrPendingListSource = phaseonescreen::kPendingSource;
    modVaviDizer::ShowFormAfresh(QStringLiteral("frmPendingPeriods"));
    ShowVaviDizerPercentage();
}

}   // namespace generation
