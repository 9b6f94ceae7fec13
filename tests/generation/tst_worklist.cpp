// The work list of the first generation phase: what each group lists and in which order, the periods
// each row still lacks, combined groups listed once as a whole, and the check that every class teacher
// can still get the uniform periods he needs.

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WorkList.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <map>
#include <random>
#include <set>

using namespace generation;
using modVaviDizer::gcnnVaviDizer;

namespace {

// A school of six teachers and subjects and three classes of two divisions; six days of eight periods
// with `lastDay` periods on the last, and no allotment yet.
testing::SchoolBuilder& school(testing::SchoolBuilder& b, int days = 6, int lastDay = 8) {
    return b.week(days, 8, lastDay).teachers(6, 40).subjects(6).classes(3, 2);
}

void setClassTeacher(int teacher, int classCode, int division, int subject, int period) {
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ?, "
                          "PeriodCode = ? WHERE TeacherCode = ?",
                          {classCode, division, subject, period, teacher});
}

void setClassDays(int classCode, int days) {
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    gcnnVaviDizer.execute("INSERT OR REPLACE INTO ClasswiseNoOfWorkingDays (ClassCode, NoOfWorkingDays) "
                          "VALUES (?, ?)",
                          {classCode, days});
}

void place(int classCode, int division, int day, int period, int subject, int teacher,
           const QString& manual = "1") {
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, ?, '', '', '')",
                          {classCode, division, day, period, subject, teacher, manual});
}

// Ties an allotment (by teacher, class, division, subject) into a group of one kind.
void group(const char* column, int number, int teacher, int classCode, int division, int subject) {
    gcnnVaviDizer.execute(
        QString("UPDATE WorkAllotmentEntry SET %1 = ? WHERE TeacherCode = ? AND ClassCode = ? "
                "AND DivisionCode = ? AND SubjectCode = ?")
            .arg(column),
        {number, teacher, classCode, division, subject});
}

void setSystem(const char* column, int teacher, int classCode, int division, int subject) {
    gcnnVaviDizer.execute(QString("UPDATE WorkAllotmentEntry SET %1 = 'Y' WHERE TeacherCode = ? AND "
                                  "ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?")
                              .arg(column),
                          {teacher, classCode, division, subject});
}

void saveSetTeachersAndSubjects(const std::vector<int>& teachers, const std::vector<int>& subjects,
                                const QString& option = "YES") {
    const QStringList periods = periodNames(gcnnVaviDizer);
    PhaseOneSettings s;
    s.uniformPeriod = option;
    for (int t : teachers) {
        FreeRow r;
        r.name = QString("Teacher %1").arg(t, 4, 10, QLatin1Char('0'));
        r.code = t;
        r.noOfPeriods = "40";
        r.free.assign(size_t(periods.size()), false);
        r.free[0] = true;
        s.teachers.push_back(r);
    }
    for (int j : subjects) {
        FreeRow r;
        r.name = QString("Subject %1").arg(j);
        r.code = j;
        r.free.assign(size_t(periods.size()), false);
        s.subjects.push_back(r);
    }
    saveSettings(gcnnVaviDizer, s, periods, Week{6, 8, 8});
}

// "group.id teacher class/division subject [pPeriod] p1/p2 [CC] [CT]": one row of the list.
QString describe(const WorkRow& w) {
    QString s = QString("%1.%2 t%3 %4/%5 s%6")
                    .arg(w.groupNo)
                    .arg(w.id)
                    .arg(w.teacherCode)
                    .arg(w.classCode)
                    .arg(w.divisionCode)
                    .arg(w.subjectCode);
    if (w.periodCode)
        s += QString(" p%1").arg(w.periodCode);
    s += QString(" %1/%2").arg(w.p1Insert).arg(w.p2Insert);
    if (!w.ccSystem.isEmpty())
        s += " CC" + w.ccSystem;
    if (!w.ctSystem.isEmpty())
        s += " CT" + w.ctSystem;
    return s;
}

