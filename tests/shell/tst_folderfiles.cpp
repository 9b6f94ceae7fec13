// Every file and folder the program makes in its folder, made by a start, a save, a backup, a compaction,
// a restore, an export and the password command, whole or killed half-way, by the user the folder
// belongs to: each is given the folder's group, one of the user's own, and the user's day then goes on.
// The superuser works only in a folder of its own that no one else may write to: anywhere else it is
// refused before it reads, makes or removes anything there, so that no name planted there (a link at
// Temp, at the settings file) leads its rights elsewhere. What the program removes is the name itself,
// never where a link there leads. A file the user cannot open for writing is told as such, with its
// owner, never taken for another workstation. Each step runs in a process of its own (this program
// started again with "--child"), as the user it is the step of.

#include "app/ScreenTable.h"
#include "app/UtilityPasswordCommand.h"
#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "data/Workstations.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "output/WorkbookWriter.h"
#include "shell/rules/SharedRoutines.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QtTest>
#include <csignal>
#include <cstdlib>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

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

// The password command, answering each prompt the same; a prompt is said ("asked"), so that a refusal
// after it shows.
void setPassword(const QString& folder) {
    std::ostringstream out;
    const int code = app::SetUtilityPassword(
        folder,
        [](const QString&) {
            say("asked");
            return QStringLiteral("Secret 7");
        },
        out);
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
    data::setLockFoundHeldForTests(
        [](const QString& lock) { say("waits for " + QFileInfo(lock).fileName()); });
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
    if (role == "start and close with a link at Temp") {
        // The program's Close, once a link to the folder named next has taken Temp's place.
        startToMainWindow(folder);
        const QString temp = QDir(folder).filePath("Temp");
        say(data::removeTree(temp) && QFile::link(args.value(2), temp) ? "linked" : "not linked");
        modVaviDizer::DeleteTempFolder();
        say("closed");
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
        const QString outside = QDir::home().filePath("outside.db");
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

using testing::Child;
using testing::notTheSchools;
using testing::ownersOf;
using testing::runAs;
using testing::School;
using testing::SchoolFolder;
using testing::Who;

const QStringList kWholeDay{"main window", "saved 20 of 20", "compacted", "backed up",
                            "restored",    "asked",          "asked",     "password set"};

bool giveTo(const QString& path, uid_t user, gid_t group, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), user, group) == 0 &&
           (QFileInfo(path).isSymLink() || ::chmod(name.constData(), mode) == 0);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What a folder's name leads to, for a link at Temp: a folder with a file, and a folder with a file in
// it, all the user's own.
void fillTarget(const QString& folder, uid_t user, gid_t group) {
    QVERIFY(QDir().mkpath(QDir(folder).filePath("sub")));
    QVERIFY(writeFile(QDir(folder).filePath("keep.txt"), "kept\n"));
    QVERIFY(writeFile(QDir(folder).filePath("sub/deep.txt"), "kept deep down\n"));
    for (const QString& path : {folder, QDir(folder).filePath("sub")})
        QVERIFY(giveTo(path, user, group, 0755));
    for (const QString& path : {QDir(folder).filePath("keep.txt"), QDir(folder).filePath("sub/deep.txt")})
        QVERIFY(giveTo(path, user, group, 0644));
}

// The names of a user and a group as the system has them, or their numbers.
QString nameOfUser(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}
QString nameOfGroup(gid_t group) {
    const struct group* entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

// The school of the rows, or the reason they are skipped.
std::optional<School> schoolOrSkip(QString& why) {
    const std::optional<School> school = testing::theSchool();
    if (!school) {
        why = "The user running the tests belongs to one group only: no folder of another group of its own "
              "can show whose the files made in it are.";
        return std::nullopt;
    }
    why = testing::whyTheSchoolCannotRun(*school);
    return why.isEmpty() ? school : std::nullopt;
}

}   // namespace

class tst_FolderFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void whatAStepMakesIsTheFolders_data();
    void whatAStepMakesIsTheFolders();
    void theSuperuserIsRefusedWhereOthersMayWrite_data();
    void theSuperuserIsRefusedWhereOthersMayWrite();
    void theSuperuserInAFolderOfItsOwnIsAnyOwner();
    void aLinkAtTempIsRemovedAsALink_data();
    void aLinkAtTempIsRemovedAsALink();
    void aFileTheUserCannotWriteIsToldAsSuch_data();
    void aFileTheUserCannotWriteIsToldAsSuch();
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
                                                  "VaviDizer.setup.lock",
                                                  "VaviDizer.ini.lock",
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
    QTest::newRow("the password command")
        << "password" << true << QStringList{"VaviDizer.ini", "VaviDizer.ini.lock"};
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

// The step runs as the user the folder belongs to, a user who is not the superuser (the test takes one
// when the superuser runs it), in its folder of another group of its own: what it leaves there has that
// group, and the user's day goes on.
void tst_FolderFiles::whatAStepMakesIsTheFolders() {
    QFETCH(QString, role);
    QFETCH(bool, made);
    QFETCH(QStringList, files);
    QString why;
    const std::optional<School> school = schoolOrSkip(why);
    if (!school)
        QSKIP(qPrintable(why));
    SchoolFolder f(*school);
    if (QTest::currentTestFailed())
        return;
    if (made)
        QCOMPARE(runAs({"open", f.folder}, Who::School, *school, f.schoolsHome).said, QStringList{"done"});

    const Child step = runAs({role, f.folder}, Who::School, *school, f.schoolsHome);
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

    QCOMPARE(runAs({"day", f.folder}, Who::School, *school, f.schoolsHome).said, kWholeDay);
    QCOMPARE(notTheSchools(f.folder, *school), QStringList());
}

void tst_FolderFiles::theSuperuserIsRefusedWhereOthersMayWrite_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<uint>("owner");   // of the folder, and its group and permissions
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("told");   // <folder> stands for the folder
    const School school = *testing::theSchool();
    const QString user = nameOfUser(school.user), group = nameOfGroup(school.group);
    const QString another = "The program's folder <folder> belongs to the user " + user +
                            ". The superuser does not work in a folder of another user: run it as the "
                            "user " +
                            user + ", for example with sudo -u " + user + ".";
    const QString writers = "The program's folder <folder> may be written to by %1. The superuser works only "
                            "in a folder that no one else may write to: take that right away (chmod go-w "
                            "<folder>), or give the folder to the user who is to run the program, and run "
                            "it as that user.";
    const QString root = nameOfGroup(0);
    for (const QString role : {"start", "password"}) {
        const QByteArray step = role == "start" ? "a start" : "the password command";
        QTest::newRow(step + ", another user's folder")
            << role << uint(school.user) << uint(school.group) << 0750u << another;
        QTest::newRow(step + ", another user's folder no one else may enter")
            << role << uint(school.user) << uint(school.group) << 0700u << another;
        QTest::newRow(step + ", another user's folder of the superuser's group")
            << role << uint(school.user) << 0u << 0755u << another;
        QTest::newRow(step + ", its own folder that a group may write")
            << role << 0u << uint(school.group) << 0770u << writers.arg("the group " + group);
        QTest::newRow(step + ", its own folder that its own group may write")
            << role << 0u << 0u << 0775u << writers.arg("the group " + root);
        QTest::newRow(step + ", its own folder that anyone may write")
            << role << 0u << 0u << 01757u << writers.arg("anyone");
        QTest::newRow(step + ", its own folder that a group and anyone may write")
            << role << 0u << uint(school.group) << 0777u << writers.arg("the group " + group + " and anyone");
    }
}

