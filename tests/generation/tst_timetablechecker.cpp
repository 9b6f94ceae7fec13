// The time-table checker that the generation tests trust: on a small school placed by hand it finds
// nothing, and each fault written into it afterwards is found, once, in words that name it.

#include "data/Database.h"
#include "generation/rules/PhaseOneSettings.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"

#include <QtTest>

using modVaviDizer::gcnnVaviDizer;

namespace {

// Adds one allotment of the given periods; a non-empty groups text is then spliced into a SET
// clause for the row it just added, so a call such as allot(1, 1, 1, 1, 2, "CP = 'CP', CPGroupNo =
// 1") makes that allotment a member of CP group 1.
void allot(int teacher, int classCode, int division, int subject, int periods, const QString& groups = {}) {
    testing::rows::insertAllotment(gcnnVaviDizer, {teacher, classCode, division, subject, periods});
    // With an empty groups text no UPDATE runs and the allotment stays ungrouped; the UPDATE
    // matches on teacher, class, division and subject, so it would also mark any other allotment
    // with those four codes.
    if (!groups.isEmpty())
        gcnnVaviDizer.execute(
            "UPDATE WorkAllotmentEntry SET " + groups +
                " WHERE TeacherCode = ? AND ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?",
            {teacher, classCode, division, subject});
}

// Runs the insert at once with Manual 'M', so every row soundSchool places stands as placed by
// hand before the run; the arguments come teacher first but are bound in the column order class,
// division, day, period, subject, teacher.
void place(int teacher, int classCode, int division, int subject, int day, int period) {
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, 'M', '', '', '')",
                          {classCode, division, day, period, subject, teacher});
}

// Returns the insert as text rather than running it, so faults_data can store it in a row and
// faults runs it after the snapshot; it writes Manual '1', which some rows rewrite to 'M' or '2',
// and placing(5, 1, 2, 3, 1, 2) yields VALUES (1, 2, 1, 2, 5, 3 …) in column order, i.e. class 1,
// division 2, day 1, period 2, subject 3, teacher 5.
QString placing(int teacher, int classCode, int division, int subject, int day, int period) {
    return QString("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                   "TeacherCode, "
                   "Manual, Spare, CC, CT) VALUES (%1, %2, %3, %4, %5, %6, '1', '', '', '')")
        .arg(classCode)
        .arg(division)
        .arg(day)
        .arg(period)
        .arg(subject)
        .arg(teacher);
}

// One flag per period of the four-period day, with only the fourth set, so the named teacher or
// subject is kept free in period 4 and in no other.
generation::FreeRow freeInPeriodFour(const QString& name, int code) {
    generation::FreeRow r;
    r.name = name;
    r.code = code;
    r.noOfPeriods = "30";
    r.free = {false, false, false, true};
    return r;
}

