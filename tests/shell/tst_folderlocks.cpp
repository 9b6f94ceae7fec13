// The locks workstations take turns by in a shared folder (the setup lock of a first start, the settings
// file's writers' lock) are held by the system: a holder however slow is never taken over, and one that
// ends lets go at once, however it ends. A holder is a first start or the password command in a process
// of its own, stopped or killed by a tracer at each call it makes while it takes and holds a lock; the
// start beside it says when it finds a lock held and waits. Lock files left in the folder by an older
// version of the program, whatever is in them, hold nothing up.

#include "app/UtilityPasswordCommand.h"
#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "data/Workstations.h"
#include "shell/rules/SharedRoutines.h"
#include "shell/screens/BusyWait.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/modVaviDizer.h"
#include "support/CallStops.h"
#include "support/ChildSays.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using modVaviDizer::gcnnVaviDizer;

namespace {

using testing::say;

// The setup lock and the settings' writers' lock.
const QStringList kLockFiles{"VaviDizer.setup.lock", "VaviDizer.ini.lock"};
const data::DatabaseKind kDatabases[]{data::DatabaseKind::Main, data::DatabaseKind::Help,
                                      data::DatabaseKind::BackupLog};

// The start beside a holder: as the program's start opens the databases, waiting for another
// workstation a short while at a time and asked each time whether to wait again (Yes, or with
// `givesUp` No). Says when it finds a lock held, each question, and how it ended.
int start(const QString& folder, bool givesUp) {
    Messages::Script script;
    script.setOnShow([](const Messages::Shown& box) {
        say("message: " + Messages::displayText(box.text).replace('\n', ' '));
    });
    for (int i = 0; i < 1000; ++i)
        script.answer(givesUp ? Messages::Answer::No : Messages::Answer::Yes);
    modVaviDizer::SetApplicationFolder(folder);
    say(shell::WaitForTheDatabase(
            gcnnVaviDizer, [] { modVaviDizer::ConnectDatabase(); }, 1000)
            ? "opened"
            : "gave up");
    return 0;
}

// A holder: a first start or the password command on the folder.
int hold(const QString& kind, const QString& folder) {
    modVaviDizer::SetApplicationFolder(folder);
    if (kind == "first start") {
        modVaviDizer::ConnectDatabase();
        say("opened");
    } else {
        std::ostringstream out;
        const int code = app::SetUtilityPassword(
            folder, [](const QString&) { return QStringLiteral("Secret 7"); }, out);
        say(code == 0 ? QString("password set") : QString::fromStdString(out.str()).trimmed());
    }
    return 0;
}

int runChild(const QStringList& args) {
    data::setLockFoundHeldForTests(
        [](const QString& lock) { say("waits for " + QFileInfo(lock).fileName()); });
    try {
        if (args.value(0) == "start" || args.value(0) == "start giving up")
            return start(args.value(1), args.value(0) == "start giving up");
        return hold(args.value(0), args.value(1));
    } catch (const data::DbError& e) {
        say("refused: " + e.description());
    }
    return 3;
}

// A process of a role whose lines are read as it goes.
class Step {
public:
    // `tracer`: the options of a tracer that follows the step from its own start (CallStops.h), where
    // given; `environment`: names and values the step's process has besides the usual.
    Step(const QStringList& args, const QString& home, const QStringList& tracer = {},
         const QList<QPair<QString, QString>>& environment = {}) {
        testing::prepareStep(m_process, args, testing::Who::Runner, {}, home);
        QProcessEnvironment env = m_process.processEnvironment();
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        m_process.setProcessEnvironment(env);
        if (tracer.isEmpty())
            m_process.start();
        else
            m_traced = testing::startTraced(m_process, m_tracer, tracer);
    }
    ~Step() {
        for (QProcess* process : {&m_process, &m_tracer})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
    }
    // The step's process, while it runs under its tracer; 0 where it could not be traced.
    qint64 traced() const { return m_traced ? m_process.processId() : 0; }
    // Waits for the tracer to end, as it does with the step, so that its log is whole.
    void tracerEnds() {
        if (!testing::ended(m_tracer))
            m_tracer.kill();
        m_tracer.waitForFinished();
    }
    // Waits until `times` lines it said match (true), or until it ends without saying them.
    bool waitFor(const QRegularExpression& line, qsizetype times = 1) {
        const QDeadlineTimer deadline(testing::kProcessWaitMs);
        for (;;) {
            if (lines().filter(line).size() >= times)
                return true;
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return lines().filter(line).size() >= times;
            m_process.waitForReadyRead(100);
        }
    }
    QStringList finish() {
        testing::ended(m_process);
        return lines();
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // Waits for its end until the deadline: true when it has ended.
    bool endsBy(const QDeadlineTimer& deadline) {
        if (running())
            m_process.waitForFinished(int(std::max<qint64>(0, deadline.remainingTime())));
        return !running();
    }
    QStringList lines() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output.split('\n', Qt::SkipEmptyParts);
    }
    QString said() { return lines().join(" | ") + QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process, m_tracer;
    bool m_traced = false;
    QString m_output;
};

// True when a process holds the lock on the file, as the system tells it.
bool lockHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// True when a start on the folder must have a lock the holder holds now: the setup lock while the
// settings hold no key or a database is missing, the settings' writers' lock while they hold no key.
bool startMustWait(const QString& folder) {
    const bool noKey = data::loadSettings(folder).databaseKey.isEmpty();
    const bool missing =
        std::any_of(std::begin(kDatabases), std::end(kDatabases), [&](data::DatabaseKind kind) {
            return !QFile::exists(data::databasePath(kind, folder));
        });
    return (lockHeld(QDir(folder).filePath(kLockFiles[0])) && (noKey || missing)) ||
           (lockHeld(QDir(folder).filePath(kLockFiles[1])) && noKey);
}

// A new program folder: the settings as shipped, owner-only; whoever runs the tests owns it.
struct NewFolder {
    QTemporaryDir base;
    QString folder = base.filePath("school");
    QString home = base.filePath("home");
    NewFolder() {
        QVERIFY(QDir().mkdir(folder) && QDir().mkdir(home));
        // A runtime folder as a session's is, so that every run of a holder makes the same calls.
        QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, data::settingsPath(folder)));
        data::restrictToOwner(data::settingsPath(folder));
    }
};

