#pragma once
// Copies a grid of the screen (a time table, the pending periods) into a new spreadsheet workbook under
// the school's heading lines and two titles, and opens it for the user.

#include "output/SchoolHeading.h"
#include "shell/rules/WeekGrid.h"

#include <QString>
#include <stdexcept>

namespace output {

// What the export's callers show when the workbook could not be written (and, for some of them,
// whatever failed).
inline constexpr QLatin1StringView kSpreadsheetNeededText{
    "If You Want To Use Export Option, Microsoft Excel Is Needed To Be Installed In Your System"};

// A failed export: the workbook was not written, and nothing is left behind.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& description);
    QString description() const { return m_description; }

private:
    QString m_description;
};

// A workbook written into the exports folder; `opened` when a desktop program took it.
struct ExportedWorkbook {
    QString path;
    bool opened = false;
};

// Every row and column of the grid goes, as text, into sheet rows 6.. and columns A.. (grid cell (r, c)
// in sheet row r + 6, column c + 1); rows 1 to 5 hold the school's name, address line and city line and
// the two titles, each merged across the grid's width. The grid's merged blocks are merged in the sheet
// too: in a week across the school, A6:A7 and each working day's name over its periods. Every cell is
// text ("05" and "=1+1" stay as they are); the columns are as wide as their cells need. The workbook is
// written into the exports folder under a new name made from the titles, then opened with the desktop's
// program for it. Texts are written without the spaces the grid pads them with. Throws ExportError.
ExportedWorkbook ExportFlexGridToExcel(const shell::WeekGrid& grid, const SchoolHeading& heading,
                                       const QString& Title1, const QString& Title2);

// How a caller reports a failed export: the spreadsheet text whatever failed, or that text only when
// the workbook could not be written and the failure's own description otherwise.
enum class ExportReport { SpreadsheetTextAlways, SpreadsheetTextWhenNotWritten };
QString exportFailureText(const std::exception& error, ExportReport how);
// What a caller tells the user after a workbook was written: where it lies, when no program opened it
// (an opened workbook shows itself); empty otherwise.
QString exportDoneText(const ExportedWorkbook& workbook);

// The folder workbooks are written to, which the program never empties: "VaviDizer Exports" in the
// user's documents folder, or "Exports" in the application folder where the user has no documents
// folder. The export makes it when missing.
QString exportsFolder();
// Points the exports at another folder (tests); an empty text restores the default.
void setExportsFolder(const QString& folder);

// The width, in the sheet's character units, a column needs to show the text on one line per line break.
double columnWidthFor(const QString& text);

}   // namespace output
