// The database library resolves no name by itself: a link another user put at one of the names of the
// program's databases (the main, help and backup-log databases, the compaction's copy, a restore's part)
// is refused by its name, or removed as a link where the program removes, before the library opens
// anything, whether the superuser or a member of the folder's group runs the program. Nothing the link
// leads to is read or written: neither a database of the other user's, nor that database's journal name
// linked on to a file of the runner's, nor a keyed database of the runner's own elsewhere. A link of the
// runner's own is followed one name at a time, never through another user's link on its way. A database
// of the folder is the file itself at its own name: reached by a second name (the runner's own link from
// a second program folder, a hard link, a link left where the file was), it is refused by that name, and
// nothing of it changes, for any user. No step waits on a file it reads, copies or syncs: a named pipe
// put at such a name is refused by name. Each step runs in a process of its own (this program started
// again with "--child"), as the user it is the step of.

#include "data/DatabaseFiles.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "shell/rules/HelpRules.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/modVaviDizer.h"
#include "support/CallStops.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using modVaviDizer::gcnnVaviDizer;

namespace {

using testing::Child;
using testing::runAs;
using testing::say;
using testing::School;
using testing::SchoolFolder;
using testing::Who;

QString key() { return modVaviDizer::Settings().databaseKey; }

template <typename Step> void step(const char* what, Step run) {
    try {
        run();
    } catch (const data::DbError& e) {
        say(QString("%1: %2").arg(what, e.description()));
    }
}

// A step of the program on the folder, as whoever runs it: says what it came to.
int runChild(const QStringList& args) {
    const QString role = args.value(0), folder = args.value(1);
    const testing::SaysWhatItMeets told(3);
    if (role == "start") {
        testing::startToMainWindow(folder);
        return 0;
    }
    modVaviDizer::SetApplicationFolder(folder);
    if (args.value(2) == "pipe as checked") {
        // The named pipe the test made in the folder takes the name of the copy the step has just written
        // and checked (a restore's, before it is synced), or is about to check (a backup's, a compaction's).
        const auto pipeInstead = [folder](const QString& path) {
            ::rename(QFile::encodeName(QDir(folder).filePath(".pipe")).constData(),
                     QFile::encodeName(path).constData());
        };
        if (role == "restore")
            maintenance::SetRestoreStepForTests([=](const QString& done) {
                if (done == "copy checked")
                    pipeInstead(QDir(folder).filePath("VaviDizer.db.part"));
            });
        else
            maintenance::SetCopyWrittenForTests(pipeInstead);
    }
    if (args.value(2) == "killed once in place")
        // Ended as a kill would end it once the compacted copy took the database's name, before the
        // database could be put back.
        maintenance::SetCompactionStepForTests([](const QString& done) {
            if (done != "copy in place")
                return;
            say("killed once in place");
            ::raise(SIGKILL);
        });
    step("open", [] { modVaviDizer::ConnectDatabase(); });
    if (!gcnnVaviDizer.isOpen())
        return 3;
    step(qPrintable(role), [&] {
        if (role == "save") {
            testing::saveOnce(gcnnVaviDizer);
        } else if (role == "help") {
            data::Database help;
            shell::OpenHelpDatabase(help, folder, key());
        } else if (role == "backup") {
            // Into the folder, logged as the backup screen logs it.
            const QString backup = QDir(folder).filePath("School Backup.db");
            maintenance::BackupDatabase(gcnnVaviDizer, backup, key());
            data::Database log;
            modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
            maintenance::AddLogEntry(log, maintenance::LogKind::Backup, backup, QDate(2024, 1, 15));
        } else if (role == "backup to") {
            maintenance::BackupDatabase(gcnnVaviDizer, args.value(2), key());
        } else if (role == "compaction") {
            say(testing::replaced(maintenance::CompactDatabase(gcnnVaviDizer, folder, key()), "compacted"));
        } else if (role == "restore") {
            const QString from = QDir::home().filePath("outside.db");
            maintenance::BackupDatabase(gcnnVaviDizer, from, key());
            say(testing::replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, from, key()),
                                  "restored"));
        } else if (role == "print") {
            testing::printIntoTheFolder(folder);
        } else if (role == "save when told") {
            // The database open, a save once the test has changed the folder.
            say("ready");
            char line[8];
            if (!std::fgets(line, sizeof line, stdin))
                return;
            testing::saveOnce(gcnnVaviDizer);
        } else if (role == "grow") {
            // A long table: many pages of the file for a save to change.
            data::Transaction t(gcnnVaviDizer);
            for (int i = 0; i < 2000; ++i)
                gcnnVaviDizer.execute("INSERT INTO AccessedDate VALUES (?)",
                                      {QString(200, QChar('a' + i % 26))});
            t.commit();
        } else if (role == "save until killed") {
            // With a page cache too small to hold them, pages of the file are written over before the
            // save ends, their old contents kept in the journal beside it.
            gcnnVaviDizer.execScript("PRAGMA cache_size = 8");
            data::Transaction t(gcnnVaviDizer);
            gcnnVaviDizer.execute("UPDATE AccessedDate SET AccessDate = upper(AccessDate)");
            say("ready");
            for (;;)
                QThread::sleep(60);
        } else if (role == "rows") {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const data::Rows rows =
                gcnnVaviDizer.select("SELECT AccessDate FROM AccessedDate ORDER BY rowid");
            for (const data::Row& row : rows)
                hash.addData(row.toText(0).toUtf8() + '\n');
            say(QString("rows %1 %2").arg(rows.size()).arg(QString::fromLatin1(hash.result().toHex())));
        } else if (role == "restore from") {
            // As the restore screen takes a source typed: the path, the screen's check, then the step.
            const QString source = maintenance::ResolvedPath(folder, args.value(2));
            const maintenance::SourceCheck check = maintenance::CheckRestoreSource(source, key());
            if (check.verdict == maintenance::SourceVerdict::NotOurs)
                say("source: not ours");
            else if (check.verdict == maintenance::SourceVerdict::Unfit)
                say("source: " + check.problem);
            else
                say(testing::replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, source, key()),
                                      "restored"));
        } else if (role == "restore step") {
            say(testing::replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, args.value(2), key()),
                                  "restored"));
        }
    });
    say("done");
    return 0;
}

using testing::giveNameTo;
using testing::writeFile;

