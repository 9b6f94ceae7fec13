/*
 * Shows the allotment rows of one combined-group kind, chosen by three option buttons, in a grid
 * with no View button. LoadConditionalPeriods fills it at construction, whenever an option becomes
 * checked, and from cancel(). kind() reads the options, and both view() and print() read the rows
 * afresh for that kind, so Print matches the kind checked now.
 */
#include "reports/screens/frmrptConditionalPeriodsDisplay.h"

#include "output/ListLayouts.h"
#include "shell/screens/Guard.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace reports {

using modVaviDizer::gcnnVaviDizer;

frmrptConditionalPeriodsDisplay::frmrptConditionalPeriodsDisplay()
    : RegisterScreen({.formName = QStringLiteral("frmrptConditionalPeriodsDisplay"),
                      .caption = QStringLiteral("Conditional Periods Display"),
                      .helpNumber = 29,
                      .widthTwips = 12000,
                      .heightTwips = 7200,
                      .emptyGrid = [] { return conditionalPeriodGrid({}, GroupKind::CP); },
                      .hasView = false}) {
    grid()->setObjectName(QStringLiteral("msgDisplay"));
    auto* row = new QHBoxLayout(choices());
    row->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(choices());
    auto* options = new QHBoxLayout(frame);
    optCP = addOption(options, QStringLiteral("optCP"), QStringLiteral("Combined Subjects"));
    optCC = addOption(options, QStringLiteral("optCC"), QStringLiteral("Combined Class"));
    optCT = addOption(options, QStringLiteral("optCT"), QStringLiteral("Combined Teacher"));
    row->addWidget(frame);
    row->addStretch();

    // CP is checked before the toggled connections are made, so this does not trigger a load; the
    // guarded call below is the only load at start.
    optCP->setChecked(true);
    // A failure to read is shown and the screen opens with an empty grid, as after any failed fill.
    shell::Guarded([this] { LoadConditionalPeriods(); });
    optCP->setFocus();
    for (QRadioButton* o : {optCP, optCC, optCT})
        shell::ConnectGuarded(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                LoadConditionalPeriods();
        });
}

GroupKind frmrptConditionalPeriodsDisplay::kind() const {
    return optCT->isChecked() ? GroupKind::CT : optCC->isChecked() ? GroupKind::CC : GroupKind::CP;
}

void frmrptConditionalPeriodsDisplay::LoadConditionalPeriods() {
    // A grid that could not be read shows nothing, and nothing can be printed from it.
    clearView();
    const shell::WaitCursor wait;
    showGrid(view());
}

shell::WeekGrid frmrptConditionalPeriodsDisplay::view() {
    const GroupKind k = kind();
    return conditionalPeriodGrid(conditionalPeriodRows(gcnnVaviDizer, k), k);
}

Printout frmrptConditionalPeriodsDisplay::print() {
    static const char* const subHeadings[] = {"Combined Subjects ", "Combined Classes ",
                                              "Combined Teachers "};
    const GroupKind k = kind();
    // The sub-heading is picked from the array by the integer value of the kind.
    return {output::drConditionalPeriodDisplay(conditionalPeriodRows(gcnnVaviDizer, k), groupColumn(k)),
            QStringLiteral("CONDITIONAL PERIODS DISPLAY"), QLatin1String(subHeadings[int(k)])};
}

QWidget* frmrptConditionalPeriodsDisplay::cancel() {
    modVaviDizer::ClearControls(this);
    // setChecked(true) on a button that is already checked emits no toggled, so CP is loaded
    // directly here; otherwise the toggle does the load. Returning nullptr leaves the focus where
    // it is.
    if (optCP->isChecked())
        LoadConditionalPeriods();
    else
        optCP->setChecked(true);
    return nullptr;
}

}   // namespace reports

#include "moc_frmrptConditionalPeriodsDisplay.cpp"
