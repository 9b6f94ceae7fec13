// The first phase's settings without a window: the capacity refusals of the free-period marks, the
// class-teacher loads and their colours, the four settings tables saved and loaded, the default settings,
// and the class-wise working days kept in step with the classes.

#include "data/Database.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PhaseOneSettings.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace generation;
using modVaviDizer::gcnnVaviDizer;

// Tests exercise the first phase's settings functions against a fresh database for each test,
// which TestDatabase and SchoolBuilder set up on the shared gcnnVaviDizer connection. Each
// data-driven test pairs a _data slot that lists named rows with a slot that fetches one row,
// builds a small school and then writes straight into its tables to stage the case. The helpers in
// the anonymous namespaces build FreeRow marks from 1-based periods, set class-teacher slots and
// insert timetable rows. They also turn Validity rows and whole settings tables into string lists,
// so a failed QCOMPARE shows readable values. The macro registers std::vector<int> as a metatype
// so it can be a QTest column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Builds a row whose free vector has one false entry per period of the day, then sets each 1-based
// marked period. For example, periodsPerDay 8 with marked {2, 4} sets free[1] and free[3]. Every
// marked period must lie in 1..periodsPerDay. noOfPeriods stays empty unless it is given.
FreeRow rowWith(const QString& name, int periodsPerDay, const std::vector<int>& marked,
                const QString& noOfPeriods = QString()) {
    FreeRow r;
    r.name = name;
    r.noOfPeriods = noOfPeriods;
    // The length always starts as the day's period count; settingsNoScreenMakesAreRefused resizes
    // it afterwards to stage a wrong count.
    r.free.assign(size_t(periodsPerDay), false);
    for (int p : marked)
        r.free[size_t(p - 1)] = true;
    return r;
}

// Gives a teacher a single class-teacher slot of class, division, subject and period, with no day.
// The validity cases show that such a slot loads the same period on each day of the week.
void setClassTeacher(int teacher, int classCode, int division, int subject, int period) {
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ?, "
                          "PeriodCode = ? WHERE TeacherCode = ?",
                          {classCode, division, subject, period, teacher});
}

// Writes a timetable row with Manual '0'. markRefusals inserts its '1' row with its own statement.
void place(int classCode, int division, int day, int period, int subject, int teacher) {
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual) VALUES (?, ?, ?, ?, ?, ?, '0')",
                          {classCode, division, day, period, subject, teacher});
}

// Loads of a teacher's row as "p:load" for the loaded periods, and the coloured periods as "p:colour".
QStringList describe(const Validity& v, int teacher) {
    QStringList l;
    // A teacher without a row yields {"missing"}, so the comparison fails with a readable value
    // instead of dereferencing null.
    const ValidityRow* r = v.teacher(teacher);
    if (!r)
        return {"missing"};
    // Maps a Clash's integer value to its word; a word is only printed for a period whose clash is
    // not None.
    static const char* names[] = {"", "yellow", "green", "red"};
    // For each period, the load comes before the colour, so a period with both reads "3:6" then
    // "3:red", which is the order that validity_data expects. Zero loads are left out.
    for (size_t i = 0; i < r->load.size(); ++i) {
        if (r->load[i])
            l << QString("%1:%2").arg(i + 1).arg(r->load[i]);
        if (r->clash[i] != Clash::None)
            l << QString("%1:%2").arg(i + 1).arg(names[int(r->clash[i])]);
    }
    return l;
}

}   // namespace

// QTest runs each private slot as a test, and a slot ending in _data feeds the slot of the same
// name one row at a time. The slots cover capacity refusals, class-teacher validity and mark
// refusals, saving and loading the settings, and the class-wise working days.
class tst_PhaseOneSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void teacherCapacity_data();
    void teacherCapacity();
    void lastDayCountFollowsTheShortDay();
    void subjectCapacityListsEveryTeacherOverTheLimit();

    void validity_data();
    void validity();
    void markRefusals_data();
    void markRefusals();

    void saveThenLoadReproducesTheSettings();
    void loadAfterThePeriodsPerDayChanged();
    void periodNameThatCannotNameAColumnChangesNothing();
    void settingsNoScreenMakesAreRefused_data();
    void settingsNoScreenMakesAreRefused();
    void defaultSettingsAreSavedWhenNoneExist();
    void deleteEmptiesTheTables();
    void subjectTeachersLeaveOutCombinedClasses();

    void classwiseDays_data();
    void classwiseDays();
};

