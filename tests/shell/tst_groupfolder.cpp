// A program folder the users of one group share (the folder's group may write to it, others may not):
// everything the program and the database library make there is the group's to read and write (files
// 0660, folders 2770), whatever the umask, the settings file with its key included, so that two members
// of the group work a whole day side by side, each with what the other made: a first start by either,
// starts, saves beside each other, the password command, a backup, a restore of the other's backup, a
// compaction, an export and a print into the folder. In a folder the group may not write to, what is made
// stays the owner's alone. In a group's folder with the sticky bit as well, each member's files stay its
// own, and the folders made there are sticky too (3770): a step that would replace or remove another
// member's file is refused by name, before the screens ask anything, and leaves the folder as it was, and
// every other step goes through. Such a folder set up by the superuser is given to the member who starts
// first; one left to a user who is none of the members is refused with the command that gives it to one.
// Each step runs in a process of its own (this program started again with "--child"), as the member it is
// the step of, under the umask of the row.

#include "app/ScreenTable.h"
#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "maintenance/screens/frmFileBackupRestore.h"
#include "output/WorkbookWriter.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Accounts.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <grp.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

using modVaviDizer::gcnnVaviDizer;

namespace {

using testing::replaced;
using testing::saveOnce;
using testing::say;

QString key() { return modVaviDizer::Settings().databaseKey; }

QString backupPath(const QString& folder) { return QDir(folder).filePath("School Backup.db"); }

// Another member's workstation: saves without a pause from its first save until its input ends, then
// says whether any save was refused.
void savesUntilTold() {
    QString refusal;
    saveOnce(gcnnVaviDizer);
    say("saving");
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (::poll(&input, 1, 0) == 0) {
        try {
            saveOnce(gcnnVaviDizer);
        } catch (const data::DbError& e) {
            refusal = e.description();
        }
    }
    say(refusal.isEmpty() ? QString("none refused") : "refused: " + refusal);
}

// Logged as the backup and restore screens log them, into the log another member may have made.
void logged(maintenance::LogKind kind, const QString& backup) {
    data::Database log;
    modVaviDizer::OpenSideDatabase(log, data::DatabaseKind::BackupLog);
    maintenance::AddLogEntry(log, kind, backup, QDate(2024, 1, 15));
}

// The backup and restore screen, or the compaction's menu item, worked as a user works them, each
// question answered so that the step goes ahead: says every message shown, in turn.
void onTheScreen(const QString& role, const QString& folder) {
    Messages::Script script;
    script.setOnShow([&script](const Messages::Shown& box) {
        say("message: " + Messages::displayText(box.text).replace('\n', ' '));
        const bool question =
            box.buttons == Messages::Buttons::YesNo || box.buttons == Messages::Buttons::YesNoCancel;
        script.answer(question ? Messages::Answer::Yes : Messages::Answer::Ok);
    });
    app::RegisterScreens();
    modVaviDizer::SetApplicationFolder(folder);
    modVaviDizer::ConnectDatabase();
    if (role == "compaction from the menu") {
        maintenance::CompactDatabaseCommand();
        return;
    }
    testing::ScreenDriver w("frmFileBackupRestore");
    if (role == "restore on the screen") {
        w.child<QRadioButton>("optRecovery")->click();
        w.type("txtSourcePath", backupPath(folder));
    } else {
        w.type("txtDestinationPath", backupPath(folder));
    }
    w.click("cmdBackup");
}

// A step of a member's day, in a process of its own under the umask given (octal): says what it came
// to, or "<role>: " and why it was refused.
int runChild(const QStringList& args) {
    const QString role = args.value(0), folder = args.value(1);
    ::umask(mode_t(args.value(2).toUInt(nullptr, 8)));
    const testing::SaysWhatItMeets told(3);
    try {
        if (role.endsWith(" on the screen") || role == "compaction from the menu") {
            onTheScreen(role, folder);
            return 0;
        }
        if (role == "start") {
            testing::startToMainWindow(folder);
            return 0;
        }
        if (role == "password") {
            testing::setUtilityPassword(folder);
            return 0;
        }
        if (role == "start and close") {
            // The program's Close, from the main window's menu.
            if (testing::startToMainWindow(folder))
                shell::mdiVaviDizer::Current()->mnuClose_Click();
            return 0;
        }
        modVaviDizer::SetApplicationFolder(folder);
        modVaviDizer::ConnectDatabase();
        if (role == "killed save") {
            // Ended as a power cut would end it, once the save's journal is written.
            data::Transaction t(gcnnVaviDizer);
            gcnnVaviDizer.execute("UPDATE DayMaster SET DayName = upper(DayName)");
            say("killed when its journal was written");
            ::raise(SIGKILL);
        } else if (role == "killed spilled save") {
            // Ended as a power cut would end it, once the save has written into the database itself: a
            // cache of one page spills what the save changed into the file before the save ends, so that
            // only the journal can undo it.
            gcnnVaviDizer.execScript("PRAGMA cache_size = 1");
            data::Transaction t(gcnnVaviDizer);
            gcnnVaviDizer.execute("UPDATE DayMaster SET DayName = upper(DayName)");
            for (int i = 0; i < 2000; ++i)
                gcnnVaviDizer.execute("INSERT INTO AccessedDate VALUES (?)", {QString("2024-01-15")});
            say("killed when it wrote into the database");
            ::raise(SIGKILL);
        } else if (role == "first day") {
            say(gcnnVaviDizer.scalar("SELECT DayName FROM DayMaster WHERE DayCode = 1").toString());
        } else if (role == "saves beside") {
            savesUntilTold();
        } else if (role == "saves") {
            for (int i = 0; i < 20; ++i)
                saveOnce(gcnnVaviDizer);
            say("saved 20");
        } else if (role == "backup") {
            maintenance::BackupDatabase(gcnnVaviDizer, backupPath(folder), key());
            logged(maintenance::LogKind::Backup, backupPath(folder));
            say("backed up");
        } else if (role == "restore") {
            say(replaced(maintenance::RestoreDatabase(gcnnVaviDizer, folder, backupPath(folder), key()),
                         "restored"));
            logged(maintenance::LogKind::Restore, backupPath(folder));
        } else if (role == "compaction") {
            say(replaced(maintenance::CompactDatabase(gcnnVaviDizer, folder, key()), "compacted"));
        } else if (role == "export") {
            const QString path = output::newExportPath("Class Time Table", "10-A");
            output::WorkbookWriter book(path);
            book.write(0, 0, "Monday", {});
            book.close(path);
            say("exported");
        } else if (role == "print") {
            testing::printIntoTheFolder(folder);
            say("printed");
        }
    } catch (const data::DbError& e) {
        say(role + ": " + e.description());
    } catch (const std::exception& e) {
        say(role + ": " + e.what());
    }
    return 0;
}

using testing::Child;
using testing::School;
using testing::SchoolFolder;
using testing::Who;

// A user who works in the folder, with a home of its own.
struct Member {
    School user;
    QString home;
};

// The names a day leaves in the folder, and the folders in it that hold what it made.
const QStringList kLeftByADay{"BackupRestoreDetails.db",
                              "BackupRestoreDetails.db-turn",
                              "Exports",
                              "Register.pdf",
                              "School Backup.db",
                              "TTTemp.db",
                              "Temp",
                              "VaviDizer.bak",
                              "VaviDizer.db",
                              "VaviDizer.db-turn",
                              "VaviDizer.ini",
                              "VaviDizer.ini.lock",
                              "VaviDizer.setup.lock",
                              "VaviDizer.workstations",
                              "VaviDizerhelp.db"};

// What stands in the folder: its names, and whether Temp and Exports, where they stand, are empty.
QStringList leftIn(const QString& folder) {
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = QDir(folder).entryList(all, QDir::Name);
    for (const QString& inside : {QStringLiteral("Temp"), QStringLiteral("Exports")})
        if (names.contains(inside) && QDir(QDir(folder).filePath(inside)).entryList(all).isEmpty())
            names << inside + " is empty";
    return names;
}

// The members' day on one folder, under one umask, and the group and permissions everything made there
// is to have.
struct Day {
    QString folder;
    QString umask;
    gid_t group = 0;
    mode_t fileMode = 0;
    mode_t folderMode = 0;
    // What the day leaves in the folder besides kLeftByADay.
    QStringList leftBesides = {};

