// What a combined group holds (the closure through shared numbers), the load rules with system rows, and
// the saves and deletes of the three kinds: their ordered refusals (nothing written), the rows they write,
// the counters that only move forward, and the guards against placed periods, double-booked teachers,
// taken-over main rows and a group deleted meanwhile.

#include "combined/CombinedFixture.h"
#include "combined/rules/CombinedGroups.h"
#include "shell/rules/SharedRoutines.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace combined;
using namespace combinedfixture::numbered;

Q_DECLARE_METATYPE(combined::SubjectGroupSave)
Q_DECLARE_METATYPE(combined::MainGroupSave)
Q_DECLARE_METATYPE(combined::Allotment)
Q_DECLARE_METATYPE(std::vector<combined::Allotment>)

namespace {

// A class-division's load as the allotment gate and the list of over-allotted class-divisions count it;
// 0 for one that holds no counted row.
qint64 gateLoad(data::Database& db, int classCode, int divisionCode) {
    // Walks every class-division load that the allotment gate counts and returns the matching
    // total, so a class-division with no counted rows reads as 0 and not as a missing value.
    for (const modVaviDizer::ClassDivisionLoad& l : modVaviDizer::AllottedClassDivisionLoads(db))
        if (l.classCode == classCode && l.divisionCode == divisionCode)
            return l.total;
    return 0;
}

// Reads one column of the allotment row with the given four codes. The OR of the two system flags
// is compared with the bound 1 or 0, so a main row and a system row sharing the same codes are
// kept apart.
QVariant column(data::Database& db, const Allotment& a, const char* name, bool system = false) {
    // The column name goes into the text through arg() and is not bound, so only fixed column
    // names from this file may be passed.
    return db.scalar(
        QStringLiteral("SELECT %1 FROM WorkAllotmentEntry WHERE TeacherCode=? AND ClassCode=? AND "
                       "DivisionCode=? AND SubjectCode=? AND (COALESCE(CCSystem,'')='Y' OR "
                       "COALESCE(CTSystem,'')='Y')=?")
            .arg(QLatin1String(name)),
        {a.teacher, a.classCode, a.division, a.subject, system ? 1 : 0});
}

// Builds a new subject group: editing is false, the number is 0, and class and division come from
// the first member (both 0 when there are no members). Tests that want a blank class or division
// set it afterwards.
SubjectGroupSave newSubjectGroup(std::vector<Allotment> members) {
    return {false, 0, members.empty() ? 0 : members.front().classCode,
            members.empty() ? 0 : members.front().division, std::move(members)};
}

// Builds a main-group save with the editing flag and number left at their defaults. The default of
// 5 periods is the count the rows are matched on; passing 0 is how the "no main row found" case is
// produced.
MainGroupSave newMainGroup(Kind kind, const Allotment& main, std::vector<AddedRow> added, int periods = 5) {
    MainGroupSave s;
    s.kind = kind;
    s.main = main;
    s.periods = periods;
    s.added = std::move(added);
    return s;
}

// An added teacher-subject pair for a combined teacher group; the class-division half stays 0.
AddedRow pair(int teacher, int subject) { return {teacher, subject, 0, 0}; }
// An added class-division for a combined class group; the teacher-subject half stays 0.
AddedRow classDivision(int classCode, int division) { return {0, 0, classCode, division}; }

}   // namespace

// Every slot builds its own TestDatabase and school, so no case sees rows or counters left by
// another. Data-driven slots take their columns from the matching _data slot.
class tst_CombinedGroups : public QObject {
    Q_OBJECT

private slots:
    void subjectSaveRefusals_data();
    void subjectSaveRefusals();
    void subjectGroupLifecycle();
    void mainSaveRefusals_data();
    void mainSaveRefusals();
    void systemRowsAndLoads_data();
    void systemRowsAndLoads();
    void mainGroupEditMovesTheMainRow();
    void mainGroupDeleteAndNumbering();
    void wholeGroupLockedByAnyPlacedPeriod_data();
    void wholeGroupLockedByAnyPlacedPeriod();
    void oneTeacherTwiceRefusedInEitherOrder_data();
    void oneTeacherTwiceRefusedInEitherOrder();
    void takingOverAMainRowRefused_data();
    void takingOverAMainRowRefused();
    void editOfAGroupDeletedMeanwhileRefused();
    void counterPastTheLastNumberFails();
    void closureReachesEveryKind();
    void groupsOfRows_data();
    void groupsOfRows();
};

