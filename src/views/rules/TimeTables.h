#pragma once
// The time tables as grids: one class-division's or one teacher's week (days down, periods across) and
// the whole school's week (a row per class-division or teacher, every working day's periods across).
// Each is a shell::WeekGrid that a screen shows and the export writes, filled from the placed periods
// (VaviDizer) and the masters in a few queries, whatever the size of the school.
//
// What the grids never show: the rows of code 0 (the seed rows that stand for "none"), a placed period
// whose class-division, subject (or, in the class-teacher view, teacher) has no master row, and a placed
// period on a day that is no working day or in a period outside 1..periodsPerDay (left by a school
// set-up that shortened the week). Where several placed periods fall on one cell the one inserted last
// stands; in the class-teacher view a period of the allotment's own row wins over one that a combined
// teacher entry added.

#include "shell/rules/WeekGrid.h"

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace views {

// The single views: one class-division (subjects; subjects and teachers) or one teacher.
enum class SingleView { Class, ClassTeacher, Teacher };

// The name stored, then spaces up to `width` characters counted without its outer spaces (a longer
// name stays whole).
QString paddedHeader(const QString& name, int width);
// Cell texts of the class-teacher and the teacher view (see the .cpp for the layout).
QString classTeacherCellText(const QString& subjectShort, const QString& teacherShort);
QString teacherCellText(const QString& className, const QString& divisionName, const QString& subjectShort);

// A grid and how much went into it.
struct FilledGrid {
    shell::WeekGrid grid;
    int placed = 0;   // placed periods written into the grid's cells
    int listed = 0;   // data rows listed (the week views)
};

// The empty week of a single view: the header ("Day" and the period names padded) over the working days.
shell::WeekGrid singleViewGrid(data::Database& db, const shell::Week& week, SingleView view);
// The same week with each period's name padded to `periodWidth` characters ("Day" always to 19).
shell::WeekGrid daysByPeriodsGrid(data::Database& db, const shell::Week& week, int periodWidth);
// The week of one class-division (subjects; subjects and teachers) and of one teacher.
FilledGrid classTimeTable(data::Database& db, const shell::Week& week, int classCode, int divisionCode);
FilledGrid classTeacherTimeTable(data::Database& db, const shell::Week& week, int classCode,
                                 int divisionCode);
FilledGrid teacherTimeTable(data::Database& db, const shell::Week& week, int teacherCode);

// The week views: every class-division, every teacher, every teacher's free periods ("*").
enum class WeekView { AllClasses, AllTeachers, FreeTeachers };
// The order of the teachers' rows: the sort box's two entries.
enum class TeacherOrder { SeniorityNo, TeacherName };
// The sort box's entry of that text ("SeniorityNo", "TeacherName"); false for any other text.
bool teacherOrderOf(const QString& text, TeacherOrder& order);

// The headers over as many blank rows as the view lists now.
shell::WeekGrid blankWeekGrid(data::Database& db, const shell::Week& week, WeekView view);
// The filled week: class-divisions by class code and division code; teachers in the order chosen.
FilledGrid weekTimeTable(data::Database& db, const shell::Week& week, WeekView view,
                         TeacherOrder order = TeacherOrder::TeacherName);

}   // namespace views
