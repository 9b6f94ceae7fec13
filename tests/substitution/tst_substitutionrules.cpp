// Substitution's rules on a small school: the periods of a day, the weekday whatever the desktop's
// language, the absent teacher's periods by half, the two refusals of a leave type, the candidates by
// scope with their counts and colours, allotting and removing with the rows they leave, and two
// workstations allotting at the same time.

#include "substitution/SubstitutionFixture.h"

#include "substitution/rules/SubstitutionRules.h"
#include "support/ShownTexts.h"

#include <QLocale>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <thread>

using namespace substitution;
using namespace substfixture;
using shell::Shade;

// These enums must be known to Qt's meta-type system before QTest::addColumn and QFETCH can carry
// them as data columns.
Q_DECLARE_METATYPE(substitution::LeaveType)
Q_DECLARE_METATYPE(substitution::LeaveRefusal)
Q_DECLARE_METATYPE(substitution::AllotOutcome)
Q_DECLARE_METATYPE(substitution::OwnLeave)

namespace {

// Builds a Wednesday choice with eight periods and kMorning. Class, division and subject default
// to 1, which is X-A subject 1, the lesson of Asha's P2 and P5. Fields in order: date, day code,
// absent teacher, leave type, period, class, division, subject, periods of the day, morning.
PeriodChoice choiceOf(int absent, int period, LeaveType leave, int classCode = 1, int division = 1,
                      int subject = 1) {
    return {kWednesday, kWednesdayCode, absent, leave, period, classCode, division, subject, 8, kMorning};
}

// "SACode LeaveDate Teacher Day Leave Period Class Division Subject Scope Assigned", by SACode.
QStringList substituteRows(data::Database& db) {
    QStringList rows;
    // Ordering by SACode lets the whole table compare as a list, e.g. "5 2024-01-17 1 3 0 2 1 1 1
    // S 2" for Bina (2) covering Asha (1) in P2.
    for (const data::Row& r : db.select("SELECT * FROM SubstituteAllotment ORDER BY SACode")) {
        QStringList v;
        for (int i = 0; i < r.size(); ++i)
            v << r.toText(i);
        rows << v.join(' ');
    }
    return rows;
}

QString describe(const Candidate& c) {
    // Indexed by int(c.allot), so the allot value must stay within 0 to 2.
    static const char* allot[] = {"NO", "YES", "YES-other"};
    // Gives e.g. "Deepa 1/1/0 YES-other leave0". In every expected string here, the available
    // count equals free minus assigned.
    return QStringLiteral("%1 %2/%3/%4 %5 leave%6")
        .arg(c.name)
        .arg(c.free)
        .arg(c.assigned)
        .arg(c.available())
        .arg(allot[int(c.allot)])
        .arg(int(c.ownLeave));
}

QStringList describe(const std::vector<Candidate>& list) {
    QStringList l;
    for (const Candidate& c : list)
        l << describe(c);
    return l;
}

}   // namespace

// Each test builds its own TestDatabase, so no test sees another's allotments.
class tst_SubstitutionRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void periodsOfDay_data();
    void periodsOfDay();
    void weekdayInAnyLanguage();
    void teacherDayAndItsGrid();
    void offDayGrid();
    void periodsOfTheChosenHalf_data();
    void periodsOfTheChosenHalf();
    void lessonInTheDaysLastPeriod_data();
    void lessonInTheDaysLastPeriod();
    void coverOutsideTheHalf_data();
    void coverOutsideTheHalf();
    void leaveTypeRefusals_data();
    void leaveTypeRefusals();
    void ownLeave_data();
    void ownLeave();
    void onLeaveInPeriod_data();
    void onLeaveInPeriod();
    void candidatesByScope();
    void candidatesGridShowsCountsAndColours();
    void allotWritesOneRowAndReplacesTheSubstitute();
    void allotRewritesTheLeaveTypeOfTheDate();
    void allotRefusals_data();
    void allotRefusals();
    void allotRefusesAChoiceNoScreenMakes_data();
    void allotRefusesAChoiceNoScreenMakes();
    void removeDeletesThePeriodsRows();
    void removalOfNothingReportsIt_data();
    void removalOfNothingReportsIt();
    void twoWorkstationsAllotAtOnce();
};

// The rows show a five-day week counted on from firstDay and wrapping past 7. From day 5 the
// working days are 5, 6, 7, 1 and 2, with the last one short (6 periods), and days 3 and 4 are
// off. Day code 0 matches no day.
void tst_SubstitutionRules::periodsOfDay_data() {
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("dayCode");
    QTest::addColumn<int>("periods");
    QTest::newRow("Friday, the short last day") << 1 << 5 << 6;
    QTest::newRow("Wednesday") << 1 << 3 << 8;
    QTest::newRow("Saturday, off") << 1 << 6 << 0;
    QTest::newRow("Sunday, off") << 1 << 7 << 0;
    QTest::newRow("from day 5: last day is 2") << 5 << 2 << 6;
    QTest::newRow("from day 5: day 3 off") << 5 << 3 << 0;
    QTest::newRow("from day 5: day 4 off") << 5 << 4 << 0;
    QTest::newRow("from day 5: day 1 works") << 5 << 1 << 8;
    QTest::newRow("from day 3: last day is 7") << 3 << 7 << 6;
    QTest::newRow("from day 3: day 1 off") << 3 << 1 << 0;
    QTest::newRow("from day 3: day 2 off") << 3 << 2 << 0;
    QTest::newRow("no day") << 1 << 0 << 0;
}

