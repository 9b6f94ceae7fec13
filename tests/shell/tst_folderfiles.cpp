// Every file and folder the program makes in its folder, made by a start, a save, a backup, a compaction,
// a restore, an export and the password command, whole or killed half-way, by the user the folder
// belongs to: each is given the folder's group, one of the user's own, and the user's day then goes on.
// The superuser works only in a folder of its own that no one else may write to: anywhere else it is
// refused before it reads, makes or removes anything there, so that no name planted there (a link at
// Temp, at the settings file) leads its rights elsewhere. What the program removes is the name itself,
// never where a link there leads. A file the user cannot open for writing is told as such, with its
// owner, never taken for another workstation. Each step runs in a process of its own (this program
// started again with "--child"), as the user it is the step of.

#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "data/Workstations.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "output/WorkbookWriter.h"
#include "shell/rules/SharedRoutines.h"
#include "shell/rules/StartupRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using modVaviDizer::gcnnVaviDizer;

namespace {

using testing::say;

QString key() { return modVaviDizer::Settings().databaseKey; }

using testing::replaced;
using testing::saveOnce;

// The program's start on the folder as far as its main window (ChildSteps.h); a start the splash refuses
// ends the step there, as the program ends.
void startToMainWindow(const QString& folder) {
    if (!testing::startToMainWindow(folder) && !shell::mdiVaviDizer::Current())
        std::_Exit(3);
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

// A backup into the file, logged as the backup screen logs it.
void backUp(const QString& backup) {
    maintenance::BackupDatabase(gcnnVaviDizer, backup, key());
    data::Database log;
    modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
    maintenance::AddLogEntry(log, maintenance::LogKind::Backup, backup, QDate(2024, 1, 15));
}

// The password command, saying each prompt ("asked"), so that a refusal after it shows (ChildSteps.h).
void setPassword(const QString& folder) { testing::setUtilityPassword(folder); }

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
    if (role == "start and stay") {
        // A running copy: it stays until its input ends.
        startToMainWindow(folder);
        char line[8];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        return 0;
    }
    if (role == "start and close" || role == "start and close with a link inside Temp") {
        startToMainWindow(folder);
        // The program's Close, once a link to the folder named next stands inside Temp.
        if (role.endsWith("inside Temp"))
            say(QFile::link(args.value(2), QDir(folder).filePath("Temp/sub")) ? "linked" : "not linked");
        modVaviDizer::DeleteTempFolder();
        say("closed");
        return 0;
    }
    if (role == "saves") {
        // Forty saves, each said as it went: saved, or the refusal's words.
        modVaviDizer::SetApplicationFolder(folder);
        step("open", [] { modVaviDizer::ConnectDatabase(); });
        for (int i = 0; gcnnVaviDizer.isOpen() && i < 40; ++i)
            step("refused", [] {
                saveOnce(gcnnVaviDizer);
                say("saved");
            });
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
        } else if (role == "typed backup") {
            // The destination as the backup screen takes what the user typed.
            maintenance::BackupDatabase(gcnnVaviDizer, maintenance::ResolvedPath(folder, args.value(2)), key());
        } else if (role == "print") {
            testing::printIntoTheFolder(folder);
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

// A folder and a settings file of the superuser's in `targets`, and links to them that the school's user
// put at Temp and at the settings file of the program's folder (in place of the file there).
void plantLinksToTheSuperusers(const QString& folder, const QString& targets, const School& school) {
    const QString temp = QDir(targets).filePath("kept"), settings = QDir(targets).filePath("settings.ini");
    fillTarget(temp, 0, 0);
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, settings));
    QVERIFY(giveTo(targets, 0, 0, 0755) && giveTo(settings, 0, 0, 0644));
    QFile::remove(data::settingsPath(folder));
    QVERIFY(QFile::link(settings, data::settingsPath(folder)));
    QVERIFY(QFile::link(temp, QDir(folder).filePath("Temp")));
    for (const QString& link : {data::settingsPath(folder), QDir(folder).filePath("Temp")})
        QVERIFY(giveTo(link, school.user, school.group, 0));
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
    // A user of one group only: its folder is of that group, and what a step makes there shows it all the
    // same, if not a group given apart from the user's first one.
    const School school = testing::theSchool().value_or(School{::geteuid(), ::getegid(), ::getegid(), false});
    why = testing::whyTheSchoolCannotRun(school);
    return why.isEmpty() ? std::optional<School>(school) : std::nullopt;
}

// What a start or the password command says when refused with the text.
QStringList refusedLines(const QString& role, const QString& told) {
    return role == "start" ? QStringList{"message: " + told, "refused"}
                           : QStringList{"password: " + told, "Nothing was changed."};
}

// The school of a row: the school's user when the superuser runs the tests, else the user running them;
// nullopt, with the reason, when the row cannot run here (it needs another user beside it).
std::optional<School> schoolOfARow(bool besideAnother, QString& why) {
    const bool superuser = ::geteuid() == 0;
    if (besideAnother && !superuser) {
        why = "Only the superuser can run a step beside another user's files.";
        return std::nullopt;
    }
    const School school =
        superuser ? *testing::theSchool() : School{::geteuid(), ::getegid(), ::getegid(), false};
    why = testing::whyTheSchoolCannotRun(school);
    return why.isEmpty() ? std::optional<School>(school) : std::nullopt;
}

// A member of the school's group besides the school's user, for the superuser's rows: another user who
// may change names in a folder of the group.
constexpr uid_t kMember = 4244;
constexpr gid_t kMemberFirstGroup = 4244;

// Another process that changes names over and over while the program works, as another user (or the
// runner itself) may: `round` runs again and again, as `user` with the group `group`, until the swapper
// is destroyed. The round makes only the system's calls, on names made before the process splits.
class Swapper {
public:
    Swapper(uid_t user, gid_t firstGroup, gid_t group, std::function<void()> round) {
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        if (user != ::geteuid()) {
            const gid_t groups[] = {group};
            if (::setgroups(1, groups) != 0 || ::setgid(firstGroup) != 0 || ::setuid(user) != 0)
                std::_Exit(9);
        }
        for (;;)
            round();
    }
    ~Swapper() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    // Still swapping (it could take the user and is not stuck).
    bool swapping() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

// How long a race goes on: rounds of the step for a few seconds, at least a few of them.
constexpr int kRaceMs = 3000;
constexpr int kRaceRounds = 3;

// Runs the step again and again while the swapper swaps, for a race's time; what each round said.
QList<Child> raced(const std::function<Child()>& step, const Swapper& swapper) {
    QList<Child> rounds;
    QElapsedTimer clock;
    clock.start();
    while (rounds.size() < kRaceRounds || clock.elapsed() < kRaceMs) {
        rounds << step();
        if (!swapper.swapping())
            break;
    }
    return rounds;
}

// A folder of the runner's own elsewhere, no one else may enter: what a link planted in the program's
// folder leads to. It holds an empty file, one that begins with a zero byte, a text and a folder with a
// file in it; "missing" names a file that is not there.
struct Private {
    explicit Private(const QString& folder, uid_t user, gid_t group) : folder(folder) {
        QVERIFY(QDir().mkpath(QDir(folder).filePath("sub")));
        QVERIFY(writeFile(QDir(folder).filePath("empty"), ""));
        QVERIFY(writeFile(QDir(folder).filePath("zero"), QByteArray("\0kept", 5)));
        QVERIFY(writeFile(QDir(folder).filePath("text"), "kept\n"));
        QVERIFY(writeFile(QDir(folder).filePath("sub/deep.txt"), "kept deep down\n"));
        for (const QString& f : {QString("empty"), QString("zero"), QString("text"), QString("sub/deep.txt")})
            QVERIFY(giveTo(QDir(folder).filePath(f), user, group, 0600));
        QVERIFY(giveTo(QDir(folder).filePath("sub"), user, group, 0700));
        QVERIFY(giveTo(folder, user, group, 0700));
    }
    QString path(const char* name) const { return QDir(folder).filePath(name); }
    QString folder;
};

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
    void theSuperuserIsRefusedUnderFoldersOthersMayChange_data();
    void theSuperuserIsRefusedUnderFoldersOthersMayChange();
    void theSuperusersFolderSwappedUnderIt_data();
    void theSuperusersFolderSwappedUnderIt();
    void aFolderSwappedInTempLeadsNowhere_data();
    void aFolderSwappedInTempLeadsNowhere();
    void aLinkAtTheJournalIsNeverFollowed_data();
    void aLinkAtTheJournalIsNeverFollowed();
    void aNameTheProgramMakesIsMadeNew_data();
    void aNameTheProgramMakesIsMadeNew();
    void aBackupGoesWhereOnlyTheRunnersLinksLead_data();
    void aBackupGoesWhereOnlyTheRunnersLinksLead();
    void theSuperusersOwnFolderFollowsNoOnesLinks();
    void theRunningCopyLockIsTheUsersOwn_data();
    void theRunningCopyLockIsTheUsersOwn();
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
    // The rows run for the superuser only (the test skips them otherwise); their words need a school.
    const School school = testing::theSchool().value_or(School{});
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
    plantLinksToTheSuperusers(f.folder, targets, school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTo(f.folder, owner, group, mode));
    const QStringList before = testing::everythingIn(f.folder),
                      targetsBefore = testing::everythingIn(targets);

