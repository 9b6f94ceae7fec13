// The combined teacher and combined class entry screens: the add and remove rules of their grids in
// their order, save, edit and delete through the screens with the counters moving forward only, the loads
// the allotment screens show afterwards, the guards against placed periods, double-booked teachers and
// taken-over main rows, a save racing a delete from another connection, and the search's hand-over.

#include "allotment/rules/OverAllottedRules.h"
#include "allotment/rules/WorkAllotmentLists.h"
#include "allotment/rules/WorkAllotmentStatus.h"
#include "combined/CombinedFixture.h"
#include "combined/rules/CombinedMainLists.h"
#include "combined/screens/MainGroupEntryScreen.h"
#include "shell/screens/Messages.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace combined;
using namespace combinedfixture::numbered;
using Messages::Answer;

// Data-driven Qt tests for the two combined entry screens, run once per kind (teacher or class)
// wherever a row's kind column allows it. The helpers below build the rows each kind adds, a
// ready-made save request on main allotment A, and a Screen driver that finds controls by object
// name and condenses their enabled state into a seven-letter mode string. Each test opens a fresh
// TestDatabase seeded by addSchool. Where another workstation is needed, a test opens a second
// Database on the same path. Message-box answers are queued in a Messages::Script before the click
// that raises them. Pure rule checks call checkAdd directly; the rest drive the screen and compare
// shown texts, modes, grid rows and database snapshots. The metatype declarations let these types
// travel through QTest data columns.
Q_DECLARE_METATYPE(combined::MainPick)
Q_DECLARE_METATYPE(combined::ListedRow)
Q_DECLARE_METATYPE(std::vector<combined::ListedRow>)
Q_DECLARE_METATYPE(std::vector<combined::Allotment>)
Q_DECLARE_METATYPE(combined::AddFocus)

namespace {

// The tests read this as one past the last handed-out group number: 2 after the first save, still
// 2 after an edit, and 3 after a delete followed by another save.
int counter(data::Database& db, Kind kind) { return combinedfixture::counter(db, kindId(kind)); }

// Object name of the form; the Screen driver opens it by this name, and the hand-over test finds
// and shows it through modVaviDizer with the same name.
const char* formOf(Kind kind) {
    return kind == Kind::Teacher ? "frmCombinedTeacherEntry" : "frmCombinedClassEntry";
}

// The rows each kind adds in the tests: a pair (teacher, subject) or a class-division.
ListedRow firstRow(Kind kind) {
    // Names come first, then codes: for the teacher screen {teacher, subject, teacher code,
    // subject code}, for the class screen {class, division, class code, division code}.
    return kind == Kind::Teacher ? ListedRow{"Teacher 3", "Subject 3", 3, 3}
                                 : ListedRow{"Class 2", "B", 2, 2};
}
// Used where a test needs two rows listed at once, or one row swapped for another during an edit.
ListedRow secondRow(Kind kind) {
    return kind == Kind::Teacher ? ListedRow{"Teacher 4", "Subject 4", 4, 4}
                                 : ListedRow{"Class 3", "B", 3, 2};
}

// Builds the request that saveMainGroup stores as a whole group on main allotment A with 5
// periods, the same 5 the screen shows for A, so tests can create group 1 without going through
// the screen.
MainGroupSave groupOn(Kind kind, std::vector<ListedRow> rows) {
    MainGroupSave s;
    s.kind = kind;
    s.main = A;
    s.periods = 5;
    s.added = addedRows(kind, rows);
    return s;
}

// Mirrors what the search hands to loadChosenGroup: the group number, A's codes, then the names as
// they were listed. The hand-over test shows that a name no longer matching the database makes the
// load fail.
ChosenGroupRow chosenA(int number) {
    return {number, A.classCode, A.division, A.subject, A.teacher, "Class 1", "A", "Subject 1"};
}

// The opened screen and the ways a user reaches its controls.
class Screen : public testing::ScreenDriver {
public:
    // m_kind only chooses which pair of add lists add1 and add2 return; everything else is found
    // by object name on the opened form.
    explicit Screen(Kind kind) : ScreenDriver(QLatin1String(formOf(kind))), m_kind(kind) {}
    // qobject_cast yields null if the opened form is not a MainGroupEntryScreen, so callers assume
    // the form names above always open one.
    MainGroupEntryScreen* s() const { return qobject_cast<MainGroupEntryScreen*>(screen()); }
    QComboBox* list(const QString& name) const { return child<QComboBox>(name); }
    // The teacher screen adds through its teacher and subject lists, the class screen through its
    // class and division lists.
    QComboBox* add1() const { return list(m_kind == Kind::Teacher ? "cboTeacherAdd" : "cboClassAdd"); }
    QComboBox* add2() const { return list(m_kind == Kind::Teacher ? "cboSubjectAdd" : "cboDivisionAdd"); }
    QTableWidget* grid() const { return child<QTableWidget>("msgDetails"); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }

