/*
 * Screen for entering a school's classes, each with its number of divisions and class order, and
 * the names of each class's divisions. The class grid has one row per class and hidden columns for
 * the division count as loaded and the class code. The division names of every class are kept in
 * m_msgTemp, and the division grid shows only the current class's part of it. Cells are edited
 * through line editors laid over them. model() combines the grid rows and m_msgTemp for
 * saveClasses. The screen opens behind an instructions panel: Close loads the stored classes, New
 * or Edit enables the grids, and a successful Save or a Cancel reloads.
 */
#include "structure/screens/frmClassSectionEntry.h"

#include "data/Database.h"
#include "shell/rules/KeyFilter.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/modVaviDizer.h"

#include <QFrame>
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
#include <algorithm>

namespace structure {

using modVaviDizer::gcnnVaviDizer;

namespace {

// The same name identifies the screen and is the form name used for the permission checks in
// allowed().
const QString kClassSectionForm = QStringLiteral("frmClassSectionEntry");
QTableWidget* makeGrid(const QString& name, const QStringList& headers, const QList<int>& widths,
                       QWidget* parent) {
    // Each grid starts with one row. The class grid's first row gets its serial number and code on
    // Close or New; the division grid is emptied after it is made.
    auto* grid = new QTableWidget(1, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are edited through the editors laid over them. Tab reaches the grid (Return, F2 or typing
    // then opens the current cell's editor) and goes on past it; a click leaves the focus where it is, so
    // that the editor being left is checked once, by the click.
    grid->setFocusPolicy(Qt::TabFocus);
    // Tab leaves the grid rather than walking its cells.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(20);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // The widths list may be shorter than the column count; the remaining columns keep the default
    // width.
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    return grid;
}

QLineEdit* makeEditor(const QString& name, int maxLength, QTableWidget* grid) {
    // The editor is a child of the viewport, so it can be placed in cell coordinates. It stays
    // hidden until it is laid over a cell.
    auto* e = new QLineEdit(grid->viewport());
    e->setObjectName(name);
    modVaviDizer::SetMaxLength(e, maxLength);
    e->setFrame(false);
    e->setAlignment(Qt::AlignCenter);
    e->hide();
    return e;
}

QGroupBox* frame(const QString& name, const QString& title, QWidget* parent) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    return f;
}

}   // namespace

frmClassSectionEntry::frmClassSectionEntry()
    : ChildScreen(kClassSectionForm, QStringLiteral("Class Section Entry"), 5) {
    setFixedSize(640, 470);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    fraClassDetails = frame(QStringLiteral("fraClassDetails"), QStringLiteral("Class Details"), this);
    msgClassDetails =
        makeGrid(QStringLiteral("msgClassDetails"),
                 {QStringLiteral("SNo"), QStringLiteral("Class Name"), QStringLiteral("No. Of Divisions"),
                  QStringLiteral("Class Order"), QStringLiteral("OldNoofdivisions"),
                  QStringLiteral("OldDivision"), QStringLiteral("Classcode")},
                 {40, 100, 110, 90}, fraClassDetails);
    // The hidden columns, from ColOldNoOfDivisions to ColCode, carry bookkeeping that model()
    // reads: the division count as loaded and the class code.
    for (int c = ColOldNoOfDivisions; c <= ColCode; ++c)
        msgClassDetails->setColumnHidden(c, true);
    (new QVBoxLayout(fraClassDetails))->addWidget(msgClassDetails);
    top->addWidget(fraClassDetails, 3);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 2);
    fraDivisionDetails =
        frame(QStringLiteral("fraDivisionDetails"), QStringLiteral("Division Details"), this);
    msgDivisionDetails =
        makeGrid(QStringLiteral("msgDivisionDetails"),
                 {QStringLiteral("Sl.No."), QStringLiteral("Division Name"), QStringLiteral("ClassCode")},
                 {50, 120}, fraDivisionDetails);
    // The division grid's class-code column is hidden. Its rows appear only once a class is
    // chosen, which is why the count is set to 0 here.
    msgDivisionDetails->setColumnHidden(DivColClassCode, true);
    msgDivisionDetails->setRowCount(0);
    (new QVBoxLayout(fraDivisionDetails))->addWidget(msgDivisionDetails);
    right->addWidget(fraDivisionDetails, 1);

    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Delete Row"), this);
    auto* deleteRow = new QHBoxLayout(Frame1);
    auto* sno = new QLabel(QStringLiteral("SNo. :"), Frame1);
    txtDeleteSlNo = new QLineEdit(Frame1);
    txtDeleteSlNo->setObjectName(QStringLiteral("txtDeleteSlNo"));
    txtDeleteSlNo->setMaxLength(2);
    txtDeleteSlNo->setToolTip(QStringLiteral("Enter Sl No. To Delete "));
    txtDeleteSlNo->setFixedWidth(40);
    modVaviDizer::SetKeyFilter(txtDeleteSlNo, modVaviDizer::KeyFilter::Numbers);
    sno->setBuddy(txtDeleteSlNo);
    cmdDeleteRow = addButton(QStringLiteral("cmdDeleteRow"), QStringLiteral("Delete Row"), Frame1);
    deleteRow->addWidget(sno);
    deleteRow->addWidget(txtDeleteSlNo);
    deleteRow->addWidget(cmdDeleteRow, 1);
    right->addWidget(Frame1);