    const Child step = runAs({role, f.folder}, Who::Runner, school, f.othersHome);
    told.replace("<folder>", QDir::toNativeSeparators(f.folder));
    QCOMPARE(step.said, refusedLines(role, told));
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
    // The password command tells it before a password is typed for nothing.
    if (told == "password: ")
        QVERIFY2(!said.contains("asked"), qPrintable(said));
}

namespace {

// Gives the folder an access list with one entry more, a user's or a group's, that may write to it.
bool giveAccessList(const QString& folder, bool user, uint id) {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    std::vector<Entry> entries{{0x01, 7, ~0u}};
    if (user)
        entries.push_back({0x02, 7, id});
    entries.push_back({0x04, 5, ~0u});
    if (!user)
        entries.push_back({0x08, 7, id});
    entries.push_back({0x10, 7, ~0u});
    entries.push_back({0x20, 5, ~0u});
    QByteArray bytes;
    const std::uint32_t version = 2;
    bytes.append(reinterpret_cast<const char*>(&version), 4);
    for (const Entry& e : entries)
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_access", bytes.constData(),
                      size_t(bytes.size()), 0) == 0;
}

// A program folder of the superuser's under a folder above it, with links another user may have put at
// Temp and at the settings file, to a folder and a settings file of the superuser's elsewhere.
struct UnderAParent {
    explicit UnderAParent(const School& school) : f(school) {
        parent = f.base->filePath("parent");
        folder = QDir(parent).filePath("school");
        targets = f.base->filePath("the superuser's");
        QVERIFY(QDir().mkpath(folder));
        plantLinksToTheSuperusers(folder, targets, school);
        QVERIFY(giveTo(folder, 0, 0, 0755) && giveTo(parent, 0, 0, 0755));
    }
    SchoolFolder f;
    QString parent, folder, targets;
};

}   // namespace