void tst_CombinedGroups::subjectSaveRefusals_data() {
    QTest::addColumn<SubjectGroupSave>("save");
    QTest::addColumn<std::vector<Allotment>>("placed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reset");

    // Class and division are blanked after construction, because newSubjectGroup would otherwise
    // copy them from member A.
    SubjectGroupSave noClass = newSubjectGroup({A, B});
    noClass.classCode = 0;
    SubjectGroupSave noDivision = newSubjectGroup({A, B});
    noDivision.divisionCode = 0;
    QTest::newRow("class blank") << noClass << std::vector<Allotment>{} << "Select Class" << false;
    QTest::newRow("division blank") << noDivision << std::vector<Allotment>{} << "Select Division" << false;
    QTest::newRow("one member") << newSubjectGroup({A}) << std::vector<Allotment>{}
                                << "Select Class-Division-Subject-Teacher To Be Combined" << false;
    // Teacher code 9 names a master row deleted meanwhile; the screen is reset.
    QTest::newRow("member deleted") << newSubjectGroup({A, Allotment{9, 2, 2, 1}}) << std::vector<Allotment>{}
                                    << shown::kMasterDeleted << true;
    // Only C is placed, yet the whole save is refused and nothing of A or B is written.
    QTest::newRow("member placed") << newSubjectGroup({A, B, C}) << std::vector<Allotment>{C}
                                   << "Time Table Entry Already Exists For The Selected Combination" << true;
    // The member is deleted and B is placed, and the deleted-master message wins, so the deletion
    // check runs before the placement check.
    QTest::newRow("deleted before placed") << newSubjectGroup({Allotment{9, 2, 2, 1}, B})
                                           << std::vector<Allotment>{B} << shown::kMasterDeleted << true;
    // A, C and E have different period counts, so the group is refused without a reset.
    QTest::newRow("periods differ") << newSubjectGroup({A, C, E}) << std::vector<Allotment>{}
                                    << shown::kSamePeriods << false;
    // A and D sit in the same class-division, which a subject group may not hold twice.
    QTest::newRow("same class-division")
        << newSubjectGroup({A, D}) << std::vector<Allotment>{} << shown::kSameClassDivision << false;
}

void tst_CombinedGroups::subjectSaveRefusals() {
    QFETCH(SubjectGroupSave, save);
    QFETCH(std::vector<Allotment>, placed);
    QFETCH(QString, message);
    QFETCH(bool, reset);
    testing::TestDatabase t;
    addSchool(t);
    for (const Allotment& a : placed)
        place(t.db(), a);
    // The snapshot taken after placing is the baseline, so the comparison below covers only what
    // the refused save might have written.
    const QString before = snapshot(t.db());

    const SaveResult r = saveSubjectGroup(t.db(), save);
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, message);
    QCOMPARE(r.resetScreen, reset);
    QCOMPARE(snapshot(t.db()), before);
    // A refused save must also leave no transaction open behind it.
    QVERIFY(!t.db().inTransaction());
}

void tst_CombinedGroups::subjectGroupLifecycle() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();

    SaveResult r = saveSubjectGroup(db, newSubjectGroup({A, B, C}));
    QVERIFY(r.saved);
    QCOMPARE(r.message, shown::kSaved);
    // The first group gets number 1 and the CP counter then holds 2, the next number to hand out.
    QCOMPARE(r.number, 1);
    QCOMPARE(counter(db, "CP"), 2);
    for (const Allotment& a : {A, B, C}) {
        QCOMPARE(column(db, a, "CP").toString(), QStringLiteral("CP"));
        QCOMPARE(column(db, a, "CPGroupNo").toInt(), 1);
    }

    // An edit that takes C out: C is unmarked, A and B keep the number, D (never grouped) stays Null.
    r = saveSubjectGroup(db, {true, 1, 0, 0, {A, B}});
    // This edit passed class and division 0 and still saved, so those blank checks do not stop an
    // edit of a stored group.
    QVERIFY(r.saved);
    QCOMPARE(r.message, shown::kUpdated);
    QCOMPARE(r.number, 1);
    // An edit keeps its number and does not move the counter.
    QCOMPARE(counter(db, "CP"), 2);
    QCOMPARE(column(db, C, "CP").toString(), QString());
    // The removed member's CP becomes an empty string, not Null. D, which never joined, stays
    // Null, so both states stay distinguishable.
    QVERIFY(!column(db, C, "CP").isNull());
    QCOMPARE(column(db, C, "CPGroupNo").toInt(), 0);
    QCOMPARE(column(db, A, "CPGroupNo").toInt(), 1);
    QVERIFY(column(db, D, "CP").isNull());

    // Placed periods do not stop the dissolving; they stay.
    place(db, A);
    // A placed period of a member does not block deleting a subject group. Combined teacher and
    // class groups are refused in that case (see wholeGroupLockedByAnyPlacedPeriod).
    QVERIFY(deleteSubjectGroup(db, 1).deleted());
    QVERIFY(rowsOfGroup(db, Kind::Subject, 1).empty());
    // The one timetable row written by place(A) survives the delete.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt(), 1);

    // The number of a deleted group is not handed out again.
    r = saveSubjectGroup(db, newSubjectGroup({B, C}));
    // The counter stood at 2 after the deleted group, so the new group gets 2 and the counter
    // moves to 3.
    QCOMPARE(r.number, 2);
    QCOMPARE(counter(db, "CP"), 3);
}

