/*
 * Builds the work allotment screen and drives its teacher-level flow. Choosing a teacher loads
 * that teacher's saved allotments into the grid. The New, Edit, Save, Delete, Cancel and Delete
 * Row buttons then act on the grid's rows through the rules' functions. Each database call runs
 * inside Guarded, and a handler stops as soon as Guarded reports a failure. setMode is the one
 * place that enables the controls for the Idle, New, View and Edit modes, and cmdCancel_Click is
 * the reset path used after a save, a delete or a refused relationship. m_quiet is set while the
 * screen moves the focus itself, so the event filter in the grid file runs no lost-focus or
 * validate handling for those moves.
 */
#include "allotment/screens/frmWorkAllotmentEntry.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "allotment/rules/WorkAllotmentRules.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace allotment {

using masters::clearCombo;
using masters::comboCode;
using masters::comboIsBlank;
using masters::setComboEntries;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;
using shell::Guarded;

namespace {

// The same name goes to the base-class constructor and to allowed(), so the permission lookup uses
// the name the screen is created under.
const QString kWorkAllotmentForm = QStringLiteral("frmWorkAllotmentEntry");
}   // namespace

frmWorkAllotmentEntry::frmWorkAllotmentEntry()
    : ChildScreen(kWorkAllotmentForm, QStringLiteral("Work Allotment Entry"), 10) {
    setFixedSize(twips(11400), twips(7800));
    auto* layout = new QVBoxLayout(this);

    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* main = new QGridLayout(fraMain);
    auto* teacherLabel = new QLabel(QStringLiteral("Teacher Name :"), fraMain);
    cboTeacher = new QComboBox(fraMain);
    cboTeacher->setObjectName(QStringLiteral("cboTeacher"));
    teacherLabel->setBuddy(cboTeacher);
    // Each add button gets an icon, a tooltip and this screen's event filter. The filter makes
    // leaving the button refill the matching list in leaving().
    auto addButtonFor = [&](const QString& name, const QString& tip) {
        auto* b = addButton(name, QString(), fraMain);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        b->setToolTip(tip);
        b->installEventFilter(this);
        shell::PassedOverByEnter(b);
        return b;
    };
    cmdAddTeacherName = addButtonFor(QStringLiteral("cmdAddTeacherName"), QStringLiteral("Add Teacher"));
    cmdAddClassName = addButtonFor(QStringLiteral("cmdAddClassName"), QStringLiteral("Add Class"));
    cmdAddSubjectName = addButtonFor(QStringLiteral("cmdAddSubjectName"), QStringLiteral("Add Subject"));
    // Framed read-only panels for the values the screen fills in: short name, working periods and
    // the running sum of allotted periods.
    auto valueLabel = [&](const QString& name) {
        auto* l = new QLabel(fraMain);
        l->setObjectName(name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(twips(900));
        return l;
    };
    lblTeacherShortName = valueLabel(QStringLiteral("lblTeacherShortName"));
    lblNoOfPeriods = valueLabel(QStringLiteral("lblNoOfPeriods"));
    lblAllotedPeriods = valueLabel(QStringLiteral("lblAllotedPeriods"));
    main->addWidget(teacherLabel, 0, 0);
    main->addWidget(cboTeacher, 0, 1, 1, 3);
    main->addWidget(cmdAddTeacherName, 0, 4);
    main->addWidget(new QLabel(QStringLiteral("Add Class :"), fraMain), 0, 5, Qt::AlignRight);
    main->addWidget(cmdAddClassName, 0, 6);
    main->addWidget(new QLabel(QStringLiteral("Add Subject :"), fraMain), 0, 7, Qt::AlignRight);
    main->addWidget(cmdAddSubjectName, 0, 8);
    main->addWidget(new QLabel(QStringLiteral("Teacher Short Name :"), fraMain), 1, 0);
    main->addWidget(lblTeacherShortName, 1, 1);
    main->addWidget(new QLabel(QStringLiteral("No. Of Working Periods :"), fraMain), 1, 2, Qt::AlignRight);
    main->addWidget(lblNoOfPeriods, 1, 3);
    main->addWidget(new QLabel(QStringLiteral("Allotted Periods :"), fraMain), 1, 5, 1, 2, Qt::AlignRight);
    main->addWidget(lblAllotedPeriods, 1, 7);

    // The grid starts with a single row. Its column count, header labels and widths all follow the
    // Column enum order, so a new column must be added to all four in the same position.
    msgDetails = new QTableWidget(1, columnCount, fraMain);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    msgDetails->setHorizontalHeaderLabels(
        {QStringLiteral("Sl.No."), QStringLiteral("Class Name"), QStringLiteral("Division Name"),
         QStringLiteral("Subject Name"), QStringLiteral("Periods"), QStringLiteral("Combined Subject ID"),
         QStringLiteral("Combined Class ID"), QStringLiteral("Combined Teacher ID"),
         QStringLiteral("ClassCode"), QStringLiteral("DivisionCode"), QStringLiteral("SubjectCode"),
         QStringLiteral("CCSystem"), QStringLiteral("CTSystem"), QStringLiteral("ClassTeacherUniformPeriod"),
         QStringLiteral("Class Teacher")});
    msgDetails->verticalHeader()->hide();
    msgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid (and an editor laid over it) for the next control, as from any other box.
    msgDetails->setTabKeyNavigation(false);
    msgDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    msgDetails->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    msgDetails->horizontalHeader()->setMinimumHeight(twips(600));
    msgDetails->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msgDetails->verticalHeader()->setMinimumSectionSize(twips(300));
    msgDetails->verticalHeader()->setDefaultSectionSize(twips(300));
    // A width of 0 hides the column. The class, division and subject codes, the two system columns
    // and the uniform-period column are hidden data that codesAt() and lines() read back.
    const int widths[columnCount] = {600, 1500, 1300, 2300, 800, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0, 1000};
    for (int c = 0; c < columnCount; ++c) {
        msgDetails->setColumnWidth(c, twips(widths[c]));
        msgDetails->setColumnHidden(c, widths[c] == 0);
    }
    // The narrow columns show their headers on two lines (the tooltip on one).
    for (int c : {int(colDivisionName), int(colCPGroupNo), int(colCCGroupNo), int(colCTGroupNo),
                  int(colClassTeacher)}) {
        QTableWidgetItem* header = msgDetails->horizontalHeaderItem(c);
        // Only the first space becomes a line break: "Division Name" shows as "Division" over
        // "Name", and "Combined Subject ID" as "Combined" over "Subject ID".
        header->setData(Qt::DisplayRole, header->text().replace(header->text().indexOf(' '), 1, '\n'));
        // The tooltip turns the break back into a space, so it reads on one line.
        header->setToolTip(header->text().replace('\n', ' '));
    }
    main->addWidget(msgDetails, 2, 0, 1, 9);
    main->setRowStretch(2, 1);
    // A click goes to the cell gate (msgDetails_Click), which decides which editor, if any, opens
    // over the cell.
    ConnectGuarded(msgDetails, &QTableWidget::cellClicked, this,
                   [this](int row, int col) { msgDetails_Click(row, col); });
    // Return or F2 on a cell opens its editor as a click does, and so does a letter or digit typed on
    // it; moving about the grid opens none.
    shell::OpenCellBoxesByKeys(msgDetails, {colClassName, colDivisionName, colSubjectName, colPeriods});
    // Scrolling takes the grid away from under an editor.
    ConnectGuarded(msgDetails->verticalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { HideCellEditors(); });
    ConnectGuarded(msgDetails->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                   [this] { HideCellEditors(); });

    // The four editors lie on the grid's viewport, over the cell they edit.
    auto listEditor = [&](const QString& name) {
        // Each editor is a child of the grid's viewport, so its position is in cell coordinates.
        // Each also gets this screen's event filter, so leaving it runs its validate handling.
        auto* box = new QComboBox(msgDetails->viewport());
        box->setObjectName(name);
        box->setFrame(false);
        box->installEventFilter(this);
        return box;
    };
    cboClass = listEditor(QStringLiteral("cboClass"));
    cboDivision = listEditor(QStringLiteral("cboDivision"));
    cboSubject = listEditor(QStringLiteral("cboSubject"));
    txtPeriods = new QLineEdit(msgDetails->viewport());
    txtPeriods->setObjectName(QStringLiteral("txtPeriods"));
    txtPeriods->setFrame(false);
    txtPeriods->setAlignment(Qt::AlignCenter);
    txtPeriods->installEventFilter(this);
    // The periods box accepts digits only. txtPeriods_Change still reads it through leadingNumber,
    // so an empty box counts as 0.
    modVaviDizer::SetKeyFilter(txtPeriods, modVaviDizer::KeyFilter::Numbers);
    cboTeacher->installEventFilter(this);
    // Only the blank entry acts on activation: it empties the labels and cuts the grid. A real
    // teacher is loaded by Enter or by leaving the list, both of which go through
    // cboTeacher_LostFocus.
    ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] {
        if (comboIsBlank(cboTeacher))
            forgetTeacher();
    });
    ConnectGuarded(cboClass, &QComboBox::activated, this, [this] { cboClass_Click(); });
    ConnectGuarded(cboDivision, &QComboBox::activated, this, [this] { cboDivision_Click(); });
    ConnectGuarded(cboSubject, &QComboBox::activated, this, [this] { cboSubject_Click(); });
    // Every keystroke copies the number into the row's Periods cell and recounts the allotted sum.
    ConnectGuarded(txtPeriods, &QLineEdit::textChanged, this, [this] { txtPeriods_Change(); });
    layout->addWidget(fraMain, 1);

    auto* bottom = new QHBoxLayout;
    Frame3 = new QGroupBox(QStringLiteral("Delete Row"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* deleteRow = new QHBoxLayout(Frame3);
    txtDeleteSlNo = new QLineEdit(Frame3);
    txtDeleteSlNo->setObjectName(QStringLiteral("txtDeleteSlNo"));
    // Three digits hold serial numbers up to 999.
    txtDeleteSlNo->setMaxLength(3);
    txtDeleteSlNo->setToolTip(QStringLiteral("Enter Sl No. To Delete "));
    txtDeleteSlNo->setMaximumWidth(twips(700));
    modVaviDizer::SetKeyFilter(txtDeleteSlNo, modVaviDizer::KeyFilter::Numbers);
    cmdDeleteRow = addButton(QStringLiteral("cmdDeleteRow"), QStringLiteral("Delete Row"), Frame3);
    deleteRow->addWidget(txtDeleteSlNo);
    deleteRow->addWidget(cmdDeleteRow);
    ConnectGuarded(txtDeleteSlNo, &QLineEdit::textChanged, this, [this] { txtDeleteSlNo_Change(); });
    ConnectGuarded(cmdDeleteRow, &QPushButton::clicked, this, [this] { cmdDeleteRow_Click(); });
    bottom->addWidget(Frame3);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("Frame2"));
    const shell::EntryButtons row = shell::AddEntryButtons(buttons, QStringLiteral("&Delete"));
    cmdNew = row.cmdNew;
    cmdEdit = row.cmdEdit;
    cmdDelete = row.cmdDelete;
    cmdSave = row.cmdSave;
    cmdCancel = row.cmdCancel;
    cmdExit = row.cmdExit;
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    ConnectGuarded(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    ConnectGuarded(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectGuarded(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    ConnectGuarded(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    ConnectGuarded(cmdAddTeacherName, &QPushButton::clicked, this, [this] {
        // Clearing IsTeacherLoaded makes leaving this button refill the teacher list and forget
        // the current teacher, so a teacher added in the master screen shows up in the list.
        IsTeacherLoaded = false;
        modVaviDizer::ShowForm(QStringLiteral("frmTeacherMaster"));
    });
    ConnectGuarded(cmdAddClassName, &QPushButton::clicked, this,
                   [] { modVaviDizer::ShowForm(QStringLiteral("frmClassSectionEntry")); });
    ConnectGuarded(cmdAddSubjectName, &QPushButton::clicked, this,
                   [] { modVaviDizer::ShowForm(QStringLiteral("frmSubjectMaster")); });

    // Load: idle, every list with its blank entry, the division list with nothing else.
    cboDivision->addItem(QStringLiteral(" "), 0);
    // No division list is filled here: it depends on a chosen class. FillDivisionCombo fills it
    // once a class is picked.
    FillSubjectCombo();
    FillClassCombo();
    FillTeacherCombo();
    // The four editors were created visible on the viewport. They stay hidden until the cell gate
    // lays one over a cell.
    HideCellEditors();
    setMode(Mode::Idle);
}

// The screen's four modes and what each enables; every move between them goes through here.
void frmWorkAllotmentEntry::setMode(Mode mode) {
    // fraMain holds the teacher list and the grid, so they accept input only in New and Edit.
    const bool typing = mode == Mode::New || mode == Mode::Edit;
    fraMain->setEnabled(typing);
    Frame3->setEnabled(typing);
    cmdNew->setEnabled(mode == Mode::Idle);
    cmdEdit->setEnabled(mode == Mode::View);
    cmdDelete->setEnabled(mode == Mode::View);
    cmdSave->setEnabled(typing);
    // Clearing the delete box fires txtDeleteSlNo_Change with no number, which disables Delete
    // Row.
    if (mode == Mode::View)
        txtDeleteSlNo->clear();
}

// ---- lists

void frmWorkAllotmentEntry::FillTeacherCombo() {
    Guarded([this] {
        // The clearCombo after the Guarded block resets the choice whether or not the read
        // succeeded.
        setComboEntries(cboTeacher, masters::withBlankEntry(masters::teacherComboEntries(gcnnVaviDizer)));
    });
    clearCombo(cboTeacher);
}

void frmWorkAllotmentEntry::FillSubjectCombo() {
    Guarded([this] { setComboEntries(cboSubject, subjectEntries(gcnnVaviDizer)); });
    clearCombo(cboSubject);
}

void frmWorkAllotmentEntry::FillClassCombo() {
    Guarded([this] { setComboEntries(cboClass, classEntries(gcnnVaviDizer)); });
    clearCombo(cboClass);
}

void frmWorkAllotmentEntry::FillDivisionCombo() {
    Guarded([this] {
        // The division list is read for the class currently chosen in cboClass, so it must be
        // called after a class is chosen.
        setComboEntries(cboDivision, masters::withBlankEntry(
                                         masters::divisionComboEntries(gcnnVaviDizer, comboCode(cboClass))));
    });
    clearCombo(cboDivision);
}

// ---- the teacher

int frmWorkAllotmentEntry::teacherCode() const { return comboCode(cboTeacher); }

void frmWorkAllotmentEntry::forgetTeacher() {
    lblTeacherShortName->clear();
    lblNoOfPeriods->clear();
    lblAllotedPeriods->clear();
    // Editors are hidden before the grid is cut, so no editor is left over a row that no longer
    // exists.
    HideCellEditors();
    cutGrid();
}

void frmWorkAllotmentEntry::cboTeacher_LostFocus() {
    // A blank teacher has nothing to load.
    if (comboIsBlank(cboTeacher))
        return;
    const bool quiet = m_quiet;
    // The previous m_quiet is restored at the end, so a caller that had already set it keeps it
    // set.
    m_quiet = true;   // the focus moves below: this is no second leaving of the list
    LoadTeacherAllotments();
    // LoadTeacherAllotments switches to View when the teacher has saved rows, and View disables
    // Save. So the class editor opens on row 0 only for a teacher with nothing saved, or when the
    // load stopped early.
    if (cmdSave->isEnabled())
        MoveEditorToCell(cboClass, 0, colClassName);
    // The saved status is read after the grid load. The save later compares the grid against it.
    LoadSavedAllotments();
    m_quiet = quiet;
}

void frmWorkAllotmentEntry::LoadTeacherAllotments() {
    const int teacher = teacherCode();
    if (teacher <= 0)
        return;
    // A freshly loaded teacher is saved as new until Edit is pressed.
    IsEditMode = false;
    HideCellEditors();
    cutGrid();
    // Row 0 is numbered even when nothing is saved, so a new teacher starts with row "1".
    setCell(0, colSlNo, QStringLiteral("1"));
    // IsTeacherLoaded becomes true only after saved rows are shown.
    IsTeacherLoaded = false;
    std::vector<SavedAllotment> saved;
    // A failed read leaves one empty row and returns before the mode changes.
    if (!Guarded([&] {
            if (const auto info = readTeacher(gcnnVaviDizer, teacher)) {
                lblTeacherShortName->setText(info->shortName);
                lblNoOfPeriods->setText(QString::number(info->noOfPeriods));
            }
            saved = teacherAllotments(gcnnVaviDizer, teacher);
        }))
        return;
    // Each saved allotment fills row k and then appends a row, so the grid always ends with one
    // empty row for the next entry. With 3 saved rows, rows 0 to 2 are filled and row 3 is empty
    // and numbered 4.
    for (size_t k = 0; k < saved.size(); ++k) {
        const int r = int(k);
        const SavedAllotment& a = saved[k];
        setCell(r, colSlNo, QString::number(r + 1));
        setCell(r, colClassName, a.line.className);
        setCell(r, colDivisionName, a.line.divisionName);
        setCell(r, colSubjectName, a.line.subjectName);
        setCell(r, colPeriods, QString::number(a.line.periods));
        setCell(r, colCPGroupNo, groupText(a.cpGroupNo));
        setCell(r, colCCGroupNo, groupText(a.ccGroupNo));
        setCell(r, colCTGroupNo, groupText(a.ctGroupNo));
        setCell(r, colClassCode, QString::number(a.line.codes.classCode));
        setCell(r, colDivisionCode, QString::number(a.line.codes.divisionCode));
        setCell(r, colSubjectCode, QString::number(a.line.codes.subjectCode));
        setCell(r, colCCSystem, a.line.ccSystem);
        setCell(r, colCTSystem, a.line.ctSystem);
        // A class-teacher allotment is marked in both the hidden uniform-period column and the
        // visible Class Teacher column.
        if (a.classTeacher) {
            setCell(r, colUniformPeriod, QStringLiteral("YES"));
            setCell(r, colClassTeacher, QStringLiteral("Yes"));
        }
        appendRow();
    }
    // With nothing saved, the allotted label shows 0, the mode is left as it was and
    // IsTeacherLoaded stays false.
    if (saved.empty()) {
        lblAllotedPeriods->setText(QStringLiteral("0"));
        return;
    }
    // Numbers the trailing empty row that the loop's last appendRow added.
    setCell(lastRow(), colSlNo, QString::number(lastRow() + 1));
    CalculateAllottedPeriods();
    IsTeacherLoaded = true;
    setMode(Mode::View);
    cmdEdit->setFocus();
}

void frmWorkAllotmentEntry::LoadSavedAllotments() {
    // The status is cleared first, so a failed read leaves nothing from the previous teacher.
    m_status.clear();
    Guarded([this] { m_status = loadSavedAllotments(gcnnVaviDizer, teacherCode()); });
}

// ---- the buttons

bool frmWorkAllotmentEntry::allowed(const QString& letter) {
    // The letters used here are "N" for New, "E" for Edit and "X" for Delete.
    return shell::Allowed(kWorkAllotmentForm, letter);
}

void frmWorkAllotmentEntry::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    setMode(Mode::New);
    setCell(0, colSlNo, QStringLiteral("1"));
    // Letters typed earlier into the teacher list must not run on into the next search.
    forgetTypedSearch(cboTeacher);
    cboTeacher->setFocus();
}

void frmWorkAllotmentEntry::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    // IsEditMode is passed to saveWorkAllotment and decides whether the save treats the teacher as
    // edited or new.
    IsEditMode = true;
    setMode(Mode::Edit);
    cmdSave->setFocus();
}

void frmWorkAllotmentEntry::cmdCancel_Click() {
    // m_quiet stays set for the whole reset, so the clearing, list refills and focus change below
    // trigger no lost-focus or validate handling.
    m_quiet = true;
    // The division list goes back to its blank entry only, as it is at load.
    cboDivision->clear();
    cboDivision->addItem(QStringLiteral(" "), 0);
    modVaviDizer::ClearControls(this);
    lblAllotedPeriods->clear();
    IsTeacherLoaded = false;
    IsEditMode = false;
    m_status.clear();
    lblTeacherShortName->clear();
    lblNoOfPeriods->clear();
    // Each refill also resets the list's choice.
    FillTeacherCombo();
    FillClassCombo();
    FillSubjectCombo();
    HideCellEditors();
    setMode(Mode::Idle);
    cmdNew->setFocus();
    m_quiet = false;
}

void frmWorkAllotmentEntry::cmdSave_Click() {
    if (cboTeacher->currentText().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Select Teacher Name"));
        cboTeacher->setFocus();
        return;
    }
    // A teacher is chosen but not yet loaded, because the labels are empty. This loads the teacher
    // instead of saving, and the user must press Save again.
    if (lblTeacherShortName->text().trimmed().isEmpty() || lblNoOfPeriods->text().trimmed().isEmpty()) {
        cboTeacher_LostFocus();
        return;
    }
    // HideCellEditors sets m_quiet while hiding, so a focused editor runs no validate as it
    // disappears.
    HideCellEditors();
    SaveResult r;
    const shell::Outcome outcome =
        Guarded([&] { r = saveWorkAllotment(gcnnVaviDizer, teacherCode(), IsEditMode, lines()); },
                shell::Action::Save);
    // On failure, relationshipRefused decides between resetting the screen and keeping the grid.
    if (!outcome) {
        // Rolled back and shown already. A vanished master resets the screen; any other failure keeps the
        // grid for another try.
        if (outcome.relationshipRefused)
            cmdCancel_Click();
        return;
    }
    // The labels take the counts the save returns, even when the save is refused below.
    lblNoOfPeriods->setText(QString::number(r.noOfPeriods));
    lblAllotedPeriods->setText(QString::number(r.allotted));
    // toldSave shows the result's message or refusal. A true answer resets the screen through
    // cmdCancel_Click.
    if (shell::EntryController::toldSave(r.saved, r.message, r.refusal, r.resetScreen)) {
        cmdCancel_Click();
        return;
    }
    // A duplicate row loses its subject and periods, and its subject code becomes 0. The allotted
    // sum is then recounted from the grid.
    if (r.duplicate) {
        setCell(r.row, colSubjectName, QString());
        setCell(r.row, colPeriods, QString());
        setCell(r.row, colSubjectCode, QStringLiteral("0"));
        lblAllotedPeriods->setText(QString::number(allottedPeriods(lines())));
    }
    // A refusal naming a cell reopens that cell's editor on the refused row. Any other refusal
    // leaves the focus where it is.
    if (r.refusal.focus == CellEditor::Class)
        MoveEditorToCell(cboClass, r.row, colClassName);
    else if (r.refusal.focus == CellEditor::Periods)
        MoveEditorToCell(txtPeriods, r.row, colPeriods);
}

void frmWorkAllotmentEntry::cmdDelete_Click() {
    if (!allowed(QStringLiteral("X")))
        return;
    const int teacher = teacherCode();
    std::optional<shell::Refused<CellEditor>> refusal;
    // The first check runs before the question, so a refused delete is reported without asking.
    if (!Guarded([&] { refusal = deleteRefusal(gcnnVaviDizer, teacher, lines()); }))
        return;
    if (!refusal) {
        if (!Messages::askYesNo(QStringLiteral("Do You Want To Delete This Work Allotment Entry ?")))
            return;
        // Checked again inside the delete's transaction: the table may have changed meanwhile.
        shell::Deletion<CellEditor> deletion;
        if (!Guarded([&] { deletion = deleteWorkAllotment(gcnnVaviDizer, teacher, lines()); },
                     shell::Action::Delete))
            return;
        if (!deletion.isRefused()) {
            Messages::information(QStringLiteral("Record Deleted"));
            cmdCancel_Click();
            return;
        }
        // A refusal found inside the transaction is reported the same way as one found by the
        // first check.
        refusal = deletion.refusal;
    }
    // A delete refusal names no cell: the focus stays where it is.
    shell::EntryController::refuse(
        shell::EntryController::refusalOf(*refusal, [](CellEditor) -> QWidget* { return nullptr; }));
}

void frmWorkAllotmentEntry::txtDeleteSlNo_Change() {
    // Delete Row is enabled only when the typed number matches some row's Sl.No. With rows 1 to 4,
    // "3" enables it and "0" or "7" disables it. The loop stops at the first match.
    const int n = leadingNumber(txtDeleteSlNo->text());
    bool listed = false;
    for (int r = 0; r < msgDetails->rowCount() && n > 0 && !listed; ++r)
        listed = number(r, colSlNo) == n;
    cmdDeleteRow->setEnabled(listed);
}

void frmWorkAllotmentEntry::cmdDeleteRow_Click() {
    const int n = leadingNumber(txtDeleteSlNo->text());
    if (n <= 0)
        return;
    // The row index is taken as n - 1, which holds because renumber keeps each Sl.No. equal to row
    // + 1.
    if (n > msgDetails->rowCount()) {
        Messages::information(QStringLiteral("No Row Exists"));
        return;
    }
    if (cboTeacher->currentText().trimmed().isEmpty())
        return;
    if (Messages::askYesNo(QStringLiteral("Do You Want To Delete Sl.No. ") + QString::number(n) +
                           QStringLiteral(" ?"))) {
        const int row = n - 1;
        const int teacher = teacherCode();
        const AllotmentCodes codes = codesAt(row);
        QString refusal;
        if (!Guarded([&] {
                // The group and class-teacher checks need all three codes and a chosen teacher.
                // The placed-periods check below runs in every case where no refusal was found
                // yet.
                if (codes.complete() && teacher > 0) {
                    const CombinedEntry combined = rowCombinedEntry(gcnnVaviDizer, teacher, codes);
                    if (combined.found) {
                        // m_combined keeps the last group found, for use elsewhere on the screen.
                        m_combined = combined;
                        refusal = QStringLiteral("You Cannot Delete This Row Because ") + combined.name +
                                  QStringLiteral(" Exists");
                    } else if (rowHasClassTeacherEntry(gcnnVaviDizer, teacher, codes)) {
                        refusal = QStringLiteral(
                            "You Cannot Delete This Row Because 'Class Teacher Entry' Exists For This Row");
                    }
                }
                if (refusal.isEmpty() && placedPeriods(gcnnVaviDizer, teacher, codes) > 0)
                    refusal =
                        QStringLiteral("VaviDizer Entry Exists For This Row\rSo You Cannot Delete This Row");
            }))
            return;
        if (!refusal.isEmpty()) {
            Messages::information(refusal);
            txtDeleteSlNo->clear();
            return;
        }
        // The grid must never be left without rows. With one row, a row is appended and then row 0
        // is removed, leaving one empty row that renumber numbers 1.
        if (msgDetails->rowCount() == 1)
            appendRow();
        removeRow(row);
    }
    // These steps run both after a deletion and after a "No" answer.
    txtDeleteSlNo->clear();
    CalculateAllottedPeriods();
    cmdSave->setFocus();
}

}   // namespace allotment

#include "moc_frmWorkAllotmentEntry.cpp"
