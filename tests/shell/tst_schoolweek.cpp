// The school's week: the length of each day (a short last day, one of no periods, one longer than the
// others), the days a period exists on, the periods of the week, the morning session, and the one
// reader of the stored week.

#include "shell/rules/SchoolWeek.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QtTest>

using shell::Week;

class tst_SchoolWeek : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lengths_data();
    void lengths();
    void sessions_data();
    void sessions();
    void readsTheStoredWeek();
};

void tst_SchoolWeek::lengths_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("lastDayCode");
    QTest::addColumn<int>("lastDayPeriods");   // the periods the last day holds
    QTest::addColumn<int>("fullDays");
    QTest::addColumn<int>("daysOfLastPeriod");   // the days on which period perDay exists
    QTest::addColumn<int>("perWeek");
    QTest::newRow("full last day") << 6 << 8 << 8 << 1 << 6 << 8 << 6 << 6 << 48;
    QTest::newRow("short last day") << 6 << 8 << 5 << 1 << 6 << 5 << 5 << 5 << 45;
    QTest::newRow("last day without periods") << 5 << 8 << 0 << 1 << 5 << 0 << 4 << 4 << 32;
    QTest::newRow("longer last day counts as ordinary") << 5 << 7 << 9 << 1 << 5 << 7 << 5 << 5 << 35;
    QTest::newRow("one day") << 1 << 6 << 6 << 1 << 1 << 6 << 1 << 1 << 6;
    QTest::newRow("week wraps past Sunday") << 3 << 4 << 2 << 6 << 1 << 2 << 2 << 2 << 10;
    QTest::newRow("no school") << 0 << 0 << 0 << 1 << 0 << 0 << 0 << 0 << 0;
}

void tst_SchoolWeek::lengths() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, firstDay);
    QFETCH(int, lastDayCode);
    QFETCH(int, lastDayPeriods);
    QFETCH(int, fullDays);
    QFETCH(int, daysOfLastPeriod);
    QFETCH(int, perWeek);
    // The fourth field is the first day's code; for the row that wraps, days 3 from code 6 run
    // over codes 6, 7 and 1, so the last day's code is 1.
    const Week week{days, perDay, lastDay, firstDay};
    // The week's total is full days times perDay plus the last day's clamped length: 5×8+5 = 45
    // for the short last day, and 5×7 = 35 when a last day of 9 is cut back to 7.
    QCOMPARE(week.periodsPerWeek(), perWeek);
    QCOMPARE(week.fullDays(), fullDays);
    // A last day of no periods counts as short, but in the row with no school 0 < 0 fails, so it
    // does not.
    QCOMPARE(week.hasShortLastDay(), lastDayPeriods < perDay);
    QCOMPARE(week.daysOf(perDay), daysOfLastPeriod);
    // Period 1 exists on every day unless the last day holds none; then it exists only on the full
    // days, 4 of 5 in that row.
    QCOMPARE(week.daysOf(1), lastDayPeriods >= 1 ? days : fullDays);
    int sum = 0;
    for (int day = 0; day < days; ++day) {
        const int expected = day == days - 1 ? lastDayPeriods : perDay;
        QCOMPARE(week.periodsOn(day), expected);
        // Going from index to day code and back must give the same length, so the wrapped codes 6,
        // 7 and 1 must each find their day.
        QCOMPARE(week.periodsOnDay(week.dayCode(day)), expected);
        sum += expected;
    }
    QCOMPARE(sum, perWeek);   // the days' lengths add up to the week
    if (days > 0)
        QCOMPARE(week.lastDayCode(), lastDayCode);
    // An index one past the last day holds no periods.
    QCOMPARE(week.periodsOn(days), 0);
    for (int code = 1; code <= 7; ++code)
        if (week.dayOf(code) < 0)
            QCOMPARE(week.periodsOnDay(code), 0);
}

void tst_SchoolWeek::sessions_data() {
    QTest::addColumn<int>("morning");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("isMorning");
    QTest::newRow("first period") << 4 << 1 << true;
    QTest::newRow("last of the morning") << 4 << 4 << true;
    QTest::newRow("first of the afternoon") << 4 << 5 << false;
    QTest::newRow("no morning session") << 0 << 1 << false;
}

void tst_SchoolWeek::sessions() {
    QFETCH(int, morning);
    QFETCH(int, period);
    QFETCH(bool, isMorning);
    Week week{6, 8, 8};
    week.morningPeriods = morning;
    QCOMPARE(week.isMorning(period), isMorning);
    // With a morning of 4, period 5 is afternoon and so not in period 1's session; with no
    // morning, every period shares one session.
    QCOMPARE(week.sameSession(period, 1), isMorning == week.isMorning(1));
}

void tst_SchoolWeek::readsTheStoredWeek() {
    testing::TestDatabase t;
    // With nothing stored, readSchoolWeek gives no week, while storedWeek still gives an empty
    // week that has day names.
    QVERIFY(!shell::readSchoolWeek(t.db()));
    const Week none = shell::storedWeek(t.db());
    QCOMPARE(none.workingDays, 0);
    QCOMPARE(none.periodsPerWeek(), 0);
    QCOMPARE(none.dayNames.value(0), QString("Monday"));

    t.setSchool(6, 8, 5, 3);
    const std::optional<Week> week = shell::readSchoolWeek(t.db());
    QVERIFY(week);
    QCOMPARE(week->workingDays, 6);
    QCOMPARE(week->periodsPerDay, 8);
    QCOMPARE(week->periodsOnLastDay, 5);
    QCOMPARE(week->morningPeriods, 3);
    QCOMPARE(week->firstDayCode, 1);
    QCOMPARE(week->periodsPerWeek(), 45);
    QCOMPARE(week->dayName(5), QString("Saturday"));

    t.db().execute("UPDATE SchoolSetup SET DayCode = 0");   // an old row without a first day
    // A stored first day code of 0 is read back as 1.
    QCOMPARE(shell::readSchoolWeek(t.db())->firstDayCode, 1);
}

VD_TEST_MAIN(tst_SchoolWeek)
#include "tst_schoolweek.moc"