void tst_SubstitutionRules::periodsOfDay() {
    QFETCH(int, firstDay);
    QFETCH(int, dayCode);
    QFETCH(int, periods);
    testing::TestDatabase t;
    // No school is built, so the period count comes from the week alone.
    QCOMPARE(teacherDay(t.db(), week(firstDay), kMonday, dayCode, Asha).periods, periods);
}

void tst_SubstitutionRules::weekdayInAnyLanguage() {
    testing::TestDatabase t;
    // The default locale is restored before the day table changes, so later checks and tests run
    // under the old one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Under a German default locale, the weekday name stays English and the day codes stay as
    // stored.
    QCOMPARE(weekdayName(kWednesday), QString("Wednesday"));
    QCOMPARE(dayCodeOfDate(t.db(), kWednesday), 3);
    QCOMPARE(dayCodeOfDate(t.db(), kMonday), 1);
    QLocale::setDefault(before);
    // A school whose week starts on Wednesday numbers Wednesday 1.
    t.db().execute("UPDATE DayMaster SET DayCode = ((OriginalDayCode + 4) % 7) + 1");
    QCOMPARE(dayCodeOfDate(t.db(), kWednesday), 1);
    QCOMPARE(dayCodeOfDate(t.db(), kMonday), 6);
}

void tst_SubstitutionRules::teacherDayAndItsGrid() {
    testing::TestDatabase t;
    buildSchool(t);
    // A lesson left beyond the day by a shorter week is not shown.
    place(t.db(), 1, 1, kWednesdayCode, 9, 1, Asha);
    const TeacherDay day = teacherDay(t.db(), week(), kWednesday, kWednesdayCode, Asha);
    QCOMPARE(day.periods, 8);
    QStringList classes;
    for (const Lesson& l : day.lessons)
        classes << l.className + l.divisionName;
    // There is one entry per period, P1 first. Asha teaches X-A in P2, P3 and P5 and IX-A in P7,
    // and the other periods are free. The P9 lesson is dropped.
    QCOMPARE(classes, QStringList({"", "XA", "XA", "", "XA", "", "IXA", ""}));
    QCOMPARE(day.lessons[6].classCode, 2);
    QCOMPARE(day.covered, std::vector<bool>(8, false));

    cover(t.db(), kWednesday, Asha, kWednesdayCode, 0, 3, 1, 1, 1, Bina);
    cover(t.db(), kWednesday, Asha, kWednesdayCode, 0, 4, 1, 1, 1, Bina);    // a period that lost its class
    cover(t.db(), kWednesday, Asha, kWednesdayCode, 0, 11, 1, 1, 1, Bina);   // beyond the day
    // The grid has four rows (period name, class, division, subject) and one column per period. A
    // covered column is light green even without a lesson, as P4 in row 3 shows, while an
    // uncovered lesson like P2 stays white. The P11 cover gets no column.
    const shell::WeekGrid g = periodsGrid(teacherDay(t.db(), week(), kWednesday, kWednesdayCode, Asha));
    QCOMPARE(g.columnCount(), 8);
    QCOMPARE(g.rowCount(), 4);
    QCOMPARE(g.text(0, 0), QString("P1"));
    // Column width is measured on the period name padded to 11 characters.
    QCOMPARE(g.column(7).widthText, QString("P8         "));
    QCOMPARE(g.text(1, 2), QString("X"));
    QCOMPARE(g.text(2, 2), QString("A"));
    QCOMPARE(g.text(3, 2), QString("MAT"));
    QCOMPARE(g.cell(1, 2).shade, Shade::LightGreen);
    QCOMPARE(g.cell(3, 3).shade, Shade::LightGreen);
    QCOMPARE(g.text(1, 3), QString());
    QCOMPARE(g.cell(1, 1).shade, Shade::White);
    // Column 6 is P7, IX-A: class 2, division 1, subject 1. A free column such as P1 gives class
    // 0.
    const LessonCodes codes = lessonCodesAt(g, 6);
    QCOMPARE(codes.classCode, 2);
    QCOMPARE(codes.divisionCode, 1);
    QCOMPARE(codes.subjectCode, 1);
    QCOMPARE(lessonCodesAt(g, 0).classCode, 0);

    // Friday: six periods.
    QCOMPARE(periodsGrid(teacherDay(t.db(), week(), kFriday, 5, Asha)).columnCount(), 6);
}

void tst_SubstitutionRules::offDayGrid() {
    testing::TestDatabase t;
    buildSchool(t);
    place(t.db(), 1, 1, 6, 2, 1, Asha);   // a stray Saturday lesson has no column to go to
    const TeacherDay day = teacherDay(t.db(), week(), kSaturday, 6, Asha);
    // An off day has no periods and no lessons, yet its grid keeps two empty columns rather than
    // none.
    QCOMPARE(day.periods, 0);
    QVERIFY(day.lessons.empty());
    const shell::WeekGrid g = periodsGrid(day);
    QCOMPARE(g.columnCount(), 2);
    QCOMPARE(g.text(0, 0), QString());
    QCOMPARE(g.text(0, 1), QString());
    // There is nothing to cover, even for a full day.
    QVERIFY(periodsToCover(day, LeaveType::FullDay, kMorning).empty());
}

