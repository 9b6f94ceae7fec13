#pragma once
// Grids keep their columns in view: each visible column takes its designed width while they all fit the
// grid's inner width, the last one what is left over, and once they do not (above all when the vertical
// scroll bar appears) the last columns give up what is missing, so no column is cut at the right edge.

#include <QList>

class QTableView;

namespace shell {

// `widths` in pixels, one for each column of the model in order (hidden columns count, their width is
// not used). Kept up to date as the grid is resized or its scroll bar comes and goes.
void KeepColumnsInView(QTableView* grid, const QList<int>& widths);

}   // namespace shell
