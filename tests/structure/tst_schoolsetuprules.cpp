// The school set-up's rules without a window: the period grid's sizing, the rules of the boxes, the save's
// checks in their order and what one save writes (school row, period rows, day numbering, substitutions).

#include "structure/SchoolFixture.h"

#include <QtTest>

using namespace structure;
using namespace schoolfixture;
using Outcome = SchoolSaveResult::Outcome;

// The three types are registered as metatypes because QTest::addColumn and QFETCH can carry only
// types Qt's meta-type system knows; without this the data functions below would not compile.
Q_DECLARE_METATYPE(structure::PeriodRows)
Q_DECLARE_METATYPE(structure::SchoolField)
Q_DECLARE_METATYPE(structure::SchoolEntry)

namespace {

// Compared with QCOMPARE, so the text must match the save's message exactly, including its CRLF
// line break and wording.
const QString kMorePeriods =
    QStringLiteral("Vavidizer Entry Exists For More Periods Than The Entered 'Periods Per Day'\r\n"
                   "So You Cannot Reduce 'Periods Per Day'");
// Expected twice in the same case: once from the rule run when the working-days box is left, once
// from the save.
const QString kMoreDays =
    QStringLiteral("Vavidizer Entry Exists For More Days Than The Entered 'No. Of Working Days'\r\n"
                   "So You Cannot Reduce 'No. Of Working Days'");
// Like kMoreDays, the last-day check is expected to give this same text both on leaving its box
// and at Save.
const QString kMoreLastDay = QStringLiteral(
    "Vavidizer Entry Exists For More Periods Than The Entered 'Periods On Last Working Day'\r\n"
    "So You Cannot Reduce 'Periods On Last Working Day'");

// Context for saving over a school already stored by t.setSchool: the stored working days and the
// stored periods per day are what the checks compare the new entry against, so they must match the
// setSchool call of each test.
SchoolSaveContext editing(int storedDays, int oldPeriodsPerDay) {
    return {true, storedDays, oldPeriodsPerDay, false};
}

// A value-initialised row; sizePeriods drops it for a new school and numberBlankPeriods numbers it
// and every row after it.
PeriodRow blank() { return {}; }

}   // namespace

// Each slot with a _data twin runs once per row that the twin adds, and each row gets its own
// fresh TestDatabase.
class tst_SchoolSetupRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizePeriods_data();
    void sizePeriods();
    void periodDetailsNumbersFromTheFirstBlankRow();
    void minutesOfADay_data();
    void minutesOfADay();

    void refusedEntries_data();
    void refusedEntries();
    void firstSaveWritesTheWeek();
    void firstDayRenumbersTheSevenDays_data();
    void firstDayRenumbersTheSevenDays();
    void periodRowsKeptUpdatedAndDeleted_data();
    void periodRowsKeptUpdatedAndDeleted();
    void teachersWeeklyPeriods_data();
    void teachersWeeklyPeriods();
    void periodsInUse_data();
    void periodsInUse();
    void fewerDaysWithPeriodsPlaced_data();
    void fewerDaysWithPeriodsPlaced();
    void lastDayPeriodsPlaced_data();
    void lastDayPeriodsPlaced();
    void substitutionsKeptUnlessTheWeekChanges_data();
    void substitutionsKeptUnlessTheWeekChanges();
    void substitutionsBeyondThePeriodsAsk();
    void morningSessionLockedAfterGeneration_data();
    void morningSessionLockedAfterGeneration();
    void failedSaveLeavesEverythingAsItWas_data();
    void failedSaveLeavesEverythingAsItWas();
};

// Growing from 6 to 8 keeps the six timed rows and appends rows 7 and 8 built by namedPeriod;
// shrinking keeps the first rows; an old count of 0 swaps the blank row for six untimed rows; in
// the last case 2 rows asked for 3 (with 6 stored) gain one blank row.
void tst_SchoolSetupRules::sizePeriods_data() {
    QTest::addColumn<PeriodRows>("rows");
    QTest::addColumn<int>("periodsPerDay");
    QTest::addColumn<int>("old");
    QTest::addColumn<PeriodRows>("expected");
    PeriodRows sixTimed = periods(6, 35);
    PeriodRows eight = sixTimed;
    eight.push_back(namedPeriod(7));
    eight.push_back(namedPeriod(8));
    QTest::newRow("6 to 8 adds two named rows") << sixTimed << 8 << 6 << eight;
    QTest::newRow("8 to 5 drops three") << eight << 5 << 8 << periods(5, 35);
    QTest::newRow("a new school drops the blank row") << PeriodRows{blank()} << 6 << 0 << periods(6, 0);
    QTest::newRow("as many keeps them") << sixTimed << 6 << 6 << sixTimed;
    PeriodRows padded = periods(2, 35);
    padded.push_back(blank());
    QTest::newRow("fewer rows than an unchanged number get blank rows") << periods(2, 35) << 3 << 6 << padded;
}

