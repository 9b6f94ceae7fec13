/*
 * Builds a register's grid from its rows, numbering the lines itself, and tells whether a grid
 * holds any text below its header.
 */
#include "reports/rules/RegisterGrid.h"

namespace reports {

shell::WeekGrid listGrid(const QString& formatText, const QStringList& fields, const data::Rows& rows) {
    shell::WeekGrid g = shell::WeekGrid::listOfFormat(formatText);
    int serial = 0;
    for (const data::Row& row : rows) {
        const int r = g.addRow();
        ++serial;
        // Fields beyond the grid's columns are ignored, and columns beyond the fields stay empty.
        for (int c = 0; c < g.columnCount() && c < fields.size(); ++c) {
            if (fields[c] == kSerialNumber) {
                g.setText(r, c, QString::number(serial));
                continue;
            }
            const QVariant v = row.value(fields[c]);
            g.setText(r, c, v.isNull() ? QString() : v.toString());
        }
    }
    // The trailing empty line holds no text, so hasLines does not count it.
    g.addRow();
    return g;
}

bool hasLines(const shell::WeekGrid& grid) {
    for (int r = grid.headerRows(); r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (!grid.text(r, c).isEmpty())
                return true;
    return false;
}

}   // namespace reports
