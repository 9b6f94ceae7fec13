/*
 * Builds the folders, owners and child processes the folder tests run on, and reads back what a
 * step left behind. A test first picks its users with theRunner, theSchool or aSecondMember. It
 * then makes a SchoolFolder under a folder every user can pass through, and runs steps with runAs.
 * runAs goes through prepareStep, which sets the environment, the accounts view and the user
 * switch, and through collected. Afterwards, notTheSchools, madeOtherwise and everythingIn inspect
 * the result. The copy of the program that the school's user runs is made once per process and
 * shared by every step run as that user.
 */
#include "support/FolderSteps.h"

#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "support/Accounts.h"
#include "support/Groups.h"
#include "support/Processes.h"
#include "support/Strangers.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QtTest>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing {

namespace {

// True when every user may pass through the folder and those above it.
bool passable(const QString& folder) {
    // Walks up from the folder to the root, one parent at a time. For /tmp/x it checks /tmp/x,
    // then /tmp, then /, and stops at the first one that fails.
    for (QString at = QFileInfo(folder).absoluteFilePath();; at = QFileInfo(at).absolutePath()) {
        struct stat st {};
        // stat follows links, so a link counts by its target, which must be a folder with the
        // others' execute bit set.
        if (::stat(QFile::encodeName(at).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            (st.st_mode & S_IXOTH) == 0)
            return false;
        if (at == QLatin1String("/"))
            return true;
    }
}

// A copy of this program the school's user may run, made once.
QString reachableProgram() {
    // Made on the first call. An empty result is kept as well, so a copy that failed once is not
    // tried again.
    static const QString copy = [] {
        const QString folder = reachableFolder();
        if (folder.isEmpty())
            return QString();
        // The static folder lives until the program ends, so the copy stays runnable for every
        // later step.
        static QTemporaryDir programs(QDir(folder).filePath(QStringLiteral("program-XXXXXX")));
        const QString path = programs.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // Both the folder and the copy get mode 0755 so that another user can enter the folder and
        // run the copy.
        if (!programs.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), path) ||
            ::chmod(QFile::encodeName(programs.path()).constData(), 0755) != 0 ||
            ::chmod(QFile::encodeName(path).constData(), 0755) != 0)
            return QString();
        return path;
    }();
    return copy;
}

}   // namespace

