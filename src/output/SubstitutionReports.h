#pragma once
// The printed layouts of the two substitution registers, bound to the rows their rules give
// (substitution/rules/SubstitutionRegisters.h): the leave register grouped by leave date, the substitute
// register grouped by absent teacher.

#include "output/Report.h"

namespace output {

// Rows: LeaveDate (ISO), TeacherName, Leave, Leaveday, ordered by LeaveDate. No page numbers.
Report drLeaveList(data::Rows rows);
// Rows: TeacherName, ClassName, DivisionName, PeriodName, SubstituteName, ordered by TeacherName.
Report drSubstituteList(data::Rows rows);

}   // namespace output
