#pragma once
// The read-only aids of the manual periods screen: the members of one combined group of the chosen
// allotment, the periods still to be filled in the class-division, and the periods at which a whole
// combined subject group is free. Each looks only at the rows that carry the one group number concerned
// (placement itself works on the whole closure, placement/rules/ManualPlacement.h).

#include "combined/rules/CombinedGroups.h"
#include "shell/rules/WeekGrid.h"

#include <QString>

namespace data {
class Database;
}

namespace placement {

// The rows that carry the number of that kind, with their names, as the group popup lists them
// (combined subject: teacher, class, division, subject, periods; combined class: class, division;
// combined teacher: teacher, subject), then one empty row. A number of 0 lists nothing.
shell::WeekGrid groupPopupGrid(data::Database& db, combined::Kind kind, int number);

// Each subject allotted to the class-division whose placed periods differ from its allotted ones:
// subject, allotted, filled, balance (negative when more are placed); then one empty row. The subject's
// code is the data of the name's cell.
shell::WeekGrid periodsToBeFilledGrid(data::Database& db, int classCode, int division);

// The text of the free-slot finders: per working day its first three letters in capitals and the periods
// at which every teacher (classesToo: and every class-division) of the combined subject group is free,
// as "  MON    P1, P3", the days apart by an empty line. Periods beyond a short last day are left out; a
// group that has no member any more is free nowhere.
QString freeSlotText(data::Database& db, const shell::Week& week, int cpGroupNo, bool classesToo);

}   // namespace placement
