// A restore or a compaction killed at a random moment (SIGKILL, as a power cut or a killed process
// would end it) leaves one whole database that opens with the key, passes its checks and holds either
// the old rows or the new ones, never a mixture and never less; and one that follows a writer killed in
// the middle of a save neither plays that save's journal onto the restored file nor keeps half of the
// save in the compaction's copy of the old database. The operations run in a child: this program
// started again with "--child".
#include "data/ByteLock.h"
#include "data/DatabaseFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <random>

using namespace maintenance;
using namespace maintenancefixture;
using modVaviDizer::gcnnVaviDizer;
using testing::kTestKey;

namespace {

// A long table: many pages of the file for a save to change.
void addLongRows(data::Database& db) {
    data::Transaction t(db);
    for (int i = 0; i < 2000; ++i)
        db.execute("INSERT INTO AccessedDate VALUES (?)", {QString(200, QChar('a' + i % 26))});
    t.commit();
}

// A save that changes the school's rows and then every page of a long table, with a page cache too
// small to hold them: pages of the database file are written over before the save ends, their old
// contents kept in the journal beside it. Says so, then waits to be killed in the middle of it.
[[noreturn]] void saveUntilKilled() {
    gcnnVaviDizer.execScript("PRAGMA cache_size = 8");
    data::Transaction t(gcnnVaviDizer);
    gcnnVaviDizer.execute("DELETE FROM VaviDizer");
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET TeacherName = TeacherName || ' (left)'");
    gcnnVaviDizer.execute("UPDATE AccessedDate SET AccessDate = upper(AccessDate)");
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// The child: opens the folder's database as the program does, says so, then restores the sources in
// turn (or compacts, or backs up to the file named) until it is killed; or saves and is killed before
// the save ends.
int runChild(const QStringList& args) {
    const QString folder = args.value(1);
    modVaviDizer::SetApplicationFolder(folder);
    modVaviDizer::ConnectDatabase();
    if (args.value(0) == "save")
        saveUntilKilled();
    std::printf("ready\n");
    std::fflush(stdout);
    for (int turn = 0;; ++turn) {
        if (args.value(0) == "backup") {
            try {
                BackupDatabase(gcnnVaviDizer, args.value(2), kTestKey);
            } catch (const data::DbError& e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.description()));
                return 3;
            }
            continue;
        }
        const Replacement done =
            args.value(0) == "compact"
                ? CompactDatabase(gcnnVaviDizer, folder, kTestKey)
                : RestoreDatabase(gcnnVaviDizer, folder, args.value(2 + turn % 2), kTestKey);
        if (done != Replacement::Done)
            return 2;
    }
}

// Starts this program again as the child with the arguments and, `ms` after it said it is ready, kills
// it (SIGKILL). True when it was killed so.
bool killedChild(const QStringList& args, int ms) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
    if (!child.waitForStarted() || !child.waitForReadyRead(10000)) {
        qWarning() << child.readAllStandardError();
        return false;
    }
    QThread::msleep(ms);
    ::kill(pid_t(child.processId()), SIGKILL);
    return child.waitForFinished(10000) && child.exitStatus() == QProcess::CrashExit;
}

// The files a killed backup or compaction may leave in the folders (paths): hidden copies, journals,
// super-journals.
QStringList leftovers(const QStringList& folders) {
    QStringList found;
    for (const QString& folder : folders)
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName().contains(".part") || f.fileName().contains("-journal") ||
                f.fileName().contains("-mj"))
                found << f.filePath();
    found.sort();
    return found;
}

// "n files, b bytes (copies c, journals j, super-journals m)".
QString figures(const QStringList& paths) {
    qint64 bytes = 0;
    int copies = 0, journals = 0, superJournals = 0;
    for (const QString& p : paths) {
        bytes += QFileInfo(p).size();
        if (p.contains("-mj"))
            ++superJournals;
        else if (p.endsWith("-journal"))
            ++journals;
        else
            ++copies;
    }
    return QString("%1 files, %2 bytes (copies %3, journals %4, super-journals %5)")
        .arg(paths.size())
        .arg(bytes)
        .arg(copies)
        .arg(journals)
        .arg(superJournals);
}

}   // namespace

class tst_KilledMaintenance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMoments_data();
    void killedAtRandomMoments();
    void leftoversOfKilledRunsGo_data();
    void leftoversOfKilledRunsGo();
    void replacementAfterAWriterKilledMidSave_data();
    void replacementAfterAWriterKilledMidSave();
};

void tst_KilledMaintenance::killedAtRandomMoments_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("restore") << "restore";
    QTest::newRow("compaction") << "compact";
}

