// Backup, restore and compaction of the database without a window: the copies hold the same rows, the
// bad restore sources are told apart, the program's own files are never a target, a failure leaves the
// database as it was and another workstation holding the file open stops a replacement.
#include "data/DatabaseFiles.h"
#include "data/Migrations.h"
#include "data/Workstations.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/FolderSteps.h"
#include "support/NoFiles.h"
#include "support/ScreenTest.h"
#include "support/Strangers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace maintenance;
using namespace maintenancefixture;
using modVaviDizer::gcnnVaviDizer;
using testing::kTestKey;

Q_DECLARE_METATYPE(maintenance::SourceVerdict)

namespace {

// While it lives, no file of the process may grow beyond `bytes` (as on a full disk).
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    rlimit m_old{};
    void (*m_handler)(int);
};

// What the operation was refused with: the description of the error it throws, empty when none.
template <typename Operation> QString refusalOf(Operation operation) {
    try {
        operation();
    } catch (const data::DbError& e) {
        return e.description();
    }
    return {};
}

// Puts at `path` what a row plants in a step's way: "folder" (with a file in it), "pipe" (a named pipe),
// "own link" (the runner's link to `target`), "another's link" (the same, made another user's: the
// superuser's rows only). True when it stands there.
bool plant(const QString& path, const QString& what, const QString& target) {
    const QByteArray name = QFile::encodeName(path);
    if (what == "folder")
        return QDir().mkpath(QDir(path).filePath("inside")) &&
               writeFile(QDir(path).filePath("inside/kept"), "kept");
    if (what == "pipe")
        return ::mkfifo(name.constData(), 0600) == 0;
    if (!QFile::link(target, path))
        return false;
    return what == "own link" ||
           ::lchown(name.constData(), testing::strangers().user, testing::strangers().group) == 0;
}

// How the program names what a row planted in place of a file it made.
QString plantedAs(const QString& what, const QString& target) {
    if (what == "pipe")
        return "a named pipe";
    if (what == "own link")
        return "a link to " + QDir::toNativeSeparators(target);
    return "a link of the user " + testing::nameOfUser(testing::strangers().user);
}

}   // namespace

class tst_DatabaseMaintenance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<testing::TestDatabase>();
        m_dir = std::make_unique<QTemporaryDir>();
        buildSchool(gcnnVaviDizer);
    }
    void cleanup() {
        m_db.reset();
        m_dir.reset();
    }

    void backupHoldsTheSameRowsAndRestoresIntoANewFolder();
    void backupReplacesAFileOnlyWhenWhole_data();
    void backupReplacesAFileOnlyWhenWhole();
    void backupNamesTheFileSystemRefuses_data();
    void backupNamesTheFileSystemRefuses();
    void backupOntoWhatIsNoFile_data();
    void backupOntoWhatIsNoFile();
    void saveElsewhereWhileTheBackupCounts();
    void restoreSources_data();
    void restoreSources();
    void restoreReplacesTheDatabase();
    void restoreOfAnOlderVersionIsBroughtUpToDate();
    void failedRestoreLeavesTheDatabase_data();
    void failedRestoreLeavesTheDatabase();
    void whatTookTheRestoresCopyIsToldAsWhatItIs_data();
    void whatTookTheRestoresCopyIsToldAsWhatItIs();
    void ownFiles_data();
    void ownFiles();
    void compactionKeepsTheRowsAndShrinks();
    void failedCompactionLeavesTheDatabase_data();
    void failedCompactionLeavesTheDatabase();
    void whatTookTheCompactedCopysPlaceIsToldOnceTheDatabaseIsBack_data();
    void whatTookTheCompactedCopysPlaceIsToldOnceTheDatabaseIsBack();
    void anotherWorkstationStopsAReplacement();
    void aReplacementThroughASecondNameIsRefused_data();
    void aReplacementThroughASecondNameIsRefused();
    void logListsEachOperation();

