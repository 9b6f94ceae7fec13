#pragma once
// The blank sheet on which a school collects each teacher's weekly allotment before typing it in: a
// block per teacher (and, when ticked, a filled-in sample block) in the grid, exported to a workbook
// with the school's heading for printing. It writes nothing to the database.

#include "shell/screens/ChildScreen.h"

class QCheckBox;
class QPushButton;

namespace shell {
class WeekGridView;
}

namespace reports {

class frmrptWorkAllotmentEntryFormat : public shell::ChildScreen {
    Q_OBJECT

public:
    frmrptWorkAllotmentEntryFormat();

protected:
    // Enter stays with the control it was pressed on; F1 and Esc as on every screen.
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    // Rebuilds the grid from the sample tick and the teachers as they are now.
    void LoadEntryFormat();
    void cmdExport_Click();
    void cmdCancel_Click();

    QCheckBox* chkPrint = nullptr;
    shell::WeekGridView* msgDetails = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace reports