void tst_CombinedGroups::mainSaveRefusals_data() {
    QTest::addColumn<MainGroupSave>("save");
    QTest::addColumn<std::vector<Allotment>>("placed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reset");
    // Whether the refusal asks the screen to clear its list of added rows.
    QTest::addColumn<bool>("clearAdded");
    const std::vector<Allotment> none;

    // Each refusal case is generated once for the teacher kind and once for the class kind. Row
    // names carry a kind prefix so the names stay unique.
    for (Kind kind : {Kind::Teacher, Kind::Class}) {
        const bool ct = kind == Kind::Teacher;
        const char* k = ct ? "teacher: " : "class: ";
        // The default added row is one valid entry of the kind in play: teacher 3 with subject 3,
        // or class 2 division 2.
        const std::vector<AddedRow> added = {ct ? pair(3, 3) : classDivision(2, 2)};
        // An empty rows argument means "use the default added row". An empty added list therefore
        // has to be made by clearing it afterwards, as in the "nothing added" case.
        auto with = [&](Allotment main, int periods = 5, std::vector<AddedRow> rows = {}) {
            return newMainGroup(kind, main, rows.empty() ? added : rows, periods);
        };
        QTest::newRow(qPrintable(QString(k) + "class blank"))
            << with({1, 0, 1, 1}) << none << "Select Class" << false << false;
        QTest::newRow(qPrintable(QString(k) + "division blank"))
            << with({1, 1, 0, 1}) << none << "Select Division" << false << false;
        QTest::newRow(qPrintable(QString(k) + "subject blank"))
            << with({1, 1, 1, 0}) << none << "Select Subject" << false << false;
        // With periods 0 no allotment row matches A's codes, so the save asks for the subject
        // again.
        QTest::newRow(qPrintable(QString(k) + "no main row found"))
            << with(A, 0) << none << "Reselect The Subject" << false << false;
        MainGroupSave empty = with(A);
        empty.added.clear();
        QTest::newRow(qPrintable(QString(k) + "nothing added"))
            << empty << none << texts::toBeCombined(kind) << false << false;
        // Teacher 3 in class 1-1 for subject 1 is not a stored allotment. The expected reset
        // differs by kind: only the class kind resets the screen.
        QTest::newRow(qPrintable(QString(k) + "main deleted"))
            << with({3, 1, 1, 1}) << none << shown::kMasterDeleted << !ct << false;
        // An added row naming a master row deleted meanwhile (code 9), or the masters' "none" row (0).
        const std::vector<std::pair<const char*, AddedRow>> orphans =
            ct ? std::vector<std::pair<const char*, AddedRow>>{{"added teacher deleted", pair(9, 3)},
                                                               {"added subject deleted", pair(4, 9)},
                                                               {"added teacher code 0", pair(0, 3)},
                                                               {"added subject code 0", pair(4, 0)}}
               : std::vector<std::pair<const char*, AddedRow>>{
                     {"added class deleted", classDivision(9, 1)},
                     {"added division deleted", classDivision(2, 9)},
                     {"added class code 0", classDivision(0, 1)},
                     {"added class-division code 0", classDivision(0, 0)}};
        // Each orphan follows a valid added row, so the check has to reach past the first added
        // row to refuse.
        for (const auto& [name, row] : orphans)
            QTest::newRow(qPrintable(QString(k) + name))
                << with(A, 5, {added.front(), row}) << none << shown::kMasterDeleted << true << false;
        // The added pair or class-division already has its own allotment row. Only the added list
        // is cleared; the screen is not reset.
        QTest::newRow(qPrintable(QString(k) + "added row already allotted"))
            << with(A, 5, {ct ? pair(3, 2) : classDivision(2, 1)}) << none
            << (ct ? "Already 'Work Allotment Entry' Exists For The Combined Teacher-Subject\r\nReselect The "
                     "Combination"
                   : "Already 'Work Allotment Entry' Exists For The Combined Class-Division\r\nReselect The "
                     "Combination")
            << false << true;
        QTest::newRow(qPrintable(QString(k) + "main placed"))
            << with(A) << std::vector<Allotment>{A}
            << (ct ? "Time Table Entry Already Exists For The Main Class-Division-Subject-Teacher"
                   : "Time Table Entry Already Exists For The Main Class-Division-Subject")
            << true << false;
        // The row the system row would occupy: for the teacher kind it is teacher 3 in A's
        // class-division with subject 3, and for the class kind teacher 1 in class 2-2 with
        // subject 1.
        const Allotment systemRow = ct ? Allotment{3, 1, 1, 3} : Allotment{1, 2, 2, 1};
        // Placing that row beforehand makes the save refuse with a reset, worded as an existing
        // allotment of the combined entry.
        QTest::newRow(qPrintable(QString(k) + "added row placed"))
            << with(A) << std::vector<Allotment>{systemRow}
            << (ct ? "Already 'Work Allotment Entry' Exists For The Combined Class-Division-Subject-Teacher"
                   : "Already 'Work Allotment Entry' Exists For The Combined Class-Division-Subject")
            << true << false;
    }
}

