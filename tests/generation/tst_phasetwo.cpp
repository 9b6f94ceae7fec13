// The second generation phase apart from its screen: its work list, the draws of a row no slot takes,
// the per-day, session and free-period rules a placed period keeps, an over-placed row beside a pending
// one, the order of a class-division's rows, Fix on a short class-division and its fill of the first
// common free slots, a Fix that fails half-way, combined groups placed only whole by Process, Fix and
// the fill, Fix never leaving a class-division with fewer periods, the preparation of the first phase's
// work list, and runs on synthetic schools checked by the independent checker.

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PendingAllotments.h"
#include "generation/rules/PhaseOnePreparation.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/PhaseTwoPlacement.h"
#include "generation/rules/PhaseTwoRun.h"
#include "generation/rules/RunWeek.h"
#include "placement/rules/ManualPlacement.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"

#include <QtTest>

using namespace generation;

Q_DECLARE_METATYPE(combined::Kind)

class tst_PhaseTwo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workList_data();
    void workList();
    void unplaceableRowDraws_data();
    void unplaceableRowDraws();
    void acceptance_data();
    void acceptance();
    void overPlacedRowHidesNoPendingOne();
    void rowsOfAClassDivisionMostPendingFirst_data();
    void rowsOfAClassDivisionMostPendingFirst();
    void fixRedrawsOnlyShortClassDivisions();
    void fillTakesFirstCommonSlots_data();
    void fillTakesFirstCommonSlots();
    void failedFixLeavesEverything();
    void groupPendingInPhaseTwoPlacedWhole_data();
    void groupPendingInPhaseTwoPlacedWhole();
    void fixPlacesARemovedGroupWhole_data();
    void fixPlacesARemovedGroupWhole();
    void fixKeepsAClassDivisionItWouldLeaveShorter();
    void tenFixPressesNeverLowerAClassDivision();
    void preparation_data();
    void preparation();
    void checkedOnSyntheticSchools_data();
    void checkedOnSyntheticSchools();
    void sameDatabaseSameTimeTable();
    void overAllottedTeacherEndsBounded_data();
    void overAllottedTeacherEndsBounded();
    void achievedShareOfAnAllotmentPastTheLargestWholeNumber_data();
    void achievedShareOfAnAllotmentPastTheLargestWholeNumber();
};

namespace {

void school(data::Database& db, int days, int perDay, int lastDay, int morning, int classes, int teachers,
            int subjects) {
    testing::SchoolBuilder(db)
        .week(days, perDay, lastDay, morning)
        .subjects(subjects)
        .teachers(teachers)
        .classes(classes, 1)
        .build();
}

void placeRow(data::Database& db, const QString& marker, int classCode, int day, int period, int subject,
              int teacher) {
    db.execute(
        "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, TeacherCode, "
        "Manual, Spare, CC, CT) VALUES (?, 1, ?, ?, ?, ?, ?, '', '', '')",
        {classCode, day, period, subject, teacher, marker});
}

void freeType(data::Database& db, int teacher, int type) {
    db.execute("INSERT INTO FreePeriodDetails (TeacherCode, FreeType, TeacherSetting) VALUES (?, ?, '')",
               {teacher, type});
}

// "day.period" of the rows, in table order.
QStringList slotsOf(data::Database& db, const QString& where, const data::Params& params = {}) {
    QStringList cells;
    for (const data::Row& r :
         db.select("SELECT DayCode, PeriodCode FROM VaviDizer WHERE " + where + " ORDER BY rowid", params))
        cells << QString("%1.%2").arg(r.toInt(0)).arg(r.toInt(1));
    return cells;
}

QStringList rowsOf(data::Database& db, const QString& where) {
    QStringList rows;
    for (const data::Row& r : db.select("SELECT ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                                        "TeacherCode, Manual, Spare, CC, CT FROM VaviDizer WHERE " +
                                        where + " ORDER BY rowid")) {
        QStringList values;
        for (int i = 0; i < r.size(); ++i)
            values << r.toText(i);
        rows << values.join('/');
    }
    return rows;
}

QStringList tableRows(data::Database& db, const QString& table) {
    QStringList rows;
    for (const data::Row& r : db.select("SELECT * FROM " + table + " ORDER BY rowid")) {
        QStringList values;
        for (int i = 0; i < r.size(); ++i)
            values << (r.isNull(i) ? QString("null") : r.toText(i));
        rows << values.join('/');
    }
    return rows;
}

// A fresh copy of the program's sequence, so that each case draws the same numbers.
Draw freshDraws() {
    auto sequence = std::make_shared<modVaviDizer::RandomSequence>();
    return [sequence](int m) { return sequence->draw(m); };
}

// Draws that take their numbers from the script, over and over.
Draw scripted(const QList<int>& script, int* count = nullptr) {
    auto next = std::make_shared<int>(0);
    return [script, next, count](int m) {
        if (count)
            ++*count;
        const int v = script.at((*next)++ % script.size());
        return std::min(v, m);
    };
}

// Places one row of class 1 on the week as the database holds it, in a committed transaction.
int placeOne(data::Database& db, const Week& week, const QHash<int, int>& types, const WorkRow& row,
             const Draw& draw) {
    data::Transaction tx(db);
    WeekModel model = WeekModel::load(db, week, {}, types);
    PlacedRowWriter writer(db, kPhaseTwoMarker);
    SlotPlacer placer(model, writer);
    PhaseTwoPlacement placement(placer, draw, nullptr, 0);
    const int placed = placement.placeRow(row);
    tx.commit();
    return placed;
}

WorkRow rowOf(int classCode, int teacher, int subject, int pending) {
    WorkRow w;
    w.classCode = classCode;
    w.divisionCode = 1;
    w.teacherCode = teacher;
    w.subjectCode = subject;
    w.p2Insert = pending;
    return w;
}

// Phase II, then Fix for as long as it leaves fewer periods pending, as a user would press it.
int phaseTwoAndFix(data::Database& db, const Draw& draw) {
    int pending = runPhaseTwo(db, nullptr, draw).pending;
    for (int before = INT_MAX; pending > 0 && pending < before;) {
        before = pending;
        pending = fixBalancePeriods(db, nullptr, draw).pending;
    }
    return pending;
}

// Teacher 1 teaches subject 1 to class-division 1/1 four periods a week, in a combined group of the kind
// with one partner: teacher 2 with subject 1 in 2/1 (combined subject), teacher 1 in 2/1 too (combined
// class: a system row), or teacher 2 with subject 3 in 1/1 (combined teacher: a system row). Returns the
// group's two allotments, the main one first.
std::vector<combined::Allotment> combinedPair(testing::TestDatabase& t, combined::Kind kind) {
    const combined::Allotment main{1, 1, 1, 1};
    t.addAllotment(1, 1, 1, 1, 4);
    switch (kind) {
    case combined::Kind::Subject: {
        const combined::Allotment partner{2, 2, 1, 1};
        t.addAllotment(2, 2, 1, 1, 4);
        if (!combined::saveSubjectGroup(t.db(), {false, 0, 1, 1, {main, partner}}).saved)
            qFatal("combined subject group not saved");
        return {main, partner};
    }
    case combined::Kind::Class:
    case combined::Kind::Teacher:
        break;
    }
    const bool byClass = kind == combined::Kind::Class;
    combined::MainGroupSave save;
    save.kind = kind;
    save.main = main;
    save.periods = 4;
    save.added = {byClass ? combined::AddedRow{0, 0, 2, 1} : combined::AddedRow{2, 3, 0, 0}};
    const combined::SaveResult saved = combined::saveMainGroup(t.db(), save);
    if (!saved.saved)
        qFatal("combined group not saved: %s", qPrintable(saved.refusal.text));
    return {main, byClass ? combined::Allotment{1, 2, 1, 1} : combined::Allotment{2, 1, 1, 3}};
}

// "day.period" of an allotment's placed periods, in week order.
QStringList slotsOfAllotment(data::Database& db, const combined::Allotment& a) {
    QStringList cells;
    for (const data::Row& r : db.select("SELECT DayCode, PeriodCode FROM VaviDizer WHERE TeacherCode = ? AND "
                                        "ClassCode = ? AND DivisionCode = ? AND SubjectCode = ? "
                                        "ORDER BY DayCode, PeriodCode",
                                        {a.teacher, a.classCode, a.division, a.subject}))
        cells << QString("%1.%2").arg(r.toInt(0)).arg(r.toInt(1));
    return cells;
}

// The placed periods of each class-division ("class/division" -> rows).
QMap<QString, int> placedByClassDivision(data::Database& db) {
    QMap<QString, int> counts;
    for (const data::Row& r : db.select("SELECT ClassCode, DivisionCode, COUNT(*) FROM VaviDizer "
                                        "GROUP BY ClassCode, DivisionCode"))
        counts.insert(QString("%1/%2").arg(r.toInt(0)).arg(r.toInt(1)), r.toInt(2));
    return counts;
}

// Every class-division of `before` that has fewer periods in `after`, as "class/division: before -> after".
QStringList lowered(const QMap<QString, int>& before, const QMap<QString, int>& after) {
    QStringList found;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) < it.value())
            found << QString("%1: %2 -> %3").arg(it.key()).arg(it.value()).arg(after.value(it.key()));
    return found;
}

}   // namespace

