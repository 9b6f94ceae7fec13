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
#include "support/CallStops.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"
#include "support/Strangers.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>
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
    if (role == "strangers") {
        const testing::Strangers& s = testing::strangers();
        say(QString("%1 %2 %3").arg(s.user).arg(s.group).arg(s.another));
        return 0;
    }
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
    if (role == "start, a folder in Temp, and close") {
        // The program's Close, once a folder with the names a folder elsewhere holds stands inside Temp.
        startToMainWindow(folder);
        // Only in the folder Temp is: where another has put a link in its place, nothing is made through it.
        const QDir sub(QDir(folder).filePath("Temp/sub"));
        bool made = QFileInfo(QDir(folder).filePath("Temp")).isDir() &&
                    !QFileInfo(QDir(folder).filePath("Temp")).isSymLink() && QDir().mkdir(sub.path());
        for (const char* name : {"empty", "zero", "text"})
            made = made && QFile(sub.filePath(name)).open(QIODevice::WriteOnly);
        say(made ? "filled" : "not filled");
        modVaviDizer::DeleteTempFolder();
        say("closed");
        return 0;
    }
    if (role == "password swapped" || role == "restore swapped") {
        // The program's folder is swapped for the runner's link to the folder named next, which holds the
        // same names, once the step has looked at the names it removes or renames there and before it
        // does; and put back once it has, before the restore opens the database again.
        const QByteArray at = QFile::encodeName(folder), away = at + "-away",
                         other = QFile::encodeName(args.value(2));
        const auto swap = [=] {
            say(::rename(at.constData(), away.constData()) == 0 &&
                        ::symlink(other.constData(), at.constData()) == 0
                    ? "swapped"
                    : "not swapped");
        };
        const auto putBack = [=] {
            say(::unlink(at.constData()) == 0 && ::rename(away.constData(), at.constData()) == 0
                    ? "put back"
                    : "not put back");
        };
        if (role == "password swapped") {
            // The settings' copy is there under its own name too.
            data::setSettingsCopyWrittenForTests([=](const QString& copy) {
                swap();
                QFile planted(QDir(QFile::decodeName(other)).filePath(QFileInfo(copy).fileName()));
                if (!planted.open(QIODevice::WriteOnly) || planted.write("planted\n") != 8)
                    say("not planted");
            });
            setPassword(folder);
            putBack();
            return 0;
        }
        modVaviDizer::SetApplicationFolder(folder);
        step("restore", [&] {
            modVaviDizer::ConnectDatabase();
            const QString backup = QDir::home().filePath("outside.db");
            maintenance::BackupDatabase(gcnnVaviDizer, backup, key());
            maintenance::SetRestoreStepForTests([=](const QString& done) {
                if (done == "unfinished save undone")
                    swap();
                else if (done == "copy in place")
                    putBack();
            });
            say(replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, backup, key()), "restored"));
        });
        return 0;
    }
    if (role == "first start, something at the database's name") {
        // Something takes the database's name while the first start makes the database under a name of its
        // own: a file of another workstation's ("file"), or the runner's link to the path named, put there
        // as the key goes into the settings, the last step before the database takes its name.
        const QString db = data::databasePath(data::DatabaseKind::Main, folder), put = args.value(2);
        data::setSettingsCopyWrittenForTests([=](const QString&) {
            static bool done = false;
            if (std::exchange(done, true))
                return;
            QFile file(db);
            say((put == "file"
                     ? file.open(QIODevice::NewOnly) && file.write("another workstation's database\n") > 0
                     : QFile::link(put, db))
                    ? "put"
                    : "not put");
        });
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
            maintenance::BackupDatabase(gcnnVaviDizer, maintenance::ResolvedPath(folder, args.value(2)),
                                        key());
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

// A name given to a user and a group as the name itself (a link as a link).
bool giveTo(const QString& path, uid_t user, gid_t group, mode_t mode) {
    return testing::giveNameTo(path, user, group, mode);
}

using testing::writeFile;

// The files of a folder as they stand, into another (in place of any of the same name there), owners and
// permissions too: a folder as a step left it, again for each point of a race, without the step run again
// at each (a first open makes the databases and derives their key, most of a point's work).
bool copyFiles(const QString& from, const QString& to) {
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        const QString copy = QDir(to).filePath(file.fileName());
        if (::lstat(QFile::encodeName(file.filePath()).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            (QFileInfo::exists(copy) && !QFile::remove(copy)) || !QFile::copy(file.filePath(), copy) ||
            !testing::giveTo(copy, st.st_uid, st.st_gid, st.st_mode & 07777))
            return false;
    }
    return true;
}

// What the school's first open leaves in its folder: made there by a first open, the first time (kept in
// `opened`), and copied from there every time after.
void openedAsBefore(const SchoolFolder& f, const School& school, const QTemporaryDir& opened) {
    if (!QDir(opened.path()).isEmpty()) {
        QVERIFY(copyFiles(opened.path(), f.folder));
        return;
    }
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    QVERIFY(copyFiles(f.folder, opened.path()));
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
using testing::nameOfUser;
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
const uid_t kMember = testing::strangers().another;
const gid_t kMemberFirstGroup = testing::strangers().another;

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

private:
    pid_t m_pid = -1;
};

// Runs `change` once, in a process of its own, as the user with the group (the runner's own copy of this
// process where it is the runner), as another user changes names in a folder: the system's calls only.
void asUser(uid_t user, gid_t firstGroup, gid_t group, const std::function<void()>& change) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user != ::geteuid()) {
            const gid_t groups[] = {group};
            if (::setgroups(1, groups) != 0 || ::setgid(firstGroup) != 0 || ::setuid(user) != 0)
                std::_Exit(9);
        }
        change();
        std::_Exit(0);
    }
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
}