// The refusal of the member's link at the path.
QString refusalOf(const QString& link, const School& member) {
    return testing::anothersLinkRefused(link, member.user);
}

// A folder of the runner's own no one else may enter, with an empty file, a text, and a keyed backup of
// the school made earlier (whose path the backup log shows every member).
struct Private {
    Private(const QString& folder, uid_t user, gid_t group) : folder(folder) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(path("empty"), ""));
        QVERIFY(writeFile(path("text"), "kept\n"));
        for (const char* f : {"empty", "text"})
            QVERIFY(giveNameTo(path(f), user, group, 0600));
        QVERIFY(giveNameTo(folder, user, group, 0700));
    }
    QString path(const char* name) const { return QDir(folder).filePath(name); }
    QString folder;
};

// A folder of the member's, every user may pass through: a database of its own with the group's key (a
// copy of the school's) whose journal name is the member's link to a file of the runner's.
struct Members {
    Members(const QString& folder, const School& member, const QString& schoolsDatabase,
            const QString& runnersFile)
        : folder(folder) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(schoolsDatabase, database()));
        QVERIFY(QFile::link(runnersFile, database() + "-journal"));
        QVERIFY(giveNameTo(database(), member.user, member.firstGroup, 0666));
        QVERIFY(giveNameTo(database() + "-journal", member.user, member.firstGroup, 0));
        QVERIFY(giveNameTo(folder, member.user, member.firstGroup, 0777));
    }
    QString database() const { return QDir(folder).filePath("own.db"); }
    QString folder;
};

// The school and the member of its group beside it, or why the rows cannot run here: only the superuser
// can run a step beside another user's links.
std::optional<std::pair<School, School>> schoolAndMember(QString& why) {
    if (::geteuid() != 0) {
        why = "Only the superuser can run a step beside another user's links.";
        return std::nullopt;
    }
    const School school = *testing::theSchool();
    why = testing::whyTheSchoolCannotRun(school);
    if (!why.isEmpty())
        return std::nullopt;
    return std::pair{school, *testing::aSecondMember(school)};
}

// Runs the step as `who` with the library that puts the planted name (a link, a named pipe) at a name
// right after the step's look at it, or its making of it (`swap`, as VD_SWAP_AFTER takes it); the library
// is copied where the step's user may load it.
Child runWithSwap(const QStringList& args, Who who, const School& school, const SchoolFolder& f,
                  const QString& home, const QString& swap) {
    const QString library = f.base->filePath("swap-after.so");
    if (!QFileInfo::exists(library) && (!QFile::copy(VD_SWAP_AFTER_LIBRARY, library) ||
                                        !testing::giveTo(library, ::geteuid(), ::getegid(), 0755)))
        return {{"the swapping library cannot be copied"}, false, {}};
    QProcess process;
    testing::prepareStep(process, args, who, school, home);
    QProcessEnvironment env = process.processEnvironment();
    env.insert("LD_PRELOAD", library);
    env.insert("VD_SWAP_AFTER", swap);
    process.setProcessEnvironment(env);
    process.start();
    process.closeWriteChannel();
    return testing::collected(process);
}
Child runWithSwap(const QStringList& args, const School& school, const SchoolFolder& f, const QString& swap) {
    return runWithSwap(args, Who::School, school, f, f.schoolsHome, swap);
}

// The school's folder as a group shares it, opened once by the school's user.
void shareWithTheGroup(const SchoolFolder& f, const School& school) {
    QVERIFY(giveNameTo(f.folder, school.user, school.group, 02770));
    QVERIFY(giveNameTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
}

// The school's folder opened once by the runner: by the superuser, in a folder of its own that a group
// could write once (before the superuser's refusal was followed); else as its group shares it.
void openedByTheRunner(const SchoolFolder& f, const School& school, bool superuser, const QString& home) {
    if (!superuser)
        return shareWithTheGroup(f, school);
    QVERIFY(giveNameTo(f.folder, 0, 0, 0755));
    QVERIFY(giveNameTo(data::settingsPath(f.folder), 0, 0, 0600));
    QCOMPARE(runAs({"open", f.folder}, Who::Runner, School{0, 0, 0, false}, home).said, QStringList{"done"});
}

// The school's folder as its group shares it, opened once by the school's user, and a folder of that
// user's own elsewhere.
struct GroupScene {
    explicit GroupScene(const School& school)
        : folder(school), mine(QDir(folder.schoolsHome).filePath("private"), school.user, school.firstGroup) {
        if (!QTest::currentTestFailed())
            shareWithTheGroup(folder, school);
    }
    SchoolFolder folder;
    Private mine;
};

}   // namespace

class tst_DatabaseNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anotherUsersLinkAtADatabaseNameIsRefused_data();
    void anotherUsersLinkAtADatabaseNameIsRefused();
    void theRunnersLinkIsFollowedOneNameAtATime_data();
    void theRunnersLinkIsFollowedOneNameAtATime();
    void aLinkPutAtANameRightAfterTheLookIsRefused_data();
    void aLinkPutAtANameRightAfterTheLookIsRefused();
    void aLinkAtTheCompactedCopyNeverLeavesTheSchoolToBeRemoved_data();
    void aLinkAtTheCompactedCopyNeverLeavesTheSchoolToBeRemoved();
    void aPathOutsideTheFolderGoesByTheSameRule_data();
    void aPathOutsideTheFolderGoesByTheSameRule();
    void aLinkPutAtTheDatabaseWhileItIsOpenIsTold_data();
    void aLinkPutAtTheDatabaseWhileItIsOpenIsTold();
    void aDatabaseReachedByASecondNameIsRefused_data();
    void aDatabaseReachedByASecondNameIsRefused();
    void theLibrarysRemovalStaysInTheHeldFolder();
    void aPipePutAtAFileAStepReadsIsRefused_data();
    void aPipePutAtAFileAStepReadsIsRefused();
};

