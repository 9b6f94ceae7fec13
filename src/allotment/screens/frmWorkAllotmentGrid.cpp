// The allotment grid of the work allotment screen: its cells, the four editors laid over them, the cell
// gate that decides which editor a click opens, and the keys and focus moves that drive the editors.

#include "allotment/screens/frmWorkAllotmentEntry.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "allotment/rules/WorkAllotmentRules.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <utility>

namespace allotment {

using masters::clearCombo;
using masters::comboCode;
using masters::comboIsBlank;
using masters::setComboEntries;
using masters::setComboText;
using modVaviDizer::gcnnVaviDizer;
using shell::Guarded;

namespace {

const QString kSelectTeacher = QStringLiteral("Select Teacher");
const QString kPlacedNoEdit =
    QStringLiteral("VaviDizer Entry Exists For This Row\rSo You Cannot Edit This Row");
const QString kPlacedNoReduce = QStringLiteral(
    "Vavidizer Entry Exists For More Periods Than The Entered 'Periods'\r\nSo You Cannot Reduce 'Periods'");
const QString kClassTeacherNoEdit =
    QStringLiteral("You Cannot Edit This Row Because 'Class Teacher Entry' Exists For This Row");

}   // namespace

// The number at the start of a text ("12 " is 12, "" and "x" are 0).
int frmWorkAllotmentEntry::leadingNumber(const QString& text) {
    // At most 9 digits are read, so toInt cannot overflow an int. For example, " 12 x" gives 12,
    // while "", "x5" and "-3" give 0.
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}

QString frmWorkAllotmentEntry::groupText(int group) { return group > 0 ? QString::number(group) : QString(); }

// A list laid over a new cell starts its type-to-choose afresh: letters typed for the row before must not
// run on into this row's search.
void frmWorkAllotmentEntry::forgetTypedSearch(QComboBox* list) { list->view()->keyboardSearch(QString()); }

// ---- the grid

QString frmWorkAllotmentEntry::cell(int row, int col) const {
    // A cell that was never set has no item and reads as empty.
    const QTableWidgetItem* item = msgDetails->item(row, col);
    return item ? item->text() : QString();
}

void frmWorkAllotmentEntry::setCell(int row, int col, const QString& text) {
    QTableWidgetItem* item = msgDetails->item(row, col);
    if (!item) {
        // Items are created on first write. The subject column is left-aligned and every other
        // column is centred.
        item = new QTableWidgetItem;
        item->setTextAlignment(col == colSubjectName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        msgDetails->setItem(row, col, item);
    }
    item->setText(text);
}

int frmWorkAllotmentEntry::number(int row, int col) const { return leadingNumber(cell(row, col)); }

AllotmentCodes frmWorkAllotmentEntry::codesAt(int row) const {
    // Each code comes from its hidden column, and an empty code cell gives 0.
    return {number(row, colClassCode), number(row, colDivisionCode), number(row, colSubjectCode)};
}

std::vector<AllotmentLine> frmWorkAllotmentEntry::lines() const {
    std::vector<AllotmentLine> list;
    // Every row is passed on, including the trailing empty one, so the rules receive that row too.
    for (int r = 0; r < msgDetails->rowCount(); ++r) {
        AllotmentLine l;
        l.codes = codesAt(r);
        l.className = cell(r, colClassName);
        l.divisionName = cell(r, colDivisionName);
        l.subjectName = cell(r, colSubjectName);
        l.periods = number(r, colPeriods);
        l.ccSystem = cell(r, colCCSystem);
        l.ctSystem = cell(r, colCTSystem);
        list.push_back(l);
    }
    return list;
}

// Returns -1 only when the grid has no rows, which cutGrid and cmdDeleteRow_Click avoid.
int frmWorkAllotmentEntry::lastRow() const { return msgDetails->rowCount() - 1; }

void frmWorkAllotmentEntry::cutGrid() {
    // Going to 0 rows and back to 1 drops every item, instead of blanking cells one by one.
    msgDetails->setRowCount(0);
    msgDetails->setRowCount(1);
}

void frmWorkAllotmentEntry::appendRow() { msgDetails->setRowCount(msgDetails->rowCount() + 1); }

// Keeps each Sl.No. equal to row + 1, which cmdDeleteRow_Click relies on to find a row by its
// number.
void frmWorkAllotmentEntry::renumber() {
    for (int r = 0; r < msgDetails->rowCount(); ++r)
        setCell(r, colSlNo, QString::number(r + 1));
}

void frmWorkAllotmentEntry::removeRow(int row) {
    msgDetails->removeRow(row);
    // After a removal, an open editor would sit over a different row than the one it was opened
    // for.
    HideCellEditors();
    renumber();
}

// ---- the editors

void frmWorkAllotmentEntry::HideCellEditors() {
    // Hiding the focused editor moves the focus. m_quiet stops eventFilter from validating that
    // move. The previous value is restored so that callers that set it keep it set.
    const bool quiet = m_quiet;
    m_quiet = true;
    for (QWidget* editor : {static_cast<QWidget*>(cboClass), static_cast<QWidget*>(cboDivision),
                            static_cast<QWidget*>(cboSubject), static_cast<QWidget*>(txtPeriods)})
        editor->hide();
    m_quiet = quiet;
}

void frmWorkAllotmentEntry::MoveEditorToCell(QWidget* editor, int row, int col) {
    const bool quiet = m_quiet;
    m_quiet = true;
    // Only one editor is visible at a time.
    HideCellEditors();
    shell::LayBoxOverCell(editor, msgDetails, row, col);
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const QString text = cell(row, col).trimmed();
        // An empty cell selects the blank entry " ".
        setComboText(list, text.isEmpty() ? QStringLiteral(" ") : text);
        // A name another screen changed meanwhile is not listed: the list offers the blank entry.
        if (list->currentIndex() < 0)
            clearCombo(list);
        forgetTypedSearch(list);
    } else if (editor == txtPeriods) {
        // setText fires txtPeriods_Change, which writes the same number back to the cell and
        // recounts.
        txtPeriods->setText(cell(row, col).trimmed());
    }
    editor->show();
    editor->raise();
    // The focus moves while m_quiet is set, so the editor or control it leaves runs no lost-focus
    // or validate handling.
    editor->setFocus();
    m_quiet = quiet;
}

void frmWorkAllotmentEntry::CalculateAllottedPeriods() {
    const qint64 sum = allottedPeriods(lines());
    lblAllotedPeriods->setText(QString::number(sum));
    // The over-load warning is shown only while the periods box is open. Loads and row removals
    // just update the label. With 30 working periods and a sum of 32, the box is emptied and the
    // sum recounted without that row.
    if (sum > leadingNumber(lblNoOfPeriods->text()) && txtPeriods->isVisible()) {
        Messages::information(kOverLoadText);
        txtPeriods->clear();   // its change handling empties the cell and counts again
        txtPeriods->setFocus();
    }
}

// Working periods are read again from the teacher master before comparing. For example, 30 working
// and 32 allotted returns true.
bool frmWorkAllotmentEntry::CalculateTotalPeriodsInTeacherMaster() {
    Guarded([this] {
        if (const auto info = readTeacher(gcnnVaviDizer, teacherCode()))
            lblNoOfPeriods->setText(QString::number(info->noOfPeriods));
    });
    const qint64 sum = allottedPeriods(lines());
    lblAllotedPeriods->setText(QString::number(sum));
    return leadingNumber(lblNoOfPeriods->text()) < sum;
}

void frmWorkAllotmentEntry::cboClass_Click() {
    if (comboIsBlank(cboClass))
        return;
    const int row = shell::BoxRow(cboClass);
    // Without a teacher, the labels and grid are reset and the focus is sent back to the teacher
    // list.
    if (teacherCode() <= 0) {
        forgetTeacher();
        Messages::information(kSelectTeacher);
        cboTeacher->setFocus();
        return;
    }
    const QString before = cell(row, colClassName).trimmed();
    // A class that changes on a filled row clears the division, which belonged to the old class. A
    // first choice on an empty row clears nothing.
    if (!before.isEmpty() && before != cboClass->currentText().trimmed()) {
        setCell(row, colDivisionName, QString());
        setCell(row, colDivisionCode, QString());
    }
    setCell(row, colClassName, cboClass->currentText());
    setCell(row, colClassCode, QString::number(comboCode(cboClass)));
    // The division list is refilled only for a real class code.
    if (comboCode(cboClass) > 0)
        FillDivisionCombo();
}

void frmWorkAllotmentEntry::cboClass_KeyPress() {
    if (comboIsBlank(cboClass))
        return;
    if (teacherCode() <= 0) {
        Messages::information(kSelectTeacher);
        clearCombo(cboClass);
        cboTeacher->setFocus();
        return;
    }
    const int row = shell::BoxRow(cboClass);
    cboClass_Click();
    MoveEditorToCell(cboDivision, row, colDivisionName);
    // The class choice is reset after moving on, so the next time the list opens it starts from
    // its blank entry.
    clearCombo(cboClass);
}

void frmWorkAllotmentEntry::cboClass_KeyDown() {
    // Delete removes the class list's row, but never the trailing empty row.
    const int row = shell::BoxRow(cboClass);
    if (row < 0 || row == lastRow())
        return;
    int placed = 0;
    // A failed read cancels the delete.
    if (!Guarded([&] { placed = placedPeriods(gcnnVaviDizer, teacherCode(), codesAt(row)); }))
        return;
    if (placed > 0) {
        Messages::information(QStringLiteral("VaviDizer Entry Exists For This Class-Division-Subject\rSo You "
                                             "Cannot Delete This WorkAllotment Entry"));
        return;
    }
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Delete Sl.No. ") + cell(row, colSlNo) +
                            QStringLiteral(" ?")))
        return;
    removeRow(row);
    CalculateAllottedPeriods();
}