void tst_SchoolSetupRules::sizePeriods() {
    QFETCH(PeriodRows, rows);
    QFETCH(int, periodsPerDay);
    QFETCH(int, old);
    QFETCH(PeriodRows, expected);
    // Qualified because, inside a member of this class, the bare name would find the slot
    // sizePeriods rather than the function under test.
    QCOMPARE(structure::sizePeriods(rows, periodsPerDay, old), expected);
}

void tst_SchoolSetupRules::periodDetailsNumbersFromTheFirstBlankRow() {
    // The first row comes before any blank row and is kept as is; from the blank row on, each row
    // takes its position as code and P<position> as name, keeping its minutes, so {0, "", 20}
    // becomes {3, "P3", 20} and {9, "Odd", 0} becomes {4, "P4", 0}.
    PeriodRows rows{{1, "P1", 30}, blank(), {0, "", 20}, {9, "Odd", 0}};
    const PeriodRows numbered = numberBlankPeriods(rows);
    QCOMPARE(numbered, (PeriodRows{{1, "P1", 30}, {2, "P2", 0}, {3, "P3", 20}, {4, "P4", 0}}));
}

void tst_SchoolSetupRules::minutesOfADay_data() {
    QTest::addColumn<PeriodRows>("rows");
    QTest::addColumn<bool>("refused");
    // 8 × 180 = 1440, the highest total accepted; raising the last period to 181 gives 1441. The
    // single period of 999 shows a long period passes while the total stays under 1440.
    QTest::newRow("1440 in eight periods") << periods(8, 180) << false;
    PeriodRows over = periods(8, 180);
    over.back().minutes = 181;
    QTest::newRow("1441") << over << true;
    QTest::newRow("one period of 999") << periods(1, 999) << false;
}

void tst_SchoolSetupRules::minutesOfADay() {
    QFETCH(PeriodRows, rows);
    QFETCH(bool, refused);
    const BoxRule r = minutesTotal(rows);
    QCOMPARE(r.refused(), refused);
    if (refused)
        QCOMPARE(r.message, QStringLiteral("Total Duration Of Minutes Should Not Exceed 1440"));

    // The save holds to the same limit, and writes a day of exactly 1440 minutes.
    testing::TestDatabase t;
    addPlaces(t);
    // Days 5, with periods per day and last-day periods both set to the row count, so only the
    // minutes can make the save refuse.
    SchoolEntry e = entry(5, int(rows.size()), int(rows.size()));
    e.periods = rows;
    const SchoolSaveResult saved = saveSchool(t.db(), e, {});
    QCOMPARE(saved.saved(), !refused);
    if (refused) {
        // On a refusal for the total, the save points at a period row; with these rows that is the
        // eighth and last.
        QCOMPARE(saved.editPeriod, int(rows.size()));
        QCOMPARE(count("SchoolSetup"), 0);
    } else {
        // The day is written as entered: 1440 minutes for the first row, 999 for the third.
        QCOMPARE(gcnnVaviDizer.scalar("SELECT sum(Minutes) FROM PeriodDuration").toInt(), totalMinutes(rows));
    }
}