// The morning ends with P4. The first half takes the lessons up to it, the second half those from
// P5 on, and the full day both.
void tst_SubstitutionRules::periodsOfTheChosenHalf_data() {
    QTest::addColumn<int>("teacher");
    QTest::addColumn<LeaveType>("leave");
    QTest::addColumn<std::vector<int>>("periods");
    QTest::newRow("first half") << int(Asha) << LeaveType::FirstHalf << std::vector<int>{2, 3};
    QTest::newRow("second half") << int(Asha) << LeaveType::SecondHalf << std::vector<int>{5, 7};
    QTest::newRow("full day") << int(Asha) << LeaveType::FullDay << std::vector<int>{2, 3, 5, 7};
    // Deepa teaches the morning's last period (P4) and the afternoon's first (P5).
    QTest::newRow("first half ends with the morning's last")
        << int(Deepa) << LeaveType::FirstHalf << std::vector<int>{1, 3, 4};
    QTest::newRow("second half starts with the afternoon's first")
        << int(Deepa) << LeaveType::SecondHalf << std::vector<int>{5, 6, 7, 8};
    QTest::newRow("full day across the sessions")
        << int(Deepa) << LeaveType::FullDay << std::vector<int>{1, 3, 4, 5, 6, 7, 8};
}

void tst_SubstitutionRules::periodsOfTheChosenHalf() {
    QFETCH(int, teacher);
    QFETCH(LeaveType, leave);
    QFETCH(std::vector<int>, periods);
    testing::TestDatabase t;
    buildSchool(t);
    QCOMPARE(periodsToCover(teacherDay(t.db(), week(), kWednesday, kWednesdayCode, teacher), leave, kMorning),
             periods);
    // A teacher without lessons that day has nothing to cover.
    QVERIFY(periodsToCover(teacherDay(t.db(), week(), kWednesday, kWednesdayCode, Farid), leave, kMorning)
                .empty());
}

void tst_SubstitutionRules::lessonInTheDaysLastPeriod_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("dayCode");
    QTest::addColumn<int>("period");
    QTest::newRow("Wednesday's P8") << kWednesday << kWednesdayCode << 8;
    QTest::newRow("P6 of the short Friday") << kFriday << 5 << 6;
}

// The absent teacher's lesson in the last period of the day is in the grid and the list, and Bina, free
// then, takes it.
void tst_SubstitutionRules::lessonInTheDaysLastPeriod() {
    QFETCH(QDate, date);
    QFETCH(int, dayCode);
    QFETCH(int, period);
    testing::TestDatabase t;
    buildSchool(t);
    // Puts a lesson in the day's last period: 8 on Wednesday, 6 on the short Friday. day.periods
    // equals it in both rows.
    place(t.db(), 1, 1, dayCode, period, 1, Asha);
    const TeacherDay day = teacherDay(t.db(), week(), date, dayCode, Asha);
    QCOMPARE(day.periods, period);
    const shell::WeekGrid g = periodsGrid(day);
    QCOMPARE(g.columnCount(), period);
    QCOMPARE(g.text(0, period - 1), QString("P%1").arg(period));
    QCOMPARE(g.text(1, period - 1), QString("X"));
    QCOMPARE(lessonCodesAt(g, period - 1).subjectCode, 1);
    // The last period belongs to the afternoon, so both the full day and the second half end with
    // it.
    QCOMPARE(periodsToCover(day, LeaveType::FullDay, kMorning).back(), period);
    QCOMPARE(periodsToCover(day, LeaveType::SecondHalf, kMorning).back(), period);
    const PeriodChoice c{date, dayCode, Asha, LeaveType::FullDay, period, 1, 1, 1, day.periods, kMorning};
    // Bina has 6 free periods and no assignments, so she heads the same-class list and her
    // allotment goes through.
    QCOMPARE(describe(freeTeachers(t.db(), c, Scope::SameClass)).first(), QString("Bina 6/0/6 NO leave0"));
    QCOMPARE(allotSubstitute(t.db(), week(), c, Scope::SameClass, Bina).outcome, AllotOutcome::Allotted);
    // After the allotment, the last period's covered flag is set.
    QVERIFY(teacherDay(t.db(), week(), date, dayCode, Asha).covered.back());
}

// Bina already covers Asha in period `covered`, and choosing a leave type whose half leaves that
// period out is refused. The morning runs to P4 and the afternoon from P5 to the day's last. So P4
// with first half passes, P5 with first half is refused, and a full day takes every period and
// passes.
void tst_SubstitutionRules::coverOutsideTheHalf_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("dayCode");
    QTest::addColumn<int>("covered");   // the period of Asha's that Bina already covers
    QTest::addColumn<LeaveType>("chosen");
    QTest::addColumn<bool>("refused");
    const QDate wed = kWednesday;
    const int w = kWednesdayCode;
    QTest::newRow("the day's last; first half") << wed << w << 8 << LeaveType::FirstHalf << true;
    QTest::newRow("the short Friday's last; first half") << kFriday << 5 << 6 << LeaveType::FirstHalf << true;
    QTest::newRow("the afternoon's first; first half") << wed << w << 5 << LeaveType::FirstHalf << true;
    QTest::newRow("the morning's last; first half") << wed << w << 4 << LeaveType::FirstHalf << false;
    QTest::newRow("the morning's last; second half") << wed << w << 4 << LeaveType::SecondHalf << true;
    QTest::newRow("the day's first; second half") << wed << w << 1 << LeaveType::SecondHalf << true;
    QTest::newRow("the afternoon's first; second half") << wed << w << 5 << LeaveType::SecondHalf << false;
    QTest::newRow("the day's last; full day") << wed << w << 8 << LeaveType::FullDay << false;
}