// A race made certain: the step runs once whole, traced, then again once for each of its calls at the
// points given (pointsOfARace), stopped by its tracer once that call is done while another changes the folder
// (CallStops.h). Each of those runs has a folder of its own that `prepare` makes; `run` runs the step
// stopped at the point, several at a time (each in a thread of its own: the step's process and the system's
// calls only), and `judge` then says what went wrong there, empty when nothing did (in the same thread). A
// run that did not reach its point (the step made its calls a varying number of times) is run again on a
// fresh folder, where its run showed the call, up to kTriesAtAPoint runs (pointsNotReached). What went wrong
// at each point, one line each, with how many points there were.
template <typename Prepared>
QStringList
atEachPoint(const QList<testing::TracedCall>& calls, const QList<qsizetype>& racePoints,
            const std::function<void(Prepared&)>& prepare,
            const std::function<Child(const Prepared&, const testing::TracedCall&, testing::Reached*)>& run,
            const std::function<QString(const Prepared&, const Child&)>& judge, qsizetype* points) {
    // Every time a call is made is a point of its own, the same call made again and again included (a
    // look at the journal's name each time the database library takes its lock): what the step holds and
    // does next differs from one time to the next, and a swap after any one of them may meet what the
    // others do not.
    QList<qsizetype> at;
    for (const qsizetype i : racePoints)
        if (i >= 0 && i < calls.size() && !at.contains(i))
            at << i;
    std::sort(at.begin(), at.end());
    *points = at.size();
    // A point, the call its next run stops at, and the runs it had.
    struct Point {
        qsizetype index;
        testing::TracedCall call;
        int runs = 0;
    };
    QList<Point> waiting;
    for (const qsizetype i : at)
        waiting.append({i, calls[i]});
    QStringList wrong, unreached;
    qsizetype reached = 0;
    const auto named = [&](const Point& p) {
        const testing::TracedCall& call = calls[p.index];
        return QString("%1 #%2 %3").arg(call.name).arg(call.number).arg(call.text);
    };
    constexpr qsizetype kTogether = 6;
    while (!waiting.isEmpty()) {
        QList<Point> now = waiting.mid(0, kTogether);
        waiting.remove(0, now.size());
        const size_t n = size_t(now.size());
        std::vector<Prepared> prepared(n);
        for (Prepared& p : prepared) {
            prepare(p);
            if (QTest::currentTestFailed())
                return wrong << "a folder could not be prepared";
        }
        std::vector<Child> said(n);
        std::vector<testing::Reached> there(n);
        std::vector<QString> judged(n);
        std::vector<std::thread> together;
        for (size_t k = 0; k < n; ++k)
            together.emplace_back([&, k] {
                said[k] = run(prepared[k], now[qsizetype(k)].call, &there[k]);
                if (there[k].there)
                    judged[k] = judge(prepared[k], said[k]);
            });
        for (std::thread& t : together)
            t.join();
        for (size_t k = 0; k < n; ++k) {
            Point& p = now[qsizetype(k)];
            if (there[k].there) {
                ++reached;
                if (!judged[k].isEmpty())
                    wrong << named(p) + ": " + judged[k];
            } else if (++p.runs < testing::kTriesAtAPoint) {
                p.call = there[k].again;
                waiting.append(p);
            } else {
                unreached << named(p) + ": " + said[k].said.join(" | ");
            }
        }
    }
    return wrong + testing::pointsNotReached(reached, *points, unreached);
}

// Where the step said the line, among its calls: the index of the write that said it; -1 where none did.
qsizetype whereItSaid(const QList<testing::TracedCall>& calls, const QString& line) {
    const QString written = "\"" + line + "\\n\")";
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i].name == "write" && calls[i].text.endsWith(written))
            return i;
    return -1;
}

// The call takes the name (relative to a folder's descriptor, or on a path), or any name where none is
// given: what another's swap of that name before the call may lead elsewhere. Swaps made anywhere between
// two such calls meet the step alike, so the points of a race on a name are these calls (a swap after
// each, before the next) and the last call that takes a name before the first of them.
bool goesThrough(const testing::TracedCall& call, const QString& name = {}) {
    static const QRegularExpression named(R"re(^\w+\(([^",]*, )?"([^"]+)")re");
    const QRegularExpressionMatch taken = named.match(call.text);
    if (call.name == "write" || !taken.hasMatch())
        return false;
    const QString path = taken.captured(2);
    return name.isEmpty() || path == name || path.startsWith(name + '/') || path.endsWith('/' + name) ||
           path.contains('/' + name + '/');
}

// The last call that takes a name before the call at `index`, from `from` on; -1 where none does.
qsizetype namedCallBefore(const QList<testing::TracedCall>& calls, qsizetype index, qsizetype from = 0) {
    for (qsizetype i = index - 1; i >= from && i >= 0; --i)
        if (goesThrough(calls[i]))
            return i;
    return -1;
}

// The points of a race on the name among the calls from `from` to `to` (the end where -1): the calls that
// take it, and the last that takes a name before the first of them (from `before` on, where given).
QList<qsizetype> pointsOfARace(const QList<testing::TracedCall>& calls, const QString& name,
                               qsizetype from = 0, qsizetype to = -1, qsizetype before = -1) {
    QList<qsizetype> points;
    for (qsizetype i = from; i < (to < 0 ? calls.size() : to); ++i)
        if (goesThrough(calls[i], name)) {
            if (points.isEmpty())
                if (const qsizetype at = namedCallBefore(calls, i, before < 0 ? from : before); at >= 0)
                    points << at;
            points << i;
        }
    return points;
}