    // The step, as the member, says what is expected, and nothing else.
    void step(const Member& who, const QString& role, const QStringList& expected) const {
        const Child done = testing::runAs({role, folder, umask}, Who::School, who.user, who.home);
        QVERIFY2(done.said == expected, qPrintable(QString("%1 by %2 said: %3 %4")
                                                       .arg(role)
                                                       .arg(who.user.user)
                                                       .arg(done.said.join(" | "), done.stderrText)));
    }

    // Everything that stands in the folder has the group and permissions of the day.
    void madeAsItShould() const {
        QCOMPARE(testing::madeOtherwise(folder, group, fileMode, folderMode), QStringList());
    }

    // The member saves twenty times while the other saves without a pause from before the first to
    // after the last: no save of either is refused.
    void savesBeside(const Member& who, const Member& other) const {
        QProcess neighbour;
        testing::prepareStep(neighbour, {"saves beside", folder, umask}, Who::School, other.user, other.home);
        neighbour.start();
        const QByteArray first = testing::lineFrom(neighbour);
        if (first != "saving") {
            neighbour.kill();
            testing::ended(neighbour);
            QFAIL(qPrintable("the neighbour did not save: " + first + neighbour.readAllStandardError()));
        }
        step(who, "saves", {"saved 20"});
        neighbour.closeWriteChannel();
        QVERIFY(testing::ended(neighbour));
        QCOMPARE(QString::fromLocal8Bit(neighbour.readAllStandardOutput()).trimmed(),
                 QString("none refused"));
    }