private:
    QString live() const { return m_db->path(); }
    std::unique_ptr<testing::TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_DatabaseMaintenance::backupHoldsTheSameRowsAndRestoresIntoANewFolder() {
    const QString original = content(gcnnVaviDizer);
    const QByteArray liveBytes = fileHash(live());
    const QString target = m_dir->filePath("it's; a backup.db");
    BackupDatabase(gcnnVaviDizer, target, kTestKey);
    QCOMPARE(contentOf(target), original);
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"it's; a backup.db"});

    // A second school folder, then the backup restored into it.
    testing::TestDatabase other;
    QVERIFY(content(gcnnVaviDizer) != original);
    QCOMPARE(RestoreDatabase(gcnnVaviDizer, other.folder(), target, kTestKey), Replacement::Done);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), original);
    QVERIFY(!QFile::exists(other.path() + ".part"));
}

void tst_DatabaseMaintenance::backupReplacesAFileOnlyWhenWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("copyLosesARow");
    QTest::newRow("the disk fills up") << "backup.db" << true << false;
    QTest::newRow("a folder that is a file") << "plain.txt/backup.db" << false << false;
    QTest::newRow("the copy loses a row the backup read") << "backup.db" << false << true;
}

// A backup that fails leaves the file at the destination as it was, and no half-written copy.
void tst_DatabaseMaintenance::backupReplacesAFileOnlyWhenWhole() {
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);
    QFETCH(bool, copyLosesARow);
    QVERIFY(writeFile(m_dir->filePath("plain.txt"), "text"));
    const QString target = m_dir->filePath(name);
    const bool olderBackup = fullDisk || copyLosesARow;
    if (olderBackup)
        QVERIFY(writeFile(target, "an older backup"));
    const QByteArray before = fileHash(target);
    const QByteArray liveBytes = fileHash(live());
    if (copyLosesARow)
        SetCopyWrittenForTests([](const QString& copy) {
            data::Database spoilt;
            spoilt.open(copy, kTestKey);
            spoilt.execute("DELETE FROM SubstituteAllotment");
        });
    QString refusal;
    {
        std::unique_ptr<FileSizeLimit> full(fullDisk ? new FileSizeLimit(20000) : nullptr);
        refusal = refusalOf([&] { BackupDatabase(gcnnVaviDizer, target, kTestKey); });
    }
    SetCopyWrittenForTests({});
    QVERIFY2(!refusal.isEmpty(), "the backup was not refused");
    if (copyLosesARow)
        QVERIFY2(refusal.contains("does not hold the same rows as the database"), qPrintable(refusal));
    QCOMPARE(fileHash(target), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), olderBackup ? 2 : 1);
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM TeacherMaster"));
}

// A name longer than the folder's file system takes is an invalid file name, said so; one just short of
// that is written (its temporary copy's name, longer still, is cut to fit).
void tst_DatabaseMaintenance::backupNamesTheFileSystemRefuses_data() {
    QTest::addColumn<int>("length");   // of the name, its ".db" included
    QTest::addColumn<bool>("written");
    QTest::newRow("256 characters") << 256 << false;
    QTest::newRow("300 characters") << 300 << false;
    QTest::newRow("255 characters") << 255 << true;
    QTest::newRow("250 characters") << 250 << true;
}

void tst_DatabaseMaintenance::backupNamesTheFileSystemRefuses() {
    QFETCH(int, length);
    QFETCH(bool, written);
    const QString name = QString(length - 3, QLatin1Char('b')) + ".db";
    const QString target = m_dir->filePath(name);
    const QString refusal = refusalOf([&] { BackupDatabase(gcnnVaviDizer, target, kTestKey); });
    QCOMPARE(refusal, written ? QString() : QString("Invalid File Name"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             written ? QStringList{name} : QStringList());
    if (written)
        QCOMPARE(contentOf(target), content(gcnnVaviDizer));
}

void tst_DatabaseMaintenance::backupOntoWhatIsNoFile_data() { testing::noFileRows(); }

// A backup whose name holds something that is no regular file (a named pipe, a socket, the runner's link
// to a device) is refused by name, and what stands there is left as it was: only a file takes a backup's
// place.
void tst_DatabaseMaintenance::backupOntoWhatIsNoFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString target = m_dir->filePath("backup.db");
    QVERIFY(testing::makeNoFile(target, kind));
    const QString before = testing::whatIsAt(target);
    const QString refusal = refusalOf([&] { BackupDatabase(gcnnVaviDizer, target, kTestKey); });
    QCOMPARE(refusal, QString("%1 cannot be written: %2.").arg(QDir::toNativeSeparators(target), reason));
    QCOMPARE(testing::whatIsAt(target), before);
    QCOMPARE(
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"backup.db"});
}