void tst_KilledMaintenance::killedAtRandomMoments() {
    QFETCH(QString, operation);
    QTemporaryDir sources;
    QTemporaryDir work;
    const QString a = sources.filePath("a.db"), b = sources.filePath("b.db");
    QStringList allowed;
    {
        testing::TestDatabase t;
        buildSchool(gcnnVaviDizer);
        QVERIFY(QFile::copy(data::settingsPath(t.folder()), data::settingsPath(work.path())));
        BackupDatabase(gcnnVaviDizer, a, kTestKey);
        allowed << content(gcnnVaviDizer);
        gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual<>'M'");
        BackupDatabase(gcnnVaviDizer, b, kTestKey);
        if (operation == "restore")
            allowed << content(gcnnVaviDizer);
    }
    const QString live = data::databasePath(data::DatabaseKind::Main, work.path());
    QVERIFY(QFile::copy(a, live));

    std::mt19937 random(QTest::currentDataTag()[0]);
    const int kills = 50;
    int mixedOrLost = 0;
    for (int k = 0; k < kills; ++k) {
        QVERIFY(killedChild({operation, work.path(), a, b}, random() % 120));
        // One whole database in the folder, with one of the complete states.
        QString found;
        try {
            found = contentOf(live);
        } catch (const data::DbError& e) {
            QFAIL(qPrintable(QString("kill %1: %2").arg(k).arg(e.description())));
        }
        if (!allowed.contains(found))
            ++mixedOrLost;
    }
    QCOMPARE(mixedOrLost, 0);
}

void tst_KilledMaintenance::leftoversOfKilledRunsGo_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("kills");
    // A file in the folder the operation cleans up (the backups' or the database's), and whether it is
    // held as a running backup holds its copy; it is not the operation's to remove.
    QTest::addColumn<QString>("beside");
    QTest::addColumn<bool>("held");
    QTest::newRow("backup") << "backup" << 40 << QString() << false;
    QTest::newRow("compaction") << "compact" << 40 << QString() << false;
    QTest::newRow("backup beside the copy another running backup holds")
        << "backup" << 0 << ".week.db.Ab12Cd.part" << true;
    QTest::newRow("backup beside a part file not of its hidden form")
        << "backup" << 0 << "week.db.Ab12Cd.part" << false;
    QTest::newRow("compaction beside the copy a running backup holds")
        << "compact" << 0 << ".VaviDizer.db.Ab12Cd.part" << true;
    QTest::newRow("compaction beside a part file not of its own form")
        << "compact" << 0 << "VaviDizer.db.Ab12Cd.part" << false;
}

// Backups and compactions killed at random moments leave files of their own behind; the next backup (into
// the same folder) or compaction removes them, and those an earlier run left, and nothing else: neither
// files that look alike but are not its own, nor the copy of a backup that another workstation is
// writing just then. The figures of the runs are printed.
void tst_KilledMaintenance::leftoversOfKilledRunsGo() {
    QFETCH(QString, operation);
    QFETCH(int, kills);
    QFETCH(QString, beside);
    QFETCH(bool, held);
    QTemporaryDir work;
    QTemporaryDir backups;
    {
        testing::TestDatabase t;
        buildSchool(gcnnVaviDizer);
        QVERIFY(QFile::copy(data::settingsPath(t.folder()), data::settingsPath(work.path())));
        BackupDatabase(gcnnVaviDizer, data::databasePath(data::DatabaseKind::Main, work.path()), kTestKey);
    }
    const bool backup = operation == "backup";
    const QStringList folders{work.path(), backups.path()};
    const QString target = QDir(backups.path()).filePath("week.db");
    // Not of its making: another program's hidden part, another file's super-journal, a note.
    QStringList others;
    for (const char* name : {".notes.txt.Ab12Cd.part", ".week.db.part", "week.db.part-notes"})
        others << QDir(backups.path()).filePath(name);
    for (const char* name : {"Other.db-mj1A2B3C9D4", "VaviDizer.db-mj.txt"})
        others << QDir(work.path()).filePath(name);
    // Of its making, left by an earlier run of the program: copies of a backup to another name, a
    // super-journal of a copy (a backup's goes with the next compaction, while no other program runs).
    const QStringList staleCopies{QDir(backups.path()).filePath(".old.db.Zz9Yy8.part"),
                                  QDir(backups.path()).filePath(".old.db.Zz9Yy8.part-journal")};
    const QStringList staleSuperJournals{QDir(work.path()).filePath("VaviDizer.db-mjABCDEF912")};
    for (const QString& path : others + staleCopies + staleSuperJournals)
        QVERIFY(writeFile(path, "left over"));
    QFile besideFile(QDir(backup ? backups.path() : work.path()).filePath(beside));
    if (!beside.isEmpty()) {
        QVERIFY(besideFile.open(QIODevice::ReadWrite | QIODevice::NewOnly));
        QVERIFY(besideFile.write("a copy being written") > 0 && besideFile.flush());
        // The lock a backup takes on its copy while it writes it (held for as long as the file is open).
        if (held)
            QVERIFY(data::tryByteLock(besideFile.handle(), F_WRLCK, off_t(1) << 62));
        others << besideFile.fileName();
    }

    std::mt19937 random(7);
    for (int k = 0; k < kills; ++k)
        QVERIFY(killedChild({operation, work.path(), target}, random() % 150));
    const QStringList untouched = others + (backup ? staleSuperJournals : staleCopies);
    QStringList own = leftovers(folders);
    own.removeIf([&untouched](const QString& p) { return untouched.contains(p); });

    // A backup of another workstation runs on into the same folder meanwhile.
    QProcess neighbour;
    if (backup) {
        neighbour.start(QCoreApplication::applicationFilePath(),
                        {"--child", "backup", work.path(), QDir(backups.path()).filePath("other.db")});
        QVERIFY(neighbour.waitForStarted());
        QVERIFY(neighbour.waitForReadyRead(10000));
    }
    modVaviDizer::SetApplicationFolder(work.path());
    modVaviDizer::ConnectDatabase();
    for (int run = 0; run < 5; ++run)
        if (backup)
            BackupDatabase(gcnnVaviDizer, target, kTestKey);
        else
            QCOMPARE(CompactDatabase(gcnnVaviDizer, work.path(), kTestKey), Replacement::Done);
    gcnnVaviDizer.close();
    if (backup) {
        QVERIFY2(neighbour.state() == QProcess::Running,   // its copy was never taken from under it
                 qPrintable(neighbour.readAllStandardError()));
        ::kill(pid_t(neighbour.processId()), SIGKILL);
        QVERIFY(neighbour.waitForFinished(10000));
    }
    QStringList after = leftovers(folders);
    // The neighbour was killed in the middle of its own copy: that one stays for its next backup.
    after.removeIf([](const QString& p) { return QFileInfo(p).fileName().startsWith(".other.db."); });
    QStringList ownAfter = after;
    ownAfter.removeIf([&untouched](const QString& p) { return untouched.contains(p); });
    qInfo().noquote() << QString("%1: after %2 kills %3; after 5 more runs %4")
                             .arg(operation, QString::number(kills), figures(own), figures(ownAfter));
    QStringList expected = untouched;
    expected.sort();
    QCOMPARE(after, expected);
}

