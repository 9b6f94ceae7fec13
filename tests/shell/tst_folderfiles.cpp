// Every file and folder the program makes in its folder, made by a start, a save, a backup, a compaction,
// a restore, an export and the password command, whole or killed half-way, run by the superuser (sudo)
// in the folder of the school's own user: each is that user's, and the user then starts, saves beside a
// neighbour that saves without a pause, compacts, backs up, restores and sets the password as on a folder
// no one else ever touched. Run by a user who is not the superuser, the same steps give what they make
// the folder's group, one of the user's own. A file the user cannot open for writing is told as such,
// never taken for another workstation. Each step runs in a process of its own (this program started
// again with "--child"), as the user it is the step of.

#include "app/ScreenTable.h"
#include "app/UtilityPasswordCommand.h"
#include "data/DatabaseFiles.h"
#include "data/Workstations.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "output/WorkbookWriter.h"
#include "shell/rules/SharedRoutines.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"
#include "support/Groups.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDate>
#include <QDirIterator>
#include <QHash>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using modVaviDizer::gcnnVaviDizer;

namespace {

using testing::say;

QString key() { return modVaviDizer::Settings().databaseKey; }

// The program's start on the folder as far as its main window, as on the first run (any login is let
// in): the splash makes Temp, the main window puts its picture there.
void startToMainWindow(const QString& folder) {
    app::RegisterScreens();
    modVaviDizer::SetApplicationFolder(folder);
    auto* splash = new shell::frmSplash;
    if (!splash->Load()) {
        say("refused");
        std::_Exit(3);
    }
    splash->show();
    splash->swfSplash_FSCommand("quit", "enter");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* login = qobject_cast<shell::frmStartLogin*>(w); login && login->isVisible()) {
            login->findChild<QLineEdit*>("txtLoginID")->setText("first");
            login->findChild<QLineEdit*>("txtPassword")->setText("run");
            login->ImgOK_Click();
        }
    const shell::mdiVaviDizer* main = shell::mdiVaviDizer::Current();
    say(main && main->isVisible() ? "main window" : "no main window");
}

// One save, as every save of the program is: a transaction of its own.
void saveOnce(data::Database& db) {
    data::Transaction t(db);
    db.execute("INSERT INTO AccessedDate VALUES (?)", {QStringLiteral("2024-01-15")});
    t.commit();
}

// Another workstation: saves without a pause until its input ends.
int neighbour(const QString& folder) {
    modVaviDizer::SetApplicationFolder(folder);
    modVaviDizer::ConnectDatabase();
    say("writing");
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (::poll(&input, 1, 0) == 0) {
        try {
            saveOnce(gcnnVaviDizer);
        } catch (const data::DbError&) {
        }
    }
    return 0;
}

// Twenty saves while the neighbour saves without a pause.
void savesBesideANeighbour(const QString& folder) {
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {"--child", "neighbour", folder});
    if (testing::lineFrom(other) != "writing") {
        say("no neighbour: " + QString::fromLocal8Bit(other.readAllStandardError()));
        return;
    }
    int saved = 0;
    QString refusal;
    for (int i = 0; i < 20; ++i) {
        try {
            saveOnce(gcnnVaviDizer);
            ++saved;
        } catch (const data::DbError& e) {
            refusal = e.description();
        }
    }
    other.closeWriteChannel();
    testing::ended(other);
    say(QString("saved %1 of 20%2").arg(saved).arg(refusal.isEmpty() ? QString() : ": " + refusal));
}

QString replaced(maintenance::Replacement done, const char* what) {
    return done == maintenance::Replacement::Done ? QString(what)
                                                  : QString("%1: %2").arg(what, data::kOtherWorkstationsText);
}

// A backup into the file, logged as the backup screen logs it.
void backUp(const QString& backup) {
    maintenance::BackupDatabase(gcnnVaviDizer, backup, key());
    data::Database log;
    modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
    maintenance::AddLogEntry(log, maintenance::LogKind::Backup, backup, QDate(2024, 1, 15));
}

void setPassword(const QString& folder) {
    std::ostringstream out;
    const int code = app::SetUtilityPassword(
        folder, [](const QString&) { return QStringLiteral("Secret 7"); }, out);
    say(code == 0 ? QString("password set") : "password: " + QString::fromStdString(out.str()).trimmed());
}

