/*
 * Edits the single school record: its name and address, state and city, pincode, the counts of
 * working days and periods, the first day of the week, and each period's minutes in a PeriodFrame
 * floating over the form. Construction builds the form, fills the lists and loads any stored
 * school; New or Edit enable the entry frame, Save repeats saveSchool until no confirmation is
 * left to ask, and Cancel clears and reloads. Box rules run on keystrokes and when focus leaves a
 * box (eventFilter to boxLeft), and each yields a BoxRule that apply shows. m_quiet silences these
 * rules while the screen fills its own boxes, and m_inRule keeps a rule's own message box from
 * starting another.
 */
#include "structure/screens/frmSchoolSetup.h"

#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/Program.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace structure {

using modVaviDizer::gcnnVaviDizer;

namespace {

// A failure of a read that no transaction covers is shown with its own description, and the screen goes
// on. A read of the screen's own load fails the load instead: a screen that could not read its lists is
// not opened (its opener shows the failure, or, at the start, waits for a neighbour's save and asks).
template <class F> bool reported(F&& f, bool failsTheLoad = false) {
    // No catch here: a DbError leaves through the caller, and during construction that ends the
    // load.
    if (failsTheLoad) {
        f();
        return true;
    }
    // Otherwise the failure is shown and false returned, so callers skip acting on a result that
    // was never read.
    try {
        f();
        return true;
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return false;
    }
}

// Blank or non-numeric text reads as 0.
int number(const QLineEdit* box) { return box->text().trimmed().toInt(); }

// Scoped quiet: the screen fills its own boxes, so no rule of the boxes runs meanwhile.
class Quiet {
public:
    // The previous value is restored rather than cleared, so an inner Quiet leaves an outer one
    // still in force.
    explicit Quiet(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~Quiet() { m_flag = m_before; }

private:
    bool& m_flag;
    bool m_before;
};

}   // namespace

frmSchoolSetup::frmSchoolSetup()
    : ChildScreen(QStringLiteral("frmSchoolSetup"), QStringLiteral("School Setup"), 4) {
    setFixedSize(twips(8700), twips(6300));
    auto* layout = new QVBoxLayout(this);

    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* grid = new QGridLayout(fraMain);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    // The grid row that addRow fills next; each call advances it.
    int row = 0;
    // One line of the entry frame: the label, the box (with what stands beside it) and the red mark of a
    // mandatory field.
    auto addRow = [&](const QString& label, QWidget* box, QWidget* beside, bool mandatory) {
        auto* l = new QLabel(label, fraMain);
        l->setBuddy(box);
        grid->addWidget(l, row, 0);
        auto* line = new QHBoxLayout;
        // A box with a fixed width (the number boxes, the pincode, the first-day list) keeps its
        // size and the trailing stretch takes the slack; other boxes stretch.
        line->addWidget(box, box->maximumWidth() < QWIDGETSIZE_MAX ? 0 : 1);
        if (beside)
            line->addWidget(beside);
        if (mandatory) {
            auto* star = new QLabel(QStringLiteral("*"), fraMain);
            star->setStyleSheet(QStringLiteral("color: red"));
            line->addWidget(star);
        }
        line->addStretch(box->maximumWidth() < QWIDGETSIZE_MAX ? 1 : 0);
        grid->addLayout(line, row++, 1);
    };
    auto textBox = [this](const QString& name, int maxLength) {
        auto* box = new QLineEdit(fraMain);
        box->setObjectName(name);
        modVaviDizer::SetMaxLength(box, maxLength);
        // Every text box passes its focus events through this screen's eventFilter, where the
        // leaving rules run.
        box->installEventFilter(this);
        return box;
    };
    auto numberBox = [&](const QString& name, int maxLength) {
        QLineEdit* box = textBox(name, maxLength);
        box->setFixedWidth(twips(600));
        modVaviDizer::SetKeyFilter(box, modVaviDizer::KeyFilter::Numbers);
        return box;
    };
    auto addButtonBeside = [this](const QString& name) {
        QPushButton* b = addButton(name, QString(), fraMain);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        return b;
    };

    txtSchoolName = textBox(QStringLiteral("txtSchoolName"), 100);
    addRow(QStringLiteral("School Name :"), txtSchoolName, nullptr, true);
    txtAddress1 = textBox(QStringLiteral("txtAddress1"), 100);
    addRow(QStringLiteral("Address1 :"), txtAddress1, nullptr, true);
    txtAddress2 = textBox(QStringLiteral("txtAddress2"), 100);
    addRow(QStringLiteral("Address2 :"), txtAddress2, nullptr, false);
    dbcStateName = new QComboBox(fraMain);
    dbcStateName->setObjectName(QStringLiteral("dbcStateName"));
    cmdAddState = addButtonBeside(QStringLiteral("cmdAddState"));
    addRow(QStringLiteral("State Name :"), dbcStateName, cmdAddState, true);
    dbcCityName = new QComboBox(fraMain);
    dbcCityName->setObjectName(QStringLiteral("dbcCityName"));
    cmdAddCityName = addButtonBeside(QStringLiteral("cmdAddCityName"));
    addRow(QStringLiteral("City Name :"), dbcCityName, cmdAddCityName, true);
    txtPincode = textBox(QStringLiteral("txtPincode"), 15);
    txtPincode->setFixedWidth(twips(1800));
    addRow(QStringLiteral("PinCode :"), txtPincode, nullptr, true);
    // One character, so the working days are a single digit.
    txtNoOfWorkingDays = numberBox(QStringLiteral("txtNoOfWorkingDays"), 1);
    addRow(QStringLiteral("No. Of Working Days :"), txtNoOfWorkingDays, nullptr, true);
    txtPeriodsPerDay = numberBox(QStringLiteral("txtPeriodsPerDay"), 2);
    cmdPeriodDetails =
        addButton(QStringLiteral("cmdPeriodDetails"), QStringLiteral("Period Details"), fraMain);
    addRow(QStringLiteral("Periods Per Day :"), txtPeriodsPerDay, cmdPeriodDetails, true);
    txtPeriodsOnLastWorkingDay = numberBox(QStringLiteral("txtPeriodsOnLastWorkingDay"), 2);
    addRow(QStringLiteral("Periods On Last Working Day :"), txtPeriodsOnLastWorkingDay, nullptr, true);
    txtPeriodsInMorningSession = numberBox(QStringLiteral("txtPeriodsInMorningSession"), 2);
    addRow(QStringLiteral("Periods In Morning Session :"), txtPeriodsInMorningSession, nullptr, true);
    cboFirstDayOfTheWeek = new QComboBox(fraMain);
    cboFirstDayOfTheWeek->setObjectName(QStringLiteral("cboFirstDayOfTheWeek"));
    cboFirstDayOfTheWeek->setFixedWidth(twips(1800));
    addRow(QStringLiteral("First Day Of The Week :"), cboFirstDayOfTheWeek, nullptr, true);
    layout->addWidget(fraMain, 1);

    auto* legendRow = new QHBoxLayout;
    auto* star = new QLabel(QStringLiteral("*"), this);
    star->setStyleSheet(QStringLiteral("color: red"));
    legendRow->addWidget(star);
    legendRow->addWidget(new QLabel(QStringLiteral("- Mandatory Fields"), this));
    legendRow->addStretch(1);
    layout->addLayout(legendRow);

    fraButtons = new QGroupBox(this);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    const shell::EntryButtons entry = shell::AddEntryButtons(fraButtons);
    cmdNew = entry.cmdNew;
    cmdEdit = entry.cmdEdit;
    cmdSave = entry.cmdSave;
    cmdCancel = entry.cmdCancel;
    cmdExit = entry.cmdExit;
    cmdExit->setToolTip(QStringLiteral("Exit"));
    layout->addWidget(fraButtons);

    // The period frame floats over the right half of the screen while the minutes are entered.
    fraPeriodDetails = new PeriodFrame(this);
    fraPeriodDetails->hide();

    connect(cmdNew, &QPushButton::clicked, this, &frmSchoolSetup::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmSchoolSetup::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSchoolSetup::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSchoolSetup::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmSchoolSetup::cmdExit_Click);
    connect(cmdPeriodDetails, &QPushButton::clicked, this, &frmSchoolSetup::cmdPeriodDetails_Click);
    connect(fraPeriodDetails->closeButton(), &QPushButton::clicked, this, &frmSchoolSetup::cmdClose_Click);
    // The add buttons open their masters as the menu would, without a privilege check.
    masters::addButtonFor(cmdAddState, dbcStateName, gcnnVaviDizer, masters::MasterList::State);
    masters::cityAddButton(cmdAddCityName, dbcStateName, dbcCityName, gcnnVaviDizer);
    // The working-days rule runs on every keystroke, except while the screen fills the box itself.
    connect(txtNoOfWorkingDays, &QLineEdit::textChanged, this, [this] {
        if (!m_quiet)
            apply(workingDaysTyped(number(txtNoOfWorkingDays)), txtNoOfWorkingDays);
    });
    connect(txtPeriodsInMorningSession, &QLineEdit::textChanged, this, [this] {
        if (m_quiet)
            return;
        BoxRule r;
        // morningTyped reads the database; if the read fails, no rule is applied to the box.
        if (reported([&] {
                r = morningTyped(gcnnVaviDizer, number(txtPeriodsInMorningSession),
                                 modVaviDizer::SchoolWeek().morningPeriods);
            }))
            apply(r, txtPeriodsInMorningSession);
    });
    // Load: the idle state, the lists, and the stored school where there is one.
    fraMain->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);
    {
        // Filling the lists and the first-day list must not start box rules; the state-change
        // connection is also not yet made.
        const Quiet quiet(m_quiet);
        FillStateCombo();
        FillCityCombo();
        // A blank first entry with code 0; typedEntry turns a blank choice into 0.
        cboFirstDayOfTheWeek->addItem(QStringLiteral(" "), 0);
        for (const Day& d : days(gcnnVaviDizer))
            cboFirstDayOfTheWeek->addItem(d.name, d.originalDayCode);
        masters::setComboText(cboFirstDayOfTheWeek, QStringLiteral("Monday"));
        // The period frame starts with one empty row, so it has a grid even when no school is
        // stored.
        showPeriods({PeriodRow{}});
    }
    // Runs while m_loading is still set, so a failed read here escapes the constructor; m_loading
    // is cleared only after it succeeds.
    LoadData();
    m_loading = false;
    // Every change of the state empties the city and lists that state's cities (from here on: a load
    // that fails must not fail inside a signal).
    connect(dbcStateName, &QComboBox::currentTextChanged, this, &frmSchoolSetup::FillCityCombo);
}