void tst_FolderFiles::theSuperuserIsRefusedUnderFoldersOthersMayChange_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("place");   // "parent" or "folder": which is given the owners and mode
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("access");   // "user" or "group": an access list's entry that may write
    QTest::addColumn<QString>("told");   // <folder>, <parent> and <base> stand for the folders; empty: let in
    const std::optional<School> school = testing::theSchool();
    const uid_t user = school ? school->user : 0;
    const gid_t group = school ? school->group : 0;
    const QString userName = nameOfUser(user), groupName = nameOfGroup(group);
    const QString owned =
        "The folder <parent>, above the program's folder <folder>, belongs to the user " + userName +
        ", who may put another folder in the program folder's place. The superuser works only under folders "
        "that no one else may change: run the program as the user " +
        userName + ", for example with sudo -u " + userName +
        ", or move its folder where only the superuser may change the folders above it.";
    const QString aboveWriters =
        "The folder <parent>, above the program's folder <folder>, may be written to by %1, who may put "
        "another "
        "folder in the program folder's place. The superuser works only under folders that no one else may "
        "change: take that right away (%2), or run the program as the user who is to use it.";
    const QString folderWriters =
        "The program's folder <folder> may be written to by %1. The superuser works only in a folder that no "
        "one else may write to: take that right away (%2), or give the folder to the user who is to run the "
        "program, and run it as that user.";
    const QString chmod = "chmod go-w <parent>", setfacl = "setfacl -b <parent>; chmod go-w <parent>";
    for (const QString role : {"start", "password"}) {
        const QByteArray step = role == "start" ? "a start" : "the password command";
        QTest::newRow(step + ", a folder above of another user")
            << role << "parent" << uint(user) << uint(group) << 0755u << "" << owned;
        QTest::newRow(step + ", a folder above that a group may write")
            << role << "parent" << 0u << uint(group) << 0775u << ""
            << aboveWriters.arg("the group " + groupName, chmod);
        QTest::newRow(step + ", a folder above that anyone may write")
            << role << "parent" << 0u << 0u << 0777u << ""
            << aboveWriters.arg("the group " + nameOfGroup(0) + " and anyone", chmod);
        QTest::newRow(step + ", a folder above that a user may write by its access list")
            << role << "parent" << 0u << 0u << 0755u << "user"
            << aboveWriters.arg("the user " + userName + " through its access list", setfacl);
        QTest::newRow(step + ", its own folder that a group may write by its access list")
            << role << "folder" << 0u << 0u << 0755u << "group"
            << folderWriters.arg("the group " + groupName + " through its access list",
                                 "setfacl -b <folder>; chmod go-w <folder>");
        QTest::newRow(step + ", a link on the way to its folder")
            << role << "link" << 0u << 0u << 0755u << ""
            << "The program's folder <base>/via/school cannot be looked at (<base>/via: it is a link, which "
               "the "
               "superuser's look does not follow). The superuser works only in a folder it can tell no one "
               "else "
               "may change.";
        QTest::newRow(step + ", a sticky folder above that anyone may write")
            << role << "parent" << 0u << 0u << 01777u << ""
            << "";
    }
}

// The superuser whose folder is its own, but under a folder that another user owns or others may change
// (who could rename the program's folder and put one of theirs in its place), or reached through a link:
// refused by name before anything in the folder is read, made or removed, and nothing of the superuser's
// elsewhere changed. A sticky folder above, as the system's temporary folder is, lets it work.
void tst_FolderFiles::theSuperuserIsRefusedUnderFoldersOthersMayChange() {
    QFETCH(QString, role);
    QFETCH(QString, place);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(QString, access);
    QFETCH(QString, told);
    if (::geteuid() != 0)
        QSKIP("Only the superuser's start looks at the folders above its folder.");
    const School school = *testing::theSchool();
    UnderAParent at(school);
    if (QTest::currentTestFailed())
        return;
    QString folder = at.folder;
    const QString given = place == "folder" ? at.folder : at.parent;
    QVERIFY(giveTo(given, owner, group, mode));
    if (!access.isEmpty() &&
        !giveAccessList(given, access == "user", access == "user" ? school.user : school.group))
        QSKIP("The file system of the temporary folder keeps no access lists.");
    if (place == "link") {
        QVERIFY(QFile::link(at.parent, at.f.base->filePath("via")));
        folder = at.f.base->filePath("via/school");
    }
    // Let in, its folder is its own, the links in it too.
    if (told.isEmpty())
        for (const QString& link : {data::settingsPath(at.folder), QDir(at.folder).filePath("Temp")})
            QVERIFY(giveTo(link, 0, 0, 0));
    const QStringList before = testing::everythingIn(at.parent),
                      targetsBefore = testing::everythingIn(at.targets);

    const Child step = runAs({role, folder}, Who::Runner, school, at.f.othersHome);
    if (told.isEmpty()) {
        // Let in: its day's first steps go on, in a folder of its own.
        QCOMPARE(step.said.value(0), role == "start" ? QString("main window") : QString("asked"));
        return;
    }
    told.replace("<folder>", QDir::toNativeSeparators(folder))
        .replace("<parent>", QDir::toNativeSeparators(at.parent))
        .replace("<base>", QDir::toNativeSeparators(at.f.base->path()));
    QCOMPARE(step.said, refusedLines(role, told));
    QCOMPARE(testing::everythingIn(at.parent), before);
    QCOMPARE(testing::everythingIn(at.targets), targetsBefore);
}