// Runs the step; a refusal is said instead of what it would have said, and the next step runs.
template <typename Step> void step(const char* what, Step run) {
    try {
        run();
    } catch (const data::DbError& e) {
        say(QString("%1: %2").arg(what, e.description()));
    } catch (const std::exception& e) {
        say(QString("%1: %2").arg(what, e.what()));
    }
}

// The school's user's day on the folder, each step saying how it went.
void schoolsDay(const QString& folder) {
    startToMainWindow(folder);
    step("saves", [&] { savesBesideANeighbour(folder); });
    step("compaction",
         [&] { say(replaced(maintenance::CompactDatabase(gcnnVaviDizer, folder, key()), "compacted")); });
    const QString backup = QDir(folder).filePath("School Backup.db");
    step("backup", [&] {
        backUp(backup);
        say("backed up");
    });
    step("restore", [&] {
        say(replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, backup, key()), "restored"));
    });
    setPassword(folder);
}

// Ends the process as a kill or a power cut would, once the step reached the point named.
void killedWhen(const char* point) {
    say(QString("killed when %1").arg(point));
    ::raise(SIGKILL);
}

// A step of the program in a process of its own, as whoever runs it: says what it came to.
int runChild(const QStringList& args) {
    const QString role = args.value(0), folder = args.value(1);
    const testing::SaysWhatItMeets told(3);
    if (role == "neighbour")
        return neighbour(folder);
    if (role == "day") {
        schoolsDay(folder);
        return 0;
    }
    if (role == "start save password") {
        startToMainWindow(folder);
        step("save", [] {
            saveOnce(gcnnVaviDizer);
            say("saved");
        });
        setPassword(folder);
        return 0;
    }
    if (role == "start") {
        startToMainWindow(folder);
        return 0;
    }
    if (role == "password" || role == "killed password") {
        if (role == "killed password")
            data::setSettingsCopyWrittenForTests([](const QString&) { killedWhen("its copy was written"); });
        setPassword(folder);
        return 0;
    }
    modVaviDizer::SetApplicationFolder(folder);
    if (role == "killed first start")
        data::setSettingsCopyWrittenForTests(
            [](const QString&) { killedWhen("the key's copy was written"); });
    step("open", [] { modVaviDizer::ConnectDatabase(); });
    if (!gcnnVaviDizer.isOpen())
        return 3;
    step(qPrintable(role), [&] {
        const QString outside = QDir(folder).filePath("../outside.db");
        if (role == "save") {
            saveOnce(gcnnVaviDizer);
        } else if (role == "killed save") {
            data::Transaction t(gcnnVaviDizer);
            gcnnVaviDizer.execute("UPDATE DayMaster SET DayName = upper(DayName)");
            killedWhen("its journal was written");
        } else if (role == "backup") {
            backUp(QDir(folder).filePath("School Backup.db"));
        } else if (role == "killed backup") {
            maintenance::SetCopyWrittenForTests([](const QString&) { killedWhen("its copy was written"); });
            maintenance::BackupDatabase(gcnnVaviDizer, QDir(folder).filePath("School Backup.db"), key());
        } else if (role == "compaction" || role == "killed compaction") {
            if (role == "killed compaction")
                maintenance::SetCopyWrittenForTests(
                    [](const QString&) { killedWhen("its copy was written"); });
            say(replaced(maintenance::CompactDatabase(gcnnVaviDizer, folder, key()), "compacted"));
        } else if (role == "restore" || role == "killed restore") {
            maintenance::BackupDatabase(gcnnVaviDizer, outside, key());
            if (role == "killed restore")
                maintenance::SetRestoreStepForTests([](const QString& done) {
                    if (done == "copy written")
                        killedWhen("its copy was written");
                });
            say(replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, outside, key()), "restored"));
        } else if (role == "print") {
            // Printed from its preview into a file of the folder, as the print dialog's file sends it.
            output::Report report("drFolderRegister", "Register");
            report.detail.items.push_back(output::label("Monday"));
            output::showPreview(report);
            QPrintPreviewDialog* preview = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QPrintPreviewDialog*>(w))
                    preview = found;
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(QDir(folder).filePath("Register.pdf"));
            preview->findChild<QPrintPreviewWidget*>()->print();
        } else if (role == "export") {
            const QString path = output::newExportPath("Class Time Table", "10-A");
            output::WorkbookWriter book(path);
            book.write(0, 0, "Monday", {});
            book.close(path);
        }
    });
    say("done");
    return 0;
}