// A call of the holder at which it is stopped or ended (CallStops.h): `text` is the file of the folder it is
// made on, its random part taken out, and `time` which time that call is made on that file.
using Point = testing::TracedCall;

// The file of the folder that a call the tracer shows (with the files of its open files) is made on, as
// a name the same in every run.
QString fileOfCall(const QString& arguments, const QString& folder) {
    static const QRegularExpression random("(unfinished-)[a-z0-9]{12}");
    // A name taken relative to the held folder: the folder's descriptor (which the tracer shows as the
    // folder) and the name.
    const QString relative = folder + QStringLiteral(">, \"");
    if (const qsizetype at = arguments.indexOf(relative); at >= 0) {
        QString file = arguments.mid(at + relative.size());
        file.truncate(file.indexOf(u'"'));
        return file.replace(random, "\\1*");
    }
    const qsizetype at = arguments.indexOf(folder + '/');
    if (at < 0)
        return {};
    QString file = arguments.mid(at + folder.size() + 1);
    file.truncate(file.indexOf(QRegularExpression("[\">]")));
    return file.replace(random, "\\1*");
}

const QRegularExpression& callLine() {
    static const QRegularExpression line(R"(^(\w+)\((.*)$)");
    return line;
}

// The files of the folder that the holder's calls of the name were made on, in order, as the tracer's log
// shows them up to `end`.
QStringList filesOfCalls(const QString& log, const QString& call, const QString& folder, qsizetype end) {
    QStringList files;
    for (const QString& line : log.left(end).split('\n'))
        if (const QRegularExpressionMatch made = callLine().match(line);
            made.hasMatch() && made.captured(1) == call)
            files << fileOfCall(made.captured(2), folder);
    return files;
}

// Where the tracer's log shows that the holder was stopped or ended at a call by what the tracer injected:
// the stop it injected, once the holder stands stopped (an earlier stop is the one the holder made itself
// for the tracer to attach), or the end; -1 before either.
qsizetype injectedAt(const QString& log) {
    const qsizetype stop = log.indexOf("--- SIGSTOP {");
    if (stop >= 0 && log.indexOf("--- stopped by SIGSTOP ---", stop) > stop)
        return stop;
    return log.indexOf("+++ killed by SIGKILL");
}

