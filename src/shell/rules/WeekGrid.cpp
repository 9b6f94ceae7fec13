/*
 * Builds and holds the cell model of a week grid. The static builders lay out header rows, the
 * header column, column alignments and merged blocks for each shape; the caller then adds data
 * rows and fills cells. Every cell and column access passes a range check that throws, and addSpan
 * refuses blocks that fall outside the grid or overlap. slotCell and slotAt map between a day and
 * period and a cell through the Week copied at construction, so later changes to the caller's Week
 * do not move the mapping.
 */
#include "shell/rules/WeekGrid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace shell {

WeekGrid::WeekGrid(Shape shape, const Week& week, int columns, int headerRows, int headerColumns)
    : m_shape(shape), m_week(week), m_headerRows(headerRows), m_headerColumns(headerColumns),
      m_cells(size_t(headerRows), std::vector<GridCell>(size_t(columns))), m_columns(size_t(columns)) {}

WeekGrid WeekGrid::daysByPeriods(const Week& week, const QString& dayHeader,
                                 const QStringList& periodHeaders) {
    const int periods = std::max(0, week.periodsPerDay);
    // One column per period plus the day-name column: 8 periods and 5 working days give 9 columns
    // and 6 rows.
    WeekGrid g(Shape::DaysByPeriods, week, periods + 1, 1, 1);
    g.setText(0, 0, dayHeader);
    g.column(0) = {CellAlign::Left, dayHeader};
    for (int p = 1; p <= periods; ++p) {
        // value() gives an empty text for a period with no header; period columns keep the default
        // centred alignment.
        g.setText(0, p, periodHeaders.value(p - 1));
        g.column(p).widthText = periodHeaders.value(p - 1);
    }
    for (int day = 0; day < week.workingDays; ++day)
        g.setText(g.addRow(), 0, week.dayName(day));
    return g;
}

WeekGrid WeekGrid::weekByRows(const Week& week, const QString& nameHeader) {
    const int periods = std::max(0, week.periodsPerDay);
    const int days = std::max(0, week.workingDays);
    // Example: 5 days of 6 periods give 31 columns; day 2, period 4 is column 2 * 6 + 4 = 16.
    WeekGrid g(Shape::WeekByRows, week, days * periods + 1, 2, 1);
    g.setText(0, 0, nameHeader);
    g.setText(1, 0, nameHeader);
    g.column(0) = {CellAlign::Left, nameHeader};
    g.addSpan({0, 0, 2, 1});
    for (int day = 0; day < days; ++day) {
        const QString label = week.dayName(day).left(3);
        for (int p = 1; p <= periods; ++p) {
            const int c = day * periods + p;
            g.setText(0, c, label);
            g.setText(1, c, QStringLiteral("P%1").arg(p));
            g.column(c).widthText = label;
        }
        // A day of one period gets no block, since addSpan throws on a block of one cell.
        if (periods > 1)
            g.addSpan({0, day * periods + 1, 1, periods});
    }
    return g;
}

WeekGrid WeekGrid::list(const QStringList& headers) {
    WeekGrid g(Shape::List, Week{}, int(headers.size()), 1, 0);
    for (int c = 0; c < headers.size(); ++c) {
        g.setText(0, c, headers[c]);
        g.column(c) = {CellAlign::Left, headers[c]};
    }
    return g;
}

WeekGrid WeekGrid::listOfFormat(const QString& format) {
    QStringList captions;
    std::vector<CellAlign> aligns;
    // An empty format still splits into one empty caption, so it gives one column.
    for (QString caption : format.split(QLatin1Char('|'))) {
        CellAlign align = CellAlign::Left;
        if (caption.startsWith(QLatin1Char('^')))
            align = CellAlign::Center;
        else if (caption.startsWith(QLatin1Char('>')))
            align = CellAlign::Right;
        // A "<" is stripped like the others but keeps the Left default; trailing blanks stay, so
        // ">Periods  " gives a right-aligned "Periods  " as both header text and width text.
        if (caption.startsWith(QLatin1Char('^')) || caption.startsWith(QLatin1Char('<')) ||
            caption.startsWith(QLatin1Char('>')))
            caption.remove(0, 1);
        captions << caption;
        aligns.push_back(align);
    }
    WeekGrid g = list(captions);
    for (size_t c = 0; c < aligns.size(); ++c)
        g.column(int(c)).align = aligns[c];
    return g;
}