void tst_DatabaseNames::anotherUsersLinkAtADatabaseNameIsRefused_data() {
    QTest::addColumn<bool>(
        "superuser");                    // the superuser runs the step in a folder of its own; else a member
    QTest::addColumn<QString>("name");   // where the member's link stands in the program's folder
    QTest::addColumn<QString>("target");   // "member's database" (its journal linked on), "runner's backup"
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("said");   // <refusal>: the link's refusal
    struct Row {
        const char* name;
        const char* role;
        const char* said;
    };
    const Row rows[] = {
        {"VaviDizer.db", "start", "message: <refusal>"},
        // A first start (no key yet) is told of the link, not of a database it could not open.
        {"VaviDizer.db", "first start", "message: <refusal>"},
        {"VaviDizerhelp.db", "first start", "message: <refusal>"},
        {"BackupRestoreDetails.db", "first start", "message: <refusal>"},
        {"VaviDizer.db", "save", "open: <refusal>"},
        {"VaviDizerhelp.db", "help", "help: <refusal>"},
        {"BackupRestoreDetails.db", "backup", "backup: <refusal>"},
        // Where the program removes what a killed step left, a link there is removed as a link.
        {"TTTemp.db", "compaction", "compacted"},
        {"VaviDizer.db.part", "restore", "restored"},
    };
    for (const bool superuser : {false, true})
        for (const Row& row : rows)
            for (const char* target : {"member's database", "runner's backup"})
                QTest::newRow(QByteArray(superuser ? "superuser, " : "member, ") + row.name + ", " +
                              row.role + ", to the " + target)
                    << superuser << QString(row.name) << QString(target) << QString(row.role)
                    << QString(row.said);
}

