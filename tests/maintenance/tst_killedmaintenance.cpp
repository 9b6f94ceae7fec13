// A restore or a compaction killed at a random moment (SIGKILL, as a power cut or a killed process
// would end it) leaves one whole database that opens with the key, passes its checks and holds either
// the old rows or the new ones, never a mixture and never less. The operations run in a child: this
// program started again with "--child".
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

// The child: opens the folder's database as the program does, says so, then restores the sources in
// turn (or compacts) until it is killed.
int runChild(const QStringList& args) {
    const QString folder = args.value(1);
    modVaviDizer::SetApplicationFolder(folder);
    modVaviDizer::ConnectDatabase();
    std::printf("ready\n");
    std::fflush(stdout);
    for (int turn = 0;; ++turn) {
        const Replacement done =
            args.value(0) == "compact"
                ? CompactDatabase(gcnnVaviDizer, folder, kTestKey)
                : RestoreDatabase(gcnnVaviDizer, folder, args.value(2 + turn % 2), kTestKey);
        if (done != Replacement::Done)
            return 2;
    }
}

}   // namespace

class tst_KilledMaintenance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMoments_data();
    void killedAtRandomMoments();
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
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--child", operation, work.path(), a, b});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(10000), qPrintable(child.readAllStandardError()));
        QThread::msleep(random() % 120);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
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

VD_TEST_MAIN_WITH_CHILD(tst_KilledMaintenance, runChild)
#include "tst_killedmaintenance.moc"
