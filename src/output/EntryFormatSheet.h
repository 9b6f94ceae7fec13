#pragma once
// The blank work allotment entry format as a workbook: the school's heading lines over the sheet, the
// grid's header bold, each teacher's title row shaded and merged, every cell of the table bordered, the
// columns as wide as the format wants them. Written into the exports folder and opened for the user.

#include "output/Export.h"
#include "output/SchoolHeading.h"
#include "shell/rules/WeekGrid.h"

#include <QDateTime>
#include <QString>

namespace output {

// Grid rows 0..lngRows (the header first) go to sheet rows 7.., grid columns 0..lngCols to columns A..;
// rows 1 to 6 hold the school's name, address line and city line, "User Name : <user>    Date : <date>
// Time : <time>" (the date and time of `when`), the heading and the sub-heading, each merged across one
// column more than the table. Returns where the workbook lies and whether a program opened it; throws
// ExportError when it could not be written.
ExportedWorkbook ExportFlexGridToExcel1(const shell::WeekGrid& grid, int lngRows, int lngCols,
                                        const SchoolHeading& heading, const QString& userName,
                                        const QDateTime& when, const QString& strReportHeading,
                                        const QString& strSubHeading1);

}   // namespace output