    // A user's pick in a list.
    void pick(QComboBox* box, const QString& text) const { pickEntry(box, text); }
    void pick(const char* name, const QString& text) const { pick(list(name), text); }
    // Picks the main allotment A and leaves the subject for the next list.
    void pickMain() const {
        pick("cboClass", "Class 1");
        pick("cboDivision", "A");
        pick("cboSubject", "Subject 1");
        // Without this focus on the subject list, the following move to the first add list would
        // not count as leaving the subject.
        list("cboSubject")->setFocus();
        add1()->setFocus();
    }
    // A refused pick blanks the first add list, so the click on Add that follows may add nothing;
    // callers check the rows afterwards.
    void addRow(const ListedRow& row) const {
        pick(add1(), row.name1);
        pick(add2(), row.name2);
        click("cmdAdd");
    }
    // The screen treats a click on a listed row as a request to remove it, after a question.
    void clickRow(int row) const { clickCell(grid(), row, 0); }
    // The first column of the listed rows.
    QStringList rows() const { return column(grid(), 0); }
    // F/A/G: frames enabled; N/E/D/S: buttons enabled.
    QString mode() const {
        // Each control gives its letter when enabled and '-' otherwise, in this order; "FAG---S"
        // means all three frames and Save are enabled, and "F-G---S" the same without the add
        // frame.
        return enabledMarks({{"fraMain", 'F'},
                             {"fraAdd", 'A'},
                             {"fraDisplay", 'G'},
                             {"cmdNew", 'N'},
                             {"cmdEdit", 'E'},
                             {"cmdDelete", 'D'},
                             {"cmdSave", 'S'}});
    }
    QString focusName() const { return focusedName(); }

private:
    Kind m_kind;
};

// Idle allows only New, View allows Edit and Delete, and Editing opens the frames with Save.
const QString kIdle = QStringLiteral("---N---");
const QString kView = QStringLiteral("----ED-");
const QString kEditing = QStringLiteral("FAG---S");

// The main pick as the screen holds it after picking A. With editing and a number it models an
// edit of an existing group, which lets checkAdd count that group's own periods only once.
MainPick pickOfA(bool editing = false, int number = 0) {
    MainPick p;
    p.main = A;
    p.className = "Class 1";
    p.divisionName = "A";
    p.subjectName = "Subject 1";
    p.teacherName = "Teacher 1";
    p.periods = 5;
    p.editing = editing;
    p.number = number;
    return p;
}

}   // namespace

class tst_CombinedEntryScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addRulesInOrder_data();
    void addRulesInOrder();
    void pickRefusals_data();
    void pickRefusals();
    void removeRules_data();
    void removeRules();
    void saveEditDeleteThroughTheScreen_data();
    void saveEditDeleteThroughTheScreen();
    void loadsWithSystemRows_data();
    void loadsWithSystemRows();
    void wholeGroupCheckedForPlacedPeriods_data();
    void wholeGroupCheckedForPlacedPeriods();
    void pickInTheEditModeChecksTheGroup_data();
    void pickInTheEditModeChecksTheGroup();
    void oneTeacherTwiceRefusedInEitherOrder();
    void takingOverAMainRowRefusedInsideTheSave_data();
    void takingOverAMainRowRefusedInsideTheSave();
    void saveRacingADeleteFromAnotherConnection_data();
    void saveRacingADeleteFromAnotherConnection();
    void chosenGroupLoadsIntoAClosedScreen_data();
    void chosenGroupLoadsIntoAClosedScreen();
    void systemRowSubjectRefusedAndPlacedMainKeptOut();
};

// ---- the add checks of both grids, first failing check wins

