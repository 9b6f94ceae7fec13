/*
 * Shows the single stored setting, whether every screen asks before closing, as one check box on a
 * one-tab screen with Save, Cancel and Exit. DisplayOptions reads the stored value into the box
 * when the screen is built and again on Cancel, and then disables Save. Any toggle of the box
 * enables Save again, even a toggle back to the stored value. Save checks the "S" right, stores
 * the value, and only then updates the in-force global.
 */
#include "shell/screens/frmOptions.h"

#include "shell/rules/OptionsRules.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

frmOptions::frmOptions() : ChildScreen(QStringLiteral("frmOptions"), QStringLiteral("Options"), 44) {
    setFixedSize(twips(6510), twips(3570));
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* general = new QWidget(tabs);
    tabs->addTab(general, QStringLiteral("General"));
    auto* frame = new QGroupBox(QStringLiteral("Screen Settings"), general);
    frame->setObjectName(QStringLiteral("Frame1"));
    chkPrompt = new QCheckBox(QStringLiteral("Display Message To Confirm Exit (In All Screens)"), frame);
    chkPrompt->setObjectName(QStringLiteral("chkPrompt"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(chkPrompt);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(frame);
    generalLayout->addStretch();

    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    auto* cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    auto* cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {cmdSave, cmdCancel, cmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // This fires on every change of the box, including the change made by DisplayOptions's own
    // setChecked. That is why DisplayOptions disables Save after setting the box.
    connect(chkPrompt, &QCheckBox::toggled, this, [this] { cmdSave->setEnabled(true); });
    connect(cmdSave, &QPushButton::clicked, this, &frmOptions::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    // This runs after the connections are made, so a stored "on" value first enables Save through
    // toggled, and then DisplayOptions disables it again.
    DisplayOptions();
}

void frmOptions::DisplayOptions() {
    try {
        chkPrompt->setChecked(StoredConfirmExit(modVaviDizer::gcnnVaviDizer));
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
    }
    // This also runs when the read fails. Save then stays disabled and the box keeps its previous
    // state.
    cmdSave->setEnabled(false);
}

void frmOptions::cmdSave_Click() {
    // The box is read before the privilege check, so the value stored is the one shown when Save
    // was pressed.
    const bool on = chkPrompt->isChecked();
    try {
        if (!modVaviDizer::CheckPrivilege(QStringLiteral("frmOptions"), QStringLiteral("S"))) {
            Messages::information(QStringLiteral("You Have No Privilege To Save Settings"));
            return;
        }
        SaveConfirmExitOption(modVaviDizer::gcnnVaviDizer, on);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return;
    }
    // Only reached after the store succeeds. A missing right or a database error leaves the stored
    // value, the global and the enabled Save as they were, so the user can retry.
    modVaviDizer::gblnConfirmExit = on;
    Messages::information(QStringLiteral("Settings Saved"));
    cmdSave->setEnabled(false);
}

// Cancel re-reads the database rather than restoring a remembered value. It therefore shows what
// is stored now, and a failed read shows the error.
void frmOptions::cmdCancel_Click() { DisplayOptions(); }

}   // namespace shell

#include "moc_frmOptions.cpp"
