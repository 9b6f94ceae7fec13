// The program's database files as shared, long-lived files: schema versions and their steps, pinned
// cipher settings, the settings file and its key, files that are busy, damaged or read-only, nesting
// transactions and the school builder the other tests stand on.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "data/HeldFolder.h"
#include "data/Migrations.h"
#include "data/Workstations.h"
#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"
#include "shell/screens/modVaviDizer.h"
#include "support/FolderSteps.h"
#include "support/SchoolBuilder.h"
#include "support/Strangers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <map>
#include <set>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace data;
using modVaviDizer::gcnnVaviDizer;

class tst_DatabaseFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newFilesCarryTheCurrentVersion();
    void oldFilesTakeTheSteps_data();
    void oldFilesTakeTheSteps();
    void classwiseDaysTableComesWithTheFile_data();
    void classwiseDaysTableComesWithTheFile();
    void failedStepLeavesTheFileAsItWas();
    void newerFileIsRefused();
    void stepMayRebuildAReferencedTable();
    void stepLeavingBrokenReferencesIsUndone();
    void pinnedCipherSettingsOutliveOtherDefaults();
    void busySaveSaysAnotherWorkstationIsWriting();
    void damagedFileIsRefusedByName_data();
    void damagedFileIsRefusedByName();
    void everyDamagedPageIsCalledDamaged();
    void unreadableSettingsAreRefusedAndKept_data();
    void unreadableSettingsAreRefusedAndKept();
    void settingsTheUserMayNotReadSayWhy();
    void readOnlyFileIsRefusedByName();
    void aRunnersLinkGoesUpWhereItReallyLeads_data();
    void aRunnersLinkGoesUpWhereItReallyLeads();
    void unwritableFolderSaysWhy_data();
    void unwritableFolderSaysWhy();
    void firstStartWritesANewKey();
    void keyIsNeverReplaced();
    void databaseWithoutKeyIsExplained();
    void innerFailureCaughtUndoesOnlyItsPart();
    void uncaughtFailureUndoesTheWhole();
    void saveInsideALargerTransaction();
    void schoolBuilderWritesAWholeSchool();
    void schoolBuilderRandomFillIsSeededAndBounded();
};

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Closes the shared connection and leaves the test folder's main file at the given schema version.
QString resourceText(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Marks the main file with a schema version. A file said to be older than the steps is made again as the
// first schema left it (its rows gone), so that the steps meet what they were written for.
void setFileVersion(testing::TestDatabase& t, int version) {
    gcnnVaviDizer.close();
    Database db;
    if (version <= 1) {
        QFile::remove(t.path());
        db.create(t.path(), testing::kTestKey);
        db.execScript(resourceText(QStringLiteral(":/data/schema.sql")));
        db.execScript(resourceText(QStringLiteral(":/data/seed.sql")));
    } else {
        db.open(t.path(), testing::kTestKey);
    }
    db.setUserVersion(version);
}

// Refused by ConnectDatabase with a message naming the main file, which is left byte for byte.
void expectRefusal(testing::TestDatabase& t, const QString& words) {
    const QByteArray before = bytesOf(t.path());
    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("the file was accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains("VaviDizer.db"), qPrintable(e.description()));
        QVERIFY2(e.description().contains(words), qPrintable(e.description()));
    }
    QVERIFY(!gcnnVaviDizer.isOpen());
    QCOMPARE(bytesOf(t.path()), before);
}

bool indexExists(Database& db, const QString& name) {
    return db.exists("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?", {name});
}

int stateCount() {
    return gcnnVaviDizer.scalar("SELECT count(*) FROM StateMaster WHERE StateCode > 0").toInt();
}

masters::MasterEntry stateEntry(const QString& name) {
    masters::MasterEntry e;
    e.texts = QStringList{name};
    return e;
}

// The statements of CipherSettings written out by hand: a file made this way is what the program must
// open whatever the library's defaults are.
const char* const kPinnedByHand[] = {"PRAGMA cipher_page_size = 1024",
                                     "PRAGMA kdf_iter = 64000",
                                     "PRAGMA fast_kdf_iter = 2",
                                     "PRAGMA cipher_use_hmac = ON",
                                     "PRAGMA cipher_hmac_algorithm = HMAC_SHA1",
                                     "PRAGMA cipher_kdf_algorithm = PBKDF2_HMAC_SHA1"};

sqlite3* rawKeyed(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    const QByteArray key = testing::kTestKey.toUtf8();
    sqlite3_key_v2(db, "main", key.constData(), int(key.size()));
    for (const char* pragma : kPinnedByHand)
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    return db;
}

// Changes the library's defaults for new connections of this process, as another SQLCipher version
// would have them, and puts them back at the end.
struct OtherLibraryDefaults {
    OtherLibraryDefaults() {
        run("PRAGMA cipher_default_kdf_iter = 4000; PRAGMA cipher_default_page_size = 4096");
    }
    ~OtherLibraryDefaults() {
        run("PRAGMA cipher_default_kdf_iter = 64000; PRAGMA cipher_default_page_size = 1024");
    }
    static void run(const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_key(db, "x", 1);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};
}   // namespace

void tst_DatabaseFiles::newFilesCarryTheCurrentVersion() {
    testing::TestDatabase t;
    QVERIFY(currentSchemaVersion(DatabaseKind::Main) >= 1);
    QCOMPARE(gcnnVaviDizer.userVersion(), currentSchemaVersion(DatabaseKind::Main));
    for (auto kind : {DatabaseKind::Help, DatabaseKind::BackupLog}) {
        Database side;
        modVaviDizer::OpenSideDatabase(side, kind);
        QCOMPARE(side.userVersion(), currentSchemaVersion(kind));
    }
}

void tst_DatabaseFiles::oldFilesTakeTheSteps_data() {
    QTest::addColumn<int>("version");
    QTest::newRow("made before versions were kept") << 0;
    QTest::newRow("version 1") << 1;
}

void tst_DatabaseFiles::oldFilesTakeTheSteps() {
    QFETCH(int, version);
    testing::TestDatabase t;
    // The program's own steps bring the old file to the current version when it is opened.
    setFileVersion(t, version);
    modVaviDizer::ConnectDatabase();
    QCOMPARE(gcnnVaviDizer.userVersion(), currentSchemaVersion(DatabaseKind::Main));

    // A step as another engineer would add it: a constraint and an index, applied in number order.
    setFileVersion(t, version);
    Database db;
    db.open(t.path(), testing::kTestKey);
    std::vector<Migration> steps = builtInMigrations(DatabaseKind::Main);
    const int next = currentSchemaVersion(DatabaseKind::Main) + 1;
    steps.push_back({next + 1, "later", "CREATE INDEX TestLater ON SubjectMaster (SubjectShortName)"});
    steps.push_back({next, "unique class names",
                     "CREATE UNIQUE INDEX TestClassName ON ClassDivisionMaster (ClassName COLLATE NOCASE)"});
    std::sort(steps.begin(), steps.end(),
              [](const Migration& a, const Migration& b) { return a.version < b.version; });
    QCOMPARE(applyMigrations(db, steps), next);   // the built-in steps and the two new ones
    QVERIFY(indexExists(db, "TestClassName"));
    QVERIFY(indexExists(db, "TestLater"));
    QCOMPARE(db.userVersion(), next + 1);
    db.execute("INSERT INTO ClassDivisionMaster (ClassCode, ClassName) VALUES (1, 'V')");
    QVERIFY_THROWS_EXCEPTION(
        DbError, db.execute("INSERT INTO ClassDivisionMaster (ClassCode, ClassName) VALUES (2, 'v')"));
    QCOMPARE(applyMigrations(db, steps), 0);   // up to date: nothing runs again
}

// The class-wise working days table is part of every file the program opens, made by a schema step in
// the step's transaction; a file that had it from an earlier start keeps its rows.
void tst_DatabaseFiles::classwiseDaysTableComesWithTheFile_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("hadTable");
    QTest::newRow("version 1") << 1 << false;
    QTest::newRow("version 2 without the table") << 2 << false;
    QTest::newRow("version 2 with the table and a row") << 2 << true;
}

