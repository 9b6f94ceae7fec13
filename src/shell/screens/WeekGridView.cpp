#include "shell/screens/WeekGridView.h"

#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace shell {

namespace {

constexpr int kPadding = 12;   // pixels beside a cell's text

Qt::Alignment alignmentOf(CellAlign align) {
    switch (align) {
    case CellAlign::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Center:
        break;
    }
    return Qt::AlignCenter;
}

// Draws each cell's right and bottom border itself, merged blocks as one cell: the view's own grid
// lines leave stubs of the inner borders at the top of a merged block.
class CellBorders : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A name column's cells keep to one line: a name too long for the column is elided, never wrapped.
    bool singleLine = false;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const int colour = view ? view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view) : 0;
        painter->save();
        painter->setPen(QColor::fromRgba(QRgb(colour)));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (singleLine) {
            option->features &= ~QStyleOptionViewItem::WrapText;
            option->textElideMode = Qt::ElideRight;
        }
    }
};

void drawOwnBorders(QTableView* view) {
    view->setShowGrid(false);
    view->setItemDelegate(new CellBorders(view));
}

int textWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

}   // namespace

WeekGridView::WeekGridView(QWidget* parent) : QTableView(parent), m_model(new QStandardItemModel(this)) {
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab and Shift+Tab leave a grid the user only reads (the arrows move in it): otherwise they walk its
    // cells and the keyboard never gets out to the buttons.
    setTabKeyNavigation(false);
    setWordWrap(true);
    drawOwnBorders(this);

    m_top = makeOverlay();
    m_left = makeOverlay();
    m_corner = makeOverlay();
    viewport()->stackUnder(m_top);
    m_corner->raise();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_top->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_left->verticalScrollBar(),
            &QScrollBar::setValue);
    // The overlays' rows and columns follow the grid's.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int width) {
        for (QTableView* v : {m_top, m_left, m_corner})
            v->setColumnWidth(c, width);
        syncOverlays();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int r, int, int height) {
        for (QTableView* v : {m_top, m_left, m_corner})
            v->setRowHeight(r, height);
        syncOverlays();
    });
}

QTableView* WeekGridView::makeOverlay() {
    auto* v = new QTableView(this);
    v->setModel(m_model);
    v->setObjectName(QStringLiteral("weekGridHeaders"));
    v->setFocusPolicy(Qt::NoFocus);
    v->setSelectionMode(NoSelection);
    v->setEditTriggers(NoEditTriggers);
    v->setWordWrap(true);
    v->horizontalHeader()->hide();
    v->verticalHeader()->hide();
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setHorizontalScrollMode(ScrollPerPixel);
    v->setVerticalScrollMode(ScrollPerPixel);
    v->setFrameShape(QFrame::NoFrame);
    drawOwnBorders(v);
    v->hide();
    return v;
}

void WeekGridView::setGrid(const WeekGrid& grid) {
    m_grid = grid;
    m_model->clear();
    m_model->setRowCount(grid.rowCount());
    m_model->setColumnCount(grid.columnCount());
    const QColor headerGround = palette().color(QPalette::Button);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) {
            const GridCell& cell = grid.cell(r, c);
            // A header's padding only widens its column (the width text); its name stands in the middle.
            auto* item = new QStandardItem(r < grid.headerRows() ? cell.text.trimmed() : cell.text);
            item->setEditable(false);
            item->setSelectable(!grid.isHeader(r, c));   // the current cell stays among the data
            item->setTextAlignment(alignmentOf(grid.column(c).align));
            if (hasColour(cell.shade))
                item->setBackground(QColor(QRgb(rgbOf(cell.shade))));
            else if (grid.isHeader(r, c))
                item->setBackground(headerGround);
            if (cell.data.isValid())
                item->setData(cell.data, Qt::UserRole);
            m_model->setItem(r, c, item);
        }
    for (QTableView* v : {static_cast<QTableView*>(this), m_top, m_left, m_corner}) {
        v->clearSpans();
        for (const GridSpan& s : grid.spans())
            v->setSpan(s.row, s.column, s.rows, s.columns);
    }
    setEditable(editTriggers() != NoEditTriggers);
    fitColumns();
    for (QTableView* v : {m_top, m_left, m_corner}) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            v->setColumnWidth(c, columnWidth(c));
        for (int r = 0; r < m_model->rowCount(); ++r)
            v->setRowHeight(r, rowHeight(r));
    }
    syncOverlays();
}