void tst_PhaseOneSettings::teacherCapacity_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("noOfPeriods");
    QTest::addColumn<std::vector<int>>("marked");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("allowed");   // what the message says; -1: the mark is accepted

    // A week of 40: five full days of eight periods.
    QTest::newRow("40: 36 refused at once") << 5 << 8 << 8 << 36 << std::vector<int>{} << 1 << 35;
    // A uniform mark takes its period off every day that has it. With five full days, one mark
    // leaves 40 - 5 = 35, so 36 weekly periods are refused at once, while 30 still fits.
    QTest::newRow("40: 30 takes a first mark") << 5 << 8 << 8 << 30 << std::vector<int>{} << 1 << -1;
    QTest::newRow("40: 30 takes a second mark") << 5 << 8 << 8 << 30 << std::vector<int>{2} << 4 << -1;
    // Marks at 2 and 4 plus a third at 6 leave 40 - 3 × 5 = 25, which is under 30.
    QTest::newRow("40: 30 refused a third mark") << 5 << 8 << 8 << 30 << std::vector<int>{2, 4} << 6 << 25;
    // A week of 44: five full days and four periods on the sixth.
    QTest::newRow("44: period 3 takes 6") << 6 << 8 << 4 << 39 << std::vector<int>{} << 3 << 38;
    // Period 3 is inside the short sixth day's four periods, so a mark costs six: 44 - 6 = 38.
    // That refuses 39 and lets 38 through.
    QTest::newRow("44: 38 fits period 3") << 6 << 8 << 4 << 38 << std::vector<int>{} << 3 << -1;
    // Period 6 is past the short day's four periods, so a mark costs only five: 44 - 5 = 39, and
    // 39 fits.
    QTest::newRow("44: period 6 takes 5") << 6 << 8 << 4 << 39 << std::vector<int>{} << 6 << -1;
    QTest::newRow("44: 40 refused in period 6") << 6 << 8 << 4 << 40 << std::vector<int>{} << 6 << 39;
    // The existing mark at period 1 costs six and the new one at period 6 costs five: 44 - 6 - 5 =
    // 33 < 34.
    QTest::newRow("44: a marked short-day period counts")
        << 6 << 8 << 4 << 34 << std::vector<int>{1} << 6 << 33;
    // Period 4 is the short day's last period, so it still costs six. Period 5 is the first one
    // past it and costs five, which keeps the boundary exact on both sides.
    QTest::newRow("44: the short day's last period takes 6")
        << 6 << 8 << 4 << 39 << std::vector<int>{} << 4 << 38;
    QTest::newRow("44: the short day's last period marked counts")
        << 6 << 8 << 4 << 34 << std::vector<int>{4} << 6 << 33;
    QTest::newRow("44: the first period after the short day takes 5")
        << 6 << 8 << 4 << 39 << std::vector<int>{} << 5 << -1;
}

void tst_PhaseOneSettings::teacherCapacity() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, noOfPeriods);
    QFETCH(std::vector<int>, marked);
    QFETCH(int, period);
    QFETCH(int, allowed);
    const Week week{days, perDay, lastDay};
    // The name has surrounding spaces, yet the expected message says "Asha", so the refusal text
    // uses the trimmed name.
    const FreeRow teacher = rowWith(" Asha ", perDay, marked, QString::number(noOfPeriods));
    // An empty result means the mark is accepted; otherwise it holds the message, with its lines
    // separated by \r.
    const auto refusal = teacherLimitRefusal(week, teacher, period);
    if (allowed < 0) {
        QVERIFY(!refusal);
        return;
    }
    QVERIFY(refusal);
    QCOMPARE(*refusal, QString("No. Of Periods Alloted For Asha Is %1\rBut This Selection Allows Only %2 "
                               "Periods To Be Filled\rHence You Cannot Select More 'Teachers Uniform Free "
                               "Periods' For Asha\r")
                           .arg(noOfPeriods)
                           .arg(allowed));
}

void tst_PhaseOneSettings::lastDayCountFollowsTheShortDay() {
    const Week shortWeek{6, 8, 4};
    FreeRow r = rowWith("A", 8, {3});
    QCOMPARE(r.count(), 1);
    // In Week{6, 8, 4}, only marks within the short day's first four periods count toward the last
    // day. A mark at 3 counts, and a mark at 6 does not.
    QCOMPARE(r.lastDayCount(shortWeek), 1);
    r.free[2] = false;
    QCOMPARE(r.lastDayCount(shortWeek), 0);
    r = rowWith("A", 8, {3, 6});
    QCOMPARE(r.lastDayCount(shortWeek), 1);
    // When the last day has all eight periods, lastDayCount gives 0 even with marks at 3 and 6.
    QCOMPARE(r.lastDayCount(Week{5, 8, 8}), 0);
    QCOMPARE(Week({6, 8, 4}).fullDays(), 5);
    QCOMPARE(Week({5, 8, 8}).fullDays(), 5);
    // The week's total is 5 full days × 8 + 4 = 44.
    QCOMPARE(Week({6, 8, 4}).periodsPerWeek(), 44);
}

