// The real program, as a school installs it: a copy of it in a folder of its own, its settings file beside
// it, owner-only. Whoever runs it, Qt's own start takes neither its configuration nor its plugins from that
// folder: a qt.conf planted there (naming a folder of planted plugins) and plugins planted in the folder's
// platforms/ and imageformats/ are never read, listed or loaded. Run by the superuser where it may not work
// (a folder anyone may write to, a folder under one another user owns or a group may write to), the start
// and the password command are refused by name, and nothing in the folder is reached at all: the password
// command asks nothing, opens no settings file (not even through a link planted at its name) and changes
// nothing. The owner's password command refuses a writers' lock file it cannot write to before it asks.
//
// Qt says which plugin folders it looks in: never the program's folder, nor the one the planted qt.conf
// names, whatever the folder's name holds (a ':', which separates folders in Qt's list of them). Each run
// is also traced where the system lets a tracer run: no call names a path in the folder but the
// executable's own (the program reaches its files relative to the folder it holds), none names the folder
// that the planted qt.conf names, and a refused run reaches nothing in the folder, even relative to it.
// Where no tracer runs, a row says so as a skip once the rest of it has passed.

#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/Strangers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testing::giveTo;

// The user who planted what lies in the folders, and a group of its: no one's.
const uid_t kPlanter = testing::strangers().user;
const gid_t kPlantersGroup = testing::strangers().group;

const QString kPrompt = QStringLiteral("New password for the delete utilities: ");

// Where the program lies, and who runs it.
enum class Place {
    OwnFolder,            // a folder of the runner's own, as a school's user has it
    AnotherUsersFolder,   // a folder of another user, who runs it (the suite run by the superuser)
    OpenToAll,            // the superuser's, anyone may write to it (sticky, as the temporary folder is)
    UnderAnotherUsers,    // the superuser's, in a folder of another user
    UnderGroupWritable,   // the superuser's, in a folder of the superuser's its group may write to
};

// The places where the superuser runs the program (and may not).
bool theSuperusersRun(Place place) {
    return place == Place::OpenToAll || place == Place::UnderAnotherUsers ||
           place == Place::UnderGroupWritable;
}

bool copyTo(const QString& from, const QString& to, mode_t mode) {
    return QFile::copy(from, to) && ::chmod(QFile::encodeName(to).constData(), mode) == 0;
}

// A copy of the program in a folder of its own, with what another user planted in it and beside it.
struct Installed {
    QTemporaryDir base{QDir(testing::reachableFolder()).filePath(QStringLiteral("programstart-XXXXXX"))};
    QString parent;      // the folder the program's folder is in
    QString folder;      // the program's folder
    QString program;     // the executable
    QString planted;     // the folder of plugins the planted qt.conf names
    QString home;        // the runner's home, where its runs leave their output
    QString marker;      // where a planted plugin leaves its mark as it is loaded
    QString elsewhere;   // a folder of the superuser's beside the program's
    uid_t runner = ::geteuid();

    // Installs the program at the place, in a folder of the school's of that name; QVERIFY fails the test
    // where it cannot.
    void install(Place place, const QString& school = QStringLiteral("school"));
    // Puts another user's link at the settings file's name, leading to a settings file of the
    // superuser's elsewhere.
    void linkSettingsElsewhere();
    QString settings() const { return QDir(folder).filePath(QStringLiteral("VaviDizer.ini")); }
};

// The plugins, under a folder: platforms/ and imageformats/, as Qt looks for them in a plugin folder.
void plantPlugins(const QString& under) {
    for (const auto& [kind, plugin] :
         {std::pair{"platforms", VD_PLANTED_PLATFORM}, std::pair{"imageformats", VD_PLANTED_IMAGEFORMAT}}) {
        const QString dir = QDir(under).filePath(QLatin1String(kind));
        QVERIFY(QDir().mkdir(dir));
        const QString from = QString::fromUtf8(plugin);
        QVERIFY(copyTo(from, QDir(dir).filePath(QFileInfo(from).fileName()), 0755));
    }
}

