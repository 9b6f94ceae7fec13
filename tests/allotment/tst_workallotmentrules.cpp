// The work allotment's checks, save and delete, called without a window.

#include "allotment/AllotmentFixture.h"
#include "allotment/rules/WorkAllotmentLists.h"
#include "allotment/rules/WorkAllotmentRules.h"
#include "allotment/rules/WorkAllotmentStatus.h"
#include "data/Database.h"
#include "support/ShownTexts.h"

#include <QtTest>

#include <limits>

using namespace allotment;
using namespace allotmentfixture;
using Lines = std::vector<AllotmentLine>;
// Registers the vector of lines with Qt's meta-type system, so that QTest::addColumn<Lines> and
// QFETCH can carry a whole grid through a QVariant.
Q_DECLARE_METATYPE(Lines)

namespace {

// A line whose every cell shows a name, also where its code is 0.
AllotmentLine named(AllotmentLine l) {
    // The names are built from the codes, so a code of 0 still gives a non-empty name. For
    // example, class code 0 gives "C0" and subject code 0 gives "S0". This lets the refusal cases
    // below check that code 0 is judged by its code and not by the text in the cell.
    l.className = QStringLiteral("C%1").arg(l.codes.classCode);
    l.divisionName = QStringLiteral("D%1").arg(l.codes.divisionCode);
    l.subjectName = QStringLiteral("S%1").arg(l.codes.subjectCode);
    return l;
}

}   // namespace

// Qt Test runs each private slot as one case. Every case works on its own fresh database, which
// init builds and cleanup destroys.
class tst_WorkAllotmentRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row of a data-driven
    // function, so no row sees another row's writes.
    void init();
    void cleanup();

    void combinedEntryKinds_data();
    void combinedEntryKinds();
    void classTeacherGuardOnZeroCodes();
    void placedPeriodsAndTheirFloor();
    void duplicates_data();
    void duplicates();
    void lists();

    void loadBoundary_data();
    void loadBoundary();
    void refusalsBeforeTheStatus_data();
    void refusalsBeforeTheStatus();
    void duplicateOnAnyRowIsRefused_data();
    void duplicateOnAnyRowIsRefused();
    void statusRefusalsWriteNothing_data();
    void statusRefusalsWriteNothing();
    void newSaveInsertsEveryFilledRow();
    void editSaveKeepsGroupedSystemAndClassTeacherRows();
    void saveForVanishedTeacherOrClassIsRefusedRelationship();

    void deleteRefusals_data();
    void deleteRefusals();
    void deleteLeavesGroupedAndSystemRowsAlone();

private:
    // The fixture's database is owned here. It is null outside the span between init and cleanup.
    testing::TestDatabase* m_t = nullptr;
    // Only valid between init and cleanup; any other call dereferences a null pointer.
    data::Database& db() { return m_t->db(); }
};

void tst_WorkAllotmentRules::init() {
    m_t = new testing::TestDatabase;
    addSchool(*m_t);
}

void tst_WorkAllotmentRules::cleanup() {
    // Setting the pointer back to null after deleting means a later mistaken use fails on null
    // rather than on freed memory.
    delete m_t;
    m_t = nullptr;
}

// The expected name follows a precedence order. A non-zero cp group wins even when cc and ct are
// set. Otherwise a non-zero ct gives the teacher entry, even with cc set. A cc group alone gives
// the class entry. All zeros means not found.
void tst_WorkAllotmentRules::combinedEntryKinds_data() {
    QTest::addColumn<int>("cp");
    QTest::addColumn<int>("cc");
    QTest::addColumn<int>("ct");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::newRow("no group") << 0 << 0 << 0 << false << QString();
    QTest::newRow("class group") << 0 << 4 << 0 << true << "Combined Class Entry";
    QTest::newRow("class and teacher groups") << 0 << 5 << 7 << true << "Combined Teacher Entry";
    QTest::newRow("subject group wins") << 3 << 5 << 7 << true << "Combined Subject entry";
}