// ---- the work list ----

void tst_PhaseTwo::workList_data() {
    // allotments: "teacher/class/subject/periods[/CCSystem/CTSystem]"; placed:
    // "teacher/class/subject/marker/count"
    QTest::addColumn<QStringList>("allotments");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QList<int>>("pending");
    QTest::addColumn<int>("total");
    QTest::newRow("empty allotment") << QStringList() << QStringList() << QList<int>() << 0;
    QTest::newRow("nothing placed") << QStringList{"1/1/1/5", "2/1/2/3"} << QStringList() << QList<int>{5, 3}
                                    << 8;
    QTest::newRow("fully placed stays listed")
        << QStringList{"1/1/1/2"} << QStringList{"1/1/1/2/2"} << QList<int>{0} << 0;
    QTest::newRow("every marker counts")
        << QStringList{"1/1/1/6"} << QStringList{"1/1/1/M/1", "1/1/1/1/2", "1/1/1/2/1"} << QList<int>{2} << 2;
    QTest::newRow("over-placed beside pending")
        << QStringList{"1/1/1/5", "2/1/2/3"} << QStringList{"1/1/1/M/7"} << QList<int>{-2, 3} << 3;
    QTest::newRow("duplicate rows each see all")
        << QStringList{"1/1/1/3", "1/1/1/3"} << QStringList{"1/1/1/1/4"} << QList<int>{-1, -1} << 0;
    QTest::newRow("another class's periods do not count")
        << QStringList{"1/1/1/4", "1/2/1/4"} << QStringList{"1/2/1/M/3"} << QList<int>{4, 1} << 5;
    QTest::newRow("combined markers copied")
        << QStringList{"1/1/1/2/Y/", "2/1/2/2//Y"} << QStringList() << QList<int>{2, 2} << 4;
}

void tst_PhaseTwo::workList() {
    QFETCH(QStringList, allotments);
    QFETCH(QStringList, placed);
    QFETCH(QList<int>, pending);
    QFETCH(int, total);
    testing::TestDatabase t;
    school(t.db(), 6, 8, 8, 4, 2, 2, 2);
    QStringList markers;
    for (const QString& a : allotments) {
        const QStringList f = a.split('/');
        t.db().execute("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods, CCSystem, CTSystem) VALUES (?, ?, 1, ?, ?, ?, ?)",
                       {f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(),
                        f.size() > 4 && !f[4].isEmpty() ? QVariant(f[4]) : QVariant(),
                        f.size() > 5 && !f[5].isEmpty() ? QVariant(f[5]) : QVariant()});
        markers << (f.size() > 4 ? f[4] + "/" + f[5] : "/");
    }
    int slot = 0;
    for (const QString& p : placed) {
        const QStringList f = p.split('/');
        for (int k = 0; k < f[4].toInt(); ++k, ++slot)
            placeRow(t.db(), f[3], f[1].toInt(), 1 + slot / 8, 1 + slot % 8, f[2].toInt(), f[0].toInt());
    }

    const WorkList list = rebuildAutoGenPhase2(t.db());
    QList<int> got;
    for (const WorkRow& w : list)
        got << w.p2Insert;
    QCOMPARE(got, pending);
    QCOMPARE(pendingPeriods(list), total);
    // The in-memory rebuild a run makes agrees with the one from the table.
    data::Transaction tx(t.db());
    const WorkList fromWeek = pendingAllotments(readAllotmentRows(t.db()), loadPhaseTwoWeek(t.db()));
    QVERIFY(fromWeek == list);
    // Stored whole: the serial, the codes, 0 where the list has nothing, the markers as text.
    QStringList stored;
    for (const data::Row& r :
         t.db().select("SELECT GroupNo, PeriodCode, P1Insert, P2Insert, P1Status, "
                       "P2Status, CCSystem || '/' || CTSystem, Inserted FROM AutoGenPhase2 "
                       "ORDER BY rowid"))
        stored << QString("%1 %2 %3 %4 %5 %6 %7 [%8]")
                      .arg(r.toInt(0))
                      .arg(r.toInt(1))
                      .arg(r.toInt(2))
                      .arg(r.toInt(3))
                      .arg(r.toInt(4))
                      .arg(r.toInt(5))
                      .arg(r.toText(6), r.toText(7));
    QStringList expected;
    for (int i = 0; i < pending.size(); ++i)
        expected << QString("%1 0 0 %2 0 0 %3 []").arg(i + 1).arg(pending[i]).arg(markers[i]);
    QCOMPARE(stored, expected);
    tx.commit();

    // Rebuilt over its own rows after a change: the table holds what a rebuild from empty holds.
    if (allotments.isEmpty())
        return;
    const QStringList first = allotments.front().split('/');
    placeRow(t.db(), "M", first[1].toInt(), 6, 8, first[2].toInt(), first[0].toInt());
    const QStringList before = tableRows(t.db(), "AutoGenPhase2");
    const WorkList again = rebuildAutoGenPhase2(t.db());
    QCOMPARE(again.front().p2Insert, pending.front() - 1);
    const QStringList updated = tableRows(t.db(), "AutoGenPhase2");
    QVERIFY(updated != before);
    t.db().execute("DELETE FROM AutoGenPhase2");
    saveAutoGenPhase2(t.db(), again);
    QCOMPARE(updated, tableRows(t.db(), "AutoGenPhase2"));
}

