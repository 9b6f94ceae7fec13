#pragma once
// What the grids of the registers and lists share: a register's rules read its rows once (data::Rows,
// named columns, in the order the list shows them) and both its grid and its printed layout are made
// from those rows, so the screen and the paper never disagree.

#include "data/Database.h"
#include "shell/rules/WeekGrid.h"

#include <QString>
#include <QStringList>

namespace reports {

// The name a grid column gives instead of a column of the rows to be numbered 1, 2, ... down the list,
// as the registers' grids count their rows.
inline constexpr QLatin1StringView kSerialNumber{"#"};

// A plain register's grid: its header from the format text (WeekGrid::listOfFormat), one line per row
// holding the rows' columns named in `fields` (or the serial number), and one empty line below, as
// every register's grid ends. A null value shows as nothing.
shell::WeekGrid listGrid(const QString& formatText, const QStringList& fields, const data::Rows& rows);

// Whether a grid shows anything below its header (a grid of empty lines does not).
bool hasLines(const shell::WeekGrid& grid);

}   // namespace reports
