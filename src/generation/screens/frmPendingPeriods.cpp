/*
 * Builds the window of periods still to be placed and fills it once, as it is made, from the list
 * that the shared source names. LoadData reads one PendingPeriods result: its rows go to the grid
 * and its counts go to the four figures. A figure is left empty where the result has no value for
 * it. The Export click reads the shown total back from its label to decide whether there is
 * anything to write. It then writes the grid under the school's name, address and city, and
 * reports a failure or the finished workbook once the wait cursor is gone.
 */
#include "generation/screens/frmPendingPeriods.h"

#include "generation/rules/PendingPeriods.h"
#include "output/Export.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace generation {

namespace {

// A figure in a sunken box after its caption, so that an empty one still shows where it stands.
QLabel* figure(const QString& name, const QString& caption, QBoxLayout* row, QWidget* parent) {
    // The caption goes into the row first, so each figure reads as its caption followed by the
    // value.
    row->addWidget(new QLabel(caption, parent));
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(40);
    row->addWidget(label);
    return label;
}

}   // namespace

frmPendingPeriods::frmPendingPeriods()
    : ChildScreen(QStringLiteral("frmPendingPeriods"), QStringLiteral("Pending Periods Yet To Be Alloted"),
                  -1) {
    setFixedSize(twips(9390), twips(5655));
    // Only Esc (Exit) is the screen's own key; Enter presses the button that has the focus.
    setKeyPreview(false);
    auto* layout = new QVBoxLayout(this);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraDetails"));
    msgDetails = new shell::WeekGridView(frame);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    // The captions are padded for a narrower font: the padding gives way so that Periods stays in view,
    // and then the longest names.
    msgDetails->setNameColumns({1, 2, 3, 4});
    (new QVBoxLayout(frame))->addWidget(msgDetails);
    layout->addWidget(frame, 1);

    auto* totalRow = new QHBoxLayout;
    // The stretch before the total pushes it to the right edge, under the grid.
    totalRow->addStretch(1);
    lblTotal = figure(QStringLiteral("lblTotal"), QStringLiteral("Total :"), totalRow, this);
    layout->addLayout(totalRow);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    lblTotalPeriods =
        figure(QStringLiteral("lblTotalPeriods"), QStringLiteral("Total Periods :"), bottom, this);
    bottom->addSpacing(6);
    lblFilledPeriods =
        figure(QStringLiteral("lblFilledPeriods"), QStringLiteral("Filled Periods :"), bottom, this);
    bottom->addSpacing(6);
    lblNotFilledPeriods =
        figure(QStringLiteral("lblNotFilledPeriods"), QStringLiteral("Not Filled Periods :"), bottom, this);
    // This stretch keeps the three period figures at the left and pushes the two buttons to the
    // right.
    bottom->addStretch(1);
    cmdExport = addButton(QStringLiteral("cmdExport"), QStringLiteral("&Export"), this);
    cmdExport->setToolTip(QStringLiteral("Export To EXCEL"));
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    // With key preview off, setAutoDefault is what lets Enter press whichever of the two buttons
    // has the focus.
    for (QPushButton* b : {cmdExport, cmdExit}) {
        b->setAutoDefault(true);
        b->setFixedWidth(72);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);
    shell::ConnectGuarded(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // LoadData runs inside the constructor, so an exception from reading the list leaves the
    // constructor and no window is made.
    LoadData();
    // The focus starts on Export, so Enter exports until the user moves it.
    cmdExport->setFocus();
}

void frmPendingPeriods::LoadData() {
    const shell::WaitCursor wait;
    const PendingPeriods p =
        readPendingPeriods(modVaviDizer::gcnnVaviDizer, pendingSourceOf(modVaviDizer::gstrPendingListSource));
    msgDetails->setGrid(pendingGrid(p.rows));
    // When the list was not read, the total stays empty; cmdExport_Click then reads that as 0 and
    // turns the button off.
    lblTotal->setText(p.listRead ? QString::number(p.total) : QString());
    // totalPeriods is optional, and its box stays empty when the result has no value for it.
    lblTotalPeriods->setText(p.totalPeriods ? QString::number(*p.totalPeriods) : QString());
    lblFilledPeriods->setText(QString::number(p.filledPeriods));
    lblNotFilledPeriods->setText(QString::number(p.notFilledPeriods()));
}

void frmPendingPeriods::cmdExport_Click() {
    // Nothing pending: the button goes off until the window closes.
    if (lblTotal->text().toInt() <= 0) {
        // An empty or non-numeric label also gives 0 from toInt(), so an unread list turns the
        // button off as well.
        cmdExport->setEnabled(false);
        return;
    }
    // The failure text is only kept here, so that the message box shows after the wait cursor's
    // block has ended.
    QString failure;
    output::ExportedWorkbook workbook;
    {
        const shell::WaitCursor wait;
        try {
            // The school details are reloaded for each export, and the workbook's heading uses
            // their current values.
            modVaviDizer::LoadSchoolDetails();
            workbook = output::ExportFlexGridToExcel(
                msgDetails->grid(),
                {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity},
                QStringLiteral("Pending Periods"), QString());
        } catch (const std::exception& e) {
            // Only a std::exception is turned into a message; an exception of any other type
            // leaves the handler.
            failure = output::exportFailureText(e, output::ExportReport::SpreadsheetTextAlways);
        }
    }
    // An empty text from exportDoneText means no message is shown at all.
    if (!failure.isEmpty())
        Messages::critical(failure);
    else if (const QString done = output::exportDoneText(workbook); !done.isEmpty())
        Messages::information(done);
}

}   // namespace generation

#include "moc_frmPendingPeriods.cpp"
