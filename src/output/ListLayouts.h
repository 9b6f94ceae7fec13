#pragma once
// The printed layouts of the lists, each built afresh for one print from the rows its rules read
// (reports/rules/Lists.h, reports/rules/ReportLists.h): mostly a ruled table numbered by RowNo, the page
// number at the foot of every page.

#include "data/Database.h"
#include "output/Report.h"

namespace output {

Report drSubjectList(const data::Rows& rows);
Report drTeachersList(const data::Rows& rows);
// The class teachers, by class and division; no serial number.
Report drClassTeacherList(const data::Rows& rows);
// One block of five lines per chosen teacher: name, two address lines, city and pincode, state.
Report drTeachersAddress(const data::Rows& rows);
// The chosen teachers numbered, with one date each. Which date is the printing screen's to set: the
// caption Section2.Label3 and the field Section1.Text3 are empty here.
Report drTeachersDetails(const data::Rows& rows);
// The allotment rows of the combined groups of one kind, a closing rule under each group; the first
// column (Section1.Text1) and the grouping are the kind's group number column ("CTGroupNo").
Report drConditionalPeriodDisplay(const data::Rows& rows, const QString& groupColumn);
Report drTeacherwiseWorkingHours(const data::Rows& rows);
Report drFreePeriodTeacherList(const data::Rows& rows);

}   // namespace output
