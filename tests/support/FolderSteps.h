#pragma once
// Steps of the program in processes of their own (the test program started again with "--child" and a
// role), on a program folder of the school's: as whoever runs the tests, or as the school's user, the
// user the folder belongs to. Run by the superuser, the school's user is a user no one is, with a first
// group and another that no one has (Strangers.h); otherwise it is the user running the tests with another
// group of its own. Either way the folder's group is the other one, so that what a step gives the
// folder's group shows.
//
// What the school's user runs lies where it can reach it, wherever the build does: a copy of the test
// program in a folder every user may pass through, beside the school's folders.
//
//   const std::optional<testing::School> school = testing::theSchool();
//   testing::SchoolFolder f(*school, false);
//   const testing::Child step = testing::runAs({"start", f.folder}, testing::Who::School, *school,
//                                              f.schoolsHome);

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace testing {

struct School {
    uid_t user = 0;
    gid_t firstGroup = 0;       // the group its processes start with
    gid_t group = 0;            // the folder's: another group of its own
    bool anotherUser = false;   // not the user running the tests: its steps run as that user
    QString owners() const;     // "uid:gid" of the folder
};

// The school of the user running the tests: nullopt when that is not the superuser and belongs to one
// group only, so that no folder of another group of its own can show what a step gives it.
std::optional<School> theSchool();

// A second member of the school's folder's group: another user, with a first group of its own, that
// shares only the folder's group with the school's user, so that what either makes there reaches the
// other through that group alone. Only the superuser can run steps as users of its choice: nullopt for
// anyone else.
std::optional<School> aSecondMember(const School& school);

// A folder every user may pass through and read, where the test's program and the school's folders lie;
// empty, with the reason in `why`, when none is found.
QString reachableFolder(QString* why = nullptr);

// Why the school's user cannot run a step here (empty when it can): the test skips its rows then.
QString whyTheSchoolCannotRun(const School& school);

// Who runs a step: whoever runs the tests, or the school's user.
enum class Who { Runner, School };

// What a step's process said, line by line, and how it ended.
struct Child {
    QStringList said;
    bool killed = false;
    QString stderrText;
};

// Makes the process a step of this program in the role `args` as `who`, with `home` as its home, runtime
// folder, working folder, temporary folder (TMPDIR) and the folder it takes for the system's temporary
// folder (below), and no documents folder (an export goes into the program's folder); the test's users and
// groups handed to it (Strangers.h). `through`: a command line the step runs under, the step's own after
// it.
void prepareStep(QProcess& process, const QStringList& args, Who who, const School& school,
                 const QString& home, const QStringList& through = {});

// Gives a process of this test program, started with the environment, the folder it takes for the
// system's temporary folder, where a user's running-copy lock lies (data::setTemporaryFolderForTests),
// so that processes given folders of their own stand for copies on computers of their own. The process
// takes it as its application object is made.
void giveATemporaryFolder(QProcessEnvironment& env, const QString& folder);

// What the started step said once it ended; one that does not end within the wait is killed.
Child collected(QProcess& process);

// Runs the step to its end: what it said.
Child runAs(const QStringList& args, Who who, const School& school, const QString& home,
            const QStringList& through = {});

// A program folder of the school, beside a home of its own for each user that runs a step in it: the
// settings as shipped, owner-only, in a folder only the school's user may write to.
struct SchoolFolder {
    explicit SchoolFolder(const School& school);
    std::unique_ptr<QTemporaryDir> base;
    QString folder;
    QString schoolsHome;
    QString othersHome;
};

// Gives what the path leads to the user, the group and the permissions: true when all three took.
bool giveTo(const QString& path, uid_t user, gid_t group, mode_t mode);

// The same for the name itself: a link is given to the user and the group as a link (its permissions are
// none of its own).
bool giveNameTo(const QString& path, uid_t user, gid_t group, mode_t mode);

// Writes the bytes into a new file (or over one) at the path: true when all were written.
bool writeFile(const QString& path, const QByteArray& bytes);

// The user's name as the system has it, or its number.
QString nameOfUser(uid_t user);

// The program's refusal of a link that the user put at the path, in its own words.
QString anothersLinkRefused(const QString& link, uid_t owner);

// The program's refusal of a database reached by a second name, in its own words: the runner's own link
// at the database's name, leading to `target`; a file of `names` names (hard links).
QString ownLinkAtADatabaseRefused(const QString& link, const QString& target);
QString secondNameOfADatabaseRefused(const QString& path, int names);

// Gives the database file a second name at `elsewhere`, as a row asks: "link" moves the file there and puts
// the runner's own link at its name; "hard link" makes `elsewhere` a hard link of it. The program's refusal
// of the database then, in its own words; empty where the second name could not be made.
QString giveADatabaseASecondName(const QString& database, const QString& elsewhere, const QString& how);

// Whoever runs the tests, as the school of folders of its own: its steps run as itself.
School theRunner();

// Whose a file or folder is, as "uid:gid", not following a link; "nothing" where nothing stands.
QString ownersOf(const QString& path);

// The files and folders in the folder, and in its folders, that are not the school's: "name uid:gid".
QStringList notTheSchools(const QString& folder, const School& school);

// What stands in the folder, and in its folders, that is not of the group, has other permissions than
// those given (all of them, the set-group-ID bit too, and no others), or is neither a file nor a folder
// (a link): "name mode uid:gid".
QStringList madeOtherwise(const QString& folder, gid_t group, mode_t fileMode, mode_t folderMode);

// Everything that stands in the folder and in its folders, not following links: each name with its kind,
// permissions, owners, size, time of change and content (a link's target), one line each, so that two
// looks compare byte for byte.
QStringList everythingIn(const QString& folder);

// The tracer that stops or ends a step at one of its calls: empty when it can trace a process here, else
// why not.
QString whyNoTracer();

// The state of the process as the system shows it ('R', 'S', 'T' (stopped), 't' (stopped by its
// tracer), ...); 0 when there is none.
char processState(qint64 pid);

}   // namespace testing