    // A whole day: the first member sets the folder up, then the two take turns, each using what the
    // other made last (a save the first's power cut ended half-way is rolled back by the second's start,
    // from the journal it left), then save beside each other; what is made then has the day's modes.
    void whole(const Member& first, const Member& second) const {
        const QStringList password{"asked", "asked", "password set"};
        for (const auto& [who, role, expected] :
             std::initializer_list<std::tuple<Member, QString, QStringList>>{
                 {first, "start", {"main window"}},
                 {second, "start", {"main window"}},
                 {second, "password", password},
                 {first, "start", {"main window"}},
                 {first, "password", password},
                 {first, "killed save", {"killed when its journal was written"}},
                 {second, "start", {"main window"}},
                 {first, "backup", {"backed up"}},
                 {second, "restore", {"restored"}},
                 {first, "compaction", {"compacted"}},
                 {second, "start", {"main window"}},
                 {second, "compaction", {"compacted"}},
                 {first, "start", {"main window"}},
                 {second, "backup", {"backed up"}},
                 {first, "restore", {"restored"}},
                 {second, "export", {"exported"}},
                 {first, "export", {"exported"}},
                 {first, "print", {"printed"}},
                 {second, "print", {"printed"}},
             }) {
            step(who, role, expected);
            if (QTest::currentTestFailed())
                return;
            if (role == "killed save") {
                QVERIFY(leftIn(folder).contains("VaviDizer.db-journal"));
                madeAsItShould();
            }
        }
        savesBeside(first, second);
        if (QTest::currentTestFailed())
            return;
        savesBeside(second, first);
        if (QTest::currentTestFailed())
            return;
        QStringList left = kLeftByADay + leftBesides;
        left.sort();
        QCOMPARE(leftIn(folder), left);
        madeAsItShould();
    }
};

// The user's name, or its number where the system has none (as the users the tests make have none).
QString nameOf(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

// What the folder's sticky bit says of a file of the folder's owner that another member's step would
// replace or remove.
QString ownersFile(const QString& folder, uid_t owner) {
    return QString("it belongs to the user %1, and its folder %2 has the sticky bit, which keeps each "
                   "user's files there their own: only the user %1, who owns the folder too,")
        .arg(nameOf(owner), folder);
}

// A step refused so: `refused`, then the file and why.
QString stepRefused(const QString& refused, const QString& folder, const QString& name, uid_t owner) {
    return QString("%1: %2 would be replaced or removed, but %3 may do this.")
        .arg(refused, QDir(folder).filePath(name), ownersFile(folder, owner));
}

// A value refused for the settings file so; `howTo`: what the refusal says after that, of the owner.
QString settingRefused(const QString& what, const QString& folder, uid_t owner, const QString& howTo = {}) {
    return QString("%1 cannot be written into the settings file %2: %3 may replace or remove it%4.")
        .arg(what, QDir(folder).filePath("VaviDizer.ini"), ownersFile(folder, owner), howTo);
}

// The group's name, or its number where the system has none (as the groups the tests give have none).
QString groupNameOf(gid_t group) {
    const struct group* entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

// What a refusal says where the file's owner is none of the folder's members (`why`): the one command by
// which the superuser gives the paths to the member.
QString givenToTheMember(const QString& why, const School& member, const QStringList& paths) {
    QStringList quoted;
    for (const QString& path : paths)
        quoted << "'" + path + "'";
    return QString("; %1: give %2 to a member of the group %3 (as the superuser: chown %4:%3 %5)")
        .arg(why, paths.size() == 1 ? "it" : "them", groupNameOf(member.group), nameOf(member.user),
             quoted.join(' '));
}

// The command a refusal tells the superuser to run, run so, for the member where it leaves the member to
// be named: true when it did its work.
bool runAsItSays(const QString& refusal, const QString& member = {}) {
    const QRegularExpressionMatch told =
        QRegularExpression(R"(\(as the superuser: (chown [^)]*)\))").match(refusal);
    if (!told.hasMatch())
        return false;
    QString command = told.captured(1);
    command.replace("MEMBER", member);
    QProcess shell;
    shell.start("/bin/sh", {"-c", command});
    return testing::ended(shell) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

// A user the system keeps an account of outside the group: the folder's owner as one who left the
// folder's group stands to it.
std::optional<uid_t> aUserOutside(gid_t group) {
    const passwd* entry = ::getpwnam("nobody");
    if (!entry || entry->pw_gid == group)
        return std::nullopt;
    return entry->pw_uid;
}

// The files and folders in the folder, and below it, that the user owns, each with what it is: a file
// replaced by another of the same name is another file.
std::map<QString, std::pair<dev_t, ino_t>> ownedBy(const QString& folder, uid_t user) {
    std::map<QString, std::pair<dev_t, ino_t>> owned;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid == user)
            owned[QDir(folder).relativeFilePath(path)] = {st.st_dev, st.st_ino};
    }
    return owned;
}

// True when the main database's journal holds a save that must be undone (a hot journal, begun with its
// header): the library rolls back such a journal at the next read, where an empty or zeroed one it leaves.
bool hasSaveToUndo(const QString& folder) {
    QFile journal(QDir(folder).filePath("VaviDizer.db-journal"));
    return journal.open(QIODevice::ReadOnly) && journal.read(8) == QByteArray::fromHex("d9d505f920a163d7");
}

// A step of a day in a folder whose sticky bit keeps each member's files its own: the member, what it
// does, and what it says; a step that is refused leaves the folder as it was, byte for byte.
struct StickyStep {
    const Member* who;
    QString role;
    QStringList said;
    bool refused = false;
};

// The day's steps, one after the other. A step of the member who does not own the folder leaves every
// file and folder of the owner's where it was, the same file (written in place at most): none is
// replaced or removed, in the folder or in its folders.
void stickyDay(const Day& day, const Member& owner, const std::vector<StickyStep>& steps) {
    for (const StickyStep& s : steps) {
        const bool owners = s.who->user.user == owner.user.user;
        const QStringList before = testing::everythingIn(day.folder);
        const auto ownersBefore = ownedBy(day.folder, owner.user.user);
        day.step(*s.who, s.role, s.said);
        if (QTest::currentTestFailed())
            return;
        if (s.refused)
            QCOMPARE(testing::everythingIn(day.folder), before);
        if (!owners) {
            const auto ownersAfter = ownedBy(day.folder, owner.user.user);
            QStringList replaced;
            for (const auto& [name, id] : ownersBefore)
                if (const auto after = ownersAfter.find(name);
                    after == ownersAfter.end() || after->second != id)
                    replaced << name;
            QVERIFY2(replaced.isEmpty(),
                     qPrintable(s.role + " replaced or removed the owner's " + replaced.join(", ")));
        }
        if (s.role == "killed spilled save") {
            QVERIFY2(hasSaveToUndo(day.folder), "the save left no journal to undo it with");
            day.madeAsItShould();
        }
        if (QTest::currentTestFailed())
            return;
    }
}

// A home of the member's own, beside the folder.
QString homeOf(const SchoolFolder& f, const School& member) {
    const QString home = f.base->filePath(QStringLiteral("home of %1").arg(member.user));
    return QDir().mkdir(home) && testing::giveTo(home, member.user, member.firstGroup, 0700) ? home
                                                                                             : QString();
}

// Gives the folder the permissions of the row, and the settings file as a school gives it: the group's
// in a folder of the group, else the owner's alone.
bool giveTheFolder(const SchoolFolder& f, mode_t mode) {
    const mode_t settings = (mode & S_IWGRP) ? 0660 : 0600;
    return ::chmod(QFile::encodeName(f.folder).constData(), mode) == 0 &&
           ::chmod(QFile::encodeName(data::settingsPath(f.folder)).constData(), settings) == 0;
}

// The school's user and a second member of its group, or why two such users cannot run steps here.
std::optional<std::pair<School, School>> twoMembers(QString& why) {
    const std::optional<School> school = testing::theSchool();
    const std::optional<School> second = school ? testing::aSecondMember(*school) : std::nullopt;
    if (!second) {
        why = QString("Two users of one group are needed, and only the superuser can run steps as users of "
                      "its choice; these tests run as the user %1.")
                  .arg(::geteuid());
        return std::nullopt;
    }
    for (const School& member : {*school, *second})
        if (why = testing::whyTheSchoolCannotRun(member); !why.isEmpty())
            return std::nullopt;
    return std::pair{*school, *second};
}

// The rows of a day of two members: which of them starts first (the column named), under which umask.
void whoStartsFirstUnderWhichUmask(const char* column) {
    QTest::addColumn<bool>(column);
    QTest::addColumn<QString>("umask");
    for (const QString umask : {"077", "022"}) {
        QTest::newRow(qPrintable("the folder's owner starts first, umask " + umask)) << false << umask;
        QTest::newRow(qPrintable("the other member starts first, umask " + umask)) << true << umask;
    }
}

}   // namespace

class tst_GroupFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void twoMembersWorkADaySideBySide_data();
    void twoMembersWorkADaySideBySide();
    void twoMembersWorkADayInAStickyFolder_data();
    void twoMembersWorkADayInAStickyFolder();
    void aMemberReplacesItsOwnDatabaseBesideTheOwnersJournal();
    void whatOneMemberMakesHasTheFoldersModes_data();
    void whatOneMemberMakesHasTheFoldersModes();
    void aFolderSetUpByTheSuperuser_data();
    void aFolderSetUpByTheSuperuser();
    void theFoldersOwnerLeavesTheGroup_data();
    void theFoldersOwnerLeavesTheGroup();
};