// Whose a file or folder is, as "uid:gid", not following a link.
QString ownersOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid);
}

// The school: the user the folder belongs to and its group. The superuser gives the folder to a user
// of its choice; another user keeps its own, with one of its other groups.
struct School {
    uid_t user = 0;
    gid_t group = 0;
    bool anotherUser = false;   // the steps of the school's user run as that user
    QString owners() const { return QStringLiteral("%1:%2").arg(user).arg(group); }
};

// The superuser gives a folder to a user of its choice.
const School kSchoolOfAnotherUser{4242, 4242, true};

std::optional<School> theSchool() {
    if (::geteuid() == 0)
        return kSchoolOfAnotherUser;
    if (const std::optional<gid_t> other = testing::anotherGroupOfTheUser())
        return School{::geteuid(), *other, false};
    return std::nullopt;
}

// A process of this program in one of the roles above, as the school's user or as whoever runs the
// tests; what it said, line by line.
struct Child {
    QStringList said;
    bool killed = false;
    QString stderrText;
};

// Who runs a step: whoever runs the tests (the superuser, or the user who is not), without the right to
// give files away (as on a share that maps the superuser to another user), or the school's user.
enum class Who { Runner, RunnerWhoCannotGiveFilesAway, School };

// `through`: a command line the step runs under (a tracer), the step's own after it.
Child runAs(const QStringList& args, Who who, const School& school, const QString& home,
            const QStringList& through = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // No documents folder: an export goes into the program's folder.
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", home);
    env.remove("XDG_DOCUMENTS_DIR");
    process.setProcessEnvironment(env);
    if (who == Who::School && school.anotherUser)
        process.setChildProcessModifier([user = school.user, group = school.group] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                std::_Exit(9);
        });
    if (who == Who::RunnerWhoCannotGiveFilesAway)
        process.setChildProcessModifier([] {
            if (::prctl(PR_CAPBSET_DROP, CAP_CHOWN, 0, 0, 0) != 0)
                std::_Exit(9);
        });
    const QStringList own = QStringList{QCoreApplication::applicationFilePath(), "--child"} + args;
    const QStringList line = through + own;
    process.start(line.first(), line.mid(1));
    process.closeWriteChannel();
    Child child;
    if (!testing::ended(process))
        process.kill();
    child.said = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    child.killed = process.exitStatus() == QProcess::CrashExit;
    child.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return child;
}

// The files and folders in the folder, and in its folders, that are not the school's: "name uid:gid".
QStringList notTheSchools(const QString& folder, const School& school) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (ownersOf(path) != school.owners())
            found << QDir(folder).relativeFilePath(path) + ' ' + ownersOf(path);
    }
    return found;
}

bool giveTo(const QString& path, const School& school, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), school.user, school.group) == 0 && ::chmod(name.constData(), mode) == 0;
}

// A program folder of the school: the settings as shipped, owner-only, and a home of its own for each
// user that runs a step in it; with the databases the school's user made (`made`), or new.
struct SchoolFolder {
    QTemporaryDir base;
    QString folder = base.filePath("school");
    QString schoolsHome = base.filePath("school's home");
    QString othersHome = base.filePath("other's home");
    SchoolFolder(const School& school, bool made) {
        QVERIFY(giveTo(base.path(), {::geteuid(), ::getegid()}, 0755));
        for (const QString& path : {folder, schoolsHome, othersHome})
            QVERIFY(QDir().mkdir(path));
        QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, data::settingsPath(folder)));
        QVERIFY(giveTo(folder, school, 0750));
        QVERIFY(giveTo(schoolsHome, school, 0700));
        QVERIFY(giveTo(data::settingsPath(folder), school, 0600));
        if (!made)
            return;
        const Child open = runAs({"open", folder}, Who::School, school, schoolsHome);
        QVERIFY2(open.said == QStringList{"done"}, qPrintable(open.said.join(" | ") + open.stderrText));
    }
    // The school's user's day on the folder: what it said.
    QStringList schoolsDay(const School& school) const {
        return runAs({"day", folder}, Who::School, school, schoolsHome).said;
    }
};

