/*
 * The combined subject entry screen. A class and division pick makes chooseClassDivision append
 * candidate rows to msgDisplay. A click or Space on a filled row moves it between msgDisplay and
 * the group grid msgCombinedSubjects, where admitCandidate or takeOutMember allow the move. Both
 * grids come from makeGrid, keep an empty last row, and are read back from their cells, the hidden
 * codes included. A search hands a group over through loadChosenGroup, which keeps its old codes
 * and shows the members in view mode. Edit first asks editRefusal, Save sends the group grid's
 * codes to saveSubjectGroup, and every finished save, delete or reset ends in cmdCancel_Click,
 * back to idle.
 */
#include "combined/screens/frmCombinedSubjectEntry.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace combined {

using masters::comboCode;
using masters::comboIsBlank;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;
using shell::Guarded;

namespace {

// This name is both the screen's form name and the key that shell::Allowed checks the N, E and X
// letters against.
const QString kFormName = QStringLiteral("frmCombinedSubjectEntry");

// Heading, width in twips (0 hides) and alignment of each column of both grids.
struct GridColumn {
    const char* title;
    int width;
    Qt::Alignment align;
};
// The entries are indexed by the Column enum, so their order must match it: rowAt and appendRow
// read and write cells by those indices. Width 0 hides the five code and group columns, which
// still hold the numbers that rowAt reads back.
const GridColumn kColumns[frmCombinedSubjectEntry::columnCount] = {
    {"Teacher Name", 3300, Qt::AlignLeft},     {"Class", 800, Qt::AlignCenter},
    {"Division", 900, Qt::AlignCenter},        {"Subject", 2250, Qt::AlignLeft},
    {"No. Of Periods", 1500, Qt::AlignCenter}, {"TeacherCode", 0, Qt::AlignLeft},
    {"ClassCode", 0, Qt::AlignLeft},           {"DivisionCode", 0, Qt::AlignLeft},
    {"SubjectCode", 0, Qt::AlignLeft},         {"CTGroupNo", 0, Qt::AlignLeft}};

// Each grid starts with one row, the empty last row that appendRow fills. With no edit triggers,
// cells change only through appendRow, removeRow and setRowCount.
QTableWidget* makeGrid(const QString& name, QWidget* parent) {
    auto* grid = new QTableWidget(1, frmCombinedSubjectEntry::columnCount, parent);
    grid->setObjectName(name);
    QStringList headers;
    for (const GridColumn& c : kColumns)
        headers << QString::fromLatin1(c.title);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(shell::ChildScreen::twips(270));
    grid->verticalHeader()->setDefaultSectionSize(shell::ChildScreen::twips(270));
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    for (int c = 0; c < frmCombinedSubjectEntry::columnCount; ++c) {
        grid->setColumnWidth(c, shell::ChildScreen::twips(kColumns[c].width));
        grid->setColumnHidden(c, kColumns[c].width == 0);
        // horizontalHeaderItem(c) exists for every column here, because setHorizontalHeaderLabels
        // created an item for each.
        grid->horizontalHeaderItem(c)->setTextAlignment(kColumns[c].align | Qt::AlignVCenter);
    }
    return grid;
}

}   // namespace

