// The phase I screen's settings grids: the uniform option with its validity grid, the names put into
// rows through the combos laid over the name cells, the free marks and their refusals, and the keys.

#include "generation/screens/frmAutoGenerationPhaseI.h"

#include "generation/screens/PhaseOneScreenParts.h"

#include "generation/rules/FreePeriodMarks.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace generation {

using modVaviDizer::gcnnVaviDizer;

// ---- the uniform option and the validity grid ----

void frmAutoGenerationPhaseI::cboUniformPeriod_KeyPress() {
    if (m_inUniformHandler)
        return;
    QScopedValueRollback busy(m_inUniformHandler, true);
    const bool yes = cboUniformPeriod->currentText().trimmed() == phaseonescreen::kYes;
    if (yes && (msgTeacherDetails->rowCount() > 1 || msgSubjectDetails->rowCount() > 1) &&
        Messages::askYesNo(
            QStringLiteral("All Teacher And Subject Setting Will Be Cleared And You Have To Make "
                           "New Settings.\rDo You Want To Proceed ?"),
            Messages::Icon::Information)) {
        QScopedValueRollback quiet(m_quiet, m_quiet + 1);
        hideCombos();
        for (QTableWidget* grid : {msgTeacherDetails, msgSubjectDetails, msgSubjectTeacherCheck})
            phaseonescreen::emptyGrid(grid);
    }
    if (yes) {
        m_validity = checkClassTeacherClashes(gcnnVaviDizer, m_week);
        showValidity(*m_validity);
        if (m_validity->hasClash) {
            Frame4->setEnabled(false);
            fraValidity->show();
            fraValidity->raise();
            return;
        }
        Frame4->setEnabled(true);
    }
    ShowComboInCell(cboTeacher, 0, 0, msgTeacherDetails);
}

void frmAutoGenerationPhaseI::showValidity(const Validity& validity) {
    const int p = int(m_periods.size());
    phaseonescreen::emptyGrid(msgValidity);
    msgValidity->setRowCount(int(validity.rows.size()) + 1);
    for (int r = 0; r < int(validity.rows.size()); ++r) {
        const ValidityRow& row = validity.rows[size_t(r)];
        phaseonescreen::setTextAt(msgValidity, r, 0, row.teacherName);
        for (int c = 1; c <= p && size_t(c - 1) < row.load.size(); ++c) {
            const int load = row.load[size_t(c - 1)];
            phaseonescreen::setTextAt(msgValidity, r, c, load > 0 ? QString::number(load) : QString());
            switch (row.clash[size_t(c - 1)]) {
            case Clash::Yellow:
                msgValidity->item(r, c)->setBackground(phaseonescreen::kYellow);
                break;
            case Clash::Green:
                msgValidity->item(r, c)->setBackground(phaseonescreen::kGreen);
                break;
            case Clash::Red:
                msgValidity->item(r, c)->setBackground(phaseonescreen::kRed);
                break;
            case Clash::None:
                break;
            }
        }
        phaseonescreen::setTextAt(msgValidity, r, p + 1, QString::number(row.teacherCode));
    }
}

// ---- the settings grids ----

void frmAutoGenerationPhaseI::hideCombos() {
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    cboTeacher->hide();
    cboSubject->hide();
}

void frmAutoGenerationPhaseI::ShowComboInCell(QComboBox* combo, int row, int col, QTableWidget* grid) {
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    hideCombos();
    if (row >= grid->rowCount())
        return;
    shell::LayBoxOverCell(combo, grid, row, col);
    const QString text = phaseonescreen::textAt(grid, row, col).trimmed();
    if (text.isEmpty())
        masters::clearCombo(combo);
    else
        masters::setComboText(combo, text);
    combo->show();
    combo->raise();
    if (Frame1->isEnabled())
        combo->setFocus();
}