void tst_PhaseOneSettings::subjectCapacityListsEveryTeacherOverTheLimit() {
    const Week week{5, 8, 8};
    const FreeRow subject = rowWith("Maths", 8, {1});   // a second mark leaves 40 - 10 = 30
    // Bela's 30 equals what is left and so is not listed. Dev teaches another subject and is
    // ignored whatever his count.
    const std::vector<SubjectTeacher> teachers{
        {"Maths", "Asha", 31}, {"Maths ", "Bela", 30}, {"Maths", "Chitra", 35}, {"Art", "Dev", 39}};
    const auto refusal = subjectLimitRefusal(week, subject, 2, teachers);
    QVERIFY(refusal);
    auto block = [](const QString& who, int periods) {
        return QString("No. Of Periods Alloted For %1 Is %2\rBut This Selection Allows Only 30 Periods To Be "
                       "Filled\rHence You Cannot Select More 'Subject Uniform Free Periods' For \r%1\r\r")
            .arg(who)
            .arg(periods);
    };
    // Each teacher over the limit gets a block ending in \r\r, and the blocks follow the list's
    // order.
    QCOMPARE(*refusal, block("Asha", 31) + block("Chitra", 35));
    // No listed teacher teaches Music, so the same second mark is accepted.
    QVERIFY(!subjectLimitRefusal(week, rowWith("Music", 8, {1}), 2, teachers));
}

void tst_PhaseOneSettings::validity_data() {
    QTest::addColumn<int>("period");          // teacher 1's class-teacher period, class 1 A, subject 1
    QTest::addColumn<int>("ownPeriods");      // teacher 1's allotment there; 0: none
    QTest::addColumn<int>("secondPeriod");    // teacher 2's class-teacher period in class 2 A; 0: none
    QTest::addColumn<bool>("combined");       // teacher 1 and 3 share a combined-subject group
    QTest::addColumn<int>("thirdPeriod");     // teacher 3's class-teacher period in class 2 A; 0: none
    QTest::addColumn<int>("placedByOther");   // days on which teacher 3 is placed in 1 A in the period
    QTest::addColumn<QStringList>("teacher1");
    QTest::addColumn<QStringList>("teacher3");
    QTest::addColumn<bool>("clash");

    // Six days, eight periods, five on the last day.
    QTest::newRow("no entry") << 0 << 5 << 0 << false << 0 << 0 << QStringList{} << QStringList{} << false;
    // Period 3 exists on all six days, because the last day has five periods, so a load of 7 is
    // held to 6. Period 7 exists only on the five full days, so it loads 5.
    QTest::newRow("period 3 loads 6")
        << 3 << 7 << 0 << false << 0 << 0 << QStringList{"3:6"} << QStringList{} << false;
    QTest::newRow("period 7 loads 5")
        << 7 << 7 << 0 << false << 0 << 0 << QStringList{"7:5"} << QStringList{} << false;
    // Without an allotment of their own in the class, the class-teacher slot loads nothing.
    QTest::newRow("no own allotment")
        << 3 << 0 << 0 << false << 0 << 0 << QStringList{} << QStringList{} << false;
    // An allotment of 4 is under the six days and loads 4. Teacher 3, who is in the same combined
    // group, shows the same load.
    QTest::newRow("combined group shares the load")
        << 3 << 4 << 0 << true << 0 << 0 << QStringList{"3:4"} << QStringList{"3:4"} << false;
    // Teacher 3 is in both combined groups, so period 7 gathers 4 + 4 = 8 loads against the five
    // days that have it. Teacher 1 reads red and teacher 3 reads green.
    QTest::newRow("shared teacher over the days is green")
        << 7 << 4 << 7 << true << 0 << 0 << QStringList{"7:8", "7:red"} << QStringList{"7:8", "7:green"}
        << true;
    // One day of teacher 3 in 1 A at period 3 marks teacher 1's six loads red.
    QTest::newRow("placed by another teacher is red")
        << 3 << 6 << 0 << false << 0 << 1 << QStringList{"3:6", "3:red"} << QStringList{} << true;
    // Both combined teachers are class teachers in period 3, and 2 + 4 = 6 loads fill the six
    // days, so both rows read yellow.
    QTest::newRow("combined class teachers in one period are yellow")
        << 3 << 2 << 0 << true << 3 << 0 << QStringList{"3:6", "3:yellow"} << QStringList{"3:6", "3:yellow"}
        << true;
}

