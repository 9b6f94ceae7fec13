// The cell editors of the classes and divisions screen: laying them over the cells, what typing and Enter
// do in each, and what leaving them checks.

#include "structure/screens/frmClassSectionEntry.h"

#include "shell/rules/KeyFilter.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace structure {

void frmClassSectionEntry::MoveControls(QTableWidget* gridname, QLineEdit* ctrl, int lngRowno, int lngColno) {
    HideControls();
    m_moving = true;
    if (gridname == msgClassDetails)
        m_classRow = lngRowno;
    shell::LayBoxOverCell(ctrl, gridname, lngRowno, lngColno);
    ctrl->setText(cell(gridname, lngRowno, lngColno));   // runs the editor's change handling for the row
    m_msgTempAtEdit = m_msgTemp;
    ctrl->show();
    ctrl->raise();
    ctrl->setFocus();
    m_moving = false;
}

// Esc put the grids back as they were when the editor was laid; the divisions kept for Save (a new count
// rebuilt them) go back with them.
void frmClassSectionEntry::cellEditCancelled() { m_msgTemp = m_msgTempAtEdit; }

void frmClassSectionEntry::HideControls() {
    const bool moving = m_moving;
    m_moving = true;
    for (QLineEdit* e : {txtClassName, txtNoOfDivisions, txtClassOrder, txtDivisionName})
        e->hide();
    m_moving = moving;
}

void frmClassSectionEntry::txtClassName_Change(const QString& text) {
    if (m_clearing || blank(text))
        return;   // emptying the box keeps the last name in the cell
    setCell(msgClassDetails, shell::BoxRow(txtClassName), ColName, text.trimmed());
}

void frmClassSectionEntry::txtNoOfDivisions_Change(const QString& text) {
    const int r = shell::BoxRow(txtNoOfDivisions);
    if (m_clearing || r < 0)
        return;
    setCell(msgClassDetails, r, ColDivisions, text);
    const int n = value(text);
    if (n == 0) {
        LoadDivisions();
        setCell(msgClassDetails, r, ColOldNoOfDivisions, QStringLiteral("0"));
    }
    // Every change of the count gives the class new divisions with default names.
    if (n != value(cell(msgClassDetails, r, ColOldNoOfDivisions))) {
        LoadDivisions();
        setCell(msgClassDetails, r, ColOldNoOfDivisions, QString::number(n));
    } else {
        LoadOldDetails();
    }
}

void frmClassSectionEntry::txtClassOrder_Change(const QString& text) {
    if (!m_clearing)
        setCell(msgClassDetails, shell::BoxRow(txtClassOrder), ColOrder, text);
}

void frmClassSectionEntry::txtDivisionName_Change(const QString& text) {
    if (m_clearing || divisionNameDuplicate())
        return;
    const int d = shell::BoxRow(txtDivisionName);
    if (d < 0 || d >= msgDivisionDetails->rowCount())
        return;
    const QString name = text.trimmed();
    setCell(msgDivisionDetails, d, DivColName, name);
    const int c = value(cell(msgDivisionDetails, d, DivColClassCode));
    for (DivisionRow& row : m_msgTemp)
        if (row.classCode == c && row.code == d + 1)
            row.name = name;
}

bool frmClassSectionEntry::classNameDuplicate() {
    const int r = shell::BoxRow(txtClassName);
    const QString name = txtClassName->text().trimmed();
    bool found = false;
    for (int i = 0; i < msgClassDetails->rowCount(); ++i) {
        if (i == r || cell(msgClassDetails, i, ColName).trimmed() != name)
            continue;
        Messages::information(QStringLiteral("Class Name Already Exists"));
        setCell(msgClassDetails, r, ColName, name);
        txtClassName->selectAll();
        shell::KeepKeyboard(txtClassName);
        IsDuplicateClassName = true;
        found = true;
    }
    return found;
}

bool frmClassSectionEntry::divisionNameDuplicate() {
    const int d = shell::BoxRow(txtDivisionName);
    const QString name = txtDivisionName->text().trimmed();
    for (int i = 0; i < msgDivisionDetails->rowCount(); ++i) {
        if (i == d || cell(msgDivisionDetails, i, DivColName).trimmed() != name)
            continue;
        Messages::information(QStringLiteral("Division Name Already Exists"));
        txtDivisionName->selectAll();
        shell::KeepKeyboard(txtDivisionName);
        return true;
    }
    return false;
}

void frmClassSectionEntry::ShiftClassOrder() {
    const int r = classRow();
    const int v = value(cell(msgClassDetails, r, ColOrder));
    if (r < 0 || v == 0)
        return;
    int k = v;
    for (int i = 0; i < msgClassDetails->rowCount(); ++i) {
        const QString order = cell(msgClassDetails, i, ColOrder);
        if (i != r && !blank(order) && value(order) >= v)
            setCell(msgClassDetails, i, ColOrder, QString::number(++k));
    }
}

