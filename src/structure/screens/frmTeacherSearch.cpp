/*
 * Builds the teacher search: criteria boxes above a read-only grid of the teachers that
 * searchTeachers returns. Search reads the criteria, asks before listing every teacher when none
 * are given, and fills both the grid and m_rows in the same order, so a grid row indexes m_rows
 * directly. Choosing a row, by mouse or key through RowChoice, asks once more, then opens the
 * teacher master and hands it the code through intOldTeacherCode and LoadData. It then closes the
 * search and brings the master to the front. Cancel clears the criteria, refills the lists and
 * empties the grid.
 */
#include "structure/screens/frmTeacherSearch.h"

#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/RowChoice.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/frmTeacherMaster.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace structure {

using modVaviDizer::gcnnVaviDizer;

namespace {

// The grid's columns: heading and width in twips (0 hides the column).
struct Column {
    const char* title;
    int width;
};
// Nine columns, in the order showRows adds each row's texts. A width of 0 keeps the code,
// telephone, seniority and blood group in the model but hidden.
const Column kColumns[] = {{"TeacherCode", 0},   {"Teacher Name", 1700},  {"Teacher Short Name", 1700},
                           {"Telephone", 0},     {"No Of Periods", 1500}, {"SeniorityNo", 0},
                           {"State Name", 1900}, {"City Name", 1650},     {"BloodGroupName", 0}};

using shell::WaitCursor;

}   // namespace

frmTeacherSearch::frmTeacherSearch()
    : ChildScreen(QStringLiteral("frmTeacherSearch"), QStringLiteral("Teacher Search"), -1) {
    setFixedSize(twips(9255), twips(6150));
    // Choosing a teacher closes the search, so it refuses no way of closing.
    setRefusesClose(false);
    auto* layout = new QVBoxLayout(this);

    auto* criteriaFrame = new QGroupBox(this);
    criteriaFrame->setObjectName(QStringLiteral("fraCriteria"));
    auto* grid = new QGridLayout(criteriaFrame);
    txtTeacherName = new QLineEdit(criteriaFrame);
    txtTeacherName->setObjectName(QStringLiteral("txtTeacherName"));
    txtTeacherName->setMaxLength(100);
    modVaviDizer::SetKeyFilter(txtTeacherName, modVaviDizer::KeyFilter::AlphaNumeric);
    txtPeriods = new QLineEdit(criteriaFrame);
    txtPeriods->setObjectName(QStringLiteral("txtPeriods"));
    txtPeriods->setMaxLength(3);
    modVaviDizer::SetKeyFilter(txtPeriods, modVaviDizer::KeyFilter::Numbers);
    dbcStateName = new QComboBox(criteriaFrame);
    dbcStateName->setObjectName(QStringLiteral("dbcStateName"));
    dbcCityName = new QComboBox(criteriaFrame);
    dbcCityName->setObjectName(QStringLiteral("dbcCityName"));
    grid->addWidget(new QLabel(QStringLiteral("Teacher Name :"), criteriaFrame), 0, 0);
    grid->addWidget(txtTeacherName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Periods >= :"), criteriaFrame), 0, 2);
    grid->addWidget(txtPeriods, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("State Name :"), criteriaFrame), 1, 0);
    grid->addWidget(dbcStateName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("City Name :"), criteriaFrame), 1, 2);
    grid->addWidget(dbcCityName, 1, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    layout->addWidget(criteriaFrame);

    dgdDetails = new QTableView(this);
    dgdDetails->setObjectName(QStringLiteral("dgdDetails"));
    m_model = new QStandardItemModel(this);
    QStringList headers;
    for (const Column& c : kColumns)
        headers << QString::fromLatin1(c.title);
    m_model->setHorizontalHeaderLabels(headers);
    dgdDetails->setModel(m_model);
    // The grid is read-only and selects one whole row at a time, matching the single row that
    // chooseRow acts on.
    dgdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgdDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    dgdDetails->verticalHeader()->hide();
    dgdDetails->verticalHeader()->setMinimumSectionSize(twips(220));
    dgdDetails->verticalHeader()->setDefaultSectionSize(twips(220));
    // Widths come from kColumns, whose entries match the model's headers one for one, so grid
    // column c is entry c of the table.
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        dgdDetails->setColumnWidth(c, twips(kColumns[c].width));
        dgdDetails->setColumnHidden(c, kColumns[c].width == 0);
    }
    layout->addWidget(dgdDetails, 1);
    // RowChoice reports the chosen row's index to chooseRow; previewKey also gives it first look
    // at keys.
    m_rowChoice = new shell::RowChoice(dgdDetails, [this](int row) { chooseRow(row); });

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    cmdSearch = addButton(QStringLiteral("cmdSearch"), QStringLiteral("Sea&rch"), this);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    buttonRow->addWidget(cmdSearch);
    buttonRow->addWidget(cmdCancel);
    buttonRow->addWidget(cmdExit);
    layout->addLayout(buttonRow);
    shell::ConnectGuarded(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);

    masters::linkCityCombo(dbcStateName, dbcCityName, gcnnVaviDizer);
    // A failed state read is shown as a critical message, and the constructor carries on.
    try {
        masters::fillMasterCombo(dbcStateName, gcnnVaviDizer, masters::MasterList::State);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
    }
}

