/*
 * Builds the class teacher entry screen and links its six lists to an entry controller. Picking a
 * class refills divisions, teachers and subjects and then shows the class-division's existing
 * entry; picking a teacher refills the subjects for that teacher. Losing focus on a list runs
 * leaving through eventFilter, and m_quiet stops that handling while the screen makes choices
 * itself. The controller drives onNew, onEdit, save, remove and onReset. save gathers the codes,
 * runs missingChoice and checkTeacher, then saveClassTeacher, and turns each refusal into a result
 * that names the control to focus.
 */
#include "allotment/screens/frmClassTeacherAllotmentEntry.h"

#include "allotment/rules/ClassTeacherRules.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace allotment {

using masters::clearCombo;
using masters::comboCode;
using masters::comboIsBlank;
using masters::setComboCode;
using masters::setComboText;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;
using shell::Guarded;

namespace {

// The same name titles the ChildScreen and identifies the screen in the entry controller's setup.
const QString kFormName = QStringLiteral("frmClassTeacherAllotmentEntry");
// These texts must match the allocation list's items exactly, because the handlers compare
// currentText with them.
const QString kYes = QStringLiteral("YES");
const QString kNo = QStringLiteral("NO");

// A list starts with the blank entry " " (code 0), which is chosen after every fill.
void fillList(QComboBox* box, const std::vector<ComboEntry>& entries) {
    // Code 0 marks the blank entry; a blank choice later reads as code 0 in save.
    std::vector<ComboEntry> list{{0, QStringLiteral(" ")}};
    list.insert(list.end(), entries.begin(), entries.end());
    box->setCurrentIndex(-1);
    masters::setComboEntries(box, list);
}

// Chooses the entry of that code; a stored code the list lacks is added, so that what is stored shows.
void chooseOrAdd(QComboBox* box, int code, const QString& name) {
    // Only when the list lacks the code is the stored name appended, and the second call then
    // chooses it; a list missing a retired teacher still shows him.
    if (!setComboCode(box, code)) {
        box->addItem(name, code);
        setComboCode(box, code);
    }
}

}   // namespace

frmClassTeacherAllotmentEntry::frmClassTeacherAllotmentEntry()
    : ChildScreen(kFormName, QStringLiteral("Class Teacher Allotment Entry"), 11) {
    setFixedSize(twips(7200), twips(4500));
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraMain"));
    fraMain = frame;
    auto* form = new QFormLayout(frame);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto list = [&](const QString& name, const QString& label) {
        auto* box = new QComboBox(frame);
        box->setObjectName(name);
        // Every list is watched by this screen's eventFilter, which is how leaving a list runs its
        // lost-focus handling.
        box->installEventFilter(this);
        auto* l = new QLabel(label, frame);
        l->setBuddy(box);
        form->addRow(l, box);
        return box;
    };
    cboClass = list(QStringLiteral("cboClass"), QStringLiteral("Class Name :"));
    cboDivision = list(QStringLiteral("cboDivision"), QStringLiteral("Division Name :"));
    cboTeacher = list(QStringLiteral("cboTeacher"), QStringLiteral("Teacher Name :"));
    cboSubject = list(QStringLiteral("cboSubject"), QStringLiteral("Subject Name :"));
    cboUniformPeriodAllocation =
        list(QStringLiteral("cboUniformPeriodAllocation"), QStringLiteral("Uniform Period Allocation :"));
    cboUniformPeriodName =
        list(QStringLiteral("cboUniformPeriodName"), QStringLiteral("Uniform Period Name :"));
    // The allocation list holds blank, NO and YES; the period name list stays disabled until YES
    // is chosen.
    cboUniformPeriodAllocation->addItems({QStringLiteral(" "), kNo, kYes});
    cboUniformPeriodName->setEnabled(false);
    layout->addWidget(frame, 1);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("fraButtons"));
    const shell::EntryButtons row = shell::AddEntryButtons(buttons, QStringLiteral("&Delete"));
    cmdNew = row.cmdNew;
    cmdEdit = row.cmdEdit;
    cmdDelete = row.cmdDelete;
    cmdSave = row.cmdSave;
    cmdCancel = row.cmdCancel;
    cmdExit = row.cmdExit;
    layout->addWidget(buttons);
    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // A pick by the user (mouse or keyboard) is the list's click; the screen's own choices call the
    // handlers themselves.
    ConnectGuarded(cboClass, &QComboBox::activated, this, [this] { cboClass_Click(); });
    ConnectGuarded(cboDivision, &QComboBox::activated, this, [this] { cboDivision_Click(); });
    ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] { cboTeacher_Click(); });
    // Subject and period name lists have no click handler, since picking them changes no other
    // list.
    ConnectGuarded(cboUniformPeriodAllocation, &QComboBox::activated, this,
                   [this] { cboUniformPeriodAllocation_Click(); });

    Guarded([this] {
        // At start teachers are every allotted teacher, while divisions and subjects hold only the
        // blank entry until a class and division are chosen.
        FillClassCombo();
        fillList(cboDivision, {});
        fillList(cboSubject, {});
        FillUniformPeriodCombo();
        FillAllottedTeacherCombo();
    });

    shell::EntryController::Setup entry;
    entry.formName = kFormName;
    entry.cmdNew = cmdNew;
    entry.cmdEdit = cmdEdit;
    entry.cmdDelete = cmdDelete;
    entry.cmdSave = cmdSave;
    entry.cmdCancel = cmdCancel;
    entry.entry = {fraMain};
    // The controller asks this question before it calls remove.
    entry.deleteQuestion = deleteClassTeacherQuestion();
    entry.resetAfterRefusedSave = true;
    entry.deletedMessageBeforeReset = true;
    entry.onNew = [this] { onNew(); };
    entry.onEdit = [this] { onEdit(); };
    entry.save = [this](bool editing, int) { return save(editing); };
    // The selected code is the class teacher on screen.
    entry.remove = [](int teacherCode) {
        // A false return from deleteClassTeacher is reported as nothing done; true gives the
        // default result.
        return deleteClassTeacher(gcnnVaviDizer, teacherCode)
                   ? shell::EntryController::RemoveResult{}
                   : shell::EntryController::RemoveResult::nothingDone();
    };
    entry.onReset = [this] { onReset(); };
    // The controller is created after every button and the frame exist, because its setup names
    // them.
    m_entry = new shell::EntryController(this, std::move(entry));
}

