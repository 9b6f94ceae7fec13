// The free-period details: each teacher's type at the boundaries of a 40- and a 44-period week, the
// whole table rebuilt in one transaction, and a rebuild that cannot be worked out leaving the old rows.

#include "data/Database.h"
#include "generation/rules/FreePeriodDetails.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace generation;

namespace {

// TeacherCode:FreeType:W:h1:h2:b:setting of every row but the built-in teacher 0's, by teacher code.
QStringList stored(data::Database& db) {
    QStringList l;
    for (const data::Row& r :
         db.select("SELECT TeacherCode, FreeType, WeekFreePeriods, FirstHalfFreePeriods, "
                   "SecondHalfFreePeriods, DayFreePeriods, TeacherSetting "
                   "FROM FreePeriodDetails WHERE TeacherCode>0 ORDER BY TeacherCode")) {
        QStringList v;
        for (int i = 0; i < r.size(); ++i)
            v << r.toText(i);
        // An empty TeacherSetting still adds its colon, which is why the expected rows below end
        // in ':'.
        l << v.join(':');
    }
    return l;
}

}   // namespace

class tst_FreePeriods : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typesAtTheirBoundaries_data() {
        QTest::addColumn<int>("periodsPerWeek");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("teacherPeriods");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("week");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("day");
        // F is the week's free periods spread over the days: 40 - 30 = 10 free over 5 days gives F
        // 2.0, so type 2, half 1 and day 2; 31 periods leave 9, F 1.8, type 1.
        QTest::newRow("40: F 2.0") << 40 << 5 << 30 << 2 << 10 << 1 << 2;
        QTest::newRow("40: F 1.8") << 40 << 5 << 31 << 1 << 9 << 0 << 1;
        QTest::newRow("40: F 1.0") << 40 << 5 << 35 << 1 << 5 << 0 << 1;
        // From F 0.8 down to 0.0 the type is 3 and there is no whole free period per day.
        QTest::newRow("40: F 0.8") << 40 << 5 << 36 << 3 << 4 << 0 << 0;
        QTest::newRow("40: F 0.0") << 40 << 5 << 40 << 3 << 0 << 0 << 0;
        // A teacher with more periods than the week gets negative counts: 40 - 42 = -2 over 5 days
        // is -0.4, and the day count goes down to -1.
        QTest::newRow("40: F -0.4 rounds down") << 40 << 5 << 42 << 3 << -2 << -1 << -1;
        QTest::newRow("40: F 4.0") << 40 << 5 << 20 << 2 << 20 << 2 << 4;
        QTest::newRow("40: F 3.0") << 40 << 5 << 25 << 2 << 15 << 1 << 3;
        // A 44-period, 6-day week: 12 free over 6 days is F 2.0, type 2; 11 free gives F 1.83,
        // which falls to type 1.
        QTest::newRow("44: F 2.0") << 44 << 6 << 32 << 2 << 12 << 1 << 2;
        QTest::newRow("44: F 1.83") << 44 << 6 << 33 << 1 << 11 << 0 << 1;
    }
    void typesAtTheirBoundaries() {
        QFETCH(int, periodsPerWeek);
        QFETCH(int, days);
        QFETCH(int, teacherPeriods);
        QFETCH(int, type);
        QFETCH(int, week);
        QFETCH(int, half);
        QFETCH(int, day);
        const FreePeriods f = freePeriodsOf(teacherPeriods, periodsPerWeek, days);
        QCOMPARE(f.freeType, type);
        QCOMPARE(f.weekFreePeriods, week);
        QCOMPARE(f.halfFreePeriods, half);
        QCOMPARE(f.dayFreePeriods, day);
    }

    void rebuildWritesOneRowPerTeacher() {
        testing::TestDatabase t;
        t.addTeacher(1, "A", "A", 30);
        t.addTeacher(2, "B", "B", 36);
        t.addTeacher(3, "C", "C", 42);
        // Teacher 99 does not exist, so its row has to be gone afterwards: the rebuild replaces
        // the table instead of adding to it.
        t.db().execute("INSERT INTO FreePeriodDetails VALUES (99, 1, 1, 1, 1, 1, 'old')");
        // An empty message means the rebuild succeeded.
        QCOMPARE(buildFreePeriodDetails(t.db(), 40, 5), QString());
        // The single half count fills both half columns, and teacher 3, with 42 periods, keeps
        // type 3 with negative counts.
        QCOMPARE(stored(t.db()), QStringList({"1:2:10:1:1:2:", "2:3:4:0:0:0:", "3:3:-2:-1:-1:-1:"}));
    }

    void rebuildDropsTheRowsOfTeachersGone() {
        testing::TestDatabase t;
        t.db().execute("INSERT INTO FreePeriodDetails VALUES (99, 1, 1, 1, 1, 1, '')");
        QCOMPARE(buildFreePeriodDetails(t.db(), 40, 5), QString());
        QVERIFY(stored(t.db()).isEmpty());
    }

    // A week of 0 days or a teacher without periods stops the rebuild with a message: the rows of the
    // previous rebuild stay as they were.
    void failedRebuildKeepsThePreviousRows() {
        testing::TestDatabase t;
        t.addTeacher(1, "A", "A", 30);
        t.addTeacher(2, "B", "B", 30);
        QCOMPARE(buildFreePeriodDetails(t.db(), 40, 5), QString());
        const QStringList before = stored(t.db());

        // A week of 0 days fails with its own message before the stored rows are read back.
        QCOMPARE(buildFreePeriodDetails(t.db(), 40, 0), noWorkingDaysText());
        QCOMPARE(stored(t.db()), before);

        // Losing only teacher 2's period count fails the whole rebuild, naming that teacher, even
        // though teacher 1 could still be worked out.
        t.db().execute("UPDATE TeacherMaster SET NoOfPeriods=NULL WHERE TeacherCode=2");
        QCOMPARE(buildFreePeriodDetails(t.db(), 40, 5), teacherWithoutPeriodsText("B"));
        QCOMPARE(stored(t.db()), before);
        // A failed rebuild must not leave a transaction open on the database.
        QVERIFY(!t.db().inTransaction());
    }
};

VD_TEST_MAIN(tst_FreePeriods)
#include "tst_freeperiods.moc"