frmCombinedSubjectEntry::frmCombinedSubjectEntry()
    : GroupEntryScreen(kFormName, QStringLiteral("Combined Subject Entry"), 12) {
    setFixedSize(twips(9210), twips(7410));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);

    fraDisplay = new QGroupBox(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(4, 4, 4, 4);
    auto* choice = new QGroupBox(fraDisplay);
    choice->setObjectName(QStringLiteral("fraChoice"));
    choice->setFixedWidth(twips(7575));
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(8, 4, 8, 4);
    cboClass = new QComboBox(choice);
    cboClass->setObjectName(QStringLiteral("cboClass"));
    cboClass->setFixedWidth(twips(1185) + 20);
    cboDivision = new QComboBox(choice);
    cboDivision->setObjectName(QStringLiteral("cboDivision"));
    cboDivision->setFixedWidth(twips(1185) + 20);
    auto* label4 = new QLabel(QStringLiteral("Class :"), choice);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setBuddy(cboClass);
    auto* label3 = new QLabel(QStringLiteral("Division :"), choice);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setBuddy(cboDivision);
    choiceRow->addStretch(1);
    choiceRow->addWidget(label4);
    choiceRow->addWidget(cboClass);
    choiceRow->addStretch(3);
    choiceRow->addWidget(label3);
    choiceRow->addWidget(cboDivision);
    choiceRow->addStretch(1);
    display->addWidget(choice, 0, Qt::AlignHCenter);
    msgDisplay = makeGrid(QStringLiteral("msgDisplay"), fraDisplay);
    display->addWidget(msgDisplay, 1);
    // The stretch factors 4095 and 2670 share the spare height between the candidate frame and the
    // group frame in that ratio.
    layout->addWidget(fraDisplay, 4095);

    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* main = new QVBoxLayout(fraMain);
    main->setContentsMargins(4, 4, 4, 4);
    msgCombinedSubjects = makeGrid(QStringLiteral("msgCombinedSubjects"), fraMain);
    main->addWidget(msgCombinedSubjects);
    layout->addWidget(fraMain, 2670);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("fraButtons"));
    const shell::EntryButtons row = shell::AddEntryButtons(buttons, QStringLiteral("&Delete"), true);
    cmdNew = row.cmdNew;
    cmdEdit = row.cmdEdit;
    cmdDelete = row.cmdDelete;
    cmdSave = row.cmdSave;
    cmdCancel = row.cmdCancel;
    cmdSearch = row.cmdSearch;
    cmdExit = row.cmdExit;
    layout->addWidget(buttons, 0, Qt::AlignRight);

    // QComboBox::activated fires only on a user's choice, so refilling a list with setComboEntries
    // never runs these handlers.
    ConnectGuarded(cboClass, &QComboBox::activated, this, [this] { cboClass_Click(); });
    ConnectGuarded(cboDivision, &QComboBox::activated, this, [this] { cboDivision_Click(); });
    // cellClicked passes a row and a column; the lambdas keep only the row.
    ConnectGuarded(msgDisplay, &QTableWidget::cellClicked, this, [this](int r) { msgDisplay_Click(r); });
    ConnectGuarded(msgCombinedSubjects, &QTableWidget::cellClicked, this,
                   [this](int r) { msgCombinedSubjects_Click(r); });
    ConnectGuarded(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    ConnectGuarded(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectGuarded(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    ConnectGuarded(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Search opens from any mode. The search screen later calls loadChosenGroup on this screen.
    ConnectGuarded(cmdSearch, &QPushButton::clicked, this,
                   [] { modVaviDizer::ShowForm(QStringLiteral("frmCombinedSubjectEntrySearch")); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);

    // Load: both grids empty, the class list filled, nothing chosen, idle.
    masters::setComboEntries(cboClass, masters::withBlankEntry(masters::classComboEntries(gcnnVaviDizer)));
    masters::clearCombo(cboClass);
    // With no class chosen, the division list gets only the blank entry.
    fillDivisions();
    setMode(Mode::Idle);
    cmdNew->setFocus();
}

// The screen's four states and what each enables; every move between them goes through here.
void frmCombinedSubjectEntry::setMode(Mode mode) {
    // The lists and grids are enabled only in New and Edit, so picks and row moves happen only
    // there. Save is enabled only in those two modes as well.
    const bool typing = mode == Mode::New || mode == Mode::Edit;
    fraDisplay->setEnabled(typing);
    fraMain->setEnabled(typing);
    cmdNew->setEnabled(mode == Mode::Idle);
    cmdEdit->setEnabled(mode == Mode::View);
    cmdDelete->setEnabled(mode == Mode::View);
    cmdSave->setEnabled(typing);
}

// The letters used below are N for new, E for edit and X for delete.
bool frmCombinedSubjectEntry::allowed(const QString& letter) { return shell::Allowed(kFormName, letter); }

// ---- the grids

bool frmCombinedSubjectEntry::rowFilled(const QTableWidget* grid, int row) {
    // The empty last row and out-of-range rows, such as -1 when a grid has no current row, count
    // as unfilled. A row is filled only when its class cell has text.
    const QTableWidgetItem* item =
        row >= 0 && row < grid->rowCount() - 1 ? grid->item(row, colClassName) : nullptr;
    return item && !item->text().trimmed().isEmpty();
}

// A missing item reads as empty text and a number of 0. The codes are built in teacher, class,
// division, subject order.
SubjectRow frmCombinedSubjectEntry::rowAt(const QTableWidget* grid, int row) {
    auto text = [&](int c) {
        const QTableWidgetItem* item = grid->item(row, c);
        return item ? item->text() : QString();
    };
    auto number = [&](int c) { return text(c).trimmed().toInt(); };
    SubjectRow r;
    r.codes = {number(colTeacherCode), number(colClassCode), number(colDivisionCode), number(colSubjectCode)};
    r.periods = number(colPeriods);
    r.ctGroupNo = number(colCTGroupNo);
    r.teacherName = text(colTeacherName);
    r.className = text(colClassName);
    r.divisionName = text(colDivisionName);
    r.subjectName = text(colSubjectName);
    return r;
}

// The empty last row and any row without a class name are skipped.
std::vector<SubjectRow> frmCombinedSubjectEntry::rowsOf(const QTableWidget* grid) {
    std::vector<SubjectRow> rows;
    for (int r = 0; r < grid->rowCount() - 1; ++r)
        if (rowFilled(grid, r))
            rows.push_back(rowAt(grid, r));
    return rows;
}

// Into the empty last row, then a new empty last row.
void frmCombinedSubjectEntry::appendRow(QTableWidget* grid, const SubjectRow& r) {
    // The cell texts follow kColumns' order, and each cell takes its column's alignment.
    const int row = grid->rowCount() - 1;
    const QString cells[columnCount] = {r.teacherName,
                                        r.className,
                                        r.divisionName,
                                        r.subjectName,
                                        QString::number(r.periods),
                                        QString::number(r.codes.teacher),
                                        QString::number(r.codes.classCode),
                                        QString::number(r.codes.division),
                                        QString::number(r.codes.subject),
                                        QString::number(r.ctGroupNo)};
    for (int c = 0; c < columnCount; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(kColumns[c].align | Qt::AlignVCenter);
        grid->setItem(row, c, item);
    }
    grid->setRowCount(row + 2);
}

// ---- the lists

void frmCombinedSubjectEntry::fillDivisions() {
    // Either way nothing is left chosen. A blank class gives a list holding only the blank entry,
    // with code 0; otherwise the list holds the class's divisions after a blank entry.
    if (comboIsBlank(cboClass))
        masters::setComboEntries(cboDivision, {{0, QStringLiteral(" ")}});
    else
        masters::setComboEntries(cboDivision, masters::withBlankEntry(masters::divisionComboEntries(
                                                  gcnnVaviDizer, comboCode(cboClass))));
    masters::clearCombo(cboDivision);
}

void frmCombinedSubjectEntry::cboClass_Click() {
    // The candidates of class-divisions loaded before stay listed.
    fillDivisions();
}

void frmCombinedSubjectEntry::cboDivision_Click() {
    // Both a class and a division must be chosen before the rule is asked.
    if (comboIsBlank(cboClass) || comboIsBlank(cboDivision))
        return;
    // The rule sees both grids and the edit flag. A non-empty message is a refusal and nothing is
    // appended; otherwise its rows go after the candidates already listed.
    const DivisionChoice choice =
        chooseClassDivision(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision), IsEditMode,
                            rowsOf(msgDisplay), rowsOf(msgCombinedSubjects));
    if (!choice.message.isEmpty()) {
        Messages::information(choice.message);
        return;
    }
    for (const SubjectRow& r : choice.append)
        appendRow(msgDisplay, r);
}

void frmCombinedSubjectEntry::msgDisplay_Click(int row) {
    // admitCandidate decides using the group's current members and the edit flag.
    moveRow(msgDisplay, msgCombinedSubjects, row, [this](const SubjectRow& candidate) {
        return admitCandidate(gcnnVaviDizer, candidate, rowsOf(msgCombinedSubjects), IsEditMode);
    });
}

void frmCombinedSubjectEntry::msgCombinedSubjects_Click(int row) {
    moveRow(msgCombinedSubjects, msgDisplay, row,
            [this](const SubjectRow& member) { return takeOutMember(gcnnVaviDizer, member, IsEditMode); });
}

// A click on a filled row: the rule decides; the row moves to the end of the other grid, or the refusal is
// shown (and the screen reset where the rule says so).
void frmCombinedSubjectEntry::moveRow(QTableWidget* from, QTableWidget* to, int row,
                                      const std::function<GridMove(const SubjectRow&)>& rule) {
    // A click on the empty last row, or on a row without a class name, does nothing.
    if (!rowFilled(from, row))
        return;
    // The row is copied before anything moves, because removeRow deletes the row's items. It is
    // appended to the target grid first and removed from the source afterwards.
    const SubjectRow moving = rowAt(from, row);
    const GridMove move = rule(moving);
    if (!move.moves) {
        Messages::information(move.message);
        if (move.resetScreen)
            cmdCancel_Click();
        return;
    }
    appendRow(to, moving);
    from->removeRow(row);
}

// ---- showing a saved group

void frmCombinedSubjectEntry::LoadData() {
    // It resets to idle first, which refills the division list and clears IsEditMode. Then the
    // saved group's rows are appended to the group grid, and the screen switches to view mode.
    cmdCancel_Click();
    for (const SubjectRow& r : subjectGroupRows(gcnnVaviDizer, intOldCombinedSubjectID))
        appendRow(msgCombinedSubjects, r);
    setMode(Mode::View);
    cmdEdit->setFocus();
}

void frmCombinedSubjectEntry::loadChosenGroup(const ChosenGroupRow& row) {
    // The group number is what LoadData, Save and Delete act on. The four old codes are what
    // cmdEdit_Click passes to editRefusal.
    intOldCombinedSubjectID = row.groupNo;
    lngOldClassCode = row.classCode;
    lngOldDivisionCode = row.divisionCode;
    lngOldSubjectCode = row.subjectCode;
    lngOldTeacherCode = row.teacherCode;
    LoadData();
}

// ---- the buttons

void frmCombinedSubjectEntry::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    // The grids keep what they hold.
    setMode(Mode::New);
    cboClass->setFocus();
}

void frmCombinedSubjectEntry::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    // A refusal keeps the view mode, with the focus back on Edit.
    const QString refusal =
        editRefusal(gcnnVaviDizer, intOldCombinedSubjectID,
                    {lngOldTeacherCode, lngOldClassCode, lngOldDivisionCode, lngOldSubjectCode});
    if (!refusal.isEmpty()) {
        setMode(Mode::View);
        cmdEdit->setFocus();
        Messages::information(refusal);
        return;
    }
    // IsEditMode is set before the mode changes, so the rules called by later picks and row moves
    // see the edit state.
    IsEditMode = true;
    setMode(Mode::Edit);
    cmdSave->setFocus();
}

void frmCombinedSubjectEntry::cmdSave_Click() {
    SubjectGroupSave save;
    save.editing = IsEditMode;
    save.number = intOldCombinedSubjectID;
    save.classCode = comboCode(cboClass);
    save.divisionCode = comboCode(cboDivision);
    // Only the group grid's members are saved; the class and division are the lists' current
    // picks.
    for (const SubjectRow& r : rowsOf(msgCombinedSubjects))
        save.members.push_back(r.codes);
    SaveResult result;
    const shell::Outcome outcome =
        Guarded([&] { result = saveSubjectGroup(gcnnVaviDizer, save); }, shell::Action::Save);
    if (!outcome) {
        // Rolled back and shown already: a vanished master resets the screen, any other failure keeps it.
        if (outcome.relationshipRefused)
            cmdCancel_Click();
        return;
    }
    if (result.saved) {
        Messages::information(result.message);
        cmdCancel_Click();
        return;
    }
    // The refused field maps to the class or division list to take the focus; any other field maps
    // to no widget.
    const shell::EntryController::Refusal refusal =
        shell::EntryController::refusalOf(result.refusal, [this](Field f) -> QWidget* {
            return f == Field::Class ? cboClass : f == Field::Division ? cboDivision : nullptr;
        });
    if (result.resetScreen) {
        // When the screen is about to reset, the refusal is shown without a focus widget, since
        // the lists are cleared right after.
        shell::EntryController::refuse({refusal.text, refusal.icon, nullptr});
        cmdCancel_Click();
        return;
    }
    // Otherwise the screen keeps what it holds, and the refusal moves the focus to the mapped
    // list, if there is one.
    shell::EntryController::refuse(refusal);
}

// The steps are the permission check, a confirmation, then the guarded delete. A refusal shown by
// refusedShown keeps the group on screen; only a completed delete resets to idle.
void frmCombinedSubjectEntry::cmdDelete_Click() {
    if (!allowed(QStringLiteral("X")))
        return;
    if (!Messages::askYesNo(texts::kDeleteQuestion, Messages::Icon::Information))
        return;
    shell::Deletion<Field> result;
    if (!Guarded([&] { result = deleteSubjectGroup(gcnnVaviDizer, intOldCombinedSubjectID); },
                 shell::Action::Delete))
        return;   // the group stays shown
    if (shell::EntryController::refusedShown(result))
        return;
    Messages::information(texts::kDeleted);
    cmdCancel_Click();
}

void frmCombinedSubjectEntry::cmdCancel_Click() {
    modVaviDizer::ClearControls(this);
    fillDivisions();
    // Clearing IsEditMode here makes the next Save after New count as a new group.
    IsEditMode = false;
    setMode(Mode::Idle);
    cmdNew->setFocus();
}

// Space runs the same handler as a click on the grid's current row. A grid with no current row
// gives -1, which rowFilled ignores. Guarded is needed because this path does not pass through
// ConnectGuarded. Returning true consumes the key.
bool frmCombinedSubjectEntry::previewKey(QWidget* target, QKeyEvent* event) {
    // Space on a grid's row does what a click on it does.
    if (event->key() == Qt::Key_Space && (target == msgDisplay || target == msgCombinedSubjects)) {
        auto* grid = static_cast<QTableWidget*>(target);
        const int row = grid->currentRow();
        Guarded([&] {
            if (grid == msgDisplay)
                msgDisplay_Click(row);
            else
                msgCombinedSubjects_Click(row);
        });
        return true;
    }
    return GroupEntryScreen::previewKey(target, event);
}

}   // namespace combined

#include "moc_frmCombinedSubjectEntry.cpp"