void frmWorkAllotmentEntry::writeChoice(QComboBox* list, int nameCol, int codeCol) {
    // The blank entry writes nothing, so the cell keeps its earlier value.
    if (comboIsBlank(list))
        return;
    const int row = shell::BoxRow(list);
    setCell(row, nameCol, list->currentText());
    setCell(row, codeCol, QString::number(comboCode(list)));
}

// A failing read is shown and counts as a duplicate, so that the editor stays where it is.
bool frmWorkAllotmentEntry::duplicateAt(int row) {
    // duplicate starts true, so a read that fails keeps the editor in place.
    bool duplicate = true;
    Guarded([&] { duplicate = isDuplicateAllotment(gcnnVaviDizer, teacherCode(), lines(), row); });
    return duplicate;
}

void frmWorkAllotmentEntry::cboDivision_Click() {
    writeChoice(cboDivision, colDivisionName, colDivisionCode);
}

void frmWorkAllotmentEntry::refuseDuplicateDivision(int row) {
    Messages::information(kDuplicateText);
    setCell(row, colDivisionName, QString());
    setCell(row, colDivisionCode, QStringLiteral("0"));
    clearCombo(cboDivision);
    MoveEditorToCell(cboDivision, row, colDivisionName);
}

void frmWorkAllotmentEntry::cboDivision_KeyPress() {
    if (comboIsBlank(cboDivision))
        return;
    const int row = shell::BoxRow(cboDivision);
    // The choice is written before the check, because duplicateAt reads the row from the grid.
    cboDivision_Click();
    if (duplicateAt(row))
        refuseDuplicateDivision(row);
    else
        MoveEditorToCell(cboSubject, row, colSubjectName);
}