void tst_CombinedEntryScreens::addRulesInOrder_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<MainPick>("pick");
    QTest::addColumn<ListedRow>("candidate");
    QTest::addColumn<std::vector<ListedRow>>("listed");
    QTest::addColumn<std::vector<Allotment>>("placed");
    // The setup column picks which database state, if any, is prepared before checkAdd runs.
    QTest::addColumn<int>("setup");   // 1: combined subject group {A, B}; 2: teacher 3 has 8 periods a week;
                                      // 3: the group of firstRow saved as number 1; 4: as 3, teacher 3 has 9;
                                      // 5: teacher 3 has three more rows of 999999999
    QTest::addColumn<QString>("message");   // empty: accepted
    QTest::addColumn<AddFocus>("focus");
    QTest::addColumn<bool>("blankFirst");
    QTest::addColumn<bool>("reset");
    const std::vector<ListedRow> none;
    const std::vector<Allotment> unplaced;
    const int T = int(Kind::Teacher);
    const int K = int(Kind::Class);
    const ListedRow t3s3 = firstRow(Kind::Teacher);
    // cpGroupNo of 1 marks A as a member of combined subject group 1, which only setup 1 actually
    // saves.
    MainPick inCp = pickOfA();
    inCp.cpGroupNo = 1;

    // Each row lists its expected refusal text, the control to focus, whether the first add list
    // is blanked and whether the screen resets; an empty message means accepted.
    QTest::newRow("teacher: same teacher by name")
        << T << pickOfA() << ListedRow{"Teacher 1", "Subject 3", 1, 3} << none << unplaced << 0
        << "You Cannot Select The Same Teacher" << AddFocus::None << false << false;
    // Teacher 3 is already listed with Subject 3, so another subject does not help; the first add
    // list is blanked and receives focus.
    QTest::newRow("teacher: teacher listed already")
        << T << pickOfA() << ListedRow{"Teacher 3", "Subject 4", 3, 4} << std::vector<ListedRow>{t3s3}
        << unplaced << 0 << "Already The Selected Teacher Is Added In This Group\rYou Cannot Add It Again"
        << AddFocus::FirstAddList << true << false;
    QTest::newRow("teacher: teacher blank")
        << T << pickOfA() << ListedRow{"", "Subject 3", 0, 3} << none << unplaced << 0 << "Select Teacher"
        << AddFocus::FirstAddList << false << false;
    QTest::newRow("teacher: subject blank")
        << T << pickOfA() << ListedRow{"Teacher 3", "", 3, 0} << none << unplaced << 0 << "Select Subject"
        << AddFocus::SecondAddList << false << false;
    QTest::newRow("teacher: subject allotted in the main class-division")
        << T << pickOfA() << ListedRow{"Teacher 3", "Subject 2", 3, 2} << none << unplaced << 0
        << "'Work Allotment Entry' Already Exists For The Selected Class-Division-Subject-Teacher\rHence "
           "This "
           "Combination Cannot Be Added In A Combined Teacher Group"
        << AddFocus::None << false << false;
    // The refusal for a teacher in A's combined subject group is the one case expected without an
    // icon, matching the withIcon check at the end.
    QTest::newRow("teacher: teacher in the main allotment's combined subject group")
        << T << inCp << ListedRow{"Teacher 2", "Subject 3", 2, 3} << none << unplaced << 1
        << "The Teacher Teacher 2 Has A Combined Subject Entry With Teacher 1 For Class 1-A-Subject 1\rHence "
           "Combined Teacher Entry Is Not Possible For The Selected Teacher Teacher 2"
        << AddFocus::None << false << false;
    // Teacher 3 already has C (5) and the pair adds A's 5, so the load is 10; against a week of 8
    // it exceeds by 10 - 8 = 2.
    QTest::newRow("teacher: week too short")
        << T << pickOfA() << t3s3 << none << unplaced << 2
        << "No. Of Periods Alloted For Teacher Teacher 3 Is Only 8\rBut This "
           "Selection Will Exceed By 2\rSo You Cannot Add This Teacher In "
           "This Combined Teacher Group"
        << AddFocus::None << false << false;
    // Three extra rows of 999999999 plus C's 5 and the new 5 give 3000000007; against a week of 30
    // the excess is 2999999977. That exceeds the 32-bit int range, so the text only comes out
    // right if the sum is carried in a wider type.
    QTest::newRow("teacher: a load past the largest whole number")
        << T << pickOfA() << t3s3 << none << unplaced << 5
        << "No. Of Periods Alloted For Teacher Teacher 3 Is Only 30\rBut This "
           "Selection Will Exceed By 2999999977\rSo You Cannot Add This Teacher In "
           "This Combined Teacher Group"
        << AddFocus::None << false << false;
    // A placed period on an already listed pair refuses any further add to the group, blanking the
    // first add list instead of resetting.
    QTest::newRow("teacher: a listed pair placed")
        << T << pickOfA() << ListedRow{"Teacher 4", "Subject 4", 4, 4} << std::vector<ListedRow>{t3s3}
        << std::vector<Allotment>{{3, 1, 1, 3}} << 0 << shown::kGroupPlaced << AddFocus::FirstAddList << true
        << false;
    QTest::newRow("teacher: accepted")
        << T << pickOfA() << t3s3 << none << unplaced << 0 << "" << AddFocus::None << false << false;
    // Editing: the group's own pair may come back, its own periods counted once.
    QTest::newRow("teacher: edit, own pair back within the week")
        << T << pickOfA(true, 1) << t3s3 << none << unplaced << 3 << "" << AddFocus::None << false << false;
    // With a week of 9, the same 10 periods exceed by 1.
    QTest::newRow("teacher: edit, own pair back beyond the week")
        << T << pickOfA(true, 1) << t3s3 << none << unplaced << 4
        << "No. Of Periods Alloted For Teacher Teacher 3 Is Only 9\rBut This Selection Will Exceed By 1\rSo "
           "You "
           "Cannot Add This Teacher In This Combined Teacher Group"
        << AddFocus::None << false << false;

    // noClass blanks both the main class and the main subject; its expected text is "Select Class"
    // with focus on the main class, so the class is checked before the subject.
    MainPick noSubject = pickOfA();
    noSubject.main.subject = 0;
    noSubject.subjectName = " ";
    MainPick noClass = noSubject;
    noClass.main.classCode = 0;
    noClass.className = " ";
    const ListedRow c3b = secondRow(Kind::Class);
    QTest::newRow("class: class blank") << K << pickOfA() << ListedRow{"", "B", 0, 2} << none << unplaced << 0
                                        << "Select Class" << AddFocus::None << false << false;
    QTest::newRow("class: division blank")
        << K << pickOfA() << ListedRow{"Class 3", "", 3, 0} << none << unplaced << 0 << "Select Division"
        << AddFocus::None << false << false;
    QTest::newRow("class: main subject blank") << K << noSubject << c3b << none << unplaced << 0
                                               << "Select Subject" << AddFocus::MainSubject << false << false;
    QTest::newRow("class: main class blank") << K << noClass << c3b << none << unplaced << 0 << "Select Class"
                                             << AddFocus::MainClass << false << false;
    // The main class-division cannot be combined with itself; focus goes to the division list.
    QTest::newRow("class: the main class-division")
        << K << pickOfA() << ListedRow{"Class 1", "A", 1, 1} << none << unplaced << 0
        << "The Selected Class Is The Main Class To Which Other Classes Will Be Combined\rHence You Cannot "
           "Add "
           "This Class To The List"
        << AddFocus::SecondAddList << false << false;
    QTest::newRow("class: main subject allotted there")
        << K << pickOfA() << ListedRow{"Class 2", "A", 2, 1} << none << unplaced << 0
        << "'Work Allotment Entry' Already Exists For The Selected Class-Division-Subject\rHence This "
           "Combination Cannot Be Added In A Combined Class Group"
        << AddFocus::SecondAddList << false << false;
    QTest::newRow("class: listed already")
        << K << pickOfA() << c3b << std::vector<ListedRow>{c3b} << unplaced << 0
        << "Already This Class-Division Is Added In This Group\rYou Cannot Add It Again"
        << AddFocus::SecondAddList << false << false;
    // Unlike the teacher row with a placed pair, a placed listed class-division resets the whole
    // screen, and the first add list is not reported as blanked.
    QTest::newRow("class: a listed class-division placed")
        << K << pickOfA() << firstRow(Kind::Class) << std::vector<ListedRow>{c3b}
        << std::vector<Allotment>{{1, 3, 2, 1}} << 0 << shown::kGroupPlaced << AddFocus::None << false
        << true;
    QTest::newRow("class: accepted") << K << pickOfA() << c3b << none << unplaced << 0 << "" << AddFocus::None
                                     << false << false;
    // Editing group 1 on the class screen lets its own class-division come back without a
    // duplicate refusal.
    QTest::newRow("class: edit, own class-division back")
        << K << pickOfA(true, 1) << firstRow(Kind::Class) << none << unplaced << 3 << "" << AddFocus::None
        << false << false;
}