void tst_FolderFiles::theSuperusersFolderSwappedUnderIt_data() {
    QTest::addColumn<QString>("role");
    QTest::newRow("at the splash") << "start";
    QTest::newRow("at the password's prompt") << "password";
}

// The user who owns the folder above the superuser's program folder swaps it, over and over, for a folder
// of its own whose settings file and Temp are links to the superuser's files elsewhere: every start and
// every password command is refused, and nothing of the superuser's elsewhere changes.
void tst_FolderFiles::theSuperusersFolderSwappedUnderIt() {
    QFETCH(QString, role);
    if (::geteuid() != 0)
        QSKIP("Only the superuser's start looks at the folders above its folder.");
    const School school = *testing::theSchool();
    UnderAParent at(school);
    if (QTest::currentTestFailed())
        return;
    // The impostor: the other user's folder, its names leading to the superuser's files.
    const QString impostor = QDir(at.parent).filePath("impostor");
    QVERIFY(QDir().mkdir(impostor));
    for (const QString& name : {QString("VaviDizer.ini"), QString("Temp")})
        QVERIFY(
            QFile::link(QFile::symLinkTarget(QDir(at.folder).filePath(name)), QDir(impostor).filePath(name)));
    for (const QString& name : {QString("VaviDizer.ini"), QString("Temp")})
        QVERIFY(giveTo(QDir(impostor).filePath(name), school.user, school.group, 0));
    QVERIFY(giveTo(impostor, school.user, school.group, 0755));
    QVERIFY(giveTo(at.parent, school.user, school.group, 0755));
    const QStringList targetsBefore = testing::everythingIn(at.targets);
    const QByteArray parent = QFile::encodeName(at.parent);
    QList<Child> rounds;
    {
        const Swapper swapper(school.user, school.firstGroup, school.group, [&] {
            const int fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY);
            ::renameat2(fd, "school", fd, "impostor", RENAME_EXCHANGE);
            ::renameat2(fd, "school", fd, "impostor", RENAME_EXCHANGE);
            ::close(fd);
        });
        rounds = raced(
            [&] {
                return runAs({role, at.folder}, Who::Runner, school, at.f.othersHome);
            },
            swapper);
    }
    for (const Child& round : rounds) {
        const QString first = round.said.value(0);
        QVERIFY2(first.startsWith(role == "start" ? "message: The " : "password: The ") &&
                     !round.said.contains("asked") && !round.said.contains("main window"),
                 qPrintable(round.said.join(" | ")));
    }
    QCOMPARE(testing::everythingIn(at.targets), targetsBefore);
}

void tst_FolderFiles::aFolderSwappedInTempLeadsNowhere_data() {
    QTest::addColumn<QString>("who");   // who swaps: "runner", "member" or "Temp's owner"; "link": none
    QTest::addColumn<bool>("itself");   // Temp itself; else a folder inside it
    QTest::newRow("the runner's link inside Temp, standing as Temp is removed") << "link" << false;
    QTest::newRow("the runner swaps a folder inside Temp") << "runner" << false;
    QTest::newRow("the runner swaps Temp itself") << "runner" << true;
    QTest::newRow("a member of the folder's group swaps a folder inside Temp") << "member" << false;
    QTest::newRow("a member of the folder's group swaps Temp itself") << "member" << true;
    QTest::newRow("the owner of a Temp in the superuser's own folder swaps a folder inside it")
        << "Temp's owner" << false;
}

