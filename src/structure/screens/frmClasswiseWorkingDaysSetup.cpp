/*
 * Shows each class's working days per week in a three-column grid and lets the user change only
 * the days column, through one number box laid over the chosen cell. LoadData reads the school's
 * week, re-seeds and lists the classes, and refills the grid. Edit enables the grid frame; a click
 * or a move of the current cell goes to editCell, which places txtWorkingDays with MoveControls.
 * Accepted keystrokes are written straight into the grid cell, so the grid itself holds the
 * pending values. Save collects every class row for saveClasswiseDays, and Cancel or a successful
 * save reloads; m_placing marks the moments when code, not typing, sets the box text.
 */
#include "structure/screens/frmClasswiseWorkingDaysSetup.h"

#include "data/Database.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/rules/ClasswiseDaysRules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace structure {

using modVaviDizer::gcnnVaviDizer;

namespace {

// The only column the number box is ever laid over; Save reads the days from it.
constexpr int kDaysColumn = 2;
// Each row's column 0 item carries the class code under this role, so Save can key the rows
// without showing the code.
constexpr int kClassCodeRole = Qt::UserRole;

// Items are enabled and selectable but not editable, so a value can change only through the
// overlaid box.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}   // namespace

frmClasswiseWorkingDaysSetup::frmClasswiseWorkingDaysSetup()
    : ChildScreen(QStringLiteral("frmClasswiseWorkingDaysSetup"),
                  QStringLiteral("Classwise-Working Days Setup"), -1) {
    // First size as drawn; it is set again further down once the column widths are known, and can
    // only grow.
    setFixedSize(twips(3795), twips(5880));
    // Enter belongs to the days editor here: it moves the editor down the grid.
    setKeyPreview(false);
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraClassDetails"));
    fraClassDetails = frame;
    msgClassDetails = new QTableWidget(0, 3, frame);
    msgClassDetails->setObjectName(QStringLiteral("msgClassDetails"));
    msgClassDetails->setHorizontalHeaderLabels(
        {QStringLiteral("Priority"), QStringLiteral("Class Name"), QStringLiteral("Working Days/Week")});
    msgClassDetails->verticalHeader()->hide();
    // The grid's own editors never open: all editing goes through txtWorkingDays.
    msgClassDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgClassDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // The narrow window fits the three headings on two lines ("Working Days/" over "Week"): the priority
    // and the days take what their headings need, the class name the rest, and nothing scrolls sideways.
    QHeaderView* header = msgClassDetails->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Two text lines plus 6 pixels, so that the wrapped "Working Days/" over "Week" heading shows
    // both lines.
    header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 6);
    header->setStretchLastSection(false);
    msgClassDetails->setProperty(shell::kColumnsKept, true);
    // Columns 0 and 2 get fixed widths below, and the class name stretches into whatever width
    // remains.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    const QFontMetrics fm = header->fontMetrics();
    // Each measured heading gets twice the style's header margin plus 8 pixels.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
    const int priorityWidth = fm.horizontalAdvance(QStringLiteral("Priority")) + padding;
    const int daysWidth = fm.horizontalAdvance(QStringLiteral("Working Days/")) + padding;
    msgClassDetails->setColumnWidth(0, priorityWidth);
    msgClassDetails->setColumnWidth(kDaysColumn, daysWidth);
    msgClassDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(msgClassDetails);
    layout->addWidget(frame, 1);
    // Where the font is wider than the window was drawn for, the window widens to hold the three columns.
    const QMargins outer = layout->contentsMargins(), inner = inFrame->contentsMargins();
    // Sums the three headings with padding, a vertical scroll bar and the grid frame on both
    // sides; e.g. 60 + 80 + 100 + 17 + 2 × 1 = 259 pixels.
    const int gridWidth = priorityWidth + fm.horizontalAdvance(QStringLiteral("Class Name")) + padding +
                          daysWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * msgClassDetails->frameWidth();
    // The outer and frame layout margins plus 4 more pixels are added, giving the width the window
    // needs.
    const int needed = gridWidth + outer.left() + outer.right() + inner.left() + inner.right() + 2 * 2;
    // Widens only: a font that fits the drawn width keeps the original size.
    setFixedSize(std::max(twips(3795), needed), twips(5880));

