#pragma once
// The allotment rows of the combined groups of one kind (subjects, classes or teachers), a shaded block
// per group. No View: the grid is filled when the screen opens, at each choice of kind and by Cancel,
// and Print is enabled exactly while it lists a row.

#include "reports/rules/ReportLists.h"
#include "reports/screens/RegisterScreen.h"

class QRadioButton;

namespace reports {

class frmrptConditionalPeriodsDisplay : public RegisterScreen {
    Q_OBJECT

public:
    frmrptConditionalPeriodsDisplay();

protected:
    shell::WeekGrid view() override;
    Printout print() override;
    QWidget* cancel() override;

private:
    GroupKind kind() const;
    void LoadConditionalPeriods();

    QRadioButton* optCP = nullptr;
    QRadioButton* optCC = nullptr;
    QRadioButton* optCT = nullptr;
};

}   // namespace reports
