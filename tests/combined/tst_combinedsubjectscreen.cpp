// The combined subject entry screen driven through its widgets and the keyboard, with every message
// scripted: the rules that admit a candidate and take a member out (in their order), the class-division
// choice, save, edit and delete with a counter that only moves forward, the locks against placed periods
// and double-booked teachers, a save racing a delete from another connection, and a group typed with the
// keyboard and then seen in the work allotment screen.

#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "combined/CombinedFixture.h"
#include "combined/rules/CombinedGroups.h"
#include "combined/rules/CombinedSubjectLists.h"
#include "combined/screens/frmCombinedSubjectEntry.h"
#include "shell/screens/Messages.h"
#include "support/Logins.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace combined;
using namespace combinedfixture;
using Messages::Answer;
using S = frmCombinedSubjectEntry;

namespace {

const QString kForm = QStringLiteral("frmCombinedSubjectEntry");
// Read against mode(): each position holds its control's letter when enabled and '-' when not, so
// idle has only New enabled.
const QString kIdle = QStringLiteral("--N---");
// A new group: both frames and Save enabled.
const QString kNew = QStringLiteral("FF---S");
// A loaded group in view mode: only Edit and Delete enabled.
const QString kView = QStringLiteral("---ED-");
// Editing enables the same controls as a new group, so the two strings are equal.
const QString kEdit = QStringLiteral("FF---S");

// The opened screen and the ways a user reaches its controls.
class Screen : public testing::ScreenDriver {
public:
    Screen() : ScreenDriver(kForm) {}
    // The dynamic_cast gives null if the opened screen is not the combined subject entry screen.
    S* s() const { return dynamic_cast<S*>(screen()); }
    QComboBox* list(const char* name) const { return child<QComboBox>(name); }
    QTableWidget* candidates() const { return child<QTableWidget>("msgDisplay"); }
    QTableWidget* members() const { return child<QTableWidget>("msgCombinedSubjects"); }
    QWidget* focus() const { return focused(); }

    // Display frame, main frame, then New, Edit, Delete, Save enabled.
    QString mode() const {
        return enabledMarks({{"fraDisplay", 'F'},
                             {"fraMain", 'F'},
                             {"cmdNew", 'N'},
                             {"cmdEdit", 'E'},
                             {"cmdDelete", 'D'},
                             {"cmdSave", 'S'}});
    }

    // The grid's rows as "Teacher Class/Division Subject=periods"; the empty last row is checked apart.
    static QStringList rows(const QTableWidget* grid) {
        QStringList l;
        for (int r = 0; r < grid->rowCount(); ++r) {
            auto cell = [&](int c) { return grid->item(r, c) ? grid->item(r, c)->text() : QString(); };
            // The last row is not listed; it is checked to be empty by its class-name cell, and
            // any text adds a marker that fails the comparison.
            if (r == grid->rowCount() - 1) {
                if (!cell(S::colClassName).isEmpty())
                    l << QStringLiteral("<last row not empty>");
                break;
            }
            l << QStringLiteral("%1 %2/%3 %4=%5")
                     .arg(cell(S::colTeacherName), cell(S::colClassName), cell(S::colDivisionName),
                          cell(S::colSubjectName), cell(S::colPeriods));
        }
        return l;
    }