void tst_DatabaseFiles::classwiseDaysTableComesWithTheFile() {
    QFETCH(int, version);
    QFETCH(bool, hadTable);
    testing::TestDatabase t;
    QVERIFY(gcnnVaviDizer.tableExists("ClasswiseNoOfWorkingDays"));
    if (version > 1) {
        gcnnVaviDizer.execute("DROP TABLE ClasswiseNoOfWorkingDays");
        if (hadTable)
            gcnnVaviDizer.execScript(
                "CREATE TABLE ClasswiseNoOfWorkingDays (ClassCode INTEGER PRIMARY KEY, "
                "NoOfWorkingDays INTEGER); INSERT INTO ClasswiseNoOfWorkingDays VALUES (1, 4)");
    }
    setFileVersion(t, version);
    modVaviDizer::ConnectDatabase();
    QCOMPARE(gcnnVaviDizer.userVersion(), currentSchemaVersion(DatabaseKind::Main));
    QVERIFY(gcnnVaviDizer.tableExists("ClasswiseNoOfWorkingDays"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM ClasswiseNoOfWorkingDays WHERE NoOfWorkingDays = 4")
                 .toInt(),
             hadTable ? 1 : 0);
}

void tst_DatabaseFiles::failedStepLeavesTheFileAsItWas() {
    testing::TestDatabase t;
    setFileVersion(t, 0);
    Database db;
    db.open(t.path(), testing::kTestKey);
    const std::vector<Migration> steps{{2, "good", "CREATE INDEX TestGood ON StateMaster (StateName)"},
                                       {3, "bad", "CREATE INDEX TestBad ON NoSuchTable (x)"}};
    QVERIFY_THROWS_EXCEPTION(DbError, applyMigrations(db, steps));
    QCOMPARE(db.userVersion(), 0);
    QVERIFY(!indexExists(db, "TestGood"));
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);   // back on after the failure
}