// Whether a run of the holder, stopped or ended by its tracer at the point's call, was stopped or ended at
// that very call (made on the same file, for the same time, as in the whole run).
testing::Reached reached(const QString& log, const Point& p, const QString& folder) {
    const qsizetype injected = injectedAt(log);
    return testing::whetherReached(p, filesOfCalls(log, p.name, folder, injected < 0 ? log.size() : injected),
                                   injected >= 0);
}

// The tracer's log so far.
QString logOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The calls by which the holder changes what stands in its folder: it makes, names, removes, gives or
// writes into a file there (a journal's pages too). Between two of them, and between two calls on a lock
// file, a stop or an end leaves the folder and the locks as one at the next of them does.
const QStringList kFolderCalls{"openat",   "mkdir",  "mkdirat",   "rename",   "renameat",  "renameat2",
                               "link",     "linkat", "unlink",    "unlinkat", "rmdir",     "fchown",
                               "fchownat", "chown",  "lchown",    "fchmod",   "fchmodat",  "chmod",
                               "flock",    "write",  "ftruncate", "pwrite64", "fdatasync", "fsync"};

// From the tracer's log of a whole run of the holder (its only thread), every call on a lock file, and
// every call that changes the folder while a lock file is open, from the one that opens or makes it to
// the one that closes it: each step of taking and holding a lock.
QList<Point> whileItTakesOrHoldsALock(const QString& log, const QString& folder) {
    static const QRegularExpression journal(R"(^\d+<[^>]*-journal>)");
    QList<Point> points;
    QHash<QString, int> counts, times;
    int open = 0;   // lock files open now
    for (const QString& text : logOf(log).split('\n')) {
        const QRegularExpressionMatch line = callLine().match(text);
        if (!line.hasMatch())
            continue;
        const QString call = line.captured(1), arguments = line.captured(2);
        const int number = ++counts[call];
        const int time = ++times[call + ' ' + fileOfCall(arguments, folder)];
        const bool failed = arguments.contains(QRegularExpression(R"(\) = -1 E\w+)"));
        const bool onALock = std::any_of(kLockFiles.begin(), kLockFiles.end(),
                                         [&](const QString& f) { return arguments.contains(f); });
        if (onALock && call == "openat" && !failed)
            ++open;
        const bool changesTheFolder = kFolderCalls.contains(call) && arguments.contains(folder + '/') &&
                                      !failed && (call != "openat" || arguments.contains("O_CREAT")) &&
                                      (!QStringList{"pwrite64", "fdatasync", "fsync"}.contains(call) ||
                                       journal.match(arguments).hasMatch());
        if (onALock || (open > 0 && changesTheFolder))
            points.append({call, number, fileOfCall(arguments, folder), time});
        if (onALock && call == "close")
            --open;
    }
    return points;
}

// The points of a holder's run, traced whole once from the step's start.
QList<Point> pointsOf(const QString& kind) {
    NewFolder f;
    const QString log = f.base.filePath("calls");
    Step traced({kind, f.folder}, f.home, {"-y", "-o", log});
    const QStringList said = traced.finish();
    traced.tracerEnds();
    if (!said.contains(kind == "first start" ? "opened" : "password set"))
        qWarning("%s", qPrintable(traced.said()));
    return whileItTakesOrHoldsALock(log, f.folder);
}

// The options of a tracer that stops (SIGSTOP) or ends (SIGKILL) the holder once the point's call is done.
QStringList injecting(const Point& p, const QString& log, const char* signal) {
    const QString inject = QString("inject=%1:signal=%2:when=%3").arg(p.name, signal).arg(p.number);
    return {"-y", "-o", log, "-e", "trace=" + p.name, "-e", inject};
}