    // A choice from the list's popup, as a click on the entry makes it.
    void pick(const char* name, const QString& text) const { pickEntry(list(name), text); }
    // Takes "Class/Division", for example "Six/A"; the class is picked first because the division
    // list is filled for the chosen class. The text must contain a slash.
    void load(const QString& classDivision) const {
        const QStringList parts = classDivision.split('/');
        pick("cboClass", parts[0]);
        pick("cboDivision", parts[1]);
    }
    // The row of a grid with this teacher (and "Class/Division" when given).
    static int rowOf(const QTableWidget* grid, const QString& teacher, const QString& classDivision = {}) {
        // Stops before the empty last row and returns -1 when no row matches; an empty
        // classDivision matches any class-division.
        for (int r = 0; r < grid->rowCount() - 1; ++r) {
            const QString cd =
                grid->item(r, S::colClassName)->text() + '/' + grid->item(r, S::colDivisionName)->text();
            if (grid->item(r, S::colTeacherName)->text() == teacher &&
                (classDivision.isEmpty() || cd == classDivision))
                return r;
        }
        return -1;
    }
    void clickRow(QTableWidget* grid, int row) const {
        // A missing row fails here instead of clicking somewhere else.
        QVERIFY(row >= 0);
        clickCell(grid, row, S::colTeacherName);
    }
    // The keyboard: the focus into the grid, the arrows to the row, Space.
    void spaceOnRow(QTableWidget* grid, int row) const {
        QVERIFY(row >= 0);
        // The grid must already hold the focus, as a user reaches it with Tab.
        QCOMPARE(focus(), static_cast<QWidget*>(grid));
        // With no current row, the first Down makes one current; further arrows then step until
        // the current row is the wanted one.
        if (grid->currentRow() < 0)
            key(Qt::Key_Down);
        while (grid->currentRow() < row)
            key(Qt::Key_Down);
        while (grid->currentRow() > row)
            key(Qt::Key_Up);
        key(Qt::Key_Space);
    }
};

// Builds the row a search would hand over, so a group can be loaded without opening the search.
ChosenGroupRow chosen(int number, int teacher, int c, int d, int s) {
    ChosenGroupRow r;
    r.groupNo = number;
    r.teacherCode = teacher;
    r.classCode = c;
    r.divisionCode = d;
    r.subjectCode = s;
    return r;
}

// A combined teacher group 7 on Anna's Six-A Maths with Chitra added for English.
void annaWithChitra(data::Database& db) {
    // Turns Anna's existing Six Maths row into the main row of teacher group 7; only teacher,
    // class and subject are matched, not the division.
    db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET CT='CT', CTGroupNo=7 WHERE TeacherCode=? AND "
                              "ClassCode=? AND SubjectCode=?"),
               {Anna, Six, Maths});
    addGrouped(db, Chitra, Six, DivA, English, 5, 0, 0, 7, QStringLiteral(""), QStringLiteral("Y"));
}

// A combined teacher group 8 on Bala's Seven-A Maths, again with Chitra added.
void balaWithChitra(data::Database& db) {
    db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET CT='CT', CTGroupNo=8 WHERE TeacherCode=? AND "
                              "ClassCode=? AND SubjectCode=?"),
               {Bala, Seven, Maths});
    addGrouped(db, Chitra, Seven, DivA, English, 5, 0, 0, 8, QStringLiteral(""), QStringLiteral("Y"));
}

// Gives the name's place in the list plus one, Anna 1 to Esha 5, used where the fixture's teacher
// codes are needed; an unknown name gives 0.
int teacherCode(const QString& name) {
    const QStringList names{"Anna", "Bala", "Chitra", "Devi", "Esha"};
    return int(names.indexOf(name)) + 1;
}

}   // namespace

class tst_CombinedSubjectScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensIdleWithClassesInOrder();
    void admissionRules_data();
    void admissionRules();
    void takingOutRules_data();
    void takingOutRules();
    void classDivisionChoice();
    void classDivisionChoiceWhileEditing();
    void saveEditDeleteNumbersMoveForwardOnly();
    void saveRefusals_data();
    void saveRefusals();
    void placedGroupCannotBeEdited();
    void eachButtonAsksItsPrivilege();
    void teacherTwiceRefusedAtSave();
    void saveRacingADeleteFromAnotherConnection();
    void groupTypedWithTheKeyboardShowsInWorkAllotment();

private:
    testing::TestDatabase* m_t = nullptr;
    data::Database& db() { return m_t->db(); }
    int saveGroup(std::vector<Allotment> members);
};

// Anna Six-A Maths 5, Bala Seven-A Maths 5, Chitra Eight-A Maths 5, Devi Six-A English 4, Esha Six-A
// Science 5, Bala Seven-B Science 5.
void tst_CombinedSubjectScreen::init() {
    // Six ungrouped allotments; Bala has two, in Seven-A and Seven-B.
    m_t = new testing::TestDatabase;
    addSchool(*m_t);
    m_t->addAllotment(Anna, Six, DivA, Maths, 5);
    m_t->addAllotment(Bala, Seven, DivA, Maths, 5);
    m_t->addAllotment(Chitra, Eight, DivA, Maths, 5);
    m_t->addAllotment(Devi, Six, DivA, English, 4);
    m_t->addAllotment(Esha, Six, DivA, Science, 5);
    m_t->addAllotment(Bala, Seven, DivB, Science, 5);
}

void tst_CombinedSubjectScreen::cleanup() {
    delete m_t;
    m_t = nullptr;
}

// Saves through the rule call rather than the screen, with the first member's class and division;
// a refusal returns 0.
int tst_CombinedSubjectScreen::saveGroup(std::vector<Allotment> members) {
    const SaveResult r =
        saveSubjectGroup(db(), {false, 0, members.front().classCode, members.front().division, members});
    return r.saved ? r.number : 0;
}

