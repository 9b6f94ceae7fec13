#pragma once
// The periods a generation phase has not placed yet: one row per allotment with pending periods, the
// list's total and the school's allotted, placed and unplaced periods, with an export to a workbook.
// It has no menu: a generation screen sets modVaviDizer::gstrPendingListSource ("AutoGenPhaseI" or
// "AutoGenPhaseII") and opens it by its form name. The list is read once, when the window loads;
// opening it again while it is open only brings it forward. It writes nothing.

#include "shell/screens/ChildScreen.h"

class QLabel;
class QPushButton;

namespace shell {
class WeekGridView;
}

namespace generation {

class frmPendingPeriods : public shell::ChildScreen {
    Q_OBJECT

public:
    frmPendingPeriods();

private:
    // Fills the grid and the labels from the list the shared source names; a failure to read throws,
    // so that the window does not open on a list that says nothing is pending.
    void LoadData();
    void cmdExport_Click();

    shell::WeekGridView* msgDetails = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalPeriods = nullptr;
    QLabel* lblFilledPeriods = nullptr;
    QLabel* lblNotFilledPeriods = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace generation
