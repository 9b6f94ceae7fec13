// Placing and removing periods by hand, without a window: the order of the tests and their texts, the
// whole combined group placed and removed as one, the question about another subject at the slot, one
// transaction per group (an injected failure, a clash made on another connection), and a time table that
// stays sound after a series of clicks on a generated school.

#include "PlacementFixture.h"
#include "support/FreshSchool.h"

#include "placement/rules/ManualGrids.h"
#include "placement/rules/ManualPlacement.h"
#include "shell/rules/SchoolWeek.h"
#include "support/SchoolBuilder.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"
#include "views/rules/TimeTables.h"

#include <QtTest>
#include <deque>
#include <random>

using namespace placement;
using namespace placementfixture;

namespace {

// Records what a click tells and asks, and answers its questions in order (No when none is left).
// Whether a transaction was open on the connection at each message is recorded too: none may be.
struct Recorder {
    // Each message a click reports, in the order reported. `icons` runs alongside it and holds the
    // information flag of the same message, which the tests compare against their expected icon.
    QStringList told;
    QList<bool> icons;
    // One entry per told message. It records whether `db` had an open transaction at that moment,
    // and `modifyPath` expects every entry to be false.
    QList<bool> toldInTransaction;
    QStringList asked;
    // Consumed front to back by the question callback. Once it is empty, every further question is
    // answered No.
    std::deque<bool> answers;
    // While this is null, each told message is recorded as outside a transaction.
    // `Screen::teacherClick` points it at its database; `classClick` leaves it as it is.
    data::Database* db = nullptr;
    // Both lambdas capture `this`, so the Recorder must outlive every click that uses the returned
    // Talk.
    Talk talk() {
        return {[this](const QString& text, bool information) {
                    told << text;
                    icons << information;
                    toldInTransaction << (db && db->inTransaction());
                },
                [this](const QString& question) {
                    asked << question;
                    // Running out of answers means No. A case that sets fewer answers than
                    // questions therefore sees the later questions refused.
                    if (answers.empty())
                        return false;
                    const bool a = answers.front();
                    answers.pop_front();
                    return a;
                }};
    }
};

// The chosen allotment and a cell as the screen would hand them over, its grids and counts drawn afresh.
struct Screen {
    // Held by reference: a Screen must not outlive the database it reads.
    data::Database& db;
    // Read once here from the stored days. A change to the day table after construction is not
    // seen by this Screen.
    shell::Week week;
    // Rebuilt whole by `choose`. Only `allotted` and `occupied` are refreshed later, by `recount`.
    Chosen chosen;

    Screen(data::Database& d, int teacher, int c, int dv, int s) : db(d), week(shell::storedWeek(d)) {
        choose(teacher, c, dv, s);
    }
    // Resetting `chosen` first keeps nothing of an earlier choice, group numbers included, when
    // the same Screen switches allotment as `checkerHoldsAfterManyClicks` does. The class and
    // division names are looked up by code.
    void choose(int teacher, int c, int dv, int s) {
        chosen = {};
        chosen.classCode = c;
        chosen.division = dv;
        chosen.subject = s;
        chosen.teacher = teacher;
        chosen.className =
            db.scalar("SELECT ClassName FROM ClassDivisionMaster WHERE ClassCode=?", {c}).toString();
        chosen.divisionName = db.scalar("SELECT DivisionName FROM ClassDivisionDetails WHERE ClassCode=? AND "
                                        "DivisionCode=?",
                                        {c, dv})
                                  .toString();
        recount();
    }
    // Called before every click, so the counts include rows placed by earlier clicks or by
    // `placeAll`. `allotted` falls back to 0 when `allottedPeriods` gives no value, for example
    // when no such allotment row exists.
    void recount() {
        chosen.allotted =
            allottedPeriods(db, chosen.teacher, chosen.classCode, chosen.division, chosen.subject)
                .value_or(0);
        chosen.occupied = teacherWeekGrid(db, week, grids()).occupied;
    }
    // The last field is true only when a teacher is chosen. Class-only screens pass teacher 0, so
    // it is false for them.
    GridChoice grids() const {
        return {chosen.classCode, chosen.division, chosen.subject, chosen.teacher, chosen.teacher > 0};
    }
    // Both grids are drawn afresh on each call, so the texts reflect the database at that moment.
    // A day or period with no grid cell yields a Cell with empty texts, and `lastDay` is set when
    // `dayOf(day)` equals `workingDays - 1`.
    Cell cell(int day, int period) const {
        const auto at = classWeekGrid(db, week, grids()).slotCell(day, period);
        Cell c{day, period, week.dayOf(day) == week.workingDays - 1, {}, {}};
        if (at) {
            c.classText = classWeekGrid(db, week, grids()).text(at->row, at->column).trimmed();
            c.teacherText = teacherWeekGrid(db, week, grids()).grid.text(at->row, at->column).trimmed();
        }
        return c;
    }
    // The recount and the attached database let a case reuse one Screen across clicks. Messages
    // are then recorded with the real transaction state.
    ClickResult teacherClick(int day, int period, Recorder& r) {
        recount();
        r.db = &db;
        return teacherGridClick(db, week, chosen, cell(day, period), r.talk());
    }
    // Unlike the teacher grid, the class grid click is given no week.
    ClickResult classClick(int day, int period, Recorder& r) {
        recount();
        return classGridClick(db, chosen, cell(day, period), r.talk());
    }
};

using Placed = QStringList;

// "teacher,class,division,subject,day,period" for the rows a case places before its click.
void placeAll(data::Database& db, const QStringList& rows) {
    // Each row is six comma-separated integers in the order teacher, class, division, subject,
    // day, period, and is placed with the default marker. An empty list places nothing.
    for (const QString& row : rows) {
        const QStringList v = row.split(QLatin1Char(','));
        place(db, v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt());
    }
}

// Builds the text that `placeAll` reads. For example, row(Devi, Six, A, English, Friday, 5) gives
// "4,1,1,2,5,5".
QString row(int t, int c, int d, int s, int day, int p) {
    return QStringLiteral("%1,%2,%3,%4,%5,%6").arg(t).arg(c).arg(d).arg(s).arg(day).arg(p);
}

// The exact question expected whenever a period of the Science chain is removed. Each \r separates
// a line, and the trailing space is part of the text.
const QString kChainQuestion = QStringLiteral(
    "It Has A Combined Subject Entry\rIt Has A Combined Class Entry\rIt Has A Combined Teacher Entry\r"
    "Deleting This Will Delete All The Corresponding Entries\rDo You Want To Delete It ? ");

// The chain placed by one click on Devi's Science in Six/B: four rows, the added teacher's marked CT and
// the added class-division's CC.
const Placed kChainOnMonday1 = {"1:2/2/4@1.1 M  CT", "4:1/2/3@1.1 M", "5:2/2/3@1.1 M", "5:3/2/3@1.1 M CC"};

}   // namespace