PeriodRows frmSchoolSetup::periodRows() const { return fraPeriodDetails->rows(); }

void frmSchoolSetup::showPeriods(const PeriodRows& rows) { fraPeriodDetails->showRows(rows); }

// New rows are sized from the current rows, the new count and OldPeriodsPerDay.
void frmSchoolSetup::sizeGrid(int periodsPerDay) {
    showPeriods(sizePeriods(periodRows(), periodsPerDay, OldPeriodsPerDay));
}

void frmSchoolSetup::LoadData() {
    // Taken from the stored week first, then replaced by the school's own value when one is
    // loaded.
    OldNoOfWorkingDays = modVaviDizer::SchoolWeek().workingDays;
    std::optional<StoredSchool> school;
    // With no stored school it returns before enabling Edit, so only New is offered.
    if (!reported([&] { school = loadSchool(gcnnVaviDizer); }, m_loading) || !school)
        return;
    const Quiet quiet(m_quiet);
    const SchoolEntry& e = school->entry;
    txtSchoolName->setText(e.schoolName);
    txtAddress1->setText(e.address1);
    txtAddress2->setText(e.address2);
    txtPincode->setText(e.pincode);
    txtNoOfWorkingDays->setText(QString::number(e.workingDays));
    txtPeriodsPerDay->setText(QString::number(e.periodsPerDay));
    txtPeriodsOnLastWorkingDay->setText(QString::number(e.periodsOnLastDay));
    txtPeriodsInMorningSession->setText(QString::number(e.periodsInMorning));
    reported([&] { masters::showCity(dbcStateName, dbcCityName, gcnnVaviDizer, e.cityCode); }, m_loading);
    masters::setComboText(cboFirstDayOfTheWeek, school->firstDayName);
    OldNoOfWorkingDays = e.workingDays;
    OldPeriodsPerDay = e.periodsPerDay;
    showPeriods(e.periods);
    fraPeriodDetails->showTotal();
    cmdEdit->setEnabled(true);
    // A school exists, so a second one cannot be started with New.
    cmdNew->setEnabled(false);
}