QStringList describe(const WorkList& list) {
    QStringList l;
    for (const WorkRow& w : list)
        l << describe(w);
    return l;
}

// Builds, and checks that the table holds what the build returned.
QStringList build(bool uniform) {
    const WorkList list = buildAutoGenPhase1(gcnnVaviDizer, uniform);
    const WorkList stored = readWorkList(gcnnVaviDizer);
    if (!(stored == list))
        return {"the table differs from the list"};
    return describe(list);
}

}   // namespace

class tst_WorkList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classTeacherPeriods_data();
    void classTeacherPeriods();
    void placedPeriodsAdjustClassTeacherRows_data();
    void placedPeriodsAdjustClassTeacherRows();
    void combinedChainIsOneEntry();
    void classTeacherGroupListedOnce();
    void groupsComeInOrderWithTheirNumbers();
    void uniformOption_data();
    void uniformOption();
    void placedPeriodsLowerGroupsTwoToFour();
    void repeatedAllotmentIsListedOnce();
    void emptyListEmptiesTheTable();
    void savedOverItsOwnRows_data();
    void savedOverItsOwnRows();
    void buildJoinsTheCallersTransaction();
    void settingsThatNoLongerMatchThePeriods();
    void everyCombinedGroupListedWhole();

    void uniformCondition_data();
    void uniformCondition();
    void uniformConditionListsEveryFailingEntry();
};

void tst_WorkList::classTeacherPeriods_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("lastDay");     // periods on the last day, of eight
    QTest::addColumn<int>("classDays");   // -1: the class has no row
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("periods");
    QTest::addColumn<QString>("row");

    QTest::newRow("more periods than days") << 6 << 8 << 5 << 3 << 7 << "1.1 t1 1/1 s1 p3 5/2";
    QTest::newRow("beyond a short last day") << 6 << 5 << 5 << 7 << 7 << "1.1 t1 1/1 s1 p7 4/3";
    QTest::newRow("within a short last day") << 6 << 5 << 5 << 5 << 7 << "1.1 t1 1/1 s1 p5 5/2";
    QTest::newRow("fewer periods than days") << 6 << 8 << 5 << 3 << 3 << "1.1 t1 1/1 s1 p3 3/0";
    QTest::newRow("last period of a full week") << 6 << 8 << 6 << 8 << 7 << "1.1 t1 1/1 s1 p8 6/1";
    QTest::newRow("class without its days: the school's") << 6 << 8 << -1 << 3 << 7 << "1.1 t1 1/1 s1 p3 6/1";
    QTest::newRow("class days above the school's") << 5 << 8 << 7 << 3 << 7 << "1.1 t1 1/1 s1 p3 5/2";
    QTest::newRow("period the day does not have") << 6 << 8 << 6 << 9 << 7 << "1.1 t1 1/1 s1 p9 0/7";
    QTest::newRow("week of no days") << 0 << 8 << -1 << 3 << 4 << "1.1 t1 1/1 s1 p3 0/4";
}

void tst_WorkList::classTeacherPeriods() {
    QFETCH(int, days);
    QFETCH(int, lastDay);
    QFETCH(int, classDays);
    QFETCH(int, period);
    QFETCH(int, periods);
    QFETCH(QString, row);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b, days, lastDay).allot(1, 1, 1, 1, periods).allot(2, 1, 1, 2, 3).build();
    setClassTeacher(1, 1, 1, 1, period);
    if (classDays >= 0)
        setClassDays(1, classDays);
    QCOMPARE(build(true), QStringList{row});
}

