// The allotment registers' rules and layouts on a small school: which class-divisions do not tally and
// with what figure, and how the printed list reads back from its PDF.

#include "reports/RegisterFixture.h"

#include "masters/rules/MasterLists.h"
#include "output/AllotmentLayouts.h"
#include "reports/rules/AllotmentRegisters.h"
#include "support/ScreenTest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace registerfixture;

namespace {

// One allotment row as a test lists it: an empty kind is a counted row, while "CT" or "CC" marks a
// combined group's system row. The int fields follow the brace order used in the data tables.
struct Allot {
    QString kind;   // "" a counted row, "CT"/"CC" a combined group's system row
    int teacher, classCode, division, subject, periods;
};

// Rows go in one by one, in list order. An empty kind goes to TestDatabase::addAllotment; any
// other kind goes to addSystemRow, which treats exactly "CT" as a combined teacher row and every
// other kind as a combined class row.
void allot(testing::TestDatabase& t, const QList<Allot>& rows) {
    for (const Allot& a : rows) {
        if (a.kind.isEmpty())
            t.addAllotment(a.teacher, a.classCode, a.division, a.subject, a.periods);
        else
            addSystemRow(t.db(), a.kind, a.teacher, a.classCode, a.division, a.subject, a.periods);
    }
}

}   // namespace

// Lets QList<Allot> be a QTest data column and be read back with QFETCH. Without it, addColumn and
// QFETCH for this type do not compile.
Q_DECLARE_METATYPE(QList<Allot>)

class tst_AllotmentRegisters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in declaration order. Each X_data slot builds the table that X then
    // runs once per row, each run on a fresh TestDatabase.
    void nonTallied_data();
    void nonTallied();
    void nonTalliedPrint();
    void choices();
    void blocks_data();
    void blocks();
    void blockColours();
    void printRows_data();
    void printRows();
    void detailsPrint_data();
    void detailsPrint();
    void detailsPrintOverTwoPages();
    void detailsBlocksNeverSplit_data();
    void detailsBlocksNeverSplit();

private:
    // One temporary folder for every PDF this object renders; it is removed with the object. The
    // file names differ by test and by row so that no row reads another's PDF.
    QTemporaryDir m_dir;
};

// Classes by ClassOrder ("9" before "10"), divisions by code; the figure is the week minus what counts.
void tst_AllotmentRegisters::nonTallied_data() {
    // Columns: the rows to allot on top of buildSchool, the week's period count passed as the
    // whole week, and the grid's expected body lines, with cells joined by '|' and "|||" as the
    // trailing empty row.
    QTest::addColumn<QList<Allot>>("rows");
    QTest::addColumn<int>("week");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing allotted: every class-division with the whole week")
        << QList<Allot>{} << 40 << QStringList{"1|9|A|40", "2|10|A|40", "3|10|B|40", "4|XI|A|40", "|||"};
    // 9/A gets exactly 40 and drops out. 10/A gets 30 + 12 = 42, giving 40 - 42 = -2. 10/B keeps
    // 40 and XI/A gets 40 - 38 = 2. The serial numbers close up to 1..3.
    QTest::newRow("exactly the week is not listed, over it is negative")
        << QList<Allot>{{"", 1, 2, 1, 1, 40},
                        {"", 1, 1, 1, 1, 30},
                        {"", 2, 1, 1, 2, 12},
                        {"", 3, 3, 1, 3, 38}}
        << 40 << QStringList{"1|10|A|-2", "2|10|B|40", "3|XI|A|2", "|||"};
    // The CT row on 9/A is ignored, leaving 40 - 30 = 10. The CC row of 5 on 10/A counts, giving
    // 40 - 5 = 35.
    QTest::newRow("combined teacher rows do not count, combined class rows do")
        << QList<Allot>{{"", 1, 2, 1, 1, 30}, {"CT", 2, 2, 1, 2, 10}, {"CC", 3, 1, 1, 3, 5}} << 40
        << QStringList{"1|9|A|10", "2|10|A|35", "3|10|B|40", "4|XI|A|40", "|||"};
    // 10/B holds only a combined teacher row. It is then left out altogether, not listed with the
    // whole week.
    QTest::newRow("only combined teacher rows: nothing left to list")
        << QList<Allot>{{"CT", 2, 1, 2, 2, 10}} << 40
        << QStringList{"1|9|A|40", "2|10|A|40", "3|XI|A|40", "|||"};
    // With a week of 0, a class-division without counted rows has 0 - 0 = 0 and tallies. Only 10/A
    // shows, at 0 - 6 = -6.
    QTest::newRow("no week yet: only class-divisions with counted periods, negative")
        << QList<Allot>{{"", 1, 1, 1, 1, 6}} << 0 << QStringList{"1|10|A|-6", "|||"};
    QTest::newRow("every class-division tallies: header and one empty line")
        << QList<Allot>{{"", 1, 1, 1, 1, 40},
                        {"", 1, 1, 2, 1, 40},
                        {"", 2, 2, 1, 1, 40},
                        {"", 3, 3, 1, 1, 40}}
        << 40 << QStringList{"|||"};
}

