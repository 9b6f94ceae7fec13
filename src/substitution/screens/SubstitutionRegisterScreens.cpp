/*
 * Builds the two substitution registers on the shared register screen: the leave register over a
 * From and To date and the substitute register of one leave date, each narrowed by an optional
 * teacher. Every change of choice drops the rows shown, and View or Print first takes any date
 * still being typed and then reads the lines for the current choices. The substitute register
 * fills its teacher list with that date's absent teachers only when the user leaves the date box.
 */
#include "substitution/screens/SubstitutionRegisterScreens.h"

#include "masters/rules/MasterLists.h"
#include "output/SubstitutionReports.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "substitution/rules/SubstitutionRegisters.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace substitution {

using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kNoRecord = QStringLiteral("No Record Exists");
// Shown both when the To calendar closes and when View or Print refuses the range.
const QString kDatesText = QStringLiteral("'To Date' Should Be Greater Than 'From Date'");

QComboBox* teacherList(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cboTeacher"));
    box->setEditable(false);
    return box;
}

// The blank entry and the teachers, nothing chosen; filling is not the user's choice.
void fillTeachers(QComboBox* box, const std::vector<shell::ComboEntry>& teachers) {
    // Signals are held, so clearing and refilling the list reaches no connected handler.
    const QSignalBlocker quiet(box);
    box->clear();
    // The blank entry carries code 0, which chosenTeacher also returns when the list is blank, so
    // the lines are read with no teacher chosen.
    box->addItem(QStringLiteral(" "), 0);
    for (const shell::ComboEntry& t : teachers)
        box->addItem(t.name, t.code);
    box->setCurrentIndex(-1);
}

int chosenTeacher(const QComboBox* box) { return shell::comboIsBlank(box) ? 0 : box->currentData().toInt(); }

// A date typed and not taken yet (View or Print pressed by its access key, the box not left) is taken
// now; one that is no date refuses the step with its box's text.
void takeDates(std::initializer_list<shell::DateBox*> boxes, void (*refuse)(const QString&)) {
    // Each box is asked in turn, and each one that cannot read its text as a date passes that text
    // to refuse.
    for (shell::DateBox* box : boxes)
        if (const QString refusal = box->takeTyped(); !refusal.isEmpty())
            refuse(refusal);
}

void labelled(QGridLayout* grid, const QString& text, QWidget* control, int row, int column) {
    // The label is parented like its control, and as its buddy it sends the label's access key to
    // that control.
    auto* label = new QLabel(text, control->parentWidget());
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
}

}   // namespace

// ---- the leave register

frmrptLeaveList::frmrptLeaveList()
    : RegisterScreen({.formName = QStringLiteral("frmrptLeaveList"),
                      .caption = QStringLiteral("Leave List"),
                      .helpNumber = 35,
                      .widthTwips = 7800,
                      .heightTwips = 6600,
                      .emptyGrid = &emptyLeaveGrid,
                      .nothingFoundText = kNoRecord,
                      .printFailureIcon = Messages::Icon::Information}) {
    auto* grid = new QGridLayout(choices());
    grid->setContentsMargins(0, 0, 0, 0);
    dtpFromDate = new shell::DateBox(QStringLiteral("dtpFromDate"), choices());
    dtpToDate = new shell::DateBox(QStringLiteral("dtpToDate"), choices());
    cboTeacher = teacherList(choices());
    labelled(grid, QStringLiteral("From  Date :"), dtpFromDate, 0, 0);
    labelled(grid, QStringLiteral("To Date :"), dtpToDate, 0, 2);
    labelled(grid, QStringLiteral("Teacher Name :"), cboTeacher, 1, 0);
    // The teacher list is laid again to span columns 1 to 3, under both dates.
    grid->addWidget(cboTeacher, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // A change of choice leaves the rows shown for the choices before it: they go, and Print with them,
    // until the next View.
    shell::ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] { clearView(); });
    for (shell::DateBox* date : {dtpFromDate, dtpToDate})
        shell::ConnectGuarded(date, &shell::DateBox::dateChanged, this, [this] { clearView(); });
    // The calendar of the To date closing checks the dates at once.
    const auto closed = [this] {
        // Deferred to the event loop, so the check reads the date the calendar click has just set
        // rather than the one before it.
        QTimer::singleShot(0, this, [this] {
            if (DatesRefused())
                Messages::information(kDatesText);
        });
    };
    connect(dtpToDate->calendarWidget(), &QCalendarWidget::clicked, this, closed);
    connect(dtpToDate->calendarWidget(), &QCalendarWidget::activated, this, closed);

    FillTeacherCombo();
    buttonsAfterChoices(cboTeacher);
    dtpFromDate->setFocus();
}

void frmrptLeaveList::FillTeacherCombo() {
    fillTeachers(cboTeacher, masters::teacherComboEntries(gcnnVaviDizer));
}

bool frmrptLeaveList::DatesRefused() {
    // Equal dates pass: a range from one day to that same day lists that day.
    if (dtpFromDate->date() <= dtpToDate->date())
        return false;
    // The caller tells the user; this method only puts the To date back and moves the focus to it.
    dtpToDate->setDate(QDate::currentDate());
    dtpToDate->setFocus();
    return true;
}