// A unique column constraint can only go by rebuilding the table; its children must keep their rows and
// their references, and foreign keys must be on again afterwards.
void tst_DatabaseFiles::stepMayRebuildAReferencedTable() {
    testing::TestDatabase t;
    setFileVersion(t, 0);
    Database db;
    db.open(t.path(), testing::kTestKey);
    db.execute("INSERT INTO StateMaster (StateCode, StateName) VALUES (1, 'Goa')");
    db.execute("INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (1, 1, 'Panaji')");
    const std::vector<Migration> steps{
        {2, "rebuild",
         "CREATE TABLE StateMaster_new (StateCode INTEGER PRIMARY KEY, StateName TEXT COLLATE NOCASE);"
         "INSERT INTO StateMaster_new SELECT StateCode, StateName FROM StateMaster;"
         "DROP TABLE StateMaster; ALTER TABLE StateMaster_new RENAME TO StateMaster;"}};
    QCOMPARE(applyMigrations(db, steps), 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM CityMaster WHERE CityCode = 1").toInt(), 1);
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, db.execute("DELETE FROM StateMaster WHERE StateCode = 1"));
}

void tst_DatabaseFiles::stepLeavingBrokenReferencesIsUndone() {
    testing::TestDatabase t;
    setFileVersion(t, 0);
    Database db;
    db.open(t.path(), testing::kTestKey);
    db.execute("INSERT INTO StateMaster (StateCode, StateName) VALUES (1, 'Goa')");
    db.execute("INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (1, 1, 'Panaji')");
    const std::vector<Migration> steps{{2, "loses a state", "DELETE FROM StateMaster WHERE StateCode = 1"}};
    QVERIFY_THROWS_EXCEPTION(DbError, applyMigrations(db, steps));
    QCOMPARE(db.scalar("SELECT count(*) FROM StateMaster WHERE StateCode = 1").toInt(), 1);
    QCOMPARE(db.userVersion(), 0);
    QCOMPARE(db.scalar("PRAGMA foreign_keys").toInt(), 1);
}

void tst_DatabaseFiles::newerFileIsRefused() {
    testing::TestDatabase t;
    setFileVersion(t, currentSchemaVersion(DatabaseKind::Main) + 1);
    expectRefusal(t, "newer version");
}