// The two members the superuser's rows run steps as are members of the folder's group as the system's
// lists tell it, as a school's members are: each step sees the lists with their accounts (Accounts.h).
void tst_GroupFolder::init() {
    if (::geteuid() != 0)
        return;
    QString why;
    QVERIFY2(testing::giveStepsAccounts({.user = true, .another = true}, &why), qPrintable(why));
}

void tst_GroupFolder::twoMembersWorkADaySideBySide_data() {
    // secondFirst: the second member sets the folder up; else the school's user
    whoStartsFirstUnderWhichUmask("secondFirst");
}

// Two users whose only shared group is the folder's (the folder the first's, 2770, the settings file
// 0660 as the school gives it to the group), one setting the folder up and the other following, then a
// whole day of both, each step using what the other made: every step goes through, and everything in
// the folder is then the group's to read and write, whatever the umask.
void tst_GroupFolder::twoMembersWorkADaySideBySide() {
    QFETCH(bool, secondFirst);
    QFETCH(QString, umask);
    QString why;
    const std::optional<std::pair<School, School>> members = twoMembers(why);
    if (!members)
        QSKIP(qPrintable(why));
    const std::optional<School> school = members->first, second = members->second;
    SchoolFolder f(*school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTheFolder(f, 02770));
    const Member owner{*school, f.schoolsHome}, other{*second, homeOf(f, *second)};
    QVERIFY(!other.home.isEmpty());

    const Day day{f.folder, umask, school->group, 0660, 02770};
    day.whole(secondFirst ? other : owner, secondFirst ? owner : other);
}

