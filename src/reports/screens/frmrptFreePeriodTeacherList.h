#pragma once
// The teachers free in one period of one day, of one subject when one is chosen.

#include "reports/screens/RegisterScreen.h"

class QComboBox;

namespace reports {

class frmrptFreePeriodTeacherList : public RegisterScreen {
    Q_OBJECT

public:
    frmrptFreePeriodTeacherList();

protected:
    shell::WeekGrid view() override;
    Printout print() override;
    QWidget* cancel() override;

private:
    void FillSubjectCombo();

    QComboBox* cboDay = nullptr;
    QComboBox* cboPeriod = nullptr;
    QComboBox* cboSubject = nullptr;
};

}   // namespace reports