// Built on FreshSchool with `addSchool` as the fixture that fills the school, so these tests start
// from the combined chain and rows described in PlacementFixture.h.
class tst_ManualPlacement : public testing::FreshSchool {
    Q_OBJECT

public:
    tst_ManualPlacement() : FreshSchool(&addSchool) {}

private Q_SLOTS:
    void refusalsInOrder_data();
    void refusalsInOrder();
    void groupPlacedAsOneAcrossKinds();
    void groupRemovedFromAnyOfItsCells_data();
    void groupRemovedFromAnyOfItsCells();
    void modifyPath_data();
    void modifyPath();
    void removalTakesGeneratedPeriodsAndKeepsTheChoice();
    void removalOfAPeriodWithoutAllotment();
    void failureOnTheSecondInsertLeavesNoRow();
    void clashFromAnotherConnection_data();
    void clashFromAnotherConnection();
    void allotmentRemovedElsewhere();
    void rowWithoutDayCodeIsNoSlot();
    void slotOutsideTheWeekIsRefused_data();
    void slotOutsideTheWeekIsRefused();
    void checkerHoldsAfterManyClicks();
};

// Each row places `before`, clicks once on the teacher grid, and expects the messages in `told`
// and `added` new rows. Where several refusals would apply, the row shows which one wins, since
// only the first is expected.
void tst_ManualPlacement::refusalsInOrder_data() {
    QTest::addColumn<int>("teacher");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<int>("division");
    QTest::addColumn<int>("subject");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("before");
    // The count the click is given. The "no allotted periods" row passes 0 to show that a zero
    // count places nothing and says nothing.
    QTest::addColumn<int>("allotted");   // -1: as stored
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("information");
    QTest::addColumn<int>("added");   // rows placed by the click

    const QString lastDay = QStringLiteral("Last Working Day Has Only 4 Periods");
    const QString notFreeCS =
        QStringLiteral("One Of The Combined Subjects Period Is Not Free\rSo You Cannot Allot "
                       "This Period\r");
    const QString notFreeCC =
        QStringLiteral("One Of The Combined Class Periods Is Not Free\rSo You Cannot Allot This Period\r");
    // The week is five days of six periods with four on Friday, so period 5 of Friday is refused
    // whether the cell is empty or filled.
    QTest::newRow("beyond the short last day, empty cell")
        << Devi << Six << A << English << Friday << 5 << QStringList() << -1 << QStringList{lastDay} << true
        << 0;
    QTest::newRow("beyond the short last day, filled cell")
        << Devi << Six << A << English << Friday << 5 << QStringList{row(Devi, Six, A, English, Friday, 5)}
        << -1 << QStringList{lastDay} << true << 0;
    QTest::newRow("last period of the short day")
        << Devi << Six << A << English << Friday << 4 << QStringList() << -1 << QStringList() << true << 1;
    QTest::newRow("no allotted periods: nothing at all")
        << Devi << Six << A << English << Monday << 1 << QStringList() << 0 << QStringList() << true << 0;
    // Chitra's History in Six/A is allotted 1 and its one period is already placed on Monday 1, so
    // occupied equals allotted. Devi's English fills the clicked class cell, yet the count refusal
    // comes before any modify question: `asked` stays empty.
    QTest::newRow("all periods placed, before the question on the class cell")
        << Chitra << Six << A << History << Tuesday << 1
        << QStringList{row(Chitra, Six, A, History, Monday, 1), row(Devi, Six, A, English, Tuesday, 1)} << -1
        << QStringList{shown::kOccupiedExceeds} << true << 0;
    // Bala is Anna's Maths partner, and Eight/A is Chitra's Maths class-division. Both a teacher
    // and a class-division are busy, and only the teacher message is expected.
    QTest::newRow("teacher and class-division busy: the teacher message alone")
        << Anna << Six << A << Maths << Monday << 2 << QStringList{row(Bala, Eight, A, English, Monday, 2)}
        << -1 << QStringList{shown::kTeacherNotFree} << true << 0;
    // Esha is no group member, but she occupies Eight/A, a member's class-division. The combined
    // subjects message is expected with the information flag false.
    QTest::newRow("a member's class-division busy")
        << Anna << Six << A << Maths << Monday << 2 << QStringList{row(Esha, Eight, A, English, Monday, 2)}
        << -1 << QStringList{notFreeCS} << false << 0;
    // Eight/B is the chain's combined class member through Esha's row, so Bala's period there
    // blocks Devi's Science.
    QTest::newRow("a combined class member's class-division busy")
        << Devi << Six << B << Science << Monday << 3 << QStringList{row(Bala, Eight, B, English, Monday, 3)}
        << -1 << QStringList{notFreeCC} << false << 0;
    // Anna is the chain's added teacher through the History row in Seven/B, so her Maths in
    // Eight/B blocks the whole chain.
    QTest::newRow("an added teacher busy")
        << Devi << Six << B << Science << Monday << 3 << QStringList{row(Anna, Eight, B, Maths, Monday, 3)}
        << -1 << QStringList{shown::kTeacherNotFree} << true << 0;
    // Chitra's English is allotted 2 in Seven/B. Her two placed periods in Seven/A count only
    // against Seven/A, so one row is added.
    QTest::newRow("the same subject's periods in the other division do not count")
        << Chitra << Seven << B << English << Monday << 1
        << QStringList{row(Chitra, Seven, A, English, Tuesday, 1), row(Chitra, Seven, A, English, Tuesday, 2)}
        << -1 << QStringList() << true << 1;
    // Anna, Bala and Chitra are free, as are Six/A, Seven/A and Eight/A, so the one click adds all
    // three Maths rows.
    QTest::newRow("a group of three, all free")
        << Anna << Six << A << Maths << Monday << 2 << QStringList() << -1 << QStringList() << true << 3;
}