// The superuser (sudo) in a folder that another user owns or that others may write to, where links at
// Temp and at the settings file lead to a folder and a settings file of the superuser's elsewhere: the
// start and the password command are refused by name before anything is read, made or removed there
// (before a password is asked for), and the folder and both targets stay as they were, byte for byte.
void tst_FolderFiles::theSuperuserIsRefusedWhereOthersMayWrite() {
    QFETCH(QString, role);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(QString, told);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a step in a folder of another user.");
    const School school = *testing::theSchool();
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const QString targets = f.base->filePath("the superuser's");
    const QString temp = QDir(targets).filePath("kept");
    const QString settings = QDir(targets).filePath("settings.ini");
    fillTarget(temp, 0, 0);
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, settings));
    QVERIFY(giveTo(targets, 0, 0, 0755));
    QVERIFY(giveTo(settings, 0, 0, 0644));
    QVERIFY(QFile::remove(data::settingsPath(f.folder)));
    QVERIFY(QFile::link(settings, data::settingsPath(f.folder)));
    QVERIFY(QFile::link(temp, QDir(f.folder).filePath("Temp")));
    for (const QString& link : {data::settingsPath(f.folder), QDir(f.folder).filePath("Temp")})
        QVERIFY(giveTo(link, school.user, school.group, 0));
    QVERIFY(giveTo(f.folder, owner, group, mode));
    const QStringList before = testing::everythingIn(f.folder),
                      targetsBefore = testing::everythingIn(targets);

    const Child step = runAs({role, f.folder}, Who::Runner, school, f.othersHome);
    told.replace("<folder>", QDir::toNativeSeparators(f.folder));
    const QStringList refused = role == "start" ? QStringList{"message: " + told, "refused"}
                                                : QStringList{"password: " + told, "Nothing was changed."};
    QCOMPARE(step.said, refused);
    QCOMPARE(testing::everythingIn(f.folder), before);
    QCOMPARE(testing::everythingIn(targets), targetsBefore);
}

