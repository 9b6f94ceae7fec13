/*
 * Builds the manual periods screen and runs it: choosing a class fills the division list, a
 * division fills the subject list and the class grid, and a subject loads its teacher, its
 * combined group numbers and the teacher grid, each step emptying what hung on the earlier choice.
 * A click or an acting key on either grid is turned into a Chosen allotment and a Cell and handed
 * to teacherGridClick or classGridClick, whose result decides whether the grids are read again and
 * which group numbers the screen keeps. The two count labels are read back as numbers at every
 * click, so the order in which grids and counts are rebuilt matters. The combined popups and
 * free-slot finders are hidden frames over the grids, shown by their buttons and hidden by their
 * Close.
 */
#include "placement/screens/frmManualPeriodsEntry.h"

#include "data/Database.h"
#include "masters/rules/MasterLists.h"
#include "masters/screens/MasterCombo.h"
#include "placement/rules/ManualGrids.h"
#include "placement/rules/ManualPlacement.h"
#include "placement/rules/PlacementAids.h"
#include "shell/rules/SchoolWeek.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace placement {

using masters::comboCode;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;
using shell::WeekGridView;

namespace {

// The text of the blank first entry of each list; it carries code 0.
const QString kBlank = QStringLiteral(" ");

QComboBox* list(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

// The blank entry and the choices, the blank entry chosen (nothing is), so that Down on the closed list
// chooses the first choice; filling is no choice of the user's.
void fill(QComboBox* box, const std::vector<shell::ComboEntry>& choices) {
    // Signals are blocked so that filling runs no list handler.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(kBlank, 0);
    for (const shell::ComboEntry& c : choices)
        box->addItem(c.name, c.code);
    box->setCurrentIndex(0);
}

void empty(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->clear();
}

// A white bordered box for a name or a count.
QLabel* display(const QString& name, bool count, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    label->setStyleSheet(
        QStringLiteral("QLabel { background: white; border: 1px solid gray; padding: 1px 4px; %1}")
            .arg(count ? QStringLiteral("font-weight: bold; ") : QString()));
    if (count) {
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(48);
    }
    return label;
}

// A week or list grid whose cells keep their colours: no selection is drawn, the current cell is
// framed.
WeekGridView* grid(const QString& name, QWidget* parent) {
    auto* view = new WeekGridView(parent);
    view->setObjectName(name);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setTabKeyNavigation(false);   // Tab moves on to the next control; the arrows move in the grid
    view->setStyleSheet(QStringLiteral("QTableView::item:focus { border: 2px solid rgb(0, 80, 200); }"));
    // Sized to its width with no vertical scroll bar; popup grids turn the bar back on.
    view->setFitToWidth(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

// A hidden titled frame with a list grid over a centred Close; the grid and button come back
// through the two reference parameters, setting the caller's members.
QGroupBox* popup(const QString& name, const QString& caption, WeekGridView*& view, const QString& gridName,
                 QPushButton*& close, const QString& closeName, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    view = grid(gridName, frame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(view, 1);
    close = shell::ChildScreen::addButton(closeName, QStringLiteral("Close"), frame);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

// A hidden boxed frame for free-slot text: the label sits at a fixed position in twips with no
// layout, and Close has a fixed size.
QFrame* finder(const QString& name, QLabel*& label, const QString& labelName, QPushButton*& close,
               const QString& closeName, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setAutoFillBackground(true);
    label = new QLabel(frame);
    label->setObjectName(labelName);
    label->setStyleSheet(QStringLiteral("QLabel { font-family: Arial; font-size: 9pt; color: rgb(0, 0, 255);"
                                        " background: rgb(255, 224, 192); border: 1px solid black; }"));
    label->move(shell::ChildScreen::twips(45), shell::ChildScreen::twips(135));
    close = shell::ChildScreen::addButton(closeName, QStringLiteral("Close"), frame);
    close->setFixedSize(shell::ChildScreen::twips(705), shell::ChildScreen::twips(315));
    frame->hide();
    return frame;
}

// An empty or non-numeric label reads as 0, which QString::toInt gives on failure.
int countOf(const QLabel* label) { return label->text().trimmed().toInt(); }

}   // namespace

frmManualPeriodsEntry::frmManualPeriodsEntry()
    : ChildScreen(QStringLiteral("frmManualPeriodsEntry"), QStringLiteral("Manual Periods Entry"), 15) {
    // The screen may always be closed; Exit still asks first when the option says so.
    setRefusesClose(false);
    setFixedSize(twips(11295), twips(8400));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    // Puts a caption before a control; only controls that are not labels become its buddy, so the
    // teacher name, itself a label, gets none.
    const auto labelled = [&](const QString& text, QWidget* w, int stretch) {
        auto* label = new QLabel(text, this);
        if (!qobject_cast<QLabel*>(w))
            label->setBuddy(w);
        choices->addWidget(label);
        choices->addWidget(w, stretch);
    };
    cboClass = list(QStringLiteral("cboClass"), this);
    cboDivision = list(QStringLiteral("cboDivision"), this);
    cboSubject = list(QStringLiteral("cboSubject"), this);
    lblTeacherName = display(QStringLiteral("lblTeacherName"), false, this);
    labelled(QStringLiteral("Class :"), cboClass, 1);
    labelled(QStringLiteral("Division :"), cboDivision, 1);
    labelled(QStringLiteral("Subject :"), cboSubject, 2);
    labelled(QStringLiteral("Teacher :"), lblTeacherName, 3);
    layout->addLayout(choices);

    auto* aids = new QHBoxLayout;
    cmdPeriodsToBeFilled =
        addButton(QStringLiteral("cmdPeriodsToBeFilled"), QStringLiteral("Periods To Be Filled"), this);
    cmdCS = addButton(QStringLiteral("cmdCS"), QStringLiteral("CS"), this);
    cmdCC = addButton(QStringLiteral("cmdCC"), QStringLiteral("CC"), this);
    cmdCT = addButton(QStringLiteral("cmdCT"), QStringLiteral("CT"), this);
    cmdCS->setToolTip(QStringLiteral("Click To View Combined Subject Details"));
    cmdCC->setToolTip(QStringLiteral("Click To View Combined Class Details"));
    cmdCT->setToolTip(QStringLiteral("Click To View Combined Teacher Details"));
    aids->addWidget(cmdPeriodsToBeFilled);
    aids->addStretch(1);
    for (QPushButton* b : {cmdCS, cmdCC, cmdCT}) {
        b->setFixedWidth(40);
        aids->addWidget(b);
    }
    layout->addLayout(aids);

    fraClass = new QGroupBox(QStringLiteral("Class VaviDizer"), this);
    fraClass->setObjectName(QStringLiteral("fraClass"));
    msgClass = grid(QStringLiteral("msgClass"), fraClass);
    (new QVBoxLayout(fraClass))->addWidget(msgClass);
    layout->addWidget(fraClass, 1);
    fraTeacher = new QGroupBox(QStringLiteral("Teacher VaviDizer"), this);
    fraTeacher->setObjectName(QStringLiteral("fraTeacher"));
    msgTeacher = grid(QStringLiteral("msgTeacher"), fraTeacher);
    (new QVBoxLayout(fraTeacher))->addWidget(msgTeacher);
    layout->addWidget(fraTeacher, 1);

    auto* bottom = new QHBoxLayout;
    cmdTeachersFree = addButton(QStringLiteral("cmdTeachersFree"), QStringLiteral("Teachers Free"), this);
    cmdTeachersClassesFree =
        addButton(QStringLiteral("cmdTeachersClassesFree"), QStringLiteral("Teachers - Classes Free"), this);
    // Both finders start disabled; a chosen subject enables them only when its teacher is found
    // and it has a combined subject group above 0.
    cmdTeachersFree->setEnabled(false);
    cmdTeachersClassesFree->setEnabled(false);
    bottom->addWidget(cmdTeachersFree);
    bottom->addWidget(cmdTeachersClassesFree);
    bottom->addStretch(1);
    lblAllotedPeriods = display(QStringLiteral("lblAllotedPeriods"), true, this);
    lblOccupiedPeriods = display(QStringLiteral("lblOccupiedPeriods"), true, this);
    bottom->addWidget(new QLabel(QStringLiteral("Allotted Periods :"), this));
    bottom->addWidget(lblAllotedPeriods);
    bottom->addSpacing(8);
    bottom->addWidget(new QLabel(QStringLiteral("Occupied Periods :"), this));
    bottom->addWidget(lblOccupiedPeriods);
    bottom->addStretch(1);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    cmdExit->setToolTip(QStringLiteral("Exit"));
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdExit);
    layout->addLayout(bottom);

    fraCombined = popup(QStringLiteral("fraCombined"), QStringLiteral("Combined Subject"), msgCombined,
                        QStringLiteral("msgCombined"), cmdCombinedSubjectClose,
                        QStringLiteral("cmdCombinedSubjectClose"), this);
    fraCombinedClass = popup(QStringLiteral("fraCombinedClass"), QStringLiteral("Combined Class"),
                             msgCombinedClass, QStringLiteral("msgCombinedClass"), cmdCombinedClassClose,
                             QStringLiteral("cmdCombinedClassClose"), this);
    fraCombinedTeacher = popup(QStringLiteral("fraCombinedTeacher"), QStringLiteral("Combined Teacher"),
                               msgCombinedTeacher, QStringLiteral("msgCombinedTeacher"),
                               cmdCombinedTeacherClose, QStringLiteral("cmdCombinedTeacherClose"), this);
    fraPeriodsToBeFilled =
        popup(QStringLiteral("fraPeriodsToBeFilled"), QStringLiteral("Periods To Be Filled"),
              msgPeriodsToBeFilled, QStringLiteral("msgPeriodsToBeFilled"), cmdPeriodsToBeFilledClose,
              QStringLiteral("cmdPeriodsToBeFilledClose"), this);
    fraTeachersFree =
        finder(QStringLiteral("fraTeachersFree"), lblTeachersFree, QStringLiteral("lblTeachersFree"),
               cmdFreeTeachersClose, QStringLiteral("cmdFreeTeachersClose"), this);
    fraTeachersClassesFree = finder(QStringLiteral("fraTeachersClassesFree"), lblTeachersClassesFree,
                                    QStringLiteral("lblTeachersClassesFree"), cmdTeachersClassesFreeClose,
                                    QStringLiteral("cmdTeachersClassesFreeClose"), this);

    // The keyboard reaches a popup's list and Close right after the buttons that open them, before the
    // grids they cover, and a finder's Close right after its button.
    QWidget* const order[] = {cboClass,
                              cboDivision,
                              cboSubject,
                              cmdPeriodsToBeFilled,
                              cmdCS,
                              cmdCC,
                              cmdCT,
                              msgCombined,
                              cmdCombinedSubjectClose,
                              msgCombinedClass,
                              cmdCombinedClassClose,
                              msgCombinedTeacher,
                              cmdCombinedTeacherClose,
                              msgPeriodsToBeFilled,
                              cmdPeriodsToBeFilledClose,
                              msgClass,
                              msgTeacher,
                              cmdTeachersFree,
                              cmdFreeTeachersClose,
                              cmdTeachersClassesFree,
                              cmdTeachersClassesFreeClose,
                              cmdCancel,
                              cmdExit};
    // Chains each control in the array to the next one, giving the keyboard order described above.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // A change of the chosen entry in a list, by the user or by code without a signal blocker,
    // runs that list's handler.
    ConnectGuarded(cboClass, &QComboBox::currentIndexChanged, this, [this] { cboClass_Click(); });
    ConnectGuarded(cboDivision, &QComboBox::currentIndexChanged, this, [this] { cboDivision_Click(); });
    ConnectGuarded(cboSubject, &QComboBox::currentIndexChanged, this, [this] { cboSubject_Click(); });
    // Watched so that leaving these two lists runs their handlers again, see eventFilter.
    cboClass->installEventFilter(this);
    cboDivision->installEventFilter(this);
    ConnectGuarded(cmdCS, &QPushButton::clicked, this, [this] { cmdCS_Click(cmdCS); });
    ConnectGuarded(cmdCC, &QPushButton::clicked, this, [this] { cmdCC_Click(cmdCC); });
    ConnectGuarded(cmdCT, &QPushButton::clicked, this, [this] { cmdCT_Click(cmdCT); });
    ConnectGuarded(cmdPeriodsToBeFilled, &QPushButton::clicked, this,
                   [this] { cmdPeriodsToBeFilled_Click(); });
    ConnectGuarded(cmdTeachersFree, &QPushButton::clicked, this, [this] { cmdTeachersFree_Click(); });
    ConnectGuarded(cmdTeachersClassesFree, &QPushButton::clicked, this,
                   [this] { cmdTeachersClassesFree_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
    ConnectGuarded(msgClass, &WeekGridView::clicked, this,
                   [this](const QModelIndex& i) { gridClicked(msgClass, i.row(), i.column()); });
    ConnectGuarded(msgTeacher, &WeekGridView::clicked, this,
                   [this](const QModelIndex& i) { gridClicked(msgTeacher, i.row(), i.column()); });
    // Each Close hides its own aid; the aid frame is watched so that showing, hiding, moving or
    // resizing it is passed to passOverCoveredControls.
    for (const auto& [close, frame] : aidCloses()) {
        ConnectGuarded(close, &QPushButton::clicked, this, [this, frame = frame] { closeAid(frame); });
        frame->installEventFilter(this);
    }

    // Load: the school's week as the school set-up holds it now, read again as a whole so that the
    // program's one week never mixes two set-ups; the classes; both grids with their days only.
    modVaviDizer::LoadSchoolTimings();
    // Read after LoadSchoolTimings so m_week holds the set-up just loaded; the grids and clicks of
    // this screen use this copy.
    m_week = currentWeek();
    fill(cboClass, masters::classComboEntries(gcnnVaviDizer));
    // Both grids start as the empty week, since no class is chosen yet.
    InitVaviDizerGrids();
    cboClass->setFocus();
}

// The school's week as the screen works on it: the program's one week, as it was when the screen opened.
shell::Week frmManualPeriodsEntry::currentWeek() const { return modVaviDizer::SchoolWeek(); }

bool frmManualPeriodsEntry::chosenIsBlank(const QComboBox* box) const { return masters::comboIsBlank(box); }

// ---- the lists

void frmManualPeriodsEntry::cboClass_Click() {
    InitVaviDizerGrids();
    // No count stays for the division and subject chosen before: both lists are emptied below.
    lblAllotedPeriods->clear();
    lblOccupiedPeriods->clear();
    // A blank class leaves nothing to choose below it: division and subject lists are emptied,
    // without even a blank entry.
    if (chosenIsBlank(cboClass)) {
        empty(cboDivision);
        empty(cboSubject);
        lblTeacherName->clear();
        return;
    }
    // The divisions come with the blank one chosen, so the two calls below find no division: the
    // class grid stays empty and the subject list is emptied until a division is chosen.
    fill(cboDivision, masters::divisionComboEntries(gcnnVaviDizer, comboCode(cboClass)));
    LoadClassVaviDizer();
    FillClassSubjectCombo();
}

void frmManualPeriodsEntry::cboDivision_Click() {
    // The previous division's subject is cleared first, with the popups and group numbers, before
    // the grids are rebuilt and the new division's subjects filled.
    ResetCombinedDisplays();
    InitVaviDizerGrids();
    LoadClassVaviDizer();
    FillClassSubjectCombo();
}

void frmManualPeriodsEntry::cboSubject_Click() {
    // Teacher, teacher code and finder buttons are reset before anything is read, so a subject
    // with no allotment teacher leaves them blank and disabled.
    cmdTeachersFree->setEnabled(false);
    cmdTeachersClassesFree->setEnabled(false);
    lblTeacherName->clear();
    SelectedTeacherCode = 0;
    if (!chosenIsBlank(cboSubject)) {
        const int c = comboCode(cboClass), d = comboCode(cboDivision), s = comboCode(cboSubject);
        const GroupNumbers n = loadGroupNumbers(gcnnVaviDizer, c, d, s);
        CurrentCPGroupNo = n.cp;
        CurrentCCGroupNo = n.cc;
        CurrentCTGroupNo = n.ct;
        // The finders need both a teacher and a combined subject group number above 0.
        if (const auto teacher = allotmentTeacher(gcnnVaviDizer, c, d, s)) {
            lblTeacherName->setText(teacher->name);
            SelectedTeacherCode = teacher->code;
            cmdTeachersFree->setEnabled(CurrentCPGroupNo > 0);
            cmdTeachersClassesFree->setEnabled(CurrentCPGroupNo > 0);
        }
    } else {
        // A blank subject clears the group numbers and empties the combined popups.
        ResetCombinedDisplays();
    }
    // The three combined aids run with the subject list as their caller, after the group numbers
    // above are set.
    cmdCS_Click(cboSubject);
    cmdCC_Click(cboSubject);
    cmdCT_Click(cboSubject);
    // This order matters: InitVaviDizerGrids clears both counts and shows the allotted one, then
    // LoadTeacherVaviDizer adds the occupied periods to the cleared count.
    InitVaviDizerGrids();
    LoadClassVaviDizer();
    LoadTeacherVaviDizer();
}

void frmManualPeriodsEntry::FillClassSubjectCombo() {
    lblTeacherName->clear();
    // Subjects exist only for a chosen class and division; otherwise the list is emptied.
    if (chosenIsBlank(cboClass) || chosenIsBlank(cboDivision)) {
        empty(cboSubject);
        return;
    }
    fill(cboSubject, subjectChoices(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision)));
}

void frmManualPeriodsEntry::ResetCombinedDisplays() {
    // A subject chosen is cleared, which is a choice of the blank subject; the blank entry itself stays
    // chosen, so that the keyboard can step from it to the first subject.
    if (!chosenIsBlank(cboSubject)) {
        {
            const QSignalBlocker quiet(cboSubject);
            cboSubject->setCurrentIndex(-1);
        }
        // cboSubject_Click, finding the subject blank, calls this method again; that call skips
        // this branch because the index was set to -1 first, so the two stop there.
        cboSubject_Click();
    }
    // A group number of 0 gives each popup grid only its header and one empty row.
    const shell::WeekGrid none[] = {groupPopupGrid(gcnnVaviDizer, combined::Kind::Subject, 0),
                                    groupPopupGrid(gcnnVaviDizer, combined::Kind::Class, 0),
                                    groupPopupGrid(gcnnVaviDizer, combined::Kind::Teacher, 0)};
    msgCombined->setGrid(none[0]);
    msgCombinedClass->setGrid(none[1]);
    msgCombinedTeacher->setGrid(none[2]);
    CurrentCPGroupNo = CurrentCCGroupNo = CurrentCTGroupNo = 0;
    fraCombined->hide();
    fraCombinedClass->hide();
    fraCombinedTeacher->hide();
}

void frmManualPeriodsEntry::cmdCancel_Click() {
    // Emptied with signals blocked, so the division and subject handlers do not run.
    empty(cboDivision);
    empty(cboSubject);
    fraCombined->hide();
    cmdTeachersFree->setEnabled(false);
    cmdTeachersClassesFree->setEnabled(false);
    fraTeachersClassesFree->hide();
    fraTeachersFree->hide();
    lblTeacherName->clear();
    ResetCombinedDisplays();
    // The class list returns to its blank entry only when it holds entries and another is chosen;
    // with the signal blocked, its handler is run once by hand.
    if (cboClass->currentIndex() != 0 && cboClass->count() > 0) {
        {
            const QSignalBlocker quiet(cboClass);
            cboClass->setCurrentIndex(0);
        }
        cboClass_Click();
    }
    // The grids are emptied even when the class was already blank.
    InitVaviDizerGrids();
    cboClass->setFocus();
}

// ---- the grids

void frmManualPeriodsEntry::InitVaviDizerGrids() {
    // The same empty week, days only, goes to both grids.
    const shell::WeekGrid empty = emptyManualGrid(gcnnVaviDizer, m_week);
    msgClass->setGrid(empty);
    msgTeacher->setGrid(empty);
    lblAllotedPeriods->clear();
    lblOccupiedPeriods->clear();
    // The allotted count returns at once when class, division and subject are all chosen; the
    // occupied count waits for LoadTeacherVaviDizer.
    ShowSubjectAllottedPeriods();
}

void frmManualPeriodsEntry::ShowSubjectAllottedPeriods() {
    if (chosenIsBlank(cboClass) || chosenIsBlank(cboDivision) || chosenIsBlank(cboSubject))
        return;
    // No allotment leaves the allotted label empty, which a click then reads as 0.
    if (const auto periods = allottedPeriods(gcnnVaviDizer, SelectedTeacherCode, comboCode(cboClass),
                                             comboCode(cboDivision), comboCode(cboSubject)))
        lblAllotedPeriods->setText(QString::number(*periods));
}

void frmManualPeriodsEntry::LoadClassVaviDizer() {
    if (chosenIsBlank(cboClass) || chosenIsBlank(cboDivision))
        return;
    // Needs only class and division; the last field is true only when the teacher label holds
    // text.
    msgClass->setGrid(classWeekGrid(gcnnVaviDizer, m_week,
                                    {comboCode(cboClass), comboCode(cboDivision), comboCode(cboSubject),
                                     SelectedTeacherCode, !lblTeacherName->text().trimmed().isEmpty()}));
}

void frmManualPeriodsEntry::LoadTeacherVaviDizer() {
    if (chosenIsBlank(cboClass) || chosenIsBlank(cboDivision) || chosenIsBlank(cboSubject))
        return;
    const TeacherWeek t = teacherWeekGrid(gcnnVaviDizer, m_week,
                                          {comboCode(cboClass), comboCode(cboDivision), comboCode(cboSubject),
                                           SelectedTeacherCode, !lblTeacherName->text().trimmed().isEmpty()});
    msgTeacher->setGrid(t.grid);
    // Added to what the label shows: after InitVaviDizerGrids it is empty, read as 0, so 3
    // occupied shows 3; none leaves the label empty rather than showing 0.
    if (t.occupied > 0)
        lblOccupiedPeriods->setText(QString::number(countOf(lblOccupiedPeriods) + t.occupied));
}

void frmManualPeriodsEntry::rebuildGrids() {
    // Clear both grids and counts, then fill the class grid, then the teacher grid with its count.
    InitVaviDizerGrids();
    LoadClassVaviDizer();
    LoadTeacherVaviDizer();
}

void frmManualPeriodsEntry::gridClicked(WeekGridView* grid, int row, int column) {
    // Header cells and days with no day name give no slot, and the click does nothing.
    const auto slot = clickedSlot(grid->grid(), row, column);
    if (!slot)
        return;
    // Blank lists give code 0: class and division are read first and zeroed below when blank.
    Chosen chosen;
    chosen.classCode = comboCode(cboClass);
    chosen.division = comboCode(cboDivision);
    chosen.subject = chosenIsBlank(cboSubject) ? 0 : comboCode(cboSubject);
    chosen.classCode = chosenIsBlank(cboClass) ? 0 : chosen.classCode;
    chosen.division = chosenIsBlank(cboDivision) ? 0 : chosen.division;
    chosen.teacher = SelectedTeacherCode;
    chosen.className = cboClass->currentText();
    chosen.divisionName = cboDivision->currentText();
    // Counts come from the labels, as the last rebuild left them; empty reads as 0.
    chosen.allotted = countOf(lblAllotedPeriods);
    chosen.occupied = countOf(lblOccupiedPeriods);
    // The same position is read in both grids; one outside a grid's size gives empty text.
    const auto textAt = [row, column](const WeekGridView* g) {
        return row < g->grid().rowCount() && column < g->grid().columnCount()
                   ? g->grid().text(row, column).trimmed()
                   : QString();
    };
    // lastDay compares the day index with the last working day, e.g. with 6 working days the slot
    // of day index 5.
    const Cell cell{slot->dayCode, slot->period, slot->day == m_week.workingDays - 1, textAt(msgTeacher),
                    textAt(msgClass)};
    // Messages show the information icon or none; every question shows the information icon.
    const Talk talk{
        [](const QString& text, bool information) {
            Messages::show(text, information ? Messages::Icon::Information : Messages::Icon::None);
        },
        [](const QString& question) { return Messages::askYesNo(question, Messages::Icon::Information); }};

    ClickResult result;
    const bool teacherGrid = grid == msgTeacher;
    // Only the teacher grid's click needs the week; if the call throws before assigning, result
    // keeps its defaults.
    if (!shell::Guarded([&] {
            result = teacherGrid ? teacherGridClick(gcnnVaviDizer, m_week, chosen, cell, talk)
                                 : classGridClick(gcnnVaviDizer, chosen, cell, talk);
        }))
        result.redraw = true;   // the failure is shown: the grids show what the database holds after it
    // Group numbers change only when the click loaded the chosen allotment's group; otherwise the
    // previous ones stay.
    if (result.chosenNumbers) {
        CurrentCPGroupNo = result.chosenNumbers->cp;
        CurrentCCGroupNo = result.chosenNumbers->cc;
        CurrentCTGroupNo = result.chosenNumbers->ct;
    }
    // The rebuild also runs through Guarded, so a failure while reading the grids ends there.
    if (result.redraw)
        shell::Guarded([this] { rebuildGrids(); });
    // The keyboard goes on from the cell the user acted on.
    grid->setCurrentIndex(grid->model()->index(row, column));
}

// ---- keys

bool frmManualPeriodsEntry::previewKey(QWidget* target, QKeyEvent* event) {
    // Return on an aid's Close closes the aid: it does not move on past it to what lies under it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        for (const auto& [close, frame] : aidCloses())
            if (target == close) {
                // click() runs the Close's own connection, hiding that aid, and the key is
                // consumed.
                close->click();
                return true;
            }
    // Keys on either grid or any widget inside it are handled here rather than by the view's own
    // navigation.
    for (WeekGridView* g : {msgClass, msgTeacher}) {
        if (target != g && !g->isAncestorOf(target))
            continue;
        const int key = event->key();
        int dr = 0, dc = 0;
        if (key == Qt::Key_Up)
            dr = -1;
        else if (key == Qt::Key_Down)
            dr = 1;
        else if (key == Qt::Key_Left)
            dc = -1;
        else if (key == Qt::Key_Right)
            dc = 1;
        const bool acts = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        // Any other key leaves the loop and goes on to ChildScreen::previewKey.
        if (!acts && dr == 0 && dc == 0)
            break;
        const shell::WeekGrid& model = g->grid();
        // A grid with no data rows or no data columns swallows the key and does nothing.
        if (model.dataRows() <= 0 || model.columnCount() <= model.headerColumns())
            return true;
        QModelIndex current = g->currentIndex();
        // With no current cell the key only lands on the first data cell, without moving from it.
        int row = current.isValid() ? current.row() : model.headerRows();
        int column = current.isValid() ? current.column() : model.headerColumns();
        if (current.isValid()) {
            // Moves stay inside the data area: Up on the first data row or Right on the last
            // column stays put.
            row = std::clamp(row + dr, model.headerRows(), model.rowCount() - 1);
            column = std::clamp(column + dc, model.headerColumns(), model.columnCount() - 1);
        }
        g->setCurrentIndex(g->model()->index(row, column));
        // Return, Enter and Space act on the current cell as a mouse click does.
        if (acts)
            gridClicked(g, row, column);
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

// Leaving the class or the division list runs its handler again, as a choice in it does.
bool frmManualPeriodsEntry::eventFilter(QObject* watched, QEvent* event) {
    // An aid shown, hidden, moved, resized or raised may cover other controls.
    const QEvent::Type type = event->type();
    // Only the aid frames reach this test; the two lists are watched for being left.
    if (watched != cboClass && watched != cboDivision &&
        (type == QEvent::ShowToParent || type == QEvent::HideToParent || type == QEvent::Move ||
         type == QEvent::Resize || type == QEvent::ZOrderChange))
        passOverCoveredControls();
    // Only once isLoaded() holds; leaving the class list refills the divisions, so the division
    // and subject chosen before are lost.
    if (isLoaded() && (watched == cboClass || watched == cboDivision) && shell::LeftByUser(watched, event)) {
        if (watched == cboClass)
            shell::Guarded([this] { cboClass_Click(); });
        else
            shell::Guarded([this] { cboDivision_Click(); });
    }
    return ChildScreen::eventFilter(watched, event);
}

}   // namespace placement

#include "moc_frmManualPeriodsEntry.cpp"
