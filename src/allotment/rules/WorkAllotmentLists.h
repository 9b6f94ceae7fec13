#pragma once
// What the work allotment screen reads: its four lists, the chosen teacher and his saved allotment.

#include "allotment/rules/WorkAllotmentStatus.h"
#include "masters/rules/MasterLists.h"

#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace allotment {

using masters::ComboEntry;

// Each list is the blank entry (code 0, the name " ") and then the rows above code 0 by name; the
// teachers and a class's divisions are masters::withBlankEntry over the master lookups.
std::vector<ComboEntry> subjectEntries(data::Database& db);
std::vector<ComboEntry> classEntries(data::Database& db);

struct TeacherInfo {
    QString shortName;
    int noOfPeriods = 0;   // working periods a week
};
std::optional<TeacherInfo> readTeacher(data::Database& db, int teacher);

// One saved allotment row of the teacher, with its group numbers and flags.
struct SavedAllotment {
    AllotmentLine line;
    int cpGroupNo = 0;
    int ccGroupNo = 0;
    int ctGroupNo = 0;
    bool classTeacher = false;   // the teacher's own class-teacher allotment
};
// The teacher's rows whose teacher, class, division and subject exist, ordered by class and division code.
std::vector<SavedAllotment> teacherAllotments(data::Database& db, int teacher);

}   // namespace allotment