void tst_WorkList::placedPeriodsAdjustClassTeacherRows_data() {
    QTest::addColumn<int>("periods");   // the class teacher's allotment; the class works five days
    QTest::addColumn<int>("inUniform");
    QTest::addColumn<int>("elsewhere");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("row");

    QTest::newRow("phase one rows") << 7 << 2 << 1 << "1"
                                    << "1.1 t1 1/1 s1 p3 3/1";
    QTest::newRow("rows placed by hand") << 7 << 2 << 1 << "M"
                                         << "1.1 t1 1/1 s1 p3 3/1";
    QTest::newRow("phase two rows") << 7 << 2 << 1 << "2"
                                    << "1.1 t1 1/1 s1 p3 3/1";
    QTest::newRow("nothing outside: off the uniform ones") << 5 << 2 << 1 << "1"
                                                           << "1.1 t1 1/1 s1 p3 2/0";
    QTest::newRow("more outside than the rest") << 6 << 0 << 2 << "M"
                                                << "1.1 t1 1/1 s1 p3 5/-1";
    QTest::newRow("all placed") << 5 << 5 << 0 << "1"
                                << "1.1 t1 1/1 s1 p3 0/0";
}

void tst_WorkList::placedPeriodsAdjustClassTeacherRows() {
    QFETCH(int, periods);
    QFETCH(int, inUniform);
    QFETCH(int, elsewhere);
    QFETCH(QString, manual);
    QFETCH(QString, row);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, periods).build();
    setClassTeacher(1, 1, 1, 1, 3);
    setClassDays(1, 5);
    for (int d = 1; d <= inUniform; ++d)
        place(1, 1, d, 3, 1, 1, manual);
    for (int d = 1; d <= elsewhere; ++d)
        place(1, 1, d, 5, 1, 1, manual);
    // Rows of other allotments in the class-division count for nobody here.
    place(1, 1, 6, 3, 2, 2, manual);
    QCOMPARE(build(true), QStringList{row});
}

void tst_WorkList::combinedChainIsOneEntry() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    // A (1 A) and B (2 A) share a combined subject, B and E (2 A, the combined teacher's added row) a
    // combined teacher group, E and F (3 B, the combined class's added row) a combined class group: one
    // group, although F lies three links away from A. G stands alone.
    school(b)
        .allot(1, 1, 1, 1, 4)   // A
        .allot(2, 2, 1, 1, 4)   // B
        .allot(3, 2, 1, 2, 4)   // E
        .allot(3, 3, 2, 2, 4)   // F
        .allot(4, 3, 1, 3, 2)   // G
        .build();
    group("CPGroupNo", 1, 1, 1, 1, 1);
    group("CPGroupNo", 1, 2, 2, 1, 1);
    group("CTGroupNo", 7, 2, 2, 1, 1);
    group("CTGroupNo", 7, 3, 2, 1, 2);
    setSystem("CTSystem", 3, 2, 1, 2);
    group("CCGroupNo", 7, 3, 2, 1, 2);
    group("CCGroupNo", 7, 3, 3, 2, 2);
    setSystem("CCSystem", 3, 3, 2, 2);
    place(3, 2, 1, 4, 2, 3, "M");
    // Sources by class and division: A takes number 1 and lists the group; B, E and F take 2 to 4.
    QCOMPARE(build(false), (QStringList{"4.1 t1 1/1 s1 0/4", "4.1 t2 2/1 s1 0/4", "4.1 t3 2/1 s2 0/4 CTY",
                                        "4.1 t3 3/2 s2 0/3 CCY"}));
}

void tst_WorkList::classTeacherGroupListedOnce() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 2, 1, 1, 5).allot(2, 1, 1, 1, 5).allot(3, 3, 1, 3, 6).build();
    // Two class teachers in one combined subject group; the entry of class 1 comes first and lists the
    // group in its period, the entry of class 2 finds its first member listed and lists nothing.
    group("CPGroupNo", 4, 1, 2, 1, 1);
    group("CPGroupNo", 4, 2, 1, 1, 1);
    setClassTeacher(1, 2, 1, 1, 2);
    setClassTeacher(2, 1, 1, 1, 6);
    setClassTeacher(3, 3, 1, 3, 1);
    QCOMPARE(build(true),
             (QStringList{"1.1 t1 2/1 s1 p6 5/0", "1.1 t2 1/1 s1 p6 5/0", "1.3 t3 3/1 s3 p1 6/0"}));
}