// The first line of gridLines(g, 0) must carry the four captions with the padding shown.
// gridLines(g, 1) must equal the row's expected lines.
void tst_AllotmentRegisters::nonTallied() {
    QFETCH(QList<Allot>, rows);
    QFETCH(int, week);
    QFETCH(QStringList, lines);
    testing::TestDatabase t;
    buildSchool(t);
    allot(t, rows);
    const shell::WeekGrid g = reports::nonTalliedGrid(reports::nonTalliedClassDivisions(t.db(), week));
    QCOMPARE(gridLines(g, 0).first(),
             QString("Sl.No. |Class  Name              |Division  Name         |Periods      "));
    QCOMPARE(gridLines(g, 1), lines);
    // The figure column, index 3, is right-aligned, negative figures included.
    QCOMPARE(int(g.column(3).align), int(shell::CellAlign::Right));
}

// The printed list: heading once, the ruled captions, one line per class-division, the page number.
void tst_AllotmentRegisters::nonTalliedPrint() {
    // A single counted row of 42 on 10/A makes it the one negative line, 40 - 42 = -2. Every other
    // class-division shows 40.
    testing::TestDatabase t;
    buildSchool(t);
    allot(t, {{"", 1, 1, 1, 1, 42}});
    output::Report r =
        output::drWorkAllotmentNonTalliedClasses(reports::nonTalliedClassDivisions(t.db(), 40));
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"},
                             "Work Allotment Non Tallied Classes List", "");
    // The report's caption says "Report" while the printed heading says "List". The two are set
    // apart, and the test checks both.
    QCOMPARE(r.caption, QString("Work Allotment Non Tallied Classes Report"));
    const QString pdf = m_dir.filePath("nontallied.pdf");
    output::renderToPdf(r, pdf);
    const QStringList pages = testing::pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = simplifiedLines(pages[0]);
    QCOMPARE(lines.mid(0, 3), QStringList({"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"}));
    QCOMPARE(lines[4], QString("Work Allotment Non Tallied Classes List"));
    QCOMPARE(lines.mid(5), QStringList({"Class Name Division Name Periods", "9 A 40", "10 A -2", "10 B 40",
                                        "XI A 40", "1"}));
}