// ---- the row placement ----

void tst_PhaseTwo::unplaceableRowDraws_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("classFull");   // else: the teacher has no free-period type
    QTest::addColumn<int>("draws");
    // A day-by-day pass of 3 tries per period of each day, then 10 x periods x days + 1 refusals in a row,
    // two draws each.
    QTest::newRow("one a day") << 6 << 8 << 8 << 6 << false << 6 * 24 + 2 * 481;
    QTest::newRow("one a day, class full") << 6 << 8 << 8 << 6 << true << 6 * 24 + 2 * 481;
    QTest::newRow("fewer than the days") << 6 << 8 << 8 << 5 << false << 2 * 481;
    QTest::newRow("one a day, short last day") << 6 << 8 << 5 << 10 << false << 5 * 24 + 15 + 2 * 481;
    QTest::newRow("two a day: the last day's periods every day")
        << 6 << 8 << 5 << 11 << false << 6 * 15 + 2 * 481;
    QTest::newRow("two a day, full days") << 5 << 6 << 6 << 10 << false << 5 * 18 + 2 * 301;
    QTest::newRow("nothing pending") << 6 << 8 << 8 << 0 << false << 0;
    QTest::newRow("over-placed") << 6 << 8 << 8 << -2 << false << 0;
    QTest::newRow("no working days") << 0 << 8 << 8 << 3 << false << 0;
}

void tst_PhaseTwo::unplaceableRowDraws() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, pending);
    QFETCH(bool, classFull);
    QFETCH(int, draws);
    testing::TestDatabase t;
    school(t.db(), 6, 8, 8, 4, 2, 2, 2);
    const Week week{days, perDay, lastDay, 1, {}, perDay / 2};
    QHash<int, int> types;
    if (classFull) {
        types.insert(1, 3);
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= week.periodsOnDay(d); ++p)
                placeRow(t.db(), "M", 1, d, p, 2, 2);
    }
    int count = 0;
    modVaviDizer::RandomSequence sequence;
    const Draw draw = [&](int m) {
        ++count;
        return sequence.draw(m);
    };
    QCOMPARE(placeOne(t.db(), week, types, rowOf(1, 1, 1, pending), draw), 0);
    QCOMPARE(count, draws);
    QCOMPARE(slotsOf(t.db(), "Manual = '2'"), QStringList());
}

void tst_PhaseTwo::acceptance_data() {
    // Two days of four periods, two in the morning. Teacher 1 teaches subject 1 in class 1; busy: the
    // periods of day 1 in which he teaches class 2; own: those of day 1 in which he has the row's subject
    // in class 1 already (placed by the first phase).
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("busy");
    QTest::addColumn<QList<int>>("own");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("type 1: two free left")
        << 1 << QList<int>{2, 3} << QList<int>() << 1 << QList<int>{1, 1} << QStringList{"1.1"};
    QTest::newRow("type 1: one free left")
        << 1 << QList<int>{2, 3, 4} << QList<int>() << 1 << QList<int>{1, 1} << QStringList();
    QTest::newRow("type 2: morning with one free")
        << 2 << QList<int>{2} << QList<int>() << 1 << QList<int>{1, 1} << QStringList();
    QTest::newRow("type 2: afternoon with two free")
        << 2 << QList<int>{2} << QList<int>() << 1 << QList<int>{1, 3} << QStringList{"1.3"};
    QTest::newRow("type 3: the last free")
        << 3 << QList<int>{2, 3, 4} << QList<int>() << 1 << QList<int>{1, 1} << QStringList{"1.1"};
    QTest::newRow("type 3: none free")
        << 3 << QList<int>{1, 2, 3, 4} << QList<int>() << 1 << QList<int>{1, 1} << QStringList();
    QTest::newRow("no other type") << 4 << QList<int>() << QList<int>() << 1 << QList<int>{1, 1}
                                   << QStringList();
    QTest::newRow("second the same day refused below one a day")
        << 3 << QList<int>() << QList<int>() << 1 << QList<int>{1, 1} << QStringList{"1.1"};
    QTest::newRow("one a day: second in the same session refused")
        << 3 << QList<int>() << QList<int>() << 3 << QList<int>{1, 1, 1, 2, 1, 3}
        << QStringList{"1.1", "2.1", "1.3"};
    QTest::newRow("two a day: a third with no session test")
        << 3 << QList<int>() << QList<int>() << 4 << QList<int>{1, 1, 1, 2, 1, 3, 1, 4}
        << QStringList{"1.1", "2.1", "1.3", "1.4"};
    // Every try of day 1's day-by-day pass draws period 4, free and in the other session than the
    // subject's period there: the day holds the subject already, so day 1 stays without, day 2 takes
    // period 4, and only the random pass puts the second period into day 1.
    QTest::newRow("day by day: never a second period on a day that holds one")
        << 3 << QList<int>() << QList<int>{1} << 2 << (QList<int>(3 * 4 + 1, 4) << 1 << 3)
        << QStringList{"2.4", "1.3"};
}

void tst_PhaseTwo::acceptance() {
    QFETCH(int, type);
    QFETCH(QList<int>, busy);
    QFETCH(QList<int>, own);
    QFETCH(int, pending);
    QFETCH(QList<int>, script);
    QFETCH(QStringList, cells);
    testing::TestDatabase t;
    school(t.db(), 6, 8, 8, 4, 2, 2, 2);
    const Week week{2, 4, 4, 1, {}, 2};
    for (int p : busy)
        placeRow(t.db(), "M", 2, 1, p, 1, 1);
    for (int p : own)
        placeRow(t.db(), "1", 1, 1, p, 1, 1);
    QCOMPARE(placeOne(t.db(), week, {{1, type}}, rowOf(1, 1, 1, pending), scripted(script)), cells.size());
    QCOMPARE(slotsOf(t.db(), "Manual = '2'"), cells);
}

void tst_PhaseTwo::overPlacedRowHidesNoPendingOne() {
    testing::TestDatabase t;
    school(t.db(), 5, 6, 6, 3, 1, 2, 2);
    t.addAllotment(1, 1, 1, 1, 3);
    t.addAllotment(2, 1, 1, 2, 2);
    for (int p = 1; p <= 5; ++p)
        placeRow(t.db(), "M", 1, 1, p, 2, 2);   // three more than allotted
    freeType(t.db(), 1, 3);
    freeType(t.db(), 2, 3);
    const PhaseTwoResult r = runPhaseTwo(t.db(), nullptr, freshDraws());
    QVERIFY(!r.nothingPending);
    QCOMPARE(r.maximum, 3);
    QCOMPARE(r.placed, 3);
    QCOMPARE(r.pending, 0);
    QCOMPARE(slotsOf(t.db(), "Manual = '2' AND TeacherCode = 1").size(), 3);
}