    fraButtons = frame(QStringLiteral("fraButtons"), QString(), this);
    const shell::EntryButtons entry = shell::AddEntryButtons(fraButtons);
    cmdNew = entry.cmdNew;
    cmdEdit = entry.cmdEdit;
    cmdSave = entry.cmdSave;
    cmdCancel = entry.cmdCancel;
    cmdExit = entry.cmdExit;
    layout->addWidget(fraButtons);

    txtClassName = makeEditor(QStringLiteral("txtClassName"), 4, msgClassDetails);
    txtNoOfDivisions = makeEditor(QStringLiteral("txtNoOfDivisions"), 2, msgClassDetails);
    txtClassOrder = makeEditor(QStringLiteral("txtClassOrder"), 2, msgClassDetails);
    txtDivisionName = makeEditor(QStringLiteral("txtDivisionName"), 3, msgDivisionDetails);
    modVaviDizer::SetKeyFilter(txtNoOfDivisions, modVaviDizer::KeyFilter::Numbers);
    modVaviDizer::SetKeyFilter(txtClassOrder, modVaviDizer::KeyFilter::Numbers);
    // The four cell editors and the Delete Row box send their events to this screen's filter.
    for (QLineEdit* e : {txtClassName, txtNoOfDivisions, txtClassOrder, txtDivisionName, txtDeleteSlNo})
        e->installEventFilter(this);

    // The instructions cover the whole screen until they are closed.
    fraAboutEntry = new QFrame(this);
    fraAboutEntry->setObjectName(QStringLiteral("fraAboutEntry"));
    fraAboutEntry->setFrameShape(QFrame::Box);
    fraAboutEntry->setAutoFillBackground(true);
    // The panel is sized to the fixed 640×470 screen, so it covers every other control.
    fraAboutEntry->setGeometry(rect());
    auto* about = new QVBoxLayout(fraAboutEntry);
    auto* text = new QLabel(
        QStringLiteral(
            "<h3>How to enter the classes</h3>"
            "<p>Create the classes from the highest class downward: the highest class has class order 1."
            "</p><p>For a school with classes up to the 12th standard: 12th = 1, 11th = 2, and so on "
            "down to 1st = 12 and U.K.G. = 13.</p>"
            "<p>Classes entered in another order are put right by changing their class order.</p>"
            "<p>The automatic generation works through the classes in class order; a wrong order "
            "leaves more periods blank in the higher class-divisions.</p>"),
        fraAboutEntry);
    text->setWordWrap(true);
    // The text starts at the top of the panel; the room below it is left empty.
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    about->addWidget(text, 1);
    cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("C&lose"), fraAboutEntry);
    about->addWidget(cmdClose, 0, Qt::AlignRight);
    // Raised above the frames created before it, so they cannot show through or take clicks.
    fraAboutEntry->raise();