// Calls `teacherGridClick` directly rather than through `Screen::teacherClick`. A recount there
// would overwrite the `allotted` override taken from the data row.
void tst_ManualPlacement::refusalsInOrder() {
    QFETCH(int, teacher);
    QFETCH(int, classCode);
    QFETCH(int, division);
    QFETCH(int, subject);
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(QStringList, before);
    QFETCH(int, allotted);
    QFETCH(QStringList, told);
    QFETCH(bool, information);
    QFETCH(int, added);

    placeAll(db(), before);
    Screen screen(db(), teacher, classCode, division, subject);
    Recorder r;
    const Cell cell = screen.cell(day, period);
    Chosen chosen = screen.chosen;
    if (allotted >= 0)
        chosen.allotted = allotted;
    teacherGridClick(db(), screen.week, chosen, cell, r.talk());
    QCOMPARE(r.told, told);
    QCOMPARE(r.asked, QStringList());
    if (!told.isEmpty())
        QCOMPARE(r.icons.front(), information);
    // Compares counts only: the rows already placed plus those the click is expected to add.
    QCOMPARE(int(placed(db()).size()), int(before.size()) + added);
}

// One click on Devi's Science in Six/B places the whole chain. The returned group numbers are
// those of the chosen row: subject group 2, no class or teacher group.
void tst_ManualPlacement::groupPlacedAsOneAcrossKinds() {
    Screen screen(db(), Devi, Six, B, Science);
    Recorder r;
    const ClickResult result = screen.teacherClick(Monday, 1, r);
    QCOMPARE(r.told, QStringList());
    QVERIFY(result.redraw);
    QCOMPARE(placed(db()), kChainOnMonday1);
    QCOMPARE(result.chosenNumbers, std::optional<GroupNumbers>(GroupNumbers{2, 0, 0}));
    // The count follows: one of three placed.
    screen.recount();
    // Devi's Science is allotted 3 and one is now placed, so after a recount the teacher grid
    // shows one occupied.
    QCOMPARE(screen.chosen.occupied, 1);
}

