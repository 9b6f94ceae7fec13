// The backup and restore screen and the compaction menu item as a user works them, by keyboard: a
// backup into a folder listed in the log, the restore of it bringing the school back, each refusal
// with its message and the database in use byte for byte as it was, the questions before a file is
// replaced, the focus, Esc and Exit; the compaction's question, its message and a failing one; and
// restore and compaction refused while another program (a second process) has the database open.
#include "data/DatabaseFiles.h"
#include "data/Dates.h"
#include "data/Workstations.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "shell/screens/FileDialogs.h"
#include "shell/screens/mdiVaviDizer.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace maintenance;
using namespace maintenancefixture;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;
using shell::FileDialogRequest;
using testing::kTestKey;

namespace {

const QString kForm = "frmFileBackupRestore";
const QString kNotOurs = "The Source File Is Not A 'Plenor-VaviDizer' Database File. Select Correct File";
const QString kRestoreQuestion = "This Operation Will Delete Your Current Database And Restore The Selected "
                                 "One\rThis Operation Cannot Be RolledBack\rFor Restoring Click 'YES' Else "
                                 "Click 'NO' To Cancel This Operation";
const QString kCompactQuestion = "Before Compacting, All The Clients(If Applicable) Should Be Logged Out "
                                 "From 'Plenor-VaviDizer'\r\nDo You Want To Compact The Database ?";

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The child: opens the folder's database as the program does, says so, and holds it open until its
// input ends.
int holdDatabaseOpen(const QStringList& args) {
    modVaviDizer::SetApplicationFolder(args.value(1));
    modVaviDizer::ConnectDatabase();
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// The rows of the log grid, cells joined by "|", the one empty row that ends it included.
QStringList gridRows(const testing::ScreenDriver& w) {
    const auto* grid = w.child<QTableWidget>("msgDetails");
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        rows << cells.join('|');
    }
    return rows;
}

// Presses the button as the keyboard does: focus on it, then the space bar.
void press(const testing::ScreenDriver& w, const QString& button) {
    w.button(button)->setFocus();
    w.key(Qt::Key_Space);
}

// The screen put in its restore mode by the arrow key, the source chosen through the Open dialog.
void chooseRestoreSource(const testing::ScreenDriver& w, const QString& source) {
    const shell::ScopedOverride dialogs =
        shell::OverrideFileDialog([&](const FileDialogRequest&) { return source; });
    w.child<QRadioButton>("optBackUp")->setFocus();
    w.key(Qt::Key_Right);
    press(w, "cmdSourcePath");
}

}   // namespace

class tst_BackupRestoreScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void backupThenRestoreByKeyboard();
    void restoreOfADatabaseWithoutASchoolForgetsTheOldOne();
    void refusals_data();
    void refusals();
    void focusEscAndExit();
    void backupOverAnExistingFile_data();
    void backupOverAnExistingFile();
    void compactionFromTheMenu();
    void refusedCompactionFromTheMenu();
    void anotherProgramHoldsTheDatabase();
    void aDatabaseNotAtItsNameIsRefusedBeforeAsking_data();
    void aDatabaseNotAtItsNameIsRefusedBeforeAsking();

private:
    QString live() const { return m_db->path(); }
    shell::mdiVaviDizer* window() {
        shell::mdiVaviDizer* w = shell::mdiVaviDizer::Get();
        for (QAction* a : w->findChildren<QAction*>())
            a->setEnabled(true);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning() << "main window not active";
        return w;
    }
    std::unique_ptr<testing::TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_BackupRestoreScreen::init() {
    m_db = std::make_unique<testing::TestDatabase>();
    m_dir = std::make_unique<QTemporaryDir>();
    buildSchool(gcnnVaviDizer);
    modVaviDizer::LoadSchoolTimings();
    modVaviDizer::LoadSchoolDetails();
}

void tst_BackupRestoreScreen::cleanup() {
    delete shell::mdiVaviDizer::Current();
    m_db.reset();
    m_dir.reset();
}