namespace {

// Another workstation that saves a state the moment the backup, having counted the rows of the first
// table, goes on to its next statement.
struct SaveAfterTheCount {
    sqlite3* watched = nullptr;   // the backup's connection
    data::Database other;
    bool counted = false;
    bool tried = false;
    bool saved = false;
    bool waited = false;   // refused as busy: the backup held the database

    static int onStatement(unsigned, void* self, void*, void* sql) {
        auto* s = static_cast<SaveAfterTheCount*>(self);
        if (QByteArray(static_cast<const char*>(sql)).startsWith("SELECT count(*)")) {
            s->counted = true;
        } else if (s->counted && !s->tried) {
            s->tried = true;
            // Watching no further: the export's own statements must not meet the watch.
            sqlite3_trace_v2(s->watched, 0, nullptr, nullptr);
            try {
                data::Transaction tx(s->other);
                s->other.execute("INSERT INTO StateMaster (StateCode, StateName) VALUES (99, 'Sikkim')");
                tx.commit();
                s->saved = true;
            } catch (const data::DbError& e) {
                s->waited = e.isBusy();
            }
        }
        return 0;
    }
};

}   // namespace

// The rows a backup is checked against are counted in the same read as the copy is made from, so that
// a save by another workstation on the way cannot make a sound backup fail.
void tst_DatabaseMaintenance::saveElsewhereWhileTheBackupCounts() {
    SaveAfterTheCount elsewhere;
    elsewhere.other.open(live(), kTestKey);
    elsewhere.other.setBusyTimeout(50);
    elsewhere.watched = gcnnVaviDizer.handle();
    sqlite3_trace_v2(elsewhere.watched, SQLITE_TRACE_STMT, &SaveAfterTheCount::onStatement, &elsewhere);
    const QString target = m_dir->filePath("backup.db");
    try {
        BackupDatabase(gcnnVaviDizer, target, kTestKey);
    } catch (const data::DbError& e) {
        qWarning("%s", qPrintable(e.description()));
    }
    sqlite3_trace_v2(gcnnVaviDizer.handle(), 0, nullptr, nullptr);
    QVERIFY(elsewhere.tried);
    QVERIFY(elsewhere.saved || elsewhere.waited);
    QVERIFY(QFile::exists(target));
    // The copy holds the database as it was read, with the save or without it.
    const QString copy = contentOf(target);
    QCOMPARE(copy.contains("Sikkim"), elsewhere.saved);
    if (!elsewhere.saved)
        QCOMPARE(copy, content(gcnnVaviDizer));
}

void tst_DatabaseMaintenance::restoreSources_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<SourceVerdict>("verdict");
    QTest::newRow("a backup") << "backup" << SourceVerdict::Fit;
    QTest::newRow("random bytes") << "random" << SourceVerdict::NotOurs;
    QTest::newRow("empty file") << "empty" << SourceVerdict::NotOurs;
    QTest::newRow("truncated backup") << "truncated" << SourceVerdict::NotOurs;
    QTest::newRow("without a key") << "plain" << SourceVerdict::NotOurs;
    QTest::newRow("another key") << "otherkey" << SourceVerdict::NotOurs;
    QTest::newRow("without TTCODE") << "nottcode" << SourceVerdict::NotOurs;
    QTest::newRow("from a newer program") << "newer" << SourceVerdict::Unfit;
}

