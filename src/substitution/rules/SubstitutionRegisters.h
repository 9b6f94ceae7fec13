#pragma once
// The two registers over the substitute rows: the leave register (who was absent on which date of a
// range, for which part of the day) and the substitute register (one date's covered periods with their
// substitutes). Each gives the lines its screen's grid shows and the ordered rows its printed layout is
// bound to. Teachers of code 0 are never listed.

#include <QDate>
#include <QString>
#include <vector>

#include "data/Database.h"
#include "shell/rules/ComboEntry.h"
#include "shell/rules/WeekGrid.h"

namespace substitution {

// The teachers absent on the date (named as absent teacher by a substitute row), by name. (The leave
// register lists every teacher: masters::teacherComboEntries.)
std::vector<shell::ComboEntry> absentTeachers(data::Database& db, const QDate& date);

// One absence: a teacher on a date with his leave code.
struct LeaveLine {
    QDate date;
    int teacherCode = 0;
    QString teacherName;
    int leaveCode = 0;
    bool operator==(const LeaveLine&) const = default;
};
// The absences from `from` to `to` (both included), of one teacher or of all (0), by date and name.
std::vector<LeaveLine> leaveLines(data::Database& db, const QDate& from, const QDate& to,
                                  int teacherCode = 0);
// The leave register's grid, without a header: per date a line "Leave Date : <date>" (its cell light
// blue), then a line per absent teacher (name, leave text, days); one empty line ends it.
shell::WeekGrid leaveGrid(const std::vector<LeaveLine>& lines);
shell::WeekGrid emptyLeaveGrid();
// The same rows for the printed layout, grouped by LeaveDate: LeaveDate, TeacherName, Leave, Leaveday.
data::Rows leaveReportRows(data::Database& db, const QDate& from, const QDate& to, int teacherCode = 0);

// One covered period of an absent teacher on the date.
struct SubstituteLine {
    int teacherCode = 0;
    QString teacherName;   // the absent teacher
    QString className;
    QString divisionName;
    QString periodName;
    QString substituteName;
    bool operator==(const SubstituteLine&) const = default;
};
// The covered periods of the date, of one absent teacher or of all (0): by absent teacher's name, then
// class order and period.
std::vector<SubstituteLine> substituteLines(data::Database& db, const QDate& date, int teacherCode = 0);
// The substitute register's grid: "Teacher Name", "Class Name", "Division Name", "Period", "Substitute
// Name"; each absent teacher of `absent` (by default those of the lines) in turn, his name on his first
// line only, an empty line after his last line before the next teacher and at the end. An absent teacher
// none of whose rows makes a line (its period, class or substitute no longer there) shows his name alone,
// with the next teacher on the line below.
shell::WeekGrid substituteGrid(const std::vector<SubstituteLine>& lines,
                               const std::vector<shell::ComboEntry>& absent = {});
// The same for the printed layout, grouped by TeacherName: TeacherName, ClassName, DivisionName,
// PeriodName, SubstituteName.
data::Rows substituteReportRows(data::Database& db, const QDate& date, int teacherCode = 0);

// The sub-headings of the two printed registers.
QString leaveSubHeading(const QDate& from, const QDate& to, const QString& teacherName);
QString substituteSubHeading(const QDate& date, const QString& teacherName);

}   // namespace substitution