FreeRow frmAutoGenerationPhaseI::rowOf(const QTableWidget* grid, int row) const {
    const int p = int(m_periods.size());
    FreeRow r;
    r.name = phaseonescreen::textAt(grid, row, 0);
    r.code = phaseonescreen::textAt(grid, row, p + 1).trimmed().toInt();
    if (grid == msgTeacherDetails)
        r.noOfPeriods = phaseonescreen::textAt(grid, row, p + 2);
    for (int c = 1; c <= p; ++c)
        r.free.push_back(phaseonescreen::textAt(grid, row, c).trimmed() == phaseonescreen::kNo);
    return r;
}

// The hidden Count and POLWDC cells follow the row's marks (POLWDC only while the last day is short).
void frmAutoGenerationPhaseI::writeCounts(QTableWidget* grid, int row) {
    const int p = int(m_periods.size());
    const int countColumn = grid == msgTeacherDetails ? p + 3 : p + 2;
    const FreeRow r = rowOf(grid, row);
    phaseonescreen::setTextAt(grid, row, countColumn, QString::number(r.count()));
    phaseonescreen::setTextAt(grid, row, countColumn + 1,
                              m_week.hasShortLastDay() ? QString::number(r.lastDayCount(m_week)) : QString());
}

// Enter in cboTeacher or cboSubject, or leaving it: the picked name goes into the row under the combo,
// whose marks and counts start afresh; with Enter the grid takes the keyboard at that name, so that the
// arrows go on to the row's periods (Enter or Space on the next row's name lays the combo there). False
// when the name stands in another row already: the combo then stays where it is and keeps the keyboard
// however it was being left (Enter, Tab, a key left to its grid, a click, Save), so that what asked goes
// no further and what comes next asks again.
bool frmAutoGenerationPhaseI::commitName(QComboBox* combo, bool fromEnter) {
    const bool teachers = combo == cboTeacher;
    QTableWidget* grid = teachers ? msgTeacherDetails : msgSubjectDetails;
    const int rows = teachers ? phaseonescreen::kTeacherRows : phaseonescreen::kSubjectRows;
    const int row = shell::BoxRow(combo);
    const QString name = combo->currentText().trimmed();
    if (row < 0 || row >= rows || name.isEmpty())
        return true;   // the blank item commits nothing
    for (int r = 0; r < grid->rowCount(); ++r)
        if (r != row && phaseonescreen::textAt(grid, r, 0).trimmed() == name) {
            Messages::information(teachers ? QStringLiteral("Teacher Already Selected")
                                           : QStringLiteral("Subject Already Selected"));
            // The keyboard taken back from the control it was going to is no leaving of that control: its
            // own check does not run.
            QScopedValueRollback quiet(m_quiet, m_quiet + 1);
            shell::KeepKeyboard(combo);
            return false;
        }
    // The row's earlier subject takes its teachers with it.
    const QString previous = phaseonescreen::textAt(grid, row, 0).trimmed();
    if (!teachers && !previous.isEmpty())
        for (int r = msgSubjectTeacherCheck->rowCount() - 2; r >= 0; --r)
            if (phaseonescreen::textAt(msgSubjectTeacherCheck, r, 0).trimmed() == previous)
                msgSubjectTeacherCheck->removeRow(r);
    const int p = int(m_periods.size());
    for (int c = 1; c < grid->columnCount(); ++c)
        phaseonescreen::setTextAt(grid, row, c, QString());
    if (row == grid->rowCount() - 1)
        grid->insertRow(grid->rowCount());
    const int code = masters::comboCode(combo);
    phaseonescreen::setTextAt(grid, row, 0, combo->currentText());
    phaseonescreen::setTextAt(grid, row, p + 1, QString::number(code));
    if (teachers)
        phaseonescreen::setTextAt(grid, row, p + 2, teacherWeeklyPeriods(gcnnVaviDizer, code));
    else
        addSubjectTeachers(subjectTeachers(gcnnVaviDizer, code, combo->currentText()));
    writeCounts(grid, row);
    if (fromEnter)
        goToCell(grid, row, 0);
    else
        hideCombos();
    return true;
}