void tst_CombinedGroups::mainSaveRefusals() {
    QFETCH(MainGroupSave, save);
    QFETCH(std::vector<Allotment>, placed);
    QFETCH(QString, message);
    QFETCH(bool, reset);
    QFETCH(bool, clearAdded);
    testing::TestDatabase t;
    addSchool(t);
    for (const Allotment& a : placed)
        place(t.db(), a);
    const QString before = snapshot(t.db());

    const SaveResult r = saveMainGroup(t.db(), save);
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, message);
    QCOMPARE(r.resetScreen, reset);
    QCOMPARE(r.clearAdded, clearAdded);
    QCOMPARE(snapshot(t.db()), before);
}

void tst_CombinedGroups::systemRowsAndLoads_data() {
    QTest::addColumn<int>("kind");
    // The system row's cells as text, joined by '|' in the order the SELECT * below returns them.
    QTest::addColumn<QString>("systemRow");   // the columns of the one system row, as text
    QTest::addColumn<int>("teacher3Load");
    QTest::addColumn<int>("teacher1Load");
    QTest::addColumn<int>("class1ALoad");
    QTest::addColumn<int>("class2BLoad");
    // Before: teacher 1 has A (5), teacher 3 has C (5), class 1 A has A + D (10), class 2 B nothing.
    QTest::newRow("combined teacher")
        << int(Kind::Teacher) << "3|1|1|3|5|||CT|0|0|1||Y" << 10 << 5 << 10 << 0;
    QTest::newRow("combined class") << int(Kind::Class) << "1|2|2|1|5||CC||0|1|0|Y|" << 5 << 5 << 10 << 5;
}

void tst_CombinedGroups::systemRowsAndLoads() {
    QFETCH(int, kind);
    QFETCH(QString, systemRow);
    QFETCH(int, teacher3Load);
    QFETCH(int, teacher1Load);
    QFETCH(int, class1ALoad);
    QFETCH(int, class2BLoad);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    const Kind k = Kind(kind);

    const SaveResult r =
        saveMainGroup(db, newMainGroup(k, A, {k == Kind::Teacher ? pair(3, 3) : classDivision(2, 2)}));
    QVERIFY(r.saved);
    QCOMPARE(r.message, shown::kSaved);
    QCOMPARE(r.number, 1);
    // kindId gives the control-file ID of the kind, and its counter moves from 1 to 2 as in the
    // subject lifecycle.
    QCOMPARE(counter(db, kindId(k)), 2);
    const data::Rows rows = db.select(QStringLiteral(
        "SELECT * FROM WorkAllotmentEntry WHERE COALESCE(CCSystem,'')='Y' OR COALESCE(CTSystem,'')='Y'"));
    // Exactly one system row is written for one added entry, and its flag is the only one of the
    // two flags set.
    QCOMPARE(int(rows.size()), 1);
    QStringList cells;
    for (int i = 0; i < rows.front().size(); ++i)
        cells << rows.front().toText(i);
    QCOMPARE(cells.join(QLatin1Char('|')), systemRow);
    // The main row itself is marked with the kind's ID and the group number, but is not flagged as
    // a system row.
    QCOMPARE(column(db, A, k == Kind::Teacher ? "CTGroupNo" : "CCGroupNo").toInt(), 1);
    QCOMPARE(column(db, A, k == Kind::Teacher ? "CT" : "CC").toString(), kindId(k));

    // teacherLoad and gateLoad are compared against the expected values from the data table above.
    QCOMPARE(teacherLoad(db, 3), teacher3Load);
    QCOMPARE(teacherLoad(db, 1), teacher1Load);
    QCOMPARE(gateLoad(db, 1, 1), class1ALoad);
    QCOMPARE(gateLoad(db, 2, 2), class2BLoad);
}