void tst_CombinedSubjectScreen::opensIdleWithClassesInOrder() {
    Messages::Script script;
    Screen w;
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(w.s()->caption(), QStringLiteral("Combined Subject Entry"));
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdNew")));
    QStringList classes;
    for (int i = 0; i < w.list("cboClass")->count(); ++i)
        classes << w.list("cboClass")->itemText(i);
    QCOMPARE(classes, QStringList({" ", "Six", "Seven", "Eight"}));
    // Before a class is chosen the division list holds only its blank entry.
    QCOMPARE(w.list("cboDivision")->count(), 1);
    // Both grids start with only their empty last rows.
    QCOMPARE(w.candidates()->rowCount(), 1);
    QCOMPARE(w.members()->rowCount(), 1);
    for (const char* b : {"cmdCancel", "cmdSearch", "cmdExit"})
        QVERIFY(w.button(b)->isEnabled());
    // The combined teacher group number is carried in a hidden column, while periods are shown.
    QVERIFY(w.candidates()->isColumnHidden(S::colCTGroupNo));
    QVERIFY(!w.candidates()->isColumnHidden(S::colPeriods));
    QVERIFY(script.shown.isEmpty());
}

void tst_CombinedSubjectScreen::admissionRules_data() {
    // steps: "Class/Division" loads a class-division; "+Teacher" (or "+Teacher Class/Division") clicks that
    // candidate; "!delete T", "!place T" change T's Six-A, Seven-A or Eight-A Maths allotment meanwhile;
    // "!annaWithChitra", "!balaWithChitra" make the combined teacher groups. Only the last click may show
    // a message.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");

    // The conflict message; "\r" is part of the expected text.
    const QString conflict =
        QStringLiteral("The Teacher Chitra Has A Combined Teacher Entry For The Subject "
                       "Maths\rHence You Cannot Have This Teacher In Combined Subject Entry");
    QTest::newRow("first candidate admitted") << QStringList{"Six/A", "+Anna"} << QString();
    QTest::newRow("second candidate admitted")
        << QStringList{"Six/A", "+Anna", "Seven/A", "+Bala"} << QString();
    // The candidate's allotment is removed after the grid was filled; the click is refused with
    // the master-deleted message.
    QTest::newRow("deleted meanwhile")
        << QStringList{"Six/A", "!delete Anna", "+Anna"} << shown::kMasterDeleted;
    QTest::newRow("placed meanwhile")
        << QStringList{"Six/A", "!place Anna", "+Anna"} << shown::kCandidatePlaced;
    // With both changes made, the deletion is reported, not the placement.
    QTest::newRow("deleted is told before placed")
        << QStringList{"Six/A", "!place Anna", "!delete Anna", "+Anna"} << shown::kMasterDeleted;
    // The combined teacher rule works in both directions: Chitra refused after Anna, and Anna
    // refused after Chitra.
    QTest::newRow("candidate added to a member's combined teacher group")
        << QStringList{"!annaWithChitra", "Six/A", "+Anna", "Eight/A", "+Chitra"} << conflict;
    QTest::newRow("member added to the candidate's combined teacher group")
        << QStringList{"!annaWithChitra", "Eight/A", "+Chitra", "Six/A", "+Anna"} << conflict;
    // Anna's group 7 and Bala's group 8 both add Chitra, so Anna and Bala cannot be combined.
    QTest::newRow("two combined teacher groups sharing a teacher")
        << QStringList{"!annaWithChitra", "!balaWithChitra", "Six/A", "+Anna", "Seven/A", "+Bala"}
        << conflict;
    QTest::newRow("member with a combined teacher group, other teacher admitted")
        << QStringList{"!annaWithChitra", "Six/A", "+Anna", "Seven/A", "+Bala"} << QString();
    // With Chitra's grid cell set to 4 periods against Anna's 5, the teacher conflict is still the
    // message, so that rule is checked first.
    QTest::newRow("combined teacher rule before periods")
        << QStringList{"!annaWithChitra", "Six/A", "+Anna", "Eight/A", "!fourPeriods Chitra", "+Chitra"}
        << conflict;
    // Devi's 4 periods differ from Anna's 5 and both are in Six-A: the periods message comes, not
    // the class-division one.
    QTest::newRow("periods before class-division")
        << QStringList{"Six/A", "+Anna", "+Devi"} << shown::kSamePeriods;
    // Bala in both Seven-A and Seven-B: the second click is refused.
    QTest::newRow("same teacher") << QStringList{"Seven/A", "+Bala", "Seven/B", "+Bala"}
                                  << shown::kSameTeacher;
    // Esha has Anna's 5 periods and Six-A, so only the class-division rule refuses her.
    QTest::newRow("same class-division")
        << QStringList{"Six/A", "+Anna", "+Esha"} << shown::kSameClassDivision;
}

