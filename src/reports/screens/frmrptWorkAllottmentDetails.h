#pragma once
// The weekly allotment of the class-divisions or teachers the user ticks in a tree: a block each in the
// grid (View), or a grouped printout (Print), classwise or teacherwise. The tree's items carry their
// codes and names as item data, so a name with "/" or ":" in it is shown and printed as it stands.
//
// Select All ticks or unticks every node. Unticking one node while it is ticked unticks Select All
// without unticking the others: the node raises a hold flag that Select All's own handler respects,
// as the tick of Select All set by code runs that handler too.

#include "reports/rules/AllotmentRegisters.h"
#include "reports/screens/RegisterScreen.h"

class QCheckBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class frmrptWorkAllottmentDetails : public RegisterScreen {
    Q_OBJECT

public:
    frmrptWorkAllottmentDetails();

protected:
    shell::WeekGrid view() override;
    Printout print() override;
    QWidget* cancel() override;

private:
    void optClasswise_Click();
    void optTeacherwise_Click();
    void chkSelectall_Click();
    void tvwDisplay_NodeCheck(QTreeWidgetItem* node);
    bool AnyNodeUnchecked();

    // Rebuilds the tree for the view chosen, nothing ticked.
    void fillTree();
    // The grid emptied, Select All unticked (its handler runs), Print disabled.
    void resetView();
    bool classwise() const;
    std::vector<ClassDivisionChoice> tickedDivisions() const;
    std::vector<shell::ComboEntry> tickedTeachers() const;
    // "Select Class(es)" or "Select Teacher(s)" when nothing is ticked.
    void refuseWithoutTicks() const;

    QRadioButton* optClasswise = nullptr;
    QRadioButton* optTeacherwise = nullptr;
    QCheckBox* chkSelectall = nullptr;
    QTreeWidget* tvwDisplay = nullptr;
    bool blnNodeUnchecked = false;
    bool m_settingTicks = false;   // ticks set by code, which the node check does not see
};

}   // namespace reports
