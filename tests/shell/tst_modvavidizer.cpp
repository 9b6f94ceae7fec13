// The shared module: new codes and group numbers, the school's week and heading, the privilege check,
// the allotment gate and the program's random sequence.

#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/modVaviDizer.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"

#include <QtTest>

#include <limits>

using namespace modVaviDizer;

// Drives the shared module's functions against a fresh test database in each test, through the
// global connection gcnnVaviDizer or a connection passed in.
class tst_ModVaviDizer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generateCode_data();
    void generateCode();
    void getNextNoAdvancesInsideTheTransaction();
    void getNextNoWithoutCounterIsAnError();
    void periodsPerWeek_data();
    void periodsPerWeek();
    void loadSchoolTimings();
    void loadSchoolDetails_data();
    void loadSchoolDetails();
    void checkPrivilege();
    void allotmentGate_data();
    void allotmentGate();
    void gateCountsRowsOfMissingMastersOnceTheDivisionIsIn();
    void rulesTakeTheirConnectionAndValues();
    void randomSequenceIsFixedAndBounded();
    void badDatabaseEndsTheProgramNamingTheFile();
};

// Each expected value is one more than the highest code present, or 1 when there is none. With {1,
// 2, 5}, the result is 5 + 1 = 6; the gap at 3 and 4 is not reused. A lone row with code 0 also
// yields 1.
void tst_ModVaviDizer::generateCode_data() {
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty table") << QList<int>{} << 1;
    QTest::newRow("gaps are not filled") << QList<int>{1, 2, 5} << 6;
    QTest::newRow("seed row alone") << QList<int>{0} << 1;
}

void tst_ModVaviDizer::generateCode() {
    QFETCH(QList<int>, codes);
    QFETCH(int, expected);
    testing::TestDatabase t;
    // UserMaster is emptied first, so only the codes listed in the row exist.
    gcnnVaviDizer.execute("DELETE FROM UserMaster");
    for (int c : codes)
        t.addUser(c, QString("User %1").arg(c));
    QCOMPARE(GenerateCode(gcnnVaviDizer, "UserMaster", "UserCode"), expected);
    // An unknown table raises DbError instead of returning a code.
    QVERIFY_THROWS_EXCEPTION(data::DbError, GenerateCode(gcnnVaviDizer, "NoSuchTable", "Code"));
}

// GetNextNo returns the stored NextNo and raises it by one within the open transaction, so it
// gives 7 and then 8. Destroying the transaction without commit takes the counter back to 7.
// Committing after one call leaves 8. The CC counter is untouched throughout.
void tst_ModVaviDizer::getNextNoAdvancesInsideTheTransaction() {
    testing::TestDatabase t;
    gcnnVaviDizer.execute("UPDATE ControlFileMaster SET NextNo=7 WHERE ID='CP'");
    {
        data::Transaction tr(gcnnVaviDizer);
        QCOMPARE(GetNextNo(gcnnVaviDizer, "CP"), 7);
        QCOMPARE(GetNextNo(gcnnVaviDizer, "CP"), 8);
    }   // rolled back
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NextNo FROM ControlFileMaster WHERE ID='CP'").toInt(), 7);
    {
        data::Transaction tr(gcnnVaviDizer);
        QCOMPARE(GetNextNo(gcnnVaviDizer, "CP"), 7);
        tr.commit();
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NextNo FROM ControlFileMaster WHERE ID='CP'").toInt(), 8);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NextNo FROM ControlFileMaster WHERE ID='CC'").toInt(), 1);
}

