/*
 * Lists the teachers free in a chosen day and period, optionally narrowed to one subject, using
 * three combo boxes filled when the screen is built. view() refuses until Day and Period are
 * chosen. Any user choice in a box empties the grid, which also disables Print, so print() runs
 * only after a View of the same choices and reads the same rows again.
 */
#include "reports/screens/frmrptFreePeriodTeacherList.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "output/ListLayouts.h"
#include "reports/rules/ReportLists.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/Guard.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports {

using modVaviDizer::gcnnVaviDizer;
using shell::comboCode;
using shell::comboIsBlank;

frmrptFreePeriodTeacherList::frmrptFreePeriodTeacherList()
    : RegisterScreen({.formName = QStringLiteral("frmrptFreePeriodTeacherList"),
                      .caption = QStringLiteral("Free Period Teacher List"),
                      .helpNumber = 28,
                      .widthTwips = 7800,
                      .heightTwips = 7200,
                      .emptyGrid = [] { return freeTeacherGrid({}); },
                      .nothingFoundText = QStringLiteral("No Record Exists")}) {
    auto* column = new QVBoxLayout(choices());
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QGroupBox(choices());
    auto* grid = new QGridLayout(frame);
    // Puts a label in column 0 and a new combo box in column 1 of the given row; column 1 is
    // stretched below, so the boxes take the spare width.
    const auto list = [frame, grid](const char* name, const char* caption, int row) {
        auto* box = new QComboBox(frame);
        box->setObjectName(QLatin1String(name));
        auto* label = new QLabel(QLatin1String(caption), frame);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    cboDay = list("cboDay", "Day :", 0);
    cboPeriod = list("cboPeriod", "Period :", 1);
    cboSubject = list("cboSubject", "Subject :", 2);
    grid->setColumnStretch(1, 1);
    column->addWidget(frame);

    shell::setComboEntries(cboDay, dayEntries(gcnnVaviDizer));
    shell::setComboEntries(cboPeriod, periodEntries(gcnnVaviDizer));
    FillSubjectCombo();
    cboDay->setFocus();
    // A Print always matches the last View: another choice empties the grid.
    for (QComboBox* box : {cboDay, cboPeriod, cboSubject})
        shell::ConnectGuarded(box, &QComboBox::activated, this, [this] { clearView(); });
}

void frmrptFreePeriodTeacherList::FillSubjectCombo() {
    shell::setComboEntries(cboSubject, allotment::subjectEntries(gcnnVaviDizer));
    shell::clearCombo(cboSubject);
}

shell::WeekGrid frmrptFreePeriodTeacherList::view() {
    // Day is checked before Period. Because refuse throws, when both are blank only Day gets the
    // focus and its message.
    for (auto [box, text] : {std::pair{cboDay, "Select Day"}, {cboPeriod, "Select Period"}})
        if (comboIsBlank(box)) {
            box->setFocus();
            refuse(QLatin1String(text));
        }
    return freeTeacherGrid(freeTeacherRows(gcnnVaviDizer, comboCode(cboDay), comboCode(cboPeriod),
                                           comboIsBlank(cboSubject) ? 0 : comboCode(cboSubject)));
}

Printout frmrptFreePeriodTeacherList::print() {
    // With day text Mon, period 3 and subject Maths, the sub-heading reads "Day : Mon    Period :
    // 3  Subject : Maths". The trailing space here and the leading space of the subject part make
    // two spaces; with no subject, the heading ends in one space.
    QString subHeading = QStringLiteral("Day : ") + cboDay->currentText().trimmed() +
                         QStringLiteral("    Period : ") + cboPeriod->currentText().trimmed() +
                         QStringLiteral(" ");
    int subject = 0;
    if (!comboIsBlank(cboSubject)) {
        subject = comboCode(cboSubject);
        subHeading += QStringLiteral(" Subject : ") + cboSubject->currentText().trimmed();
    }
    return {output::drFreePeriodTeacherList(
                freeTeacherRows(gcnnVaviDizer, comboCode(cboDay), comboCode(cboPeriod), subject)),
            QStringLiteral("Free Period Teacher List"), subHeading};
}

QWidget* frmrptFreePeriodTeacherList::cancel() {
    modVaviDizer::ClearControls(this);
    // Refilling the subject box after the other controls are reset leaves Subject blank, and
    // returning cboDay puts the focus on Day.
    FillSubjectCombo();
    return cboDay;
}

}   // namespace reports

#include "moc_frmrptFreePeriodTeacherList.cpp"
