// A restore or a compaction killed at a random moment (SIGKILL, as a power cut or a killed process
// would end it) leaves one whole database that opens with the key, passes its checks and holds either
// the old rows or the new ones, never a mixture and never less; and one that follows a writer killed in
// the middle of a save neither plays that save's journal onto the restored file nor keeps half of the
// save in the compaction's copy of the old database, nor, killed itself after any of its steps, leaves
// half of that save in the database. The operations run in a child: this program started again with
// "--child".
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
#include <memory>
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

// The steps of a restore, in order (SetRestoreStepForTests).
const QStringList kRestoreSteps{"stale copy removed", "copy written",    "copy checked",
                                "copy on the disk",   "database closed", "unfinished save undone",
                                "journal gone",       "copy in place",   "database opened"};

// The child: opens the folder's database as the program does, says so, then restores the sources in
// turn (or compacts, or backs up to the file named) until it is killed; or saves and is killed before
// the save ends (into the file named, when one is); or, once told to on its input, restores the source
// and kills itself (SIGKILL) right after the step named.
int runChild(const QStringList& args) {
    const QString folder = args.value(1);
    modVaviDizer::SetApplicationFolder(folder);
    if (args.value(0) == "save" && !args.value(2).isEmpty()) {
        data::openDatabaseFile(gcnnVaviDizer, data::DatabaseKind::Main, args.value(2), kTestKey);
        saveUntilKilled();
    }
    modVaviDizer::ConnectDatabase();
    if (args.value(0) == "save")
        saveUntilKilled();
    std::printf("ready\n");
    std::fflush(stdout);
    if (args.value(0) == "restore-killed") {
        SetRestoreStepForTests([after = args.value(3)](const QString& step) {
            if (step != after)
                return;
            std::printf("killed after %s\n", qPrintable(step));
            std::fflush(stdout);
            ::raise(SIGKILL);
        });
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return 4;
        RestoreDatabase(gcnnVaviDizer, folder, args.value(2), kTestKey);
        return 0;
    }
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

// The school of the cases of a writer killed mid-save, made once: a backup of it, then the folder of a
// database from after the backup (a long table added), with the folder's other files made as the
// program makes them; and the content of both databases.
struct MidSaveSchool {
    QTemporaryDir dir;
    QString backup = dir.filePath("backup.db");
    QString folder = dir.filePath("folder");
    QString saved, current;
};

std::unique_ptr<MidSaveSchool> makeMidSaveSchool() {
    auto s = std::make_unique<MidSaveSchool>();
    testing::TestDatabase t;
    buildSchool(gcnnVaviDizer);
    BackupDatabase(gcnnVaviDizer, s->backup, kTestKey);
    s->saved = content(gcnnVaviDizer);
    gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual<>'M'");
    addLongRows(gcnnVaviDizer);
    s->current = content(gcnnVaviDizer);
    QDir().mkpath(s->folder);
    BackupDatabase(gcnnVaviDizer, data::databasePath(data::DatabaseKind::Main, s->folder), kTestKey);
    for (const QString& file :
         {data::settingsPath(t.folder()), data::databasePath(data::DatabaseKind::Help, t.folder()),
          data::databasePath(data::DatabaseKind::BackupLog, t.folder())})
        QFile::copy(file, QDir(s->folder).filePath(QFileInfo(file).fileName()));
    return s;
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

private:
    std::unique_ptr<MidSaveSchool> m_midSaveSchool;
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
    QTest::addColumn<QString>("killedAfter");   // the restore's step it is killed after; none: not killed
    QTest::addColumn<bool>("copyLeft");         // a restore killed while it brought its copy up to date
    QTest::newRow("a writer killed mid-save, then a restore") << "restore" << QString() << false;
    QTest::newRow("a writer killed mid-save, then a compaction") << "compact" << QString() << false;
    QTest::newRow("a writer killed mid-save, then a restore beside the copy of a killed one")
        << "restore" << QString() << true;
    for (const QString& step : kRestoreSteps)
        QTest::addRow("a writer killed mid-save, then a restore killed after: %s", qPrintable(step))
            << "restore" << step << false;
}

// Another workstation killed in the middle of a save leaves its journal beside the database, and this
// program has not read the database since. The journal belongs to the file it was written for: the
// save is undone in that file, never played onto another. A restore leaves exactly the backup's rows, a
// compaction the rows from before the save, in the database and in the copy it keeps of the old one;
// each file opens and passes its check. A restore killed after any of its steps leaves the database
// from before the save or the backup's, and the next restore puts the backup in place all the same.
void tst_KilledMaintenance::replacementAfterAWriterKilledMidSave() {
    QFETCH(QString, operation);
    QFETCH(QString, killedAfter);
    QFETCH(bool, copyLeft);
    if (!m_midSaveSchool)
        m_midSaveSchool = makeMidSaveSchool();
    const MidSaveSchool& school = *m_midSaveSchool;
    const QString &backup = school.backup, &saved = school.saved, &current = school.current;
    QTemporaryDir work;
    for (const QString& name : QDir(school.folder).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(school.folder).filePath(name), work.filePath(name)));
    const QString live = data::databasePath(data::DatabaseKind::Main, work.path());
    if (copyLeft) {
        // The copy of the database from before, and that copy's journal of a save killed halfway.
        QVERIFY(QFile::copy(live, live + ".part"));
        QVERIFY(killedChild({"save", work.path(), live + ".part"}, 0));
        QVERIFY2(QFileInfo(live + ".part-journal").size() > 0, "the killed save left no journal");
    }
    if (!killedAfter.isEmpty()) {
        // A workstation that had the database open before its neighbour's save was killed.
        QProcess restorer;
        restorer.start(QCoreApplication::applicationFilePath(),
                       {"--child", "restore-killed", work.path(), backup, killedAfter});
        QVERIFY(restorer.waitForStarted());
        QVERIFY(restorer.waitForReadyRead(10000));
        QCOMPARE(restorer.readLine().trimmed(), QByteArray("ready"));
        QVERIFY(killedChild({"save", work.path()}, 0));
        QVERIFY2(QFileInfo(live + "-journal").size() > 0, "the killed save left no journal");
        restorer.write("go\n");
        QVERIFY(restorer.waitForFinished(30000));
        QVERIFY2(restorer.exitStatus() == QProcess::CrashExit, restorer.readAllStandardError().constData());
        QCOMPARE(restorer.readAllStandardOutput().trimmed(), ("killed after " + killedAfter).toUtf8());
        // The next start opens what the killed restore left, as the program opens it, check included.
        try {
            data::Database db;
            data::openDatabase(db, data::DatabaseKind::Main, work.path(), kTestKey);
            const QString found = content(db);
            QVERIFY2(found == current || found == saved, "the database holds neither the rows from before "
                                                         "the killed save nor the backup's");
        } catch (const data::DbError& e) {
            QFAIL(qPrintable(e.description()));
        }
    }
    modVaviDizer::SetApplicationFolder(work.path());
    modVaviDizer::ConnectDatabase();
    if (killedAfter.isEmpty()) {
        QVERIFY(killedChild({"save", work.path()}, 0));
        QVERIFY2(QFileInfo(live + "-journal").size() > 0, "the killed save left no journal");
    }

    const bool restore = operation == "restore";
    const QString expected = restore ? saved : current;
    QStringList steps;
    SetRestoreStepForTests([&steps](const QString& step) { steps << step; });
    QString failure;
    try {
        const Replacement done = restore ? RestoreDatabase(gcnnVaviDizer, work.path(), backup, kTestKey)
                                         : CompactDatabase(gcnnVaviDizer, work.path(), kTestKey);
        QCOMPARE(done, Replacement::Done);
        QCOMPARE(content(gcnnVaviDizer), expected);
    } catch (const data::DbError& e) {
        failure = e.description();
    }
    SetRestoreStepForTests({});
    gcnnVaviDizer.close();
    QCOMPARE(failure, QString());
    if (restore)
        QCOMPARE(steps, kRestoreSteps);
    QCOMPARE(leftovers({work.path()}), QStringList());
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
