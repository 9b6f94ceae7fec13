/*
 * Shows a fixed-size screen with a tick for the sample block and a grid that LoadEntryFormat
 * rebuilds from entryFormatGrid, using the tick and the week's periods. Export sends the grid as
 * it is shown to a workbook headed with the school's name, address and city, the user and the
 * current time. Cancel sets the tick back on and reloads the grid. Return and Enter are declined
 * before ChildScreen's key handling.
 */
#include "reports/screens/frmrptWorkAllotmentEntryFormat.h"

#include "output/EntryFormatSheet.h"
#include "output/Export.h"
#include "reports/rules/AllotmentRegisters.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

frmrptWorkAllotmentEntryFormat::frmrptWorkAllotmentEntryFormat()
    : ChildScreen(QStringLiteral("frmrptWorkAllotmentEntryFormat"),
                  QStringLiteral("Work Allotment Entry Format"), 9) {
    setFixedSize(twips(11295), twips(6600));
    setRefusesClose(false);
    auto* layout = new QVBoxLayout(this);
    chkPrint = new QCheckBox(QStringLiteral("Print With Demo Teacher Details"), this);
    chkPrint->setObjectName(QStringLiteral("chkPrint"));
    layout->addWidget(chkPrint);
    msgDetails = new shell::WeekGridView(this);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    msgDetails->setFitToWidth(true);
    layout->addWidget(msgDetails, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExport = addButton(QStringLiteral("cmdExport"), QStringLiteral("&Export"), this);
    cmdExport->setToolTip(QStringLiteral("Export To EXCEL"));
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    for (QPushButton* b : {cmdExport, cmdCancel, cmdExit})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);

    // The tick is set before the toggled connection is made, so the grid is built once, by the
    // explicit call on the next line.
    chkPrint->setChecked(true);
    LoadEntryFormat();
    // Every change of the tick rebuilds the whole grid, which also reads the teachers again.
    shell::ConnectGuarded(chkPrint, &QCheckBox::toggled, this, [this] { LoadEntryFormat(); });
    shell::ConnectGuarded(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
}

void frmrptWorkAllotmentEntryFormat::LoadEntryFormat() {
    msgDetails->setGrid(entryFormatGrid(modVaviDizer::gcnnVaviDizer, chkPrint->isChecked(),
                                        modVaviDizer::SchoolWeek().periodsPerWeek()));
}

void frmrptWorkAllotmentEntryFormat::cmdExport_Click() {
    const shell::WeekGrid& grid = msgDetails->grid();
    output::ExportedWorkbook workbook;
    try {
        // The wait cursor lasts only for the try block. LoadSchoolDetails runs first so that the
        // school name, address and city globals read below are current.
        const shell::WaitCursor wait;
        modVaviDizer::LoadSchoolDetails();
        // The spare last row stays out of the sheet.
        workbook = output::ExportFlexGridToExcel1(
            grid, grid.rowCount() - 2, grid.columnCount() - 1,
            {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity},
            modVaviDizer::gstrUserName, QDateTime::currentDateTime(),
            QStringLiteral("Work Allotment Entry Format"), QString());
    } catch (const std::exception& e) {
        // Any std::exception raised while loading the details or building the workbook ends the
        // export here, with no done message.
        Messages::critical(output::exportFailureText(e, output::ExportReport::SpreadsheetTextAlways));
        return;
    }
    // An empty done text shows no message at all.
    if (const QString done = output::exportDoneText(workbook); !done.isEmpty())
        Messages::information(done);
}

void frmrptWorkAllotmentEntryFormat::cmdCancel_Click() {
    // If the box is already ticked, setChecked(true) would emit nothing, so the grid is reloaded
    // directly; otherwise the toggled handler reloads it.
    if (chkPrint->isChecked())
        LoadEntryFormat();
    else
        chkPrint->setChecked(true);
    chkPrint->setFocus();
}

bool frmrptWorkAllotmentEntryFormat::previewKey(QWidget* target, QKeyEvent* event) {
    // Both Return and the keypad Enter are declined here before ChildScreen sees them; every other
    // key goes on to ChildScreen::previewKey.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return false;
    return ChildScreen::previewKey(target, event);
}

}   // namespace reports

#include "moc_frmrptWorkAllotmentEntryFormat.cpp"