void tst_PhaseTwo::rowsOfAClassDivisionMostPendingFirst_data() {
    QTest::addColumn<bool>("fix");   // else Process
    QTest::newRow("Process") << false;
    QTest::newRow("Fix's redraw") << true;
}

// Class 1 has, in table order, teacher 1's subject 1 for one period and teacher 2's subject 2 for three,
// in a week of three days of two periods; every draw is period 1 but each fifth, period 2. The row of
// three goes first and takes period 1 of each day by the day-by-day pass; the row of one then draws day
// 1, period 2.
void tst_PhaseTwo::rowsOfAClassDivisionMostPendingFirst() {
    QFETCH(bool, fix);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 3, 2, 2, 1, 1, 2, 2);
    t.addAllotment(1, 1, 1, 1, 1);
    t.addAllotment(2, 1, 1, 2, 3);
    freeType(db, 1, 3);
    freeType(db, 2, 3);
    const Draw draw = scripted({1, 1, 1, 1, 2});
    const PhaseTwoResult r = fix ? fixBalancePeriods(db, nullptr, draw) : runPhaseTwo(db, nullptr, draw);
    QCOMPARE(slotsOf(db, "TeacherCode = 2"), QStringList({"1.1", "2.1", "3.1"}));
    QCOMPARE(slotsOf(db, "TeacherCode = 1"), QStringList{"1.2"});
    QCOMPARE(r.pending, 0);
    QCOMPARE(r.filled, 0);
}

// ---- Fix ----

void tst_PhaseTwo::fixRedrawsOnlyShortClassDivisions() {
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 4, 4, 2, 2, 3, 3);
    t.addAllotment(1, 1, 1, 1, 4);
    t.addAllotment(3, 1, 1, 3, 1);   // teacher 3 has no free-period type: only the fill places him
    t.addAllotment(2, 2, 1, 2, 3);
    placeRow(db, "M", 1, 1, 1, 1, 1);
    placeRow(db, "1", 2, 2, 1, 2, 2);
    freeType(db, 1, 3);
    freeType(db, 2, 3);
    const Draw draw = freshDraws();
    QCOMPARE(runPhaseTwo(db, nullptr, draw).pending, 1);
    const QStringList others = rowsOf(db, "Manual <> '2' OR ClassCode = 2");

    const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, draw);
    QCOMPARE(fix.removed, 3);
    QCOMPARE(fix.filled, 1);
    QCOMPARE(fix.pending, 0);
    QCOMPARE(rowsOf(db, "Manual <> '2' OR ClassCode = 2"), others);
    QCOMPARE(slotsOf(db, "Manual = '2' AND ClassCode = 1 AND TeacherCode = 1").size(), 3);
    // The fill's period: the first slot of the week class 1 has free besides it.
    const QStringList taken = slotsOf(db, "ClassCode = 1 AND TeacherCode <> 3");
    QString firstFree;
    for (int d = 1; d <= 5 && firstFree.isEmpty(); ++d)
        for (int p = 1; p <= 4 && firstFree.isEmpty(); ++p)
            if (!taken.contains(QString("%1.%2").arg(d).arg(p)))
                firstFree = QString("%1.%2").arg(d).arg(p);
    QCOMPARE(slotsOf(db, "TeacherCode = 3"), QStringList{firstFree});
    testing::TimeTableChecker checker(db);
    QCOMPARE(checker.problems(), QStringList());
    QCOMPARE(pendingPeriods(readWorkList(db, WorkListTable::PhaseTwo)), 0);
}

void tst_PhaseTwo::fillTakesFirstCommonSlots_data() {
    // Two days of three periods; teacher 1 (no free-period type) has the pending periods in class 1, and
    // where otherAllotted is above 0 that many periods of the same subject in class 2, of which the
    // teacherBusy ones stand. Where grouped, teacher 2 (no free-period type either) teaches subject 1 to
    // class 2 as many periods as teacher 1 to class 1, the two a combined subject group, and teaches
    // subject 2 to class 2 in the partnerBusy periods.
    QTest::addColumn<QStringList>("classBusy");     // class 1 with teacher 2
    QTest::addColumn<QStringList>("teacherBusy");   // teacher 1 in class 2
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("otherAllotted");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QStringList>("partnerBusy");   // class 2 with teacher 2
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("otherCells");   // the fill's in class 2
    QTest::addColumn<int>("left");
    const QStringList none;
    QTest::newRow("several on one day")
        << none << none << 3 << 0 << false << none << QStringList{"1.1", "1.2", "1.3"} << none << 0;
    QTest::newRow("past the class and the teacher")
        << QStringList{"1.1"} << QStringList{"1.2"} << 2 << 0 << false << none << QStringList{"1.3", "2.1"}
        << none << 0;
    QTest::newRow("fewer free than pending") << QStringList{"1.1", "1.2", "1.3", "2.1", "2.2"} << none << 2
                                             << 0 << false << none << QStringList{"2.3"} << none << 1;
    // The teacher is free only in the last period: class 2, two short, gets it before class 1, one short.
    QTest::newRow("the scarce slot to the class short by more")
        << none << QStringList{"1.1", "1.2", "1.3", "2.1", "2.2"} << 1 << 7 << false << none << none
        << QStringList{"2.3"} << 2;
    // Period 1.1 is free for class 1 and teacher 1 but not for the partner, 1.2 for neither.
    QTest::newRow("a combined group: both allotments in each slot, where both are free")
        << QStringList{"1.2"} << none << 4 << 0 << true << QStringList{"1.1"}
        << QStringList{"1.3", "2.1", "2.2", "2.3"} << QStringList{"1.3", "2.1", "2.2", "2.3"} << 0;
    QTest::newRow("a combined group: whole or pending for both")
        << none << none << 2 << 0 << true << QStringList{"1.1", "1.2", "1.3", "2.1", "2.2"}
        << QStringList{"2.3"} << QStringList{"2.3"} << 2;
}

void tst_PhaseTwo::fillTakesFirstCommonSlots() {
    QFETCH(QStringList, classBusy);
    QFETCH(QStringList, teacherBusy);
    QFETCH(int, pending);
    QFETCH(int, otherAllotted);
    QFETCH(bool, grouped);
    QFETCH(QStringList, partnerBusy);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, otherCells);
    QFETCH(int, left);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 2, 3, 3, 1, 2, 2, 2);
    if (grouped) {
        combinedPair(t, combined::Kind::Subject);
        db.execute("UPDATE WorkAllotmentEntry SET NoOfSectionPeriods = ?", {pending});
    } else {
        t.addAllotment(1, 1, 1, 1, pending);
    }
    if (otherAllotted > 0)
        t.addAllotment(1, 2, 1, 1, otherAllotted);
    for (const QString& s : classBusy)
        placeRow(db, "M", 1, s.section('.', 0, 0).toInt(), s.section('.', 1, 1).toInt(), 2, 2);
    for (const QString& s : teacherBusy)
        placeRow(db, "M", 2, s.section('.', 0, 0).toInt(), s.section('.', 1, 1).toInt(), 1, 1);
    for (const QString& s : partnerBusy)
        placeRow(db, "M", 2, s.section('.', 0, 0).toInt(), s.section('.', 1, 1).toInt(), 2, 2);
    const Draw draw = freshDraws();
    QCOMPARE(runPhaseTwo(db, nullptr, draw).placed, 0);
    const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, draw);
    QCOMPARE(fix.filled, cells.size() + otherCells.size());
    QCOMPARE(fix.pending, left);
    QCOMPARE(slotsOf(db, "Manual = '2' AND ClassCode = 1"), cells);
    QCOMPARE(slotsOf(db, "Manual = '2' AND ClassCode = 2"), otherCells);
}

