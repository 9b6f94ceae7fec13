// The teacher master's rules (dates, unique names, weekly periods against the week and the allotted load,
// the rename into the phase I settings, the ordered delete refusals) and the screen driven through its
// widgets.

#include "data/Dates.h"
#include "data/RuntimeTables.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "structure/rules/TeacherRules.h"
#include "structure/screens/OptionalDateEdit.h"
#include "structure/screens/frmTeacherMaster.h"
#include "support/ScreenDriver.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QtTest>

using namespace structure;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

// Registers TeacherEntry with Qt's meta-type system so that it can be a QTest data column and be
// read back with QFETCH in typedChecks.
Q_DECLARE_METATYPE(structure::TeacherEntry)

#include <QApplication>

namespace {

// A fixed "today" handed to every direct saveTeacher call, so the rule that the birth date must
// come before today is tested against a known day and not the clock; the screen tests read the
// clock instead.
const QDate kToday(2026, 12, 12);
// Passed to saveTeacher as the week's limit on working periods; it is the number that the limit
// refusal quotes in brackets.
constexpr int kWeek = 30;   // 5 days of 6 periods

// Mrs (salutation 1) and a state with a city; the school works 5 days of 6 periods.
void addBasics(testing::TestDatabase& t) {
    t.addSalutation(1, "Mrs");
    t.addSalutation(2, "Mr");
    // The city is tied to this state, so choosing the state on the screen lists this one city, as
    // screenSavesANewTeacher checks with a count of 1.
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    // Blood group 1 and city 1 are the codes that emptyDatesAreStoredAsNull and the screen save
    // test expect to see stored.
    t.addBloodGroup(1, "O+");
    t.setSchool(5, 6, 6);
}

// Builds an entry that passes every typed check: salutation chosen as code 1, the given names and
// 20 periods by default. Every other field keeps TeacherEntry's defaults, so each data row changes
// one thing and fails, if at all, on that change.
TeacherEntry entry(const QString& name, const QString& shortName, int periods = 20) {
    TeacherEntry e;
    // The chosen flag is kept apart from the code, so the "no salutation" row clears only the flag
    // and still gets its refusal while code 1 stays set.
    e.salutationChosen = true;
    e.salutationCode = 1;
    e.name = name;
    e.shortName = shortName;
    e.periods = periods;
    return e;
}

// A new teacher: not editing, code 0 and no old name. The week and the day are fixed, so the
// outcome depends on neither the school row nor the clock.
TeacherSaveResult saveNew(const TeacherEntry& e) {
    return saveTeacher(gcnnVaviDizer, false, 0, QString(), e, kWeek, kToday);
}

TeacherSaveResult saveEdit(int code, const QString& oldName, const TeacherEntry& e) {
    return saveTeacher(gcnnVaviDizer, true, code, oldName, e, kWeek, kToday);
}

// Counts only real teachers: code 0 is the seed row standing for "no teacher", so it is left out
// of every count.
int teacherCount() {
    return gcnnVaviDizer.scalar("SELECT count(*) FROM TeacherMaster WHERE TeacherCode > 0").toInt();
}

// No row gives a null value, and so an empty string; the tests use that to see that a row is gone
// or was never written.
QString nameOf(int code) {
    return gcnnVaviDizer.scalar("SELECT TeacherName FROM TeacherMaster WHERE TeacherCode = ?", {code})
        .toString();
}

// The first column of each returned row as text, in the order the query gives, so tests can
// compare whole result sets as one list.
QStringList column(const QString& sql) {
    QStringList l;
    for (const data::Row& r : gcnnVaviDizer.select(sql))
        l << r.toText(0);
    return l;
}

void addTeacherSettings(int code, const QString& name) {
    if (!gcnnVaviDizer.tableExists("AGP1TeacherDetails"))
        data::createTeacherSettingsTable(gcnnVaviDizer, {"P1", "P2"});
    gcnnVaviDizer.execute("INSERT INTO AGP1TeacherDetails VALUES (?, 'No', '', ?, '20', '1', '0')",
                          {name, QString::number(code)});
}

}   // namespace

// Each test slot opens its own TestDatabase, and every _data slot feeds rows to the slot of the
// same name; the screen slots drive frmTeacherMaster through its widgets and keys.
class tst_Teachers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs private slots in the order they are declared here.
    void seedRowIsNeverEdited();
    void typedChecks_data();
    void typedChecks();
    void emptyDatesAreStoredAsNull();
    void namesAreUniqueIgnoringCase_data();
    void namesAreUniqueIgnoringCase();
    void periodsAgainstAllottedLoad_data();
    void periodsAgainstAllottedLoad();
    void classTeacherColumns();
    void renameReachesBothSettingTables();
    void renameWithoutTeacherSettingsTable();
    void renameRollsBackWithAFailedSave();
    void deleteRefusals_data();
    void deleteRefusals();
    void screenDeleteSeesTheDatabaseAfterTheQuestion_data();
    void screenDeleteSeesTheDatabaseAfterTheQuestion();

    void screenSavesANewTeacher();
    void screenStoresTheBirthDateAsTyped_data();
    void screenStoresTheBirthDateAsTyped();
    void screenKeepsTheRowOnADayTheMonthDoesNotHave();
    void screenDateThatIsNoDateLeftByAButton_data();
    void screenDateThatIsNoDateLeftByAButton();
    void screenDateThatIsNoDateKeepsTheOtherCalendarShut_data();
    void screenDateThatIsNoDateKeepsTheOtherCalendarShut();
    void screenDateTypedOutlivesTheCalendar_data();
    void screenDateTypedOutlivesTheCalendar();
    void screenRefusesPeriodsAboveTheWeekWhileTyping();
    void screenRefusesPeriodsBelowTheLoadOnLeavingTheBox();
    void screenRefusesPeriodsBelowTheLoadAtSave();
    void screenLoadsAndEditsATeacher();
    void screenDeleteRefusalKeepsTheTeacher();
    void screenBirthDateTodayIsRefused();
    void screenChecksPrivileges();
    void screenEnterInDatePickers();
    void screenDateTypedOnTheTickIsTheDateGiven_data();
    void screenDateTypedOnTheTickIsTheDateGiven();
    void addButtonsByKeyboardChooseTheNewEntry_data();
    void addButtonsByKeyboardChooseTheNewEntry();
    void screenShowsASalutationAddedLater();
};