void frmSchoolSetup::FillStateCombo() {
    reported([this] { masters::fillMasterCombo(dbcStateName, gcnnVaviDizer, masters::MasterList::State); },
             m_loading);
}

void frmSchoolSetup::FillCityCombo() {
    reported(
        [this] {
            // A blank state lists the cities for code 0.
            const int state = masters::comboIsBlank(dbcStateName) ? 0 : masters::comboCode(dbcStateName);
            masters::fillCityCombo(dbcCityName, gcnnVaviDizer, state);
        },
        m_loading);
}

void frmSchoolSetup::showPeriodFrame() {
    const Quiet quiet(m_quiet);
    // The frame takes the right half, from the top of the entry frame; e.g. a 580-pixel screen
    // with fraMain at x 10 gives left 290 and width 280.
    const int left = width() / 2;
    fraPeriodDetails->setGeometry(left, fraMain->y(), width() - left - fraMain->x(), fraMain->height());
    fraPeriodDetails->show();
    fraPeriodDetails->raise();
    // Only the grid, its editor and Close are usable: Enter, F1 and Esc do nothing of the screen's.
    setKeyPreview(false);
    fraButtons->setEnabled(false);
    fraMain->setEnabled(false);
    // The minutes editor opens on the first period.
    fraPeriodDetails->placeEditor(1);
}