void tst_PhaseTwo::failedFixLeavesEverything() {
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 4, 4, 2, 2, 3, 3);
    t.addAllotment(1, 1, 1, 1, 4);
    t.addAllotment(3, 1, 1, 3, 1);
    t.addAllotment(2, 2, 1, 2, 3);
    freeType(db, 1, 3);
    freeType(db, 2, 3);
    const Draw draw = freshDraws();
    QCOMPARE(runPhaseTwo(db, nullptr, draw).pending, 1);
    const QStringList before = rowsOf(db, "1");
    const QStringList list = tableRows(db, "AutoGenPhase2");
    // The disk gives way once the class-division's periods are deleted and the first is written again.
    db.execute("CREATE TEMP TRIGGER failing BEFORE INSERT ON VaviDizer WHEN NEW.Manual = '2' "
               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    QVERIFY_THROWS_EXCEPTION(data::DbError, fixBalancePeriods(db, nullptr, draw));
    QVERIFY(!db.inTransaction());
    QCOMPARE(rowsOf(db, "1"), before);
    QCOMPARE(tableRows(db, "AutoGenPhase2"), list);
}

// ---- combined groups and what Fix keeps ----

void tst_PhaseTwo::groupPendingInPhaseTwoPlacedWhole_data() {
    QTest::addColumn<combined::Kind>("kind");
    QTest::addColumn<QString>("blocked");   // "": nothing; else the teacher or class the partner cannot get
    QTest::addColumn<QList<int>>("allotted");   // the main allotment's periods and the partner's
    const QList<int> four{4, 4};
    QTest::newRow("combined subject") << combined::Kind::Subject << "" << four;
    QTest::newRow("combined class") << combined::Kind::Class << "" << four;
    QTest::newRow("combined teacher") << combined::Kind::Teacher << "" << four;
    QTest::newRow("combined subject, partner's teacher busy all week")
        << combined::Kind::Subject << "teacher" << four;
    QTest::newRow("combined class, partner's class full") << combined::Kind::Class << "class" << four;
    QTest::newRow("combined teacher, partner's teacher busy all week")
        << combined::Kind::Teacher << "teacher" << four;
    // The allotments lack different numbers of periods: the group is placed as often as the one that
    // lacks the fewest, and the other keeps the rest pending.
    QTest::newRow("combined subject, 2 and 3 pending: 2 placed")
        << combined::Kind::Subject << "" << QList<int>{2, 3};
    QTest::newRow("combined subject, 3 and 2 pending: 2 placed")
        << combined::Kind::Subject << "" << QList<int>{3, 2};
    QTest::newRow("combined class, 3 and 2 pending: 2 placed")
        << combined::Kind::Class << "" << QList<int>{3, 2};
}

// Phase II meets a combined group with all its periods pending (phase I never placed it): Process places
// it only whole, one slot for both allotments, and what cannot be placed whole stays pending for both,
// also through Fix and its fill.
void tst_PhaseTwo::groupPendingInPhaseTwoPlacedWhole() {
    QFETCH(combined::Kind, kind);
    QFETCH(QString, blocked);
    QFETCH(QList<int>, allotted);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 6, 6, 3, 3, 4, 3);
    const std::vector<combined::Allotment> group = combinedPair(t, kind);
    for (size_t i = 0; i < group.size(); ++i)
        db.execute(
            "UPDATE WorkAllotmentEntry SET NoOfSectionPeriods = ? WHERE TeacherCode = ? AND "
            "ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?",
            {allotted[int(i)], group[i].teacher, group[i].classCode, group[i].division, group[i].subject});
    const int whole = blocked.isEmpty() ? std::min(allotted[0], allotted[1]) : 0;
    const int allottedBoth = allotted[0] + allotted[1];
    // The partner's teacher teaches class 3 all week, or teacher 4 fills the partner's class-division.
    const combined::Allotment blocker =
        blocked == "teacher" ? combined::Allotment{2, 3, 1, 2} : combined::Allotment{4, 2, 1, 2};
    if (!blocked.isEmpty()) {
        t.addAllotment(blocker.teacher, blocker.classCode, blocker.division, blocker.subject, 30);
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 6; ++p)
                placeRow(db, "M", blocker.classCode, d, p, blocker.subject, blocker.teacher);
    }
    QCOMPARE(buildFreePeriodDetails(db, 30, 5), QString());
    testing::TimeTableChecker checker(db);
    checker.snapshot();

    const PhaseTwoResult run = runPhaseTwo(db, nullptr, freshDraws());
    const QStringList main = slotsOfAllotment(db, group[0]);
    QCOMPARE(slotsOfAllotment(db, group[1]), main);
    QCOMPARE(main.size(), whole);
    QCOMPARE(run.pending, allottedBoth - 2 * whole);

    const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, freshDraws());
    QCOMPARE(slotsOfAllotment(db, group[1]), slotsOfAllotment(db, group[0]));
    if (!blocked.isEmpty()) {
        QCOMPARE(slotsOfAllotment(db, group[0]), QStringList());
        QCOMPARE(fix.pending, allottedBoth);
    }
    if (allotted[0] != allotted[1])   // what the one lacking more still lacks cannot be placed whole
        QCOMPARE(fix.pending, allottedBoth - 2 * whole);
    QCOMPARE(checker.problems(), QStringList());
}

void tst_PhaseTwo::fixPlacesARemovedGroupWhole_data() {
    QTest::addColumn<combined::Kind>("kind");
    QTest::newRow("combined subject") << combined::Kind::Subject;
    QTest::newRow("combined class") << combined::Kind::Class;
    QTest::newRow("combined teacher") << combined::Kind::Teacher;
}