// The checks that need no database, in the screen's order; the dates against the birth date.
void tst_Teachers::typedChecks_data() {
    // Each row gives an entry, the refusal text expected (empty when the save must succeed) and
    // the field the refusal puts the keyboard on.
    QTest::addColumn<TeacherEntry>("e");
    QTest::addColumn<QString>("refusal");   // empty: saved
    // TeacherField is compared as an int, so the enum needs no meta-type registration of its own.
    QTest::addColumn<int>("focus");
    const QDate birth(1980, 5, 10);
    // Starts from a valid entry and applies one change. The lambdas below capture the local birth
    // date by reference, which holds because `with` runs them at once.
    auto with = [](std::function<void(TeacherEntry&)> f) {
        TeacherEntry e = entry("Anu Joseph", "AJ");
        f(e);
        return e;
    };
    // The focus value for a saved entry and for refusals that name no box.
    const int none = int(TeacherField::None);
    QTest::newRow("no salutation") << with([](TeacherEntry& e) { e.salutationChosen = false; })
                                   << "Select Salutation" << int(TeacherField::Salutation);
    QTest::newRow("blank name") << with([](TeacherEntry& e) { e.name = "   "; }) << "Enter Teacher Name"
                                << int(TeacherField::Name);
    QTest::newRow("blank short name") << with([](TeacherEntry& e) { e.shortName = " "; })
                                      << "Enter Teacher Short Name" << int(TeacherField::ShortName);
    QTest::newRow("no periods") << with([](TeacherEntry& e) { e.periods = 0; })
                                << "Enter No. Of Working Periods" << int(TeacherField::Periods);
    // Periods equal to the week are accepted and one more is refused, so the limit is inclusive:
    // 30 passes, 31 fails.
    QTest::newRow("periods equal to the week")
        << with([](TeacherEntry& e) { e.periods = kWeek; }) << "" << none;
    QTest::newRow("periods one above the week")
        << with([](TeacherEntry& e) { e.periods = kWeek + 1; })
        << "'No. Of Working Periods' Should Not Exceed 'Periods Per Week'(30)" << int(TeacherField::Periods);
    // A joining date equal to the birth date is refused and the next day passes, so joining must
    // fall strictly after birth.
    QTest::newRow("joining on the birth date") << with([&](TeacherEntry& e) {
        e.birth = birth;
        e.joining = birth;
    }) << "'Joining Date' Should Be Greater Than 'Date Of Birth'"
                                               << int(TeacherField::Joining);
    QTest::newRow("joining the next day") << with([&](TeacherEntry& e) {
        e.birth = birth;
        e.joining = birth.addDays(1);
    }) << "" << none;
    // The wedding date follows the same strict rule against the birth date as the joining date.
    QTest::newRow("wedding on the birth date") << with([&](TeacherEntry& e) {
        e.married = true;
        e.birth = birth;
        e.wedding = birth;
    }) << "'Wedding Date' Should Be Greater Than 'Date Of Birth'"
                                               << int(TeacherField::Wedding);
    QTest::newRow("wedding the next day") << with([&](TeacherEntry& e) {
        e.married = true;
        e.birth = birth;
        e.wedding = birth.addDays(1);
    }) << "" << none;
    // The entry stays single (married is false), yet a wedding date before the birth date is still
    // refused, so the check looks at the date and not at the marital status.
    QTest::newRow("single with a wedding date left before the birth") << with([&](TeacherEntry& e) {
        e.birth = birth;
        e.wedding = birth.addDays(-1);
    }) << "'Wedding Date' Should Be Greater Than 'Date Of Birth'" << int(TeacherField::Wedding);
    // Both dates equal the birth date, and the refusal names joining, so the joining check comes
    // before the wedding check.
    QTest::newRow("joining checked before wedding") << with([&](TeacherEntry& e) {
        e.birth = birth;
        e.wedding = birth;
        e.joining = birth;
    }) << "'Joining Date' Should Be Greater Than 'Date Of Birth'"
                                                    << int(TeacherField::Joining);
    // A birth date equal to today is refused and the day before passes: birth must be strictly
    // earlier than the day passed in.
    QTest::newRow("birth today") << with([](TeacherEntry& e) { e.birth = kToday; })
                                 << "'Date Of Birth' Should Be Lesser Than 'Current Date'"
                                 << int(TeacherField::Birth);
    QTest::newRow("birth yesterday") << with([](TeacherEntry& e) { e.birth = kToday.addDays(-1); }) << ""
                                     << none;
    // What the boxes cannot take, from a caller other than the screen.
    QTest::newRow("name of 101 characters")
        << with([](TeacherEntry& e) { e.name = QString(101, 'n'); })
        << "'Teacher Name' Should Not Exceed 100 Characters" << int(TeacherField::Name);
    // The short name's limit is 3 characters; the row feeds 4 to show the refusal.
    QTest::newRow("short name of 4 characters")
        << with([](TeacherEntry& e) { e.shortName = "ABCD"; })
        << "'Short Name' Should Not Exceed 3 Characters" << int(TeacherField::ShortName);
    // A too-long telephone is refused with focus None: this refusal moves the keyboard to no
    // field.
    QTest::newRow("telephone of 21 characters")
        << with([](TeacherEntry& e) { e.telephone = QString(21, '9'); })
        << "'Telephone' Should Not Exceed 20 Characters" << none;
    // Fifty characters of qualification are accepted, so any limit on that field is at least 50.
    QTest::newRow("qualification of 50 characters")
        << with([](TeacherEntry& e) { e.qualification = QString(50, 'q'); }) << "" << none;
    // Seniority is capped at 999; 1000 is refused, again with no field to focus.
    QTest::newRow("seniority 1000") << with([](TeacherEntry& e) { e.seniority = 1000; })
                                    << "'Seniority No.' Should Not Be Greater Than 999" << none;
}

void tst_Teachers::typedChecks() {
    QFETCH(TeacherEntry, e);
    QFETCH(QString, refusal);
    QFETCH(int, focus);
    testing::TestDatabase t;
    addBasics(t);
    const TeacherSaveResult r = saveNew(e);
    QCOMPARE(r.saved, refusal.isEmpty());
    // A saved result carries its message and a refused one its refusal text; the test reads
    // whichever the outcome says is filled.
    QCOMPARE(r.saved ? r.message : r.refusal.text, refusal.isEmpty() ? QString("Record Saved") : refusal);
    QCOMPARE(int(r.refusal.focus), focus);
    // A refusal writes nothing; an accepted entry becomes the only real teacher.
    QCOMPARE(teacherCount(), refusal.isEmpty() ? 1 : 0);
    // The two flags are set only with the refusals whose text names them: birthToToday with the
    // "Current Date" refusal and emptyPeriods with the week limit, but not with the zero-periods
    // refusal.
    QCOMPARE(r.birthToToday, refusal.contains("Current Date"));
    QCOMPARE(r.emptyPeriods, refusal.contains("Periods Per Week"));
    if (r.saved)
        QCOMPARE(r.code, 1);
}

// The code-0 row stands for "no teacher" in every teacher column; an edit of it is refused as of a row
// that is gone, whoever calls, and nothing is written.
void tst_Teachers::seedRowIsNeverEdited() {
    // The edit passes every typed check (a week of 40 leaves 20 periods well inside), so the
    // refusal can only come from code 0 being treated as a row that no longer exists.
    testing::TestDatabase t;
    addBasics(t);
    try {
        saveTeacher(gcnnVaviDizer, true, 0, QString(), entry("Anu Joseph", "AJ"), 40, kToday);
        QFAIL("the code-0 row was edited");
    } catch (const data::DbError& e) {
        // The refusal comes as a thrown DbError whose save text is the shared refusal text, not as
        // a TeacherSaveResult.
        QCOMPARE(e.saveText(), shown::kSaveRefusedText);
    }
    // The seed row's name is still empty, so nothing was written before the throw.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT TeacherName FROM TeacherMaster WHERE TeacherCode = 0").toString(),
             QString());
}

void tst_Teachers::emptyDatesAreStoredAsNull() {
    testing::TestDatabase t;
    addBasics(t);
    // Names padded with blanks, to show that the save trims them.
    TeacherEntry e = entry("  Anu Joseph ", " AJ ");
    // Seniority 0 is stored as 0, not as a null.
    e.seniority = 0;
    e.cityCode = 1;
    e.bloodGroupCode = 1;
    const TeacherSaveResult r = saveNew(e);
    QVERIFY(r.saved);
    const data::Row row = gcnnVaviDizer
                              .select("SELECT DOB, WeddingDate, JoiningDate, TeacherName, TeacherShortName, "
                                      "MaritalStatus, SeniorityNo FROM TeacherMaster WHERE TeacherCode = 1")
                              .front();
    // Dates left empty are stored as SQL NULL, not as empty strings; isNull reads the column's
    // null state.
    QVERIFY(row.isNull(0) && row.isNull(1) && row.isNull(2));
    QCOMPARE(row.toText(3), QString("Anu Joseph"));
    QCOMPARE(row.toText(4), QString("AJ"));
    // An entry that is not married is stored with marital status 'S'.
    QCOMPARE(row.toText(5), QString("S"));
    QCOMPARE(row.toInt(6), 0);
    // loadTeacher gives an optional-like result that is empty for a missing code.
    const auto loaded = loadTeacher(gcnnVaviDizer, 1);
    QVERIFY(loaded);
    QVERIFY(loaded->entry.birth.isNull() && loaded->entry.wedding.isNull() && loaded->entry.joining.isNull());
    // The entry set only a city, so the loaded state code must come from that city's state, state
    // 1 here.
    QCOMPARE(loaded->stateCode, 1);
    QCOMPARE(loaded->entry.cityCode, 1);
}

// Names and short names are unique without regard to case; a teacher keeps its own in another case.
void tst_Teachers::namesAreUniqueIgnoringCase_data() {
    // Edit rows always edit teacher 2, whose stored name is "Bina"; new rows add a third teacher.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("new, name in other case") << false << "anu JOSEPH"
                                             << "XY"
                                             << "Teacher Name Already Exists";
    QTest::newRow("new, short name in other case") << false << "Mary"
                                                   << "aj"
                                                   << "Teacher Short Name Aready Exists";
    QTest::newRow("new, both free") << false << "Mary"
                                    << "MK"
                                    << "";
    // An edit to the other teacher's name in upper case is still refused, because the comparison
    // ignores case.
    QTest::newRow("edit to another's name") << true << "ANU JOSEPH"
                                            << "BK"
                                            << "Teacher Name Already Exists";
    QTest::newRow("edit to another's short name") << true << "Bina"
                                                  << "Aj"
                                                  << "Teacher Short Name Aready Exists";
    // Teacher 2's own names in another case pass: its own row is left out of the uniqueness check,
    // and the case change is saved.
    QTest::newRow("edit own names in other case") << true << "BINA"
                                                  << "bk"
                                                  << "";
}

void tst_Teachers::namesAreUniqueIgnoringCase() {
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(QString, shortName);
    QFETCH(QString, refusal);
    testing::TestDatabase t;
    addBasics(t);
    // Teacher 1 holds the name and short name that the other-case rows collide with.
    t.addTeacher(1, "Anu Joseph", "AJ");
    t.addTeacher(2, "Bina", "BK");
    const TeacherSaveResult r =
        editing ? saveEdit(2, "Bina", entry(name, shortName)) : saveNew(entry(name, shortName));
    QCOMPARE(r.saved, refusal.isEmpty());
    if (!refusal.isEmpty())
        QCOMPARE(r.refusal.text, refusal);
    // Teacher 2's stored name changes only on a saved edit; a saved new teacher gets another code
    // and leaves it alone.
    QCOMPARE(nameOf(2), editing && refusal.isEmpty() ? name : QString("Bina"));
}