void tst_CombinedEntryScreens::addRulesInOrder() {
    QFETCH(int, kind);
    QFETCH(MainPick, pick);
    QFETCH(ListedRow, candidate);
    QFETCH(std::vector<ListedRow>, listed);
    QFETCH(std::vector<Allotment>, placed);
    QFETCH(int, setup);
    QFETCH(QString, message);
    QFETCH(AddFocus, focus);
    QFETCH(bool, blankFirst);
    QFETCH(bool, reset);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    const Kind k = Kind(kind);
    // Saves combined subject group {A, B}; each setup branch below only prepares data, and only
    // checkAdd is under test.
    if (setup == 1)
        QVERIFY(saveSubjectGroup(db, {false, 0, 1, 1, {A, B}}).saved);
    if (setup == 2)
        db.execute(QStringLiteral("UPDATE TeacherMaster SET NoOfPeriods=8 WHERE TeacherCode=3"));
    if (setup == 5)
        for (int subject = 2; subject <= 4; ++subject)
            t.addAllotment(3, 2, 2, subject, 999999999);
    if (setup == 3 || setup == 4) {
        // Group 1 is saved with the row's own candidate first, so the edit rows add back a row the
        // group already owns.
        QCOMPARE(saveMainGroup(db, groupOn(k, {firstRow(k)})).number, 1);
        // Teacher 3's week: C (5) and the pair's row (5) fill 10; the edited pair gives its own 5 back.
        db.execute(QStringLiteral("UPDATE TeacherMaster SET NoOfPeriods=? WHERE TeacherCode=3"),
                   {setup == 3 ? 10 : 9});
    }
    // Marks each given allotment as having a placed period, which the placed checks look for.
    for (const Allotment& a : placed)
        place(db, a);

    // checkAdd takes the current listed rows as an argument, so a duplicate is detected against
    // the grid's contents rather than the database.
    const AddCheck c = checkAdd(db, k, pick, candidate, listed);
    QCOMPARE(c.message, message);
    QCOMPARE(c.accepted, message.isEmpty());
    QVERIFY(c.focus == focus);
    QCOMPARE(c.blankFirstAddList, blankFirst);
    QCOMPARE(c.resetScreen, reset);
    // withIcon is expected true for every row except setup 1, accepted rows included.
    QCOMPARE(c.withIcon, setup != 1);
}

// ---- the checks of the add lists' picks, through the screen

void tst_CombinedEntryScreens::pickRefusals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("teacher: the main teacher") << int(Kind::Teacher) << "Teacher 1"
                                               << ""
                                               << "You Cannot Select The Same Teacher";
    QTest::newRow("teacher: listed already")
        << int(Kind::Teacher) << "Teacher 3"
        << ""
        << "Already The Selected Teacher Is Added In This Group\rYou Cannot Add It Again";
    QTest::newRow("class: main teacher placed there")
        << int(Kind::Class) << "Class 3"
        << "B"
        << "'Work Allotment Entry' Already Exists For The Selected Class-Division-Subject\rHence This "
           "Combination "
           "Cannot Be Added In A Combined Class Group";
}

// Picking in an add list is checked at once, before Add is clicked; this test asserts that path
// through the real screen.
void tst_CombinedEntryScreens::pickRefusals() {
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    // This placed allotment is what the class row's pick of Class 3 B runs into.
    place(t.db(), {1, 3, 2, 1});
    Screen w(k);
    Messages::Script script;
    w.click("cmdNew");
    w.pickMain();
    // On the teacher screen Teacher 3 is listed first, so picking him again afterwards is a
    // duplicate.
    if (k == Kind::Teacher)
        w.addRow(firstRow(k));
    // Neither the main pick nor the first add may raise a message, or the later comparison would
    // see extra texts.
    QCOMPARE(script.texts(), QStringList());
    script.ok();
    w.pick(w.add1(), first);
    if (!second.isEmpty())
        w.pick(w.add2(), second);
    QCOMPARE(script.texts(), QStringList{message});
    // A refused pick blanks the first add list and puts focus back on it.
    QVERIFY(w.add1()->currentText().trimmed().isEmpty());
    QCOMPARE(w.focusName(), w.add1()->objectName());
    // Only the class screen is required to leave Add disabled after the refusal.
    QVERIFY(!w.child<QPushButton>("cmdAdd")->isEnabled() || k == Kind::Teacher);
}

// ---- a click on a listed row

void tst_CombinedEntryScreens::removeRules_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("teacher") << int(Kind::Teacher);
    QTest::newRow("class") << int(Kind::Class);
}

