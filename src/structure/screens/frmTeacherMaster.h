#pragma once
// The teacher master: one teacher at a time in an entry frame, with New, Edit, Delete, Save, Cancel,
// Search and Exit. It has no list of its own: the teacher search sets intOldTeacherCode and calls
// LoadData. The weekly periods are held to the school's week while typing and again at Save, and when
// editing to the periods already allotted. Checks and writes are TeacherRules'.

#include "shell/screens/ChildScreen.h"
#include "shell/screens/EntryController.h"
#include "structure/rules/TeacherRules.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace structure {

class OptionalDateEdit;

class frmTeacherMaster : public shell::ChildScreen {
    Q_OBJECT

public:
    frmTeacherMaster();

    // The teacher LoadData loads; the search sets it just before it calls LoadData.
    int intOldTeacherCode = 0;
    // Loads that teacher and shows it (the viewing state); a code without a row changes nothing.
    void LoadData();
    // The periods already allotted to the loaded teacher, into AllottedPeriods.
    void CalculateTotalPeriods();

    bool isEditMode() const { return m_entry->isEditMode(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    // New, Edit, Delete, Save and Cancel, their states, rights and questions are the entry controller's;
    // these are the teacher master's own steps in them.
    shell::EntryController::SaveResult save(bool editing, int code);
    bool canDelete(int code);
    shell::EntryController::RemoveResult remove(int code);
    void resetScreen();

    void showTeacher(const TeacherRecord& record);
    void fillLists();
    TeacherEntry typedEntry() const;
    QWidget* fieldBox(TeacherField field) const;
    void checkPeriodsAgainstWeek();
    void checkPeriodsOnLeaving();
    void checkBirthFromCalendar();

    shell::EntryController* m_entry = nullptr;
    QString OldTeacherName;
    qint64 AllottedPeriods = 0;
    bool m_checkingPeriods = false;   // a periods message is on screen: its focus changes are not the user's

    QWidget* fraMain = nullptr;
    QComboBox* dbcSalutationName = nullptr;
    QLineEdit* txtTeacherName = nullptr;
    QLineEdit* txtTeacherShortName = nullptr;
    QLineEdit* txtFHName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QComboBox* dbcStateName = nullptr;
    QPushButton* cmdAddStateName = nullptr;
    QComboBox* dbcCityName = nullptr;
    QPushButton* cmdAddCityName = nullptr;
    QLineEdit* txtPincode = nullptr;
    OptionalDateEdit* dtpDOB = nullptr;
    QRadioButton* optSingle = nullptr;
    QRadioButton* optMarried = nullptr;
    OptionalDateEdit* dtpWedding = nullptr;
    OptionalDateEdit* dtpJoining = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QComboBox* dbcBloodGroup = nullptr;
    QPushButton* cmdAddBloodGroup = nullptr;
    QPushButton* cmdAddSalutation = nullptr;
    QLineEdit* txtQualification = nullptr;
    QLineEdit* txtNoOfPeriods = nullptr;
    QLineEdit* txtSeniorityNo = nullptr;

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace structure
