// The placement of the first generation phase on hand-built work lists: the bounded searches and their
// draws, the uniform walk, the class-teacher balance, the slot rules at their edges, combined entries,
// the progress texts, a run that fails half-way, and an independent check of the rows written for
// random lists.

#include "data/Database.h"
#include "generation/rules/PhaseOnePlacement.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/SlotPlacer.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <map>
#include <random>
#include <set>

using namespace generation;

// Each slot below builds its own test database, so no case sees rows another case wrote; the _data
// slots feed QtTest rows to the slot of the same name.
class tst_Placement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void unplaceableEntryDrawsAreBounded_data();
    void unplaceableEntryDrawsAreBounded();
    void uniformWalk_data();
    void uniformWalk();
    void classTeacherBalance_data();
    void classTeacherBalance();
    void slotRules_data();
    void slotRules();
    void combinedEntrySharesOneSlot();
    void percentTexts_data();
    void percentTexts();
    void runReportsProgress_data();
    void runReportsProgress();
    void runStopsAtTheUniformCondition();
    void failedRunLeavesNothing_data();
    void failedRunLeavesNothing();
    void sameSequenceSameRows();
    void randomListsKeepTheRules_data();
    void randomListsKeepTheRules();
};

namespace {

// Builds one work-list row with division 1. Members of one entry share the group and id here; for
// example, the combined entry in combinedEntrySharesOneSlot gives group 4 and id 7 to its three
// rows. Period is the uniform period, used only by group 1 rows, and cc is the marker that each
// written row of the member carries.
WorkRow workRow(int group, int id, int classCode, int teacher, int subject, int p1, int p2, int period = 0,
                const QString& cc = {}) {
    WorkRow w;
    w.groupNo = group;
    w.id = id;
    w.classCode = classCode;
    w.divisionCode = 1;
    w.teacherCode = teacher;
    w.subjectCode = subject;
    w.periodCode = period;
    w.p1Insert = p1;
    w.p2Insert = p2;
    w.ccSystem = cc;
    return w;
}

// Lays out a school of numbered classes, teachers and subjects on the given week, with divisions
// 1..divisions for each class.
void buildSchool(data::Database& db, const Week& w, int classes, int teachers, int subjects,
                 int divisions = 1) {
    testing::SchoolBuilder(db)
        .week(w.workingDays, w.periodsPerDay, w.periodsOnLastDay, w.morningPeriods)
        .subjects(subjects)
        .teachers(teachers)
        .classes(classes, divisions)
        .build();
}

// Gives teachers 1..teachers the same free-period type. A teacher left out of the map has no type,
// and the slot rules refuse such a teacher in every mode.
QHash<int, int> everyTeacher(int teachers, int freeType) {
    QHash<int, int> types;
    for (int t = 1; t <= teachers; ++t)
        types.insert(t, freeType);
    return types;
}

// Hand-placed rows carry Manual 'M', so the week model sees them as taken while writtenRows, which
// reads only Manual '1', never returns them.
void insertHandPlaced(data::Database& db, int classCode, int day, int period, int subject, int teacher) {
    db.execute(QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                              "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                              "VALUES (?, 1, ?, ?, ?, ?, 'M', '', '', '')"),
               {classCode, day, period, subject, teacher});
}

// The defaulted equality lets whole row lists be compared with ==, as sameSequenceSameRows does
// for two runs.
struct Written {
    int classCode, divisionCode, day, period, subject, teacher;
    QString manual, spare, cc, ct;
    bool operator==(const Written&) const = default;
};

// Ordering by rowid returns rows in insert order, so two runs that place the same slots in a
// different order still compare unequal.
std::vector<Written> writtenRows(data::Database& db) {
    std::vector<Written> rows;
    for (const data::Row& r : db.select(QStringLiteral(
             "SELECT ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, TeacherCode, Manual, "
             "Spare, CC, CT FROM VaviDizer WHERE Manual = '1' ORDER BY rowid")))
        rows.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4), r.toInt(5), r.toText(6),
                        r.toText(7), r.toText(8), r.toText(9)});
    // Only rows written under the '1' marker that place passes to PlacedRowWriter are here.
    return rows;
}

// Places the list by one step (or all five) on the week as the database holds it, in a committed
// transaction, drawing from a fresh program sequence; returns the draws made.
struct Outcome {
    // Counted by the wrapping Draw; it counts every call, whatever value is drawn.
    int draws = 0;
    int written = 0;
};
// Group2..Group4 follow each other so that place can turn the step into group numbers 2, 3 and 4
// by subtraction.
enum class Step { All, Uniform, Balance, Group2, Group3, Group4 };