void WeekGridView::setEditable(bool editable) {
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : NoEditTriggers);
    for (int r = m_grid.headerRows(); r < m_model->rowCount(); ++r)
        for (int c = m_grid.headerColumns(); c < m_model->columnCount(); ++c)
            if (QStandardItem* item = m_model->item(r, c))
                item->setEditable(editable);
}

// Every column as wide as its widest text (a merged block counts only where it stays in one column) and
// at least as wide as its width text; `least` the width of its widest text without trailing blanks,
// `words` that of its widest word (what a wrapped text cannot go below).
void WeekGridView::naturalWidths(std::vector<int>& widths, std::vector<int>& least,
                                 std::vector<int>& words) const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QFontMetrics fm(font());
    widths.clear();
    least.clear();
    words.clear();
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        int width = textWidth(fm, m_grid.column(c).widthText);
        int content = 0;   // without trailing blanks
        int word = 0;
        for (int r = 0; r < m_grid.rowCount(); ++r) {
            const auto span = m_grid.spanAt(r, c);
            if (!span || span->columns == 1) {
                const QString text = m_grid.text(r, c);
                width = std::max(width, textWidth(fm, text));
                content = std::max(content, textWidth(fm, text.trimmed()));
                for (const QString& w : text.split(blanks, Qt::SkipEmptyParts))
                    word = std::max(word, fm.horizontalAdvance(w));
            }
        }
        widths.push_back(width + kPadding);
        least.push_back(content + kPadding);
        words.push_back(word + kPadding);
    }
    // The periods of a day-by-period grid share one width, the widest of them.
    if (m_grid.shape() == WeekGrid::Shape::DaysByPeriods && int(widths.size()) > m_grid.headerColumns())
        for (std::vector<int>* v : {&widths, &least, &words}) {
            const auto periods = v->begin() + m_grid.headerColumns();
            std::fill(periods, v->end(), *std::max_element(periods, v->end()));
        }
}

namespace {
// Takes `excess` pixels from the columns, from each in proportion to what it has above its floor
// (rounded up, never below the floor); returns what could not be taken.
int giveUp(std::vector<int>& widths, const std::vector<int>& floors, int excess) {
    int room = 0;
    for (size_t c = 0; c < widths.size(); ++c)
        room += std::max(0, widths[c] - floors[c]);
    const int taken = std::min(excess, room);
    for (size_t c = 0; c < widths.size() && taken > 0; ++c) {
        const int share = int((qint64(taken) * std::max(0, widths[c] - floors[c]) + room - 1) / room);
        widths[c] = std::max(floors[c], widths[c] - share);
    }
    return excess - taken;
}
}   // namespace

void WeekGridView::fitColumns() {
    std::vector<int> widths, least, words;
    naturalWidths(widths, least, words);
    if (m_fitToWidth) {
        int total = 0;
        for (int w : widths)
            total += w;
        // The padding goes first; then, where texts may wrap, what stands beside a text's widest word;
        // then the names, down to their captions.
        int left = giveUp(widths, least, total - availableWidth());
        if (m_wrapToFit && left > 0)
            left = giveUp(widths, words, left);
        if (!m_nameColumns.isEmpty() && left > 0)
            shortenNames(widths, left);
    }
    for (size_t c = 0; c < widths.size(); ++c)
        setColumnWidth(int(c), widths[c]);
    resizeRowsToContents();
    showWholeNamesAsTips();
}

// The name columns give up `excess` pixels, the longest names first: every name column is cut to one
// width, the widest that makes them fit, and no column below its caption.
void WeekGridView::shortenNames(std::vector<int>& widths, int excess) const {
    const QFontMetrics fm(font());
    std::vector<std::pair<int, int>> names;   // column, caption width
    int total = 0;
    for (int c : m_nameColumns)
        if (c >= 0 && c < int(widths.size()) && !isColumnHidden(c)) {
            int caption = 0;
            for (int r = 0; r < std::min(m_grid.headerRows(), m_grid.rowCount()); ++r)
                caption = std::max(caption, textWidth(fm, m_grid.text(r, c).trimmed()));
            names.emplace_back(c, caption + kPadding);
            total += widths[size_t(c)];
        }
    const auto cutTo = [&](int cap) {
        int sum = 0;
        for (const auto& [c, caption] : names)
            sum += std::max(std::min(widths[size_t(c)], caption), std::min(widths[size_t(c)], cap));
        return sum;
    };
    // The widest cap at which the names fit in what is left for them.
    int low = 0, high = total;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (cutTo(mid) <= total - excess)
            low = mid;
        else
            high = mid - 1;
    }
    for (const auto& [c, caption] : names)
        widths[size_t(c)] = std::max(std::min(widths[size_t(c)], caption), std::min(widths[size_t(c)], low));
}