void tst_CombinedSubjectScreen::admissionRules() {
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    QCOMPARE(w.mode(), kNew);
    QString lastCandidate;
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        // The text after the first space: a teacher name, or for "+" steps an optional
        // class-division.
        const QString arg = step.section(' ', 1);
        if (step.startsWith('!')) {
            // Only "!delete" and "!place" use this code; for the group steps the name is ignored.
            const int teacher = teacherCode(arg);
            const QString action = step.section(' ', 0, 0);
            if (action == "!annaWithChitra")
                annaWithChitra(db());
            else if (action == "!balaWithChitra")
                balaWithChitra(db());
            else if (action == "!delete")
                db().execute(
                    QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE TeacherCode=? AND SubjectCode=?"),
                    {teacher, Maths});
            else if (action == "!place")
                place(db(), teacher, teacher == Anna ? Six : teacher == Bala ? Seven : Eight, DivA, Maths);
            else if (action == "!fourPeriods")   // the grid still shows 5; the rule reads the grid
                w.candidates()->item(Screen::rowOf(w.candidates(), arg), S::colPeriods)->setText("4");
        } else if (step.startsWith('+')) {
            const QString teacher = step.mid(1).section(' ', 0, 0);
            const int row = Screen::rowOf(w.candidates(), teacher, step.section(' ', 1));
            // value() gives an empty string when the row was not found.
            lastCandidate = Screen::rows(w.candidates()).value(row);
            const QStringList before = Screen::rows(w.members());
            const bool last = i == steps.size() - 1;
            // An OK is queued only for the final click that should show a message.
            if (last && !message.isEmpty())
                script.ok();
            w.clickRow(w.candidates(), row);
            // Admitted: appended at the end of the members and gone from the candidates. Refused:
            // both grids unchanged.
            if (!last || message.isEmpty()) {
                QCOMPARE(Screen::rows(w.members()), before + QStringList{lastCandidate});
                QVERIFY(!Screen::rows(w.candidates()).contains(lastCandidate));
            } else {
                QCOMPARE(Screen::rows(w.members()), before);
                QVERIFY(Screen::rows(w.candidates()).contains(lastCandidate));
            }
        } else {
            w.load(step);
        }
    }
    QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.mode(), kNew);
}

void tst_CombinedSubjectScreen::takingOutRules_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("placed");   // the member placed after the group was opened
    QTest::addColumn<QString>("takenOut");
    QTest::addColumn<QString>("message");

    // In a new group any member is taken out without a question, even one placed meanwhile.
    QTest::newRow("new: taken out, nothing asked") << false << ""
                                                   << "Bala" << QString();
    QTest::newRow("new: placed member taken out, nothing tested") << false << "Bala"
                                                                  << "Bala" << QString();
    QTest::newRow("edit: member taken out") << true << ""
                                            << "Bala" << QString();
    QTest::newRow("edit: another member placed") << true << "Anna"
                                                 << "Bala" << QString();
    // Editing a saved group, taking out a placed member is refused and the screen returns to idle
    // with both grids empty.
    QTest::newRow("edit: placed member refused, screen reset") << true << "Bala"
                                                               << "Bala" << shown::kGroupPlaced;
}

void tst_CombinedSubjectScreen::takingOutRules() {
    QFETCH(bool, editing);
    QFETCH(QString, placed);
    QFETCH(QString, takenOut);
    QFETCH(QString, message);
    // Only the editing rows start from a saved group of Anna and Bala.
    const int n = editing ? saveGroup({{Anna, Six, DivA, Maths}, {Bala, Seven, DivA, Maths}}) : 0;
    Messages::Script script;
    Screen w;
    if (editing) {
        // Loaded from Anna's row: view mode first, then Edit.
        w.s()->loadChosenGroup(chosen(n, Anna, Six, DivA, Maths));
        QCOMPARE(w.mode(), kView);
        w.click("cmdEdit");
        QCOMPARE(w.mode(), kEdit);
    } else {
        w.click("cmdNew");
        w.load("Six/A");
        w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Anna"));
        w.load("Seven/A");
        w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Bala"));
    }
    QCOMPARE(Screen::rows(w.members()), QStringList({"Anna Six/A Maths=5", "Bala Seven/A Maths=5"}));
    if (!placed.isEmpty())
        place(db(), teacherCode(placed), placed == "Anna" ? Six : Seven, DivA, Maths);
    const QStringList candidatesBefore = Screen::rows(w.candidates());
    if (!message.isEmpty())
        script.ok();
    w.clickRow(w.members(), Screen::rowOf(w.members(), takenOut));
    QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        QCOMPARE(Screen::rows(w.members()), QStringList{"Anna Six/A Maths=5"});
        // Back at the end of the candidates.
        QCOMPARE(Screen::rows(w.candidates()), candidatesBefore + QStringList{"Bala Seven/A Maths=5"});
        QCOMPARE(w.mode(), editing ? kEdit : kNew);
    } else {
        QCOMPARE(w.mode(), kIdle);
        QVERIFY(Screen::rows(w.members()).isEmpty());
        QVERIFY(Screen::rows(w.candidates()).isEmpty());
    }
    // The screen writes nothing by itself.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo>0").toInt(),
             editing ? 2 : 0);
}