const QStringList kWholeDay{"main window", "saved 20 of 20", "compacted",
                            "backed up",   "restored",       "password set"};

// The calls by which a step changes what stands in its folder: it makes, names, removes, gives, locks or
// writes into a file or folder there (a journal's pages too, so that a kill leaves a journal the next
// start must roll back). A kill at each leaves the folder as every call before it left it; a kill at any
// other call leaves it as a kill at the next of these does.
const QStringList kFolderCalls{"openat",   "mkdir",  "mkdirat",   "rename",   "renameat",  "renameat2",
                               "link",     "linkat", "unlink",    "unlinkat", "rmdir",     "fchown",
                               "fchownat", "chown",  "lchown",    "fchmod",   "fchmodat",  "chmod",
                               "flock",    "write",  "ftruncate", "pwrite64", "fdatasync", "fsync"};

// A call of a step at which a kill is tried.
struct KillPoint {
    QString call;     // the system call
    int number = 0;   // which of the process's calls of it, as the tracer counts them
    QString file;     // the file of the folder it is made on, its random part taken out
};

// The file of the folder the tracer shows a call made on, as a name the same in every run.
QString fileOfCall(const QString& arguments, const QString& folder) {
    static const QRegularExpression random(R"((unfinished-)[a-z0-9]{12}|(\.)[A-Za-z0-9]{6}(\.part))");
    const qsizetype at = arguments.indexOf(folder + '/');
    if (at < 0)
        return {};
    QString file = arguments.mid(at + folder.size() + 1);
    file.truncate(file.indexOf(QRegularExpression("[\">]")));
    return file.replace(random, R"(\1\2*\3)");
}

// The calls that change the folder, from the tracer's log of a whole step: those of the step's process
// (its only thread) on a file of the folder that did what they asked, the opening of a file only where
// it may make it, a write to disk only of a journal.
QList<KillPoint> killPoints(const QString& log, const QString& folder) {
    static const QRegularExpression traced(R"(^(\d+)\s+(\w+)\((.*)$)");
    static const QRegularExpression journal(R"(^\d+<[^>]*-journal>)");
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<KillPoint> points;
    QHash<QString, int> counts;
    QString process;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QRegularExpressionMatch line = traced.match(QString::fromUtf8(bytes));
        if (!line.hasMatch() || (!process.isEmpty() && line.captured(1) != process))
            continue;
        process = line.captured(1);
        const QString call = line.captured(2), arguments = line.captured(3);
        const int number = ++counts[call];
        const QString made = fileOfCall(arguments, folder);
        if (made.isEmpty() || arguments.contains(QRegularExpression(R"(\) = -1 E\w+)")) ||
            (call == "openat" && !arguments.contains("O_CREAT")) ||
            (QStringList{"pwrite64", "fdatasync", "fsync"}.contains(call) &&
             !journal.match(arguments).hasMatch()))
            continue;
        points.append({call, number, made});
    }
    return points;
}

}   // namespace

class tst_FolderFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatAStepMakesIsTheFolders_data();
    void whatAStepMakesIsTheFolders();
    void aSuperuserWhoCannotGiveFilesAwayLeavesNone_data();
    void aSuperuserWhoCannotGiveFilesAwayLeavesNone();
    void aFileTheUserCannotWriteIsToldAsSuch_data();
    void aFileTheUserCannotWriteIsToldAsSuch();
    void aSuperuserKilledAtAnyCallLeavesTheSchoolItsDay_data();
    void aSuperuserKilledAtAnyCallLeavesTheSchoolItsDay();
    void aLockLeftBehindIsTakenOverOrNamed_data();
    void aLockLeftBehindIsTakenOverOrNamed();
};

