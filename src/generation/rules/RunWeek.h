#pragma once
// What a generation run reads once at its start to build its in-memory week: the school's week, the
// teachers' free-period types and the "No" periods of the phase I settings.

#include "generation/rules/WeekModel.h"

namespace generation {

// Each teacher's FreeType from the first FreePeriodDetails row of his.
QHash<int, int> readFreeTypes(data::Database& db);
// The (teacher, period) and (subject, period) pairs the saved phase I settings keep free; none when no
// settings are saved.
NoPeriods readNoPeriods(data::Database& db);
// The week model from all three and every period already placed.
WeekModel loadRunWeek(data::Database& db);
// The same without the phase I settings, which the second phase does not keep.
WeekModel loadPhaseTwoWeek(data::Database& db);

}   // namespace generation