// ---- Tab through a settings grid ----

// The cells Tab visits, in order: the name and every period of each row that holds a name, then the name
// cell of the first empty row while another name may still be set.
std::vector<std::pair<int, int>> frmAutoGenerationPhaseI::tabCells(const QTableWidget* grid) const {
    const int rows = grid == msgTeacherDetails ? phaseonescreen::kTeacherRows : phaseonescreen::kSubjectRows;
    const int p = int(m_periods.size());
    std::vector<std::pair<int, int>> cells;
    int row = 0;
    for (; row < rows && row < grid->rowCount() && !phaseonescreen::textAt(grid, row, 0).trimmed().isEmpty();
         ++row)
        for (int c = 0; c <= p; ++c)
            cells.emplace_back(row, c);
    if (row < rows && row < grid->rowCount())
        cells.emplace_back(row, 0);
    return cells;
}

void frmAutoGenerationPhaseI::goToCell(QTableWidget* grid, int row, int col) {
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    hideCombos();
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(row, col);
    grid->scrollTo(grid->model()->index(row, col));
}

// Tab or Shift+Tab on a settings grid or in the combo over one of its name cells: a new choice in the
// combo is committed as leaving it commits, then the next cell of the grid becomes the current one (Enter
// or Space marks it, or lays the combo over a name cell); past the first or last cell the focus leaves the
// grid.
void frmAutoGenerationPhaseI::tabThroughGrid(QWidget* target, bool backwards) {
    QComboBox* combo = qobject_cast<QComboBox*>(target);
    QTableWidget* grid = combo ? (combo == cboTeacher ? msgTeacherDetails : msgSubjectDetails)
                               : static_cast<QTableWidget*>(target);
    int row = combo ? shell::BoxRow(combo) : grid->currentRow();
    int col = grid->currentColumn();
    if (combo) {
        // Walking past a name by keyboard keeps its row: only a name changed in the combo is committed
        // (which starts the row's marks afresh).
        const bool unchanged =
            combo->currentText().trimmed() == phaseonescreen::textAt(grid, row, 0).trimmed();
        if (!unchanged && !commitName(combo, false))
            return;
        col = 0;
    }
    const std::vector<std::pair<int, int>> cells = tabCells(grid);
    const std::pair<int, int> here(row, col);
    const auto at = std::find(cells.begin(), cells.end(), here);
    int from = at == cells.end() ? (backwards ? int(cells.size()) : -1) : int(at - cells.begin());
    // A cell Tab does not visit (the arrows reach the empty rows' periods too): Tab goes on from where it
    // stands in reading order, to the next cell Tab visits or out of the grid, never back to the first.
    if (at == cells.end() && row >= 0)
        from = backwards ? int(std::upper_bound(cells.begin(), cells.end(), here) - cells.begin())
                         : int(std::lower_bound(cells.begin(), cells.end(), here) - cells.begin()) - 1;
    const int to = backwards ? from - 1 : from + 1;
    if (to >= 0 && to < int(cells.size())) {
        goToCell(grid, cells[size_t(to)].first, cells[size_t(to)].second);
        return;
    }
    QScopedValueRollback quiet(m_quiet, m_quiet + 1);
    hideCombos();
    if (backwards)
        shell::FocusPreviousControl(this, grid);
    else
        shell::FocusNextControl(this, grid);
}

