// The printed lists of the Reports menu read back from their PDF: heading and sub-heading, column
// captions, fields, page numbers; empty dates and addresses, names with quotes, the date column that
// follows the last choice.

#include "reports/ListsFixture.h"

#include "output/ListLayouts.h"
#include "reports/rules/ReportLists.h"
#include "support/ScreenTest.h"

#include <QtTest>

using namespace listsfixture;

// Each row of printed() builds a fresh database, turns one list into its report and reads the
// written PDF back as lines per page; twoPages does the same for a list long enough to fill a
// second page.
class tst_ReportListPrints : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printed_data();
    void printed();
    void twoPages();

private:
    // One temporary folder for the whole test object, handed to printedPages for the PDFs it
    // writes; QTemporaryDir removes it when the object goes.
    QTemporaryDir m_dir;
};

namespace {

// The report of a list as its screen prints it, by the row name of the table below.
output::Report printout(const QString& list, data::Database& db) {
    using namespace reports;
    // The builder is chosen by the data row's tag, so every row name in printed_data must match
    // one of these strings exactly.
    if (list == "class teachers")
        return output::drClassTeacherList(classTeacherRows(db));
    // The teachers are chosen by their codes 3, 2 and 1; the expected body shows them in name
    // order, not in the order given.
    if (list == "addresses")
        return output::drTeachersAddress(teacherAddressRows(db, {3, 2, 1}));
    // Both conditional lists share one layout; only the group kind and its column differ, and the
    // sub-heading tells the two apart.
    if (list == "combined teachers")
        return output::drConditionalPeriodDisplay(conditionalPeriodRows(db, GroupKind::CT),
                                                  groupColumn(GroupKind::CT));
    if (list == "combined subjects")
        return output::drConditionalPeriodDisplay(conditionalPeriodRows(db, GroupKind::CP),
                                                  groupColumn(GroupKind::CP));
    if (list == "working hours")
        return output::drTeacherwiseWorkingHours(workingHourRows(db));
    // The 4 limits the list to one teacher's code; the expected body is Dev Pillai alone, numbered
    // 1.
    if (list == "working hours of one")
        return output::drTeacherwiseWorkingHours(workingHourRows(db, 4));
    // Day 1 and period 1 match the sub-heading "Monday" and "P1".
    if (list == "free teachers")
        return output::drFreePeriodTeacherList(freeTeacherRows(db, 1, 1));
    // The third argument adds the subject filter, here Physics.
    if (list == "free teachers of a subject")
        return output::drFreePeriodTeacherList(freeTeacherRows(db, 1, 1, 3));
    // Reached only on a tag with no builder; qFatal ends the whole run.
    qFatal("no list %s", qPrintable(list));
}

}   // namespace

void tst_ReportListPrints::printed_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("subHeading");
    // Hours are printed as hours.minutes: "0.40" is 40 minutes and "1.20" is 80, not one and a
    // fifth hours.
    QTest::addColumn<QStringList>("body");   // the lines below the sub-heading, page number last
    QTest::newRow("class teachers") << "LIST OF CLASS TEACHERS" << QString()
                                    << QStringList{
                                           "Class Name Division Name Teacher Name Subject Name Period",
                                           "10 B Asha Menon English P3", "9 A Chris D'Souza Mathematics",
                                           "1"};
    // No second line, no city: blank lines, printed as nothing; a city without pincode keeps its "-".
    QTest::newRow("addresses")
        << "TEACHERS LIST BASED ON ADDRESS" << QString()
        << QStringList{"Asha Menon,",    "12 Hill Road,", "Fort,",   "Kochi-682001,", "Kerala.", "Bina Rao,",
                       "Chris D'Souza,", "Lane \"B\",",   "Kochi-,", "Kerala.",       "1"};
    // One captions line serves both conditional rows because they print through the same layout.
    const QString captions = "ID Class Name Division Name Subject Name Teacher Name Periods";
    QTest::newRow("combined teachers") << "CONDITIONAL PERIODS DISPLAY"
                                       << "Combined Teachers "
                                       << QStringList{captions,
                                                      "3 10 A English Bina Rao 4",
                                                      "3 10 B English Bina Rao 4",
                                                      "8 9 A Physics Chris D'Souza 5",
                                                      "8 XI A Physics Dev Pillai 5",
                                                      "1"};
    QTest::newRow("combined subjects")
        << "CONDITIONAL PERIODS DISPLAY"
        << "Combined Subjects "
        << QStringList{captions, "5 10 A Mathematics Asha Menon 6", "5 XI A Physics Dev Pillai 5", "1"};
    QTest::newRow("working hours")
        << "Teacherwise Working Hours"
        << "Teacher Name : All"
        << QStringList{"Sl.No Teacher Name Hours/week", "1 Asha Menon 2.00", "2 Bina Rao 0.40",
                       "3 Chris D'Souza 0.00",          "4 Dev Pillai 1.20", "1"};
    // The sub-heading's leading space is gone from the expected page because printed() compares it
    // through simplified().
    QTest::newRow("working hours of one")
        << "Teacherwise Working Hours"
        << " Teacher Name :Dev Pillai"
        << QStringList{"Sl.No Teacher Name Hours/week", "1 Dev Pillai 1.20", "1"};
    // The runs of spaces collapse in the comparison: this line is expected as "Day : Monday Period
    // : P1".
    QTest::newRow("free teachers") << "Free Period Teacher List"
                                   << "Day : Monday    Period : P1 "
                                   << QStringList{"Sl.No Teacher Name", "1 Bina Rao", "2 Chris D'Souza", "1"};
    // Dev teaches Physics and is busy with Mathematics: free for Physics.
    QTest::newRow("free teachers of a subject")
        << "Free Period Teacher List"
        << "Day : Monday    Period : P1  Subject : Physics"
        << QStringList{"Sl.No Teacher Name", "1 Chris D'Souza", "2 Dev Pillai", "1"};
}

