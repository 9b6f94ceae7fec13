/*
 * Builds the teacher entry screen and hands New, Edit, Delete, Save and Cancel to a shared entry
 * controller, which calls back into save, canDelete, remove and resetScreen for this screen's own
 * steps. A teacher arrives through intOldTeacherCode and LoadData, which loads the record and lets
 * the controller run showTeacher to fill the boxes. Typed values go the other way through
 * typedEntry into saveTeacher, whose refusals name a TeacherField that fieldBox turns back into
 * the box to focus. The weekly periods box is checked against the school week on each change and,
 * when edited and left, against the periods already allotted; m_checkingPeriods stops those checks
 * from running again while their message is up.
 */
#include "structure/screens/frmTeacherMaster.h"

#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/OptionalDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace structure {

using masters::MasterList;
using modVaviDizer::gcnnVaviDizer;
using modVaviDizer::KeyFilter;

namespace {

// The same name is given to the base screen and to the entry controller's setup, so both refer to
// this screen.
const QString kTeacherMasterForm = QStringLiteral("frmTeacherMaster");

// Every text box gets its object name and a maximum length through modVaviDizer::SetMaxLength; the
// overload below adds a key filter on top of this.
QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    modVaviDizer::SetMaxLength(box, maxLength);
    return box;
}

QLineEdit* textBox(const QString& name, int maxLength, KeyFilter filter, QWidget* parent) {
    QLineEdit* box = textBox(name, maxLength, parent);
    modVaviDizer::SetKeyFilter(box, filter);
    return box;
}

QComboBox* comboBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// A mandatory field's label carries a red star.
QLabel* label(const QString& text, bool mandatory = false) {
    // The star is HTML, so the caption is escaped, keeping a character such as '<' or '&' in it
    // from being read as markup.
    auto* l =
        new QLabel(mandatory ? QStringLiteral("<font color=\"red\">*</font> ") + text.toHtmlEscaped() : text);
    return l;
}

// Both the main Return key and the keypad Enter count, so either one moves the focus in
// previewKey.
bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// True for the container itself or any widget inside it; a null widget is never within.
bool within(const QWidget* w, const QWidget* container) {
    return w && (w == container || container->isAncestorOf(w));
}

}   // namespace