// Runs `work` on each point, three at a time: `work` runs the holder stopped or ended at the point's call
// on a fresh folder, and says what went wrong, and whether that run reached the call; one that did not is
// run again where its run made the call, up to kTriesAtAPoint runs. What went wrong at each point reached,
// said together, and of the points not reached (pointsNotReached).
template <typename Work> QStringList atEachPoint(const QList<Point>& points, Work work) {
    std::vector<QString> wrong(size_t(points.size())), unreached(size_t(points.size()));
    std::atomic<qsizetype> next{0};
    const auto worker = [&] {
        for (qsizetype i = next++; i < points.size(); i = next++) {
            testing::Reached at{false, points[i]};
            for (int run = 0; run < testing::kTriesAtAPoint && !at.there; ++run) {
                const Point p = at.again;
                const QString what = work(p, &at);
                (at.there ? wrong : unreached)[size_t(i)] = what;
            }
            if (at.there)
                unreached[size_t(i)].clear();
        }
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back(worker);
    for (std::thread& w : workers)
        w.join();
    QStringList told, notReached;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QString point =
            QString("%1 #%2 on %3: ").arg(points[i].name).arg(points[i].number).arg(points[i].text);
        if (!wrong[size_t(i)].isEmpty())
            told << point + wrong[size_t(i)];
        else if (!unreached[size_t(i)].isEmpty())
            notReached << point + unreached[size_t(i)];
    }
    return told + testing::pointsNotReached(points.size() - notReached.size(), points.size(), notReached);
}

// The question a start beside a holder asks first, as it tells what the holder is doing: setting the
// folder up (its setup lock) or writing the settings file (their writers' lock).
QString questionAfterWaitingFor(const QStringList& said) {
    // The lock it waited for last before it asked.
    const qsizetype asked = said.indexOf(QRegularExpression("^message: "));
    const QString waited =
        said.mid(0, asked < 0 ? said.size() : asked).filter(QRegularExpression("^waits for ")).last().mid(10);
    return waited == "VaviDizer.setup.lock" ? "message: Another Workstation Is Setting Up The Program's "
                                              "Folder Just Now. Do You Want To Wait "
                                              "For It ?"
                                            : "message: Another Workstation Is Writing The Settings File "
                                              "Just Now. Do You Want To Wait For It ?";
}

// The folder after a holder and the start beside it: one key, with which every database opens, and no
// database half-made; empty when so, else what is wrong.
QString oneKey(const QString& folder) {
    try {
        const QString key = data::loadSettings(folder).databaseKey;
        if (key.size() != 20)
            return "no key";
        for (const data::DatabaseKind kind : kDatabases) {
            data::Database db;
            data::openDatabase(db, kind, folder, key);
        }
    } catch (const data::DbError& e) {
        return e.description();
    }
    const QStringList left = QDir(folder).entryList({"*.new"}, QDir::Files | QDir::Hidden);
    return left.isEmpty() ? QString() : "left " + left.join(", ");
}

}   // namespace

class tst_FolderLocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStoppedHolderIsWaitedFor_data();
    void aStoppedHolderIsWaitedFor();
    void aKilledHolderLetsGoAtOnce_data();
    void aKilledHolderLetsGoAtOnce();
    void lockFilesLeftBehindHoldNothingUp_data();
    void lockFilesLeftBehindHoldNothingUp();
    void aHolderIsWaitedForAsLongAsItLives();
    void aStartAsksOnceItsWaitIsOver_data();
    void aStartAsksOnceItsWaitIsOver();
    void aLockTheSystemCannotTakeIsToldAtOnce_data();
    void aLockTheSystemCannotTakeIsToldAtOnce();
};

namespace {
void holderRows() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a first start") << "first start";
    QTest::newRow("the password command") << "password";
}
}   // namespace

void tst_FolderLocks::aStoppedHolderIsWaitedFor_data() { holderRows(); }

