/*
 * Builds the leave and substitute registers from the substitute rows joined to the teacher, period
 * and class masters. Each query turns its rows into plain line structs; the grid builders lay
 * those lines out for the screens, and the report-row builders reshape the same lines into named
 * columns for the printed layouts. A screen and its print therefore show the same lines in the
 * same order. The teacher filter appends one SQL condition together with its parameter, so the
 * placeholders and the parameter list stay in step.
 */
#include "substitution/rules/SubstitutionRegisters.h"

#include "data/Dates.h"
#include "substitution/rules/SubstitutionRules.h"

namespace substitution {

namespace {

// Column 0 is read as the code and column 1 as the name; entries keep the query's order.
std::vector<shell::ComboEntry> choicesOf(const data::Rows& rows) {
    std::vector<shell::ComboEntry> choices;
    for (const data::Row& r : rows)
        choices.push_back({r.toInt(0), r.toText(1)});
    return choices;
}

// Every row shares one column-name list through the shared pointer. Each inner vector must hold
// its values in the order of `columns`, and it is moved into its row.
data::Rows rowsOf(const QStringList& columns, std::vector<std::vector<QVariant>> values) {
    const auto names = std::make_shared<const QStringList>(columns);
    data::Rows rows;
    rows.reserve(values.size());
    for (auto& v : values)
        rows.emplace_back(names, std::move(v));
    return rows;
}

// " AND a.TeacherCode = ?" with its value, when one teacher is asked for.
QString teacherFilter(int teacherCode, data::Params& params) {
    // A code of 0 or below means every teacher: nothing is appended to the SQL and `params` is
    // left untouched.
    if (teacherCode <= 0)
        return {};
    // The value is appended after the parameters the caller already pushed, which matches the
    // condition's place after the WHERE clause's own placeholders.
    params.push_back(teacherCode);
    return QStringLiteral(" AND a.TeacherCode = ?");
}

}   // namespace

// DISTINCT because an absent teacher has one substitute row per covered period; the tie-break on
// code keeps two teachers of the same name in a fixed order.
std::vector<shell::ComboEntry> absentTeachers(data::Database& db, const QDate& date) {
    return choicesOf(
        db.select(QStringLiteral("SELECT DISTINCT a.TeacherCode, b.TeacherName FROM SubstituteAllotment a"
                                 " JOIN TeacherMaster b ON a.TeacherCode = b.TeacherCode"
                                 " WHERE a.LeaveDate = ? AND a.TeacherCode > 0"
                                 " ORDER BY b.TeacherName, a.TeacherCode"),
                  {data::storedDate(date)}));
}

std::vector<LeaveLine> leaveLines(data::Database& db, const QDate& from, const QDate& to, int teacherCode) {
    // The two dates fill the first two placeholders; teacherFilter may add a third.
    data::Params params{data::storedDate(from), data::storedDate(to)};
    const QString filter = teacherFilter(teacherCode, params);
    std::vector<LeaveLine> lines;
    // DISTINCT folds a teacher's per-period rows of one date into one line per leave code, so a
    // teacher with two leave codes on a date gets two lines.
    for (const data::Row& r : db.select(
             QStringLiteral(
                 "SELECT DISTINCT a.LeaveDate, a.TeacherCode, b.TeacherName, a.LeaveCode"
                 " FROM SubstituteAllotment a JOIN TeacherMaster b ON a.TeacherCode = b.TeacherCode"
                 " WHERE a.LeaveDate >= ? AND a.LeaveDate <= ? AND a.TeacherCode > 0") +
                 filter + QStringLiteral(" ORDER BY a.LeaveDate, b.TeacherName, a.TeacherCode, a.LeaveCode"),
             params))
        lines.push_back({data::dateFromStored(r.at(0)), r.toInt(1), r.toText(2), r.toInt(3)});
    return lines;
}

// The widths are given as runs of spaces, which the grid sizes its columns to. The one added row
// is row 0, where leaveGrid writes its first date line.
shell::WeekGrid emptyLeaveGrid() {
    shell::WeekGrid g = shell::WeekGrid::headerless(3);
    // As wide as the register has always shown them (3000, 1500 and 1000 twips).
    const int widths[] = {34, 17, 11};
    for (int c = 0; c < 3; ++c)
        g.column(c) = {shell::CellAlign::Left, QString(widths[c], QLatin1Char(' '))};
    g.addRow();
    return g;
}

// `row` is the line being written; addRow returns the new row's index, which becomes the next
// line. Example: A and B absent on the 1st and C on the 2nd give the rows: date line for the 1st,
// A, B, date line for the 2nd, C, and a final empty row.
shell::WeekGrid leaveGrid(const std::vector<LeaveLine>& lines) {
    shell::WeekGrid g = emptyLeaveGrid();
    int row = 0;
    QDate date;
    for (const LeaveLine& l : lines) {
        // `row == 0` forces a date line before the very first absence whatever its date.
        if (l.date != date || row == 0) {
            date = l.date;
            g.setText(row, 0, QStringLiteral("Leave Date : ") + data::displayDate(date));
            g.setShade(row, 0, shell::Shade::LightBlue);
            row = g.addRow();
        }
        g.setText(row, 0, l.teacherName);
        g.setText(row, 1, leaveText(l.leaveCode));
        g.setText(row, 2, leaveDays(l.leaveCode));
        row = g.addRow();
    }
    return g;
}

// The date goes back in its stored form, and the leave and day texts come from the same helpers as
// the grid.
data::Rows leaveReportRows(data::Database& db, const QDate& from, const QDate& to, int teacherCode) {
    std::vector<std::vector<QVariant>> values;
    for (const LeaveLine& l : leaveLines(db, from, to, teacherCode))
        values.push_back(
            {data::storedDate(l.date), l.teacherName, leaveText(l.leaveCode), leaveDays(l.leaveCode)});
    return rowsOf({QStringLiteral("LeaveDate"), QStringLiteral("TeacherName"), QStringLiteral("Leave"),
                   QStringLiteral("Leaveday")},
                  std::move(values));
}

// Inner joins: a row whose period, class, division or either teacher is missing from its master
// makes no line.
std::vector<SubstituteLine> substituteLines(data::Database& db, const QDate& date, int teacherCode) {
    data::Params params{data::storedDate(date)};
    const QString filter = teacherFilter(teacherCode, params);
    std::vector<SubstituteLine> lines;
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT a.TeacherCode, f.TeacherName, d.ClassName, e.DivisionName, b.PeriodName,"
                            " c.TeacherName FROM SubstituteAllotment a"
                            " JOIN PeriodDuration b ON a.PeriodCode = b.PeriodCode"
                            " JOIN TeacherMaster c ON a.AssignedTeacherCode = c.TeacherCode"
                            " JOIN TeacherMaster f ON a.TeacherCode = f.TeacherCode"
                            " JOIN ClassDivisionMaster d ON a.ClassCode = d.ClassCode"
                            " JOIN ClassDivisionDetails e ON a.ClassCode = e.ClassCode"
                            " AND a.DivisionCode = e.DivisionCode"
                            " WHERE a.LeaveDate = ? AND a.TeacherCode > 0") +
                 filter +
                 QStringLiteral(" ORDER BY f.TeacherName, a.TeacherCode, d.ClassOrder, a.PeriodCode"),
             params))
        lines.push_back({r.toInt(0), r.toText(1), r.toText(2), r.toText(3), r.toText(4), r.toText(5)});
    return lines;
}