void tst_DatabaseMaintenance::restoreSources() {
    QFETCH(QString, kind);
    QFETCH(SourceVerdict, verdict);
    const QString path = m_dir->filePath("source.db");
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    QFile b(backup);
    QVERIFY(b.open(QIODevice::ReadOnly));
    const QByteArray bytes = b.readAll();
    if (kind == "backup")
        QVERIFY(writeFile(path, bytes));
    else if (kind == "random") {
        QByteArray noise(8192, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919 + 13) % 251);
        QVERIFY(writeFile(path, noise));
    } else if (kind == "empty")
        QVERIFY(writeFile(path, {}));
    else if (kind == "truncated")
        QVERIFY(writeFile(path, bytes.left(bytes.size() / 2)));
    else if (kind == "plain" || kind == "otherkey") {
        data::Database db;
        db.create(path, kind == "plain" ? QString() : QString("another-key-123456789"));
        db.execScript("CREATE TABLE TTCODE (x)");
    } else {
        QVERIFY(writeFile(path, bytes));
        data::Database db;
        db.open(path, kTestKey);
        if (kind == "nottcode")
            db.execScript("DROP TABLE TTCODE");
        else
            db.setUserVersion(99);
    }
    const SourceCheck check = CheckRestoreSource(path, kTestKey);
    QCOMPARE(check.verdict, verdict);
    if (verdict == SourceVerdict::Unfit)
        QVERIFY2(check.problem.contains(QDir::toNativeSeparators(path)), qPrintable(check.problem));
}

void tst_DatabaseMaintenance::restoreReplacesTheDatabase() {
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    const QString saved = content(gcnnVaviDizer);
    gcnnVaviDizer.execute("DELETE FROM VaviDizer");
    gcnnVaviDizer.execute("INSERT INTO SubjectMaster (SubjectCode, SubjectName, SubjectShortName) "
                          "VALUES (9, 'Later', 'LT')");
    QVERIFY(content(gcnnVaviDizer) != saved);
    QCOMPARE(RestoreDatabase(gcnnVaviDizer, m_db->folder(), backup, kTestKey), Replacement::Done);
    QCOMPARE(content(gcnnVaviDizer), saved);
    // The connection works on the new file: a save goes through and is in the file.
    gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual='2'");
    QCOMPARE(contentOf(live()), content(gcnnVaviDizer));
    QVERIFY(!QFile::exists(live() + ".part"));
    QVERIFY(!QFile::exists(live() + "-journal"));
}

void tst_DatabaseMaintenance::restoreOfAnOlderVersionIsBroughtUpToDate() {
    const QString backup = m_dir->filePath("old.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    {
        data::Database db;
        db.open(backup, kTestKey);
        // As a file of schema version 1 stood: the later steps' objects are not there yet.
        db.execScript("DROP INDEX ClassDivisionMasterName; DROP INDEX ClassDivisionDetailsName");
        db.setUserVersion(1);
    }
    QCOMPARE(CheckRestoreSource(backup, kTestKey).verdict, SourceVerdict::Fit);
    QCOMPARE(RestoreDatabase(gcnnVaviDizer, m_db->folder(), backup, kTestKey), Replacement::Done);
    QCOMPARE(gcnnVaviDizer.userVersion(), data::currentSchemaVersion(data::DatabaseKind::Main));
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM sqlite_master WHERE name='ClassDivisionDetailsName'"));
}

void tst_DatabaseMaintenance::failedRestoreLeavesTheDatabase_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "random";
    QTest::newRow("the disk fills up") << "full";
}

// Whatever stops a restore before the swap, the live file is byte for byte as it was and still open.
void tst_DatabaseMaintenance::failedRestoreLeavesTheDatabase() {
    QFETCH(QString, kind);
    const QString source = m_dir->filePath("source.db");
    if (kind == "random")
        QVERIFY(writeFile(source, QByteArray(4096, 'x')));
    else
        BackupDatabase(gcnnVaviDizer, source, kTestKey);
    const QByteArray liveBytes = fileHash(live());
    {
        std::unique_ptr<FileSizeLimit> full(kind == "full" ? new FileSizeLimit(20000) : nullptr);
        QVERIFY_THROWS_EXCEPTION(data::DbError,
                                 RestoreDatabase(gcnnVaviDizer, m_db->folder(), source, kTestKey));
    }
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.isOpen());
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM VaviDizer"));
    QVERIFY(!QFile::exists(live() + ".part"));
}

