// A restore or a compaction killed at a random moment (SIGKILL, as a power cut or a killed process
// would end it) leaves one whole database that opens with the key, passes its checks and holds either
// the old rows or the new ones, never a mixture and never less. The operations run in a child: this
// program started again with "--child". The leftovers of killed runs and a writer killed in the middle
// of a save are tested beside it (tst_killedleftovers, tst_killedmidsave).
#include "maintenance/KilledFixture.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <random>

using namespace maintenance;
using namespace maintenancefixture;
using killedfixture::killedChild;
using modVaviDizer::gcnnVaviDizer;
using testing::kTestKey;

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

VD_TEST_MAIN_WITH_CHILD(tst_KilledMaintenance, killedfixture::runChild)
#include "tst_killedmaintenance.moc"