void tst_CombinedEntryScreens::removeRules() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    Screen w(k);
    Messages::Script script;
    w.click("cmdNew");
    w.pickMain();
    w.addRow(firstRow(k));
    w.addRow(secondRow(k));
    QCOMPARE(w.rows(), (QStringList{firstRow(k).name1, secondRow(k).name1, ""}));

    // The empty last row: nothing. No: nothing. Yes: the row goes.
    w.clickRow(2);
    script.answer(Answer::No);
    w.clickRow(0);
    QCOMPARE(w.rows().size(), 3);
    script.answer(Answer::Yes);
    w.clickRow(0);
    QCOMPARE(script.texts(), QStringList(2, texts::removeQuestion(k)));
    QCOMPARE(w.rows(), (QStringList{secondRow(k).name1, ""}));
    // Space on a row does what a click does, so that a group can be changed without the mouse.
    w.addRow(firstRow(k));
    // The grid needs focus and a current cell for the Space key to reach the row.
    w.grid()->setFocus();
    w.grid()->setCurrentCell(1, 0);
    script.answer(Answer::Yes);
    QTest::keyClick(w.grid(), Qt::Key_Space);
    QCOMPARE(script.texts(), QStringList(3, texts::removeQuestion(k)));
    QCOMPARE(w.rows(), (QStringList{secondRow(k).name1, ""}));

    // A row with a placed period beside the main allotment: the lock, and the screen resets.
    place(t.db(), systemRowOf(k, A, secondRow(k)));
    script.clear();
    script.ok();
    w.clickRow(0);
    QCOMPARE(script.texts(), QStringList{shown::kGroupPlaced});
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(w.rows(), QStringList{""});
    // The reset clears the main lists too, not only the grid.
    QVERIFY(w.list("cboClass")->currentText().trimmed().isEmpty());
}

// ---- save, edit and delete

void tst_CombinedEntryScreens::saveEditDeleteThroughTheScreen_data() { removeRules_data(); }

void tst_CombinedEntryScreens::saveEditDeleteThroughTheScreen() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    Screen w(k);
    Messages::Script script;
    QCOMPARE(w.mode(), kIdle);

    w.click("cmdNew");
    // After New the add frame stays disabled until a main allotment is picked.
    QCOMPARE(w.mode(), QStringLiteral("F-G---S"));
    w.pickMain();
    QCOMPARE(w.label("lblTeacherName"), QStringLiteral("Teacher 1"));
    QCOMPARE(w.label("lblNoOfSectionPeriods"), QStringLiteral("5"));
    QCOMPARE(w.mode(), QStringLiteral("FAG---S"));
    w.addRow(firstRow(k));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    QCOMPARE(w.mode(), kIdle);
    // Group 1 stores two rows: the main row and the added one.
    QCOMPARE(counter(db, k), 2);
    QCOMPARE(int(rowsOfGroup(db, k, 1).size()), 2);
    // The save must not leave a transaction open on the screen's connection.
    QVERIFY(!db.inTransaction());

    // Picking the main allotment again offers the saved group.
    script.clear();
    w.click("cmdNew");
    script.answer(Answer::Yes);
    // With a group saved for A, picking A again asks whether to view it; Yes loads it in view mode
    // with focus on Edit.
    w.pickMain();
    QCOMPARE(script.texts(),
             QStringList{texts::alreadyExistsForSelection(k) + "\rDo You Want To View The Details ?"});
    QCOMPARE(w.mode(), kView);
    QCOMPARE(w.focusName(), QStringLiteral("cmdEdit"));
    QCOMPARE(w.rows(), (QStringList{firstRow(k).name1, ""}));

    // Edit: the first row out, another in; the number stays and the counter does not move.
    w.click("cmdEdit");
    QCOMPARE(w.mode(), kEditing);
    QVERIFY(w.s()->isEditMode());
    script.clear();
    script.answer(Answer::Yes);
    w.clickRow(0);
    w.addRow(secondRow(k));
    script.ok();
    w.click("cmdSave");
    // One removal question and the update text; the stored listed rows then hold only the new row,
    // and the number stays 1.
    QCOMPARE(script.texts(), (QStringList{texts::removeQuestion(k), shown::kUpdated}));
    QCOMPARE(counter(db, k), 2);
    const std::vector<ListedRow> stored = listedRowsOfGroup(db, k, 1);
    QCOMPARE(int(stored.size()), 1);
    QCOMPARE(stored[0].code1, secondRow(k).code1);
    QCOMPARE(stored[0].code2, secondRow(k).code2);

    // Delete through the hand-over; the number is not handed out again.
    script.clear();
    // The search hand-over reloads group 1 into view mode before Delete, with one Yes for the
    // question and one Ok for the confirmation.
    w.s()->loadChosenGroup(chosenA(1));
    script.answers({Answer::Yes, Answer::Ok});
    w.click("cmdDelete");
    QCOMPARE(script.texts(), (QStringList{texts::deleteQuestion(k), shown::kDeleted}));
    QVERIFY(rowsOfGroup(db, k, 1).empty());
    QCOMPARE(w.mode(), kIdle);
    script.clear();
    w.click("cmdNew");
    w.pickMain();
    w.addRow(firstRow(k));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    // After group 1 is deleted, the next save gets number 2 and the counter moves on to 3, so a
    // deleted number is never reused.
    QCOMPARE(int(rowsOfGroup(db, k, 2).size()), 2);
    QCOMPARE(counter(db, k), 3);
}

// ---- loads as the allotment screens count them