// When editing, the periods may not fall below the allotted load (combined class rows aside), also at Save.
void tst_Teachers::periodsAgainstAllottedLoad_data() {
    QTest::addColumn<int>("periods");
    QTest::addColumn<bool>("combinedClassRow");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<int>>("more");   // further rows of Anu's
    // The load is a 64-bit value because the sum of allotted rows can pass the largest int.
    QTest::addColumn<qint64>("load");
    // Teacher 1 has rows of 12 and 6 periods, so its load is 18; teacher 2's 9 periods never
    // count. 18 typed is accepted.
    QTest::newRow("equal to the load") << 18 << false << true << QList<int>{} << qint64(18);
    QTest::newRow("one below the load") << 17 << false << false << QList<int>{} << qint64(18);
    // Marking the 6-period row as a combined class row drops it, leaving a load of 12, so 12
    // passes.
    QTest::newRow("combined class rows do not count") << 12 << true << true << QList<int>{} << qint64(12);
    // A load past the largest whole number stays whole: never wrapped round below the periods typed.
    QTest::newRow("three more rows of 999999999")
        << 30 << false << false << QList<int>{999999999, 999999999, 999999999} << qint64(3000000015);
}

void tst_Teachers::periodsAgainstAllottedLoad() {
    QFETCH(int, periods);
    QFETCH(bool, combinedClassRow);
    QFETCH(bool, saved);
    QFETCH(QList<int>, more);
    QFETCH(qint64, load);
    testing::TestDatabase t;
    addBasics(t);
    t.addSubject(1, "Maths", "MAT");
    t.addClass(1, "I", 2);
    t.addTeacher(1, "Anu", "AN");
    t.addTeacher(2, "Bina", "BI");
    // The first argument is the teacher, as the UPDATE below picks teacher 1's division-2 row by
    // TeacherCode and DivisionCode; the last is the number of periods.
    t.addAllotment(1, 1, 1, 1, 12);
    t.addAllotment(1, 1, 2, 1, 6);   // a combined teacher entry's row (CCSystem empty) counts
    t.addAllotment(2, 1, 1, 1, 9);
    // Setting CCSystem to 'Y' marks that row as a combined class row, which the load leaves out.
    if (combinedClassRow)
        gcnnVaviDizer.execute(
            "UPDATE WorkAllotmentEntry SET CCSystem = 'Y' WHERE TeacherCode = 1 AND DivisionCode = 2");
    for (int p : more)
        t.addAllotment(1, 1, 2, 1, p);
    // allottedPeriods is the sum the edit check compares the typed periods against.
    QCOMPARE(allottedPeriods(gcnnVaviDizer, 1), load);
    const TeacherSaveResult r = saveEdit(1, "Anu", entry("Anu", "AN", periods));
    QCOMPARE(r.saved, saved);
    if (!saved) {
        // The refusal quotes the load in both places, with \r between its two lines.
        QCOMPARE(r.refusal.text,
                 QString("Already WorkAllotment Entry Exists For %1 Periods\rIf You Want To Reduce "
                         "Below %1 Periods, You Have To Delete WorkAllotment Entries")
                     .arg(load));
        QCOMPARE(int(r.refusal.focus), int(TeacherField::Periods));
        // This refusal sets emptyPeriods just as the week limit refusal does.
        QVERIFY(r.emptyPeriods);
    }
    // A new teacher has no load to respect.
    QVERIFY(saveNew(entry("Chitra", "CH", 1)).saved);
}

// A new teacher starts with class, division, subject and period codes of 0, and an edit keeps
// whatever those columns hold.
void tst_Teachers::classTeacherColumns() {
    testing::TestDatabase t;
    addBasics(t);
    QVERIFY(saveNew(entry("Anu", "AN")).saved);
    // The four codes joined as text: all zero gives "0000".
    QCOMPARE(column("SELECT ClassCode || DivisionCode || SubjectCode || PeriodCode FROM TeacherMaster "
                    "WHERE TeacherCode = 1"),
             QStringList{"0000"});
    t.addSubject(3, "Maths", "MAT");
    // The class teacher columns are set behind the master's back; the edit below must leave them
    // alone.
    gcnnVaviDizer.execute(
        "UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 2, SubjectCode = 3, PeriodCode = 4 "
        "WHERE TeacherCode = 1");
    TeacherEntry e = entry("Anu K", "AK", 25);
    e.salutationCode = 2;
    QVERIFY(saveEdit(1, "Anu", e).saved);
    // Worked: "1234" are the kept codes, then the new name, salutation 2 and 25 periods, so the
    // edit writes only the entry's fields.
    QCOMPARE(
        column(
            "SELECT ClassCode || DivisionCode || SubjectCode || PeriodCode || TeacherName || SalutationCode "
            "|| NoOfPeriods FROM TeacherMaster WHERE TeacherCode = 1"),
        QStringList{"1234Anu K225"});
}

void tst_Teachers::renameReachesBothSettingTables() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN");
    t.addTeacher(2, "Bina", "BI");
    // Both teachers get a settings row, so the rename is shown to touch only teacher 1's.
    addTeacherSettings(1, "Anu");
    addTeacherSettings(2, "Bina");
    // Teacher 1 has two subject setting rows and teacher 2 one; only rows holding the old name
    // should change.
    gcnnVaviDizer.execute(
        "INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 4), ('Hindi', 'Bina', 3), "
        "('Hindi', 'Anu', 2)");
    QVERIFY(saveEdit(1, "Anu", entry("Anitha", "AN")).saved);
    QCOMPARE(nameOf(1), QString("Anitha"));
    QCOMPARE(column("SELECT TeacherName FROM AGP1TeacherDetails ORDER BY TeacherCode"),
             (QStringList{"Anitha", "Bina"}));
    // Ordered by rowid, that is by insertion: the first and third rows were teacher 1's and are
    // renamed in place, while teacher 2's row stays.
    QCOMPARE(column("SELECT TeacherName FROM AGP1SubjectTeacherDetails ORDER BY rowid"),
             (QStringList{"Anitha", "Bina", "Anitha"}));
}

// The subject settings table exists here but the teacher settings table does not; the rename must
// skip the missing table and still save.
void tst_Teachers::renameWithoutTeacherSettingsTable() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN");
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 4)");
    // Checks the precondition: no earlier step created the teacher settings table.
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(saveEdit(1, "Anu", entry("Anitha", "AN")).saved);
    QCOMPARE(nameOf(1), QString("Anitha"));
    QCOMPARE(column("SELECT TeacherName FROM AGP1SubjectTeacherDetails"), QStringList{"Anitha"});
}

// A save that the database refuses after the rename leaves the settings as they were.
void tst_Teachers::renameRollsBackWithAFailedSave() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN");
    // Both settings tables hold the old name, so a rollback can be seen in each of them.
    addTeacherSettings(1, "Anu");
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 4)");
    TeacherEntry e = entry("Anitha", "AN");
    e.cityCode = 77;   // deleted by another workstation meanwhile
    // The database rejects the teacher row after the settings were renamed, and the DbError
    // escapes saveEdit instead of coming back as a refusal.
    QVERIFY_THROWS_EXCEPTION(data::DbError, saveEdit(1, "Anu", e));
    // The master row and both settings tables keep the old name, so the rename and the master
    // update were undone together.
    QCOMPARE(nameOf(1), QString("Anu"));
    QCOMPARE(column("SELECT TeacherName FROM AGP1TeacherDetails"), QStringList{"Anu"});
    QCOMPARE(column("SELECT TeacherName FROM AGP1SubjectTeacherDetails"), QStringList{"Anu"});
    // The failed save leaves no transaction open behind it.
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

// Each use refuses the delete; with several, the first in the order placed periods, teacher setting,
// subject setting, allotments names the refusal.
void tst_Teachers::deleteRefusals_data() {
    // Letters for the uses given to teacher 1: P a placed period, T a teacher setting, S a subject
    // setting, A an allotment.
    QTest::addColumn<QString>("uses");
    QTest::addColumn<QString>("refusalStart");
    const QString placed =
        "This Teacher Cannot Be Deleted Because VaviDizer Entries Exist For This Teacher\r\n"
        "After Removing Vavidizer Entries Of This Teacher, You Can Delete This Teacher";
    const QString teacher =
        "This Teacher Cannot Be Deleted Because A Teacher Setting Exists In Auto-Generation "
        "Phase I Screen For This Teacher\r\nAfter Removing That Teacher Setting, You Can Delete "
        "This Teacher";
    const QString subject =
        "This Teacher Cannot Be Deleted Because A Subject Setting Exists In Auto-Generation "
        "Phase I Screen For This Teacher\r\nAfter Removing That Subject Setting, You Can Delete "
        "This Teacher";
    const QString allotted =
        "This Teacher Cannot Be Deleted Because Work Allotment Entries Exist For This "
        "Teacher\r\nAfter Removing WorkAllotment Entries Of This Teacher, You Can Delete This "
        "Teacher";
    // Each use alone refuses with its own text, opening the order checked below.
    QTest::newRow("placed periods") << "P" << placed;
    QTest::newRow("teacher setting") << "T" << teacher;
    QTest::newRow("subject setting") << "S" << subject;
    QTest::newRow("allotment") << "A" << allotted;
    // With all four uses present the placed periods text wins, as it is first in the order.
    QTest::newRow("all four") << "PTSA" << placed;
    QTest::newRow("settings and allotment") << "TSA" << teacher;
    // Without P and T, the subject setting comes before the allotment.
    QTest::newRow("subject setting and allotment") << "SA" << subject;
    // No use: no refusal, and the delete goes through.
    QTest::newRow("none") << ""
                          << "";
}

