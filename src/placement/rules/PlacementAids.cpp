/*
 * Reads the rows behind the screen's aids and lays them out: a list of the members carrying one
 * combined group number, a list of the subjects of a class-division whose placed periods differ
 * from the allotted ones, and the text of the periods at which a whole combined subject group is
 * free. Each popup kind has one fixed statement and column format from popupQuery, whose columns
 * groupPopupGrid copies in order. freeSlotText loads the busy slots once into sets and then tests
 * each period of each working day against them.
 */
#include "placement/rules/PlacementAids.h"

#include "data/Database.h"

#include <QHash>
#include <QSet>

namespace placement {

using shell::WeekGrid;

namespace {

// A list format for WeekGrid::listOfFormat and the statement that fills it; each statement selects
// as many columns as its format has, in the same order, since column c of a row goes to column c
// of the grid.
struct PopupQuery {
    const char* format;
    const char* sql;   // one ? for the number
};

// Fixed statements per kind; each lists the rows of one number joined to the masters they name.
PopupQuery popupQuery(combined::Kind kind) {
    // Combined teacher falls through to the statement after the switch; the <>0 test in each WHERE
    // keeps rows with no group of that kind out.
    switch (kind) {
    case combined::Kind::Subject:
        return {"<Teacher Name                                                         |^Class       "
                "|^Division    "
                "|<Subject                                  |^Period    ",
                "SELECT t.TeacherName, m.ClassName, d.DivisionName, s.SubjectName, a.NoOfSectionPeriods "
                "FROM WorkAllotmentEntry a "
                "JOIN ClassDivisionDetails d ON d.ClassCode=a.ClassCode AND d.DivisionCode=a.DivisionCode "
                "JOIN ClassDivisionMaster m ON m.ClassCode=a.ClassCode "
                "JOIN SubjectMaster s ON s.SubjectCode=a.SubjectCode "
                "JOIN TeacherMaster t ON t.TeacherCode=a.TeacherCode "
                "WHERE a.CPGroupNo=? AND a.CPGroupNo<>0 "
                "ORDER BY a.NoOfSectionPeriods, a.ClassCode, a.DivisionCode, a.rowid"};
    case combined::Kind::Class:
        return {"^Class Name    |^Division Name   ",
                "SELECT m.ClassName, d.DivisionName FROM WorkAllotmentEntry a "
                "JOIN ClassDivisionDetails d ON d.ClassCode=a.ClassCode AND d.DivisionCode=a.DivisionCode "
                "JOIN ClassDivisionMaster m ON m.ClassCode=a.ClassCode "
                "WHERE a.CCGroupNo=? AND a.CCGroupNo<>0 ORDER BY a.ClassCode, a.DivisionCode, a.rowid"};
    case combined::Kind::Teacher:
        break;
    }
    return {"<Teacher Name                                                |^Subject Name         ",
            "SELECT t.TeacherName, s.SubjectName FROM WorkAllotmentEntry a "
            "JOIN SubjectMaster s ON s.SubjectCode=a.SubjectCode "
            "JOIN TeacherMaster t ON t.TeacherCode=a.TeacherCode "
            "WHERE a.CTGroupNo=? AND a.CTGroupNo<>0 ORDER BY t.TeacherName, a.rowid"};
}

// Packs three numbers into one set key by XOR: a shifted to bit 40, b to bit 20, c in the low
// bits, e.g. key(3, 2, 5) is 3·2^40 ^ 2·2^20 ^ 5; stored slots and lookups build their keys the
// same way.
qint64 key(int a, int b, int c = 0) { return (qint64(a) << 40) ^ (qint64(b) << 20) ^ qint64(c); }

}   // namespace

WeekGrid groupPopupGrid(data::Database& db, combined::Kind kind, int number) {
    const PopupQuery q = popupQuery(kind);
    WeekGrid g = WeekGrid::listOfFormat(QLatin1String(q.format));
    // A number of 0 or below runs no statement: the grid keeps only its header and the empty row
    // added below.
    if (number > 0)
        for (const data::Row& r : db.select(QLatin1String(q.sql), {number})) {
            const int row = g.addRow();
            for (int c = 0; c < g.columnCount(); ++c)
                g.setText(row, c, r.toText(c));
        }
    g.addRow();
    return g;
}

WeekGrid periodsToBeFilledGrid(data::Database& db, int classCode, int division) {
    WeekGrid g = WeekGrid::listOfFormat(QStringLiteral(
        "<Subject Name                       |^Allotted Periods |^Filled Periods |^Balance Periods"));
    // Placed periods per subject of the class-division, over all its VaviDizer rows whatever their
    // teacher; a subject with none reads 0 from value().
    QHash<int, int> filled;
    for (const data::Row& r : db.select(QStringLiteral("SELECT SubjectCode, COUNT(*) FROM VaviDizer WHERE "
                                                       "ClassCode=? AND DivisionCode=? GROUP BY SubjectCode"),
                                        {classCode, division}))
        filled.insert(r.toInt(0), r.toInt(1));
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT a.SubjectCode, b.SubjectName, a.NoOfSectionPeriods FROM "
                                  "WorkAllotmentEntry a JOIN SubjectMaster b ON a.SubjectCode=b.SubjectCode "
                                  "WHERE a.ClassCode=? AND a.DivisionCode=? ORDER BY a.rowid"),
                   {classCode, division})) {
        const int allotted = r.toInt(2);
        const int placed = filled.value(r.toInt(0));
        // Only mismatches are listed: allotted 6 with 4 placed gives balance 2, allotted 4 with 5
        // placed gives -1, allotted 5 with 5 placed is skipped.
        if (allotted == placed)
            continue;
        const int row = g.addRow();
        g.setText(row, 0, r.toText(1));
        g.cell(row, 0).data = r.toInt(0);
        g.setText(row, 1, QString::number(allotted));
        g.setText(row, 2, QString::number(placed));
        g.setText(row, 3, QString::number(allotted - placed));
    }
    g.addRow();
    return g;
}