// Each check of the save that needs no database, in the screen's order: its message, its box, what the
// box then shows, and nothing written.
void tst_SchoolSetupRules::refusedEntries_data() {
    QTest::addColumn<SchoolEntry>("e");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SchoolField>("focus");
    QTest::addColumn<QString>("text");   // "-": the box keeps its value
    using F = SchoolField;
    // A valid entry: six days of 8 periods, 5 on the last day, 4 in the morning. The lambda copies
    // it and applies one change, so each row breaks exactly one rule.
    const SchoolEntry ok = entry(6, 8, 5, 4);
    auto with = [&](auto change) {
        SchoolEntry e = ok;
        change(e);
        return e;
    };
    QTest::newRow("name") << with([](SchoolEntry& e) { e.schoolName = "  "; }) << "Enter School Name"
                          << F::SchoolName << "-";
    QTest::newRow("address") << with([](SchoolEntry& e) { e.address1 = " "; }) << "Enter Address"
                             << F::Address1 << "-";
    // The city is cleared as well, and the state message is still the one expected, because the
    // state is checked before the city.
    QTest::newRow("state") << with([](SchoolEntry& e) { e.stateCode = 0, e.cityCode = 0; }) << "Select State"
                           << F::State << "-";
    QTest::newRow("city") << with([](SchoolEntry& e) { e.cityCode = 0; }) << "Select City" << F::City << "-";
    QTest::newRow("pincode") << with([](SchoolEntry& e) { e.pincode = "   "; }) << "Enter Pincode"
                             << F::Pincode << "-";
    QTest::newRow("days") << with([](SchoolEntry& e) { e.workingDays = 0; }) << "Enter 'No. Of Working Days'"
                          << F::WorkingDays << "-";
    QTest::newRow("periods") << with([](SchoolEntry& e) { e.periodsPerDay = 0; }) << "Enter 'Periods Per Day'"
                             << F::PeriodsPerDay << "-";
    QTest::newRow("last day") << with([](SchoolEntry& e) { e.periodsOnLastDay = 0; })
                              << "Enter 'Periods On Last Working Day'" << F::LastDay << "-";
    QTest::newRow("morning") << with([](SchoolEntry& e) { e.periodsInMorning = 0; })
                             << "Enter 'Periods In Morning Session'" << F::Morning << "-";
    QTest::newRow("first day") << with([](SchoolEntry& e) { e.firstOriginalDayCode = 0; })
                               << "Select 'First Day Of The Week'" << F::FirstDay << "-";
    // An empty string in the text column means the box is emptied, unlike "-", where it keeps what
    // was typed.
    QTest::newRow("8 days") << with([](SchoolEntry& e) { e.workingDays = 8; })
                            << "'No. Of Working Days' Should Not Be Greater Than 7" << F::WorkingDays << "";
    QTest::newRow("last day above the periods")
        << with([](SchoolEntry& e) { e.periodsOnLastDay = 9; })
        << "'Periods On Last Working Day' Should Not Be Greater Than 'Periods Per Day'" << F::LastDay << "";
    QTest::newRow("morning above the periods")
        << with([](SchoolEntry& e) { e.periodsInMorning = 9; })
        << "'Periods In Morning Session' Should Not Be Greater Than 'Periods Per Day'" << F::Morning << "";
    // One working day whose last day has 5 of 8 periods is refused; the same one-day week with
    // equal counts is accepted in firstSaveWritesTheWeek.
    QTest::newRow("one day, shorter last day")
        << with([](SchoolEntry& e) { e.workingDays = 1; })
        << "'Periods On Last Working Day' Should Be Same As 'Periods Per Day'" << F::LastDay << "-";
    // What the boxes cannot take, from a caller other than the screen.
    QTest::newRow("100 periods") << with([](SchoolEntry& e) { e.periodsPerDay = 100; })
                                 << "'Periods Per Day' Should Not Be Greater Than 99" << F::PeriodsPerDay
                                 << "";
    // Any value above 99 gets the same message, however far above.
    QTest::newRow("100,000,000 periods")
        << with([](SchoolEntry& e) { e.periodsPerDay = 100000000; })
        << "'Periods Per Day' Should Not Be Greater Than 99" << F::PeriodsPerDay << "";
    // The third row's 1000 minutes break the per-period limit of 999; no box takes the focus
    // (F::None).
    QTest::newRow("a period of 1000 minutes")
        << with([](SchoolEntry& e) { e.periods[2].minutes = 1000; })
        << "'Duration In Minutes' Should Not Be Greater Than 999" << F::None << "-";
    QTest::newRow("name of 101 characters")
        << with([](SchoolEntry& e) { e.schoolName = QString(101, 'n'); })
        << "'School Name' Should Not Exceed 100 Characters" << F::SchoolName << "-";
    QTest::newRow("second address line of 101 characters")
        << with([](SchoolEntry& e) { e.address2 = QString(101, 'a'); })
        << "'Address2' Should Not Exceed 100 Characters" << F::Address2 << "-";
    // Fourteen digits and two spaces make 16 characters: the spaces count towards the 15-character
    // limit, as the pincode is stored untrimmed.
    QTest::newRow("pincode of 16 characters")
        << with([](SchoolEntry& e) { e.pincode = " 68200112345678 "; })
        << "'PinCode' Should Not Exceed 15 Characters" << F::Pincode << "-";
}