void tst_CombinedGroups::mainGroupEditMovesTheMainRow() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    QVERIFY(saveMainGroup(db, newMainGroup(Kind::Teacher, A, {pair(3, 3)})).saved);

    // Edit: the group moves to D as its main row, with another pair.
    MainGroupSave edit = newMainGroup(Kind::Teacher, D, {pair(2, 3)});
    edit.editing = true;
    edit.number = 1;
    const SaveResult r = saveMainGroup(db, edit);
    QVERIFY2(r.saved, qPrintable(r.refusal.text));
    QCOMPARE(r.message, shown::kUpdated);
    // The old main row is unmarked the same way a removed subject member is: empty ID text and
    // group number 0.
    QCOMPARE(column(db, A, "CTGroupNo").toInt(), 0);
    QCOMPARE(column(db, A, "CT").toString(), QString());
    QCOMPARE(column(db, D, "CTGroupNo").toInt(), 1);
    // The group lists the main row first. The new system row takes D's class-division (1-1) with
    // teacher 2 and subject 3, and the old system row for teacher 3 is gone.
    const std::vector<GroupRow> group = rowsOfGroup(db, Kind::Teacher, 1);
    QCOMPARE(int(group.size()), 2);
    QVERIFY(group[0].codes == D);
    QVERIFY((group[1].codes == Allotment{2, 1, 1, 3}));
    QVERIFY(group[1].ctSystem);
    // An edit keeps the group number, so the counter stays at 2.
    QCOMPARE(counter(db, "CT"), 2);
}

void tst_CombinedGroups::mainGroupDeleteAndNumbering() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    QCOMPARE(
        saveMainGroup(db, newMainGroup(Kind::Class, A, {classDivision(2, 2), classDivision(3, 2)})).number,
        1);
    // The main row plus one system row for each of the two added class-divisions.
    QCOMPARE(int(rowsOfGroup(db, Kind::Class, 1).size()), 3);

    const auto d = deleteMainGroup(db, Kind::Class, 1);
    QVERIFY(d.deleted());
    QVERIFY(rowsOfGroup(db, Kind::Class, 1).empty());
    // After the delete the table is back to five rows, so both system rows were removed while the
    // main row stays, with its CC emptied.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM WorkAllotmentEntry")).toInt(), 5);
    QCOMPARE(column(db, A, "CC").toString(), QString());

    // Numbers are not reused: the next class group gets 2 and the counter moves to 3.
    QCOMPARE(saveMainGroup(db, newMainGroup(Kind::Class, A, {classDivision(2, 2)})).number, 2);
    QCOMPARE(counter(db, "CC"), 3);
}

void tst_CombinedGroups::wholeGroupLockedByAnyPlacedPeriod_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<Allotment>("placed");
    // Each case places one row of a stored group: a system row, the main row, or a subject member
    // other than A.
    QTest::newRow("teacher: system row placed") << int(Kind::Teacher) << Allotment{3, 1, 1, 3};
    QTest::newRow("class: system row placed") << int(Kind::Class) << Allotment{1, 2, 2, 1};
    QTest::newRow("teacher: main row placed") << int(Kind::Teacher) << A;
    QTest::newRow("subject: another member placed") << int(Kind::Subject) << B;
}

void tst_CombinedGroups::wholeGroupLockedByAnyPlacedPeriod() {
    QFETCH(int, kind);
    QFETCH(Allotment, placed);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    const Kind k = Kind(kind);
    // The group is stored first. The period is placed after it, because a placed row would refuse
    // the save itself.
    if (k == Kind::Subject)
        QVERIFY(saveSubjectGroup(db, newSubjectGroup({A, B})).saved);
    else
        QVERIFY(saveMainGroup(db, newMainGroup(k, A, {k == Kind::Teacher ? pair(3, 3) : classDivision(2, 2)}))
                    .saved);
    place(db, placed);
    const QString before = snapshot(db);

    // The subject case checks only the edit. Deleting a subject group is allowed even with placed
    // periods, as subjectGroupLifecycle shows.
    if (k == Kind::Subject) {
        // The edit lists only A and C: B, which is placed, is still a member of the stored group.
        const SaveResult r = saveSubjectGroup(db, {true, 1, 0, 0, {A, C}});
        QCOMPARE(r.refusal.text, shown::kGroupPlaced);
        QVERIFY(r.resetScreen);
    } else {
        // The edit changes only the added entry and keeps A as main, so the refusal can come only
        // from the placed period.
        MainGroupSave edit = newMainGroup(k, A, {k == Kind::Teacher ? pair(4, 3) : classDivision(3, 2)});
        edit.editing = true;
        edit.number = 1;
        const SaveResult r = saveMainGroup(db, edit);
        QVERIFY(!r.saved);
        // When the main row itself is placed, the main-row message comes before the group-placed
        // one.
        if (placed == A)
            QCOMPARE(r.refusal.text,
                     QStringLiteral(
                         "Time Table Entry Already Exists For The Main Class-Division-Subject-Teacher"));
        else
            QCOMPARE(r.refusal.text, shown::kGroupPlaced);
        const auto d = deleteMainGroup(db, k, 1);
        QVERIFY(!d.deleted());
        // The delete refusal is compared by prefix only; the text after it is not checked.
        QVERIFY(d.refusal.text.startsWith(
            QStringLiteral("Already Time Table Entry Exists For This Group\r\nSo You Cannot Delete")));
    }
    // Neither the refused edit nor the refused delete wrote anything.
    QCOMPARE(snapshot(db), before);
}