namespace {

// The allotment of the details registers' tests: 10/A has two counted rows and a combined teacher row
// (Chris's, not 10/A's load), 9/A a combined class row of Asha's (9/A's load, not hers), 10/B nothing,
// XI/A two periods over the week.
void detailsSchool(testing::TestDatabase& t) {
    // Totals that follow from these rows. 10/A: 6 + 5 = 11, blank 29. 9/A: 6 from Asha's CC row,
    // blank 34. 10/B: 0, blank 40. XI/A: 42, blank -2. Teacher side: Asha 30 - 6 = 24 (her CC row
    // is not hers), Bina 20 - 5 = 15, Chris 25 - 4 = 21 (his CT row is his), Dev 10 - 42 = -32.
    buildSchool(t);
    allot(t, {{"", 1, 1, 1, 1, 6},
              {"", 2, 1, 1, 2, 5},
              {"CT", 3, 1, 1, 3, 4},
              {"CC", 1, 2, 1, 1, 6},
              {"", 4, 3, 1, 2, 42}});
}

// Fields in the order manyClassDivisions fills them: class code, division code, class name,
// division name. The names are what the registers print, whatever the codes hold.
const reports::ClassDivisionChoice k9A{2, 1, "9", "A"}, k10A{1, 1, "10", "A"}, k10B{1, 2, "10", "B"},
    kXIA{3, 1, "XI", "A"};

// Right-justifies to 33 characters, the width of a block line's third cell. For example, "MAT /
// ASH : 6" (13 characters) gets 20 blanks in front.
QString pad33(const QString& s) { return s.rightJustified(33, ' '); }

}   // namespace

// The vector columns of blocks_data need these declarations to pass through QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(std::vector<reports::ClassDivisionChoice>)
Q_DECLARE_METATYPE(std::vector<shell::ComboEntry>)

// The trees list classes above code 0 in ClassOrder with their divisions, teachers above code 0 by name.
void tst_AllotmentRegisters::choices() {
    // Class order follows the last argument of addClass (1 for "9", 2 for "10", 3 for "XI"), not
    // the class code. Divisions come by code inside each class, formatted as code:name.
    testing::TestDatabase t;
    buildSchool(t);
    QStringList classes;
    for (const reports::ClassChoice& c : reports::classChoices(t.db())) {
        QStringList divisions;
        for (const shell::ComboEntry& d : c.divisions)
            divisions << QString("%1:%2").arg(d.code).arg(d.name);
        classes << QString("%1 %2 [%3]").arg(c.code).arg(c.name, divisions.join(","));
    }
    QCOMPARE(classes, QStringList({"2 9 [1:A]", "1 10 [1:A,2:B]", "3 XI [1:A]"}));
    QStringList teachers;
    for (const shell::ComboEntry& c : masters::teacherComboEntries(t.db()))
        teachers << QString("%1 %2").arg(c.code).arg(c.name);
    QCOMPARE(teachers, QStringList({"1 Asha Menon", "2 Bina Rao", "3 Chris D'Souza", "4 Dev Pillai"}));
}