void tst_WorkList::groupsComeInOrderWithTheirNumbers() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b)
        .allot(2, 3, 1, 2, 3)   // teacher 2, class 3 first in the table
        .allot(2, 1, 2, 2, 4)
        .allot(5, 2, 1, 4, 2)
        .allot(6, 2, 2, 4, 3)
        .allot(4, 1, 1, 5, 2)
        .allot(6, 3, 2, 5, 2)
        .allot(1, 2, 2, 6, 5)
        .build();
    // Number 1: a class teacher without an allotment in his class-division.
    setClassTeacher(1, 1, 1, 1, 4);
    // Teacher 2 is set (numbers 2 and 3, by class; number 2 brings in the group of teachers 5 and 6),
    // teacher 3 is set but has no allotment (no number).
    group("CTGroupNo", 2, 5, 2, 1, 4);
    group("CTGroupNo", 2, 2, 1, 2, 2);
    group("CCGroupNo", 3, 6, 2, 2, 4);
    group("CCGroupNo", 3, 2, 1, 2, 2);
    // Subject 4 is set: its two allotments (numbers 4 and 5) are listed already. Subject 6 is set too
    // (number 6).
    // Group 4: the combined subject of teachers 4 and 6 takes number 7; its other sources and those of
    // the group listed in group 2 take 8 to 11 and list nothing.
    group("CPGroupNo", 9, 4, 1, 1, 5);
    group("CPGroupNo", 9, 6, 3, 2, 5);
    saveSetTeachersAndSubjects({2, 3}, {4, 6});
    QCOMPARE(build(true),
             (QStringList{"2.2 t2 1/2 s2 0/4", "2.2 t5 2/1 s4 0/2", "2.2 t6 2/2 s4 0/3", "2.3 t2 3/1 s2 0/3",
                          "3.6 t1 2/2 s6 0/5", "4.7 t4 1/1 s5 0/2", "4.7 t6 3/2 s5 0/2"}));
}

void tst_WorkList::uniformOption_data() {
    QTest::addColumn<bool>("uniform");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("YES") << true << QStringList{"1.1 t1 1/1 s1 p2 5/1", "2.3 t2 1/1 s2 0/3"};
    QTest::newRow("NO") << false << QStringList{"2.1 t1 1/1 s1 0/6", "2.2 t2 1/1 s2 0/3"};
}

void tst_WorkList::uniformOption() {
    QFETCH(bool, uniform);
    QFETCH(QStringList, rows);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    // The last day has one period: period 2 comes on five days.
    school(b, 6, 1).allot(1, 1, 1, 1, 6).allot(2, 1, 1, 2, 3).build();
    setClassTeacher(1, 1, 1, 1, 2);
    setClassDays(1, 6);
    saveSetTeachersAndSubjects({1, 2}, {}, uniform ? "YES" : "NO");
    QCOMPARE(build(uniform), rows);
}

void tst_WorkList::placedPeriodsLowerGroupsTwoToFour() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 3).allot(2, 1, 2, 2, 4).allot(3, 2, 1, 3, 2).allot(4, 2, 2, 3, 2).build();
    group("CPGroupNo", 1, 3, 2, 1, 3);
    group("CPGroupNo", 1, 4, 2, 2, 3);
    saveSetTeachersAndSubjects({1}, {2});
    // Placed in any period, with any marker; more than allotted gives a negative rest.
    place(1, 1, 1, 1, 1, 1, "M");
    place(1, 1, 2, 5, 1, 1, "2");
    place(1, 2, 1, 4, 2, 2, "1");
    for (int d = 1; d <= 3; ++d)
        place(2, 1, d, 7, 3, 3, "M");
    QCOMPARE(build(false), (QStringList{"2.1 t1 1/1 s1 0/1", "3.2 t2 1/2 s2 0/3", "4.3 t3 2/1 s3 0/-1",
                                        "4.3 t4 2/2 s3 0/2"}));
}