// For as long as it lives, this thread (and the threads and processes it starts) sees one group more on the
// machine, at the first number from the tests' own up that no user and no group has: an edited copy of the
// system's group list stands over it in a view of the folders of the thread's own (a mount namespace), as
// if an administrator, a package or a service had added the group while the tests run. The superuser's
// only: `why` says why it cannot be made.
class AGroupAdded {
public:
    AGroupAdded() {
        if (::geteuid() != 0) {
            why = "Only the superuser can give the machine another group in a view of its own.";
            return;
        }
        gid_t id = testing::strangers().user;
        while (::getpwuid(id) || ::getgrgid(id))
            ++id;
        QFile system("/etc/group");
        QByteArray list = system.open(QIODevice::ReadOnly) ? system.readAll() : QByteArray();
        if (!list.isEmpty() && !list.endsWith('\n'))
            list += '\n';
        list += "added-meanwhile:x:" + QByteArray::number(id) + ":\n";
        const QString copy = m_folder.filePath("group");
        if (!m_folder.isValid() || !writeFile(copy, list) || !testing::giveTo(copy, 0, 0, 0644)) {
            why = "The system's group list could not be copied.";
            return;
        }
        m_original = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (m_original < 0 || ::unshare(CLONE_NEWNS) != 0) {
            why = QString("No view of the folders of its own can be made here: %1").arg(strerror(errno));
            return;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(QFile::encodeName(copy).constData(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
            why = QString("The group list could not be put in place: %1").arg(strerror(errno));
            return;
        }
        m_mounted = true;
        const group* found = ::getgrgid(id);
        if (!found || QByteArray(found->gr_name) != "added-meanwhile")
            why = "The group added is not seen (a directory service answers for the system's lists).";
    }
    ~AGroupAdded() {
        if (m_mounted)
            ::umount2("/etc/group", MNT_DETACH);
        // Back in the machine's own view once the threads that shared this one have ended.
        if (m_original >= 0) {
            ::setns(m_original, CLONE_NEWNS);
            ::close(m_original);
        }
    }
    AGroupAdded(const AGroupAdded&) = delete;
    AGroupAdded& operator=(const AGroupAdded&) = delete;
    QString why;

private:
    QTemporaryDir m_folder;
    int m_original = -1;
    bool m_mounted = false;
};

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
    void theTestsUsersAndGroupsAreNoOnes();
    void theStepsTakeTheTestsUsersAndGroupsWhateverIsAdded();
    void whatAStepMakesIsTheFolders_data();
    void whatAStepMakesIsTheFolders();
    void whatIsMadeWhereAnyoneMayWriteIsTheOwnersAlone_data();
    void whatIsMadeWhereAnyoneMayWriteIsTheOwnersAlone();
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
    void aMemberFollowsNoLinkOfTheFoldersOwner_data();
    void aMemberFollowsNoLinkOfTheFoldersOwner();
    void aFolderSwappedAsItRemovesOrRenamesLeadsNowhere_data();
    void aFolderSwappedAsItRemovesOrRenamesLeadsNowhere();
    void aNewDatabaseReplacesNothingThatTookItsName_data();
    void aNewDatabaseReplacesNothingThatTookItsName();
    void theSuperusersLookThatFailsRefuses_data();
    void theSuperusersLookThatFailsRefuses();
};

// The users and groups the tests give files to, run steps as and make folders' groups, beside the user
// running them: numbers no user and no group of this machine has, so that no real one is given a test's
// files; each a number of its own, so that a member and a user outside the group stay two.
void tst_FolderFiles::theTestsUsersAndGroupsAreNoOnes() {
    const testing::Strangers& s = testing::strangers();
    QList<std::pair<QString, uint>> users{{"the first user", s.user}, {"the second user", s.another}};
    QList<std::pair<QString, uint>> groups{
        {"the first user's group", s.user}, {"the group", s.group}, {"the second user's group", s.another}};
    if (::geteuid() == 0) {
        const School school = *testing::theSchool();
        const School member = *testing::aSecondMember(school);
        users << std::pair{QString("the school's user"), uint(school.user)}
              << std::pair{QString("the second member"), uint(member.user)};
        groups << std::pair{QString("the school's user's first group"), uint(school.firstGroup)}
               << std::pair{QString("the school's group"), uint(school.group)}
               << std::pair{QString("the second member's first group"), uint(member.firstGroup)};
        QVERIFY(school.user != member.user);
        QVERIFY(school.firstGroup != school.group && school.group != member.firstGroup &&
                school.firstGroup != member.firstGroup);
    }
    QStringList known;
    for (const auto& [role, id] : users + groups) {
        if (const passwd* user = ::getpwuid(uid_t(id)))
            known << QString("%1 (%2) is the user %3").arg(role).arg(id).arg(user->pw_name);
        if (const group* group = ::getgrgid(gid_t(id)))
            known << QString("%1 (%2) is the group %3").arg(role).arg(id).arg(group->gr_name);
    }
    QVERIFY2(known.isEmpty(), qPrintable(known.join('\n')));
    QVERIFY(s.user != s.another && s.group != s.user && s.group != s.another);
}

// A step of the test takes the test's users and groups as the test found them, whatever the machine's
// lists say by then: a group added meanwhile at the first number no one has changes neither the numbers
// the step gives files to nor what its start does.
void tst_FolderFiles::theStepsTakeTheTestsUsersAndGroupsWhateverIsAdded() {
    const testing::Strangers& s = testing::strangers();
    const AGroupAdded added;
    if (!added.why.isEmpty())
        QSKIP(qPrintable(added.why));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QCOMPARE(runAs({"strangers"}, Who::Runner, testing::theRunner(), home.path()).said,
             QStringList{QString("%1 %2 %3").arg(s.user).arg(s.group).arg(s.another)});
}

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

void tst_FolderFiles::whatIsMadeWhereAnyoneMayWriteIsTheOwnersAlone_data() {
    QTest::addColumn<uint>("mode");   // of the program's folder
    QTest::newRow("a folder anyone may write to") << 0777u;
    QTest::newRow("a folder anyone may write to, sticky as the system's temporary folder") << 01777u;
}

// A folder anyone may write to is no group's, though its group may write to it: everything the user's
// whole day makes there is the user's alone (files 0600, folders 0700), with the folder's group.
void tst_FolderFiles::whatIsMadeWhereAnyoneMayWriteIsTheOwnersAlone() {
    QFETCH(uint, mode);
    QString why;
    const std::optional<School> school = schoolOrSkip(why);
    if (!school)
        QSKIP(qPrintable(why));
    SchoolFolder f(*school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTo(f.folder, school->user, school->group, mode));
    QCOMPARE(runAs({"day", f.folder}, Who::School, *school, f.schoolsHome).said, kWholeDay);
    QCOMPARE(testing::madeOtherwise(f.folder, school->group, 0600, 0700), QStringList());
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
    const QString shared = "The program's folder <folder> may be written to by the group " + group +
                           ", whose members share it. The superuser does not work in a folder that others "
                           "may write to: give the folder and what of the superuser's is in it to the member "
                           "of the group " +
                           group +
                           " who is to start the program first (as the superuser: chown -hR --from=root "
                           "MEMBER:" +
                           group + " <folder>), and run the program as a member of the group.";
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
            << role << 0u << uint(school.group) << 0770u << shared;
        QTest::newRow(step + ", its own folder that a group may write, sticky as a group's folder is")
            << role << 0u << uint(school.group) << 03770u << shared;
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
    QTest::newRow("the database's journal") << "VaviDizer.db-journal" << true << "message: ";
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

// Gives the folder an access list with one entry more, a user's or a group's, that may write to it; where
// the list's mask takes writing away (`writeInMask` false), that entry may not write all the same.
bool giveAccessList(const QString& folder, bool user, uint id, bool writeInMask) {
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
    entries.push_back({0x10, std::uint16_t(writeInMask ? 7 : 5), ~0u});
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
    // "user" or "group": an access list's entry that may write; "masked" after it: but for the list's mask
    QTest::addColumn<QString>("access");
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
        QTest::newRow(step + ", a folder above that a user could write by its access list but for its mask")
            << role << "parent" << 0u << 0u << 0755u << "user masked"
            << "";
        QTest::newRow(step + ", its own folder that a group could write by its access list but for its mask")
            << role << "folder" << 0u << 0u << 0755u << "group masked"
            << "";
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
// elsewhere changed. A sticky folder above, as the system's temporary folder is, lets it work, and so does
// an access list whose mask takes writing away from the entries that name another user or a group.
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
    const bool toUser = access.startsWith("user");
    if (!access.isEmpty() &&
        !giveAccessList(given, toUser, toUser ? school.user : school.group, !access.endsWith("masked")))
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

// The user who owns the folder above the superuser's program folder swaps it for a folder of its own
// whose settings file and Temp are links to the superuser's files elsewhere, at each point of the
// superuser's look at its folders (stopped there by its tracer): every start and every password command is
// refused, and nothing of the superuser's elsewhere changes.
void tst_FolderFiles::theSuperusersFolderSwappedUnderIt() {
    QFETCH(QString, role);
    if (::geteuid() != 0)
        QSKIP("Only the superuser's start looks at the folders above its folder.");
    if (const QString why = testing::whyNoTracer(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const School school = *testing::theSchool();
    // The superuser's folder under the other user's folder, with that user's impostor beside it, its names
    // leading to the superuser's files.
    struct Prepared {
        std::unique_ptr<UnderAParent> at;
        QStringList targetsBefore;
    };
    const auto prepare = [&](Prepared& p) {
        p.at = std::make_unique<UnderAParent>(school);
        const UnderAParent* at = p.at.get();
        if (QTest::currentTestFailed())
            return;
        const QString impostor = QDir(at->parent).filePath("impostor");
        QVERIFY(QDir().mkdir(impostor));
        for (const QString& name : {QString("VaviDizer.ini"), QString("Temp")})
            QVERIFY(QFile::link(QFile::symLinkTarget(QDir(at->folder).filePath(name)),
                                QDir(impostor).filePath(name)) &&
                    giveTo(QDir(impostor).filePath(name), school.user, school.group, 0));
        QVERIFY(giveTo(impostor, school.user, school.group, 0755));
        QVERIFY(giveTo(at->parent, school.user, school.group, 0755));
        p.targetsBefore = testing::everythingIn(at->targets);
    };
    const auto refused = [&](const Child& step) {
        const QString first = step.said.value(0);
        return first.startsWith(role == "start" ? "message: The " : "password: The ") &&
               !step.said.contains("asked") && !step.said.contains("main window");
    };
    Prepared prepared;
    prepare(prepared);
    const UnderAParent* whole = prepared.at.get();
    if (QTest::currentTestFailed())
        return;
    Child wholeRun;
    const QList<testing::TracedCall> calls = testing::tracedCalls(
        {role, whole->folder}, Who::Runner, school, whole->f.othersHome, whole->f.base->path(),
        {"openat", "newfstatat", "fstat", "fgetxattr", "close"}, &wholeRun);
    QVERIFY2(refused(wholeRun), qPrintable(wholeRun.said.join(" | ") + wholeRun.stderrText));
    // The look: from its opening of the root to its look at the folder above the program's, where it is
    // refused.
    const QString base = "<base>", into = "openat(<" + QFileInfo(whole->f.base->path()).absolutePath() +
                                          ">, \"" + base + "\")";
    qsizetype first = std::find_if(calls.begin(), calls.end(),
                                   [&](const testing::TracedCall& c) { return c.text == into; }) -
                      calls.begin();
    while (first >= 0 && first < calls.size() && calls[first].text != "openat(AT_FDCWD, \"/\")")
        --first;
    qsizetype last = std::max<qsizetype>(first, 0);
    while (last < calls.size() && calls[last].text != "newfstatat(<" + base + "/parent>, \"\")" &&
           calls[last].text != "fstat(<" + base + "/parent>)")
        ++last;
    QVERIFY2(first >= 0 && first < calls.size() && last < calls.size(),
             "the look at the folders was not found");

    qsizetype points = 0;
    const QStringList wrong = atEachPoint<Prepared>(
        calls, pointsOfARace(calls, {}, first, last + 1), prepare,
        [&](const Prepared& p, const testing::TracedCall& point, testing::Reached* reached) {
            const QByteArray parent = QFile::encodeName(p.at->parent);
            return testing::runStoppedAt(
                {role, p.at->folder}, Who::Runner, school, p.at->f.othersHome, p.at->f.base->path(), point,
                [&] {
                    asUser(school.user, school.firstGroup, school.group, [&] {
                        const int fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY);
                        ::renameat2(fd, "school", fd, "impostor", RENAME_EXCHANGE);
                        ::close(fd);
                    });
                },
                reached);
        },
        [&](const Prepared& p, const Child& step) -> QString {
            if (!refused(step))
                return "let in: " + step.said.join(" | ");
            if (testing::everythingIn(p.at->targets) != p.targetsBefore)
                return "the superuser's files elsewhere changed";
            return {};
        },
        &points);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points) + wrong.join('\n')));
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

// A start makes Temp anew in place of one a run before left (with a folder in it), and its Close removes
// it; a folder inside Temp, or Temp itself, is swapped for a link to a folder of the runner's own
// elsewhere, at each point of the start's and the Close's calls on Temp's names (stopped there by the
// tracer): the removal goes through folders it holds and removes a link as a link, so nothing there
// changes, whoever made the link.
void tst_FolderFiles::aFolderSwappedInTempLeadsNowhere() {
    QFETCH(QString, who);
    QFETCH(bool, itself);
    const bool superuser = ::geteuid() == 0;
    if (who != "runner" && who != "link" && !superuser)
        QSKIP("Only the superuser can run a step beside another user who changes the folder.");
    if (const QString why = testing::whyNoTracer(); who != "link" && !why.isEmpty())
        QSKIP(qPrintable(why));
    // The runner: the school's user in its group's folder, the superuser in its own folder, or whoever
    // runs the tests in a folder of its own.
    const std::optional<School> theSchool = testing::theSchool();
    const School school = who == "member" ? *theSchool
                          : superuser     ? School{0, 0, 0, false}
                                          : School{::geteuid(), ::getegid(), ::getegid(), false};
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    const Who runner = who == "member" ? Who::School : Who::Runner;
    uid_t swapper = school.user;
    gid_t swapperFirst = school.firstGroup, swapperGroup = school.group;
    if (who == "member") {
        swapper = kMember;
        swapperFirst = kMemberFirstGroup;
    } else if (who == "Temp's owner") {
        swapper = theSchool->user;
        swapperFirst = theSchool->firstGroup;
        swapperGroup = theSchool->group;
    }
    // The folder, with a Temp a run before left there: its owner's (the swapper's where it is Temp's
    // owner), with a folder in it that holds the names the runner's own folder holds.
    struct Prepared {
        std::unique_ptr<SchoolFolder> f;
        std::unique_ptr<Private> mine;
        QString temp;
        QStringList before;   // in the runner's own folder elsewhere
    };
    const auto prepare = [&](Prepared& p, bool leftover) {
        p.f = std::make_unique<SchoolFolder>(school);
        if (QTest::currentTestFailed())
            return;
        p.mine = std::make_unique<Private>(p.f->base->filePath("private"), school.user, school.firstGroup);
        p.temp = QDir(p.f->folder).filePath("Temp");
        p.before = testing::everythingIn(p.mine->folder);
        if (who == "member")
            QVERIFY(giveTo(p.f->folder, school.user, school.group, 02770));
        else if (who == "Temp's owner")
            QVERIFY(giveTo(p.f->folder, 0, 0, 0755) && giveTo(data::settingsPath(p.f->folder), 0, 0, 0600));
        if (!leftover)
            return;
        const uid_t owner = who == "Temp's owner" ? swapper : school.user;
        const gid_t group = who == "Temp's owner" ? swapperGroup : school.group;
        QVERIFY(QDir().mkpath(QDir(p.temp).filePath("sub")));
        QVERIFY(giveTo(p.temp, owner, group, who == "member" ? 02770 : 0755));
        QVERIFY(giveTo(QDir(p.temp).filePath("sub"), owner, group, 0755));
        for (const char* name : {"empty", "zero", "text"}) {
            const QString file = QDir(p.temp).filePath(QString("sub/") + name);
            QVERIFY(writeFile(file, "left\n") && giveTo(file, owner, group, 0644));
        }
    };
    if (who == "link") {
        Prepared p;
        prepare(p, false);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = testing::everythingIn(p.mine->folder);
        QCOMPARE(runAs({"start and close with a link inside Temp", p.f->folder, p.mine->folder}, Who::Runner,
                       school, p.f->othersHome)
                     .said,
                 (QStringList{"main window", "linked", "closed"}));
        QCOMPARE(ownersOf(p.temp), QString("nothing"));
        QCOMPARE(testing::everythingIn(p.mine->folder), before);
        return;
    }
    const QStringList args{"start, a folder in Temp, and close"};
    const auto homeOf = [&](const Prepared& p) {
        return runner == Who::School ? p.f->schoolsHome : p.f->othersHome;
    };
    Prepared whole;
    prepare(whole, true);
    if (QTest::currentTestFailed())
        return;
    Child wholeRun;
    const QList<testing::TracedCall> calls = testing::tracedCalls(
        args + QStringList{whole.f->folder}, runner, school, homeOf(whole), whole.f->base->path(),
        {"openat", "newfstatat", "fstat", "getdents64", "unlinkat", "mkdirat", "fchmod", "fchown", "write"},
        &wholeRun);
    QCOMPARE(wholeRun.said, (QStringList{"main window", "filled", "closed"}));
    // The start's removal of the Temp left there, in a superuser's own folder: the Temp it makes anew is
    // its own, which no other user may change.
    const qsizetype started = whereItSaid(calls, "main window"), filled = whereItSaid(calls, "filled");
    QVERIFY(started > 0 && filled > started);

    qsizetype points = 0;
    const QStringList wrong = atEachPoint<Prepared>(
        calls,
        // As the start removes the Temp left there, and as the Close removes the one it made; the test's own
        // filling of Temp between the two is no step of the program, though a swap after it is one before
        // the Close.
        pointsOfARace(calls, itself ? "Temp" : "sub", 0, started) +
            (who == "Temp's owner" ? QList<qsizetype>()
                                   : pointsOfARace(calls, itself ? "Temp" : "sub", filled, -1, started)),
        [&](Prepared& p) { prepare(p, true); },
        [&](const Prepared& p, const testing::TracedCall& point, testing::Reached* reached) {
            const QByteArray target = QFile::encodeName(p.mine->folder),
                             folder = QFile::encodeName(p.f->folder),
                             inside = QFile::encodeName(QDir(p.temp).filePath("sub"));
            const QByteArray insideAway = inside + "-away";
            return testing::runStoppedAt(
                args + QStringList{p.f->folder}, runner, school, homeOf(p), p.f->base->path(), point,
                [&] {
                    asUser(swapper, swapperFirst, swapperGroup, [&] {
                        if (itself) {
                            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
                            ::symlinkat(target.constData(), fd, "Temp-link");
                            if (::renameat2(fd, "Temp", fd, "Temp-link", RENAME_EXCHANGE) != 0)
                                ::unlinkat(fd, "Temp-link", 0);
                            ::close(fd);
                        } else if (::rename(inside.constData(), insideAway.constData()) == 0) {
                            ::symlink(target.constData(), inside.constData());
                        }
                    });
                },
                reached);
        },
        [&](const Prepared& p, const Child& step) -> QString {
            // Where Temp itself was a link as the start went to fill it, nothing was made through it.
            if (step.said.value(0) != "main window" || step.said.value(step.said.size() - 1) != "closed")
                return "it said: " + step.said.join(" | ") + step.stderrText;
            if (testing::everythingIn(p.mine->folder) != p.before)
                return "the runner's own folder elsewhere changed";
            return {};
        },
        &points);
    QVERIFY2(points > 2, qPrintable(QString("%1 points").arg(points)));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points) + wrong.join('\n')));
}