void tst_WorkAllotmentRules::combinedEntryKinds() {
    QFETCH(int, cp);
    QFETCH(int, cc);
    QFETCH(int, ct);
    QFETCH(bool, found);
    QFETCH(QString, name);
    // Only Anna gets a grouped row, so the same class, division and subject looked up for Bala
    // must never be found, whatever the data row.
    addGrouped(db(), Anna, ClassI, 1, Maths, 4, cp, cc, ct);
    const CombinedEntry e = rowCombinedEntry(db(), Anna, {ClassI, 1, Maths});
    QCOMPARE(e.found, found);
    QCOMPARE(e.name, name);
    // The group numbers of a not-found entry are left unchecked.
    if (found) {
        QCOMPARE(e.cpGroupNo, cp);
        QCOMPARE(e.ccGroupNo, cc);
        QCOMPARE(e.ctGroupNo, ct);
    }
    QCOMPARE(teacherHasCombinedEntry(db(), Anna), found);
    QVERIFY(!rowCombinedEntry(db(), Bala, {ClassI, 1, Maths}).found);
}

// A teacher who is no class teacher holds zeros in his class-teacher columns: the guarded check says no
// without asking, the unguarded one finds the zeros.
void tst_WorkAllotmentRules::classTeacherGuardOnZeroCodes() {
    QVERIFY(!rowHasClassTeacherEntry(db(), Anna, {0, 0, 0}));
    QVERIFY(loadClassTeacher(db(), Anna, {0, 0, 0}));
    setClassTeacher(db(), Anna, ClassII, 2, English);
    // A match needs the same teacher and the exact class, division and subject. Changing only the
    // subject (English to Maths) or only the teacher (Anna to Bala) gives no match.
    QVERIFY(rowHasClassTeacherEntry(db(), Anna, {ClassII, 2, English}));
    QVERIFY(!rowHasClassTeacherEntry(db(), Anna, {ClassII, 2, Maths}));
    QVERIFY(!rowHasClassTeacherEntry(db(), Bala, {ClassII, 2, English}));
}

void tst_WorkAllotmentRules::placedPeriodsAndTheirFloor() {
    place(db(), Anna, ClassI, 1, Maths, 3);
    place(db(), Bala, ClassI, 1, Maths, 1);
    // The count is per teacher. Anna's I-1 Maths gives 3 even though Bala also has a placement on
    // that same class, division and subject.
    QCOMPARE(placedPeriods(db(), Anna, {ClassI, 1, Maths}), 3);
    QCOMPARE(placedPeriods(db(), Anna, {ClassI, 2, Maths}), 0);
    // The test is strictly below: 2 against 3 placed is below, but 3 against 3 is not. This is why
    // an edit that exactly equals the placed count still saves.
    QVERIFY(periodsBelowPlaced(2, 3));
    QVERIFY(!periodsBelowPlaced(3, 3));
}

void tst_WorkAllotmentRules::duplicates_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("duplicate");
    // The arguments of line are class, division, subject, periods. Rows 0 and 2 share I-1 Maths
    // but differ in periods (2 against 3), so only class, division and subject make a row a
    // duplicate.
    const Lines pair{line(1, 1, 1, 2), line(1, 2, 1, 2), line(1, 1, 1, 3)};
    QTest::newRow("current repeats an earlier row") << pair << 2 << true;
    QTest::newRow("current repeated further down") << pair << 0 << true;
    QTest::newRow("the pair is elsewhere") << pair << 1 << false;
    QTest::newRow("another teacher's allotment") << Lines{line(2, 1, 3, 4)} << 0 << true;
    // Anna's own saved II-2 English does not count against her grid here. Compare the new-save
    // case further down, where saveWorkAllotment does refuse a clash with her own saved row.
    QTest::newRow("own saved allotment") << Lines{line(2, 2, 2, 4)} << 0 << false;
}

void tst_WorkAllotmentRules::duplicates() {
    QFETCH(Lines, lines);
    QFETCH(int, current);
    QFETCH(bool, duplicate);
    // These two saved rows are what the last two data rows collide with: Bala's II-1 Science and
    // Anna's II-2 English.
    m_t->addAllotment(Bala, ClassII, 1, Science, 4);
    m_t->addAllotment(Anna, ClassII, 2, English, 4);
    QCOMPARE(isDuplicateAllotment(db(), Anna, lines, current), duplicate);
}

