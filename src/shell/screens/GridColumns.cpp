/*
 * Keeps a grid's visible columns inside its viewport from a list of designed widths, refitting
 * them each time the viewport is resized. KeepColumnsInView creates a ColumnKeeper owned by the
 * grid. Its constructor turns off last-section stretching, sets the kColumnsKept property, watches
 * the viewport and fits once. Every fit starts again from the designed widths, so shrinking never
 * builds up.
 */
#include "shell/screens/GridColumns.h"

#include "shell/screens/ChildScreen.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace shell {

namespace {

constexpr int kNarrowest = 20;   // a column is never squeezed below this

class ColumnKeeper : public QObject {
public:
    ColumnKeeper(QTableView* grid, QList<int> widths)
        : QObject(grid), m_grid(grid), m_widths(std::move(widths)) {
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setProperty(kColumnsKept, true);
        grid->viewport()->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit() {
        int total = 0;
        QList<int> widths = m_widths;
        for (int c = 0; c < widths.size(); ++c)
            if (!m_grid->isColumnHidden(c))
                total += widths[c];
        // Example: widths {100, 80, 60}, viewport 200: total 240, excess 40, and the last column
        // gives 40, down to 20; with viewport 300, excess -60 and the last column grows to 120.
        int excess = total - m_grid->viewport()->width();
        // Narrower than the grid: the last column takes the rest.
        for (int c = int(widths.size()) - 1; c >= 0 && excess < 0; --c)
            if (!m_grid->isColumnHidden(c)) {
                // Excess is negative here, so subtracting it widens the last visible column by the
                // whole shortfall.
                widths[c] -= excess;
                excess = 0;
            }
        for (int c = int(widths.size()) - 1; c >= 0 && excess > 0; --c) {
            if (m_grid->isColumnHidden(c))
                continue;
            // Each column gives at most what it has above kNarrowest; if every column is at that
            // floor, the rest of the excess stays and the columns overrun the viewport.
            const int give = std::min(excess, std::max(0, widths[c] - kNarrowest));
            widths[c] -= give;
            excess -= give;
        }
        for (int c = 0; c < widths.size(); ++c)
            if (!m_grid->isColumnHidden(c))
                m_grid->setColumnWidth(c, widths[c]);
    }

    QTableView* m_grid;
    QList<int> m_widths;
};

}   // namespace

void KeepColumnsInView(QTableView* grid, const QList<int>& widths) { new ColumnKeeper(grid, widths); }

}   // namespace shell