void tst_CombinedEntryScreens::loadsWithSystemRows_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mainTeacherLoad");
    QTest::addColumn<int>("addedTeacherLoad");   // teacher 3 (a pair) or teacher 1 (class-division)
    QTest::addColumn<int>("mainClassLoad");      // Class 1 A
    QTest::addColumn<int>("addedClassLoad");     // Class 2 B
    // Before: teacher 1 has A (5), teacher 3 has C (5); Class 1 A has A and D (10), Class 2 B nothing.
    QTest::newRow("teacher: the pair's teacher teaches, the class-division does not gain")
        << int(Kind::Teacher) << 5 << 10 << 10 << 0;
    QTest::newRow("class: the teacher does not gain, the added class-division does")
        << int(Kind::Class) << 5 << 5 << 10 << 5;
}

void tst_CombinedEntryScreens::loadsWithSystemRows() {
    QFETCH(int, kind);
    QFETCH(int, mainTeacherLoad);
    QFETCH(int, addedTeacherLoad);
    QFETCH(int, mainClassLoad);
    QFETCH(int, addedClassLoad);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    {
        Screen w(k);
        Messages::Script script;
        w.click("cmdNew");
        w.pickMain();
        w.addRow(firstRow(k));
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{shown::kSaved});
    }
    // The teacher's allotted periods as the work allotment screen sums its grid.
    auto allotted = [&db](int teacher) {
        std::vector<allotment::AllotmentLine> lines;
        for (const allotment::SavedAllotment& a : allotment::teacherAllotments(db, teacher))
            lines.push_back(a.line);
        return allotment::allottedPeriods(lines);
    };
    QCOMPARE(allotted(1), mainTeacherLoad);
    QCOMPARE(allotted(k == Kind::Teacher ? 3 : 1), addedTeacherLoad);
    // A class-division's load as the list of over-allotted class-divisions counts it (a one-period week).
    auto classLoad = [&db](const QString& className, const QString& division) -> qint64 {
        for (const allotment::OverAllottedRow& r : allotment::overAllottedClassDivisions(db, 1))
            if (r.className == className && r.divisionName == division)
                return 1 - r.periods;
        return 0;
    };
    QCOMPARE(classLoad("Class 1", "A"), mainClassLoad);
    QCOMPARE(classLoad("Class 2", "B"), addedClassLoad);
    // teacherLoad must agree with the work allotment screen's sum.
    QCOMPARE(teacherLoad(db, k == Kind::Teacher ? 3 : 1), addedTeacherLoad);
}

// ---- a group with a placed period anywhere stays as it is

void tst_CombinedEntryScreens::wholeGroupCheckedForPlacedPeriods_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mainPlaced");
    QTest::newRow("teacher: an added row placed") << int(Kind::Teacher) << false;
    QTest::newRow("class: an added row placed") << int(Kind::Class) << false;
    QTest::newRow("teacher: the main row placed") << int(Kind::Teacher) << true;
}

void tst_CombinedEntryScreens::wholeGroupCheckedForPlacedPeriods() {
    QFETCH(int, kind);
    QFETCH(bool, mainPlaced);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    QCOMPARE(saveMainGroup(db, groupOn(k, {firstRow(k), secondRow(k)})).number, 1);
    // Either the main row A or the system row of the second listed row is placed; either must lock
    // the whole group.
    place(db, mainPlaced ? A : systemRowOf(k, A, secondRow(k)));
    // The snapshot taken here shows that neither the refused edit nor the refused delete writes
    // anything.
    const QString before = snapshot(db);

    Screen w(k);
    Messages::Script script;
    w.s()->loadChosenGroup(chosenA(1));
    QCOMPARE(w.mode(), kView);
    script.ok();
    w.click("cmdEdit");
    // Edit is refused with a message, and the mode stays at view.
    QCOMPARE(script.texts(), QStringList{shown::kCannotEdit});
    QCOMPARE(w.mode(), QStringLiteral("----ED-"));
    QVERIFY(!w.s()->isEditMode());

    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    // The delete question is still asked; the refusal comes only after Yes.
    w.click("cmdDelete");
    QCOMPARE(script.texts(),
             (QStringList{
                 texts::deleteQuestion(k),
                 "Already Time Table Entry Exists For This Group\r\nSo You Cannot Delete This Group\r\n(If "
                 "You Want To Delete, You Have To Delete The Corresponding VaviDizer Entries)"}));
    QCOMPARE(w.mode(), kView);
    QCOMPARE(snapshot(db), before);
}

// A period placed elsewhere while the group is edited: the next pick in a main list resets the screen;
// without one a pick of the class only drops the listed rows.
void tst_CombinedEntryScreens::pickInTheEditModeChecksTheGroup_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("placed");
    QTest::newRow("teacher: placed meanwhile") << int(Kind::Teacher) << true;
    QTest::newRow("class: placed meanwhile") << int(Kind::Class) << true;
    QTest::newRow("teacher: nothing placed") << int(Kind::Teacher) << false;
    QTest::newRow("class: nothing placed") << int(Kind::Class) << false;
}

void tst_CombinedEntryScreens::pickInTheEditModeChecksTheGroup() {
    QFETCH(int, kind);
    QFETCH(bool, placed);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    QCOMPARE(saveMainGroup(t.db(), groupOn(k, {firstRow(k)})).number, 1);
    Screen w(k);
    Messages::Script script;
    w.s()->loadChosenGroup(chosenA(1));
    w.click("cmdEdit");
    QCOMPARE(w.mode(), kEditing);
    if (placed) {
        // The placement is written through a second connection while the screen is in the edit
        // mode, so the screen cannot have seen it.
        data::Database other;
        other.open(t.path(), testing::kTestKey);
        place(other, systemRowOf(k, A, firstRow(k)));
        script.ok();
    }
    // Changing the main class re-checks the group being edited: when placed, the screen resets and
    // leaves the edit mode; otherwise it keeps the edit mode and only drops the listed rows.
    w.pick("cboClass", "Class 2");
    QCOMPARE(script.texts(), placed ? QStringList{shown::kGroupPlaced} : QStringList());
    QCOMPARE(w.mode(), placed ? kIdle : QStringLiteral("F-G---S"));   // no subject: nothing to add yet
    QCOMPARE(w.s()->isEditMode(), !placed);
    QCOMPARE(w.rows(), QStringList{""});
    QCOMPARE(w.list("cboClass")->currentText().trimmed(), placed ? QString() : QStringLiteral("Class 2"));
}