void tst_CombinedSubjectScreen::classDivisionChoice() {
    // A combined teacher group on Anna's row: its system row (Chitra, Six-A English) is no candidate.
    annaWithChitra(db());
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.pick("cboClass", "Six");
    // Six has two divisions besides the blank entry, and the blank stays selected.
    QCOMPARE(w.list("cboDivision")->count(), 3);
    QCOMPARE(w.list("cboDivision")->currentText(), QStringLiteral(" "));
    // The blank division loads nothing.
    emit w.list("cboDivision")->activated(0);
    QVERIFY(Screen::rows(w.candidates()).isEmpty());
    w.pick("cboDivision", "A");
    // Fewest periods first; alike, in the order they were allotted.
    QCOMPARE(Screen::rows(w.candidates()),
             QStringList({"Devi Six/A English=4", "Anna Six/A Maths=5", "Esha Six/A Science=5"}));
    const int anna = Screen::rowOf(w.candidates(), "Anna");
    // Anna's candidate row carries her combined teacher group number and her teacher code in
    // hidden columns.
    QCOMPARE(w.candidates()->item(anna, S::colCTGroupNo)->text(), QStringLiteral("7"));
    QCOMPARE(w.candidates()->item(anna, S::colTeacherCode)->text(), QString::number(Anna));

    // Chosen again, also after its candidates moved into the group.
    script.ok();
    w.load("Six/A");
    QCOMPARE(script.texts(), QStringList{shown::kClassDivisionLoaded});
    w.clickRow(w.candidates(), anna);
    script.clear();
    script.ok();
    w.load("Six/A");
    QCOMPARE(script.texts(), QStringList{shown::kClassDivisionLoaded});
    // A class-division without ungrouped allotments loads nothing and can be chosen again without a word.
    script.clear();
    // Eight-B has no allotments: nothing loads, no message either time.
    w.load("Eight/B");
    w.load("Eight/B");
    QVERIFY(script.shown.isEmpty());
    // Another class keeps the candidates listed.
    w.load("Seven/B");
    // Loading Seven-B appends Bala's Science and keeps the Six-A candidates that are still listed.
    QCOMPARE(Screen::rows(w.candidates()),
             QStringList({"Devi Six/A English=4", "Esha Six/A Science=5", "Bala Seven/B Science=5"}));
    // Cancel empties both grids and both lists.
    w.click("cmdCancel");
    QCOMPARE(w.mode(), kIdle);
    QVERIFY(Screen::rows(w.candidates()).isEmpty());
    QVERIFY(Screen::rows(w.members()).isEmpty());
    QCOMPARE(w.list("cboClass")->currentText(), QStringLiteral(" "));
    QCOMPARE(w.list("cboDivision")->count(), 1);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdNew")));
}

void tst_CombinedSubjectScreen::classDivisionChoiceWhileEditing() {
    const int n = saveGroup({{Anna, Six, DivA, Maths}, {Bala, Seven, DivA, Maths}});
    Messages::Script script;
    Screen w;
    // Loaded from Bala's row; after Edit the focus is on Save.
    w.s()->loadChosenGroup(chosen(n, Bala, Seven, DivA, Maths));
    w.click("cmdEdit");
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdSave")));
    // Six-A has a member: its allotments not listed yet come, without a message.
    w.load("Six/A");
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(Screen::rows(w.candidates()), QStringList({"Devi Six/A English=4", "Esha Six/A Science=5"}));
    // Nothing left to list: now it counts as loaded.
    script.ok();
    w.load("Six/A");
    QCOMPARE(script.texts(), QStringList{shown::kClassDivisionLoaded});
    // A member taken out stays listed with its codes and is not listed twice.
    w.clickRow(w.members(), Screen::rowOf(w.members(), "Anna"));
    script.clear();
    script.ok();
    w.load("Six/A");
    QCOMPARE(script.texts(), QStringList{shown::kClassDivisionLoaded});
    QCOMPARE(Screen::rows(w.candidates()),
             QStringList({"Devi Six/A English=4", "Esha Six/A Science=5", "Anna Six/A Maths=5"}));
}