bool giveTo(const QString& path, uid_t user, gid_t group, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    // chmod is only tried when chown succeeded.
    return ::chown(name.constData(), user, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

bool giveNameTo(const QString& path, uid_t user, gid_t group, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    // lchown changes the link itself. chmod is skipped for a link because it would follow the link
    // and change the target.
    return ::lchown(name.constData(), user, group) == 0 &&
           (QFileInfo(path).isSymLink() || ::chmod(name.constData(), mode) == 0);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when every byte was written. Opening WriteOnly truncates an existing file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString nameOfUser(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    // A user with no account is written as their number.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

QString anothersLinkRefused(const QString& link, uid_t owner) {
    const QString name = QDir::toNativeSeparators(link);
    return name + QStringLiteral(" is a link that the user ") + nameOfUser(owner) +
           QStringLiteral(" put there. The program follows no link that another user made in its folder: "
                          "remove it (rm '") +
           name + QStringLiteral("'), then try again.");
}

QString ownLinkAtADatabaseRefused(const QString& link, const QString& target) {
    return QStringLiteral(
               "The database file %1 is a link to %2. The program uses a database only as the file "
               "itself, standing at its own name in the program's folder, where every workstation "
               "finds its journal and locks beside it: put the database file itself in the folder "
               "in place of the link, and have every workstation open the one program folder.")
        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target));
}

QString secondNameOfADatabaseRefused(const QString& path, int names) {
    return QStringLiteral(
               "The database file %1 has another name as well (%2 names in all, made as hard "
               "links). The program uses a database only as a file of one name, standing in the "
               "program's folder, where every workstation finds its journal and locks beside it: "
               "remove its other name, or put a copy of the file in its place where it was to be a "
               "copy, and have every workstation open the one program folder.")
        .arg(QDir::toNativeSeparators(path))
        .arg(names);
}

QString giveADatabaseASecondName(const QString& database, const QString& elsewhere, const QString& how) {
    // "link" moves the database to `elsewhere` and leaves a symbolic link at its old name. Any
    // other `how` adds a hard link, which gives the file two names. Each branch returns the
    // expected refusal text, or an empty string when the system refused the change.
    if (how == QLatin1String("link"))
        return QFile::rename(database, elsewhere) && QFile::link(elsewhere, database)
                   ? ownLinkAtADatabaseRefused(database, elsewhere)
                   : QString();
    return ::link(QFile::encodeName(database).constData(), QFile::encodeName(elsewhere).constData()) == 0
               ? secondNameOfADatabaseRefused(database, 2)
               : QString();
}

// The test's own effective user and group, used as both the first group and the folder's group.
School theRunner() { return School{::geteuid(), ::getegid(), ::getegid(), false}; }

QString School::owners() const { return QStringLiteral("%1:%2").arg(user).arg(group); }

std::optional<School> theSchool() {
    // The superuser gives the school users and groups no one has.
    if (::geteuid() == 0)
        return School{strangers().user, strangers().user, strangers().group, true};
    // Without superuser rights, the school is the runner in one of its other groups. With no other
    // group, there is no school.
    if (const std::optional<gid_t> other = anotherGroupOfTheUser())
        return School{::geteuid(), ::getegid(), *other, false};
    return std::nullopt;
}

std::optional<School> aSecondMember(const School& school) {
    if (::geteuid() != 0)
        return std::nullopt;
    // Shares the school's group so that both are members of the folder's group.
    return School{strangers().another, strangers().another, school.group, true};
}

QString reachableFolder(QString* why) {
    QStringList tried;
    // The first candidate, in this order, that every user can pass through and that this user can
    // write to. `why` lists every candidate tried.
    for (const QString& folder : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
        if (passable(folder) && QFileInfo(folder).isWritable())
            return folder;
        tried << folder;
    }
    if (why)
        *why =
            QStringLiteral("no folder every user may pass through and this one may write to was found (%1)")
                .arg(tried.join(QStringLiteral(", ")));
    return {};
}

QString whyTheSchoolCannotRun(const School& school) {
    // A school that runs as the test's own user needs no copy of the program.
    if (!school.anotherUser)
        return {};
    QString why;
    if (reachableFolder(&why).isEmpty())
        return QStringLiteral("The school's user cannot reach a copy of this program: ") + why;
    if (reachableProgram().isEmpty())
        return QStringLiteral("This program could not be copied where the school's user may run it.");
    return {};
}

void prepareStep(QProcess& process, const QStringList& args, Who who, const School& school,
                 const QString& home, const QStringList& through) {
    // The test's users and groups, handed to the step with the environment (Strangers.h).
    (void)strangers();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // Where a row takes the runtime folder away, Qt makes one of its own in the temporary folder: in the
    // step's, which the test removes, never one in the system's left to a user no one is.
    env.insert(QStringLiteral("TMPDIR"), home);
    // The child's startup function reads this back (takeTheTemporaryFolderGiven).
    giveATemporaryFolder(env, home);
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    process.setProcessEnvironment(env);
    // The folder the tests run in may be one the school's user cannot enter.
    process.setWorkingDirectory(home);
    const bool asTheSchool = who == Who::School && school.anotherUser;
    // Runs in the child between fork and exec, while it is still the runner. The accounts view is
    // entered first, while that is still allowed. setuid comes last because after it the process
    // can no longer change its groups or group. Any failure ends the child with exit code 9.
    process.setChildProcessModifier([school, asTheSchool] {
        if (!enterTheStepsAccounts())
            std::_Exit(9);
        if (asTheSchool) {
            const gid_t groups[] = {school.group};
            if (::setgroups(1, groups) != 0 || ::setgid(school.firstGroup) != 0 || ::setuid(school.user) != 0)
                std::_Exit(9);
        }
    });
    // The school's user runs the reachable copy, because the test's own binary may lie where that
    // user cannot reach it.
    const QString program = asTheSchool ? reachableProgram() : QCoreApplication::applicationFilePath();
    // `through` goes in front of the program, so its first entry is what gets started. With
    // through = {"x"}, the program is "x" and its arguments are the program path, "--child" and
    // `args`.
    const QStringList line = through + QStringList{program, QStringLiteral("--child")} + args;
    process.setProgram(line.first());
    process.setArguments(line.mid(1));
}

namespace {
const char kTemporaryFolder[] = "VD_TESTS_TEMPORARY_FOLDER";

// Runs at QCoreApplication construction in every process of the test program, the children
// included, so a step uses the folder its parent handed over.
void takeTheTemporaryFolderGiven() {
    if (const QString folder = qEnvironmentVariable(kTemporaryFolder); !folder.isEmpty())
        data::setTemporaryFolderForTests(folder);
}
}   // namespace

Q_COREAPP_STARTUP_FUNCTION(takeTheTemporaryFolderGiven)

void giveATemporaryFolder(QProcessEnvironment& env, const QString& folder) {
    env.insert(QLatin1String(kTemporaryFolder), folder);
}

Child runAs(const QStringList& args, Who who, const School& school, const QString& home,
            const QStringList& through) {
    QProcess process;
    prepareStep(process, args, who, school, home, through);
    process.start();
    // Closing stdin makes a step that reads input see its end instead of waiting.
    process.closeWriteChannel();
    return collected(process);
}

Child collected(QProcess& process) {
    Child child;
    // A process that ended() reports as still running is killed before its output is read.
    if (!ended(process))
        process.kill();
    process.waitForFinished();
    // Empty lines are dropped. `killed` includes a kill made just above.
    child.said = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    child.killed = process.exitStatus() == QProcess::CrashExit;
    child.stderrText = QString::fromLocal8Bit(process.readAllStandardError());
    return child;
}

SchoolFolder::SchoolFolder(const School& school) {
    // The base lies in the reachable folder and gets mode 0755 so the school's user can pass
    // through it. The other home keeps the runner as owner. A failing QVERIFY records the failure
    // and returns, leaving the rest unmade.
    base = std::make_unique<QTemporaryDir>(QDir(reachableFolder()).filePath(QStringLiteral("school-XXXXXX")));
    folder = base->filePath(QStringLiteral("school"));
    schoolsHome = base->filePath(QStringLiteral("school's home"));
    othersHome = base->filePath(QStringLiteral("other's home"));
    QVERIFY(base->isValid());
    QVERIFY(giveTo(base->path(), ::geteuid(), ::getegid(), 0755));
    for (const QString& path : {folder, schoolsHome, othersHome})
        QVERIFY(QDir().mkdir(path));
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, data::settingsPath(folder)));
    QVERIFY(giveTo(folder, school.user, school.group, 0750));
    QVERIFY(giveTo(schoolsHome, school.user, school.group, 0700));
    QVERIFY(giveTo(data::settingsPath(folder), school.user, school.group, 0600));
}