// ---- one teacher twice in one slot, whatever came first

void tst_CombinedEntryScreens::oneTeacherTwiceRefusedInEitherOrder() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    // Teacher 2 teaches B, the other member of the combined subject group {A, B} saved later.
    const ListedRow teacher2{"Teacher 2", "Subject 3", 2, 3};
    const QString twice = QStringLiteral("The Teacher Teacher 2 Would Teach Twice At Once In This Group, "
                                         "Also For The Subject Subject 3\rHence You "
                                         "Cannot Have This Teacher In Combined Teacher Entry");
    Screen w(Kind::Teacher);
    Messages::Script script;

    // The combined subject group {A, B} formed while the pair was only listed: the save refuses.
    w.click("cmdNew");
    w.pickMain();
    w.addRow(teacher2);
    QCOMPARE(w.rows(), (QStringList{"Teacher 2", ""}));
    {
        data::Database other;
        other.open(t.path(), testing::kTestKey);
        QVERIFY(saveSubjectGroup(other, {false, 0, 1, 1, {A, B}}).saved);
    }
    const QString before = snapshot(db);
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{twice});
    // The refused save leaves the database exactly as before.
    QCOMPARE(snapshot(db), before);

    // The combined subject group first: the pair is refused at Add already.
    script.clear();
    // Cancel discards the screen's state before each scenario starts again.
    w.click("cmdCancel");
    w.click("cmdNew");
    w.pickMain();
    script.ok();
    // With the combined subject group in place, the pair is refused during addRow, with no icon,
    // and nothing is listed.
    w.addRow(teacher2);
    QCOMPARE(script.shown.size(), 1);
    QVERIFY(script.last().startsWith("The Teacher Teacher 2 Has A Combined Subject Entry With Teacher 1"));
    QVERIFY(script.shown.front().icon == Messages::Icon::None);
    QCOMPARE(w.rows(), QStringList{""});

    // The combined teacher group first: the combined subject save refuses.
    QVERIFY(deleteSubjectGroup(db, 1).deleted());
    script.clear();
    w.click("cmdCancel");
    w.click("cmdNew");
    w.pickMain();
    w.addRow(teacher2);
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    // The reverse order is refused by the combined subject save, with the same teach-twice text.
    const SaveResult r = saveSubjectGroup(db, {false, 0, 1, 1, {A, B}});
    QVERIFY(!r.saved);
    QVERIFY(r.refusal.text.startsWith("The Teacher Teacher 2 Would Teach Twice At Once In This Group"));
}

// ---- a main row that came to head another group meanwhile

void tst_CombinedEntryScreens::takingOverAMainRowRefusedInsideTheSave_data() { removeRules_data(); }

void tst_CombinedEntryScreens::takingOverAMainRowRefusedInsideTheSave() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    Screen w(k);
    Messages::Script script;
    w.click("cmdNew");
    // No group exists for A yet, so no offer to view is shown.
    w.pickMain();   // no group yet: no offer
    w.addRow(secondRow(k));
    {
        data::Database other;
        other.open(t.path(), testing::kTestKey);
        // Another connection makes A the main row of its own group 1 before this screen saves.
        QCOMPARE(saveMainGroup(other, groupOn(k, {firstRow(k)})).number, 1);
    }
    const QString before = snapshot(db);
    script.ok();
    w.click("cmdSave");
    // The save repeats the already-exists check inside itself, writes nothing, and returns focus
    // to the subject list with the editing mode kept.
    QCOMPARE(script.texts(), QStringList{texts::alreadyExistsForSelection(k)});
    QCOMPARE(snapshot(db), before);
    QCOMPARE(w.focusName(), QStringLiteral("cboSubject"));
    QCOMPARE(w.mode(), QStringLiteral("FAG---S"));
}

// ---- a save racing a delete on another workstation

void tst_CombinedEntryScreens::saveRacingADeleteFromAnotherConnection_data() { removeRules_data(); }

void tst_CombinedEntryScreens::saveRacingADeleteFromAnotherConnection() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    QCOMPARE(saveMainGroup(db, groupOn(k, {firstRow(k)})).number, 1);
    Screen w(k);
    Messages::Script script;
    w.s()->loadChosenGroup(chosenA(1));
    w.click("cmdEdit");
    w.addRow(secondRow(k));
    {
        data::Database other;
        other.open(t.path(), testing::kTestKey);
        // Another connection deletes group 1 while this screen edits it.
        QVERIFY(deleteMainGroup(other, k, 1).deleted());
    }
    const QString before = snapshot(db);
    script.ok();
    w.click("cmdSave");
    // The save notices the group is gone, shows the master-deleted text, writes nothing, and
    // resets the screen.
    QCOMPARE(script.texts(), QStringList{shown::kMasterDeleted});
    QCOMPARE(snapshot(db), before);
    QVERIFY(rowsOfGroup(db, k, 1).empty());
    QCOMPARE(w.mode(), kIdle);

    // The number of the deleted group stays used.
    w.click("cmdNew");
    w.pickMain();
    w.addRow(firstRow(k));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    QCOMPARE(int(rowsOfGroup(db, k, 2).size()), 2);
}

