#pragma once
// The teacher details: the teachers ticked in a list, printed as address blocks or as a numbered table
// of one of their dates. No grid and no View: Print goes straight to the printout.
//
// Select All ticks or unticks every teacher. Unticking one teacher unticks Select All without
// unticking the others: the teacher raises a hold flag that Select All's own handler respects, as the
// tick of Select All set by code runs that handler too.

#include "reports/rules/ReportLists.h"
#include "reports/screens/RegisterScreen.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace reports {

class frmrptTeachersDetails : public RegisterScreen {
    Q_OBJECT

public:
    frmrptTeachersDetails();

protected:
    shell::WeekGrid view() override;
    Printout print() override;
    QWidget* cancel() override;

private:
    void chkSelectall_Click();
    void lstTeacherName_ItemCheck(QListWidgetItem* item);
    // The codes of the ticked teachers, in the list's order.
    std::vector<int> FindTeacherCode() const;
    void setAllTicks(bool ticked);

    QRadioButton* optDateofBirth = nullptr;
    QRadioButton* optWeddingDate = nullptr;
    QRadioButton* optJoiningDate = nullptr;
    QRadioButton* optAddress = nullptr;
    QCheckBox* chkSelectall = nullptr;
    QListWidget* lstTeacherName = nullptr;
    bool blnItemUnchecked = false;
    bool m_settingTicks = false;   // ticks set by code, which the item check does not see
};

}   // namespace reports