// As a new user found it: a week of 5 days of 6 periods, a combined group and two ordinary allotments;
// phase I, then phase II; one period of the group removed by hand with its whole group; then Fix. The
// group comes back whole, into one slot for both allotments: its teacher never teaches the same lesson
// at two times, and no class-division has its combined period alone.
void tst_PhaseTwo::fixPlacesARemovedGroupWhole() {
    QFETCH(combined::Kind, kind);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 6, 6, 3, 2, 3, 3);
    const std::vector<combined::Allotment> group = combinedPair(t, kind);
    t.addAllotment(3, 1, 1, 2, 5);
    t.addAllotment(3, 2, 1, 2, 5);
    modVaviDizer::LoadSchoolTimings();
    QCOMPARE(prepareFirstPhase(db).failures, QStringList());
    const Draw draw = freshDraws();
    QCOMPARE(runPhaseOne(db, nullptr, draw).pending, 0);
    QCOMPARE(runPhaseTwo(db, nullptr, draw).pending, 0);
    const QStringList placed = slotsOfAllotment(db, group[0]);
    QCOMPARE(placed.size(), 4);
    QCOMPARE(slotsOfAllotment(db, group[1]), placed);

    // The manual removal of one of the group's periods takes both allotments' rows.
    const QStringList slot = placed.front().split('.');
    const auto members = placement::groupOf(db, group[0].classCode, group[0].division, group[0].subject);
    QCOMPARE(placement::removeGroup(db, members, slot[0].toInt(), slot[1].toInt()), 2);

    const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, draw);
    QVERIFY(!fix.nothingPending);
    const QStringList main = slotsOfAllotment(db, group[0]);
    QCOMPARE(slotsOfAllotment(db, group[1]), main);
    QCOMPARE(main.size(), 4);
    QCOMPARE(fix.pending, 0);
    testing::TimeTableChecker checker(db);
    QCOMPARE(checker.problems(), QStringList());
}

// Two class-divisions short of their teacher's subject: 1/1 (two periods stand in day 1, one is
// pending) and 2/1 (its one period pending). The teacher is free nowhere else: class 3 has him in
// every other period. Drawn afresh, 1/1 would get one period a day, one in all, and 2/1 would take the
// slot 1/1 gave up: the press keeps 1/1's week as it was instead, and 2/1 stays without.
void tst_PhaseTwo::fixKeepsAClassDivisionItWouldLeaveShorter() {
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 3, 3, 1, 3, 1, 2);
    t.addAllotment(1, 1, 1, 1, 3);
    t.addAllotment(1, 2, 1, 1, 1);
    t.addAllotment(1, 3, 1, 2, 13);
    placeRow(db, "M", 3, 1, 3, 2, 1);
    for (int d = 2; d <= 5; ++d)
        for (int p = 1; p <= 3; ++p)
            placeRow(db, "M", 3, d, p, 2, 1);
    placeRow(db, "2", 1, 1, 1, 1, 1);
    placeRow(db, "2", 1, 1, 2, 1, 1);
    freeType(db, 1, 3);
    const QStringList before = rowsOf(db, "1");
    const QMap<QString, int> counts = placedByClassDivision(db);

    const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, freshDraws());
    QCOMPARE(lowered(counts, placedByClassDivision(db)), QStringList());
    QCOMPARE(rowsOf(db, "1"), before);
    QCOMPARE(fix.placed, 0);
    QCOMPARE(fix.removed, 0);
    QCOMPARE(fix.pending, 2);
    QCOMPARE(pendingPeriods(readWorkList(db, WorkListTable::PhaseTwo)), 2);
}

// Fix pressed ten times in a row on a crowded school of eight class-divisions with combined groups of
// every kind: no press leaves any class-division with fewer placed periods than the press before, and
// the week stays sound.
void tst_PhaseTwo::tenFixPressesNeverLowerAClassDivision() {
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(6, 8, 8, 4)
        .subjects(12)
        .teachers(14)
        .classes(8, 1)
        .allotRandomly(1.0, 7)
        .build();
    // A combined subject group of two rows of equal periods, a combined class group and a combined
    // teacher group on the first rows that take them.
    const data::Rows rows = db.select("SELECT TeacherCode, ClassCode, SubjectCode, NoOfSectionPeriods "
                                      "FROM WorkAllotmentEntry ORDER BY rowid");
    const auto allotment = [&](size_t i) {
        return combined::Allotment{rows[i].toInt(0), rows[i].toInt(1), 1, rows[i].toInt(2)};
    };
    int groups = 0;
    for (size_t j = 1; j < rows.size() && groups == 0; ++j)
        if (rows[j].toInt(3) == rows[0].toInt(3) && rows[j].toInt(1) != rows[0].toInt(1) &&
            rows[j].toInt(0) != rows[0].toInt(0))
            groups +=
                combined::saveSubjectGroup(db, {false, 0, rows[0].toInt(1), 1, {allotment(0), allotment(j)}})
                    .saved;
    for (size_t i = 1; i < rows.size() && groups == 1; ++i) {
        combined::MainGroupSave save{combined::Kind::Class,
                                     false,
                                     0,
                                     allotment(i),
                                     rows[i].toInt(3),
                                     {{0, 0, rows[i].toInt(1) % 8 + 1, 1}}};
        groups += combined::saveMainGroup(db, save).saved;
    }
    for (size_t i = 2; i < rows.size() && groups == 2; ++i)
        for (int teacher = 1; teacher <= 14 && groups == 2; ++teacher) {
            combined::MainGroupSave save{combined::Kind::Teacher, false, 0, allotment(i), rows[i].toInt(3),
                                         {{teacher, 12, 0, 0}}};
            groups += combined::saveMainGroup(db, save).saved;
        }
    QCOMPARE(groups, 3);
    QCOMPARE(buildFreePeriodDetails(db, 48, 6), QString());
    testing::TimeTableChecker checker(db);
    const Draw draw = freshDraws();
    runPhaseTwo(db, nullptr, draw);
    QStringList totals;
    for (int press = 1; press <= 10; ++press) {
        const QMap<QString, int> before = placedByClassDivision(db);
        const PhaseTwoResult fix = fixBalancePeriods(db, nullptr, draw);
        const QMap<QString, int> after = placedByClassDivision(db);
        QVERIFY2(lowered(before, after).isEmpty(),
                 qPrintable(QString("press %1: %2").arg(press).arg(lowered(before, after).join("; "))));
        totals << QString::number(db.scalar("SELECT COUNT(*) FROM VaviDizer").toInt()) + "/" +
                      QString::number(fix.pending);
    }
    qInfo("placed/pending after each press: %s", qPrintable(totals.join(' ')));
    QCOMPARE(checker.problems(), QStringList());
}

// ---- the preparation of the first phase ----

void tst_PhaseTwo::preparation_data() {
    // none; saved (teacher 2 set); missing (saved, then the teacher table dropped); yes (saved with the
    // uniform period, teacher 3 class teacher of class 3 in period 1)
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("lastDay");         // periods of the last of the five days of six
    QTest::addColumn<int>("classwiseRows");   // rows of ClasswiseNoOfWorkingDays before, at 5 days each
    QTest::addColumn<bool>("oneAboveTheWeek");
    QTest::addColumn<QStringList>("classwiseAfter");
    QTest::addColumn<QStringList>("groups");   // AutoGenPhase1's "group:teacher"
    QTest::addColumn<QString>("types");        // the teachers' free types (teacher 1 has 20 periods)
    const QStringList combinedGroup{"4:1", "4:2"};
    QTest::newRow("no settings, classes missing")
        << "none" << 6 << 1 << false << QStringList{"1/5", "2/5", "3/5"} << combinedGroup << "2,3,3";
    QTest::newRow("settings saved, more days than the week kept")
        << "saved" << 6 << 3 << true << QStringList{"1/5", "2/5", "3/7"} << QStringList{"2:1", "2:2"}
        << "2,3,3";
    QTest::newRow("a settings table missing")
        << "missing" << 6 << 3 << false << QStringList{"1/5", "2/5", "3/5"} << combinedGroup << "2,3,3";
    // 27 periods a week: teacher 1's 7 free periods over 5 days are fewer than 2 a day.
    QTest::newRow("a short last day counts its own periods")
        << "none" << 3 << 3 << false << QStringList{"1/5", "2/5", "3/5"} << combinedGroup << "1,3,3";
    QTest::newRow("the uniform period saved: the class teacher's group as phase I builds it")
        << "yes" << 6 << 3 << false << QStringList{"1/5", "2/5", "3/5"} << QStringList{"1:3", "4:1", "4:2"}
        << "2,3,3";
}

