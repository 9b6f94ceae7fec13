#include "generation/screens/frmAutoGenerationPhaseII.h"

#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PendingAllotments.h"
#include "generation/rules/PendingPeriods.h"
#include "generation/rules/PhaseOnePreparation.h"
#include "generation/rules/PhaseTwoRun.h"
#include "shell/screens/AllotmentGate.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace generation {

using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kShortQuestion =
    QStringLiteral("Working Periods In Few Classes Are Not Properly Filled\r"
                   "You Can See These Details In 'WorkAllotment Details Report'\r"
                   "Without Filling These Periods You Can Proceed With 'Auto Generation'\r"
                   "Do You Want To Proceed ?");
const QString kPhaseOneSource = QStringLiteral("AutoGenPhaseI");
const QString kPhaseTwoSource = QStringLiteral("AutoGenPhaseII");
const QString kPendingView = QStringLiteral("frmPendingPeriods");

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(44);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}   // namespace

frmAutoGenerationPhaseII::frmAutoGenerationPhaseII()
    : ChildScreen(QStringLiteral("frmAutoGenerationPhaseII"), QStringLiteral("Auto Generation Phase-II"),
                  17) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGroupBox(this);
    auto* progress = new QVBoxLayout(top);
    prgDisplay = new QProgressBar(top);
    prgDisplay->setObjectName(QStringLiteral("prgDisplay"));
    prgDisplay->setRange(0, 1);
    prgDisplay->setValue(0);
    prgDisplay->setTextVisible(false);
    progress->addWidget(prgDisplay);
    auto* labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("Total Achieved :"), top));
    lblAchieved = valueLabel(QStringLiteral("lblAchieved"), top);
    labels->addWidget(lblAchieved);
    labels->addWidget(new QLabel(QStringLiteral("%"), top));
    labels->addStretch(1);
    labels->addWidget(new QLabel(QStringLiteral("Current Progress :"), top));
    lblProgress = valueLabel(QStringLiteral("lblProgress"), top);
    labels->addWidget(lblProgress);
    labels->addWidget(new QLabel(QStringLiteral("%"), top));
    progress->addLayout(labels);
    layout->addWidget(top);

    auto* bottom = fraButtons = new QGroupBox(this);
    bottom->setObjectName(QStringLiteral("fraButtons"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setSpacing(4);
    cmdProcess = addButton(QStringLiteral("cmdProcess"), QStringLiteral("&Process"), bottom);
    cmdTotalAchieved =
        addButton(QStringLiteral("cmdTotalAchieved"), QStringLiteral("Total Achieved"), bottom);
    cmdBalancePeriods =
        addButton(QStringLiteral("cmdBalancePeriods"), QStringLiteral("&Balance Periods"), bottom);
    cmdFixBalancePeriods =
        addButton(QStringLiteral("cmdFixBalancePeriods"), QStringLiteral("&Fix Balance Periods"), bottom);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), bottom);
    for (QPushButton* b : {cmdProcess, cmdTotalAchieved, cmdBalancePeriods, cmdFixBalancePeriods, cmdExit})
        buttons->addWidget(b);
    layout->addWidget(bottom);
    // The captions decide the width where the font is wider than the window was drawn for.
    setFixedSize(std::max(twips(5805), sizeHint().width()), std::max(twips(1950), sizeHint().height()));
    cmdFixBalancePeriods->setEnabled(false);

    shell::ConnectGuarded(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
    shell::ConnectGuarded(cmdTotalAchieved, &QPushButton::clicked, this,
                          [this] { ShowVaviDizerPercentage(); });
    shell::ConnectGuarded(cmdBalancePeriods, &QPushButton::clicked, this,
                          [this] { cmdBalancePeriods_Click(); });
    shell::ConnectGuarded(cmdFixBalancePeriods, &QPushButton::clicked, this,
                          [this] { cmdFixBalancePeriods_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);

    // The first phase's work list as the allotment and the time table stand, before anything is shown.
    Preparation preparation;
    {
        const shell::WaitCursor wait;
        preparation = prepareFirstPhase(gcnnVaviDizer);
    }
    modVaviDizer::gstrPendingListSource = kPhaseOneSource;
    told(preparation);
}

bool frmAutoGenerationPhaseII::told(const Preparation& preparation) {
    for (const QString& failure : preparation.failures)
        Messages::critical(failure);
    return preparation.workListBuilt;
}

void frmAutoGenerationPhaseII::activated() {
    if (m_running)
        return;
    shell::Guarded([this] { Form_Activate(); });
}

void frmAutoGenerationPhaseII::Form_Activate() {
    // Never turned on again here: a second run needs the phase II periods deleted and the screen reopened.
    if (phaseTwoPeriodsExist(gcnnVaviDizer))
        cmdProcess->setEnabled(false);
    cmdFixBalancePeriods->setEnabled(!cmdProcess->isEnabled());
    // Back on the screen (from the pending view a run or Balance Periods opened, or any other screen):
    // Total Achieved shows the share of the week as it stands now, not the blank a run's end leaves.
    // It opens blank.
    if (m_activatedBefore)
        ShowVaviDizerPercentage();
    m_activatedBefore = true;
}

void frmAutoGenerationPhaseII::ShowVaviDizerPercentage() {
    achieved(achievedPercentage(gcnnVaviDizer).value_or(QString()));
}

// ---- progress ----

void frmAutoGenerationPhaseII::started(int maximum) {
    prgDisplay->setRange(0, std::max(1, maximum));
    prgDisplay->setValue(0);
    prgDisplay->repaint();
    lblProgress->clear();
    lblProgress->repaint();
}

void frmAutoGenerationPhaseII::advanced(int value, int maximum, const QString& percent) {
    if (lblProgress->text() == percent)
        return;
    // More periods than the range (rows placed beyond what they asked) hold the bar full.
    prgDisplay->setValue(std::min(value, std::max(1, maximum)));
    prgDisplay->repaint();
    lblProgress->setText(percent);
    lblProgress->repaint();
}

void frmAutoGenerationPhaseII::achieved(const QString& percent) {
    const QString text = percent.isEmpty() ? QStringLiteral("0") : percent;
    if (lblAchieved->text() == text)
        return;
    lblAchieved->setText(text);
    lblAchieved->repaint();
}

void frmAutoGenerationPhaseII::setRunning(bool running) {
    m_running = running;
    // The frame, not each button: the buttons keep their own states for after the run.
    fraButtons->setEnabled(!running);
    if (running)
        repaint();
}

void frmAutoGenerationPhaseII::endRun() {
    if (m_running)
        setRunning(false);
    prgDisplay->setValue(0);
    lblProgress->clear();
    lblAchieved->clear();
}

template <typename Run, typename After> void frmAutoGenerationPhaseII::runLocked(Run run, After after) {
    PhaseTwoResult result;
    setRunning(true);
    try {
        const shell::WaitCursor wait;
        result = run(gcnnVaviDizer, this, drawsFrom(modVaviDizer::gRandom));
    } catch (const data::DbError& e) {
        // Rolled back whole: the time table and the work list are as they were before the click.
        endRun();
        Messages::critical(e.description());
        handOnFocus();
        return;
    } catch (...) {
        endRun();
        throw;
    }
    setRunning(false);
    // Whatever the messages and the view after the run meet, the bar and the labels end empty.
    struct EndOfRun {
        frmAutoGenerationPhaseII* screen;
        ~EndOfRun() { screen->endRun(); }
    } endOfRun{this};
    after(result);
}

// A run disables the buttons while it works, and the end of a run or a fix may disable the one pressed:
// the keyboard, left with no control, goes on to Fix Balance Periods, the next step, or else to Exit.
void frmAutoGenerationPhaseII::handOnFocus() {
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f) && f->isEnabled())
        return;
    (cmdFixBalancePeriods->isEnabled() ? cmdFixBalancePeriods : cmdExit)->setFocus(Qt::OtherFocusReason);
}

