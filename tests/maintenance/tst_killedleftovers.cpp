// Backups and compactions killed at random moments (SIGKILL, as a power cut or a killed process would
// end them) leave files of their own behind, which the next run clears away, and only those. A start that
// finds the copies a compaction or a restore keeps or leaves where the database is not makes no new
// database over them, and says where the school is. The operations run in a child: this program started
// again with "--child".
#include "data/ByteLock.h"
#include "maintenance/KilledFixture.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"
#include "support/Strangers.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <random>
#include <unistd.h>

using namespace maintenance;
using namespace maintenancefixture;
using killedfixture::killedChild;
using killedfixture::leftovers;
using modVaviDizer::gcnnVaviDizer;
using testing::kTestKey;

namespace {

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

// What the start in the folder was refused with; empty where it opened the database (closed again).
QString startRefusal(const QString& folder) {
    modVaviDizer::SetApplicationFolder(folder);
    try {
        modVaviDizer::ConnectDatabase();
    } catch (const data::DbError& e) {
        return e.description();
    }
    gcnnVaviDizer.close();
    return {};
}

// The command the refusal names to put the copy back at the database's name, as a shell runs it.
QString putBack(const QString& copy, const QString& database) {
    return QString("cp -p --remove-destination '%1' '%2'").arg(copy, database);
}

}   // namespace

class tst_KilledLeftovers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leftoversOfKilledRunsGo_data();
    void leftoversOfKilledRunsGo();
    void aStartBesideTheCopiesOfAStepMakesNoDatabaseOverThem_data();
    void aStartBesideTheCopiesOfAStepMakesNoDatabaseOverThem();
    void aCompactionKilledOnceALinkTookTheDatabasesNameLeavesTheSchoolFound_data();
    void aCompactionKilledOnceALinkTookTheDatabasesNameLeavesTheSchoolFound();
};