void tst_FolderFiles::whatAStepMakesIsTheFolders_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("made");           // the school's user made the databases first
    QTest::addColumn<QStringList>("files");   // what the step leaves in the folder, as the code makes it
    QTest::newRow("a first start") << "start" << false
                                   << QStringList{"VaviDizer.db",
                                                  "VaviDizerhelp.db",
                                                  "BackupRestoreDetails.db",
                                                  "VaviDizer.workstations",
                                                  "VaviDizer.ini",
                                                  "VaviDizer.db-turn",
                                                  "Temp",
                                                  "Temp/*.jpg"};
    QTest::newRow("a first start killed as the key goes in")
        << "killed first start" << false
        << QStringList{"VaviDizer.workstations", "VaviDizer.setup.lock", "VaviDizer.ini.lock",
                       "VaviDizer.ini.unfinished-*", "VaviDizer.db.new"};
    QTest::newRow("a save") << "save" << true << QStringList{"VaviDizer.db-turn"};
    QTest::newRow("a save killed half-way")
        << "killed save" << true << QStringList{"VaviDizer.db-turn", "VaviDizer.db-journal"};
    QTest::newRow("the password command") << "password" << true << QStringList{"VaviDizer.ini"};
    QTest::newRow("the password command killed as the hash goes in")
        << "killed password" << true << QStringList{"VaviDizer.ini.lock", "VaviDizer.ini.unfinished-*"};
    QTest::newRow("a backup into the folder")
        << "backup" << true << QStringList{"School Backup.db", "BackupRestoreDetails.db-turn"};
    QTest::newRow("a backup into the folder killed half-way")
        << "killed backup" << true << QStringList{".School Backup.db.*.part"};
    QTest::newRow("a compaction") << "compaction" << true
                                  << QStringList{"VaviDizer.db", "VaviDizer.bak", "TTTemp.db"};
    QTest::newRow("a compaction killed as its copy is checked")
        << "killed compaction" << true << QStringList{"VaviDizer.bak", "TTTemp.db"};
    QTest::newRow("a restore") << "restore" << true << QStringList{"VaviDizer.db"};
    QTest::newRow("a restore killed once its copy is written")
        << "killed restore" << true << QStringList{"VaviDizer.db.part"};
    QTest::newRow("an export with no documents folder")
        << "export" << true << QStringList{"Exports", "Exports/*.xlsx"};
    QTest::newRow("a register printed into the folder") << "print" << true << QStringList{"Register.pdf"};
}

// The step runs as the superuser in the school's user's folder (as another user, in its own folder of
// one of its other groups): what it leaves there is the folder's owner's and group's, and the school's
// user's day goes as on a folder of its own.
void tst_FolderFiles::whatAStepMakesIsTheFolders() {
    QFETCH(QString, role);
    QFETCH(bool, made);
    QFETCH(QStringList, files);
    const std::optional<School> school = theSchool();
    if (!school)
        QSKIP("The user running the tests belongs to one group only: no folder of another group of its own "
              "can show whose the files made in it are.");
    SchoolFolder f(*school, made);
    if (QTest::currentTestFailed())
        return;

    const Child step = runAs({role, f.folder}, Who::Runner, *school, f.othersHome);
    QVERIFY2(step.killed == role.startsWith("killed") && step.said.filter(": ").isEmpty(),
             qPrintable(step.said.join(" | ") + step.stderrText));
    for (const QString& file : files) {
        const QFileInfo pattern(QDir(f.folder).filePath(file));
        const QStringList found =
            pattern.dir().entryList({pattern.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System);
        QVERIFY2(!found.isEmpty(), qPrintable(file + " was not made"));
        for (const QString& name : found)
            QVERIFY2(ownersOf(pattern.dir().filePath(name)) == school->owners(),
                     qPrintable(QString("%1 is %2's").arg(name, ownersOf(pattern.dir().filePath(name)))));
    }
    QCOMPARE(notTheSchools(f.folder, *school), QStringList());

    QCOMPARE(f.schoolsDay(*school), kWholeDay);
    QCOMPARE(notTheSchools(f.folder, *school), QStringList());
}

void tst_FolderFiles::aSuperuserWhoCannotGiveFilesAwayLeavesNone_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("made");         // the school's user made the databases first
    QTest::addColumn<QString>("refused");   // the start of the name of the first file the step makes
    QTest::newRow("a first start") << "start" << false << "VaviDizer.workstations";
    QTest::newRow("a save") << "save" << true << "VaviDizer.db-turn";
    QTest::newRow("the password command") << "password" << true << "VaviDizer.ini.lock";
    QTest::newRow("a backup into the folder") << "backup" << true << ".School Backup.db.";
    QTest::newRow("a compaction") << "compaction" << true << "VaviDizer.bak.part";
    QTest::newRow("a restore") << "restore" << true << "VaviDizer.db.part";
    QTest::newRow("an export with no documents folder") << "export" << true << "Exports";
    QTest::newRow("a register printed into the folder") << "print" << true << "Register.pdf";
    QTest::newRow("a save where the school saved before") << "save" << true << "VaviDizer.db-journal";
}