void tst_DatabaseFiles::pinnedCipherSettingsOutliveOtherDefaults() {
    testing::TestDatabase t;
    const QString byHand = QDir(t.folder()).filePath("byhand.db");
    const QString byProgram = QDir(t.folder()).filePath("byprogram.db");
    OtherLibraryDefaults other;

    sqlite3* raw = rawKeyed(byHand);
    QCOMPARE(sqlite3_exec(raw, "CREATE TABLE T (a); INSERT INTO T VALUES (42)", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(raw);
    Database db;
    db.open(byHand, testing::kTestKey);
    QCOMPARE(db.scalar("SELECT a FROM T").toInt(), 42);
    db.close();

    db.create(byProgram, testing::kTestKey);
    db.execScript("CREATE TABLE T (a); INSERT INTO T VALUES (7)");
    db.close();
    raw = rawKeyed(byProgram);
    sqlite3_stmt* st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(raw, "SELECT a FROM T", -1, &st, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), 7);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

void tst_DatabaseFiles::busySaveSaysAnotherWorkstationIsWriting() {
    testing::TestDatabase t;
    const QString busy =
        "Another Workstation Is Saving To The Database Just Now.\rPlease Try Again In A Moment.";
    Database workstation;
    workstation.open(t.path(), testing::kTestKey);
    workstation.execScript("BEGIN IMMEDIATE");
    workstation.execute("INSERT INTO StateMaster (StateCode, StateName) VALUES (9, 'Kerala')");
    gcnnVaviDizer.setBusyTimeout(50);
    try {
        masters::saveMaster(gcnnVaviDizer, masters::stateMaster(), false, 0, stateEntry("Goa"));
        QFAIL("saved while another workstation writes");
    } catch (const DbError& e) {
        QVERIFY(e.isBusy());
        QCOMPARE(e.saveText(), busy);
        QCOMPARE(e.deleteText(), busy);
        QCOMPARE(e.description(), busy);
    }
    QVERIFY(!gcnnVaviDizer.inTransaction());
    workstation.execScript("ROLLBACK");
    QCOMPARE(stateCount(), 0);
    // Once the other workstation is done, the same save goes through.
    QVERIFY(masters::saveMaster(gcnnVaviDizer, masters::stateMaster(), false, 0, stateEntry("Goa")).saved);
    QCOMPARE(stateCount(), 1);
}

void tst_DatabaseFiles::damagedFileIsRefusedByName_data() {
    QTest::addColumn<qint64>("offset");   // where 64 bytes are spoiled; -1: none
    QTest::addColumn<qint64>("cutTo");    // the size the file is cut to; -1: not cut
    QTest::addColumn<QString>("words");
    QTest::newRow("a page in the middle") << qint64(-2) << qint64(-1) << "is damaged";
    QTest::newRow("the first page") << qint64(200) << qint64(-1) << "is damaged";
    QTest::newRow("the file's salt") << qint64(0) << qint64(-1) << "is damaged";
    QTest::newRow("cut off mid-page") << qint64(-1) << qint64(-3) << "is damaged";
    QTest::newRow("no bytes at all") << qint64(-1) << qint64(0) << "is empty";
}

void tst_DatabaseFiles::damagedFileIsRefusedByName() {
    QFETCH(qint64, offset);
    QFETCH(qint64, cutTo);
    QFETCH(QString, words);
    testing::TestDatabase t;
    testing::SchoolBuilder(gcnnVaviDizer)
        .week(6, 8, 8)
        .subjects(12)
        .teachers(200)
        .classes(20, 3)
        .allotRandomly(0.8, 3)
        .build();
    gcnnVaviDizer.close();
    {
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / CipherSettings::pageSize;
        QVERIFY(pages > 20);
        if (offset == -2)
            offset = (pages / 2) * CipherSettings::pageSize + 200;
        if (offset >= 0) {
            f.seek(offset);
            f.write(QByteArray(64, '\x5a'));
        }
        if (cutTo == -3)
            cutTo = f.size() - 100;
        if (cutTo >= 0)
            f.resize(cutTo);
    }
    expectRefusal(t, words);
    // Words a school can act on, not the library's.
    try {
        modVaviDizer::ConnectDatabase();
    } catch (const DbError& e) {
        for (const char* jargon : {"***", "another password", "no table", "malformed", "syntax"})
            QVERIFY2(!e.description().contains(jargon), qPrintable(e.description()));
    }
}

// Whichever page is damaged, the schema's pages among them, the school is told the file is damaged.
void tst_DatabaseFiles::everyDamagedPageIsCalledDamaged() {
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    const QByteArray original = bytesOf(t.path());
    const qint64 pages = original.size() / CipherSettings::pageSize;
    QVERIFY(pages > 10);
    QStringList told;
    for (qint64 page = 0; page < pages; ++page) {
        QByteArray spoiled = original;
        spoiled.replace(page * CipherSettings::pageSize + 200, 64, QByteArray(64, '\x5a'));
        {
            QFile f(t.path());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(spoiled), spoiled.size());
        }
        try {
            modVaviDizer::ConnectDatabase();
            // A page that opening and its checks never read may pass unnoticed; none of this file.
            told << QString("page %1 accepted").arg(page + 1);
            gcnnVaviDizer.close();
        } catch (const DbError& e) {
            if (!e.description().contains("is damaged"))
                told << QString("page %1: %2").arg(page + 1).arg(e.description());
        }
    }
    QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
}

// A settings file the program cannot read is not one without a key: writing a new key into it would
// lose the key of the databases and the utilities' password.
void tst_DatabaseFiles::unreadableSettingsAreRefusedAndKept_data() {
    QTest::addColumn<bool>("withDatabases");
    QTest::addColumn<QByteArray>("content");
    QByteArray noise;
    quint32 x = 12345;
    for (int i = 0; i < 600; ++i) {
        x = x * 1103515245u + 12345u;
        noise += char(x >> 24);
    }
    QTest::newRow("random bytes, first start") << false << noise;
    QTest::newRow("random bytes beside the databases") << true << noise;
    QTest::newRow("text that is not UTF-8") << false << QByteArray("[Database]\nPassword=\xff\xfe\xc3\n");
    // No heading and no "=": a text, but no settings file.
    QTest::newRow("the key alone on a line, first start") << false << QByteArray("Ab12Cd34Ef56Gh78Ij90\n");
    QTest::newRow("a line of words beside the databases") << true << QByteArray("school settings");
    // Text and UTF-8 but for NULs on the key's line, as a crash may leave a block of the file zeroed.
    const QByteArray key = testing::kTestKey.toUtf8();
    QTest::newRow("a NUL inside the key, first start")
        << false << "[Database]\nPassword=Ab12Cd34" + QByteArray(1, '\0') + "Ef56Gh78Ij90\n";
    QTest::newRow("NULs for the key beside the databases")
        << true << "[Database]\nPassword=" + QByteArray(key.size(), '\0') + "\n";
    QTest::newRow("a NUL after the key beside the databases")
        << true << "[Database]\nPassword=" + key + QByteArray(1, '\0') + "\n";
}

void tst_DatabaseFiles::unreadableSettingsAreRefusedAndKept() {
    QFETCH(bool, withDatabases);
    QFETCH(QByteArray, content);
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    if (!withDatabases)
        for (auto kind : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog})
            QVERIFY(QFile::remove(t.path(kind)));
    const QString ini = settingsPath(t.folder());
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    modVaviDizer::SetApplicationFolder(t.folder());
    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("the settings file was accepted");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(ini)), qPrintable(e.description()));
        QVERIFY2(e.description().contains("cannot be read: it is damaged or is no settings file"),
                 qPrintable(e.description()));
    }
    QCOMPARE(bytesOf(ini), content);
    QCOMPARE(QFile::exists(t.path()), withDatabases);
}