void tst_FolderFiles::aLinkAtTheJournalIsNeverFollowed_data() {
    QTest::addColumn<QString>("target");   // in the runner's own folder no one else may enter
    QTest::addColumn<bool>("racing");      // put in at a point of a save; else it stands
    // A group added to the machine after the save's whole run, before those stopped at its points.
    QTest::addColumn<bool>("groupAdded");
    for (const bool racing : {false, true})
        for (const char* target : {"empty", "zero", "text", "missing"}) {
            const QByteArray how =
                racing ? "put in at each of a save's calls on the journal, to " : "standing, to ";
            QTest::newRow(how + target) << QString(target) << racing << false;
        }
    QTest::newRow("put in at each of a save's calls on the journal, to text, a group added to the machine "
                  "meanwhile")
        << "text" << true << true;
}

// A member of the folder's group puts a link at the database's journal to a file of the folder owner's
// elsewhere (in a folder only that owner may enter), standing while the owner saves, or put in at each
// point of a save's calls on the journal's name (stopped there by the tracer), between the library's look
// at the name and its use: the database library never writes through it (the file stays as it was, a
// missing one is never made), a save it meets is refused by the link's name, never told the database is
// damaged, and the database stays sound.
void tst_FolderFiles::aLinkAtTheJournalIsNeverFollowed() {
    QFETCH(QString, target);
    QFETCH(bool, racing);
    QFETCH(bool, groupAdded);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a step beside another user who changes the folder.");
    if (const QString why = testing::whyNoTracer(); racing && !why.isEmpty())
        QSKIP(qPrintable(why));
    const School school = *testing::theSchool();
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    struct Prepared {
        std::unique_ptr<SchoolFolder> f;
        std::unique_ptr<Private> mine;
        QString journal;
        QStringList before;
    };
    // What the school's first open leaves in its folder, made once, then copied into each folder.
    QTemporaryDir opened;
    const auto prepare = [&](Prepared& p) {
        p.f = std::make_unique<SchoolFolder>(school);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(giveTo(p.f->folder, school.user, school.group, 02770));
        QVERIFY(giveTo(data::settingsPath(p.f->folder), school.user, school.group, 0660));
        openedAsBefore(*p.f, school, opened);
        if (QTest::currentTestFailed())
            return;
        p.mine = std::make_unique<Private>(QDir(p.f->schoolsHome).filePath("private"), school.user,
                                           school.firstGroup);
        p.before = testing::everythingIn(p.mine->folder);
        p.journal = data::databasePath(data::DatabaseKind::Main, p.f->folder) + "-journal";
    };
    const auto refusal = [](const Prepared& p) {
        return QDir::toNativeSeparators(p.journal) + " is a link that the user " + nameOfUser(kMember) +
               " put there.";
    };
    // What went wrong after the step: a line neither saved nor refused naming the link, a file of the
    // runner's changed, or the database no longer sound.
    const auto judged = [&](const Prepared& p, const Child& step) -> QString {
        for (const QString& line : step.said)
            if (line != "saved" && line != "done" && !line.contains(refusal(p)))
                return "it said: " + step.said.join(" | ");
        if (testing::everythingIn(p.mine->folder) != p.before)
            return "the runner's own file changed";
        // The member's link taken out, where it still stands.
        if (QFileInfo(p.journal).isSymLink() && !QFile::remove(p.journal))
            return "the link could not be taken out";
        if (const Child open = runAs({"open", p.f->folder}, Who::School, school, p.f->schoolsHome);
            open.said != QStringList{"done"})
            return "then it opened: " + open.said.join(" | ");
        return {};
    };
    Prepared whole;
    prepare(whole);
    if (QTest::currentTestFailed())
        return;
    if (!racing) {
        QVERIFY(QFile::link(whole.mine->path(qPrintable(target)), whole.journal));
        QVERIFY(giveTo(whole.journal, kMember, school.group, 0));
        const Child step = runAs({"saves", whole.f->folder}, Who::School, school, whole.f->schoolsHome);
        QVERIFY2(!step.said.filter(refusal(whole)).isEmpty(), qPrintable(step.said.join(" | ")));
        QCOMPARE(judged(whole, step), QString());
        return;
    }
    Child wholeRun;
    const QList<testing::TracedCall> calls = testing::tracedCalls(
        {"save", whole.f->folder}, Who::School, school, whole.f->schoolsHome, whole.f->base->path(),
        {"openat", "newfstatat", "fstat", "faccessat", "faccessat2", "unlinkat", "readlinkat", "close"},
        &wholeRun);
    QCOMPARE(wholeRun.said, QStringList{"done"});
    // The machine's groups change (as an administrator, a package or a service may change them while the
    // tests run): the points are the save's calls all the same.
    std::optional<AGroupAdded> added;
    if (groupAdded) {
        added.emplace();
        if (!added->why.isEmpty())
            QSKIP(qPrintable(added->why));
    }
    qsizetype points = 0;
    const QStringList wrong = atEachPoint<Prepared>(
        calls, pointsOfARace(calls, "VaviDizer.db-journal"), prepare,
        [&](const Prepared& p, const testing::TracedCall& point, testing::Reached* reached) {
            const QByteArray link = QFile::encodeName(p.journal),
                             to = QFile::encodeName(p.mine->path(qPrintable(target)));
            return testing::runStoppedAt(
                {"save", p.f->folder}, Who::School, school, p.f->schoolsHome, p.f->base->path(), point,
                [&] {
                    asUser(kMember, kMemberFirstGroup, school.group,
                           [&] { ::symlink(to.constData(), link.constData()); });
                },
                reached);
        },
        judged, &points);
    QVERIFY2(points > 2, qPrintable(QString("%1 points").arg(points)));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points) + wrong.join('\n')));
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
    QTest::addColumn<bool>("racing");      // swapped in for a folder of the member's at a point of the backup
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
    QTest::newRow("a member's link on the typed way, swapped in for a folder of the member's")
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
// folder, and one on the way is refused by name, standing or swapped in at any point of the backup;
// nothing of the runner's elsewhere changes. The runner's own link leads the backup to its own file.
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
    if (const QString noTracer = testing::whyNoTracer(); racing && !noTracer.isEmpty())
        QSKIP(qPrintable(noTracer));
    const School& school = *theSchool;
    // The folder, the runner's own folder elsewhere, and the link in the folder; where the link is swapped
    // with the member's own folder, that folder stands at the link's name first, and the link beside it.
    struct Prepared {
        std::unique_ptr<SchoolFolder> f;
        std::unique_ptr<Private> mine;
        QString link, away;
        QStringList before;
    };
    // What the school's first open leaves in its folder, made once, then copied into each folder.
    QTemporaryDir opened;
    const auto prepare = [&](Prepared& p) {
        p.f = std::make_unique<SchoolFolder>(school);
        if (QTest::currentTestFailed())
            return;
        if (member)
            QVERIFY(giveTo(p.f->folder, school.user, school.group, 02770));
        openedAsBefore(*p.f, school, opened);
        if (QTest::currentTestFailed())
            return;
        p.mine = std::make_unique<Private>(QDir(p.f->schoolsHome).filePath("private"), school.user,
                                           school.firstGroup);
        if (QTest::currentTestFailed())
            return;
        p.link = QDir(p.f->folder).filePath(name);
        p.away = p.link + "-away";
        const QString at = racing ? p.away : p.link;
        QVERIFY(QFile::link(p.mine->path(qPrintable(target)), at) &&
                giveTo(at, member ? kMember : school.user, school.group, 0));
        if (racing)
            QVERIFY(QDir().mkdir(p.link) && giveTo(p.link, kMember, school.group, 02770));
        p.before = testing::everythingIn(p.mine->folder);
    };
    if (racing) {
        // The member's folder swapped with its link at each point of the backup's calls on the name (stopped
        // there by the tracer), as backups are typed.
        Prepared whole;
        prepare(whole);
        if (QTest::currentTestFailed())
            return;
        Child wholeRun;
        const QList<testing::TracedCall> calls =
            testing::tracedCalls({"typed backup", whole.f->folder, typed}, Who::School, school,
                                 whole.f->schoolsHome, whole.f->base->path(),
                                 {"openat", "newfstatat", "fstat", "unlinkat", "renameat", "renameat2",
                                  "readlinkat", "getdents64", "close"},
                                 &wholeRun);
        QCOMPARE(wholeRun.said, QStringList{"done"});
        qsizetype points = 0;
        const QStringList wrong = atEachPoint<Prepared>(
            calls, pointsOfARace(calls, name), prepare,
            [&](const Prepared& p, const testing::TracedCall& point, testing::Reached* reached) {
                const QByteArray at = QFile::encodeName(p.link), other = QFile::encodeName(p.away);
                return testing::runStoppedAt(
                    {"typed backup", p.f->folder, typed}, Who::School, school, p.f->schoolsHome,
                    p.f->base->path(), point,
                    [&] {
                        asUser(kMember, kMemberFirstGroup, school.group, [&] {
                            ::renameat2(AT_FDCWD, at.constData(), AT_FDCWD, other.constData(),
                                        RENAME_EXCHANGE);
                        });
                    },
                    reached);
            },
            [&](const Prepared& p, const Child& step) -> QString {
                if (step.said.value(0) != "done" && !step.said.value(0).startsWith("typed backup: "))
                    return "it said: " + step.said.join(" | ");
                if (testing::everythingIn(p.mine->folder) != p.before)
                    return "the runner's own folder elsewhere changed";
                return {};
            },
            &points);
        QVERIFY2(points > 2, qPrintable(QString("%1 points").arg(points)));
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points) + wrong.join('\n')));
        return;
    }
    Prepared p;
    prepare(p);
    if (QTest::currentTestFailed())
        return;
    const SchoolFolder& f = *p.f;
    const Private& mine = *p.mine;
    const QString& link = p.link;
    const QStringList& before = p.before;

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