// After the chain is placed, each row clicks one of its cells from a different allotment or grid.
// Rows with teacher and subject 0 go through the class grid.
void tst_ManualPlacement::groupRemovedFromAnyOfItsCells_data() {
    QTest::addColumn<bool>("teacherGrid");
    QTest::addColumn<int>("teacher");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<int>("division");
    QTest::addColumn<int>("subject");
    QTest::newRow("teacher grid, the starting row") << true << Devi << Six << B << Science;
    QTest::newRow("teacher grid, the main row") << true << Esha << Seven << B << Science;
    QTest::newRow("teacher grid, the added teacher") << true << Anna << Seven << B << History;
    QTest::newRow("teacher grid, the added class-division") << true << Esha << Eight << B << Science;
    QTest::newRow("class grid, no subject chosen") << false << 0 << Six << B << 0;
    QTest::newRow("class grid, the shared cell") << false << 0 << Seven << B << 0;
    QTest::newRow("class grid, the added class-division") << false << 0 << Eight << B << 0;
}

// The first click is answered No and must leave the chain whole; the second is answered Yes and
// removes all four rows. The same Recorder is kept, so `asked` collects both questions.
void tst_ManualPlacement::groupRemovedFromAnyOfItsCells() {
    QFETCH(bool, teacherGrid);
    QFETCH(int, teacher);
    QFETCH(int, classCode);
    QFETCH(int, division);
    QFETCH(int, subject);
    Recorder r;
    // Places the chain through a throwaway Screen; its recorder is the same one later compared.
    Screen(db(), Devi, Six, B, Science).teacherClick(Monday, 1, r);
    QCOMPARE(placed(db()), kChainOnMonday1);

    Screen screen(db(), teacher, classCode, division, subject);
    r.answers = {false, true};
    const auto click = [&] {
        return teacherGrid ? screen.teacherClick(Monday, 1, r) : screen.classClick(Monday, 1, r);
    };
    QVERIFY(!click().redraw);   // No: nothing changes
    QCOMPARE(placed(db()), kChainOnMonday1);
    const ClickResult yes = click();
    QCOMPARE(r.asked, QStringList({kChainQuestion, kChainQuestion}));
    QVERIFY(yes.redraw);
    // After a removal the click hands back no group numbers.
    QVERIFY(!yes.chosenNumbers);
    QCOMPARE(placed(db()), QStringList());
}

