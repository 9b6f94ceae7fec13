// The window of the class-divisions that exceed the week, as the allotment gate opens it: one row per
// class-division above the week with the week minus its load, one empty row below, and the list read
// afresh each time the window loads.

#include "data/Database.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QTableWidget>
#include <QtTest>

class tst_ClassTeacherOverAllotted : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheClassDivisionsAboveTheWeek() {
        testing::TestDatabase t;
        {
            data::Transaction tx(t.db());
            t.setSchool(5, 8, 8);   // 40 periods
            t.addClass(1, "One", 2, 1);
            t.addSubject(1, "Maths", "M");
            t.addTeacher(1, "Zed", "Z");
            t.addAllotment(1, 1, 1, 1, 40);
            t.addAllotment(1, 1, 2, 1, 41);
            tx.commit();
        }
        modVaviDizer::LoadSchoolTimings();
        QCOMPARE(modVaviDizer::SchoolWeek().periodsPerWeek(), 40);

        testing::ScreenDriver w(QStringLiteral("frmBlankPeriods"));
        QVERIFY(w.screen());
        QCOMPARE(w.screen()->caption(), QString("Classes That Exceed Working Periods"));
        auto* grid = w.child<QTableWidget>(QStringLiteral("msgDetails"));
        QVERIFY(grid);
        QCOMPARE(testing::ScreenDriver::column(grid, 0), QStringList({"1", ""}));
        QCOMPARE(testing::ScreenDriver::column(grid, 1), QStringList({"One", ""}));
        QCOMPARE(testing::ScreenDriver::column(grid, 2), QStringList({"B", ""}));
        QCOMPARE(testing::ScreenDriver::column(grid, 3), QStringList({"-1", ""}));

        // Corrected on the work allotment screen, then the gate runs again: it unloads the open list and
        // loads it afresh.
        t.db().execute("UPDATE WorkAllotmentEntry SET NoOfSectionPeriods=40");
        w.screen()->unloadScreen();
        testing::ScreenDriver again(QStringLiteral("frmBlankPeriods"));
        QCOMPARE(testing::ScreenDriver::column(again.child<QTableWidget>(QStringLiteral("msgDetails")), 0),
                 QStringList({""}));
        modVaviDizer::ResetState();
    }

    // Files written before the allotment refused such loads still hold them: a class-division loaded
    // past the largest whole number is listed with the week minus its whole load, beside one that fits.
    void loadsPastTheLargestWholeNumberAreListed_data() {
        QTest::addColumn<int>("rows");   // rows of 999999999 periods in One B
        QTest::addColumn<QString>("shown");
        QTest::newRow("three rows of 999999999 periods") << 3 << "-2999999957";
        QTest::newRow("five rows of 999999999 periods") << 5 << "-4999999955";
    }
    void loadsPastTheLargestWholeNumberAreListed() {
        QFETCH(int, rows);
        QFETCH(QString, shown);
        testing::TestDatabase t;
        {
            data::Transaction tx(t.db());
            t.setSchool(5, 8, 8);   // 40 periods
            t.addClass(1, "One", 2, 1);
            t.addTeacher(1, "Zed", "Z");
            for (int s = 1; s <= rows; ++s)
                t.addSubject(s, QString("Subject %1").arg(s), QString("S%1").arg(s));
            t.addAllotment(1, 1, 1, 1, 40);
            for (int s = 1; s <= rows; ++s)
                t.addAllotment(1, 1, 2, s, 999999999);
            tx.commit();
        }
        modVaviDizer::LoadSchoolTimings();
        testing::ScreenDriver w(QStringLiteral("frmBlankPeriods"));
        auto* grid = w.child<QTableWidget>(QStringLiteral("msgDetails"));
        QCOMPARE(testing::ScreenDriver::column(grid, 0), QStringList({"1", ""}));
        QCOMPARE(testing::ScreenDriver::column(grid, 2), QStringList({"B", ""}));
        QCOMPARE(testing::ScreenDriver::column(grid, 3), QStringList({shown, ""}));
        modVaviDizer::ResetState();
    }
};

VD_TEST_MAIN(tst_ClassTeacherOverAllotted)
#include "tst_classteacheroverallotted.moc"