// Five days of four periods, three on the last day, two in the morning; classes 1 and 2 with divisions 1
// and 2. Every teacher has the free-period type that asks nothing of a day (3).
//   a  T1 1/1 S1  CP group 1               b  T2 2/1 S2  CP group 1, main of CT group 1
//   b' T5 2/1 S3  system row of CT group 1 (not counted in 2/1, so it may share b's slot)
//   c  T3 1/2 S1  main of CC group 1       c' T3 2/2 S1  system row of CC group 1
//   d  T4 1/1 S4 (2)   e  T4 2/2 S2 (3)   f  T5 1/2 S3 (4)
// Teacher 4 and subject 3 are kept free in period 4; d's period there was placed by hand before.
void soundSchool() {
    data::Database& db = gcnnVaviDizer;
    data::Transaction tx(db);
    testing::SchoolBuilder(db).week(5, 4, 3, 2).subjects(4).teachers(5).classes(2, 2).build();
    // Type 3 asks nothing of a day, so no free-period rule can fire on the sound school; the rows
    // that test those rules first change teacher 2's type.
    for (int teacher = 1; teacher <= 5; ++teacher)
        db.execute("INSERT INTO FreePeriodDetails (TeacherCode, FreeType) VALUES (?, 3)", {teacher});
    allot(1, 1, 1, 1, 2, "CP = 'CP', CPGroupNo = 1");
    // Allotment b sits in CP group 1 with a and leads CT group 1 with b', which joins a, b and b'
    // into one combined group; so when b' moves, the split is reported under a's name, teacher 1
    // subject 1 in 1/1.
    allot(2, 2, 1, 2, 2, "CP = 'CP', CPGroupNo = 1, CT = 'CT', CTGroupNo = 1");
    allot(5, 2, 1, 3, 2, "CT = 'CT', CTGroupNo = 1, CTSystem = 'Y', CCSystem = ''");
    allot(3, 1, 2, 1, 2, "CC = 'CC', CCGroupNo = 1");
    allot(3, 2, 2, 1, 2, "CC = 'CC', CCGroupNo = 1, CCSystem = 'Y', CTSystem = ''");
    allot(4, 1, 1, 4, 2);
    allot(4, 2, 2, 2, 3);
    allot(5, 1, 2, 3, 4);
    // a, b and b' each get their two allotted periods, both in the same slots (day 1 period 1, day
    // 2 period 2); b and b' share class-division 2/1 there, which is allowed only because b' is a
    // system row.
    for (const auto& [day, period] : {std::pair{1, 1}, std::pair{2, 2}}) {
        place(1, 1, 1, 1, day, period);
        place(2, 2, 1, 2, day, period);
        place(5, 2, 1, 3, day, period);
    }
    // c and c' share teacher 3 in day 1 period 2 and day 3 period 1, allowed because c' is the
    // system row of c's CC group.
    for (const auto& [day, period] : {std::pair{1, 2}, std::pair{3, 1}}) {
        place(3, 1, 2, 1, day, period);
        place(3, 2, 2, 1, day, period);
    }
    // The second of d's periods lands in period 4, where teacher 4 is kept free; the snapshot
    // excuses it, and withoutSnapshotEveryRowIsBoundBySettings shows it is found when no snapshot
    // is taken.
    place(4, 1, 1, 4, 1, 3);
    place(4, 1, 1, 4, 3, 4);
    // e has 3 periods allotted but only 2 placed, on days 2 and 4; placing fewer than allotted is
    // no fault.
    place(4, 2, 2, 2, 2, 3);
    place(4, 2, 2, 2, 4, 2);
    // f gets 2 of its 4 periods; day 5 period 3 is the last period of the short last day, which
    // the later rows use to step beyond it.
    place(5, 1, 2, 3, 4, 1);
    place(5, 1, 2, 3, 5, 3);
    // Uniform period is off here; only the uniform rows switch it on in AGP1Master.
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = "NO";
    settings.teachers = {freeInPeriodFour("Teacher 0004", 4)};
    settings.subjects = {freeInPeriodFour("Subject 3", 3)};
    generation::saveSettings(db, settings, generation::periodNames(db), {5, 4, 3});
    tx.commit();
}

}   // namespace

class tst_TimeTableChecker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void faults_data();
    void faults();
    void withoutSnapshotEveryRowIsBoundBySettings();
    void periodNamesAreQuoted();
};