// While starts make Temp anew and Closes remove it, a folder inside Temp, or Temp itself, is swapped over
// and over for a link to a folder of the runner's own elsewhere: the removal goes through folders it holds
// and removes a link as a link, so nothing there changes, whoever made the link.
void tst_FolderFiles::aFolderSwappedInTempLeadsNowhere() {
    QFETCH(QString, who);
    QFETCH(bool, itself);
    const bool superuser = ::geteuid() == 0;
    if (who != "runner" && who != "link" && !superuser)
        QSKIP("Only the superuser can run a step beside another user who changes the folder.");
    // The runner: the school's user in its group's folder, the superuser in its own folder, or whoever
    // runs the tests in a folder of its own.
    const std::optional<School> theSchool = testing::theSchool();
    const School school = who == "member" ? *theSchool
                          : superuser     ? School{0, 0, 0, false}
                                          : School{::geteuid(), ::getegid(), ::getegid(), false};
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const Private mine(f.base->filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QString temp = QDir(f.folder).filePath("Temp");
    uid_t swapper = school.user;
    gid_t swapperFirst = school.firstGroup, swapperGroup = school.group;
    if (who == "member") {
        QVERIFY(giveTo(f.folder, school.user, school.group, 02770));
        swapper = kMember;
        swapperFirst = kMemberFirstGroup;
    } else if (who == "Temp's owner") {
        QVERIFY(QDir().mkdir(temp));
        QVERIFY(giveTo(temp, theSchool->user, theSchool->group, 0755));
        QVERIFY(giveTo(f.folder, 0, 0, 0755) && giveTo(data::settingsPath(f.folder), 0, 0, 0600));
        swapper = theSchool->user;
        swapperFirst = theSchool->firstGroup;
        swapperGroup = theSchool->group;
    }
    const QStringList before = testing::everythingIn(mine.folder);
    if (who == "link") {
        QCOMPARE(runAs({"start and close with a link inside Temp", f.folder, mine.folder}, Who::Runner,
                       school, f.othersHome)
                     .said,
                 (QStringList{"main window", "linked", "closed"}));
        QCOMPARE(ownersOf(temp), QString("nothing"));
        QCOMPARE(testing::everythingIn(mine.folder), before);
        return;
    }
    const QByteArray target = QFile::encodeName(mine.folder), folder = QFile::encodeName(f.folder),
                     inside = QFile::encodeName(QDir(temp).filePath("sub"));
    const QByteArray insideAway = inside + "-away";
    const QList<QByteArray> names{inside + "/empty", inside + "/zero", inside + "/text"};
    QList<Child> rounds;
    {
        const Swapper swapping(swapper, swapperFirst, swapperGroup, [&] {
            if (itself) {
                const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
                ::symlinkat(target.constData(), fd, "Temp-link");
                ::renameat2(fd, "Temp", fd, "Temp-link", RENAME_EXCHANGE);
                ::renameat2(fd, "Temp", fd, "Temp-link", RENAME_EXCHANGE);
                ::unlinkat(fd, "Temp-link", 0);
                ::close(fd);
                return;
            }
            // A folder with the names the runner's folder has, so that a removal that went on through
            // the link would find them there.
            ::mkdir(inside.constData(), 0777);
            for (const QByteArray& name : names)
                ::close(::open(name.constData(), O_WRONLY | O_CREAT, 0666));
            ::usleep(100);
            ::rename(inside.constData(), insideAway.constData());
            ::symlink(target.constData(), inside.constData());
            ::usleep(100);
            ::unlink(inside.constData());
            ::rename(insideAway.constData(), inside.constData());
        });
        rounds = raced(
            [&] {
                return runAs({"start and close", f.folder}, who == "member" ? Who::School : Who::Runner,
                             school, who == "member" ? f.schoolsHome : f.othersHome);
            },
            swapping);
    }
    for (const Child& round : rounds)
        QCOMPARE(round.said, (QStringList{"main window", "closed"}));
    QCOMPARE(testing::everythingIn(mine.folder), before);
}

void tst_FolderFiles::aLinkAtTheJournalIsNeverFollowed_data() {
    QTest::addColumn<QString>("target");   // in the runner's own folder no one else may enter
    QTest::addColumn<bool>("racing");      // put in and taken out over and over; else it stands
    for (const bool racing : {false, true})
        for (const char* target : {"empty", "zero", "text", "missing"}) {
            const QByteArray how = racing ? "put in and out, to " : "standing, to ";
            QTest::newRow(how + target) << QString(target) << racing;
        }
}

// A member of the folder's group puts a link at the database's journal to a file of the folder owner's
// elsewhere (in a folder only that owner may enter), and takes it out, over and over, while the owner
// saves: the database library never writes through it (the file stays as it was, a missing one is never
// made), a save it meets is refused by the link's name, never told the database is damaged, and the
// database stays sound.
void tst_FolderFiles::aLinkAtTheJournalIsNeverFollowed() {
    QFETCH(QString, target);
    QFETCH(bool, racing);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a step beside another user who changes the folder.");
    const School school = *testing::theSchool();
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTo(f.folder, school.user, school.group, 02770));
    QVERIFY(giveTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const Private mine(QDir(f.schoolsHome).filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = testing::everythingIn(mine.folder);
    const QString journal = data::databasePath(data::DatabaseKind::Main, f.folder) + "-journal";
    const QByteArray link = QFile::encodeName(journal), to = QFile::encodeName(mine.path(qPrintable(target)));
    const QString refusal =
        QDir::toNativeSeparators(journal) + " is a link that the user " + nameOfUser(kMember) + " put there.";
    QList<Child> rounds;
    if (racing) {
        {
            // Its own link only is taken out: the program's journal, when it stands there, is left alone.
            const Swapper swapping(kMember, kMemberFirstGroup, school.group, [&] {
                ::symlink(to.constData(), link.constData());
                struct stat st {};
                if (::lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode))
                    ::unlink(link.constData());
            });
            rounds = raced(
                [&] {
                    return runAs({"saves", f.folder}, Who::School, school, f.schoolsHome);
                },
                swapping);
        }
        // The swapper ended between putting its link in and taking it out, maybe: the owner takes it out.
        if (QFileInfo(journal).isSymLink())
            QCOMPARE(::unlink(QFile::encodeName(journal).constData()), 0);
    } else {
        QVERIFY(QFile::link(mine.path(qPrintable(target)), journal));
        QVERIFY(giveTo(journal, kMember, school.group, 0));
        rounds << runAs({"saves", f.folder}, Who::School, school, f.schoolsHome);
        QVERIFY2(!rounds.first().said.filter(refusal).isEmpty(), qPrintable(rounds.first().said.join(" | ")));
        QVERIFY(QFile::remove(journal));
    }
    // A save is saved, or refused naming the link; while the link comes and goes faster than a save can
    // look twice, the library may find the journal it saw gone when it opens it, and says so. Nothing is
    // ever taken for damage, nor written through the link.
    for (const Child& round : rounds)
        for (const QString& line : round.said)
            QVERIFY2(line == "saved" || line.contains(refusal) ||
                         (racing && line.endsWith(": unable to open database file")),
                     qPrintable(line + "\n" + round.said.join(" | ")));
    QCOMPARE(testing::everythingIn(mine.folder), before);
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
}

void tst_FolderFiles::aNameTheProgramMakesIsMadeNew_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");     // in the program's folder
    QTest::addColumn<QString>("target");   // in the runner's own folder elsewhere
    QTest::addColumn<bool>("member");      // the link is a member's of the folder's group; else the runner's
    QTest::addColumn<QString>(
        "said");   // what the step says; <link> and <user> stand for the link and its owner
    const QString refused =
        "<link> is a link that the user <user> put there. The program follows no link that "
        "another user made in its folder: remove it (rm '<link>'), then try again.";
    QTest::newRow("a workbook of the runner's made earlier under an export's name")
        << "export"
        << "Exports/Class Time Table - 10-A.xlsx"
        << "" << false << "done";
    QTest::newRow("the runner's link to nothing at an export's name")
        << "export"
        << "Exports/Class Time Table - 10-A.xlsx"
        << "missing.xlsx" << false << "done";
    QTest::newRow("a member's link to nothing at an export's name") << "export"
                                                                    << "Exports/Class Time Table - 10-A.xlsx"
                                                                    << "missing.xlsx" << true << "done";
    QTest::newRow("a member's link to the runner's file at an export's name")
        << "export"
        << "Exports/Class Time Table - 10-A.xlsx"
        << "text" << true << "done";
    QTest::newRow("the runner's link to nothing at the printed file's name")
        << "print"
        << "Register.pdf"
        << "missing.pdf" << false << "message: ";
    QTest::newRow("a member's link to the runner's file at the printed file's name")
        << "print"
        << "Register.pdf"
        << "text" << true << "message: " + refused;
    QTest::newRow("a member's link to a settings file of the runner's")
        << "start"
        << "VaviDizer.ini"
        << "settings.ini" << true << "message: " + refused;
}