// extra holds rows allotted after detailsSchool. It is used only by the rows that push totals past
// the int range.
void tst_AllotmentRegisters::blocks_data() {
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<std::vector<reports::ClassDivisionChoice>>("divisions");
    QTest::addColumn<std::vector<shell::ComboEntry>>("teachers");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<Allot>>("extra");   // rows allotted besides the school's
    const QString classCaptions =
        "Periods Per Week        |Periods Alloted        |Subject / Teacher  : Periods          ";
    const QString teacherCaptions =
        "Periods Per Week        |Periods Alloted        |Class / Subject  : Periods          ";
    // Each block is a title row, its captions, one row per line, an empty row, a totals row (week
    // | sum | blank), then an empty row. There are no header rows shared by the blocks.
    QTest::newRow("class-divisions: counted rows, none, over the week")
        << true << std::vector<reports::ClassDivisionChoice>{k9A, k10A, k10B, kXIA}
        << std::vector<shell::ComboEntry>{}
        << QStringList{"Class : 9 / A||",
                       classCaptions,
                       "||" + pad33("MAT / ASH : 6"),
                       "||",
                       "40|6|Blank Periods : 34",
                       "||",
                       "Class : 10 / A||",
                       classCaptions,
                       "||" + pad33("MAT / ASH : 6"),
                       "||" + pad33("ENG / BIN : 5"),
                       "||",
                       "40|11|Blank Periods : 29",
                       "||",
                       "Class : 10 / B||",
                       classCaptions,
                       "||",
                       "40|0|Blank Periods : 40",
                       "||",
                       "Class : XI / A||",
                       classCaptions,
                       "||" + pad33("ENG / DEV : 42"),
                       "||",
                       "40|42|Blank Periods : -2",
                       "||"}
        << QList<Allot>{};
    // The choice's codes (1, 1) select 10/A's rows. Only the names are changed, and the title
    // prints them unaltered, slashes and colons included.
    QTest::newRow("a name with a slash and a colon stands as given")
        << true << std::vector<reports::ClassDivisionChoice>{{1, 1, "1/2:x", "A/B"}}
        << std::vector<shell::ComboEntry>{} << QStringList{"Class : 1/2:x / A/B||",
                                                           classCaptions,
                                                           "||" + pad33("MAT / ASH : 6"),
                                                           "||" + pad33("ENG / BIN : 5"),
                                                           "||",
                                                           "40|11|Blank Periods : 29",
                                                           "||"}
        << QList<Allot>{};
    // Asha shows only her counted 6, because her 9/A CC row is left out. Chris shows his CT row of
    // 4. The first figure of the totals is the teacher's periods over the week, for example 30/40.
    QTest::newRow("teachers: combined class rows are not theirs, combined teacher rows are")
        << false << std::vector<reports::ClassDivisionChoice>{}
        << std::vector<shell::ComboEntry>{{1, "Asha Menon"}, {3, "Chris D'Souza"}, {4, "Dev Pillai"}}
        << QStringList{"Teacher : Asha Menon|Teacher : Asha Menon|Teacher : Asha Menon",
                       teacherCaptions,
                       "||10A/MAT : 6",
                       "||",
                       "30/40|6|Blank Periods : 24",
                       "||",
                       "Teacher : Chris D'Souza|Teacher : Chris D'Souza|Teacher : Chris D'Souza",
                       teacherCaptions,
                       "||10A/PHY : 4",
                       "||",
                       "25/40|4|Blank Periods : 21",
                       "||",
                       "Teacher : Dev Pillai|Teacher : Dev Pillai|Teacher : Dev Pillai",
                       teacherCaptions,
                       "||XIA/ENG : 42",
                       "||",
                       "10/40|42|Blank Periods : -32",
                       "||"}
        << QList<Allot>{};
    QTest::newRow("nothing chosen: no line")
        << true << std::vector<reports::ClassDivisionChoice>{} << std::vector<shell::ComboEntry>{}
        << QStringList{} << QList<Allot>{};
    // Three rows of 999999999: totals past the largest whole number stay whole, never wrapped round.
    const QList<Allot> huge{
        {"", 1, 3, 1, 1, 999999999}, {"", 1, 3, 1, 3, 999999999}, {"", 1, 3, 1, 2, 999999999}};
    // XI/A: 3 × 999999999 = 2999999997, plus Dev's 42, gives 3000000039, which is past 2147483647.
    // The blank is then 40 - 3000000039 = -2999999999. The new rows print in the order they were
    // inserted (MAT, PHY, ENG).
    QTest::newRow("class-division past the largest whole number")
        << true << std::vector<reports::ClassDivisionChoice>{kXIA} << std::vector<shell::ComboEntry>{}
        << QStringList{"Class : XI / A||",
                       classCaptions,
                       "||" + pad33("ENG / DEV : 42"),
                       "||" + pad33("MAT / ASH : 999999999"),
                       "||" + pad33("PHY / ASH : 999999999"),
                       "||" + pad33("ENG / ASH : 999999999"),
                       "||",
                       "40|3000000039|Blank Periods : -2999999999",
                       "||"}
        << huge;
    // Asha: 6 + 2999999997 = 3000000003, so her blank is 30 - 3000000003 = -2999999973.
    QTest::newRow("teacher past the largest whole number")
        << false << std::vector<reports::ClassDivisionChoice>{}
        << std::vector<shell::ComboEntry>{{1, "Asha Menon"}}
        << QStringList{"Teacher : Asha Menon|Teacher : Asha Menon|Teacher : Asha Menon",
                       teacherCaptions,
                       "||10A/MAT : 6",
                       "||XIA/MAT : 999999999",
                       "||XIA/PHY : 999999999",
                       "||XIA/ENG : 999999999",
                       "||",
                       "30/40|3000000003|Blank Periods : -2999999973",
                       "||"}
        << huge;
}