// The defaults are no No-periods, all steps, no progress sink, a maximum of 1 and nothing
// allotted. Each call starts a new RandomSequence, which is what lets sameSequenceSameRows expect
// equal rows from two calls.
Outcome place(data::Database& db, const Week& week, const WorkList& list, const QHash<int, int>& types,
              const NoPeriods& no = {}, Step step = Step::All, RunProgress* progress = nullptr,
              int maximum = 1, int allotted = 0) {
    Outcome out;
    modVaviDizer::RandomSequence sequence;
    // Counts each draw before forwarding it, so tests can bound how many random numbers a search
    // uses without knowing their values.
    const Draw draw = [&](int m) {
        ++out.draws;
        return sequence.draw(m);
    };
    // The model loads inside the transaction, so it sees the hand-placed rows inserted before the
    // call.
    data::Transaction tx(db);
    WeekModel model = WeekModel::load(db, week, no, types);
    PlacedRowWriter writer(db, QStringLiteral("1"));
    SlotPlacer placer(model, writer);
    PhaseOnePlacement placement(placer, draw, progress, maximum, allotted);
    switch (step) {
    case Step::All:
        placement.placeAll(list);
        break;
    case Step::Uniform:
        placement.placeUniformPeriods(list);
        break;
    case Step::Balance:
        placement.placeClassTeacherBalance(list);
        break;
    case Step::Group2:
    case Step::Group3:
    case Step::Group4:
        // Step::Group3 gives 1 + 2 = 3, and Step::Group4 gives 2 + 2 = 4.
        placement.placeGroup(list, int(step) - int(Step::Group2) + 2);
        break;
    }
    // Read before the commit, so a count survives even when nothing was written.
    out.written = placement.written();
    tx.commit();
    return out;
}

// Keeps each callback's arguments so a test can compare the whole sequence a run reported.
class RecordingProgress : public RunProgress {
public:
    // -1 means started was never called; runStopsAtTheUniformCondition relies on this.
    int maximum = -1;
    QList<int> values;
    QStringList percents;
    QStringList achievedTexts;
    // -1 means placementFinished was never called.
    int finished = -1;
    void started(int max) override { maximum = max; }
    void advanced(int value, int, const QString& percent) override {
        values << value;
        percents << percent;
    }
    void achieved(const QString& percent) override { achievedTexts << percent; }
    void placementFinished(int written) override { finished = written; }
};

// Six days of eight periods, with a full last day.
const Week kWeek{6, 8, 8, 1, {}, 4};

}   // namespace

// Each row counts the draws that one entry costs when no slot can take it. Entries asking for at
// least as many periods as there are days get a day-by-day pass of 25 draws a day before the
// random search. "one a day" asks 6 on 6 days, giving 25 * 6 + 962 = 1112 draws. "two a day" asks
// 11 on 6 days, a short week that costs the same. Entries asking fewer than the days, or a group-1
// balance whose total 2 + 3 = 5 is below 6, go straight to the random search.
void tst_Placement::unplaceableEntryDrawsAreBounded_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("p1");
    // A list with several values makes a combined entry, one member per value. The smallest value
    // decides, so {7, 0} asks nothing.
    QTest::addColumn<QList<int>>("p2");   // one member each
    QTest::addColumn<int>("draws");
    // 6 days of 8 periods: the random search makes 10 * 8 * 6 + 1 attempts of two draws.
    const int random = 2 * (10 * 8 * 6 + 1);
    QTest::newRow("one a day: 25 a day, then the random pass")
        << 2 << 8 << 0 << QList<int>{6} << 25 * 6 + random;
    QTest::newRow("two a day on a short week") << 3 << 5 << 0 << QList<int>{11} << 25 * 6 + random;
    QTest::newRow("fewer than the days: random only") << 4 << 8 << 0 << QList<int>{5} << random;
    QTest::newRow("nothing pending") << 2 << 8 << 0 << QList<int>{0} << 0;
    QTest::newRow("over-placed") << 2 << 8 << 0 << QList<int>{-1} << 0;
    // One complete member (p2 = 0) stops the whole entry before any draw, though its partner still
    // asks 7.
    QTest::newRow("a member complete stops the entry") << 4 << 8 << 0 << QList<int>{7, 0} << 0;
    QTest::newRow("class-teacher balance is bounded too") << 1 << 8 << 2 << QList<int>{3} << random;
    // A group-1 entry with only p1 left costs no draws, because the uniform walk goes day by day
    // without drawing.
    QTest::newRow("uniform periods only: no draw") << 1 << 8 << 4 << QList<int>{0} << 0;
}

void tst_Placement::unplaceableEntryDrawsAreBounded() {
    QFETCH(int, group);
    QFETCH(int, lastDay);
    QFETCH(int, p1);
    QFETCH(QList<int>, p2);
    QFETCH(int, draws);
    testing::TestDatabase t;
    const Week week{6, 8, lastDay, 1, {}, 4};
    buildSchool(t.db(), week, 2, 2, 2);
    WorkList list;
    // Group-1 rows get uniform period 2; other groups get 0, which they do not use.
    for (int m = 0; m < p2.size(); ++m)
        list.push_back(workRow(group, 1, m + 1, m + 1, 1, p1, p2[m], group == 1 ? 2 : 0));
    // No teacher has a free-period type, so no slot can take the entry.
    const Outcome out = place(t.db(), week, list, {});
    QCOMPARE(out.draws, draws);
    QCOMPARE(out.written, 0);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt(), 0);
}