    // Parented to the viewport so that LayBoxOverCell can place it in the viewport's coordinates
    // over a cell.
    txtWorkingDays = new QLineEdit(msgClassDetails->viewport());
    txtWorkingDays->setObjectName(QStringLiteral("txtWorkingDays"));
    txtWorkingDays->setFrame(false);
    txtWorkingDays->setAlignment(Qt::AlignCenter);
    // Two digits at most, and the key filter admits only digits.
    txtWorkingDays->setMaxLength(2);
    modVaviDizer::SetKeyFilter(txtWorkingDays, modVaviDizer::KeyFilter::Numbers);
    txtWorkingDays->hide();

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("fraButtons"));
    auto* row = new QHBoxLayout(buttons);
    cmdEdit = addButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), buttons);
    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), buttons);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), buttons);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), buttons);
    cmdExit->setToolTip(QStringLiteral("Exit"));
    for (QPushButton* b : {cmdEdit, cmdSave, cmdCancel, cmdExit})
        row->addWidget(b);
    layout->addWidget(buttons);
    // Edit becomes usable only after LoadData; Save only after Edit.
    cmdEdit->setEnabled(false);
    cmdSave->setEnabled(false);

    shell::ConnectGuarded(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    shell::ConnectGuarded(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    // Both a click and a keyboard move of the current cell reach editCell.
    connect(msgClassDetails, &QTableWidget::cellClicked, this, &frmClasswiseWorkingDaysSetup::editCell);
    shell::OpenCellBoxesByKeys(msgClassDetails, {kDaysColumn});
    connect(msgClassDetails, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { editCell(row, column); });
    // Any scroll hides the box, since it stays at a fixed spot in the viewport and would otherwise
    // sit over the wrong cell.
    for (QScrollBar* bar : {msgClassDetails->verticalScrollBar(), msgClassDetails->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &frmClasswiseWorkingDaysSetup::HideControls);
    shell::ConnectGuarded(txtWorkingDays, &QLineEdit::textChanged, this,
                          [this](const QString& text) { editorTextChanged(text); });
    shell::ConnectGuarded(txtWorkingDays, &QLineEdit::returnPressed, this, [this] { editorEnter(); });

    // Disabled until Edit, so no cell can be clicked or edited on an idle screen.
    fraClassDetails->setEnabled(false);
}

// Every activation reloads, which drops any edits not yet saved.
void frmClasswiseWorkingDaysSetup::activated() { LoadData(); }

void frmClasswiseWorkingDaysSetup::LoadData() {
    std::vector<ClassDays> classes;
    try {
        // Cached for editorTextChanged, which refuses any typed number above it.
        m_schoolDays = modVaviDizer::SchoolWeek().workingDays;
        reseedClasswiseDaysIfClassesChanged(gcnnVaviDizer, m_schoolDays);
        classes = listClasswiseDays(gcnnVaviDizer, m_schoolDays);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
    }
    HideControls();
    {
        // Signals stay blocked while the rows are rebuilt, so currentCellChanged does not open the
        // box on a row being filled.
        const QSignalBlocker quiet(msgClassDetails);
        msgClassDetails->setRowCount(0);
        // Below the last class the grid always holds one empty row.
        msgClassDetails->setRowCount(int(classes.size()) + 1);
        for (int r = 0; r < int(classes.size()); ++r) {
            const ClassDays& c = classes[size_t(r)];
            // The Priority column shows the 1-based position in the listed order.
            QTableWidgetItem* serial = cell(QString::number(r + 1));
            serial->setData(kClassCodeRole, c.classCode);
            msgClassDetails->setItem(r, 0, serial);
            msgClassDetails->setItem(r, 1, cell(c.className));
            msgClassDetails->setItem(r, kDaysColumn, cell(QString::number(c.days)));
        }
        // No current cell is left, so the first click or key always changes the current cell and
        // reaches editCell.
        msgClassDetails->setCurrentCell(-1, -1);
    }
    fraClassDetails->setEnabled(false);
    cmdEdit->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdEdit->setFocus();
}

// False for row -1, for a row past the end, and for the trailing empty row, since none of them has
// a non-blank name item.
bool frmClasswiseWorkingDaysSetup::isClassRow(int row) const {
    const QTableWidgetItem* name = msgClassDetails->item(row, 1);
    return row >= 0 && name && !name->text().trimmed().isEmpty();
}

void frmClasswiseWorkingDaysSetup::editCell(int row, int column) {
    // Laying the box can move the current cell; that move must not start a second placement.
    if (m_placing)
        return;
    HideControls();
    // Any click first hides the box; it reappears only over the days cell of a class row.
    if (column == kDaysColumn && isClassRow(row))
        MoveControls(txtWorkingDays, row, column);
}

void frmClasswiseWorkingDaysSetup::MoveControls(QLineEdit* ctrl, int lngRowno, int lngColno) {
    HideControls();
    // Held for the whole placement, so the setText below is not checked against the week or
    // written back to the cell.
    m_placing = true;
    shell::LayBoxOverCell(ctrl, msgClassDetails, lngRowno, lngColno);
    const QTableWidgetItem* item = msgClassDetails->item(lngRowno, lngColno);
    // The cell's own text is not checked again: a number saved before the school's week was shortened
    // is refused by Save instead.
    ctrl->setText(item ? item->text() : QString());
    m_placing = false;
    // Shown only after its text is set; selectAll makes typing replace the old number.
    ctrl->show();
    ctrl->selectAll();
    ctrl->setFocus();
}

void frmClasswiseWorkingDaysSetup::HideControls() { txtWorkingDays->hide(); }

void frmClasswiseWorkingDaysSetup::editorTextChanged(const QString& text) {
    if (m_placing)
        return;
    // Empty text gives toInt() 0 and passes, leaving the cell blank, which Save reads as 0. With a
    // 5-day week, typing "6" is refused here.
    if (text.toInt() > m_schoolDays) {
        Messages::information(daysAboveSchoolText());
        // The cell keeps its number, and the box shows it again: a number refused is never left shown
        // as if it were kept (Save would store the cell's).
        const QTableWidgetItem* item = msgClassDetails->item(shell::BoxRow(txtWorkingDays), kDaysColumn);
        {
            // m_placing stays true only inside this block, so restoring the cell's text does not
            // come back through this check.
            const shell::ScopedOverride placing(m_placing, true);
            txtWorkingDays->setText(item ? item->text() : QString());
        }
        txtWorkingDays->selectAll();
        txtWorkingDays->setFocus();
        return;
    }
    // Accepted text goes straight into the cell under the box.
    if (QTableWidgetItem* item = msgClassDetails->item(shell::BoxRow(txtWorkingDays), kDaysColumn))
        item->setText(text);
}

void frmClasswiseWorkingDaysSetup::editorEnter() {
    const int next = shell::BoxRow(txtWorkingDays) + 1;
    // Enter moves down only when the box holds a number above zero and the next row is a class; on
    // the last class, or on 0 or blank, the box stays.
    if (txtWorkingDays->text().toInt() > 0 && isClassRow(next))
        MoveControls(txtWorkingDays, next, kDaysColumn);
}

void frmClasswiseWorkingDaysSetup::cmdEdit_Click() {
    fraClassDetails->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdEdit->setEnabled(false);
    cmdSave->setFocus();
}

void frmClasswiseWorkingDaysSetup::cmdSave_Click() {
    std::vector<ClassDays> rows;
    std::vector<int> gridRows;
    // Every row is walked, but only class rows are collected, so the trailing empty row never
    // reaches the save.
    for (int r = 0; r < msgClassDetails->rowCount(); ++r) {
        if (!isClassRow(r))
            continue;
        const QTableWidgetItem* days = msgClassDetails->item(r, kDaysColumn);
        rows.push_back({msgClassDetails->item(r, 0)->data(kClassCodeRole).toInt(),
                        msgClassDetails->item(r, 1)->text(), days ? days->text().toInt() : 0});
        // gridRows[i] is the grid row of rows[i], so a refusal's index into rows can be turned
        // back into a cell.
        gridRows.push_back(r);
    }
    std::optional<ClassDaysRefusal> refusal;
    try {
        // The week is read again here rather than taken from m_schoolDays.
        refusal = saveClasswiseDays(gcnnVaviDizer, rows, modVaviDizer::SchoolWeek().workingDays);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());   // rolled back; the grid stays as it was for another try
        return;
    }
    if (refusal) {
        Messages::information(refusal->message);
        // refusal->row indexes rows; gridRows maps it to the grid row, where the box reopens for
        // correction.
        MoveControls(txtWorkingDays, gridRows[size_t(refusal->row)], kDaysColumn);
        return;
    }
    Messages::information(QStringLiteral("Record Updated"));
    // Cancel reloads the grid from the table and leaves the screen idle.
    cmdCancel_Click();
}

void frmClasswiseWorkingDaysSetup::cmdCancel_Click() {
    modVaviDizer::ClearControls(this);
    HideControls();
    fraClassDetails->setEnabled(false);
    cmdSave->setEnabled(false);
    // Edit is disabled here only for a moment: LoadData, called next, enables it again.
    cmdEdit->setEnabled(false);
    LoadData();
}

}   // namespace structure

#include "moc_frmClasswiseWorkingDaysSetup.cpp"