void tst_CombinedSubjectScreen::saveEditDeleteNumbersMoveForwardOnly() {
    Messages::Script script;
    Screen w;
    // The number the next save will take.
    const int first = counter(db(), "CP");
    // New: three class-divisions.
    w.click("cmdNew");
    for (const char* cd : {"Six/A", "Seven/A", "Eight/A"}) {
        w.load(cd);
        w.clickRow(w.candidates(),
                   Screen::rowOf(w.candidates(), QString(cd).startsWith("Six")     ? "Anna"
                                                 : QString(cd).startsWith("Seven") ? "Bala"
                                                                                   : "Chitra"));
    }
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    QCOMPARE(w.mode(), kIdle);
    QVERIFY(Screen::rows(w.members()).isEmpty());
    // Saving draws one number and moves the counter on by one.
    QCOMPARE(counter(db(), "CP"), first + 1);
    // %1 is replaced by the number drawn, so the expectation holds whatever the counter started
    // at; only the three chosen Maths rows get the group.
    QCOMPARE(subjectMarks(db()), QStringList({"1:1/1/1=%1 CP", "2:2/1/1=%1 CP", "2:2/2/3=0 null",
                                              "3:3/1/1=%1 CP", "4:1/1/2=0 null", "5:1/1/3=0 null"})
                                     .replaceInStrings("%1", QString::number(first)));

    // Opened from its middle member: the whole group, in view mode.
    w.s()->loadChosenGroup(chosen(first, Bala, Seven, DivA, Maths));
    QCOMPARE(w.mode(), kView);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdEdit")));
    QCOMPARE(Screen::rows(w.members()),
             QStringList({"Anna Six/A Maths=5", "Bala Seven/A Maths=5", "Chitra Eight/A Maths=5"}));
    // Deleting dissolves it also while a member's period is placed; the period stays.
    place(db(), Anna, Six, DivA, Maths);
    script.clear();
    script.answer(Answer::Yes);
    script.ok();
    w.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList({shown::kDeleteQuestion, shown::kDeleted}));
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo>0 OR CP<>''").toInt(), 0);
    // The placed period stays in the timetable.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM VaviDizer").toInt(), 1);
    // Removing it lets Anna be admitted again below, since a placed candidate is refused.
    db().execute("DELETE FROM VaviDizer");

    // A new group never takes the deleted group's number.
    w.click("cmdNew");
    w.load("Seven/A");
    w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Bala"));
    w.load("Eight/A");
    w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Chitra"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaved});
    const int second = first + 1;
    QCOMPARE(counter(db(), "CP"), second + 1);

    // Edit: one member out, another in; the number stays, the counter too.
    w.s()->loadChosenGroup(chosen(second, Chitra, Eight, DivA, Maths));
    w.click("cmdEdit");
    QCOMPARE(w.mode(), kEdit);
    w.clickRow(w.members(), Screen::rowOf(w.members(), "Bala"));
    w.load("Six/A");
    w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Anna"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kUpdated});
    QCOMPARE(counter(db(), "CP"), second + 1);
    QCOMPARE(subjectMarks(db()), QStringList({"1:1/1/1=%1 CP", "2:2/1/1=0 ", "2:2/2/3=0 null",
                                              "3:3/1/1=%1 CP", "4:1/1/2=0 null", "5:1/1/3=0 null"})
                                     .replaceInStrings("%1", QString::number(second)));
    // After Cancel, Edit and Delete stay off although the number remains.
    w.click("cmdCancel");
    QCOMPARE(w.mode(), kIdle);
    // After Cancel the old group number is still held, although Edit and Delete are off.
    QCOMPARE(w.s()->intOldCombinedSubjectID, second);
}

void tst_CombinedSubjectScreen::saveRefusals_data() {
    QTest::addColumn<QStringList>("members");   // teachers admitted, each from their Maths class-division
    QTest::addColumn<bool>("placeBala");        // Bala's period placed just before Save
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("modeAfter");
    QTest::addColumn<QString>("focusAfter");

    // Nothing chosen: the screen asks for a class, stays in new mode and puts the focus on the
    // class list.
    QTest::newRow("nothing chosen") << QStringList{} << false << "Select Class" << kNew << "cboClass";
    // One member is not enough for a combined group; the focus is not checked.
    QTest::newRow("one member") << QStringList{"Anna"} << false
                                << "Select Class-Division-Subject-Teacher To Be Combined" << kNew << "";
    // A member placed just before Save: refused, and the screen returns to idle.
    QTest::newRow("member placed meanwhile")
        << QStringList{"Anna", "Bala"} << true
        << "Time Table Entry Already Exists For The Selected Combination" << kIdle << "cmdNew";
}

