/*
 * Builds and runs one screen for each of the six time tables, with every difference taken from the
 * TimeTableDescription chosen by kind. The constructor creates only the choice boxes that kind
 * needs, so the other box pointers stay null, and later code tests those pointers rather than the
 * kind. Any change of choice first calls FormatGrid, which shows the headers over empty cells with
 * Export off. When something real is chosen, FillGrid then builds the grid through the TimeTables
 * rules, and show sets the grid and whether Export is on. Export writes whatever grid is shown,
 * and Cancel puts the screen back as it was loaded.
 */
#include "views/screens/TimeTableScreen.h"

#include "data/Database.h"
#include "masters/rules/MasterLists.h"
#include "output/Export.h"
#include "shell/screens/Guard.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace views {

using modVaviDizer::gcnnVaviDizer;

// The six screens, in the order of TimeTableKind.
const TimeTableDescription& timeTableScreen(TimeTableKind kind) {
    using enum Messages::Icon;
    using K = TimeTableKind;
    // Indexed by the enum's underlying value, so the entries must stay in TimeTableKind's order.
    // The array is a function-local static, so the reference returned outlives every screen that
    // keeps it in m_d.
    static const TimeTableDescription screens[] = {
        {K::Class, "frmrptClassTT", "Class Time Table", 22, 5280, "msgClass", "Class VaviDizer",
         "CLASS TIME TABLE", Critical},
        {K::ClassTeacher, "frmrptClassTeacherTT", "Class Teacher Time Table", 23, 5280, "msgClass",
         "Class VaviDizer", "CLASS - TEACHER TIME TABLE", Information},
        {K::Teacher, "frmrptTeacherTT", "Teacher Time Table", 21, 5340, "msgTeacher", "Teacher VaviDizer",
         "TEACHER TIME TABLE", Critical},
        {K::AllClasses, "frmrptAllClassesTT", "All Classes Time Table", 25, 6480, "msgAllClasses",
         "All Classes VaviDizer", "ALL CLASS TIME TABLE", Information},
        {K::AllTeachers, "frmrptAllTeacherTT", "All Teacher Time Table", 24, 5280, "msgAllTeacher",
         "Teacher VaviDizer", "ALL TEACHERS TIME TABLE", Information},
        {K::FreeTeachers, "frmrptFreeTeacherTT", "Free Teacher Time Table", 26, 5280, "msgFreeTeacher",
         "Teacher VaviDizer", "FREE TEACHERS TIME TABLE", Information},
    };
    // For example, TimeTableKind::AllClasses is 3, which picks the fourth entry, the one named
    // "frmrptAllClassesTT".
    return screens[int(kind)];
}

namespace {

// A single space rather than an empty string, yet chosenIsBlank trims it, so it still counts as
// nothing chosen. teacherOrderOf does not accept it as a sort entry either.
const QString kBlank = QStringLiteral(" ");

using shell::WaitCursor;

// Not editable, so currentText is always one of the entries that were added.
QComboBox* comboBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

// The blank entry (code 0) and then the choices, in the order given; the blank entry is chosen (nothing
// is), so that Down on the closed list chooses the first choice, as on every other list. Filling is not
// the user's choice: the box's handlers do not run.
void fillChoices(QComboBox* box, const std::vector<shell::ComboEntry>& choices) {
    // With signals blocked, clear, addItem and setCurrentIndex emit no currentIndexChanged, so no
    // cbo*_Click handler runs. The block ends when quiet goes out of scope.
    const QSignalBlocker quiet(box);
    box->clear();
    // Carries code 0, so chosenCode on the blank entry gives 0, like the seed rows that stand for
    // "none".
    box->addItem(kBlank, 0);
    for (const shell::ComboEntry& c : choices)
        box->addItem(c.name, c.code);
    box->setCurrentIndex(0);
}

// An empty box has index -1 and gives 0, the same as the blank entry.
int chosenCode(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }
// Blankness is judged by the text, not by the code.
bool chosenIsBlank(const QComboBox* box) { return box->currentText().trimmed().isEmpty(); }

}   // namespace