// A settings file the user may not read is refused with the system's reason, not as a damaged file that
// the user should put back from a backup.
void tst_DatabaseFiles::settingsTheUserMayNotReadSayWhy() {
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ExeGroup | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(ini, QFile::WriteOwner));
    // The superuser reads any file: the settings are read as another user.
    const uid_t was = ::geteuid();
    if (was == 0)
        QVERIFY(::seteuid(65534) == 0);
    QString refusal;
    try {
        loadSettings(dir.path());
    } catch (const DbError& e) {
        refusal = e.description();
    }
    if (was == 0)
        QVERIFY(::seteuid(0) == 0);
    QVERIFY2(refusal.contains(QDir::toNativeSeparators(ini) + " cannot be read: Permission denied."),
             qPrintable(refusal));
}

void tst_DatabaseFiles::readOnlyFileIsRefusedByName() {
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    const QFile::Permissions was = QFile::permissions(t.path());
    QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    expectRefusal(t, "read-only");
    QFile::setPermissions(t.path(), was);
    modVaviDizer::ConnectDatabase();
    QVERIFY(gcnnVaviDizer.isOpen());
}

void tst_DatabaseFiles::aRunnersLinkGoesUpWhereItReallyLeads_data() {
    QTest::addColumn<bool>("absolute");
    QTest::newRow("a link naming its way from its own folder") << false;
    QTest::newRow("a link naming its way from the root") << true;
}