void tst_SchoolSetupRules::refusedEntries() {
    QFETCH(SchoolEntry, e);
    QFETCH(QString, message);
    QFETCH(SchoolField, focus);
    QFETCH(QString, text);
    testing::TestDatabase t;
    addPlaces(t);
    // An empty context: a first save, with no stored school to compare against.
    const SchoolSaveResult r = saveSchool(t.db(), e, {});
    QCOMPARE(r.outcome, Outcome::Refused);
    QCOMPARE(r.message, message);
    QCOMPARE(r.focus, focus);
    // "-" in the data means no text comes back for the box; any other value must be returned and
    // match.
    QCOMPARE(r.text.has_value(), text != "-");
    if (r.text)
        QCOMPARE(*r.text, text);
    QCOMPARE(count("SchoolSetup"), 0);
    // One PeriodDuration row before and after, so a refused save writes no period rows.
    QCOMPARE(count("PeriodDuration"), 1);
}

void tst_SchoolSetupRules::firstSaveWritesTheWeek() {
    testing::TestDatabase t;
    addPlaces(t);
    SchoolEntry e = entry(1, 6, 6, 3);
    // The padding tests trimming: the name is stored trimmed, the pincode as typed.
    e.schoolName = "  Model School ";
    e.pincode = " 682001 ";
    // A one-day week needs its last day as long as the others; the entry above is accepted.
    const SchoolSaveResult r = saveSchool(t.db(), e, {});
    QVERIFY(r.saved());
    // A first save reports "Record Saved"; a save over a stored school reports "Record Updated".
    QCOMPARE(r.message, QStringLiteral("Record Saved"));
    const data::Row row = gcnnVaviDizer.select("SELECT * FROM SchoolSetup").front();
    QCOMPARE(row.toText("SchoolName"), QStringLiteral("Model School"));
    QCOMPARE(row.toText("Pincode"), QStringLiteral(" 682001 "));   // as typed
    QCOMPARE(row.toInt("NoOfWorkingDays"), 1);
    QCOMPARE(row.toInt("PeriodsPerDay"), 6);
    QCOMPARE(row.toInt("PeriodsOnLastWorkingDay"), 6);
    QCOMPARE(row.toInt("PeriodsInMorningSession"), 3);
    QCOMPARE(row.toInt("DayCode"), 1);
    // Row code 0, with no name and 0 minutes, comes first, then one row per period, P1 to P6, at
    // 40 minutes each.
    QCOMPARE(periodTable(),
             (QStringList{"0::0", "1:P1:40", "2:P2:40", "3:P3:40", "4:P4:40", "5:P5:40", "6:P6:40"}));

    // Read back as the screen shows it.
    const std::optional<StoredSchool> s = loadSchool(t.db());
    QVERIFY(s);
    QCOMPARE(s->stateName, QStringLiteral("Kerala"));
    QCOMPARE(s->cityName, QStringLiteral("Kochi"));
    QCOMPARE(s->firstDayName, QStringLiteral("Monday"));
    // What is read back equals what was entered, except the trimmed name.
    SchoolEntry stored = e;
    stored.schoolName = "Model School";
    QVERIFY(s->entry == stored);

    // A second save of the same school replaces its row rather than adding one.
    QVERIFY(saveSchool(t.db(), e, {}).saved());
    QCOMPARE(count("SchoolSetup"), 1);
}

void tst_SchoolSetupRules::firstDayRenumbersTheSevenDays_data() {
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QStringList>("expected");
    // The chosen first day gets code 1 and the days after it count up, wrapping after Sunday: with
    // Wednesday first, Wednesday 1 … Sunday 5, Monday 6, Tuesday 7.
    QTest::newRow("Monday") << 1 << QStringList{"Monday:1", "Tuesday:2",  "Wednesday:3", "Thursday:4",
                                                "Friday:5", "Saturday:6", "Sunday:7"};
    QTest::newRow("Wednesday") << 3 << QStringList{"Monday:6", "Tuesday:7",  "Wednesday:1", "Thursday:2",
                                                   "Friday:3", "Saturday:4", "Sunday:5"};
    QTest::newRow("Sunday") << 7 << QStringList{"Monday:2", "Tuesday:3",  "Wednesday:4", "Thursday:5",
                                                "Friday:6", "Saturday:7", "Sunday:1"};
}

void tst_SchoolSetupRules::firstDayRenumbersTheSevenDays() {
    QFETCH(int, firstDay);
    QFETCH(QStringList, expected);
    testing::TestDatabase t;
    addPlaces(t);
    QVERIFY(saveSchool(t.db(), entry(5, 6, 6, 3, firstDay), {}).saved());
    QCOMPARE(dayCodes(), expected);
    // The school row stores the renumbered code of its first day, so it is 1 whichever day was
    // chosen.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT DayCode FROM SchoolSetup").toInt(), 1);
    // With single-digit codes, ":1" matches only the entry for the day numbered 1, so its name is
    // the first day's name.
    QCOMPARE(loadSchool(t.db())->firstDayName, expected.filter(":1").front().section(':', 0, 0));
}