// Each row gives SQL that faults runs after the snapshot and, in the checker's order, one piece of
// text that each reported problem must contain; an empty second list means nothing may be
// reported.
void tst_TimeTableChecker::faults_data() {
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QStringList>("found");   // one part of each problem's text, in the checker's order
    QTest::newRow("sound") << QStringList() << QStringList();
    // Deleting every placement and writing the same rows back must report nothing, so the removal
    // and re-insertion of unchanged rows is not by itself a change.
    QTest::newRow("rows written again as they were")
        << QStringList({"CREATE TEMP TABLE Kept AS SELECT * FROM VaviDizer", "DELETE FROM VaviDizer",
                        "INSERT INTO VaviDizer SELECT * FROM Kept", "DROP TABLE Kept"})
        << QStringList();
    // f placed on day 1 period 2, where c already holds 1/2; teacher 5 is free there, so only the
    // class-division is booked twice.
    QTest::newRow("class-division twice")
        << QStringList({placing(5, 1, 2, 3, 1, 2)})
        << QStringList({"Class-division 1/2 is booked twice on day 1, period 2"});
    // e placed on day 1 period 3, where d already holds teacher 4; the class-divisions differ, so
    // only the teacher is booked twice.
    QTest::newRow("teacher twice") << QStringList({placing(4, 2, 2, 2, 1, 3)})
                                   << QStringList({"Teacher 4 is booked twice on day 1, period 3"});
    // e placed in 2/2 beside c' on day 1 period 2: a system row may share a slot only with its own
    // group's main row, not with an outside row.
    QTest::newRow("a row beside a combined group")
        << QStringList({placing(4, 2, 2, 2, 1, 2)})
        << QStringList({"Class-division 2/2 is booked twice on day 1"});
    // f placed a second time in its own slot gives two problems, class-division and teacher; with
    // 3 of 4 periods placed nothing exceeds the allotment.
    QTest::newRow("one allotment twice in a slot")
        << QStringList({placing(5, 1, 2, 3, 4, 1)})
        << QStringList({"Class-division 1/2 is booked twice on day 4, period 1",
                        "Teacher 5 is booked twice on day 4"});
    // b' placed a second time in its group's slot is three faults: class-division twice, teacher
    // twice, and 3 placed against 2 allotted.
    QTest::newRow("a group member twice in its group's slot")
        << QStringList({placing(5, 2, 1, 3, 1, 1)})
        << QStringList(
               {"Class-division 2/1 is booked twice on day 1, period 1: teacher 5 subject 3",
                "Teacher 5 is booked twice on day 1, period 1: teacher 5 subject 3 in 2/1 and teacher 5 "
                "subject 3 in 2/1",
                "Teacher 5 in class-division 2/1, subject 3: 3 periods placed, 2 allotted"});
    // Inside one group only a system row may share its main row's class-division or teacher.
    QTest::newRow("two counted rows of a class-division in one group")
        << QStringList({"INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods, CP, CPGroupNo) VALUES (4, 1, 1, 2, 1, 'CP', 1)",
                        placing(4, 1, 1, 2, 2, 2)})
        << QStringList({"Class-division 1/1 is booked twice on day 2, period 2: teacher 1 subject 1 in 1/1 "
                        "and teacher 4 subject 2 in 1/1",
                        "The combined group of teacher 1 subject 1 in 1/1 is split on day 1, period 1: "
                        "without teacher 4 subject 2 in 1/1"});
    // A new CC member for teacher 3 in 2/1, placed on day 3 period 1 with c, books teacher 3 twice
    // there and leaves the group split in day 1 period 2, where the new member is absent.
    QTest::newRow("two counted rows of a teacher in one group")
        << QStringList({"INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods, CC, CCGroupNo) VALUES (3, 2, 1, 4, 1, 'CC', 1)",
                        placing(3, 2, 1, 4, 3, 1)})
        << QStringList({"Teacher 3 is booked twice on day 3, period 1: teacher 3 subject 1 in 1/2 and "
                        "teacher 3 subject 4 in 2/1",
                        "The combined group of teacher 3 subject 1 in 1/2 is split on day 1, period 2: "
                        "without teacher 3 subject 4 in 2/1"});
    // A combined group's allotments stand in the same slots, every kind and system rows too.
    QTest::newRow("a combined subject's member taken out")
        << QStringList({"DELETE FROM VaviDizer WHERE TeacherCode = 2 AND DayCode = 1"})
        << QStringList(
               {"The combined group of teacher 1 subject 1 in 1/1 is split on day 1, period 1: "
                "without teacher 2 subject 2 in 2/1",
                "A row placed before the run is gone: class-division 2/1, day 1, period 1, subject 2, "
                "teacher 2"});
    // Moving b' from day 2 period 2 to day 3 period 3 splits the group in both slots and changes a
    // row placed before the run: three problems.
    QTest::newRow("a combined teacher's system row moved")
        << QStringList({"UPDATE VaviDizer SET DayCode = 3, PeriodCode = 3 WHERE TeacherCode = 5 AND "
                        "ClassCode = 2 AND DayCode = 2"})
        << QStringList(
               {"The combined group of teacher 1 subject 1 in 1/1 is split on day 2, period 2: "
                "without teacher 5 subject 3 in 2/1",
                "The combined group of teacher 1 subject 1 in 1/1 is split on day 3, period 3: "
                "without teacher 1 subject 1 in 1/1 and teacher 2 subject 2 in 2/1",
                "A row placed before the run changed: class-division 2/1, day 2, period 2, subject 3"});
    // c' placed alone on day 4 period 3 splits the group and brings c' to 3 periods placed against
    // 2 allotted.
    QTest::newRow("a combined class's system row placed alone")
        << QStringList({placing(3, 2, 2, 1, 4, 3)})
        << QStringList({"The combined group of teacher 3 subject 1 in 1/2 is split on day 4, period 3: "
                        "without teacher 3 subject 1 in 1/2",
                        "Teacher 3 in class-division 2/2, subject 1: 3 periods placed, 2 allotted"});
    // Deleting c's day 3 period 1 leaves c' alone there and removes a row placed before the run.
    QTest::newRow("a combined class's main row taken out")
        << QStringList({"DELETE FROM VaviDizer WHERE ClassCode = 1 AND DivisionCode = 2 AND DayCode = 3"})
        << QStringList({"The combined group of teacher 3 subject 1 in 1/2 is split on day 3, period 1: "
                        "without teacher 3 subject 1 in 1/2",
                        "A row placed before the run is gone: class-division 1/2, day 3, period 1"});
    // Day 6 lies beyond the 5 working days; the message also gives the week's shape.
    QTest::newRow("no working day")
        << QStringList({placing(5, 1, 2, 3, 6, 1)})
        << QStringList({"Outside the week (5 working days from day 1, 4 periods, 3 on "
                        "the last day): class-division 1/2, subject 3, teacher 5 on day 6, "
                        "period 1"});
    // Day 5 has only 3 periods, so period 4 is outside the week; the same row also falls in
    // subject 3's free period and gives f a second period on day 5.
    QTest::newRow("beyond the short last day")
        << QStringList({placing(5, 1, 2, 3, 5, 4)})
        << QStringList({"teacher 5 on day 5, period 4",
                        // subject 3 is kept free in period 4 as well, and has period 3 of the day already
                        "Subject 3 is kept free in period 4", "A second period of one allotment in a day"});
    // Period 5 lies past the 4 periods of a full day.
    QTest::newRow("beyond the periods of a day")
        << QStringList({placing(5, 1, 2, 3, 2, 5)}) << QStringList({"on day 2, period 5"});
    QTest::newRow("period 0") << QStringList({placing(5, 1, 2, 3, 3, 0)})
                              << QStringList({"on day 3, period 0"});
    QTest::newRow("day 0") << QStringList({placing(5, 1, 2, 3, 0, 1)}) << QStringList({"on day 0, period 1"});
    // d placed a third time against its 2 allotted periods.
    QTest::newRow("more than allotted")
        << QStringList({placing(4, 1, 1, 4, 2, 1)})
        << QStringList({"Teacher 4 in class-division 1/1, subject 4: 3 periods placed, 2 allotted"});
    // No allotment exists for teacher 5 in 2/2 subject 4, so the count reads "1 periods placed, no
    // allotment".
    QTest::newRow("no allotment") << QStringList({placing(5, 2, 2, 4, 3, 2)})
                                  << QStringList(
                                         {"Teacher 5 in class-division 2/2, subject 4: 1 periods placed, no "
                                          "allotment"});
    // e placed in period 4 on day 1: teacher 4 is kept free there and subject 2 is not, so one
    // problem.
    QTest::newRow("teacher kept free")
        << QStringList({placing(4, 2, 2, 2, 1, 4)})
        << QStringList(
               {"Teacher 4 is kept free in period 4 (P4) but placed there on day 1: class-division 2/2, "
                "subject 2"});
    // f placed in period 4 on day 2: subject 3 is kept free there and teacher 5 is not, so one
    // problem.
    QTest::newRow("subject kept free")
        << QStringList({placing(5, 1, 2, 3, 2, 4)})
        << QStringList(
               {"Subject 3 is kept free in period 4 (P4) but placed there on day 2: class-division 1/2, "
                "teacher 5"});
    // P4 of subject 3 rewritten as ' NO' still reads as kept free, so the same placement is found.
    QTest::newRow("setting marked in another case")
        << QStringList(
               {"UPDATE AGP1SubjectDetails SET P4 = ' NO' WHERE SubjectCode = 3", placing(5, 1, 2, 3, 2, 4)})
        << QStringList({"Subject 3 is kept free in period 4"});
    // The rules each placement of phase I keeps.
    QTest::newRow("no free-period type")
        << QStringList({"DELETE FROM FreePeriodDetails WHERE TeacherCode = 5", placing(5, 1, 2, 3, 2, 1)})
        << QStringList({"Teacher 5 has no free-period type, yet phase I placed him on day 2, period 1"});
    // Teacher 2 (type 1) has period 1 of day 1; a run gives him periods 3, 4 and then 2, his last free one.
    QTest::newRow("no other free period in the day")
        << QStringList({"UPDATE FreePeriodDetails SET FreeType = 1 WHERE TeacherCode = 2",
                        "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods) VALUES (2, 1, 2, 2, 1), (2, 2, 2, 4, 1), (2, 1, 1, 3, 1)",
                        placing(2, 1, 2, 2, 1, 3), placing(2, 2, 2, 4, 1, 4), placing(2, 1, 1, 3, 1, 2)})
        << QStringList({"Teacher 2 keeps no other free period that day (free-period type 1) on day 1, "
                        "period 2 (class-division 1/1, subject 3"});
    // With type 2 and b in day 1 period 1, a new period 2 for teacher 2 takes the last free period
    // of the two-period morning session.
    QTest::newRow("no other free period in the session")
        << QStringList({"UPDATE FreePeriodDetails SET FreeType = 2 WHERE TeacherCode = 2",
                        "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods) VALUES (2, 1, 1, 3, 1)",
                        placing(2, 1, 1, 3, 1, 2)})
        << QStringList({"Teacher 2 keeps no other free period in that session (free-period type 2) on day 1, "
                        "period 2"});
    // e already has day 4 period 2; a second period on day 4 is a fault because its 3 periods a
    // week are fewer than the 5 days.
    QTest::newRow("a second period in a day with fewer periods than days")
        << QStringList({placing(4, 2, 2, 2, 4, 1)})
        << QStringList({"A second period of one allotment in a day with 3 periods a week, fewer than the 5 "
                        "days: on day 4, period 1 (class-division 2/2, subject 2, teacher 4, Manual 1)"});
    // 6 periods a week are not fewer than 5 days, so the day rule is silent, but periods 1 and 2
    // of day 5 both fall in the two-period morning session.
    QTest::newRow("a second period in the session of the first")
        << QStringList({"INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods) VALUES (1, 2, 2, 3, 6)",
                        placing(1, 2, 2, 3, 5, 1), placing(1, 2, 2, 3, 5, 2)})
        << QStringList({"A second period of one allotment in the session of the first (period 1): on day 5, "
                        "period 2"});
    // With 5 days the third period in a day is allowed only from 2 × 5 − 1 = 9 periods a week; 8
    // is fewer, so one fault on day 5.
    QTest::newRow("a third period in a day with fewer than twice the days")
        << QStringList({"INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods) VALUES (1, 2, 2, 3, 8)",
                        placing(1, 2, 2, 3, 5, 1), placing(1, 2, 2, 3, 5, 3), placing(1, 2, 2, 3, 5, 2)})
        << QStringList({"Period 3 of one allotment in a day with 8 periods a week, fewer than 9: on day 5"});
    // The same three placements with 9 periods a week reach 2 × 5 − 1 and report nothing.
    QTest::newRow("a third period with twice the days less one")
        << QStringList({"INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                        "NoOfSectionPeriods) VALUES (1, 2, 2, 3, 9)",
                        placing(1, 2, 2, 3, 5, 1), placing(1, 2, 2, 3, 5, 3), placing(1, 2, 2, 3, 5, 2)})
        << QStringList();
    // Teacher 1, class teacher of 2/2 in subject 4 with the uniform period 4 (not on the short last day):
    // the run gave it on day 1 only, though it was free on days 2 to 4 too.
    const QStringList uniform{
        "UPDATE AGP1Master SET UniformPeriod = 'YES'",
        "UPDATE TeacherMaster SET ClassCode = 2, DivisionCode = 2, SubjectCode = 4, "
        "PeriodCode = 4 WHERE TeacherCode = 1",
        "CREATE TABLE IF NOT EXISTS ClasswiseNoOfWorkingDays (ClassCode INTEGER PRIMARY KEY, "
        "NoOfWorkingDays INTEGER)",
        "INSERT OR REPLACE INTO ClasswiseNoOfWorkingDays VALUES (1, 5), (2, 5)",
        "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
        "NoOfSectionPeriods) VALUES (1, 2, 2, 4, 3)",
        placing(1, 2, 2, 4, 1, 4)};
    // Period 4 exists on days 1 to 4 only; day 1 is given, so days 2, 3 and 4 are each one
    // problem, "1 of 3 given".
    QTest::newRow("uniform period not given")
        << uniform
        << QStringList(
               {"The uniform period 4 of class teacher 1 (class-division 2/2, subject 4) was free on day "
                "2 for his whole group, yet not given (1 of 3 given)",
                "free on day 3", "free on day 4"});
    // Placing the uniform period on days 2 and 3 as well gives all 3 of 3, so nothing is reported.
    QTest::newRow("uniform period given where it could be")
        << (QStringList(uniform) << placing(1, 2, 2, 4, 2, 4) << placing(1, 2, 2, 4, 3, 4)) << QStringList();
    // Teacher 1 was busy in period 4 of day 2 (placed by hand before the run): that day is passed over.
    QStringList taken = uniform;
    // Both rows are inserted before the last one, the day 1 placing, so the allotment exists
    // before anything is placed in period 4.
    taken.insert(taken.size() - 1, "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                                   "SubjectCode, NoOfSectionPeriods) VALUES (1, 1, 2, 2, 1)");
    // Manual 'M' marks this day 2 period 4 as placed by hand before the run, although it runs
    // after the snapshot; that is what makes day 2 count as taken.
    taken.insert(taken.size() - 1, QString(placing(1, 1, 2, 2, 2, 4)).replace("'1', ''", "'M', ''"));
    // Only days 3 and 4 stay reported, since day 2 was taken by hand.
    QTest::newRow("uniform period taken") << taken << QStringList({"free on day 3", "free on day 4"});
    // Whatever a later run placed in the uniform period does not excuse phase I.
    QTest::newRow("uniform period taken after phase I")
        << (QStringList(uniform) << "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                                    "SubjectCode, NoOfSectionPeriods) VALUES (1, 1, 2, 2, 1)"
                                 << QString(placing(1, 1, 2, 2, 2, 4)).replace("'1', ''", "'2', ''"))
        << QStringList({"free on day 2", "free on day 3", "free on day 4"});
    // Day 4 period 1 holds only f, so deleting it removes one row placed before the run; the
    // message repeats its Manual marker.
    QTest::newRow("row gone") << QStringList({"DELETE FROM VaviDizer WHERE DayCode = 4 AND PeriodCode = 1"})
                              << QStringList(
                                     {"A row placed before the run is gone: class-division 1/2, day 4, "
                                      "period 1, subject 3, teacher 5, Manual M"});
    // Day 5 holds only f, in period 3; moving it to period 2 reports the old row in full, empty
    // Spare, CC and CT included, then the new slot.
    QTest::newRow("row moved") << QStringList({"UPDATE VaviDizer SET PeriodCode = 2 WHERE DayCode = 5"})
                               << QStringList(
                                      {"A row placed before the run changed: class-division 1/2, day 5, "
                                       "period 3, subject 3, teacher 5, Manual M, Spare , CC , CT ; now "
                                       "class-division 1/2, day 5, period 2"});
    // Changing only e's Manual marker on day 4 period 2 from 'M' to '1' counts as a change to a
    // row placed before the run.
    QTest::newRow("marker changed") << QStringList({"UPDATE VaviDizer SET Manual = '1' WHERE DayCode = 4 AND "
                                                    "PeriodCode = 2"})
                                    << QStringList({"; now class-division 2/2, day 4, period 2, subject 2, "
                                                    "teacher 4, Manual 1"});
    // An empty CT turned to NULL is a change, and the checker writes the null as <null>.
    QTest::newRow("empty text made Null")
        << QStringList({"UPDATE VaviDizer SET CT = NULL WHERE DayCode = 4 AND "
                        "PeriodCode = 2"})
        << QStringList({"CT <null>"});
}