void tst_SubstitutionRules::coverOutsideTheHalf() {
    QFETCH(QDate, date);
    QFETCH(int, dayCode);
    QFETCH(int, covered);
    QFETCH(LeaveType, chosen);
    QFETCH(bool, refused);
    testing::TestDatabase t;
    buildSchool(t);
    cover(t.db(), date, Asha, dayCode, 0, covered, 1, 1, 1, Bina);
    QCOMPARE(hasCoverOutsideHalf(t.db(), week(), date, dayCode, Asha, chosen), refused);
    // Another date, or another absent teacher, never counts.
    QVERIFY(!hasCoverOutsideHalf(t.db(), week(), kMonday, 1, Asha, chosen));
    QVERIFY(!hasCoverOutsideHalf(t.db(), week(), date, dayCode, Bina, chosen));
}

// Bina covers Asha's period under Asha's leave code, and Bina is then chosen as the absent
// teacher. The rows show the refusal following that leave code, not the period. Code 0 refuses
// every chosen type, even second half for a P2 cover, while a half code refuses only the same half
// and the full day.
void tst_SubstitutionRules::leaveTypeRefusals_data() {
    QTest::addColumn<int>("covers");      // Bina covers Asha's period 2 (first half) or 6 (second half)
    QTest::addColumn<int>("ashaLeave");   // ... while Asha is absent for this leave code
    QTest::addColumn<LeaveType>("chosen");
    QTest::addColumn<LeaveRefusal>("refusal");
    // Bina as the new absent teacher.
    QTest::newRow("covers a first half; first half chosen")
        << 2 << 1 << LeaveType::FirstHalf << LeaveRefusal::AssignedAsSubstitute;
    QTest::newRow("covers a first half; full day chosen")
        << 2 << 1 << LeaveType::FullDay << LeaveRefusal::AssignedAsSubstitute;
    QTest::newRow("covers a first half; second half chosen")
        << 2 << 1 << LeaveType::SecondHalf << LeaveRefusal::None;
    QTest::newRow("covers a full day in P2; second half chosen")
        << 2 << 0 << LeaveType::SecondHalf << LeaveRefusal::AssignedAsSubstitute;
    QTest::newRow("covers a full day in P6; first half chosen")
        << 6 << 0 << LeaveType::FirstHalf << LeaveRefusal::AssignedAsSubstitute;
    QTest::newRow("covers a second half; first half chosen")
        << 6 << 2 << LeaveType::FirstHalf << LeaveRefusal::None;
}

void tst_SubstitutionRules::leaveTypeRefusals() {
    QFETCH(int, covers);
    QFETCH(int, ashaLeave);
    QFETCH(LeaveType, chosen);
    QFETCH(LeaveRefusal, refusal);
    testing::TestDatabase t;
    buildSchool(t);
    cover(t.db(), kWednesday, Asha, kWednesdayCode, ashaLeave, covers, 1, 1, 1, Bina);
    // Covering on another date does not count.
    cover(t.db(), kMonday, Asha, 1, 0, 1, 1, 1, 1, Chandra);
    // The refusal comes exactly when the row expects AssignedAsSubstitute. Asha, the absent
    // teacher on that row, never counts as a substitute.
    const bool assigned = isAssignedAsSubstitute(t.db(), kWednesday, Bina, chosen);
    QCOMPARE(assigned, refusal == LeaveRefusal::AssignedAsSubstitute);
    QVERIFY(!isAssignedAsSubstitute(t.db(), kWednesday, Asha, chosen));
}

// These are Bina's own absence codes on Wednesday, one row each. Code 0, or both halves together,
// make a whole day.
void tst_SubstitutionRules::ownLeave_data() {
    QTest::addColumn<std::vector<int>>("codes");
    QTest::addColumn<OwnLeave>("leave");
    QTest::newRow("none") << std::vector<int>{} << OwnLeave::None;
    QTest::newRow("first half") << std::vector<int>{1} << OwnLeave::FirstHalf;
    QTest::newRow("second half") << std::vector<int>{2} << OwnLeave::SecondHalf;
    QTest::newRow("full day") << std::vector<int>{0} << OwnLeave::WholeDay;
    QTest::newRow("both halves") << std::vector<int>{2, 1} << OwnLeave::WholeDay;
    QTest::newRow("full day and a half") << std::vector<int>{1, 0} << OwnLeave::WholeDay;
}

void tst_SubstitutionRules::ownLeave() {
    QFETCH(std::vector<int>, codes);
    QFETCH(OwnLeave, leave);
    testing::TestDatabase t;
    buildSchool(t);
    // Each code goes on its own period, so no two rows share one.
    int period = 1;
    for (int c : codes)
        cover(t.db(), kWednesday, Bina, kWednesdayCode, c, period++, 1, 1, 2, Farid);
    QCOMPARE(checkLeaveCode(t.db(), Bina, kWednesday, kWednesdayCode), leave);
    // Bina has no rows on Monday.
    QCOMPARE(checkLeaveCode(t.db(), Bina, kMonday, 1), OwnLeave::None);
}