void tst_KilledLeftovers::leftoversOfKilledRunsGo_data() {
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
void tst_KilledLeftovers::leftoversOfKilledRunsGo() {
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
        QCOMPARE(testing::lineFrom(neighbour), QByteArray("ready"));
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
        QVERIFY(testing::ended(neighbour));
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

void tst_KilledLeftovers::aStartBesideTheCopiesOfAStepMakesNoDatabaseOverThem_data() {
    QTest::addColumn<QStringList>("left");   // the copies of the school standing where the database is not
    QTest::addColumn<bool>("key");           // the settings hold the key; else they are as shipped
    QTest::addColumn<QString>("putBack");    // the copy the refusal puts back; empty: a new database is made
    QTest::newRow("the database as it was before a compaction")
        << QStringList{"VaviDizer.bak"} << true << "VaviDizer.bak";
    QTest::newRow("the compacted copy") << QStringList{"TTTemp.db"} << true << "TTTemp.db";
    QTest::newRow("a restore's copy") << QStringList{"VaviDizer.db.part"} << true << "VaviDizer.db.part";
    QTest::newRow("a compaction's copy of the database")
        << QStringList{"VaviDizer.bak.part"} << true << "VaviDizer.bak.part";
    QTest::newRow("the compacted copy and a restore's copy")
        << QStringList{"VaviDizer.db.part", "TTTemp.db"} << true << "TTTemp.db";
    QTest::newRow("all of them") << QStringList{"VaviDizer.bak.part", "VaviDizer.db.part", "TTTemp.db",
                                                "VaviDizer.bak"}
                                 << true << "VaviDizer.bak";
    QTest::newRow("the database as it was before a compaction, the settings as shipped")
        << QStringList{"VaviDizer.bak"} << false << "VaviDizer.bak";
    // The README's school moved with its settings alone, and a folder as shipped.
    QTest::newRow("none, beside the key") << QStringList{} << true << "";
    QTest::newRow("none, the settings as shipped") << QStringList{} << false << "";
}

// A start that finds no database where copies of it that a compaction or a restore keeps or leaves stand
// makes no new one over them (a later compaction would keep the new one over the one before): it is
// refused, naming each copy and the command that puts the first one a step leaves whole back, and nothing
// is made or changed. That command puts the school back. A folder with none of them gets its new database.
void tst_KilledLeftovers::aStartBesideTheCopiesOfAStepMakesNoDatabaseOverThem() {
    QFETCH(QStringList, left);
    QFETCH(bool, key);
    QFETCH(QString, putBack);
    QTemporaryDir work, elsewhere;
    const QString school = elsewhere.filePath("school.db");
    QString original;
    {
        testing::TestDatabase t;
        buildSchool(gcnnVaviDizer);
        QVERIFY(QFile::copy(key ? data::settingsPath(t.folder()) : QString(VD_SETTINGS_TEMPLATE),
                            data::settingsPath(work.path())));
        BackupDatabase(gcnnVaviDizer, school, kTestKey);
        original = content(gcnnVaviDizer);
    }
    QVERIFY(QFile::setPermissions(data::settingsPath(work.path()), QFile::ReadOwner | QFile::WriteOwner));
    const QString live = data::databasePath(data::DatabaseKind::Main, work.path());
    QStringList kept{data::settingsPath(work.path())};
    for (const QString& name : left) {
        QVERIFY(QFile::copy(school, QDir(work.path()).filePath(name)));
        kept << QDir(work.path()).filePath(name);
    }
    QStringList hashes;
    for (const QString& path : kept)
        hashes << fileHash(path).toHex();

    const QString refusal = startRefusal(work.path());
    if (putBack.isEmpty()) {
        QCOMPARE(refusal, QString());
        QVERIFY(QFileInfo(live).isFile());
        return;
    }
    const QString command = ::putBack(QDir(work.path()).filePath(putBack), live);
    QVERIFY2(refusal.startsWith(QString("The database file %1 is missing, and files that a compaction or a "
                                        "restore of it keeps or leaves stand in its folder: ")
                                    .arg(live)),
             qPrintable(refusal));
    for (const QString& path : kept.mid(1))
        QVERIFY2(refusal.contains(path + ", "), qPrintable(refusal));
    QVERIFY2(
        refusal.endsWith("(" + command +
                         "), then start the program again. The program makes no new database "
                         "over them: to start with a new one instead, move them out of the folder first."),
        qPrintable(refusal));
    QVERIFY(!QFileInfo::exists(live) && !QFileInfo(live).isSymLink());
    QStringList after;
    for (const QString& path : kept)
        after << fileHash(path).toHex();
    QCOMPARE(after, hashes);

    // As the refusal says.
    QCOMPARE(QProcess::execute("sh", {"-c", command}), 0);
    if (!key) {
        QVERIFY2(startRefusal(work.path()).contains("holds no database password"),
                 "the copy was not put back");
        return;
    }
    QCOMPARE(startRefusal(work.path()), QString());
    QCOMPARE(contentOf(live), original);
}

void tst_KilledLeftovers::aCompactionKilledOnceALinkTookTheDatabasesNameLeavesTheSchoolFound_data() {
    QTest::addColumn<bool>("anothers");   // the link is another user's; else the runner's own
    QTest::newRow("the runner's link") << false;
    QTest::newRow("another user's link") << true;
}

// A compaction killed right after a link (another member's, in a group's folder without the sticky bit)
// that took its copy's name was renamed over the database, before the database could be put back: the
// next start is refused by the link, and says where the school is and the command that puts it back; once
// the link is removed, the start makes no new database, and says so again; the command puts the school
// back as it was.
void tst_KilledLeftovers::aCompactionKilledOnceALinkTookTheDatabasesNameLeavesTheSchoolFound() {
    QFETCH(bool, anothers);
    if (anothers && ::geteuid() != 0)
        QSKIP("Only the superuser can put another user's link in a folder.");
    QTemporaryDir work, elsewhere;
    QString original;
    {
        testing::TestDatabase t;
        buildSchool(gcnnVaviDizer);
        QVERIFY(QFile::copy(data::settingsPath(t.folder()), data::settingsPath(work.path())));
        BackupDatabase(gcnnVaviDizer, data::databasePath(data::DatabaseKind::Main, work.path()), kTestKey);
        original = content(gcnnVaviDizer);
    }
    const QString live = data::databasePath(data::DatabaseKind::Main, work.path());
    const QString target = elsewhere.filePath("elsewhere.db");
    QVERIFY(writeFile(target, "kept\n"));
    const QString planted = work.filePath(".planted");
    QVERIFY(QFile::link(target, planted));
    if (anothers)
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), testing::strangers().user,
                          testing::strangers().group),
                 0);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", "compact-killed", work.path(), planted});
    QCOMPARE(testing::lineFrom(child), QByteArray("ready"));
    QCOMPARE(testing::lineFrom(child), QByteArray("killed once its copy took the database's name"));
    QVERIFY(testing::ended(child) && child.exitStatus() == QProcess::CrashExit);
    QVERIFY(QFileInfo(live).isSymLink());

    const QString command = putBack(CompactionBackupPath(work.path()), live);
    const QString linkRefused = anothers ? testing::anothersLinkRefused(live, testing::strangers().user)
                                         : testing::ownLinkAtADatabaseRefused(live, target);
    const QString refusal = startRefusal(work.path());
    QVERIFY2(refusal.startsWith(linkRefused +
                                " The school's database may be in one of the files that a "
                                "compaction or a restore of it keeps or leaves in its folder: " +
                                CompactionBackupPath(work.path()) +
                                ", the database as it was before the last compaction (last changed "),
             qPrintable(refusal));
    QVERIFY2(refusal.endsWith("(" + command + "), then start the program again."), qPrintable(refusal));

    // The link removed, as its refusal says.
    QVERIFY(QFile::remove(live));
    const QString missing = startRefusal(work.path());
    QVERIFY2(missing.startsWith(QString("The database file %1 is missing").arg(live)), qPrintable(missing));
    QVERIFY2(missing.contains("(" + command + ")"), qPrintable(missing));
    QVERIFY(!QFileInfo::exists(live));

    QCOMPARE(QProcess::execute("sh", {"-c", command}), 0);
    QCOMPARE(startRefusal(work.path()), QString());
    QCOMPARE(contentOf(live), original);
    QCOMPARE(fileHash(target), QCryptographicHash::hash("kept\n", QCryptographicHash::Sha256));
}

VD_TEST_MAIN_WITH_CHILD(tst_KilledLeftovers, killedfixture::runChild)
#include "tst_killedleftovers.moc"