// Each row may place an occupant group and other rows at Monday 1, then clicks the chosen
// allotment there. It expects one modify question, the given answer, any refusal told after Yes,
// and the rows left afterwards.
void tst_ManualPlacement::modifyPath_data() {
    QTest::addColumn<int>("teacher");
    QTest::addColumn<int>("classCode");
    QTest::addColumn<int>("division");
    QTest::addColumn<int>("subject");
    QTest::addColumn<QStringList>("group");   // the occupant group's start, "teacher,class,division,subject"
    QTest::addColumn<QStringList>("rows");    // other rows placed before the click
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("information");   // the icon of the refusal told
    QTest::addColumn<QStringList>("after");

    const QString maths =
        QStringLiteral("Already Class Six/A Is Allotted With MAT\rIt Also Has A Combined Subject "
                       "Entry\rModifing This Will Remove All The Corresponding Entries\rDo You "
                       "Want To Modify It ? ");
    // Anna's Maths in Six/A: placing it first fills Six/A, Seven/A and Eight/A at Monday 1.
    const QStringList mathsGroup{"1", "1", "1", "1"};
    const QStringList mathsPlaced = {"1:1/1/1@1.1 M", "2:2/1/1@1.1 M", "3:3/1/1@1.1 M"};
    const QString english =
        QStringLiteral("Already Class Six/A Is Allotted With ENG\rDo You Want To Modify It ? ");
    const QString notFreeCS =
        QStringLiteral("One Of The Combined Subjects Period Is Not Free\rSo You Cannot Allot This Period\r");
    QTest::newRow("No changes nothing") << Devi << Six << A << English << mathsGroup << QStringList() << false
                                        << maths << QStringList() << true << mathsPlaced;
    // Yes removes all three Maths rows and places Devi's English alone, marked M.
    QTest::newRow("Yes replaces the group")
        << Devi << Six << A << English << mathsGroup << QStringList() << true << maths << QStringList()
        << true << QStringList{"4:1/1/2@1.1 M"};
    // Chitra is held by the occupant in Six/A and is wanted by the group in Eight/A: the removal comes first.
    QTest::newRow("Yes frees a partner teacher the occupant held: the group goes in")
        << Anna << Six << A << Maths << QStringList() << QStringList{row(Chitra, Six, A, History, Monday, 1)}
        << true << QStringLiteral("Already Class Six/A Is Allotted With HIS\rDo You Want To Modify It ? ")
        << QStringList() << true << mathsPlaced;
    // A refusal after Yes leaves the occupant where it was, and every other row as it was.
    QTest::newRow("Yes, then a busy partner teacher: the occupant stays")
        << Anna << Six << A << Maths << QStringList()
        << QStringList{row(Devi, Six, A, English, Monday, 1), row(Chitra, Seven, B, English, Monday, 1)}
        << true << english << QStringList{shown::kTeacherNotFree} << true
        << QStringList{"3:2/2/2@1.1 1", "4:1/1/2@1.1 1"};
    // Esha occupies Eight/A, Chitra's member class-division, so after Yes the group is refused.
    // Devi's occupying row is still in place afterwards.
    QTest::newRow("Yes, then a busy partner class-division: the occupant stays")
        << Anna << Six << A << Maths << QStringList()
        << QStringList{row(Devi, Six, A, English, Monday, 1), row(Esha, Eight, A, English, Monday, 1)} << true
        << english << QStringList{notFreeCS} << false << QStringList{"4:1/1/2@1.1 1", "5:3/1/2@1.1 1"};
    // Six/B holds a period of no allotment; the chain's added teacher Anna teaches elsewhere.
    QTest::newRow("Yes, then the added teacher of a combined teacher group busy: the occupant stays")
        << Devi << Six << B << Science << QStringList()
        << QStringList{row(Bala, Six, B, English, Monday, 1), row(Anna, Eight, A, Maths, Monday, 1)} << true
        << QStringLiteral("Already Class Six/B Is Allotted With ENG\rDo You Want To Modify It ? ")
        << QStringList{shown::kTeacherNotFree} << true << QStringList{"1:3/1/1@1.1 1", "2:1/2/2@1.1 1"};
    // The occupant group is Devi's Science chain. Chitra's Seven/B cell holds Esha's main Science
    // row, so the question names SCI and all three kinds, and Yes leaves only Chitra's English.
    QTest::newRow("the occupant is the main row, not the added teacher's")
        << Chitra << Seven << B << English << QStringList{"4", "1", "2", "3"} << QStringList() << true
        << QStringLiteral(
               "Already Class Seven/B Is Allotted With SCI\rIt Also Has A Combined Subject Entry\rIt Also "
               "Has A Combined Class Entry\rIt Also Has A Combined Teacher Entry\rModifing This Will "
               "Remove All The Corresponding Entries\rDo You Want To Modify It ? ")
        << QStringList() << true << QStringList{"3:2/2/2@1.1 M"};
}

// The occupant group must go in without messages. The whole table is then snapshotted so that a
// refusal after Yes can be checked to leave every row as it was.
void tst_ManualPlacement::modifyPath() {
    QFETCH(int, teacher);
    QFETCH(int, classCode);
    QFETCH(int, division);
    QFETCH(int, subject);
    QFETCH(QStringList, group);
    QFETCH(QStringList, rows);
    QFETCH(bool, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, told);
    QFETCH(bool, information);
    QFETCH(QStringList, after);

    if (!group.isEmpty()) {
        Recorder setUp;
        Screen(db(), group[0].toInt(), group[1].toInt(), group[2].toInt(), group[3].toInt())
            .teacherClick(Monday, 1, setUp);
        QCOMPARE(setUp.told, QStringList());
    }
    placeAll(db(), rows);
    const QStringList whole = testing::tableRows(db(), QStringLiteral("VaviDizer"));

    Screen screen(db(), teacher, classCode, division, subject);
    Recorder r;
    r.answers = {answer};
    const ClickResult result = screen.teacherClick(Monday, 1, r);
    QCOMPARE(r.asked, QStringList{question});
    QCOMPARE(r.told, told);
    if (!told.isEmpty()) {
        QCOMPARE(r.icons.front(), information);
        QCOMPARE(testing::tableRows(db(), QStringLiteral("VaviDizer")), whole);
    }
    // One false per told message: no message may be shown while the click's transaction is open.
    QCOMPARE(r.toldInTransaction, QList<bool>(told.size(), false));
    QCOMPARE(placed(db()), after);
    // No never redraws. Yes always redraws, even when a refusal follows and nothing changes.
    QCOMPARE(result.redraw, answer);
}