// A backup through the Browse dialog into a name with an apostrophe and a semicolon, listed in the log;
// the school changed afterwards; the backup restored, which brings back its rows, its school heading
// and its timings, and is listed in the restore log.
void tst_BackupRestoreScreen::backupThenRestoreByKeyboard() {
    const QString saved = content(gcnnVaviDizer);
    const QString target = m_dir->filePath("it's; a backup.db");
    QList<FileDialogRequest> asked;
    const shell::ScopedOverride dialogs = shell::OverrideFileDialog([&](const FileDialogRequest& r) {
        asked << r;
        return target;
    });
    testing::ScreenDriver w(kForm);
    Messages::Script script;
    QVERIFY(w.child<QRadioButton>("optBackUp")->isChecked());
    QCOMPARE(w.box("txtSourcePath")->text(), native(live()));
    QVERIFY(w.box("txtSourcePath")->isReadOnly());
    QVERIFY(!w.button("cmdSourcePath")->isEnabled());

    // Enter walks to the destination's Browse button; the space bar presses it.
    QCOMPARE(w.focusedName(), QString("optBackUp"));
    for (int i = 0; i < 3; ++i)
        w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cmdDestPath"));
    w.key(Qt::Key_Space);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].kind, FileDialogRequest::Kind::Save);
    QCOMPARE(asked[0].filter, QString("*.db"));
    QCOMPARE(w.box("txtDestinationPath")->text(), native(target));
    QCOMPARE(w.focusedName(), QString("txtDestinationPath"));
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cmdBackup"));
    script.ok();
    w.key(Qt::Key_Space);
    QCOMPARE(script.texts(), QStringList{"Database Backup Completed"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(contentOf(target), saved);

    // Details shows the backup log.
    const QString today = data::displayDate(QDate::currentDate());
    auto* grid = w.child<QTableWidget>("msgDetails");
    QVERIFY(grid->isHidden());
    press(w, "cmdDetails");
    QVERIFY(grid->isVisible());
    QCOMPARE(w.button("cmdDetails")->text(), QString("Cancel"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Destination Path"));
    QCOMPARE(gridRows(w), (QStringList{"1|" + today + "|" + native(target), "||"}));

    // The school changes after the backup.
    gcnnVaviDizer.execute("UPDATE SchoolSetup SET SchoolName='Another School', NoOfWorkingDays=6");
    gcnnVaviDizer.execute("DELETE FROM VaviDizer");
    modVaviDizer::LoadSchoolTimings();
    modVaviDizer::LoadSchoolDetails();
    QCOMPARE(modVaviDizer::SchoolWeek().workingDays, 6);

    // Restore: the arrow key chooses the mode, the source comes from the Open dialog.
    w.child<QRadioButton>("optBackUp")->setFocus();
    w.key(Qt::Key_Right);
    QVERIFY(w.child<QRadioButton>("optRecovery")->isChecked());
    QCOMPARE(w.button("cmdBackup")->text(), QString("  Re Store"));
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Source Path"));
    QCOMPARE(gridRows(w), QStringList{"||"});
    QCOMPARE(w.box("txtDestinationPath")->text(), native(live()));
    QVERIFY(w.box("txtDestinationPath")->isReadOnly());
    QVERIFY(w.box("txtSourcePath")->text().isEmpty());
    w.key(Qt::Key_Return);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cmdSourcePath"));
    w.key(Qt::Key_Space);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[1].kind, FileDialogRequest::Kind::Open);
    QCOMPARE(w.box("txtSourcePath")->text(), native(target));
    script.clear();
    script.answers({Answer::Yes, Answer::Ok, Answer::Ok});
    press(w, "cmdBackup");
    QCOMPARE(script.texts(),
             (QStringList{kRestoreQuestion, "Old Database Will Be Lost", "Database Restore Completed"}));
    QCOMPARE(content(gcnnVaviDizer), saved);
    QCOMPARE(contentOf(live()), saved);
    QCOMPARE(modVaviDizer::gstrSchoolName, QString("Test School"));
    QCOMPARE(modVaviDizer::SchoolWeek().workingDays, 5);
    QCOMPARE(modVaviDizer::SchoolWeek().periodsPerDay, 7);
    QCOMPARE(gridRows(w), (QStringList{"1|" + today + "|" + native(target), "||"}));
    QCOMPARE(w.box("txtSourcePath")->text(), native(target));   // the boxes keep their contents

    // The backup log is still there, as the option button shows it again.
    w.child<QRadioButton>("optRecovery")->setFocus();
    w.key(Qt::Key_Left);
    QVERIFY(w.child<QRadioButton>("optBackUp")->isChecked());
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Destination Path"));
    QCOMPARE(gridRows(w).size(), 2);
}

// A backup taken before the school was set up, restored: the heading and the week read from the
// database it replaced must not stay behind.
void tst_BackupRestoreScreen::restoreOfADatabaseWithoutASchoolForgetsTheOldOne() {
    gcnnVaviDizer.execute("DELETE FROM SchoolSetup");
    const QString target = m_dir->filePath("before set-up.db");
    BackupDatabase(gcnnVaviDizer, target, kTestKey);
    m_db->setSchool(6, 8, 5, 4);
    modVaviDizer::LoadSchoolTimings();
    QCOMPARE(modVaviDizer::SchoolWeek().workingDays, 6);
    QVERIFY(!modVaviDizer::gstrSchoolName.isEmpty());

    testing::ScreenDriver w(kForm);
    Messages::Script script;
    w.child<QRadioButton>("optBackUp")->setFocus();
    w.key(Qt::Key_Right);
    w.type("txtSourcePath", target);
    script.answers({Answer::Yes, Answer::Ok, Answer::Ok});
    press(w, "cmdBackup");
    QCOMPARE(script.last(), QString("Database Restore Completed"));
    QVERIFY(!modVaviDizer::gblnSchoolSetupDone);
    QCOMPARE(modVaviDizer::SchoolWeek().workingDays, 0);
    QCOMPARE(modVaviDizer::SchoolWeek().periodsPerWeek(), 0);
    QCOMPARE(modVaviDizer::gstrSchoolName, QString());
    QCOMPARE(modVaviDizer::gstrSchoolCity, QString());
}

void tst_BackupRestoreScreen::refusals_data() {
    // In the texts, %folder stands for the application folder and %path for the path given; a text
    // ending in "..." is the start of the message.
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("path");   // relative to the test's folder; "@" a link to the database
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<QString>("focus");   // where the focus is afterwards
    const QString same = "Source And Destination Paths Should Not Be Same";
    const QString dest = "txtDestinationPath", source = "txtSourcePath", run = "cmdBackup";
    QTest::newRow("backup onto the database in use") << true << "%live" << same << false << source;
    QTest::newRow("backup onto a link to it") << true << "@link.db" << same << false << source;
    QTest::newRow("backup onto the compacted copy")
        << true << "%folder/TTTemp.db"
        << "'%folder/TTTemp.db' Is A File Of The Database Compaction.\rGive Another File Name." << false
        << dest;
    QTest::newRow("backup onto the log")
        << true << "%folder/BackupRestoreDetails.db"
        << "'%folder/BackupRestoreDetails.db' Is A Database The Program Uses.\rGive Another File Name."
        << false << dest;
    QTest::newRow("backup into a folder that cannot be written")
        << true << "locked/backup.db"
        << "%path cannot be written: ..." << true << run;
    QTest::newRow("backup into a file taken for a folder") << true << "plain.txt/backup.db"
                                                           << "%path cannot be written: ..." << true << run;
    QTest::newRow("backup without the suffix") << true << "backup.mdb"
                                               << "Give File Name With .db As Its Suffix" << false << dest;
    QTest::newRow("restore of the database in use") << false << "%live" << same << false << source;
    QTest::newRow("restore of a link to it") << false << "@link.db" << same << false << source;
    QTest::newRow("restore of random bytes") << false << "random.db" << kNotOurs << true << source;
    QTest::newRow("restore of another program's file") << false << "plain.db" << kNotOurs << true << source;
    QTest::newRow("restore of a database with another key")
        << false << "otherkey.db" << kNotOurs << true << source;
    QTest::newRow("restore from a newer program")
        << false << "newer.db"
        << "The database file %path was written by a newer version of the program..." << true << source;
    QTest::newRow("restore of a missing file") << false << "missing.db"
                                               << "Enter Source File Path Correctly" << false << source;
}

// Each refusal says what is wrong and gives the focus to the box at fault; the database in use stays
// byte for byte as it was and open, and nothing is logged.
void tst_BackupRestoreScreen::refusals() {
    QFETCH(bool, backup);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(bool, critical);
    QFETCH(QString, focus);
    // Only the file the row names is made: keying a file is slow.
    QVERIFY(writeFile(m_dir->filePath("plain.txt"), "text"));
    if (path == "random.db")
        QVERIFY(writeFile(m_dir->filePath(path), QByteArray(8192, '\x5a')));
    if (path == "plain.db" || path == "otherkey.db") {
        data::Database other;
        other.create(m_dir->filePath(path),
                     path == "plain.db" ? QString() : QStringLiteral("another-key-12345"));
        other.execScript("CREATE TABLE TTCODE (x)");
    }
    if (path == "newer.db") {
        BackupDatabase(gcnnVaviDizer, m_dir->filePath(path), kTestKey);
        data::Database newer;
        newer.open(m_dir->filePath(path), kTestKey);
        newer.setUserVersion(99);
    }
    // Even the superuser cannot write into /proc.
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    QVERIFY(QFile::setPermissions(m_dir->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner));
    if (::geteuid() == 0 && path.startsWith("locked/"))
        path = "/proc/backup.db";
    else if (path == "%live")
        path = live();
    else if (path.startsWith("%folder"))
        path.replace("%folder", m_db->folder());
    else if (path.startsWith('@')) {
        path = m_dir->filePath(path.mid(1));
        QVERIFY(QFile::link(live(), path));
    } else
        path = m_dir->filePath(path);
    text.replace("%folder", native(m_db->folder())).replace("%path", native(path));

    const QByteArray liveBytes = fileHash(live());
    testing::ScreenDriver w(kForm);
    Messages::Script script;
    if (!backup) {
        w.child<QRadioButton>("optBackUp")->setFocus();
        w.key(Qt::Key_Right);
    }
    const QString box = backup ? "txtDestinationPath" : "txtSourcePath";
    w.type(box, path);
    QCOMPARE(w.box(box)->text(), path);
    script.ok();
    press(w, "cmdBackup");
    QCOMPARE(script.shown.size(), 1);
    QVERIFY2(text.endsWith("...") ? script.last().startsWith(text.chopped(3)) : script.last() == text,
             qPrintable(script.last()));
    QCOMPARE(script.shown[0].icon, critical ? Messages::Icon::Critical : Messages::Icon::Information);
    QCOMPARE(w.focusedName(), focus);

    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.isOpen());
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM VaviDizer"));
    QCOMPARE(QDir(m_db->folder()).entryList({"*.part", "*-journal"}, QDir::Files | QDir::Hidden),
             QStringList{});
    data::Database log;
    modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
    QVERIFY(ReadLog(log, LogKind::Backup).empty());
    QVERIFY(ReadLog(log, LogKind::Restore).empty());
    QCOMPARE(gridRows(w), QStringList{"||"});
    QFile::setPermissions(m_dir->filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The focus starts on the mode, Enter walks the enabled controls of each mode in order, the Browse
// dialog cancelled empties its box, Cancel (Alt+C) goes back to an empty backup, and Esc asks before
// the screen closes; no other close is taken.
void tst_BackupRestoreScreen::focusEscAndExit() {
    const shell::ScopedOverride dialogs =
        shell::OverrideFileDialog([](const FileDialogRequest&) { return QString(); });
    testing::ScreenDriver w(kForm);
    Messages::Script script;
    auto walk = [&](int steps) {
        QStringList seen{w.focusedName()};
        for (int i = 0; i < steps; ++i) {
            w.key(Qt::Key_Return);
            seen << w.focusedName();
        }
        return seen;
    };
    // As Tab does, Enter passes over the option button that is not chosen: the arrow keys choose.
    QCOMPARE(walk(8), (QStringList{"optBackUp", "txtSourcePath", "txtDestinationPath", "cmdDestPath",
                                   "cmdBackup", "cmdCancel", "cmdExit", "cmdDetails", "optBackUp"}));

    w.type("txtDestinationPath", "/somewhere/backup.db");
    press(w, "cmdDestPath");
    QVERIFY(w.box("txtDestinationPath")->text().isEmpty());
    QCOMPARE(w.focusedName(), QString("txtDestinationPath"));

    w.child<QRadioButton>("optBackUp")->setFocus();
    w.key(Qt::Key_Right);
    QCOMPARE(walk(8), (QStringList{"optRecovery", "txtSourcePath", "cmdSourcePath", "txtDestinationPath",
                                   "cmdBackup", "cmdCancel", "cmdExit", "cmdDetails", "optRecovery"}));
    w.type("txtSourcePath", "it's.db");   // the apostrophe is swallowed
    QCOMPARE(w.box("txtSourcePath")->text(), QString("its.db"));
    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(w.child<QRadioButton>("optBackUp")->isChecked());
    QCOMPARE(w.box("txtSourcePath")->text(), native(live()));
    QVERIFY(w.box("txtDestinationPath")->text().isEmpty());
    QCOMPARE(w.button("cmdBackup")->text(), QString(" Back      up"));

    QVERIFY(!w.screen()->window()->close());
    QVERIFY(modVaviDizer::FindForm(kForm));
    modVaviDizer::gblnConfirmExit = true;
    script.answer(Answer::No);
    w.key(Qt::Key_Escape);
    QCOMPARE(script.texts(), QStringList{"Do You Want To Exit Database Backup / Database Restore ?"});
    QVERIFY(modVaviDizer::FindForm(kForm));
    script.answer(Answer::Yes);
    w.key(Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(!modVaviDizer::FindForm(kForm));
    QCOMPARE(script.shown.size(), 2);
}

void tst_BackupRestoreScreen::backupOverAnExistingFile_data() {
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("dialogs");   // Browse dialogs opened by the run
    QTest::newRow("cancel") << QList<Answer>{Answer::Cancel} << false << 0;
    QTest::newRow("no: another name") << QList<Answer>{Answer::No} << false << 1;
    QTest::newRow("yes, then cancel") << QList<Answer>{Answer::Yes, Answer::Cancel} << false << 0;
    QTest::newRow("yes, then ok") << QList<Answer>{Answer::Yes, Answer::Ok, Answer::Ok} << true << 0;
}

// A backup onto a file that is there asks first; only Yes and OK replace it, and only then is it logged.
void tst_BackupRestoreScreen::backupOverAnExistingFile() {
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, replaced);
    QFETCH(int, dialogs);
    const QString target = m_dir->filePath("backup.db");
    QVERIFY(writeFile(target, "an older backup"));
    int asked = 0;
    const shell::ScopedOverride browse = shell::OverrideFileDialog([&](const FileDialogRequest&) {
        ++asked;
        return QString();
    });
    testing::ScreenDriver w(kForm);
    Messages::Script script;
    w.type("txtDestinationPath", target);
    for (Answer a : answers)
        script.answer(a);
    press(w, "cmdBackup");
    QCOMPARE(script.shown.size(), answers.size());
    QCOMPARE(script.shown[0].text,
             QString("File With The Given Name Already Exists\rDo You Want To Replace The Existing File ?\r"
                     "For Overwriting Click 'YES' Else Click 'NO' To Give Different Name"));
    QCOMPARE(script.shown[0].buttons, Messages::Buttons::YesNoCancel);
    QCOMPARE(asked, dialogs);
    if (replaced)
        QCOMPARE(contentOf(target), content(gcnnVaviDizer));
    else
        QCOMPARE(fileHash(target), QCryptographicHash::hash("an older backup", QCryptographicHash::Sha256));
    QCOMPARE(gridRows(w).size(), replaced ? 2 : 1);
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM VaviDizer"));
}

// Cancel on the question touches nothing; OK compacts, keeps every row and the connection, leaves the
// copy before and the compacted copy in the folder, and says so once the pointer is back.
void tst_BackupRestoreScreen::compactionFromTheMenu() {
    QAction* compact = window()->menu("mnufrmCompactDatabase");
    const QString folder = m_db->folder();
    const QString saved = content(gcnnVaviDizer);
    const QByteArray liveBytes = fileHash(live());
    Messages::Script script;
    script.answer(Answer::Cancel);
    compact->trigger();
    QCOMPARE(script.texts(), QStringList{kCompactQuestion});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(script.shown[0].buttons, Messages::Buttons::OkCancel);
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(!QFile::exists(CompactionBackupPath(folder)));
    QVERIFY(!QFile::exists(CompactionCopyPath(folder)));

    script.clear();
    script.answers({Answer::Ok, Answer::Ok});
    bool pointerBack = false;
    script.setOnShow([&](const Messages::Shown&) { pointerBack = !QApplication::overrideCursor(); });
    compact->trigger();
    QCOMPARE(script.texts(), (QStringList{kCompactQuestion, "Database Compacting Completed"}));
    QVERIFY(pointerBack);
    QCOMPARE(content(gcnnVaviDizer), saved);
    QCOMPARE(contentOf(live()), saved);
    QCOMPARE(contentOf(CompactionBackupPath(folder)), saved);
    QCOMPARE(fileHash(CompactionCopyPath(folder)), fileHash(live()));
    gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual='2'");
    QCOMPARE(contentOf(live()), content(gcnnVaviDizer));
}

// A compaction that fails says why once the connection is back, and leaves the database as it was.
void tst_BackupRestoreScreen::refusedCompactionFromTheMenu() {
    QAction* compact = window()->menu("mnufrmCompactDatabase");
    QVERIFY(QDir(m_db->folder()).mkpath("TTTemp.db/inside"));   // the compacted copy cannot be written
    const QByteArray liveBytes = fileHash(live());
    Messages::Script script;
    script.answers({Answer::Ok, Answer::Ok});
    bool openWhenTold = false;
    script.setOnShow([&](const Messages::Shown&) { openWhenTold = gcnnVaviDizer.isOpen(); });
    compact->trigger();
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.shown[1].icon, Messages::Icon::Critical);
    QVERIFY2(script.last().contains(QDir::toNativeSeparators(CompactionCopyPath(m_db->folder()))),
             qPrintable(script.last()));
    QVERIFY(openWhenTold);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(fileHash(live()), liveBytes);
    QVERIFY(gcnnVaviDizer.exists("SELECT 1 FROM VaviDizer"));
}

// Another program with the database open, a real second process: compaction and restore are both
// refused with the message that says so, the database untouched; once it has ended, both go through.
void tst_BackupRestoreScreen::anotherProgramHoldsTheDatabase() {
    const QString folder = m_db->folder();
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    gcnnVaviDizer.execute("DELETE FROM VaviDizer");
    QAction* compact = window()->menu("mnufrmCompactDatabase");   // the main window notes the day
    const QString now = content(gcnnVaviDizer);
    const QByteArray liveBytes = fileHash(live());

    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {"--child", "hold", folder});
    QVERIFY2(testing::lineFrom(other) == "ready", qPrintable(other.readAllStandardError()));

    Messages::Script script;
    script.answers({Answer::Ok, Answer::Ok});
    compact->trigger();
    QCOMPARE(script.texts(), (QStringList{kCompactQuestion, shown::kOtherWorkstationsText}));
    QVERIFY(!QFile::exists(CompactionBackupPath(folder)));

    testing::ScreenDriver w(kForm);
    chooseRestoreSource(w, backup);
    script.clear();
    script.answers({Answer::Yes, Answer::Ok, Answer::Ok});
    press(w, "cmdBackup");
    QCOMPARE(script.texts(),
             (QStringList{kRestoreQuestion, "Old Database Will Be Lost", shown::kOtherWorkstationsText}));
    QCOMPARE(fileHash(live()), liveBytes);
    QCOMPARE(content(gcnnVaviDizer), now);
    QCOMPARE(gridRows(w), QStringList{"||"});

    other.closeWriteChannel();
    QVERIFY(testing::ended(other));
    QCOMPARE(other.exitCode(), 0);
    script.clear();
    script.answers({Answer::Yes, Answer::Ok, Answer::Ok});
    press(w, "cmdBackup");
    QCOMPARE(script.last(), QString("Database Restore Completed"));
    QVERIFY(content(gcnnVaviDizer) != now);
    script.clear();
    script.answers({Answer::Ok, Answer::Ok});
    compact->trigger();
    QCOMPARE(script.last(), QString("Database Compacting Completed"));
}

void tst_BackupRestoreScreen::aDatabaseNotAtItsNameIsRefusedBeforeAsking_data() {
    QTest::addColumn<QString>("step");   // "compaction", "restore"
    QTest::addColumn<QString>("name");   // "link": the file moved elsewhere, a link in its place;
                                         // "hard link": the file's second name elsewhere
    for (const char* step : {"compaction", "restore"}) {
        QTest::newRow(QByteArray("a ") + step + ", a link put at the database's name") << step << "link";
        QTest::newRow(QByteArray("a ") + step + ", a second name given to the database")
            << step << "hard link";
    }
}

// A link or a second name put at the database while the program has it open: the restore and the
// compaction, which the step itself refuses then, are refused by name before their questions, and
// nothing in either folder changes.
void tst_BackupRestoreScreen::aDatabaseNotAtItsNameIsRefusedBeforeAsking() {
    QFETCH(QString, step);
    QFETCH(QString, name);
    const QString folder = m_db->folder();
    const QString backup = m_dir->filePath("backup.db");
    BackupDatabase(gcnnVaviDizer, backup, kTestKey);
    QAction* compact = window()->menu("mnufrmCompactDatabase");
    const QString elsewhere = m_dir->filePath("school.db");
    const QString refusal = testing::giveADatabaseASecondName(live(), elsewhere, name);
    QVERIFY(!refusal.isEmpty());
    const QStringList before = testing::everythingIn(folder) + testing::everythingIn(m_dir->path());
    const QString now = content(gcnnVaviDizer);

    // OK to whatever comes first: the refusal's box, or a question, which would be a box too many.
    Messages::Script script;
    script.ok(3);
    if (step == "compaction") {
        compact->trigger();
    } else {
        testing::ScreenDriver w(kForm);
        chooseRestoreSource(w, backup);
        press(w, "cmdBackup");
    }
    QCOMPARE(script.texts(), QStringList{refusal});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QCOMPARE(testing::everythingIn(folder) + testing::everythingIn(m_dir->path()), before);
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(content(gcnnVaviDizer), now);
}

VD_TEST_MAIN_WITH_CHILD(tst_BackupRestoreScreen, holdDatabaseOpen)
#include "tst_backuprestorescreen.moc"
