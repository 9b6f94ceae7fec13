// The leave and substitute registers: their lines over a range that crosses a month and a year, one
// teacher or all, and their printed layouts read back from PDF (headings, group headers, rows, page
// numbers where the layout has them).

#include "substitution/SubstitutionFixture.h"

#include "masters/rules/MasterLists.h"
#include "output/SubstitutionReports.h"
#include "shell/screens/modVaviDizer.h"
#include "substitution/rules/SubstitutionRegisters.h"
#include "substitution/rules/SubstitutionRules.h"
#include "support/PdfText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace substitution;
using namespace substfixture;
using testing::nonEmptyLines;
using testing::pdfPages;

namespace {

// Turns each leave line into "stored date, teacher name, leave code" separated by spaces, which is
// the form the rows of leaveLines_data expect, e.g. "2024-01-31 Bina 1".
QStringList describe(const std::vector<LeaveLine>& lines) {
    QStringList l;
    for (const LeaveLine& x : lines)
        l << QStringLiteral("%1 %2 %3").arg(data::storedDate(x.date), x.teacherName).arg(x.leaveCode);
    return l;
}

// Joins teacher, class, division, period and substitute with '/', e.g. "Asha/IX/A/P7/Esha", so a
// whole register compares in order as one string list.
QStringList describe(const std::vector<SubstituteLine>& lines) {
    QStringList l;
    for (const SubstituteLine& x : lines)
        l << QStringList{x.teacherName, x.className, x.divisionName, x.periodName, x.substituteName}.join(
            '/');
    return l;
}

// Absences around the turn of a month and a year: Bina on 31/Dec/2023, Asha (full day) on 15/Jan,
// Bina (first half, two periods) on 31/Jan, Asha (second half) on 01/Feb, Chandra on 11/Feb/2024.
void addAbsences(data::Database& db) {
    // After the date come the absent teacher, day code, leave code, period, class, division,
    // subject and substitute. Day codes run from Monday as 1, so this Sunday is 7. Leave code 0
    // shows as Full Day, 1 as First Half and 2 as Second Half in the grid test below.
    cover(db, QDate(2023, 12, 31), Bina, 7, 0, 1, 1, 1, 2, Deepa);
    cover(db, QDate(2024, 1, 15), Asha, 1, 0, 2, 1, 1, 1, Bina);
    // Two periods of one absence on 31/Jan: the leave register still expects a single line for
    // Bina that day, while the substitute register lists both periods.
    cover(db, QDate(2024, 1, 31), Bina, 3, 1, 1, 1, 1, 2, Chandra);
    cover(db, QDate(2024, 1, 31), Bina, 3, 1, 4, 1, 1, 2, Deepa);
    cover(db, QDate(2024, 2, 1), Asha, 4, 2, 5, 1, 1, 1, Esha);
    cover(db, QDate(2024, 2, 11), Chandra, 7, 0, 1, 1, 1, 3, Bina);
}

// Writes the report to a PDF, reads it back page by page and hands the pages to the caller if
// asked. It returns them joined by form feeds, so a count over the returned text covers every
// page, e.g. the title counted once over two pages.
QString renderedText(const output::Report& r, const QString& file, QStringList* pages = nullptr) {
    output::renderToPdf(r, file);
    const QStringList p = pdfPages(file);
    if (pages)
        *pages = p;
    return p.join('\f');
}

// Builds the report heading from the stored school details, keeping only name, address and city.
output::SchoolHeading heading(data::Database& db) {
    const modVaviDizer::SchoolDetails d = modVaviDizer::ReadSchoolDetails(db);
    return {d.name, d.address, d.city};
}

}   // namespace

class tst_SubstitutionRegisters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leaveLines_data();
    void leaveLines();
    void substituteLinesByTeacherAndClassOrder();
    void teacherLists();
    void gridsOfTheRegisters();
    void leaveListPrinted();
    void substituteListPrintedOverTwoPages();

private:
    // Holds the rendered PDFs; QTemporaryDir removes it together with the test object.
    QTemporaryDir m_dir;
};