// ---- the search's hand-over

void tst_CombinedEntryScreens::chosenGroupLoadsIntoAClosedScreen_data() { removeRules_data(); }

void tst_CombinedEntryScreens::chosenGroupLoadsIntoAClosedScreen() {
    QFETCH(int, kind);
    const Kind k = Kind(kind);
    testing::TestDatabase t;
    addSchool(t);
    QCOMPARE(saveMainGroup(t.db(), groupOn(k, {firstRow(k), secondRow(k)})).number, 1);
    // The form must not be open yet; loadChosenGroup is called on a screen ShowForm has just
    // opened.
    QVERIFY(!modVaviDizer::FindForm(QLatin1String(formOf(k))));

    auto* s = dynamic_cast<GroupEntryScreen*>(modVaviDizer::ShowForm(QLatin1String(formOf(k))));
    QVERIFY(s);
    // The QPointer yields null if the screen deletes itself, so the delete at the end does nothing
    // in that case.
    QPointer<GroupEntryScreen> guard(s);
    s->activateWindow();
    // Focus checks below need the window active.
    QVERIFY(QTest::qWaitForWindowActive(s));
    Messages::Script script;
    s->loadChosenGroup(chosenA(1));
    // A static_cast is used here; the test's own assumption is that this form opens a
    // MainGroupEntryScreen.
    auto* screen = static_cast<MainGroupEntryScreen*>(s);
    QCOMPARE(screen->mode(), MainGroupEntryScreen::Mode::View);
    QCOMPARE(screen->groupNumber(), 1);
    QVERIFY(screen->oldMain() == A);
    QCOMPARE(s->findChild<QComboBox*>("cboSubject")->currentText(), QStringLiteral("Subject 1"));
    QCOMPARE(s->findChild<QLabel*>("lblTeacherName")->text(), QStringLiteral("Teacher 1"));
    // Two listed rows plus the empty last row.
    QCOMPARE(s->findChild<QTableWidget*>("msgDetails")->rowCount(), 3);
    QVERIFY(s->findChild<QPushButton*>("cmdEdit")->isEnabled());
    QVERIFY(s->findChild<QPushButton*>("cmdDelete")->isEnabled());
    QVERIFY(!s->findChild<QPushButton*>("cmdSave")->isEnabled());
    QVERIFY(!s->findChild<QPushButton*>("cmdNew")->isEnabled());
    QVERIFY(!s->findChild<QGroupBox*>("fraMain")->isEnabled());
    // The hand-over leaves focus on Edit and shows no message.
    QCOMPARE(QApplication::focusWidget(), s->findChild<QPushButton*>("cmdEdit"));
    QCOMPARE(script.texts(), QStringList());

    // Search opens the search screen where there is one; without it nothing happens.
    QTest::mouseClick(s->findChild<QPushButton*>("cmdSearch"), Qt::LeftButton);
    QCOMPARE(screen->mode(), MainGroupEntryScreen::Mode::View);

    // A row whose subject was renamed since it was listed loads nothing.
    t.db().execute(QStringLiteral("UPDATE SubjectMaster SET SubjectName='Subject One' WHERE SubjectCode=1"));
    script.ok();
    s->loadChosenGroup(chosenA(1));
    QCOMPARE(script.texts(), QStringList{shown::kMasterDeleted});
    QCOMPARE(screen->mode(), MainGroupEntryScreen::Mode::Idle);
    // unloadScreen runs before the delete.
    s->unloadScreen();
    delete guard.data();
}

// ---- the main allotment: system rows and placed periods

void tst_CombinedEntryScreens::systemRowSubjectRefusedAndPlacedMainKeptOut() {
    testing::TestDatabase t;
    addSchool(t);
    data::Database& db = t.db();
    // A combined class group adds Subject 1 to Class 2 B as a system row.
    QVERIFY(saveMainGroup(db, groupOn(Kind::Class, {firstRow(Kind::Class)})).saved);
    // D is placed before any pick, so it is already present for the second scenario's placed check
    // on Class 1 A.
    place(db, D);

    Screen w(Kind::Class);
    Messages::Script script;
    w.click("cmdNew");
    w.pick("cboClass", "Class 2");
    w.pick("cboDivision", "B");
    script.ok();
    // A system row cannot serve as a main allotment: the pick is refused, the subject blanked and
    // no teacher shown.
    w.pick("cboSubject", "Subject 1");
    QCOMPARE(script.texts(), QStringList{shown::kSystemGenerated});
    QVERIFY(w.list("cboSubject")->currentText().trimmed().isEmpty());
    QCOMPARE(w.label("lblTeacherName"), QString());

    // Leaving a subject whose main allotment is placed: refused, the subject blanked, the focus kept.
    script.clear();
    w.pick("cboClass", "Class 1");
    w.pick("cboDivision", "A");
    w.pick("cboSubject", "Subject 2");
    w.list("cboSubject")->setFocus();
    script.ok();
    // Moving focus to Save makes the subject list lose focus, which runs the placed check for
    // Class 1 A with Subject 2.
    w.child<QPushButton>("cmdSave")->setFocus();
    QCOMPARE(script.texts(), QStringList{shown::kPlacedForSelection});
    QVERIFY(w.list("cboSubject")->currentText().trimmed().isEmpty());
    QCOMPARE(w.label("lblNoOfSectionPeriods"), QString());
    // After the refusal the periods label is blank and focus stays on the subject list.
    QCOMPARE(w.focusName(), QStringLiteral("cboSubject"));
}

VD_TEST_MAIN(tst_CombinedEntryScreens)
#include "tst_combinedentryscreens.moc"
