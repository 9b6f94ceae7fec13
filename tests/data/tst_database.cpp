// The data layer: opening and creating keyed files, bound statements, the transaction guard, the
// relationships the schema enforces and the refusal texts they give.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "data/RuntimeTables.h"
#include "shell/modVaviDizer.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QtTest>

using namespace data;
using modVaviDizer::gcnnVaviDizer;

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
    void saveAgainstDeletedMasterWritesNothing();
    void codeZeroRowsSatisfyReferences();
    void classwiseTableCreatedOnceAndKept();
    void settingsTablesQuotePeriodColumns();
    void settingsTablesRefuseOddPeriodNames();
    void sideDatabasesHaveTheirTables();
};

void tst_Database::newDatabaseHoldsSeedContent() {
    testing::TestDatabase t;
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM DayMaster").toInt(), 7);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT DayName FROM DayMaster WHERE OriginalDayCode=1").toString(),
             QString("Monday"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT group_concat(DayCode) FROM DayMaster").toString(),
             QString("1,2,3,4,5,6,7"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT group_concat(ID || NextNo) FROM "
                                  "(SELECT ID, NextNo FROM ControlFileMaster ORDER BY ID)").toString(),
             QString("CC1,CP1,CT1"));
    QVERIFY(gcnnVaviDizer.tableExists("TTCODE"));
    for (const char* table : {"StateMaster", "CityMaster", "BloodGroupMaster", "SalutationMaster", "SubjectMaster",
                              "TeacherMaster", "ClassDivisionMaster", "PeriodDuration", "UserMaster"}) {
        const QString sql = QString("SELECT count(*) FROM %1").arg(table);
        QVERIFY2(gcnnVaviDizer.scalar(sql).toInt() == 1, table);
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM ClassDivisionDetails WHERE ClassCode=0 AND DivisionCode=0")
                 .toInt(), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM Options").toInt(), 0);
    QVERIFY(QFile::exists(t.path(DatabaseKind::Help)));
    QVERIFY(QFile::exists(t.path(DatabaseKind::BackupLog)));
}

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
    QTest::newRow("keyed with another password") << "otherkey";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("seed table missing") << "notable";
    QTest::newRow("plain unkeyed database") << "plain";
}

void tst_Database::badFilesAreRefusedByName() {
    QFETCH(QString, kind);
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    const QString path = t.path();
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
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("the file was accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains("VaviDizer.db"), qPrintable(e.description()));
        QVERIFY(!e.description().contains(testing::kTestKey));
        if (kind == "notable")
            QVERIFY(e.description().contains("ControlFileMaster"));
    }
    QVERIFY(!gcnnVaviDizer.isOpen());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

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
    const QString hostile = "x'); DROP TABLE StateMaster; --";
    t.addState(1, hostile);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateName FROM StateMaster WHERE StateCode=?", {1}).toString(), hostile);
    QVERIFY(gcnnVaviDizer.tableExists("StateMaster"));
    QVERIFY_THROWS_EXCEPTION(DbError, gcnnVaviDizer.execute("SELECT ?", {}));
    QVERIFY_THROWS_EXCEPTION(DbError, data::quotedIdentifier("StateMaster; DROP TABLE x"));
    QCOMPARE(data::quotedIdentifier("StateMaster"), QString("\"StateMaster\""));
}