// The superuser in a folder of its own that no one else may write to works there as any owner does: its
// day goes on, and what it makes there is its own.
void tst_FolderFiles::theSuperuserInAFolderOfItsOwnIsAnyOwner() {
    if (::geteuid() != 0)
        QSKIP("The superuser's own folder is the superuser's to run the program in.");
    const School school = *testing::theSchool();
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTo(f.folder, 0, 0, 0755));
    QVERIFY(giveTo(data::settingsPath(f.folder), 0, 0, 0600));
    const School itself{0, 0, 0, false};
    QCOMPARE(runAs({"day", f.folder}, Who::Runner, itself, f.othersHome).said, kWholeDay);
    QCOMPARE(notTheSchools(f.folder, itself), QStringList());
}

void tst_FolderFiles::aLinkAtTempIsRemovedAsALink_data() {
    QTest::addColumn<bool>("superuser");   // the superuser in a folder of its own; else the school's user
    QTest::addColumn<QString>("role");
    for (const bool superuser : {false, true}) {
        const QByteArray who = superuser ? "the superuser in its own folder" : "the folder's user";
        QTest::newRow(who + ", a link at Temp as it starts") << superuser << "start";
        QTest::newRow(who + ", a link at Temp as it closes")
            << superuser << "start and close with a link at Temp";
    }
}

// A link the folder's user put at Temp, to a folder of its own elsewhere: the start that makes Temp anew
// and the Close that removes it remove the link, never what is in the folder it leads to.
void tst_FolderFiles::aLinkAtTempIsRemovedAsALink() {
    QFETCH(bool, superuser);
    QFETCH(QString, role);
    if (superuser && ::geteuid() != 0)
        QSKIP("The superuser's own folder is the superuser's to run the program in.");
    QString why;
    const std::optional<School> theSchool = superuser ? School{0, 0, 0, false} : schoolOrSkip(why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const QString target = f.base->filePath("elsewhere");
    fillTarget(target, school.user, school.group);
    const QString temp = QDir(f.folder).filePath("Temp");
    if (role == "start")
        QVERIFY(QFile::link(target, temp) && giveTo(temp, school.user, school.group, 0));
    const QStringList before = testing::everythingIn(target);

    const Child step = runAs({role, f.folder, target}, superuser ? Who::Runner : Who::School, school,
                             superuser ? f.othersHome : f.schoolsHome);
    if (role == "start") {
        QCOMPARE(step.said, QStringList{"main window"});
        QVERIFY2(QFileInfo(temp).isDir() && !QFileInfo(temp).isSymLink(), qPrintable(temp));
        QVERIFY(!QDir(temp).entryList({"*.jpg"}).isEmpty());
    } else {
        QCOMPARE(step.said, (QStringList{"main window", "linked", "closed"}));
        QCOMPARE(ownersOf(temp), QString("nothing"));
    }
    QCOMPARE(testing::everythingIn(target), before);
}

void tst_FolderFiles::aFileTheUserCannotWriteIsToldAsSuch_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("made");      // the school's user made the databases first
    QTest::addColumn<QString>("told");   // the step that tells it
    QTest::newRow("the workstations marker") << "VaviDizer.workstations" << true << "message: ";
    QTest::newRow("the database's turn file") << "VaviDizer.db-turn" << true << "message: ";
    QTest::newRow("the backup log's turn file") << "BackupRestoreDetails.db-turn" << true << "backup: ";
    QTest::newRow("the setup lock of a new folder") << "VaviDizer.setup.lock" << false << "message: ";
    QTest::newRow("the settings' writers' lock") << "VaviDizer.ini.lock" << true << "password: ";
}

// A file of the program's in the folder that the folder's user cannot open for writing (the superuser's,
// as an older version left it run with sudo; run by another user, one of its own kept read-only): the step
// that meets it first says so, naming it and its owner, and nothing takes it for another workstation.
void tst_FolderFiles::aFileTheUserCannotWriteIsToldAsSuch() {
    QFETCH(QString, file);
    QFETCH(bool, made);
    QFETCH(QString, told);
    const bool superuser = ::geteuid() == 0;
    const School school =
        superuser ? *testing::theSchool() : School{::geteuid(), ::getegid(), ::getegid(), false};
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    if (made)
        QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const QString path = QDir(f.folder).filePath(file);
    // The superuser's, readable by all, as an older version left it; a user's own, kept read-only.
    QFile::remove(path);
    QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), superuser ? 0644 : 0444), 0);

    const QString said = runAs({"day", f.folder}, Who::School, school, f.schoolsHome).said.join(" | ");
    const QString whose = QString("It belongs to the user %1 and the group %2.")
                              .arg(nameOfUser(::geteuid()), nameOfGroup(::getegid()));
    QVERIFY2(said.contains(told + "The file " + QDir::toNativeSeparators(path) +
                           " cannot be opened for writing: Permission denied. " + whose),
             qPrintable(said));
    QVERIFY2(!said.contains("Another Workstation", Qt::CaseInsensitive), qPrintable(said));
    QVERIFY2(!said.contains("waits for"), qPrintable(said));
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