void frmAutoGenerationPhaseII::showPending(qint64 pending, const QString& message) {
    if (pending > 0) {
        Messages::information(message);
        modVaviDizer::gstrPendingListSource = kPhaseTwoSource;
        modVaviDizer::ShowFormAfresh(kPendingView);
    } else if (shell::ChildScreen* stale = modVaviDizer::FindForm(kPendingView)) {
        // A view opened before the run lists what the run has placed since.
        stale->unloadScreen();
    }
}

// ---- the buttons ----

void frmAutoGenerationPhaseII::cmdProcess_Click() {
    if (m_running)
        return;
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Start AutoGeneration Phase-II ?"),
                            Messages::Icon::Information))
        return;
    // Phase I's work list as things stand now: periods deleted or allotments changed since the screen
    // opened must not let phase II split a combined group or a class teacher's periods.
    Preparation refreshed;
    {
        const shell::WaitCursor wait;
        refreshed = refreshFirstPhaseWorkList(gcnnVaviDizer);
    }
    if (!told(refreshed))
        return;
    if (!readPendingPeriods(gcnnVaviDizer, PendingSource::PhaseOne).rows.empty()) {
        Messages::information(QStringLiteral("Without Completing 100% In AutoGeneration Phase I, You Cannot "
                                             "Proceed With AutoGeneration Phase II"));
        if (Messages::askYesNo(QStringLiteral("Do You Want To View AutoGeneration Phase I Balance Periods ?"),
                               Messages::Icon::Information)) {
            const shell::WaitCursor wait;
            modVaviDizer::gstrPendingListSource = kPhaseOneSource;
            modVaviDizer::ShowFormAfresh(kPendingView);
        }
        return;
    }
    if (!shell::PassesAllotmentGate(kShortQuestion))
        return;

    runLocked(runPhaseTwo, [this](const PhaseTwoResult& result) {
        if (result.nothingPending) {
            Messages::information(QStringLiteral("No Periods Exists For AutoGeneration Phase II"));
            cmdProcess->setEnabled(false);
            cmdFixBalancePeriods->setEnabled(false);
            handOnFocus();
            return;
        }
        Messages::information(QStringLiteral("Auto Generation Phase II Completed"));
        // A second click must not start a second run on top of this one's periods.
        if (phaseTwoPeriodsExist(gcnnVaviDizer))
            cmdProcess->setEnabled(false);
        cmdFixBalancePeriods->setEnabled(true);
        handOnFocus();
        showPending(
            result.pending,
            QStringLiteral("Few Periods Are Not Filled. It Can Be Done Manually In 'Manual Periods Entry' "
                           "Or \rDelete Auto Generation Phase II Records In Utility And Do The Process "
                           "Again Or\rWithout Deleting Do The Process Using 'Fix Balance Periods'"));
    });
}