// A single grid serves both sides. headerRows() is 0 because each block carries its own title and
// captions in the body.
void tst_AllotmentRegisters::blocks() {
    QFETCH(bool, byClass);
    QFETCH(std::vector<reports::ClassDivisionChoice>, divisions);
    QFETCH(std::vector<shell::ComboEntry>, teachers);
    QFETCH(QStringList, lines);
    QFETCH(QList<Allot>, extra);
    testing::TestDatabase t;
    detailsSchool(t);
    allot(t, extra);
    const shell::WeekGrid g = byClass ? reports::classAllotmentBlocks(t.db(), divisions, 40)
                                      : reports::teacherAllotmentBlocks(t.db(), teachers, 40);
    QCOMPARE(g.headerRows(), 0);
    QCOMPARE(gridLines(g), lines);
}

// Titles light blue (a teacher's across the grid as one cell), captions light green, the rest plain.
void tst_AllotmentRegisters::blockColours() {
    testing::TestDatabase t;
    detailsSchool(t);
    using shell::Shade;
    // 10/B's block with no lines: row 0 title, row 1 captions, row 2 empty, row 3 totals. Only
    // cell (0, 0) is blue, and the class grid has no spans.
    const shell::WeekGrid c = reports::classAllotmentBlocks(t.db(), {k10B}, 40);
    QCOMPARE(c.cell(0, 0).shade, Shade::LightBlue);
    QCOMPARE(c.cell(0, 1).shade, Shade::Default);
    for (int col = 0; col < 3; ++col) {
        QCOMPARE(c.cell(1, col).shade, Shade::LightGreen);
        QCOMPARE(c.cell(3, col).shade, Shade::Default);
    }
    QVERIFY(c.spans().empty());
    const shell::WeekGrid g =
        reports::teacherAllotmentBlocks(t.db(), {{2, "Bina Rao"}, {4, "Dev Pillai"}}, 40);
    // Bina's one line makes her block six rows long, so Dev's title starts at row 6. Each teacher
    // title spans row r, column 0, one row, three columns. A cell covered by the span, such as (6,
    // 2), is still blue.
    QCOMPARE(g.spans(), (std::vector<shell::GridSpan>{{0, 0, 1, 3}, {6, 0, 1, 3}}));
    QCOMPARE(g.cell(6, 2).shade, Shade::LightBlue);
}

// The printouts' rows: only what was chosen, in the printout's order, one empty row for nothing
// allotted, none where every row belongs to a combined entry of the other side.
void tst_AllotmentRegisters::printRows_data() {
    // Classwise, the rows come out in the printout's order (9/A, 10/A, 10/B, XI/A), not the order
    // they were chosen in. XI/B is absent because it has only a CT row. XI/A: 42 + Fay's CC 2 =
    // 44, giving -4. Teacherwise, Fay, whose only row is CC, is absent. Bina's CT row counts: 5 +
    // 3 = 8, giving 20 - 8 = 12. Eve gets one empty row showing her 12.
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("classwise") << true
                               << QStringList{"9|A|ASH|MAT|6|34", "10|A|ASH|MAT|6|29",  "10|A|BIN|ENG|5|29",
                                              "10|B||||40",       "XI|A|DEV|ENG|42|-4", "XI|A|FAY|PHY|2|-4"};
    QTest::newRow("teacherwise") << false
                                 << QStringList{"Asha Menon|30|10|A|MAT|6|24", "Bina Rao|20|10|A|ENG|5|12",
                                                "Bina Rao|20|XI|B|MAT|3|12", "Dev Pillai|10|XI|A|ENG|42|-32",
                                                "Eve Joseph|12|||||12"};
}