    connect(cmdClose, &QPushButton::clicked, this, &frmClassSectionEntry::cmdClose_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmClassSectionEntry::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmClassSectionEntry::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmClassSectionEntry::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmClassSectionEntry::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    connect(cmdDeleteRow, &QPushButton::clicked, this, &frmClassSectionEntry::cmdDeleteRow_Click);
    connect(txtDeleteSlNo, &QLineEdit::textChanged, this, &frmClassSectionEntry::updateDeleteRowButton);
    connect(txtClassName, &QLineEdit::textChanged, this, &frmClassSectionEntry::txtClassName_Change);
    connect(txtNoOfDivisions, &QLineEdit::textChanged, this, &frmClassSectionEntry::txtNoOfDivisions_Change);
    connect(txtClassOrder, &QLineEdit::textChanged, this, &frmClassSectionEntry::txtClassOrder_Change);
    connect(txtDivisionName, &QLineEdit::textChanged, this, &frmClassSectionEntry::txtDivisionName_Change);
    connect(msgClassDetails, &QTableWidget::cellClicked, this, &frmClassSectionEntry::msgClassDetails_Click);
    connect(msgDivisionDetails, &QTableWidget::cellClicked, this,
            &frmClassSectionEntry::msgDivisionDetails_Click);
    // A scroll moves the cells but not the editor, which is a plain child of the viewport. Hiding
    // the editor keeps it from sitting over the wrong cell.
    connect(msgClassDetails->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &frmClassSectionEntry::HideControls);
    // Return, F2 or typing opens the editor of the current cell, but only for the class name,
    // divisions and order columns and for the division name.
    shell::OpenCellBoxesByKeys(msgClassDetails, {ColName, ColDivisions, ColOrder});
    shell::OpenCellBoxesByKeys(msgDivisionDetails, {DivColName});
    // The class list's current row moved by the keys shows that class's divisions, as a click on it does;
    // an editor left open over a cell (its leaving was checked as the keyboard left it) goes.
    connect(msgClassDetails, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        // Only a row change made while the grid has the keyboard counts. Changes made while an
        // editor is being moved (m_moving) or while Cancel clears the controls (m_clearing) do not
        // reload the division grid, and neither does a move that stays on the same row.
        if (row >= 0 && row != previousRow && msgClassDetails->hasFocus() && !m_moving && !m_clearing) {
            HideControls();
            m_classRow = row;
            LoadOldDetails();
        }
    });

    // Form_Load: only the instructions can be used.
    Frame1->setEnabled(false);
    // Until Close, every frame is disabled, so nothing but the instructions panel can be used.
    fraButtons->setEnabled(false);
    fraClassDetails->setEnabled(false);
    fraDivisionDetails->setEnabled(false);
    cmdDeleteRow->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClose->setFocus();
}

// ---- grid helpers ----