void tst_WorkList::repeatedAllotmentIsListedOnce() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 3).allot(2, 1, 2, 2, 4).allot(1, 1, 1, 1, 5).build();
    // The repeat carries a group number of its own: it ties the allotment to teacher 2's row.
    gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CCGroupNo = 5 WHERE NoOfSectionPeriods IN (4, 5)");
    QCOMPARE(build(false), (QStringList{"4.1 t1 1/1 s1 0/3", "4.1 t2 1/2 s2 0/4"}));
}

void tst_WorkList::emptyListEmptiesTheTable() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 3).build();
    saveWorkList(gcnnVaviDizer, {WorkRow{2, 1, 1, 1, 1, 1, 0, 0, 3, "", ""}});
    QCOMPARE(build(true), QStringList{});
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AutoGenPhase1").toInt(), 0);
}

void tst_WorkList::savedOverItsOwnRows_data() {
    QTest::addColumn<bool>("phaseOne");
    QTest::addColumn<int>("change");
    const char* changes[] = {"other periods", "a row more", "a row less", "another ID", "another marker"};
    for (bool phaseOne : {true, false})
        for (int change = 0; change <= 4; ++change)
            if (phaseOne || change != 3)   // the second phase's table keeps no ID
                QTest::newRow(qPrintable(
                    QString("%1, %2").arg(phaseOne ? "AutoGenPhase1" : "AutoGenPhase2", changes[change])))
                    << phaseOne << change;
}

// A list saved over the table's own rows leaves the table as a save into an empty table does.
void tst_WorkList::savedOverItsOwnRows() {
    QFETCH(bool, phaseOne);
    QFETCH(int, change);
    testing::TestDatabase t;
    data::Database& db = gcnnVaviDizer;
    const WorkListTable table = phaseOne ? WorkListTable::PhaseOne : WorkListTable::PhaseTwo;
    const QString name = phaseOne ? "AutoGenPhase1" : "AutoGenPhase2";
    const auto rows = [&] {
        QStringList out;
        for (const data::Row& r : db.select("SELECT * FROM " + name + " ORDER BY rowid")) {
            QStringList values;
            for (int i = 0; i < r.size(); ++i)
                values << (r.isNull(i) ? QString("null") : r.toText(i));
            out << values.join('/');
        }
        return out;
    };
    const int id = phaseOne ? 1 : 0;
    WorkList list{WorkRow{1, id, 1, 1, 1, 1, 2, 3, 2, "", ""}, WorkRow{4, id, 2, 1, 2, 2, 0, 0, 5, "Y", ""},
                  WorkRow{4, id, 3, 1, 3, 3, 0, 0, -1, "", "Y"}};
    saveWorkList(db, list, table);
    switch (change) {
    case 0:
        list[0].p1Insert = 0;
        list[2].p2Insert = 4;
        break;
    case 1:
        list.push_back(WorkRow{4, id, 4, 1, 4, 4, 0, 0, 1, "", ""});
        break;
    case 2:
        list.pop_back();
        break;
    case 3:
        list[1].id = 7;
        break;
    default:
        list[1].ccSystem = "";
        break;
    }
    saveWorkList(db, list, table);
    const QStringList over = rows();
    QVERIFY(readWorkList(db, table) == list);
    db.execute("DELETE FROM " + name);
    saveWorkList(db, list, table);
    QCOMPARE(over, rows());
}

void tst_WorkList::buildJoinsTheCallersTransaction() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 3).build();
    saveSetTeachersAndSubjects({1}, {});
    {
        data::Transaction run(gcnnVaviDizer);
        QCOMPARE(describe(buildAutoGenPhase1(gcnnVaviDizer, false)), QStringList{"2.1 t1 1/1 s1 0/3"});
        QCOMPARE(gcnnVaviDizer.transactionDepth(), 1);
        // Not committed: the run's rollback takes the list with it.
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AutoGenPhase1").toInt(), 0);
}