// With no blocks the walk takes the earliest p1 days. A day on which the partner's class is
// already taken at that period is skipped, and the next day is taken. The walk passes over the
// days once, so with days 1 and 6 blocked only 4 of the 6 asked are placed. When the uniform
// period is beyond the last day's length, as with period 7 on a 5-period last day, that day is
// skipped. A period beyond 8 places nothing.
void tst_Placement::uniformWalk_data() {
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("p1");
    QTest::addColumn<QList<int>>("blocked");   // days on which the partner's class is taken then
    QTest::addColumn<QList<int>>("days");
    QTest::newRow("earliest days") << 8 << 3 << 3 << QList<int>{} << QList<int>{1, 2, 3};
    QTest::newRow("a day one member cannot take is passed over")
        << 8 << 3 << 3 << QList<int>{2} << QList<int>{1, 3, 4};
    QTest::newRow("not retried when days run out")
        << 8 << 3 << 6 << QList<int>{1, 6} << QList<int>{2, 3, 4, 5};
    QTest::newRow("beyond the short last day") << 5 << 7 << 6 << QList<int>{} << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("within the short last day") << 5 << 5 << 6 << QList<int>{} << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("a period the day does not have") << 8 << 9 << 3 << QList<int>{} << QList<int>{};
    QTest::newRow("nothing to place") << 8 << 3 << 0 << QList<int>{} << QList<int>{};
}

void tst_Placement::uniformWalk() {
    QFETCH(int, lastDay);
    QFETCH(int, period);
    QFETCH(int, p1);
    QFETCH(QList<int>, blocked);
    QFETCH(QList<int>, days);
    testing::TestDatabase t;
    const Week week{6, 8, lastDay, 1, {}, 4};
    // Class 2 is blocked by a row of teacher 3 and subject 2, so the block is on the class and not
    // on either member's teacher.
    buildSchool(t.db(), week, 3, 3, 2);
    for (int d : blocked)
        insertHandPlaced(t.db(), 2, d, period, 2, 3);
    // The class teacher and a partner combined with him; the settings keep the period free for the
    // teacher, which the uniform walk does not consult.
    const WorkList list{workRow(1, 1, 1, 1, 1, p1, 2, period), workRow(1, 1, 2, 2, 1, p1, 2, period, "Y")};
    NoPeriods no;
    no.teacherPeriods.insert({1, period});
    // All three teachers have type 3, so the walk cannot be stopped by a missing free-period type.
    // The expected zero draws shows that the walk uses no random numbers.
    const Outcome out = place(t.db(), week, list, everyTeacher(3, 3), no, Step::Uniform);
    QCOMPARE(out.draws, 0);

    QList<int> classOne, classTwo;
    for (const Written& w : writtenRows(t.db())) {
        QCOMPARE(w.period, period);
        (w.classCode == 1 ? classOne : classTwo) << w.day;
        // The cc marker is copied from each member's ccSystem, so only class 2's rows carry "Y".
        QCOMPARE(w.cc, w.classCode == 2 ? QStringLiteral("Y") : QString());
    }
    // Both members must hold exactly the expected days in walk order, which shows that a day is
    // taken only when both can have it.
    QCOMPARE(classOne, days);
    QCOMPARE(classTwo, days);
}

// Each member gets p1 uniform rows plus the balance, which is bounded by the smaller p2. In
// "uniform, then the balance" that is 2 + 3 = 5 rows each; with p2 of 4 and 1 it is 0 + 1 = 1 row.
// A member with p2 = 0 leaves only the 2 uniform rows. With 9 and 9 on 6 days, some days must take
// two.
void tst_Placement::classTeacherBalance_data() {
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2First");
    QTest::addColumn<int>("p2Second");
    QTest::addColumn<int>("rowsEach");
    QTest::newRow("uniform, then the balance") << 2 << 3 << 3 << 5;
    QTest::newRow("the smallest member decides") << 0 << 4 << 1 << 1;
    QTest::newRow("a complete member stops the balance") << 2 << 3 << 0 << 2;
    QTest::newRow("one a day, two in a day apart") << 0 << 9 << 9 << 9;
}

void tst_Placement::classTeacherBalance() {
    QFETCH(int, p1);
    QFETCH(int, p2First);
    QFETCH(int, p2Second);
    QFETCH(int, rowsEach);
    testing::TestDatabase t;
    buildSchool(t.db(), kWeek, 2, 2, 2);
    // Both rows share group 1 and id 1, so they form one entry with uniform period 2.
    const WorkList list{workRow(1, 1, 1, 1, 1, p1, p2First, 2), workRow(1, 1, 2, 2, 2, p1, p2Second, 2)};
    place(t.db(), kWeek, list, everyTeacher(2, 3));

    const auto rows = writtenRows(t.db());
    QCOMPARE(int(rows.size()), 2 * rowsEach);
    // The periods the entry places; for example, 2 + min(3, 3) = 5. Below the 6 working days it
    // must spread to one a day; at 6 or more a day may hold two, one in each session.
    const int total = p1 + std::min(p2First, p2Second);
    std::map<int, QList<int>> periodsByDay;   // of the first member
    for (const Written& w : rows)
        if (w.classCode == 1)
            periodsByDay[w.day] << w.period;
    for (const auto& [day, periods] : periodsByDay) {
        if (total < kWeek.workingDays) {
            QCOMPARE(periods.size(), 1);
        } else if (periods.size() == 2) {
            QVERIFY2(kWeek.isMorning(periods[0]) != kWeek.isMorning(periods[1]), "two in one session");
        } else {
            // Three or more periods on one day would break the two-a-day limit.
            QVERIFY(periods.size() == 1);
        }
    }
    // Both members take every placement together.
    std::multiset<std::pair<int, int>> first, second;
    for (const Written& w : rows)
        (w.classCode == 1 ? first : second).insert({w.day, w.period});
    QVERIFY(first == second);
}

