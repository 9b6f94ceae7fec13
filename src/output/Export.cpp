#include "output/Export.h"

#include "data/Database.h"
#include "output/WorkbookWriter.h"
#include "shell/rules/SchoolWeek.h"
#include "shell/rules/SharedRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace output {

ExportError::ExportError(const QString& description)
    : std::runtime_error(description.toStdString()), m_description(description) {}

QString exportDoneText(const ExportedWorkbook& workbook) {
    if (workbook.opened)
        return {};
    return QStringLiteral("The Workbook Is Saved As ") + QDir::toNativeSeparators(workbook.path);
}

QString exportFailureText(const std::exception& error, ExportReport how) {
    const auto* e = dynamic_cast<const ExportError*>(&error);
    if (how == ExportReport::SpreadsheetTextAlways)
        return kSpreadsheetNeededText;
    if (e)
        return e->description();
    if (const auto* d = dynamic_cast<const data::DbError*>(&error))
        return d->description();
    return QString::fromUtf8(error.what());
}

namespace {
QString gExportsFolder;   // set by tests
}

QString exportsFolder() {
    if (!gExportsFolder.isEmpty())
        return gExportsFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir(documents).filePath(QStringLiteral("VaviDizer Exports"));
    return QDir(modVaviDizer::ApplicationFolder()).filePath(QStringLiteral("Exports"));
}

void setExportsFolder(const QString& folder) { gExportsFolder = folder; }

double columnWidthFor(const QString& text) {
    // Widths in pixels of the sheet's default font (11 point) for the characters that differ from the
    // common 7; the sheet counts a column's width in digit widths of that font, after 5 pixels of margin.
    static const std::map<QChar, int> widths = {
        {' ', 3},  {'!', 5}, {'"', 6},  {'%', 11}, {'&', 10}, {'\'', 3}, {'(', 5},  {')', 5},  {',', 4},
        {'-', 5},  {'.', 4}, {'/', 6},  {':', 4},  {';', 4},  {'@', 13}, {'A', 9},  {'B', 8},  {'C', 8},
        {'D', 9},  {'G', 9}, {'H', 9},  {'I', 4},  {'J', 5},  {'K', 8},  {'L', 6},  {'M', 12}, {'N', 10},
        {'O', 10}, {'P', 8}, {'Q', 10}, {'R', 8},  {'U', 9},  {'V', 9},  {'W', 13}, {'X', 8},  {'[', 5},
        {'\\', 6}, {']', 5}, {'`', 4},  {'b', 8},  {'c', 6},  {'d', 8},  {'e', 8},  {'f', 5},  {'h', 8},
        {'i', 4},  {'j', 4}, {'l', 4},  {'m', 12}, {'n', 8},  {'o', 8},  {'p', 8},  {'q', 8},  {'r', 5},
        {'s', 6},  {'t', 5}, {'u', 8},  {'w', 11}, {'z', 6},  {'{', 5},  {'}', 5}};
    int widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        int px = 0;
        for (QChar ch : line) {
            const auto it = widths.find(ch);
            px += it != widths.end() ? it->second : (ch.unicode() < 128 ? 7 : 9);
        }
        widest = std::max(widest, px);
    }
    if (widest == 0)
        return 0;
    const double px = widest + 7;   // the cell's own padding
    return std::min(255.0, std::round((px - 5) / 7.0 * 100) / 100);
}

ExportedWorkbook ExportFlexGridToExcel(const shell::WeekGrid& grid, const SchoolHeading& heading,
                                       const QString& Title1, const QString& Title2) {
    const int lastRow = grid.rowCount() - 1;
    const int lastCol = grid.columnCount() - 1;
    if (lastCol < 0)
        workbookNotWritten(QStringLiteral("The grid has no column to export."));

    const QString path = newExportPath(Title1, Title2);
    WorkbookWriter book(path);

    // Sheet rows and columns count from 0 here: the school's name stands in row 0, the grid from row 5.
    constexpr int top = 5;
    const QString titles[] = {heading.name, heading.address, heading.city, Title1, Title2};
    for (int r = 0; r < 5; ++r)
        book.merge(r, 0, r, lastCol, titles[r], {.centre = r < 4, .middle = true});

    // The first column holds the names (never wrapped, middled); every other one is wrapped and centred.
    const auto lookOf = [](int col) {
        return WorkbookWriter::Look{.centre = col > 0, .middle = col == 0, .wrap = col > 0, .border = true};
    };
    // The grid's cells; column widths fitted to them, not to the titles above.
    std::vector<double> widths(size_t(lastCol) + 1, 0.0);
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) {
            // The grid pads its header texts with spaces to centre them on screen; the sheet centres itself.
            const QString text = grid.text(r, c).trimmed();
            book.write(top + r, c, text, lookOf(c));
            widths[size_t(c)] = std::max(widths[size_t(c)], columnWidthFor(text));
        }
    for (int c = 0; c <= lastCol; ++c)
        if (widths[size_t(c)] > 0)
            book.setWidth(c, widths[size_t(c)]);

    // The grid's merged blocks (the day blocks and the name caption over both header rows of a week).
    for (const shell::GridSpan& s : grid.spans())
        book.merge(top + s.row, s.column, top + s.row + s.rows - 1, s.column + s.columns - 1,
                   grid.text(s.row, s.column).trimmed(), lookOf(s.column));

    return {path, book.closeAndOpen(path)};
}

}   // namespace output
