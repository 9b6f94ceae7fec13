#pragma once
// The class-divisions whose allotted periods exceed the week, each with the week minus its load (below 0).
// It has no menu: the allotment gate opens it by its form name, modVaviDizer::ShowForm("frmBlankPeriods"),
// after its run stopped. The list is read when the window loads; the gate unloads a window still open from
// an earlier run first, so the list always shows the allotment of this run. It writes nothing.

#include "shell/screens/ChildScreen.h"

class QPushButton;
class QTableWidget;

namespace allotment {

class frmBlankPeriods : public shell::ChildScreen {
    Q_OBJECT

public:
    frmBlankPeriods();

    // Fills the grid from the database and the school's week; a failure to read shows its description
    // and leaves the grid empty.
    void LoadData();

private:
    QTableWidget* msgDetails = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace allotment
