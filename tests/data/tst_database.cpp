// The data layer: opening and creating keyed files, bound statements, the transaction guard, the
// relationships the schema enforces and the refusal texts they give.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "data/Dates.h"
#include "data/RuntimeTables.h"
#include "shell/screens/modVaviDizer.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QtTest>

using namespace data;
using modVaviDizer::gcnnVaviDizer;

// Tests the data layer through the shared connection gcnnVaviDizer. Most tests first build a
// testing::TestDatabase, then write rows and read them back with scalar or select queries. Each
// _data slot feeds named rows to its partner slot through QFETCH, so one body runs once per case.
// Refusal tests wrap their writes in a Transaction and catch DbError, then check its description,
// deleteText or saveText and confirm the tables are unchanged. Some tests close gcnnVaviDizer and
// call modVaviDizer::ConnectDatabase again, so they depend on the files the TestDatabase left in
// its folder.
class tst_Database : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseHoldsSeedContent();
    void existingDatabaseIsNeverSeededAgain();
    void badFilesAreRefusedByName_data();
    void badFilesAreRefusedByName();
    void missingSettingsFileIsNamed();
    void valuesAreBoundNeverSpliced();
    void transactionRollsBackUnlessCommitted();
    void fiveColumnAllotmentInsertReadsBackDefaults();
    void relationshipRefusals_data();
    void relationshipRefusals();
    void relationshipRefusalsOnSave_data();
    void relationshipRefusalsOnSave();
    void legitimateRewritesAreAccepted_data();
    void legitimateRewritesAreAccepted();
    void codeZeroRowsSatisfyReferences();
    void classwiseTableCreatedOnceAndKept();
    void settingsTablesQuotePeriodColumns();
    void settingsTablesRefuseOddPeriodNames();
    void sideDatabasesHaveTheirTables();
    void datesAreIsoStoredAndShownInTheCLocale();
};

namespace {
// Every value of the tables a save may touch, so a test can tell that a refused save left nothing behind.
QString contentOf(const QStringList& tables) {
    QString all;
    for (const QString& table : tables)
        for (const Row& r : gcnnVaviDizer.select(QString("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
            for (int i = 0; i < r.size(); ++i)
                all += (r.isNull(i) ? QString("<null>") : r.toText(i)) + '|';
            all += '\n';
        }
    return all;
}
}   // namespace

// A fresh file is seeded with seven days in order, one counter row each for CC, CP and CT starting
// at 1, the TTCODE table, a code-zero row in each master, an empty Options table and both side
// files.
void tst_Database::newDatabaseHoldsSeedContent() {
    testing::TestDatabase t;
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM DayMaster").toInt(), 7);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT DayName FROM DayMaster WHERE OriginalDayCode=1").toString(),
             QString("Monday"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT group_concat(DayCode) FROM DayMaster").toString(),
             QString("1,2,3,4,5,6,7"));
    // ID || NextNo joins each counter's name to its next number, so 'CC' with 1 gives 'CC1'; the
    // inner ORDER BY ID fixes the order CC, CP, CT.
    QCOMPARE(gcnnVaviDizer
                 .scalar("SELECT group_concat(ID || NextNo) FROM "
                         "(SELECT ID, NextNo FROM ControlFileMaster ORDER BY ID)")
                 .toString(),
             QString("CC1,CP1,CT1"));
    QVERIFY(gcnnVaviDizer.tableExists("TTCODE"));
    // Readers match a date's weekday name against these, so they are the full English names.
    for (int day = 1; day <= 7; ++day)
        QCOMPARE(
            gcnnVaviDizer.scalar("SELECT DayName FROM DayMaster WHERE OriginalDayCode=?", {day}).toString(),
            QLocale::c().dayName(day, QLocale::LongFormat));
    const QList<QPair<const char*, const char*>> codeZeroRows{{"StateMaster", "StateCode"},
                                                              {"CityMaster", "CityCode"},
                                                              {"BloodGroupMaster", "BloodGroupCode"},
                                                              {"SalutationMaster", "SalutationCode"},
                                                              {"SubjectMaster", "SubjectCode"},
                                                              {"TeacherMaster", "TeacherCode"},
                                                              {"ClassDivisionMaster", "ClassCode"},
                                                              {"PeriodDuration", "PeriodCode"},
                                                              {"UserMaster", "UserCode"}};
    // Each of these tables must hold its code-zero row and nothing else: the first check counts
    // code 0, the second counts all rows.
    for (const auto& [table, code] : codeZeroRows) {
        const QString sql = QString("SELECT count(*) FROM %1 WHERE %2=0").arg(table, code);
        QVERIFY2(gcnnVaviDizer.scalar(sql).toInt() == 1, table);
        QVERIFY2(gcnnVaviDizer.scalar(QString("SELECT count(*) FROM %1").arg(table)).toInt() == 1, table);
    }
    // The code-zero city points at the code-zero state, so the seed rows themselves satisfy the
    // city-to-state reference.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode=0").toInt(), 0);
    QCOMPARE(
        gcnnVaviDizer.scalar("SELECT count(*) FROM ClassDivisionDetails WHERE ClassCode=0 AND DivisionCode=0")
            .toInt(),
        1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM Options").toInt(), 0);
    // Connecting also creates the help and backup-log files beside the main file.
    QVERIFY(QFile::exists(t.path(DatabaseKind::Help)));
    QVERIFY(QFile::exists(t.path(DatabaseKind::BackupLog)));
}

// A day is deleted and the CP counter moved to 9 before reconnecting; if seeding ran again the
// count would return to 7 or the counter to 1.
void tst_Database::existingDatabaseIsNeverSeededAgain() {
    testing::TestDatabase t;
    gcnnVaviDizer.execute("DELETE FROM DayMaster WHERE OriginalDayCode=7");
    gcnnVaviDizer.execute("UPDATE ControlFileMaster SET NextNo=9 WHERE ID='CP'");
    gcnnVaviDizer.close();
    modVaviDizer::ConnectDatabase();
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM DayMaster").toInt(), 6);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NextNo FROM ControlFileMaster WHERE ID='CP'").toInt(), 9);
}