// Each row asks fits() about one member in one slot. The week's last day has 5 periods. Teachers 1
// and 3 have type 3, teacher 4 has type 1 and teacher 2 has none. Teacher 1 may not take period 6,
// and subject 2 may not take period 7, except that the uniform walk ignores the teacher's No
// period. Periods 2 and 3 share a session and 5 lies in the other, as the expected results show.
void tst_Placement::slotRules_data() {
    QTest::addColumn<int>("teacher");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("periodsOfDay");
    QTest::addColumn<int>("rule");   // DayRule
    QTest::addColumn<bool>("onePerDay");
    QTest::addColumn<bool>("fits");
    const int uniform = int(DayRule::Uniform), strict = int(DayRule::Strict), perDay = int(DayRule::PerDay);
    QTest::newRow("last period of the short last day")
        << 1 << 1 << 1 << 6 << 5 << 5 << perDay << false << true;
    QTest::newRow("beyond the short last day") << 1 << 1 << 1 << 6 << 6 << 5 << perDay << false << false;
    // The week's own length for day 6 still refuses period 6 when the caller passes 8 as the
    // length of the day.
    QTest::newRow("beyond it, even when told the full day")
        << 1 << 1 << 1 << 6 << 6 << 8 << uniform << false << false;
    QTest::newRow("period 0") << 1 << 1 << 1 << 1 << 0 << 8 << uniform << false << false;
    QTest::newRow("teacher without a free-period type")
        << 2 << 1 << 1 << 1 << 1 << 8 << uniform << false << false;
    QTest::newRow("teacher's No period, random") << 1 << 1 << 1 << 2 << 6 << 8 << perDay << false << false;
    QTest::newRow("teacher's No period, day by day")
        << 1 << 1 << 1 << 2 << 6 << 8 << strict << false << false;
    QTest::newRow("teacher's No period, uniform walk")
        << 1 << 1 << 1 << 2 << 6 << 8 << uniform << false << true;
    QTest::newRow("subject's No period") << 1 << 1 << 2 << 2 << 7 << 8 << perDay << false << false;
    QTest::newRow("second in the same session") << 3 << 3 << 1 << 1 << 3 << 8 << perDay << true << false;
    QTest::newRow("second in the other session") << 3 << 3 << 1 << 1 << 5 << 8 << perDay << true << true;
    // Without onePerDay, a second period of subject 1 for class 3 on day 1 is refused even in the
    // other session.
    QTest::newRow("second without one a day") << 3 << 3 << 1 << 1 << 5 << 8 << perDay << false << false;
    QTest::newRow("second, day by day") << 3 << 3 << 1 << 1 << 5 << 8 << strict << true << false;
    QTest::newRow("class slot taken") << 1 << 3 << 2 << 1 << 2 << 8 << perDay << false << false;
    QTest::newRow("teacher slot taken") << 3 << 1 << 2 << 1 << 2 << 8 << perDay << false << false;
    // On day 3, teacher 4 has only period 8 free, so taking it would leave the day with no free
    // period. On day 4, periods 7 and 8 are free, so one of them stays free.
    QTest::newRow("type 1: the last free period of the day")
        << 4 << 2 << 1 << 3 << 8 << 8 << uniform << false << false;
    QTest::newRow("type 1: one more free period left")
        << 4 << 2 << 1 << 4 << 8 << 8 << uniform << false << true;
}