void frmAutoGenerationPhaseII::cmdBalancePeriods_Click() {
    const shell::WaitCursor wait;
    rebuildAutoGenPhase2(gcnnVaviDizer);
    modVaviDizer::gstrPendingListSource = kPhaseTwoSource;
    modVaviDizer::ShowFormAfresh(kPendingView);
}

void frmAutoGenerationPhaseII::cmdFixBalancePeriods_Click() {
    if (m_running)
        return;
    if (!shell::PassesAllotmentGate(kShortQuestion))
        return;
    qint64 pending = 0;
    {
        // Only read here: the fix itself stores the list it leaves, so the table is written once.
        const shell::WaitCursor wait;
        pending = pendingPeriods(loadPendingAllotments(gcnnVaviDizer));
    }
    const auto nothingToFix = [this] {
        Messages::information(QStringLiteral("No Period Exists For Fixing"));
        cmdFixBalancePeriods->setEnabled(false);
        handOnFocus();
    };
    if (pending <= 0) {
        {
            const shell::WaitCursor wait;
            rebuildAutoGenPhase2(gcnnVaviDizer);
        }
        nothingToFix();
        return;
    }
    if (!Messages::askYesNo(
            QStringLiteral("These Periods Can Be Fixed In 'Manual VaviDizer Entry' Easily And "
                           "Quickly\rDo You Want 'Plenor-VaviDizer' To Fix These Periods ?"),
            Messages::Icon::Information))
        return;

    runLocked(fixBalancePeriods, [this, nothingToFix](const PhaseTwoResult& result) {
        if (result.nothingPending) {
            // Placed meanwhile from another workstation.
            nothingToFix();
            return;
        }
        Messages::information(QStringLiteral("Fixing Of Balance Period Process Done"));
        handOnFocus();
        showPending(
            result.pending,
            QStringLiteral("Few Periods Are Not Filled. It Can Be Done Manually In 'Manual Periods Entry' "
                           "Or \rAgain Press 'Fix Balance Periods' Button"));
    });
}

}   // namespace generation

#include "moc_frmAutoGenerationPhaseII.cpp"