// Bina's own leave code (-1 for none) is checked against Asha's chosen type and period, with the
// morning through P4. A first-half absence covers P4 but not P5, a second-half absence covers P5
// but not P4, and a full-day absence covers every period.
void tst_SubstitutionRules::onLeaveInPeriod_data() {
    QTest::addColumn<int>("ownCode");   // the candidate's own leave code
    QTest::addColumn<LeaveType>("chosen");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("onLeave");
    QTest::newRow("full day chosen; first-half absent; P4") << 1 << LeaveType::FullDay << 4 << true;
    QTest::newRow("full day chosen; first-half absent; P5") << 1 << LeaveType::FullDay << 5 << false;
    QTest::newRow("full day chosen; second-half absent; P5") << 2 << LeaveType::FullDay << 5 << true;
    QTest::newRow("full day chosen; second-half absent; P4") << 2 << LeaveType::FullDay << 4 << false;
    QTest::newRow("full day chosen; all-day absent; P1") << 0 << LeaveType::FullDay << 1 << true;
    QTest::newRow("full day chosen; all-day absent; P8") << 0 << LeaveType::FullDay << 8 << true;
    QTest::newRow("first half chosen; second-half absent") << 2 << LeaveType::FirstHalf << 2 << false;
    QTest::newRow("first half chosen; first-half absent") << 1 << LeaveType::FirstHalf << 2 << true;
    QTest::newRow("first half chosen; all-day absent") << 0 << LeaveType::FirstHalf << 2 << true;
    QTest::newRow("second half chosen; second-half absent") << 2 << LeaveType::SecondHalf << 5 << true;
    QTest::newRow("not absent") << -1 << LeaveType::FullDay << 5 << false;
}

void tst_SubstitutionRules::onLeaveInPeriod() {
    QFETCH(int, ownCode);
    QFETCH(LeaveType, chosen);
    QFETCH(int, period);
    QFETCH(bool, onLeave);
    testing::TestDatabase t;
    buildSchool(t);
    if (ownCode >= 0)
        cover(t.db(), kWednesday, Bina, kWednesdayCode, ownCode, 1, 1, 1, 2, Farid);
    QCOMPARE(isOnLeaveInPeriod(t.db(), Bina, choiceOf(Asha, period, chosen)), onLeave);
}

void tst_SubstitutionRules::candidatesByScope() {
    testing::TestDatabase t;
    buildSchool(t);
    // Asha's P2, X-A subject 1, as a full day.
    const PeriodChoice p2 = choiceOf(Asha, 2, LeaveType::FullDay);
    // Same class: the teachers of X-A, whatever their subject; Gita has no free period, Asha is absent.
    QCOMPARE(describe(freeTeachers(t.db(), p2, Scope::SameClass)),
             QStringList({"Bina 6/0/6 NO leave0", "Chandra 4/2/2 NO leave0"}));
    // All classes: every allotted teacher; Farid and Hema have no allotment.
    QCOMPARE(describe(freeTeachers(t.db(), p2, Scope::AllClasses)),
             QStringList({"Bina 6/0/6 NO leave0", "Chandra 4/2/2 NO leave0", "Deepa 1/1/0 YES-other leave0",
                          "Esha 7/0/7 NO leave1"}));
    // In P3 Chandra teaches: not listed.
    QCOMPARE(describe(freeTeachers(t.db(), choiceOf(Asha, 3, LeaveType::FullDay), Scope::SameClass)),
             QStringList({"Bina 6/0/6 NO leave0"}));
    // Hema's view of P5: Chandra is her own substitute there.
    QCOMPARE(describe(freeTeachers(t.db(), choiceOf(Hema, 5, LeaveType::FullDay, 1, 2, 3), Scope::SameClass)),
             QStringList({"Esha 7/0/7 NO leave1"}));
    // In P7, Chandra is already Hema's own substitute, so his allot value reads YES rather than
    // YES-other.
    QCOMPARE(
        describe(freeTeachers(t.db(), choiceOf(Hema, 7, LeaveType::FullDay, 1, 2, 3), Scope::AllClasses)),
        QStringList({"Bina 6/0/6 NO leave0", "Chandra 4/2/2 YES leave0", "Esha 7/0/7 NO leave1"}));
    // No period chosen: no candidates.
    QVERIFY(freeTeachers(t.db(), choiceOf(Asha, 0, LeaveType::FullDay), Scope::AllClasses).empty());
}

void tst_SubstitutionRules::candidatesGridShowsCountsAndColours() {
    testing::TestDatabase t;
    buildSchool(t);
    const shell::WeekGrid g =
        candidatesGrid(freeTeachers(t.db(), choiceOf(Asha, 2, LeaveType::FullDay), Scope::AllClasses));
    QCOMPARE(g.rowCount(), 6);   // the header, four candidates, one empty row
    QStringList header, deepa;
    for (int c = 0; c < g.columnCount(); ++c) {
        header << g.text(0, c);
        deepa << g.text(3, c);
    }
    QCOMPARE(header, QStringList({"Sl.No.", "Teacher Name", "Free Periods", "Substitute Assigned",
                                  "Available Free Periods", "Allot"}));
    // Deepa covers another teacher in that period. Her cell reads YES, the same text as for Hema's
    // own substitute below, but it is shaded grey rather than light green.
    QCOMPARE(deepa, QStringList({"3", "Deepa", "1", "1", "0", "YES"}));
    QCOMPARE(g.cell(3, AllotColumn).shade, Shade::Grey);
    // Esha's name is lavender; she is the one candidate here with a non-zero leave value (leave1).
    QCOMPARE(g.cell(4, Name).shade, Shade::Lavender);
    QCOMPARE(g.cell(1, Name).shade, Shade::Default);
    // candidateCodeAt reads a row's teacher code. The trailing empty row gives 0 and has no serial
    // number.
    QCOMPARE(candidateCodeAt(g, 4), int(Esha));
    QCOMPARE(candidateCodeAt(g, 5), 0);
    QCOMPARE(g.text(5, SlNo), QString());

    const shell::WeekGrid h = candidatesGrid(
        freeTeachers(t.db(), choiceOf(Hema, 7, LeaveType::FullDay, 1, 2, 3), Scope::AllClasses));
    QCOMPARE(h.text(2, AllotColumn), QString("YES"));
    QCOMPARE(h.cell(2, AllotColumn).shade, Shade::LightGreen);
    // An empty list keeps only the header and the empty row.
    QCOMPARE(candidatesGrid({}).rowCount(), 2);
}