QString freeSlotText(data::Database& db, const shell::Week& week, int cpGroupNo, bool classesToo) {
    struct Member {
        int teacher, classCode, division;
    };
    std::vector<Member> members;
    QSet<qint64> teacherBusy, classBusy;   // (teacher, day, period) and (class-division, day, period)
    // A group number of 0 or less loads no member, which below leaves every day with no free
    // period.
    if (cpGroupNo > 0) {
        for (const data::Row& r :
             db.select(QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode FROM "
                                      "WorkAllotmentEntry WHERE CPGroupNo=? ORDER BY rowid"),
                       {cpGroupNo}))
            members.push_back({r.toInt(0), r.toInt(1), r.toInt(2)});
        // Every slot at which any teacher of the group has a row, whatever the class; the group's
        // own placed rows count too, so a slot it already holds is not free.
        for (const data::Row& r : db.select(
                 QStringLiteral(
                     "SELECT v.TeacherCode, v.DayCode, v.PeriodCode FROM VaviDizer v WHERE v.TeacherCode "
                     "IN (SELECT TeacherCode FROM WorkAllotmentEntry WHERE CPGroupNo=?)"),
                 {cpGroupNo}))
            teacherBusy.insert(key(r.toInt(0), r.toInt(1), r.toInt(2)));
        // Each class-division is folded into ClassCode*65536+DivisionCode both in this statement
        // and in the lookup below, so the two keys agree.
        if (classesToo)
            for (const data::Row& r :
                 db.select(QStringLiteral(
                               "SELECT v.ClassCode * 65536 + v.DivisionCode, v.DayCode, v.PeriodCode FROM "
                               "VaviDizer v JOIN (SELECT DISTINCT ClassCode, DivisionCode FROM "
                               "WorkAllotmentEntry WHERE CPGroupNo=?) a ON a.ClassCode=v.ClassCode AND "
                               "a.DivisionCode=v.DivisionCode"),
                           {cpGroupNo}))
                classBusy.insert(key(r.toInt(0), r.toInt(1), r.toInt(2)));
    }
    QString text;
    for (int day = 0; day < week.workingDays; ++day) {
        const int dayCode = week.dayCode(day);
        text += QStringLiteral("  ") + week.dayName(day).left(3).toUpper() + QStringLiteral("   ");
        for (int p = 1; p <= week.periodsOn(day) && !members.empty(); ++p) {
            bool free = true;
            for (const Member& m : members) {
                // A period stays free only when no member's teacher, and with classesToo no
                // member's class-division, has a row at that day code and period.
                free = free && !teacherBusy.contains(key(m.teacher, dayCode, p));
                free = free &&
                       !(classesToo && classBusy.contains(key(m.classCode * 65536 + m.division, dayCode, p)));
            }
            if (free)
                text += QStringLiteral(" P%1,").arg(p);
        }
        // Drops the comma after the last free period, or on a day with none the last space after
        // the name; free periods 1 and 3 give "  MON    P1, P3".
        text.chop(1);
        // Each line ends with a carriage return; a second one after each day but the last leaves
        // the empty line between days.
        text += QLatin1Char('\r');
        if (day + 1 != week.workingDays)
            text += QLatin1Char('\r');
    }
    return text;
}

}   // namespace placement