// Columns are the range ends, a teacher code (0 for all teachers) and the expected lines. Both
// ends are inclusive: 15/Jan closes one range and opens another and is listed in both, while a
// range ending 10/Feb leaves out Chandra's 11/Feb.
void tst_SubstitutionRegisters::leaveLines_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("teacher");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("across a month") << QDate(2024, 1, 15) << QDate(2024, 2, 10) << 0
                                    << QStringList{"2024-01-15 Asha 0", "2024-01-31 Bina 1",
                                                   "2024-02-01 Asha 2"};
    QTest::newRow("across a year") << QDate(2023, 12, 1) << QDate(2024, 1, 15) << 0
                                   << QStringList{"2023-12-31 Bina 0", "2024-01-15 Asha 0"};
    QTest::newRow("one teacher") << QDate(2023, 12, 1) << QDate(2024, 2, 28) << int(Asha)
                                 << QStringList{"2024-01-15 Asha 0", "2024-02-01 Asha 2"};
    QTest::newRow("one day") << QDate(2024, 1, 31) << QDate(2024, 1, 31) << 0
                             << QStringList{"2024-01-31 Bina 1"};
    QTest::newRow("nothing") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << 0 << QStringList{};
}

void tst_SubstitutionRegisters::leaveLines() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, teacher);
    QFETCH(QStringList, lines);
    testing::TestDatabase t;
    buildSchool(t);
    // buildSchool's own allotments are cleared, so only the absences of addAbsences and the seed
    // row below can be listed.
    t.db().execute("DELETE FROM SubstituteAllotment");
    addAbsences(t.db());
    // The seed teacher (code 0) is never listed.
    cover(t.db(), QDate(2024, 1, 20), 0, 6, 0, 1, 1, 1, 1, Bina);
    QCOMPARE(describe(substitution::leaveLines(t.db(), from, to, teacher)), lines);
    // The report rows come for the same range and teacher: one per expected line, and none for the
    // empty range.
    const data::Rows rows = leaveReportRows(t.db(), from, to, teacher);
    QCOMPARE(rows.size(), size_t(lines.size()));
    if (!rows.empty()) {
        QCOMPARE(rows.front().columns(), QStringList({"LeaveDate", "TeacherName", "Leave", "Leaveday"}));
        // The leave code is the third field of the first expected line, e.g. 1 from "2024-01-31
        // Bina 1". Code 0 counts as a whole day (1); 1 or 2 count as half a day (0.5).
        const int code = lines.front().section(' ', 2).toInt();
        QCOMPARE(rows.front().toText("Leave"), leaveText(code));
        QCOMPARE(rows.front().toText("Leaveday"), code == 0 ? QString("1") : QString("0.5"));
    }
}

// buildSchool's allotments are kept here, so Esha's and Hema's Wednesday lines follow Asha's.
// Lines sort by teacher name, then class order, then period (P2 before P3 in X-A).
void tst_SubstitutionRegisters::substituteLinesByTeacherAndClassOrder() {
    testing::TestDatabase t;
    buildSchool(t);
    // Asha's periods in IX (class order 1) come before those in X (order 2).
    cover(t.db(), kWednesday, Asha, 3, 0, 3, 1, 1, 1, Bina);
    cover(t.db(), kWednesday, Asha, 3, 0, 7, 2, 1, 1, Esha);
    cover(t.db(), kWednesday, Asha, 3, 0, 2, 1, 1, 1, Chandra);
    // A Monday row of Asha's, which the Wednesday register must leave out.
    cover(t.db(), kMonday, Asha, 1, 0, 2, 1, 1, 1, Gita);
    QCOMPARE(describe(substituteLines(t.db(), kWednesday)),
             QStringList({"Asha/IX/A/P7/Esha", "Asha/X/A/P2/Chandra", "Asha/X/A/P3/Bina", "Esha/X/B/P1/Farid",
                          "Hema/X/B/P2/Deepa", "Hema/X/B/P5/Chandra", "Hema/X/B/P7/Chandra"}));
    QCOMPARE(describe(substituteLines(t.db(), kWednesday, Hema)),
             QStringList({"Hema/X/B/P2/Deepa", "Hema/X/B/P5/Chandra", "Hema/X/B/P7/Chandra"}));
    QVERIFY(substituteLines(t.db(), kFriday).empty());
    // For one teacher, the report holds only buildSchool's single allotment for Esha.
    const data::Rows rows = substituteReportRows(t.db(), kWednesday, Esha);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows.front().toText("SubstituteName"), QString("Farid"));
}