void tst_Database::badFilesAreRefusedByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");   // what the refusal says besides the file's name
    // No other file of the folder opens with the key, so nothing says the file is damaged.
    QTest::newRow("keyed with another password") << "otherkey"
                                                 << "protected by another password";
    // An empty words value always passes the contains check, so this row checks only the file
    // name, the hidden key and the absence of "damaged".
    QTest::newRow("not a database") << "garbage"
                                    << "";
    // This row drops ControlFileMaster from a good file, and the refusal must name that table.
    QTest::newRow("seed table missing") << "notable"
                                        << "ControlFileMaster";
    QTest::newRow("plain unkeyed database") << "plain"
                                            << "";
}

// Each case damages the main file in its own way, then requires ConnectDatabase to refuse it
// without writing to it or creating the side files.
void tst_Database::badFilesAreRefusedByName() {
    QFETCH(QString, kind);
    QFETCH(QString, words);
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    const QString path = t.path();
    // The side files are removed first, so the final checks show that a refused connect leaves no
    // new side files behind.
    QFile::remove(t.path(DatabaseKind::Help));
    QFile::remove(t.path(DatabaseKind::BackupLog));
    // Both cases build a new database at the same path with one table: "plain" gets an empty key,
    // "otherkey" a key other than the test key.
    if (kind == "otherkey" || kind == "plain") {
        QFile::remove(path);
        Database other;
        other.create(path, kind == "plain" ? QString() : QString("another-key"));
        other.execScript("CREATE TABLE TTCODE (Code INTEGER)");
    } else if (kind == "garbage") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else {
        Database db;
        db.open(path, testing::kTestKey);
        db.execScript("DROP TABLE ControlFileMaster");
    }
    // The file's bytes are read before connecting, so the comparison after the refusal proves the
    // connect did not change the file.
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("the file was accepted");
    } catch (const DbError& e) {
        // The refusal must name VaviDizer.db, must never show the key, must contain the case's
        // words and must not call the file damaged.
        QVERIFY2(e.description().contains("VaviDizer.db"), qPrintable(e.description()));
        QVERIFY(!e.description().contains(testing::kTestKey));
        QVERIFY2(e.description().contains(words), qPrintable(e.description()));
        QVERIFY2(!e.description().contains("damaged"), qPrintable(e.description()));
    }
    // After a refusal the shared connection stays closed.
    QVERIFY(!gcnnVaviDizer.isOpen());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    QVERIFY(!QFile::exists(t.path(DatabaseKind::Help)));
    QVERIFY(!QFile::exists(t.path(DatabaseKind::BackupLog)));
}