void tst_WorkAllotmentRules::lists() {
    // The blank entry adds one item to the front, and its name is a single space rather than an
    // empty string.
    QCOMPARE(masters::withBlankEntry(masters::teacherComboEntries(db())).size(), size_t(4));
    QCOMPARE(masters::withBlankEntry(masters::teacherComboEntries(db())).front().name, QStringLiteral(" "));
    QCOMPARE(subjectEntries(db())[1].name, QStringLiteral("English"));
    QCOMPARE(masters::divisionComboEntries(db(), ClassII).size(), size_t(2));
    // An unknown class code gives an empty list rather than an error.
    QCOMPARE(masters::divisionComboEntries(db(), 9).size(), size_t(0));
    // A row whose subject is gone is not listed.
    m_t->addAllotment(Anna, ClassI, 1, Maths, 2);
    m_t->addAllotment(Anna, ClassI, 2, English, 2);
    // Foreign keys are switched off so that a subject still used by an allotment can be deleted.
    // They are switched back on so the later reads run under the usual rules.
    db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db().execute(QStringLiteral("DELETE FROM SubjectMaster WHERE SubjectCode = ?"), {English});
    db().execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Of Anna's two rows, only the Maths one remains listed; the row pointing at the deleted
    // English subject is dropped by both readers.
    QCOMPARE(teacherAllotments(db(), Anna).size(), size_t(1));
    QCOMPARE(loadSavedAllotments(db(), Anna).size(), size_t(1));
}

// Anna works 30 periods. Rows a combined class entry added do not count; every other row does.
void tst_WorkAllotmentRules::loadBoundary_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("allotted");
    // 20 + 10 = 30 periods equals Anna's 30 and saves. 20 + 11 = 31 is refused, yet allotted still
    // reports the 31.
    QTest::newRow("exactly the working periods") << Lines{line(1, 1, 1, 20), line(1, 2, 1, 10)} << true << 30;
    QTest::newRow("one period more") << Lines{line(1, 1, 1, 20), line(1, 2, 1, 11)} << false << 31;
    QTest::newRow("combined class row does not count")
        << Lines{line(1, 1, 1, 20), line(1, 2, 1, 10), line(2, 1, 1, 9, "Y")} << true << 30;
}

void tst_WorkAllotmentRules::loadBoundary() {
    QFETCH(Lines, lines);
    QFETCH(bool, saved);
    QFETCH(int, allotted);
    const SaveResult r = saveWorkAllotment(db(), Anna, false, lines);
    QCOMPARE(r.saved, saved);
    QCOMPARE(r.allotted, allotted);
    QCOMPARE(r.noOfPeriods, 30);
    // A saved result carries its text in message, while a refused one carries it in refusal.text.
    QCOMPARE(r.saved ? r.message : r.refusal.text, saved ? shown::kSavedText : shown::kOverLoadText);
    // A refusal writes nothing at all, so the table holds 0 rows.
    QCOMPARE(allotmentTable(db()).size(), saved ? 2 : 0);   // the system row is never written here
}

void tst_WorkAllotmentRules::refusalsBeforeTheStatus_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("editor");
    // A line of all zeros has no class name, so it is no row. The grid then has no details rather
    // than an incomplete row.
    QTest::newRow("empty grid") << Lines{line(0, 0, 0, 0)} << shown::kNoDetailsText << 0
                                << int(CellEditor::Class);
    // A missing period count points the focus at the Periods cell of row 1. A missing subject or
    // division instead points it at the Class cell.
    QTest::newRow("no periods") << Lines{line(1, 1, 1, 2), line(1, 2, 2, 0)} << shown::kIncompleteText << 1
                                << int(CellEditor::Periods);
    QTest::newRow("no subject") << Lines{line(1, 1, 0, 2)} << shown::kIncompleteText << 0
                                << int(CellEditor::Class);
    QTest::newRow("no division") << Lines{line(1, 0, 1, 2)} << shown::kIncompleteText << 0
                                 << int(CellEditor::Class);
    // Anna works 30 periods: sums this large are still sums, never wrapped round to a small number.
    const int most = std::numeric_limits<int>::max();
    // 3 × 999999999 = 2999999997, which is above the int maximum of 2147483647. In 32-bit int
    // arithmetic it would wrap to -1294967299, fall under 30, and pass. Row -1 with no editor
    // means no single row is blamed.
    QTest::newRow("three rows of 999999999")
        << Lines{line(1, 1, 1, 999999999), line(1, 2, 1, 999999999), line(2, 1, 1, 999999999)}
        << shown::kOverLoadText << -1 << int(CellEditor::None);
    QTest::newRow("one row of the largest whole number")
        << Lines{line(1, 1, 1, most)} << shown::kOverLoadText << -1 << int(CellEditor::None);
    // 1 + INT_MAX would wrap to INT_MIN in int arithmetic. The expected refusal shows the sum is
    // kept as the true, larger total.
    QTest::newRow("the largest whole number after one period")
        << Lines{line(1, 1, 1, 1), line(1, 2, 1, most)} << shown::kOverLoadText << -1
        << int(CellEditor::None);
    // Code 0 is the masters' "none" row: its names are no choice, whatever the cells show.
    QTest::newRow("subject code 0 with names") << Lines{line(1, 1, 1, 2), named(line(1, 2, 0, 2))}
                                               << shown::kIncompleteText << 1 << int(CellEditor::Class);
    // Unlike the empty grid, this named line has a class name ("C0"), so it counts as a row. It is
    // then refused as incomplete because its codes are 0.
    QTest::newRow("class and division code 0 with names")
        << Lines{named(line(0, 0, 1, 2))} << shown::kIncompleteText << 0 << int(CellEditor::Class);
}