void tst_WorkList::settingsThatNoLongerMatchThePeriods() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 3).allot(2, 1, 2, 2, 2).build();
    saveSetTeachersAndSubjects({1}, {2});
    // The day loses two periods after the settings were saved: the tables keep columns P7 and P8.
    testing::rows::insertSchool(gcnnVaviDizer, 6, 6, 6, 3, 1);
    QCOMPARE(build(false), (QStringList{"2.1 t1 1/1 s1 0/3", "3.2 t2 1/2 s2 0/2"}));
    // The settings tables dropped behind the settings' back: no set teacher or subject.
    data::dropTeacherSettingsTable(gcnnVaviDizer);
    data::dropSubjectSettingsTable(gcnnVaviDizer);
    QCOMPARE(build(false), QStringList{});
}

// On a seeded random school with random combined groups, every grouped allotment is listed once in
// group 4, and each entry holds exactly the group its allotments belong to.
void tst_WorkList::everyCombinedGroupListedWhole() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    b.week(6, 8, 8).teachers(30, 0).subjects(10).classes(6, 2).allotRandomly(0.8, 5).build();
    std::mt19937 random(11);
    const data::Rows rows = gcnnVaviDizer.select("SELECT rowid FROM WorkAllotmentEntry ORDER BY rowid");
    const char* columns[] = {"CPGroupNo", "CCGroupNo", "CTGroupNo"};
    for (const data::Row& r : rows)
        if (random() % 3 == 0)
            gcnnVaviDizer.execute(
                QString("UPDATE WorkAllotmentEntry SET %1 = ? WHERE rowid = ?").arg(columns[random() % 3]),
                {int(random() % 12) + 1, r.toInt(0)});
    const WorkList list = buildAutoGenPhase1(gcnnVaviDizer, false);
    using Codes = std::tuple<int, int, int, int>;
    std::map<int, std::set<Codes>> entries;
    for (const WorkRow& w : list) {
        QCOMPARE(w.groupNo, 4);
        QVERIFY(entries[w.id].insert({w.teacherCode, w.classCode, w.divisionCode, w.subjectCode}).second);
    }
    QCOMPARE(int(list.size()),
             gcnnVaviDizer
                 .scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo > 0 OR CCGroupNo > 0 OR "
                         "CTGroupNo > 0")
                 .toInt());
    QVERIFY(entries.size() > 1);
    for (const auto& [id, codes] : entries) {
        const auto& [teacher, classCode, division, subject] = *codes.begin();
        std::set<Codes> closure;
        for (const combined::GroupRow& g :
             combined::groupMembers(gcnnVaviDizer, {teacher, classCode, division, subject}))
            closure.insert({g.codes.teacher, g.codes.classCode, g.codes.division, g.codes.subject});
        QCOMPARE(codes, closure);
    }
}

void tst_WorkList::uniformCondition_data() {
    QTest::addColumn<int>("days");        // of the school
    QTest::addColumn<int>("lastDay");     // periods on the last day, of eight
    QTest::addColumn<int>("classDays");   // -1: the class has no row
    QTest::addColumn<int>("period");      // the uniform period
    QTest::addColumn<int>("periods");     // the class teacher's allotment; 0: none
    QTest::addColumn<int>("others");      // days with another subject in the period
    QTest::addColumn<int>("own");         // days with the class teacher's subject in the period
    QTest::addColumn<bool>("fails");

    QTest::newRow("open period") << 6 << 8 << 6 << 3 << 6 << 0 << 0 << false;
    QTest::newRow("two days taken by others") << 6 << 8 << 6 << 3 << 6 << 2 << 0 << true;
    QTest::newRow("two days of his own subject") << 6 << 8 << 6 << 3 << 6 << 0 << 2 << false;
    QTest::newRow("beyond a short last day") << 6 << 5 << 6 << 7 << 6 << 0 << 0 << false;
    QTest::newRow("beyond a short last day, one taken") << 6 << 5 << 6 << 7 << 6 << 1 << 0 << true;
    QTest::newRow("class of five days, one taken") << 6 << 8 << 5 << 3 << 6 << 1 << 0 << false;
    QTest::newRow("class of five days, two taken") << 6 << 8 << 5 << 3 << 6 << 2 << 0 << true;
    QTest::newRow("fewer periods than days") << 6 << 8 << 6 << 3 << 4 << 2 << 0 << false;
    QTest::newRow("fewer periods than open days") << 6 << 8 << 6 << 3 << 4 << 3 << 0 << true;
    QTest::newRow("class without its days: the school's") << 6 << 8 << -1 << 3 << 6 << 0 << 0 << false;
    QTest::newRow("class without its days, one taken") << 6 << 8 << -1 << 3 << 6 << 1 << 0 << true;
    QTest::newRow("teacher without the allotment") << 6 << 8 << 6 << 3 << 0 << 6 << 0 << false;
    QTest::newRow("period the day does not have") << 6 << 8 << 6 << 9 << 6 << 0 << 0 << true;
    QTest::newRow("week of no days") << 0 << 8 << -1 << 3 << 6 << 0 << 0 << false;
}

