#pragma once
// The plain lists of the masters: subjects and teachers by name (never the rows with code 0 that stand
// for "none"). Each row carries its printed serial number RowNo: the number of listed rows whose name is
// at or before its own, compared without regard to case, so equal names would share the higher number
// (A, B, B, C print 1, 3, 3, 4), while the grids count their lines 1, 2, 3, ...

#include "data/Database.h"
#include "shell/rules/WeekGrid.h"

namespace reports {

// Columns SubjectName, SubjectShortName, RowNo; subjects by name.
data::Rows subjectList(data::Database& db);
shell::WeekGrid subjectListGrid(const data::Rows& rows);
// Columns TeacherName, TeacherShortName, RowNo; teachers by name.
data::Rows teacherList(data::Database& db);
shell::WeekGrid teacherListGrid(const data::Rows& rows);

}   // namespace reports