// Periods of either generation phase go like those placed by hand; a filled cell of another allotment of
// the teacher removes that group and leaves the chosen allotment's group numbers alone.
void tst_ManualPlacement::removalTakesGeneratedPeriodsAndKeepsTheChoice() {
    // The chain's four rows at Tuesday 2, written with markers "1" and "2" rather than by a click.
    place(db(), Esha, Seven, B, Science, Tuesday, 2, "1");
    place(db(), Devi, Six, B, Science, Tuesday, 2, "2");
    place(db(), Anna, Seven, B, History, Tuesday, 2, "1");
    place(db(), Esha, Eight, B, Science, Tuesday, 2, "2");
    // Anna's cell at Tuesday 2 holds her History row, the chain's added teacher, so clicking it
    // from her Maths allotment asks about the chain.
    Screen screen(db(), Anna, Six, A, Maths);
    Recorder r;
    r.answers = {true};
    const ClickResult result = screen.teacherClick(Tuesday, 2, r);
    QCOMPARE(r.asked, QStringList{kChainQuestion});
    QVERIFY(result.redraw);
    QVERIFY(!result.chosenNumbers);
    QCOMPARE(placed(db()), QStringList());
}

// A period whose allotment is gone has no group: Yes removes that period, rather than nothing.
void tst_ManualPlacement::removalOfAPeriodWithoutAllotment() {
    // There is no Science allotment for Esha in Six/A, so this row belongs to no group.
    place(db(), Esha, Six, A, Science, Monday, 3);
    // A class-only screen: no teacher and no subject chosen.
    Screen screen(db(), 0, Six, A, 0);
    Recorder r;
    r.answers = {true};
    QVERIFY(screen.classClick(Monday, 3, r).redraw);
    QCOMPARE(r.asked, QStringList{"Do You Want To Delete It ? "});
    QCOMPARE(placed(db()), QStringList());
    // An empty class cell only points to the teacher grid.
    QVERIFY(!screen.classClick(Monday, 3, r).redraw);
    QCOMPARE(r.told, QStringList{shown::kClickInTeacherArea});
}