void tst_CombinedSubjectScreen::saveRefusals() {
    QFETCH(QStringList, members);
    QFETCH(bool, placeBala);
    QFETCH(QString, message);
    QFETCH(QString, modeAfter);
    QFETCH(QString, focusAfter);
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    for (const QString& t : members) {
        // Anna is admitted from Six-A, every other teacher here from Seven-A.
        w.load(t == "Anna" ? "Six/A" : "Seven/A");
        w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), t));
    }
    if (placeBala)
        place(db(), Bala, Seven, DivA, Maths);
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{message});
    QCOMPARE(w.mode(), modeAfter);
    if (!focusAfter.isEmpty())
        QCOMPARE(w.focus()->objectName(), focusAfter);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo>0").toInt(), 0);
    // No refusal draws a number: the counter is still at 1.
    QCOMPARE(counter(db(), "CP"), 1);
}

void tst_CombinedSubjectScreen::placedGroupCannotBeEdited() {
    const int n =
        saveGroup({{Anna, Six, DivA, Maths}, {Bala, Seven, DivA, Maths}, {Chitra, Eight, DivA, Maths}});
    // Only Chitra's period is placed, and the group is opened from Anna's row: the whole group counts.
    place(db(), Chitra, Eight, DivA, Maths);
    Messages::Script script;
    Screen w;
    w.s()->loadChosenGroup(chosen(n, Anna, Six, DivA, Maths));
    script.ok();
    w.click("cmdEdit");
    QCOMPARE(script.texts(), QStringList{shown::kCannotEdit});
    QCOMPARE(w.mode(), kView);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdEdit")));
    // The group stays in view mode and the focus stays on Edit.
    QVERIFY(!w.s()->isEditMode());
}

void tst_CombinedSubjectScreen::eachButtonAsksItsPrivilege() {
    const int n = saveGroup({{Anna, Six, DivA, Maths}, {Bala, Seven, DivA, Maths}});
    // A clerk who may only edit.
    testing::addLogin(*m_t, 7, QStringLiteral("Clerk"), QStringLiteral("clerk"), QStringLiteral("pw"));
    // The clerk holds only the 'E' privilege for this form.
    db().execute("INSERT INTO UserPrivilegeDetails (FormName, ButtonName, UserCode) VALUES (?, 'E', 7)",
                 {kForm});
    // The screen checks privileges for this user code.
    modVaviDizer::gintUserCode = 7;
    Messages::Script script;
    Screen w;
    script.ok();
    w.click("cmdNew");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Create New Entry"});
    QCOMPARE(w.mode(), kIdle);
    w.s()->loadChosenGroup(chosen(n, Anna, Six, DivA, Maths));
    script.clear();
    script.ok();
    // Delete is refused; the group keeps its two rows and the counter is unchanged.
    w.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Delete"});
    QCOMPARE(w.mode(), kView);
    QCOMPARE(counter(db(), "CP"), n + 1);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo=?", {n}).toInt(), 2);
    // Edit is allowed and shows no message, so the script still holds only the Delete refusal.
    w.click("cmdEdit");
    QCOMPARE(w.mode(), kEdit);
    QCOMPARE(script.shown.size(), 1);
}

void tst_CombinedSubjectScreen::teacherTwiceRefusedAtSave() {
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.load("Six/A");
    w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Anna"));
    w.load("Eight/A");
    w.clickRow(w.candidates(), Screen::rowOf(w.candidates(), "Chitra"));
    QVERIFY(script.shown.isEmpty());
    // Meanwhile Chitra is added to Anna's row by a combined teacher entry: she would teach twice at once.
    annaWithChitra(db());
    // The refused save must leave every row as it was.
    const QStringList before = subjectMarks(db());
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.shown.size(), 1);
    QVERIFY2(script.last().startsWith("The Teacher Chitra Would Teach Twice At Once"),
             qPrintable(script.last()));
    QCOMPARE(subjectMarks(db()), before);
    QCOMPARE(counter(db(), "CP"), 1);
    QCOMPARE(w.mode(), kNew);
}

void tst_CombinedSubjectScreen::saveRacingADeleteFromAnotherConnection() {
    const int n =
        saveGroup({{Anna, Six, DivA, Maths}, {Bala, Seven, DivA, Maths}, {Chitra, Eight, DivA, Maths}});
    Messages::Script script;
    Screen w;
    w.s()->loadChosenGroup(chosen(n, Anna, Six, DivA, Maths));
    w.click("cmdEdit");
    // Editing with Chitra taken out, so Save has changes to write.
    w.clickRow(w.members(), Screen::rowOf(w.members(), "Chitra"));
    {
        // Another workstation deletes the group while it is being edited here.
        data::Database other;
        other.open(m_t->path(), testing::kTestKey);
        QVERIFY(deleteSubjectGroup(other, n).deleted());
    }
    script.ok();
    w.click("cmdSave");
    // The save notices the group is gone, reports it and returns to idle.
    QCOMPARE(script.texts(), QStringList{shown::kMasterDeleted});
    QCOMPARE(w.mode(), kIdle);
    // The deleted number is not written again, nor a new one drawn.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CPGroupNo>0").toInt(), 0);
    // The deleted number is not written again and no new one is drawn.
    QCOMPARE(counter(db(), "CP"), n + 1);
}

