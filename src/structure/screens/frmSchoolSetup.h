#pragma once
// The school set-up: the school's name and address and the week everything else rests on (working days,
// periods per day, on the last day and in the morning, the first working day, the minutes of each
// period). It opens only while no other screen is open and hides the Masters, Time Table Entry and
// Reports menus while it is open; while no school exists its Exit ends the program. What it checks and
// writes is SchoolSetupRules'.

#include "shell/screens/ChildScreen.h"
#include "structure/rules/SchoolSetupRules.h"
#include "structure/screens/PeriodFrame.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace structure {

class frmSchoolSetup : public shell::ChildScreen {
    Q_OBJECT

public:
    frmSchoolSetup();

    bool isEditMode() const { return IsEditMode; }
    int oldPeriodsPerDay() const { return OldPeriodsPerDay; }
    // The period grid, row for row.
    PeriodRows periodRows() const;

    void LoadData();

private Q_SLOTS:
    void FillCityCombo();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void cmdPeriodDetails_Click();
    void cmdClose_Click();

protected:
    void activated() override;
    void unloading() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void cellEditCancelled() override;

private:
    void FillStateCombo();
    void showPeriodFrame();
    void showPeriods(const PeriodRows& rows);
    void sizeGrid(int periodsPerDay);
    bool allowed(const QString& letter);
    // Runs a rule's answer: its message, the text its box then takes, and the focus kept there.
    bool apply(const BoxRule& rule, QLineEdit* box);
    void boxLeft(QLineEdit* box);
    bool boxMayLeave(QLineEdit* box);
    QWidget* fieldWidget(SchoolField field) const;
    SchoolEntry typedEntry() const;

    bool IsEditMode = false;
    int OldPeriodsPerDay = 0;
    int OldNoOfWorkingDays = 0;   // the working days of the stored school, as the screen loaded it
    bool IsActivated = false;
    bool m_quiet = false;    // the screen itself is filling its boxes: no rule runs
    bool m_loading = true;   // the screen is being built: a read that fails fails the load
    bool m_inRule = false;   // a rule of a box left is running: leaving boxes meanwhile runs none

    QGroupBox* fraMain = nullptr;
    QLineEdit* txtSchoolName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QComboBox* dbcStateName = nullptr;
    QPushButton* cmdAddState = nullptr;
    QComboBox* dbcCityName = nullptr;
    QPushButton* cmdAddCityName = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtNoOfWorkingDays = nullptr;
    QLineEdit* txtPeriodsPerDay = nullptr;
    QPushButton* cmdPeriodDetails = nullptr;
    QLineEdit* txtPeriodsOnLastWorkingDay = nullptr;
    QLineEdit* txtPeriodsInMorningSession = nullptr;
    QComboBox* cboFirstDayOfTheWeek = nullptr;

    QGroupBox* fraButtons = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    PeriodFrame* fraPeriodDetails = nullptr;
};

}   // namespace structure