void tst_PhaseOneSettings::validity() {
    QFETCH(int, period);
    QFETCH(int, ownPeriods);
    QFETCH(int, secondPeriod);
    QFETCH(bool, combined);
    QFETCH(int, thirdPeriod);
    QFETCH(int, placedByOther);
    QFETCH(QStringList, teacher1);
    QFETCH(QStringList, teacher3);
    QFETCH(bool, clash);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    b.week(6, 8, 5).teachers(3, 30).subjects(3).classes(2, 1);
    if (ownPeriods)
        b.allot(1, 1, 1, 1, ownPeriods);
    // Teachers 2 and 3 always have their allotments in class 2, so all three teachers get rows
    // whatever the case.
    b.allot(3, 2, 1, 2, 4);
    b.allot(2, 2, 1, 3, 4);
    b.build();
    if (period)
        setClassTeacher(1, 1, 1, 1, period);
    if (secondPeriod)
        setClassTeacher(2, 2, 1, 3, secondPeriod);
    if (thirdPeriod)
        setClassTeacher(3, 2, 1, 2, thirdPeriod);
    if (combined) {
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CPGroupNo = 1 WHERE TeacherCode IN (1, 3)");
        // With teacher 2 in play, teacher 1 leaves CP group 1 and joins CT group 2, which teachers
        // 2 and 3 share.
        if (secondPeriod) {
            // Teacher 2's own allotment combined with teacher 3 too.
            gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CTGroupNo = 2 WHERE TeacherCode IN (2, 3)");
            gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CPGroupNo = 0 WHERE TeacherCode = 1");
            gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CTGroupNo = 2 WHERE TeacherCode = 1");
        }
    }
    // With placedByOther 0 the loop writes nothing. Otherwise it places teacher 3, subject 2, in 1
    // A at teacher 1's class-teacher period on days 1 up to that count.
    for (int day = 1; day <= placedByOther; ++day)
        place(1, 1, day, period, 2, 3);
    const Validity v = checkClassTeacherClashes(gcnnVaviDizer, Week{6, 8, 5});
    // There are three rows even in the "no entry" case, one for each teacher.
    QCOMPARE(int(v.rows.size()), 3);
    QCOMPARE(describe(v, 1), teacher1);
    QCOMPARE(describe(v, 3), teacher3);
    // In the rows above, clash is true exactly for the cases where some colour appears.
    QCOMPARE(v.hasClash, clash);
}

void tst_PhaseOneSettings::markRefusals_data() {
    QTest::addColumn<bool>("teacher");   // a teacher's row, else a subject's
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<QString>("refusal");   // its start; empty: the mark is taken
    // Teacher 1 is class teacher of 1 A in period 3 for subject 1; teacher 3 shares a combined group
    // with teacher 1; teacher 2 is placed in period 5 (subject 3, by hand) and period 6 (by phase I).
    const QString t1 = "Teacher Teacher 0001 Is Alloted As Class Teacher In This Period.";
    const QString t2 = "This Period Cannot Be Free Because \rIt Is Combined With Some Teacher Who Is A Class "
                       "Teacher During This Period";
    const QString t3 = "Already A Period Is Alloted For Teacher Teacher 0002 In 'Manual Period Entry'.";
    const QString s1 = "Subject Subject 1 Is Alloted In 'Class Teacher Entry' For This Period.";
    const QString s3 = "Already A Period Is Alloted For Subject Subject 3 In 'Manual Period Entry'.";
    QTest::newRow("T1: own class-teacher period") << true << 1 << 3 << true << t1;
    // The class-teacher refusals (t1, t2, s1) only apply with the uniform option. The refusals for
    // an existing placement (t3, s3) apply either way, since rows 265 and 266 are refused with and
    // without it.
    QTest::newRow("T1: not without the uniform option") << true << 1 << 3 << false << "";
    QTest::newRow("T2: combined with a class teacher") << true << 3 << 3 << true << t2;
    QTest::newRow("T2: not without the uniform option") << true << 3 << 3 << false << "";
    QTest::newRow("T2: another period") << true << 3 << 4 << true << "";
    QTest::newRow("T3: placed by hand") << true << 2 << 5 << false << t3;
    QTest::newRow("T3: placed by phase I") << true << 2 << 6 << true << t3;
    QTest::newRow("teacher: a free period") << true << 2 << 1 << true << "";
    QTest::newRow("S1: a class teacher's subject") << false << 1 << 3 << true << s1;
    QTest::newRow("S1: not without the uniform option") << false << 1 << 3 << false << "";
    QTest::newRow("S3: placed by hand") << false << 3 << 5 << false << s3;
    QTest::newRow("subject: a free period") << false << 3 << 2 << true << "";
}

void tst_PhaseOneSettings::markRefusals() {
    QFETCH(bool, teacher);
    QFETCH(int, code);
    QFETCH(int, period);
    QFETCH(bool, uniform);
    QFETCH(QString, refusal);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    b.week(6, 8, 5).teachers(3, 30).subjects(3).classes(2, 1);
    b.allot(1, 1, 1, 1, 6);
    b.allot(3, 2, 1, 2, 6);
    b.allot(2, 2, 1, 3, 4);
    b.build();
    setClassTeacher(1, 1, 1, 1, 3);
    gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CPGroupNo = 1 WHERE TeacherCode IN (1, 3)");
    // Teacher 2 gets a Manual '0' row at period 5 on day 1 and a Manual '1' row at period 6 on day
    // 2. Both draw the same t3 refusal.
    place(2, 1, 1, 5, 3, 2);
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual) VALUES (2, 1, 2, 6, 3, 2, '1')");
    const Week week{6, 8, 5};
    // The name matches SchoolBuilder's naming so that the refusal words can be compared. The code
    // is what selects the teacher or subject.
    FreeRow row =
        rowWith(teacher ? QString("Teacher 000%1").arg(code) : QString("Subject %1").arg(code), 8, {});
    row.code = code;
    std::optional<QString> got;
    if (teacher) {
        // The teacher check takes a Validity built beforehand and passes it by pointer. The
        // subject check passes empty values for its other two inputs.
        const Validity v = checkClassTeacherClashes(gcnnVaviDizer, week);
        got = teacherMarkRefusal(gcnnVaviDizer, week, uniform, &v, row, period);
    } else {
        got = subjectMarkRefusal(gcnnVaviDizer, week, uniform, {}, row, period, {});
    }
    // Only the start of a refusal is compared; on failure, QVERIFY2 shows the text that was got,
    // or "nothing".
    if (refusal.isEmpty())
        QVERIFY2(!got, qPrintable(got.value_or(QString())));
    else
        QVERIFY2(got && got->startsWith(refusal), qPrintable(got.value_or(QString("nothing"))));
}

