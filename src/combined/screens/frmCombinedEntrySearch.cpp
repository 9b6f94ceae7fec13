/*
 * A search screen built from one SearchDescription. The class, subject and teacher lists and the
 * group number box become the filters for searchGroups, and each found row fills the grid, which
 * always keeps one empty row at its end. A Search empties the grid first, asks before listing
 * everything, and then gives the keyboard to the found rows. Choosing a row with a positive group
 * number reads its visible names and hidden codes into a ChosenGroupRow. It opens the kind's entry
 * screen by form name, hands the row over through loadChosenGroup, and unloads the search.
 */
#include "combined/screens/frmCombinedEntrySearch.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "combined/rules/CombinedSubjectLists.h"
#include "combined/screens/GroupEntryScreen.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/GridColumns.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/RowChoice.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace combined {

using masters::comboCode;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;

// The three descriptions differ in kind, names, caption, height and subject column width.
// m_description keeps a reference to one of these globals, so each must outlive every search
// screen built from it. entryFormName names the screen that ShowForm opens when a row is chosen.
const SearchDescription kTeacherSearch{Kind::Teacher,
                                       "frmCombinedTeacherEntrySearch",
                                       "Combined Teacher Entry Search",
                                       6120,
                                       "txtCombinedTeacherId",
                                       "Combined Teacher Id :",
                                       "Combined Teacher ID",
                                       1300,
                                       2200,
                                       "frmCombinedTeacherEntry"};
// It has the same height as the subject search but a narrower subject column: 2200 twips against
// 2400.
const SearchDescription kClassSearch{Kind::Class,
                                     "frmCombinedClassEntrySearch",
                                     "Combined Class Entry Search",
                                     6210,
                                     "txtCombinedClassId",
                                     "Combined Class Id :",
                                     "Combined Class ID",
                                     1300,
                                     2200,
                                     "frmCombinedClassEntry"};
const SearchDescription kSubjectSearch{Kind::Subject,
                                       "frmCombinedSubjectEntrySearch",
                                       "Combined Subject Entry Search",
                                       6210,
                                       "txtCombinedSubjectId",
                                       "Combined Subject Id :",
                                       "Combined Subject ID",
                                       1300,
                                       2400,
                                       "frmCombinedSubjectEntry"};

