#pragma once
// The one widget that draws a week grid (shell/rules/WeekGrid.h): its texts, colours and merged blocks,
// its header rows and columns kept in place while the rest scrolls under them, every column as wide as
// its content (or its width text). Read-only unless a screen says otherwise; a screen reacts to clicks
// through clicked(QModelIndex), whose row and column are the grid's.

#include "shell/rules/WeekGrid.h"

#include <QList>
#include <QTableView>
#include <vector>

class QStandardItemModel;

namespace shell {

class WeekGridView : public QTableView {
    Q_OBJECT

public:
    explicit WeekGridView(QWidget* parent = nullptr);

    // Shows a copy of the grid, replacing what was shown.
    void setGrid(const WeekGrid& grid);
    const WeekGrid& grid() const { return m_grid; }

    // Cells can be edited in place (a screen that lays editors over the grid); off by default.
    void setEditable(bool editable);

    // Columns padded wider than their texts (a width text with trailing blanks) give up that padding, in
    // proportion, until the grid fits its width without a horizontal scroll bar; no column is cut below
    // its widest text. Off by default.
    void setFitToWidth(bool on);
    // Fits the width as setFitToWidth does and, where that is not enough, narrows columns further down to
    // their widest word: their texts wrap onto more lines and the rows grow. Off by default.
    void setWrapToFit(bool on);
    // Columns of names: once the others are down to their texts (as the fitting above leaves them), these
    // give up what is still missing, down to their captions, so that number, tick and button columns
    // always stay in view. A name longer than its column shows cut short with "...", on one line, and
    // the whole name is its cell's tooltip. Fits the width as setFitToWidth does.
    void setNameColumns(const QList<int>& columns);
    // The narrowest the grid can be and still show every column whole (padding given up, texts wrapped
    // where the grid may wrap them), frame and vertical scroll bar included.
    int narrowestWidth() const;

    // The width and height the whole grid needs, frame included, to show without scroll bars.
    QSize fullSize() const;

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    // The keyboard moves among the data cells: the first key puts the current cell on the first of them,
    // and no key takes it into the header rows or columns (which stay in view as the grid scrolls).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    QTableView* makeOverlay();
    void fitColumns();
    void shortenNames(std::vector<int>& widths, int excess) const;
    void showWholeNamesAsTips();
    void naturalWidths(std::vector<int>& widths, std::vector<int>& least, std::vector<int>& words) const;
    // The width the columns may take without a horizontal scroll bar.
    int availableWidth() const;
    void syncOverlays();
    int headerHeight() const;
    int headerWidth() const;

    WeekGrid m_grid = WeekGrid::list({});
    QStandardItemModel* m_model;
    QTableView* m_top = nullptr;      // the header rows
    QTableView* m_left = nullptr;     // the header columns
    QTableView* m_corner = nullptr;   // where both meet
    bool m_fitToWidth = false;
    bool m_wrapToFit = false;
    QList<int> m_nameColumns;
};

}   // namespace shell