void tst_SubstitutionRules::allotWritesOneRowAndReplacesTheSubstitute() {
    testing::TestDatabase t;
    buildSchool(t);
    const PeriodChoice p2 = choiceOf(Asha, 2, LeaveType::FullDay);
    // buildSchool leaves four rows, so the new row takes SACode 5.
    const QStringList before = substituteRows(t.db());
    AllotResult r = allotSubstitute(t.db(), week(), p2, Scope::SameClass, Bina);
    QCOMPARE(r.outcome, AllotOutcome::Allotted);
    QCOMPARE(r.saCode, 5);
    // The new row holds SACode 5, the date, Asha (1), day 3, leave 0, P2, class, division and
    // subject 1, scope S for the same-class allotment, and substitute Bina (2).
    QCOMPARE(substituteRows(t.db()), before + QStringList{"5 2024-01-17 1 3 0 2 1 1 1 S 2"});

    // Chandra in Bina's place: hers goes, his comes with the next code.
    r = allotSubstitute(t.db(), week(), p2, Scope::AllClasses, Chandra);
    QCOMPARE(r.outcome, AllotOutcome::Allotted);
    QCOMPARE(substituteRows(t.db()), before + QStringList{"5 2024-01-17 1 3 0 2 1 1 1 A 3"});
    QCOMPARE(describe(freeTeachers(t.db(), p2, Scope::SameClass)),
             QStringList({"Bina 6/0/6 NO leave0", "Chandra 4/3/1 YES leave0"}));
}

void tst_SubstitutionRules::allotRewritesTheLeaveTypeOfTheDate() {
    testing::TestDatabase t;
    buildSchool(t);
    // Asha's P5 is allotted as a full day (leave code 0).
    QCOMPARE(allotSubstitute(t.db(), week(), choiceOf(Asha, 5, LeaveType::FullDay), Scope::SameClass, Bina)
                 .outcome,
             AllotOutcome::Allotted);
    // P7 of IX-A (class 2) is allotted as a second half.
    QCOMPARE(allotSubstitute(t.db(), week(), choiceOf(Asha, 7, LeaveType::SecondHalf, 2, 1, 1),
                             Scope::AllClasses, Esha)
                 .outcome,
             AllotOutcome::Allotted);
    // After the second allotment, all of Asha's rows carry a single leave code, the later one, 2.
    QCOMPARE(t.db().select("SELECT DISTINCT LeaveCode FROM SubstituteAllotment WHERE TeacherCode = 1").size(),
             size_t(1));
    QCOMPARE(t.db().scalar("SELECT LeaveCode FROM SubstituteAllotment WHERE TeacherCode = 1").toInt(), 2);
    // Hema's rows keep theirs.
    QCOMPARE(t.db()
                 .scalar("SELECT count(*) FROM SubstituteAllotment WHERE TeacherCode = 8 AND LeaveCode = 0")
                 .toInt(),
             3);
}

// Each row names an absent teacher, a Wednesday period, a leave code and the candidate, with the
// expected outcome and leave refusal.
void tst_SubstitutionRules::allotRefusals_data() {
    QTest::addColumn<int>("absent");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("substitute");
    QTest::addColumn<AllotOutcome>("outcome");
    QTest::addColumn<LeaveRefusal>("refusal");
    QTest::newRow("candidate on leave in the period")
        << int(Asha) << 2 << 0 << int(Esha) << AllotOutcome::OnLeave << LeaveRefusal::None;
    QTest::newRow("candidate covers another teacher then")
        << int(Asha) << 2 << 0 << int(Deepa) << AllotOutcome::NotFree << LeaveRefusal::None;
    QTest::newRow("candidate teaches then")
        << int(Asha) << 3 << 0 << int(Chandra) << AllotOutcome::NotFree << LeaveRefusal::None;
    QTest::newRow("candidate has no free period")
        << int(Asha) << 2 << 0 << int(Gita) << AllotOutcome::NotFree << LeaveRefusal::None;
    QTest::newRow("the absent teacher himself")
        << int(Asha) << 2 << 0 << int(Asha) << AllotOutcome::NotFree << LeaveRefusal::None;
    QTest::newRow("no lesson in that period")
        << int(Asha) << 1 << 0 << int(Bina) << AllotOutcome::LessonGone << LeaveRefusal::None;
    // Deepa covers Hema's P2 that day, so her own full-day leave is refused.
    QTest::newRow("absent teacher covers for a full-day leave")
        << int(Deepa) << 3 << 0 << int(Bina) << AllotOutcome::LeaveRefused
        << LeaveRefusal::AssignedAsSubstitute;
    // Hema's rows cover P2, P5 and P7 under a full day. A first half chosen with P2 leaves P5 and
    // P7 out.
    QTest::newRow("half that leaves a covered period out")
        << int(Hema) << 2 << 1 << int(Bina) << AllotOutcome::LeaveRefused << LeaveRefusal::CoverOutsideHalf;
}