// A link of the runner's in a held folder leads through a folder there ("sub", itself the runner's link
// to a folder elsewhere) and then up from it (".."): it leads where the system would take it, up from
// where that folder really is, never up from where its name stands. The file there is the one read and
// written through the link; the file of that name beside the link stays as it was.
void tst_DatabaseFiles::aRunnersLinkGoesUpWhereItReallyLeads() {
    QFETCH(bool, absolute);
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder"), deep = dir.filePath("elsewhere/deep");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(deep + "/dir"));
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    };
    QVERIFY(testing::writeFile(deep + "/x.txt", "where it leads\n") &&
            testing::writeFile(folder + "/x.txt", "beside the link\n"));
    QCOMPARE(::symlink(QFile::encodeName(deep + "/dir").constData(),
                       QFile::encodeName(folder + "/sub").constData()),
             0);
    const QByteArray target = QFile::encodeName(absolute ? folder + "/sub/../x.txt" : "sub/../x.txt");
    QCOMPARE(::symlink(target.constData(), QFile::encodeName(folder + "/link.txt").constData()), 0);
    const HeldFolder held(folder);

    QFile in;
    QVERIFY(openOnDescriptor(in, openExisting(folder + "/link.txt", O_RDONLY), QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), QByteArray("where it leads\n"));
    QFile out;
    QVERIFY(
        openOnDescriptor(out, openExisting(folder + "/link.txt", O_WRONLY | O_TRUNC), QIODevice::WriteOnly));
    QCOMPARE(out.write("written\n"), qint64(8));
    out.close();
    QCOMPARE(read(deep + "/x.txt"), QByteArray("written\n"));
    QCOMPARE(read(folder + "/x.txt"), QByteArray("beside the link\n"));
}

// A folder the user may not make files in, as the first file of a start meets it: refused with the
// reason the system gave (not that of the retry for reading only), naming the user, the folder, its owner
// and group, and what to do, never a file that is not there. The superuser writes anywhere: its rows try
// the folder as another user (nobody).
void tst_DatabaseFiles::unwritableFolderSaysWhy_data() {
    QTest::addColumn<QString>("folderIs");
    QTest::addColumn<QString>("toDo");   // %owner, %group and %folder stand for the folder's
    QTest::newRow("another user's folder")
        << "another's"
        << "Only the user %owner may work in it: run the program as that user, or have that user share "
           "the folder with a group of yours";
    QTest::newRow("a folder of a group the user is not in")
        << "a group's"
        << "Only the members of the group %group may work in it: run the program as a member";
    QTest::newRow("the user's own folder, marked read-only")
        << "own"
        << "It is marked so that its owner may not write to it: let it be written to (chmod u+w %folder)";
}

void tst_DatabaseFiles::unwritableFolderSaysWhy() {
    QFETCH(QString, folderIs);
    QFETCH(QString, toDo);
    constexpr uid_t kNobody = 65534;
    const gid_t kNoonesGroup = testing::strangers().group;   // a group neither the superuser nor nobody is in
    const uid_t was = ::geteuid();
    if (was != 0 && folderIs != "own")
        QSKIP("Only the superuser can give a folder to another user or group.");
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther |
                                                  QFile::ReadOther | QFile::ExeGroup | QFile::ReadGroup));
    const QString folder = dir.filePath("school");
    QVERIFY(QDir().mkdir(folder));
    const QByteArray path = QFile::encodeName(folder);
    if (folderIs == "another's")
        QVERIFY(::chmod(path.constData(), 0755) == 0);
    else if (folderIs == "a group's")
        QVERIFY(::chown(path.constData(), 0, kNoonesGroup) == 0 && ::chmod(path.constData(), 02775) == 0);
    else
        QVERIFY((was != 0 || ::chown(path.constData(), kNobody, kNobody) == 0) &&
                ::chmod(path.constData(), 0555) == 0);
    struct stat st {};
    QVERIFY(::stat(path.constData(), &st) == 0);
    toDo.replace("%owner", data::userName(st.st_uid))
        .replace("%group", data::groupName(st.st_gid))
        .replace("%folder", QDir::toNativeSeparators(folder));
    if (was == 0)
        QVERIFY(::seteuid(kNobody) == 0);
    QString refusal;
    try {
        Workstations marker;
        marker.join(folder, 0);
    } catch (const DbError& e) {
        refusal = e.description();
    }
    if (was == 0)
        QVERIFY(::seteuid(0) == 0);
    const QString told = QString("The user %1 cannot make files in the folder %2: Permission denied. It "
                                 "belongs to the user %3 and the group %4.")
                             .arg(data::userName(was == 0 ? kNobody : was), QDir::toNativeSeparators(folder),
                                  data::userName(st.st_uid), data::groupName(st.st_gid));
    QVERIFY2(refusal.startsWith(told), qPrintable(refusal));
    QVERIFY2(refusal.contains(toDo), qPrintable(refusal));
    QVERIFY2(!refusal.contains("VaviDizer.workstations"), qPrintable(refusal));
    QVERIFY(!QFile::exists(Workstations::markerPath(folder)));
}