frmCombinedEntrySearch::frmCombinedEntrySearch(const SearchDescription& description)
    : ChildScreen(QLatin1String(description.formName), QLatin1String(description.caption), -1),
      m_description(description) {
    // The width is the same for all three searches; only the height comes from the description,
    // and twips() converts both.
    setFixedSize(twips(9795), twips(description.heightTwips));
    // Choosing a group closes the search, so it refuses no way of closing.
    setRefusesClose(false);
    auto* layout = new QVBoxLayout(this);

    auto* strip = new QGroupBox(this);
    strip->setObjectName(QStringLiteral("fraFilters"));
    auto* grid = new QGridLayout(strip);
    // Both lambdas capture strip, so every list and label they make is parented to the filter
    // strip.
    auto list = [&](const char* name) {
        auto* box = new QComboBox(strip);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, strip);
        l->setBuddy(buddy);
        return l;
    };
    // Created in the order Tab and Enter move through them: across, then down.
    cboClass = list("cboClass");
    cboSubject = list("cboSubject");
    txtGroupId = new QLineEdit(strip);
    txtGroupId->setObjectName(QLatin1String(description.idBoxName));
    // At most nine digits are allowed, so any typed number fits in an int (999999999 is below
    // 2147483647). The key filter admits digits only.
    txtGroupId->setMaxLength(9);
    modVaviDizer::SetKeyFilter(txtGroupId, modVaviDizer::KeyFilter::Numbers);
    cboTeacher = list("cboTeacher");
    grid->addWidget(label(QStringLiteral("Class Name :"), cboClass), 0, 0);
    grid->addWidget(cboClass, 0, 1);
    grid->addWidget(label(QStringLiteral("Subject Name :"), cboSubject), 0, 2);
    grid->addWidget(cboSubject, 0, 3);
    grid->addWidget(label(QLatin1String(description.idLabel), txtGroupId), 1, 0);
    grid->addWidget(txtGroupId, 1, 1);
    grid->addWidget(label(QStringLiteral("Teacher Name :"), cboTeacher), 1, 2);
    grid->addWidget(cboTeacher, 1, 3);
    // The subject and teacher column stretches twice as much as the class and group number column.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);
    layout->addWidget(strip);

    struct GridColumn {
        QString title;
        int width;
        Qt::Alignment align;
    };
    // The entries are indexed by the Column enum, so their order must match it. A width of 0 hides
    // the column, so the four code columns exist but stay hidden; number() reads them back when a
    // row is chosen.
    const GridColumn columns[columnCount] = {
        {QLatin1String(description.idHeader), description.idWidth, Qt::AlignCenter},
        {QStringLiteral("Teacher Name"), 3000, Qt::AlignLeft},
        {QStringLiteral("Class Name"), 900, Qt::AlignCenter},
        {QStringLiteral("Division Name"), 1000, Qt::AlignCenter},
        {QStringLiteral("Subject Name"), description.subjectWidth, Qt::AlignLeft},
        {QStringLiteral("Periods"), 850, Qt::AlignRight},
        {QStringLiteral("ClassCode"), 0, Qt::AlignCenter},
        {QStringLiteral("DivisionCode"), 0, Qt::AlignCenter},
        {QStringLiteral("SubjectCode"), 0, Qt::AlignCenter},
        {QStringLiteral("TeacherCode"), 0, Qt::AlignCenter}};
    // The grid starts with one row, the always-empty last row. Each found row is written into it
    // before a new empty row is added.
    msgDetails = new QTableWidget(1, columnCount, this);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    msgDetails->verticalHeader()->hide();
    msgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    msgDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // With tab key navigation off, Tab leaves the grid instead of stepping through its cells.
    msgDetails->setTabKeyNavigation(false);
    msgDetails->horizontalHeader()->setMinimumHeight(twips(540));
    msgDetails->verticalHeader()->setMinimumSectionSize(twips(270));
    msgDetails->verticalHeader()->setDefaultSectionSize(twips(270));
    QList<int> widths;
    for (int c = 0; c < columnCount; ++c) {
        auto* header = new QTableWidgetItem(columns[c].title);
        // Headings wider than their column go on two lines.
        header->setTextAlignment(Qt::Alignment(int(columns[c].align | Qt::AlignVCenter) | Qt::TextWordWrap));
        msgDetails->setHorizontalHeaderItem(c, header);
        msgDetails->setColumnHidden(c, columns[c].width == 0);
        widths << twips(columns[c].width);
    }
    shell::KeepColumnsInView(msgDetails, widths);
    layout->addWidget(msgDetails, 1);
    // RowChoice calls msgDetails_Click with the chosen row, and previewKey offers it every key
    // first.
    m_rowChoice = new shell::RowChoice(msgDetails, [this](int row) { msgDetails_Click(row); });

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    cmdSearch = addButton(QStringLiteral("cmdSearch"), QStringLiteral("Sea&rch"), this);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    buttonRow->addWidget(cmdSearch);
    buttonRow->addWidget(cmdCancel);
    buttonRow->addWidget(cmdExit);
    layout->addLayout(buttonRow);
    ConnectGuarded(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Exit is connected directly to exitScreen, without ConnectGuarded.
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);

    // Load: the three lists, nothing chosen, nothing listed until the first Search.
    masters::setComboEntries(cboClass, masters::withBlankEntry(masters::classComboEntries(gcnnVaviDizer)));
    masters::setComboEntries(cboSubject, allotment::subjectEntries(gcnnVaviDizer));
    masters::setComboEntries(cboTeacher,
                             masters::withBlankEntry(masters::teacherComboEntries(gcnnVaviDizer)));
    for (QComboBox* box : {cboClass, cboSubject, cboTeacher})
        masters::clearCombo(box);
}

GroupSearchFilters frmCombinedEntrySearch::filters() const {
    GroupSearchFilters f;
    f.classCode = comboCode(cboClass);
    f.subjectCode = comboCode(cboSubject);
    f.teacherCode = comboCode(cboTeacher);
    f.groupNo = groupNumberOf(txtGroupId->text());
    return f;
}

// A cell with no item reads as an empty string, which number() turns into 0. This is how the empty
// last row is told apart.
QString frmCombinedEntrySearch::text(int row, int col) const {
    const QTableWidgetItem* item = msgDetails->item(row, col);
    return item ? item->text() : QString();
}

// The text is trimmed and then converted with toInt, so an empty or non-numeric cell gives 0.
int frmCombinedEntrySearch::number(int row, int col) const { return text(row, col).trimmed().toInt(); }