// Lays out the entry frame row by row, then the legend and the button row. It then connects the
// add buttons and the live checks, fills the lists and only after that hands the buttons and the
// frame to the entry controller.
frmTeacherMaster::frmTeacherMaster() : ChildScreen(kTeacherMasterForm, QStringLiteral("Teacher Master"), 8) {
    setFixedSize(twips(7635), twips(6330));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraMain"));
    fraMain = frame;
    auto* form = new QFormLayout(frame);
    form->setVerticalSpacing(1);
    form->setContentsMargins(6, 2, 6, 2);

    // Each add button sits to the right of its box, and the box takes the stretch so only it
    // grows. The lambda returns both the button, to be kept in its field, and the row, to be added
    // to the form.
    auto addButtonBeside = [this](QWidget* box, const QString& name) {
        QPushButton* b = addButton(name, QString(), fraMain);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        b->setToolTip(QStringLiteral("Add"));
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(b);
        return std::make_pair(b, row);
    };

    dbcSalutationName = comboBox(QStringLiteral("dbcSalutationName"), frame);
    // Its list is empty while the screen is laid out: wide enough for a salutation of five letters.
    dbcSalutationName->setMinimumContentsLength(5);
    dbcSalutationName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtTeacherName = textBox(QStringLiteral("txtTeacherName"), 100, KeyFilter::AlphaNumeric, frame);
    // A salutation is needed before a teacher: its master is reachable from here, as the state's is.
    auto [addSalutation, nameRow] = addButtonBeside(txtTeacherName, QStringLiteral("cmdAddSalutation"));
    cmdAddSalutation = addSalutation;
    // The salutation combo goes in front of the name box, so the row reads salutation, name, add
    // button, although that add button opens the salutation master.
    nameRow->insertWidget(0, dbcSalutationName);
    form->addRow(label(QStringLiteral("Teacher Name :"), true), nameRow);
    txtTeacherShortName = textBox(QStringLiteral("txtTeacherShortName"), 3, KeyFilter::AlphaNumeric, frame);
    form->addRow(label(QStringLiteral("Teachers Short Name :"), true), txtTeacherShortName);
    txtFHName = textBox(QStringLiteral("txtFHName"), 100, KeyFilter::Characters, frame);
    form->addRow(label(QStringLiteral("Father/Spouse Name :")), txtFHName);
    txtAddress1 = textBox(QStringLiteral("txtAddress1"), 100, frame);
    form->addRow(label(QStringLiteral("Address1 :")), txtAddress1);
    txtAddress2 = textBox(QStringLiteral("txtAddress2"), 100, frame);
    form->addRow(label(QStringLiteral("Address2 :")), txtAddress2);

    dbcStateName = comboBox(QStringLiteral("dbcStateName"), frame);
    auto [addState, stateRow] = addButtonBeside(dbcStateName, QStringLiteral("cmdAddStateName"));
    cmdAddStateName = addState;
    form->addRow(label(QStringLiteral("State Name :")), stateRow);
    dbcCityName = comboBox(QStringLiteral("dbcCityName"), frame);
    auto [addCity, cityRow] = addButtonBeside(dbcCityName, QStringLiteral("cmdAddCityName"));
    cmdAddCityName = addCity;
    form->addRow(label(QStringLiteral("City Name :")), cityRow);
    txtPincode = textBox(QStringLiteral("txtPincode"), 15, frame);
    form->addRow(label(QStringLiteral("PinCode :")), txtPincode);

    // All three dates are optional pickers that can be left empty; resetScreen clears all three.
    dtpDOB = new OptionalDateEdit(QStringLiteral("dtpDOB"), frame);
    form->addRow(label(QStringLiteral("Date Of Birth :")), dtpDOB);

    // The two options share a frame of their own (one choice), on one line with the wedding date.
    auto* marital = new QWidget(frame);
    marital->setObjectName(QStringLiteral("fraMaritalStatus"));
    auto* maritalRow = new QHBoxLayout(marital);
    maritalRow->setContentsMargins(0, 0, 0, 0);
    maritalRow->setSpacing(2);
    optSingle = new QRadioButton(QStringLiteral("Single"), marital);
    optSingle->setObjectName(QStringLiteral("optSingle"));
    optMarried = new QRadioButton(QStringLiteral("Married"), marital);
    optMarried->setObjectName(QStringLiteral("optMarried"));
    // Single is the starting choice, in step with the wedding date starting disabled and with what
    // resetScreen restores.
    optSingle->setChecked(true);
    maritalRow->addWidget(optSingle);
    maritalRow->addWidget(optMarried);
    dtpWedding = new OptionalDateEdit(QStringLiteral("dtpWedding"), frame);
    // Stays disabled until Married is checked; the toggled connection below keeps the two in step.
    dtpWedding->setEnabled(false);
    // The line is too long for the field column alone: it spans the row.
    auto* maritalLine = new QHBoxLayout;
    maritalLine->setSpacing(2);
    maritalLine->addWidget(label(QStringLiteral("Marital Status :")));
    maritalLine->addWidget(marital);
    maritalLine->addSpacing(6);
    maritalLine->addWidget(new QLabel(QStringLiteral("Wedding Date :"), frame));
    maritalLine->addWidget(dtpWedding, 1);
    form->addRow(maritalLine);

    dtpJoining = new OptionalDateEdit(QStringLiteral("dtpJoining"), frame);
    form->addRow(label(QStringLiteral("Joining Date :")), dtpJoining);
    txtTelephone = textBox(QStringLiteral("txtTelephone"), 20, frame);
    form->addRow(label(QStringLiteral("Telephone :")), txtTelephone);
    dbcBloodGroup = comboBox(QStringLiteral("dbcBloodGroup"), frame);
    auto [addBlood, bloodRow] = addButtonBeside(dbcBloodGroup, QStringLiteral("cmdAddBloodGroup"));
    cmdAddBloodGroup = addBlood;
    form->addRow(label(QStringLiteral("Blood Group :")), bloodRow);
    txtQualification = textBox(QStringLiteral("txtQualification"), 50, frame);
    form->addRow(label(QStringLiteral("Qualification :")), txtQualification);
    txtNoOfPeriods = textBox(QStringLiteral("txtNoOfPeriods"), 3, KeyFilter::Numbers, frame);
    // The filter installed here lets eventFilter run the allotment check when the user leaves this
    // box.
    txtNoOfPeriods->installEventFilter(this);
    auto* periodsRow = new QHBoxLayout;
    periodsRow->addWidget(txtNoOfPeriods);
    periodsRow->addWidget(new QLabel(QStringLiteral("Per Week"), frame), 1);
    form->addRow(label(QStringLiteral("No. Of Working Periods :"), true), periodsRow);
    txtSeniorityNo = textBox(QStringLiteral("txtSeniorityNo"), 3, KeyFilter::Numbers, frame);
    form->addRow(label(QStringLiteral("Seniority No. :")), txtSeniorityNo);
    layout->addWidget(frame, 1);

    auto* legend = new QLabel(QStringLiteral("<font color=\"red\">*</font> - Mandatory Fields"), this);
    layout->addWidget(legend);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("framButtons"));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(4, 2, 4, 2);
    auto button = [&](const QString& name, const QString& text) {
        QPushButton* b = addButton(name, text, buttons);
        buttonRow->addWidget(b);
        return b;
    };
    cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("&New"));
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdSearch = button(QStringLiteral("cmdSearch"), QStringLiteral("Sea&rch"));
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    cmdExit->setToolTip(QStringLiteral("Exit"));
    layout->addWidget(buttons);

    // Search opens the teacher search, which loads a chosen teacher back into this screen by
    // setting intOldTeacherCode and calling LoadData.
    connect(cmdSearch, &QPushButton::clicked, this,
            [] { modVaviDizer::ShowForm(QStringLiteral("frmTeacherSearch")); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    // Back from the master an add button opened, the row added there is chosen.
    masters::addButtonFor(cmdAddSalutation, dbcSalutationName, gcnnVaviDizer, MasterList::Salutation);
    masters::addButtonFor(cmdAddStateName, dbcStateName, gcnnVaviDizer, MasterList::State);
    masters::cityAddButton(cmdAddCityName, dbcStateName, dbcCityName, gcnnVaviDizer);
    masters::addButtonFor(cmdAddBloodGroup, dbcBloodGroup, gcnnVaviDizer, MasterList::BloodGroup);

    masters::linkCityCombo(dbcStateName, dbcCityName, gcnnVaviDizer);
    // The wedding date stays in its picker when Single is chosen again; Save still checks and stores it.
    connect(optMarried, &QRadioButton::toggled, dtpWedding, &QWidget::setEnabled);
    // The week check runs on every change of the text, including the clear it makes itself; that
    // clear reads as 0 and returns at once.
    shell::ConnectGuarded(txtNoOfPeriods, &QLineEdit::textChanged, this,
                          [this] { checkPeriodsAgainstWeek(); });
    // The birth date is checked when its calendar closes.
    shell::ConnectGuarded(dtpDOB, &OptionalDateEdit::calendarClosed, this,
                          [this] { checkBirthFromCalendar(); });

    // Load: the three pickers empty, the lists filled (the city list waits for a state), idle.
    fillLists();
    shell::EntryController::Setup entry;
    entry.formName = kTeacherMasterForm;
    entry.cmdNew = cmdNew;
    entry.cmdEdit = cmdEdit;
    entry.cmdDelete = cmdDelete;
    entry.cmdSave = cmdSave;
    entry.cmdCancel = cmdCancel;
    entry.entry = {fraMain};
    entry.deleteQuestion = QStringLiteral("Do You Want To Delete This Teacher ?");
    entry.resetAfterRefusedSave = true;
    entry.deletedMessageBeforeReset = true;
    entry.save = [this](bool editing, int code) { return save(editing, code); };
    entry.canDelete = [this](int code) { return canDelete(code); };
    entry.remove = [this](int code) { return remove(code); };
    entry.onReset = [this] { resetScreen(); };
    // The controller is created last, and LoadData, CalculateTotalPeriods, checkPeriodsOnLeaving
    // and isEditMode all use m_entry, so none of them may run before this line.
    m_entry = new shell::EntryController(this, std::move(entry));
}

// The state list is refilled before the city list, which is then filled for whatever state the
// state combo holds at that point.
void frmTeacherMaster::fillLists() {
    shell::Guarded([this] {
        masters::fillMasterCombo(dbcStateName, gcnnVaviDizer, MasterList::State);
        masters::fillMasterCombo(dbcBloodGroup, gcnnVaviDizer, MasterList::BloodGroup);
        masters::fillMasterCombo(dbcSalutationName, gcnnVaviDizer, MasterList::Salutation);
        masters::fillCityCombo(dbcCityName, gcnnVaviDizer, masters::comboCode(dbcStateName));
    });
}

// Returns the screen to its load state when the controller resets it: pickers emptied, Single
// checked and the lists refilled.
void frmTeacherMaster::resetScreen() {
    dtpDOB->clear();
    dtpWedding->clear();
    dtpJoining->clear();
    optSingle->setChecked(true);
    fillLists();
}

// Reads every box into a TeacherEntry for the rules. A blank city or blood group combo gives code
// 0. The salutation's code is copied as it is, with a separate flag set only when the combo is not
// blank and its code is above 0. Numeric boxes go through toInt, so empty or unreadable text gives
// 0.
TeacherEntry frmTeacherMaster::typedEntry() const {
    using masters::comboCode;
    using masters::comboIsBlank;
    TeacherEntry e;
    e.salutationChosen = !comboIsBlank(dbcSalutationName) && comboCode(dbcSalutationName) > 0;
    e.salutationCode = comboCode(dbcSalutationName);
    e.name = txtTeacherName->text();
    e.shortName = txtTeacherShortName->text();
    e.birth = dtpDOB->date();
    e.married = optMarried->isChecked();
    e.wedding = dtpWedding->date();
    e.joining = dtpJoining->date();
    e.fhName = txtFHName->text();
    e.address1 = txtAddress1->text();
    e.address2 = txtAddress2->text();
    e.cityCode = comboIsBlank(dbcCityName) ? 0 : comboCode(dbcCityName);
    e.pincode = txtPincode->text();
    e.telephone = txtTelephone->text();
    e.bloodGroupCode = comboIsBlank(dbcBloodGroup) ? 0 : comboCode(dbcBloodGroup);
    e.qualification = txtQualification->text();
    e.periods = txtNoOfPeriods->text().toInt();
    e.seniority = txtSeniorityNo->text().toInt();
    return e;
}

// Maps a field named in a refusal to the widget that takes the focus; None gives nullptr.
QWidget* frmTeacherMaster::fieldBox(TeacherField field) const {
    switch (field) {
    case TeacherField::Salutation:
        return dbcSalutationName;
    case TeacherField::Name:
        return txtTeacherName;
    case TeacherField::ShortName:
        return txtTeacherShortName;
    case TeacherField::Periods:
        return txtNoOfPeriods;
    case TeacherField::Birth:
        return dtpDOB;
    case TeacherField::Wedding:
        return dtpWedding;
    case TeacherField::Joining:
        return dtpJoining;
    case TeacherField::None:
        break;
    }
    return nullptr;
}

// Runs on Save for the controller. The pickers are settled first. The rules then get the typed
// entry, the name as loaded, the school week's periods and today's date. The changes the rules ask
// for (clearing the periods, setting the birth date to today) are applied before a refusal is
// returned, so they show whether or not the save went through.
shell::EntryController::SaveResult frmTeacherMaster::save(bool editing, int code) {
    // A date typed and not taken yet (Save pressed by its access key, the box not left) is taken now, or
    // refused by its box: nothing is saved with a date that is no date.
    for (OptionalDateEdit* picker : {dtpDOB, dtpWedding, dtpJoining})
        if (!picker->dateBox()->settle())
            return {};
    if (!editing)
        intOldTeacherCode = 0;   // a new teacher: no loaded teacher is left out of the name tests
    const shell::Week& week = modVaviDizer::SchoolWeek();
    const TeacherSaveResult r = saveTeacher(gcnnVaviDizer, editing, code, OldTeacherName, typedEntry(),
                                            week.periodsPerWeek(), QDate::currentDate());
    if (r.emptyPeriods) {
        // The blocker keeps this clear from firing textChanged, so the week check does not run on
        // it.
        const QSignalBlocker quiet(txtNoOfPeriods);
        txtNoOfPeriods->clear();
    }
    if (r.birthToToday)
        dtpDOB->setDate(QDate::currentDate());
    // The controller turns a refusal into its message and focuses the box that fieldBox names for
    // the refused field.
    if (!r.saved)
        return shell::EntryController::refusedSave(r.refusal, [this](TeacherField f) { return fieldBox(f); });
    // A saved teacher gives the controller the rules' message and the code it was saved under.
    return {true, r.message, nullptr, r.code};
}

bool frmTeacherMaster::canDelete(int code) {
    // The uses go by the name on the screen, as loaded.
    const auto refusal = teacherDeleteRefusal(gcnnVaviDizer, code, txtTeacherName->text());
    // A refusal is shown through the controller and stops the delete; with none, canDelete returns
    // true and the delete goes on.
    if (refusal)
        shell::EntryController::refuse(
            shell::EntryController::refusalOf(*refusal, [this](TeacherField f) { return fieldBox(f); }));
    return !refusal;
}

shell::EntryController::RemoveResult frmTeacherMaster::remove(int code) {
    // A use that appeared since the question refuses the delete as the checks before it did.
    return shell::EntryController::removeResultOf(deleteTeacher(gcnnVaviDizer, code, txtTeacherName->text()),
                                                  [this](TeacherField f) { return fieldBox(f); });
}

// A failed guarded read returns without touching the screen, just as a missing row does. Otherwise
// the controller shows the chosen code and runs showTeacher to fill the boxes.
void frmTeacherMaster::LoadData() {
    std::optional<TeacherRecord> record;
    if (!shell::Guarded([&] { record = loadTeacher(gcnnVaviDizer, intOldTeacherCode); }) || !record)
        return;
    m_entry->showChosen(record->code, [&] { showTeacher(*record); });
}

// Fills the boxes from a stored record and keeps the loaded name in OldTeacherName, which save
// passes to the rules and canDelete and remove compare uses against.
void frmTeacherMaster::showTeacher(const TeacherRecord& record) {
    const TeacherEntry& e = record.entry;
    masters::setComboCode(dbcSalutationName, e.salutationCode);
    txtTeacherName->setText(e.name);
    OldTeacherName = e.name;
    txtTeacherShortName->setText(e.shortName);
    txtFHName->setText(e.fhName);
    txtAddress1->setText(e.address1);
    txtAddress2->setText(e.address2);
    // The city is shown through the state and city combos together, inside its own guarded block,
    // separate from the boxes filled after it.
    shell::Guarded([&] { masters::showCity(dbcStateName, dbcCityName, gcnnVaviDizer, e.cityCode); });
    txtPincode->setText(e.pincode);
    dtpDOB->setDate(e.birth);
    // A status other than "M" or "S" leaves the choice as it was.
    if (record.maritalStatus.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        optMarried->setChecked(true);
    else if (record.maritalStatus.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        optSingle->setChecked(true);
    dtpWedding->setDate(e.wedding);
    dtpJoining->setDate(e.joining);
    txtTelephone->setText(e.telephone);
    masters::setComboCode(dbcBloodGroup, e.bloodGroupCode);
    txtQualification->setText(e.qualification);
    // setText fires textChanged, so the week check also runs on a loaded value; a stored count
    // above the school week is cleared with a message.
    txtNoOfPeriods->setText(QString::number(e.periods));
    txtSeniorityNo->setText(QString::number(e.seniority));
}

// Starts from 0, so a failed read leaves 0 rather than the count of an earlier teacher; the count
// is for the code the controller has selected.
void frmTeacherMaster::CalculateTotalPeriods() {
    AllottedPeriods = 0;
    shell::Guarded([this] { AllottedPeriods = allottedPeriods(gcnnVaviDizer, m_entry->selectedCode()); });
}

// Compares the typed periods with the school week's periods. With 40 periods in the week, typing
// 45 shows the message and clears the box, while 40 or less, an empty box or 0 passes.
// m_checkingPeriods keeps the check from running again while its message is up.
void frmTeacherMaster::checkPeriodsAgainstWeek() {
    const int periods = txtNoOfPeriods->text().toInt();
    if (m_checkingPeriods || periods <= 0)
        return;
    const int weekPeriods = modVaviDizer::SchoolWeek().periodsPerWeek();
    if (periods <= weekPeriods)
        return;
    m_checkingPeriods = true;
    Messages::information(periodsAboveWeekText(weekPeriods));
    txtNoOfPeriods->clear();
    m_checkingPeriods = false;
}

// Runs when the user leaves the periods box: the week check first, then the allotment check, but
// only in edit mode. With 12 periods already allotted, leaving the box at 10 shows the message,
// clears the box and puts the focus back; 12 or more passes. A box the week check has just cleared
// reads 0 and stops here.
void frmTeacherMaster::checkPeriodsOnLeaving() {
    checkPeriodsAgainstWeek();
    const int periods = txtNoOfPeriods->text().toInt();
    if (m_checkingPeriods || !m_entry->isEditMode() || periods <= 0)
        return;
    CalculateTotalPeriods();
    if (periods >= AllottedPeriods)
        return;
    m_checkingPeriods = true;
    Messages::information(periodsBelowAllotmentText(AllottedPeriods));
    txtNoOfPeriods->clear();
    txtNoOfPeriods->setFocus();
    m_checkingPeriods = false;
}

// Accepts an empty picker or any date before today. Today or a later date is replaced by today
// with a message, and the focus returns to the date box.
void frmTeacherMaster::checkBirthFromCalendar() {
    if (dtpDOB->isEmpty() || dtpDOB->date() < QDate::currentDate())
        return;
    Messages::information(QStringLiteral("'Date Of Birth' Should Be Lesser Than 'Current Date'"));
    dtpDOB->setDate(QDate::currentDate());
    dtpDOB->dateBox()->setFocus();
}

// Only the periods box is watched here, and only a leave that shell::LeftByUser counts as the
// user's runs the check; every event still goes on to the base filter.
bool frmTeacherMaster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNoOfPeriods && shell::LeftByUser(txtNoOfPeriods, event))
        checkPeriodsOnLeaving();
    return ChildScreen::eventFilter(watched, event);
}

bool frmTeacherMaster::previewKey(QWidget* target, QKeyEvent* event) {
    // Enter on a date picker's tick moves to its date box while the date is given; from the date box (or
    // an empty picker) it moves to the control after the picker in the order of the form.
    if (isEnter(event)) {
        QWidget* next = nullptr;
        // Each picker is paired with the control after it. A target inside none of them leaves
        // next null, and the key goes on to the base screen.
        for (auto [picker, after] : {std::pair<OptionalDateEdit*, QWidget*>{dtpDOB, optSingle},
                                     {dtpWedding, dtpJoining},
                                     {dtpJoining, txtTelephone}})
            if (within(target, picker))
                next =
                    target == picker->tickBox() && picker->dateBox()->isEnabled() ? picker->dateBox() : after;
        if (next) {
            next->setFocus();
            // Returning true consumes the key, so the base previewKey does not handle it as well.
            return true;
        }
    }
    return ChildScreen::previewKey(target, event);
}

}   // namespace structure

#include "moc_frmTeacherMaster.cpp"