// What leaving an editor does; false keeps the focus in it.
bool frmClassSectionEntry::leaveEditor(QLineEdit* editor) {
    if (editor == txtClassName)
        return !classNameDuplicate();
    if (editor == txtNoOfDivisions) {
        const int r = shell::BoxRow(txtNoOfDivisions);
        setCell(msgClassDetails, r, ColOldNoOfDivisions,
                QString::number(value(cell(msgClassDetails, r, ColDivisions))));
        LoadOldDetails();
    } else if (editor == txtClassOrder) {
        ShiftClassOrder();
    } else if (editor == txtDivisionName) {
        return !divisionNameDuplicate();
    }
    return true;
}

// The keys of the editors and the Delete Row box; true swallows the key.
bool frmClassSectionEntry::editorKey(QLineEdit* editor, QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty())
        return false;   // keys that type nothing (arrows, Home, Delete) edit the box as usual
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int ascii = enter ? 13 : text.at(0).unicode();
    const int r = shell::BoxRow(editor);

    if (editor == txtDeleteSlNo) {
        if (cmdNew->isEnabled() || cmdEdit->isEnabled())
            return true;
        if (enter) {
            if (cmdDeleteRow->isEnabled())
                shell::FocusNextControl(this, txtDeleteSlNo);
            return true;
        }
        return modVaviDizer::OnlyNumbers(ascii) == 0;
    }
    if (editor == txtClassName) {
        if (!enter)
            return false;
        if (!blank(txtClassName->text())) {
            IsDuplicateClassName = false;
            if (!classNameDuplicate())
                MoveControls(msgClassDetails, txtNoOfDivisions, r, ColDivisions);
        }
        return true;
    }
    if (editor == txtDivisionName) {
        if (!enter)
            return false;
        // A name refused as it was typed is refused again, once, rather than left behind.
        if (divisionNameDuplicate())
            return true;
        const int next = std::min(shell::BoxRow(txtDivisionName) + 1, msgDivisionDetails->rowCount() - 1);
        if (next >= 0)
            MoveControls(msgDivisionDetails, txtDivisionName, next, DivColName);
        return true;
    }
    // The number of divisions and the class order belong to a named class.
    if (blank(cell(msgClassDetails, r, ColName))) {
        Messages::information(QStringLiteral("Enter Class Name"));
        MoveControls(msgClassDetails, txtClassName, r, ColName);
        return true;
    }
    if (!enter)
        return modVaviDizer::OnlyNumbers(ascii) == 0;
    if (editor == txtNoOfDivisions) {
        const int n = value(editor->text());
        if (n <= 0)
            return true;
        setCell(msgClassDetails, r, ColOldNoOfDivisions, QString::number(n));
        if (value(cell(msgClassDetails, r, ColOrder)) == 0)
            setCell(msgClassDetails, r, ColOrder, QString::number(NextClassOrder()));
        MoveControls(msgClassDetails, txtClassOrder, r, ColOrder);
        return true;
    }
    ShiftClassOrder();
    if (r == msgClassDetails->rowCount() - 1) {
        if (msgClassDetails->rowCount() >= kMaxClasses) {
            Messages::information(QStringLiteral("You Cannot Create More Than 99 Classes"));
            return true;
        }
        appendClassRow();
        updateDeleteRowButton();
    }
    MoveControls(msgClassDetails, txtClassName, r + 1, ColName);
    return true;
}

bool frmClassSectionEntry::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress && editorKey(editor, static_cast<QKeyEvent*>(event)))
        return true;
    // The editor's check runs and may keep the keyboard. The screen's buttons see to the editor themselves.
    if (editor && editor != txtDeleteSlNo && !m_moving && !m_clearing && editor->isVisible() &&
        shell::LeftByUser(editor, event, {.exceptInto = fraButtons, .onlyByTheUser = true}) &&
        !leaveEditor(editor))
        editor->setFocus();
    return ChildScreen::eventFilter(watched, event);
}

bool frmClassSectionEntry::previewKey(QWidget* target, QKeyEvent* event) {
    // Enter drives the editors here; it is no Tab on this screen. On a button it presses the button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QAbstractButton*>(target)) {
            if (b->isEnabled())
                b->click();
            return true;
        }
        return false;
    }
    return ChildScreen::previewKey(target, event);
}

void frmClassSectionEntry::msgClassDetails_Click(int row, int column) {
    QLineEdit* editor = visibleEditor();
    if (editor && !leaveEditor(editor))
        return;
    HideControls();
    setClassRow(row, column);
    LoadOldDetails();
    if (blank(cell(msgClassDetails, row, ColName)) && (column == ColDivisions || column == ColOrder))
        return;
    if (column == ColName)
        MoveControls(msgClassDetails, txtClassName, row, column);
    else if (column == ColDivisions)
        MoveControls(msgClassDetails, txtNoOfDivisions, row, column);
    else if (column == ColOrder)
        MoveControls(msgClassDetails, txtClassOrder, row, column);
}

void frmClassSectionEntry::msgDivisionDetails_Click(int row, int) {
    QLineEdit* editor = visibleEditor();
    if (editor && !leaveEditor(editor))
        return;
    if (msgDivisionDetails->rowCount() > 0)
        MoveControls(msgDivisionDetails, txtDivisionName, row, DivColName);
}

}   // namespace structure
