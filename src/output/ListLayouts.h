#pragma once
// The printed layouts of the plain lists, each built afresh for one print from the rows its rules read
// (reports/rules/Lists.h): a ruled table numbered by RowNo, the page number at the foot of every page.

#include "data/Database.h"
#include "output/Report.h"

namespace output {

Report drSubjectList(const data::Rows& rows);
Report drTeachersList(const data::Rows& rows);

}   // namespace output