void tst_Database::transactionRollsBackUnlessCommitted() {
    testing::TestDatabase t;
    {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
    }
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode=1").toInt(), 0);
    try {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
        t.addState(2, "kerala");   // the names are unique without regard to case
        tr.commit();
        QFAIL("duplicate accepted");
    } catch (const DbError& e) {
        QVERIFY(!e.isRelationshipRefusal());
        QCOMPARE(e.saveText(), e.description());
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode>0").toInt(), 0);
    {
        Transaction tr(gcnnVaviDizer);
        t.addState(1, "Kerala");
        tr.commit();
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode>0").toInt(), 1);
}

void tst_Database::fiveColumnAllotmentInsertReadsBackDefaults() {
    testing::TestDatabase t;
    t.addSubject(1, "English", "ENG");
    t.addAllotment(1, 1, 1, 1, 6);
    const Rows rows = gcnnVaviDizer.select("SELECT * FROM WorkAllotmentEntry WHERE CPGroupno=0");
    QCOMPARE(int(rows.size()), 1);
    const Row& r = rows.front();
    QCOMPARE(r.columns(), QStringList({"TeacherCode", "ClassCode", "DivisionCode", "SubjectCode",
                                       "NoOfSectionPeriods", "CP", "CC", "CT", "CPGroupNo", "CCGroupNo",
                                       "CTGroupNo", "CCSystem", "CTSystem"}));
    QCOMPARE(r.toInt("CPGroupNo"), 0);
    QCOMPARE(r.toInt("CCGroupNo"), 0);
    QCOMPARE(r.toInt("CTGroupNo"), 0);
    for (const char* c : {"CP", "CC", "CT", "CCSystem", "CTSystem"})
        QVERIFY2(r.value(c).isNull(), c);
}

void tst_Database::relationshipRefusals_data() {
    QTest::addColumn<QString>("deleteSql");
    QTest::addColumn<QString>("stillThere");
    QTest::newRow("state named by a city") << "DELETE FROM StateMaster WHERE StateCode=1"
                                           << "SELECT count(*) FROM StateMaster WHERE StateCode=1";
    QTest::newRow("city named by the school") << "DELETE FROM CityMaster WHERE CityCode=1"
                                              << "SELECT count(*) FROM CityMaster WHERE CityCode=1";
    QTest::newRow("city named by a teacher") << "DELETE FROM CityMaster WHERE CityCode=2"
                                             << "SELECT count(*) FROM CityMaster WHERE CityCode=2";
    QTest::newRow("blood group named by a teacher") << "DELETE FROM BloodGroupMaster WHERE BloodGroupCode=1"
                                                    << "SELECT count(*) FROM BloodGroupMaster";
    QTest::newRow("salutation named by a teacher") << "DELETE FROM SalutationMaster WHERE SalutationCode=1"
                                                   << "SELECT count(*) FROM SalutationMaster";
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
    for (int s = 1; s <= 4; ++s)
        t.addSubject(s, QString("Subject %1").arg(s), QString("S%1").arg(s));
    gcnnVaviDizer.execute("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
                          "CityCode, BloodGroupCode, NoOfPeriods, SubjectCode) VALUES (1, 1, 'Anna', 'ANN', 2, 1, "
                          "30, 4)");
    t.addAllotment(1, 1, 1, 1, 5);
    gcnnVaviDizer.execute("INSERT INTO VaviDizer VALUES (1, 1, 1, 1, 2, 1, 'M', '', '', '')");
    gcnnVaviDizer.execute("INSERT INTO SubstituteAllotment VALUES (1, '2008-01-05', 1, 6, 0, 1, 1, 1, 3, 'S', 1)");
    t.addUser(1, "Admin");
    t.addUser(2, "Clerk");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (1, 'admin', 'hash', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('Masters', 'D', 2)");

    try {
        Transaction tr(gcnnVaviDizer);
        gcnnVaviDizer.execute(deleteSql);
        tr.commit();
        QFAIL("the delete was accepted");
    } catch (const DbError& e) {
        QVERIFY(e.isRelationshipRefusal());
        QCOMPARE(e.deleteText(),
                 QString("This Data Is Already Used By Other Screen(s).\rYou Cannot Delete This Data."));
    }
    QVERIFY(gcnnVaviDizer.scalar(stillThere).toInt() >= 1);
}

void tst_Database::saveAgainstDeletedMasterWritesNothing() {
    testing::TestDatabase t;
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    gcnnVaviDizer.execute("DELETE FROM CityMaster WHERE CityCode=1");   // another workstation's delete
    try {
        Transaction tr(gcnnVaviDizer);
        gcnnVaviDizer.execute("INSERT INTO SalutationMaster VALUES (1, 'Mr.')");
        gcnnVaviDizer.execute("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
                              "TeacherShortName, CityCode) VALUES (1, 1, 'Anna', 'ANN', 1)");
        tr.commit();
        QFAIL("saved against a missing city");
    } catch (const DbError& e) {
        QCOMPARE(e.saveText(), QString("Selected Master Data Is Deleted.\rYou Cannot Save This Data."));
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM SalutationMaster WHERE SalutationCode=1").toInt(), 0);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM TeacherMaster WHERE TeacherCode=1").toInt(), 0);
}

void tst_Database::codeZeroRowsSatisfyReferences() {
    testing::TestDatabase t;
    t.addSalutation(1, "Ms.");
    gcnnVaviDizer.execute("INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
                          "CityCode, BloodGroupCode, SubjectCode) VALUES (1, 1, 'Bina', 'BIN', 0, 0, 0)");
    QCOMPARE(gcnnVaviDizer.scalar("SELECT CityCode + BloodGroupCode FROM TeacherMaster WHERE TeacherCode=1").toInt(),
             0);
}

void tst_Database::classwiseTableCreatedOnceAndKept() {
    testing::TestDatabase t;
    QVERIFY(!gcnnVaviDizer.tableExists("ClasswiseNoOfWorkingDays"));
    ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    gcnnVaviDizer.execute("INSERT INTO ClasswiseNoOfWorkingDays VALUES (1, 5)");
    ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT NoOfWorkingDays FROM classwisenoofworkingdays WHERE ClassCode=1").toInt(),
             5);
}

void tst_Database::settingsTablesQuotePeriodColumns() {
    testing::TestDatabase t;
    const QStringList periods{"P1", "P2", "P3", "P4", "P5", "P6"};
    {
        Transaction tr(gcnnVaviDizer);
        dropTeacherSettingsTable(gcnnVaviDizer);
        dropSubjectSettingsTable(gcnnVaviDizer);
        createTeacherSettingsTable(gcnnVaviDizer, periods);
        createSubjectSettingsTable(gcnnVaviDizer, {" P1 ", "P2", "P3", "P4", "P5", "P6"});
        tr.commit();
    }
    gcnnVaviDizer.execute("INSERT INTO AGP1TeacherDetails VALUES ('Anna', 'No', '', '', '', '', '', '5', '30', '1', "
                          "'0')");
    const Rows teacher = gcnnVaviDizer.select("SELECT * FROM AGP1TeacherDetails");
    QCOMPARE(teacher.front().columns(), QStringList({"TeacherName", "P1", "P2", "P3", "P4", "P5", "P6",
                                                     "TeacherCode", "NoOfPeriods", "Counts", "POLWDC"}));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM AGP1TeacherDetails WHERE P1='No' AND TeacherCode='5'")
                 .toInt(), 1);
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectDetails VALUES ('Maths', '', '', '', '', '', 'No', '3', '1', '0')");
    QCOMPARE(gcnnVaviDizer.select("SELECT * FROM AGP1SubjectDetails").front().size(), 10);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM AGP1SubjectDetails WHERE SubjectCode=3").toInt(), 1);
}

void tst_Database::settingsTablesRefuseOddPeriodNames() {
    testing::TestDatabase t;
    for (const QString& bad : {QString("P1\" TEXT); DROP TABLE VaviDizer; --"), QString("Period 1"),
                               QString("P123"), QString()}) {
        Transaction tr(gcnnVaviDizer);
        QVERIFY_THROWS_EXCEPTION(DbError, createTeacherSettingsTable(gcnnVaviDizer, {"P1", bad}));
    }
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(gcnnVaviDizer.tableExists("VaviDizer"));
}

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

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_database.moc"