WeekGrid WeekGrid::headerless(int columns) {
    return WeekGrid(Shape::List, Week{}, std::max(0, columns), 0, 0);
}

int WeekGrid::addRow() {
    m_cells.emplace_back(m_columns.size());
    return rowCount() - 1;
}

void WeekGrid::checkCell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw std::out_of_range("WeekGrid: no cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") in a grid of " + std::to_string(rowCount()) + " by " +
                                std::to_string(columnCount()));
}

const GridCell& WeekGrid::cell(int row, int column) const {
    checkCell(row, column);
    return m_cells[size_t(row)][size_t(column)];
}

GridCell& WeekGrid::cell(int row, int column) {
    checkCell(row, column);
    return m_cells[size_t(row)][size_t(column)];
}

const GridColumn& WeekGrid::column(int column) const {
    if (column < 0 || column >= columnCount())
        throw std::out_of_range("WeekGrid: no column " + std::to_string(column));
    return m_columns[size_t(column)];
}

GridColumn& WeekGrid::column(int column) {
    if (column < 0 || column >= columnCount())
        throw std::out_of_range("WeekGrid: no column " + std::to_string(column));
    return m_columns[size_t(column)];
}

void WeekGrid::addSpan(const GridSpan& span) {
    if (span.rows < 1 || span.columns < 1 || (span.rows == 1 && span.columns == 1) || span.row < 0 ||
        span.column < 0 || span.row + span.rows > rowCount() || span.column + span.columns > columnCount())
        throw std::invalid_argument("WeekGrid: a merged block outside the grid or of one cell");
    // Two blocks overlap when both their half-open row ranges and column ranges intersect: one at
    // row 0 over 2 rows and one at row 1 share row 1.
    for (const GridSpan& s : m_spans)
        if (span.row < s.row + s.rows && s.row < span.row + span.rows && span.column < s.column + s.columns &&
            s.column < span.column + span.columns)
            throw std::invalid_argument("WeekGrid: merged blocks overlap");
    m_spans.push_back(span);
}

std::optional<GridSpan> WeekGrid::spanAt(int row, int column) const {
    // Blocks never overlap, so the first block that contains the cell is the only one.
    for (const GridSpan& s : m_spans)
        if (s.contains(row, column))
            return s;
    return std::nullopt;
}

std::optional<CellRef> WeekGrid::slotCell(int dayCode, int period, int row) const {
    const int day = m_week.dayOf(dayCode);
    if (day < 0 || period < 1 || period > m_week.periodsPerDay)
        return std::nullopt;
    switch (m_shape) {
    case Shape::DaysByPeriods:
        // With one header column, period p lands in column p.
        return CellRef{m_headerRows + day, period};
    case Shape::WeekByRows:
        // The default row -1 is never a data row, so a WeekByRows grid needs the row passed in.
        if (row < m_headerRows || row >= rowCount())
            return std::nullopt;
        // Example: 8 periods, working day index 1, period 3 give column 1 * 8 + 3 = 11.
        return CellRef{row, day * m_week.periodsPerDay + period};
    case Shape::List:
        break;
    }
    return std::nullopt;
}

std::optional<Slot> WeekGrid::slotAt(int row, int column) const {
    if (row < m_headerRows || row >= rowCount() || column < m_headerColumns || column >= columnCount())
        return std::nullopt;
    switch (m_shape) {
    case Shape::DaysByPeriods: {
        const int day = row - m_headerRows;
        return Slot{day, m_week.dayCode(day), column};
    }
    case Shape::WeekByRows: {
        // With zero periods a WeekByRows grid has only column 0, which the check above rejects, so
        // the divisions never see zero. Column 11 with 8 periods gives day 10 / 8 = 1 and period
        // 10 % 8 + 1 = 3.
        const int day = (column - 1) / m_week.periodsPerDay;
        return Slot{day, m_week.dayCode(day), (column - 1) % m_week.periodsPerDay + 1};
    }
    case Shape::List:
        break;
    }
    return std::nullopt;
}

}   // namespace shell
