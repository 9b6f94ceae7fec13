#pragma once
// The boxes laid over a grid's cell while it is edited (a list or a text box on the grid's viewport, a
// widget the grid holds in a cell, the grid's own editor). The screens' key and focus watch calls these;
// a screen closes such a box on Esc through ChildScreen::closeCellEditor. A box opens with what it holds
// selected, so that typing replaces the cell's value.
//
// A box a screen lays over a cell (LayBoxOverCell) reads and writes that cell, never the grid's current
// one: the grid's current cell never moves away from under an open box. Whatever moves it (a key the box
// leaves to its grid, a press on another cell, a touch) asks the box first, as leaving it for another
// control does (shell/screens/Refusals.h): refused, nothing moves; let go, the box ends (its value stays
// in its own cell, the keyboard goes to the grid) and only then does the grid move. A box hidden while it
// has the keyboard hands it to its grid, never on to whatever control follows in the Tab order.

#include <QList>
#include <QModelIndex>

class QKeyEvent;
class QTableWidget;
class QWidget;

namespace shell {

class ChildScreen;

// Lays `box` (a child of the grid's viewport) over the cell at `row`, `column`: the cell becomes the
// grid's current one and is scrolled into sight, the box takes its place and belongs to it until the
// box is hidden. The screen then gives the box the cell's value, shows it and gives it the keyboard.
void LayBoxOverCell(QWidget* box, QTableWidget* grid, int row, int column);
// The cell `box` was laid over, following its row as rows are put in or taken out above it; invalid while
// the box is not laid (hidden since), or once its row is gone.
QModelIndex BoxCell(const QWidget* box);
// Its row, -1 when none.
int BoxRow(const QWidget* box);

// The control that took the keyboard, when it lies in a box over a cell of a grid of `screen`: the box,
// its cell and the screen's grids are remembered as they stand, once each time the box opens.
void NoteCellEditor(ChildScreen* screen, QWidget* focused);
// A box that was hidden is closed: nothing of it is remembered any longer, its cell neither, and the
// keyboard it had goes to its grid.
void ForgetCellEditor(QWidget* hidden);
// True for the box closing on Esc and its parts: the focus leaving it then is no leaving of the user's
// (no check, no commit of what was typed).
bool CellEditorClosing(QWidget* w);

// The grid's click (cellClicked) lays a box over the cell clicked; the keyboard gets the same on the
// grid's current cell: Return, Enter and F2 click it, and a letter or digit typed on a cell of one of
// `typedColumns` clicks it and goes on into the box that opened. Tab or Shift+Tab into the grid while it
// has no current cell makes the first row's cell of the first of those columns the current one. Called
// before the screen connects to the grid's currentCellChanged: a box over one of its cells ends before the
// screen hears that the current cell moved.
void OpenCellBoxesByKeys(QTableWidget* grid, const QList<int>& typedColumns);
// The grids of `screen` that OpenCellBoxesByKeys was given: every grid of it whose cells open a box.
QList<QTableWidget*> CellBoxGrids(const QWidget* screen);
// The screens' key watch, for every key of a screen before the screen sees it: true when the key was
// such a grid's click.
bool CellBoxKey(QWidget* target, QKeyEvent* event);
// The screens' focus watch: a grid of OpenCellBoxesByKeys entered by Tab.
void CellBoxGridEntered(QWidget* target, int reason);
// The grid of OpenCellBoxesByKeys over whose cell a box holds `w`, or nullptr: in the Tab order the box
// stands where its grid stands.
QWidget* GridOfCellBox(QWidget* w);

}   // namespace shell