int frmClassSectionEntry::value(const QString& text) {
    // Reads only the leading digits: "12a" gives 12, while "", " 5" and "a1" give 0 because
    // reading stops at the first non-digit.
    int n = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

bool frmClassSectionEntry::blank(const QString& text) { return text.trimmed().isEmpty(); }

QString frmClassSectionEntry::cell(QTableWidget* grid, int row, int column) const {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void frmClassSectionEntry::setCell(QTableWidget* grid, int row, int column, const QString& text) {
    // Rows outside the grid are ignored, so callers can write to row 0 of an empty grid without
    // harm.
    if (row < 0 || row >= grid->rowCount())
        return;
    QTableWidgetItem* item = grid->item(row, column);
    // Items are made on demand and centred; those in column 0 take the button colour so that the
    // serial numbers look like a header.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (column == 0)
            item->setBackground(palette().button());
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// Keeps m_classRow in step with the grid's current cell. The division routines read the current
// class through classRow().
void frmClassSectionEntry::setClassRow(int row, int column) {
    m_classRow = row;
    msgClassDetails->setCurrentCell(row, column);
}

// Returns the first visible editor, in the order listed, or null when none is open.
QLineEdit* frmClassSectionEntry::visibleEditor() const {
    for (QLineEdit* e : {txtClassName, txtNoOfDivisions, txtClassOrder, txtDivisionName})
        if (e->isVisible())
            return e;
    return nullptr;
}

// Gives -1 when no row carries that code.
int frmClassSectionEntry::FindClassRow(int lngClassCode) const {
    for (int r = 0; r < msgClassDetails->rowCount(); ++r)
        if (value(cell(msgClassDetails, r, ColCode)) == lngClassCode)
            return r;
    return -1;
}

int frmClassSectionEntry::MaxClassCode() const {
    int highest = 0;
    for (int r = 0; r < msgClassDetails->rowCount(); ++r)
        highest = std::max(highest, value(cell(msgClassDetails, r, ColCode)));
    return highest;
}

// For example, orders 1, 2 and 5 give 6, and an empty grid gives 1.
int frmClassSectionEntry::NextClassOrder() const {
    int highest = 0;
    for (int r = 0; r < msgClassDetails->rowCount(); ++r)
        highest = std::max(highest, value(cell(msgClassDetails, r, ColOrder)));
    return highest + 1;
}

// A new row never takes the code of a stored class, also of one whose row was deleted on the screen: the
// save would otherwise take it for that class.
int frmClassSectionEntry::newClassCode() const { return std::max(MaxClassCode(), m_highestStoredCode) + 1; }

// Tells whether m_msgTemp holds a division with that number for that class.
bool frmClassSectionEntry::ArrayScan(int lngClassCode, int lngDivisionCode) const {
    return std::any_of(m_msgTemp.begin(), m_msgTemp.end(), [&](const DivisionRow& d) {
        return d.classCode == lngClassCode && d.code == lngDivisionCode;
    });
}

// A row with that code but a blank name does not count as a class.
bool frmClassSectionEntry::Grid2Scan(int lngClassCode) const {
    for (int r = 0; r < msgClassDetails->rowCount(); ++r)
        if (value(cell(msgClassDetails, r, ColCode)) == lngClassCode &&
            !blank(cell(msgClassDetails, r, ColName)))
            return true;
    return false;
}

// The new row gets only its serial number (one past the last) and a fresh code; its other cells
// stay empty.
void frmClassSectionEntry::appendClassRow() {
    const int code = newClassCode();
    const int r = msgClassDetails->rowCount();
    msgClassDetails->setRowCount(r + 1);
    setCell(msgClassDetails, r, ColSNo, QString::number(r + 1));
    setCell(msgClassDetails, r, ColCode, QString::number(code));
}

// Blank or non-numeric cells read as 0.
ClassModel frmClassSectionEntry::model() const {
    ClassModel m;
    for (int r = 0; r < msgClassDetails->rowCount(); ++r) {
        ClassRow row;
        row.name = cell(msgClassDetails, r, ColName);
        row.divisions = value(cell(msgClassDetails, r, ColDivisions));
        row.order = value(cell(msgClassDetails, r, ColOrder));
        row.code = value(cell(msgClassDetails, r, ColCode));
        const QString stored = cell(msgClassDetails, r, ColOldDivision);
        // storedDivisions is -1 for a row whose hidden loaded count is blank, which is the case
        // for rows not filled by LoadData; loaded rows carry the count that was read.
        row.storedDivisions = blank(stored) ? -1 : value(stored);
        m.classes.push_back(row);
    }
    m.divisions = m_msgTemp;
    return m;
}

// ---- loading and the division model ----

void frmClassSectionEntry::LoadData() {
    StoredClasses stored;
    // When loading fails, the message is shown and the grids and m_msgTemp are left as they were.
    try {
        stored = loadClasses(gcnnVaviDizer);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return;
    }
    // Remembered even when no class is stored, so newClassCode() and New still draw codes above
    // every stored one.
    m_highestStoredCode = stored.highestCode;
    // With no stored classes the single starting row stays, and New remains the way in.
    if (!stored.model.classes.empty()) {
        msgClassDetails->setRowCount(0);
        for (const ClassRow& c : stored.model.classes) {
            const int r = msgClassDetails->rowCount();
            // Rows beyond kMaxClasses are not shown. The message appears once and the loop stops.
            if (r == kMaxClasses) {
                Messages::information(QStringLiteral("You Cannot Create More Than 99 Classes"));
                break;
            }
            msgClassDetails->setRowCount(r + 1);
            setCell(msgClassDetails, r, ColSNo, QString::number(r + 1));
            setCell(msgClassDetails, r, ColName, c.name);
            setCell(msgClassDetails, r, ColDivisions, QString::number(c.divisions));
            setCell(msgClassDetails, r, ColOrder, QString::number(c.order));
            // Both hidden columns start with the loaded count.
            setCell(msgClassDetails, r, ColOldNoOfDivisions, QString::number(c.divisions));
            setCell(msgClassDetails, r, ColOldDivision, QString::number(c.divisions));
            setCell(msgClassDetails, r, ColCode, QString::number(c.code));
        }
        cmdEdit->setEnabled(true);
        fraClassDetails->setEnabled(false);
        fraDivisionDetails->setEnabled(false);
        cmdNew->setEnabled(false);
        cmdSave->setEnabled(false);
        cmdEdit->setFocus();
    }
    // The stored divisions replace any held before, and no class is current until one is chosen.
    m_msgTemp = stored.model.divisions;
    msgDivisionDetails->setRowCount(0);
    m_classRow = -1;
}

// Rebuilds the current class's divisions from its divisions cell with default names, dropping any
// names typed for it. For example, 3 divisions give grid rows 1 to 3 with DefaultDivisionName(1)
// to (3), and m_msgTemp gains divisions 3, 2 and 1 in that order.
void frmClassSectionEntry::LoadDivisions() {
    const int r = classRow();
    if (r < 0)
        return;
    const int c = value(cell(msgClassDetails, r, ColCode));
    const int n = value(cell(msgClassDetails, r, ColDivisions));
    msgDivisionDetails->setRowCount(0);
    // The class's old divisions go first, so repeated calls never add duplicates. With n = 0 the
    // class is left with none.
    std::erase_if(m_msgTemp, [c](const DivisionRow& d) { return d.classCode == c; });
    if (n == 0)
        return;
    msgDivisionDetails->setRowCount(n);
    for (int i = 1; i <= n; ++i) {
        setCell(msgDivisionDetails, i - 1, DivColNo, QString::number(i));
        setCell(msgDivisionDetails, i - 1, DivColName, DefaultDivisionName(i));
        setCell(msgDivisionDetails, i - 1, DivColClassCode, QString::number(c));
    }
    // Pushed from n down to 1 because LoadOldDetails reads m_msgTemp backwards and so lists them
    // from 1 to n.
    for (int i = n; i >= 1; --i)
        m_msgTemp.push_back({c, DefaultDivisionName(i), i});
}

void frmClassSectionEntry::LoadOldDetails() {
    const int r = classRow();
    msgDivisionDetails->setRowCount(0);
    if (r < 0)
        return;
    const int c = value(cell(msgClassDetails, r, ColCode));
    // Reading backwards shows the divisions in the reverse of the order they are held. The number
    // column shows each division's own code, not its position in the grid.
    for (auto it = m_msgTemp.rbegin(); it != m_msgTemp.rend(); ++it) {
        if (it->classCode != c)
            continue;
        const int d = msgDivisionDetails->rowCount();
        msgDivisionDetails->setRowCount(d + 1);
        setCell(msgDivisionDetails, d, DivColNo, QString::number(it->code));
        setCell(msgDivisionDetails, d, DivColName, it->name);
        setCell(msgDivisionDetails, d, DivColClassCode, QString::number(it->classCode));
    }
}

// ---- Delete Row ----

void frmClassSectionEntry::updateDeleteRowButton() {
    // Only the last row can be deleted: with 5 rows, 5 enables the button and 3 does not. The
    // button also needs New or Edit to be disabled, and the Delete Row frame is enabled only while
    // editing.
    const int n = value(txtDeleteSlNo->text());
    cmdDeleteRow->setEnabled(n > 0 && n == msgClassDetails->rowCount() &&
                             (!cmdNew->isEnabled() || !cmdEdit->isEnabled()));
}

void frmClassSectionEntry::cmdDeleteRow_Click() {
    const int n = value(txtDeleteSlNo->text());
    if (n <= 0 || n != msgClassDetails->rowCount())
        return;
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Delete SNo. %1 ?").arg(n),
                            Messages::Icon::Information))
        return;
    // A lone row is grown to two before it is removed, so one blank row is left and the grid never
    // ends empty.
    if (msgClassDetails->rowCount() == 1)
        msgClassDetails->setRowCount(2);
    const int r = n - 1;
    HideControls();
    setClassRow(r, ColName);
    // With the divisions cell emptied, LoadDivisions reads 0 and removes this class's divisions
    // from m_msgTemp and from the division grid.
    setCell(msgClassDetails, r, ColDivisions, QString());
    LoadDivisions();   // the row's divisions leave the model
    setCell(msgClassDetails, r, ColOldNoOfDivisions, QStringLiteral("0"));
    msgClassDetails->removeRow(r);
    m_classRow = msgClassDetails->currentRow();
    // When the only row was deleted, the blank row left behind gets the code after the highest
    // stored one.
    if (n == 1)
        setCell(msgClassDetails, 0, ColCode, QString::number(m_highestStoredCode + 1));
    // The serial numbers are written again from 1 so that they stay consecutive.
    for (int i = 0; i < msgClassDetails->rowCount(); ++i)
        setCell(msgClassDetails, i, ColSNo, QString::number(i + 1));
    txtDeleteSlNo->clear();
}

// ---- states ----

void frmClassSectionEntry::setEditing(bool on) {
    fraClassDetails->setEnabled(on);
    fraDivisionDetails->setEnabled(on);
    cmdSave->setEnabled(on);
    Frame1->setEnabled(on);
}

// Looks up this form's permission for that action letter.
bool frmClassSectionEntry::allowed(const QString& letter) {
    return shell::Allowed(kClassSectionForm, letter);
}

void frmClassSectionEntry::cmdClose_Click() {
    fraAboutEntry->hide();
    fraButtons->setEnabled(true);
    // Row 0 gets serial 1 and code 1 before LoadData. Stored classes replace them; with none
    // stored, New later gives the row a code after the stored ones.
    setCell(msgClassDetails, 0, ColSNo, QStringLiteral("1"));
    setCell(msgClassDetails, 0, ColCode, QStringLiteral("1"));
    fraClassDetails->setEnabled(false);
    fraDivisionDetails->setEnabled(false);
    HideControls();
    cmdNew->setFocus();
    LoadData();
}

void frmClassSectionEntry::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    setEditing(true);
    cmdNew->setEnabled(false);
    setCell(msgClassDetails, 0, ColSNo, QStringLiteral("1"));
    // The code is placed after every stored code, so a first row is never taken for a class
    // deleted earlier.
    setCell(msgClassDetails, 0, ColCode, QString::number(m_highestStoredCode + 1));
    updateDeleteRowButton();
    MoveControls(msgClassDetails, txtClassName, 0, ColName);
}

