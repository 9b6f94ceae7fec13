/*
 * Builds the Teacherwise Working Hours screen: an All/Specific choice, a teacher combo inside a
 * frame that is enabled only for Specific, and a note on the H.MM format. View and Print both read
 * their rows through workingHourRows with chosenTeacher(), which gives 0 unless Specific is ticked
 * and a teacher is picked. The option handlers and the combo's activation clear the shown grid, so
 * an old result is not left beside a new choice. Cancel returns the screen to All with the teacher
 * list read afresh.
 */
#include "reports/screens/frmrptTeacherwiseWorkingHours.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "output/ListLayouts.h"
#include "reports/rules/ReportLists.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/Guard.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

using modVaviDizer::gcnnVaviDizer;

frmrptTeacherwiseWorkingHours::frmrptTeacherwiseWorkingHours()
    : RegisterScreen({.formName = QStringLiteral("frmrptTeacherwiseWorkingHours"),
                      .caption = QStringLiteral("Teacherwise Working Hours"),
                      .helpNumber = 27,
                      .widthTwips = 8400,
                      .heightTwips = 7200,
                      .emptyGrid = [] { return workingHourGrid({}); },
                      .printWithoutLines = true,
                      .viewFocusesPrint = false}) {
    auto* column = new QVBoxLayout(choices());
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox(choices());
    auto* optionLayout = new QVBoxLayout(options);
    optAll = addOption(optionLayout, QStringLiteral("optAll"), QStringLiteral("All Teachers"));
    optSpecific = addOption(optionLayout, QStringLiteral("optSpecific"), QStringLiteral("Specific Teacher"));
    row->addWidget(options);

    fraTeacher = new QGroupBox(QStringLiteral("Teacher Name"), choices());
    fraTeacher->setObjectName(QStringLiteral("fraTeacher"));
    auto* teacherLayout = new QVBoxLayout(fraTeacher);
    cboTeacher = new QComboBox(fraTeacher);
    cboTeacher->setObjectName(QStringLiteral("cboTeacher"));
    teacherLayout->addWidget(cboTeacher);
    row->addWidget(fraTeacher, 1);
    column->addLayout(row);

    auto* note = new QLabel(QStringLiteral("eg. Hours / Week = 1.3  refers to 1 Hour 30 Minutes"), choices());
    note->setObjectName(QStringLiteral("lblNote"));
    note->setFrameShape(QFrame::Box);
    note->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #0000c0; background: #ffffe1; }"));
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);

    setTabOrder(optAll, optSpecific);
    setTabOrder(optSpecific, cboTeacher);

    // The combo is filled before optAll is checked, so optAll_Click finds its entries in place
    // when it clears the box.
    FillTeacherCombo();
    optAll->setChecked(true);
    // Called by hand because the toggled connections are made only further down, so checking
    // optAll on the line above runs no handler.
    optAll_Click();
    optAll->setFocus();

    // toggled fires both for the button that gains the check and for the one that loses it; the
    // test on `on` keeps each handler to the button just chosen.
    shell::ConnectGuarded(optAll, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optAll_Click();
    });
    shell::ConnectGuarded(optSpecific, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optSpecific_Click();
    });
    shell::ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] { clearView(); });
}

void frmrptTeacherwiseWorkingHours::FillTeacherCombo() {
    // A blank entry is put ahead of the teachers, and clearCombo then resets the box, as
    // optAll_Click does again.
    shell::setComboEntries(cboTeacher, masters::withBlankEntry(masters::teacherComboEntries(gcnnVaviDizer)));
    shell::clearCombo(cboTeacher);
}

void frmrptTeacherwiseWorkingHours::optAll_Click() {
    fraTeacher->setEnabled(false);
    shell::clearCombo(cboTeacher);
    clearView();
}

void frmrptTeacherwiseWorkingHours::optSpecific_Click() {
    clearView();
    fraTeacher->setEnabled(true);
}

int frmrptTeacherwiseWorkingHours::chosenTeacher() const {
    // Specific with a blank combo gives 0, the same code as All.
    return optSpecific->isChecked() && !shell::comboIsBlank(cboTeacher) ? shell::comboCode(cboTeacher) : 0;
}

shell::WeekGrid frmrptTeacherwiseWorkingHours::view() {
    // Focus goes to the combo first, so the user lands on the box that still needs filling.
    if (optSpecific->isChecked() && shell::comboIsBlank(cboTeacher)) {
        cboTeacher->setFocus();
        refuse(QStringLiteral("Select Teacher Name"));
    }
    return workingHourGrid(workingHourRows(gcnnVaviDizer, chosenTeacher()));
}

Printout frmrptTeacherwiseWorkingHours::print() {
    const int teacher = chosenTeacher();
    const QString name = cboTeacher->currentText().trimmed();
    // There is no refusal here, so Specific with a blank combo gives teacher 0 and prints every
    // teacher under "Teacher Name : All".
    return {output::drTeacherwiseWorkingHours(workingHourRows(gcnnVaviDizer, teacher)),
            QStringLiteral("Teacherwise Working Hours"),
            teacher > 0 ? QStringLiteral(" Teacher Name :") + name : QStringLiteral("Teacher Name : All")};
}

QWidget* frmrptTeacherwiseWorkingHours::cancel() {
    modVaviDizer::ClearControls(this);
    // If optAll is already checked, setChecked(true) would emit no toggled signal, so the handler
    // is called directly; otherwise the signal runs it.
    if (optAll->isChecked())
        optAll_Click();
    else
        optAll->setChecked(true);
    // The combo is refilled after the reset so that teachers added since the screen opened appear
    // in it.
    FillTeacherCombo();
    return optAll;
}

}   // namespace reports

#include "moc_frmrptTeacherwiseWorkingHours.cpp"