void tst_Teachers::deleteRefusals() {
    QFETCH(QString, uses);
    QFETCH(QString, refusalStart);
    testing::TestDatabase t;
    addBasics(t);
    // Codes that differ from each other, so that a test on the wrong column finds the wrong rows.
    t.addSubject(1, "Maths", "MAT");
    t.addSubject(3, "Science", "SCI");
    t.addClass(2, "I", 2);
    t.addTeacher(1, "Anu", "AN");
    t.addTeacher(2, "Bina", "BI");
    // The other teacher's uses never count, not even a period of subject 1.
    addTeacherSettings(2, "Bina");
    t.addAllotment(2, 2, 2, 1, 5);
    // Teacher 2's placed period uses subject 1, the code teacher 1 holds in no other use, so a
    // check that matched the subject column instead of the teacher column would find it.
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode) VALUES (2, 2, 1, 2, 1, 2)");
    if (uses.contains('P'))
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode) VALUES (2, 1, 2, 3, 3, 1)");
    if (uses.contains('T'))
        addTeacherSettings(1, "Anu");
    // The subject setting is found by the teacher's name, not by code.
    if (uses.contains('S'))
        gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 4)");
    if (uses.contains('A'))
        t.addAllotment(1, 2, 1, 3, 5);

    // The name is passed padded with blanks and the subject setting row stored as the bare name is
    // still found.
    const auto refusal = teacherDeleteRefusal(gcnnVaviDizer, 1, " Anu ");
    QCOMPARE(refusal ? refusal->text : QString(), refusalStart);
    // deleteTeacher runs the same checks itself, so the refusal matches the one above word for
    // word.
    const auto d = deleteTeacher(gcnnVaviDizer, 1, "Anu");
    QCOMPARE(d.refusal.text, refusalStart);
    QCOMPARE(d.isRefused(), !refusalStart.isEmpty());
    QCOMPARE(d.deleted(), refusalStart.isEmpty());
    // A refused delete keeps both teachers; a delete removes teacher 1 and leaves teacher 2.
    QCOMPARE(teacherCount(), refusalStart.isEmpty() ? 1 : 2);
    // Without the teacher settings table the second test finds nothing.
    if (uses == "T") {
        // With its table gone the teacher setting no longer exists, and in the "T" row that was
        // teacher 1's only use.
        data::dropTeacherSettingsTable(gcnnVaviDizer);
        const auto again = deleteTeacher(gcnnVaviDizer, 1, "Anu");
        QVERIFY(again.deleted());
        QCOMPARE(teacherCount(), 1);
    }
    // Deleting what is gone does nothing and says so, unlike a delete.
    const auto gone = deleteTeacher(gcnnVaviDizer, 9, "Nobody");
    QVERIFY(gone.outcome == shell::Deletion<TeacherField>::Outcome::NothingDone);
    // The code-0 seed row is never deleted either; it too gives NothingDone.
    QVERIFY(deleteTeacher(gcnnVaviDizer, 0, "").outcome ==
            shell::Deletion<TeacherField>::Outcome::NothingDone);
}

// ---- the screen ----

namespace {

// Opens the teacher master through ShowForm and holds it in a QPointer, so the destructor sees a
// null if the form was deleted elsewhere.
class Screen {
public:
    Screen() { m_s = qobject_cast<frmTeacherMaster*>(modVaviDizer::ShowForm("frmTeacherMaster")); }
    // Unloads the screen first and then deletes it; deleting the pointer's data is a no-op once it
    // has been cleared.
    ~Screen() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    frmTeacherMaster* s() const { return m_s; }
    // Finds a control by object name and logs the name when none is found, so a renamed control
    // shows up in the test log.
    template <class W = QWidget> W* child(const QString& name) const {
        W* w = m_s->findChild<W*>(name);
        if (!w)
            qWarning() << "no control" << name;
        return w;
    }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    OptionalDateEdit* date(const char* name) const { return child<OptionalDateEdit>(name); }
    void click(const char* name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Clears the box and then types key by key, so the box's own key handling (filters, limits,
    // checks) runs just as it does for a user, unlike setText.
    void type(const char* name, const QString& text) const {
        box(name)->clear();
        QTest::keyClicks(box(name), text);
    }
    // Worked: 'F' when fraMain is enabled, then the fourth character of each enabled button, N, E,
    // D or S. "-N---" is New alone, "F---S" the frame and Save while editing, and "--ED-" a loaded
    // teacher.
    QString state() const {
        QString s;
        s += child("fraMain")->isEnabled() ? 'F' : '-';
        for (const char* b : {"cmdNew", "cmdEdit", "cmdDelete", "cmdSave"})
            s += child<QPushButton>(b)->isEnabled() ? QChar(b[3]) : QChar('-');
        return s;
    }

private:
    QPointer<frmTeacherMaster> m_s;
};

// New, the boxes a save needs filled, a date given (the birth date unless named) and the keyboard taken on
// to it by Enter, as a user does: its date box.
shell::DateBox* newTeacherAtTheBirthDate(const Screen& sc, const char* picker = "dtpDOB") {
    // Starts a new teacher and fills the four fields that a save requires.
    sc.click("cmdNew");
    masters::setComboText(sc.combo("dbcSalutationName"), "Mrs");
    sc.type("txtTeacherName", "Anu Joseph");
    sc.type("txtTeacherShortName", "AJ");
    sc.type("txtNoOfPeriods", "20");
    OptionalDateEdit* dates = sc.date(picker);
    // Space ticks the picker, giving a date, and Return then moves the keyboard into its date box,
    // which is returned.
    dates->tickBox()->setFocus();
    QTest::keyClick(dates->tickBox(), Qt::Key_Space);
    QTest::keyClick(dates->tickBox(), Qt::Key_Return);
    return dates->dateBox();
}

}   // namespace

void tst_Teachers::screenSavesANewTeacher() {
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    // Before New only New is enabled and the frame is shut.
    QCOMPARE(sc.state(), QString("-N---"));
    Messages::Script script;
    sc.click("cmdNew");
    QCOMPARE(sc.state(), QString("F---S"));
    masters::setComboText(sc.combo("dbcSalutationName"), "Mrs");
    sc.type("txtTeacherName", "Anu Joseph");
    // The trailing quote is dropped by the box, as the stored "aj" shows.
    sc.type("txtTeacherShortName", "aj'");
    // The box takes only letters, so the stored text is "Joseph"; the trailing blank is trimmed.
    sc.type("txtFHName", "Joseph 2");   // letters only
    masters::setComboText(sc.combo("dbcStateName"), "Kerala");
    // Choosing the state filled the city list with its one city.
    QCOMPARE(sc.combo("dbcCityName")->count(), 1);
    masters::setComboText(sc.combo("dbcCityName"), "Kochi");
    sc.date("dtpDOB")->setDate(QDate(1980, 5, 10));
    QTest::mouseClick(sc.child<QRadioButton>("optMarried"), Qt::LeftButton);
    // Choosing Married enables the wedding date, and after the save the reset disables it again.
    QVERIFY(sc.date("dtpWedding")->isEnabled());
    sc.date("dtpWedding")->setDate(QDate(2005, 1, 2));
    // The periods box drops the letter, so "2x5" is stored as 25.
    sc.type("txtNoOfPeriods", "2x5");
    masters::setComboText(sc.combo("dbcBloodGroup"), "O+");
    // The script answers the coming message box with Ok, so the click returns without blocking.
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(sc.state(), QString("-N---"));
    // After saving, the screen clears its boxes and goes back to the "-N---" state.
    QVERIFY(sc.box("txtTeacherName")->text().isEmpty());
    QVERIFY(sc.date("dtpDOB")->isEmpty());
    QVERIFY(!sc.date("dtpWedding")->isEnabled());
    // Each column joined with '|': salutation 1, trimmed texts, city 1, both dates in ISO form,
    // 'M', 25 periods and blood group 1.
    QCOMPARE(
        column(
            "SELECT SalutationCode || '|' || TeacherName || '|' || TeacherShortName || '|' || FHName || '|' "
            "|| "
            "CityCode || '|' || DOB || '|' || MaritalStatus || '|' || WeddingDate || '|' || NoOfPeriods || "
            "'|' || BloodGroupCode FROM TeacherMaster WHERE TeacherCode = 1"),
        QStringList{"1|Anu Joseph|aj|Joseph|1|1980-05-10|M|2005-01-02|25|1"});
}

// The birth date typed as the box shows it, day first, after the tick and Enter: the box shows that date
// and Save stores it.
void tst_Teachers::screenStoresTheBirthDateAsTyped_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("stored");
    // Each row types one way of giving a date and gives the ISO date it must be stored as.
    QTest::newRow("month by name") << "15/Aug/1980"
                                   << "1980-08-15";
    QTest::newRow("month by number") << "02/03/1975"
                                     << "1975-03-02";
    QTest::newRow("last day of the year") << "31/12/1999"
                                          << "1999-12-31";
    // A leading blank is ignored.
    QTest::newRow("a blank first") << " 15/08/1980"
                                   << "1980-08-15";
    // Six digits are read as day, month and a two-digit year, as the stored value shows.
    QTest::newRow("digits alone") << "150880"
                                  << "1980-08-15";
    // An early year is kept as typed and stored.
    QTest::newRow("a year before the widget's own first day") << "15/08/1700"
                                                              << "1700-08-15";
}