void frmClassSectionEntry::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    setEditing(true);
    cmdEdit->setEnabled(false);
    // The edit mode is passed to saveClasses. Cancel sets it back to false.
    IsEditMode = true;
    updateDeleteRowButton();
    cmdSave->setFocus();
}

void frmClassSectionEntry::cmdCancel_Click() {
    // The flag stops the currentCellChanged handler from loading divisions while the controls are
    // being cleared.
    m_clearing = true;
    modVaviDizer::ClearControls(this);
    m_clearing = false;
    HideControls();
    // Unsaved division names are dropped; LoadData reads the stored ones again.
    m_msgTemp.clear();
    msgDivisionDetails->setRowCount(0);
    fraClassDetails->setEnabled(false);
    fraDivisionDetails->setEnabled(false);
    IsEditMode = false;
    cmdNew->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDeleteRow->setEnabled(false);
    Frame1->setEnabled(false);
    cmdNew->setFocus();
    LoadData();
}

void frmClassSectionEntry::cmdSave_Click() {
    // An open editor is checked as it is left first. If that check refuses, nothing is saved and
    // the editor stays open.
    if (QLineEdit* editor = visibleEditor(); editor && !leaveEditor(editor))
        return;
    HideControls();
    ClassSaveResult result;
    try {
        result = saveClasses(gcnnVaviDizer, model(), IsEditMode);
    } catch (const data::DbError& e) {
        // Rolled back already; the grids stay as they are for another try.
        Messages::critical(e.description());
        return;
    }
    // The notices are shown whether or not the save went through.
    for (const QString& notice : result.notices)
        Messages::information(notice);
    if (!result.saved) {
        Messages::show(result.refusal.text, shell::EntryController::iconOf(result.refusal.icon));
        const ClassCell& at = result.refusal.focus;
        // A refusal that points at a row in the grid reopens the editor for that cell: the
        // divisions editor, the order editor, or the name editor for any other column.
        if (at.row >= 0 && at.row < msgClassDetails->rowCount())
            MoveControls(msgClassDetails,
                         at.column == ColDivisions ? txtNoOfDivisions
                         : at.column == ColOrder   ? txtClassOrder
                                                   : txtClassName,
                         at.row, at.column);
        return;
    }
    Messages::information(result.message);
    // After a successful save, Cancel's reset reloads the classes from the database and returns
    // the screen to its starting state.
    cmdCancel_Click();
}

}   // namespace structure

#include "moc_frmClassSectionEntry.cpp"
