#include "generation/screens/frmAutoGenerationPhaseI.h"

#include "generation/screens/PhaseOneScreenParts.h"

#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/WorkList.h"
#include "masters/rules/MasterLists.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace generation {

using modVaviDizer::gcnnVaviDizer;

namespace {

// Starts with one row and one column; that single row is the trailing empty row the fill routines
// write into, and callers set the real columns afterwards. Cells are read-only and unselectable,
// so only clicks and keys change them.
QTableWidget* makeGrid(const QString& name, QWidget* parent) {
    auto* grid = new QTableWidget(1, 1, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// A fixed 28 by 16 box painted in the colour through the Window role of its palette;
// autoFillBackground is needed, or the palette colour would not be painted.
QLabel* swatch(const QColor& colour, QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(28, 16);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setFrameShape(QFrame::Box);
    return label;
}

}   // namespace

// Order matters here: m_periods must be set before layOutGrids, which derives every grid's column
// count from it, and buildControls must create the combos before they are filled.
frmAutoGenerationPhaseI::frmAutoGenerationPhaseI()
    : ChildScreen(phaseonescreen::kFormName, QStringLiteral("Auto Generation - Phase I"), 16) {
    m_week = modVaviDizer::SchoolWeek();
    m_periods = periodNames(gcnnVaviDizer);
    buildControls();
    layOutGrids();

    // The blank first entry lets a user pick nothing; commitName treats a blank name as committing
    // nothing.
    masters::setComboEntries(cboTeacher,
                             masters::withBlankEntry(masters::teacherComboEntries(gcnnVaviDizer)));
    // A blank entry with code 0 comes first, then the subjects with a code above 0, sorted by
    // name.
    masters::setComboEntries(
        cboSubject,
        masters::comboEntries(gcnnVaviDizer, QStringLiteral("SELECT 0, ' ' UNION ALL SELECT * FROM "
                                                            "(SELECT SubjectCode, SubjectName FROM "
                                                            "SubjectMaster WHERE SubjectCode > 0 "
                                                            "ORDER BY SubjectName)")));

    // Each teacher's free-period figures, once per opening; a failure is told and the screen opens all
    // the same, with the figures of the last rebuild.
    const QString failure =
        buildFreePeriodDetails(gcnnVaviDizer, m_week.periodsPerWeek(), m_week.workingDays);
    if (!failure.isEmpty())
        Messages::critical(failure);
}

void frmAutoGenerationPhaseI::buildControls() {
    // The fixed width is what puts cmdShow out of sight below: width() is 860 when its geometry is
    // set.
    setFixedSize(860, 640);
    auto* layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* settings = new QVBoxLayout(Frame1);
    auto* option = new QHBoxLayout;
    auto* uniformLabel = new QLabel(QStringLiteral("Uniform Period Required :"), Frame1);
    cboUniformPeriod = new QComboBox(Frame1);
    cboUniformPeriod->setObjectName(QStringLiteral("cboUniformPeriod"));
    // The blank first item leaves the option unset; Save refuses while the trimmed text is empty,
    // and only the kYes text sets off the clash check.
    cboUniformPeriod->addItems({QStringLiteral(" "), QStringLiteral("NO"), phaseonescreen::kYes});
    cboUniformPeriod->setMinimumWidth(90);
    uniformLabel->setBuddy(cboUniformPeriod);
    lblExit = new QLabel(QStringLiteral("Press 'ESC' To Close The Window"), Frame1);
    lblExit->setObjectName(QStringLiteral("lblExit"));
    lblExit->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    // Shown only after the validity frame's Close, and hidden again by Cancel.
    lblExit->hide();
    option->addWidget(uniformLabel);
    option->addWidget(cboUniformPeriod);
    option->addStretch();
    option->addWidget(lblExit);
    settings->addLayout(option);

    auto* teacherFrame = new QGroupBox(QStringLiteral("Teacher Setting - Teacher Free Periods"), Frame1);
    msgTeacherDetails = makeGrid(QStringLiteral("msgTeacherDetails"), teacherFrame);
    (new QVBoxLayout(teacherFrame))->addWidget(msgTeacherDetails);
    // The stretch factors 9 and 5 split the settings height between the teacher grid and the
    // subject grid.
    settings->addWidget(teacherFrame, 9);
    auto* subjectFrame = new QGroupBox(QStringLiteral("Subject Setting - Subject Free Period"), Frame1);
    msgSubjectDetails = makeGrid(QStringLiteral("msgSubjectDetails"), subjectFrame);
    (new QVBoxLayout(subjectFrame))->addWidget(msgSubjectDetails);
    settings->addWidget(subjectFrame, 5);
    layout->addWidget(Frame1, 1);

    // The name combos are children of the grids' viewports so that they can be laid over a name
    // cell. Any scroll hides them, because the cell would move out from under them.
    cboTeacher = new QComboBox(msgTeacherDetails->viewport());
    cboTeacher->setObjectName(QStringLiteral("cboTeacher"));
    cboSubject = new QComboBox(msgSubjectDetails->viewport());
    cboSubject->setObjectName(QStringLiteral("cboSubject"));
    for (QTableWidget* grid : {msgTeacherDetails, msgSubjectDetails}) {
        // Rows at least as tall as the combo laid over a name cell.
        grid->verticalHeader()->setDefaultSectionSize(cboTeacher->sizeHint().height());
        for (QScrollBar* bar : {grid->verticalScrollBar(), grid->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this] { hideCombos(); });
        // A click on a settings cell either lays a name combo over it or marks and unmarks a free
        // period.
        shell::ConnectGuarded(grid, &QTableWidget::cellClicked, this,
                              [this, grid](int row, int col) { settingsCellClicked(grid, row, col); });
        shell::OpenCellBoxesByKeys(grid, {0});   // a letter on a name cell starts the name list's search
    }
    // The filter sees focus arriving in and leaving these five controls. It uses this to place the
    // first cell on Tab and to commit a choice on leaving.
    for (QWidget* w : std::initializer_list<QWidget*>{cboUniformPeriod, cboTeacher, cboSubject,
                                                      msgTeacherDetails, msgSubjectDetails})
        w->installEventFilter(this);

    // Never shown: each set subject's teachers, and the work list last built here.
    msgSubjectTeacherCheck = makeGrid(QStringLiteral("msgSubjectTeacherCheck"), this);
    // Column 0 holds the subject name, 1 the teacher name and 2 the period count;
    // addSubjectTeachers writes these columns and subjectTeacherRows reads them back.
    msgSubjectTeacherCheck->setColumnCount(3);
    msgSubjectTeacherCheck->setHorizontalHeaderLabels(
        {QStringLiteral("SubjectName"), QStringLiteral("TeacherName"), QStringLiteral("NoOfPeriods")});
    msgSubjectTeacherCheck->hide();
    msgAutoGen1Details = makeGrid(QStringLiteral("msgAutoGen1Details"), this);
    // reservedSubjectPeriods reads only column 5 (SubjectCode) and column 6 (PeriodCode) of these
    // fourteen.
    msgAutoGen1Details->setColumnCount(14);
    msgAutoGen1Details->setHorizontalHeaderLabels(
        {QStringLiteral("GroupNo"), QStringLiteral("ID"), QStringLiteral("ClassCode"),
         QStringLiteral("DivisionCode"), QStringLiteral("TeacherCode"), QStringLiteral("SubjectCode"),
         QStringLiteral("PeriodCode"), QStringLiteral("P1Insert"), QStringLiteral("P2Insert"),
         QStringLiteral("P1Status"), QStringLiteral("P2Status"), QStringLiteral("CCSystem"),
         QStringLiteral("CTSystem"), QStringLiteral("Inserted")});
    msgAutoGen1Details->hide();

    // Progress and the buttons outside the button frame, usable while it is locked.
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Current Progress :"), this));
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(40);
    lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress->addWidget(lblProgress);
    progress->addWidget(new QLabel(QStringLiteral("%"), this));
    prgDisplay = new QProgressBar(this);
    prgDisplay->setObjectName(QStringLiteral("prgDisplay"));
    // A range of 0 to 1 at value 0 shows an empty bar, rather than the busy indicator that a 0 to
    // 0 range would show.
    prgDisplay->setRange(0, 1);
    prgDisplay->setValue(0);
    prgDisplay->setTextVisible(false);
    progress->addWidget(prgDisplay, 1);
    progress->addSpacing(16);
    progress->addWidget(new QLabel(QStringLiteral("Total Achieved :"), this));
    lblAchieved = new QLabel(this);
    lblAchieved->setObjectName(QStringLiteral("lblAchieved"));
    lblAchieved->setMinimumWidth(40);
    lblAchieved->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress->addWidget(lblAchieved);
    progress->addWidget(new QLabel(QStringLiteral("%"), this));
    layout->addLayout(progress);

    auto* outside = new QHBoxLayout;
    // These sit outside Frame4, so they stay usable when a clash disables that frame.
    cmdVaviDizerPercentage = addButton(QStringLiteral("cmdVaviDizerPercentage"),
                                       QStringLiteral("VaviDizer Generated in %age"), this);
    cmdPendingPeriods = addButton(QStringLiteral("cmdPendingPeriods"),
                                  QStringLiteral("Auto Generation Phase &1 Pending Periods"), this);
    cmdClasswiseWorkingDays =
        addButton(QStringLiteral("cmdClasswiseWorkingDays"), QStringLiteral("Class&wise Working Days"), this);
    for (QPushButton* b : {cmdVaviDizerPercentage, cmdPendingPeriods, cmdClasswiseWorkingDays})
        outside->addWidget(b);
    outside->addStretch();
    layout->addLayout(outside);

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* buttons = new QHBoxLayout(Frame4);
    cmdNew = addButton(QStringLiteral("cmdNew"), QStringLiteral("&New"), Frame4);
    cmdEdit = addButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), Frame4);
    cmdDelete = addButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), Frame4);
    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), Frame4);
    cmdProcess = addButton(QStringLiteral("cmdProcess"), QStringLiteral("&Process"), Frame4);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), Frame4);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), Frame4);
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDelete, cmdSave, cmdProcess, cmdCancel, cmdExit})
        buttons->addWidget(b);
    layout->addWidget(Frame4);

    // Lies beyond the window's right edge: reached only through its access key, Alt+H.
    cmdShow = addButton(QStringLiteral("cmdShow"), QStringLiteral("S&how"), this);
    // x is 860 + 40 = 900, past the fixed width, so the button is never seen. With NoFocus set,
    // Tab never lands on it either.
    cmdShow->setGeometry(width() + 40, 0, 60, 24);
    cmdShow->setFocusPolicy(Qt::NoFocus);

    // The validity frame lies over the settings area.
    fraValidity = new QGroupBox(QStringLiteral("Teachers Free Periods"), this);
    fraValidity->setObjectName(QStringLiteral("fraValidity"));
    // The filled background hides the settings grids underneath while the frame is shown.
    fraValidity->setAutoFillBackground(true);
    auto* validity = new QVBoxLayout(fraValidity);
    msgValidity = makeGrid(QStringLiteral("msgValidity"), fraValidity);
    msgValidity->setFocusPolicy(Qt::NoFocus);
    validity->addWidget(msgValidity, 1);
    auto* heading = new QLabel(QStringLiteral("If You See The Below Color In Any Of The Above Cells Then You "
                                              "Cannot Proceed For Auto Generation"),
                               fraValidity);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    validity->addWidget(heading);
    const struct {
        QColor colour;
        const char* name;
        QString text;
    } legend[] = {
        {phaseonescreen::kYellow, "lblColorYellow",
         QStringLiteral(
             "Class Teacher Gets Clashed With A 'Combined Class/Combined Subject' In The Same Class")},
        {phaseonescreen::kGreen, "lblColor",
         QStringLiteral("Different Or Same Teacher Gets Clashed For The Same Period")},
        {phaseonescreen::kRed, "lblColorRed",
         QStringLiteral("Number Of Uniform Periods To Be Allotted Is Lesser Than Available Free Periods")},
    };
    for (const auto& l : legend) {
        auto* line = new QHBoxLayout;
        line->addWidget(swatch(l.colour, fraValidity, QLatin1String(l.name)));
        line->addWidget(new QLabel(l.text, fraValidity), 1);
        validity->addLayout(line);
    }
    auto* closeLine = new QHBoxLayout;
    cmdClose = addButton(QStringLiteral("cmdClose"), QStringLiteral("Close"), fraValidity);
    closeLine->addStretch();
    closeLine->addWidget(cmdClose);
    validity->addLayout(closeLine);
    // Activating the layout computes Frame1's geometry now; otherwise Frame1 would still have no
    // size when it is copied onto the validity frame.
    layout->activate();
    fraValidity->setGeometry(Frame1->geometry());
    fraValidity->hide();

    shell::ConnectGuarded(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    shell::ConnectGuarded(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    shell::ConnectGuarded(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    shell::ConnectGuarded(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    shell::ConnectGuarded(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Exit is connected directly rather than guarded, and goes straight to the screen's own exit.
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    shell::ConnectGuarded(cmdVaviDizerPercentage, &QPushButton::clicked, this,
                          [this] { ShowVaviDizerPercentage(); });
    shell::ConnectGuarded(cmdPendingPeriods, &QPushButton::clicked, this,
                          [this] { cmdPendingPeriods_Click(); });
    shell::ConnectGuarded(cmdClasswiseWorkingDays, &QPushButton::clicked, this,
                          [] { modVaviDizer::ShowForm(QStringLiteral("frmClasswiseWorkingDaysSetup")); });
    shell::ConnectGuarded(cmdShow, &QPushButton::clicked, this, [this] {
        fraValidity->show();
        fraValidity->raise();
    });
    // If a clash locked Frame4, it stays locked after Close; the shown hint points to Esc, which
    // previewKey treats like Exit.
    shell::ConnectGuarded(cmdClose, &QPushButton::clicked, this, [this] {
        fraValidity->hide();
        lblExit->show();
    });

    // The starting state is view mode: the settings are locked and Edit, Delete and Save are off
    // until LoadData or a button changes them.
    Frame1->setEnabled(false);
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(false);
    cboTeacher->hide();
    cboSubject->hide();
}

void frmAutoGenerationPhaseI::layOutGrids() {
    // With p periods, column 0 is the name, columns 1..p are the periods, and hidden columns
    // follow. For example, with p = 8 the teacher grid has 13 columns: TeacherCode at 9,
    // NoOfPeriods at 10, Count at 11 and POLWDC at 12. The subject grid has 12 columns, and the
    // validity grid has 10 with TeacherCode at 9.
    const int p = int(m_periods.size());
    QStringList teacherHeads{QStringLiteral("Teacher Name")};
    QStringList subjectHeads{QStringLiteral("Subject Name")};
    QStringList validityHeads{QStringLiteral("Teacher Name")};
    for (const QString& name : m_periods) {
        teacherHeads << name;
        subjectHeads << name;
        validityHeads << name;
    }
    teacherHeads << QStringLiteral("TeacherCode") << QStringLiteral("NoOfPeriods") << QStringLiteral("Count")
                 << QStringLiteral("POLWDC");
    subjectHeads << QStringLiteral("SubjectCode") << QStringLiteral("Count") << QStringLiteral("POLWDC");
    validityHeads << QStringLiteral("TeacherCode");
    const struct {
        QTableWidget* grid;
        // The reference binds to the local lists above, which outlive the loop that reads them.
        const QStringList& heads;
        int nameWidth;
    } grids[] = {{msgTeacherDetails, teacherHeads, 200},
                 {msgSubjectDetails, subjectHeads, 200},
                 {msgValidity, validityHeads, 230}};
    for (const auto& g : grids) {
        g.grid->setColumnCount(int(g.heads.size()));
        g.grid->setHorizontalHeaderLabels(g.heads);
        g.grid->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        g.grid->setColumnWidth(0, g.nameWidth);
        // The periods share the width beside the names alike (the last is not stretched over the rest).
        QHeaderView* header = g.grid->horizontalHeader();
        header->setStretchLastSection(false);
        g.grid->setProperty(shell::kColumnsKept, true);
        header->setSectionResizeMode(0, QHeaderView::Fixed);
        for (int c = 1; c <= p; ++c)
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        // Hidden columns still hold the codes and counts that rowOf and writeCounts read and
        // write.
        for (int c = p + 1; c < g.grid->columnCount(); ++c)
            g.grid->setColumnHidden(c, true);
    }
}

// ---- activation and loading ----

void frmAutoGenerationPhaseI::activated() {
    // Skipped during a run, so that a reload cannot clear the grids the run is reporting into.
    if (m_running)
        return;
    shell::Guarded([this] { Form_Activate(); });
}

void frmAutoGenerationPhaseI::Form_Activate() {
    LoadData();
    cmdProcess->setEnabled(settingsExist(gcnnVaviDizer));
    if (phaseOnePeriodsExist(gcnnVaviDizer)) {
        cmdProcess->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
    }
    // Uses a freshly read week rather than m_week.
    syncClasswiseWorkingDays(gcnnVaviDizer, modVaviDizer::SchoolWeek().workingDays);
}

void frmAutoGenerationPhaseI::clearScreen() {
    // The rollback restores the earlier value, so nested raises from LoadData and Cancel stack up
    // and unwind in order.
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    modVaviDizer::ClearControls(this);
    // Without a validity result, teacher marks are checked with no clash data until the uniform
    // option is checked again.
    m_validity.reset();
    // Clearing the settings (as every activation does) keeps the work list: the subject grid refuses
    // the periods it reserves until the next build.
    showWorkList(m_workList);
}

void frmAutoGenerationPhaseI::LoadData() {
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    // Clearing first means that when nothing is saved the screen is simply left empty.
    clearScreen();
    const std::optional<PhaseOneSettings> saved = loadPhaseOneSettings(gcnnVaviDizer, m_periods);
    if (!saved)
        return;
    masters::setComboText(cboUniformPeriod, saved->uniformPeriod.trimmed());
    if (!phaseOnePeriodsExist(gcnnVaviDizer))
        cboUniformPeriod_KeyPress();
    fillGrid(msgTeacherDetails, saved->teachers);
    fillGrid(msgSubjectDetails, saved->subjects);
    addSubjectTeachers(saved->subjectTeachers);
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    Frame1->setEnabled(false);
    // Focus goes to Edit only while Frame4 is enabled; a clash found by the check above disables
    // it.
    if (Frame4->isEnabled())
        cmdEdit->setFocus();
    // The uniform check may have laid the teacher combo over a cell; view mode hides it.
    hideCombos();
}

void frmAutoGenerationPhaseI::fillGrid(QTableWidget* grid, const std::vector<FreeRow>& rows) {
    const bool teachers = grid == msgTeacherDetails;
    const int p = int(m_periods.size());
    for (const FreeRow& row : rows) {
        // r is always the trailing empty row. Each saved row fills it, and insertRow adds a new
        // empty one; for example, two saved rows turn a one-row grid into three rows with the last
        // one empty.
        const int r = grid->rowCount() - 1;
        phaseonescreen::setTextAt(grid, r, 0, row.name);
        // A true free entry writes "No". Periods beyond the size of row.free stay blank.
        for (int c = 1; c <= p; ++c)
            phaseonescreen::setTextAt(
                grid, r, c,
                size_t(c - 1) < row.free.size() && row.free[size_t(c - 1)] ? phaseonescreen::kNo : QString());
        phaseonescreen::setTextAt(grid, r, p + 1, QString::number(row.code));
        if (teachers)
            phaseonescreen::setTextAt(grid, r, p + 2, row.noOfPeriods);
        // Must come after the name, marks and code are written, because writeCounts reads the row
        // back through rowOf.
        writeCounts(grid, r);
        grid->insertRow(grid->rowCount());
    }
}

void frmAutoGenerationPhaseI::addSubjectTeachers(const std::vector<SubjectTeacher>& teachers) {
    for (const SubjectTeacher& t : teachers) {
        const int r = msgSubjectTeacherCheck->rowCount() - 1;
        phaseonescreen::setTextAt(msgSubjectTeacherCheck, r, 0, t.subjectName);
        phaseonescreen::setTextAt(msgSubjectTeacherCheck, r, 1, t.teacherName);
        phaseonescreen::setTextAt(msgSubjectTeacherCheck, r, 2, QString::number(t.periods));
        msgSubjectTeacherCheck->insertRow(msgSubjectTeacherCheck->rowCount());
    }
}

std::vector<SubjectTeacher> frmAutoGenerationPhaseI::subjectTeacherRows() const {
    std::vector<SubjectTeacher> list;
    // The trailing empty row is skipped. A period count that is not a number reads as 0.
    for (int r = 0; r < msgSubjectTeacherCheck->rowCount() - 1; ++r)
        list.push_back({phaseonescreen::textAt(msgSubjectTeacherCheck, r, 0),
                        phaseonescreen::textAt(msgSubjectTeacherCheck, r, 1),
                        phaseonescreen::textAt(msgSubjectTeacherCheck, r, 2).trimmed().toInt()});
    return list;
}

std::vector<std::pair<int, int>> frmAutoGenerationPhaseI::reservedSubjectPeriods() const {
    std::vector<std::pair<int, int>> list;
    // Empty or non-numeric cells give 0 through toInt.
    for (int r = 0; r < msgAutoGen1Details->rowCount() - 1; ++r)
        list.emplace_back(phaseonescreen::textAt(msgAutoGen1Details, r, 5).toInt(),
                          phaseonescreen::textAt(msgAutoGen1Details, r, 6).toInt());
    return list;
}

// ---- the buttons of the settings ----

bool frmAutoGenerationPhaseI::allowed(const QString& letter) {
    // Each action checks its own permission letter: N for New, E for Edit, X for Delete.
    return shell::Allowed(phaseonescreen::kFormName, letter);
}

void frmAutoGenerationPhaseI::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    // New unlocks the settings without clearing them, and leaves Edit and Delete as they were.
    Frame1->setEnabled(true);
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(true);
    cboUniformPeriod->setFocus();
}

void frmAutoGenerationPhaseI::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(true);
    // The mode only chooses Save's message; Cancel resets it.
    m_editMode = true;
    Frame1->setEnabled(true);
    cmdProcess->setEnabled(false);
    cmdSave->setFocus();
}

void frmAutoGenerationPhaseI::cmdCancel_Click() {
    // The cursor is restored when the function returns, after Form_Activate has also run.
    const phaseonescreen::WaitCursor wait;
    {
        // The inner scope lets m_quiet drop back before Form_Activate. That call reloads once more
        // and sets Process, Edit and Delete from the saved state.
        QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        clearScreen();
        hideCombos();
        m_editMode = false;
        Frame1->setEnabled(false);
        cmdNew->setEnabled(true);
        cmdSave->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdNew->setFocus();
        LoadData();
        lblAchieved->clear();
        lblProgress->clear();
        lblExit->hide();
    }
    Form_Activate();
}

PhaseOneSettings frmAutoGenerationPhaseI::typedSettings() const {
    PhaseOneSettings s;
    s.uniformPeriod = cboUniformPeriod->currentText();
    // Every row except the trailing empty one is read, with codes and counts taken from the hidden
    // columns.
    for (int r = 0; r < msgTeacherDetails->rowCount() - 1; ++r)
        s.teachers.push_back(rowOf(msgTeacherDetails, r));
    for (int r = 0; r < msgSubjectDetails->rowCount() - 1; ++r)
        s.subjects.push_back(rowOf(msgSubjectDetails, r));
    s.subjectTeachers = subjectTeacherRows();
    return s;
}

void frmAutoGenerationPhaseI::cmdSave_Click() {
    if (cboUniformPeriod->currentText().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Select Whether Uniform Period Is Required Or Not"));
        cboUniformPeriod->setFocus();
        return;
    }
    try {
        const phaseonescreen::WaitCursor wait;
        // The wait cursor lives only for the save, so it is gone before any message box appears.
        saveSettings(gcnnVaviDizer, typedSettings(), m_periods, m_week);
    } catch (const data::DbError& e) {
        // Rolled back: the tables keep what they held, the screen keeps its mode and entries.
        Messages::critical(e.description());
        return;
    }
    // m_editMode is read before cmdCancel_Click resets it; Cancel then reloads what was just
    // saved, in view mode.
    Messages::information(m_editMode ? QStringLiteral("Record Updated") : QStringLiteral("Record Saved"));
    cmdCancel_Click();
}

void frmAutoGenerationPhaseI::cmdDelete_Click() {
    if (!allowed(QStringLiteral("X")))
        return;
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Delete This Record"), Messages::Icon::Information))
        return;
    // Delete is turned off before the attempt and stays off after a failure until the next
    // activation resets it.
    cmdDelete->setEnabled(false);
    try {
        deleteSettings(gcnnVaviDizer);
    } catch (const data::DbError& e) {
        // A refusal caused by related records gets the fixed text; any other error shows its own
        // description.
        Messages::critical(e.isRelationshipRefusal() ? data::kDeleteRefusedText : e.description());
        return;
    }
    // The screen is reloaded, now without settings, before the confirmation message is shown.
    cmdCancel_Click();
    Messages::information(QStringLiteral("Record Deleted"));
}

}   // namespace generation

#include "moc_frmAutoGenerationPhaseI.cpp"
