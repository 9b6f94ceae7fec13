// Esc in a box laid over a grid's cell closes that box only, and what was typed into it is dropped. The
// screens write a cell while its box is being typed into or chosen from (and some fill other cells with
// it), so the box, its cell and the screen's grids are copied when the box takes the keyboard and put back
// when Esc closes it. The focus leaving the closing box is kept from the screen: its leave handling would
// check and commit what Esc throws away.
//
// The keys that stand for a click on a cell go through the grid's own click signal, so that a screen
// decides once, in its click handler, what a cell opens.
//
// A box laid over a cell keeps that cell for as long as it stays laid (the screens write a box's cell as
// it is typed into), so the grid's current cell moving away from it ends the box. The input that moves
// the current cell has asked the box by then, as it asks for any leaving (Refusals.h): a key the box
// leaves to its grid as a key for the grid, a press on the grid as a press on another control.

#include "shell/screens/CellEditors.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/ScopedOverride.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>

#include <memory>
#include <vector>

namespace shell {

namespace {

// A grid's rows as they stood: one item (or none) per cell, row by row.
struct GridCopy {
    QPointer<QTableWidget> grid;
    int rows = 0;
    int columns = 0;
    std::vector<std::unique_ptr<QTableWidgetItem>> items;
};

// The box over a cell that last took the keyboard, with what it found.
struct OpenBox {
    QPointer<QWidget> box;
    QPersistentModelIndex cell;
    QVariant value;   // the box's own value (its user property: a text, a list's entry)
    std::vector<GridCopy> grids;
};

OpenBox gOpen;
QPointer<QWidget> gClosing;

// The cell each box was laid over, while it stays laid.
QHash<const QWidget*, QPersistentModelIndex> gLaid;

// The property of a grid whose current cell its laid boxes watch.
constexpr char kWatchedForBoxes[] = "cellBoxesWatched";

// The property of a grid of OpenCellBoxesByKeys: the columns whose cells take typing.
constexpr char kTypedColumns[] = "cellBoxTypedColumns";

// The box over a cell that holds `w` (a child of a grid's viewport), with its grid.
QWidget* boxOverCell(QWidget* w, QAbstractItemView** grid) {
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        auto* view = parent ? qobject_cast<QAbstractItemView*>(parent->parentWidget()) : nullptr;
        if (view && view->viewport() == parent) {
            *grid = view;
            return w;
        }
    }
    return nullptr;
}

QModelIndex cellUnder(const QAbstractItemView* grid, const QWidget* box) {
    if (const auto laid = gLaid.constFind(box); laid != gLaid.cend() && laid->isValid())
        return *laid;
    const QModelIndex cell = grid->indexAt(box->geometry().center());
    return cell.isValid() ? cell : grid->currentIndex();
}

// The grid a box was laid over.
QAbstractItemView* gridUnder(const QWidget* box) {
    const QWidget* viewport = box->parentWidget();
    return viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
}

// The keyboard that `box` (or a part of it) has goes to its grid, as the box ends: what took the box away
// asked it before, so its screen hears nothing of the box being left.
void keyboardToGrid(QWidget* box) {
    QAbstractItemView* grid = gridUnder(box);
    const QWidget* at = QApplication::focusWidget();
    if (!grid || !at || (at != box && !box->isAncestorOf(at)) || !grid->isVisible() || !grid->isEnabled())
        return;
    const ScopedOverride closing(gClosing, box);
    grid->setFocus(Qt::OtherFocusReason);
}

// The grid's current cell is now `current`: a box laid over another of its cells ends there, its value
// kept in its own cell.
void currentCellMoved(const QAbstractItemView* grid, const QModelIndex& current) {
    QList<QPointer<QWidget>> ended;
    for (auto it = gLaid.cbegin(); it != gLaid.cend(); ++it)
        if (QWidget* box = const_cast<QWidget*>(it.key());
            gridUnder(box) == grid && !box->isHidden() && it.value() != current)
            ended << box;
    for (const QPointer<QWidget>& box : ended)
        if (box) {
            keyboardToGrid(box);
            box->hide();
        }
}

// The boxes laid over the grid's cells hear of a move of its current cell before its screen does (the
// screens connect to the grid after OpenCellBoxesByKeys): a screen that shows something for the new
// current cell, or lays a box there, finds the old box ended and the keyboard at the grid.
void watchCurrentCell(QTableWidget* grid) {
    if (grid->property(kWatchedForBoxes).toBool())
        return;
    grid->setProperty(kWatchedForBoxes, true);
    QObject::connect(grid, &QTableWidget::currentCellChanged, grid, [grid](int row, int column) {
        currentCellMoved(grid, grid->model()->index(row, column));
    });
}

GridCopy copyOf(QTableWidget* grid) {
    GridCopy copy{grid, grid->rowCount(), grid->columnCount(), {}};
    copy.items.reserve(size_t(copy.rows) * size_t(copy.columns));
    for (int r = 0; r < copy.rows; ++r)
        for (int c = 0; c < copy.columns; ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            copy.items.emplace_back(item ? item->clone() : nullptr);
        }
    return copy;
}

bool sameItem(const QTableWidgetItem& a, const QTableWidgetItem& b) {
    if (a.flags() != b.flags())
        return false;
    for (const int role : {int(Qt::DisplayRole), int(Qt::UserRole), int(Qt::TextAlignmentRole),
                           int(Qt::BackgroundRole), int(Qt::ForegroundRole)})
        if (a.data(role) != b.data(role))
            return false;
    return true;
}

// The grid as the copy holds it; the screen hears nothing of it (it knew the grid so before).
void putBack(const GridCopy& copy) {
    QTableWidget* grid = copy.grid;
    if (!grid)
        return;
    const QSignalBlocker quiet(grid);
    if (grid->columnCount() != copy.columns)
        grid->setColumnCount(copy.columns);
    if (grid->rowCount() != copy.rows)
        grid->setRowCount(copy.rows);
    for (int r = 0; r < copy.rows; ++r)
        for (int c = 0; c < copy.columns; ++c) {
            const QTableWidgetItem* was = copy.items[size_t(r) * size_t(copy.columns) + size_t(c)].get();
            const QTableWidgetItem* now = grid->item(r, c);
            if (was && now && sameItem(*was, *now))
                continue;
            if (was)
                grid->setItem(r, c, was->clone());
            else if (now)
                delete grid->takeItem(r, c);
        }
}

}   // namespace

