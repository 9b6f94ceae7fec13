#pragma once
// The two registers of substitution on the one register screen (reports/screens/RegisterScreen.h): the
// leave register over a range of dates and the substitute register of one date, each for every teacher
// or for the one chosen. Their lines and layouts come from substitution/rules/SubstitutionRegisters.h
// and output/SubstitutionReports.h.

#include "reports/screens/RegisterScreen.h"

class QComboBox;

namespace shell {
class DateBox;
}

namespace substitution {

class frmrptLeaveList : public reports::RegisterScreen {
    Q_OBJECT

public:
    frmrptLeaveList();

protected:
    shell::WeekGrid view() override;
    reports::Printout print() override;
    QWidget* cancel() override;

private:
    void FillTeacherCombo();
    // The From date after the To date: the To date back to today and given the focus (the caller tells).
    bool DatesRefused();
    void takeRange();

    shell::DateBox* dtpFromDate = nullptr;
    shell::DateBox* dtpToDate = nullptr;
    QComboBox* cboTeacher = nullptr;
};

class frmrptSubstituteList : public reports::RegisterScreen {
    Q_OBJECT

public:
    frmrptSubstituteList();

protected:
    shell::WeekGrid view() override;
    reports::Printout print() override;
    QWidget* cancel() override;
    bool listed(const shell::WeekGrid& grid) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadAbsentTeachers();
    // The grid back to its heading and one empty line; Print as it was.
    void cutGrid();

    shell::DateBox* dtpLeaveDate = nullptr;
    QComboBox* cboTeacher = nullptr;
};

}   // namespace substitution
