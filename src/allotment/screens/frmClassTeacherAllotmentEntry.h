#pragma once
// The class teacher of one class-division: class, division, teacher, the subject he teaches there and an
// optional uniform period, in six lists of one frame. Choosing a class-division that has a class teacher
// shows the entry (Edit, Delete); New enters one. A teacher who is class teacher elsewhere is met with a
// question that can show his entry. New, Edit, Delete, Save and Cancel run on the entry controller, with
// the teacher on screen as its selected code; checks and writes are ClassTeacherRules'.

#include "allotment/rules/ClassTeacherRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/EntryController.h"

class QComboBox;
class QPushButton;

namespace allotment {

class frmClassTeacherAllotmentEntry : public shell::ChildScreen {
    Q_OBJECT

public:
    frmClassTeacherAllotmentEntry();

    bool isEditMode() const { return m_entry->isEditMode(); }
    bool isEntryShown() const { return IsEntryShown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TeacherCheck { Passed, OtherEntryShown, TeacherBlanked };

    // The lists; each fill starts with the blank entry and leaves it chosen.
    void FillClassCombo();
    void FillDivisionCombo();
    void FillAllottedTeacherCombo();
    void FillTeacherComboForClass();
    void FillSubjectComboForTeacher();
    void FillUniformPeriodCombo();
    // The chosen class-division's class teacher, if it has one, in the viewing state.
    void ShowClassTeacherEntry();
    // One class-division per teacher: asks when the chosen teacher is class teacher elsewhere.
    TeacherCheck checkTeacher();

    void cboClass_Click();
    void cboDivision_Click();
    void cboTeacher_Click();
    void cboUniformPeriodAllocation_Click();
    // What leaving a box does; true keeps the focus in it.
    bool leaving(QWidget* box);

    shell::EntryController::SaveResult save(bool editing);
    QWidget* boxOf(ClassTeacherBox box) const;   // the control a refusal puts the focus on
    void onNew();
    void onEdit();
    void onReset();

    shell::EntryController* m_entry = nullptr;
    bool IsEntryShown = false;
    bool m_quiet = false;   // the screen moves the focus itself: no lost-focus handling

    QWidget* fraMain = nullptr;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboTeacher = nullptr;
    QComboBox* cboSubject = nullptr;
    QComboBox* cboUniformPeriodAllocation = nullptr;
    QComboBox* cboUniformPeriodName = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace allotment
