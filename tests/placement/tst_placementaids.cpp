// The read-only aids of manual placement: the members of one group, the periods still to be filled in a
// class-division, and the days and periods at which a whole combined subject group is free.

#include "PlacementFixture.h"
#include "support/FreshSchool.h"

#include "placement/rules/ManualPlacement.h"
#include "placement/rules/PlacementAids.h"
#include "shell/rules/SchoolWeek.h"
#include "support/TestDatabase.h"
#include "views/rules/TimeTables.h"

#include <QtTest>

using namespace placement;
using namespace placementfixture;

namespace {

// The data rows of a list grid, each as its cells joined by "|" (the last, empty row too).
QStringList rowsOf(const shell::WeekGrid& g) {
    QStringList rows;
    // Starting at headerRows() leaves the header out; the header is checked separately through
    // text(0, 0).
    for (int r = g.headerRows(); r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells << g.text(r, c);
        // Joining with "|" turns a row of five empty cells into "||||", which is how the trailing
        // empty row appears in the expected lists.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

}   // namespace

// Registers combined::Kind with Qt's meta-type system so it can be used as a QTest data column.
Q_DECLARE_METATYPE(combined::Kind)

class tst_PlacementAids : public testing::FreshSchool {
    Q_OBJECT

public:
    tst_PlacementAids() : FreshSchool(&addSchool) {}

private Q_SLOTS:
    void groupPopups_data();
    void groupPopups();
    void periodsToBeFilled_data();
    void periodsToBeFilled();
    void freeSlots_data();
    void freeSlots();
};

void tst_PlacementAids::groupPopups_data() {
    QTest::addColumn<combined::Kind>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("header");
    using K = combined::Kind;
    QTest::newRow("combined subject of three, by periods, class and division")
        << K::Subject << 1
        << QStringList{"Anna|Six|A|Maths|4", "Bala|Seven|A|Maths|4", "Chitra|Eight|A|Maths|4", "||||"}
        << QStringLiteral("Teacher Name");
    QTest::newRow("combined class: the main row and the added class-division")
        << K::Class << 1 << QStringList{"Seven|B", "Eight|B", "|"} << QStringLiteral("Class Name");
    QTest::newRow("combined teacher: by teacher name")
        << K::Teacher << 1 << QStringList{"Anna|History", "Esha|Science", "|"}
        << QStringLiteral("Teacher Name");
    // Number 0 still yields the header and the single empty row, so an absent group gives an empty
    // grid rather than no grid.
    QTest::newRow("no group") << K::Subject << 0 << QStringList{"||||"} << QStringLiteral("Teacher Name");
    // A group number that no longer exists loses even the column layout of its kind: one empty
    // cell in place of the teacher grid's five.
    QTest::newRow("a group that is gone")
        << K::Teacher << 7 << QStringList{"|"} << QStringLiteral("Teacher Name");
}

void tst_PlacementAids::groupPopups() {
    QFETCH(combined::Kind, kind);
    QFETCH(int, number);
    QFETCH(QStringList, rows);
    QFETCH(QString, header);
    // The header is trimmed before comparing, so padding in the header cell does not affect the
    // result.
    const shell::WeekGrid g = groupPopupGrid(db(), kind, number);
    QCOMPARE(rowsOf(g), rows);
    QCOMPARE(g.text(0, 0).trimmed(), header);
}

void tst_PlacementAids::periodsToBeFilled_data() {
    QTest::addColumn<int>("division");
    QTest::addColumn<QStringList>("placedRows");   // "teacher,subject" placed once each, Monday on
    QTest::addColumn<QStringList>("rows");
    // Division 0 has no allotment, so only the trailing empty row remains.
    QTest::newRow("no allotment") << 0 << QStringList() << QStringList{"|||"};
    // Division B is looked up under class Seven (see the classCode choice below), with nothing
    // placed.
    QTest::newRow("nothing placed: all, added teachers' rows too")
        << int(B) << QStringList() << QStringList{"Science|3|0|3", "History|3|0|3", "English|2|0|2", "|||"};
    // Six/A: Maths 4, English 2, History 1.
    QTest::newRow("some placed, equal hidden, more than allotted negative")
        << int(A) << QStringList{"1,1", "1,1", "4,2", "4,2", "3,4", "3,4"}
        << QStringList{"Maths|4|2|2", "History|1|2|-1", "|||"};
}

void tst_PlacementAids::periodsToBeFilled() {
    QFETCH(int, division);
    QFETCH(QStringList, placedRows);
    QFETCH(QStringList, rows);
    // Each placed row takes the next Monday period, so the six rows fill periods 1 to 6 of Six/A
    // without clashing.
    int period = 0;
    for (const QString& r : placedRows)
        place(db(), r.section(',', 0, 0).toInt(), Six, A, r.section(',', 1, 1).toInt(), Monday, ++period);
    // Only B is paired with Seven; any other division, including 0, is read as class Six.
    const int classCode = division == B ? Seven : Six;
    QCOMPARE(rowsOf(periodsToBeFilledGrid(db(), classCode, division)), rows);
}

void tst_PlacementAids::freeSlots_data() {
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("classesToo");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    // Each day is its padded name followed by its free periods, and days are separated by a blank
    // line; Monday keeps only P2 because its other periods are taken by members of the group.
    QTest::newRow("teachers free")
        << 1 << 5 << false << 1
        << QStringLiteral(
               "  MON    P2\r\r  TUE  \r\r  WED    P1, P2, P3, P4, P5, P6\r\r  THU    P1, P2, P4, P5, P6\r\r"
               "  FRI    P1, P2, P3, P4\r");
    // Counting classes as well removes Wednesday P1, where Eight/A is taken.
    QTest::newRow("teachers and classes free")
        << 1 << 5 << true << 1
        << QStringLiteral(
               "  MON    P2\r\r  TUE  \r\r  WED    P2, P3, P4, P5, P6\r\r  THU    P1, P2, P4, P5, P6\r\r"
               "  FRI    P1, P2, P3, P4\r");
    // A first day of 6 with four days runs Saturday, Sunday, Monday, Tuesday, wrapping past Sunday
    // back to Monday.
    QTest::newRow("the week wraps after Sunday")
        << 6 << 4 << false << 1
        << QStringLiteral(
               "  SAT    P1, P2, P3, P4, P5, P6\r\r  SUN    P2, P3, P4, P5, P6\r\r  MON    P2\r\r  TUE  \r");
    // An unknown group still lists every day, but with no periods.
    QTest::newRow("a group that is gone is free nowhere")
        << 1 << 5 << false << 9 << QStringLiteral("  MON  \r\r  TUE  \r\r  WED  \r\r  THU  \r\r  FRI  \r");
}

// Group 1 is Anna, Bala and Chitra (Six/A, Seven/A, Eight/A). Monday: only period 2 finds all three free;
// Tuesday: Anna teaches all day; Wednesday 1: only Eight/A is taken (by a teacher of no group); Thursday 3:
// the group itself is placed; Sunday 1: Anna teaches.
void tst_PlacementAids::freeSlots() {
    QFETCH(int, firstDay);
    QFETCH(int, days);
    QFETCH(bool, classesToo);
    QFETCH(int, number);
    QFETCH(QString, text);
    // Together with the next lines, this takes Monday periods 1 and 3 to 6 for the group's
    // teachers, leaving only P2 free for all three.
    place(db(), Anna, Six, B, English, Monday, 1);
    place(db(), Bala, Six, B, English, Monday, 3);
    for (int p = 4; p <= 6; ++p)
        place(db(), Chitra, Six, B, English, Monday, p);
    for (int p = 1; p <= 6; ++p)
        place(db(), Anna, Six, B, History, Tuesday, p);
    // Day 3 is Wednesday; Esha belongs to no group, so only the class check sees this period.
    place(db(), Esha, Eight, A, History, 3, 1);
    // Day 7 is Sunday, which only the wrapping row reaches.
    place(db(), Anna, Seven, B, History, 7, 1);
    Chosen maths;
    maths.classCode = Six;
    maths.division = A;
    maths.subject = Maths;
    maths.teacher = Anna;
    // Places the group on Thursday period 3, which is why THU omits P3.
    QVERIFY(placeGroup(db(), maths, 4, 3).placed);

    shell::Week week = shell::storedWeek(db());
    week.firstDayCode = firstDay;
    week.workingDays = days;
    // With any other length, the last day gets the full periodsPerDay, so the wrapped Tuesday and
    // the absent group are checked over full days, while the five-day rows keep Friday at P1 to
    // P4.
    if (days != 5)
        week.periodsOnLastDay = week.periodsPerDay;
    QCOMPARE(freeSlotText(db(), week, number, classesToo), text);
}

QTEST_GUILESS_MAIN(tst_PlacementAids)
#include "tst_placementaids.moc"
