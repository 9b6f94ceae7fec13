// Backups and compactions killed at random moments (SIGKILL, as a power cut or a killed process would
// end them) leave files of their own behind, which the next run clears away, and only those. The
// operations run in a child: this program started again with "--child".
#include "data/ByteLock.h"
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
#include <csignal>
#include <random>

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

}   // namespace

class tst_KilledLeftovers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leftoversOfKilledRunsGo_data();
    void leftoversOfKilledRunsGo();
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

VD_TEST_MAIN_WITH_CHILD(tst_KilledLeftovers, killedfixture::runChild)
#include "tst_killedleftovers.moc"
