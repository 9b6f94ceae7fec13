/*
 * Reads the database for the manual periods screen: a class-division's subjects and teacher, an
 * allotment's period count, and the two week grids. Both grids start from the same empty
 * days-by-periods grid. They are filled from VaviDizer rows, each mapped to a cell through
 * slotCell, and a row whose day or period has no cell is skipped. Both queries end in
 * kSharedCellsLast, which puts rows marked CT or CC first and unmarked rows last. A later row
 * overwrites an earlier one in the same cell, so the group's own row sets that cell's text and
 * colour.
 */
#include "placement/rules/ManualGrids.h"

#include "data/Database.h"
#include "views/rules/TimeTables.h"

#include <algorithm>

namespace placement {

using shell::Shade;
using shell::WeekGrid;

namespace {

// Added periods first, the group's own row last, so that the own row stands in a shared cell.
const QString kSharedCellsLast =
    QStringLiteral(" ORDER BY CASE WHEN COALESCE(v.CT,'')<>'' THEN 0 ELSE 1 END,"
                   " CASE WHEN COALESCE(v.CC,'')<>'' THEN 0 ELSE 1 END, v.rowid");

}   // namespace

std::vector<shell::ComboEntry> subjectChoices(data::Database& db, int classCode, int division) {
    std::vector<shell::ComboEntry> choices;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT DISTINCT s.SubjectCode, s.SubjectName FROM WorkAllotmentEntry a "
                                  "JOIN SubjectMaster s ON s.SubjectCode=a.SubjectCode "
                                  "WHERE a.ClassCode=? AND a.DivisionCode=? AND s.SubjectCode>0"),
                   {classCode, division}))
        choices.push_back({r.toInt(0), r.toText(1)});
    // Sorted by name without regard to case, ties falling back to code, so "maths" (7) comes
    // before "Maths" (9) in a fixed order.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const shell::ComboEntry& a, const shell::ComboEntry& b) {
                         const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
                         return c != 0 ? c < 0 : a.code < b.code;
                     });
    return choices;
}

std::optional<shell::ComboEntry> allotmentTeacher(data::Database& db, int classCode, int division,
                                                  int subject) {
    // The first matching teacher in TeacherMaster's rowid order, not in allotment row order;
    // teacher code 0 is never returned.
    const data::Rows rows = db.select(
        QStringLiteral(
            "SELECT TeacherCode, TeacherName FROM TeacherMaster WHERE TeacherCode>0 AND TeacherCode IN "
            "(SELECT TeacherCode FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? AND "
            "SubjectCode=?) ORDER BY rowid LIMIT 1"),
        {classCode, division, subject});
    if (rows.empty())
        return std::nullopt;
    return shell::ComboEntry{rows.front().toInt(0), rows.front().toText(1)};
}

std::optional<int> allottedPeriods(data::Database& db, int teacher, int classCode, int division,
                                   int subject) {
    // Only the earliest matching row by rowid is read; a null value gives no count, and any other
    // value goes through toInt.
    const QVariant v =
        db.scalar(QStringLiteral("SELECT NoOfSectionPeriods FROM WorkAllotmentEntry WHERE TeacherCode=? AND "
                                 "SubjectCode=? AND ClassCode=? AND DivisionCode=? ORDER BY rowid LIMIT 1"),
                  {teacher, subject, classCode, division});
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

WeekGrid emptyManualGrid(data::Database& db, const shell::Week& week) {
    // Both grids come from this call with the same week, so a day and period map to the same row
    // and column in each.
    return views::daysByPeriodsGrid(db, week, 15);
}

WeekGrid classWeekGrid(data::Database& db, const shell::Week& week, const GridChoice& choice) {
    WeekGrid grid = emptyManualGrid(db, week);
    // Without a chosen class-division the empty grid is returned and no query runs for codes 0.
    if (choice.classCode <= 0 || choice.division <= 0)
        return grid;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT v.DayCode, v.PeriodCode, v.TeacherCode, v.SubjectCode, "
                                  "s.SubjectShortName FROM VaviDizer v JOIN SubjectMaster s "
                                  "ON s.SubjectCode=v.SubjectCode WHERE v.ClassCode=? AND v.DivisionCode=?") +
                       kSharedCellsLast,
                   {choice.classCode, choice.division})) {
        const auto cell = grid.slotCell(r.toInt(0), r.toInt(1));
        if (!cell)
            continue;
        grid.setText(cell->row, cell->column, r.toText(4));
        // Light green needs both the teacher and the subject to match; the same subject under
        // another teacher stays lilac.
        if (choice.coloured)
            grid.setShade(cell->row, cell->column,
                          r.toInt(2) == choice.teacher && r.toInt(3) == choice.subject ? Shade::LightGreen
                                                                                       : Shade::Lilac);
    }
    return grid;
}

TeacherWeek teacherWeekGrid(data::Database& db, const shell::Week& week, const GridChoice& choice) {
    TeacherWeek t{emptyManualGrid(db, week)};
    // The teacher's week also waits for a subject, because occupied counts only the chosen
    // subject's periods.
    if (choice.classCode <= 0 || choice.division <= 0 || choice.subject <= 0)
        return t;
    for (const data::Row& r : db.select(
             QStringLiteral(
                 "SELECT v.DayCode, v.PeriodCode, v.ClassCode, v.DivisionCode, v.SubjectCode, "
                 "m.ClassName, d.DivisionName FROM VaviDizer v "
                 "JOIN ClassDivisionDetails d ON d.ClassCode=v.ClassCode AND d.DivisionCode=v.DivisionCode "
                 "JOIN ClassDivisionMaster m ON m.ClassCode=v.ClassCode WHERE v.TeacherCode=?") +
                 kSharedCellsLast,
             {choice.teacher})) {
        const auto cell = t.grid.slotCell(r.toInt(0), r.toInt(1));
        if (!cell)
            continue;
        const bool chosen =
            r.toInt(2) == choice.classCode && r.toInt(3) == choice.division && r.toInt(4) == choice.subject;
        t.grid.setText(cell->row, cell->column, r.toText(5) + QLatin1Char('/') + r.toText(6));
        if (choice.coloured)
            t.grid.setShade(cell->row, cell->column, chosen ? Shade::LightGreen : Shade::LightBlue);
        // occupied counts every matching row rather than every cell drawn, so two rows of the
        // chosen allotment at one slot count twice.
        if (chosen)
            ++t.occupied;
    }
    return t;
}

}   // namespace placement
