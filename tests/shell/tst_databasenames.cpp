// The database library resolves no name by itself: a link another user put at one of the names of the
// program's databases (the main, help and backup-log databases, the compaction's copy, a restore's part)
// is refused by its name, or removed as a link where the program removes, before the library opens
// anything, whether the superuser or a member of the folder's group runs the program. Nothing the link
// leads to is read or written: neither a database of the other user's, nor that database's journal name
// linked on to a file of the runner's, nor a keyed database of the runner's own elsewhere. A link of the
// runner's own is followed one name at a time, never through another user's link on its way. Each step
// runs in a process of its own (this program started again with "--child"), as the user it is the step of.

#include "data/DatabaseFiles.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "shell/rules/HelpRules.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>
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

// Runs the step as `who` with the library that puts the planted link at a name right after the step's
// look at it, or its making of it (`swap`, as VD_SWAP_AFTER takes it); the library is copied where the
// step's user may load it.
Child runWithSwap(const QStringList& args, const School& school, const SchoolFolder& f, const QString& swap) {
    const QString library = f.base->filePath("swap-after.so");
    if (!QFileInfo::exists(library) &&
        (!QFile::copy(VD_SWAP_AFTER_LIBRARY, library) || !testing::giveTo(library, 0, 0, 0755)))
        return {{"the swapping library cannot be copied"}, false, {}};
    QProcess process;
    testing::prepareStep(process, args, Who::School, school, f.schoolsHome);
    QProcessEnvironment env = process.processEnvironment();
    env.insert("LD_PRELOAD", library);
    env.insert("VD_SWAP_AFTER", swap);
    process.setProcessEnvironment(env);
    process.start();
    process.closeWriteChannel();
    return testing::collected(process);
}

// The school's folder as a group shares it, opened once by the school's user.
void shareWithTheGroup(const SchoolFolder& f, const School& school) {
    QVERIFY(giveNameTo(f.folder, school.user, school.group, 02770));
    QVERIFY(giveNameTo(data::settingsPath(f.folder), school.user, school.group, 0660));
    QCOMPARE(runAs({"open", f.folder}, Who::School, school, f.schoolsHome).said, QStringList{"done"});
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
    void aPathOutsideTheFolderGoesByTheSameRule_data();
    void aPathOutsideTheFolderGoesByTheSameRule();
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
    if (superuser) {
        QVERIFY(giveNameTo(f.folder, 0, 0, 0755));
        QVERIFY(giveNameTo(data::settingsPath(f.folder), 0, 0, 0600));
        QCOMPARE(runAs({"open", f.folder}, who, runner, home).said, QStringList{"done"});
    } else {
        shareWithTheGroup(f, school);
    }
    const Private mine(QDir(home).filePath("private"), runner.user, superuser ? 0 : school.firstGroup);
    if (QTest::currentTestFailed())
        return;
    const QString live = data::databasePath(data::DatabaseKind::Main, f.folder);
    QVERIFY(QFile::copy(live, mine.path("backup.db")));
    QVERIFY(giveNameTo(mine.path("backup.db"), runner.user, superuser ? 0 : school.firstGroup, 0600));
    const Members members(f.base->filePath("member's"), member, live, mine.path("text"));
    if (QTest::currentTestFailed())
        return;

    const QString link = QDir(f.folder).filePath(name);
    QFile::remove(link);
    QVERIFY(QFile::link(target == "runner's backup" ? mine.path("backup.db") : members.database(), link));
    QVERIFY(giveNameTo(link, member.user, school.group, 0));
    const QStringList before = testing::everythingIn(mine.folder) + testing::everythingIn(members.folder);

    const Child step = runAs({role, f.folder}, who, runner, home);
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
    QTest::newRow("the backup log, through a folder the member linked elsewhere")
        << "backup"
        << "BackupRestoreDetails.db"
        << "out/BackupRestoreDetails.db"
        << "backup: <refusal>";
}

// The runner's own link at a name of the folder leads through a folder ("out") that another member
// linked to a folder of the runner's own elsewhere: that folder's link is refused by its name, and
// nothing of the runner's elsewhere changes.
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
    said.replace("<refusal>", refusalOf(out, member));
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
    const QString refusal = refusalOf(QDir(f.folder).filePath(name), member);
    QVERIFY2(step.said.join('\n').contains(refusal),
             qPrintable(step.said.join(" | ") + "\n" + step.stderrText));
    QVERIFY2(!QFileInfo::exists(planted), "the member's link was never put at the name");
    QCOMPARE(testing::everythingIn(mine.folder) + testing::everythingIn(members.folder), before);
}

void tst_DatabaseNames::aPathOutsideTheFolderGoesByTheSameRule_data() {
    QTest::addColumn<QString>("owner");   // of the link on the way: "member", "runner", "superuser"
    QTest::addColumn<bool>("followed");
    QTest::newRow("a member's link on the way") << "member" << false;
    QTest::newRow("the runner's own link on the way") << "runner" << true;
    QTest::newRow("the system's link on the way, the superuser's") << "superuser" << true;
}

// A backup typed to a path outside the program's folder goes where a link on its way leads only where the
// runner made the link, or the superuser (the system's own links): another user's link there is refused
// by its name, and nothing of the runner's it leads to changes.
void tst_DatabaseNames::aPathOutsideTheFolderGoesByTheSameRule() {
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
    const QStringList before = testing::everythingIn(scene.mine.folder);

    const QString backup = QDir(link).filePath("School Backup.db");
    const Child step =
        runAs({"backup to", scene.folder.folder, backup}, Who::School, school, scene.folder.schoolsHome);
    if (followed) {
        QCOMPARE(step.said, QStringList{"done"});
        QVERIFY(QFileInfo(scene.mine.path("School Backup.db")).isFile());
    } else {
        QVERIFY2(step.said.join('\n').contains(refusalOf(link, member)), qPrintable(step.said.join(" | ")));
        QCOMPARE(testing::everythingIn(scene.mine.folder), before);
    }
}

VD_TEST_MAIN_WITH_SCREEN_CHILD(tst_DatabaseNames, runChild)

#include "tst_databasenames.moc"