void tst_AllotmentRegisters::printRows() {
    QFETCH(bool, byClass);
    QFETCH(QStringList, rows);
    testing::TestDatabase t;
    detailsSchool(t);
    t.addTeacher(5, "Eve Joseph", "EVE", 12);
    t.addTeacher(6, "Fay Thomas", "FAY", 12);
    // Class 3, division 1, subject 3 with 2 periods. This counts for XI/A but is not Fay's load.
    addSystemRow(t.db(), "CC", 6, 3, 1, 3, 2);   // Fay's only row is a combined class row
    // XI/B holds only a combined teacher row: no group of its own.
    t.db().execute(
        "INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) VALUES (3, 'B', 2)");
    // Bina's row on XI/B (class 3, division 2), MAT, 3 periods. It counts for her but not for
    // XI/B.
    addSystemRow(t.db(), "CT", 2, 3, 2, 1, 3);
    QStringList got;
    if (byClass) {
        for (const data::Row& r :
             reports::classwiseAllotmentRows(t.db(), {kXIA, k10B, {3, 2, "XI", "B"}, k10A, k9A}, 40))
            got << QStringList{r.toText("ClassName"),          r.toText("DivisionName"),
                               r.toText("TeacherShortName"),   r.toText("SubjectShortName"),
                               r.toText("NoOfSectionPeriods"), r.toText("Blankperiod")}
                       .join('|');
    } else {
        // Three of the chosen names are blank, yet the expected rows print full names. The printed
        // names are read from the database, not from the choice.
        for (const data::Row& r : reports::teacherwiseAllotmentRows(
                 t.db(), {{6, "Fay Thomas"}, {5, "Eve Joseph"}, {4, ""}, {2, ""}, {1, ""}}))
            got << QStringList{r.toText("TeacherName"),      r.toText("NoOfPeriods"),
                               r.toText("ClassName"),        r.toText("DivisionName"),
                               r.toText("SubjectShortName"), r.toText("NoOfSectionPeriods"),
                               r.toText("Blankperiods")}
                       .join('|');
    }
    QCOMPARE(got, rows);
}

void tst_AllotmentRegisters::detailsPrint_data() {
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<QStringList>("body");
    // Classwise, 10/B has no lines and still prints one line, "/ :", with only its separators.
    // Teacherwise, the totals line has no colon after "Blank Periods".
    QTest::newRow("classwise") << true
                               << QStringList{"Period Per Week Periods Alloted Subject / Teacher : Periods",
                                              "Class : 9 / A",
                                              "MAT / ASH : 6",
                                              "40 6 Blank Periods : 34",
                                              "Class : 10 / A",
                                              "MAT / ASH : 6",
                                              "ENG / BIN : 5",
                                              "40 11 Blank Periods : 29",
                                              "Class : 10 / B",
                                              "/ :",
                                              "40 0 Blank Periods : 40",
                                              "1"};
    QTest::newRow("teacherwise") << false
                                 << QStringList{"Periods Per Week Periods Alloted Class / Subject : Periods",
                                                "Teacher Name: Chris D'Souza",
                                                "10 A / PHY : 4",
                                                "25 / 40 4 Blank Periods 21",
                                                "Teacher Name: Dev Pillai",
                                                "XI A / ENG : 42",
                                                "10 / 40 42 Blank Periods -32",
                                                "1"};
}

