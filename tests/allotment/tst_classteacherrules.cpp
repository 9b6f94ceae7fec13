// The class-teacher rules: the lists the screen offers, the entry of a class-division, the teacher's
// post, Save (a change of teacher in Edit moves the entry in one transaction, a vanished allotment row
// refuses, a uniform period missing from the period table is stored as 0), Delete; and the list of the
// class-divisions whose allotment exceeds the week.

#include "ClassTeacherFixture.h"
#include "allotment/rules/ClassTeacherRules.h"
#include "allotment/rules/OverAllottedRules.h"
#include "data/Database.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace allotment;
using namespace classteacherfixture;

namespace {

QStringList names(const std::vector<ComboEntry>& list) {
    QStringList l;
    for (const ComboEntry& e : list)
        l << e.name;
    return l;
}

}   // namespace

class tst_ClassTeacherRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lists() {
        testing::TestDatabase t;
        addSchool(t);
        QCOMPARE(names(masters::classComboEntries(t.db())), QStringList({"Nine", "Ten"}));
        QCOMPARE(names(masters::divisionComboEntries(t.db(), 1)), QStringList({"A", "B"}));
        QCOMPARE(names(allottedTeacherEntries(t.db())), QStringList({"Amy", "Bob", "Zed"}));
        // Bob teaches Ten A only through combined rows; Zed's two subjects give him one item.
        QCOMPARE(names(classDivisionTeacherEntries(t.db(), 1, 1)), QStringList({"Amy", "Zed"}));
        QCOMPARE(names(classDivisionSubjectEntries(t.db(), 1, 1, 0)),
                 QStringList({"Art", "English", "Maths"}));
        QCOMPARE(names(classDivisionSubjectEntries(t.db(), 1, 1, 1)), QStringList({"English", "Maths"}));
        QCOMPARE(names(classDivisionSubjectEntries(t.db(), 1, 1, 3)), QStringList());
        QCOMPARE(names(uniformPeriodEntries(t.db())),
                 QStringList({"P1", "P10", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
    }

    // The first blank box in the order Save asks for them; the period only when one was asked for.
    void missingChoiceInOrder_data() {
        QTest::addColumn<int>("cls");
        QTest::addColumn<int>("div");
        QTest::addColumn<int>("teacher");
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<QString>("message");   // empty: complete
        QTest::addColumn<int>("box");
        QTest::newRow("nothing chosen")
            << 0 << 0 << 0 << 0 << 0 << true << "Select Class Name" << int(ClassTeacherBox::Class);
        QTest::newRow("no division") << 1 << 0 << 1 << 1 << 0 << false << "Select Division Name"
                                     << int(ClassTeacherBox::Division);
        QTest::newRow("no teacher") << 1 << 1 << 0 << 1 << 0 << false << "Select Teacher Name"
                                    << int(ClassTeacherBox::Teacher);
        QTest::newRow("no subject") << 1 << 1 << 1 << 0 << 0 << false << "Select Subject Name"
                                    << int(ClassTeacherBox::Subject);
        QTest::newRow("period asked for, none chosen")
            << 1 << 1 << 1 << 1 << 0 << true << "Select Uniform Period Name"
            << int(ClassTeacherBox::UniformPeriod);
        QTest::newRow("no period asked for") << 1 << 1 << 1 << 1 << 0 << false << "" << 0;
        QTest::newRow("period chosen") << 1 << 1 << 1 << 1 << 3 << true << "" << 0;
    }
    void missingChoiceInOrder() {
        QFETCH(int, cls);
        QFETCH(int, div);
        QFETCH(int, teacher);
        QFETCH(int, subject);
        QFETCH(int, period);
        QFETCH(bool, wanted);
        QFETCH(QString, message);
        QFETCH(int, box);
        const auto missing = missingChoice({cls, div, teacher, subject, period}, wanted);
        QCOMPARE(bool(missing), !message.isEmpty());
        if (missing) {
            QCOMPARE(missing->text, message);
            QCOMPARE(int(missing->focus), box);
        }
    }

    void saveShowAndPost() {
        testing::TestDatabase t;
        addSchool(t);
        QVERIFY(!classTeacherEntryOf(t.db(), 1, 1));
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 2, 3}, false).outcome, ClassTeacherSave::Saved);
        QCOMPARE(columnsOf(t.db(), 1), QString("1:1:2:3"));
        const auto e = classTeacherEntryOf(t.db(), 1, 1);
        QVERIFY(e);
        QCOMPARE(e->teacherName, QString("Zed"));
        QCOMPARE(e->subjectName, QString("English"));
        QCOMPARE(e->periodCode, 3);
        QCOMPARE(e->periodName, QString("P3"));
        const auto post = classTeacherPostOf(t.db(), 1);
        QVERIFY(post);
        QCOMPARE(post->className + post->divisionName, QString("TenA"));
        QVERIFY(!classTeacherPostOf(t.db(), 2));
    }

    // The edit that changes the teacher clears the old holder and fills the new one in one transaction.
    void changingTheTeacherInEditMovesTheEntry() {
        testing::TestDatabase t;
        addSchool(t);
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 1, 0}, false).outcome, ClassTeacherSave::Saved);
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 2, 2, 4}, true).outcome, ClassTeacherSave::Saved);
        QCOMPARE(columnsOf(t.db(), 1), QString("0:0:0:0"));
        QCOMPARE(columnsOf(t.db(), 2), QString("1:1:2:4"));
        QCOMPARE(
            t.db().scalar("SELECT count(*) FROM TeacherMaster WHERE ClassCode=1 AND DivisionCode=1").toInt(),
            1);
        QVERIFY(!t.db().inTransaction());
    }

    // An edit of one division's class teacher leaves the class teacher of the class's other division.
    void editOfOneDivisionKeepsTheOtherDivisions() {
        testing::TestDatabase t;
        addSchool(t);
        t.addAllotment(Cal, Ten, 2, Art, 3);
        QCOMPARE(saveClassTeacher(t.db(), {Ten, 2, Cal, Art, 0}, false).outcome, ClassTeacherSave::Saved);
        QCOMPARE(saveClassTeacher(t.db(), {Ten, 1, Zed, Maths, 0}, false).outcome, ClassTeacherSave::Saved);
        QCOMPARE(saveClassTeacher(t.db(), {Ten, 1, Amy, English, 0}, true).outcome, ClassTeacherSave::Saved);
        QCOMPARE(columnsOf(t.db(), Zed), QString("0:0:0:0"));
        QCOMPARE(columnsOf(t.db(), Amy), QString("1:1:2:0"));
        QCOMPARE(columnsOf(t.db(), Cal), QString("1:2:3:0"));
    }

    // Another workstation removed the allotment row between the choice and Save: nothing is written.
    void allotmentDeletedBeforeSaveRefuses() {
        testing::TestDatabase t;
        addSchool(t);
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 1, 0}, false).outcome, ClassTeacherSave::Saved);
        t.db().execute("DELETE FROM WorkAllotmentEntry WHERE TeacherCode=2 AND SubjectCode=2");
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 2, 2, 0}, true).outcome, ClassTeacherSave::AllotmentMissing);
        QCOMPARE(columnsOf(t.db(), 1), QString("1:1:1:0"));
        QCOMPARE(columnsOf(t.db(), 2), QString("0:0:0:0"));
        QVERIFY(!t.db().inTransaction());
    }

    // What another workstation saved since the screen looked is checked inside the save: one
    // class-division never gets two class teachers, one teacher never two class-divisions.
    void postsTakenMeanwhileRefuse_data() {
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<int>("teacher");
        QTest::addColumn<int>("expected");
        QTest::newRow("new entry, class-division taken")
            << false << 1 << int(ClassTeacherSave::ClassDivisionTaken);
        QTest::newRow("new entry, teacher taken elsewhere")
            << false << 2 << int(ClassTeacherSave::TeacherTaken);
        QTest::newRow("edit, teacher taken elsewhere") << true << 2 << int(ClassTeacherSave::TeacherTaken);
    }
    void postsTakenMeanwhileRefuse() {
        QFETCH(bool, editMode);
        QFETCH(int, teacher);
        QFETCH(int, expected);
        testing::TestDatabase t;
        addSchool(t);
        // Cal holds Ten A (given on another workstation); Amy holds Nine A.
        t.db().execute("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods) VALUES (4, 1, 1, 3, 2)");
        if (teacher == 1)
            QCOMPARE(saveClassTeacher(t.db(), {1, 1, 4, 3, 0}, false).outcome, ClassTeacherSave::Saved);
        QCOMPARE(saveClassTeacher(t.db(), {2, 1, 2, 1, 0}, false).outcome, ClassTeacherSave::Saved);
        const QString before = columnsOf(t.db(), teacher);
        const int subject = teacher == 1 ? 1 : 2;   // Zed's Maths, Amy's English in Ten A
        QCOMPARE(int(saveClassTeacher(t.db(), {1, 1, teacher, subject, 0}, editMode).outcome), expected);
        QCOMPARE(columnsOf(t.db(), teacher), before);
        QCOMPARE(t.db()
                     .scalar("SELECT count(*) FROM TeacherMaster WHERE ClassCode=1 AND DivisionCode=1 AND "
                             "SubjectCode>0")
                     .toInt(),
                 teacher == 1 ? 1 : 0);
        QVERIFY(!t.db().inTransaction());
    }

    void uniformPeriodMissingFromThePeriodTableIsZero() {
        testing::TestDatabase t;
        addSchool(t);
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 1, 5}, false).outcome, ClassTeacherSave::Saved);
        t.db().execute("DELETE FROM PeriodDuration WHERE PeriodCode=5");
        const auto e = classTeacherEntryOf(t.db(), 1, 1);
        QVERIFY(e);
        QCOMPARE(e->periodCode, 0);
        QCOMPARE(e->periodName, QString());
        // Saved again as shown, or with the vanished code itself: 0 either way.
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 1, 5}, true).outcome, ClassTeacherSave::Saved);
        QCOMPARE(columnsOf(t.db(), 1), QString("1:1:1:0"));
    }

    void deleteClearsOnlyTheFourColumns() {
        testing::TestDatabase t;
        addSchool(t);
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 1, 1, 2}, false).outcome, ClassTeacherSave::Saved);
        deleteClassTeacher(t.db(), 1);
        QCOMPARE(columnsOf(t.db(), 1), QString("0:0:0:0"));
        QCOMPARE(t.db().scalar("SELECT count(*) FROM WorkAllotmentEntry WHERE TeacherCode=1").toInt(), 2);
        QVERIFY(!classTeacherEntryOf(t.db(), 1, 1));
        QCOMPARE(saveClassTeacher(t.db(), {1, 1, 2, 2, 0}, false).outcome, ClassTeacherSave::Saved);
    }

    // The week is 40 periods: a load of 40 is not listed, 41 shows -1; serial numbers only count the
    // listed rows; combined teacher rows do not count, combined class rows do; a load without an existing
    // teacher behind any of its rows is not a candidate.
    void overAllottedList() {
        testing::TestDatabase t;
        {
            data::Transaction tx(t.db());
            t.setSchool(5, 8, 8);
            t.addClass(1, "One", 1, 1);
            t.addClass(2, "Two", 2, 2);
            t.addClass(3, "Three", 1, 3);
            t.addSubject(1, "Maths", "M");
            t.addTeacher(1, "Zed", "Z");
            t.addAllotment(1, 1, 1, 1, 40);   // One A: exactly the week
            t.addAllotment(1, 2, 1, 1, 41);   // Two A: one too many
            t.addAllotment(1, 2, 2, 1, 38);   // Two B: 38 + 3 combined-class = 41; + 5 combined-teacher
            addCombinedRow(t.db(), 1, 2, 2, 1, "Y", "");
            t.db().execute("UPDATE WorkAllotmentEntry SET NoOfSectionPeriods=3 WHERE CCSystem='Y'");
            addCombinedRow(t.db(), 1, 2, 2, 1, "", "Y");
            t.db().execute("UPDATE WorkAllotmentEntry SET NoOfSectionPeriods=5 WHERE CTSystem='Y'");
            t.db().execute(
                "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                "NoOfSectionPeriods) VALUES (9, 3, 1, 1, 50)");
            tx.commit();
        }
        QVERIFY(modVaviDizer::IsPeriodsExceeded(t.db(), 40));
        const std::vector<OverAllottedRow> rows = overAllottedClassDivisions(t.db(), 40);
        QCOMPARE(int(rows.size()), 2);
        QCOMPARE(rows[0].serialNo, 1);
        QCOMPARE(rows[0].className + rows[0].divisionName, QString("TwoA"));
        QCOMPARE(rows[0].periods, -1);
        QCOMPARE(rows[1].serialNo, 2);
        QCOMPARE(rows[1].className + rows[1].divisionName, QString("TwoB"));
        QCOMPARE(rows[1].periods, -1);
        QVERIFY(overAllottedClassDivisions(t.db(), 41).empty());
        QVERIFY(!modVaviDizer::IsPeriodsExceeded(t.db(), 41));
    }
};

VD_TEST_MAIN(tst_ClassTeacherRules)
#include "tst_classteacherrules.moc"
