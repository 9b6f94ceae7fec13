#pragma once
// The boxes laid over a grid's cell while it is edited (a list or a text box on the grid's viewport, a
// widget the grid holds in a cell, the grid's own editor). The screens' key and focus watch calls these;
// a screen closes such a box on Esc through ChildScreen::closeCellEditor.

class QWidget;

namespace shell {

class ChildScreen;

// The control that took the keyboard, when it lies in a box over a cell of a grid of `screen`: the box,
// its cell and the screen's grids are remembered as they stand, once each time the box opens.
void NoteCellEditor(ChildScreen* screen, QWidget* focused);
// A box that was hidden is closed: nothing of it is remembered any longer.
void ForgetCellEditor(QWidget* hidden);
// True for the box closing on Esc and its parts: the focus leaving it then is no leaving of the user's
// (no check, no commit of what was typed).
bool CellEditorClosing(QWidget* w);

}   // namespace shell