// Gives what lies at the path, and everything in it, to the user and group, not following links.
void giveAllTo(const QString& path, uid_t user, gid_t group) {
    QVERIFY(::lchown(QFile::encodeName(path).constData(), user, group) == 0);
    if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
        return;
    for (const QString& name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        giveAllTo(QDir(path).filePath(name), user, group);
}

void Installed::install(Place place, const QString& school) {
    QVERIFY(base.isValid());
    // Every user passes through the base to the folders in it (the path is the folder's true one, as the
    // program names it).
    QVERIFY(giveTo(base.path(), ::geteuid(), ::getegid(), 0755));
    const QString root = QFileInfo(base.path()).canonicalFilePath();
    parent = root + u'/' + school;
    folder = parent + QStringLiteral("/VaviDizer");
    program = folder + QStringLiteral("/VaviDizer");
    planted = root + QStringLiteral("/planted");
    home = root + QStringLiteral("/home");
    elsewhere = root + QStringLiteral("/elsewhere");
    marker = home + QStringLiteral("/planted plugins loaded");
    for (const QString& path : {parent, folder, planted, home, elsewhere})
        QVERIFY(QDir().mkdir(path));
    QVERIFY(copyTo(QStringLiteral(VD_PROGRAM_DIR "/VaviDizer"), program, 0755));
    QVERIFY(copyTo(QStringLiteral(VD_SETTINGS_TEMPLATE), settings(), 0600));

    // Qt's configuration, as another user would put it into the folder: its plugins are to come from
    // the planted folder; and the plugins in the folder itself, where Qt would look for them too.
    QFile conf(QDir(folder).filePath(QStringLiteral("qt.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("[Paths]\nPrefix=%1\nPlugins=%2\n").arg(folder, planted).toUtf8());
    conf.close();
    plantPlugins(folder);
    plantPlugins(planted);
    if (QTest::currentTestFailed())
        return;

    switch (place) {
    case Place::OwnFolder:
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        break;
    case Place::AnotherUsersFolder:
        runner = kPlanter;
        giveAllTo(parent, kPlanter, kPlanter);
        giveAllTo(planted, kPlanter, kPlanter);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        break;
    case Place::OpenToAll:
        QVERIFY(giveTo(folder, 0, 0, 01757));
        break;
    case Place::UnderAnotherUsers:
        QVERIFY(giveTo(parent, kPlanter, kPlanter, 0755));
        break;
    case Place::UnderGroupWritable:
        QVERIFY(giveTo(parent, 0, kPlantersGroup, 0775));
        break;
    }
    if (theSuperusersRun(place)) {
        // What was planted is the other user's.
        for (const QString& name :
             {QStringLiteral("qt.conf"), QStringLiteral("platforms"), QStringLiteral("imageformats")})
            giveAllTo(QDir(folder).filePath(name), kPlanter, kPlanter);
        giveAllTo(planted, kPlanter, kPlanter);
    }
    QVERIFY(giveTo(home, runner, runner == ::geteuid() ? ::getegid() : kPlanter, 0700));
}

void Installed::linkSettingsElsewhere() {
    const QString target = QDir(elsewhere).filePath(QStringLiteral("VaviDizer.ini"));
    QVERIFY(QFile::rename(settings(), target));
    QVERIFY(giveTo(elsewhere, 0, 0, 0700));
    QVERIFY(QFile::link(target, settings()));
    QVERIFY(::lchown(QFile::encodeName(settings()).constData(), kPlanter, kPlanter) == 0);
}

// The refusal the superuser's look tells at the place.
QString refusalAt(const Installed& at, Place place) {
    switch (place) {
    case Place::OpenToAll:
        return QStringLiteral("The program's folder %1 may be written to by").arg(at.folder);
    case Place::UnderAnotherUsers:
        return QStringLiteral("The folder %1, above the program's folder %2, belongs to the user")
            .arg(at.parent, at.folder);
    case Place::UnderGroupWritable:
        return QStringLiteral("The folder %1, above the program's folder %2, may be written to by")
            .arg(at.parent, at.folder);
    case Place::OwnFolder:
    case Place::AnotherUsersFolder:
        break;
    }
    return {};
}

// Why a row cannot run here; empty when it can.
QString whyNotHere(Place place) {
    if (::geteuid() == 0 || place == Place::OwnFolder)
        return {};
    if (theSuperusersRun(place))
        return QStringLiteral("The row is a run by the superuser (the suite runs as the user %1).")
            .arg(::geteuid());
    return QStringLiteral(
               "Only the superuser may run the program as another user (the suite runs as the user "
               "%1).")
        .arg(::geteuid());
}

// How far a run goes before it is looked at.
enum class Until {
    Ends,   // it ends by itself (the password command)
    // Its main thread waits for events: Qt's start is over and a window or a message box is up (the
    // refusal's, which waits for a click). It is ended then.
    EventLoop,
};

// What a run of the program left.
struct Run {
    QString out;
    QString err;
    bool endedByItself = false;
    int exitCode = -1;
    QString marks;   // what the planted plugins marked as they were loaded
    bool traced = false;
    QStringList calls;   // the trace, a call a line
};

// True when the main thread of the process waits in poll (its event loop, nothing else of the start
// polls).
bool waitsForEvents(qint64 pid) {
    QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (pid <= 0 || !syscall.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    const long call = syscall.readAll().split(' ').value(0).trimmed().toLong(&number);
#ifdef SYS_poll
    if (number && call == SYS_poll)
        return true;
#endif
    return number && call == SYS_ppoll;
}

// The program's process: the tracer's child when it runs under the tracer.
qint64 programPid(const QProcess& process, bool traced) {
    if (!traced)
        return process.processId();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(process.processId()));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toLongLong();
}

// Ends the program, killed; under the tracer the tracer ends with it.
void endProgram(QProcess& process, bool traced) {
    if (process.state() == QProcess::NotRunning)
        return;
    if (const qint64 pid = programPid(process, traced); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    else
        process.kill();
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// The system's temporary folder as a run of the program by another user sees it: a new one of the run's
// own, which goes with the run, with the folder the test's files lie in standing in it as before; so that
// what the program makes there for a user (the folder of its running-copy lock) is not left behind for a
// user no one is. Made in the run's process before it becomes that user: only the superuser may give a
// process a view of the folders of its own.
class OwnTemporaryFolder {
public:
    explicit OwnTemporaryFolder(const QString& testsFolder) {
        const QString under = QStringLiteral("/tmp/");
        if (!testsFolder.startsWith(under))
            return;
        m_folder = QFile::encodeName(testsFolder);
        QString made = QStringLiteral("/tmp");
        for (const QString& name : testsFolder.mid(under.size()).split(u'/', Qt::SkipEmptyParts))
            m_made.push_back(QFile::encodeName(made += u'/' + name));
    }
    // In the run's process; where the system would not give it, the run sees the system's.
    void take() const {
        if (::unshare(CLONE_NEWNS) != 0)
            return;
        // The test's folder, held as the run's own view of the folders has it, to stand at its name in the
        // new temporary folder (a view's folders can be put only where the same view has them).
        const int held = m_made.empty() ? -1 : ::open(m_folder.constData(), O_PATH | O_DIRECTORY);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
            std::_Exit(9);
        if (m_made.empty())
            return;
        for (const QByteArray& folder : m_made)
            if (::mkdir(folder.constData(), 0755) != 0)
                std::_Exit(9);
        // "/proc/self/fd/<held>", written out here, where the process may only make system calls.
        char source[32] = "/proc/self/fd/";
        char digits[12];
        int count = 0;
        for (int n = held; n > 0 || count == 0; n /= 10)
            digits[count++] = char('0' + n % 10);
        char* at = source + 14;
        while (count > 0)
            *at++ = digits[--count];
        *at = '\0';
        if (held < 0 || ::mount(source, m_made.back().constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
            std::_Exit(9);
        ::close(held);
    }

private:
    QByteArray m_folder;
    std::vector<QByteArray> m_made;   // the folders from the temporary folder down to the test's
};

// True where this process may give another a view of the folders of its own (the superuser, where the
// system lets it).
bool ownViewsMayBeGiven() {
    static const bool may = [] {
        const pid_t child = ::fork();
        if (child == 0)
            std::_Exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }();
    return may;
}

// Runs the program with the arguments as the place's runner, under the tracer where there is one, its
// input the given lines: what it said on its output and its errors, and what the planted plugins marked.
void runProgram(const Installed& at, const QStringList& args, const QByteArray& input, Until until,
                Run& run) {
    static const bool traceable = testing::whyNoTracer().isEmpty();
    run.traced = traceable;
    const QString trace = QDir(at.home).filePath(QStringLiteral("calls"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), at.home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), at.home);
    env.insert(QStringLiteral("VD_PLANTED_MARKER"), at.marker);
    for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"})
        env.remove(QLatin1String(name));
    // Qt then tells each plugin folder it looks in.
    env.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(at.home);
    process.setStandardOutputFile(QDir(at.home).filePath(QStringLiteral("out")));
    process.setStandardErrorFile(QDir(at.home).filePath(QStringLiteral("err")));
    const OwnTemporaryFolder temporary(QFileInfo(at.base.path()).canonicalFilePath());
    // The folder the program makes for another runner's running-copy lock in the system's temporary folder.
    const bool another = at.runner != ::geteuid();
    const QString runnersOwn = QStringLiteral("/tmp/VaviDizer-%1").arg(at.runner);
    const bool runnersOwnBefore = testing::ownersOf(runnersOwn) != QLatin1String("nothing");
    if (another)
        process.setChildProcessModifier([&temporary] {
            temporary.take();
            const gid_t groups[] = {kPlanter};
            if (::setgroups(1, groups) != 0 || ::setgid(kPlanter) != 0 || ::setuid(kPlanter) != 0)
                std::_Exit(9);
        });
    QStringList line = QStringList{at.program} + args;
    if (run.traced)
        line = QStringList{"strace", "-f", "-y", "-qq", "-s", "4096", "-o", trace} + line;
    process.start(line.first(), line.mid(1));
    QVERIFY2(process.waitForStarted(testing::kProcessWaitMs), qPrintable(process.errorString()));
    // Ended whatever happens to the test, so that no program is left behind under a tracer that is gone.
    const auto end = qScopeGuard([&] {
        endProgram(process, run.traced);
        process.waitForFinished(testing::kProcessWaitMs);
    });
    process.write(input);
    process.closeWriteChannel();
    if (until == Until::EventLoop)
        QVERIFY(QTest::qWaitFor(
            [&] {
                return process.state() == QProcess::NotRunning ||
                       waitsForEvents(programPid(process, run.traced));
            },
            testing::kProcessWaitMs));
    else
        process.waitForFinished(testing::kProcessWaitMs);
    run.endedByItself = process.state() == QProcess::NotRunning;
    endProgram(process, run.traced);
    QVERIFY(testing::ended(process));
    // None is left for a user no one is.
    if (another && !runnersOwnBefore && ownViewsMayBeGiven())
        QVERIFY2(testing::ownersOf(runnersOwn) == QLatin1String("nothing"),
                 qPrintable(runnersOwn + " was left"));
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = readAll(QDir(at.home).filePath(QStringLiteral("out")));
    run.err = readAll(QDir(at.home).filePath(QStringLiteral("err")));
    run.marks = readAll(at.marker);
    if (!run.traced)
        return;
    run.calls = readAll(trace).split(u'\n', Qt::SkipEmptyParts);
    // A trace that lost the run would show nothing wrong.
    QVERIFY2(!run.calls.isEmpty() &&
                 run.calls.first().contains(QStringLiteral("execve(\"%1\"").arg(at.program)),
             qPrintable(run.calls.value(0)));
}

// Calls that carry data rather than name a file: the program's own messages may begin with a path.
const QRegularExpression kDataCall(
    QStringLiteral(R"(^\d+ +(write|writev|pwrite64|pwritev2?|read|readv|pread64|send\w*|recv\w*)\()"));

// The calls that name, by its path, anything in the folder but the named files.
QStringList callsNamingIn(const QStringList& calls, const QString& folder, const QStringList& allowed = {}) {
    const QRegularExpression quoted(QLatin1Char('"') + QRegularExpression::escape(folder + u'/') +
                                    QStringLiteral("([^\"]*)\""));
    QStringList found;
    for (const QString& call : calls) {
        if (kDataCall.match(call).hasMatch())
            continue;
        for (QRegularExpressionMatchIterator it = quoted.globalMatch(call); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!name.isEmpty() && !allowed.contains(name)) {
                found << call;
                break;
            }
        }
    }
    return found;
}

// The calls that reach a name in the folder relative to it, or list it.
QStringList callsReachingInto(const QStringList& calls, const QString& folder) {
    const QString held = QStringLiteral(R"(\d+<)") + QRegularExpression::escape(folder) + u'>';
    const QRegularExpression reach(
        QStringLiteral(R"(^\d+ +(openat2?|newfstatat|fstatat64|statx|readlinkat|unlinkat|mkdirat|mknodat|)"
                       R"(renameat2?|linkat|symlinkat|faccessat2?|fchmodat2?|fchownat|utimensat|futimesat|)"
                       R"(execveat|name_to_handle_at|inotify_add_watch)\()") +
        held + QStringLiteral(R"(, "[^"])"));
    const QRegularExpression list(QStringLiteral(R"(^\d+ +getdents(64)?\()") + held);
    QStringList found;
    for (const QString& call : calls)
        if (reach.match(call).hasMatch() || list.match(call).hasMatch())
            found << call;
    return found;
}

// The calls that name a settings file, wherever.
QStringList callsNamingSettings(const QStringList& calls) {
    static const QRegularExpression settings(QStringLiteral("\"([^\"]*/)?VaviDizer\\.ini\""));
    QStringList found;
    for (const QString& call : calls)
        if (!kDataCall.match(call).hasMatch() && settings.match(call).hasMatch())
            found << call;
    return found;
}

// No call of the run names by its path anything in the folder but the executable, nor anything in the
// folder the planted qt.conf names: neither Qt's start nor the program looked there.
void verifyNothingNamedIn(const Installed& at, const Run& run) {
    const QStringList named = callsNamingIn(run.calls, at.folder, {QStringLiteral("VaviDizer")}) +
                              callsNamingIn(run.calls, at.planted);
    QVERIFY2(named.isEmpty(), qPrintable(named.join(u'\n')));
}

// No call of the run reaches a name in the folder relative to it, or lists it: a refused run reads
// nothing there (by its path neither: verifyNothingNamedIn).
void verifyNothingReachedIn(const Installed& at, const Run& run) {
    const QStringList reached = callsReachingInto(run.calls, at.folder);
    QVERIFY2(reached.isEmpty(), qPrintable(reached.join(u'\n')));
}

QString told(const Run& run) { return QStringLiteral("output:\n%1\nerrors:\n%2").arg(run.out, run.err); }

// The plugin folders Qt told it looked in, in the run's errors.
QStringList pluginFoldersLookedIn(const Run& run) {
    static const QRegularExpression said(QStringLiteral("checking directory path \"([^\"]*)\""));
    QStringList folders;
    for (QRegularExpressionMatchIterator it = said.globalMatch(run.err); it.hasNext();)
        folders << it.next().captured(1);
    return folders;
}

// Qt looked for plugins in neither the program's folder nor the folder the planted qt.conf names;
// `looked`: it said it looked for some (a start's window does), so that its words are the ones read here.
void verifyNoPluginFolderIn(const Installed& at, const Run& run, bool looked) {
    const QStringList folders = pluginFoldersLookedIn(run);
    if (looked)
        QVERIFY2(!folders.isEmpty(), qPrintable(told(run)));
    QStringList wrong;
    for (const QString& folder : folders)
        for (const QString& kept : {at.folder, at.planted})
            if (folder == kept || folder.startsWith(kept + u'/'))
                wrong << folder;
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Why the runs are not traced here: empty where they are.
QString whyUntraced(const Run& run) {
    return run.traced ? QString() : QStringLiteral("The run was not traced: ") + testing::whyNoTracer();
}

// The password command, given a password twice should it ask: refused with the text before it asks, and
// Qt's start in it looks for no plugin in the folder.
void runPasswordCommand(const Installed& at, const QString& refusal, Run& run) {
    runProgram(at, {QStringLiteral("--set-utility-password")}, "another secret\nanother secret\n",
               Until::Ends, run);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!run.out.contains(kPrompt), qPrintable(told(run)));
    QVERIFY2(run.out.contains(refusal), qPrintable(told(run)));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.marks, QString());
    verifyNoPluginFolderIn(at, run, false);
}

// The names of the school's folder the program's folder is in: a plain one, and one holding a ':', which
// separates folders in Qt's list of plugin folders.
const QString kPlainSchool = QStringLiteral("school");
const QString kSchoolWithColon = QStringLiteral("Time Table: 2026");

// The rows of the places, each in a folder of either name.
void placeRows(std::initializer_list<std::pair<const char*, Place>> places) {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("school");
    for (const auto& [name, place] : places) {
        QTest::newRow(name) << place << kPlainSchool;
        QTest::addRow("%s, in a folder named with a ':'", name) << place << kSchoolWithColon;
    }
}

// The rows of the superuser's runs where it may not work.
void superusersPlaces() {
    placeRows({{"a folder anyone may write to", Place::OpenToAll},
               {"under another user's folder", Place::UnderAnotherUsers},
               {"under a folder its group may write to", Place::UnderGroupWritable}});
}

}   // namespace

class tst_ProgramStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QStringLiteral(VD_PROGRAM_DIR "/VaviDizer")), VD_PROGRAM_DIR);
        if (const QString why = testing::whyNoTracer(); !why.isEmpty())
            qInfo("The runs are not traced: %s", qPrintable(why));
    }

    // The owner's start comes up (the splash makes Temp); the superuser's where it may not work is refused
    // by name, and nothing in the folder is reached (Temp is not made). Either way Qt's start (which runs
    // on for the refusal's message box) loads nothing planted and looks at nothing in the folder: the
    // program reaches its own files relative to the folder it holds.
    void start_data() {
        placeRows({{"the runner's own folder", Place::OwnFolder},
                   {"another user's folder, run by that user", Place::AnotherUsersFolder}});
        superusersPlaces();
    }
    void start() {
        QFETCH(Place, place);
        QFETCH(QString, school);
        if (const QString why = whyNotHere(place); !why.isEmpty())
            QSKIP(qPrintable(why));
        Installed at;
        at.install(place, school);
        if (QTest::currentTestFailed())
            return;
        Run run;
        runProgram(at, {}, {}, Until::EventLoop, run);
        if (QTest::currentTestFailed())
            return;
        const QString temp = QDir(at.folder).filePath(QStringLiteral("Temp"));
        if (theSuperusersRun(place)) {
            QVERIFY2(run.err.contains(refusalAt(at, place)), qPrintable(told(run)));
            QVERIFY(!QFileInfo::exists(temp));
        } else {
            QVERIFY2(!run.endedByItself, qPrintable(told(run)));
            QVERIFY2(QFileInfo(temp).isDir(), qPrintable(told(run)));
        }
        QCOMPARE(run.marks, QString());
        verifyNoPluginFolderIn(at, run, true);
        if (const QString why = whyUntraced(run); !why.isEmpty())
            QSKIP(qPrintable(why));
        if (theSuperusersRun(place))
            verifyNothingReachedIn(at, run);
        verifyNothingNamedIn(at, run);
    }

    // The superuser's password command where it may not work is refused before it asks: the settings
    // file, another user's link to a file of the superuser's, is never opened, and nothing changes.
    void superusersPasswordRefused_data() { superusersPlaces(); }
    void superusersPasswordRefused() {
        QFETCH(Place, place);
        QFETCH(QString, school);
        if (const QString why = whyNotHere(place); !why.isEmpty())
            QSKIP(qPrintable(why));
        Installed at;
        at.install(place, school);
        at.linkSettingsElsewhere();
        if (QTest::currentTestFailed())
            return;
        const QStringList before = testing::everythingIn(at.folder) + testing::everythingIn(at.elsewhere);
        Run run;
        runPasswordCommand(at, refusalAt(at, place), run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.out.contains(QStringLiteral("Nothing was changed.")), qPrintable(told(run)));
        QCOMPARE(testing::everythingIn(at.folder) + testing::everythingIn(at.elsewhere), before);
        if (const QString why = whyUntraced(run); !why.isEmpty())
            QSKIP(qPrintable(why));
        verifyNothingNamedIn(at, run);
        const QStringList settings = callsNamingSettings(run.calls);
        QVERIFY2(settings.isEmpty(), qPrintable(settings.join(u'\n')));
        verifyNothingReachedIn(at, run);
    }

    // The owner's password command with a writers' lock file it cannot write to names that file before it
    // asks for a password, and changes nothing.
    void unwritableLockFileBeforePrompt_data() {
        QTest::addColumn<bool>("aFolder");
        QTest::newRow("the runner's own lock file, read-only") << false;
        QTest::newRow("a folder at the lock file's name") << true;
    }
    void unwritableLockFileBeforePrompt() {
        QFETCH(bool, aFolder);
        if (!aFolder && ::geteuid() == 0)
            QSKIP("The superuser may write to a file whatever its mode.");
        Installed at;
        at.install(Place::OwnFolder);
        if (QTest::currentTestFailed())
            return;
        const QString lock = at.settings() + QStringLiteral(".lock");
        if (aFolder) {
            QVERIFY(QDir().mkdir(lock));
        } else {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(QFile::encodeName(lock).constData(), 0444) == 0);
        }
        const QStringList before = testing::everythingIn(at.folder);
        Run run;
        runPasswordCommand(at, QStringLiteral("The file %1 cannot be opened for writing").arg(lock), run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(testing::everythingIn(at.folder), before);
        if (const QString why = whyUntraced(run); !why.isEmpty())
            QSKIP(qPrintable(why));
        verifyNothingNamedIn(at, run);
    }
};

QTEST_GUILESS_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"