// The settings file is deleted from the test folder and the application is pointed at that folder;
// reconnecting must then fail with a message naming VaviDizer.ini.
void tst_Database::missingSettingsFileIsNamed() {
    testing::TestDatabase t;
    QFile::remove(data::settingsPath(t.folder()));
    modVaviDizer::SetApplicationFolder(t.folder());
    gcnnVaviDizer.close();
    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("started without settings");
    } catch (const DbError& e) {
        QVERIFY(e.description().contains("VaviDizer.ini"));
    }
}

void tst_Database::valuesAreBoundNeverSpliced() {
    testing::TestDatabase t;
    // The text closes a quote and adds a second statement, so it would drop StateMaster if it were
    // pasted into the SQL rather than bound.
    const QString hostile = "x'); DROP TABLE StateMaster; --";
    t.addState(1, hostile);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateName FROM StateMaster WHERE StateCode=?", {1}).toString(),
             hostile);
    QVERIFY(gcnnVaviDizer.tableExists("StateMaster"));
    // A statement with a placeholder but no value to bind throws DbError instead of running.
    QVERIFY_THROWS_EXCEPTION(DbError, gcnnVaviDizer.execute("SELECT ?", {}));
    // quotedIdentifier throws on a name holding a semicolon and spaces, and wraps a plain name in
    // double quotes.
    QVERIFY_THROWS_EXCEPTION(DbError, data::quotedIdentifier("StateMaster; DROP TABLE x"));
    QCOMPARE(data::quotedIdentifier("StateMaster"), QString("\"StateMaster\""));
}