void tst_DatabaseFiles::firstStartWritesANewKey() {
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QVERIFY(loadSettings(dir.path()).databaseKey.isEmpty());   // the template ships without a key
    gcnnVaviDizer.close();
    modVaviDizer::SetApplicationFolder(dir.path());
    modVaviDizer::ConnectDatabase();
    const QString key = loadSettings(dir.path()).databaseKey;
    QVERIFY2(QRegularExpression("^[A-Za-z0-9]{20}$").match(key).hasMatch(), "a 20-character key");
    QCOMPARE(QFile::permissions(ini),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QVERIFY(!loadSettings(dir.path()).utilityPasswordHash.isEmpty());   // the rest of the file is kept
    QVERIFY(gcnnVaviDizer.isOpen());
    gcnnVaviDizer.close();
    Database db;
    db.open(databasePath(DatabaseKind::Main, dir.path()), key);
    QVERIFY(db.tableExists("TTCODE"));
    db.close();
    // The next start keeps the key and opens the same file.
    modVaviDizer::SetApplicationFolder(dir.path());
    modVaviDizer::ConnectDatabase();
    QCOMPARE(loadSettings(dir.path()).databaseKey, key);
    QVERIFY(modVaviDizer::NewDatabaseKey() != key);
    gcnnVaviDizer.close();
    modVaviDizer::SetApplicationFolder(QString());
}

void tst_DatabaseFiles::keyIsNeverReplaced() {
    testing::TestDatabase t;
    QVERIFY_THROWS_EXCEPTION(DbError, storeDatabaseKey(t.folder(), "AAAAAAAAAAAAAAAAAAAA", 0));
    QCOMPARE(loadSettings(t.folder()).databaseKey, testing::kTestKey);
}

void tst_DatabaseFiles::databaseWithoutKeyIsExplained() {
    testing::TestDatabase t;
    gcnnVaviDizer.close();
    {
        QSettings ini(settingsPath(t.folder()), QSettings::IniFormat);
        ini.setValue("Database/Password", QString());
    }
    modVaviDizer::SetApplicationFolder(t.folder());
    const QByteArray settingsBefore = bytesOf(settingsPath(t.folder()));
    try {
        modVaviDizer::ConnectDatabase();
        QFAIL("a database opened without a key");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains("VaviDizer.ini") && e.description().contains("VaviDizer.db"),
                 qPrintable(e.description()));
    }
    QCOMPARE(bytesOf(settingsPath(t.folder())), settingsBefore);
}

void tst_DatabaseFiles::innerFailureCaughtUndoesOnlyItsPart() {
    testing::TestDatabase t;
    {
        Transaction outer(gcnnVaviDizer);
        t.addState(1, "Goa");
        try {
            Transaction inner(gcnnVaviDizer);
            QVERIFY(!inner.isOutermost());
            t.addState(2, "Kerala");
            t.addState(3, "goa");   // the same name in another case: refused
            inner.commit();
        } catch (const DbError&) {
        }
        QVERIFY(gcnnVaviDizer.inTransaction());
        t.addState(4, "Assam");
        outer.commit();
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT group_concat(StateName) FROM StateMaster WHERE StateCode > 0")
                 .toString(),
             QString("Goa,Assam"));
    QCOMPARE(gcnnVaviDizer.transactionDepth(), 0);
}

void tst_DatabaseFiles::uncaughtFailureUndoesTheWhole() {
    testing::TestDatabase t;
    try {
        Transaction outer(gcnnVaviDizer);
        t.addState(1, "Goa");
        Transaction inner(gcnnVaviDizer);
        t.addState(2, "Kerala");
        t.addState(3, "GOA");
        inner.commit();
        outer.commit();
    } catch (const DbError& e) {
        QVERIFY(e.code() != 0);
    }
    QCOMPARE(stateCount(), 0);
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(gcnnVaviDizer.transactionDepth(), 0);
}