void NoteCellEditor(ChildScreen* screen, QWidget* focused) {
    QAbstractItemView* grid = nullptr;
    QWidget* box = boxOverCell(focused, &grid);
    if (!box || !screen->isAncestorOf(box) || gOpen.box == box)
        return;
    gOpen = OpenBox{};
    gOpen.box = box;
    gOpen.cell = cellUnder(grid, box);
    if (const QMetaProperty p = box->metaObject()->userProperty(); p.isValid())
        gOpen.value = p.read(box);
    for (QTableWidget* g : screen->findChildren<QTableWidget*>())
        if (g->isVisibleTo(screen))
            gOpen.grids.push_back(copyOf(g));
    // The box opens with the cell's value selected: what is typed replaces it.
    auto* text = qobject_cast<QLineEdit*>(box);
    if (auto* list = qobject_cast<QComboBox*>(box))
        text = list->lineEdit();
    if (text)
        text->selectAll();
}

void ForgetCellEditor(QWidget* hidden) {
    if (!hidden->isHidden())
        return;   // its window going, not the box
    if (gOpen.box && gOpen.box == hidden)
        gOpen = OpenBox{};
    if (gLaid.remove(hidden) > 0)
        keyboardToGrid(hidden);
}

void LayBoxOverCell(QWidget* box, QTableWidget* grid, int row, int column) {
    // The box moves from the cell it had: moving the current cell to its new one does not end it.
    gLaid.remove(box);
    watchCurrentCell(grid);
    if (!box->property(kWatchedForBoxes).toBool()) {
        box->setProperty(kWatchedForBoxes, true);
        QObject::connect(box, &QObject::destroyed, [box] { gLaid.remove(box); });
    }
    grid->setCurrentCell(row, column);
    const QModelIndex cell = grid->model()->index(row, column);
    grid->scrollTo(cell);
    box->setGeometry(grid->visualRect(cell));
    gLaid.insert(box, cell);
}

QModelIndex BoxCell(const QWidget* box) { return gLaid.value(box); }

int BoxRow(const QWidget* box) {
    const QModelIndex cell = BoxCell(box);
    return cell.isValid() ? cell.row() : -1;
}