void tst_Teachers::screenStoresTheBirthDateAsTyped() {
    QFETCH(QString, keys);
    QFETCH(QString, stored);
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    // The window must be shown and active for the focus checks to mean anything.
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    shell::DateBox* box = newTeacherAtTheBirthDate(sc);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    OptionalDateEdit* birth = sc.date("dtpDOB");
    // Entering the date box selects its whole text, so the keys typed replace the date shown.
    QCOMPARE(box->selectedText(), box->text());
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key_Return);
    const QDate typed = QDate::fromString(stored, Qt::ISODate);
    // The box then shows the date again in its own dd/MMM/yyyy form, with the C locale's month
    // names.
    QCOMPARE(box->text(), QLocale::c().toString(typed, QStringLiteral("dd/MMM/yyyy")));
    QCOMPARE(birth->date(), typed);
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(column("SELECT DOB FROM TeacherMaster WHERE TeacherCode = 1"), QStringList{stored});
}

// An edited teacher's birth date typed as a day the month does not have: leaving the box by Enter and
// Save both tell it and keep the keyboard on the text, selected whole; the row stays as it was until the
// date is typed again.
void tst_Teachers::screenKeepsTheRowOnADayTheMonthDoesNotHave() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN", 20);
    gcnnVaviDizer.execute(
        "UPDATE TeacherMaster SET SalutationCode = 1, DOB = '1980-05-10' WHERE TeacherCode = 1");
    const QString row = "SELECT TeacherName || ' ' || DOB FROM TeacherMaster WHERE TeacherCode = 1";
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    // Setting the old code and calling LoadData loads teacher 1 as if it had been picked from the
    // list.
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    sc.click("cmdEdit");
    sc.type("txtTeacherName", "Anitha");
    OptionalDateEdit* birth = sc.date("dtpDOB");
    shell::DateBox* box = birth->dateBox();
    birth->tickBox()->setFocus();
    // The loaded birth date leaves the picker ticked, so Return on the tick goes into the date
    // box.
    QTest::keyClick(birth->tickBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, "29/Feb/2001");
    const QString told = "29 Is Not A Day Of February 2001";
    // Enter and Save must behave the same: one message, the keyboard kept in the box, the text
    // selected, and nothing written.
    for (const char* leaving : {"Enter", "Save"}) {
        script.clear();
        // ok() answers the one expected message; script.clear() before it drops what the last pass
        // recorded.
        script.ok();
        if (QByteArray(leaving) == "Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else
            sc.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(box->selectedText(), QString("29/Feb/2001"));
        QCOMPARE(box->text(), QString("29/Feb/2001"));
        // The name typed earlier is not saved either: the whole row stays until the date is valid.
        QCOMPARE(column(row), QStringList{"Anu 1980-05-10"});
        // The screen stays in edit mode, with Save still on.
        QCOMPARE(sc.state(), QString("F---S"));
    }
    script.clear();
    // The selected bad text is replaced by the keys typed, so the box then holds a valid date.
    QTest::keyClicks(box, "28/Feb/2001");
    script.ok();
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    // The name and the new date are saved together in one update.
    QCOMPARE(column(row), QStringList{"Anitha 2001-02-28"});
}

// A birth date that is no date, typed and left by a button: Cancel, the screen's own way out, drops it
// without a word; Save, clicked or pressed by its access key, tells it once and saves nothing, the text
// kept as typed, selected whole, with the keyboard.
void tst_Teachers::screenDateThatIsNoDateLeftByAButton_data() {
    QTest::addColumn<QString>("keys");
    // The button is clicked by its object name, or Save is pressed by its Alt+S access key.
    QTest::addColumn<QString>("button");   // clicked, or "Alt+S"
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("state");
    QTest::newRow("Cancel clicked") << "45/08/1980"
                                    << "cmdCancel" << QString() << "-N---";
    QTest::newRow("Save by its access key") << "45/08/1980"
                                            << "Alt+S"
                                            << "45 Is Not A Day"
                                            << "F---S";
    QTest::newRow("Save clicked") << "15/13/2020"
                                  << "cmdSave"
                                  << "13 Is Not A Month"
                                  << "F---S";
    // A year below 0100 is refused, and the message names the year part.
    QTest::newRow("a year before 0100, Save by its access key") << "15/08/0050"
                                                                << "Alt+S"
                                                                << "0050 Is Not A Year"
                                                                << "F---S";
}

void tst_Teachers::screenDateThatIsNoDateLeftByAButton() {
    QFETCH(QString, keys);
    QFETCH(QString, button);
    QFETCH(QString, told);
    QFETCH(QString, state);
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    shell::DateBox* box = newTeacherAtTheBirthDate(sc);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, keys);
    if (!told.isEmpty())
        script.ok();
    if (button == "Alt+S") {
        // Alt+S is sent to the date box, as the user would press it while typing.
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        // An access key presses its button a moment later.
        QTRY_COMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        // Waits until the access key's animated press is over, so later checks do not see a
        // half-pressed button.
        QTRY_VERIFY(!sc.child<QPushButton>("cmdSave")->isDown());
    } else {
        sc.click(qPrintable(button));
    }
    QCOMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(sc.state(), state);
    // No refusal path writes a row, and neither does Cancel.
    QCOMPARE(teacherCount(), 0);
    if (!told.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        // The box keeps the bad text exactly as typed, selected whole, so the user can retype it
        // at once.
        QCOMPARE(box->text(), keys);
        QCOMPARE(box->selectedText(), keys);
    }
}

// A birth date that is no date, then the joining date's calendar button clicked (or its action triggered
// without the press that would take the keyboard first): the birth date is told once and keeps the
// keyboard, and the joining date's calendar stays shut.
void tst_Teachers::screenDateThatIsNoDateKeepsTheOtherCalendarShut_data() {
    // True clicks the joining date's calendar button; false triggers the button's action, which
    // skips the press that moves the keyboard.
    QTest::addColumn<bool>("clicked");
    QTest::newRow("the button clicked") << true;
    QTest::newRow("the button's action triggered") << false;
}

void tst_Teachers::screenDateThatIsNoDateKeepsTheOtherCalendarShut() {
    QFETCH(bool, clicked);
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    shell::DateBox* box = newTeacherAtTheBirthDate(sc);
    // Ticking the joining date enables its date box and calendar button.
    sc.date("dtpJoining")->tickBox()->setChecked(true);
    shell::DateBox* joining = sc.date("dtpJoining")->dateBox();
    QVERIFY(joining->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, "45/08/1980");
    script.ok();
    if (clicked)
        QTest::mouseClick(joining->findChild<QToolButton*>(), Qt::LeftButton);
    else
        joining->findChild<QAction*>("dtpJoiningDateCalendar")->trigger();
    QCOMPARE(script.texts(), QStringList{"45 Is Not A Day"});
    // The bad birth date stops the other calendar from opening on both paths.
    QVERIFY(!joining->calendarWidget()->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QCOMPARE(box->text(), QString("45/08/1980"));
    QCOMPARE(box->selectedText(), QString("45/08/1980"));
    QCOMPARE(teacherCount(), 0);
}

// A date typed, the calendar opened over it by its button and closed by Esc, then Save by its access key:
// the date typed is saved, or refused naming its part; never the date the box held before, without a word.
void tst_Teachers::screenDateTypedOutlivesTheCalendar_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Joining Date") << "dtpJoining"
                                  << "JoiningDate"
                                  << "15/08/2020" << QString() << "2020-08-15";
    QTest::newRow("Date Of Birth") << "dtpDOB"
                                   << "DOB"
                                   << "15/08/1980" << QString() << "1980-08-15";
    QTest::newRow("Joining Date that is no date") << "dtpJoining"
                                                  << "JoiningDate"
                                                  << "45/08/2020"
                                                  << "45 Is Not A Day" << QString();
}