// Looks at the subject list, not its own: a division is a duplicate only once the row has its subject.
bool frmWorkAllotmentEntry::cboDivision_Validate() {
    const int row = shell::BoxRow(cboDivision);
    // A blank subject means the row cannot be a duplicate yet, so the focus may leave.
    if (comboIsBlank(cboSubject) || !duplicateAt(row))
        return true;
    refuseDuplicateDivision(row);
    return false;
}

void frmWorkAllotmentEntry::cboSubject_Click() { writeChoice(cboSubject, colSubjectName, colSubjectCode); }

void frmWorkAllotmentEntry::refuseDuplicateSubject(int row) {
    Messages::information(kDuplicateText);
    setCell(row, colSubjectName, QString());
    // The periods are cleared with the subject, and the recount drops them from the allotted sum.
    setCell(row, colPeriods, QString());
    setCell(row, colSubjectCode, QStringLiteral("0"));
    CalculateAllottedPeriods();
    clearCombo(cboSubject);
    MoveEditorToCell(cboSubject, row, colSubjectName);
}

void frmWorkAllotmentEntry::cboSubject_KeyPress() {
    if (comboIsBlank(cboSubject))
        return;
    const int row = shell::BoxRow(cboSubject);
    cboSubject_Click();
    if (duplicateAt(row)) {
        refuseDuplicateSubject(row);
        return;
    }
    MoveEditorToCell(txtPeriods, row, colPeriods);
    // The subject choice is reset after moving on, as the class choice is in cboClass_KeyPress.
    clearCombo(cboSubject);
}

bool frmWorkAllotmentEntry::cboSubject_Validate() {
    const int row = shell::BoxRow(cboSubject);
    if (comboIsBlank(cboSubject) || !duplicateAt(row))
        return true;
    refuseDuplicateSubject(row);
    return false;
}

void frmWorkAllotmentEntry::txtPeriods_Change() {
    const int row = shell::BoxRow(txtPeriods);
    // BoxRow is negative when the box lies over no row, for example while it is being cleared
    // before it is laid out.
    if (row < 0)
        return;
    const int value = leadingNumber(txtPeriods->text());
    // A value of 0, or text without a number, leaves the cell empty.
    setCell(row, colPeriods, value > 0 ? QString::number(value) : QString());
    CalculateAllottedPeriods();
}

