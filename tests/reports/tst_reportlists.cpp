// The Reports menu's lists over a small school: their rows, order and printed numbers, the seed rows of
// code 0 nowhere, working hours from whole minutes, and the teachers free in a period with and without
// a subject.

#include "reports/rules/ReportLists.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace reports;

namespace {

// Flattens each row into a "a|b|c" line of the named columns in the given order, so a test
// compares a whole list at once; no rows give an empty list, and a NULL date comes out as an empty
// cell (see "2|O'Neil|").
QStringList describe(const data::Rows& rows, const QStringList& columns) {
    QStringList lines;
    for (const data::Row& r : rows) {
        QStringList cells;
        for (const QString& c : columns)
            cells << r.toText(c);
        lines << cells.join('|');
    }
    return lines;
}

// One timetable slot in division 1 with CC 'N'; the values are bound in the column order, so
// teacher goes last although it is the first parameter.
void place(data::Database& db, int teacher, int day, int period, int subject, int classCode = 1) {
    db.execute(
        QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode,"
                       " TeacherCode, CC) VALUES (?, 1, ?, ?, ?, ?, 'N')"),
        {classCode, day, period, subject, teacher});
}

// INSERT OR REPLACE lets a test set a period that buildSchool already made without failing on its
// unique key.
void setPeriod(data::Database& db, int code, const QString& name, int minutes) {
    db.execute(QStringLiteral("INSERT OR REPLACE INTO PeriodDuration (PeriodCode, PeriodName, Minutes)"
                              " VALUES (?, ?, ?)"),
               {code, name, minutes});
}

}   // namespace

// Each test function and each data row gets a fresh database from init(), which cleanup() drops,
// so changes never carry over.
class TestReportLists : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestDatabase> m_test;
    // Valid only between init() and cleanup(); m_test is empty outside them.
    data::Database& db() { return m_test->db(); }

    // Subjects Art (3), english (2), Maths (1); teachers alpha (4), Beta (7), Zeta (9), O'Neil (12, no
    // allotment); classes 1 and 2 with divisions A and B.
    void buildSchool() {
        m_test->setSchool(6, 8, 8);
        m_test->addSubject(1, QStringLiteral("Maths"), QStringLiteral("MAT"));
        m_test->addSubject(2, QStringLiteral("english"), QStringLiteral("ENG"));
        m_test->addSubject(3, QStringLiteral("Art"), QStringLiteral("ART"));
        // Teachers are added out of code order and with mixed-case names; "alpha" sorting before
        // "Beta" in the expected lists shows that names order without regard to case.
        m_test->addTeacher(9, QStringLiteral("Zeta"), QStringLiteral("ZET"));
        m_test->addTeacher(4, QStringLiteral("alpha"), QStringLiteral("ALP"));
        m_test->addTeacher(7, QStringLiteral("Beta"), QStringLiteral("BET"));
        m_test->addTeacher(12, QStringLiteral("O'Neil"), QStringLiteral("ONE"));
        m_test->addClass(1, QStringLiteral("10"), 2, 2);
        m_test->addClass(2, QStringLiteral("9"), 2, 1);
        // The arguments read teacher, class, division, subject: conditionalGroups shows (4, 1, 1,
        // 1) as alpha teaching Maths in 10 A. O'Neil gets no allotment.
        m_test->addAllotment(4, 1, 1, 1, 4);
        m_test->addAllotment(7, 1, 2, 1, 4);
        m_test->addAllotment(7, 2, 1, 1, 4);
        m_test->addAllotment(7, 2, 2, 2, 4);
        m_test->addAllotment(9, 2, 1, 1, 4);
    }