// A counter row that was deleted (CT) and one that never existed (XX) both raise DbError. The row
// count afterwards shows that neither failing call inserted a row.
void tst_ModVaviDizer::getNextNoWithoutCounterIsAnError() {
    testing::TestDatabase t;
    gcnnVaviDizer.execute("DELETE FROM ControlFileMaster WHERE ID='CT'");
    QVERIFY_THROWS_EXCEPTION(data::DbError, GetNextNo(gcnnVaviDizer, "CT"));
    QVERIFY_THROWS_EXCEPTION(data::DbError, GetNextNo(gcnnVaviDizer, "XX"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM ControlFileMaster").toInt(), 2);
}

// Every row fits (days−1)×perDay plus the smaller of lastDay and perDay. For example, 6 days of 8
// with 5 on the last day gives 5×8+5 = 45; a last day of 9 against 7 per day counts as 7, giving
// 4×7+7 = 35; a last day with 0 periods gives 4×8 = 32.
void tst_ModVaviDizer::periodsPerWeek_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<int>("expected");
    QTest::newRow("short last day") << 6 << 8 << 5 << 45;
    QTest::newRow("full last day") << 5 << 7 << 7 << 35;
    QTest::newRow("longer last day counts as ordinary") << 5 << 7 << 9 << 35;
    QTest::newRow("one day") << 1 << 6 << 6 << 6;
    QTest::newRow("last day without periods") << 5 << 8 << 0 << 32;
}

void tst_ModVaviDizer::periodsPerWeek() {
    QFETCH(int, days);
    QFETCH(int, perDay);
    QFETCH(int, lastDay);
    QFETCH(int, expected);
    // The same week is computed directly and again through a stored school, and both must agree.
    // SchoolWeek also reports the raw fields, a first day code of 1 and Monday as day 0.
    QCOMPARE((shell::Week{days, perDay, lastDay}.periodsPerWeek()), expected);
    testing::TestDatabase t;
    t.setSchool(days, perDay, lastDay);
    QVERIFY(gblnSchoolSetupDone);
    QCOMPARE(SchoolWeek().periodsPerWeek(), expected);
    QCOMPARE(SchoolWeek().workingDays, days);
    QCOMPARE(SchoolWeek().periodsPerDay, perDay);
    QCOMPARE(SchoolWeek().periodsOnLastDay, lastDay);
    QCOMPARE(SchoolWeek().firstDayCode, 1);
    QCOMPARE(SchoolWeek().dayName(0), QString("Monday"));
}

void tst_ModVaviDizer::loadSchoolTimings() {
    testing::TestDatabase t;
    // With no school row, the flag is false and the week has 0 periods.
    LoadSchoolTimings();
    QVERIFY(!gblnSchoolSetupDone);
    QCOMPARE(SchoolWeek().periodsPerWeek(), 0);
    // The fourth argument of setSchool gives the week's morning periods.
    t.setSchool(6, 8, 5, 4);
    QCOMPARE(SchoolWeek().morningPeriods, 4);
    gcnnVaviDizer.execute("DELETE FROM SchoolSetup");
    // Reloading after the row is deleted clears the flag but keeps the last week loaded. Only
    // ForgetSchool brings the week back to 0.
    LoadSchoolTimings();
    QVERIFY(!gblnSchoolSetupDone);
    QCOMPARE(SchoolWeek().periodsPerWeek(), 45);   // the last week stays
    QCOMPARE(SchoolWeek().workingDays, 6);
    ForgetSchool();
    QCOMPARE(SchoolWeek().periodsPerWeek(), 0);
}

// From the rows: the address is Address1 + "," + Address2, and the city line is city + "," + state
// + "-" + pincode. A NULL or empty part becomes empty text while its separator stays, so with
// every part gone the results are "," and ",-400001".
void tst_ModVaviDizer::loadSchoolDetails_data() {
    QTest::addColumn<QString>("update");   // makes parts of the stored school empty
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("city");
    QTest::newRow("all parts") << ""
                               << "Street 1,Area 2"
                               << "Kochi,Kerala-400001";
    QTest::newRow("no second line") << "UPDATE SchoolSetup SET Address2=NULL"
                                    << "Street 1,"
                                    << "Kochi,Kerala-400001";
    QTest::newRow("no first line") << "UPDATE SchoolSetup SET Address1=''"
                                   << ",Area 2"
                                   << "Kochi,Kerala-400001";
    QTest::newRow("no pincode") << "UPDATE SchoolSetup SET Pincode=NULL"
                                << "Street 1,Area 2"
                                << "Kochi,Kerala-";
    QTest::newRow("city and state blank") << "UPDATE SchoolSetup SET CityCode=0, Address1=NULL, Address2=''"
                                          << ","
                                          << ",-400001";
}

void tst_ModVaviDizer::loadSchoolDetails() {
    QFETCH(QString, update);
    QFETCH(QString, address);
    QFETCH(QString, city);
    testing::TestDatabase t;
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    t.setSchool(6, 8, 5, 4, 1);
    if (!update.isEmpty())
        gcnnVaviDizer.execute(update);
    LoadSchoolDetails();
    QCOMPARE(gstrSchoolName, QString("Test School"));
    QCOMPARE(gstrSchoolAddress, address);
    QCOMPARE(gstrSchoolCity, city);
    // A school whose city is gone yields no row: the lines keep their values.
    gcnnVaviDizer.execute("PRAGMA foreign_keys=OFF");
    gcnnVaviDizer.execute("UPDATE SchoolSetup SET CityCode=9, SchoolName='Other'");
    LoadSchoolDetails();
    QCOMPARE(gstrSchoolName, QString("Test School"));
    QCOMPARE(gstrSchoolCity, city);
}

void tst_ModVaviDizer::checkPrivilege() {
    testing::TestDatabase t;
    gintUserCode = 5;
    // With no UserPrivilegeMaster row yet, even user 5 is allowed everything and no refusal text
    // is set.
    QVERIFY(CheckPrivilege("frmStateMaster", "N"));   // no login at all: everything is allowed
    QVERIFY(gstrPrivilegeMsg.isEmpty());

    t.addUser(1, "Admin");
    t.addUser(2, "Clerk");
    // From here on a login exists, and rights are looked up in UserPrivilegeDetails by form name,
    // button letter and user code.
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (1, 'admin', 'hash', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('frmStateMaster', 'N', 2)");
    gintUserCode = 2;
    QVERIFY(CheckPrivilege("frmStateMaster", "N"));
    // The refusal text depends on the letter: E gives the modify text, N the new-entry text and X
    // the delete text.
    QVERIFY(!CheckPrivilege("frmStateMaster", "E"));
    QCOMPARE(gstrPrivilegeMsg, QString("You Have No Privilege To Modify This Entry"));
    QVERIFY(!CheckPrivilege("frmstatemaster", "N"));   // keys compare with case
    QCOMPARE(gstrPrivilegeMsg, QString("You Have No Privilege To Create New Entry"));
    QVERIFY(!CheckPrivilege("frmStateMaster", "X"));
    QCOMPARE(gstrPrivilegeMsg, QString("You Have No Privilege To Delete"));
    QVERIFY(CheckPrivilege("frmStateMaster", "N"));
    QCOMPARE(gstrPrivilegeMsg, QString("You Have No Privilege To Delete"));   // a grant keeps the old text
    gintUserCode = 1;
    QVERIFY(!CheckPrivilege("frmStateMaster", "N"));   // another user's right is not this user's
}

// The school week is 45 periods. Rows with CTSystem 'Y' are left out, while empty or NULL flags
// count. Traced: 20+10 = 30 is short; 30+15 = 45 is exact; 30+16 = 46 is exceeded; 35 plus an
// empty-flag 10 is 45, exact; 40 plus a NULL-flag 10 is 50, exceeded.
void tst_ModVaviDizer::allotmentGate_data() {
    QTest::addColumn<QList<int>>("periods");   // allotments of class 1 division A
    QTest::addColumn<QString>("ctSystem");     // CTSystem of one more row of 10 periods ("none": no row)
    QTest::addColumn<bool>("isShort");
    QTest::addColumn<bool>("isExceeded");
    QTest::newRow("no allotment") << QList<int>{} << "none" << false << false;
    QTest::newRow("only combined teacher rows are not looked at") << QList<int>{} << "Y" << false << false;
    QTest::newRow("short") << QList<int>{20, 10} << "Y" << true << false;
    QTest::newRow("exact") << QList<int>{30, 15} << "Y" << false << false;
    QTest::newRow("exceeded") << QList<int>{30, 16} << "Y" << false << true;
    QTest::newRow("combined teacher rows do not count") << QList<int>{45} << "Y" << false << false;
    QTest::newRow("empty flag counts") << QList<int>{35} << "" << false << false;
    QTest::newRow("null flag counts") << QList<int>{40} << "null" << false << true;
    // Loads past the largest whole number stay loads: never wrapped round to a short week.
    QTest::newRow("three rows of 999999999")
        << QList<int>{999999999, 999999999, 999999999} << "none" << false << true;
    // Three rows of 999999999 sum to 2999999997 and the max-int row plus 1 sums to 2147483648;
    // both pass the int range, and both must still count as exceeded.
    QTest::newRow("the largest whole number and one more")
        << QList<int>{std::numeric_limits<int>::max(), 1} << "none" << false << true;
}

void tst_ModVaviDizer::allotmentGate() {
    QFETCH(QList<int>, periods);
    QFETCH(QString, ctSystem);
    QFETCH(bool, isShort);
    QFETCH(bool, isExceeded);
    testing::TestDatabase t;
    t.setSchool(6, 8, 5);   // 45 periods a week
    t.addSubject(1, "English", "ENG");
    t.addTeacher(1, "Anna", "ANN");
    t.addClass(1, "I", 2);
    for (int p : periods)
        t.addAllotment(1, 1, 1, 1, p);
    if (ctSystem != "none") {
        t.addAllotment(1, 1, 1, 1, 10);
        // The extra row is the one with the largest rowid, which is the one just added. An empty
        // QVariant binds NULL.
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CTSystem=? WHERE rowid=(SELECT max(rowid) FROM "
                              "WorkAllotmentEntry)",
                              {ctSystem == "null" ? QVariant() : QVariant(ctSystem)});
    }
    QCOMPARE(IsPeriodsShort(), isShort);
    QCOMPARE(IsPeriodsExceeded(), isExceeded);
}

void tst_ModVaviDizer::gateCountsRowsOfMissingMastersOnceTheDivisionIsIn() {
    testing::TestDatabase t;
    t.setSchool(5, 7, 7);   // 35
    t.addSubject(1, "English", "ENG");
    t.addTeacher(1, "Anna", "ANN");
    t.addClass(1, "I", 2);
    t.addAllotment(9, 1, 2, 1, 50);   // teacher 9 does not exist: division B stays out
    QVERIFY(!IsPeriodsExceeded());
    QVERIFY(!IsPeriodsShort());
    t.addAllotment(1, 1, 2, 1, 1);   // now division B is in, and both rows count
    QVERIFY(IsPeriodsExceeded());
    // Both rows now count: 50 + 1 = 51. Division A has no allotment, so the list holds only
    // division B.
    const auto loads = AllottedClassDivisionLoads();
    QCOMPARE(int(loads.size()), 1);
    QCOMPARE(loads.front().total, 51);
    QCOMPARE(loads.front().divisionName, QString("B"));
    // With no school the week has 0 periods: any allotment exceeds it.
    ForgetSchool();
    QVERIFY(IsPeriodsExceeded());
}

// The second file is a copy of the test file, opened on its own connection with the test key and
// given its own school and rights. Its week is 5 days of 7 with 4 on the last day, so 4×7+4 = 32
// periods.
void tst_ModVaviDizer::rulesTakeTheirConnectionAndValues() {
    testing::TestDatabase t;
    // A second file on a connection of its own, with a school, rights and a code history of its own.
    const QString otherPath = QDir(t.folder()).filePath("Other.db");
    QVERIFY(QFile::copy(t.path(), otherPath));
    data::Database other;
    other.open(otherPath, testing::kTestKey);
    testing::SchoolBuilder(other)
        .week(5, 7, 4)
        .places(6, 1)
        .subjects(2)
        .teachers(2)
        .classes(1, 1)
        .allot(1, 1, 1, 1, 40)
        .build();
    other.execute("INSERT INTO UserMaster (UserCode, UserName, CreatedBy) VALUES (3, 'Ravi', 0)");
    other.execute(
        "INSERT INTO UserPrivilegeMaster (UserCode, LoginId, Password, Block) VALUES (3, 'ravi', 'x', 'N')");
    other.execute(
        "INSERT INTO UserPrivilegeDetails (FormName, ButtonName, UserCode) VALUES ('frmCityMaster', 'E', 3)");
    gintUserCode = 3;

    // The readers take a connection and return values without touching the shared state. On the
    // main file, which has no school, the week reader returns nothing and the details reader
    // reports not found.
    const std::optional<shell::Week> week = shell::readSchoolWeek(other);
    QVERIFY(week);
    QCOMPARE(week->periodsPerWeek(), 32);
    QCOMPARE(week->periodsOnLastDay, 4);
    QVERIFY(!gblnSchoolSetupDone);   // the readers leave the shared state alone
    QVERIFY(!shell::readSchoolWeek(gcnnVaviDizer));
    QCOMPARE(ReadSchoolDetails(other).name, QString("Test School"));
    QVERIFY(!ReadSchoolDetails(gcnnVaviDizer).found);

    // User 3 holds the E right for City Master in the second file only. User 4 is refused with the
    // modify text, and the shared refusal text stays empty.
    QVERIFY(CheckPrivilegeOf(other, 3, "frmCityMaster", "E").granted);
    const PrivilegeCheck refused = CheckPrivilegeOf(other, 4, "frmCityMaster", "E");
    QVERIFY(!refused.granted);
    QCOMPARE(refused.refusalText, QString("You Have No Privilege To Modify This Entry"));
    QVERIFY(gstrPrivilegeMsg.isEmpty());
    QVERIFY(CheckPrivilege("frmCityMaster", "X"));   // the main file has no login yet

    QCOMPARE(int(AllottedClassDivisionLoads(other).size()), 1);
    // Class 1 has 40 periods allotted in the second file: this exceeds a 32-period week and falls
    // short of a 41-period one.
    QVERIFY(IsPeriodsExceeded(other, 32) && !IsPeriodsShort(other, 32));
    QVERIFY(IsPeriodsShort(other, 41) && !IsPeriodsExceeded(other, 41));
    QVERIFY(!IsPeriodsShort() && !IsPeriodsExceeded());   // the main file has no allotment

    // A save through the second connection draws its code there (six states), not on the main file.
    masters::MasterEntry entry;
    entry.texts = QStringList{"Goa"};
    entry.userCode = 3;
    QCOMPARE(masters::saveMaster(other, masters::stateMaster(), false, 0, entry).code, 7);
    QCOMPARE(other.scalar("SELECT StateCode FROM StateMaster WHERE StateName='Goa'").toInt(), 7);
    // The main file still has no state with a code above 0, so the save drew its code only on the
    // second connection.
    QVERIFY(!gcnnVaviDizer.exists("SELECT 1 FROM StateMaster WHERE StateCode > 0"));
}

// Two sequences produce the same 200 draws. Each draw lies in 1..7, and both ends of that range
// are reached.
void tst_ModVaviDizer::randomSequenceIsFixedAndBounded() {
    RandomSequence a, b;
    QList<int> first, second;
    for (int i = 0; i < 200; ++i) {
        first << a.draw(7);
        second << b.draw(7);
    }
    QCOMPARE(first, second);
    for (int v : first)
        QVERIFY(v >= 1 && v <= 7);
    QVERIFY(first.contains(1) && first.contains(7));
    // The values follow from the generator's raw output alone.
    std::mt19937 raw(RandomSequence::kSeed);
    a.restart();
    for (int i = 0; i < 50; ++i) {
        const double r = double(raw()) / 4294967296.0;
        QCOMPARE(a.draw(10), std::min(10, 1 + int(std::floor(10 * r))));
    }
    QCOMPARE(a.draw(0), 0);
    QCOMPARE(a.draw(1), 1);
}

void tst_ModVaviDizer::badDatabaseEndsTheProgramNamingTheFile() {
    testing::TestDatabase t;
    // The main file is closed, its help and backup-log files are removed, and it is overwritten
    // with 4096 'x' bytes so it no longer opens as a database.
    gcnnVaviDizer.close();
    QFile::remove(t.path(data::DatabaseKind::Help));
    QFile::remove(t.path(data::DatabaseKind::BackupLog));
    QFile file(t.path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    file.close();

    int ends = 0;
    // The hook is replaced with a local counter for this test and cleared again afterwards.
    shell::SetEndProgramHook([&ends] { ++ends; });
    {
        Messages::Script script;
        script.ok();
        shell::frmSplash splash;
        // The splash's quit command leads to exactly one critical message, which names the main
        // file's path.
        splash.swfSplash_FSCommand("quit", "enter");
        QCOMPARE(script.shown.size(), 1);
        QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
        QVERIFY2(script.last().contains(t.path()), qPrintable(script.last()));
    }
    shell::SetEndProgramHook({});
    // The program was asked to end once, and the connection stays closed. The bad file's bytes are
    // unchanged, and the help and backup-log files were not created again.
    QCOMPARE(ends, 1);
    QVERIFY(!gcnnVaviDizer.isOpen());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(4096, 'x'));
    QVERIFY(!QFile::exists(t.path(data::DatabaseKind::Help)));
    QVERIFY(!QFile::exists(t.path(data::DatabaseKind::BackupLog)));
}

VD_TEST_MAIN(tst_ModVaviDizer)
#include "tst_modvavidizer.moc"