void tst_GroupFolder::twoMembersWorkADayInAStickyFolder_data() {
    // otherFirst: the member who does not own the folder starts first
    whoStartsFirstUnderWhichUmask("otherFirst");
}

// The two users of one group in the folder of the first, 3770 (the group's, and sticky as a school sets
// it up so that each member's files stay its own), with the settings file the owner's as the school gives
// it (0660): a whole day of both, each way round. The member who does not own the folder is refused by
// name, with the folder left as it was, wherever a step would replace or remove a file of the owner's
// (writing the settings file, a restore or a compaction of the owner's database, a backup over the
// owner's backup), and on the backup and restore screen and from the compaction's menu item before any
// question is asked; a save of the owner's killed once it wrote into the database is rolled back by the
// member's start through the owner's journal; the member's start and Close leave the owner's Temp as it
// is; everything else goes through for both, and what is made is the group's, the folders sticky.
void tst_GroupFolder::twoMembersWorkADayInAStickyFolder() {
    QFETCH(bool, otherFirst);
    QFETCH(QString, umask);
    QString why;
    const std::optional<std::pair<School, School>> members = twoMembers(why);
    if (!members)
        QSKIP(qPrintable(why));
    const std::optional<School> school = members->first, second = members->second;
    SchoolFolder f(*school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTheFolder(f, 03770));
    const Member owner{*school, f.schoolsHome}, other{*second, homeOf(f, *second)};
    QVERIFY(!other.home.isEmpty());
    const Member *o = &owner, *m = &other;
    const QString& folder = f.folder;
    const uid_t u = school->user;

    const QStringList password{"asked", "asked", "password set"};
    const QStringList passwordRefused{"password: " + settingRefused("The utilities' password", folder, u),
                                      "Nothing was changed."};
    const QStringList closed{"main window", "message: Do You Want To Close 'Plenor-VaviDizer' ?", "ended"};
    const auto refusedOn = [&](const QString& role, const QString& refused, const QString& name) {
        return QStringList{role + ": " + stepRefused(refused, folder, name, u)};
    };
    const QStringList restoreRefused =
        refusedOn("restore", "The database cannot be restored", "VaviDizer.db");
    const QStringList compactionRefused =
        refusedOn("compaction", "The database cannot be compacted", "VaviDizer.db");
    // The screens tell the refusal before they ask anything.
    const auto toldOnTheScreen = [&](const QString& refused, const QString& name) {
        return QStringList{"message: " + stepRefused(refused, folder, name, u)};
    };
    const QStringList restoreToldOnTheScreen =
        toldOnTheScreen("The database cannot be restored", "VaviDizer.db");
    const QStringList compactionToldFromTheMenu =
        toldOnTheScreen("The database cannot be compacted", "VaviDizer.db");
    const std::vector<StickyStep> ownerFirst{
        {o, "start", {"main window"}},
        {m, "start", {"main window"}},
        {m, "password", passwordRefused, true},
        {o, "start", {"main window"}},
        {o, "password", password},
        {o, "killed spilled save", {"killed when it wrote into the database"}},
        {m, "start", {"main window"}},
        {m, "first day", {"Monday"}},
        {o, "backup", {"backed up"}},
        {m, "restore", restoreRefused, true},
        {m, "restore on the screen", restoreToldOnTheScreen, true},
        {o, "compaction", {"compacted"}},
        {m, "start", {"main window"}},
        {m, "compaction", compactionRefused, true},
        {m, "compaction from the menu", compactionToldFromTheMenu, true},
        {o, "start", {"main window"}},
        {m, "backup", refusedOn("backup", "The backup cannot be made", "School Backup.db"), true},
        {m, "backup on the screen", toldOnTheScreen("The backup cannot be made", "School Backup.db"), true},
        {o, "restore", {"restored"}},
        {m, "export", {"exported"}},
        {o, "export", {"exported"}},
        {o, "print", {"printed"}},
        {m, "print", {"printed"}},
        {m, "start and close", closed},
        {o, "start and close", closed},
    };
    const std::vector<StickyStep> otherFirstDay{
        {m, "start", {"message: " + settingRefused("The database password", folder, u), "refused"}, true},
        {o, "start", {"main window"}},
        {o, "password", password},
        {m, "start", {"main window"}},
        {m, "password", passwordRefused, true},
        {m, "killed spilled save", {"killed when it wrote into the database"}},
        {o, "start", {"main window"}},
        {o, "first day", {"Monday"}},
        {m, "backup", {"backed up"}},
        {o, "restore", {"restored"}},
        {m, "compaction", compactionRefused, true},
        {m, "compaction from the menu", compactionToldFromTheMenu, true},
        {o, "start", {"main window"}},
        {o, "compaction", {"compacted"}},
        {m, "start", {"main window"}},
        {o, "backup", {"backed up"}},
        {m, "restore", restoreRefused, true},
        {m, "restore on the screen", restoreToldOnTheScreen, true},
        {o, "export", {"exported"}},
        {m, "export", {"exported"}},
        {m, "print", {"printed"}},
        {o, "print", {"printed"}},
        {m, "start and close", closed},
        {o, "start and close", closed},
    };
    const Day day{folder, umask, school->group, 0660, 03770};
    stickyDay(day, owner, otherFirst ? otherFirstDay : ownerFirst);
    if (QTest::currentTestFailed())
        return;
    day.savesBeside(owner, other);
    if (QTest::currentTestFailed())
        return;
    day.savesBeside(other, owner);
    if (QTest::currentTestFailed())
        return;
    // The databases' journals stay, emptied in place; Temp went with the owner's Close.
    QStringList left = kLeftByADay + QStringList{"BackupRestoreDetails.db-journal", "VaviDizer.db-journal"};
    left.removeAll("Temp");
    left.sort();
    QCOMPARE(leftIn(folder), left);
    day.madeAsItShould();
}