// The superuser who may not give files away (a share that maps it to another user, a process without
// the right to) in the school's user's folder: the step is refused at the first file it makes, by name,
// and leaves nothing of the superuser's there; the school's user's day goes on as before.
void tst_FolderFiles::aSuperuserWhoCannotGiveFilesAwayLeavesNone() {
    QFETCH(QString, role);
    QFETCH(bool, made);
    QFETCH(QString, refused);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a step in a folder of another user and give up its right to give "
              "files away.");
    SchoolFolder f(kSchoolOfAnotherUser, made);
    if (QTest::currentTestFailed())
        return;
    // The school's save leaves its turn file: the superuser's save then makes the database's journal
    // first, through the database library.
    if (QString(QTest::currentDataTag()).contains("saved before"))
        QCOMPARE(runAs({"save", f.folder}, Who::School, kSchoolOfAnotherUser, f.schoolsHome).said,
                 QStringList{"done"});

    const Child step =
        runAs({role, f.folder}, Who::RunnerWhoCannotGiveFilesAway, kSchoolOfAnotherUser, f.othersHome);
    const QString said = step.said.join(" | ");
    QVERIFY2(said.contains("The program cannot make " +
                           QDir::toNativeSeparators(QDir(f.folder).filePath(refused))) &&
                 said.contains(" as the user 4242 and the group 4242, whose folder it is: "
                               "Operation not permitted. Run the program as the user 4242."),
             qPrintable(said + step.stderrText));
    QCOMPARE(notTheSchools(f.folder, kSchoolOfAnotherUser), QStringList());

    QCOMPARE(f.schoolsDay(kSchoolOfAnotherUser), kWholeDay);
    QCOMPARE(notTheSchools(f.folder, kSchoolOfAnotherUser), QStringList());
}

void tst_FolderFiles::aFileTheUserCannotWriteIsToldAsSuch_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");   // the step that tells it
    QTest::newRow("the workstations marker") << "VaviDizer.workstations"
                                             << "message: ";
    QTest::newRow("the database's turn file") << "VaviDizer.db-turn"
                                              << "message: ";
    QTest::newRow("the backup log's turn file") << "BackupRestoreDetails.db-turn"
                                                << "backup: ";
}

// A file of the program's in the folder that the school's user cannot open for writing (the superuser's,
// as an older version left it; run by another user, one of its own kept read-only): the step that meets
// it first says so, naming it, and nothing takes it for another workstation.
void tst_FolderFiles::aFileTheUserCannotWriteIsToldAsSuch() {
    QFETCH(QString, file);
    QFETCH(QString, told);
    const School school = ::geteuid() == 0 ? kSchoolOfAnotherUser : School{::geteuid(), ::getegid(), false};
    SchoolFolder f(school, true);
    if (QTest::currentTestFailed())
        return;
    const QString path = QDir(f.folder).filePath(file);
    // The superuser's, readable by all, as an older version left it; a user's own, kept read-only.
    QFile::remove(path);
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), ::geteuid() == 0 ? 0644 : 0444), 0);

    const QString said = f.schoolsDay(school).join(" | ");
    QVERIFY2(said.contains(told + "The file " + QDir::toNativeSeparators(path) +
                           " cannot be opened for writing: Permission denied."),
             qPrintable(said));
    QVERIFY2(!said.contains("Another Workstation"), qPrintable(said));
}

void tst_FolderFiles::aSuperuserKilledAtAnyCallLeavesTheSchoolItsDay_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("made");           // the school's user made the databases first
    QTest::addColumn<QStringList>("whole");   // what the step says when nothing stops it
    QTest::newRow("a first start") << "start" << false << QStringList{"main window"};
    QTest::newRow("a save") << "save" << true << QStringList{"done"};
    QTest::newRow("the password command") << "password" << true << QStringList{"password set"};
}