// The running-copy lock is a file of the user's own, in the user's folder in the temporary folder,
// whatever runtime folder a start is given (none after su or sudo -u, from cron, or another user's): a
// second copy is refused, no lock another local user holds at any name there keeps a start out or lets a
// second copy in, and another user's runtime folder never takes the user's lock.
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
        testing::giveATemporaryFolder(env, temp);
        if (runtime == "none")
            env.remove("XDG_RUNTIME_DIR");
        else
            env.insert("XDG_RUNTIME_DIR", others);
        process->setProcessEnvironment(env);
        process->start();
        return process;
    };
    // Given no runtime folder, Qt makes one of its own for the step: in the step's temporary folder, which
    // the test removes, never in the system's, where it would stay (for a user no one is, as well).
    const passwd* entry = ::getpwuid(school.user);
    const QString qtsOwn =
        QDir(QDir::tempPath()).filePath("runtime-" + (entry ? QString::fromLocal8Bit(entry->pw_name) : ""));
    const bool qtsOwnBefore = ownersOf(qtsOwn) != "nothing";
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
    // Another user's squat at the names only moves the user's lock to a folder of its own: a second copy
    // is refused all the same.
    QCOMPARE(said, QString("message: Plenor-VaviDizer Is Already Open\nrefused"));
    if (!qtsOwnBefore)
        QCOMPARE(ownersOf(qtsOwn), QString("nothing"));
    if (!squatted)
        QCOMPARE(ownersOf(QDir(users).filePath(lock)),
                 QStringLiteral("%1:%2").arg(school.user).arg(school.firstGroup));
}