void tst_DatabaseMaintenance::whatTookTheRestoresCopyIsToldAsWhatItIs_data() {
    QTest::addColumn<QString>("planted");   // as plant() takes it
    QTest::addColumn<bool>("atTheStart");   // it stands at the copy's name as the restore begins; else it
                                            // takes the name once the copy is checked, before it is synced
    QTest::newRow("a folder at the copy's name as the restore begins") << "folder" << true;
    QTest::newRow("a folder in place of the copy once it is checked") << "folder" << false;
    QTest::newRow("the runner's link in place of the copy once it is checked") << "own link" << false;
    QTest::newRow("another user's link in place of the copy once it is checked") << "another's link" << false;
}

// What stands at the restore's copy's name in place of the copy (put there by another member of a group's
// folder without the sticky bit, say) is named as what it is: a folder that the clean-up cannot remove as a
// file, as the steps that open a file name it; a link, which the clean-up removes, as what it was, and not
// by its own refusal, which would have the user remove the name. The database stays as it was, open.
void tst_DatabaseMaintenance::whatTookTheRestoresCopyIsToldAsWhatItIs() {
    QFETCH(QString, planted);
    QFETCH(bool, atTheStart);
    if (planted == "another's link" && ::geteuid() != 0)
        QSKIP("Only the superuser can put another user's link in a folder.");
    const QString folder = m_db->folder();
    const QString part = live() + ".part";
    const QString source = m_dir->filePath("source.db");
    BackupDatabase(gcnnVaviDizer, source, kTestKey);
    const QString elsewhere = m_dir->filePath("elsewhere.db");
    QVERIFY(writeFile(elsewhere, "kept\n"));
    const QString planting = atTheStart ? part : QDir(folder).filePath(".planted");
    QVERIFY(plant(planting, planted, elsewhere));
    if (!atTheStart)
        SetRestoreStepForTests([&](const QString& step) {
            if (step != "copy checked")
                return;
            if (planted == "folder")
                QVERIFY(QFile::remove(part) && QDir().rename(planting, part));
            else
                QCOMPARE(
                    ::rename(QFile::encodeName(planting).constData(), QFile::encodeName(part).constData()),
                    0);
        });
    const QByteArray liveBytes = fileHash(live());
    const QString refusal = refusalOf([&] { RestoreDatabase(gcnnVaviDizer, folder, source, kTestKey); });
    SetRestoreStepForTests({});
    const QString name = QDir::toNativeSeparators(part);
    if (planted == "folder") {
        QCOMPARE(refusal, name + " cannot be deleted: it is a folder, not a regular file");
        QVERIFY(QFileInfo(QDir(part).filePath("inside/kept")).isFile());
    } else {
        QCOMPARE(refusal,
                 QString("The database cannot be restored: in place of its copy, %1 took the name %2 while "
                         "the restore ran; that was removed, and the database is as it was.")
                     .arg(plantedAs(planted, elsewhere), name));
        QVERIFY(!QFileInfo(part).isSymLink());
    }
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(fileHash(elsewhere), QCryptographicHash::hash("kept\n", QCryptographicHash::Sha256));
}

void tst_DatabaseMaintenance::ownFiles_data() {
    QTest::addColumn<QString>("path");   // relative to the application folder; "@" a link made to it
    QTest::addColumn<bool>("asSource");
    QTest::addColumn<bool>("asDestination");
    QTest::newRow("the database") << "VaviDizer.db" << true << true;
    QTest::newRow("the database by a round way") << "./sub/../VaviDizer.db" << true << true;
    QTest::newRow("a link to the database") << "@link.db" << true << true;
    QTest::newRow("a hard link to the database") << "#hard.db" << true << true;
    QTest::newRow("its journal") << "VaviDizer.db-journal" << true << true;
    QTest::newRow("its copy being written") << "VaviDizer.db.part" << true << true;
    QTest::newRow("the backup log") << "BackupRestoreDetails.db" << false << true;
    QTest::newRow("the compacted copy") << "TTTemp.db" << false << true;
    QTest::newRow("another file") << "mine.db" << false << false;
}