void tst_Teachers::screenDateTypedOutlivesTheCalendar() {
    QFETCH(QString, picker);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    shell::DateBox* box = newTeacherAtTheBirthDate(sc, qPrintable(picker));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    QTest::keyClicks(box, keys);
    // Opens the calendar over the typed text with its button.
    QTest::mouseClick(box->findChild<QToolButton*>(), Qt::LeftButton);
    QTRY_VERIFY(box->calendarWidget()->isVisible());
    // Esc goes to whatever holds the keyboard, the open calendar here, and closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!box->calendarWidget()->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
    // Closing the calendar left the typed text untouched.
    QCOMPARE(box->text(), keys);
    // Nothing has been told yet; the typed date is read only when Save is pressed.
    QVERIFY(script.shown.isEmpty());
    // A good date expects "Record Saved" answered with Ok; a bad one expects the refusal.
    if (told.isEmpty())
        script.answer(Answer::Ok);
    else
        script.ok();
    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    // An access key presses its button a moment later.
    QTRY_COMPARE(script.texts(), QStringList{told.isEmpty() ? QString("Record Saved") : told});
    QTRY_VERIFY(!sc.child<QPushButton>("cmdSave")->isDown());
    if (!told.isEmpty()) {
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(teacherCount(), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(box->text(), keys);
        return;
    }
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(column("SELECT " + field + " FROM TeacherMaster WHERE TeacherCode = 1"), QStringList{stored});
}

// Ten more than the week would not fit as typed, so the check runs on each key and not only on
// leaving the box.
void tst_Teachers::screenRefusesPeriodsAboveTheWeekWhileTyping() {
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    Messages::Script script;
    sc.click("cmdNew");
    // Exactly 30, the week, is accepted silently.
    sc.type("txtNoOfPeriods", "30");
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(sc.box("txtNoOfPeriods")->text(), QString("30"));
    // Backspace leaves "3"; typing "1" makes 31, which is over the week.
    QTest::keyClick(sc.box("txtNoOfPeriods"), Qt::Key_Backspace);
    script.answer(Answer::Ok);
    QTest::keyClicks(sc.box("txtNoOfPeriods"), "1");
    QCOMPARE(script.texts(),
             QStringList{"'No. Of Working Periods' Should Not Exceed 'Periods Per Week'(30)"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    // The refusal also empties the box.
    QVERIFY(sc.box("txtNoOfPeriods")->text().isEmpty());
}

void tst_Teachers::screenRefusesPeriodsBelowTheLoadOnLeavingTheBox() {
    testing::TestDatabase t;
    addBasics(t);
    t.addSubject(1, "Maths", "MAT");
    t.addClass(1, "I", 1);
    t.addTeacher(1, "Anu", "AN", 20);
    t.addAllotment(1, 1, 1, 1, 18);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    // After LoadData only Edit and Delete are enabled.
    QCOMPARE(sc.state(), QString("--ED-"));
    sc.click("cmdEdit");
    QLineEdit* periods = sc.box("txtNoOfPeriods");
    periods->setFocus();
    // 18 equals the load of 18, so leaving by Tab says nothing.
    sc.type("txtNoOfPeriods", "18");
    QTest::keyClick(periods, Qt::Key_Tab);
    QVERIFY(script.shown.isEmpty());
    periods->setFocus();
    // 17 is below the load; leaving the box refuses it, empties the box and keeps the keyboard
    // there.
    sc.type("txtNoOfPeriods", "17");
    script.answer(Answer::Ok);
    QTest::keyClick(periods, Qt::Key_Tab);
    QCOMPARE(script.texts(),
             QStringList{"Already WorkAllotment Entry Exists For 18 Periods\rIf You Want To Reduce "
                         "Below 18 Periods, You Have To Delete WorkAllotment Entries"});
    QVERIFY(periods->text().isEmpty());
    QVERIFY(periods->hasFocus());
}

// The load grew after the box was left: Save refuses the periods and writes nothing.
void tst_Teachers::screenRefusesPeriodsBelowTheLoadAtSave() {
    testing::TestDatabase t;
    addBasics(t);
    t.addSubject(1, "Maths", "MAT");
    t.addClass(1, "I", 1);
    t.addTeacher(1, "Anu", "AN", 20);
    t.addAllotment(1, 1, 1, 1, 18);
    // Gives the teacher a salutation so that Save gets past that check to the load.
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET SalutationCode = 1");
    Screen sc;
    Messages::Script script;
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    sc.click("cmdEdit");
    // The periods equal the load when typed, so the box accepts them.
    sc.type("txtNoOfPeriods", "18");
    // Worked: the load becomes 18 + 1 = 19 after the box was left, so Save compares 18 against 19
    // and refuses.
    t.addAllotment(1, 1, 1, 1, 1);   // another workstation allots one more period
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(),
             QStringList{"Already WorkAllotment Entry Exists For 19 Periods\rIf You Want To Reduce "
                         "Below 19 Periods, You Have To Delete WorkAllotment Entries"});
    // The screen stays in edit mode with the periods box emptied.
    QCOMPARE(sc.state(), QString("F---S"));
    QVERIFY(sc.box("txtNoOfPeriods")->text().isEmpty());
    // The stored periods are still 20.
    QCOMPARE(column("SELECT NoOfPeriods FROM TeacherMaster WHERE TeacherCode = 1"), QStringList{"20"});
}

void tst_Teachers::screenLoadsAndEditsATeacher() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN", 20);
    gcnnVaviDizer.execute(
        "UPDATE TeacherMaster SET SalutationCode = 1, CityCode = 1, MaritalStatus = 'M', "
        "DOB = '1980-05-10', WeddingDate = '2005-01-02', BloodGroupCode = 1 WHERE TeacherCode = 1");
    // A subject setting under the old name, which the edit must rename.
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 4)");
    Screen sc;
    Messages::Script script;
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    QCOMPARE(sc.combo("dbcSalutationName")->currentText(), QString("Mrs"));
    QCOMPARE(sc.combo("dbcStateName")->currentText(), QString("Kerala"));
    QCOMPARE(sc.combo("dbcCityName")->currentText(), QString("Kochi"));
    QCOMPARE(sc.combo("dbcBloodGroup")->currentText(), QString("O+"));
    QCOMPARE(sc.date("dtpDOB")->date(), QDate(1980, 5, 10));
    QCOMPARE(sc.date("dtpWedding")->date(), QDate(2005, 1, 2));
    // No joining date was stored, so that picker loads empty.
    QVERIFY(sc.date("dtpJoining")->isEmpty());
    QVERIFY(sc.child<QRadioButton>("optMarried")->isChecked());
    QCOMPARE(sc.box("txtNoOfPeriods")->text(), QString("20"));
    QCOMPARE(sc.state(), QString("--ED-"));
    // Edit takes the keyboard after loading, though only an active window can show it, and this
    // one is not shown.
    QVERIFY(sc.child<QPushButton>("cmdEdit")->hasFocus() || !sc.s()->isActiveWindow());
    sc.click("cmdEdit");
    QCOMPARE(sc.state(), QString("F---S"));
    // Edit mode lasts until the save, which ends it.
    QVERIFY(sc.s()->isEditMode());
    sc.type("txtTeacherName", "Anitha");
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(nameOf(1), QString("Anitha"));
    // Saving from the screen also renames the subject setting.
    QCOMPARE(column("SELECT TeacherName FROM AGP1SubjectTeacherDetails"), QStringList{"Anitha"});
    QCOMPARE(sc.state(), QString("-N---"));
    QVERIFY(!sc.s()->isEditMode());
}

void tst_Teachers::screenDeleteRefusalKeepsTheTeacher() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN");
    t.addTeacher(2, "Bina", "BI");
    addTeacherSettings(1, "Anu");
    Screen sc;
    Messages::Script script;
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    // The refusal comes before any question: one message, and the teacher stays loaded.
    script.answer(Answer::Ok);
    sc.click("cmdDelete");
    QCOMPARE(script.shown.size(), 1);
    QVERIFY(script.last().startsWith("This Teacher Cannot Be Deleted Because A Teacher Setting Exists"));
    QCOMPARE(sc.state(), QString("--ED-"));
    QCOMPARE(teacherCount(), 2);

    script.clear();
    sc.s()->intOldTeacherCode = 2;
    sc.s()->LoadData();
    // Answering No to the question deletes nothing.
    script.answers({Answer::No});
    sc.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList{"Do You Want To Delete This Teacher ?"});
    QCOMPARE(teacherCount(), 2);
    script.clear();
    // Yes, then Ok for the confirmation.
    script.answers({Answer::Yes, Answer::Ok});
    sc.click("cmdDelete");
    QCOMPARE(script.texts(), (QStringList{"Do You Want To Delete This Teacher ?", "Record Deleted"}));
    QCOMPARE(teacherCount(), 1);
    QCOMPARE(sc.state(), QString("-N---"));
}