// A date typed and not taken yet is taken, and the range checked, before View or Print reads it.
void frmrptLeaveList::takeRange() {
    // Typed dates are taken before the range check, so the check compares the dates the user sees.
    takeDates({dtpFromDate, dtpToDate}, &refuse);
    if (DatesRefused())
        refuse(kDatesText);
}

shell::WeekGrid frmrptLeaveList::view() {
    takeRange();
    return leaveGrid(
        leaveLines(gcnnVaviDizer, dtpFromDate->date(), dtpToDate->date(), chosenTeacher(cboTeacher)));
}

reports::Printout frmrptLeaveList::print() {
    takeRange();
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const int teacher = chosenTeacher(cboTeacher);
    // The sub-heading takes the list's own text, which is the blank entry's text when no teacher
    // is chosen.
    return {output::drLeaveList(leaveReportRows(gcnnVaviDizer, from, to, teacher)),
            QStringLiteral("LEAVE LIST"), leaveSubHeading(from, to, cboTeacher->currentText())};
}

QWidget* frmrptLeaveList::cancel() {
    modVaviDizer::ClearControls(this);
    // Refilled after the controls are cleared, so the list again holds the blank entry and the
    // teachers, with nothing chosen.
    FillTeacherCombo();
    return dtpFromDate;
}

// ---- the substitute register

frmrptSubstituteList::frmrptSubstituteList()
    : RegisterScreen({.formName = QStringLiteral("frmrptSubstituteList"),
                      .caption = QStringLiteral("Substitute List"),
                      .helpNumber = 34,
                      .widthTwips = 11000,
                      .heightTwips = 6600,
                      .emptyGrid = [] { return substituteGrid({}); },
                      .nothingFoundText = kNoRecord,
                      .printFailureIcon = Messages::Icon::Information,
                      .cancelBeforePrint = true}) {
    auto* grid = new QGridLayout(choices());
    grid->setContentsMargins(0, 0, 0, 0);
    dtpLeaveDate = new shell::DateBox(QStringLiteral("dtpLeaveDate"), choices());
    cboTeacher = teacherList(choices());
    labelled(grid, QStringLiteral("Leave Date :"), dtpLeaveDate, 0, 0);
    labelled(grid, QStringLiteral("Teacher Name :"), cboTeacher, 0, 2);
    grid->setColumnStretch(3, 1);
    // Watched so that leaving the date box loads that date's absent teachers.
    dtpLeaveDate->installEventFilter(this);
    shell::ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] { cutGrid(); });
    // The list gets its teachers when the date is first left.
    fillTeachers(cboTeacher, {});
    buttonsAfterChoices(cboTeacher);
    dtpLeaveDate->setFocus();
}

void frmrptSubstituteList::LoadAbsentTeachers() {
    fillTeachers(cboTeacher, absentTeachers(gcnnVaviDizer, dtpLeaveDate->date()));
}

void frmrptSubstituteList::cutGrid() {
    // Clearing the view disables Print, so its state is kept and restored: a change of teacher
    // leaves Print as it was.
    const bool printable = printButton()->isEnabled();
    clearView();
    printButton()->setEnabled(printable);
}

bool frmrptSubstituteList::eventFilter(QObject* watched, QEvent* event) {
    // Nothing runs before the screen is loaded, and only a leaving the user made counts; a failure
    // inside is handled by Guarded.
    if (watched == dtpLeaveDate && isLoaded() && shell::LeftByUser(dtpLeaveDate, event))
        shell::Guarded([this] {
            LoadAbsentTeachers();
            cutGrid();
        });
    // The event always goes on to the register screen, which keeps its own handling.
    return RegisterScreen::eventFilter(watched, event);
}

shell::WeekGrid frmrptSubstituteList::view() {
    takeDates({dtpLeaveDate}, &refuse);
    const QDate date = dtpLeaveDate->date();
    const int teacher = chosenTeacher(cboTeacher);
    std::vector<shell::ComboEntry> absent = absentTeachers(gcnnVaviDizer, date);
    // With a teacher chosen, only his name stays among the absent teachers, so the grid shows no
    // other absent teacher.
    if (teacher > 0)
        std::erase_if(absent, [teacher](const shell::ComboEntry& c) { return c.code != teacher; });
    return substituteGrid(substituteLines(gcnnVaviDizer, date, teacher), absent);
}

// Column 0 holds the absent teachers' names, so the search starts at column 1: a grid of names
// with no covered period counts as nothing found.
bool frmrptSubstituteList::listed(const shell::WeekGrid& grid) const {
    // Covered periods, not the names of absent teachers without one.
    for (int r = grid.headerRows(); r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            if (!grid.text(r, c).isEmpty())
                return true;
    return false;
}

reports::Printout frmrptSubstituteList::print() {
    // Unlike the leave register, there is no range to check: only the one date is taken.
    takeDates({dtpLeaveDate}, &refuse);
    const QDate date = dtpLeaveDate->date();
    return {output::drSubstituteList(substituteReportRows(gcnnVaviDizer, date, chosenTeacher(cboTeacher))),
            QStringLiteral("SUBSTITUTE LIST"), substituteSubHeading(date, cboTeacher->currentText())};
}

QWidget* frmrptSubstituteList::cancel() {
    // The teacher list is not refilled here; it gets the absent teachers again when the date box
    // is next left.
    modVaviDizer::ClearControls(this);
    return dtpLeaveDate;
}

}   // namespace substitution

#include "moc_SubstitutionRegisterScreens.cpp"