void tst_WorkAllotmentRules::refusalsBeforeTheStatus() {
    QFETCH(Lines, lines);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, editor);
    // Bala's saved row gives the unchanged-table check something to compare, so a refusal that
    // wiped rows would be caught.
    m_t->addAllotment(Bala, ClassII, 1, Science, 4);
    const QStringList before = allotmentTable(db());
    const SaveResult r = saveWorkAllotment(db(), Anna, false, lines);
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, message);
    QCOMPARE(r.row, row);
    QCOMPARE(int(r.refusal.focus), editor);
    // These early refusals leave the screen as it is, unlike the status refusals below, which ask
    // for a reset.
    QVERIFY(!r.resetScreen);
    QCOMPARE(allotmentTable(db()), before);
    // A depth of 0 proves the refusal left no transaction open.
    QCOMPARE(db().transactionDepth(), 0);
}

// Every row that would be written is checked, not only the current one; a row without a class name is
// no row at all.
void tst_WorkAllotmentRules::duplicateOnAnyRowIsRefused_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("row");
    // The clash is reported on row 0, the first of the pair, not on row 2 that repeats it. The
    // trailing blank line is ignored.
    QTest::newRow("first row repeated by the third")
        << Lines{line(1, 1, 1, 2), line(1, 2, 1, 2), line(1, 1, 1, 3), line(0, 0, 0, 0)} << 0;
    // Row 1, II-1 Science, collides with Bala's saved row.
    QTest::newRow("against another teacher") << Lines{line(1, 1, 1, 2), line(2, 1, 3, 2)} << 1;
    // Row 1, I-2 English, clashes with Anna's own saved I-2 English. A new save (false) refuses
    // this, although isDuplicateAllotment ignores a teacher's own saved rows.
    QTest::newRow("new save against the teacher's own saved row")
        << Lines{line(1, 1, 1, 2), line(1, 2, 2, 2)} << 1;
}

void tst_WorkAllotmentRules::duplicateOnAnyRowIsRefused() {
    QFETCH(Lines, lines);
    QFETCH(int, row);
    m_t->addAllotment(Bala, ClassII, 1, Science, 4);
    m_t->addAllotment(Anna, ClassI, 2, English, 3);
    const QStringList before = allotmentTable(db());
    const SaveResult r = saveWorkAllotment(db(), Anna, false, lines);
    QVERIFY(!r.saved);
    QVERIFY(r.duplicate);
    QCOMPARE(r.refusal.text, shown::kDuplicateText);
    QCOMPARE(r.row, row);
    QCOMPARE(allotmentTable(db()), before);
}

// Anna's saved rows: I-A Maths 4 with 3 placed periods, II-B English 5, her class-teacher allotment.
void tst_WorkAllotmentRules::statusRefusalsWriteNothing_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("message");
    // Each refused case leaves one rule broken. In the first, I-1 Maths gets 2 periods against 3
    // placed. In the second, I-1 Maths is missing from the grid. In the third, the class-teacher
    // II-2 English is missing.
    QTest::newRow("periods below the placed")
        << Lines{line(1, 1, 1, 2), line(2, 2, 2, 5), line(1, 2, 3, 1)} << shown::kCountRefusedText;
    QTest::newRow("placed allotment missing from the grid")
        << Lines{line(2, 2, 2, 5), line(1, 2, 3, 1)} << shown::kPlacedRefusedText;
    QTest::newRow("class-teacher allotment missing from the grid")
        << Lines{line(1, 1, 1, 4), line(1, 2, 3, 1)} << shown::kClassTeacherRefusedText;
    // Giving I-1 Maths 3 periods equals the 3 placed, and II-2 English is kept. With both rules
    // kept, the edit saves, and the line(1,2,3,1) row is not part of this grid.
    QTest::newRow("equal to the placed saves")
        << Lines{line(1, 1, 1, 3), line(2, 2, 2, 5)} << shown::kUpdatedText;
}