// The superuser's step in the school's user's folder, killed at each call by which it changes what stands
// there: every file and folder it leaves is the school's user's, and that user then starts (which takes
// over any lock the kill left), saves and sets the password as on a folder no one else touched, without
// waiting on anything the kill left but a lock its maker never wrote into (a moment).
void tst_FolderFiles::aSuperuserKilledAtAnyCallLeavesTheSchoolItsDay() {
    QFETCH(QString, role);
    QFETCH(bool, made);
    QFETCH(QStringList, whole);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a step in a folder of another user.");
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QSKIP("The tracer that ends a step at one of its calls (strace) is not installed.");
    QProcess tracer;
    tracer.start("strace", {"-qq", "-o", "/dev/null", "true"});
    if (!testing::ended(tracer) || tracer.exitStatus() != QProcess::NormalExit || tracer.exitCode() != 0)
        QSKIP(qPrintable("The tracer cannot trace a process here: " +
                         QString::fromLocal8Bit(tracer.readAllStandardError()).trimmed()));
    SchoolFolder f(kSchoolOfAnotherUser, made);
    if (QTest::currentTestFailed())
        return;
    const School& school = kSchoolOfAnotherUser;
    // Each kill works on a copy of the folder as the step finds it, owners and all.
    int copies = 0;
    const auto copyOfFolder = [&] {
        const QString copy = f.base.filePath(QString("copy %1").arg(++copies));
        QProcess cp;
        cp.start("cp", {"-a", f.folder, copy});
        return testing::ended(cp) && cp.exitCode() == 0 ? copy : QString();
    };

    const QString traced = copyOfFolder();
    const QString log = f.base.filePath("calls");
    const Child step =
        runAs({role, traced}, Who::Runner, school, f.othersHome,
              {"strace", "-f", "-y", "-qq", "-o", log, "-e", "trace=" + kFolderCalls.join(',')});
    QVERIFY2(step.said == whole, qPrintable(step.said.join(" | ") + step.stderrText));
    const QList<KillPoint> points = killPoints(log, traced);
    QVERIFY2(points.size() > 3, qPrintable(QString("%1 calls found").arg(points.size())));

    // Several kills at once, each with its own copy; what went wrong at each is said together at the end.
    struct Point {
        KillPoint at;
        QString folder;
        QString wrong;
    };
    std::vector<Point> runs;
    for (const KillPoint& at : points)
        runs.push_back({at, copyOfFolder(), {}});
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < runs.size(); i = next++) {
            Point& p = runs[i];
            const QString killLog = p.folder + ".killed";
            const QString call = p.at.call;
            const Child killed =
                runAs({role, p.folder}, Who::Runner, school, f.othersHome,
                      {"strace", "-f", "-y", "-qq", "-o", killLog, "-e", "trace=" + call, "-e",
                       QString("inject=%1:signal=KILL:when=%2").arg(call).arg(p.at.number)});
            // The tracer's last lines: the call it ended the step at, and the end.
            QFile lines(killLog);
            const QList<QByteArray> told =
                lines.open(QIODevice::ReadOnly) ? lines.readAll().trimmed().split('\n') : QList<QByteArray>();
            const QString last = told.size() >= 2 ? QString::fromUtf8(told[told.size() - 2]) : QString();
            if (!killed.killed || fileOfCall(last, p.folder) != p.at.file)
                p.wrong = "not killed there: " + killed.said.join(" | ") + " " + last;
            else if (const QStringList left = notTheSchools(p.folder, school); !left.isEmpty())
                p.wrong = "left " + left.join(", ");
            else if (const QStringList day =
                         runAs({"start save password", p.folder}, Who::School, school, f.schoolsHome).said;
                     day != QStringList{"main window", "saved", "password set"})
                p.wrong = "then " + day.join(" | ");
            else if (const QStringList left = notTheSchools(p.folder, school); !left.isEmpty())
                p.wrong = "then left " + left.join(", ");
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back(work);
    for (std::thread& w : workers)
        w.join();
    QStringList wrong;
    for (const Point& p : runs)
        if (!p.wrong.isEmpty())
            wrong << QString("killed at %1 #%2 on %3: %4")
                         .arg(p.at.call)
                         .arg(p.at.number)
                         .arg(p.at.file, p.wrong);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString("%1 of %2 kills:\n").arg(wrong.size()).arg(runs.size()) + wrong.join('\n')));
}