// The row has placed periods and the box holds fewer: refused, the box emptied.
bool frmWorkAllotmentEntry::refusePeriodsBelowPlaced(int row) {
    // PlacedPeriodsCount is reset first. If the read fails, the method returns true and the focus
    // stays in the box.
    PlacedPeriodsCount = 0;
    if (!Guarded([&] { PlacedPeriodsCount = placedPeriods(gcnnVaviDizer, teacherCode(), codesAt(row)); }))
        return true;
    if (PlacedPeriodsCount <= 0 || !periodsBelowPlaced(leadingNumber(txtPeriods->text()), PlacedPeriodsCount))
        return false;
    Messages::information(kPlacedNoReduce);
    txtPeriods->clear();
    return true;
}

// Enter on periods writes the cell and then moves to the next row. The last row gets a new
// numbered row below it.
void frmWorkAllotmentEntry::txtPeriods_KeyPress() {
    const int value = leadingNumber(txtPeriods->text());
    const int row = shell::BoxRow(txtPeriods);
    if (value <= 0 || row < 0)
        return;
    if (refusePeriodsBelowPlaced(row)) {
        txtPeriods->setFocus();
        return;
    }
    setCell(row, colPeriods, QString::number(value));
    if (row == lastRow()) {
        appendRow();
        setCell(lastRow(), colSlNo, QString::number(lastRow() + 1));
    }
    const int next = row + 1;
    const AllotmentCodes codes = codesAt(next);
    Guarded([&] {
        const int teacher = teacherCode();
        // A next row that is grouped, a class-teacher row or a row with placed periods gets no
        // editor, so the focus stays in the periods box.
        if (rowCombinedEntry(gcnnVaviDizer, teacher, codes).found ||
            rowHasClassTeacherEntry(gcnnVaviDizer, teacher, codes))
            return;
        if (placedPeriods(gcnnVaviDizer, teacher, codes) <= 0)
            MoveEditorToCell(cboClass, next, colClassName);
    });
    // The placed count belongs to one row only, so it is reset here.
    PlacedPeriodsCount = 0;
}

bool frmWorkAllotmentEntry::txtPeriods_Validate() {
    const int row = shell::BoxRow(txtPeriods);
    // An empty or zero value is accepted and leaves the cell empty.
    if (leadingNumber(txtPeriods->text()) <= 0) {
        txtPeriods->clear();
        setCell(row, colPeriods, QString());
        return true;
    }
    if (refusePeriodsBelowPlaced(row))
        return false;
    if (PlacedPeriodsCount > 0) {
        setCell(row, colPeriods, txtPeriods->text().trimmed());
        CalculateAllottedPeriods();
    }
    return true;
}

// Esc put the grid back as it was before the editor opened: the sum of its periods follows.
void frmWorkAllotmentEntry::cellEditCancelled() { CalculateAllottedPeriods(); }

// ---- the cell gate