void tst_FolderFiles::aMemberFollowsNoLinkOfTheFoldersOwner_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");     // the link's, in the program's folder
    QTest::addColumn<QString>("target");   // in the member's own folder elsewhere
    QTest::newRow("a register printed into the folder") << "print"
                                                        << "Register.pdf"
                                                        << "text";
    QTest::newRow("a save's journal") << "save"
                                      << "VaviDizer.db-journal"
                                      << "text";
}

// In a folder of the group, the folder's owner puts a link at a name the program writes, to a file of
// another member's own (in a folder only that member may enter): the member's step refuses it by name,
// as a link another user made, whoever owns the folder, and never writes through it.
void tst_FolderFiles::aMemberFollowsNoLinkOfTheFoldersOwner() {
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, target);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can run a member's step beside the links of the folder's owner.");
    const School school = *testing::theSchool();
    const School member = *testing::aSecondMember(school);
    for (const School& who : {school, member})
        if (const QString why = testing::whyTheSchoolCannotRun(who); !why.isEmpty())
            QSKIP(qPrintable(why));
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTo(f.folder, school.user, school.group, 02770));
    QVERIFY(giveTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const QString membersHome = f.base->filePath("member's home");
    QVERIFY(QDir().mkdir(membersHome) && giveTo(membersHome, member.user, member.firstGroup, 0700));
    const Private mine(QDir(membersHome).filePath("private"), member.user, member.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QString link = QDir(f.folder).filePath(name);
    QVERIFY(QFile::link(mine.path(qPrintable(target)), link) && giveTo(link, school.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder);

    const Child step = runAs({role, f.folder}, Who::School, member, membersHome);
    const QString refused = QDir::toNativeSeparators(link) + " is a link that the user " +
                            nameOfUser(school.user) + " put there.";
    QVERIFY2(!step.said.filter(refused).isEmpty(), qPrintable(step.said.join(" | ") + step.stderrText));
    QCOMPARE(testing::everythingIn(mine.folder), before);
}

void tst_FolderFiles::aFolderSwappedAsItRemovesOrRenamesLeadsNowhere_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a restore, as the old journal goes and its copy takes the database's name")
        << "restore swapped" << QStringList{"swapped", "put back", "restored"};
    QTest::newRow("the password command, as its copy takes the settings file's name")
        << "password swapped" << QStringList{"asked", "asked", "swapped", "password set", "put back"};
}

// The program's folder is swapped for a link to a folder of the runner's own elsewhere that holds the
// same names (as whoever may change the folder above could swap it), once the step has looked at what it
// removes or renames and before it does: the removal and the rename are made in the folder it holds, and
// nothing in the other folder changes.
void tst_FolderFiles::aFolderSwappedAsItRemovesOrRenamesLeadsNowhere() {
    QFETCH(QString, role);
    QFETCH(QStringList, said);
    QString why;
    const std::optional<School> theSchool = schoolOrSkip(why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    // The program's folder, under a folder of the school's user, who may rename it there.
    const QString above = f.base->filePath("above"), folder = QDir(above).filePath("school");
    QVERIFY(QDir().mkdir(above) && giveTo(above, school.user, school.group, 0755));
    QVERIFY(QDir().rename(f.folder, folder));
    QCOMPARE(runAs({"open", folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
    const Private mine(QDir(f.schoolsHome).filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    for (const char* name : {"VaviDizer.ini", "VaviDizer.db", "VaviDizer.db-journal", "VaviDizer.db.part"})
        QVERIFY(writeFile(mine.path(name), "kept\n") &&
                giveTo(mine.path(name), school.user, school.firstGroup, 0600));
    // What is in the folder, not the folder itself: a name the step plants there changes the folder.
    const QStringList before = testing::everythingIn(mine.folder).mid(1);

    const Child step = runAs({role, folder, mine.folder}, Who::School, school, f.schoolsHome);
    QVERIFY2(step.said == said, qPrintable(step.said.join(" | ") + step.stderrText));
    // The settings' copy planted under its own name stays as it was planted.
    const QStringList planted = QDir(mine.folder).entryList({"VaviDizer.ini.unfinished-*"}, QDir::Files);
    QCOMPARE(planted.size(), role == "password swapped" ? 1 : 0);
    QStringList after = testing::everythingIn(mine.folder).mid(1);
    for (const QString& name : planted) {
        QFile copy(mine.path(qPrintable(name)));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("planted\n"));
        after.removeAll(after.filter(name).value(0));
    }
    QCOMPARE(after, before);
    // The step's work is done in the program's folder all the same.
    if (role == "password swapped")
        QVERIFY(!data::loadSettings(folder).utilityPasswordHash.isEmpty());
    QCOMPARE(runAs({"open", folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
}

void tst_FolderFiles::aNewDatabaseReplacesNothingThatTookItsName_data() {
    QTest::addColumn<QString>("put");   // "file": another workstation's; else the target of the runner's link
    QTest::newRow("another workstation's database") << "file";
    QTest::newRow("the runner's link to a file of its own") << "text";
    QTest::newRow("the runner's link to nothing") << "missing";
}

// A first start makes the database under a name of its own and gives it the database's name only where
// nothing stands there: what took the name meanwhile (as the key goes into the settings, the last step
// before) is never replaced. The start is refused, naming the file, and leaves nothing of its own there.
void tst_FolderFiles::aNewDatabaseReplacesNothingThatTookItsName() {
    QFETCH(QString, put);
    QString why;
    const std::optional<School> theSchool = schoolOrSkip(why);
    if (!theSchool)
        QSKIP(qPrintable(why));
    const School& school = *theSchool;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const Private mine(QDir(f.schoolsHome).filePath("private"), school.user, school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = testing::everythingIn(mine.folder);
    const QString db = data::databasePath(data::DatabaseKind::Main, f.folder);
    const QString target = put == "file" ? put : mine.path(qPrintable(put));

    const Child step = runAs({"first start, something at the database's name", f.folder, target}, Who::School,
                             school, f.schoolsHome);
    QCOMPARE(step.said,
             (QStringList{
                 "put", "message: The database file " + QDir::toNativeSeparators(db) + " cannot be created.",
                 "ended"}));
    if (put == "file") {
        QFile file(db);
        QVERIFY(!QFileInfo(db).isSymLink() && file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("another workstation's database\n"));
    } else {
        QCOMPARE(QFileInfo(db).symLinkTarget(), target);
    }
    QCOMPARE(ownersOf(db + ".new"), QString("nothing"));
    QCOMPARE(testing::everythingIn(mine.folder), before);
}

void tst_FolderFiles::theSuperusersLookThatFailsRefuses_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("call");    // the look's call that the system fails: "open" or "look at"
    QTest::addColumn<QString>("at");      // the folder it is made on: "/", "above" its folder, or "folder"
    QTest::addColumn<QString>("error");   // the system's error, and its words
    QTest::addColumn<QString>("words");
    for (const QString role : {"start", "password"}) {
        const QByteArray step = role == "start" ? "a start" : "the password command";
        QTest::newRow(step + ", the root cannot be opened") << role << "open"
                                                            << "/"
                                                            << "EACCES"
                                                            << "Permission denied";
        QTest::newRow(step + ", the folder above cannot be opened") << role << "open"
                                                                    << "above"
                                                                    << "EACCES"
                                                                    << "Permission denied";
        QTest::newRow(step + ", its folder cannot be opened") << role << "open"
                                                              << "folder"
                                                              << "ENOMEM"
                                                              << "Cannot allocate memory";
        QTest::newRow(step + ", the folder above cannot be looked at") << role << "look at"
                                                                       << "above"
                                                                       << "EIO"
                                                                       << "Input/output error";
        QTest::newRow(step + ", its folder cannot be looked at") << role << "look at"
                                                                 << "folder"
                                                                 << "EIO"
                                                                 << "Input/output error";
    }
}

// The superuser in a folder of its own, where it works, but one of the look's calls on its way there
// fails (the system cannot open a folder on the way, or tell whose it is): it cannot tell that no one else
// may change the folder, so it is refused by name before anything in the folder is read, made or removed.
void tst_FolderFiles::theSuperusersLookThatFailsRefuses() {
    QFETCH(QString, role);
    QFETCH(QString, call);
    QFETCH(QString, at);
    QFETCH(QString, error);
    QFETCH(QString, words);
    if (::geteuid() != 0)
        QSKIP("Only the superuser's start looks at the folders above its folder.");
    if (const QString why = testing::whyNoTracer(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const School school = *testing::theSchool();
    const School itself{0, 0, 0, false};
    // A folder of the superuser's own, with its settings, where its step goes on.
    const auto ownFolder = [&](std::unique_ptr<SchoolFolder>& f) {
        f = std::make_unique<SchoolFolder>(school);
        QVERIFY(giveTo(f->folder, 0, 0, 0755) && giveTo(data::settingsPath(f->folder), 0, 0, 0600));
    };
    std::unique_ptr<SchoolFolder> whole, failing;
    ownFolder(whole);
    ownFolder(failing);
    if (QTest::currentTestFailed())
        return;

    // The look's calls in a whole run: from the root down, each folder opened relative to the one above
    // it, then looked at.
    testing::Child wholeRun;
    const QList<testing::TracedCall> calls =
        testing::tracedCalls({role, whole->folder}, Who::Runner, itself, whole->othersHome,
                             whole->base->path(), {"openat", "newfstatat", "fstat"}, &wholeRun);
    QVERIFY2(wholeRun.said.value(0) == (role == "start" ? "main window" : "asked"),
             qPrintable(wholeRun.said.join(" | ") + wholeRun.stderrText));
    const QString base = "<base>", above = QFileInfo(whole->base->path()).absolutePath();
    const QString program = "openat(<" + base + ">, \"school\")";
    const qsizetype last = std::find_if(calls.begin(), calls.end(),
                                        [&](const testing::TracedCall& c) { return c.text == program; }) -
                           calls.begin();
    QVERIFY2(last < calls.size(), "the look did not open the program's folder relative to the one above");
    const QString folderAt = at == "/" ? "/" : at == "above" ? base : base + "/school";
    // The look's opening of the folder, the last before it opened the program's folder; its look at the
    // folder, the first after that.
    const QString opened = at == "/"       ? QString("openat(AT_FDCWD, \"/\")")
                           : at == "above" ? "openat(<" + above + ">, \"" + base + "\")"
                                           : program;
    qsizetype open = last;
    while (open >= 0 && calls[open].text != opened)
        --open;
    std::optional<testing::TracedCall> failed;
    if (open >= 0 && call == "open")
        failed = calls[open];
    const QString looked = "(<" + folderAt + ">";
    for (qsizetype i = open; open >= 0 && call == "look at" && i < calls.size() && !failed; ++i)
        if ((calls[i].name == "newfstatat" && calls[i].text == calls[i].name + looked + ", \"\")") ||
            (calls[i].name == "fstat" && calls[i].text == calls[i].name + looked + ")"))
            failed = calls[i];
    QVERIFY2(failed, qPrintable("the look's call was not found among " + QString::number(calls.size())));

    // Where a run did not reach the call, again on a fresh folder, at the number that run made it.
    QStringList before;
    Child step;
    testing::Reached reached;
    reached.again = *failed;
    for (int run = 0; run < testing::kTriesAtAPoint && !reached.there; ++run) {
        if (run > 0)
            ownFolder(failing);
        if (QTest::currentTestFailed())
            return;
        before = testing::everythingIn(failing->folder);
        const testing::TracedCall at = reached.again;
        step = testing::runFailingAt({role, failing->folder}, Who::Runner, itself, failing->othersHome,
                                     failing->base->path(), at, error, &reached);
    }
    QVERIFY2(reached.there, qPrintable(failed->text + " did not fail: " + step.said.join(" | ")));
    const QString place = at == "/" ? QString("/") : at == "above" ? failing->base->path() : failing->folder;
    const QString told = "The program's folder " + QDir::toNativeSeparators(failing->folder) +
                         " cannot be looked at (" + QDir::toNativeSeparators(place) + ": " + words +
                         "). The superuser works only in a folder it can tell no one else may change.";
    QCOMPARE(step.said, refusedLines(role, told));
    QCOMPARE(testing::everythingIn(failing->folder), before);
}

int main(int argc, char* argv[]) {
    shell::Application app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        testing::stepBegins();
        return runChild(app.arguments().mid(2));
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const shell::ScopedOverride strict = testing::StrictMessages();
    tst_FolderFiles tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_folderfiles.moc"