namespace {

PhaseOneSettings sample(int perDay) {
    PhaseOneSettings s;
    s.uniformPeriod = "YES";
    // The teacher rows are in the order code 2, then code 1, and compareSettings compares by
    // index, so a load must keep the saved row order. Teacher 0002 marks the first and last period
    // of the day.
    FreeRow a = rowWith("Teacher 0002", perDay, {1, perDay}, "30");
    a.code = 2;
    FreeRow b = rowWith("Teacher 0001", perDay, {}, "28");
    b.code = 1;
    s.teachers = {a, b};
    FreeRow m = rowWith("Subject 3", perDay, {2});
    m.code = 3;
    s.subjects = {m};
    // A subject-teacher row with 0 periods is saved and loaded like any other.
    s.subjectTeachers = {{"Subject 3", "Teacher 0001", 4}, {"Subject 3", "Teacher 0002", 0}};
    return s;
}

// Every row of the four settings tables with its column names, for "nothing was written".
QStringList settingsTables() {
    QStringList all;
    for (const char* table :
         {"AGP1Master", "AGP1TeacherDetails", "AGP1SubjectDetails", "AGP1SubjectTeacherDetails"}) {
        // A header is written for each table even when the table is missing, so a missing table
        // and an empty one give different lists.
        all << QString("[%1]").arg(table);
        if (!gcnnVaviDizer.tableExists(table))
            continue;
        for (const data::Row& r :
             gcnnVaviDizer.select(QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            QStringList cells;
            for (int k = 0; k < r.columns().size(); ++k)
                cells << r.columns().at(k) + '=' + r.toText(k);
            all << cells.join('|');
        }
    }
    return all;
}

// All comparisons are by index, so order matters. The subjects' noOfPeriods is not compared. A
// failing QCOMPARE returns from this helper only; the calling test records the failure and runs
// on.
void compareSettings(const PhaseOneSettings& got, const PhaseOneSettings& want) {
    QCOMPARE(got.uniformPeriod, want.uniformPeriod);
    QCOMPARE(got.teachers.size(), want.teachers.size());
    for (size_t i = 0; i < want.teachers.size(); ++i) {
        QCOMPARE(got.teachers[i].name, want.teachers[i].name);
        QCOMPARE(got.teachers[i].code, want.teachers[i].code);
        QCOMPARE(got.teachers[i].noOfPeriods, want.teachers[i].noOfPeriods);
        QCOMPARE(got.teachers[i].free, want.teachers[i].free);
    }
    QCOMPARE(got.subjects.size(), want.subjects.size());
    for (size_t i = 0; i < want.subjects.size(); ++i) {
        QCOMPARE(got.subjects[i].name, want.subjects[i].name);
        QCOMPARE(got.subjects[i].code, want.subjects[i].code);
        QCOMPARE(got.subjects[i].free, want.subjects[i].free);
    }
    QCOMPARE(got.subjectTeachers.size(), want.subjectTeachers.size());
    for (size_t i = 0; i < want.subjectTeachers.size(); ++i) {
        QCOMPARE(got.subjectTeachers[i].subjectName, want.subjectTeachers[i].subjectName);
        QCOMPARE(got.subjectTeachers[i].teacherName, want.subjectTeachers[i].teacherName);
        QCOMPARE(got.subjectTeachers[i].periods, want.subjectTeachers[i].periods);
    }
}

}   // namespace

void tst_PhaseOneSettings::saveThenLoadReproducesTheSettings() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(6, 8, 4).teachers(2, 30).subjects(3).build();
    const QStringList periods = periodNames(gcnnVaviDizer);
    QCOMPARE(periods, (QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
    // Before any save, the load returns nothing.
    QVERIFY(!loadPhaseOneSettings(gcnnVaviDizer, periods));
    const PhaseOneSettings s = sample(8);
    saveSettings(gcnnVaviDizer, s, periods, Week{6, 8, 4});
    const auto loaded = loadPhaseOneSettings(gcnnVaviDizer, periods);
    QVERIFY(loaded);
    compareSettings(*loaded, s);
    // The counts are written beside the marks: two marks, one of them on the short last day.
    QCOMPARE(gcnnVaviDizer
                 .scalar("SELECT Counts || '/' || POLWDC FROM AGP1TeacherDetails WHERE TeacherCode = "
                         "'2'")
                 .toString(),
             QString("2/1"));
    // Each period has a column named after it, and teacher 2's marked eighth period is stored
    // there as the text No.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT P8 FROM AGP1TeacherDetails WHERE TeacherCode = '2'").toString(),
             QString("No"));
    // A second save replaces the first.
    PhaseOneSettings n;
    n.uniformPeriod = "NO";
    saveSettings(gcnnVaviDizer, n, periods, Week{6, 8, 4});
    compareSettings(*loadPhaseOneSettings(gcnnVaviDizer, periods), n);
    // The empty settings replace the sample, and the master table still holds one row.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AGP1Master").toInt(), 1);
}

void tst_PhaseOneSettings::loadAfterThePeriodsPerDayChanged() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 8, 8).teachers(2, 30).subjects(3).build();
    saveSettings(gcnnVaviDizer, sample(8), periodNames(gcnnVaviDizer), Week{5, 8, 8});

    // Fewer periods: the marks of the periods left stay, the dropped period's mark goes.
    auto fewer = loadPhaseOneSettings(gcnnVaviDizer, {"P1", "P2", "P3", "P4", "P5", "P6"});
    QVERIFY(fewer);
    QCOMPARE(fewer->teachers[0].free, (std::vector<bool>{true, false, false, false, false, false}));
    QCOMPARE(fewer->subjects[0].free, (std::vector<bool>{false, true, false, false, false, false}));

    // More periods: the new ones read as not free.
    auto more =
        loadPhaseOneSettings(gcnnVaviDizer, {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"});
    QVERIFY(more);
    QCOMPARE(more->teachers[0].free,
             (std::vector<bool>{true, false, false, false, false, false, false, true, false, false}));
    // The second row's weekly periods, "28", survive the load.
    QCOMPARE(more->teachers[1].noOfPeriods, QString("28"));
}

void tst_PhaseOneSettings::periodNameThatCannotNameAColumnChangesNothing() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 3, 3).teachers(2, 30).subjects(3).build();
    const PhaseOneSettings s = sample(3);
    saveSettings(gcnnVaviDizer, s, periodNames(gcnnVaviDizer), Week{5, 3, 3});
    // A name with a space, a quote or SQL text cannot name a column. Each of them makes the save
    // throw.
    for (const QString& bad : {QString("P 1"), QString("P1\""), QString("P1'); DROP TABLE AGP1Master; --")}) {
        PhaseOneSettings other;
        other.uniformPeriod = "NO";
        QVERIFY_THROWS_EXCEPTION(data::DbError,
                                 saveSettings(gcnnVaviDizer, other, {bad, "P2", "P3"}, Week{5, 3, 3}));
        // The load with such a name matches no column and reads the period as not free.
        const auto loaded = loadPhaseOneSettings(gcnnVaviDizer, {bad, "P2", "P3"});
        QVERIFY(loaded);
        QCOMPARE(loaded->uniformPeriod, QString("YES"));
        // sample(3) marked periods 1 and 3. The bad name stands in for P1, so the first period
        // reads false and the third still reads true.
        QCOMPARE(loaded->teachers[0].free, (std::vector<bool>{false, false, true}));
    }
    // After all three refusals, the original save loads back unchanged.
    compareSettings(*loadPhaseOneSettings(gcnnVaviDizer, {"P1", "P2", "P3"}), s);
}