void tst_DatabaseMaintenance::ownFiles() {
    QFETCH(QString, path);
    QFETCH(bool, asSource);
    QFETCH(bool, asDestination);
    const QString folder = m_db->folder();
    QDir(folder).mkdir("sub");
    if (path.startsWith('@')) {
        path = m_dir->filePath(path.mid(1));
        QVERIFY(QFile::link(live(), path));
    } else if (path.startsWith('#')) {
        path = m_dir->filePath(path.mid(1));
        QCOMPARE(::link(QFile::encodeName(live()).constData(), QFile::encodeName(path).constData()), 0);
    }
    const QString asS = OwnFileRefusal(folder, path, Use::Source);
    const QString asD = OwnFileRefusal(folder, path, Use::Destination);
    QCOMPARE(!asS.isEmpty(), asSource);
    QCOMPARE(!asD.isEmpty(), asDestination);
    if (asDestination)
        QVERIFY2(asD.startsWith("'" + QDir::toNativeSeparators(ResolvedPath(folder, path)) + "' Is "),
                 qPrintable(asD));
}

void tst_DatabaseMaintenance::compactionKeepsTheRowsAndShrinks() {
    {
        data::Transaction t(gcnnVaviDizer);
        for (int i = 0; i < 3000; ++i)
            gcnnVaviDizer.execute("INSERT INTO AccessedDate VALUES (?)", {QString(200, QChar('a' + i % 26))});
        t.commit();
    }
    gcnnVaviDizer.execute("DELETE FROM AccessedDate");
    const QString original = content(gcnnVaviDizer);
    const qint64 before = QFileInfo(live()).size();
    const QString folder = m_db->folder();
    QCOMPARE(CompactDatabase(gcnnVaviDizer, folder, kTestKey), Replacement::Done);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), original);
    QVERIFY2(QFileInfo(live()).size() < before / 2, qPrintable(QString::number(QFileInfo(live()).size())));
    QCOMPARE(contentOf(CompactionBackupPath(folder)), original);
    QCOMPARE(fileHash(CompactionCopyPath(folder)), fileHash(live()));
    // A second compaction replaces both files.
    gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual='2'");
    const QString second = content(gcnnVaviDizer);
    QCOMPARE(CompactDatabase(gcnnVaviDizer, folder, kTestKey), Replacement::Done);
    QCOMPARE(contentOf(CompactionBackupPath(folder)), second);
    QCOMPARE(contentOf(CompactionCopyPath(folder)), second);
    QCOMPARE(content(gcnnVaviDizer), second);
    QCOMPARE(QDir(folder).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList{});
}

void tst_DatabaseMaintenance::failedCompactionLeavesTheDatabase_data() {
    QTest::addColumn<bool>("copyLosesARow");
    QTest::newRow("the compacted copy cannot be written") << false;
    QTest::newRow("the compacted copy lost a row") << true;
}

// A compaction refused on the way leaves the live file byte for byte as it was, and open.
void tst_DatabaseMaintenance::failedCompactionLeavesTheDatabase() {
    QFETCH(bool, copyLosesARow);
    const QString folder = m_db->folder();
    if (copyLosesARow)
        SetCopyWrittenForTests([](const QString& copy) {
            data::Database spoilt;
            spoilt.open(copy, kTestKey);
            spoilt.execute("DELETE FROM VaviDizer WHERE Manual='2'");
        });
    else
        QVERIFY(QDir(folder).mkpath("TTTemp.db/inside"));   // the compacted copy cannot be written
    const QString original = content(gcnnVaviDizer);
    const QByteArray liveBytes = fileHash(live());
    const QString refusal = refusalOf([&] { CompactDatabase(gcnnVaviDizer, folder, kTestKey); });
    SetCopyWrittenForTests({});
    QVERIFY2(!refusal.isEmpty(), "the compaction was not refused");
    if (copyLosesARow)
        QVERIFY2(refusal.contains("does not hold the same rows as the database"), qPrintable(refusal));
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), original);
}

void tst_DatabaseMaintenance::whatTookTheCompactedCopysPlaceIsToldOnceTheDatabaseIsBack_data() {
    QTest::addColumn<QString>("planted");           // as plant() takes it
    QTest::addColumn<bool>("beforeCannotBeRead");   // the database as it was before cannot be read either
    QTest::newRow("the runner's link") << "own link" << false;
    QTest::newRow("another user's link") << "another's link" << false;
    QTest::newRow("a named pipe") << "pipe" << false;
    QTest::newRow("the runner's link, the database before it a named pipe") << "own link" << true;
    QTest::newRow("another user's link, the database before it a named pipe") << "another's link" << true;
}