void tst_DatabaseFiles::saveInsideALargerTransaction() {
    testing::TestDatabase t;
    {
        Transaction outer(gcnnVaviDizer);
        QVERIFY(
            masters::saveMaster(gcnnVaviDizer, masters::stateMaster(), false, 0, stateEntry("Goa")).saved);
        QVERIFY(gcnnVaviDizer.inTransaction());   // the save's own transaction was a savepoint
    }                                             // the larger one is not committed: the save goes with it
    QCOMPARE(stateCount(), 0);
    {
        Transaction outer(gcnnVaviDizer);
        const masters::SaveResult r =
            masters::saveMaster(gcnnVaviDizer, masters::stateMaster(), false, 0, stateEntry("Goa"));
        QCOMPARE(r.code, 1);
        t.addCity(1, r.code, "Panaji");
        outer.commit();
    }
    QCOMPARE(stateCount(), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode=1").toInt(), 1);
}

void tst_DatabaseFiles::schoolBuilderWritesAWholeSchool() {
    testing::TestDatabase t;
    testing::SchoolBuilder b(gcnnVaviDizer);
    b.week(6, 8, 5).subjects(10).teachers(120).classes(20, 3).allot(1, 1, 1, 1, 4).allot({{2, 1, 2, 2, 3}});
    const int written = b.build();
    QCOMPARE(b.periodsPerWeek(), 45);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM TeacherMaster WHERE TeacherCode > 0").toInt(), 120);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM ClassDivisionDetails WHERE ClassCode > 0").toInt(),
             60);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM PeriodDuration WHERE PeriodCode > 0").toInt(), 8);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM WorkAllotmentEntry").toInt(), 2);
    QCOMPARE(written, 1 + 1 + 1 + 8 + 10 + 120 + 20 * 4 + 2);
    const modVaviDizer::SchoolDetails d = modVaviDizer::ReadSchoolDetails(gcnnVaviDizer);
    QVERIFY(d.found);
    QCOMPARE(d.city, QString("City 1-1,State 1-400001"));
    QCOMPARE(shell::storedWeek(gcnnVaviDizer).periodsPerWeek(), 45);
    // Written as one unit: inside a larger transaction that is not committed, nothing stays.
    testing::TestDatabase t2;
    {
        Transaction outer(gcnnVaviDizer);
        testing::SchoolBuilder(gcnnVaviDizer).week(5, 7, 7).teachers(5).build();
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM TeacherMaster WHERE TeacherCode > 0").toInt(), 0);
}

void tst_DatabaseFiles::schoolBuilderRandomFillIsSeededAndBounded() {
    std::vector<testing::AllotmentRow> first;
    for (int round = 0; round < 2; ++round) {
        testing::TestDatabase t;
        testing::SchoolBuilder b(gcnnVaviDizer);
        b.week(6, 8, 8).subjects(14).teachers(60, 30).classes(10, 3).allotRandomly(0.75, 11);
        b.build();
        if (round == 0) {
            first = b.allotments();
            continue;
        }
        QCOMPARE(b.allotments().size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            QVERIFY(b.allotments()[i].teacher == first[i].teacher &&
                    b.allotments()[i].periods == first[i].periods &&
                    b.allotments()[i].subject == first[i].subject);
        std::map<int, int> teacherLoad;
        std::map<std::pair<int, int>, int> divisionLoad;
        std::set<std::tuple<int, int, int>> subjectOnce;
        for (const testing::AllotmentRow& r : b.allotments()) {
            teacherLoad[r.teacher] += r.periods;
            divisionLoad[{r.classCode, r.division}] += r.periods;
            QVERIFY(subjectOnce.insert({r.classCode, r.division, r.subject}).second);
            QVERIFY(r.periods >= 1);
        }
        for (const auto& [teacher, load] : teacherLoad)
            QVERIFY(load <= 30);
        QCOMPARE(int(divisionLoad.size()), 30);
        for (const auto& [division, load] : divisionLoad)
            QCOMPARE(load, 36);
        QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM WorkAllotmentEntry").toInt(), int(first.size()));
        QVERIFY(modVaviDizer::IsPeriodsShort(gcnnVaviDizer, 48));
        QVERIFY(!modVaviDizer::IsPeriodsExceeded(gcnnVaviDizer, 48));
    }
}

QTEST_GUILESS_MAIN(tst_DatabaseFiles)
#include "tst_databasefiles.moc"