// Each printout on paper: heading once, captions, each group's header once before its lines, its sum
// and what is left, the page number.
void tst_AllotmentRegisters::detailsPrint() {
    // Only 9/A, 10/A and 10/B are chosen classwise, and only Chris and Dev teacherwise, so each
    // body fits on one page.
    QFETCH(bool, byClass);
    QFETCH(QStringList, body);
    testing::TestDatabase t;
    detailsSchool(t);
    output::Report r = byClass ? output::drWorkAllotmentDetails(
                                     reports::classwiseAllotmentRows(t.db(), {k9A, k10A, k10B}, 40), 40)
                               : output::drWorkAllotmentDetails1(
                                     reports::teacherwiseAllotmentRows(t.db(), {{3, ""}, {4, ""}}), 40);
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"},
                             "WORK ALLOTMENT DETAILS", byClass ? "Classwise List" : "Teacherwise List");
    QCOMPARE(r.caption, QString("Work Allotment Details"));
    const QString pdf = m_dir.filePath(QString("details-%1.pdf").arg(byClass));
    output::renderToPdf(r, pdf);
    const QStringList pages = testing::pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = simplifiedLines(pages[0]);
    QCOMPARE(lines[4], QString("WORK ALLOTMENT DETAILS"));
    QCOMPARE(lines[5], byClass ? QString("Classwise List") : QString("Teacherwise List"));
    QCOMPARE(lines.mid(6), body);
}

// Many class-divisions: the page header on every page, the heading on the first only, each group's
// header once and before its own lines, numbered pages.
namespace {
// Classes C4 to C15 with divisions A and B, three allotment lines each; the class-divisions chosen.
std::vector<reports::ClassDivisionChoice> manyClassDivisions(testing::TestDatabase& t, int lastClass = 15,
                                                             int subjects = 3) {
    // Classes C4 to C(lastClass), each with divisions A and B. Their order, 4 and up, falls after
    // buildSchool's 1 to 3. Subject s of division d gets s + d periods, from teacher 1 + (c + s) %
    // 4, which is always 1 to 4. With three subjects a division sums to 6 + 3d; for example, C4/A
    // gets 9, leaving 31. The chosen list follows class order, so the printed groups line up with
    // it index by index.
    buildSchool(t);
    std::vector<reports::ClassDivisionChoice> chosen;
    data::Transaction tx(t.db());
    for (int c = 4; c <= lastClass; ++c) {
        t.addClass(c, QString("C%1").arg(c), 2, c);
        for (int d = 1; d <= 2; ++d) {
            chosen.push_back({c, d, QString("C%1").arg(c), QString(QChar('A' + d - 1))});
            for (int s = 1; s <= subjects; ++s)
                t.addAllotment(1 + (c + s) % 4, c, d, s, s + d);
        }
    }
    tx.commit();
    return chosen;
}
}   // namespace

// Default arguments give 12 classes × 2 divisions = 24 groups, each of five printed lines.
void tst_AllotmentRegisters::detailsPrintOverTwoPages() {
    testing::TestDatabase t;
    const std::vector<reports::ClassDivisionChoice> chosen = manyClassDivisions(t);
    output::Report r =
        output::drWorkAllotmentDetails(reports::classwiseAllotmentRows(t.db(), chosen, 40), 40);
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"},
                             "WORK ALLOTMENT DETAILS", "Classwise List");
    const QString pdf = m_dir.filePath("details-long.pdf");
    output::renderToPdf(r, pdf);
    const QStringList pages = testing::pdfPages(pdf);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    QStringList all;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = simplifiedLines(pages[p]);
        QCOMPARE(pages[p].count("WORK ALLOTMENT DETAILS"), p == 0 ? 1 : 0);
        QCOMPARE(lines[p == 0 ? 6 : 0],
                 QString("Period Per Week Periods Alloted Subject / Teacher : Periods"));
        QCOMPARE(lines.last(), QString::number(p + 1));
        // The body keeps what lies between the captions and the page number: on page 1 it skips
        // the seven lines through the captions, and on later pages just the captions line.
        all << lines.mid(p == 0 ? 7 : 1, lines.size() - (p == 0 ? 8 : 2));
    }
    // Group after group: header, three lines, footer with the week, the sum and what is left.
    QCOMPARE(all.size(), 24 * 5);
    for (int g = 0; g < 24; ++g) {
        const reports::ClassDivisionChoice& cd = chosen[size_t(g)];
        QCOMPARE(all[g * 5], QString("Class : %1 / %2").arg(cd.className, cd.divisionName));
        // Matches manyClassDivisions: (1 + d) + (2 + d) + (3 + d). For B, d = 2, giving 12,
        // printed as "40 12 Blank Periods : 28".
        const int sum = 1 + 2 + 3 + 3 * cd.divisionCode;
        QCOMPARE(all[g * 5 + 4], QString("40 %1 Blank Periods : %2").arg(sum).arg(40 - sum));
    }
}

