#pragma once
// What the phase I screen asks of the database while the user edits the free-period settings and runs
// the phase: whether a period may be marked free for a teacher or subject, the figures shown when a
// teacher or subject is put into a row, the share of the allotted periods that the time table holds, and
// whether the two period-column settings tables can be read.

#include "generation/rules/PhaseOneSettings.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace data {
class Database;
}

namespace generation {

// Why the teacher's row may not take a free mark in the period (1-based), or nothing. Tried in this
// order: with the uniform option, the teacher's own class-teacher period and a class-teacher load in
// the validity check (validity may be null when none was made); a period already placed for the
// teacher; too few periods left in the week for the teacher's load.
std::optional<QString> teacherMarkRefusal(data::Database& db, const Week& week, bool uniform,
                                          const Validity* validity, const FreeRow& teacher, int period);

// The same for a subject's row: with the uniform option, a class teacher of the subject holding the
// period; a period that the last work list reserved for the subject (reserved: subject code, period);
// a period already placed for the subject; too few periods left for one of its teachers.
std::optional<QString> subjectMarkRefusal(data::Database& db, const Week& week, bool uniform,
                                          const std::vector<std::pair<int, int>>& reserved,
                                          const FreeRow& subject, int period,
                                          const std::vector<SubjectTeacher>& teachers);

// The teacher's weekly periods as TeacherMaster holds them, as text; empty when the teacher or the
// number is missing.
QString teacherWeeklyPeriods(data::Database& db, int teacherCode);

// Whether any work allotment row exists: without one there is nothing to generate.
bool anyAllotmentExists(data::Database& db);

// The placed periods (every VaviDizer row) as a share of all allotted periods, rounded to one decimal
// place with a half going to the even digit, written without a trailing ".0" ("62.5", "100"); nothing
// when either count is 0.
std::optional<QString> achievedPercentage(data::Database& db);

// Whether the teacher (subject) settings table can be read by its name column; any failure is a no.
bool teacherSettingTableExists(data::Database& db);
bool subjectSettingTableExists(data::Database& db);

}   // namespace generation