void tst_ReportListPrints::printed() {
    QFETCH(QString, heading);
    QFETCH(QString, subHeading);
    QFETCH(QStringList, body);
    testing::TestDatabase t;
    buildLists(t);
    buildGroups(t);
    placePeriods(t);
    // currentDataTag picks the builder in printout(), so the row name is the key and must not be
    // renamed alone.
    output::Report r = printout(QTest::currentDataTag(), t.db());
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"}, heading,
                             subHeading);
    // One string list per page, one entry per printed line.
    const QList<QStringList> pages = printedPages(r, m_dir);
    QCOMPARE(pages.size(), 1);
    QStringList expected{"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"};
    // Index 3 is the print date, which changes from run to run, so only its prefix is checked.
    QVERIFY(pages[0].value(3).startsWith("Date : "));
    expected << heading;
    // A blank sub-heading prints no line, so nothing is added for it.
    if (!subHeading.trimmed().isEmpty())
        expected << subHeading.simplified();
    // Dropping index 3 leaves the date line out of the comparison.
    QCOMPARE(pages[0].mid(0, 3) + pages[0].mid(4), expected + body);
}

// A list longer than a page: the heading once, the captions and the page number on every page.
void tst_ReportListPrints::twoPages() {
    testing::TestDatabase t;
    buildLists(t);
    placePeriods(t);
    {
        // The 80 inserts go in under one commit.
        data::Transaction tx(t.db());
        // Codes 10 to 89 add 80 teachers; with Bina Rao and Chris D'Souza, who are free in
        // Monday's P1, the list has 82 rows.
        for (int i = 10; i < 90; ++i)
            t.addTeacher(i, QString("Teacher %1").arg(i), QString("T%1").arg(i));
        tx.commit();
    }
    output::Report r = output::drFreePeriodTeacherList(reports::freeTeacherRows(t.db(), 1, 1));
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"},
                             "Free Period Teacher List", "Day : Monday    Period : P1 ");
    const QList<QStringList> pages = printedPages(r, m_dir);
    QCOMPARE(pages.size(), 2);
    // The heading appears on the first page only.
    QCOMPARE(pages[0].count("Free Period Teacher List"), 1);
    QVERIFY(!pages[1].contains("Free Period Teacher List"));
    int listed = 0;
    for (int p = 0; p < 2; ++p) {
        // The captions repeat on each page, and each page ends with its own number, 1 then 2.
        QCOMPARE(pages[p].count("Sl.No Teacher Name"), 1);
        QCOMPARE(pages[p].last(), QString::number(p + 1));
        listed +=
            int(pages[p].filter(QRegularExpression("^\\d+ (Teacher \\d+|Bina Rao|Chris D'Souza)$")).size());
    }
    QCOMPARE(listed, 82);
    // The numbering runs on across the page break instead of restarting, so the last row is number
    // 82.
    QVERIFY(pages[1].contains("82 Teacher 89"));
}

VD_TEST_MAIN(tst_ReportListPrints)
#include "tst_reportlistprints.moc"