// What takes the compacted copy's name once the copy is written there, before it is renamed over the
// database (another member of a group's folder without the sticky bit may put a link there), takes the
// database's name with the rename, and the program puts the database from before back. Its refusal then
// says what stood there, as what it was, and that the database is as it was: never to remove the name,
// which is the school's database again. Where the database cannot be put back, the refusal says which file
// holds the school and the command that puts it back, and that command does.
void tst_DatabaseMaintenance::whatTookTheCompactedCopysPlaceIsToldOnceTheDatabaseIsBack() {
    QFETCH(QString, planted);
    QFETCH(bool, beforeCannotBeRead);
    if (planted == "another's link" && ::geteuid() != 0)
        QSKIP("Only the superuser can put another user's link in a folder.");
    const QString folder = m_db->folder();
    const QString part = live() + ".part";
    const QString before = CompactionBackupPath(folder);
    const QString elsewhere = m_dir->filePath("elsewhere.db");
    QVERIFY(writeFile(elsewhere, "kept\n"));
    const QString planting = QDir(folder).filePath(".planted");
    QVERIFY(plant(planting, planted, elsewhere));
    SetCompactionStepForTests([&](const QString& step) {
        if (step != "copy beside the database")
            return;
        QCOMPARE(::rename(QFile::encodeName(planting).constData(), QFile::encodeName(part).constData()), 0);
        if (beforeCannotBeRead)
            QVERIFY(QFile::remove(before) && ::mkfifo(QFile::encodeName(before).constData(), 0600) == 0);
    });
    const QString original = content(gcnnVaviDizer);
    const QString refusal = refusalOf([&] { CompactDatabase(gcnnVaviDizer, folder, kTestKey); });
    SetCompactionStepForTests({});
    const QString why = QString("The compacted database cannot be opened: in place of the compacted copy, %1 "
                                "took the database's name %2 while the compaction ran.")
                            .arg(plantedAs(planted, elsewhere), QDir::toNativeSeparators(live()));
    if (!beforeCannotBeRead) {
        QCOMPARE(refusal, why + "\rThe database was put back as it was before, in place of what stood there; "
                                "nothing is left there to remove.");
    } else {
        const QString command =
            QString("cp -p --remove-destination '%1' '%2'").arg(CompactionCopyPath(folder), live());
        QVERIFY2(refusal.startsWith(why + "\rIt cannot be put back either: The file " +
                                    QDir::toNativeSeparators(before) +
                                    " cannot be read: it is a named pipe, not a regular file.\rThe school's "
                                    "database is in the files the compaction keeps in its folder: "),
                 qPrintable(refusal));
        QVERIFY2(refusal.endsWith("(" + command + "), then start the program again."), qPrintable(refusal));
        QVERIFY(!gcnnVaviDizer.isOpen());
        QCOMPARE(QProcess::execute("sh", {"-c", command}), 0);
        data::openDatabase(gcnnVaviDizer, data::DatabaseKind::Main, folder, kTestKey);
    }
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), original);
    QVERIFY(QFileInfo(live()).isFile() && !QFileInfo(live()).isSymLink());
    QVERIFY(!QFileInfo::exists(part) && !QFileInfo(part).isSymLink());
    QCOMPARE(fileHash(elsewhere), QCryptographicHash::hash("kept\n", QCryptographicHash::Sha256));
}