// ---- lists

void frmClassTeacherAllotmentEntry::FillClassCombo() {
    fillList(cboClass, masters::classComboEntries(gcnnVaviDizer));
}

void frmClassTeacherAllotmentEntry::FillDivisionCombo() {
    // Divisions are read for the chosen class code.
    fillList(cboDivision, masters::divisionComboEntries(gcnnVaviDizer, comboCode(cboClass)));
}

void frmClassTeacherAllotmentEntry::FillAllottedTeacherCombo() {
    // The unfiltered teacher list, used at start and after a reset, before any class-division
    // narrows it.
    fillList(cboTeacher, allottedTeacherEntries(gcnnVaviDizer));
}

void frmClassTeacherAllotmentEntry::FillTeacherComboForClass() {
    // Without both class and division the teacher list keeps what it had.
    if (comboIsBlank(cboClass) || comboIsBlank(cboDivision))
        return;
    fillList(cboTeacher,
             classDivisionTeacherEntries(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision)));
}

void frmClassTeacherAllotmentEntry::FillSubjectComboForTeacher() {
    // Until both class and division are chosen only the blank subject is offered; a blank teacher
    // passes 0 to the subject query.
    if (comboIsBlank(cboClass) || comboIsBlank(cboDivision)) {
        fillList(cboSubject, {});
        return;
    }
    const int teacher = comboIsBlank(cboTeacher) ? 0 : comboCode(cboTeacher);
    fillList(cboSubject, classDivisionSubjectEntries(gcnnVaviDizer, comboCode(cboClass),
                                                     comboCode(cboDivision), teacher));
}

void frmClassTeacherAllotmentEntry::FillUniformPeriodCombo() {
    fillList(cboUniformPeriodName, uniformPeriodEntries(gcnnVaviDizer));
}

// ---- the entry of a class-division

void frmClassTeacherAllotmentEntry::ShowClassTeacherEntry() {
    // Without a complete class-division there is no entry to look up.
    if (comboIsBlank(cboClass) || comboIsBlank(cboDivision))
        return;
    const std::optional<ClassTeacherEntry> e =
        classTeacherEntryOf(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision));
    if (!e)
        return;   // no class teacher yet: one can be entered
    // IsEntryShown stops leaving the division list from refilling teachers and subjects over the
    // shown entry; onNew clears it.
    IsEntryShown = true;
    // m_quiet is set for the whole fill so the choices made below run no lost-focus handling; the
    // earlier value is restored, which keeps a call from checkTeacher, already quiet, quiet.
    const bool quiet = std::exchange(m_quiet, true);
    m_entry->showChosen(e->teacherCode, [&] {
        // The teacher is chosen first and its click refills the subjects, so the subject is then
        // looked up in that teacher's list.
        chooseOrAdd(cboTeacher, e->teacherCode, e->teacherName);
        cboTeacher_Click();
        chooseOrAdd(cboSubject, e->subjectCode, e->subjectName);
        // The allocation goes to NO first, which clears and disables the period name; only a
        // period code above 0 switches it to YES and chooses the period.
        setComboText(cboUniformPeriodAllocation, kNo);
        cboUniformPeriodAllocation_Click();
        if (e->periodCode > 0) {
            setComboText(cboUniformPeriodAllocation, kYes);
            cboUniformPeriodAllocation_Click();
            chooseOrAdd(cboUniformPeriodName, e->periodCode, e->periodName);
        }
    });
    m_quiet = quiet;
}