void tst_CombinedGroups::oneTeacherTwiceRefusedInEitherOrder_data() {
    QTest::addColumn<bool>("subjectGroupFirst");
    QTest::addColumn<int>("kind");   // the kind of the group joined with the combined subject group
    QTest::addColumn<QString>("refusal");
    // A (teacher 1, class 1) and B (teacher 2, class 2) taught in parallel; B's class also gets teacher 1
    // for subject 3 at the same time: teacher 1 would be in class 1 and class 2 at once.
    const QString teacher = QStringLiteral("The Teacher Teacher 1 Would Teach Twice At Once");
    // Each pair of rows saves the same two groups in opposite orders. The second save must see the
    // clash through the first group, whichever kind that is.
    QTest::newRow("combined subject group, then the combined teacher pair")
        << true << int(Kind::Teacher) << teacher;
    QTest::newRow("combined teacher pair, then the combined subject group")
        << false << int(Kind::Teacher) << teacher;
    // A's class 1-A also sits in class 3-B through a combined class group; F (teacher 4, class 3-B)
    // joined to A would give 3-B two lessons at once.
    const QString classDivision =
        QStringLiteral("The Class-Division Class 3-B Would Have Two Periods At Once "
                       "In This Group, Also For The Subject Subject 1\rHence You "
                       "Cannot Have This Class-Division In ");
    // The refusal's tail names the kind being saved second, so the expected text is built per
    // order.
    QTest::newRow("combined subject group, then the combined class group")
        << true << int(Kind::Class) << classDivision + "Combined Class Entry";
    QTest::newRow("combined class group, then the combined subject group")
        << false << int(Kind::Class) << classDivision + "Combined Subject Entry";
}

void tst_CombinedGroups::oneTeacherTwiceRefusedInEitherOrder() {
    QFETCH(bool, subjectGroupFirst);
    QFETCH(int, kind);
    QFETCH(QString, refusal);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    // F is added here on top of the school's rows, in class 3 division 2 with 5 periods, so it can
    // share a subject group with A.
    const Allotment F{4, 3, 2, 3};
    t.addAllotment(F.teacher, F.classCode, F.division, F.subject, 5);
    const bool teacherKind = Kind(kind) == Kind::Teacher;
    // The teacher case puts teacher 1 into B's class-division beside B, which runs in parallel
    // with A. The class case adds class-division 3-2 to A's group, where F already is.
    const MainGroupSave mainGroup = teacherKind ? newMainGroup(Kind::Teacher, B, {pair(1, 3)})
                                                : newMainGroup(Kind::Class, A, {classDivision(3, 2)});
    const SubjectGroupSave subjectGroup =
        newSubjectGroup(teacherKind ? std::vector<Allotment>{A, B} : std::vector<Allotment>{A, F});
    SaveResult second;
    if (subjectGroupFirst) {
        QVERIFY(saveSubjectGroup(db, subjectGroup).saved);
        const QString before = snapshot(db);
        second = saveMainGroup(db, mainGroup);
        // The snapshot is taken after the first save, so only the refused second save is checked
        // for writes.
        QCOMPARE(snapshot(db), before);
    } else {
        QVERIFY(saveMainGroup(db, mainGroup).saved);
        const QString before = snapshot(db);
        second = saveSubjectGroup(db, subjectGroup);
        QCOMPARE(snapshot(db), before);
    }
    QVERIFY(!second.saved);
    // The refusal is matched by prefix, and the full text is printed when it fails.
    QVERIFY2(second.refusal.text.startsWith(refusal), qPrintable(second.refusal.text));
}

void tst_CombinedGroups::takingOverAMainRowRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editingOtherGroup");
    QTest::newRow("teacher: new group on a main row") << int(Kind::Teacher) << false;
    QTest::newRow("class: new group on a main row") << int(Kind::Class) << false;
    QTest::newRow("teacher: another group moved onto it") << int(Kind::Teacher) << true;
    QTest::newRow("class: another group moved onto it") << int(Kind::Class) << true;
}

