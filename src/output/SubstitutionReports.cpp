/*
 * Builds the printed layouts of the two substitution registers as Report values. Each function
 * takes its rows, names the column the rows are grouped by, and fills the group header, detail,
 * group footer and page footer bands. Every label and field is placed by a horizontal offset and a
 * width. The leave list sets its own detail columns and rules. The substitute list hands its four
 * headed columns (heading, field, width) to addTable and adds a page number.
 */
#include "output/SubstitutionReports.h"

namespace output {

// Offsets and widths tile the detail line: 0+90, 90+35 and 125+25 end at 150, which is both the
// report width passed here and the last detail rule.
Report drLeaveList(data::Rows rows) {
    Report r(QStringLiteral("drLeaveList"), QStringLiteral("Leave List"), 150);
    r.groupBy = {QStringLiteral("LeaveDate")};
    r.rows = std::move(rows);
    r.groupHeader.add(label(QStringLiteral("Leave Date :"), 0, 25).named(QStringLiteral("Label1")).inBold());
    r.groupHeader.add(field(QStringLiteral("LeaveDate"), 25, 40)
                          .named(QStringLiteral("Text4"))
                          .inBold()
                          .formatted(dateFormat(QStringLiteral("dd-MMM-yyyy"))));
    r.groupHeader.lineBelow = true;
    r.groupHeader.spaceAfter = 1;
    r.detail.add(field(QStringLiteral("TeacherName"), 0, 90).named(QStringLiteral("Text1")));
    r.detail.add(field(QStringLiteral("Leave"), 90, 35).named(QStringLiteral("Text2")));
    r.detail.add(field(QStringLiteral("Leaveday"), 125, 25, Align::Center).named(QStringLiteral("Text3")));
    r.detail.rules = {0, 90, 125, 150};
    r.groupFooter.lineAbove = true;
    r.groupFooter.spaceAfter = 4;
    return r;
}

Report drSubstituteList(data::Rows rows) {
    Report r(QStringLiteral("drSubstituteList"), QStringLiteral("Substitute List"));
    r.groupBy = {QStringLiteral("TeacherName")};
    r.rows = std::move(rows);
    addTable(r, {{QStringLiteral("Class Name"), QStringLiteral("ClassName"), 25},
                 {QStringLiteral("Division Name"), QStringLiteral("DivisionName"), 28},
                 {QStringLiteral("Period "), QStringLiteral("PeriodName"), 30},
                 {QStringLiteral("Substitute Name"), QStringLiteral("SubstituteName"), 87}});
    r.groupHeader.add(
        label(QStringLiteral("Teacher Name :"), 0, 30).named(QStringLiteral("Label5")).inBold());
    r.groupHeader.add(field(QStringLiteral("TeacherName"), 30, 0).named(QStringLiteral("Text5")).inBold());
    // A rule at each edge of the report, taking whatever width the Report constructor gave it,
    // since none is passed here.
    r.groupHeader.rules = {0, r.width};
    r.groupHeader.lineBelow = true;
    r.pageFooter.add(pageNumber());
    return r;
}

}   // namespace output