frmClassTeacherAllotmentEntry::TeacherCheck frmClassTeacherAllotmentEntry::checkTeacher() {
    // A blank teacher, or the teacher whose entry is selected in the controller, needs no check;
    // e.g. editing an entry without changing its teacher passes.
    if (comboIsBlank(cboTeacher) || comboCode(cboTeacher) == m_entry->selectedCode())
        return TeacherCheck::Passed;
    const std::optional<ClassTeacherPost> post = classTeacherPostOf(gcnnVaviDizer, comboCode(cboTeacher));
    // The teacher holds no class teacher post elsewhere, so he passes.
    if (!post)
        return TeacherCheck::Passed;
    if (Messages::askYesNo(alreadyClassTeacherQuestion())) {
        // As if the user picked his class and division.
        const bool quiet = std::exchange(m_quiet, true);
        // The class is chosen and clicked before the division, because the class click refills the
        // division list the division code is looked up in.
        setComboCode(cboClass, post->classCode);
        cboClass_Click();
        setComboCode(cboDivision, post->divisionCode);
        cboDivision_Click();
        ShowClassTeacherEntry();
        m_quiet = quiet;
        return TeacherCheck::OtherEntryShown;
    }
    // After No the teacher is blanked and its click refills the subjects for no teacher.
    clearCombo(cboTeacher);
    cboTeacher_Click();
    return TeacherCheck::TeacherBlanked;
}

// ---- list handlers

void frmClassTeacherAllotmentEntry::cboClass_Click() {
    // A blank class changes nothing, so the other lists keep their contents.
    if (comboIsBlank(cboClass))
        return;
    FillDivisionCombo();
    FillTeacherComboForClass();
    FillSubjectComboForTeacher();
    ShowClassTeacherEntry();
}

void frmClassTeacherAllotmentEntry::cboDivision_Click() {
    // No blank check is needed here: each fill and ShowClassTeacherEntry return early without a
    // complete class-division.
    FillTeacherComboForClass();
    FillSubjectComboForTeacher();
    ShowClassTeacherEntry();
}

void frmClassTeacherAllotmentEntry::cboTeacher_Click() { FillSubjectComboForTeacher(); }

void frmClassTeacherAllotmentEntry::cboUniformPeriodAllocation_Click() {
    // Any text other than YES, including the blank item, clears and disables the period name.
    const bool yes = cboUniformPeriodAllocation->currentText() == kYes;
    if (!yes)
        clearCombo(cboUniformPeriodName);
    cboUniformPeriodName->setEnabled(yes);
}

bool frmClassTeacherAllotmentEntry::leaving(QWidget* box) {
    // Leaving the class list repeats its click, so typing a class and tabbing away fills as a pick
    // does.
    if (box == cboClass) {
        cboClass_Click();
    } else if (box == cboDivision) {
        // An entry on screen stays while the focus moves on to Edit.
        if (!IsEntryShown) {
            FillTeacherComboForClass();
            FillSubjectComboForTeacher();
        }
    } else if (box == cboTeacher) {
        // Refused either way; after Yes the other entry is shown and the focus is on Edit.
        return checkTeacher() == TeacherCheck::TeacherBlanked;
    }
    // Class and division never keep the focus.
    return false;
}