// The holder is stopped (as a paused or overloaded machine stops it) after each call it makes while it
// takes or holds a lock, and another start begins on the folder. Where the holder holds a lock the start
// needs then, the start finds it held, says so, and waits: a whole wait and the question whether to wait
// again pass while the holder stays stopped, and nothing takes the lock over. Once the holder goes on,
// both end well, with one key. Where it holds none the start needs (none yet, or what it guards is made
// already), the start goes on at once, and the holder waits its turn if it must.
void tst_FolderLocks::aStoppedHolderIsWaitedFor() {
    QFETCH(QString, kind);
    if (const QString why = testing::whyNoTracer(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QList<Point> points = pointsOf(kind);
    QVERIFY2(points.size() > 3, qPrintable(QString("%1 calls found").arg(points.size())));
    const QString holderEnds = kind == "first start" ? "opened" : "password set";

    const QStringList wrong = atEachPoint(points, [&](const Point& p, testing::Reached* at) -> QString {
        NewFolder f;
        const QString log = f.base.filePath("stop");
        Step holder({kind, f.folder}, f.home, injecting(p, log, "STOP"));
        const qint64 pid = holder.traced();
        // Stopped once the call is done, as its tracer tells it; or ended without reaching it.
        const QDeadlineTimer deadline(testing::kProcessWaitMs);
        while (pid != 0 && injectedAt(logOf(log)) < 0 && !holder.endsBy(QDeadlineTimer(5)) &&
               !deadline.hasExpired()) {
        }
        // Whatever happens below, the holder does not outlive the point, stopped.
        const auto ended = qScopeGuard([&holder, pid] {
            if (pid > 0 && holder.running()) {
                ::kill(pid_t(pid), SIGKILL);
                ::kill(pid_t(pid), SIGCONT);
            }
        });
        if (*at = reached(logOf(log), p, f.folder); !at->there)
            return "the holder did not stop there: " + holder.said();
        const bool mustWait = startMustWait(f.folder);
        Step beside({"start", f.folder}, f.home);
        QString result;
        if (mustWait) {
            // A whole wait passes, and the question after it, while the holder stays stopped.
            if (!beside.waitFor(QRegularExpression("^waits for ")) ||
                !beside.waitFor(QRegularExpression("^message: Another Workstation")))
                result = "the start beside did not wait: " + beside.said();
            else if (!beside.lines().contains(questionAfterWaitingFor(beside.lines())))
                result = "the start beside asked of something else: " + beside.said();
            else if (beside.lines().contains("opened"))
                result = "the start beside went on while the lock was held: " + beside.said();
            ::kill(pid_t(pid), SIGCONT);
        } else {
            // Nothing the start needs is held: it goes on at once; the holder then waits its turn.
            const QStringList first = beside.finish();
            ::kill(pid_t(pid), SIGCONT);
            if (!first.filter("waits for").isEmpty() || !first.contains("opened"))
                result = "the start beside, nothing it needs held: " + first.join(" | ");
        }
        const QStringList byHolder = holder.finish(), byBeside = beside.finish();
        if (result.isEmpty() && !byHolder.contains(holderEnds))
            result = "the holder: " + byHolder.join(" | ");
        if (result.isEmpty() && !byBeside.contains("opened"))
            result = "the start beside: " + byBeside.join(" | ");
        if (result.isEmpty())
            result = oneKey(f.folder);
        return result;
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points.size()) +
                                         wrong.join('\n')));
}

void tst_FolderLocks::aKilledHolderLetsGoAtOnce_data() { holderRows(); }

// The holder is ended (a kill, a power cut) at each call it makes while it takes or holds a lock: the next
// start finds no lock held, goes on at once, and leaves one key with which every database opens.
void tst_FolderLocks::aKilledHolderLetsGoAtOnce() {
    QFETCH(QString, kind);
    if (const QString why = testing::whyNoTracer(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QList<Point> points = pointsOf(kind);
    QVERIFY2(points.size() > 3, qPrintable(QString("%1 calls found").arg(points.size())));

    const QStringList wrong = atEachPoint(points, [&](const Point& p, testing::Reached* at) -> QString {
        NewFolder f;
        const QString log = f.base.filePath("kill");
        Step holder({kind, f.folder}, f.home, injecting(p, log, "KILL"));
        const QStringList byHolder = holder.finish();
        holder.tracerEnds();
        if (*at = reached(logOf(log), p, f.folder); !at->there)
            return "the holder was not killed there: " + byHolder.join(" | ");
        Step next({"start giving up", f.folder}, f.home);
        const QStringList byNext = next.finish();
        if (!byNext.filter("waits for").isEmpty() || !byNext.contains("opened"))
            return "the next start: " + byNext.join(" | ");
        return oneKey(f.folder);
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of %2 points:\n").arg(wrong.size()).arg(points.size()) +
                                         wrong.join('\n')));
}

void tst_FolderLocks::lockFilesLeftBehindHoldNothingUp_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("left");   // what an older version left in it
    for (const QString& file : kLockFiles) {
        const QByteArray name = file.toUtf8();
        QTest::newRow(name + ", its holder gone") << file << "a holder gone";
        QTest::newRow(name + ", its holder still running") << file << "a holder running";
        QTest::newRow(name + ", never written") << file << "nothing";
        QTest::newRow(name + ", its removal lock beside it") << file << "a removal lock";
    }
}

// Lock files an older version of the program left in the folder (with the words of a holder that is gone,
// or still runs, or none; and the lock it took to remove one): a first start and the password command go
// on at once, without waiting for any of them.
void tst_FolderLocks::lockFilesLeftBehindHoldNothingUp() {
    QFETCH(QString, file);
    QFETCH(QString, left);
    NewFolder f;
    const QString path = QDir(f.folder).filePath(file);
    qint64 pid = ::getpid();
    if (left == "a holder gone") {
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForStarted());
        pid = gone.processId();
        QVERIFY(testing::ended(gone));
    }
    const QByteArray words =
        left == "nothing" ? QByteArray()
                          : QByteArray::number(pid) + "\nVaviDizer\n" + QSysInfo::machineHostName().toUtf8() +
                                "\n" + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n";
    for (const QString& at :
         left == "a removal lock" ? QStringList{path, path + ".rmlock"} : QStringList{path}) {
        QFile lock(at);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(words);
    }

    for (const QString& role : QStringList{"start giving up", "password"}) {
        Step step({role, f.folder}, f.home);
        const QStringList said = step.finish();
        QVERIFY2(said.contains(role == "password" ? "password set" : "opened") &&
                     said.filter("waits for").isEmpty(),
                 qPrintable(said.join(" | ")));
    }
    QCOMPARE(oneKey(f.folder), QString());
}

// A holder in this process (a workstation that holds the setup lock for as long as it likes): a start
// beside it waits, asking again and again whether to wait, and goes on as soon as the lock is let go.
void tst_FolderLocks::aHolderIsWaitedForAsLongAsItLives() {
    NewFolder f;
    auto holder = std::make_unique<data::FolderSetupLock>(f.folder, 0);
    Step beside({"start", f.folder}, f.home);
    QVERIFY2(beside.waitFor(QRegularExpression("^waits for VaviDizer.setup.lock$")),
             qPrintable(beside.said()));
    QVERIFY2(beside.waitFor(QRegularExpression("^message: Another Workstation"), 3),
             qPrintable(beside.said()));
    QVERIFY2(!beside.lines().contains("opened"), qPrintable(beside.said()));
    holder.reset();
    QVERIFY2(beside.finish().contains("opened"), qPrintable(beside.said()));
    QCOMPARE(oneKey(f.folder), QString());
}

void tst_FolderLocks::aStartAsksOnceItsWaitIsOver_data() {
    QTest::addColumn<QString>("lock");    // what this test holds
    QTest::addColumn<QString>("first");   // the question asked first, and asked again once answered Yes
    QTest::addColumn<QString>("again");
    QTest::newRow("a first start beside another setting the folder up")
        << "VaviDizer.setup.lock"
        << "Another Workstation Is Setting Up The Program's Folder Just Now. Do You Want To Wait For It ?"
        << "Another Workstation Is Still Setting Up The Program's Folder. Do You Want To Wait For It Again ?";
    QTest::newRow("a first start beside another writing the settings")
        << "VaviDizer.ini.lock"
        << "Another Workstation Is Writing The Settings File Just Now. Do You Want To Wait For It ?"
        << "Another Workstation Is Still Writing The Settings File. Do You Want To Wait For It Again ?";
    QTest::newRow("a start beside a restore") << "VaviDizer.workstations"
                                              << "Another Workstation Is Restoring Or Compacting The "
                                                 "Database Just Now. Do You Want To Wait For It ?"
                                              << "Another Workstation Is Still Restoring Or Compacting The "
                                                 "Database. Do You Want To Wait For It Again ?";
    QTest::newRow("a start beside a save")
        << "VaviDizer.db"
        << "Another Workstation Is Saving To The Database Just Now. Do You Want To Wait For It ?"
        << "Another Workstation Is Still Saving To The Database. Do You Want To Wait For It Again ?";
}

// A start that waits a second at each step (as the program's start waits its step's time), beside a
// holder of a lock it needs: it asks what the holder is doing once its second is over, and gives up on a
// No, all while the holder still holds the lock; another start that answers Yes is asked again, in words
// that say the holder is still at it. This test lets go after twenty seconds: a wait that went on past its
// step's time (the question after a lock's usual thirty seconds) finds the lock free and opens.
void tst_FolderLocks::aStartAsksOnceItsWaitIsOver() {
    QFETCH(QString, lock);
    QFETCH(QString, first);
    QFETCH(QString, again);
    NewFolder f;
    std::unique_ptr<data::FolderLock> held;
    data::Workstations restore;
    data::Database saving;
    if (lock == "VaviDizer.workstations" || lock == "VaviDizer.db") {
        Step made({"start", f.folder}, f.home);
        QVERIFY2(made.finish().contains("opened"), qPrintable(made.said()));
    }
    if (lock == "VaviDizer.workstations") {
        restore.join(f.folder, 0);
        QVERIFY(restore.becomeSole());
    } else if (lock == "VaviDizer.db") {
        // A save that goes on: its writes are in the file, not yet committed.
        data::openDatabase(saving, data::DatabaseKind::Main, f.folder,
                           data::loadSettings(f.folder).databaseKey);
        saving.execScript("BEGIN EXCLUSIVE");
        saving.execute("UPDATE DayMaster SET DayName = upper(DayName)");
    } else {
        held = std::make_unique<data::FolderLock>(QDir(f.folder).filePath(lock));
        QVERIFY(held->take(0));
    }
    Step beside({"start giving up", f.folder}, f.home);
    beside.endsBy(QDeadlineTimer(20000));
    const QStringList said = beside.lines();
    // One start at a time: two first starts beside each other would wait for each other's setup lock.
    Step asking({"start", f.folder}, f.home);
    QVERIFY2(asking.waitFor(QRegularExpression("^message: "), 2), qPrintable(asking.said()));
    const QStringList asked = asking.lines().filter("message: ");
    held.reset();
    restore.leave();
    saving.close();
    const QStringList whole = beside.finish();
    QVERIFY2(said.contains("gave up"), qPrintable(whole.join(" | ")));
    QCOMPARE(said.filter("message: "), QStringList{"message: " + first});
    QCOMPARE(asked.mid(0, 2), (QStringList{"message: " + first, "message: " + again}));
    QVERIFY2(asking.finish().contains("opened"), qPrintable(asking.said()));
}

void tst_FolderLocks::aLockTheSystemCannotTakeIsToldAtOnce_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("file");   // whose locks the system refuses: the end of its name
    QTest::addColumn<bool>("made");      // the folder has its key and databases already
    QTest::newRow("a first start, the setup lock") << "start"
                                                   << "VaviDizer.setup.lock" << false;
    QTest::newRow("a first start, the settings' writers' lock") << "start"
                                                                << "VaviDizer.ini.lock" << false;
    QTest::newRow("a first start, a database's writers' turn") << "start"
                                                               << "-turn" << false;
    QTest::newRow("a start, the workstations marker") << "start"
                                                      << "VaviDizer.workstations" << true;
    QTest::newRow("the password command, the settings' writers' lock") << "password"
                                                                       << "VaviDizer.ini.lock" << true;
}