private slots:
    void init() {
        m_test = std::make_unique<testing::TestDatabase>();
        buildSchool();
    }
    void cleanup() { m_test.reset(); }

    void emptyMastersListNothing() {
        // The timetable and allotments go first, then the masters except their code 0 seed rows,
        // so each list must come out empty although the seed rows remain.
        db().execute(QStringLiteral("DELETE FROM VaviDizer"));
        db().execute(QStringLiteral("DELETE FROM WorkAllotmentEntry"));
        db().execute(QStringLiteral("DELETE FROM SubjectMaster WHERE SubjectCode > 0"));
        db().execute(QStringLiteral("DELETE FROM TeacherMaster WHERE TeacherCode > 0"));
        QVERIFY(classTeacherRows(db()).empty());
        QVERIFY(workingHourRows(db()).empty());
        QVERIFY(freeTeacherRows(db(), 1, 1).empty());
    }

    // Class teachers come by class code and division code, not by the classes' display order.
    void classTeachersByCodes() {
        // alpha becomes class teacher of 9 A with period 1 and Beta of 10 B with none; 10 B comes
        // first by class code 1, although conditionalGroups shows 9 before 10 in display order.
        db().execute(QStringLiteral(
            "UPDATE TeacherMaster SET ClassCode = 2, DivisionCode = 1, SubjectCode = 1, PeriodCode = 1"
            " WHERE TeacherCode = 4"));
        db().execute(QStringLiteral("UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 2, SubjectCode = "
                                    "2 WHERE TeacherCode = 7"));
        // P1 is named so that alpha's period has a name to show; Beta's stays empty.
        setPeriod(db(), 1, QStringLiteral("P1"), 45);
        QCOMPARE(describe(classTeacherRows(db()),
                          {"ClassName", "DivisionName", "TeacherName", "SubjectName", "PeriodName"}),
                 QStringList({"10|B|Beta|english|", "9|A|alpha|Maths|P1"}));
    }

    // A class teacher's uniform period names a period that no longer exists (the day was shortened):
    // he is not listed, on screen or on paper; one without a uniform period is.
    void classTeacherWithoutHisPeriodIsNotListed() {
        // Period 9 is removed before alpha is pointed at it, so his period cannot be found; Beta's
        // period code 0 still lists him with an empty period name.
        db().execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode = 9"));
        db().execute(QStringLiteral(
            "UPDATE TeacherMaster SET ClassCode = 2, DivisionCode = 1, SubjectCode = 1, PeriodCode = 9"
            " WHERE TeacherCode = 4"));
        db().execute(QStringLiteral("UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 2, SubjectCode = "
                                    "2, PeriodCode = 0 WHERE TeacherCode = 7"));
        QCOMPARE(describe(classTeacherRows(db()),
                          {"ClassName", "DivisionName", "TeacherName", "SubjectName", "PeriodName"}),
                 QStringList({"10|B|Beta|english|"}));
    }

    void teacherDates_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("birth") << int(TeacherDate::Birth) << "DOB"
                               << QStringList({"1|alpha|1980-02-29", "2|O'Neil|", "3|Zeta|1975-12-01"});
        QTest::newRow("joining") << int(TeacherDate::Joining) << "JoiningDate"
                                 << QStringList({"1|alpha|", "2|O'Neil|2001-06-01", "3|Zeta|"});
        QTest::newRow("wedding") << int(TeacherDate::Wedding) << "WeddingDate"
                                 << QStringList({"1|alpha|", "2|O'Neil|", "3|Zeta|2003-11-30"});
    }
    // The chosen teachers in name order, numbered among the chosen only, empty dates empty.
    void teacherDates() {
        QFETCH(int, which);
        QFETCH(QString, column);
        QFETCH(QStringList, expected);
        db().execute(QStringLiteral("UPDATE TeacherMaster SET DOB = '1980-02-29' WHERE TeacherCode = 4"));
        db().execute(QStringLiteral("UPDATE TeacherMaster SET DOB = '1975-12-01', WeddingDate = '2003-11-30'"
                                    " WHERE TeacherCode = 9"));
        db().execute(QStringLiteral("UPDATE TeacherMaster SET DOB = NULL, JoiningDate = '2001-06-01'"
                                    " WHERE TeacherCode = 12"));
        QCOMPARE(teacherDateColumn(TeacherDate(which)), column);
        // The chosen codes hold 12, 9, 4 and the seed 0 but not Beta's 7; rows come in name order,
        // numbered 1 to 3 among the chosen, and code 0 never appears.
        QCOMPARE(describe(teacherDateRows(db(), {12, 9, 4, 0}, TeacherDate(which)),
                          {"RowNo", "TeacherName", column}),
                 expected);
        // An empty choice gives no rows, not every teacher.
        QVERIFY(teacherDateRows(db(), {}, TeacherDate(which)).empty());
    }

    void teacherAddresses() {
        // Each piece of O'Neil's address is empty in a different way (empty text, NULL, city 0),
        // and each comes out as a single space.
        db().execute(QStringLiteral("UPDATE TeacherMaster SET Address1 = '', Address2 = NULL, CityCode = 0"
                                    " WHERE TeacherCode = 12"));
        // State 5 and city 6 make "Kochi" and "Kerala"; the city and pincode join with "-" and
        // each piece keeps its trailing punctuation.
        db().execute(QStringLiteral("INSERT INTO StateMaster (StateCode, StateName) VALUES (5, 'Kerala')"));
        db().execute(
            QStringLiteral("INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (6, 5, 'Kochi')"));
        db().execute(QStringLiteral("UPDATE TeacherMaster SET Address1 = '1 Hill Road', Address2 = 'Fort',"
                                    " CityCode = 6, Pincode = '682001' WHERE TeacherCode = 4"));
        // The codes come as 12 then 4, yet alpha is listed first: the rows follow name order.
        QCOMPARE(describe(teacherAddressRows(db(), {12, 4}),
                          {"TeacherName", "Address1", "Address2", "citypin", "state"}),
                 QStringList({"alpha,|1 Hill Road,|Fort,|Kochi-682001,|Kerala.", "O'Neil,| | | | "}));
    }

    void conditionalGroups_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // No CC group number is set anywhere, so that kind lists nothing.
        QTest::newRow("CP") << int(GroupKind::CP) << QStringList({"2|9|A|Maths|Zeta", "2|10|A|Maths|alpha"});
        QTest::newRow("CT") << int(GroupKind::CT)
                            << QStringList({"3|9|B|english|Beta", "8|9|A|Maths|Beta", "8|10|B|Maths|Beta"});
        QTest::newRow("CC") << int(GroupKind::CC) << QStringList();
    }
    // Rows by group number, then the classes' display order; rows outside any group of the kind never.
    void conditionalGroups() {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        // CP group 2 holds the Maths allotments of alpha and Zeta; Beta's allotments split by
        // subject into CT group 8 for Maths in two classes and 3 for english, so the group number
        // orders the CT rows.
        db().execute(
            QStringLiteral("UPDATE WorkAllotmentEntry SET CPGroupNo = 2 WHERE TeacherCode IN (4, 9)"));
        db().execute(QStringLiteral(
            "UPDATE WorkAllotmentEntry SET CTGroupNo = 8 WHERE TeacherCode = 7 AND SubjectCode = 1"));
        db().execute(QStringLiteral(
            "UPDATE WorkAllotmentEntry SET CTGroupNo = 3 WHERE TeacherCode = 7 AND SubjectCode = 2"));
        // The column holding the group number of this kind; describe() reads it as the first cell.
        const QString group = groupColumn(GroupKind(kind));
        QCOMPARE(describe(conditionalPeriodRows(db(), GroupKind(kind)),
                          {group, "ClassName", "DivisionName", "SubjectName", "TeacherName"}),
                 expected);
    }

    void workingHours_data() {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("firstShown");   // alpha's one period, the first of the list
        // Minutes add up and print as hours, a dot, then minutes in two digits: 45 + 45 = 90 gives
        // "1.30", 60 + 59 gives "1.59", and 2000 gives 33 hours 20, "33.20".
        QTest::newRow("none") << QList<int>() << "0.00"
                              << "0.00";
        QTest::newRow("20") << QList<int>{20} << "0.20"
                            << "0.20";
        QTest::newRow("45") << QList<int>{45} << "0.45"
                            << "0.45";
        QTest::newRow("90") << QList<int>{45, 45} << "1.30"
                            << "0.45";
        QTest::newRow("119") << QList<int>{60, 59} << "1.59"
                             << "1.00";
        QTest::newRow("125") << QList<int>{35, 35, 55} << "2.05"
                             << "0.35";
        QTest::newRow("2000") << QList<int>{2000} << "33.20"
                              << "33.20";
    }
    // The teacher's placed periods add their lengths; a period without a length adds nothing.
    void workingHours() {
        QFETCH(QList<int>, minutes);
        QFETCH(QString, shown);
        // Only code 0 keeps a length, so the periods set below are the only ones that count.
        db().execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode > 0"));
        for (int i = 0; i < minutes.size(); ++i) {
            setPeriod(db(), i + 1, QStringLiteral("P%1").arg(i + 1), minutes[i]);
            place(db(), 7, 1, i + 1, 1);
        }
        place(db(), 7, 2, 99, 1);
        // alpha's one slot is period 1 on day 2, so his hours are the first length, or 0.00 when
        // the row sets no period.
        place(db(), 4, 2, 1, 1);
        QFETCH(QString, firstShown);
        // Filtered to one teacher, the row is still numbered 1.
        QCOMPARE(describe(workingHourRows(db(), 7), {"Rowno", "TeacherName", "HW"}),
                 QStringList({"1|Beta|" + shown}));
        // Every teacher is listed in name order, those with no placed period at 0.00.
        QCOMPARE(describe(workingHourRows(db()), {"Rowno", "TeacherName", "HW"}),
                 QStringList({"1|alpha|" + firstShown, "2|Beta|" + shown, "3|O'Neil|0.00", "4|Zeta|0.00"}));
    }

    // A combined class period is one row per class-division in one slot of the teacher's: it is taught
    // once and counts once.
    void workingHoursCountASlotOnce() {
        db().execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode > 0"));
        setPeriod(db(), 1, QStringLiteral("P1"), 40);
        setPeriod(db(), 2, QStringLiteral("P2"), 45);
        place(db(), 7, 1, 1, 1, 1);
        // Beta's distinct slots are Monday P1, Tuesday P1 and Monday P2: 40 + 40 + 45 = 125
        // minutes, "2.05"; counting every row would give 205, "3.25".
        place(db(), 7, 1, 1, 1, 2);   // the same slot in class 9: the combined class row
        place(db(), 7, 2, 1, 1, 2);
        place(db(), 7, 2, 1, 1, 1);   // and again on Tuesday
        place(db(), 7, 1, 2, 1, 1);
        QCOMPARE(describe(workingHourRows(db(), 7), {"TeacherName", "HW"}), QStringList({"Beta|2.05"}));
        // Beta is second in the full list, after alpha.
        QCOMPARE(describe(workingHourRows(db()), {"TeacherName", "HW"}).at(1), QString("Beta|2.05"));
    }

    void freeTeachers_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("subject");
        QTest::addColumn<QStringList>("expected");
        // Monday P1 has alpha in Maths and Beta in english, so only Zeta and O'Neil are free,
        // numbered by code 9 then 12.
        QTest::newRow("busy period") << 1 << 1 << 0 << QStringList({"1|Zeta", "2|O'Neil"});
        // Beta is placed at this slot only in english, so he still counts as free for Maths; alpha
        // is busy in Maths and O'Neil has no allotment.
        QTest::newRow("busy in another subject") << 1 << 1 << 1 << QStringList({"1|Beta", "2|Zeta"});
        // Beta alone teaches english, and he is placed in it at this slot.
        QTest::newRow("all busy in the subject") << 1 << 1 << 2 << QStringList();
        // Nobody is placed in period 2, so all four are free, by code 4, 7, 9, 12.
        QTest::newRow("free period") << 1 << 2 << 0
                                     << QStringList({"1|alpha", "2|Beta", "3|Zeta", "4|O'Neil"});
        QTest::newRow("free period, subject") << 1 << 2 << 1 << QStringList({"1|alpha", "2|Beta", "3|Zeta"});
        // Art has no allotment, so nobody can be free for it.
        QTest::newRow("subject nobody teaches") << 1 << 2 << 3 << QStringList();
        // Nothing is placed on day 2, so every english teacher is free, and that is Beta alone.
        QTest::newRow("other day") << 2 << 1 << 2 << QStringList({"1|Beta"});
    }
    // A teacher of no allotment is free without a subject and never listed with one; a teacher of
    // several classes is listed once; numbers follow the teacher codes.
    void freeTeachers() {
        QFETCH(int, day);
        QFETCH(int, period);
        QFETCH(int, subject);
        QFETCH(QStringList, expected);
        // Fills Monday P1: alpha in Maths in class 1, Beta in english in class 2.
        place(db(), 4, 1, 1, 1);
        place(db(), 7, 1, 1, 2, 2);
        QCOMPARE(describe(freeTeacherRows(db(), day, period, subject), {"RowNo", "TeacherName"}), expected);
    }
};

QTEST_GUILESS_MAIN(TestReportLists)
#include "tst_reportlists.moc"