void frmAutoGenerationPhaseI::settingsCellClicked(QTableWidget* grid, int row, int col) {
    hideCombos();
    const bool teachers = grid == msgTeacherDetails;
    const int lastRow =
        teachers ? phaseonescreen::kTeacherRows : phaseonescreen::kSubjectRows;   // never edited
    if (row != lastRow && col == 0) {
        ShowComboInCell(teachers ? cboTeacher : cboSubject, row, 0, grid);
        return;
    }
    if (row < 0 || row >= lastRow || col < 1 || col > int(m_periods.size()) ||
        phaseonescreen::textAt(grid, row, 0).trimmed().isEmpty())
        return;
    if (!phaseonescreen::textAt(grid, row, col).trimmed().isEmpty()) {
        if (Messages::askYesNo(QStringLiteral("Do You Want To Remove The Entry"),
                               Messages::Icon::Information)) {
            phaseonescreen::setTextAt(grid, row, col, QString());
            writeCounts(grid, row);
        }
        return;
    }
    const FreeRow r = rowOf(grid, row);
    const bool uniform = cboUniformPeriod->currentText() == phaseonescreen::kYes;
    const std::optional<QString> refusal =
        teachers
            ? teacherMarkRefusal(gcnnVaviDizer, m_week, uniform, m_validity ? &*m_validity : nullptr, r, col)
            : subjectMarkRefusal(gcnnVaviDizer, m_week, uniform, reservedSubjectPeriods(), r, col,
                                 subjectTeacherRows());
    if (refusal) {
        Messages::information(*refusal);
        return;
    }
    phaseonescreen::setTextAt(grid, row, col, phaseonescreen::kNo);
    writeCounts(grid, row);
}

// ---- keys and focus ----

bool frmAutoGenerationPhaseI::previewKey(QWidget* target, QKeyEvent* event) {
    const int key = event->key();
    if (m_running)
        return true;   // nothing starts or closes while a run goes on
    if (key == Qt::Key_Escape) {
        // Esc closes a name list laid over a cell; else the screen, as Exit would, also while a clash
        // locks the button frame that holds Exit.
        if (!closeCellEditor(target))
            exitScreen();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && target == cboUniformPeriod) {
        shell::Guarded([this] { cboUniformPeriod_KeyPress(); });
        return true;
    }
    if (enter && target == cboTeacher) {
        shell::Guarded([this] { commitName(cboTeacher, true); });
        return true;
    }
    if (enter && target == cboSubject) {
        shell::Guarded([this] { commitName(cboSubject, true); });
        return true;
    }
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (tab && (target == cboTeacher || target == cboSubject || target == msgTeacherDetails ||
                target == msgSubjectDetails)) {
        const bool backwards = key == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier);
        shell::Guarded([&] { tabThroughGrid(target, backwards); });
        return true;
    }
    // Space is the keyboard's click on a settings cell here too (Return and F2 are, on every such grid).
    if (key == Qt::Key_Space && (target == msgTeacherDetails || target == msgSubjectDetails)) {
        auto* grid = static_cast<QTableWidget*>(target);
        if (grid->currentRow() >= 0 && grid->currentColumn() >= 0)
            shell::Guarded([&] { settingsCellClicked(grid, grid->currentRow(), grid->currentColumn()); });
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

bool frmAutoGenerationPhaseI::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing into a settings grid starts at its first cell, or at its last coming back with Shift+Tab.
    if (event->type() == QEvent::FocusIn && m_quiet == 0 &&
        (watched == msgTeacherDetails || watched == msgSubjectDetails)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* grid = static_cast<QTableWidget*>(watched);
        const std::vector<std::pair<int, int>> cells = tabCells(grid);
        if (!cells.empty() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            const auto& [row, col] = reason == Qt::TabFocusReason ? cells.front() : cells.back();
            QScopedValueRollback quiet(m_quiet, m_quiet + 1);
            grid->setCurrentCell(row, col);
        }
        return ChildScreen::eventFilter(watched, event);
    }
    if (m_quiet > 0 || m_running || !Frame1->isEnabled() || !shell::LeftByUser(watched, event))
        return ChildScreen::eventFilter(watched, event);
    if (watched == cboUniformPeriod)
        shell::Guarded([this] { cboUniformPeriod_KeyPress(); });
    else if (watched == cboTeacher && cboTeacher->isVisible())
        shell::Guarded([this] { commitName(cboTeacher, false); });
    else if (watched == cboSubject && cboSubject->isVisible())
        shell::Guarded([this] { commitName(cboSubject, false); });
    return ChildScreen::eventFilter(watched, event);
}

}   // namespace generation