// m_d keeps a reference, not a copy, so the description passed in must outlive the screen, as the
// static entries from timeTableScreen do.
TimeTableScreen::TimeTableScreen(const TimeTableDescription& description, QWidget* parent)
    : ChildScreen(description.formName, description.caption, description.helpNo, parent), m_d(description) {
    // The same width for every kind; only the height comes from the description.
    setFixedSize(twips(11295), twips(m_d.heightTwips));
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    // The label is the box's buddy, so its mnemonic moves focus to the box. The box takes the
    // row's stretch.
    const auto labelled = [&](const QString& text, QComboBox* box) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        choices->addWidget(label);
        choices->addWidget(box, 1);
    };
    switch (m_d.kind) {
    case TimeTableKind::Class:
    case TimeTableKind::ClassTeacher:
        cboClass = comboBox(QStringLiteral("cboClass"), this);
        cboDivision = comboBox(QStringLiteral("cboDivision"), this);
        labelled(QStringLiteral("Class Name :"), cboClass);
        labelled(QStringLiteral("Division Name :"), cboDivision);
        shell::ConnectGuarded(cboClass, &QComboBox::currentIndexChanged, this, [this] { cboClass_Click(); });
        shell::ConnectGuarded(cboDivision, &QComboBox::currentIndexChanged, this,
                              [this] { cboDivision_Click(); });
        break;
    case TimeTableKind::Teacher:
        cboTeacher = comboBox(QStringLiteral("cboTeacher"), this);
        labelled(QStringLiteral("Teacher Name :"), cboTeacher);
        shell::ConnectGuarded(cboTeacher, &QComboBox::currentIndexChanged, this,
                              [this] { cboTeacher_Click(); });
        break;
    case TimeTableKind::AllTeachers:
    case TimeTableKind::FreeTeachers:
        cboSort = comboBox(QStringLiteral("cboSort"), this);
        // These entries carry no codes; FillGrid reads the chosen text through teacherOrderOf.
        cboSort->addItems({kBlank, QStringLiteral("SeniorityNo"), QStringLiteral("TeacherName")});
        cboSort->setCurrentIndex(0);   // the blank entry: nothing chosen
        // Stretches on both sides, with the box's own stretch set back to 0, keep the label and
        // box together in the middle of the row.
        choices->addStretch(1);
        labelled(QStringLiteral("Sort By :"), cboSort);
        choices->setStretchFactor(cboSort, 0);
        choices->addStretch(1);
        shell::ConnectGuarded(cboSort, &QComboBox::currentIndexChanged, this, [this] { cboSort_Click(); });
        break;
    case TimeTableKind::AllClasses:
        break;
    }
    // AllClasses adds nothing to the row. An unattached layout has no owner, so it is deleted
    // rather than left behind.
    if (!choices->isEmpty())
        layout->addLayout(choices);
    else
        delete choices;

    auto* frame = new QGroupBox(m_d.frameCaption, this);
    frame->setObjectName(QStringLiteral("fraGrid"));
    m_grid = new shell::WeekGridView(frame);
    m_grid->setObjectName(m_d.gridName);
    // Single views keep a week of days, which should fit without scrolling. The week views list
    // one row per class-division or teacher and can outgrow the frame.
    m_grid->setVerticalScrollBarPolicy(isSingleView() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // A day of one class or teacher is meant to show whole in the window, as its columns were drawn
    // for a narrower font: the cells give up their padding and, where that is not enough, wrap their two
    // names onto two lines. The week grids scroll instead, their headers kept in view.
    if (isSingleView())
        m_grid->setWrapToFit(true);
    // Rows no lower than the screens have always shown them.
    const int lowestRow = isSingleView() ? 400 : m_d.kind == TimeTableKind::AllClasses ? 315 : 415;
    // For example, the teacher week views get rows at least twips(415) high, AllClasses
    // twips(315), and the single views twips(400).
    m_grid->verticalHeader()->setMinimumSectionSize(twips(lowestRow));
    // The grid takes every pixel the window can give it: a week view of seven teachers shows them all.
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(2, 2, 2, 2);
    inFrame->addWidget(m_grid);
    // Stretch 1 gives the frame all the spare height, leaving the choices row and the buttons row
    // at their natural heights.
    layout->addWidget(frame, 1);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);

    auto* buttons = new QHBoxLayout;
    // Only the free-teachers view marks cells with "*", so only it gets a legend.
    if (m_d.kind == TimeTableKind::FreeTeachers) {
        auto* legend = new QLabel(QStringLiteral(" * - Free Periods"), this);
        legend->setObjectName(QStringLiteral("lblLegend"));
        legend->setStyleSheet(
            QStringLiteral("QLabel { color: blue; background: #FFFFE1; font-weight: bold;"
                           " font-size: 12pt; border: 1px solid gray; padding: 2px 6px; }"));
        buttons->addWidget(legend);
    }
    buttons->addStretch(1);
    // AllClasses has no choice box to start the fill, so View does it.
    if (m_d.kind == TimeTableKind::AllClasses) {
        cmdView = addButton(QStringLiteral("cmdView"), QStringLiteral("&View"), this);
        buttons->addWidget(cmdView);
        shell::ConnectGuarded(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    }
    cmdExport = addButton(QStringLiteral("cmdExport"), QStringLiteral("&Export"), this);
    cmdExport->setToolTip(QStringLiteral("Export To EXCEL"));
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    for (QPushButton* b : {cmdExport, cmdCancel, cmdExit})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    shell::ConnectGuarded(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // Load: the lists filled with nothing chosen, the grid's headers over empty cells, Export off.
    if (cboClass)
        FillClassCombo();
    // Teachers are filled inline, classes through FillClassCombo, which Cancel also reuses.
    if (cboTeacher)
        shell::Guarded([this] { fillChoices(cboTeacher, masters::teacherComboEntries(gcnnVaviDizer)); });
    // Called after the lists are filled, so the screen opens with headers, empty cells and Export
    // off.
    FormatGrid();
    // The user starts at the first choice to make (or at View).
    for (QWidget* first : {static_cast<QWidget*>(cboClass), static_cast<QWidget*>(cboTeacher),
                           static_cast<QWidget*>(cboSort), static_cast<QWidget*>(cmdView)})
        if (first) {
            first->setFocus();
            break;
        }
}

// Exactly the three kinds with a choice box whose pick fills the whole grid; the other three list
// every class-division or teacher.
bool TimeTableScreen::isSingleView() const {
    return m_d.kind == TimeTableKind::Class || m_d.kind == TimeTableKind::ClassTeacher ||
           m_d.kind == TimeTableKind::Teacher;
}

// Read on each call, so a changed school set-up is picked up by the next format or fill.
shell::Week TimeTableScreen::currentWeek() const { return modVaviDizer::SchoolWeek(); }

void TimeTableScreen::FillClassCombo() {
    // The division list depends on a class, so it starts with only its blank entry.
    shell::Guarded([this] { fillChoices(cboClass, masters::classComboEntries(gcnnVaviDizer)); });
    fillChoices(cboDivision, {});
}

void TimeTableScreen::show(const FilledGrid& filled, bool exportable) {
    m_grid->setGrid(filled.grid);
    cmdExport->setEnabled(exportable);
}

void TimeTableScreen::FormatGrid() {
    shell::Guarded([this] {
        const shell::Week week = currentWeek();
        switch (m_d.kind) {
        case TimeTableKind::Class:
        case TimeTableKind::ClassTeacher:
            // ClassTeacher takes the Class header as well; both show a week of one class-division.
            show({singleViewGrid(gcnnVaviDizer, week, SingleView::Class)}, false);
            break;
        case TimeTableKind::Teacher:
            show({singleViewGrid(gcnnVaviDizer, week, SingleView::Teacher)}, false);
            break;
        case TimeTableKind::AllClasses:
            show({blankWeekGrid(gcnnVaviDizer, week, WeekView::AllClasses)}, false);
            break;
        case TimeTableKind::AllTeachers:
            show({blankWeekGrid(gcnnVaviDizer, week, WeekView::AllTeachers)}, false);
            break;
        case TimeTableKind::FreeTeachers:
            show({blankWeekGrid(gcnnVaviDizer, week, WeekView::FreeTeachers)}, false);
            break;
        }
    });
    cmdExport->setEnabled(false);
}

void TimeTableScreen::FillGrid() {
    // The wait cursor is held until FillGrid returns, whichever view is being built.
    const WaitCursor wait;
    shell::Guarded([this] {
        const shell::Week week = currentWeek();
        // Only the two teacher week views replace this, through teacherOrderOf.
        TeacherOrder order = TeacherOrder::TeacherName;
        switch (m_d.kind) {
        case TimeTableKind::Class:
        case TimeTableKind::ClassTeacher: {
            const int c = chosenCode(cboClass), d = chosenCode(cboDivision);
            const FilledGrid f = m_d.kind == TimeTableKind::Class
                                     ? classTimeTable(gcnnVaviDizer, week, c, d)
                                     : classTeacherTimeTable(gcnnVaviDizer, week, c, d);
            // Export is on only if at least one placed period reached a cell. A division with none
            // shows headers over empty cells and keeps Export off.
            show(f, f.placed > 0);
            break;
        }
        case TimeTableKind::Teacher: {
            const FilledGrid f = teacherTimeTable(gcnnVaviDizer, week, chosenCode(cboTeacher));
            show(f, f.placed > 0);
            break;
        }
        case TimeTableKind::AllClasses:
            // AllClasses can be exported even when it is empty.
            show(weekTimeTable(gcnnVaviDizer, week, WeekView::AllClasses), true);
            break;
        case TimeTableKind::AllTeachers:
            // With the blank entry, or any text other than the two sort entries, nothing is
            // filled, and the grid stays as FormatGrid left it.
            if (teacherOrderOf(cboSort->currentText(), order)) {
                const FilledGrid f = weekTimeTable(gcnnVaviDizer, week, WeekView::AllTeachers, order);
                show(f, f.placed > 0);
            }
            break;
        case TimeTableKind::FreeTeachers:
            if (teacherOrderOf(cboSort->currentText(), order)) {
                const FilledGrid f = weekTimeTable(gcnnVaviDizer, week, WeekView::FreeTeachers, order);
                // Judged by rows listed rather than by placed periods.
                show(f, f.listed > 0);
            }
            break;
        }
    });
}

void TimeTableScreen::cboClass_Click() {
    if (!chosenIsBlank(cboClass))
        shell::Guarded([this] {
            // The divisions offered are those of the chosen class code; fillChoices leaves the
            // blank entry chosen.
            fillChoices(cboDivision, masters::divisionComboEntries(gcnnVaviDizer, chosenCode(cboClass)));
        });
    else
        fillChoices(cboDivision, {});
    // The blank entry is chosen (by the fill), so that a division must be picked again.
    FormatGrid();
}

void TimeTableScreen::cboDivision_Click() {
    // Formatting comes first, so a blank division leaves only headers, and a real one is filled
    // afresh over empty cells.
    FormatGrid();
    if (!chosenIsBlank(cboDivision))
        FillGrid();
}

void TimeTableScreen::cboTeacher_Click() {
    FormatGrid();
    if (!chosenIsBlank(cboTeacher))
        FillGrid();
}

void TimeTableScreen::cboSort_Click() {
    // The wait cursor spans both the format and the fill.
    const WaitCursor wait;
    FormatGrid();
    if (!chosenIsBlank(cboSort))
        FillGrid();
}

void TimeTableScreen::cmdView_Click() {
    FillGrid();
    // Focus moves to Export, the next step after viewing.
    cmdExport->setFocus();
}

void TimeTableScreen::cmdExport_Click() {
    // The second title line names the class and division, or the teacher; the week views have
    // neither box, so it stays empty.
    QString title2;
    if (cboClass)
        title2 = QStringLiteral("Class Name : ") + cboClass->currentText().trimmed() +
                 QStringLiteral("  Division Name : ") + cboDivision->currentText().trimmed();
    else if (cboTeacher)
        title2 = QStringLiteral("Teacher Name : ") + cboTeacher->currentText().trimmed();
    QString failure;
    output::ExportedWorkbook workbook;
    {
        // Scoped to the export only, so the cursor is restored before any message box appears.
        const WaitCursor wait;
        try {
            // The school details are reloaded just before their values are passed as the export's
            // heading lines.
            modVaviDizer::LoadSchoolDetails();
            workbook = output::ExportFlexGridToExcel(
                m_grid->grid(),
                {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity},
                m_d.exportTitle, title2);
        } catch (const std::exception& e) {
            // The views that report under the error icon name the spreadsheet whatever failed.
            failure = output::exportFailureText(e, m_d.exportFailureIcon == Messages::Icon::Critical
                                                       ? output::ExportReport::SpreadsheetTextAlways
                                                       : output::ExportReport::SpreadsheetTextWhenNotWritten);
        }
    }
    // A failure is shown under the view's own icon. A success message is shown only when
    // exportDoneText gives some text.
    if (!failure.isEmpty())
        Messages::show(failure, m_d.exportFailureIcon, Messages::Buttons::Ok, m_d.caption);
    else if (const QString done = output::exportDoneText(workbook); !done.isEmpty())
        Messages::information(done, m_d.caption);
}

void TimeTableScreen::cmdCancel_Click() {
    switch (m_d.kind) {
    case TimeTableKind::Class:
    case TimeTableKind::ClassTeacher:
        modVaviDizer::ClearControls(this);
        // The class list is refilled after ClearControls, which again leaves the blank entry
        // chosen and the division list empty.
        FillClassCombo();
        FormatGrid();
        cboClass->setFocus();
        break;
    case TimeTableKind::Teacher:
        modVaviDizer::ClearControls(this);
        FormatGrid();
        cboTeacher->setFocus();
        break;
    case TimeTableKind::AllClasses:
        FormatGrid();
        cmdView->setFocus();
        break;
    case TimeTableKind::AllTeachers:
    case TimeTableKind::FreeTeachers: {
        // The signals stay blocked only inside this inner scope, so going back to the blank entry
        // fires nothing. cboSort_Click is then called once by hand, and because the text is blank
        // it only formats the grid.
        const QSignalBlocker quiet(cboSort);
        cboSort->setCurrentIndex(0);
    }
        cboSort_Click();
        cboSort->setFocus();
        break;
    }
}

}   // namespace views

#include "moc_TimeTableScreen.cpp"