void tst_PhaseTwo::preparation() {
    QFETCH(QString, settings);
    QFETCH(int, lastDay);
    QFETCH(int, classwiseRows);
    QFETCH(bool, oneAboveTheWeek);
    QFETCH(QStringList, classwiseAfter);
    QFETCH(QStringList, groups);
    QFETCH(QString, types);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 6, lastDay, 3, 3, 3, 3);
    db.execute("UPDATE TeacherMaster SET NoOfPeriods = 20 WHERE TeacherCode = 1");
    if (settings == "yes")
        db.execute(
            "UPDATE TeacherMaster SET ClassCode = 3, DivisionCode = 1, SubjectCode = 2, PeriodCode = 1 "
            "WHERE TeacherCode = 3");
    t.addAllotment(1, 1, 1, 1, 4);
    t.addAllotment(2, 2, 1, 1, 4);
    t.addAllotment(3, 3, 1, 2, 5);
    // Teachers 1 and 2 teach subject 1 to classes 1 and 2 together.
    db.execute("UPDATE WorkAllotmentEntry SET CP = 'CP', CPGroupNo = 1 WHERE SubjectCode = 1");
    placeRow(db, "M", 3, 1, 1, 2, 3);
    data::ensureClasswiseWorkingDaysTable(db);
    for (int c = 1; c <= classwiseRows; ++c)
        db.execute("INSERT INTO ClasswiseNoOfWorkingDays (ClassCode, NoOfWorkingDays) VALUES (?, ?)",
                   {c, oneAboveTheWeek && c == classwiseRows ? 7 : 5});
    const QStringList periods = periodNames(db);
    if (settings != "none") {
        PhaseOneSettings s;
        s.uniformPeriod = settings == "yes" ? "YES" : "NO";
        FreeRow teacher;
        teacher.name = "Teacher 0002";
        teacher.code = 2;
        teacher.noOfPeriods = "30";
        teacher.free.assign(6, false);
        teacher.free[5] = true;
        if (settings != "yes")
            s.teachers.push_back(teacher);
        saveSettings(db, s, periods, shell::storedWeek(db));
        if (settings == "missing")
            db.execute("DROP TABLE AGP1TeacherDetails");
    } else {
        db.execute("INSERT INTO AGP1SubjectTeacherDetails (SubjectName, TeacherName, NoOfPeriods) "
                   "VALUES ('Subject 1', 'Teacher 0001', 4)");
    }
    const QStringList placed = rowsOf(db, "1");
    modVaviDizer::RandomSequence before = modVaviDizer::gRandom;

    const Preparation p = prepareFirstPhase(db);
    QCOMPARE(p.failures, QStringList());
    QVERIFY(p.workListBuilt);
    QCOMPARE(tableRows(db, "AGP1Master"), QStringList{settings == "yes" ? "YES" : "NO"});
    QVERIFY(db.tableExists("AGP1TeacherDetails"));
    QVERIFY(db.tableExists("AGP1SubjectDetails"));
    if (settings == "none") {
        QCOMPARE(tableRows(db, "AGP1SubjectTeacherDetails"), QStringList());
        QCOMPARE(tableRows(db, "AGP1TeacherDetails"), QStringList());
    }
    // The combined group's rows (group 4), teacher 2's own as a set teacher when he is set, the class
    // teacher's with the uniform period: the very list that phase I's own Process builds.
    QStringList listed;
    for (const data::Row& r : db.select("SELECT GroupNo, TeacherCode FROM AutoGenPhase1 ORDER BY rowid"))
        listed << QString("%1:%2").arg(r.toInt(0)).arg(r.toInt(1));
    QCOMPARE(listed, groups);
    QCOMPARE(readWorkList(db), withPlacedTakenOff(phaseOneEntries(db, settings == "yes"), db));
    QStringList marks;
    for (const data::Row& r : db.select("SELECT TeacherCode, FreeType, TeacherSetting FROM FreePeriodDetails "
                                        "WHERE TeacherCode > 0 ORDER BY TeacherCode"))
        marks << QString("%1:%2:%3").arg(r.toInt(0)).arg(r.toInt(1)).arg(r.toText(2));
    const QString two = settings == "saved" ? "Y" : "";
    const QStringList type = types.split(',');
    QCOMPARE(marks, QStringList({"1:" + type[0] + ":", "2:" + type[1] + ":" + two, "3:" + type[2] + ":"}));
    QCOMPARE(tableRows(db, "ClasswiseNoOfWorkingDays"), classwiseAfter);
    QCOMPARE(rowsOf(db, "1"), placed);
    QCOMPARE(modVaviDizer::gRandom.next(), before.next());
}

// ---- whole runs ----

void tst_PhaseTwo::checkedOnSyntheticSchools_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("classes");
    QTest::addColumn<int>("teachers");
    QTest::addColumn<double>("share");
    QTest::addColumn<uint>("seed");
    QTest::newRow("6x8, nearly full, seed 1") << 6 << 8 << 8 << 10 << 18 << 0.95 << 1u;
    QTest::newRow("6x8, full, seed 2") << 6 << 8 << 8 << 10 << 20 << 1.0 << 2u;
    QTest::newRow("5x7 with a short last day, seed 3") << 5 << 7 << 4 << 8 << 14 << 0.9 << 3u;
}

void tst_PhaseTwo::checkedOnSyntheticSchools() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, classes);
    QFETCH(int, teachers);
    QFETCH(double, share);
    QFETCH(uint, seed);
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(days, perDay, lastDay, perDay / 2)
        .subjects(12)
        .teachers(teachers)
        .classes(classes, 1)
        .allotRandomly(share, seed)
        .build();
    // A combined subject group of the first two rows of equal periods in different class-divisions, and a
    // period placed by hand.
    const data::Rows rows = db.select("SELECT TeacherCode, ClassCode, SubjectCode, NoOfSectionPeriods "
                                      "FROM WorkAllotmentEntry ORDER BY rowid");
    for (size_t j = 1; j < rows.size(); ++j)
        if (rows[j].toInt(3) == rows[0].toInt(3) && rows[j].toInt(1) != rows[0].toInt(1) &&
            rows[j].toInt(0) != rows[0].toInt(0)) {
            const combined::Allotment a{rows[0].toInt(0), rows[0].toInt(1), 1, rows[0].toInt(2)};
            const combined::Allotment b{rows[j].toInt(0), rows[j].toInt(1), 1, rows[j].toInt(2)};
            QVERIFY(combined::saveSubjectGroup(db, {false, 0, a.classCode, 1, {a, b}}).saved);
            break;
        }
    placeRow(db, "M", rows[1].toInt(1), 1, 2, rows[1].toInt(2), rows[1].toInt(0));
    modVaviDizer::LoadSchoolTimings();
    QCOMPARE(prepareFirstPhase(db).failures, QStringList());
    const RunResult first = runPhaseOne(db, nullptr, drawsFrom(modVaviDizer::gRandom));
    testing::TimeTableChecker checker(db);
    checker.snapshot();
    const int allotted = db.scalar("SELECT SUM(NoOfSectionPeriods) FROM WorkAllotmentEntry").toInt();
    const int pending = phaseTwoAndFix(db, freshDraws());
    QCOMPARE(checker.problems(), QStringList());
    QCOMPARE(pendingPeriods(loadPendingAllotments(db)), pending);
    QCOMPARE(pendingPeriods(readWorkList(db, WorkListTable::PhaseTwo)), pending);
    qInfo("phase I placed %d; %d of %d periods pending at the end", first.placed, pending, allotted);
}