// A link at a name the program makes or writes, in its folder, to a file of the runner's own elsewhere or
// to nothing: the program never makes a file through it nor writes through another's link. An export takes
// the next free name instead; a print or a start says why it cannot, naming another user's link.
void tst_FolderFiles::aNameTheProgramMakesIsMadeNew() {
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(bool, member);
    QFETCH(QString, said);
    QString why;
    const std::optional<School> theSchool = schoolOfARow(member, why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    if (member)
        QVERIFY(giveTo(f.folder, school.user, school.group, 02770));
    if (role != "start")
        QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const Private mine(QDir(f.schoolsHome).filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::copy(data::settingsPath(f.folder), mine.path("settings.ini")));
    QVERIFY(giveTo(mine.path("settings.ini"), school.user, school.firstGroup, 0600));
    const QString link = QDir(f.folder).filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
    QVERIFY(giveTo(QFileInfo(link).absolutePath(), school.user, school.group, member ? 02770 : 0755));
    if (name == "VaviDizer.ini")
        QVERIFY(QFile::remove(link));
    // A file of the runner's where no target is named; else a link to the target.
    if (target.isEmpty())
        QVERIFY(writeFile(link, "an earlier workbook\n") && giveTo(link, school.user, school.group, 0600));
    else
        QVERIFY(QFile::link(mine.path(qPrintable(target)), link) &&
                giveTo(link, member ? kMember : school.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder) + testing::everythingIn(link);

    const Child step = runAs({role, f.folder}, Who::School, school, f.schoolsHome);
    said.replace("<link>", QDir::toNativeSeparators(link)).replace("<user>", nameOfUser(kMember));
    QVERIFY2(!step.said.filter(said).isEmpty() && step.said.filter("Permission denied").isEmpty(),
             qPrintable(step.said.join(" | ")));
    QCOMPARE(testing::everythingIn(mine.folder) + testing::everythingIn(link), before);
    if (role == "export")
        QVERIFY(QFileInfo(QFileInfo(link).absolutePath() + "/Class Time Table - 10-A (2).xlsx").isFile());
}

void tst_FolderFiles::aBackupGoesWhereOnlyTheRunnersLinksLead_data() {
    QTest::addColumn<QString>("name");     // the link's, in the program's folder
    QTest::addColumn<QString>("target");   // in the runner's own folder elsewhere
    QTest::addColumn<bool>("member");      // the link is a member's of the folder's group; else the runner's
    QTest::addColumn<QString>("typed");    // the backup's destination, as typed
    QTest::addColumn<QString>("said");     // <link> and <user> stand for the link and its owner
    QTest::addColumn<bool>("racing");      // swapped over and over with a folder of the member's
    QTest::newRow("a member's link at the typed name, to a file of the runner's")
        << "School Backup.db"
        << "text" << true << "School Backup.db"
        << "done" << false;
    QTest::newRow("a member's link on the typed way, to a folder of the runner's")
        << "sub"
        << "sub" << true << "sub/School Backup.db"
        << "typed backup: <folder>/sub/School Backup.db cannot be written: <link> is a link that the user "
           "<user> put there."
        << false;
    QTest::newRow("a member's link on the typed way, swapped with a folder of the member's")
        << "sub"
        << "sub" << true << "sub/School Backup.db"
        << "" << true;
    QTest::newRow("the runner's own link at the typed name, to a file of its own")
        << "School Backup.db"
        << "text" << false << "School Backup.db"
        << "done" << false;
}

// A backup's destination typed in the program's folder goes where a link there leads only where the
// runner made it: another user's link at the typed name is replaced by the backup, as a name of the
// folder, and one on the way is refused by name; nothing of the runner's elsewhere changes. The runner's
// own link leads the backup to its own file.
void tst_FolderFiles::aBackupGoesWhereOnlyTheRunnersLinksLead() {
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(bool, member);
    QFETCH(QString, typed);
    QFETCH(QString, said);
    QFETCH(bool, racing);
    QString why;
    const std::optional<School> theSchool = schoolOfARow(member, why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    if (member)
        QVERIFY(giveTo(f.folder, school.user, school.group, 02770));
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const Private mine(QDir(f.schoolsHome).filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QString link = QDir(f.folder).filePath(name);
    QVERIFY(QFile::link(mine.path(qPrintable(target)), link) &&
            giveTo(link, member ? kMember : school.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder);
    if (racing) {
        // The member's own folder in the link's place and back, over and over, as backups are typed.
        const QString away = link + "-away";
        QVERIFY(QDir().mkdir(away) && giveTo(away, kMember, school.group, 02770));
        const QByteArray name = QFile::encodeName(link), other = QFile::encodeName(away);
        const Swapper swapping(kMember, kMemberFirstGroup, school.group, [&] {
            ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
            ::usleep(100);
        });
        const QList<Child> rounds = raced(
            [&] { return runAs({"typed backup", f.folder, typed}, Who::School, school, f.schoolsHome); },
            swapping);
        for (const Child& round : rounds)
            QVERIFY2(round.said.value(0) == "done" || round.said.value(0).startsWith("typed backup: "),
                     qPrintable(round.said.join(" | ")));
        QCOMPARE(testing::everythingIn(mine.folder), before);
        return;
    }

    const Child step = runAs({"typed backup", f.folder, typed}, Who::School, school, f.schoolsHome);
    said.replace("<folder>", QDir::toNativeSeparators(f.folder))
        .replace("<link>", QDir::toNativeSeparators(link))
        .replace("<user>", nameOfUser(kMember));
    QVERIFY2(!step.said.filter(said).isEmpty(), qPrintable(step.said.join(" | ")));
    if (member) {
        QCOMPARE(testing::everythingIn(mine.folder), before);
        if (said == "done")
            QVERIFY2(QFileInfo(link).isFile() && !QFileInfo(link).isSymLink(), "the link was not replaced");
    } else {
        QVERIFY2(testing::everythingIn(mine.folder) != before, "the runner's own link was not followed");
        QVERIFY(QFileInfo(link).isSymLink());
    }
}

// The superuser's own folder that a group could write once (before the refusal's own advice, chmod go-w,
// was followed), with the links a member put there meanwhile: at the settings file, at Temp, and at an
// export's name in Exports, each to something of the superuser's elsewhere. The start names the link at
// the settings file and follows none; once the school puts its settings file back, the day goes on, Temp
// made anew and the export under another name, and nothing of the superuser's elsewhere changes.
void tst_FolderFiles::theSuperusersOwnFolderFollowsNoOnesLinks() {
    if (::geteuid() != 0)
        QSKIP("Only the superuser's own folder can hold the links another user put there before.");
    const School school = *testing::theSchool();
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const QString targets = f.base->filePath("the superuser's");
    const QString settingsFile = f.base->filePath("settings.ini");
    QVERIFY(QFile::copy(data::settingsPath(f.folder), settingsFile));
    plantLinksToTheSuperusers(f.folder, targets, school);
    const QString exports = QDir(f.folder).filePath("Exports");
    const QString exportLink = QDir(exports).filePath("Class Time Table - 10-A.xlsx");
    QVERIFY(QDir().mkdir(exports) && giveTo(exports, 0, 0, 0755));
    QVERIFY(QFile::link(QDir(targets).filePath("made through the link.xlsx"), exportLink));
    QVERIFY(giveTo(exportLink, school.user, school.group, 0));
    QVERIFY(giveTo(f.folder, 0, 0, 0755));
    const QStringList targetsBefore = testing::everythingIn(targets);
    const School itself{0, 0, 0, false};

    const QString settingsLink = data::settingsPath(f.folder);
    const QString refused = "message: " + QDir::toNativeSeparators(settingsLink) +
                            " is a link that the user " + nameOfUser(school.user) + " put there.";
    const Child start = runAs({"start", f.folder}, Who::Runner, itself, f.othersHome);
    QVERIFY2(!start.said.filter(refused).isEmpty() && !start.said.contains("main window"),
             qPrintable(start.said.join(" | ")));
    QCOMPARE(testing::everythingIn(targets), targetsBefore);

    QVERIFY(QFile::remove(settingsLink));
    QVERIFY(QFile::rename(settingsFile, settingsLink) && giveTo(settingsLink, 0, 0, 0600));
    QCOMPARE(runAs({"start", f.folder}, Who::Runner, itself, f.othersHome).said, QStringList{"main window"});
    QCOMPARE(runAs({"export", f.folder}, Who::Runner, itself, f.othersHome).said, QStringList{"done"});
    QVERIFY(QFileInfo(QDir(exports).filePath("Class Time Table - 10-A (2).xlsx")).isFile());
    QVERIFY2(QFileInfo(QDir(f.folder).filePath("Temp")).isDir() &&
                 !QFileInfo(QDir(f.folder).filePath("Temp")).isSymLink(),
             "Temp was not made anew");
    QCOMPARE(testing::everythingIn(targets), targetsBefore);
}

void tst_FolderFiles::theRunningCopyLockIsTheUsersOwn_data() {
    QTest::addColumn<QString>("runtime");   // the step's runtime folder: "none", "another's"
    QTest::addColumn<bool>("squatted");     // another user holds the lock's names in the temporary folder
    QTest::newRow("no runtime folder: a second copy is refused") << "none" << false;
    QTest::newRow("no runtime folder, another user's lock at the names in the temporary folder")
        << "none" << true;
    QTest::newRow("another user's runtime folder, as after su") << "another's" << false;
}

// The running-copy lock is a file of the user's own, in a folder of the user's own: without a runtime
// folder of its own (after su or sudo -u, from cron) the user's folder in the temporary folder holds it,
// so that a second copy is still refused, and no lock another local user holds at any name there keeps a
// start out, nor does another user's runtime folder take the user's lock.
void tst_FolderFiles::theRunningCopyLockIsTheUsersOwn() {
    QFETCH(QString, runtime);
    QFETCH(bool, squatted);
    QString why;
    const std::optional<School> theSchool = schoolOfARow(squatted || runtime == "another's", why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    // A temporary folder of the test's own, as the system's is: anyone may make names in it, sticky.
    const QString temp = f.base->filePath("tmp");
    QVERIFY(QDir().mkdir(temp) && giveTo(temp, ::geteuid(), ::getegid(), 01777));
    // Another user's runtime folder, for the superuser's rows: the superuser's own.
    const QString others = f.base->filePath("another's runtime");
    QVERIFY(QDir().mkdir(others) && giveTo(others, ::geteuid(), ::getegid(), 0700));
    const QString lock = QFileInfo(shell::RunningCopyLockPath(f.folder)).fileName();
    const QString users = QDir(temp).filePath(QStringLiteral("VaviDizer-%1").arg(school.user));
    std::optional<Swapper> holder;
    if (squatted) {
        // Another user holds the lock at the name the program once used in the temporary folder, and in a
        // folder of its own under the user's own folder's name.
        const QByteArray plain = QFile::encodeName(QDir(temp).filePath(lock)), own = QFile::encodeName(users),
                         inOwn = QFile::encodeName(QDir(users).filePath(lock));
        // And the runtime folders Qt makes in the temporary folder for a user without one (named for the
        // user, or for no name where the system has none), so that they are no one's of the user's.
        const passwd* entry = ::getpwuid(school.user);
        const QByteArray qts[] = {
            QFile::encodeName(QDir(temp).filePath("runtime-")),
            QFile::encodeName(QDir(temp).filePath(
                "runtime-" + (entry ? QString::fromLocal8Bit(entry->pw_name) : QString())))};
        holder.emplace(kMember, kMemberFirstGroup, kMemberFirstGroup, [=] {
            static bool held = false;
            if (!held) {
                ::mkdir(own.constData(), 0777);
                for (const QByteArray& qt : qts)
                    ::mkdir(qt.constData(), 0777);
                for (const QByteArray& name : {plain, inOwn}) {
                    const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0666);
                    ::fchmod(fd, 0666);   // anyone may open it, and find the lock held
                    struct flock whole {};
                    whole.l_type = F_WRLCK;
                    whole.l_len = 1;
                    ::fcntl(fd, F_OFD_SETLK, &whole);
                }
                held = true;
            }
            ::usleep(100000);
        });
        QTRY_VERIFY(QFileInfo::exists(QDir(users).filePath(lock)));
    }
    const auto start = [&](const QString& role) {
        auto process = std::make_unique<QProcess>();
        testing::prepareStep(*process, {role, f.folder}, Who::School, school, f.schoolsHome);
        QProcessEnvironment env = process->processEnvironment();
        env.insert("TMPDIR", temp);
        if (runtime == "none")
            env.remove("XDG_RUNTIME_DIR");
        else
            env.insert("XDG_RUNTIME_DIR", others);
        process->setProcessEnvironment(env);
        process->start();
        return process;
    };
    std::unique_ptr<QProcess> first = start("start and stay");
    QCOMPARE(testing::lineFrom(*first), QByteArray("main window"));
    std::unique_ptr<QProcess> second = start("start");
    QVERIFY(testing::ended(*second));
    // What it said but where it found the lock held.
    const QString said = QString::fromLocal8Bit(second->readAllStandardOutput())
                             .split('\n', Qt::SkipEmptyParts)
                             .filter(QRegularExpression("^(?!waits for )"))
                             .join('\n');
    first->closeWriteChannel();
    QVERIFY(testing::ended(*first));
    QCOMPARE(said, squatted ? QString("main window")
                            : QString("message: Plenor-VaviDizer Is Already Open\nrefused"));
    if (!squatted)
        QCOMPARE(ownersOf(QDir(users).filePath(lock)),
                 QStringLiteral("%1:%2").arg(school.user).arg(school.firstGroup));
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