// Blocks are three lines long with one subject and five with three. Stepping the last class from
// 12 to 19 moves the block boundaries across the page's foot. That gives 16 classwise rows plus
// two teacherwise ones, on teachers 1 to 3.
void tst_AllotmentRegisters::detailsBlocksNeverSplit_data() {
    QTest::addColumn<bool>("byClass");
    QTest::addColumn<int>("lastClass");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<QString>("header");
    // Class-divisions of one line or three: blocks that end at a page's foot, just before it or just past
    // it; teachers with a long block each.
    for (int last = 12; last <= 19; ++last)
        for (int subjects : {1, 3})
            QTest::newRow(qPrintable(QString("classwise to C%1, %2 lines").arg(last).arg(subjects)))
                << true << last << subjects << "Class :";
    QTest::newRow("teacherwise") << false << 17 << 3 << "Teacher Name:";
    QTest::newRow("teacherwise, longer") << false << 19 << 3 << "Teacher Name:";
}

// A block (a class-division's or a teacher's header, lines and totals) is printed whole on one page: no
// page ends with a header and a line or two, no page starts with the totals cut from their lines.
void tst_AllotmentRegisters::detailsBlocksNeverSplit() {
    // Every page's body must begin with a block header and end with a totals line, so no block
    // straddles a page break. At least two pages are required so that a break is actually met.
    QFETCH(bool, byClass);
    QFETCH(int, lastClass);
    QFETCH(int, subjects);
    QFETCH(QString, header);
    testing::TestDatabase t;
    const std::vector<reports::ClassDivisionChoice> chosen = manyClassDivisions(t, lastClass, subjects);
    output::Report r =
        byClass ? output::drWorkAllotmentDetails(reports::classwiseAllotmentRows(t.db(), chosen, 40), 40)
                : output::drWorkAllotmentDetails1(
                      reports::teacherwiseAllotmentRows(t.db(), {{1, ""}, {2, ""}, {3, ""}}), 40);
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"},
                             "WORK ALLOTMENT DETAILS", byClass ? "Classwise List" : "Teacherwise List");
    const QString pdf =
        m_dir.filePath(QString("details-blocks-%1-%2-%3.pdf").arg(byClass).arg(lastClass).arg(subjects));
    output::renderToPdf(r, pdf);
    const QStringList pages = testing::pdfPages(pdf);
    QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = simplifiedLines(pages[p]);
        // Between the captions and the page number.
        const QStringList body = lines.mid(p == 0 ? 7 : 1, lines.size() - (p == 0 ? 8 : 2));
        QVERIFY2(!body.isEmpty(), qPrintable(QString("page %1").arg(p + 1)));
        QVERIFY2(body.first().startsWith(header),
                 qPrintable(QString("page %1: %2").arg(p + 1).arg(body.first())));
        QVERIFY2(body.last().contains("Blank Periods"),
                 qPrintable(QString("page %1: %2").arg(p + 1).arg(body.last())));
    }
}

// The class is declared in this .cpp, so its moc output is included at the file's end.
VD_TEST_MAIN(tst_AllotmentRegisters)
#include "tst_allotmentregisters.moc"