void tst_SubstitutionRegisters::teacherLists() {
    testing::TestDatabase t;
    buildSchool(t);
    QStringList names;
    // Every teacher in the master comes in name order. absentTeachers then lists only those with
    // an allotment on the date, and nobody on Friday.
    for (const shell::ComboEntry& c : masters::teacherComboEntries(t.db()))
        names << c.name;
    QCOMPARE(names, QStringList({"Asha", "Bina", "Chandra", "Deepa", "Esha", "Farid", "Gita", "Hema"}));
    names.clear();
    for (const shell::ComboEntry& c : absentTeachers(t.db(), kWednesday))
        names << c.name;
    QCOMPARE(names, QStringList({"Esha", "Hema"}));
    QVERIFY(absentTeachers(t.db(), kFriday).empty());
}

void tst_SubstitutionRegisters::gridsOfTheRegisters() {
    testing::TestDatabase t;
    buildSchool(t);
    t.db().execute("DELETE FROM SubstituteAllotment");
    addAbsences(t.db());
    // The range 1/Jan to 10/Feb leaves out 31/Dec and 11/Feb.
    const shell::WeekGrid leave =
        leaveGrid(substitution::leaveLines(t.db(), QDate(2024, 1, 1), QDate(2024, 2, 10)));
    QStringList lines;
    for (int r = 0; r < leave.rowCount(); ++r)
        lines << QStringList{leave.text(r, 0), leave.text(r, 1), leave.text(r, 2)}.join('|');
    // Each date gives a header row with its other cells empty, then a row per teacher with the
    // leave type and its day value. One empty row closes the grid, which is why an empty list
    // still has one row.
    QCOMPARE(lines, QStringList({"Leave Date : 15/Jan/2024||", "Asha|Full Day|1",
                                 "Leave Date : 31/Jan/2024||", "Bina|First Half|0.5",
                                 "Leave Date : 01/Feb/2024||", "Asha|Second Half|0.5", "||"}));
    QCOMPARE(leave.headerRows(), 0);
    // The second date header (row 2) is light blue, while the teacher row under it keeps the
    // default shade.
    QCOMPARE(leave.cell(2, 0).shade, shell::Shade::LightBlue);
    QCOMPARE(leave.cell(3, 0).shade, shell::Shade::Default);
    QCOMPARE(leaveGrid({}).rowCount(), 1);

    // 31/Jan holds Bina's two covered periods.
    const shell::WeekGrid subs = substituteGrid(substituteLines(t.db(), QDate(2024, 1, 31)));
    lines.clear();
    for (int r = 0; r < subs.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < subs.columnCount(); ++c)
            cells << subs.text(r, c);
        lines << cells.join('|');
    }
    // A fixed caption row comes first. The teacher's name is written on her first row only, and an
    // empty row closes the grid, so an empty list gives two rows.
    QCOMPARE(lines, QStringList({"Teacher Name|Class Name|Division Name|Period|Substitute Name",
                                 "Bina|X|A|P1|Chandra", "|X|A|P4|Deepa", "||||"}));
    // The first column's width is measured by a text of 47 characters.
    QCOMPARE(subs.column(0).widthText.size(), 47);
    QCOMPARE(substituteGrid({}).rowCount(), 2);
}