// A Transaction guard rolls back its writes when it is left without commit(), whether by the end
// of a block or by an exception.
void tst_Database::transactionRollsBackUnlessCommitted() {
    testing::TestDatabase t;
    {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
    }
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode=1").toInt(), 0);
    // The second state differs from the first only in case, so it is refused; the throw leaves the
    // guard uncommitted and both rows go.
    try {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
        t.addState(2, "kerala");   // the names are unique without regard to case
        tr.commit();
        QFAIL("duplicate accepted");
    } catch (const DbError& e) {
        // A uniqueness failure is not a relationship refusal, and for such errors saveText is the
        // plain description.
        QVERIFY(!e.isRelationshipRefusal());
        QCOMPARE(e.saveText(), e.description());
    }
    // StateCode>0 leaves out the seeded code-zero row, so a count of 0 shows that Kerala from the
    // failed block was also taken back.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode>0").toInt(), 0);
    {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
        tr.commit();
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode>0").toInt(), 1);
    // An inner guard left without its commit takes its own rows back, though the outer one commits.
    {
        Transaction outer(gcnnVaviDizer);
        t.addState(2, "Goa");
        {
            Transaction inner(gcnnVaviDizer);
            t.addState(3, "Assam");
        }
        // Closing the inner guard does not end the outer transaction.
        QVERIFY(gcnnVaviDizer.inTransaction());
        t.addState(4, "Bihar");
        outer.commit();
    }
    // Goa and Bihar are kept by the outer commit, while Assam, written inside the uncommitted
    // inner guard, is gone.
    QCOMPARE(gcnnVaviDizer
                 .scalar("SELECT group_concat(StateName) FROM (SELECT StateName FROM StateMaster "
                         "WHERE StateCode>0 ORDER BY StateCode)")
                 .toString(),
             QString("Kerala,Goa,Bihar"));
    QCOMPARE(gcnnVaviDizer.transactionDepth(), 0);
}

// A five-value allotment gets zero group numbers, and the CP, CC, CT and system columns read back
// as NULL.
void tst_Database::fiveColumnAllotmentInsertReadsBackDefaults() {
    testing::TestDatabase t;
    t.addSubject(1, "English", "ENG");
    t.addAllotment(1, 1, 1, 1, 6);
    // SQLite matches column names without regard to case, so CPGroupno finds the CPGroupNo column.
    const Rows rows = gcnnVaviDizer.select("SELECT * FROM WorkAllotmentEntry WHERE CPGroupno=0");
    QCOMPARE(int(rows.size()), 1);
    const Row& r = rows.front();
    QCOMPARE(r.columns(),
             QStringList({"TeacherCode", "ClassCode", "DivisionCode", "SubjectCode", "NoOfSectionPeriods",
                          "CP", "CC", "CT", "CPGroupNo", "CCGroupNo", "CTGroupNo", "CCSystem", "CTSystem"}));
    QCOMPARE(r.toInt("CPGroupNo"), 0);
    QCOMPARE(r.toInt("CCGroupNo"), 0);
    QCOMPARE(r.toInt("CTGroupNo"), 0);
    for (const char* c : {"CP", "CC", "CT", "CCSystem", "CTSystem"})
        QVERIFY2(r.value(c).isNull(), c);
}

// Each delete targets a row that the setup of relationshipRefusals names from another table, and
// the paired query counts that row afterwards.
void tst_Database::relationshipRefusals_data() {
    QTest::addColumn<QString>("deleteSql");
    QTest::addColumn<QString>("stillThere");
    QTest::newRow("state named by a city") << "DELETE FROM StateMaster WHERE StateCode=1"
                                           << "SELECT count(*) FROM StateMaster WHERE StateCode=1";
    QTest::newRow("city named by the school") << "DELETE FROM CityMaster WHERE CityCode=1"
                                              << "SELECT count(*) FROM CityMaster WHERE CityCode=1";
    QTest::newRow("city named by a teacher") << "DELETE FROM CityMaster WHERE CityCode=2"
                                             << "SELECT count(*) FROM CityMaster WHERE CityCode=2";
    QTest::newRow("blood group named by a teacher")
        << "DELETE FROM BloodGroupMaster WHERE BloodGroupCode=1"
        << "SELECT count(*) FROM BloodGroupMaster WHERE BloodGroupCode=1";
    QTest::newRow("salutation named by a teacher")
        << "DELETE FROM SalutationMaster WHERE SalutationCode=1"
        << "SELECT count(*) FROM SalutationMaster WHERE SalutationCode=1";
    QTest::newRow("subject in an allotment") << "DELETE FROM SubjectMaster WHERE SubjectCode=1"
                                             << "SELECT count(*) FROM SubjectMaster WHERE SubjectCode=1";
    QTest::newRow("subject of a placed period") << "DELETE FROM SubjectMaster WHERE SubjectCode=2"
                                                << "SELECT count(*) FROM SubjectMaster WHERE SubjectCode=2";
    QTest::newRow("subject of a substitution") << "DELETE FROM SubjectMaster WHERE SubjectCode=3"
                                               << "SELECT count(*) FROM SubjectMaster WHERE SubjectCode=3";
    QTest::newRow("subject of a class teacher") << "DELETE FROM SubjectMaster WHERE SubjectCode=4"
                                                << "SELECT count(*) FROM SubjectMaster WHERE SubjectCode=4";
    QTest::newRow("user holding a login") << "DELETE FROM UserMaster WHERE UserCode=1"
                                          << "SELECT count(*) FROM UserMaster WHERE UserCode=1";
    QTest::newRow("user holding a right") << "DELETE FROM UserMaster WHERE UserCode=2"
                                          << "SELECT count(*) FROM UserMaster WHERE UserCode=2";
}

// One setup names every master row that the delete cases target, then each delete must be refused
// with the fixed delete text.
void tst_Database::relationshipRefusals() {
    QFETCH(QString, deleteSql);
    QFETCH(QString, stillThere);
    testing::TestDatabase t;
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    t.addCity(2, 1, "Thrissur");
    t.setSchool(6, 8, 5, 4, 1);
    t.addSalutation(1, "Mr.");
    t.addBloodGroup(1, "O+");
    // Subjects 1 to 4 are each named from a different table below, matching the case names:
    // allotment, placed period, substitution and class teacher.
    for (int s = 1; s <= 4; ++s)
        t.addSubject(s, QString("Subject %1").arg(s), QString("S%1").arg(s));
    // Teacher 1 names salutation 1, city 2, blood group 1 and subject 4, which covers four of the
    // delete cases.
    gcnnVaviDizer.execute(
        "INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
        "CityCode, BloodGroupCode, NoOfPeriods, SubjectCode) VALUES (1, 1, 'Anna', 'ANN', 2, 1, "
        "30, 4)");
    t.addAllotment(1, 1, 1, 1, 5);
    gcnnVaviDizer.execute("INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 2, 1, 'M', '', '', '')");
    gcnnVaviDizer.execute(
        "INSERT INTO SubstituteAllotment VALUES (1, '2008-01-05', 1, 6, 0, 1, 1, 1, 3, 'S', 1)");
    t.addUser(1, "Admin");
    t.addUser(2, "Clerk");
    // User 1 is named by a login row and user 2 by a right, so either delete must be refused.
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (1, 'admin', 'hash', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('Masters', 'D', 2)");

    try {
        Transaction tr(gcnnVaviDizer);
        gcnnVaviDizer.execute(deleteSql);
        tr.commit();
        QFAIL("the delete was accepted");
    } catch (const DbError& e) {
        // The refusal is flagged as a relationship refusal, and its delete text is fixed, using \r
        // between its two lines.
        QVERIFY(e.isRelationshipRefusal());
        QCOMPARE(e.deleteText(),
                 QString("This Data Is Already Used By Other Screen(s).\rYou Cannot Delete This Data."));
    }
    // The targeted row is still present after the refused delete.
    QVERIFY(gcnnVaviDizer.scalar(stillThere).toInt() >= 1);
}

void tst_Database::relationshipRefusalsOnSave_data() {
    QTest::addColumn<QString>("saveSql");
    // Code 3 of each master was deleted by another workstation; code 9 never existed.
    QTest::newRow("city of a missing state") << "INSERT INTO CityMaster VALUES (5, 3, 'Goa')";
    QTest::newRow("school in a missing city")
        << "INSERT INTO SchoolSetup VALUES ('New School', 'Street', '', 3, "
           "'400001', 5, 7, 7, 4, 1)";
    QTest::newRow("teacher in a missing city") << "UPDATE TeacherMaster SET CityCode=3 WHERE TeacherCode=1";
    QTest::newRow("teacher of a missing blood group")
        << "UPDATE TeacherMaster SET BloodGroupCode=3 WHERE TeacherCode=1";
    QTest::newRow("teacher with a missing salutation")
        << "INSERT INTO TeacherMaster VALUES (2, 3, 'Bina', 'BIN', NULL, 'S', NULL, NULL, '', '', '', 0, '', "
           "'', 0, "
           "'', 30, 2, 0, 0, 0, 0)";
    QTest::newRow("allotment of a missing subject")
        << "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, "
           "DivisionCode, SubjectCode, NoOfSectionPeriods) VALUES (1, 1, 1, 3, 5)";
    QTest::newRow("combined row of a missing subject")
        << "INSERT INTO WorkAllotmentEntry VALUES (1, 1, 1, 9, 5, 'CP', '', '', 4, 0, 0, '', '')";
    // The fifth value names subject 3, deleted in the setup below.
    QTest::newRow("placed period of a missing subject")
        << "INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 3, 1, 'M', '', "
           "'', '')";
    QTest::newRow("substitution of a missing subject")
        << "INSERT INTO SubstituteAllotment VALUES (1, '2008-01-05', 1, 6, 0, 1, 1, 1, 3, 'S', 1)";
    QTest::newRow("class teacher of a missing subject")
        << "UPDATE TeacherMaster SET ClassCode=1, DivisionCode=1, "
           "SubjectCode=3, PeriodCode=1 WHERE TeacherCode=1";
    QTest::newRow("login of a missing user")
        << "INSERT INTO UserPrivilegeMaster VALUES (3, 'clerk', 'hash', 'N', 0)";
    // User 9 never existed, so this right points at nothing.
    QTest::newRow("right of a missing user") << "INSERT INTO UserPrivilegeDetails VALUES ('Masters', 'D', 9)";
}

// The setup writes codes 1 and 3 of each master, then deletes every code-3 row, as another
// workstation would; each save case then names a deleted or never-existing row and must be
// refused.
void tst_Database::relationshipRefusalsOnSave() {
    QFETCH(QString, saveSql);
    testing::TestDatabase t;
    // Both cities are placed in state 1 and the teacher names only code-1 rows, so deleting the
    // code-3 rows is not itself refused.
    for (int code : {1, 3}) {
        const QString n = QString::number(code);
        t.addState(code, "State " + n);
        t.addCity(code, 1, "City " + n);
        t.addSalutation(code, "S" + n);
        t.addBloodGroup(code, "B" + n);
        t.addSubject(code, "Subject " + n, "S" + n);
        t.addUser(code, "User " + n);
    }
    gcnnVaviDizer.execute(
        "INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
        "CityCode, BloodGroupCode, NoOfPeriods) VALUES (1, 1, 'Anna', 'ANN', 1, 1, 30)");
    t.addClass(1, "I", 2);
    // Another workstation's deletes of the code-3 rows, just before this save.
    for (const char* sql :
         {"DELETE FROM StateMaster WHERE StateCode=3", "DELETE FROM CityMaster WHERE CityCode=3",
          "DELETE FROM SalutationMaster WHERE SalutationCode=3",
          "DELETE FROM BloodGroupMaster WHERE BloodGroupCode=3",
          "DELETE FROM SubjectMaster WHERE SubjectCode=3", "DELETE FROM UserMaster WHERE UserCode=3"})
        gcnnVaviDizer.execute(sql);

    const QStringList tables{"StateMaster",         "CityMaster",          "SalutationMaster",
                             "BloodGroupMaster",    "SubjectMaster",       "UserMaster",
                             "SchoolSetup",         "TeacherMaster",       "WorkAllotmentEntry",
                             "VaviDizer",           "SubstituteAllotment", "UserPrivilegeMaster",
                             "UserPrivilegeDetails"};
    // The snapshot covers every table a save case may touch, to compare after the refusal.
    const QString before = contentOf(tables);
    try {
        Transaction tr(gcnnVaviDizer);
        // Subject 5 is a valid write in the same transaction; the unchanged snapshot afterwards
        // shows that it was taken back along with the refused statement.
        t.addSubject(5, "Maths", "MAT");   // a good write of the same save
        gcnnVaviDizer.execute(saveSql);
        tr.commit();
        QFAIL("the save was accepted");
    } catch (const DbError& e) {
        QVERIFY(e.isRelationshipRefusal());
        // The save text differs from the delete text, telling the user that a chosen master row no
        // longer exists.
        QCOMPARE(e.saveText(), QString("Selected Master Data Is Deleted.\rYou Cannot Save This Data."));
    }
    // The refusal ends the transaction, and every table matches the snapshot taken before it.
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(contentOf(tables), before);
}

void tst_Database::legitimateRewritesAreAccepted_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    // A division's name is unique within its class, so a swap goes through a cleared name.
    QTest::newRow("division names swapped in place")
        << QStringList{"UPDATE ClassDivisionDetails SET DivisionName=NULL WHERE ClassCode=1 AND "
                       "DivisionCode=1",
                       "UPDATE ClassDivisionDetails SET DivisionName='A' WHERE ClassCode=1 AND "
                       "DivisionCode=2",
                       "UPDATE ClassDivisionDetails SET DivisionName='B' WHERE ClassCode=1 AND "
                       "DivisionCode=1"}
        << "SELECT group_concat(DivisionName) FROM (SELECT DivisionName FROM ClassDivisionDetails "
           "WHERE ClassCode=1 ORDER BY DivisionCode)"
        << "B,A";
    // Class names that differ only in case are both accepted.
    QTest::newRow("class names that differ in case")
        << QStringList{"INSERT INTO ClassDivisionMaster VALUES (2, 'XI', 1, 2)",
                       "INSERT INTO ClassDivisionMaster VALUES (3, 'xi', 1, 3)"}
        << "SELECT count(*) FROM ClassDivisionMaster WHERE ClassCode IN (2, 3)"
        << "2";
    // Two classes briefly share ClassOrder 1 inside the transaction; after the renumbering class 2
    // sorts first.
    QTest::newRow("class orders tied, then renumbered")
        << QStringList{"INSERT INTO ClassDivisionMaster VALUES (2, 'II', 1, 1)",
                       "UPDATE ClassDivisionMaster SET ClassOrder=2 WHERE ClassCode=1",
                       "UPDATE ClassDivisionMaster SET ClassOrder=1 WHERE ClassCode=2"}
        << "SELECT group_concat(ClassCode) FROM (SELECT ClassCode FROM ClassDivisionMaster WHERE ClassCode>0 "
           "ORDER BY ClassOrder)"
        << "2,1";
    // Periods above 5 are deleted, with the code-zero row kept, and period 6 is added back; the
    // result lists 0 then 1 to 6.
    QTest::newRow("fewer periods a day, periods 1 to 5 in use")
        << QStringList{"DELETE FROM PeriodDuration WHERE PeriodCode > 5 AND PeriodCode <> 0",
                       "UPDATE PeriodDuration SET PeriodName='P1', Minutes=45 WHERE PeriodCode=1",
                       "UPDATE PeriodDuration SET PeriodName='P5', Minutes=45 WHERE PeriodCode=5",
                       "INSERT INTO PeriodDuration VALUES (6, 'P6', 30)"}
        << "SELECT group_concat(PeriodCode) FROM (SELECT PeriodCode FROM PeriodDuration ORDER BY PeriodCode)"
        << "0,1,2,3,4,5,6";
    // The DayCodes are rewritten one at a time, so some steps hold duplicates; after the first
    // update, days 1 and 3 both have DayCode 1. Read in OriginalDayCode order, the result is
    // 6,7,1,2,3,4,5.
    QTest::newRow("the week starts on the third day")
        << QStringList{"UPDATE DayMaster SET DayCode=1 WHERE OriginalDayCode=3",
                       "UPDATE DayMaster SET DayCode=2 WHERE OriginalDayCode=4",
                       "UPDATE DayMaster SET DayCode=3 WHERE OriginalDayCode=5",
                       "UPDATE DayMaster SET DayCode=4 WHERE OriginalDayCode=6",
                       "UPDATE DayMaster SET DayCode=5 WHERE OriginalDayCode=7",
                       "UPDATE DayMaster SET DayCode=6 WHERE OriginalDayCode=1",
                       "UPDATE DayMaster SET DayCode=7 WHERE OriginalDayCode=2"}
        << "SELECT group_concat(DayCode) FROM (SELECT DayCode FROM DayMaster ORDER BY OriginalDayCode)"
        << "6,7,1,2,3,4,5";
    // The school row is deleted and written again with city 0, which the seeded code-zero city
    // satisfies.
    QTest::newRow("school row replaced")
        << QStringList{"DELETE FROM SchoolSetup",
                       "INSERT INTO SchoolSetup VALUES ('Other', 'a', '', 0, '1', 5, 6, 6, 3, 1)"}
        << "SELECT group_concat(SchoolName) FROM SchoolSetup"
        << "Other";
    // The two rows differ only in the sixth value and in the 'Y' of the last one, and both are
    // kept.
    QTest::newRow("combined teacher group in one class slot")
        << QStringList{"INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 1, 1, '1', '', '', '')",
                       "INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 1, 2, '1', '', '', 'Y')"}
        << "SELECT count(*) FROM VaviDizer"
        << "2";
    // The two rows differ in the second value, and the second carries 'CC'; both are kept.
    QTest::newRow("combined class group in one teacher slot")
        << QStringList{"INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 1, 1, 'M', '', '', '')",
                       "INSERT INTO VaviDizer VALUES (1, 2, 1, 1, 1, 1, 'M', '', 'CC', '')"}
        << "SELECT count(*) FROM VaviDizer"
        << "2";
}

// Each case's statements run on a school, one subject, two teachers and class 1 in a single
// transaction; any refusal throws and fails the test before the check runs.
void tst_Database::legitimateRewritesAreAccepted() {
    QFETCH(QStringList, statements);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    testing::TestDatabase t;
    t.setSchool(6, 8, 5);
    t.addSubject(1, "English", "ENG");
    t.addTeacher(1, "Anna", "ANN");
    t.addTeacher(2, "Bina", "BIN");
    t.addClass(1, "I", 2);
    Transaction tr(gcnnVaviDizer);
    for (const QString& sql : statements)
        gcnnVaviDizer.execute(sql);
    tr.commit();
    QCOMPARE(gcnnVaviDizer.scalar(check).toString(), expected);
}

// A teacher naming city, blood group and subject 0 is accepted, because the seeded code-zero rows
// satisfy those references.
void tst_Database::codeZeroRowsSatisfyReferences() {
    testing::TestDatabase t;
    t.addSalutation(1, "Ms.");
    gcnnVaviDizer.execute(
        "INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
        "CityCode, BloodGroupCode, SubjectCode) VALUES (1, 1, 'Bina', 'BIN', 0, 0, 0)");
    QCOMPARE(gcnnVaviDizer.scalar("SELECT CityCode + BloodGroupCode FROM TeacherMaster WHERE TeacherCode=1")
                 .toInt(),
             0);
}

// The table is dropped first; the first ensure call must create it, and the second must keep both
// the table and the row written between the calls.
void tst_Database::classwiseTableCreatedOnceAndKept() {
    testing::TestDatabase t;
    gcnnVaviDizer.execute("DROP TABLE ClasswiseNoOfWorkingDays");   // a file opened without its steps
    ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    gcnnVaviDizer.execute("INSERT INTO ClasswiseNoOfWorkingDays VALUES (1, 5)");
    ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    // SQLite matches table names without regard to case, so the lower-case name finds the table.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NoOfWorkingDays FROM classwisenoofworkingdays WHERE ClassCode=1")
                 .toInt(),
             5);
}