void frmSchoolSetup::cmdPeriodDetails_Click() {
    const int periodsPerDay = number(txtPeriodsPerDay);
    // Zero or blank periods per day opens nothing.
    if (periodsPerDay <= 0)
        return;
    showPeriodFrame();
    // The grid is resized only when its row count differs from the typed count; blank periods are
    // then numbered and the total recomputed.
    if (periodsPerDay != int(periodRows().size())) {
        sizeGrid(periodsPerDay);
        fraPeriodDetails->CalculateTotalDuration();
    }
    showPeriods(numberBlankPeriods(periodRows()));
    fraPeriodDetails->CalculateTotalDuration();
    fraPeriodDetails->placeEditor(1);
}

// Esc put the period grid back as it was before the minutes box opened: its total follows.
void frmSchoolSetup::cellEditCancelled() { fraPeriodDetails->showTotal(); }

void frmSchoolSetup::cmdClose_Click() {
    // Undoes showPeriodFrame, and puts focus on the box that follows periods per day.
    setKeyPreview(true);
    fraMain->setEnabled(true);
    fraButtons->setEnabled(true);
    fraPeriodDetails->hideEditor();
    fraPeriodDetails->hide();
    txtPeriodsOnLastWorkingDay->setFocus();
}

// "N" and "E" are checked against this form's privileges before New and Edit.
bool frmSchoolSetup::allowed(const QString& letter) { return shell::Allowed(formName(), letter); }

void frmSchoolSetup::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    fraMain->setEnabled(true);
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(true);
    cboFirstDayOfTheWeek->setEnabled(true);
    masters::setComboText(cboFirstDayOfTheWeek, QStringLiteral("Monday"));
    // The entry starts at its first box, not wherever the disabled New hands the focus on.
    txtSchoolName->setFocus();
}

void frmSchoolSetup::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    cmdEdit->setEnabled(false);
    // Tells saveSchool that this save replaces a stored school.
    IsEditMode = true;
    cmdSave->setEnabled(true);
    fraMain->setEnabled(true);
    // Placed periods hold day codes counted from the first day: the first day stays while there are any.
    bool placed = false;
    // If the read fails, placed stays false and the first day remains changeable.
    reported([&] { placed = anyPeriodPlaced(gcnnVaviDizer); });
    cboFirstDayOfTheWeek->setEnabled(!placed);
    cmdSave->setFocus();
}

SchoolEntry frmSchoolSetup::typedEntry() const {
    SchoolEntry e;
    e.schoolName = txtSchoolName->text();
    e.address1 = txtAddress1->text();
    e.address2 = txtAddress2->text();
    e.stateCode = masters::comboIsBlank(dbcStateName) ? 0 : masters::comboCode(dbcStateName);
    e.cityCode = masters::comboIsBlank(dbcCityName) ? 0 : masters::comboCode(dbcCityName);
    e.pincode = txtPincode->text();
    e.workingDays = number(txtNoOfWorkingDays);
    e.periodsPerDay = number(txtPeriodsPerDay);
    e.periodsOnLastDay = number(txtPeriodsOnLastWorkingDay);
    e.periodsInMorning = number(txtPeriodsInMorningSession);
    // A blank first-day choice is saved as code 0.
    e.firstOriginalDayCode =
        masters::comboIsBlank(cboFirstDayOfTheWeek) ? 0 : cboFirstDayOfTheWeek->currentData().toInt();
    e.periods = periodRows();
    return e;
}