// Setting the row count to 0 drops every row and its items; setting it to 1 restores the single
// empty last row.
void frmCombinedEntrySearch::cutGrid() {
    msgDetails->setRowCount(0);
    msgDetails->setRowCount(1);
}

// The grid is emptied before the question is asked. A refused search that would list everything
// therefore leaves an empty grid and puts the focus back on the class list.
void frmCombinedEntrySearch::cmdSearch_Click() {
    cutGrid();
    const GroupSearchFilters f = filters();
    if (f.listsEverything() &&
        !Messages::askYesNo(QLatin1String(groupSearchQuery(m_description.kind).question),
                            Messages::Icon::Information)) {
        cboClass->setFocus();
        return;
    }
    std::vector<FoundGroupRow> found;
    {
        // The wait cursor is scoped to the query alone and is restored before any message box.
        const shell::WaitCursor wait;
        found = searchGroups(gcnnVaviDizer, m_description.kind, f);
    }
    // When nothing is found, the grid keeps only its empty row and the keyboard stays where it
    // was.
    if (found.empty()) {
        Messages::information(QStringLiteral("No Record Exists"));
        return;
    }
    for (const FoundGroupRow& g : found) {
        // Each row is written into the empty last row, then a new one is added. With two found
        // rows: rowCount 1 gives row 0 and then rowCount 2; the next gives row 1 and then rowCount
        // 3.
        const int row = msgDetails->rowCount() - 1;
        const SubjectRow& a = g.row;
        const QString cells[columnCount] = {QString::number(g.groupNo),
                                            a.teacherName,
                                            a.className,
                                            a.divisionName,
                                            a.subjectName,
                                            QString::number(a.periods),
                                            QString::number(a.codes.classCode),
                                            QString::number(a.codes.division),
                                            QString::number(a.codes.subject),
                                            QString::number(a.codes.teacher)};
        for (int c = 0; c < columnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Each cell takes its heading's alignment with TextWordWrap masked out, so cell text
            // stays on one line.
            item->setTextAlignment(Qt::Alignment(msgDetails->horizontalHeaderItem(c)->textAlignment()) &
                                   ~Qt::TextWordWrap);
            msgDetails->setItem(row, c, item);
        }
        msgDetails->setRowCount(row + 2);
    }
    m_rowChoice->takeKeyboard();
}

// A click on the empty last row reads group number 0, and nothing happens. The same holds for a
// row of -1.
void frmCombinedEntrySearch::msgDetails_Click(int row) {
    if (row < 0 || number(row, colGroupNo) <= 0)
        return;
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Edit/Delete ?"), Messages::Icon::Information))
        return;
    // The codes come from the hidden columns and the names from the visible ones. The teacher name
    // is not handed over.
    ChosenGroupRow chosen;
    chosen.groupNo = number(row, colGroupNo);
    chosen.classCode = number(row, colClassCode);
    chosen.divisionCode = number(row, colDivisionCode);
    chosen.subjectCode = number(row, colSubjectCode);
    chosen.teacherCode = number(row, colTeacherCode);
    chosen.className = text(row, colClassName);
    chosen.divisionName = text(row, colDivisionName);
    chosen.subjectName = text(row, colSubjectName);
    // The entry screen may have been closed while the search stayed open: it opens again. Where there is
    // no entry screen of this kind, nothing is handed over and the search stays as it is.
    auto* entry =
        dynamic_cast<GroupEntryScreen*>(modVaviDizer::ShowForm(QLatin1String(m_description.entryFormName)));
    // ShowForm is cast to GroupEntryScreen, and a null result is returned from here.
    if (!entry)
        return;
    // The entry screen is loaded before the search unloads, while this row's cells can still be
    // read.
    entry->loadChosenGroup(chosen);
    unloadScreen();
    // Closing a window hands the front to whichever the area picks: the screen handed over to is the one
    // the user goes on with.
    modVaviDizer::ShowForm(entry);
}

void frmCombinedEntrySearch::cmdCancel_Click() {
    modVaviDizer::ClearControls(this);
    cboClass->setFocus();
}

// RowChoice sees the key first; only a key it does not take goes on to ChildScreen's handling.
bool frmCombinedEntrySearch::previewKey(QWidget* target, QKeyEvent* event) {
    return m_rowChoice->chooseByKey(target, event) || ChildScreen::previewKey(target, event);
}

}   // namespace combined

#include "moc_frmCombinedEntrySearch.cpp"