// The period rows the time table refers to stay and are updated; the rest are written anew; code 0 stays.
void tst_SchoolSetupRules::periodRowsKeptUpdatedAndDeleted_data() {
    QTest::addColumn<int>("placedUpTo");
    QTest::addColumn<int>("newPeriods");
    QTest::addColumn<QString>("deleted");
    // With periods 1 to 5 placed, rows 6 to 8 are deleted even when 8 periods remain; rows 1 to 5
    // are never deleted, only updated. With nothing placed, all eight go. Code 0 is never deleted.
    QTest::newRow("8 periods, placed up to 5") << 5 << 8 << "6,7,8";
    QTest::newRow("fewer periods, placed up to 5") << 5 << 6 << "6,7,8";
    QTest::newRow("nothing placed") << 0 << 8 << "1,2,3,4,5,6,7,8";
}

void tst_SchoolSetupRules::periodRowsKeptUpdatedAndDeleted() {
    QFETCH(int, placedUpTo);
    QFETCH(int, newPeriods);
    QFETCH(QString, deleted);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(5, 8, 8, 4, 1);
    // Places periods 1 to placedUpTo on day 1, which marks those period rows as used by the time
    // table.
    for (int p = 1; p <= placedUpTo; ++p)
        place(1, p);
    // A temporary trigger logs each deleted PeriodCode into Gone, so the test sees which rows were
    // deleted rather than only what remains.
    gcnnVaviDizer.execScript("CREATE TEMP TABLE Gone (Code INTEGER);"
                             "CREATE TEMP TRIGGER Gone AFTER DELETE ON PeriodDuration "
                             "BEGIN INSERT INTO Gone VALUES (old.PeriodCode); END;");
    SchoolEntry e = entry(5, newPeriods, newPeriods, 4);
    e.periods = periods(newPeriods, 45);
    const SchoolSaveResult r = saveSchool(t.db(), e, editing(5, 8));
    QVERIFY(r.saved());
    QCOMPARE(r.message, QStringLiteral("Record Updated"));
    QStringList gone;
    for (const data::Row& row : gcnnVaviDizer.select("SELECT Code FROM Gone ORDER BY Code"))
        gone << row.toText(0);
    QCOMPARE(gone.join(','), deleted);
    QStringList expected{"0::0"};
    for (int p = 1; p <= newPeriods; ++p)
        expected << QStringLiteral("%1:P%1:45").arg(p);
    // Kept and new rows alike end with their P names and 45 minutes, so the kept rows were
    // updated.
    QCOMPARE(periodTable(), expected);
}

// Six days of 8 periods with 5 on the last make 45 periods a week; seven days of 6 make 42.
void tst_SchoolSetupRules::teachersWeeklyPeriods_data() {
    // The week's periods are (days − 1) × periods per day + last-day periods: 5 × 8 + 5 = 45 and 6
    // × 6 + 6 = 42. A teacher with more refuses the save; exactly as many is accepted.
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("teacherPeriods");
    QTest::addColumn<bool>("saved");
    QTest::newRow("46 in a week of 45") << 6 << 8 << 5 << 46 << false;
    QTest::newRow("45 in a week of 45") << 6 << 8 << 5 << 45 << true;
    QTest::newRow("43 in a week of 42") << 7 << 6 << 6 << 43 << false;
    QTest::newRow("42 in a week of 42") << 7 << 6 << 6 << 42 << true;
}

void tst_SchoolSetupRules::teachersWeeklyPeriods() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, teacherPeriods);
    QFETCH(bool, saved);
    testing::TestDatabase t;
    addPlaces(t);
    // Asha's 20 stay under both weeks, so only Ravi's count decides each case.
    t.addTeacher(1, "Asha", "AS", 20);
    t.addTeacher(2, "Ravi", "RV", teacherPeriods);
    const SchoolSaveResult r = saveSchool(t.db(), entry(days, perDay, lastDay, 2), {});
    QCOMPARE(r.saved(), saved);
    if (!saved) {
        QCOMPARE(
            r.message,
            QStringLiteral("''No.Of Working Periods' In Teacher Master Is Greater Than 'Periods Per Week'\r\n"
                           "This Is Due To The Changes You Make In This Screen\r\n"
                           "Without Reducing 'No.Of Working Periods' In Teacher Master, You Cannot Save "
                           "These Modifications"));
        // The refusal sends the focus to the periods-per-day box and writes nothing.
        QCOMPARE(r.focus, SchoolField::PeriodsPerDay);
        QCOMPARE(count("SchoolSetup"), 0);
    }
}