void tst_SubstitutionRules::allotRefusals() {
    QFETCH(int, absent);
    QFETCH(int, period);
    QFETCH(int, leave);
    QFETCH(int, substitute);
    QFETCH(AllotOutcome, outcome);
    QFETCH(LeaveRefusal, refusal);
    testing::TestDatabase t;
    buildSchool(t);
    // The lesson as the periods grid holds it.
    const TeacherDay day = teacherDay(t.db(), week(), kWednesday, kWednesdayCode, absent);
    // Lessons are indexed by period − 1.
    const Lesson lesson = day.lessons[size_t(period - 1)];
    PeriodChoice c =
        choiceOf(absent, period, LeaveType(leave), lesson.classCode, lesson.divisionCode, lesson.subjectCode);
    // For a free period, such as Asha's P1, the codes are set to 1 as X-A subject 1; the expected
    // outcome is then LessonGone.
    if (!lesson.hasClass())
        c.classCode = c.divisionCode = c.subjectCode = 1;
    const QStringList before = substituteRows(t.db());
    const AllotResult r = allotSubstitute(t.db(), week(), c, Scope::SameClass, substitute);
    QCOMPARE(r.outcome, outcome);
    QCOMPARE(r.leaveRefusal, refusal);
    // A refusal of any kind writes nothing.
    QCOMPARE(substituteRows(t.db()), before);
}

// What the screen can never hand over is refused with its words, inside the transaction, and nothing is
// written: a half-day leave never takes a period of the other half (its LeaveCode would then say the
// wrong half).
void tst_SubstitutionRules::allotRefusesAChoiceNoScreenMakes_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("substitute");
    QTest::addColumn<QString>("words");
    const int wed = kWednesdayCode;
    const QString otherDay = "The Leave Date %1 Does Not Fall On The Selected Day";
    // An invalid QDate.
    QTest::newRow("no date") << QDate() << wed << 0 << 2 << int(Bina) << "Select The Leave Date";
    // 16/Jan/2024 is a Tuesday, given under Wednesday's day code. The message names that date.
    QTest::newRow("a Tuesday for Wednesday's row")
        << kWednesday.addDays(-1) << wed << 0 << 2 << int(Bina) << otherDay.arg("16/Jan/2024");
    QTest::newRow("day code 0") << kWednesday << 0 << 0 << 2 << int(Bina) << otherDay.arg("17/Jan/2024");
    QTest::newRow("a Saturday for Wednesday's row")
        << kSaturday << wed << 0 << 2 << int(Bina) << otherDay.arg("20/Jan/2024");
    // Leave codes 7 and -1 are refused. The other tests here use only 0 to 2, for full day, first
    // half and second half.
    QTest::newRow("leave code 7") << kWednesday << wed << 7 << 2 << int(Bina)
                                  << "Leave Code 7 Is Not A Leave Type";
    QTest::newRow("leave code -1") << kWednesday << wed << -1 << 2 << int(Bina)
                                   << "Leave Code -1 Is Not A Leave Type";
    // The morning ends at P4, so a first half cannot take P5, nor a second half P2.
    QTest::newRow("first half, a period after the morning")
        << kWednesday << wed << 1 << 5 << int(Bina) << "Period 5 Does Not Come Under The Selected Leave Type";
    QTest::newRow("second half, a morning period")
        << kWednesday << wed << 2 << 2 << int(Bina) << "Period 2 Does Not Come Under The Selected Leave Type";
    // A substitute code with no teacher (99), or none at all (0), gets the shared save-refused
    // text.
    QTest::newRow("a substitute who is no teacher")
        << kWednesday << wed << 0 << 2 << 99 << shown::kSaveRefusedText;
    QTest::newRow("no substitute") << kWednesday << wed << 0 << 2 << 0 << shown::kSaveRefusedText;
}

void tst_SubstitutionRules::allotRefusesAChoiceNoScreenMakes() {
    QFETCH(QDate, date);
    QFETCH(int, day);
    QFETCH(int, leave);
    QFETCH(int, period);
    QFETCH(int, substitute);
    QFETCH(QString, words);
    testing::TestDatabase t;
    buildSchool(t);
    PeriodChoice c = choiceOf(Asha, period, LeaveType(leave));   // X-A MAT in P2 and P5
    c.date = date;
    c.dayCode = day;
    const QStringList before = substituteRows(t.db());
    const AllotResult r = allotSubstitute(t.db(), week(), c, Scope::SameClass, substitute);
    QCOMPARE(r.outcome, AllotOutcome::Refused);
    QCOMPARE(r.refusal, words);
    QCOMPARE(substituteRows(t.db()), before);
    // The refusal leaves no transaction open.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void tst_SubstitutionRules::removeDeletesThePeriodsRows() {
    testing::TestDatabase t;
    buildSchool(t);
    // The first call removes Hema's single P5 row and returns 1. The second call finds nothing and
    // returns 0.
    QCOMPARE(removePeriodSubstitutes(t.db(), kWednesday, kWednesdayCode, 5, Hema), 1);
    QCOMPARE(removePeriodSubstitutes(t.db(), kWednesday, kWednesdayCode, 5, Hema), 0);
    QCOMPARE(t.db()
                 .scalar("SELECT group_concat(PeriodCode) FROM (SELECT PeriodCode FROM SubstituteAllotment"
                         " WHERE TeacherCode = 8 ORDER BY PeriodCode)")
                 .toString(),
             QString("2,7"));
    // Chandra covered Hema's P5 and P7. With P5 gone, his assigned count drops from 2 to 1 and his
    // available count rises to 3.
    QCOMPARE(describe(freeTeachers(t.db(), choiceOf(Asha, 2, LeaveType::FullDay), Scope::SameClass)),
             QStringList({"Bina 6/0/6 NO leave0", "Chandra 4/1/3 NO leave0"}));
    // The last row of an absence gone, the teacher is no longer absent that day.
    QCOMPARE(removePeriodSubstitutes(t.db(), kWednesday, kWednesdayCode, 1, Esha), 1);
    QCOMPARE(checkLeaveCode(t.db(), Esha, kWednesday, kWednesdayCode), OwnLeave::None);
}