// A blank combo counts as 0, and so does an empty or unreadable periods box. The name is trimmed,
// so spaces alone give an empty name.
TeacherCriteria frmTeacherSearch::criteria() const {
    TeacherCriteria c;
    c.name = txtTeacherName->text().trimmed();
    c.minPeriods = txtPeriods->text().toInt();
    c.stateCode = masters::comboIsBlank(dbcStateName) ? 0 : masters::comboCode(dbcStateName);
    c.cityCode = masters::comboIsBlank(dbcCityName) ? 0 : masters::comboCode(dbcCityName);
    return c;
}

// Refusing the view-all question returns to the name box without searching. The search runs under
// a wait cursor; a database error shows its description and leaves the grid as it was.
void frmTeacherSearch::cmdSearch_Click() {
    const TeacherCriteria c = criteria();
    if (c.isEmpty() && !Messages::askYesNo(QStringLiteral("Do You Want To View All Teacher Details ?"),
                                           Messages::Icon::Information)) {
        txtTeacherName->setFocus();
        return;
    }
    std::vector<TeacherFound> found;
    try {
        const WaitCursor wait;
        found = searchTeachers(gcnnVaviDizer, c);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return;
    }
    // The grid is refilled even when nothing is found, so an empty result clears the earlier rows
    // before its message.
    showRows(found);
    if (found.empty())
        Messages::information(QStringLiteral("No Record Exists"));
    else
        m_rowChoice->takeKeyboard();
}

// m_rows keeps the found teachers in grid order, so chooseRow can read a row's code without going
// to the model.
void frmTeacherSearch::showRows(const std::vector<TeacherFound>& rows) {
    m_rows = rows;
    m_model->setRowCount(0);
    for (const TeacherFound& t : m_rows) {
        QList<QStandardItem*> items;
        for (const QString& text :
             {QString::number(t.code), t.name, t.shortName, t.telephone, QString::number(t.periods),
              QString::number(t.seniority), t.stateName, t.cityName, t.bloodGroupName})
            items << new QStandardItem(text);
        m_model->appendRow(items);
    }
    // No row is current after a refill: the cursor starts again from the top.
    dgdDetails->setCurrentIndex(QModelIndex());
}

void frmTeacherSearch::chooseRow(int row) {
    // An index outside m_rows, or a row without a positive code, is ignored; answering No to the
    // question keeps the search open.
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].code <= 0)
        return;
    const int code = m_rows[size_t(row)].code;
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Edit/Delete ?"), Messages::Icon::Information))
        return;
    // The teacher master may have been closed while the search stayed open: it opens again.
    auto* master =
        qobject_cast<frmTeacherMaster*>(modVaviDizer::ShowForm(QStringLiteral("frmTeacherMaster")));
    // If the master is not returned as a teacher master, nothing is loaded, but the search still
    // closes.
    if (master) {
        master->intOldTeacherCode = code;
        master->LoadData();
    }
    unloadScreen();
    // Closing a window hands the front to whichever the area picks: the master is the one the user goes
    // on with.
    if (master)
        modVaviDizer::ShowForm(master);
}

bool frmTeacherSearch::previewKey(QWidget* target, QKeyEvent* event) {
    return m_rowChoice->chooseByKey(target, event) || ChildScreen::previewKey(target, event);
}

// Clears every control and empties the city list with state 0 before the states are refilled, then
// empties both the grid and m_rows.
void frmTeacherSearch::cmdCancel_Click() {
    modVaviDizer::ClearControls(this);
    txtTeacherName->setFocus();
    try {
        masters::fillCityCombo(dbcCityName, gcnnVaviDizer, 0);
        masters::fillMasterCombo(dbcStateName, gcnnVaviDizer, masters::MasterList::State);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
    }
    showRows({});
}

}   // namespace structure

#include "moc_frmTeacherSearch.cpp"