void tst_Placement::slotRules() {
    QFETCH(int, teacher);
    QFETCH(int, classCode);
    QFETCH(int, subject);
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(int, periodsOfDay);
    QFETCH(int, rule);
    QFETCH(bool, onePerDay);
    QFETCH(bool, fits);
    testing::TestDatabase t;
    const Week week{6, 8, 5, 1, {}, 4};
    buildSchool(t.db(), week, 12, 4, 2);
    // Teacher 3 has subject 1 in class 3 on day 1, period 2; teacher 4 is busy on day 3 in all periods
    // but 8, and on day 4 in all but 7 and 8.
    insertHandPlaced(t.db(), 3, 1, 2, 1, 3);
    // Classes 5 to 11 take teacher 4's day-3 rows, so no class slot clashes with the classes that
    // the rows above test.
    for (int p = 1; p <= 7; ++p)
        insertHandPlaced(t.db(), 4 + p, 3, p, 2, 4);
    for (int p = 1; p <= 6; ++p)
        insertHandPlaced(t.db(), 4 + p, 4, p, 2, 4);
    NoPeriods no;
    no.teacherPeriods.insert({1, 6});
    no.subjectPeriods.insert({2, 7});
    // Teacher 2 is left out, so it has no free-period type.
    QHash<int, int> types{{1, 3}, {3, 3}, {4, 1}};

    data::Transaction tx(t.db());
    WeekModel model = WeekModel::load(t.db(), week, no, types);
    PlacedRowWriter writer(t.db(), QStringLiteral("1"));
    SlotPlacer placer(model, writer);
    // One member of class classCode, division 1, with the given teacher and subject.
    const Members members{{classCode, 1, teacher, subject, {}, {}}};
    PerDayFlags flags;
    flags.onePerDay = onePerDay;
    QCOMPARE(placer.fits(members, day, period, periodsOfDay, DayRule(rule), flags), fits);
}

// Teacher 1 teaches classes 1 and 2 together in one group-4 entry, and teacher 3 teaches class 3
// in the same entry. Each of the 4 periods must put all three members in one slot, even though
// teacher 1 then holds two classes in it. The group-2 entry of subject 3 competes for class 3.
void tst_Placement::combinedEntrySharesOneSlot() {
    testing::TestDatabase t;
    buildSchool(t.db(), kWeek, 4, 3, 3);
    // One teacher with two classes at once, and a third class with its own teacher; another entry
    // already holds class 3 and teacher 2 in half the week.
    const WorkList list{workRow(2, 1, 3, 2, 3, 0, 3), workRow(4, 7, 1, 1, 1, 0, 4, 0, "Y"),
                        workRow(4, 7, 2, 1, 1, 0, 4), workRow(4, 7, 3, 3, 2, 0, 4)};
    place(t.db(), kWeek, list, everyTeacher(3, 3));

    // Subject 3 rows are left out, so class 3's slots are only those of the combined entry.
    std::map<int, std::multiset<std::pair<int, int>>> slotsByClass;
    for (const Written& w : writtenRows(t.db()))
        if (w.subject != 3)
            slotsByClass[w.classCode].insert({w.day, w.period});
    QCOMPARE(int(slotsByClass[1].size()), 4);
    QVERIFY(slotsByClass[1] == slotsByClass[2]);
    QVERIFY(slotsByClass[1] == slotsByClass[3]);
    // Class 3 holds one period a slot, whichever entry placed it.
    QCOMPARE(t.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM VaviDizer WHERE ClassCode = 3 "
                                        "GROUP BY DayCode, PeriodCode HAVING COUNT(*) > 1)"))
                 .toInt(),
             0);
}

// Whole style cuts the fraction: 3 / 7 is 42.857, which shows as 42 and not 43, while one decimal
// shows 42.9. 1 / 16 is 6.25, which rounds to 6.2 and not 6.3. 9 / 8 is capped at 100. 2 / 5 gives
// 40, with no ".0". With a maximum of 0, 0 / 1 gives 0.
void tst_Placement::percentTexts_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("text");
    QTest::newRow("day by day: the whole part") << 3 << 7 << true << "42";
    QTest::newRow("random: one decimal") << 3 << 7 << false << "42.9";
    QTest::newRow("a half stays") << 1 << 8 << false << "12.5";
    QTest::newRow("no trailing zero") << 2 << 5 << false << "40";
    QTest::newRow("a half to the even digit") << 1 << 16 << false << "6.2";
    QTest::newRow("past the maximum reads full") << 9 << 8 << false << "100";
    QTest::newRow("no maximum counts as 1") << 0 << 0 << true << "0";
}

void tst_Placement::percentTexts() {
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(bool, whole);
    QFETCH(QString, text);
    QCOMPARE(progressPercentText(value, maximum, whole ? PercentStyle::Whole : PercentStyle::OneDecimal),
             text);
    // Achieved texts use one decimal at most, and become empty when nothing was achieved or
    // nothing was allotted.
    QCOMPARE(achievedPercentText(45, 60), QStringLiteral("75"));
    QCOMPARE(achievedPercentText(1, 3), QStringLiteral("33.3"));
    QCOMPARE(achievedPercentText(23, 80), QStringLiteral("28.7"));   // 23 / 80 * 100 in double precision
    QCOMPARE(achievedPercentText(0, 60), QString());
    QCOMPARE(achievedPercentText(5, 0), QString());
}

namespace {

// A work list of one set teacher (a period every day) and one combined entry whose teacher has no
// free-period type; built again it asks for what the week still lacks.
struct HandList {
    int builds = 0;
    int failOnBuild = 0;   // throw on this build (1 = the first), 0 never
    int firstGroup = 2;    // the group of the entry with a period every day

