#pragma once
// What the manual periods screen shows: its three lists, the week of the chosen class-division and of
// the chosen allotment's teacher, and the allotment's two counts. Every call reads the database afresh;
// nothing is kept between them.
//
// Where several placed periods share a cell (the periods a combined teacher entry added in the
// class-division, or a combined class entry in the teacher's week), the period of the group's own row is
// written last and stands, with its colour.

#include "shell/rules/ComboEntry.h"
#include "shell/rules/WeekGrid.h"

#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace placement {

// The subjects allotted to the class-division (system rows too), by name.
std::vector<shell::ComboEntry> subjectChoices(data::Database& db, int classCode, int division);
// The teacher of the class-division's subject: the first teacher found among its allotment rows.
std::optional<shell::ComboEntry> allotmentTeacher(data::Database& db, int classCode, int division,
                                                  int subject);
// The allotment's periods per week; none without the row.
std::optional<int> allottedPeriods(data::Database& db, int teacher, int classCode, int division, int subject);

// The two week grids empty: "Day" over the day names, each period's name padded to 15 characters.
shell::WeekGrid emptyManualGrid(data::Database& db, const shell::Week& week);

// What the grids are drawn for. coloured: a teacher is shown, and the cells take the colours of whose
// period they hold.
struct GridChoice {
    int classCode = 0;
    int division = 0;
    int subject = 0;
    int teacher = 0;
    bool coloured = false;
};

// The class-division's periods (subject short names): the chosen allotment's light green, others lilac.
shell::WeekGrid classWeekGrid(data::Database& db, const shell::Week& week, const GridChoice& choice);

struct TeacherWeek {
    shell::WeekGrid grid;
    int occupied = 0;   // the teacher's periods of the chosen class-division and subject
};
// The teacher's periods (class "/" division): the chosen allotment's light green, others light blue.
TeacherWeek teacherWeekGrid(data::Database& db, const shell::Week& week, const GridChoice& choice);

}   // namespace placement