// Row 0 holds the headers; each header padded to its width sets its column's width.
shell::WeekGrid substituteGrid(const std::vector<SubstituteLine>& lines,
                               const std::vector<shell::ComboEntry>& absent) {
    shell::WeekGrid g = shell::WeekGrid::list({QStringLiteral("Teacher Name"), QStringLiteral("Class Name"),
                                               QStringLiteral("Division Name"), QStringLiteral("Period"),
                                               QStringLiteral("Substitute Name")});
    const int widths[] = {47, 12, 15, 22, 66};
    for (int c = 0; c < 5; ++c)
        g.column(c) = {shell::CellAlign::Left, g.text(0, c).leftJustified(widths[c])};
    // Without `absent`, the teacher list is built from the lines, one entry per run of the same
    // code; the lines come ordered by name and then code, so each teacher forms a single run.
    std::vector<shell::ComboEntry> teachers = absent;
    if (teachers.empty())
        for (const SubstituteLine& l : lines)
            if (teachers.empty() || teachers.back().code != l.teacherCode)
                teachers.push_back({l.teacherCode, l.teacherName});
    // The line being written; each written line adds the one below it.
    int row = g.addRow();
    // Example: A with two lines and B with one give row 1 "A + line", row 2 the second line, row 3
    // empty, row 4 "B + line" and row 5 empty.
    for (size_t t = 0; t < teachers.size(); ++t) {
        g.setText(row, 0, teachers[t].name);
        for (const SubstituteLine& l : lines) {
            if (l.teacherCode != teachers[t].code)
                continue;
            g.setText(row, 1, l.className);
            g.setText(row, 2, l.divisionName);
            g.setText(row, 3, l.periodName);
            g.setText(row, 4, l.substituteName);
            g.addRow();
            ++row;
        }
        // The empty line after a teacher's last line is the row his last line added; an extra row
        // is added only before the next teacher, so the grid ends with one empty line.
        if (t + 1 < teachers.size()) {
            g.addRow();
            ++row;
        }
    }
    return g;
}

// Built from the same lines and order as substituteGrid, with no blank separator rows.
data::Rows substituteReportRows(data::Database& db, const QDate& date, int teacherCode) {
    std::vector<std::vector<QVariant>> values;
    for (const SubstituteLine& l : substituteLines(db, date, teacherCode))
        values.push_back({l.teacherName, l.className, l.divisionName, l.periodName, l.substituteName});
    return rowsOf({QStringLiteral("TeacherName"), QStringLiteral("ClassName"), QStringLiteral("DivisionName"),
                   QStringLiteral("PeriodName"), QStringLiteral("SubstituteName")},
                  std::move(values));
}

// The teacher's name is trimmed, and a blank name leaves out the teacher part entirely.
QString leaveSubHeading(const QDate& from, const QDate& to, const QString& teacherName) {
    QString s = QStringLiteral("From Date :") + data::displayDate(from) + QStringLiteral("  -  To Date :") +
                data::displayDate(to) + QStringLiteral("  ");
    if (!teacherName.trimmed().isEmpty())
        s += QStringLiteral(" Teachername : ") + teacherName.trimmed();
    return s;
}

QString substituteSubHeading(const QDate& date, const QString& teacherName) {
    QString s = QStringLiteral("Leave Date : ") + data::displayDate(date) + QStringLiteral("   ");
    if (!teacherName.trimmed().isEmpty())
        s += QStringLiteral("Teacher Name : ") + teacherName.trimmed();
    return s;
}

}   // namespace substitution