void tst_FolderFiles::aLockLeftBehindIsTakenOverOrNamed_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("left");    // what was left there: "a holder gone", "never written"; a
                                          // holder that lives ("held"), or a file not even readable
    QTest::addColumn<bool>("writable");   // the school's user may open it for writing
    QTest::addColumn<QString>("told");    // what the school's first start tells; empty: its day goes on
    const QString unwritable = "The file %1 cannot be opened for writing: Permission denied.";
    const QString held = "The lock file %1 is held just now by a program of the user ";
    for (const QString file : {"VaviDizer.setup.lock", "VaviDizer.ini.lock"}) {
        const QByteArray name = file.toUtf8();
        QTest::newRow(name + ", as an older version left it")
            << file << "a holder gone" << false << QString();
        QTest::newRow(name + ", never written, as another left it")
            << file << "never written" << false << QString();
        QTest::newRow(name + ", never written") << file << "never written" << true << QString();
        QTest::newRow(name + ", the user's own, its holder gone")
            << file << "a holder gone" << true << QString();
        QTest::newRow(name + ", held by another that lives") << file << "held" << false << held;
        QTest::newRow(name + ", not even readable") << file << "unreadable" << false << unwritable;
        QTest::newRow(name + ", its removal lock never written") << file + ".rmlock"
                                                                 << "never written" << true << QString();
    }
}

// A lock file the school's user finds in a new folder, left by a holder that is gone (an older version
// run by the superuser, one killed as it made it): taken over at once, or once nothing has held it for a
// moment, whoever it belongs to, and the user's first start, save and password go on. One this user
// cannot open for writing whose holder lives, or cannot read, is named with its owner at once, never
// taken for another workstation setting the folder up.
void tst_FolderFiles::aLockLeftBehindIsTakenOverOrNamed() {
    QFETCH(QString, file);
    QFETCH(QString, left);
    QFETCH(bool, writable);
    QFETCH(QString, told);
    const School school = ::geteuid() == 0 ? kSchoolOfAnotherUser : School{::geteuid(), ::getegid(), false};
    SchoolFolder f(school, false);
    if (QTest::currentTestFailed())
        return;
    const QString path = QDir(f.folder).filePath(file);
    // A lock with a holder's words in it, that holder gone: a process of this computer that has ended.
    QByteArray words;
    if (left == "a holder gone") {
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        const qint64 pid = gone.processId();
        QVERIFY(testing::ended(gone));
        words = QByteArray::number(pid) + "\nVaviDizer\n" + QSysInfo::machineHostName().toUtf8() + "\n" +
                QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n";
    }
    if (file.endsWith(".rmlock")) {
        // The removal lock stops every taker of the lock it is for, itself left by one.
        QFile lock(path.chopped(7));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(0x7ffffffe) + "\nVaviDizer\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n");
        lock.close();
        QVERIFY(giveTo(lock.fileName(), school, 0644));
    }
    QFile lock(path);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(words);
    lock.close();
    // Another's, as the superuser leaves it; the user's own kept read-only or unreadable.
    const mode_t mode = left == "unreadable" ? 0 : writable ? 0644 : 0444;
    if (writable || ::geteuid() != 0)
        QVERIFY(giveTo(path, school, mode));
    else
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), left == "unreadable" ? 0600 : 0644), 0);
    // A holder that lives keeps its lock on the file while the school's user starts.
    const int holder =
        left == "held" ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
    const auto letGo = qScopeGuard([holder] {
        if (holder >= 0)
            ::close(holder);
    });
    if (left == "held")
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

    const QStringList said =
        runAs({"start save password", f.folder}, Who::School, school, f.schoolsHome).said;
    if (told.isEmpty()) {
        QCOMPARE(said, (QStringList{"main window", "saved", "password set"}));
        QVERIFY2(!QFile::exists(path), qPrintable(path + " is left"));
        return;
    }
    QVERIFY2(said.join(" | ").contains(told.arg(QDir::toNativeSeparators(path))),
             qPrintable(said.join(" | ")));
    QVERIFY2(!said.join(" | ").contains("another workstation"), qPrintable(said.join(" | ")));
}

int main(int argc, char* argv[]) {
    shell::Application app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return runChild(app.arguments().mid(2));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const shell::ScopedOverride strict = testing::StrictMessages();
    tst_FolderFiles tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_folderfiles.moc"