void tst_CombinedGroups::takingOverAMainRowRefused() {
    QFETCH(int, kind);
    QFETCH(bool, editingOtherGroup);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    const Kind k = Kind(kind);
    const bool ct = k == Kind::Teacher;
    // A becomes the main row of group 1 of this kind.
    QVERIFY(saveMainGroup(db, newMainGroup(k, A, {ct ? pair(3, 3) : classDivision(2, 2)})).saved);
    // In the editing cases a second group with main C is stored as number 2, and it is then edited
    // to point at A.
    if (editingOtherGroup)
        QVERIFY(saveMainGroup(db, newMainGroup(k, C, {ct ? pair(4, 3) : classDivision(3, 2)})).saved);
    const QString before = snapshot(db);

    // The added entry differs from group 1's, so only the use of A as a main row can cause the
    // refusal.
    MainGroupSave save = newMainGroup(k, A, {ct ? pair(4, 4) : classDivision(3, 2)});
    save.editing = editingOtherGroup;
    save.number = editingOtherGroup ? 2 : 0;
    const SaveResult r = saveMainGroup(db, save);
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, texts::alreadyExistsForSelection(k));
    QCOMPARE(snapshot(db), before);
}

void tst_CombinedGroups::editOfAGroupDeletedMeanwhileRefused() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    QVERIFY(saveSubjectGroup(db, newSubjectGroup({A, B})).saved);
    QVERIFY(saveMainGroup(db, newMainGroup(Kind::Class, A, {classDivision(2, 2)})).saved);
    // Both deletes run directly on the database, as another workstation's would, before the edits
    // below, which still carry number 1.
    deleteSubjectGroup(db, 1);   // another workstation
    deleteMainGroup(db, Kind::Class, 1);
    const QString before = snapshot(db);

    // A subject-group edit of a number that no longer exists is refused as deleted, with a reset.
    SaveResult r = saveSubjectGroup(db, {true, 1, 0, 0, {A, B}});
    QCOMPARE(r.refusal.text, shown::kMasterDeleted);
    QVERIFY(r.resetScreen);
    MainGroupSave edit = newMainGroup(Kind::Class, A, {classDivision(2, 2)});
    edit.editing = true;
    edit.number = 1;
    // The main-group edit of the deleted class group is refused the same way.
    r = saveMainGroup(db, edit);
    QCOMPARE(r.refusal.text, shown::kMasterDeleted);
    QVERIFY(r.resetScreen);
    QCOMPARE(snapshot(db), before);
}

void tst_CombinedGroups::counterPastTheLastNumberFails() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    // The CP counter is set to 32768, which the test name marks as past the last number. The save
    // must then throw DbError instead of handing that number out.
    db.execute(QStringLiteral("UPDATE ControlFileMaster SET NextNo=32768 WHERE ID='CP'"));
    const QString before = snapshot(db);
    QVERIFY_THROWS_EXCEPTION(data::DbError, saveSubjectGroup(db, newSubjectGroup({A, B})));
    // The throw leaves no partial write behind.
    QCOMPARE(snapshot(db), before);

    // With the CT counter row removed, the save cannot get a number and throws as well.
    db.execute(QStringLiteral("DELETE FROM ControlFileMaster WHERE ID='CT'"));
    const QString withoutCounter = snapshot(db);
    QVERIFY_THROWS_EXCEPTION(data::DbError, saveMainGroup(db, newMainGroup(Kind::Teacher, A, {pair(3, 3)})));
    QCOMPARE(snapshot(db), withoutCounter);
    // Neither failure leaves a transaction open.
    QVERIFY(!db.inTransaction());
}

void tst_CombinedGroups::closureReachesEveryKind() {
    // A and B taught in parallel; B also heads a combined teacher group (teacher 3, subject 3) and a
    // combined class group (class 3 B): one slot for all four rows, from whichever row one starts.
    testing::TestDatabase t;
    // A and B form the subject group; B heads both main groups, one with a system row for teacher
    // 3 in class 2-1 and one with a system row for teacher 2 in class 3-2.
    addSchool(t);
    data::Database& db = t.db();
    QVERIFY(saveSubjectGroup(db, newSubjectGroup({A, B})).saved);
    QVERIFY(saveMainGroup(db, newMainGroup(Kind::Teacher, B, {pair(3, 3)})).saved);
    QVERIFY(saveMainGroup(db, newMainGroup(Kind::Class, B, {classDivision(3, 2)})).saved);

    // The start rows are A, B and the two system rows. Each reaches all four rows and is listed
    // first.
    for (const Allotment& start : {A, B, Allotment{3, 2, 1, 3}, Allotment{2, 3, 2, 1}}) {
        const std::vector<GroupRow> rows = groupMembers(db, start);
        QCOMPARE(int(rows.size()), 4);
        QVERIFY(rows.front().codes == start);
    }
    // C is in no group, so its closure is itself alone.
    QCOMPARE(int(groupMembers(db, C).size()), 1);
    // Codes that match no stored row give an empty list, not a one-row group.
    QVERIFY(groupMembers(db, Allotment{9, 9, 9, 9}).empty());
}