// What another workstation does while the delete question is open decides the delete: a use that
// appeared refuses it as a plain refusal, a teacher deleted there is not reported as deleted here.
void tst_Teachers::screenDeleteSeesTheDatabaseAfterTheQuestion_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("teachers");
    QTest::addColumn<QString>("state");
    QTest::newRow("nothing") << ""
                             << "Record Deleted" << 1 << "-N---";
    // The placed period belongs to teacher 2, the one being deleted.
    QTest::newRow("a period placed")
        << "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
           "SubjectCode, TeacherCode) VALUES (2, 1, 1, 1, 3, 2)"
        << "This Teacher Cannot Be Deleted Because" << 2 << "--ED-";
    // The teacher is gone before the delete runs, so the screen reports that, not a deletion.
    QTest::newRow("the teacher deleted") << "DELETE FROM TeacherMaster WHERE TeacherCode = 2"
                                         << "This Record No Longer Exists" << 1 << "-N---";
}

void tst_Teachers::screenDeleteSeesTheDatabaseAfterTheQuestion() {
    QFETCH(QString, meanwhile);
    QFETCH(QString, shown);
    QFETCH(int, teachers);
    QFETCH(QString, state);
    testing::TestDatabase t;
    addBasics(t);
    t.addSubject(3, "Science", "SCI");
    t.addClass(2, "I", 1);
    t.addTeacher(1, "Anu", "AN");
    t.addTeacher(2, "Bina", "BI");
    Screen sc;
    Messages::Script script;
    sc.s()->intOldTeacherCode = 2;
    sc.s()->LoadData();
    script.answers({Answer::Yes, Answer::Ok});
    // The hook runs when the Yes/No question is shown, that is between the question and the
    // delete, as another workstation might.
    script.setOnShow([&](const Messages::Shown& box) {
        if (box.buttons == Messages::Buttons::YesNo && !meanwhile.isEmpty())
            gcnnVaviDizer.execute(meanwhile);
    });
    sc.click("cmdDelete");
    QCOMPARE(script.shown.size(), 2);
    // The second message is the delete's outcome; its text starts with the expected words.
    QVERIFY2(script.shown[1].text.startsWith(shown), qPrintable(script.shown[1].text));
    QCOMPARE(script.shown[1].icon, Messages::Icon::Information);
    QCOMPARE(teacherCount(), teachers);
    // A refused delete keeps the teacher loaded ("--ED-"); a delete or a vanished row resets the
    // screen.
    QCOMPARE(sc.state(), state);
}

void tst_Teachers::screenBirthDateTodayIsRefused() {
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    Messages::Script script;
    sc.click("cmdNew");
    masters::setComboText(sc.combo("dbcSalutationName"), "Mr");
    sc.type("txtTeacherName", "Anu");
    sc.type("txtTeacherShortName", "AN");
    sc.type("txtNoOfPeriods", "12");
    // The calendar closing on today.
    sc.date("dtpDOB")->setDate(QDate::currentDate());
    script.answer(Answer::Ok);
    // Emitting the calendar's clicked signal stands in for the user picking today; the message may
    // arrive later, hence QTRY.
    emit sc.date("dtpDOB")->dateBox()->calendarWidget()->clicked(QDate::currentDate());
    QTRY_COMPARE(script.texts(), QStringList{"'Date Of Birth' Should Be Lesser Than 'Current Date'"});
    // The refused date stays in the picker; Save checks it again.
    QCOMPARE(sc.date("dtpDOB")->date(), QDate::currentDate());
    script.clear();
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"'Date Of Birth' Should Be Lesser Than 'Current Date'"});
    QCOMPARE(teacherCount(), 0);
    // The day before today passes and the save succeeds.
    sc.date("dtpDOB")->setDate(QDate::currentDate().addDays(-1));
    script.clear();
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(teacherCount(), 1);
}

// New, Edit and Delete ask for the user's right on the form; Save and Cancel do not.
void tst_Teachers::screenChecksPrivileges() {
    testing::TestDatabase t;
    addBasics(t);
    t.addTeacher(1, "Anu", "AN");
    t.addUser(7, "Clerk");
    // One privilege row for this form, which the results show allows Edit but not New or Delete.
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (7, 'clerk', 'x', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('frmTeacherMaster', 'E', 7)");
    // The global user code makes the screen check user 7's rights.
    modVaviDizer::gintUserCode = 7;
    Screen sc;
    Messages::Script script;
    script.answer(Answer::Ok);
    sc.click("cmdNew");
    // New refuses with a message and leaves the screen as it was.
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Create New Entry"});
    QCOMPARE(sc.state(), QString("-N---"));
    sc.s()->intOldTeacherCode = 1;
    sc.s()->LoadData();
    script.clear();
    script.answer(Answer::Ok);
    // Delete is refused before any question, and the teacher stays.
    sc.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Delete"});
    QCOMPARE(teacherCount(), 1);
    QCOMPARE(sc.state(), QString("--ED-"));
    // Edit is allowed and opens the frame for editing.
    sc.click("cmdEdit");
    QCOMPARE(sc.state(), QString("F---S"));
}

// Enter on a date picker's tick goes to its date box while the date is given, from the date box (or an
// empty picker's tick) on to a fixed control; elsewhere to the next control, past the add buttons.
void tst_Teachers::screenEnterInDatePickers() {
    testing::TestDatabase t;
    addBasics(t);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    sc.click("cmdNew");
    // Married enables the wedding date so that all three pickers can be walked.
    QTest::mouseClick(sc.child<QRadioButton>("optMarried"), Qt::LeftButton);
    // Each picker paired with the control that Enter must reach from it.
    const QList<std::pair<const char*, const char*>> moves{
        {"dtpDOB", "optSingle"}, {"dtpWedding", "dtpJoining"}, {"dtpJoining", "txtTelephone"}};
    for (const auto& [from, to] : moves) {
        OptionalDateEdit* picker = sc.date(from);
        // Cleared, the picker is empty: Enter on its tick skips the date box.
        picker->clear();
        picker->tickBox()->setFocus();
        QTest::keyClick(picker->tickBox(), Qt::Key_Return);
        QWidget* expected = sc.child(to);
        // The focus may land on a child of the expected control, so a descendant is accepted too.
        QVERIFY2(QApplication::focusWidget() == expected ||
                     expected->isAncestorOf(QApplication::focusWidget()),
                 from);
        picker->tickBox()->setFocus();
        // Space ticks the picker, so Enter now goes into the date box first.
        QTest::keyClick(picker->tickBox(), Qt::Key_Space);   // the date given
        QTest::keyClick(picker->tickBox(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker->dateBox()));
        QTest::keyClick(picker->dateBox(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == expected ||
                     expected->isAncestorOf(QApplication::focusWidget()),
                 from);
    }
    // Enter in the name box must skip the salutation add button that follows it in the tab order.
    sc.box("txtTeacherName")->setFocus();
    QTest::keyClick(sc.box("txtTeacherName"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), sc.box("txtTeacherShortName"));   // past the add button
    QTest::keyClick(sc.box("txtTeacherShortName"), Qt::Key_Backtab);
    // Shift+Tab still reaches the add button, so Enter's skip does not take it out of the tab
    // order.
    QCOMPARE(QApplication::focusWidget(), sc.child("cmdAddSalutation"));   // which Shift+Tab still reaches
    QVERIFY(script.shown.isEmpty());
}

// Enter from the box before a date picker lands on its tick: a date typed there is the date given. Its
// first digit ticks the picker and goes into the date box, entered as Tab enters it, so that the date
// typed replaces the date shown and is read when the box is left: the date stored, or a refusal naming
// its part with the keyboard kept in the box.
void tst_Teachers::screenDateTypedOnTheTickIsTheDateGiven_data() {
    QTest::addColumn<QString>("before");   // the box Enter is pressed in
    QTest::addColumn<QString>("picker");
    // When true, the picker already holds a date that the typed keys must replace.
    QTest::addColumn<bool>("given");      // ticked already, holding 03/Feb/2001
    QTest::addColumn<QString>("typed");   // on the tick, then Enter
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("stored");   // by Save's access key
    QTest::newRow("Date Of Birth, Enter from PinCode")
        << "txtPincode"
        << "dtpDOB" << false << "15/08/1980" << QString() << "1980-08-15";
    QTest::newRow("Wedding Date, Enter from Married")
        << "optMarried"
        << "dtpWedding" << false << "02/01/2005" << QString() << "2005-01-02";
    QTest::newRow("Joining Date, Enter from the wedding date")
        << "dtpWedding"
        << "dtpJoining" << false << "01/06/2010" << QString() << "2010-06-01";
    QTest::newRow("Date Of Birth given already, Enter from PinCode")
        << "txtPincode"
        << "dtpDOB" << true << "15/08/1980" << QString() << "1980-08-15";
    QTest::newRow("Date Of Birth as digits alone, Enter from PinCode")
        << "txtPincode"
        << "dtpDOB" << false << "150880" << QString() << "1980-08-15";
    QTest::newRow("Date Of Birth that is no date, Enter from PinCode") << "txtPincode"
                                                                       << "dtpDOB" << false << "45/08/1980"
                                                                       << "45 Is Not A Day" << QString();
    // Whichever digit comes first on the tick, it is the date's first.
    for (int first = 0; first <= 9; ++first) {
        const QString typed =
            first == 0 ? QStringLiteral("09/8/1980") : QStringLiteral("%1/8/1980").arg(first);
        const QString day = QStringLiteral("%1").arg(first == 0 ? 9 : first, 2, 10, QLatin1Char('0'));
        QTest::addRow("Date Of Birth %s, Enter from PinCode", qPrintable(typed))
            << "txtPincode"
            << "dtpDOB" << false << typed << QString() << "1980-08-" + day;
    }
}

void tst_Teachers::screenDateTypedOnTheTickIsTheDateGiven() {
    QFETCH(QString, before);
    QFETCH(QString, picker);
    QFETCH(bool, given);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    QFETCH(QString, stored);
    testing::TestDatabase t;
    addBasics(t);
    // The form is opened through the driver, and keys go to it as a user's would.
    testing::ScreenDriver w(QStringLiteral("frmTeacherMaster"));
    QVERIFY(QTest::qWaitForWindowActive(w.screen()));
    Messages::Script script;
    // Alt+N is New's access key; the frame opens a moment later, hence QTRY.
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(w.child("fraMain")->isEnabled());
    masters::setComboText(w.child<QComboBox>("dbcSalutationName"), "Mrs");
    w.type("txtTeacherName", "Anu Joseph");
    w.type("txtTeacherShortName", "AJ");
    w.type("txtNoOfPeriods", "20");
    if (picker != "dtpDOB")
        QTest::mouseClick(w.child<QRadioButton>("optMarried"), Qt::LeftButton);
    auto* dates = w.child<OptionalDateEdit>(picker);
    // Gives the picker a date beforehand, so the typed date must replace it rather than be added
    // to it.
    if (given)
        dates->setDate(QDate(2001, 2, 3));
    // TabFocusReason makes the focus look as if it were reached by Tab.
    w.child(before)->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focused(), static_cast<QWidget*>(dates->tickBox()));
    // The keys go to the tick; the first digit ticks the picker and goes into its date box.
    w.keys(typed);
    QVERIFY(!dates->isEmpty());
    QCOMPARE(w.focused(), static_cast<QWidget*>(dates->dateBox()));
    // The box holds exactly the keys typed: the date shown before was replaced, not extended.
    QCOMPARE(dates->dateBox()->text(), typed);
    if (!told.isEmpty())
        script.ok();
    w.key(Qt::Key_Return);
    if (!told.isEmpty()) {
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(w.focused(), static_cast<QWidget*>(dates->dateBox()));
        QCOMPARE(dates->dateBox()->text(), typed);
        QCOMPARE(dates->dateBox()->selectedText(), typed);
        return;
    }
    // A good date lets Enter leave the box, and the picker's date is read from the text.
    QVERIFY(w.focused() != dates->dateBox());
    QCOMPARE(dates->date(), QDate::fromString(stored, Qt::ISODate));
    script.answer(Answer::Ok);
    w.key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(script.texts(), QStringList{"Record Saved"});
    // Maps the picker's name to its column in TeacherMaster.
    const QString field = picker == "dtpDOB" ? "DOB" : picker == "dtpWedding" ? "WeddingDate" : "JoiningDate";
    QCOMPARE(column("SELECT " + field + " FROM TeacherMaster WHERE TeacherCode = 1"), QStringList{stored});
}

// The add buttons by the keyboard: Space opens their master, and back from it (Esc) the row added there
// is listed and chosen, a city together with its state; a master left without a new row keeps the choice.
// The other lists keep theirs.
void tst_Teachers::addButtonsByKeyboardChooseTheNewEntry_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("master");
    QTest::addColumn<QString>("added");        // what is added while the master is open
    // The texts of the four lists afterwards, in the order of `boxes` below.
    QTest::addColumn<QStringList>("chosen");   // salutation, state, city, blood group afterwards
    QTest::newRow("salutation") << "cmdAddSalutation"
                                << "frmSalutationMaster"
                                << "salutation" << QStringList{"Dr", "Kerala", "Kochi", "O+"};
    QTest::newRow("blood group") << "cmdAddBloodGroup"
                                 << "frmBloodGroupMaster"
                                 << "blood group" << QStringList{"Mr", "Kerala", "Kochi", "AB-"};
    // The new state has no cities yet, so choosing it leaves the city list empty.
    QTest::newRow("state: its cities, none yet") << "cmdAddStateName"
                                                 << "frmStateMaster"
                                                 << "state" << QStringList{"Mr", "Goa", "", "O+"};
    // A city of another state also chooses that state.
    QTest::newRow("city of another state") << "cmdAddCityName"
                                           << "frmCityMaster"
                                           << "city" << QStringList{"Mr", "Goa", "Panaji", "O+"};
    // With nothing added the master is left by Esc and every choice stays.
    QTest::newRow("nothing added") << "cmdAddCityName"
                                   << "frmCityMaster"
                                   << "" << QStringList{"Mr", "Kerala", "Kochi", "O+"};
}