// Periods placed, or a class teacher's uniform period, beyond the new periods per day.
void tst_SchoolSetupRules::periodsInUse_data() {
    QTest::addColumn<int>("placed");
    QTest::addColumn<int>("uniform");
    QTest::addColumn<int>("newPeriods");
    QTest::addColumn<int>("old");
    QTest::addColumn<bool>("periodDetails");   // refused on the change: the earlier number comes back
    QTest::addColumn<QString>("text");         // "": accepted
    // In the last row the stored school already uses period 9 with 8 per day: leaving the
    // unchanged box passes, yet the save refuses and the box shows 9. In the rows that lower the
    // number, the box returns to the stored 8.
    QTest::newRow("placed up to 6, lowered to 5") << 6 << 0 << 5 << 8 << true << "8";
    QTest::newRow("uniform period 6, lowered to 5") << 0 << 6 << 5 << 8 << true << "8";
    QTest::newRow("placed up to 6, 6 kept") << 6 << 6 << 6 << 8 << false << "";
    QTest::newRow("stored school already beyond its periods") << 9 << 0 << 8 << 8 << false << "9";
}

void tst_SchoolSetupRules::periodsInUse() {
    QFETCH(int, placed);
    QFETCH(int, uniform);
    QFETCH(int, newPeriods);
    QFETCH(int, old);
    QFETCH(bool, periodDetails);
    QFETCH(QString, text);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(5, 8, 8, 4, 1);
    // One period placed on day 2; 0 places nothing.
    if (placed)
        place(2, placed);
    t.addTeacher(1, "Asha", "AS", 20);
    // Sets Asha's uniform period; 0 in the rows that give none.
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET PeriodCode = ? WHERE TeacherCode = 1", {uniform});

    // Leaving the box asks the same as the save.
    const BoxRule left = periodsPerDayLeft(t.db(), newPeriods, old);
    QCOMPARE(left.refused(), periodDetails);
    const SchoolSaveResult r = saveSchool(t.db(), entry(5, newPeriods, newPeriods, 4), editing(5, old));
    QCOMPARE(r.saved(), text.isEmpty());
    if (text.isEmpty())
        return;
    QCOMPARE(r.message, kMorePeriods);
    QCOMPARE(r.text, std::optional<QString>(text));
    QCOMPARE(r.periodDetails, periodDetails);
    // A refused save leaves the stored periods per day at 8.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT PeriodsPerDay FROM SchoolSetup").toInt(), 8);
}

// The highest day in use counts, not how many days are in use.
void tst_SchoolSetupRules::fewerDaysWithPeriodsPlaced_data() {
    QTest::addColumn<QList<int>>("placedDays");
    QTest::addColumn<int>("newDays");
    QTest::addColumn<bool>("refused");
    // A single period on day 6 refuses 5 days just as a full week does; periods up to day 5, or 7
    // days, are accepted.
    QTest::newRow("periods on the sixth day only, 5 days") << QList<int>{6} << 5 << true;
    QTest::newRow("periods on days 1 to 6, 5 days") << QList<int>{1, 2, 3, 4, 5, 6} << 5 << true;
    QTest::newRow("periods up to day 5, 5 days") << QList<int>{1, 5} << 5 << false;
    QTest::newRow("periods on the sixth day, 7 days") << QList<int>{6} << 7 << false;
}