// On a share whose system takes no locks, the step that needs one says so at once, naming the file and
// what the folder needs; it never takes the refusal for another workstation holding the lock.
void tst_FolderLocks::aLockTheSystemCannotTakeIsToldAtOnce() {
    QFETCH(QString, role);
    QFETCH(QString, file);
    QFETCH(bool, made);
    NewFolder f;
    if (made) {
        Step first({"start", f.folder}, f.home);
        QVERIFY2(first.finish().contains("opened"), qPrintable(first.said()));
    }
    Step step({role, f.folder}, f.home, {}, {{"LD_PRELOAD", VD_NO_LOCKS_LIBRARY}, {"VD_NO_LOCKS_ON", file}});
    const QString said = step.finish().join(" | ");
    const QRegularExpression told(
        "The file \\S*" + QRegularExpression::escape(file) +
        " cannot be locked: No locks available\\. The program's folder must be on a disk or a share that "
        "carries file locks between the computers that use it\\.");
    QVERIFY2(said.contains(told), qPrintable(said));
    QVERIFY2(!said.contains("waits for") && !said.contains("Another Workstation"), qPrintable(said));
}

int main(int argc, char* argv[]) {
    shell::Application app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        testing::stepBegins();
        return runChild(app.arguments().mid(2));
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const shell::ScopedOverride strict = testing::StrictMessages();
    tst_FolderLocks tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_folderlocks.moc"