// In the owner's sticky folder (3770), with the settings file given to the other member: the member's
// first start makes the databases its own, and the member restores and compacts its database itself
// while the journal beside it is the owner's (the owner saved first): the journal is emptied in place and
// stays the owner's, and a save of the member's killed half-way through it is rolled back by the
// member's next step. A database file that a start of the owner's killed while it was made left under its
// temporary name is the owner's to remove: the member's start is refused by name and leaves the folder
// as it was.
void tst_GroupFolder::aMemberReplacesItsOwnDatabaseBesideTheOwnersJournal() {
    QString why;
    const std::optional<std::pair<School, School>> members = twoMembers(why);
    if (!members)
        QSKIP(qPrintable(why));
    const std::optional<School> school = members->first, second = members->second;
    SchoolFolder f(*school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTheFolder(f, 03770));
    QVERIFY(testing::giveTo(data::settingsPath(f.folder), second->user, second->group, 0660));
    const Member owner{*school, f.schoolsHome}, other{*second, homeOf(f, *second)};
    QVERIFY(!other.home.isEmpty());
    const QDir folder(f.folder);
    const QString journal = folder.filePath("VaviDizer.db-journal");
    const QString ownersOwners = QString("%1:%2").arg(school->user).arg(school->group);
    const Day day{f.folder, "077", school->group, 0660, 03770};

    // The member's Close takes its Temp away, so that the owner's start makes the one that stays.
    day.step(other, "start and close",
             {"main window", "message: Do You Want To Close 'Plenor-VaviDizer' ?", "ended"});
    day.step(owner, "start", {"main window"});
    QCOMPARE(testing::ownersOf(folder.filePath("Temp")), ownersOwners);
    // The owner's saves make the journal anew, the owner's.
    QVERIFY(QFile::remove(journal));
    day.step(owner, "saves", {"saved 20"});
    QCOMPARE(testing::ownersOf(journal), ownersOwners);
    day.step(other, "killed spilled save", {"killed when it wrote into the database"});
    QVERIFY(hasSaveToUndo(f.folder));
    day.step(other, "backup", {"backed up"});
    day.step(other, "first day", {"Monday"});
    day.step(other, "restore", {"restored"});
    day.step(other, "compaction", {"compacted"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(testing::ownersOf(folder.filePath("VaviDizer.db")), second->owners());
    QCOMPARE(testing::ownersOf(journal), ownersOwners);
    QCOMPARE(QFileInfo(journal).size(), 0);
    day.madeAsItShould();

    const QString help = folder.filePath("VaviDizerhelp.db");
    QVERIFY(QFile::rename(help, help + ".new"));
    QVERIFY(testing::giveTo(help + ".new", school->user, school->group, 0660));
    const QStringList before = testing::everythingIn(f.folder);
    day.step(other, "start",
             {QString("message: The database file %1 cannot be created: %1.new would be replaced or removed, "
                      "but %2 may do this.")
                  .arg(help, ownersFile(f.folder, school->user)),
              "ended"});
    QCOMPARE(testing::everythingIn(f.folder), before);
}

void tst_GroupFolder::whatOneMemberMakesHasTheFoldersModes_data() {
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<QString>("umask");
    // Of every file and every folder in the folder after the day.
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<uint>("subfolderMode");
    QTest::addColumn<QStringList>("leftBesides");   // what the day leaves besides kLeftByADay
    for (const QString umask : {"077", "022"})
        QTest::newRow(qPrintable("a group's folder, umask " + umask))
            << 02770u << umask << 0660u << 02770u << QStringList();
    QTest::newRow("a group's folder without the set-group-ID bit, umask 077")
        << 0770u << "077" << 0660u << 02770u << QStringList();
    // The databases' journals stay there, emptied in place.
    QTest::newRow("a group's folder with the sticky bit, umask 077")
        << 03770u << "077" << 0660u << 03770u
        << QStringList{"BackupRestoreDetails.db-journal", "VaviDizer.db-journal"};
    for (const QString umask : {"022", "002"})
        QTest::newRow(qPrintable("a folder the group may read only, umask " + umask))
            << 0750u << umask << 0600u << 0700u << QStringList();
}

// One member's whole day in its folder of another group of its own (of its only group, where it has no
// other): in a folder the group may write to, everything made there is the group's to read and write
// whatever the umask, a sticky one too, where the owner's every step goes through as well and the
// folders made there are sticky; where the group may only read, it stays the owner's alone. Either way it
// has the folder's group.
void tst_GroupFolder::whatOneMemberMakesHasTheFoldersModes() {
    QFETCH(uint, folderMode);
    QFETCH(QString, umask);
    QFETCH(uint, fileMode);
    QFETCH(uint, subfolderMode);
    QFETCH(QStringList, leftBesides);
    // A user of one group only works in a folder of that group: the modes show all the same, though the
    // group given to what is made is the one it has anyway.
    const School school = testing::theSchool().value_or(School{::geteuid(), ::getegid(), ::getegid(), false});
    if (const QString why = testing::whyTheSchoolCannotRun(school); !why.isEmpty())
        QSKIP(qPrintable(why));
    SchoolFolder f(school);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTheFolder(f, folderMode));
    const Member alone{school, f.schoolsHome};

    const Day day{f.folder, umask, school.group, mode_t(fileMode), mode_t(subfolderMode), leftBesides};
    day.whole(alone, alone);
}

void tst_GroupFolder::aFolderSetUpByTheSuperuser_data() {
    // Whose the superuser makes the folder and the settings file.
    QTest::addColumn<QString>("owner");
    QTest::newRow("the member who starts first's") << "member";
    QTest::newRow("the superuser's") << "superuser";
    QTest::newRow("a user's outside the folder's group") << "outside";
}

// A group's folder set up by the superuser: the folder the group's and sticky (3770), the settings file
// the group's (0660), both given to the member who starts first. That member's first start makes the key
// and the databases, and the utilities' password is its to set; the second member starts, backs up and
// exports; everything made there is the group's, the folders made there sticky too. Where the folder and
// the settings file are left to a user who is none of the members (the superuser, who runs the program in
// no such folder, or a user outside the group), the member's first start is refused by name, the folder
// left as it was, with the one command that gives them to a member; run as the superuser, it lets the day
// go as above.
void tst_GroupFolder::aFolderSetUpByTheSuperuser() {
    QFETCH(QString, owner);
    QString why;
    const std::optional<std::pair<School, School>> members = twoMembers(why);
    if (!members)
        QSKIP(qPrintable(why));
    const School first = members->first, second = members->second;
    uid_t ownersUser = first.user;
    QString noMember;
    if (owner == "superuser") {
        ownersUser = 0;
        noMember = "the superuser runs the program in no folder its group may write to";
    } else if (owner == "outside") {
        const std::optional<uid_t> outside = aUserOutside(first.group);
        if (!outside)
            QSKIP("The system keeps no account of the user nobody outside the folder's group.");
        ownersUser = *outside;
        noMember = QString("the user %1 is not in the folder's group %2")
                       .arg(nameOf(*outside), groupNameOf(first.group));
    }
    SchoolFolder f(first);
    if (QTest::currentTestFailed())
        return;
    const QString settings = data::settingsPath(f.folder);
    QVERIFY(testing::giveTo(f.folder, ownersUser, first.group, 03770));
    QVERIFY(testing::giveTo(settings, ownersUser, first.group, 0660));
    const Member one{first, f.schoolsHome}, two{second, homeOf(f, second)};
    QVERIFY(!two.home.isEmpty());
    const Day day{f.folder, "022", first.group, 0660, 03770};

    if (!noMember.isEmpty()) {
        const QStringList before = testing::everythingIn(f.folder);
        const QString refusal = settingRefused("The database password", f.folder, ownersUser,
                                               givenToTheMember(noMember, first, {f.folder, settings}));
        day.step(one, "start", {"message: " + refusal, "refused"});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testing::everythingIn(f.folder), before);
        if (owner == "superuser") {
            // Nor does the superuser start there itself; the command its refusal names gives the folder
            // and its first files to the member.
            const QString own =
                QString("The program's folder %1 may be written to by the group %2, whose members share it. "
                        "The superuser does not work in a folder that others may write to: give the folder "
                        "and what of the superuser's is in it to the member of the group %2 who is to start "
                        "the program first (as the superuser: chown -hR --from=root MEMBER:%2 %1), and run "
                        "the program as a member of the group.")
                    .arg(f.folder, groupNameOf(first.group));
            const School superuser{0, 0, 0, false};
            QCOMPARE(testing::runAs({"start", f.folder, "022"}, Who::Runner, superuser, f.othersHome).said,
                     (QStringList{"message: " + own, "refused"}));
            QCOMPARE(testing::everythingIn(f.folder), before);
            QVERIFY(runAsItSays(own, nameOf(first.user)));
        } else {
            QVERIFY(runAsItSays(refusal));
        }
    }
    day.step(one, "start", {"main window"});
    day.step(one, "password", {"asked", "asked", "password set"});
    day.step(two, "start", {"main window"});
    day.step(two, "backup", {"backed up"});
    day.step(two, "export", {"exported"});
    day.step(one, "export", {"exported"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(testing::ownersOf(f.folder), first.owners());
    QCOMPARE(testing::ownersOf(settings), first.owners());
    day.madeAsItShould();
}

void tst_GroupFolder::theFoldersOwnerLeavesTheGroup_data() {
    QTest::addColumn<QString>("leaves");   // "the group": its files given to a user outside it; "the system":
                                           // its account removed, its number left on its files
    QTest::newRow("the owner leaves the folder's group") << "the group";
    QTest::newRow("the owner's account is removed") << "the system";
}

// The member the folder was given to leaves the folder's group, its files there standing as those of a
// user outside it, or its account is removed before its files were given to another member, its number
// standing on them (the next account made may be given that number, and with it the folder and its key):
// the second member's restore is refused by name before it makes anything, with the one command that
// gives the database and the folder to a member, and goes through once that command has run. Giving the
// rest of the files as the README says (chown -hR --from=U M:G F) makes the settings file the second
// member's, whose password it then is to set.
void tst_GroupFolder::theFoldersOwnerLeavesTheGroup() {
    QFETCH(QString, leaves);
    QString why;
    const std::optional<std::pair<School, School>> members = twoMembers(why);
    if (!members)
        QSKIP(qPrintable(why));
    const School first = members->first, second = members->second;
    uid_t owner = first.user;
    QString cannotRun = QString("the system keeps no account of the user %1").arg(first.user);
    if (leaves == "the group") {
        const std::optional<uid_t> outside = aUserOutside(first.group);
        if (!outside)
            QSKIP("The system keeps no account of the user nobody outside the folder's group.");
        owner = *outside;
        cannotRun = QString("the user %1 is not in the folder's group %2")
                        .arg(nameOf(*outside), groupNameOf(first.group));
    }
    SchoolFolder f(first);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(giveTheFolder(f, 03770));
    const Member one{first, f.schoolsHome}, two{second, homeOf(f, second)};
    QVERIFY(!two.home.isEmpty());
    const Day day{f.folder, "077", first.group, 0660, 03770};
    day.step(one, "start", {"main window"});
    day.step(one, "backup", {"backed up"});
    day.step(two, "start", {"main window"});
    if (QTest::currentTestFailed())
        return;

    const auto giveAll = [&](const QString& from, const QString& to) {
        QProcess chown;
        chown.start("chown", {"-hR", "--from=" + from, to, f.folder});
        return testing::ended(chown) && chown.exitStatus() == QProcess::NormalExit && chown.exitCode() == 0;
    };
    if (leaves == "the group")
        QVERIFY(giveAll(QString::number(first.user), QString::number(owner)));
    else
        QVERIFY2(testing::giveStepsAccounts({.user = false, .another = true}, &why), qPrintable(why));
    const QString database = QDir(f.folder).filePath("VaviDizer.db");
    const QString refusal =
        QString("The database cannot be restored: %1 would be replaced or removed, but %2 may do this%3.")
            .arg(database, ownersFile(f.folder, owner),
                 givenToTheMember(cannotRun, second, {f.folder, database}));
    const QStringList before = testing::everythingIn(f.folder);
    day.step(two, "restore", {"restore: " + refusal});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(testing::everythingIn(f.folder), before);
    QVERIFY(runAsItSays(refusal));
    day.step(two, "restore", {"restored"});
    QVERIFY(giveAll(QString::number(owner), second.owners()));
    day.step(two, "password", {"asked", "asked", "password set"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(testing::notTheSchools(f.folder, second), QStringList());
    day.madeAsItShould();
}

VD_TEST_MAIN_WITH_SCREEN_CHILD(tst_GroupFolder, runChild)

#include "tst_groupfolder.moc"