void tst_WorkAllotmentRules::statusRefusalsWriteNothing() {
    QFETCH(Lines, lines);
    QFETCH(QString, message);
    m_t->addAllotment(Anna, ClassI, 1, Maths, 4);
    m_t->addAllotment(Anna, ClassII, 2, English, 5);
    setClassTeacher(db(), Anna, ClassII, 2, English);
    place(db(), Anna, ClassI, 1, Maths, 3);
    const QStringList before = allotmentTable(db());
    // true asks for an edit of Anna's saved rows; the new-save cases pass false.
    const SaveResult r = saveWorkAllotment(db(), Anna, true, lines);
    QCOMPARE(r.saved ? r.message : r.refusal.text, message);
    QCOMPARE(r.saved, message == shown::kUpdatedText);
    // Refusals at this stage ask for a screen reset, while a successful save does not.
    QCOMPARE(r.resetScreen, !r.saved);
    if (!r.saved)
        QCOMPARE(allotmentTable(db()), before);
    else
        QCOMPARE(allotmentTable(db()),
                 QStringList({"1:1/1/1=3 [0,0,0] null,null", "1:2/2/2=5 [0,0,0] null,null"}));
    QCOMPARE(db().transactionDepth(), 0);
}

void tst_WorkAllotmentRules::newSaveInsertsEveryFilledRow() {
    // The two blank lines are skipped, and the filled rows are inserted for Chitra in grid order
    // with zero group numbers and null flags.
    const SaveResult r = saveWorkAllotment(
        db(), Chitra, false, {line(1, 1, 3, 4), line(0, 0, 0, 0), line(2, 1, 3, 5), line(0, 0, 0, 0)});
    QVERIFY(r.saved);
    QCOMPARE(r.message, shown::kSavedText);
    QCOMPARE(allotmentTable(db()),
             QStringList({"3:1/1/3=4 [0,0,0] null,null", "3:2/1/3=5 [0,0,0] null,null"}));
}

// Editing replaces the ordinary rows by the grid's; a grouped row, a system row and the class-teacher
// allotment keep their stored periods whatever the grid shows, and none is written twice.
void tst_WorkAllotmentRules::editSaveKeepsGroupedSystemAndClassTeacherRows() {
    m_t->addAllotment(Anna, ClassI, 1, Maths, 4);            // ordinary, changed on the grid
    m_t->addAllotment(Anna, ClassI, 2, Maths, 2);            // ordinary, removed from the grid
    addGrouped(db(), Anna, ClassII, 1, Maths, 3, 5, 0, 0);   // combined subject
    addGrouped(db(), Anna, ClassII, 2, Maths, 2, 0, 6, 0, QStringLiteral("Y"), QString(""));   // system row
    m_t->addAllotment(Anna, ClassII, 1, English, 5);   // class-teacher allotment
    setClassTeacher(db(), Anna, ClassII, 1, English);
    m_t->addAllotment(Bala, ClassI, 1, Science, 6);   // another teacher's row

    AllotmentLine system = line(2, 2, 1, 2, QStringLiteral("Y"));
    // Tracing the grid: I-1 Maths becomes 6. The grouped II-1 Maths keeps 3 and the system II-2
    // Maths keeps 2, even though the grid shows 9 and 2. The class-teacher II-1 English keeps 5
    // rather than 9. II-2 Science 2 is new and inserted. I-2 Maths, absent from the grid, is
    // deleted, and Bala's row is untouched.
    const Lines grid{line(1, 1, 1, 6), line(2, 1, 1, 9), system,
                     line(2, 1, 2, 9), line(2, 2, 3, 2), line(0, 0, 0, 0)};
    const SaveResult r = saveWorkAllotment(db(), Anna, true, grid);
    QVERIFY2(r.saved, qPrintable(r.refusal.text));
    QCOMPARE(r.message, shown::kUpdatedText);
    QCOMPARE(allotmentTable(db()), QStringList({
                                       "1:1/1/1=6 [0,0,0] null,null",
                                       "1:2/1/1=3 [5,0,0] null,null",
                                       "1:2/1/2=5 [0,0,0] null,null",
                                       "1:2/2/1=2 [0,6,0] Y,",
                                       "1:2/2/3=2 [0,0,0] null,null",
                                       "2:1/1/3=6 [0,0,0] null,null",
                                   }));
}