void frmWorkAllotmentEntry::msgDetails_Click(int row, int col) {
    // Any open editor is hidden before the gate decides on the clicked cell.
    HideCellEditors();
    const int teacher = teacherCode();
    if (teacher <= 0) {
        Messages::information(kSelectTeacher);
        forgetTeacher();
        cboTeacher->setFocus();
        return;
    }
    const AllotmentCodes codes = codesAt(row);
    CombinedEntry combined;
    bool classTeacher = false;
    int placed = 0;
    if (!Guarded([&] {
            combined = rowCombinedEntry(gcnnVaviDizer, teacher, codes);
            // The class-teacher check and the placed-periods check run only when the row has all
            // three codes. Each runs only when the check before it found nothing.
            if (!combined.found && codes.complete()) {
                classTeacher = rowHasClassTeacherEntry(gcnnVaviDizer, teacher, codes);
                if (!classTeacher)
                    placed = placedPeriods(gcnnVaviDizer, teacher, codes);
            }
        }))
        return;
    if (combined.found)
        m_combined = combined;
    // The group columns are refreshed on every click, and emptied when the row is not grouped.
    setCell(row, colCPGroupNo, groupText(combined.cpGroupNo));
    setCell(row, colCCGroupNo, groupText(combined.ccGroupNo));
    setCell(row, colCTGroupNo, groupText(combined.ctGroupNo));
    if (combined.found) {
        Messages::information(QStringLiteral("You Cannot Edit This Row Because ") + combined.name +
                              QStringLiteral(" Exists"));
        return;
    }
    QWidget* editor = nullptr;
    if (codes.complete()) {
        setCell(row, colClassTeacher, classTeacher ? QStringLiteral("Yes") : QString());
        if (classTeacher) {
            Messages::information(kClassTeacherNoEdit);
            return;
        }
        PlacedPeriodsCount = placed;
        // A row with placed periods opens only the periods box. The click must be on Periods, and
        // the row must have a division and a subject.
        if (placed > 0) {
            if (col != colPeriods || cell(row, colDivisionName).isEmpty() ||
                cell(row, colSubjectName).isEmpty()) {
                Messages::information(kPlacedNoEdit);
                return;
            }
            editor = txtPeriods;
        }
    }
    if (!editor) {
        // New is enabled only in Idle and Edit only in View. In those modes a click opens no
        // editor.
        if (cmdNew->isEnabled() || cmdEdit->isEnabled())
            return;
        // Cells are filled left to right. A row with a class but no division opens nothing on a
        // Subject or Periods click.
        const bool hasClass = !cell(row, colClassName).isEmpty();
        const bool hasDivision = hasClass && !cell(row, colDivisionName).isEmpty();
        const bool hasSubject = hasDivision && !cell(row, colSubjectName).isEmpty();
        if (col == colClassName) {
            editor = cboClass;
        } else if (col == colDivisionName && hasClass) {
            // The division list is read for this row's stored class code, not for cboClass's
            // current choice.
            Guarded([&] {
                setComboEntries(cboDivision, masters::withBlankEntry(masters::divisionComboEntries(
                                                 gcnnVaviDizer, number(row, colClassCode))));
            });
            editor = cboDivision;
        } else if (col == colSubjectName && hasDivision) {
            editor = cboSubject;
        } else if (col == colPeriods && hasSubject) {
            editor = txtPeriods;
        } else {
            return;
        }
    }
    MoveEditorToCell(editor, row, col);
}

// ---- keys and focus

bool frmWorkAllotmentEntry::previewKey(QWidget* target, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        void (frmWorkAllotmentEntry::*handler)() =
            target == cboTeacher    ? &frmWorkAllotmentEntry::cboTeacher_LostFocus
            : target == cboClass    ? &frmWorkAllotmentEntry::cboClass_KeyPress
            : target == cboDivision ? &frmWorkAllotmentEntry::cboDivision_KeyPress
            : target == cboSubject  ? &frmWorkAllotmentEntry::cboSubject_KeyPress
            : target == txtPeriods  ? &frmWorkAllotmentEntry::txtPeriods_KeyPress
                                    : nullptr;
        if (!handler)
            return ChildScreen::previewKey(target, event);
        // The handler runs inside Guarded, and the key is consumed whatever the outcome.
        Guarded([&] { (this->*handler)(); });
        return true;
    }
    // Delete is handled only on the class list. On other controls it goes to the base class.
    if (key == Qt::Key_Delete && target == cboClass) {
        Guarded([this] { cboClass_KeyDown(); });
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

bool frmWorkAllotmentEntry::eventFilter(QObject* watched, QEvent* event) {
    // The lost-focus and validate handling of the control left (none on the way to Cancel or Exit).
    if (!m_quiet && shell::LeftByUser(watched, event)) {
        // The handlers move the focus themselves, and m_quiet keeps those moves from re-entering
        // this filter.
        m_quiet = true;
        bool keep = false;
        Guarded([&] { keep = leaving(watched); });
        // A validate that keeps the focus stops the click that took it away (shell/screens/Refusals.h).
        if (keep)
            static_cast<QWidget*>(watched)->setFocus();
        m_quiet = false;
    }
    return ChildScreen::eventFilter(watched, event);
}

// The lost-focus and validate handling of the control the focus leaves; true keeps the focus there.
bool frmWorkAllotmentEntry::leaving(QObject* watched) {
    if (watched == cboTeacher) {
        cboTeacher_LostFocus();
    } else if (watched == cboDivision && cboDivision->isVisible()) {
        return !cboDivision_Validate();
    } else if (watched == cboSubject && cboSubject->isVisible()) {
        return !cboSubject_Validate();
    } else if (watched == txtPeriods && txtPeriods->isVisible()) {
        return !txtPeriods_Validate();
    } else if (watched == cmdAddTeacherName && !IsTeacherLoaded) {
        FillTeacherCombo();
        forgetTeacher();
    } else if (watched == cmdAddClassName) {
        // The editors are hidden before the class or subject list is refilled and reset.
        HideCellEditors();
        FillClassCombo();
    } else if (watched == cmdAddSubjectName) {
        HideCellEditors();
        FillSubjectCombo();
    }
    return false;
}

}   // namespace allotment