// A second marker in this process stands for another workstation with the database open.
void tst_DatabaseMaintenance::anotherWorkstationStopsAReplacement() {
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    const QByteArray liveBytes = fileHash(live());
    {
        data::Workstations other;
        other.join(m_db->folder());
        QCOMPARE(RestoreDatabase(gcnnVaviDizer, m_db->folder(), backup, kTestKey),
                 Replacement::OtherWorkstations);
        QCOMPARE(CompactDatabase(gcnnVaviDizer, m_db->folder(), kTestKey), Replacement::OtherWorkstations);
        QCOMPARE(fileHash(live()), liveBytes);
        QVERIFY(gcnnVaviDizer.isOpen());
        QVERIFY(!QFile::exists(CompactionBackupPath(m_db->folder())));
    }
    // Once it has gone, the same restore goes through; while it runs no other workstation can start.
    QCOMPARE(RestoreDatabase(gcnnVaviDizer, m_db->folder(), backup, kTestKey), Replacement::Done);
    data::Workstations::here().becomeSole();
    data::Workstations starting;
    QVERIFY_THROWS_EXCEPTION(data::DbError, starting.join(m_db->folder(), 100));
    data::Workstations::here().shareAgain();
    starting.join(m_db->folder(), 100);
}

void tst_DatabaseMaintenance::aReplacementThroughASecondNameIsRefused_data() {
    QTest::addColumn<QString>("step");   // "compaction", "restore"
    QTest::addColumn<QString>("name");   // "link": the file moved elsewhere, the runner's link in its place;
                                         // "hard link": the file's second name elsewhere
    for (const char* step : {"compaction", "restore"}) {
        QTest::newRow(QByteArray("a ") + step + " through the runner's link at the database's name")
            << step << "link";
        QTest::newRow(QByteArray("a ") + step + " of a database with a second name") << step << "hard link";
    }
}

// A restore or a compaction replaces the database's file by its name: where a link stands there (put
// there while the program had the file open), it would replace the link and leave the database it leads
// to as it was, and every later save would go into a copy of the folder's own; where the file has a second
// name, that name would keep the old database. Either is refused by the name, before anything is made,
// removed or closed: every file stays as it was, the connection open.
void tst_DatabaseMaintenance::aReplacementThroughASecondNameIsRefused() {
    QFETCH(QString, step);
    QFETCH(QString, name);
    const QString folder = m_db->folder();
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    const QString elsewhere = m_dir->filePath("school.db");
    const QString refusal = testing::giveADatabaseASecondName(live(), elsewhere, name);
    QVERIFY(!refusal.isEmpty());
    const QStringList before = testing::everythingIn(folder) + testing::everythingIn(m_dir->path());
    const QString original = content(gcnnVaviDizer);

    QCOMPARE(refusalOf([&] {
                 if (step == "compaction")
                     CompactDatabase(gcnnVaviDizer, folder, kTestKey);
                 else
                     RestoreDatabase(gcnnVaviDizer, folder, backup, kTestKey);
             }),
             refusal);
    QCOMPARE(testing::everythingIn(folder) + testing::everythingIn(m_dir->path()), before);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), original);
}

void tst_DatabaseMaintenance::logListsEachOperation() {
    data::Database log;
    modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
    const QDate day(2024, 2, 29);
    QCOMPARE(AddLogEntry(log, LogKind::Backup, "/backups/it's;one.db", day), 1);
    QCOMPARE(AddLogEntry(log, LogKind::Restore, "/backups/r.db", day.addDays(1)), 1);
    QCOMPARE(AddLogEntry(log, LogKind::Backup, "/backups/two.db", day.addDays(2)), 2);
    // Made last, with the clock set back: it is still listed last, whatever its name and date.
    QCOMPARE(AddLogEntry(log, LogKind::Backup, "/backups/a.db", day.addDays(-30)), 3);
    const std::vector<LogEntry> backups = ReadLog(log, LogKind::Backup);
    QCOMPARE(backups.size(), size_t(3));
    QCOMPARE(backups[0].path, QString("/backups/it's;one.db"));
    QCOMPARE(backups[0].date, day);
    QCOMPARE(backups[1].code, 2);
    QCOMPARE(backups[2].path, QString("/backups/a.db"));
    QCOMPARE(ReadLog(log, LogKind::Restore).front().date, QDate(2024, 3, 1));
    QCOMPARE(log.scalar("SELECT BackupDate FROM BackupDatabase WHERE BackupCode=1").toString(),
             QString("2024-02-29"));
}

VD_TEST_MAIN(tst_DatabaseMaintenance)
#include "tst_databasemaintenance.moc"