void tst_Teachers::addButtonsByKeyboardChooseTheNewEntry() {
    QFETCH(QString, button);
    QFETCH(QString, master);
    QFETCH(QString, added);
    QFETCH(QStringList, chosen);
    testing::TestDatabase t;
    addBasics(t);
    testing::ScreenDriver w(QStringLiteral("frmTeacherMaster"));
    Messages::Script script;
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(w.child("fraMain")->isEnabled());
    const QStringList boxes{"dbcSalutationName", "dbcStateName", "dbcCityName", "dbcBloodGroup"};
    auto texts = [&] {
        QStringList l;
        for (const QString& b : boxes)
            l << w.child<QComboBox>(b)->currentText();
        return l;
    };
    // Every list is given a choice first, so a list that loses its choice shows up in the
    // comparison.
    const QStringList before{"Mr", "Kerala", "Kochi", "O+"};
    for (int i = 0; i < boxes.size(); ++i)
        masters::setComboText(w.child<QComboBox>(boxes[i]), before[i]);
    QCOMPARE(texts(), before);

    // Space presses the add button that holds the keyboard.
    w.child(button)->setFocus(Qt::TabFocusReason);
    w.key(Qt::Key_Space);
    // The open master is held in a QPointer, so the check after Esc cannot touch a deleted form.
    QPointer<shell::ChildScreen> opened = modVaviDizer::FindForm(master);
    QVERIFY(opened);
    QTRY_VERIFY(opened->isAncestorOf(w.focused()));
    // Rows are added while the master is open, as if entered there.
    if (added == "salutation") {
        t.addSalutation(3, "Dr");
    } else if (added == "blood group") {
        t.addBloodGroup(2, "AB-");
    } else if (added == "state") {
        t.addState(2, "Goa");
    } else if (added == "city") {
        t.addState(2, "Goa");
        t.addCity(2, 2, "Panaji");
    }
    // Esc closes the master; the teacher screen then reloads its lists.
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(!modVaviDizer::FindForm(master));
    delete opened.data();   // unloaded: no main window deletes it here
    QCOMPARE(texts(), chosen);
    // Choosing the new state emptied the city list.
    if (added == "state")
        QCOMPARE(w.child<QComboBox>("dbcCityName")->count(), 0);
    QVERIFY(script.shown.isEmpty());
}

// A school's first teacher: the salutation is added from the teacher master itself, after the screen was
// laid out with an empty list, and still shows whole in its box once chosen.
void tst_Teachers::screenShowsASalutationAddedLater() {
    testing::TestDatabase t;
    // No salutations exist when the screen is laid out, so its salutation list starts empty.
    t.setSchool(5, 6, 6);
    Screen sc;
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowActive(sc.s()));
    Messages::Script script;
    sc.click("cmdNew");
    sc.child<QPushButton>("cmdAddSalutation")->click();
    QVERIFY(modVaviDizer::FindForm("frmSalutationMaster"));
    // The salutation is added while its master is open and is seen when the master unloads.
    t.addSalutation(1, "Mrs.");
    modVaviDizer::FindForm("frmSalutationMaster")->unloadScreen();
    // The keyboard moves onto the add button and away again, as a user's would.
    sc.child("cmdAddSalutation")->setFocus();
    sc.box("txtQualification")->setFocus();
    QComboBox* salutation = sc.combo("dbcSalutationName");
    masters::setComboText(salutation, "Mrs.");
    QCOMPARE(salutation->currentText(), QString("Mrs."));
    // Asks the combo's style for the edit field's rectangle, the space its text is drawn in.
    QStyleOptionComboBox option;
    option.initFrom(salutation);
    option.subControls = QStyle::SC_All;
    const QRect field = salutation->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, salutation);
    // The field must be wide enough for the text's width in the combo's font, so the salutation is
    // not cut.
    QVERIFY2(field.width() >= salutation->fontMetrics().horizontalAdvance(QStringLiteral("Mrs.")),
             qPrintable(QString::number(field.width())));
    QVERIFY(script.shown.isEmpty());
}

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_Teachers)
#include "tst_teachers.moc"