void tst_SubstitutionRegisters::leaveListPrinted() {
    testing::TestDatabase t;
    buildSchool(t);
    t.db().execute("DELETE FROM SubstituteAllotment");
    addAbsences(t.db());
    const QDate from(2024, 1, 1), to(2024, 2, 10);
    // The range is the same as in the grid test, but the printed group headers use dashes
    // (15-Jan-2024) where the grid uses slashes.
    output::Report r = output::drLeaveList(leaveReportRows(t.db(), from, to));
    output::SetReportHeading(r, heading(t.db()), "LEAVE LIST", leaveSubHeading(from, to, QString()));
    QStringList pages;
    renderedText(r, m_dir.filePath("leave.pdf"), &pages);
    QCOMPARE(pages.size(), 1);
    const QStringList lines = nonEmptyLines(pages[0]);
    QCOMPARE(lines.value(0).trimmed(), QString("Test School"));
    QCOMPARE(lines.value(1).trimmed(), QString("Street 1,Area 2"));
    QVERIFY(lines.value(3).contains(QRegularExpression(" Date : \\d\\d/[A-Z][a-z][a-z]/\\d{4}, Time : ")));
    QCOMPARE(lines.value(4).trimmed(), QString("LEAVE LIST"));
    QCOMPARE(lines.value(5).simplified(), QString("From Date :01/Jan/2024 - To Date :10/Feb/2024"));
    QStringList body;
    for (const QString& l : lines.mid(6))
        body << l.simplified();
    QCOMPARE(body, QStringList({"Leave Date : 15-Jan-2024", "Asha Full Day 1", "Leave Date : 31-Jan-2024",
                                "Bina First Half 0.5", "Leave Date : 01-Feb-2024", "Asha Second Half 0.5"}));
    // One teacher: the sub-heading names him.
    QCOMPARE(leaveSubHeading(from, to, " Asha "),
             QString("From Date :01/Jan/2024  -  To Date :10/Feb/2024   Teachername : Asha"));
}

void tst_SubstitutionRegisters::substituteListPrintedOverTwoPages() {
    testing::TestDatabase t;
    buildSchool(t);
    t.db().execute("DELETE FROM SubstituteAllotment");
    // Eight absent teachers (codes Asha to Hema in order) each get eight periods in X. Odd periods
    // go to division B and even ones to A through 1 + p % 2. Bina covers everyone but herself, and
    // Asha covers Bina, giving 64 rows.
    for (int absent = Asha; absent <= Hema; ++absent)
        for (int p = 1; p <= 8; ++p)
            cover(t.db(), kWednesday, absent, 3, 0, p, 1, 1 + p % 2, 1, absent == Bina ? Asha : Bina);
    output::Report r = output::drSubstituteList(substituteReportRows(t.db(), kWednesday));
    output::SetReportHeading(r, heading(t.db()), "SUBSTITUTE LIST",
                             substituteSubHeading(kWednesday, QString()));
    QStringList pages;
    const QString all = renderedText(r, m_dir.filePath("substitutes.pdf"), &pages);
    QCOMPARE(pages.size(), 2);
    // The title and the date line print once, on the first page only, while the captions and page
    // numbers repeat on each page.
    QCOMPARE(all.count("SUBSTITUTE LIST"), 1);
    QCOMPARE(all.count("Leave Date : 17/Jan/2024"), 1);
    QStringList groups;
    for (int page = 0; page < 2; ++page) {
        const QStringList lines = nonEmptyLines(pages[page]);
        // The captions on every page, the page number at its foot.
        QVERIFY(pages[page].contains(
            QRegularExpression("Class Name\\s+Division Name\\s+Period\\s+Substitute Name")));
        QCOMPARE(lines.last().trimmed(), QString::number(page + 1));
        for (const QString& l : lines)
            if (l.contains("Teacher Name :"))
                groups << l.simplified();
    }
    // Each teacher's group header appears exactly once over both pages, in name order, so no
    // header is repeated on the second page.
    QCOMPARE(groups, QStringList({"Teacher Name : Asha", "Teacher Name : Bina", "Teacher Name : Chandra",
                                  "Teacher Name : Deepa", "Teacher Name : Esha", "Teacher Name : Farid",
                                  "Teacher Name : Gita", "Teacher Name : Hema"}));
    QVERIFY(all.contains(QRegularExpression("X\\s+A\\s+P2\\s+Bina")));
    QVERIFY(all.contains(QRegularExpression("X\\s+B\\s+P1\\s+Asha")));
    // 64 = 8 teachers × 8 periods, so every row is printed once.
    QCOMPARE(all.count(QRegularExpression("X\\s+[AB]\\s+P\\d\\s+(Asha|Bina)")), 64);
}

QTEST_MAIN(tst_SubstitutionRegisters)
#include "tst_substitutionregisters.moc"