    // The run calls this to build the list, first before placing and again afterwards, so builds
    // counts the run's list builds. The bool argument is not read. Each build subtracts the rows
    // already in VaviDizer for the same class, teacher and subject. Hand-placed rows count too, so
    // a rebuild after 6 placements asks 6 - 6 = 0 of the first entry.
    WorkList operator()(data::Database& db, bool) {
        // Throws before saving, so a failing build leaves the saved list as it was.
        if (++builds == failOnBuild)
            throw data::DbError(1, QStringLiteral("the list cannot be read"));
        WorkList list{workRow(firstGroup, 1, 1, 1, 1, 0, 6), workRow(4, 2, 2, 2, 2, 0, 1)};
        for (WorkRow& w : list)
            w.p2Insert -= db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE ClassCode = ? AND "
                                                   "TeacherCode = ? AND SubjectCode = ?"),
                                    {w.classCode, w.teacherCode, w.subjectCode})
                              .toInt();
        // Stores the list, so AutoGenPhase1 holds what the run asks; runReportsProgress checks its
        // P2Insert sum and failedRunLeavesNothing checks the ids.
        saveWorkList(db, list);
        return list;
    }
};

// Only teacher 1 gets a free-period type, so HandList's second entry, taught by teacher 2, can
// never be placed. The allotment gives 6 + 2 = 8 periods, which is the divisor of the achieved
// shares.
void handSchool(testing::TestDatabase& t) {
    buildSchool(t.db(), kWeek, 2, 2, 2);
    data::Transaction tx(t.db());
    t.db().execute(QStringLiteral("INSERT INTO AGP1Master (UniformPeriod) VALUES ('NO')"));
    t.db().execute(QStringLiteral("INSERT INTO FreePeriodDetails (TeacherCode, FreeType) VALUES (1, 3)"));
    t.db().execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                       "SubjectCode, NoOfSectionPeriods) VALUES (1, 1, 1, 1, 6), (2, 2, 1, 2, 2)"));
    tx.commit();
}

}   // namespace

// The 6 placements are reported as a share of the 7 asked: 6 / 7 is 85.714, which shows as 85 in
// whole style and 85.7 to one decimal. Achieved texts divide by the 8 allotted: 1 / 8 is 12.5, and
// 6 / 8 is 75.
void tst_Placement::runReportsProgress_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("percents");
    QTest::addColumn<QStringList>("achieved");
    QTest::addColumn<bool>("largeRows");
    // 7 periods asked, 8 allotted. The day-by-day pass shows whole percents and, for a combined group
    // only, the achieved share; the class-teacher balance goes at random, to one decimal place.
    const QStringList whole{"14", "28", "42", "57", "71", "85"};
    const QStringList shares{"12.5", "25", "37.5", "50", "62.5", "75"};
    QTest::newRow("set teacher, day by day") << 2 << whole << QStringList{} << false;
    QTest::newRow("combined group, day by day") << 4 << whole << shares << false;
    QTest::newRow("class-teacher balance")
        << 1 << QStringList{"14.3", "28.6", "42.9", "57.1", "71.4", "85.7"} << shares << false;
    // Rows stored before the allotment refused such loads: four of 999999999 periods and one more make
    // 2^32 periods allotted besides the 8; the share is taken of them all.
    QTest::newRow("class-teacher balance beside 2^32 periods more")
        << 1 << QStringList{"14.3", "28.6", "42.9", "57.1", "71.4", "85.7"} << QStringList(6, "0") << true;
}

void tst_Placement::runReportsProgress() {
    QFETCH(int, group);
    QFETCH(QStringList, percents);
    QFETCH(QStringList, achieved);
    QFETCH(bool, largeRows);
    testing::TestDatabase t;
    handSchool(t);
    // Only the large-rows case adds these, for class 2, division 1 and teacher 2.
    if (largeRows)
        for (int periods : {999999999, 999999999, 999999999, 999999999, 294967300})
            testing::rows::insertAllotment(t.db(), {2, 1, 2, 1, periods});
    modVaviDizer::RandomSequence random;   // the run's own source: a fresh sequence
    RecordingProgress progress;
    HandList list;
    list.firstGroup = group;
    // drawsFrom wraps the local sequence, so the run draws from a fresh start.
    const RunResult result = runPhaseOne(t.db(), &progress, drawsFrom(random),
                                         {[](data::Database&) { return QStringList(); }, std::ref(list)});
    // Two builds: the list to place, and the list built again to find what is still pending.
    QCOMPARE(list.builds, 2);
    QCOMPARE(result.maximum, 7);
    QCOMPARE(progress.maximum, 7);
    // Teacher 1's six periods are placed, but teacher 2's single period is not, so pending is 1.
    QCOMPARE(result.placed, 6);
    QCOMPARE(progress.finished, 6);
    QCOMPARE(progress.values, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(progress.percents, percents);
    QCOMPARE(progress.achievedTexts, achieved);
    QCOMPARE(result.pending, 1);
    // 6 / 7 is 85.7, which the share cuts to 85.
    QCOMPARE(result.share(), 85);
    // After the rebuild, the first entry asks 6 - 6 = 0 and the second still asks 1.
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT SUM(P2Insert) FROM AutoGenPhase1")).toInt(), 1);
    QCOMPARE(int(writtenRows(t.db()).size()), 6);
}

void tst_Placement::runStopsAtTheUniformCondition() {
    testing::TestDatabase t;
    handSchool(t);
    HandList list;
    RecordingProgress progress;
    // The first service returns a non-empty list of messages, which stops the run before any list
    // is built or progress started.
    const RunResult result = runPhaseOne(
        t.db(), &progress, drawsFrom(modVaviDizer::gRandom),
        {[](data::Database&) { return QStringList{QStringLiteral("Class Name : 1    Division Name : A")}; },
         std::ref(list)});
    QVERIFY(result.stoppedByUniformCondition());
    QCOMPARE(list.builds, 0);
    QCOMPARE(progress.maximum, -1);
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt(), 0);
}

