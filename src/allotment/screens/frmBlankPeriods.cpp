/*
 * Lists, in a read-only four-column grid, the class-divisions that overAllottedClassDivisions
 * reports against the school's periods per week, with an Exit button below. The constructor builds
 * the grid and fills it at once through LoadData. Nothing is read again afterwards.
 */
#include "allotment/screens/frmBlankPeriods.h"

#include "allotment/rules/OverAllottedRules.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace allotment {

namespace {

// Each cell is only enabled, neither selectable nor editable, which matches the grid's no-edit and
// no-selection settings.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}   // namespace

frmBlankPeriods::frmBlankPeriods()
    : ChildScreen(QStringLiteral("frmBlankPeriods"), QStringLiteral("Classes That Exceed Working Periods"),
                  -1) {
    setFixedSize(twips(7200), twips(5400));
    auto* layout = new QVBoxLayout(this);

    msgDetails = new QTableWidget(0, 4, this);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    msgDetails->setHorizontalHeaderLabels({QStringLiteral("Sl.No."), QStringLiteral("Class  Name"),
                                           QStringLiteral("Division  Name"), QStringLiteral("Periods")});
    msgDetails->verticalHeader()->hide();
    msgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDetails->setSelectionMode(QAbstractItemView::NoSelection);
    msgDetails->setFocusPolicy(Qt::NoFocus);
    msgDetails->setColumnWidth(0, 56);
    msgDetails->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    msgDetails->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    msgDetails->setColumnWidth(3, 80);
    layout->addWidget(msgDetails, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Exit is the only button; it closes the screen through exitScreen.
    shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    LoadData();
}

void frmBlankPeriods::LoadData() {
    std::vector<OverAllottedRow> rows;
    try {
        // The periods per week are taken from modVaviDizer::SchoolWeek when the list loads, so the
        // list uses the week as it stands then.
        rows = overAllottedClassDivisions(modVaviDizer::gcnnVaviDizer,
                                          modVaviDizer::SchoolWeek().periodsPerWeek());
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
    }
    // The grid's signals are blocked while it is cleared and refilled, and are released when quiet
    // leaves scope at the end of LoadData.
    const QSignalBlocker quiet(msgDetails);
    // Clearing to 0 rows first drops every item of an earlier fill before the new size is set;
    // e.g. 3 listed rows give a grid of 4.
    msgDetails->setRowCount(0);
    // Below the listed rows the grid always holds one empty row.
    msgDetails->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r) {
        const OverAllottedRow& row = rows[size_t(r)];
        // The serial comes from the rule's row, not from the grid index; the serial is
        // left-aligned, the names centred and the periods right-aligned.
        msgDetails->setItem(r, 0, cell(QString::number(row.serialNo), Qt::AlignLeft | Qt::AlignVCenter));
        msgDetails->setItem(r, 1, cell(row.className, Qt::AlignCenter));
        msgDetails->setItem(r, 2, cell(row.divisionName, Qt::AlignCenter));
        msgDetails->setItem(r, 3, cell(QString::number(row.periods), Qt::AlignRight | Qt::AlignVCenter));
    }
}

}   // namespace allotment

#include "moc_frmBlankPeriods.cpp"