QWidget* frmSchoolSetup::fieldWidget(SchoolField field) const {
    switch (field) {
    case SchoolField::SchoolName:
        return txtSchoolName;
    case SchoolField::Address1:
        return txtAddress1;
    case SchoolField::Address2:
        return txtAddress2;
    case SchoolField::State:
        return dbcStateName;
    case SchoolField::City:
        return dbcCityName;
    case SchoolField::Pincode:
        return txtPincode;
    case SchoolField::WorkingDays:
        return txtNoOfWorkingDays;
    case SchoolField::PeriodsPerDay:
        return txtPeriodsPerDay;
    case SchoolField::LastDay:
        return txtPeriodsOnLastWorkingDay;
    case SchoolField::Morning:
        return txtPeriodsInMorningSession;
    case SchoolField::FirstDay:
        return cboFirstDayOfTheWeek;
    case SchoolField::None:
        break;
    }
    return nullptr;
}

void frmSchoolSetup::cmdSave_Click() {
    // substitutesConfirmed starts false; it becomes true only after the user agrees to delete
    // substitutions.
    SchoolSaveContext context{IsEditMode, OldNoOfWorkingDays, OldPeriodsPerDay, false};
    SchoolSaveResult r;
    // At most one repeat is expected: an AskDeleteSubstitutes answered Yes runs the save again
    // with the confirmation set.
    for (;;) {
        try {
            r = saveSchool(gcnnVaviDizer, typedEntry(), context);
        } catch (const data::DbError& e) {
            // Rolled back already: the substitutions, the school, the days and the periods are as before.
            Messages::critical(e.saveText());
            // A relationship refusal resets the screen; any other failure leaves the typed entry
            // for another try.
            if (e.isRelationshipRefusal())
                cmdCancel_Click();
            return;
        }
        // Periods returned by the save are shown whether or not it was accepted.
        if (r.periods) {
            showPeriods(*r.periods);
            fraPeriodDetails->showTotal();
        }
        if (r.outcome != SchoolSaveResult::Outcome::AskDeleteSubstitutes)
            break;
        if (!Messages::askYesNo(r.message, Messages::Icon::Information)) {
            // On No, periods per day gets the text the result supplies, or a blank box if none.
            txtPeriodsPerDay->setText(r.text.value_or(QString()));
            txtPeriodsPerDay->setFocus();
            return;
        }
        context.substitutesConfirmed = true;
    }

    // After a save the shared timings and details are reloaded, and Cancel returns the screen to
    // idle.
    if (r.saved()) {
        reported([] {
            modVaviDizer::LoadSchoolTimings();
            modVaviDizer::LoadSchoolDetails();
        });
        Messages::information(r.message);
        cmdCancel_Click();
        return;
    }
    // A refused period reopens the frame with its editor on that period.
    if (r.editPeriod > 0) {
        showPeriodFrame();
        Messages::information(r.message);
        fraPeriodDetails->placeEditor(r.editPeriod);
        return;
    }
    Messages::information(r.message);
    QWidget* field = fieldWidget(r.focus);
    // The suggested text is set quietly, so no box rule reacts to it.
    if (auto* box = qobject_cast<QLineEdit*>(field); box && r.text) {
        const Quiet quiet(m_quiet);
        box->setText(*r.text);
    }
    if (r.periodDetails) {
        cmdPeriodDetails_Click();
        return;
    }
    if (field)
        field->setFocus();
}

void frmSchoolSetup::cmdCancel_Click() {
    {
        const Quiet quiet(m_quiet);
        fraPeriodDetails->hideEditor();
        fraPeriodDetails->hide();
        // Every box is emptied before LoadData refills the stored school.
        modVaviDizer::ClearControls(this);
        fraButtons->setEnabled(true);
        cmdNew->setEnabled(true);
        cmdSave->setEnabled(false);
        cmdEdit->setEnabled(false);
        fraMain->setEnabled(false);
        cboFirstDayOfTheWeek->setEnabled(true);
        IsEditMode = false;
        // Cleared before LoadData, which sets it again when a school is stored.
        OldPeriodsPerDay = 0;
        setKeyPreview(true);
        FillStateCombo();
    }
    LoadData();
    reported([] { modVaviDizer::LoadSchoolTimings(); });
    // Focus goes to Edit when a school was loaded, otherwise to New.
    if (cmdEdit->isEnabled())
        cmdEdit->setFocus();
    else
        cmdNew->setFocus();
}

void frmSchoolSetup::cmdExit_Click() {
    // Starts true, so a failed read lets the screen close normally.
    bool exists = true;
    reported([&] { exists = schoolExists(gcnnVaviDizer); });
    if (exists) {
        exitScreen();
        return;
    }
    Messages::information(QStringLiteral("Without Entering School Setup, You Cannot Proceed Further"));
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Quit Plenor-VaviDizer"),
                            Messages::Icon::Information))
        return;
    // With no school stored and the user agreeing, the program closes.
    unloadScreen();
    shell::CloseProgram();
}