// The rules hold what the screen's grids and list hold, whatever the caller: refused with its words, and
// the saved settings stay as they were.
void tst_PhaseOneSettings::settingsNoScreenMakesAreRefused_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("teachers");   // rows of teachers 1.., all of them known
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("teacherCode");    // of the first teacher row
    QTest::addColumn<int>("subjectCode");    // of the first subject row
    QTest::addColumn<int>("teacherMarks");   // the marks the first teacher row carries; the day has 8
    QTest::addColumn<int>("subjectMarks");   // the same for the first subject row
    QTest::addColumn<QString>("weekly");     // the first teacher row's weekly periods
    QTest::addColumn<QString>("words");
    const QString gone = "Selected Master Data Is Deleted.\rYou Cannot Save This Data.";
    const QString optionWords = "Select Whether Uniform Period Is Required Or Not";
    const QString teacherMarksWords = "Free Periods Of Teacher 0001 Do Not Match The 8 Periods Of A Day";
    QTest::newRow("option MAYBE") << "MAYBE" << 1 << 1 << 1 << 1 << 8 << 8 << "20" << optionWords;
    QTest::newRow("no option") << " " << 1 << 1 << 1 << 1 << 8 << 8 << "20" << optionWords;
    QTest::newRow("option yes in small letters")
        << "yes" << 1 << 1 << 1 << 1 << 8 << 8 << "20" << optionWords;
    QTest::newRow("8 teachers") << "NO" << 8 << 1 << 1 << 1 << 8 << 8 << "20"
                                << "Uniform Free Periods Can Be Set For 7 Teachers At The Most";
    QTest::newRow("4 subjects") << "NO" << 1 << 4 << 1 << 1 << 8 << 8 << "20"
                                << "Uniform Free Periods Can Be Set For 3 Subjects At The Most";
    QTest::newRow("a teacher code naming no one") << "NO" << 1 << 1 << 99 << 1 << 8 << 8 << "20" << gone;
    QTest::newRow("teacher code 0") << "NO" << 1 << 1 << 0 << 1 << 8 << 8 << "20" << gone;
    QTest::newRow("a subject code naming nothing") << "YES" << 1 << 1 << 1 << 42 << 8 << 8 << "20" << gone;
    QTest::newRow("subject code -1") << "YES" << 1 << 1 << 1 << -1 << 8 << 8 << "20" << gone;
    // The first row names the teacher (subject) of the second.
    QTest::newRow("the same teacher twice") << "NO" << 2 << 1 << 2 << 1 << 8 << 8 << "20"
                                            << "Teacher Already Selected";
    QTest::newRow("the same subject twice") << "NO" << 1 << 2 << 1 << 2 << 8 << 8 << "20"
                                            << "Subject Already Selected";
    QTest::newRow("a teacher's 1000 marks")
        << "NO" << 1 << 1 << 1 << 1 << 1000 << 8 << "20" << teacherMarksWords;
    QTest::newRow("a teacher's marks none")
        << "NO" << 1 << 1 << 1 << 1 << 0 << 8 << "20" << teacherMarksWords;
    QTest::newRow("a teacher's marks one short")
        << "NO" << 1 << 1 << 1 << 1 << 7 << 8 << "20" << teacherMarksWords;
    QTest::newRow("a subject's 1000 marks")
        << "NO" << 1 << 1 << 1 << 1 << 8 << 1000 << "20"
        << "Free Periods Of Subject 1 Do Not Match The 8 Periods Of A Day";
    QTest::newRow("weekly periods abc") << "NO" << 1 << 1 << 1 << 1 << 8 << 8 << "abc"
                                        << "No. Of Periods Of Teacher 0001 Is Not A Number";
    QTest::newRow("weekly periods -3") << "NO" << 1 << 1 << 1 << 1 << 8 << 8 << "-3"
                                       << "No. Of Periods Of Teacher 0001 Is Not A Number";
    QTest::newRow("weekly periods 20abc") << "NO" << 1 << 1 << 1 << 1 << 8 << 8 << "20abc"
                                          << "No. Of Periods Of Teacher 0001 Is Not A Number";
    QTest::newRow("7 teachers, 3 subjects: saved")
        << "YES" << 7 << 3 << 1 << 1 << 8 << 8 << "20" << QString();
    // A teacher master row without weekly periods gives the screen an empty text.
    QTest::newRow("weekly periods blank: saved") << "NO" << 1 << 1 << 1 << 1 << 8 << 8 << "" << QString();
}