// A name cut short by its column shows whole as the cell's tooltip; one shown whole has none.
void WeekGridView::showWholeNamesAsTips() {
    const QFontMetrics fm(font());
    for (int c : m_nameColumns)
        for (int r = m_grid.headerRows(); c >= 0 && c < m_model->columnCount() && r < m_model->rowCount();
             ++r)
            if (QStandardItem* item = m_model->item(r, c)) {
                const QString name = item->text();
                const bool cut = textWidth(fm, name.trimmed()) + kPadding > columnWidth(c);
                const QString tip = cut ? name : QString();
                if (item->toolTip() != tip)
                    item->setToolTip(tip);
            }
}

int WeekGridView::narrowestWidth() const {
    std::vector<int> widths, least, words;
    naturalWidths(widths, least, words);
    int w = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    for (int c : m_wrapToFit ? words : least)
        w += c;
    return w;
}

void WeekGridView::setWrapToFit(bool on) {
    m_wrapToFit = on;
    m_fitToWidth = m_fitToWidth || on;
    fitColumns();
}

void WeekGridView::setNameColumns(const QList<int>& columns) {
    for (QTableView* v : {static_cast<QTableView*>(this), m_top, m_left, m_corner}) {
        for (int c : m_nameColumns)
            v->setItemDelegateForColumn(c, nullptr);
        for (int c : columns) {
            auto* names = new CellBorders(v);
            names->singleLine = true;
            v->setItemDelegateForColumn(c, names);
        }
    }
    m_nameColumns = columns;
    m_fitToWidth = true;
    fitColumns();
}

void WeekGridView::setFitToWidth(bool on) {
    m_fitToWidth = on;
    fitColumns();
}

int WeekGridView::availableWidth() const {
    int rows = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        rows += rowHeight(r);
    const int inner = width() - 2 * frameWidth();
    const bool scrollsDown = rows > height() - 2 * frameWidth();
    return inner - (scrollsDown ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
}

int WeekGridView::headerHeight() const {
    int h = 0;
    for (int r = 0; r < std::min(m_grid.headerRows(), m_grid.rowCount()); ++r)
        h += rowHeight(r);
    return h;
}

int WeekGridView::headerWidth() const {
    int w = 0;
    for (int c = 0; c < std::min(m_grid.headerColumns(), m_grid.columnCount()); ++c)
        w += columnWidth(c);
    return w;
}

void WeekGridView::syncOverlays() {
    const QRect area = viewport()->geometry();
    const int h = std::min(headerHeight(), area.height());
    const int w = std::min(headerWidth(), area.width());
    m_top->setGeometry(area.x(), area.y(), area.width(), h);
    m_left->setGeometry(area.x(), area.y(), w, area.height());
    m_corner->setGeometry(area.x(), area.y(), w, h);
    m_top->setVisible(h > 0);
    m_left->setVisible(w > 0);
    m_corner->setVisible(h > 0 && w > 0);
    m_top->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_left->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

QSize WeekGridView::fullSize() const {
    int w = 2 * frameWidth();
    for (int c = 0; c < m_model->columnCount(); ++c)
        w += columnWidth(c);
    int h = 2 * frameWidth();
    for (int r = 0; r < m_model->rowCount(); ++r)
        h += rowHeight(r);
    return {w, h};
}

// A cell the keyboard or a screen moves to is not left under the header rows or columns.
void WeekGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || m_grid.isHeader(index.row(), index.column()))
        return;
    const QRect rect = visualRect(index);
    if (rect.top() < headerHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (headerHeight() - rect.top()));
    if (rect.left() < headerWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (headerWidth() - rect.left()));
}

QModelIndex WeekGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (m_grid.dataRows() <= 0 || m_grid.columnCount() <= m_grid.headerColumns())
        return next;
    const QModelIndex current = currentIndex();
    if (!current.isValid() || m_grid.isHeader(current.row(), current.column()))
        return m_model->index(m_grid.headerRows(), m_grid.headerColumns());
    if (!next.isValid() || m_grid.isHeader(next.row(), next.column()))
        return current;
    return next;
}

void WeekGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (m_fitToWidth && event->size().width() != event->oldSize().width())
        fitColumns();
    if (m_corner)
        syncOverlays();
}

void WeekGridView::updateGeometries() {
    QTableView::updateGeometries();
    if (m_corner)   // made last in the constructor
        syncOverlays();
}

}   // namespace shell

#include "moc_WeekGridView.cpp"