void tst_CombinedSubjectScreen::groupTypedWithTheKeyboardShowsInWorkAllotment() {
    Messages::Script script;
    {
        Screen w;
        QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdNew")));
        // Space on the focused New button starts a new group and moves the focus to the class
        // list.
        w.key(Qt::Key_Space);
        QCOMPARE(w.mode(), kNew);
        QCOMPARE(w.focus(), static_cast<QWidget*>(w.list("cboClass")));
        // Each class the next one down the list; its division A the first below the blank entry.
        for (const QString& teacher :
             {QStringLiteral("Anna"), QStringLiteral("Bala"), QStringLiteral("Chitra")}) {
            QCOMPARE(w.focus(), static_cast<QWidget*>(w.list("cboClass")));
            // The class list keeps its last choice, so each pass steps one class further: Six,
            // Seven, then Eight.
            w.key(Qt::Key_Down);
            w.key(Qt::Key_Return);
            QCOMPARE(w.focus(), static_cast<QWidget*>(w.list("cboDivision")));
            // One step down from the blank entry is division A.
            w.key(Qt::Key_Down);
            QCOMPARE(w.list("cboDivision")->currentText(), QStringLiteral("A"));
            w.key(Qt::Key_Return);
            w.spaceOnRow(w.candidates(), Screen::rowOf(w.candidates(), teacher));
            // The admitted row is appended just above the empty last row.
            QCOMPARE(Screen::rowOf(w.members(), teacher), w.members()->rowCount() - 2);
            // Back to the class list.
            w.key(Qt::Key_Backtab);
            w.key(Qt::Key_Backtab);
        }
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(Screen::rows(w.members()),
                 QStringList({"Anna Six/A Maths=5", "Bala Seven/A Maths=5", "Chitra Eight/A Maths=5"}));
        script.ok();
        // Alt+S presses Save; QTRY_COMPARE keeps processing events until the saved message
        // appears.
        w.key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(script.texts(), QStringList{shown::kSaved});
        QCOMPARE(w.mode(), kIdle);
    }
    // The work allotment screen marks each of the three rows with the group's number.
    script.clear();
    auto* allot = qobject_cast<allotment::frmWorkAllotmentEntry*>(
        modVaviDizer::ShowForm(QStringLiteral("frmWorkAllotmentEntry")));
    QVERIFY(allot);
    allot->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(allot));
    auto* grid = allot->findChild<QTableWidget*>(QStringLiteral("msgDetails"));
    auto* teacherList = allot->findChild<QComboBox*>(QStringLiteral("cboTeacher"));
    using A = allotment::frmWorkAllotmentEntry;
    for (const QString& teacher :
         {QStringLiteral("Anna"), QStringLiteral("Bala"), QStringLiteral("Chitra")}) {
        // For each teacher: New, the name typed at once into the teacher list, then Return to load
        // that teacher's rows.
        QTest::mouseClick(allot->findChild<QPushButton*>(QStringLiteral("cmdNew")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(teacherList));
        testing::TypeAtOnce(teacherList, teacher);
        QTest::keyClick(teacherList, Qt::Key_Return);
        QCOMPARE(grid->item(0, A::colSubjectName)->text(), QStringLiteral("Maths"));
        // The group saved on the fresh database took number 1.
        QCOMPARE(grid->item(0, A::colCPGroupNo)->text(), QStringLiteral("1"));
        // The combined teacher group column stays empty.
        QVERIFY(grid->item(0, A::colCTGroupNo)->text().isEmpty());
        QTest::mouseClick(allot->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    }
    // Bala's other row stays unmarked.
    QTest::mouseClick(allot->findChild<QPushButton*>(QStringLiteral("cmdNew")), Qt::LeftButton);
    testing::TypeAtOnce(teacherList, QStringLiteral("Bala"));
    QTest::keyClick(teacherList, Qt::Key_Return);
    // Bala's second row is his Seven-B Science, which was never grouped.
    QCOMPARE(grid->item(1, A::colClassName)->text() + '/' + grid->item(1, A::colDivisionName)->text(),
             QStringLiteral("Seven/B"));
    QVERIFY(grid->item(1, A::colCPGroupNo)->text().isEmpty());
    QVERIFY(script.shown.isEmpty());
    allot->unloadScreen();
    delete allot;
}

VD_TEST_MAIN(tst_CombinedSubjectScreen)
#include "tst_combinedsubjectscreen.moc"
