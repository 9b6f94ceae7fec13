#pragma once
// The one model behind every day-by-period grid of the program (the time tables, the manual placement
// grids, the substitution grids, the pending periods): texts, colours, header rows and columns and merged
// cells, built from values the caller passes in. Rules fill it; one widget draws it
// (shell/screens/WeekGridView.h); the spreadsheet export reads it (output/Export.h).
//
// Rows and columns count from 0 and include the header rows and columns. Three shapes:
//   DaysByPeriods  one class or one teacher: header row 0; one row per working day (its name in
//                  column 0); one column per period of the day.
//   WeekByRows     the whole school: header rows 0 (each day's name, merged over its periods) and 1
//                  ("P1", "P2", ...); column 0 the name (its header merged over both header rows); then
//                  periodsPerDay columns for every working day, the last one included; one row per
//                  class-division or teacher, added as the rules list them.
//   List           one header row of captions over plain rows (the pending periods, the substitution
//                  grids).

#include "shell/rules/SchoolWeek.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace shell {

// The background colours the grids use (0xRRGGBB), named by what they look like; Default is the
// grid's own background.
enum class Shade : std::uint32_t {
    Default = 0xFF000000,
    White = 0xFFFFFF,
    LightGreen = 0xE1FFE1,   // the chosen allotment's periods; a period with a substitute
    Lilac = 0xEBD7EB,        // another teacher's period in the class grid of manual placement
    LightBlue = 0xC8EBFF,    // the teacher's other periods in manual placement; a whole day's leave
    Lavender = 0xCACAFF,     // a first-half leave
    Rose = 0xFFC0C0,         // a second-half leave
    Grey = 0xC8C8C8,         // a substitute already taken by another absent teacher
};
inline bool hasColour(Shade s) { return s != Shade::Default; }
inline std::uint32_t rgbOf(Shade s) { return static_cast<std::uint32_t>(s) & 0xFFFFFFu; }

enum class CellAlign { Left, Center, Right };

struct GridCell {
    QString text;
    Shade shade = Shade::Default;
    QVariant data;   // what a screen reads back from the cell (codes); never shown or exported
};

struct GridColumn {
    CellAlign align = CellAlign::Center;
    QString widthText;   // the column is at least as wide as this text (a header padded with spaces)
};

// A block of cells shown as one; its text and colour are those of its top-left cell.
struct GridSpan {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    bool contains(int r, int c) const {
        return r >= row && r < row + rows && c >= column && c < column + columns;
    }
    bool operator==(const GridSpan&) const = default;
};

struct CellRef {
    int row = 0;
    int column = 0;
    bool operator==(const CellRef&) const = default;
};

// A day and period of the week (day counts from 0, period from 1).
struct Slot {
    int day = 0;
    int dayCode = 0;
    int period = 0;
    bool operator==(const Slot&) const = default;
};

class WeekGrid {
public:
    enum class Shape { List, DaysByPeriods, WeekByRows };

    // Days by periods: row 0 holds dayHeader over column 0 and periodHeaders[p - 1] over period p (a
    // missing header is empty); row k + 1 is working day k with its name in column 0. Every day has
    // periodsPerDay columns, a short last day too.
    static WeekGrid daysByPeriods(const Week& week, const QString& dayHeader,
                                  const QStringList& periodHeaders);
    // The week across: nameHeader in column 0 of both header rows (merged); working day k and period p
    // own column k * periodsPerDay + p, headed by the first three letters of the day's name (merged over
    // the day's columns when it has more than one) and by "P" and p. No data row yet.
    static WeekGrid weekByRows(const Week& week, const QString& nameHeader);
    // A list: one header row of captions, no data row yet.
    static WeekGrid list(const QStringList& headers);
    // A list whose header is one format text: "|" between the columns, a leading "<" marks a left-aligned,
    // "^" a centred, ">" a right-aligned column (the default: left); each caption with its trailing blanks
    // is the column's width text. "Sl.No. |^Class  Name   |>Periods  "
    static WeekGrid listOfFormat(const QString& format);
    // A list without a header row (grids whose blocks write their own captions), no row yet.
    static WeekGrid headerless(int columns);

    Shape shape() const { return m_shape; }
    const Week& week() const { return m_week; }

    int rowCount() const { return int(m_cells.size()); }
    int columnCount() const { return int(m_columns.size()); }
    int headerRows() const { return m_headerRows; }
    int headerColumns() const { return m_headerColumns; }
    int dataRows() const { return rowCount() - m_headerRows; }
    bool isHeader(int row, int column) const { return row < m_headerRows || column < m_headerColumns; }

    // Adds an empty row at the end and gives its index.
    int addRow();

    // Cells; a row or column outside the grid throws std::out_of_range.
    const GridCell& cell(int row, int column) const;
    GridCell& cell(int row, int column);
    QString text(int row, int column) const { return cell(row, column).text; }
    void setText(int row, int column, const QString& text) { cell(row, column).text = text; }
    void setShade(int row, int column, Shade shade) { cell(row, column).shade = shade; }

    const GridColumn& column(int column) const;
    GridColumn& column(int column);

    // Merged blocks; a block outside the grid, of one cell, or overlapping another throws
    // std::invalid_argument.
    const std::vector<GridSpan>& spans() const { return m_spans; }
    void addSpan(const GridSpan& span);
    std::optional<GridSpan> spanAt(int row, int column) const;

    // The cell of a day and period: in DaysByPeriods the day's row; in WeekByRows the given row. None
    // when the day code is no working day, the period lies outside 1..periodsPerDay, the row is no data
    // row, or the grid is a list.
    std::optional<CellRef> slotCell(int dayCode, int period, int row = -1) const;
    // The day and period a cell stands for; none for header cells and in a list.
    std::optional<Slot> slotAt(int row, int column) const;

private:
    WeekGrid(Shape shape, const Week& week, int columns, int headerRows, int headerColumns);
    void checkCell(int row, int column) const;

    Shape m_shape;
    Week m_week;
    int m_headerRows;
    int m_headerColumns;
    std::vector<std::vector<GridCell>> m_cells;
    std::vector<GridColumn> m_columns;
    std::vector<GridSpan> m_spans;
};

}   // namespace shell