// Rows in memory, each "teacher class division subject cp cc ct" (distinct codes per row unless a case
// repeats an allotment on purpose), and the groups expected: for each row, the index of the first row of
// its group.
void tst_CombinedGroups::groupsOfRows_data() {
    QTest::addColumn<QList<QList<int>>>("rows");
    // A mask of the kinds that may join rows; kLinkAll joins through all three columns.
    QTest::addColumn<int>("links");
    QTest::addColumn<QList<int>>("firstOfGroup");
    // a and b share CP 5; c and d share CC 7; d and e share CT 9; f has no group numbers.
    const QList<int> a{1, 1, 1, 11, 5, 0, 0}, b{2, 2, 1, 12, 5, 0, 0}, c{3, 2, 1, 13, 0, 7, 0},
        d{4, 3, 2, 14, 0, 7, 9}, e{5, 4, 2, 15, 0, 0, 9}, f{6, 5, 2, 16, 0, 0, 0};
    QTest::newRow("alone") << QList<QList<int>>{f} << int(kLinkAll) << QList<int>{0};
    QTest::newRow("one subject group") << QList<QList<int>>{a, b, f} << int(kLinkAll) << QList<int>{0, 0, 2};
    // a-b by CP 5, b.. no; c-d by CC 7, d-e by CT 9: the chain closes over every step.
    QTest::newRow("chain through every kind")
        << QList<QList<int>>{a, b, c, d, e, f} << int(kLinkAll) << QList<int>{0, 0, 2, 2, 2, 5};
    // Without the class link c and d no longer join, so c stands alone and d joins only e through
    // CT 9.
    QTest::newRow("chain without the class link")
        << QList<QList<int>>{a, b, c, d, e, f} << int(kLinkSubject | kLinkTeacher)
        << QList<int>{0, 0, 2, 3, 3, 5};
    // Without the teacher link d and e split, so e stands alone while c and d stay together.
    QTest::newRow("chain without the teacher link")
        << QList<QList<int>>{a, b, c, d, e, f} << int(kLinkSubject | kLinkClass)
        << QList<int>{0, 0, 2, 2, 4, 5};
    // One number in two columns ties nothing: each kind counts within its own column.
    QTest::newRow("same number in two columns")
        << QList<QList<int>>{{1, 1, 1, 11, 3, 0, 0}, {2, 2, 1, 12, 0, 3, 0}, {3, 3, 1, 13, 0, 0, 3}}
        << int(kLinkAll) << QList<int>{0, 1, 2};
    // A repeated allotment is one allotment: its group numbers tie both rows' groups together.
    QTest::newRow("repeated allotment") << QList<QList<int>>{{1, 1, 1, 11, 5, 0, 0},
                                                             {2, 2, 1, 12, 5, 0, 0},
                                                             {3, 3, 1, 13, 0, 0, 0},
                                                             {3, 3, 1, 13, 0, 8, 0},
                                                             {4, 4, 1, 14, 0, 8, 0}}
                                        << int(kLinkAll) << QList<int>{0, 0, 2, 2, 2};
    // Rows whose numbers are all 0 stay apart, so 0 is never treated as a shared group number.
    QTest::newRow("group number 0 ties nothing")
        << QList<QList<int>>{{1, 1, 1, 11, 0, 0, 0}, {2, 2, 1, 12, 0, 0, 0}} << int(kLinkAll)
        << QList<int>{0, 1};
}

void tst_CombinedGroups::groupsOfRows() {
    QFETCH(QList<QList<int>>, rows);
    QFETCH(int, links);
    QFETCH(QList<int>, firstOfGroup);
    std::vector<GroupRow> groupRows;
    for (const QList<int>& r : rows) {
        GroupRow g;
        g.codes = {r[0], r[1], r[2], r[3]};
        g.cpGroupNo = r[4];
        g.ccGroupNo = r[5];
        g.ctGroupNo = r[6];
        groupRows.push_back(g);
    }
    // groupOf maps each input row to a group index, and members lists each group's row indices.
    const Groups groups = combinedGroups(groupRows, links);
    QCOMPARE(int(groups.groupOf.size()), int(rows.size()));
    QList<int> firsts;
    // The expected values are always the lowest index in each group, so the first member of each
    // group is its lowest row index.
    for (int g : groups.groupOf)
        firsts << groups.members[size_t(g)].front();
    QCOMPARE(firsts, firstOfGroup);
    int listed = 0;
    for (size_t g = 0; g < groups.members.size(); ++g)
        for (int m : groups.members[g]) {
            QCOMPARE(groups.groupOf[size_t(m)], int(g));
            ++listed;
        }
    QCOMPARE(listed, int(rows.size()));   // every row in exactly one group
}

QTEST_MAIN(tst_CombinedGroups)
#include "tst_combinedgroups.moc"
