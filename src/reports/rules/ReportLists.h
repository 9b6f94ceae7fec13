#pragma once
// The read-only lists of the Reports menu: class teachers, teacher details,
// combined (conditional) periods, the teachers' weekly working hours and the teachers free in one
// period. Each gives the rows its grid and its printed layout show, in their order, with the column
// names the layout binds. Rows with code 0 (the seed rows that stand for "none") are never listed nor
// counted. A printed RowNo is the number of listed rows whose key is at or before the row's own, so
// equal names share the higher number (A, B, B, C -> 1, 3, 3, 4).

#include "data/Database.h"
#include "shell/rules/ComboEntry.h"
#include "shell/rules/WeekGrid.h"

#include <QString>
#include <vector>

namespace reports {

// The subject and teachers lists are Lists.h's; the teachers of the details list are
// MasterLists.h's teacherComboEntries.

// Every class teacher, by class code then division code: ClassName, DivisionName, TeacherName,
// SubjectName, PeriodName (empty without a uniform period).
data::Rows classTeacherRows(data::Database& db);
// Its grid: serial number, class, division, teacher, subject, period.
shell::WeekGrid classTeacherGrid(const data::Rows& rows);

// The date a teacher-details register prints.
enum class TeacherDate { Birth, Joining, Wedding };
// The stored column of that date ("DOB", "JoiningDate", "WeddingDate").
QString teacherDateColumn(TeacherDate which);
// The chosen teachers by name: RowNo (among the chosen), TeacherName and the date under its column
// name (ISO text, empty when none).
data::Rows teacherDateRows(data::Database& db, const std::vector<int>& teacherCodes, TeacherDate which);
// The chosen teachers' addresses by name: TeacherName ("name,"), Address1, Address2 ("line," or one
// blank when empty), citypin ("city-pincode," or one blank without a city), state ("state." or one
// blank).
data::Rows teacherAddressRows(data::Database& db, const std::vector<int>& teacherCodes);

// The kinds of combined groups the conditional periods display shows.
enum class GroupKind { CP, CC, CT };
// The group number column of that kind ("CPGroupNo", ...).
QString groupColumn(GroupKind kind);
// The allotment rows of every group of the kind, by group number (then class order, division, teacher):
// CPGroupNo, CCGroupNo, CTGroupNo, NoOfSectionPeriods, ClassName, DivisionName, SubjectName,
// TeacherName.
data::Rows conditionalPeriodRows(data::Database& db, GroupKind kind);
// Its grid: the group number of the kind, class, division, subject, teacher, periods; the rows of the
// first group light blue, of the next light green, and so on by turns.
shell::WeekGrid conditionalPeriodGrid(const data::Rows& rows, GroupKind kind);

// Every teacher (or only the one of code `teacherCode`, when above 0), by name: Rowno, TeacherName,
// HW (the whole minutes of his placed periods as hours and minutes, H.MM: 90 -> "1.30", 2000 ->
// "33.20"; a period without a length adds nothing).
data::Rows workingHourRows(data::Database& db, int teacherCode = 0);
// Its grid: serial number, teacher, hours per week.
shell::WeekGrid workingHourGrid(const data::Rows& rows);

// The teachers free in period `periodCode` of day `dayCode`, by code: RowNo, TeacherName. Without a
// subject (0) a teacher is free when no placed period holds him then; with one, only the teachers
// allotted that subject are listed, and only a placed period of that subject then makes them busy.
data::Rows freeTeacherRows(data::Database& db, int dayCode, int periodCode, int subjectCode = 0);
// Its grid: serial number, teacher.
shell::WeekGrid freeTeacherGrid(const data::Rows& rows);
// The days and the periods to choose from, the blank entry (code 0, " ") first: the days above code 0
// by code; the periods above code 0 by name as texts sort (so "P10" comes before "P2").
std::vector<shell::ComboEntry> dayEntries(data::Database& db);
std::vector<shell::ComboEntry> periodEntries(data::Database& db);

}   // namespace reports