QString ownersOf(const QString& path) {
    struct stat st {};
    // lstat gives a link's own owners. A missing path reads "nothing".
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid);
}

namespace {
// Each file and folder in the folder and in its folders, not following links.
template <typename Look> void eachIn(const QString& folder, Look look) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        look(it.next());
}
}   // namespace

QStringList notTheSchools(const QString& folder, const School& school) {
    QStringList found;
    eachIn(folder, [&](const QString& path) {
        if (ownersOf(path) != school.owners())
            found << QDir(folder).relativeFilePath(path) + ' ' + ownersOf(path);
    });
    return found;
}

QStringList madeOtherwise(const QString& folder, gid_t group, mode_t fileMode, mode_t folderMode) {
    QStringList found;
    eachIn(folder, [&](const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return;   // gone meanwhile: nothing of the folder's now
        // Masking with 07777 keeps the setgid and sticky bits, so a folder expected to be 02770
        // does not match 0770. Anything that is neither a folder nor a regular file, a link for
        // instance, is always listed.
        const mode_t wanted = S_ISDIR(st.st_mode) ? folderMode : fileMode;
        if (st.st_gid != group || (st.st_mode & 07777) != wanted ||
            !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
            found << QStringLiteral("%1 %2 %3")
                         .arg(QDir(folder).relativeFilePath(path))
                         .arg(st.st_mode, 0, 8)
                         .arg(ownersOf(path));
    });
    return found;
}

QStringList everythingIn(const QString& folder) {
    QStringList lines;
    const auto look = [&](const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            lines << path + QStringLiteral(" nothing");
            return;
        }
        QString content;
        if (S_ISLNK(st.st_mode)) {
            // Content is a link's target or a file's SHA-256 in hex. A folder has none and its
            // size is written as 0. Two snapshots differ whenever anything's owners, mode, size,
            // change time or bytes differ.
            content = QFile::symLinkTarget(path);
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly)
                          ? QString::fromLatin1(
                                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                          : QStringLiteral("unreadable");
        }
        lines << QStringLiteral("%1 mode %2 owners %3:%4 size %5 changed %6.%7 %8")
                     .arg(path)
                     .arg(st.st_mode, 0, 8)
                     .arg(st.st_uid)
                     .arg(st.st_gid)
                     .arg(S_ISDIR(st.st_mode) ? 0 : qint64(st.st_size))
                     .arg(st.st_mtim.tv_sec)
                     .arg(st.st_mtim.tv_nsec)
                     .arg(content);
    };
    look(folder);
    eachIn(folder, look);
    // The folder itself stays first, and the rest are sorted so the listing does not depend on
    // iteration order.
    std::sort(lines.begin() + 1, lines.end());
    return lines;
}

QString whyNoTracer() {
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        return QStringLiteral("The tracer that stops or ends a step at one of its calls (strace) is not "
                              "installed.");
    QProcess tracer;
    // Traces a plain `true`, writing to /dev/null. It fails where the system does not allow
    // tracing, and the tracer's error output becomes the reason. An empty return means the tracer
    // can be used.
    tracer.start(QStringLiteral("strace"), {QStringLiteral("-qq"), QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), QStringLiteral("true")});
    if (!ended(tracer) || tracer.exitStatus() != QProcess::NormalExit || tracer.exitCode() != 0)
        return QStringLiteral("The tracer cannot trace a process here: ") +
               QString::fromLocal8Bit(tracer.readAllStandardError()).trimmed();
    return {};
}

char processState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // 0 when the file cannot be opened, such as after the process has gone.
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) S ...": the name may hold blanks and brackets, the state follows its last bracket.
    const QByteArray line = stat.readAll();
    // In "12 (a) b) T 1", the last ')' is followed by a space and then 'T', two characters on.
    const qsizetype at = line.lastIndexOf(')');
    return at >= 0 && at + 2 < line.size() ? line[at + 2] : 0;
}

}   // namespace testing