// The TEMP trigger exists only on this connection and aborts any insert into class 2. Seven/A is
// Bala's member of Anna's Maths group, so the group's insert fails part way; the click must throw,
// leave no transaction open and keep no row.
void tst_ManualPlacement::failureOnTheSecondInsertLeavesNoRow() {
    db().execScript(QStringLiteral("CREATE TEMP TRIGGER failSecond BEFORE INSERT ON VaviDizer "
                                   "WHEN NEW.ClassCode = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    Screen screen(db(), Anna, Six, A, Maths);
    Recorder r;
    QVERIFY_THROWS_EXCEPTION(data::DbError, screen.teacherClick(Monday, 2, r));
    QVERIFY(!db().inTransaction());
    QCOMPARE(placed(db()), QStringList());
    // The same for a removal: the group stays whole.
    db().execScript(QStringLiteral("DROP TRIGGER failSecond;"));
    screen.teacherClick(Monday, 2, r);
    QCOMPARE(placed(db()).size(), 3);
    db().execScript(QStringLiteral("CREATE TEMP TRIGGER failDelete BEFORE DELETE ON VaviDizer "
                                   "WHEN OLD.ClassCode = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    r.answers = {true};
    QVERIFY_THROWS_EXCEPTION(data::DbError, screen.teacherClick(Monday, 2, r));
    QCOMPARE(placed(db()).size(), 3);
}

// `other` holds one or more rows in `placeAll` form, joined by ";".
void tst_ManualPlacement::clashFromAnotherConnection_data() {
    QTest::addColumn<QString>("allotment");   // "teacher,class,division,subject" the screen shows
    QTest::addColumn<QString>("other");       // the rows the other workstation places
    QTest::addColumn<QString>("refusal");
    const QString annaMaths = QStringLiteral("%1,%2,%3,%4").arg(Anna).arg(Six).arg(A).arg(Maths);
    // Bala, Anna's Maths partner, is given a period at the clicked slot on another workstation.
    QTest::newRow("a member's teacher")
        << annaMaths << row(Bala, Six, B, English, Monday, 4) << shown::kTeacherNotFree;
    // Esha takes Eight/A, Chitra's member class-division, at the clicked slot.
    QTest::newRow("a member's class-division")
        << annaMaths << row(Esha, Eight, A, History, Monday, 4)
        << QStringLiteral(
               "One Of The Combined Subjects Period Is Not Free\rSo You Cannot Allot This Period\r");
    // Four of Anna's Maths periods on Tuesday use up her allotment of 4 after the screen counted
    // none placed.
    QTest::newRow("the chosen allotment's periods all placed")
        << annaMaths
        << row(Anna, Six, A, Maths, Tuesday, 1) + QStringLiteral(";") + row(Anna, Six, A, Maths, Tuesday, 2) +
               QStringLiteral(";") + row(Anna, Six, A, Maths, Tuesday, 3) + QStringLiteral(";") +
               row(Anna, Six, A, Maths, Tuesday, 4)
        << shown::kOccupiedExceeds;
    // Teacher and subject of different codes: the periods placed are counted by the teacher's.
    QTest::newRow("all placed of an allotment whose teacher and subject codes differ")
        << QStringLiteral("%1,%2,%3,%4").arg(Devi).arg(Six).arg(A).arg(English)
        << row(Devi, Six, A, English, Tuesday, 1) + QStringLiteral(";") +
               row(Devi, Six, A, English, Tuesday, 2)
        << shown::kOccupiedExceeds;
}

// The screen drew its grids; another workstation then placed a period; the click's tests, run again
// inside its transaction, see it.
void tst_ManualPlacement::clashFromAnotherConnection() {
    // The cell and counts are captured before the second connection writes. The stale `chosen`
    // says the slot and count are free, so only checks repeated inside the click can refuse.
    QFETCH(QString, allotment);
    QFETCH(QString, other);
    QFETCH(QString, refusal);
    const QStringList c = allotment.split(QLatin1Char(','));
    Screen screen(db(), c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt());
    const Cell cell = screen.cell(Monday, 4);
    const Chosen chosen = screen.chosen;

    data::Database second;
    second.open(database().path(), testing::kTestKey);
    placeAll(second, other.split(QLatin1Char(';')));

    Recorder r;
    const ClickResult result = teacherGridClick(db(), screen.week, chosen, cell, r.talk());
    QCOMPARE(r.told, QStringList{refusal});
    QVERIFY(result.redraw);
    // Only the other connection's rows exist: the click added none, yet asks for a redraw so the
    // screen picks up the new rows.
    QCOMPARE(int(placed(db()).size()), int(other.split(QLatin1Char(';')).size()));
}

// The chosen allotment was deleted on another workstation after the screen showed it: nothing is placed
// for the group's other members either.
void tst_ManualPlacement::allotmentRemovedElsewhere() {
    // Both the cell and the chosen allotment are drawn before the delete, so the click still
    // believes the allotment exists.
    Screen screen(db(), Anna, Six, A, Maths);
    const Cell cell = screen.cell(Monday, 5);
    data::Database second;
    second.open(database().path(), testing::kTestKey);
    second.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE TeacherCode=? AND ClassCode=? AND "
                                  "DivisionCode=? AND SubjectCode=?"),
                   {Anna, Six, A, Maths});
    Recorder r;
    // The refusal asks for a redraw and leaves Bala's and Chitra's rows unplaced too.
    QVERIFY(teacherGridClick(db(), screen.week, screen.chosen, cell, r.talk()).redraw);
    QCOMPARE(r.told, QStringList{shown::kAllotmentGone});
    QCOMPARE(placed(db()), QStringList());
}

// Day 2 is removed before the grid is built, so that grid row has no day code. `clickedSlot` is
// probed at the header, the name column and a normal cell.
void tst_ManualPlacement::rowWithoutDayCodeIsNoSlot() {
    db().execute(QStringLiteral("DELETE FROM DayMaster WHERE DayCode=2"));
    const shell::Week week = shell::storedWeek(db());
    const shell::WeekGrid grid = emptyManualGrid(db(), week);
    QVERIFY(!clickedSlot(grid, 2, 1));   // Tuesday's row has no day code
    QVERIFY(!clickedSlot(grid, 0, 1));   // the header row
    QVERIFY(!clickedSlot(grid, 1, 0));   // the day name
    QCOMPARE(clickedSlot(grid, 3, 6), std::optional<shell::Slot>(shell::Slot{2, 3, 6}));
}

// The rules hold the week whatever their caller hands them: a day the school does not work (or no day at
// all) and a period outside the day are refused with their words and write nothing, both when placing
// straight away and through a click on the teacher grid (which asks nothing first).
void tst_ManualPlacement::slotOutsideTheWeekIsRefused_data() {
    // The codes cover values below the week (0, -1), above it (8, 99), and days 6 and 7 of a
    // five-day school. The periods cover 0, -1, one past six, and 1000, plus period 5 of the
    // four-period Friday.
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("words");
    const auto noDay = [](int day) {
        return QStringLiteral("Day Code %1 Is Not A Working Day Of The School").arg(day);
    };
    const auto noPeriod = [](int period) {
        return QStringLiteral("Period %1 Is Not A Period Of The School Day").arg(period);
    };
    for (int day : {0, -1, 8, 99})
        QTest::addRow("day code %d", day) << day << 1 << noDay(day);
    QTest::newRow("Saturday, a day off") << 6 << 1 << noDay(6);
    QTest::newRow("Sunday, a day off") << 7 << 2 << noDay(7);
    for (int period : {0, -1, 7, 1000})
        QTest::addRow("period %d", period) << Monday << period << noPeriod(period);
    QTest::newRow("beyond the short last day")
        << Friday << 5 << QStringLiteral("Last Working Day Has Only 4 Periods");
}

// The same slot is tried straight through `placeGroup` and then through a teacher grid click. Each
// must refuse with the same words and write nothing.
void tst_ManualPlacement::slotOutsideTheWeekIsRefused() {
    QFETCH(int, day);
    QFETCH(int, period);
    QFETCH(QString, words);
    Screen screen(db(), Devi, Six, A, English);

    const PlaceResult placedNow = placeGroup(db(), screen.chosen, day, period);
    QVERIFY(!placedNow.placed);
    QCOMPARE(placedNow.refusal.text, words);
    QCOMPARE(placed(db()), QStringList());

    Recorder r;
    Cell cell = screen.cell(day, period);
    // With the cell's flag cleared, the Friday refusal can only come from the rules' own reading
    // of the week.
    cell.lastDay = false;   // what a caller that knows nothing of the week would say
    QVERIFY(!teacherGridClick(db(), screen.week, screen.chosen, cell, r.talk()).redraw);
    QCOMPARE(r.told, QStringList{words});
    QCOMPARE(r.asked, QStringList());
    QCOMPARE(placed(db()), QStringList());
}

// Many clicks at random on a generated school, each answered Yes or No at random: the time table stays
// sound in the eyes of a checker that knows nothing of the rules.
void tst_ManualPlacement::checkerHoldsAfterManyClicks() {
    // Replaces the fixture school with a generated one of five days of six periods, four on the
    // last day.
    emptyDatabase();
    testing::SchoolBuilder(db())
        .week(5, 6, 4)
        .subjects(8)
        .teachers(14)
        .classes(4, 2)
        .allotRandomly(0.9, 3, 4)
        .build();
    // Combined subject groups of two: rows of equal periods in different class-divisions and teachers.
    const data::Rows rows = db().select(QStringLiteral(
        "SELECT a.rowid, b.rowid FROM WorkAllotmentEntry a JOIN WorkAllotmentEntry b ON a.rowid < b.rowid "
        "AND "
        "a.NoOfSectionPeriods = b.NoOfSectionPeriods AND a.TeacherCode <> b.TeacherCode AND "
        "(a.ClassCode <> b.ClassCode OR a.DivisionCode <> b.DivisionCode) ORDER BY a.rowid, b.rowid"));
    // Greedy: a row joins at most one group, and pairing stops at five groups. The comparison
    // below fails if the generated school offers fewer than five disjoint pairs.
    QSet<qint64> grouped;
    int groups = 0;
    for (const data::Row& r : rows) {
        if (groups == 5 || grouped.contains(r.at(0).toLongLong()) || grouped.contains(r.at(1).toLongLong()))
            continue;
        ++groups;
        grouped << r.at(0).toLongLong() << r.at(1).toLongLong();
        db().execute(
            QStringLiteral("UPDATE WorkAllotmentEntry SET CP='CP', CPGroupNo=? WHERE rowid IN (?, ?)"),
            {groups, r.at(0), r.at(1)});
    }
    QCOMPARE(groups, 5);

    const data::Rows allotments = db().select(
        QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode FROM WorkAllotmentEntry"));
    // `std::mt19937` with a fixed seed gives the same sequence on every standard library, so the
    // run is repeatable.
    std::mt19937 random(7);
    const auto draw = [&random](int n) { return int(random() % unsigned(n)); };
    // Starts with nothing chosen; each iteration picks an allotment with `choose`.
    Screen screen(db(), 0, 0, 0, 0);
    int placedClicks = 0;
    for (int i = 0; i < 400; ++i) {
        const data::Row& a = allotments[size_t(draw(int(allotments.size())))];
        screen.choose(a.toInt(0), a.toInt(1), a.toInt(2), a.toInt(3));
        Recorder r;
        // Two answers cover a click that asks twice. Any further question gets No.
        r.answers = {draw(2) == 0, draw(2) == 0};
        // Days 1..5 and periods 1..6, so Friday periods 5 and 6 are also clicked and must be
        // refused.
        const int day = 1 + draw(5), period = 1 + draw(6);
        const int before = int(placed(db()).size());
        // About a quarter of the clicks go to the class grid, which can only remove.
        if (draw(4) == 0)
            screen.classClick(day, period, r);
        else
            screen.teacherClick(day, period, r);
        // Counts the clicks that grew the table. More than 50 of 400 is required, so the run
        // places groups and does not merely refuse.
        placedClicks += int(placed(db()).size()) > before;
    }
    QVERIFY(placedClicks > 50);
    // The checker judges the final rows independently of the placement rules and must report no
    // problems.
    testing::TimeTableChecker checker(db());
    QCOMPARE(checker.problems(), QStringList());
}

QTEST_GUILESS_MAIN(tst_ManualPlacement)
#include "tst_manualplacement.moc"