void tst_Placement::failedRunLeavesNothing_data() {
    QTest::addColumn<int>("failingInsert");   // the phase I row whose insert fails; 0 none
    QTest::addColumn<int>("failingBuild");
    QTest::newRow("the first placed row") << 1 << 0;
    QTest::newRow("the fourth placed row") << 4 << 0;
    QTest::newRow("the first list") << 0 << 1;
    QTest::newRow("the list built again") << 0 << 2;
}

// The hand-placed row and the saved entry with id 9 exist before the run. After the throw, the
// database must hold exactly these, with no placed row and no list the run saved, and no
// transaction left open.
void tst_Placement::failedRunLeavesNothing() {
    QFETCH(int, failingInsert);
    QFETCH(int, failingBuild);
    testing::TestDatabase t;
    handSchool(t);
    insertHandPlaced(t.db(), 2, 1, 1, 2, 2);
    saveWorkList(t.db(), {workRow(3, 9, 2, 2, 2, 0, 5)});
    // The trigger counts rows already marked '1', so the failingInsert-th placed row aborts. With
    // 4, three rows are in when the fourth insert raises.
    if (failingInsert > 0)
        t.db().execScript(QStringLiteral("CREATE TRIGGER FailingInsert BEFORE INSERT ON VaviDizer "
                                         "WHEN (SELECT COUNT(*) FROM VaviDizer WHERE Manual = '1') >= %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                              .arg(failingInsert - 1));
    HandList list;
    list.failOnBuild = failingBuild;
    const PhaseOneServices services{[](data::Database&) { return QStringList(); }, std::ref(list)};
    // With failingBuild 2, placement has already written rows before the rebuild throws, and those
    // rows must be undone too.
    QVERIFY_THROWS_EXCEPTION(data::DbError,
                             runPhaseOne(t.db(), nullptr, drawsFrom(modVaviDizer::gRandom), services));
    QVERIFY(!t.db().inTransaction());
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt(), 1);
    const WorkList kept = readWorkList(t.db());
    QCOMPARE(int(kept.size()), 1);
    QCOMPARE(kept.front().id, 9);
}

// Two rounds on fresh databases, each drawing from a new sequence, must write the same rows in the
// same order. This fails if placement draws from anything but the given Draw.
void tst_Placement::sameSequenceSameRows() {
    const WorkList list{workRow(1, 1, 1, 1, 1, 3, 4, 2), workRow(2, 2, 2, 2, 2, 0, 7),
                        workRow(3, 3, 3, 3, 3, 0, 5),    workRow(4, 4, 1, 4, 4, 0, 3, 0, "Y"),
                        workRow(4, 4, 2, 5, 4, 0, 3),    workRow(2, 5, 3, 2, 1, 0, 13)};
    std::vector<Written> first;
    for (int round = 0; round < 2; ++round) {
        testing::TestDatabase t;
        buildSchool(t.db(), kWeek, 3, 5, 4);
        place(t.db(), kWeek, list, everyTeacher(5, 2));
        const auto rows = writtenRows(t.db());
        // Without this, two empty results would also compare equal.
        QVERIFY(!rows.empty());
        if (round == 0)
            first = rows;
        else
            QVERIFY(rows == first);
    }
}

// Fixed seeds keep every random list reproducible, so a failure can be replayed by its row name.
void tst_Placement::randomListsKeepTheRules_data() {
    QTest::addColumn<int>("seed");
    for (int seed : {11, 12, 13, 14, 15, 16})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void tst_Placement::randomListsKeepTheRules() {
    QFETCH(int, seed);
    std::mt19937 rng{std::uint32_t(seed)};
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int kClasses = 4, kDivisions = 2, kTeachers = 10, kSubjects = 80;
    Week week;
    week.workingDays = pick(5, 7);
    week.periodsPerDay = pick(5, 9);
    // The last day is either full or shortened to between 2 and one less than a full day.
    week.periodsOnLastDay = pick(0, 1) ? week.periodsPerDay : pick(2, week.periodsPerDay - 1);
    week.morningPeriods = pick(0, week.periodsPerDay);
    testing::TestDatabase t;
    buildSchool(t.db(), week, kClasses, kTeachers, kSubjects, kDivisions);

    QHash<int, int> types;
    // About one teacher in six is left without a free-period type, so some entries cannot be
    // placed at all.
    for (int teacher = 1; teacher <= kTeachers; ++teacher)
        if (pick(0, 5) > 0)
            types.insert(teacher, pick(1, 3));
    NoPeriods no;
    for (int i = 0; i < 12; ++i) {
        no.teacherPeriods.insert({pick(1, kTeachers), pick(1, week.periodsPerDay)});
        no.subjectPeriods.insert({pick(1, kSubjects), pick(1, week.periodsPerDay)});
    }
    // Entries of one to three members with classes and teachers of their own; every member its own
    // subject, so that each row written belongs to one member.
    WorkList list;
    // The id grows by 1 or 2, so each entry gets a new id and gaps occur between ids.
    int id = 0, subject = 0;
    for (int group = 1; group <= 4; ++group) {
        for (int e = pick(3, 6); e > 0; --e) {
            id += pick(1, 2);
            const int members = pick(1, 3);
            // Reaching one past the day's periods gives some group-1 entries a uniform period the
            // day does not have.
            const int period = pick(1, week.periodsPerDay + 1);
            const int p1 = group == 1 ? pick(0, week.workingDays) : 0;
            // Indices 0-7 stand for 4 classes of 2 divisions each: index / 2 + 1 is the class, and
            // index % 2 + 1 is the division. After shuffling, the members of an entry have
            // distinct class-divisions and distinct teachers.
            std::vector<int> classes{0, 1, 2, 3, 4, 5, 6, 7}, teachers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            std::shuffle(classes.begin(), classes.end(), rng);
            std::shuffle(teachers.begin(), teachers.end(), rng);
            for (int m = 0; m < members && subject < kSubjects; ++m) {
                // A p2 of -1 makes an over-placed member, and up to twice the working days forces
                // days with two periods.
                WorkRow w = workRow(group, id, classes[size_t(m)] / kDivisions + 1, teachers[size_t(m)],
                                    ++subject, p1, pick(-1, 2 * week.workingDays), group == 1 ? period : 0,
                                    pick(0, 1) ? QStringLiteral("Y") : QString());
                w.divisionCode = classes[size_t(m)] % kDivisions + 1;
                list.push_back(w);
            }
        }
    }
    const Outcome out = place(t.db(), week, list, types, no);
    const auto rows = writtenRows(t.db());
    QCOMPARE(int(rows.size()), out.written);
    QVERIFY(out.written > 0);

    // An independent look at the rows: inside the week, one period per class-division and teacher in a
    // slot, the markers of their members, the members of an entry in the same slots, never more than the
    // least-needing member asks, and the settings kept outside the class teachers' entries.
    std::set<std::tuple<int, int, int, int>> classSlots;
    std::set<std::tuple<int, int, int>> teacherSlots;
    std::map<int, std::multiset<std::pair<int, int>>> slotsBySubject;
    for (const Written& w : rows) {
        QVERIFY(w.day >= 1 && w.day <= week.workingDays);
        QVERIFY(w.period >= 1 && w.period <= week.periodsOnDay(w.day));
        QVERIFY2(classSlots.insert({w.classCode, w.divisionCode, w.day, w.period}).second, "class twice");
        QVERIFY2(teacherSlots.insert({w.teacher, w.day, w.period}).second, "teacher twice");
        QCOMPARE(w.spare, QString());
        slotsBySubject[w.subject].insert({w.day, w.period});
    }
    // Collects the entries of all four groups into one list, so each can be checked against the
    // rows.
    for (const WorkEntry& entry : [&] {
             std::vector<WorkEntry> all;
             for (int group = 1; group <= 4; ++group)
                 for (auto& e : entriesOfGroup(list, group))
                     all.push_back(e);
             return all;
         }()) {
        // Subjects are unique per member, so the rows of this subject are exactly this member's
        // placements.
        const auto& entrySlots = slotsBySubject[entry.rows.front().subjectCode];
        // Negative requests count as zero, so an over-placed member caps the entry at no periods
        // from that part.
        const int most = entry.rows.front().groupNo == 1
                             ? std::max(0, entry.smallestP1()) + std::max(0, entry.smallestP2())
                             : std::max(0, entry.smallestP2());
        QVERIFY(int(entrySlots.size()) <= most);
        for (const WorkRow& member : entry.rows) {
            // Each member must hold the same multiset of slots as the first member, which is how
            // an entry is placed as one.
            QVERIFY(slotsBySubject[member.subjectCode] == entrySlots);
            for (const Written& w : rows) {
                if (w.subject != member.subjectCode)
                    continue;
                QCOMPARE(w.classCode, member.classCode);
                QCOMPARE(w.teacher, member.teacherCode);
                QCOMPARE(w.cc, member.ccSystem);
                // Group 1's uniform walk ignores the teacher's No periods, so the settings are
                // checked only for the other groups.
                if (member.groupNo > 1) {
                    QVERIFY(!no.teacherPeriods.contains({w.teacher, w.period}));
                    QVERIFY(!no.subjectPeriods.contains({w.subject, w.period}));
                }
            }
        }
    }
}

VD_TEST_MAIN(tst_Placement)

#include "tst_placement.moc"