void tst_PhaseOneSettings::settingsNoScreenMakesAreRefused() {
    QFETCH(QString, option);
    QFETCH(int, teachers);
    QFETCH(int, subjects);
    QFETCH(int, teacherCode);
    QFETCH(int, subjectCode);
    QFETCH(int, teacherMarks);
    QFETCH(int, subjectMarks);
    QFETCH(QString, weekly);
    QFETCH(QString, words);
    testing::TestDatabase t;
    // Nine teachers and five subjects exist, so rows 8 and 4 are refused for the row limits and
    // not for unknown codes.
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 8, 8).teachers(9, 30).subjects(5).build();
    const QStringList periods = periodNames(gcnnVaviDizer);
    // A saved sample is snapshotted first, so that a refusal can be checked to leave every table
    // exactly as it was.
    saveSettings(gcnnVaviDizer, sample(8), periods, Week{5, 8, 8});
    const QStringList before = settingsTables();
    PhaseOneSettings s;
    s.uniformPeriod = option;
    for (int i = 1; i <= teachers; ++i) {
        // Names are padded to four digits, for example "Teacher 0001". Row i marks period i, which
        // for 7 or 8 teachers still lies within the day's eight periods.
        FreeRow r = rowWith(QString("Teacher %1").arg(i, 4, 10, QChar('0')), 8, {i}, "20");
        if (i == 1) {
            r.code = teacherCode;
            // A resize to 1000 pads with false, a resize to 0 empties the row, and a resize to 7
            // drops period 8. The mark at period 1 survives all but 0.
            r.free.resize(size_t(teacherMarks));
            r.noOfPeriods = weekly;
        } else {
            r.code = i;
        }
        s.teachers.push_back(r);
    }
    for (int i = 1; i <= subjects; ++i) {
        FreeRow r = rowWith(QString("Subject %1").arg(i), 8, {i});
        r.code = i == 1 ? subjectCode : i;
        if (i == 1)
            r.free.resize(size_t(subjectMarks));
        s.subjects.push_back(r);
    }
    // The refusal text is the DbError's description; it stays empty when the save succeeds.
    QString refusal;
    try {
        saveSettings(gcnnVaviDizer, s, periods, Week{5, 8, 8});
    } catch (const data::DbError& e) {
        refusal = e.description();
    }
    QCOMPARE(refusal, words);
    if (words.isEmpty())
        compareSettings(*loadPhaseOneSettings(gcnnVaviDizer, periods), s);
    else
        QCOMPARE(settingsTables(), before);
    // No transaction is left open after a refused save.
    QCOMPARE(gcnnVaviDizer.transactionDepth(), 0);
}

