/*
 * Builds the list reports as Report values. Most are one ruled table made by addTable from each
 * column's caption, field name, width and optional alignment, with a page number in the page
 * footer. The address report stacks five fields per teacher instead. The conditional period
 * display groups by a column the caller names. Each function attaches the caller's rows last and
 * returns the report.
 */
#include "output/ListLayouts.h"

namespace output {

Report drSubjectList(const data::Rows& rows) {
    Report r(QStringLiteral("drSubjectList"), QStringLiteral("Subject List"));
    // Widths 15, 80 and 40 total 135. Only the name column takes addTable's default alignment.
    addTable(r,
             {{QStringLiteral("Sl.No"), QStringLiteral("RowNo"), 15, Align::Center},
              {QStringLiteral("Subject Name"), QStringLiteral("SubjectName"), 80},
              {QStringLiteral("Subject Short Name"), QStringLiteral("SubjectShortName"), 40, Align::Center}});
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drTeachersList(const data::Rows& rows) {
    Report r(QStringLiteral("drTeachersList"), QStringLiteral("Teachers List"));
    addTable(r,
             {{QStringLiteral("Sl.No"), QStringLiteral("RowNo"), 15, Align::Center},
              {QStringLiteral("Teacher Name"), QStringLiteral("TeacherName"), 100},
              {QStringLiteral("Teacher Short Name"), QStringLiteral("TeacherShortName"), 40, Align::Center}});
    // After addTable has built the table, Label2 of Section2 is centred through its section and
    // control names. This report also moves the page number to the right.
    r.control(QStringLiteral("Section2"), QStringLiteral("Label2")).align = Align::Center;
    r.pageFooter.add(pageNumber(Align::Right));
    r.rows = rows;
    return r;
}

Report drClassTeacherList(const data::Rows& rows) {
    Report r(QStringLiteral("drClassTeacherList"), QStringLiteral("Class Teacher List"));
    // Five columns totalling 180: the short class, division and period columns are centred, and
    // the two name columns keep the default.
    addTable(r, {{QStringLiteral("Class Name"), QStringLiteral("ClassName"), 25, Align::Center},
                 {QStringLiteral("Division Name"), QStringLiteral("DivisionName"), 27, Align::Center},
                 {QStringLiteral("Teacher Name"), QStringLiteral("TeacherName"), 63},
                 {QStringLiteral("Subject Name"), QStringLiteral("SubjectName"), 45},
                 {QStringLiteral("Period"), QStringLiteral("PeriodName"), 20, Align::Center}});
    r.pageFooter.add(pageNumber(Align::Right));
    r.rows = rows;
    return r;
}

Report drTeachersAddress(const data::Rows& rows) {
    Report r(QStringLiteral("drTeachersAddress"), QStringLiteral("Teachers Address"));
    const char* const lines[] = {"TeacherName", "address1", "address2", "citypin", "state"};
    for (int k = 0; k < 5; ++k)
        r.detail.add(field(QLatin1String(lines[k])).named(QStringLiteral("Text%1").arg(k + 1)).onLine(k));
    // Leaves a gap of 6 after each five-line address so one teacher's block stands apart from the
    // next.
    r.detail.spaceAfter = 6;
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drTeachersDetails(const data::Rows& rows) {
    Report r(QStringLiteral("drTeachersDetails"), QStringLiteral("Teachers Details"));
    addTable(r, {{QStringLiteral("Sl.No "), QStringLiteral("RowNo"), 15, Align::Center},
                 {QStringLiteral("Teacher Name"), QStringLiteral("Teachername"), 100},
                 {QString(), QString(), 40, Align::Center}});
    r.control(QStringLiteral("Section2"), QStringLiteral("Label2")).align = Align::Center;
    // Formats Section1's Text3 as day, abbreviated month and four-digit year. Text3 presumably
    // sits in the third column, whose caption and field addTable was given empty.
    r.control(QStringLiteral("Section1"), QStringLiteral("Text3")).format =
        dateFormat(QStringLiteral("dd/MMM/yyyy"));
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drConditionalPeriodDisplay(const data::Rows& rows, const QString& groupColumn) {
    Report r(QStringLiteral("drConditionalPeriodDisplay"), QStringLiteral("Conditional Period Display"));
    // The ID column shows groupColumn, the same column the report groups by, so every line carries
    // its group's value.
    addTable(r, {{QStringLiteral("ID"), groupColumn, 15, Align::Center},
                 {QStringLiteral("Class Name"), QStringLiteral("classname"), 22, Align::Center},
                 {QStringLiteral("Division Name"), QStringLiteral("divisionname"), 26, Align::Center},
                 {QStringLiteral("Subject Name"), QStringLiteral("subjectname"), 45},
                 {QStringLiteral("Teacher Name"), QStringLiteral("Teachername"), 56},
                 {QStringLiteral("Periods"), QStringLiteral("NoOfSectionPeriods"), 16, Align::Center}});
    r.groupBy = {groupColumn};
    // Each group is closed by its own rule; the report's end adds nothing.
    r.groupFooter.rules = r.detail.rules;
    r.groupFooter.lineAbove = true;
    // The report footer's rules and top line are emptied so the last group's closing rule is not
    // followed by another.
    r.reportFooter.rules.clear();
    r.reportFooter.lineAbove = false;
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drTeacherwiseWorkingHours(const data::Rows& rows) {
    // Columns of 15, 100 and 30 total 145, within the 150 passed as the third argument.
    Report r(QStringLiteral("drTeacherwiseWorkingHours"), QStringLiteral("Teacherwise Working Hours"), 150);
    addTable(r, {{QStringLiteral("Sl.No "), QStringLiteral("Rowno"), 15, Align::Center},
                 {QStringLiteral("Teacher Name"), QStringLiteral("Teachername"), 100},
                 {QStringLiteral("Hours/week"), QStringLiteral("HW"), 30, Align::Center}});
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drFreePeriodTeacherList(const data::Rows& rows) {
    Report r(QStringLiteral("drFreePeriodTeacherList"), QStringLiteral("Free Period Teacher List"), 120);
    // The two widths, 15 and 105, total exactly the 120 passed to the constructor.
    addTable(r, {{QStringLiteral("Sl.No "), QStringLiteral("RowNo"), 15, Align::Center},
                 {QStringLiteral("Teacher Name"), QStringLiteral("teachername"), 105}});
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

}   // namespace output