void tst_DatabaseNames::anotherUsersLinkAtADatabaseNameIsRefused() {
    QFETCH(bool, superuser);
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, role);
    QFETCH(QString, said);
    QString why;
    const auto users = schoolAndMember(why);
    if (!users)
        QSKIP(qPrintable(why));
    const auto& [school, member] = *users;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    // The runner: the school's user in its group's folder, or the superuser in a folder of its own that a
    // group could write once (before the superuser's refusal was followed), a member's link left there.
    const School runner = superuser ? School{0, 0, 0, false} : school;
    const Who who = superuser ? Who::Runner : Who::School;
    const QString home = superuser ? f.othersHome : f.schoolsHome;
    openedByTheRunner(f, school, superuser, home);
    const Private mine(QDir(home).filePath("private"), runner.user, superuser ? 0 : school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QString live = data::databasePath(data::DatabaseKind::Main, f.folder);
    QVERIFY(QFile::copy(live, mine.path("backup.db")));
    QVERIFY(giveNameTo(mine.path("backup.db"), runner.user, superuser ? 0 : school.firstGroup, 0600));
    const Members members(f.base->filePath("member's"), member, live, mine.path("text"));
    if (QTest::currentTestFailed())
        return;

    if (role == "first start") {
        // The folder as shipped: its settings hold no key yet, and no database stands there.
        for (const QString& file : QDir(f.folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(QDir(f.folder).filePath(file)));
        QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, data::settingsPath(f.folder)));
        QVERIFY(superuser ? giveNameTo(data::settingsPath(f.folder), 0, 0, 0600)
                          : giveNameTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    }
    const QString link = QDir(f.folder).filePath(name);
    QFile::remove(link);
    QVERIFY(QFile::link(target == "runner's backup" ? mine.path("backup.db") : members.database(), link));
    QVERIFY(giveNameTo(link, member.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder) + testing::everythingIn(members.folder);

    const Child step = runAs({role == "first start" ? "start" : role, f.folder}, who, runner, home);
    said.replace("<refusal>", refusalOf(link, member));
    QVERIFY2(step.said.contains(said), qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    QCOMPARE(testing::everythingIn(mine.folder) + testing::everythingIn(members.folder), before);
    if (said.contains(refusalOf(link, member)))
        QVERIFY2(QFileInfo(link).isSymLink(), "the link was not left where it stood");
}

void tst_DatabaseNames::theRunnersLinkIsFollowedOneNameAtATime_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");     // the runner's link, in the program's folder
    QTest::addColumn<QString>("target");   // what it holds: through the folder "out"
    QTest::addColumn<QString>("said");
    QTest::newRow("the printed file, through a folder the member linked elsewhere") << "print"
                                                                                    << "Register.pdf"
                                                                                    << "out/Register.pdf"
                                                                                    << "message: <refusal>";
    // A database is the file itself at its name: the runner's own link there is refused before it is
    // followed at all.
    QTest::newRow("the backup log, through a folder the member linked elsewhere")
        << "backup"
        << "BackupRestoreDetails.db"
        << "out/BackupRestoreDetails.db"
        << "backup: <own link>";
}

// The runner's own link at a name of the folder leads through a folder ("out") that another member
// linked to a folder of the runner's own elsewhere: that folder's link is refused by its name (or, at a
// database's name, the runner's link itself), and nothing of the runner's elsewhere changes.
void tst_DatabaseNames::theRunnersLinkIsFollowedOneNameAtATime() {
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(QString, said);
    QString why;
    const auto users = schoolAndMember(why);
    if (!users)
        QSKIP(qPrintable(why));
    const auto& [school, member] = *users;
    const GroupScene scene(school);
    if (QTest::currentTestFailed())
        return;
    const SchoolFolder& f = scene.folder;
    const Private& mine = scene.mine;
    const QString live = QDir(f.folder).filePath(name);
    // What the runner's link is to lead to, where it once stood: the file itself, in a folder "out".
    const QString out = QDir(f.folder).filePath("out");
    if (QFileInfo::exists(live))
        QVERIFY(QFile::copy(live, mine.path(qPrintable(name))));
    else
        QVERIFY(writeFile(mine.path(qPrintable(name)), "kept\n"));
    QVERIFY(giveNameTo(mine.path(qPrintable(name)), school.user, school.firstGroup, 0600));
    QFile::remove(live);
    QVERIFY(QFile::link(target, live) && giveNameTo(live, school.user, school.group, 0));
    QVERIFY(QFile::link(mine.folder, out) && giveNameTo(out, member.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder);

    const Child step = runAs({role, f.folder}, Who::School, school, f.schoolsHome);
    said.replace("<refusal>", refusalOf(out, member))
        .replace("<own link>", testing::ownLinkAtADatabaseRefused(live, QDir(f.folder).filePath(target)));
    QVERIFY2(step.said.contains(said), qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    QCOMPARE(testing::everythingIn(mine.folder), before);
}

void tst_DatabaseNames::aLinkPutAtANameRightAfterTheLookIsRefused_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("swap");      // when the member's link takes the name, as VD_SWAP_AFTER says
    QTest::addColumn<QString>("target");    // "nothing" (a new file of the runner's), "member's database"
    QTest::addColumn<QString>("missing");   // the database the start makes anew, removed first
    QTest::newRow("a first start's new database, looked at and then linked")
        << "start"
        << "look/VaviDizer.db.new/.planted"
        << "nothing"
        << "all";
    QTest::newRow("a start's new help database, looked at and then linked")
        << "start"
        << "look/VaviDizerhelp.db.new/.planted"
        << "nothing"
        << "VaviDizerhelp.db";
    QTest::newRow("a compaction's copy, made and then linked") << "compaction"
                                                               << "make/TTTemp.db/.planted"
                                                               << "member's database"
                                                               << "";
    QTest::newRow("a restore's part, made and then linked") << "restore"
                                                            << "make/VaviDizer.db.part/.planted"
                                                            << "member's database"
                                                            << "";
}

// A member of the folder's group puts its link at a database's name at the worst moment: right after the
// runner's step looked at the name and found nothing there, or made the file new itself. The database
// library never goes where the link leads: the step is refused by the link's name, nothing of the
// runner's elsewhere is made or changed, nor the member's database and what its journal name leads to.
void tst_DatabaseNames::aLinkPutAtANameRightAfterTheLookIsRefused() {
    QFETCH(QString, role);
    QFETCH(QString, swap);
    QFETCH(QString, target);
    QFETCH(QString, missing);
    QString why;
    const auto users = schoolAndMember(why);
    if (!users)
        QSKIP(qPrintable(why));
    const auto& [school, member] = *users;
    const GroupScene scene(school);
    if (QTest::currentTestFailed())
        return;
    const SchoolFolder& f = scene.folder;
    const Private& mine = scene.mine;
    const QString live = data::databasePath(data::DatabaseKind::Main, f.folder);
    const Members members(f.base->filePath("member's"), member, live, mine.path("text"));
    if (QTest::currentTestFailed())
        return;
    if (missing == "all") {
        // A folder as shipped: its settings hold no key yet, and no database stands there.
        for (const QString& name : QDir(f.folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY(QFile::remove(QDir(f.folder).filePath(name)));
        QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, data::settingsPath(f.folder)));
        QVERIFY(giveNameTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    } else if (!missing.isEmpty()) {
        QVERIFY(QFile::remove(QDir(f.folder).filePath(missing)));
    }
    const QString name = swap.section('/', 1, 1);
    const QString planted = QDir(f.folder).filePath(swap.section('/', 2));
    QVERIFY(QFile::link(target == "nothing" ? mine.path("made.db") : members.database(), planted));
    QVERIFY(giveNameTo(planted, member.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder) + testing::everythingIn(members.folder);

    const Child step = runWithSwap({role, f.folder}, school, f, swap);
    // The restore's clean-up removes the link with its copy: it is told as what took the copy's place.
    const QString refusal =
        role == "restore"
            ? QString("The database cannot be restored: in place of its copy, a link of the user %1 took the "
                      "name "
                      "%2 while the restore ran; that was removed, and the database is as it was.")
                  .arg(testing::nameOfUser(member.user),
                       QDir::toNativeSeparators(QDir(f.folder).filePath(name)))
            : refusalOf(QDir(f.folder).filePath(name), member);
    QVERIFY2(step.said.join('\n').contains(refusal),
             qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    QVERIFY2(!QFileInfo::exists(planted), "the member's link was never put at the name");
    QCOMPARE(testing::everythingIn(mine.folder) + testing::everythingIn(members.folder), before);
}

void tst_DatabaseNames::aLinkAtTheCompactedCopyNeverLeavesTheSchoolToBeRemoved_data() {
    QTest::addColumn<QString>("runner");   // "owner": the school's user, who owns the folder; "member": the
                                           // other member of its group; "superuser": in a folder of its own
    QTest::addColumn<bool>("killed");      // the compaction is killed once the link took the database's name
    const std::pair<const char*, const char*> runners[] = {{"owner", "the folder's owner compacts"},
                                                           {"member", "another member compacts"},
                                                           {"superuser", "the superuser compacts"}};
    for (const auto& [runner, row] : runners) {
        QTest::newRow(row) << QString(runner) << false;
        QTest::newRow(QByteArray(row) + ", killed once the link took the database's name")
            << QString(runner) << true;
    }
}

// Another member's link put at the compacted copy's name right after the compaction made it (in a group's
// folder without the sticky bit, as any member may) is renamed over the database with the copy's rename.
// The compaction puts the database back and says what took the name, never to remove it: it is the
// school's database again, whole. Killed before it could put it back, the next start is refused by the
// link and says where the school is and the command that puts it back; once the link is removed, the start
// makes no new database over the school and says so again; the command puts the school back. For the
// folder's owner, a member and the superuser, each in a process of its own.
void tst_DatabaseNames::aLinkAtTheCompactedCopyNeverLeavesTheSchoolToBeRemoved() {
    QFETCH(QString, runner);
    QFETCH(bool, killed);
    QString why;
    const auto users = schoolAndMember(why);
    if (!users)
        QSKIP(qPrintable(why));
    const auto& [school, member] = *users;
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    const bool superuser = runner == "superuser";
    const School runs = superuser ? School{0, 0, 0, false} : runner == "member" ? member : school;
    const School& other = runner == "member" ? school : member;
    const Who who = superuser ? Who::Runner : Who::School;
    const QString home = runner == "owner" ? f.schoolsHome : f.othersHome;
    if (runner == "member")
        QVERIFY(giveNameTo(home, member.user, member.firstGroup, 0700));
    openedByTheRunner(f, school, superuser, home);
    if (QTest::currentTestFailed())
        return;
    const QString live = data::databasePath(data::DatabaseKind::Main, f.folder);
    const QString othersFile = f.base->filePath("other's.db");
    QVERIFY(writeFile(othersFile, "kept\n"));
    const QString planted = QDir(f.folder).filePath(".planted");
    QVERIFY(QFile::link(othersFile, planted) && giveNameTo(planted, other.user, school.group, 0));
    const QStringList rows = runAs({"rows", f.folder}, who, runs, home).said;
    QCOMPARE(rows.size(), 2);

    const Child step = runWithSwap({"compaction", f.folder, killed ? "killed once in place" : ""}, who, runs,
                                   f, home, "make/VaviDizer.db.part/.planted");
    QVERIFY2(!QFileInfo::exists(planted) && !QFileInfo(planted).isSymLink(),
             "the link never took the copy's name");
    const QString name = QDir::toNativeSeparators(live);
    if (!killed) {
        QCOMPARE(step.said,
                 (QStringList{QString("compaction: The compacted database cannot be opened: in place of "
                                      "the compacted copy, a link of the user %1 took the database's "
                                      "name %2 while the compaction ran.\rThe database was put back as it "
                                      "was before, in place of what stood there; nothing is left there "
                                      "to remove.")
                                  .arg(testing::nameOfUser(other.user), name),
                              "done"}));
        QVERIFY(QFileInfo(live).isFile() && !QFileInfo(live).isSymLink());
    } else {
        QVERIFY2(step.killed && step.said.contains("killed once in place"),
                 qPrintable(step.said.join(" | ")));
        QVERIFY(QFileInfo(live).isSymLink());
        const QString command = QString("cp -p --remove-destination '%1' '%2'")
                                    .arg(maintenance::CompactionBackupPath(f.folder), live);
        const Child start = runAs({"start", f.folder}, who, runs, home);
        const QString told = start.said.value(0);
        QVERIFY2(told.startsWith("message: " + refusalOf(live, other) +
                                 " The school's database may be in one of the files that a compaction or a "
                                 "restore of it keeps or leaves in its folder: " +
                                 maintenance::CompactionBackupPath(f.folder) +
                                 ", the database as it was before the last compaction (last changed ") &&
                     told.endsWith("(" + command + "), then start the program again."),
                 qPrintable(start.said.join(" | ")));
        // As the link's refusal says.
        QVERIFY(QFile::remove(live));
        const Child again = runAs({"start", f.folder}, who, runs, home);
        QVERIFY2(
            again.said.value(0).startsWith(QString("message: The database file %1 is missing").arg(name)) &&
                again.said.value(0).contains("(" + command + ")"),
            qPrintable(again.said.join(" | ")));
        QVERIFY(!QFileInfo::exists(live));
        QCOMPARE(QProcess::execute("sh", {"-c", command}), 0);
    }
    QCOMPARE(runAs({"rows", f.folder}, who, runs, home).said, rows);
    QCOMPARE(runAs({"start", f.folder}, who, runs, home).said, QStringList{"main window"});
}

void tst_DatabaseNames::aPathOutsideTheFolderGoesByTheSameRule_data() {
    QTest::addColumn<QString>("role");    // "backup to" the path, "restore from" it
    QTest::addColumn<QString>("owner");   // of the link on the way: "member", "runner", "superuser"
    QTest::addColumn<bool>("followed");
    for (const char* role : {"backup to", "restore from"}) {
        const QByteArray step =
            QByteArray(role == QByteArray("backup to") ? "a backup" : "a restore's source");
        QTest::newRow(step + ", a member's link on the way") << role << "member" << false;
        QTest::newRow(step + ", the runner's own link on the way") << role << "runner" << true;
        QTest::newRow(step + ", the system's link on the way, the superuser's")
            << role << "superuser" << true;
    }
}

// A backup typed to a path outside the program's folder, or a restore's source typed there, goes where a
// link on its way leads only where the runner made the link, or the superuser (the system's own links):
// another user's link there is refused by its name (a source is not told to be no database of the
// program's), and nothing of the runner's it leads to changes.
void tst_DatabaseNames::aPathOutsideTheFolderGoesByTheSameRule() {
    QFETCH(QString, role);
    QFETCH(QString, owner);
    QFETCH(bool, followed);
    QString why;
    const auto users = schoolAndMember(why);
    if (!users)
        QSKIP(qPrintable(why));
    const auto& [school, member] = *users;
    const GroupScene scene(school);
    if (QTest::currentTestFailed())
        return;
    const QString link = scene.folder.base->filePath("backups");
    QVERIFY(QFile::link(scene.mine.folder, link));
    const uid_t linksOwner = owner == "member" ? member.user : owner == "runner" ? school.user : 0;
    QVERIFY(giveNameTo(link, linksOwner, school.group, 0));
    if (role == "restore from")
        QCOMPARE(runAs({"backup to", scene.folder.folder, scene.mine.path("School Backup.db")}, Who::School,
                       school, scene.folder.schoolsHome)
                     .said,
                 QStringList{"done"});
    const QStringList before = testing::everythingIn(scene.mine.folder);

    const QString backup = QDir(link).filePath("School Backup.db");
    const Child step =
        runAs({role, scene.folder.folder, backup}, Who::School, school, scene.folder.schoolsHome);
    if (followed) {
        QCOMPARE(step.said, (role == "backup to" ? QStringList{"done"} : QStringList{"restored", "done"}));
        QVERIFY(QFileInfo(scene.mine.path("School Backup.db")).isFile());
    } else {
        QVERIFY2(step.said.join('\n').contains(refusalOf(link, member)), qPrintable(step.said.join(" | ")));
        QCOMPARE(testing::everythingIn(scene.mine.folder), before);
    }
}

void tst_DatabaseNames::aLinkPutAtTheDatabaseWhileItIsOpenIsTold_data() {
    QTest::addColumn<QString>("link");     // at the name: "member's", "runner's to a copy", "runner's to it"
    QTest::addColumn<QString>("folder");   // "own": the runner's alone; "group": 2770; "sticky": 3770
    QTest::addColumn<QString>("who");      // runs the step: "runner" (whoever runs the tests), "school"
                                           // (the folder's owner), "member" (a second member of its group)
    QTest::newRow("a member's link to its own database") << "member's"
                                                         << "group"
                                                         << "school";
    QTest::newRow("the runner's link to a copy of the database elsewhere") << "runner's to a copy"
                                                                           << "own"
                                                                           << "runner";
    QTest::newRow("the runner's link to the database itself, moved elsewhere") << "runner's to it"
                                                                               << "own"
                                                                               << "runner";
    QTest::newRow("the owner's link to the database itself, moved elsewhere, in a group's folder")
        << "runner's to it"
        << "group"
        << "school";
    QTest::newRow("the owner's link to the database itself, moved elsewhere, in a sticky group's folder")
        << "runner's to it"
        << "sticky"
        << "school";
    QTest::newRow("a member's own link to the database itself, moved elsewhere, in a group's folder")
        << "runner's to it"
        << "group"
        << "member";
    QTest::newRow("a member's own link to the database itself, moved elsewhere, in a sticky group's folder")
        << "runner's to it"
        << "sticky"
        << "member";
}

// The database open, something else takes its name before a save: another user's link (told by its
// name), or the runner's own link, to a copy or to the very file moved elsewhere (a link left where the
// file was moved from). The library writes nothing through the name: no journal is made beside the link,
// where a workstation opening the file at its new place would never find it, and the save is told that
// the database was replaced while open (the start that follows names the link), never as saved and never
// that the database is read-only; nothing the link leads to changes. The runner's own links run for any
// user, the superuser too; the rows of a group's folder for its owner and a second member.
void tst_DatabaseNames::aLinkPutAtTheDatabaseWhileItIsOpenIsTold() {
    QFETCH(QString, link);
    QFETCH(QString, folder);
    QFETCH(QString, who);
    QString why;
    std::optional<std::pair<School, School>> users;
    if (folder != "own" && !(users = schoolAndMember(why)))
        QSKIP(qPrintable(why));
    const School school = users ? users->first : testing::theRunner();
    std::unique_ptr<GroupScene> scene;
    std::unique_ptr<SchoolFolder> own;
    if (users)
        scene = std::make_unique<GroupScene>(school);
    else
        own = std::make_unique<SchoolFolder>(school);
    if (QTest::currentTestFailed())
        return;
    const SchoolFolder& f = users ? scene->folder : *own;
    if (folder == "sticky")
        QVERIFY(giveNameTo(f.folder, school.user, school.group, 03770));
    // The user whose step has the database open, with a home of its own.
    const School runner = who == "member" ? users->second : school;
    QString home = f.schoolsHome;
    if (who == "member") {
        home = f.base->filePath("member's home");
        QVERIFY(QDir().mkdir(home) && giveNameTo(home, runner.user, runner.firstGroup, 0700));
    }
    const Who as = users ? Who::School : Who::Runner;
    if (!users)
        QCOMPARE(runAs({"open", f.folder}, as, school, home).said, QStringList{"done"});
    const QString live = data::databasePath(data::DatabaseKind::Main, f.folder);
    const QString planted = QDir(f.folder).filePath(".planted");
    const QString replaced =
        QString("The database file %1 was replaced or removed while the program had it open, and the save "
                "was not written to it. Close the program and start it again.")
            .arg(QDir::toNativeSeparators(live));
    QString refusal, leadsTo, movedTo;
    std::unique_ptr<Members> members;
    if (link == "member's") {
        members = std::make_unique<Members>(f.base->filePath("member's"), users->second, live,
                                            scene->mine.path("text"));
        if (QTest::currentTestFailed())
            return;
        leadsTo = members->folder;
        QVERIFY(QFile::link(members->database(), planted));
        QVERIFY(giveNameTo(planted, users->second.user, school.group, 0));
        refusal = refusalOf(live, users->second);
    } else {
        leadsTo = f.base->filePath("elsewhere");
        QVERIFY(QDir().mkdir(leadsTo) && giveNameTo(leadsTo, runner.user, runner.firstGroup, 0700));
        movedTo = QDir(leadsTo).filePath("VaviDizer.db");
        if (link == "runner's to a copy") {
            QVERIFY(QFile::copy(live, movedTo) && QFile::link(movedTo, planted));
            QVERIFY(giveNameTo(planted, runner.user, runner.firstGroup, 0));
        }
        refusal = replaced;
    }
    const QString journal = live + "-journal";
    const auto journalThere = [&] {
        const QFileInfo at(journal);
        return at.isSymLink() ? QString("a link")
               : at.exists()  ? QString::number(at.size())
                              : QString("none");
    };

    QProcess step;
    testing::prepareStep(step, {"save when told", f.folder}, as, runner, home);
    step.start();
    QCOMPARE(testing::lineFrom(step), QByteArray("ready"));
    if (link == "runner's to it") {
        // The file itself moved out while it is open, and the runner's own link left where it was.
        QVERIFY(QFile::rename(live, movedTo) && QFile::link(movedTo, live));
        QVERIFY(giveNameTo(live, runner.user, runner.firstGroup, 0));
    } else {
        QCOMPARE(::rename(QFile::encodeName(planted).constData(), QFile::encodeName(live).constData()), 0);
    }
    const QStringList before = testing::everythingIn(leadsTo);
    const QString journalBefore = journalThere();
    step.write("go\n");
    step.closeWriteChannel();
    const Child said = testing::collected(step);
    QVERIFY2(said.said.contains("save when told: " + refusal), qPrintable(said.said.join(" | ")));
    QCOMPARE(testing::everythingIn(leadsTo), before);
    QCOMPARE(journalThere(), journalBefore);
    if (link == "member's")
        return;
    // Started again as the refusal says, the link is told by its name; put right, the school opens.
    const QString told = "open: " + testing::ownLinkAtADatabaseRefused(live, movedTo);
    const Child again = runAs({"open", f.folder}, as, runner, home);
    QVERIFY2(again.said.contains(told), qPrintable(again.said.join(" | ")));
    if (link == "runner's to it") {
        QVERIFY(QFile::remove(live) && QFile::rename(movedTo, live));
        QCOMPARE(runAs({"open", f.folder}, as, runner, home).said, QStringList{"done"});
    }
}

void tst_DatabaseNames::aDatabaseReachedByASecondNameIsRefused_data() {
    QTest::addColumn<QString>(
        "second");                      // "link": the runner's own, in a second program folder; "hard link"
                                        // there; "moved": the file moved out, the runner's link in its place
    QTest::addColumn<bool>("killed");   // a save in the first folder killed half-way before
    QTest::addColumn<QString>("where");   // the folder the step runs in: "first", "second"
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("told");   // what the step says the refusal in
    QTest::newRow("the runner's link in a second folder, a save there") << "link" << false << "second"
                                                                        << "save"
                                                                        << "open: ";
    QTest::newRow("the runner's link in a second folder, a save there after one killed in the first")
        << "link" << true << "second"
        << "save"
        << "open: ";
    QTest::newRow("the runner's link in a second folder, its start after a save killed in the first")
        << "link" << true << "second"
        << "start"
        << "message: ";
    QTest::newRow("the runner's link in a second folder, its first start") << "link" << false << "second"
                                                                           << "first start"
                                                                           << "message: ";
    QTest::newRow("the runner's link in a second folder, a compaction there") << "link" << false << "second"
                                                                              << "compaction"
                                                                              << "open: ";
    QTest::newRow("the runner's link in a second folder, a restore there") << "link" << false << "second"
                                                                           << "restore"
                                                                           << "open: ";
    QTest::newRow("a hard link in a second folder, a save there after one killed in the first")
        << "hard link" << true << "second"
        << "save"
        << "open: ";
    QTest::newRow("a hard link in a second folder, a save in the first after one killed there")
        << "hard link" << true << "first"
        << "save"
        << "open: ";
    QTest::newRow("the file moved after a crash, the runner's link left in its place, a start")
        << "moved" << true << "first"
        << "start"
        << "message: ";
}

// One database reached by two names would have two sets of the files the program and the library keep
// beside a database (its journal, its writers' turn, the workstations marker), neither seeing the
// other's: a save killed half-way through one name would be read as stored through the other, and later
// undone. So a database of the folder is the file itself at its own name: the runner's own link there (a
// second program folder's database leading to the first's, a link left where the file was moved from), or
// a file with another name (a hard link), is refused by that name before the library opens it, whatever
// the step, and nothing of the database or its journal changes; put right as the refusal says, the first
// folder's database is as it was before the killed save. For any user: no other user is needed.
void tst_DatabaseNames::aDatabaseReachedByASecondNameIsRefused() {
    QFETCH(QString, second);
    QFETCH(bool, killed);
    QFETCH(QString, where);
    QFETCH(QString, role);
    QFETCH(QString, told);
    const School runner = testing::theRunner();
    SchoolFolder f(runner);
    if (QTest::currentTestFailed())
        return;
    const QString first = f.folder, home = f.schoolsHome;
    const auto run = [&](const QStringList& args) { return runAs(args, Who::Runner, runner, home); };
    QCOMPARE(run({"open", first}).said, QStringList{"done"});
    QCOMPARE(run({"grow", first}).said, QStringList{"done"});
    const QStringList rows = run({"rows", first}).said;
    const QString database = data::databasePath(data::DatabaseKind::Main, first);
    if (killed) {
        QProcess save;
        testing::prepareStep(save, {"save until killed", first}, Who::Runner, runner, home);
        save.start();
        QCOMPARE(testing::lineFrom(save), QByteArray("ready"));
        ::kill(pid_t(save.processId()), SIGKILL);
        QVERIFY(testing::ended(save));
        QVERIFY(QFileInfo(database + "-journal").size() > 0);
    }
    // The second program folder, its settings the first's (or as shipped, for a first start).
    const QString secondFolder = f.base->filePath("second"), elsewhere = f.base->filePath("elsewhere");
    QVERIFY(QDir().mkdir(secondFolder) && QDir().mkdir(elsewhere));
    QVERIFY(QFile::copy(role == "first start" ? QString(VD_SETTINGS_TEMPLATE) : data::settingsPath(first),
                        data::settingsPath(secondFolder)));
    QVERIFY(giveNameTo(data::settingsPath(secondFolder), runner.user, runner.group, 0600));
    QVERIFY(giveNameTo(secondFolder, runner.user, runner.group, 0750));
    const QString secondName = data::databasePath(data::DatabaseKind::Main, secondFolder);
    const QString moved = QDir(elsewhere).filePath("VaviDizer.db");
    QString refusal;
    if (second == "link") {
        QVERIFY(QFile::link(database, secondName));
        refusal = testing::ownLinkAtADatabaseRefused(secondName, database);
    } else if (second == "hard link") {
        QCOMPARE(::link(QFile::encodeName(database).constData(), QFile::encodeName(secondName).constData()),
                 0);
        refusal = testing::secondNameOfADatabaseRefused(where == "first" ? database : secondName, 2);
    } else {
        QVERIFY(QFile::rename(database, moved) && QFile::link(moved, database));
        refusal = testing::ownLinkAtADatabaseRefused(database, moved);
    }
    // The database and its journal, wherever they stand, and the names that lead to them.
    const auto theDatabase = [&] {
        return testing::everythingIn(first).filter("VaviDizer.db") + testing::everythingIn(elsewhere) +
               testing::everythingIn(secondFolder).filter("VaviDizer.db");
    };
    const QStringList before = theDatabase();

    const Child step = run({role == "first start" ? "start" : role, where == "first" ? first : secondFolder});
    QVERIFY2(step.said.contains(told + refusal), qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    QCOMPARE(theDatabase(), before);

    // Put right as the refusal says: the second name gone, the file itself at its own name.
    if (second == "moved")
        QCOMPARE(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(database).constData()), 0);
    else
        QVERIFY(QFile::remove(secondName));
    QCOMPARE(run({"rows", first}).said, rows);
}

// The database library removes a journal once a save is done, by its name in the held folder: the folder
// moved meanwhile and the runner's link to a folder of its own put in its place, a file of the journal's
// name there stays as it was. For any user.
void tst_DatabaseNames::theLibrarysRemovalStaysInTheHeldFolder() {
    if (const QString why = testing::whyNoTracer(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const School runner = testing::theRunner();
    // A folder of the runner's, opened once: what it said.
    const auto opened = [&](std::unique_ptr<SchoolFolder>& f) {
        f = std::make_unique<SchoolFolder>(runner);
        return QTest::currentTestFailed()
                   ? QStringList{"no folder"}
                   : runAs({"open", f->folder}, Who::Runner, runner, f->schoolsHome).said;
    };
    std::unique_ptr<SchoolFolder> whole, f;
    QCOMPARE(opened(whole), QStringList{"done"});
    Child wholeRun;
    const QList<testing::TracedCall> calls =
        testing::tracedCalls({"save", whole->folder}, Who::Runner, runner, whole->schoolsHome,
                             whole->base->path(), {"fsync", "fdatasync", "unlink", "unlinkat"}, &wholeRun);
    QCOMPARE(wholeRun.said, QStringList{"done"});
    qsizetype removal = -1;
    for (qsizetype i = 0; i < calls.size() && removal < 0; ++i)
        if (calls[i].name.startsWith("unlink") && calls[i].text.contains("VaviDizer.db-journal"))
            removal = i;
    QStringList texts;
    for (const testing::TracedCall& call : calls)
        texts << call.text;
    QVERIFY2(removal > 0, qPrintable(texts.join('\n')));

    // Stopped at the call before the removal, the folder moved and the link put in its place; where a run
    // did not reach the call, again on a fresh folder, at the number that run made it.
    QString mine, movedTo;
    QStringList before;
    Child step;
    testing::Reached reached;
    reached.again = calls[removal - 1];
    for (int run = 0; run < testing::kTriesAtAPoint && !reached.there; ++run) {
        QCOMPARE(opened(f), QStringList{"done"});
        mine = f->base->filePath("mine");
        movedTo = f->folder + " moved";
        QVERIFY(QDir().mkdir(mine) && writeFile(QDir(mine).filePath("VaviDizer.db-journal"), "kept\n"));
        before = testing::everythingIn(mine);
        const testing::TracedCall at = reached.again;
        step = testing::runStoppedAt(
            {"save", f->folder}, Who::Runner, runner, f->schoolsHome, f->base->path(), at,
            [&] {
                QVERIFY(QFile::rename(f->folder, movedTo));
                QVERIFY(QFile::link(mine, f->folder));
            },
            &reached);
    }
    QVERIFY2(reached.there, qPrintable(step.said.join(" | ")));
    QCOMPARE(step.said, QStringList{"done"});
    QCOMPARE(testing::everythingIn(mine), before);
    QVERIFY(!QFileInfo::exists(QDir(movedTo).filePath("VaviDizer.db-journal")));
}

void tst_DatabaseNames::aPipePutAtAFileAStepReadsIsRefused_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("when");   // "as checked": in place of the copy the step checks (a restore's,
                                         // once checked, before it is synced); else as VD_SWAP_AFTER says;
                                         // empty: it stands there as the step begins
    QTest::addColumn<QString>("name");   // in the program's folder, or "~/" in the step's home
    QTest::addColumn<QString>("told");   // <name>: the name; <tag>: a random part of a name the step made
    QTest::newRow("the restore's part, made and then a pipe")
        << "restore"
        << "make/VaviDizer.db.part/.pipe"
        << "VaviDizer.db.part"
        << "restore: The file <name> cannot be written: it is a named pipe, not a regular file.";
    QTest::newRow("the restore's part, a pipe once it is checked, as it is synced")
        << "restore"
        << "as checked"
        << "VaviDizer.db.part"
        << "restore: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("the compaction's copy, a pipe as it is checked")
        << "compaction"
        << "as checked"
        << "TTTemp.db"
        << "compaction: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("a backup's part, a pipe as it is checked")
        << "backup"
        << "as checked"
        << ".School Backup.db.<tag>.part"
        << "backup: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("the restore source, a pipe once the screen looked at it")
        << "restore from"
        << "look/outside.db/.pipe"
        << "~/outside.db"
        << "source: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("the restore source, a pipe between the screen's look at it and its open")
        << "restore from"
        << "opening/outside.db/.pipe"
        << "~/outside.db"
        << "source: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("the restore source, a pipe between the restore's look at it and its open")
        << "restore step"
        << "opening/outside.db/.pipe"
        << "~/outside.db"
        << "restore step: The file <name> cannot be read: it is a named pipe, not a regular file.";
    QTest::newRow("the restore's part, a pipe between the check's look at it and its open")
        << "restore"
        << "opening/VaviDizer.db.part/.pipe"
        << "VaviDizer.db.part"
        << "restore: The file <name> cannot be written: it is a named pipe, not a regular file.";
    QTest::newRow("the restore source a pipe as the restore copies it")
        << "restore step"
        << ""
        << "~/outside.db"
        << "restore step: The file <name> cannot be read: it is a named pipe, not a regular file.";
}

// A named pipe put at a file that a step reads, copies or syncs (by another member, or by whoever may write
// the folder of the restore's source), right after the step looked at the name, made the file or wrote
// it, would have the step wait for a writer for good, every other workstation shut out meanwhile: the step
// takes each such file without waiting and refuses a pipe by its name. Each step runs in a process of its
// own, ended when it does not end: one that waits is never judged done. For any user.
void tst_DatabaseNames::aPipePutAtAFileAStepReadsIsRefused() {
    QFETCH(QString, role);
    QFETCH(QString, when);
    QFETCH(QString, name);
    QFETCH(QString, told);
    const School runner = testing::theRunner();
    SchoolFolder f(runner);
    if (QTest::currentTestFailed())
        return;
    const QString home = f.schoolsHome;
    QCOMPARE(runAs({"open", f.folder}, Who::Runner, runner, home).said, QStringList{"done"});
    const QString source = QDir(home).filePath("outside.db");
    QStringList args{role, f.folder};
    if (role.startsWith("restore ")) {
        args << source;
        if (when.isEmpty())
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        else
            QCOMPARE(runAs({"backup to", f.folder, source}, Who::Runner, runner, home).said,
                     QStringList{"done"});
    } else if (when == "as checked") {
        args << "pipe as checked";
    }
    const QString planted = when.isEmpty()          ? QString()
                            : when == "as checked"  ? QDir(f.folder).filePath(".pipe")
                            : name.startsWith("~/") ? QDir(home).filePath(when.section('/', 2))
                                                    : QDir(f.folder).filePath(when.section('/', 2));
    if (!planted.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);

    const Child step = when.isEmpty() || when == "as checked"
                           ? runAs(args, Who::Runner, runner, home)
                           : runWithSwap(args, Who::Runner, runner, f, home, when);
    QVERIFY2(!step.killed, qPrintable("it waited: " + step.said.join(" | ")));
    const QString path =
        name.startsWith("~/") ? QDir(home).filePath(name.mid(2)) : QDir(f.folder).filePath(name);
    const QRegularExpression refusal(
        "^" +
        QRegularExpression::escape(QString(told).replace("<name>", QDir::toNativeSeparators(path)))
            .replace(QRegularExpression::escape("<tag>"), "[A-Za-z0-9]{6}") +
        "$");
    QVERIFY2(step.said.indexOf(refusal) >= 0, qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    if (!planted.isEmpty())
        QVERIFY2(!QFileInfo::exists(planted), "the pipe was never put at the name");
    // The school's database is whole: the program opens it as ever.
    QCOMPARE(runAs({"open", f.folder}, Who::Runner, runner, home).said, QStringList{"done"});
}

VD_TEST_MAIN_WITH_SCREEN_CHILD(tst_DatabaseNames, runChild)

#include "tst_databasenames.moc"
