#include "output/EntryFormatSheet.h"

#include "data/Dates.h"
#include "output/Export.h"
#include "output/WorkbookWriter.h"

#include <QLocale>
#include <algorithm>

namespace output {

namespace {

constexpr std::uint32_t kTitleFill = 0xC7F1C0;   // the teacher rows' light green, RGB(199, 241, 192)
constexpr int kTop = 6;                          // sheet row (from 0) of grid row 0

bool isTitleRow(const shell::WeekGrid& grid, int row) {
    return grid.text(row, 0).trimmed() == QLatin1String("Teacher");
}

bool centredText(const QString& text) {
    return text == QLatin1String("No Of Periods") || text == QLatin1String("Combined Class") ||
           text == QLatin1String("Class Teacher");
}

// The text a cell of the sheet holds for grid row `row`: a title row is one line of two merged cells,
// "Teacher Name : <name>" from column A and the periods text from the column before the last; the
// other cells of its merges are empty.
QString sheetText(const shell::WeekGrid& grid, int row, int col, int lngCols) {
    if (!isTitleRow(grid, row))
        return grid.text(row, col).trimmed();
    if (col == 0)
        return QStringLiteral("Teacher Name : ") + grid.text(row, 2).trimmed();
    if (col == lngCols - 1)
        return grid.text(row, 6).trimmed();
    return {};
}

// A column's width from its longest cell as the sheet holds it, the header's caption deciding how much
// room goes with it; the title rows' name and periods cells do not count.
double columnWidth(const shell::WeekGrid& grid, int lngRows, int lngCols, int col) {
    double m = 0;
    double width = 0;
    for (int r = 0; r <= lngRows; ++r) {
        const QString text = sheetText(grid, r, col, lngCols);
        if (text.startsWith(QLatin1String("Teacher")) || text.startsWith(QLatin1String("Periods")))
            continue;
        if (text.size() <= m)
            continue;
        m = text.size();
        if (text == QLatin1String("Class"))
            width = m;
        else if (text == QLatin1String("Division"))
            width = m - 0.5;
        else if (text == QLatin1String("Subject")) {
            m = text.size() + 17;
            width = m + 2.5;
        } else if (text == QLatin1String("No Of Periods"))
            width = m - 6;
        else if (text == QLatin1String("Combined Class"))
            width = m - 4.5;
        else if (text == QLatin1String("Class Teacher"))
            width = m - 5;
        else
            width = m + 2;
    }
    return width;
}

}   // namespace

ExportedWorkbook ExportFlexGridToExcel1(const shell::WeekGrid& grid, int lngRows, int lngCols,
                                        const SchoolHeading& heading, const QString& userName,
                                        const QDateTime& when, const QString& strReportHeading,
                                        const QString& strSubHeading1) {
    lngRows = std::min(lngRows, grid.rowCount() - 1);
    lngCols = std::min(lngCols, grid.columnCount() - 1);
    if (lngCols < 1 || lngRows < 0)
        workbookNotWritten(QStringLiteral("The grid has nothing to export."));
    const QString path = newExportPath(strReportHeading, strSubHeading1);
    WorkbookWriter book(path);

    const QLocale c = QLocale::c();
    const QString titles[] = {heading.name,
                              heading.address,
                              heading.city,
                              QStringLiteral("User Name : ") + userName + QStringLiteral("    Date : ") +
                                  data::displayDate(when.date()) + QStringLiteral("    Time : ") +
                                  c.toString(when.time(), QStringLiteral("hh:mm AP")),
                              strReportHeading,
                              strSubHeading1};
    for (int r = 0; r < 6; ++r)
        book.merge(r, 0, r, lngCols + 1, titles[r], {.centre = true, .middle = true, .bold = r < 3});

    for (int j = 0; j <= lngRows; ++j) {
        const int row = kTop + j;
        if (isTitleRow(grid, j)) {
            const WorkbookWriter::Look look{.middle = true, .border = true, .bold = true, .fill = kTitleFill};
            book.merge(row, 0, row, lngCols - 2, sheetText(grid, j, 0, lngCols), look);
            book.merge(row, lngCols - 1, row, lngCols, sheetText(grid, j, lngCols - 1, lngCols), look);
            continue;
        }
        for (int col = 0; col <= lngCols; ++col) {
            const QString text = sheetText(grid, j, col, lngCols);
            book.write(row, col, text,
                       {.centre = centredText(text),
                        .middle = col == 0,
                        .wrap = col > 0,
                        .border = true,
                        .bold = j == 0});
        }
    }
    for (int col = 0; col <= lngCols; ++col)
        if (const double w = columnWidth(grid, lngRows, lngCols, col); w > 0)
            book.setWidth(col, w);
    // The narrow columns' captions wrap onto a second line.
    book.setHeight(kTop, 30);

    return {path, book.closeAndOpen(path)};
}

}   // namespace output