bool CellEditorClosing(QWidget* w) { return gClosing && (w == gClosing || gClosing->isAncestorOf(w)); }

void OpenCellBoxesByKeys(QTableWidget* grid, const QList<int>& typedColumns) {
    grid->setProperty(kTypedColumns, QVariant::fromValue(typedColumns));
    watchCurrentCell(grid);
}

QList<QTableWidget*> CellBoxGrids(const QWidget* screen) {
    QList<QTableWidget*> grids = screen->findChildren<QTableWidget*>();
    grids.removeIf([](const QTableWidget* g) { return !g->property(kTypedColumns).isValid(); });
    return grids;
}

bool CellBoxKey(QWidget* target, QKeyEvent* event) {
    auto* grid = qobject_cast<QTableWidget*>(target);
    if (!grid || !grid->property(kTypedColumns).isValid())
        return false;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row < 0 || column < 0)
        return false;
    const int key = event->key();
    const QString text = event->text();
    const bool typed = text.size() == 1 && text.at(0).isLetterOrNumber() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool clicks = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 ||
                        (typed && grid->property(kTypedColumns).value<QList<int>>().contains(column));
    if (!clicks)
        return false;
    // A key a box over one of the grid's cells had first and left to it (F2, Return, a letter the box
    // takes no more of) comes up to the grid as the box's parent: it was typed in the box, not on the
    // cell. It goes no further, as a click key on the grid goes no further; reopening the box would take
    // what was typed in it for the cell's value, and Esc would give that back.
    if (QWidget* at = QApplication::focusWidget(); at && at != grid && grid->viewport()->isAncestorOf(at))
        return true;
    emit grid->cellClicked(row, column);
    if (!typed)
        return true;
    // The key goes on into the box the click opened; without one it is dropped (it would only move the
    // current cell to a row that starts with it).
    QAbstractItemView* under = nullptr;
    if (QWidget* box = boxOverCell(QApplication::focusWidget(), &under); box && under == grid) {
        QKeyEvent again(QEvent::KeyPress, key, event->modifiers(), text, event->isAutoRepeat());
        QCoreApplication::sendEvent(QApplication::focusWidget(), &again);
    }
    return true;
}

QWidget* GridOfCellBox(QWidget* w) {
    QAbstractItemView* grid = nullptr;
    return boxOverCell(w, &grid) && grid->property(kTypedColumns).isValid() ? grid : nullptr;
}

void CellBoxGridEntered(QWidget* target, int reason) {
    auto* grid = qobject_cast<QTableWidget*>(target);
    if (!grid || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) ||
        grid->currentIndex().isValid() || grid->rowCount() == 0)
        return;
    const QList<int> columns = grid->property(kTypedColumns).value<QList<int>>();
    if (!columns.isEmpty())
        grid->setCurrentCell(0, columns.front());
}

bool ChildScreen::closeCellEditor(QWidget* target) {
    QAbstractItemView* grid = nullptr;
    QWidget* box = boxOverCell(target, &grid);
    if (!box || !isAncestorOf(box))
        return false;
    QModelIndex cell = cellUnder(grid, box);
    const bool held = cell.isValid() && grid->indexWidget(cell) == box;
    // The grid's own editor goes as its delegate lets it go on Esc: nothing typed reaches the cell.
    if (held && !grid->isPersistentEditorOpen(cell)) {
        emit grid->itemDelegateForIndex(cell)->closeEditor(box, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    if (gOpen.box == box) {
        if (const QMetaProperty p = box->metaObject()->userProperty(); p.isValid() && gOpen.value.isValid()) {
            const QSignalBlocker quiet(box);
            p.write(box, gOpen.value);
        }
        for (const GridCopy& copy : gOpen.grids)
            putBack(copy);
        if (gOpen.cell.isValid())
            cell = gOpen.cell;
    }
    gClosing = box;
    grid->setFocus(Qt::OtherFocusReason);
    if (!held)
        box->hide();   // a widget the grid keeps in its cell stays there
    gClosing = nullptr;
    if (cell.isValid() && grid->currentIndex() != cell)
        grid->setCurrentIndex(cell);
    gOpen = OpenBox{};
    cellEditCancelled();
    return true;
}

}   // namespace shell