void tst_WorkList::uniformCondition() {
    QFETCH(int, days);
    QFETCH(int, lastDay);
    QFETCH(int, classDays);
    QFETCH(int, period);
    QFETCH(int, periods);
    QFETCH(int, others);
    QFETCH(int, own);
    QFETCH(bool, fails);
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b, days, lastDay).allot(2, 1, 2, 2, 4);
    if (periods)
        b.allot(1, 1, 2, 1, periods);
    b.build();
    setClassTeacher(1, 1, 2, 1, period);
    if (classDays >= 0)
        setClassDays(1, classDays);
    for (int d = 1; d <= others; ++d)
        place(1, 2, d, period, 2, 2);
    for (int d = 1; d <= own; ++d)
        place(1, 2, days + 1 - d, period, 1, 1, "M");
    // The class teacher's own period elsewhere, and another class-division's, change nothing.
    place(1, 1, 1, period, 3, 3);
    place(1, 2, 1, period == 1 ? 2 : 1, 3, 3);
    const QStringList expected =
        fails ? QStringList{"Class Name : Class 1    Division Name : B"} : QStringList{};
    QCOMPARE(uniformConditionFailures(gcnnVaviDizer), expected);
}

void tst_WorkList::uniformConditionListsEveryFailingEntry() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    school(b).allot(1, 1, 1, 1, 6).allot(2, 2, 1, 2, 6).allot(3, 3, 2, 3, 5).allot(4, 3, 1, 4, 6).build();
    QCOMPARE(uniformConditionFailures(gcnnVaviDizer), QStringList{});
    // Saved with the option "NO": the check looks at every uniform period all the same.
    saveSetTeachersAndSubjects({}, {}, "NO");
    setClassTeacher(1, 1, 1, 1, 2);
    setClassTeacher(2, 2, 1, 2, 4);
    setClassTeacher(3, 3, 2, 3, 4);
    setClassTeacher(4, 3, 1, 4, 0);   // no uniform period: not looked at
    place(1, 1, 1, 2, 5, 5);
    place(2, 1, 3, 4, 5, 5);
    // A combined teacher group in 3 B: two rows take one day.
    place(3, 2, 2, 4, 5, 5);
    place(3, 2, 2, 4, 6, 6);
    place(3, 1, 1, 4, 5, 5);
    const QStringList failures = uniformConditionFailures(gcnnVaviDizer);
    QCOMPARE(failures, (QStringList{"Class Name : Class 1    Division Name : A",
                                    "Class Name : Class 2    Division Name : A"}));
    QCOMPARE(
        uniformConditionMessage(failures),
        QString("Uniform Period Condition Is Not Satisfied For The Following Classes\r"
                "Class Name : Class 1    Division Name : A\rClass Name : Class 2    Division Name : A\r"));
}

VD_TEST_MAIN(tst_WorkList)

#include "tst_worklist.moc"