void frmSchoolSetup::activated() {
    // The checks below run only on the first activation.
    if (IsActivated)
        return;
    if (modVaviDizer::IsOtherFormOpen(this)) {
        // Refused once the opening has finished, so that the screen is not taken away under its opener.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The screen may already have been unloaded before this runs.
                if (!isLoaded())
                    return;
                unloadScreen();
                Messages::information(
                    QStringLiteral("You Cannot Open 'School Setup' Form When Other Forms Are "
                                   "Opened. First Close Other Forms"));
                modVaviDizer::SetBackground();
            },
            Qt::QueuedConnection);
        return;
    }
    modVaviDizer::HideMenus();
    modVaviDizer::gblnSchoolSetupOpen = true;
    IsActivated = true;
}

void frmSchoolSetup::unloading() {
    modVaviDizer::gblnSchoolSetupOpen = false;
    // Menus are shown again only if this screen hid them.
    if (IsActivated)
        modVaviDizer::ShowMenus();
}

// Returns true only for a refused rule, so callers can stop after it.
bool frmSchoolSetup::apply(const BoxRule& rule, QLineEdit* box) {
    if (!rule.refused())
        return false;
    Messages::information(rule.message);
    if (rule.text) {
        const Quiet quiet(m_quiet);
        box->setText(*rule.text);
    }
    if (rule.keepFocus)
        box->setFocus();
    return true;
}

bool frmSchoolSetup::boxMayLeave(QLineEdit* box) {
    // The last-day and morning counts are checked against the typed periods per day before the box
    // may be left.
    const int periodsPerDay = number(txtPeriodsPerDay);
    if (box == txtPeriodsOnLastWorkingDay)
        return !apply(lastDayBeforeLeaving(number(box), periodsPerDay), box);
    if (box == txtPeriodsInMorningSession)
        return !apply(morningBeforeLeaving(number(box), periodsPerDay), box);
    return true;
}

void frmSchoolSetup::boxLeft(QLineEdit* box) {
    if (!boxMayLeave(box))
        return;
    const int value = number(box);
    BoxRule r;
    if (box == txtNoOfWorkingDays) {
        if (reported([&] { r = workingDaysLeft(gcnnVaviDizer, value, OldNoOfWorkingDays); }))
            apply(r, box);
    } else if (box == txtPeriodsOnLastWorkingDay) {
        if (reported([&] { r = lastDayLeft(gcnnVaviDizer, value, number(txtNoOfWorkingDays)); }))
            apply(r, box);
    } else if (box == txtPeriodsPerDay) {
        // Stops when the read failed, the rule refused, or the value is 0 or less; otherwise the
        // grid is resized.
        if (!reported([&] { r = periodsPerDayLeft(gcnnVaviDizer, value, OldPeriodsPerDay); }) ||
            apply(r, box) || value <= 0)
            return;
        sizeGrid(value);
        // The frame opens only when the count differs from the one captured when the box took
        // focus.
        if (value != OldPeriodsPerDay) {
            showPeriodFrame();
            fraPeriodDetails->CalculateTotalDuration();
        }
    }
}

bool frmSchoolSetup::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return ChildScreen::eventFilter(watched, event);
    // Focus that comes back from another window, or goes to one (a message box, a master opened by an
    // add button), is not the user moving between the boxes.
    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // OldPeriodsPerDay records the count as the user enters the box, ignoring focus that
        // returns from another window, popup or menu.
        if (watched == txtPeriodsPerDay && !m_quiet && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            OldPeriodsPerDay = number(txtPeriodsPerDay);
        return ChildScreen::eventFilter(watched, event);
    }
    // A leaving rule runs only for a text box, when no rule or fill is in progress, the period
    // frame is hidden, the entry frame is enabled and the user left the box.
    if (auto* box = qobject_cast<QLineEdit*>(watched);
        box && !m_quiet && !m_inRule && !fraPeriodDetails->isVisible() && fraMain->isEnabled() &&
        shell::LeftByUser(box, event)) {
        // The rule's own message box and focus moves are not the user leaving a box again.
        const Quiet busy(m_inRule);
        boxLeft(box);
    }
    return ChildScreen::eventFilter(watched, event);
}

}   // namespace structure

#include "moc_frmSchoolSetup.cpp"