// The settings tables are dropped and created again with one column per period name, placed
// between the name column and the trailing code and count columns.
void tst_Database::settingsTablesQuotePeriodColumns() {
    testing::TestDatabase t;
    const QStringList periods{"P1", "P2", "P3", "P4", "P5", "P6"};
    {
        Transaction tr(gcnnVaviDizer);
        dropTeacherSettingsTable(gcnnVaviDizer);
        dropSubjectSettingsTable(gcnnVaviDizer);
        createTeacherSettingsTable(gcnnVaviDizer, periods);
        // The subject table is given " P1 " with spaces, and creating it must still succeed; it
        // ends up with ten columns.
        createSubjectSettingsTable(gcnnVaviDizer, {" P1 ", "P2", "P3", "P4", "P5", "P6"});
        tr.commit();
    }
    gcnnVaviDizer.execute(
        "INSERT INTO AGP1TeacherDetails VALUES ('Anna', 'No', '', '', '', '', '', '5', '30', '1', "
        "'0')");
    const Rows teacher = gcnnVaviDizer.select("SELECT * FROM AGP1TeacherDetails");
    QCOMPARE(teacher.front().columns(), QStringList({"TeacherName", "P1", "P2", "P3", "P4", "P5", "P6",
                                                     "TeacherCode", "NoOfPeriods", "Counts", "POLWDC"}));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM AGP1TeacherDetails WHERE P1='No' AND TeacherCode='5'")
                 .toInt(),
             1);
    gcnnVaviDizer.execute(
        "INSERT INTO AGP1SubjectDetails VALUES ('Maths', '', '', '', '', '', 'No', '3', '1', '0')");
    QCOMPARE(gcnnVaviDizer.select("SELECT * FROM AGP1SubjectDetails").front().size(), 10);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM AGP1SubjectDetails WHERE SubjectCode=3").toInt(), 1);
}