void tst_PhaseTwo::sameDatabaseSameTimeTable() {
    QStringList runs[2];
    for (QStringList& rows : runs) {
        testing::TestDatabase t;
        testing::SchoolBuilder(t.db())
            .week(6, 8, 8, 4)
            .subjects(12)
            .teachers(16)
            .classes(8, 1)
            .allotRandomly(0.95, 5)
            .build();
        QCOMPARE(buildFreePeriodDetails(t.db(), 48, 6), QString());
        phaseTwoAndFix(t.db(), freshDraws());
        rows = rowsOf(t.db(), "1");
    }
    QVERIFY(!runs[0].isEmpty());
    QCOMPARE(runs[0], runs[1]);
}

void tst_PhaseTwo::overAllottedTeacherEndsBounded_data() {
    QTest::addColumn<bool>("classesFull");   // every slot of both classes taken by hand already
    QTest::newRow("teacher over the week") << false;
    QTest::newRow("nothing fits at all") << true;
}

// A teacher allotted more periods than the week has (30 in each of two classes of a 6 x 8 week): Process
// and every Fix end after no more draws than the row placement's bounds allow, what stands is sound,
// and what is not placed is reported pending.
void tst_PhaseTwo::overAllottedTeacherEndsBounded() {
    QFETCH(bool, classesFull);
    constexpr int days = 6, perDay = 8, perRow = 30;
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, days, perDay, perDay, 4, 2, 3, 2);
    t.addAllotment(1, 1, 1, 1, perRow);
    t.addAllotment(1, 2, 1, 2, perRow);
    db.execute("UPDATE TeacherMaster SET NoOfPeriods = ? WHERE TeacherCode = 1", {2 * perRow});
    if (classesFull) {
        // Class c is taught by teacher c + 1 all week, by hand.
        for (int c = 1; c <= 2; ++c) {
            t.addAllotment(c + 1, c, 1, 2, days * perDay);
            for (int d = 1; d <= days; ++d)
                for (int p = 1; p <= perDay; ++p)
                    placeRow(db, "M", c, d, p, 2, c + 1);
        }
    }
    QCOMPARE(buildFreePeriodDetails(db, days * perDay, days), QString());
    testing::TimeTableChecker checker(db);
    checker.snapshot();

    // Each row: its day-by-day tries, then at most (n + 1) x (10 x periods x days + 1) attempts of two
    // draws; the fill draws nothing.
    const int rowBound = days * 3 * perDay + 2 * (perRow + 1) * (10 * perDay * days + 1);
    auto sequence = std::make_shared<modVaviDizer::RandomSequence>();
    int draws = 0;
    const Draw draw = [&](int m) {
        ++draws;
        return sequence->draw(m);
    };
    PhaseTwoResult result = runPhaseTwo(db, nullptr, draw);
    QVERIFY(draws <= 2 * rowBound);
    if (classesFull)   // no slot anywhere: every try of both rows is made and refused
        QCOMPARE(draws, 2 * (days * 3 * perDay + 2 * (10 * perDay * days + 1)));
    for (int before = INT_MAX, presses = 0; result.pending > 0 && result.pending < before; ++presses) {
        QVERIFY(presses < 2 * perRow);
        before = result.pending;
        draws = 0;
        result = fixBalancePeriods(db, nullptr, draw);
        QVERIFY(draws <= 2 * rowBound);
    }

    QCOMPARE(checker.problems(), QStringList());
    const int placed =
        db.scalar("SELECT COUNT(*) FROM VaviDizer WHERE TeacherCode = 1 AND Manual = '2'").toInt();
    QVERIFY(placed <= (classesFull ? 0 : days * perDay));
    QCOMPARE(result.pending, 2 * perRow - placed);
    QCOMPARE(pendingPeriods(readWorkList(db, WorkListTable::PhaseTwo)), result.pending);
}

void tst_PhaseTwo::achievedShareOfAnAllotmentPastTheLargestWholeNumber_data() {
    QTest::addColumn<bool>("fix");
    QTest::addColumn<int>("lastLargeRow");
    // Four rows of 999999999 periods and one more large row, beside 6 periods that fit: 2^32 periods
    // and 6 more in all, or 6 fewer.
    QTest::newRow("Process, 2^32 and 6 periods in all") << false << 294967300;
    QTest::newRow("Fix, 2^32 less 6 periods in all") << true << 294967288;
}

// Rows stored before the allotment refused such loads: the share of the allotment that the week holds,
// as the run shows it while it places, is taken of the whole allotment (a small fraction of a percent,
// shown "0"), as Total Achieved shows it afterwards.
void tst_PhaseTwo::achievedShareOfAnAllotmentPastTheLargestWholeNumber() {
    QFETCH(bool, fix);
    QFETCH(int, lastLargeRow);
    testing::TestDatabase t;
    data::Database& db = t.db();
    school(db, 5, 8, 8, 4, 6, 6, 1);
    t.addAllotment(1, 1, 1, 1, 6);
    for (int c = 2; c <= 6; ++c)
        t.addAllotment(c, c, 1, 1, c < 6 ? 999999999 : lastLargeRow);
    QCOMPARE(db.scalar("SELECT SUM(NoOfSectionPeriods) FROM WorkAllotmentEntry").toLongLong(),
             (qint64(1) << 32) + (fix ? -6 : 6));
    QCOMPARE(buildFreePeriodDetails(db, 40, 5), QString());

    struct LastShare : RunProgress {
        QString shown;
        void started(int) override {}
        void advanced(int, int, const QString&) override {}
        void achieved(const QString& percent) override { shown = percent; }
    } progress;
    const Draw draw = freshDraws();
    PhaseTwoResult result = runPhaseTwo(db, fix ? nullptr : &progress, draw);
    if (fix)
        result = fixBalancePeriods(db, &progress, draw);
    QCOMPARE(slotsOf(db, "ClassCode = 1").size(), 6);
    QVERIFY(result.pending > 0);
    QCOMPARE(progress.shown, QString("0"));
    QCOMPARE(achievedPercentage(db), std::optional<QString>("0"));
}

VD_TEST_MAIN(tst_PhaseTwo)
#include "tst_phasetwo.moc"
