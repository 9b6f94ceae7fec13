#pragma once
// Copies a grid of the screen (a time table, the pending periods) into a new spreadsheet workbook under
// the school's heading lines and two titles, and opens it for the user.

#include <QString>
#include <stdexcept>

class QTableWidget;

namespace output {

// What the export's callers show when the workbook could not be opened for the user (and, for some of
// them, whatever failed).
extern const QString kSpreadsheetNeededText;

// A failed export: the workbook was not written (nothing is left behind), or it was written but no
// program could be started to open it (the file stays in the temporary folder).
class ExportError : public std::runtime_error {
public:
    enum class Kind { NotWritten, NotOpened };
    ExportError(Kind kind, const QString& description, const QString& path);

    Kind kind() const { return m_kind; }
    QString description() const { return m_description; }
    QString path() const { return m_path; }

private:
    Kind m_kind;
    QString m_description;
    QString m_path;
};

// Grid rows 0..LastRow and columns 0..LastCol go, as text, into sheet rows 6.. and columns A..; rows 1
// to 5 hold the school's name, address line and city line and the two titles, each merged across the
// grid's width. With FormatDays the grid's two header rows become day blocks: A6:A7 merged, and each
// working day's name merged once over its gintPeriodsPerDay period columns (the last day's block
// included, whatever its periods). The workbook is written into the temporary folder under a new name
// made from the titles, then opened with the desktop's program for it.
// Throws ExportError, or data::DbError when the school's lines cannot be read.
void ExportFlexGridToExcel(const QTableWidget& grid, int LastRow, int LastCol, const QString& Title1,
                           const QString& Title2, bool FormatDays);

// How a caller reports a failed export: the spreadsheet text whatever failed, or that text only when
// the workbook could not be opened and the failure's own description otherwise. A workbook written but
// not opened is always reported with the place where it lies.
enum class ExportReport { SpreadsheetTextAlways, SpreadsheetTextWhenNotOpened };
QString exportFailureText(const std::exception& error, ExportReport how);

// The program's temporary folder (made when missing): the one start-up set, else Temp in the
// application folder.
QString temporaryFolder();

// The width, in the sheet's character units, a column needs to show the text on one line per line break.
double columnWidthFor(const QString& text);

}   // namespace output