// Each list adds one bad name to a good one: quotes with a second statement, a space, P123 or an
// empty name; every attempt must throw DbError.
void tst_Database::settingsTablesRefuseOddPeriodNames() {
    testing::TestDatabase t;
    for (const QString& bad :
         {QString("P1\" TEXT); DROP TABLE VaviDizer; --"), QString("Period 1"), QString("P123"), QString()}) {
        // Each attempt runs in its own guard that is never committed, so nothing from a failed
        // create stays.
        Transaction tr(gcnnVaviDizer);
        QVERIFY_THROWS_EXCEPTION(DbError, createTeacherSettingsTable(gcnnVaviDizer, {"P1", bad}));
    }
    // No teacher settings table was created, and the VaviDizer table named in the first bad name
    // still exists.
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(gcnnVaviDizer.tableExists("VaviDizer"));
}

// OpenSideDatabase opens the help and backup-log files, which hold their own tables; the stored
// utility password hash begins with the Argon2id prefix $argon2id.
void tst_Database::sideDatabasesHaveTheirTables() {
    testing::TestDatabase t;
    Database help;
    modVaviDizer::OpenSideDatabase(help, DatabaseKind::Help);
    QVERIFY(help.tableExists("VaviDizerDetails"));
    Database log;
    modVaviDizer::OpenSideDatabase(log, DatabaseKind::BackupLog);
    QVERIFY(log.tableExists("BackupDatabase"));
    QVERIFY(log.tableExists("RestoreDatabase"));
    QCOMPARE(modVaviDizer::Settings().utilityPasswordHash.left(9), QString("$argon2id"));
}

void tst_Database::datesAreIsoStoredAndShownInTheCLocale() {
    const QLocale previous;
    // The default locale is set to German so the checks show that storing and showing dates does
    // not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDate d(2008, 1, 5);
    // Stored dates are ISO yyyy-MM-dd; shown dates are day/short English month/year, and both
    // forms parse back to the same date.
    QCOMPARE(storedDate(d), QString("2008-01-05"));
    QCOMPARE(displayDate(d), QString("05/Jan/2008"));
    QCOMPARE(dateFromDisplay("05/Jan/2008"), d);
    QCOMPARE(dateFromStored(storedDateValue(d)), d);
    // An invalid date is stored as NULL, and a null value reads back as an invalid date.
    QVERIFY(storedDateValue(QDate()).isNull());
    QVERIFY(!dateFromStored(QVariant()).isValid());
    QLocale::setDefault(previous);
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_Database)
#include "tst_database.moc"