// Every fault is found once (a second problem only where the fault is two), and a sound school or
// rows written again unchanged give nothing.
void tst_TimeTableChecker::faults() {
    // Each row builds a fresh database and the sound school before the checker is made.
    QFETCH(QStringList, change);
    QFETCH(QStringList, found);
    testing::TestDatabase t;
    soundSchool();
    testing::TimeTableChecker checker(t.db());
    // The snapshot is taken after the sound school and before the row's SQL, so each soundSchool
    // row counts as placed before the run.
    checker.snapshot();
    for (const QString& sql : change)
        t.db().execute(sql);
    const QStringList problems = checker.problems();
    // The count is checked first, with every reported problem in the failure text; then each
    // expected piece is matched against the problem at the same index, so order matters.
    QVERIFY2(problems.size() == found.size(), qPrintable(problems.join('\n')));
    for (int i = 0; i < found.size(); ++i)
        QVERIFY2(problems[i].contains(found[i]), qPrintable(problems[i]));
}

// Without a snapshot the settings bind every row: the period placed by hand in teacher 4's free period
// is found too.
void tst_TimeTableChecker::withoutSnapshotEveryRowIsBoundBySettings() {
    // Here no snapshot is taken, so d's hand-placed period 4 on day 3 is bound by teacher 4's
    // setting and is the only problem.
    testing::TestDatabase t;
    soundSchool();
    testing::TimeTableChecker checker(t.db());
    QVERIFY(!checker.hasSnapshot());
    QCOMPARE(
        checker.problems(),
        QStringList({"Teacher 4 is kept free in period 4 (P4) but placed there on day 3: class-division 1/1, "
                     "subject 4"}));
}