// A removal that finds no row says so by its count, whichever part of the choice the stored rows do not
// share; the screen tells it rather than show a substitution taken back.
void tst_SubstitutionRules::removalOfNothingReportsIt_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("absent");
    const int wed = kWednesdayCode;
    // Each row changes one part of the choice that matches Hema's covered P5 on Wednesday.
    QTest::newRow("the date a week on") << kWednesday.addDays(7) << wed << 5 << int(Hema);
    QTest::newRow("a Thursday's date on Wednesday's day") << kWednesday.addDays(1) << wed << 5 << int(Hema);
    QTest::newRow("the date on another day") << kWednesday << wed + 1 << 5 << int(Hema);
    QTest::newRow("a period not covered") << kWednesday << wed << 1 << int(Hema);
    QTest::newRow("another absent teacher") << kWednesday << wed << 5 << int(Asha);
    QTest::newRow("taken back already") << kWednesday << wed << 5 << 0;
}

void tst_SubstitutionRules::removalOfNothingReportsIt() {
    QFETCH(QDate, date);
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(int, absent);
    testing::TestDatabase t;
    buildSchool(t);
    // Absent 0 marks the taken-back row: Hema's P5 row is removed first, and the removal under
    // test must then find nothing.
    if (absent == 0) {
        absent = Hema;
        QCOMPARE(removePeriodSubstitutes(t.db(), date, day, period, absent), 1);
    }
    const QStringList before = substituteRows(t.db());
    QCOMPARE(removePeriodSubstitutes(t.db(), date, day, period, absent), 0);
    QCOMPARE(substituteRows(t.db()), before);
    // A removal that finds nothing leaves no transaction open either.
    QCOMPARE(t.db().transactionDepth(), 0);
}

void tst_SubstitutionRules::twoWorkstationsAllotAtOnce() {
    testing::TestDatabase t;
    {
        // The school is built and committed before the threads start, because each thread opens
        // its own connection to the file.
        data::Transaction tx(t.db());
        // Thirty teachers and two classes. Teacher 1 teaches class 1 and teacher 2 teaches class 2
        // in every Monday period.
        testing::SchoolBuilder(t.db()).week(5, 8, 8, 4).teachers(30).subjects(1).classes(2, 1).build();
        for (int p = 1; p <= 8; ++p) {
            place(t.db(), 1, 1, 1, p, 1, 1);
            place(t.db(), 2, 1, 1, p, 1, 2);
        }
        tx.commit();
    }
    // The week passed to allotSubstitute on both threads.
    const shell::Week w{5, 8, 8, 1, {}, 4};
    std::atomic<int> allotted{0};
    // Filled only under failuresLock, because both threads may append to it.
    QStringList failures;
    std::mutex failuresLock;
    // Workstation k covers teacher k's Mondays with teachers 10k+1..10k+8, one period at a time.
    const auto workstation = [&](int k) {
        try {
            // Each thread opens its own Database on the test file, as a second workstation would.
            data::Database db;
            db.open(t.path(), testing::kTestKey);
            for (int week = 0; week < 3; ++week)
                for (int p = 1; p <= 8; ++p) {
                    // Three Mondays of eight periods give 24 allotments per workstation, 48 in
                    // all. Substitutes 11–18 and 21–28 never overlap, so no candidate is taken
                    // twice.
                    const PeriodChoice c{
                        kMonday.addDays(7 * week), 1, k, LeaveType::FullDay, p, k, 1, 1, 8, 4};
                    if (allotSubstitute(db, w, c, Scope::AllClasses, 10 * k + p).outcome ==
                        AllotOutcome::Allotted)
                        ++allotted;
                }
        } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> lock(failuresLock);
            failures << QString::fromUtf8(e.what());
        }
    };
    // Both workstations run at once; join waits for both before any count is read.
    std::thread one(workstation, 1), two(workstation, 2);
    one.join();
    two.join();
    QCOMPARE(failures, QStringList());
    // All 48 allotments go through.
    QCOMPARE(allotted.load(), 48);
    // The 48 rows hold 48 distinct codes whose largest is 48, so the two connections never drew
    // the same SACode.
    QCOMPARE(t.db().scalar("SELECT count(DISTINCT SACode) FROM SubstituteAllotment").toInt(), 48);
    QCOMPARE(t.db().scalar("SELECT max(SACode) FROM SubstituteAllotment").toInt(), 48);
}

// Runs with a non-GUI application object, since these tests create no widgets.
QTEST_GUILESS_MAIN(tst_SubstitutionRules)
#include "tst_substitutionrules.moc"