void tst_PhaseOneSettings::defaultSettingsAreSavedWhenNoneExist() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 8, 8).teachers(2, 30).subjects(3).build();
    QVERIFY(!settingsExist(gcnnVaviDizer));
    // With nothing saved yet, the defaults have the option "NO", and the save creates the detail
    // tables.
    const PhaseOneSettings s = ensureSettings(gcnnVaviDizer, Week{5, 8, 8});
    QCOMPARE(s.uniformPeriod, QString("NO"));
    QVERIFY(settingsExist(gcnnVaviDizer));
    QVERIFY(gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(gcnnVaviDizer.tableExists("AGP1SubjectDetails"));
    // Saved settings are kept as they are.
    saveSettings(gcnnVaviDizer, sample(8), periodNames(gcnnVaviDizer), Week{5, 8, 8});
    // Once settings exist, ensureSettings returns them unchanged.
    compareSettings(ensureSettings(gcnnVaviDizer, Week{5, 8, 8}), sample(8));
}

void tst_PhaseOneSettings::deleteEmptiesTheTables() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 8, 8).teachers(2, 30).subjects(3).build();
    saveSettings(gcnnVaviDizer, sample(8), periodNames(gcnnVaviDizer), Week{5, 8, 8});
    deleteSettings(gcnnVaviDizer);
    QVERIFY(!settingsExist(gcnnVaviDizer));
    // The teacher and subject detail tables are dropped. The subject-teacher table stays, since
    // COUNT(*) can still query it, but it is empty.
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1SubjectDetails"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AGP1SubjectTeacherDetails").toInt(), 0);
}

void tst_PhaseOneSettings::subjectTeachersLeaveOutCombinedClasses() {
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer)
        .week(5, 8, 8)
        .teachers(3, 30)
        .subjects(2)
        .classes(3, 1)
        .allot(2, 1, 1, 1, 3)
        .allot(2, 2, 1, 1, 2)
        .allot(1, 3, 1, 1, 4)
        .allot(3, 1, 1, 2, 4)
        .build();
    // Teacher 1's only Subject 1 allotment is in class 3, and marking it CCSystem 'Y' leaves
    // teacher 1 out. Teacher 3 teaches only Subject 2.
    gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CCSystem = 'Y' WHERE TeacherCode = 1");
    const auto list = subjectTeachers(gcnnVaviDizer, 1, "Subject 1");
    QCOMPARE(int(list.size()), 1);
    QCOMPARE(list[0].teacherName, QString("Teacher 0002"));
    // Teacher 2's Subject 1 allotments in classes 1 and 2 add up: 3 + 2 = 5.
    QCOMPARE(list[0].periods, 5);
    QCOMPARE(list[0].subjectName, QString("Subject 1"));
}

void tst_PhaseOneSettings::classwiseDays_data() {
    QTest::addColumn<QString>("rows");   // ClassCode:days rows before the sync
    QTest::addColumn<bool>("rewritten");

    // Five classes; the school has five days.
    QTest::newRow("a class missing") << "1:5 2:5 3:5 4:5" << true;
    QTest::newRow("a row above the school") << "1:5 2:5 3:6 4:5 5:5" << true;
    QTest::newRow("fewer days kept") << "1:4 2:4 3:4 4:4 5:4" << false;
}

void tst_PhaseOneSettings::classwiseDays() {
    QFETCH(QString, rows);
    QFETCH(bool, rewritten);
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 8, 8).classes(5, 1).build();
    // The first sync brings the table into being, so the DELETE and the staged inserts have a
    // table to write into.
    syncClasswiseWorkingDays(gcnnVaviDizer, 5);
    gcnnVaviDizer.execute("DELETE FROM ClasswiseNoOfWorkingDays");
    for (const QString& r : rows.split(' '))
        gcnnVaviDizer.execute("INSERT INTO ClasswiseNoOfWorkingDays VALUES (?, ?)",
                              {r.section(':', 0, 0).toInt(), r.section(':', 1, 1).toInt()});
    // The return value says whether the sync rewrote the rows.
    QCOMPARE(syncClasswiseWorkingDays(gcnnVaviDizer, 5), rewritten);
    QStringList after;
    for (const data::Row& r : gcnnVaviDizer.select(
             "SELECT ClassCode, NoOfWorkingDays FROM ClasswiseNoOfWorkingDays ORDER BY ClassCode"))
        after << r.toText(0) + ':' + r.toText(1);
    // The staged rows are listed in ClassCode order, so a kept table reads back as the same text.
    QCOMPARE(after.join(' '), rewritten ? QString("1:5 2:5 3:5 4:5 5:5") : rows);
}

// The main that QTEST_MAIN generates runs every slot in turn. Because the Q_OBJECT class lives in
// this .cpp, the moc output is included at the end.
QTEST_MAIN(tst_PhaseOneSettings)
#include "tst_phaseonesettings.moc"
