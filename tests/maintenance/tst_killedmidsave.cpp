// A restore or a compaction that follows another workstation's writer killed (SIGKILL, as a power cut
// or a killed process would end it) in the middle of a save neither plays that save's journal onto the
// restored file nor keeps half of the save in the compaction's copy of the old database, nor, killed
// itself after any of its steps, leaves half of that save in the database. The writer and the killed
// restore run in a child: this program started again with "--child".
#include "maintenance/KilledFixture.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace maintenance;
using namespace maintenancefixture;
using killedfixture::killedChild;
using killedfixture::leftovers;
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

// The steps of a restore, in order (SetRestoreStepForTests).
const QStringList kRestoreSteps{"stale copy removed", "copy written",    "copy checked",
                                "copy on the disk",   "database closed", "unfinished save undone",
                                "journal gone",       "copy in place",   "database opened"};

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

class tst_KilledMidSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void replacementAfterAWriterKilledMidSave_data();
    void replacementAfterAWriterKilledMidSave();
    void theOldFileStaysLockedUpToTheRename();

private:
    std::unique_ptr<MidSaveSchool> m_midSaveSchool;
};

void tst_KilledMidSave::replacementAfterAWriterKilledMidSave_data() {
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
void tst_KilledMidSave::replacementAfterAWriterKilledMidSave() {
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
        QCOMPARE(testing::lineFrom(restorer), QByteArray("ready"));
        QVERIFY(killedChild({"save", work.path()}, 0));
        QVERIFY2(QFileInfo(live + "-journal").size() > 0, "the killed save left no journal");
        restorer.write("go\n");
        QVERIFY(testing::ended(restorer));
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

// Between undoing a killed save in the old file and putting the restored copy in its place, no other
// workstation may begin a save on the old file (its journal would be lost with it): the restore's
// exclusive lock on it holds up to the rename, whatever this program opens meanwhile.
void tst_KilledMidSave::theOldFileStaysLockedUpToTheRename() {
    if (!m_midSaveSchool)
        m_midSaveSchool = makeMidSaveSchool();
    QTemporaryDir work;
    for (const QString& name : QDir(m_midSaveSchool->folder).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(m_midSaveSchool->folder).filePath(name), work.filePath(name)));
    modVaviDizer::SetApplicationFolder(work.path());
    modVaviDizer::ConnectDatabase();
    QStringList tried;
    SetRestoreStepForTests([&](const QString& step) {
        if (step != "unfinished save undone" && step != "journal gone")
            return;
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {"--child", "try-write", work.path()});
        tried << step + ": " + QString::fromUtf8(testing::lineFrom(other));
        testing::ended(other);
    });
    const Replacement done = RestoreDatabase(gcnnVaviDizer, work.path(), m_midSaveSchool->backup, kTestKey);
    SetRestoreStepForTests({});
    gcnnVaviDizer.close();
    QCOMPARE(done, Replacement::Done);
    QCOMPARE(tried, (QStringList{"unfinished save undone: busy", "journal gone: busy"}));
}

VD_TEST_MAIN_WITH_CHILD(tst_KilledMidSave, killedfixture::runChild)
#include "tst_killedmidsave.moc"