void tst_SchoolSetupRules::fewerDaysWithPeriodsPlaced() {
    QFETCH(QList<int>, placedDays);
    QFETCH(int, newDays);
    QFETCH(bool, refused);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    // Period 1 on each listed day.
    for (int d : placedDays)
        place(d, 1);
    const BoxRule left = workingDaysLeft(t.db(), newDays, 6);
    QCOMPARE(left.refused(), refused);
    const SchoolSaveResult r = saveSchool(t.db(), entry(newDays, 8, 8, 4), editing(6, 8));
    QCOMPARE(r.saved(), !refused);
    if (!refused)
        return;
    QCOMPARE(left.message, kMoreDays);
    // Both on leaving the box and at Save, the box goes back to the stored 6 and keeps the focus.
    QCOMPARE(left.text, std::optional<QString>("6"));
    QVERIFY(left.keepFocus);
    QCOMPARE(r.message, kMoreDays);
    QCOMPARE(r.focus, SchoolField::WorkingDays);
    QCOMPARE(r.text, std::optional<QString>("6"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NoOfWorkingDays FROM SchoolSetup").toInt(), 6);
}

// Periods placed on the last working day up to period 5: fewer last-day periods are refused on leaving the
// box and again at Save.
void tst_SchoolSetupRules::lastDayPeriodsPlaced_data() {
    QTest::addColumn<int>("placedDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<bool>("refused");
    // Day 6 is the last of six working days; placing on day 3 leaves the last day free, so 2
    // periods pass.
    QTest::newRow("4 with 5 placed on the last day") << 6 << 4 << true;
    QTest::newRow("5 with 5 placed on the last day") << 6 << 5 << false;
    QTest::newRow("2 with nothing placed on the last day") << 3 << 2 << false;
}

void tst_SchoolSetupRules::lastDayPeriodsPlaced() {
    QFETCH(int, placedDay);
    QFETCH(int, lastDay);
    QFETCH(bool, refused);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    place(placedDay, 5);
    const BoxRule left = lastDayLeft(t.db(), lastDay, 6);
    QCOMPARE(left.refused(), refused);
    const SchoolSaveResult r = saveSchool(t.db(), entry(6, 8, lastDay, 4), editing(6, 8));
    QCOMPARE(r.saved(), !refused);
    if (!refused)
        return;
    QCOMPARE(left.message, kMoreLastDay);
    // The box shows 5, the period placed on the last day, not the stored 8.
    QCOMPARE(left.text, std::optional<QString>("5"));
    QCOMPARE(r.message, kMoreLastDay);
    QCOMPARE(r.focus, SchoolField::LastDay);
    QCOMPARE(r.text, std::optional<QString>("5"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT PeriodsOnLastWorkingDay FROM SchoolSetup").toInt(), 8);
}

// Substitutions name days and periods of the week: only a save that changes the week deletes them.
void tst_SchoolSetupRules::substitutionsKeptUnlessTheWeekChanges_data() {
    QTest::addColumn<SchoolEntry>("e");
    QTest::addColumn<bool>("kept");
    const SchoolEntry same = entry(6, 8, 8, 4);
    auto with = [&](auto change) {
        SchoolEntry e = same;
        change(e);
        return e;
    };
    QTest::newRow("unchanged") << same << true;
    // Address, city, state, the minutes and the morning session do not change the week, so both
    // substitutions stay.
    QTest::newRow("address") << with([](SchoolEntry& e) {
        e.address1 = "New Road", e.cityCode = 2, e.stateCode = 2;
    }) << true;
    QTest::newRow("minutes and morning")
        << with([](SchoolEntry& e) { e.periods = periods(8, 30), e.periodsInMorning = 3; }) << true;
    QTest::newRow("working days") << with([](SchoolEntry& e) { e.workingDays = 5; }) << false;
    // Even raising the periods per day counts as a change of the week and deletes the
    // substitutions.
    QTest::newRow("periods per day") << with([](SchoolEntry& e) {
        e.periodsPerDay = 9, e.periodsOnLastDay = 9, e.periods = periods(9);
    }) << false;
    QTest::newRow("last day") << with([](SchoolEntry& e) { e.periodsOnLastDay = 6; }) << false;
    QTest::newRow("first day") << with([](SchoolEntry& e) { e.firstOriginalDayCode = 2; }) << false;
}

void tst_SchoolSetupRules::substitutionsKeptUnlessTheWeekChanges() {
    QFETCH(SchoolEntry, e);
    QFETCH(bool, kept);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    // Two substitutions, at periods 3 and 8, so a deletion is seen as a drop from 2 to 0.
    substitute(1, 3);
    substitute(2, 8);
    QVERIFY(saveSchool(t.db(), e, editing(6, 8)).saved());
    QCOMPARE(count("SubstituteAllotment"), kept ? 2 : 0);
}

// Substitutions up to period 7 and the periods per day lowered to 6: the question; Yes saves and leaves
// no substitution.
void tst_SchoolSetupRules::substitutionsBeyondThePeriodsAsk() {
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    // A substitution at period 7, beyond the 6 periods the entry asks for.
    substitute(1, 7);
    const SchoolEntry e = entry(6, 6, 6, 4);
    SchoolSaveContext context = editing(6, 8);
    SchoolSaveResult r = saveSchool(t.db(), e, context);
    // The first save only asks: nothing is deleted or written, and no transaction is left open, so
    // the caller can put the question and save again.
    QCOMPARE(r.outcome, Outcome::AskDeleteSubstitutes);
    QVERIFY(
        r.message.startsWith("'Substitue Allotement' Entry Exists For The Reduced 'Periods Per Day'\r\n"));
    QCOMPARE(r.text, std::optional<QString>("7"));   // what the box shows on No
    QCOMPARE(count("SubstituteAllotment"), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT PeriodsPerDay FROM SchoolSetup").toInt(), 8);
    QVERIFY(!gcnnVaviDizer.inTransaction());

    // The same entry saved again with the answer Yes deletes the substitution and writes 6 periods
    // per day.
    context.substitutesConfirmed = true;
    r = saveSchool(t.db(), e, context);
    QVERIFY(r.saved());
    QCOMPARE(count("SubstituteAllotment"), 0);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT PeriodsPerDay FROM SchoolSetup").toInt(), 6);
}

void tst_SchoolSetupRules::morningSessionLockedAfterGeneration_data() {
    QTest::addColumn<QString>("placedBy");   // "": nothing placed
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("refused");
    // "1" and "2" mark periods placed by each generation phase and "M" one placed by hand. Only
    // generated periods lock the morning number; typing the stored 4 again, or emptying the box
    // (0), passes.
    QTest::newRow("phase I, another number") << "1" << 3 << true;
    QTest::newRow("phase II, another number") << "2" << 5 << true;
    QTest::newRow("phase I, the same number") << "1" << 4 << false;
    QTest::newRow("phase I, emptied") << "1" << 0 << false;
    QTest::newRow("by hand, another number") << "M" << 3 << false;
    QTest::newRow("nothing placed") << "" << 3 << false;
}

void tst_SchoolSetupRules::morningSessionLockedAfterGeneration() {
    QFETCH(QString, placedBy);
    QFETCH(int, typed);
    QFETCH(bool, refused);
    testing::TestDatabase t;
    // One period on day 1, period 1, placed the given way.
    if (!placedBy.isEmpty())
        place(1, 1, placedBy);
    // 4 is the stored morning number, and a refusal brings the box back to it.
    const BoxRule r = morningTyped(t.db(), typed, 4);
    QCOMPARE(r.refused(), refused);
    if (refused) {
        QCOMPARE(r.message,
                 QStringLiteral(
                     "After Performing Auto-Generation, You Cannot Modify 'Periods In Morning Session'"));
        QCOMPARE(r.text, std::optional<QString>("4"));
    }
}

// A save the database refuses is rolled back whole: the substitutions, the school, the days and the
// periods are as they were.
void tst_SchoolSetupRules::failedSaveLeavesEverythingAsItWas_data() {
    QTest::addColumn<QString>("trigger");   // "": the city is gone
    QTest::addColumn<bool>("relationship");
    QTest::newRow("the city deleted meanwhile") << "" << true;
    // The trigger aborts every insert into PeriodDuration, so the save fails after any earlier
    // deletions, with an error that is not a relationship refusal.
    QTest::newRow("the period rows cannot be written")
        << "CREATE TRIGGER Refuse BEFORE INSERT ON PeriodDuration BEGIN SELECT RAISE(ABORT, 'disk full'); END"
        << false;
}

void tst_SchoolSetupRules::failedSaveLeavesEverythingAsItWas() {
    QFETCH(QString, trigger);
    QFETCH(bool, relationship);
    testing::TestDatabase t;
    addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    substitute(1, 3);
    // The trigger is made before the snapshots are taken, and neither of these writes touches the
    // days or the periods.
    if (!trigger.isEmpty())
        gcnnVaviDizer.execScript(trigger);
    const QStringList daysBefore = dayCodes();
    const QStringList periodsBefore = periodTable();
    // Fewer days, fewer periods and Thursday as first day: a save that would delete the
    // substitution, renumber the days and rewrite the periods, all of which must roll back.
    SchoolEntry e = entry(5, 6, 6, 3, 4);
    if (trigger.isEmpty())
        e.cityCode = 9;
    // The save must throw DbError; if it returns, QFAIL ends the test.
    try {
        saveSchool(t.db(), e, editing(6, 8));
        QFAIL("saved");
    } catch (const data::DbError& error) {
        QCOMPARE(error.isRelationshipRefusal(), relationship);
    }
    // After the failure, no transaction is left open and every table matches its snapshot.
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(count("SubstituteAllotment"), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NoOfWorkingDays FROM SchoolSetup").toInt(), 6);
    QCOMPARE(dayCodes(), daysBefore);
    QCOMPARE(periodTable(), periodsBefore);
}

// No window is shown, so the tests run under QTEST_GUILESS_MAIN without a GUI application object.
QTEST_GUILESS_MAIN(tst_SchoolSetupRules)
#include "tst_schoolsetuprules.moc"
