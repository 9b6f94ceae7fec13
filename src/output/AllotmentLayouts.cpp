/*
 * Builds the printed layouts of the allotment registers as Report values. Each function names its
 * report, places labels and fields in bands by left edge and width, sets its grouping, attaches
 * the caller's rows and returns the report by value. The two details reports share addCaptions for
 * the page header and addFooter for the group footer. Each then puts its own week items at the
 * front of that footer.
 */
#include "output/AllotmentLayouts.h"

namespace output {

Report drWorkAllotmentNonTalliedClasses(const data::Rows& rows) {
    Report r(QStringLiteral("drWorkAllotmentNonTalliedClasses"),
             QStringLiteral("Work Allotment Non Tallied Classes Report"));
    // The three widths add up to 145. Every cell is centred, since all three columns hold short
    // codes or numbers.
    addTable(r, {{QStringLiteral("Class Name"), QStringLiteral("ClassName"), 60, Align::Center},
                 {QStringLiteral("Division Name"), QStringLiteral("DivisionName"), 50, Align::Center},
                 {QStringLiteral("Periods"), QStringLiteral("Periods"), 35, Align::Center}});
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

namespace {

// The page header's three captions between ruled lines, over the detail's three columns.
void addCaptions(Report& r, const QString& third) {
    r.pageHeader.add(label(QStringLiteral("Period Per Week"), 0, 40, Align::Center).named("Label1").inBold());
    r.pageHeader.add(
        label(QStringLiteral("Periods Alloted"), 40, 40, Align::Center).named("Label2").inBold());
    r.pageHeader.add(label(third, 80, 70, Align::Center).named("Label3").inBold());
    r.pageHeader.lineAbove = r.pageHeader.lineBelow = true;
    // The rules at 0, 40, 80 and 150 are the bounds of the three columns. The captions sit between
    // them at 0..40, 40..80 and 80..150, and the detail and footer reuse the same four rules.
    r.pageHeader.rules = {0, 40, 80, 150};
    r.pageFooter.add(pageNumber());
}

// The group footer: the week (or the teacher's periods over it), the sum of the group's periods and
// what is left, framed by rules.
void addFooter(Report& r, const QString& blankCaption, const QString& blankField) {
    Band& f = r.groupFooter;
    // Function1 stands under the "Periods Alloted" caption at 40..80, so the total sits in the
    // middle column.
    f.add(sum(QStringLiteral("NoOfSectionPeriods"), 40, 40, Align::Center).named("Function1"));
    // The caption is right-aligned up to 115 and the value is left-aligned from 115, so the two
    // meet at one edge.
    f.add(label(blankCaption, 80, 35, Align::Right));
    f.add(field(blankField, 115, 35, Align::Left).named("Text9"));
    f.rules = {0, 40, 80, 150};
    f.lineAbove = f.lineBelow = true;
    f.spaceAfter = 3;
}

}   // namespace

Report drWorkAllotmentDetails(const data::Rows& rows, int periodsPerWeek) {
    Report r(QStringLiteral("drWorkAllotmentDetails"), QStringLiteral("Work Allotment Details"), 150);
    addCaptions(r, QStringLiteral("Subject / Teacher : Periods"));
    r.groupHeader.name = QStringLiteral("classdivision");
    r.groupHeader.add(label(QStringLiteral("Class :"), 0, 15).inBold())
        .add(field(QStringLiteral("ClassName"), 15, 20).inBold())
        .add(label(QStringLiteral("/"), 35, 4, Align::Center).inBold())
        .add(field(QStringLiteral("DivisionName"), 39, 30).inBold());
    // Groups are keyed on the codes; the header shows the matching names.
    r.groupBy = {QStringLiteral("ClassCode"), QStringLiteral("DivisionCode")};
    // A class-division's lines and totals are read as one block.
    r.keepGroupsTogether = true;
    // Detail lines fill only 80..150, leaving the first two columns blank beside the lines. Text1
    // is right-aligned against the "/" at 102, so a short name reads "MAT / ABC : 6".
    r.detail.add(field(QStringLiteral("SubjectShortName"), 80, 22, Align::Right).named("Text1"))
        .add(label(QStringLiteral("/"), 102, 4, Align::Center))
        .add(field(QStringLiteral("TeacherShortName"), 106, 22).named("Text2"))
        .add(label(QStringLiteral(":"), 128, 4, Align::Center))
        .add(field(QStringLiteral("NoOfSectionPeriods"), 132, 18).named("Text3"));
    r.detail.rules = {0, 40, 80, 150};
    addFooter(r, QStringLiteral("Blank Periods :"), QStringLiteral("Blankperiod"));
    // addFooter's first item starts at 40. Inserting the week at the front puts it in column 0..40
    // as the footer's first item; with 40 periods a week the label reads "40".
    r.groupFooter.items.insert(r.groupFooter.items.begin(),
                               label(QString::number(periodsPerWeek), 0, 40, Align::Center).named("Label8"));
    r.rows = rows;
    return r;
}

Report drWorkAllotmentDetails1(const data::Rows& rows, int periodsPerWeek) {
    Report r(QStringLiteral("drWorkAllotmentDetails1"), QStringLiteral("Work Allotment Details"), 150);
    addCaptions(r, QStringLiteral("Class / Subject  : Periods"));
    // Renames the first caption that addCaptions placed, reached by its section and control names.
    // This way both details reports keep one caption builder.
    r.control(QStringLiteral("Section2"), QStringLiteral("Label1")).text = QStringLiteral("Periods Per Week");
    r.groupHeader.name = QStringLiteral("classdivision");
    r.groupHeader.add(label(QStringLiteral("Teacher Name:"), 0, 25).inBold())
        .add(field(QStringLiteral("TeacherName"), 25, 125).inBold());
    r.groupBy = {QStringLiteral("TeacherCode")};
    r.keepGroupsTogether = true;   // a teacher's lines and totals are read as one block
    r.detail.add(field(QStringLiteral("ClassName"), 80, 18, Align::Right).named("Text1"))
        .add(field(QStringLiteral("DivisionName"), 98, 10).named("Text2"))
        .add(label(QStringLiteral("/"), 108, 4, Align::Center))
        .add(field(QStringLiteral("SubjectShortName"), 112, 16).named("Text3"))
        .add(label(QStringLiteral(":"), 128, 4, Align::Center))
        .add(field(QStringLiteral("NoOfSectionPeriods"), 132, 18).named("Text4"));
    r.detail.rules = {0, 40, 80, 150};
    addFooter(r, QStringLiteral("Blank Periods"), QStringLiteral("Blankperiods"));
    auto& items = r.groupFooter.items;
    // The three items go in before addFooter's, in this order. The teacher's NoOfPeriods is
    // right-aligned at 0..19, "/" at 19..22 and the week at 22..40, so 28 periods of a 40-period
    // week read "28 / 40" within the first column.
    items.insert(items.begin(), {field(QStringLiteral("NoOfPeriods"), 0, 19, Align::Right).named("Text8"),
                                 label(QStringLiteral("/"), 19, 3, Align::Center),
                                 label(QString::number(periodsPerWeek), 22, 18).named("Label8")});
    r.rows = rows;
    return r;
}

}   // namespace output