void tst_KilledMaintenance::replacementAfterAWriterKilledMidSave_data() {
    QTest::addColumn<QString>("operation");
    QTest::newRow("a writer killed mid-save, then a restore") << "restore";
    QTest::newRow("a writer killed mid-save, then a compaction") << "compact";
}

// Another workstation killed in the middle of a save leaves its journal beside the database, and this
// program has not read the database since. The journal belongs to the file it was written for: the
// save is undone in that file, never played onto another. A restore leaves exactly the backup's rows, a
// compaction the rows from before the save, in the database and in the copy it keeps of the old one;
// each file opens and passes its check.
void tst_KilledMaintenance::replacementAfterAWriterKilledMidSave() {
    QFETCH(QString, operation);
    QTemporaryDir sources;
    QTemporaryDir work;
    const QString backup = sources.filePath("backup.db");
    const QString live = data::databasePath(data::DatabaseKind::Main, work.path());
    QString saved, current;
    {
        testing::TestDatabase t;
        buildSchool(gcnnVaviDizer);
        QVERIFY(QFile::copy(data::settingsPath(t.folder()), data::settingsPath(work.path())));
        BackupDatabase(gcnnVaviDizer, backup, kTestKey);
        saved = content(gcnnVaviDizer);
        gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual<>'M'");
        addLongRows(gcnnVaviDizer);
        current = content(gcnnVaviDizer);
        BackupDatabase(gcnnVaviDizer, live, kTestKey);
    }
    modVaviDizer::SetApplicationFolder(work.path());
    modVaviDizer::ConnectDatabase();
    QVERIFY(killedChild({"save", work.path()}, 0));
    QVERIFY2(QFileInfo(live + "-journal").size() > 0, "the killed save left no journal");

    const bool restore = operation == "restore";
    const QString expected = restore ? saved : current;
    QString failure;
    try {
        const Replacement done = restore ? RestoreDatabase(gcnnVaviDizer, work.path(), backup, kTestKey)
                                         : CompactDatabase(gcnnVaviDizer, work.path(), kTestKey);
        QCOMPARE(done, Replacement::Done);
        QCOMPARE(content(gcnnVaviDizer), expected);
    } catch (const data::DbError& e) {
        failure = e.description();
    }
    gcnnVaviDizer.close();
    QCOMPARE(failure, QString());
    QVERIFY(!QFile::exists(live + "-journal"));
    // Opened as the program opens a file, its check included, with nothing left to roll back.
    try {
        QCOMPARE(contentOf(live), expected);
        if (!restore)
            QCOMPARE(contentOf(CompactionBackupPath(work.path())), current);
    } catch (const data::DbError& e) {
        QFAIL(qPrintable(e.description()));
    }
}

VD_TEST_MAIN_WITH_CHILD(tst_KilledMaintenance, runChild)
#include "tst_killedmaintenance.moc"
