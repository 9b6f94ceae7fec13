#pragma once
// The weekly working hours of every teacher or of the one chosen, as hours and minutes (H.MM).

#include "reports/screens/RegisterScreen.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace reports {

class frmrptTeacherwiseWorkingHours : public RegisterScreen {
    Q_OBJECT

public:
    frmrptTeacherwiseWorkingHours();

protected:
    shell::WeekGrid view() override;
    Printout print() override;
    QWidget* cancel() override;

private:
    void FillTeacherCombo();
    void optAll_Click();
    void optSpecific_Click();
    // The chosen teacher's code; 0 for all teachers.
    int chosenTeacher() const;

    QRadioButton* optAll = nullptr;
    QRadioButton* optSpecific = nullptr;
    QGroupBox* fraTeacher = nullptr;
    QComboBox* cboTeacher = nullptr;
};

}   // namespace reports