// A period's name that is no plain word still names its column.
void tst_TimeTableChecker::periodNamesAreQuoted() {
    testing::TestDatabase t;
    soundSchool();
    // Period 4 gets a name with spaces and double quotes, and the teacher settings table is
    // rebuilt with a column of that exact name.
    t.db().execute("UPDATE PeriodDuration SET PeriodName = 'P \"4\" - last' WHERE PeriodCode = 4");
    t.db().execute("ALTER TABLE AGP1TeacherDetails RENAME TO Old");
    t.db().execute(
        "CREATE TABLE AGP1TeacherDetails (TeacherName TEXT, P1 TEXT, P2 TEXT, P3 TEXT, "
        "\"P \"\"4\"\" - last\" TEXT, TeacherCode TEXT, NoOfPeriods TEXT, Counts TEXT, POLWDC TEXT)");
    // INSERT … SELECT * copies by position, so the new table's columns must be in the same order
    // as the old table's.
    t.db().execute("INSERT INTO AGP1TeacherDetails SELECT * FROM Old");
    testing::TimeTableChecker checker(t.db());
    checker.snapshot();
    // e placed in period 4 on day 1 must be found through the renamed column, whose name appears
    // in the message.
    t.db().execute(placing(4, 2, 2, 2, 1, 4));
    QCOMPARE(checker.problems(),
             QStringList({"Teacher 4 is kept free in period 4 (P \"4\" - last) but placed there on day 1: "
                          "class-division 2/2, subject 2"}));
}

VD_TEST_MAIN(tst_TimeTableChecker)
#include "tst_timetablechecker.moc"