bool frmClassTeacherAllotmentEntry::eventFilter(QObject* watched, QEvent* event) {
    // A box's lost-focus handling runs; not when the box was just disabled under the keyboard. A box that
    // keeps the keyboard stops what asked for the leaving (shell/screens/Refusals.h).
    if (event->type() == QEvent::FocusOut && !m_quiet) {
        auto* box = static_cast<QWidget*>(watched);
        if (box->isEnabled() && shell::LeftByUser(box, event)) {
            // m_quiet stays set while leaving runs, so focus moves it causes, such as checkTeacher
            // showing another entry, do not run this handling again.
            m_quiet = true;
            bool keep = false;
            Guarded([&] { keep = leaving(box); });
            // Focus returns only when leaving asks for it and the box is still enabled, since a
            // box disabled meanwhile cannot take it.
            if (keep && box->isEnabled())
                box->setFocus(Qt::OtherFocusReason);
            m_quiet = false;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

// ---- the entry controller's steps

void frmClassTeacherAllotmentEntry::onNew() { IsEntryShown = false; }

void frmClassTeacherAllotmentEntry::onEdit() {
    // The class-division stays; teacher, subject and uniform period can change.
    cboClass->setEnabled(false);
    cboDivision->setEnabled(false);
    // The period name is enabled only when the shown entry's allocation is YES.
    cboUniformPeriodName->setEnabled(cboUniformPeriodAllocation->currentText() == kYes);
}

void frmClassTeacherAllotmentEntry::onReset() {
    fillList(cboDivision, {});
    fillList(cboSubject, {});
    cboUniformPeriodAllocation_Click();   // ClearControls blanked the allocation
    cboClass->setEnabled(true);
    cboDivision->setEnabled(true);
    cboDivision->clear();   // no division, not even the blank one, until a class is chosen
    // Teachers return to every allotted teacher and the uniform periods are read again.
    FillAllottedTeacherCombo();
    FillUniformPeriodCombo();
}

// The None case gives nullptr, so a refusal without a box moves the focus nowhere.
QWidget* frmClassTeacherAllotmentEntry::boxOf(ClassTeacherBox box) const {
    switch (box) {
    case ClassTeacherBox::Class:
        return cboClass;
    case ClassTeacherBox::Division:
        return cboDivision;
    case ClassTeacherBox::Teacher:
        return cboTeacher;
    case ClassTeacherBox::Subject:
        return cboSubject;
    case ClassTeacherBox::UniformPeriod:
        return cboUniformPeriodName;
    case ClassTeacherBox::None:
        break;
    }
    return nullptr;
}

shell::EntryController::SaveResult frmClassTeacherAllotmentEntry::save(bool editing) {
    ClassTeacherChoice c;
    // A blank choice reads as code 0, so missingChoice sees blanks as missing.
    c.classCode = comboIsBlank(cboClass) ? 0 : comboCode(cboClass);
    c.divisionCode = comboIsBlank(cboDivision) ? 0 : comboCode(cboDivision);
    c.teacherCode = comboIsBlank(cboTeacher) ? 0 : comboCode(cboTeacher);
    c.subjectCode = comboIsBlank(cboSubject) ? 0 : comboCode(cboSubject);
    c.periodCode = comboIsBlank(cboUniformPeriodName) ? 0 : comboCode(cboUniformPeriodName);
    const bool uniformWanted = cboUniformPeriodAllocation->currentText() == kYes;
    auto refused = [this](const shell::Refused<ClassTeacherBox>& r) {
        return shell::EntryController::refusedSave(r, [this](ClassTeacherBox b) { return boxOf(b); });
    };
    if (const auto missing = missingChoice(c, uniformWanted))
        return refused(*missing);
    // A period chosen while the allocation is not YES is not saved.
    if (!uniformWanted)
        c.periodCode = 0;
    // A teacher who is class teacher elsewhere stops the save whatever the answer: the question told.
    switch (checkTeacher()) {
    case TeacherCheck::Passed:
        break;
    case TeacherCheck::OtherEntryShown:
        // The other teacher's entry is now on screen, so the save ends with a default result.
        return {};
    case TeacherCheck::TeacherBlanked:
        // Not saved, with no text, and the focus goes to the emptied teacher list.
        return {false, {}, cboTeacher};
    }
    // Other workstations may have changed what the checks above read; the save checks it again inside
    // its transaction.
    const ClassTeacherSaveResult r = saveClassTeacher(gcnnVaviDizer, c, editing);
    switch (r.outcome) {
    case ClassTeacherSave::Saved:
        break;
    case ClassTeacherSave::AllotmentMissing:
        // The allotment row was removed: the teacher is chosen again.
        FillTeacherComboForClass();
        // Teacher and subject are blanked after the refill so the user must choose again.
        clearCombo(cboTeacher);
        clearCombo(cboSubject);
        return refused(r.refusal);
    case ClassTeacherSave::TeacherTaken:
        // As the teacher check does when it finds the post.
        if (checkTeacher() == TeacherCheck::OtherEntryShown)
            return {};
        return refused(r.refusal);
    case ClassTeacherSave::ClassDivisionTaken:
        // Choosing the division again shows the entry, as it does for any class-division that has one.
        clearCombo(cboDivision);
        return refused(r.refusal);
    }
    // Success reads "Record Updated" when editing and "Record Saved" for a new entry, with no
    // control to focus.
    return {true, editing ? QStringLiteral("Record Updated") : QStringLiteral("Record Saved"), nullptr, 0};
}

}   // namespace allotment

#include "moc_frmClassTeacherAllotmentEntry.cpp"
