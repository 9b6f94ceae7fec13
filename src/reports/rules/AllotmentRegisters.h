#pragma once
// The registers of the weekly work allotment: the class-divisions whose allotment does not tally with the
// week, the allotment of chosen class-divisions or teachers in blocks and in two grouped printouts, and
// the blank entry format sheet. They only read; what counts in a load is the combined groups' rule
// (combined/rules/CombinedGroups.h), and the rows with code 0 that stand for "none" are never listed.

#include "data/Database.h"
#include "shell/rules/ComboEntry.h"
#include "shell/rules/WeekGrid.h"

#include <QString>
#include <vector>

namespace reports {

// ---- class-divisions whose allotment does not tally ----

// Every class-division whose counted allotment differs from the week, by ClassOrder and division code:
// columns Periods (the week minus the counted periods: below 0 when over the week), DivisionName,
// ClassName, ClassOrder, DivisionCode. A class-division without any row is listed with the whole week;
// one whose only rows are combined teacher rows (which never count for it) has nothing to list.
data::Rows nonTalliedClassDivisions(data::Database& db, int periodsPerWeek);
// Its grid: serial number, class, division, periods.
shell::WeekGrid nonTalliedGrid(const data::Rows& rows);

// ---- work allotment details ----

// The choices of the classwise tree: classes (code above 0) in ClassOrder, each with its divisions by
// code; and of the teacherwise list: the teachers (code above 0) by name.
// (The teacherwise list is masters::teacherComboEntries.)
struct ClassChoice {
    int code = 0;
    QString name;
    std::vector<shell::ComboEntry> divisions;
};
std::vector<ClassChoice> classChoices(data::Database& db);

// One ticked class-division, with the names its block's title shows.
struct ClassDivisionChoice {
    int classCode = 0;
    int divisionCode = 0;
    QString className;
    QString divisionName;
};

// The blocks View shows, one per choice in the order given, in a grid of three columns without header:
//   title ("Class : 10 / A", light blue; a teacher's "Teacher : <name>" across all three cells)
//   captions (light green)
//   one line per counted allotment row, in the table's order: a class-division's "MAT / ABC : 6",
//     right-aligned in 33 characters; a teacher's "10A/MAT : 6"
//   an empty line, the totals (the week, or the teacher's periods "/" the week; the allotted periods;
//     "Blank Periods : " and what is left, below 0 when over), and an empty line that ends the block.
// A row whose teacher, subject or class-division is missing from its master shows no line.
shell::WeekGrid classAllotmentBlocks(data::Database& db, const std::vector<ClassDivisionChoice>& chosen,
                                     int periodsPerWeek);
shell::WeekGrid teacherAllotmentBlocks(data::Database& db, const std::vector<shell::ComboEntry>& chosen,
                                       int periodsPerWeek);

// The rows of the classwise printout for the chosen class-divisions, by ClassOrder and division code:
// one per counted allotment row (teacher and subject short names empty when missing), or one row with
// empty allotment columns for a class-division without any row; a class-division whose rows all belong
// to combined teacher entries has none. Columns TeacherShortName, SubjectShortName,
// NoOfSectionPeriods, ClassName, DivisionName, ClassCode, DivisionCode, ClassOrder, Blankperiod (the
// week minus the counted periods).
data::Rows classwiseAllotmentRows(data::Database& db, const std::vector<ClassDivisionChoice>& chosen,
                                  int periodsPerWeek);
// The rows of the teacherwise printout for the chosen teachers, by name: one per counted row, or one
// with empty allotment columns for a teacher without any; none for a teacher whose rows all belong to
// combined class entries. Columns ClassName, DivisionName, SubjectShortName, NoOfSectionPeriods,
// TeacherName, NoOfPeriods, TeacherCode, Blankperiods (the teacher's periods minus the counted ones).
data::Rows teacherwiseAllotmentRows(data::Database& db, const std::vector<shell::ComboEntry>& chosen);

// ---- the work allotment entry format ----

// The sheet on which a school collects each teacher's allotment: the header (Class, Division, Subject,
// No Of Periods, Combined Subject, Combined Class, Combined Teacher, Class Teacher); with the sample, a
// sample teacher's title row and five filled lines in rows 1 to 6 and two empty rows; then for every
// teacher (code above 0, in the table's order) a title row ("Teacher", "Name:", the name, and in the
// Combined Teacher column "Periods/Week : " with the teacher's periods "/" the week's) and six empty
// rows. The last row is always a spare empty one.
shell::WeekGrid entryFormatGrid(data::Database& db, bool withSample, int periodsPerWeek);

}   // namespace reports