void tst_WorkAllotmentRules::saveForVanishedTeacherOrClassIsRefusedRelationship() {
    // Removing division 2 of class II leaves row II-2 pointing at a division that no longer
    // exists. Teacher 99 was never added.
    db().execute(QStringLiteral("DELETE FROM ClassDivisionDetails WHERE ClassCode = ? AND DivisionCode = 2"),
                 {ClassII});
    // Both cases must throw rather than return a refused result. The check after the loop shows
    // that not even the valid first row is left behind.
    for (int teacher : {int(Anna), 99}) {
        try {
            saveWorkAllotment(db(), teacher, false, {line(1, 1, 1, 2), line(2, 2, 1, 2)});
            QFAIL("saved");
        } catch (const data::DbError& e) {
            QVERIFY(e.isRelationshipRefusal());
            QCOMPARE(e.saveText(), shown::kSaveRefusedText);
        }
    }
    QVERIFY(allotmentTable(db()).isEmpty());
}

void tst_WorkAllotmentRules::deleteRefusals_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("start");
    // Only the start of the refusal text is compared, so each case names one blocker. The
    // system-row case shares its text with the grouped one.
    QTest::newRow("placed period") << "placed"
                                   << "Already Vavidizer Entries Exist";
    QTest::newRow("class teacher") << "classteacher"
                                   << "Already 'Class Teacher Entry' Exists";
    QTest::newRow("grouped row") << "grouped"
                                 << "Already Combined Entry Exists";
    QTest::newRow("system row of a combined entry") << "system"
                                                    << "Already Combined Entry Exists";
}

void tst_WorkAllotmentRules::deleteRefusals() {
    QFETCH(QString, setup);
    QFETCH(QString, start);
    m_t->addAllotment(Anna, ClassI, 1, Maths, 4);
    m_t->addAllotment(Anna, ClassI, 2, English, 4);
    if (setup == QLatin1String("placed"))
        place(db(), Anna, ClassII, 2, Science, 1);   // any placed period of the teacher
    else if (setup == QLatin1String("classteacher"))
        setClassTeacher(db(), Anna, ClassI, 2, English);
    else if (setup == QLatin1String("grouped"))
        addGrouped(db(), Anna, ClassII, 1, Maths, 3, 0, 0, 8);
    else
        addGrouped(db(), Anna, ClassII, 1, Maths, 3, 0, 8, 0, QStringLiteral("Y"), QString(""));
    const QStringList before = allotmentTable(db());
    const Lines grid{line(1, 1, 1, 4), line(1, 2, 2, 4)};
    // The stand-alone check and the delete itself must give the same refusal, and neither may
    // change the table.
    const auto refusal = deleteRefusal(db(), Anna, grid);
    QVERIFY(refusal && refusal->text.startsWith(start));
    const auto deletion = deleteWorkAllotment(db(), Anna, grid);
    QVERIFY(deletion.isRefused() && deletion.refusal.text.startsWith(start));
    QCOMPARE(allotmentTable(db()), before);
}

// A row a combined entry added without a group number left on it is still no row of the teacher's own.
void tst_WorkAllotmentRules::deleteLeavesGroupedAndSystemRowsAlone() {
    m_t->addAllotment(Anna, ClassI, 1, Maths, 4);
    m_t->addAllotment(Anna, ClassI, 2, English, 4);
    addGrouped(db(), Anna, ClassII, 1, Maths, 3, 0, 0, 0, QStringLiteral("Y"), QString(""));
    addGrouped(db(), Anna, ClassII, 2, Maths, 3, 0, 0, 0, QString(""), QStringLiteral("Y"));
    m_t->addAllotment(Bala, ClassI, 1, Science, 6);
    // Only Anna's two ordinary rows go. The rows flagged "Y" in the cc or ct column stay even with
    // all group numbers 0, and Bala's row stays too.
    QVERIFY(deleteWorkAllotment(db(), Anna, {line(1, 1, 1, 4), line(1, 2, 2, 4)}).deleted());
    QCOMPARE(allotmentTable(db()),
             QStringList({"1:2/1/1=3 [0,0,0] Y,", "1:2/2/1=3 [0,0,0] ,Y", "2:1/1/3=6 [0,0,0] null,null"}));
}

QTEST_GUILESS_MAIN(tst_WorkAllotmentRules)
#include "tst_workallotmentrules.moc"
