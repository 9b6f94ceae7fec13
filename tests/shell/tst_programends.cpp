// The real program, as a school installs it (a copy of it in a folder of its own, its settings file beside
// it), run to each of its ends with freed memory filled (glibc's MALLOC_PERTURB_), so that anything that
// reaches what is already gone as the process ends shows as a crash rather than passing by luck. Every end
// comes back with status 0 and no signal; a run that opened the database leaves it whole, with no journal
// beside it. The Close menu, Yes to close on the lock screen and School Setup's Quit (before any school is
// set up) take Temp away; a second copy refused as already open leaves the running copy's Temp alone.
//
// Traced where the system lets a tracer run: once the program's event loop has ended (or the refusal that
// ends a start without one is answered), no call names anything in the program's folder by its path. What
// the end closes (the database library's files among them) is reached through the folder the program
// holds, so it is closed while the program still holds it: nothing of the run is left to be closed as the
// process's own objects go. Once exit() has begun (also where Qt calls it as its X server goes), no call
// reaches anything in the folder at all.
//
// Ends from outside close the same way, nothing asked: a signal that asks the program to end (SIGTERM as a
// desktop's logout sends it, SIGHUP, SIGINT), and, on an X server of the test's own, another program
// destroying one of its windows and the X server going away. Temp goes as at Close, the database is whole
// and an unsaved screen's changes are not stored; a run a signal ended ends by that signal. A start whose X
// server cannot be reached says so and ends with status 1, before Qt would abort and leave a core file.
//
// The program is driven through its windows by a hand loaded into it (tests/preload/Hand.cpp): a click,
// a key, a menu entry, a message box's button, each taken as soon as what it acts on is up.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Fills freed memory with this byte, and new memory with its complement.
const QString kFilledWith = QStringLiteral("165");

// The login of a first start (any login is let in while none is stored), as far as the main window, which
// opens School Setup by itself.
const QString kLogin =
    QStringLiteral("click cmdEnter;type txtLoginID admin;type txtPassword secret;key txtPassword Return");

// The same, as far as its main window, whatever opens on it.
const QString kAtMainWindow = kLogin + QStringLiteral(";see mdiVaviDizer");

// Where the program lies.
enum class Place {
    OwnFolder,   // a folder of the runner's own
    ReadOnly,    // the same, marked read-only
    OpenToAll,   // the superuser's, anyone may write to it (sticky, as the temporary folder is)
};

// What is left of Temp when the program has ended.
enum class TempAfter { Removed, Left, NeverMade };

// Whether a run goes under the tracer.
enum class Traced { No, Yes };

// A copy of the program in a folder of its own with its settings, and a home for its runs.
struct Installed {
    QTemporaryDir base;
    QString folder;
    QString program;
    QString home;

    void install(Place place) {
        QVERIFY(base.isValid());
        const QString root = QFileInfo(base.path()).canonicalFilePath();
        folder = root + QStringLiteral("/VaviDizer");
        program = folder + QStringLiteral("/VaviDizer");
        home = root + QStringLiteral("/home");
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QDir().mkdir(home));
        QVERIFY(QFile::copy(QStringLiteral(VD_PROGRAM_DIR "/VaviDizer"), program));
        QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
        QVERIFY(QFile::copy(QStringLiteral(VD_SETTINGS_TEMPLATE), settings()));
        QVERIFY(::chmod(QFile::encodeName(settings()).constData(), 0600) == 0);
        QVERIFY(::chmod(QFile::encodeName(home).constData(), 0700) == 0);
        const mode_t mode = place == Place::ReadOnly ? 0500 : place == Place::OpenToAll ? 01757 : 0700;
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode) == 0);
    }
    ~Installed() {
        if (!folder.isEmpty())
            ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    QString settings() const { return QDir(folder).filePath(QStringLiteral("VaviDizer.ini")); }
    QString temp() const { return QDir(folder).filePath(QStringLiteral("Temp")); }
};

// How a run of the program ended.
struct Ended {
    bool byItself = false;
    bool normally = false;   // no signal ended it
    int status = -1;         // the exit status, or the signal's number
    QStringList hand;        // what the hand said, without "hand: "
    QString out;
    QString err;
    QStringList calls;   // the trace, a call a line, where it was traced

    QStringList messages() const {
        QStringList texts;
        for (const QString& line : hand)
            if (line.startsWith(QLatin1String("message: ")))
                texts << line.mid(9);
        return texts;
    }
    QString told() const {
        return QStringLiteral("%1 %2\noutput:\n%3\nerrors:\n%4")
            .arg(normally ? QStringLiteral("exit status") : QStringLiteral("signal"))
            .arg(status)
            .arg(out, err);
    }
};

// How a run is started where it differs from the usual run without an X server.
struct Started {
    QString display;              // on the X server of this display
    bool hangUpIgnored = false;   // SIGHUP ignored by whoever starts it, as nohup does
    QString loggingRules;         // Qt's logging rules of the user's environment
    QStringList environment;      // set last, each "NAME=value"; a "NAME" alone is taken out
    bool dumpingCores = false;    // started in the program's folder with core dumps on (ulimit -c unlimited)
};

// A run of the program in its folder, with the hand's steps and the lines given on its input; under the
// tracer, its calls go into the file of the home named `trace`.
class Run {
public:
    Run(const Installed& at, const QString& steps, Traced traced, const QString& trace = {},
        const QStringList& args = {}, const QByteArray& input = {}, const Started& started = {})
        : m_trace(traced == Traced::Yes ? QDir(at.home).filePath(trace) : QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!started.display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), started.display);
            for (const char* name : {"XAUTHORITY", "WAYLAND_DISPLAY"})
                env.remove(QLatin1String(name));
        }
        if (!started.loggingRules.isEmpty())
            env.insert(QStringLiteral("QT_LOGGING_RULES"), started.loggingRules);
        if (started.hangUpIgnored || started.dumpingCores)
            m_process.setChildProcessModifier([started] {
                if (started.hangUpIgnored)
                    ::signal(SIGHUP, SIG_IGN);
                rlimit cores{};
                if (started.dumpingCores && ::getrlimit(RLIMIT_CORE, &cores) == 0) {
                    cores.rlim_cur = cores.rlim_max;
                    ::setrlimit(RLIMIT_CORE, &cores);
                }
            });
        env.insert(QStringLiteral("HOME"), at.home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), at.home);
        env.insert(QStringLiteral("MALLOC_PERTURB_"), kFilledWith);
        for (const char* name : {"QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH", "LD_PRELOAD"})
            env.remove(QLatin1String(name));
        for (const QString& setting : started.environment) {
            const qsizetype equals = setting.indexOf(u'=');
            if (equals < 0)
                env.remove(setting);
            else
                env.insert(setting.left(equals), setting.mid(equals + 1));
        }
        QStringList line{at.program};
        if (!steps.isEmpty()) {
            env.insert(QStringLiteral("VD_HAND"), steps);
            // The hand goes into the program alone, not into the tracer.
            if (m_trace.isEmpty())
                env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VD_HAND_LIBRARY));
            else
                line =
                    QStringList{QStringLiteral("-E"), QStringLiteral("LD_PRELOAD=" VD_HAND_LIBRARY)} + line;
        }
        if (!m_trace.isEmpty())
            line = QStringList{"strace", "-f", "-y", "-qq", "-s", "4096", "-o", m_trace} + line;
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(started.dumpingCores ? at.folder : at.home);
        m_process.setReadChannel(QProcess::StandardError);   // where the hand speaks
        m_process.start(line.first(), line.mid(1) + args);
        m_process.write(input);
        m_process.closeWriteChannel();
    }
    ~Run() { kill(); }

    // Waits until the hand says the line (true), or the program ends without it.
    bool handSays(const QString& line) {
        while (!hand().contains(line)) {
            if (m_process.state() == QProcess::NotRunning ||
                !m_process.waitForReadyRead(testing::kProcessWaitMs))
                return hand().contains(line);
        }
        return true;
    }

    // The program's process (under the tracer, the tracer's child); 0 when there is none.
    pid_t program() {
        if (m_trace.isEmpty())
            return pid_t(m_process.processId());
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_process.processId()));
        return children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().split(' ').value(0).toInt()
                                                  : 0;
    }

    Ended finish() {
        Ended e;
        e.byItself = testing::ended(m_process);
        kill();
        e.normally = m_process.exitStatus() == QProcess::NormalExit;
        e.status = m_process.exitCode();
        e.hand = hand();
        e.out = QString::fromLocal8Bit(m_process.readAllStandardOutput());
        e.err = m_err.join(u'\n');
        QFile trace(m_trace);
        if (!m_trace.isEmpty() && trace.open(QIODevice::ReadOnly))
            e.calls = QString::fromLocal8Bit(trace.readAll()).split(u'\n', Qt::SkipEmptyParts);
        return e;
    }

private:
    // Ends the program, killed, where it has not ended; under the tracer, the program first (the tracer
    // would let it go on untraced).
    void kill() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        if (const pid_t child = program(); !m_trace.isEmpty() && child > 0)
            ::kill(child, SIGKILL);
        m_process.kill();
        m_process.waitForFinished(testing::kProcessWaitMs);
    }

    QStringList hand() {
        const QStringList lines = QString::fromLocal8Bit(m_process.readAllStandardError()).split(u'\n');
        m_pending += lines.first();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            m_err << m_pending;
            m_pending = lines.at(i);
        }
        QStringList said;
        for (const QString& line : m_err)
            if (line.startsWith(QLatin1String("hand: ")))
                said << line.mid(6);
        return said;
    }

    QString m_trace;
    QProcess m_process;
    QStringList m_err;
    QString m_pending;
};

// Calls that carry data rather than name a file: the program's own messages may hold a path.
const QRegularExpression kDataCall(
    QStringLiteral(R"(^\d+ +(write|writev|pwrite64|pwritev2?|read|readv|pread64|send\w*|recv\w*)\()"));

// The calls of the end that name by its path anything in the folder but the executable itself: those once
// the program's event loop has ended, or, where it ends without one (a refusal), once the hand has taken
// its last step; where no hand drove it, the whole run.
QStringList endsCallsNamingIn(const QStringList& calls, const QString& folder) {
    const QRegularExpression quoted(QLatin1Char('"') + QRegularExpression::escape(folder + u'/') +
                                    QStringLiteral("([^\"]*)\""));
    qsizetype from = 0;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls.at(i).contains(QLatin1String("\"hand: done\\n\"")) ||
            calls.at(i).contains(QLatin1String("\"hand: the event loop has ended\\n\"")))
            from = i + 1;
    QStringList found;
    for (qsizetype i = from; i < calls.size(); ++i) {
        if (kDataCall.match(calls.at(i)).hasMatch())
            continue;
        for (QRegularExpressionMatchIterator it = quoted.globalMatch(calls.at(i)); it.hasNext();)
            if (it.next().captured(1) != QLatin1String("VaviDizer")) {
                found << calls.at(i);
                break;
            }
    }
    return found;
}

// The calls on a descriptor of anything in the folder once exit() has begun (the hand says so first): what
// exit's own destructors reach there, which the end should have closed while the program stood whole.
QStringList exitsCallsOnTheFolder(const QStringList& calls, const QString& folder) {
    const QRegularExpression held(QLatin1Char('<') + QRegularExpression::escape(folder + u'/'));
    QStringList found;
    bool exiting = false;
    for (const QString& call : calls) {
        if (exiting && held.match(call).hasMatch())
            found << call;
        exiting = exiting || call.contains(QLatin1String("\"hand: the process is exiting\\n\""));
    }
    return found;
}

// Why the database of the folder is not whole; empty when it is.
QString notWhole(const QString& folder) {
    const QString path = data::databasePath(data::DatabaseKind::Main, folder);
    if (!QFileInfo::exists(path))
        return QStringLiteral("no database");
    if (QFileInfo::exists(path + QStringLiteral("-journal")))
        return QStringLiteral("a journal was left beside the database");
    try {
        data::Database db;
        db.openReadOnly(path, data::loadSettings(folder).databaseKey);
        const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        return check == QLatin1String("ok") ? QString() : check;
    } catch (const data::DbError& e) {
        return e.description();
    }
}

// An inode and a mark of the test's own in Temp, to tell the same Temp from one made anew.
struct TempLook {
    ino_t inode = 0;
    bool marked = false;
    bool operator==(const TempLook&) const = default;
};
TempLook lookAtTemp(const Installed& at) {
    struct stat st {};
    if (::lstat(QFile::encodeName(at.temp()).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {st.st_ino, QFileInfo::exists(QDir(at.temp()).filePath(QStringLiteral("the test's mark")))};
}

// The schools stored in the folder's database.
int storedSchools(const QString& folder) {
    data::Database db;
    db.openReadOnly(data::databasePath(data::DatabaseKind::Main, folder),
                    data::loadSettings(folder).databaseKey);
    return db.scalar(QStringLiteral("SELECT count(*) FROM SchoolSetup")).toInt();
}

// A school set up in the folder beforehand (its databases and its settings with their key), so that the
// main window opens without School Setup.
void installSchool(const Installed& at) {
    testing::TestDatabase school;
    school.setSchool(6, 8, 8);
    school.db().close();
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog})
        QVERIFY(QFile::copy(data::databasePath(kind, school.folder()), data::databasePath(kind, at.folder)));
    QVERIFY(QFile::remove(at.settings()));
    QVERIFY(QFile::copy(data::settingsPath(school.folder()), at.settings()));
    QVERIFY(::chmod(QFile::encodeName(at.settings()).constData(), 0600) == 0);
}

// An X server of the test's own (Xvfb), on a display that no other server holds.
class XServer {
public:
    XServer() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            m_why = QStringLiteral("The X server for tests (Xvfb) is not installed.");
            return;
        }
        // It goes with the test, however the test ends.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // It names the display it took once it takes clients.
        m_process.start(program,
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        const QByteArray number = testing::lineFrom(m_process);
        if (number.isEmpty())
            m_why = QStringLiteral("The X server did not start: ") +
                    QString::fromLocal8Bit(m_process.readAllStandardError());
        else
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    QString display() const { return m_display; }
    QString why() const { return m_why; }
    // Ends the server as its computer's session ends it: its clients' connections break.
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!testing::ended(m_process))
            m_process.kill();
    }

private:
    QProcess m_process;
    QString m_display;
    QString m_why;
};

// A display at which no X server answers: the first from a number far above those servers take.
QString aDisplayNoServerHolds() {
    for (int number = 59000;; ++number) {
        const QByteArray display = ":" + QByteArray::number(number);
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        const int error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (error == XCB_CONN_ERROR)
            return QString::fromLatin1(display);
    }
}

// What comes from outside once the hand has taken its steps.
enum class Outside {
    Nothing,         // the hand's last step is the end: another program destroys a window of it
    Terminate,       // SIGTERM, as a desktop's logout or kill sends it
    HangUp,          // SIGHUP, as a closed terminal or a session's end sends it
    Interrupt,       // SIGINT, Ctrl+C on the terminal that started it
    HangUpIgnored,   // SIGHUP to a run started with it ignored (nohup): it goes on to its Close
    ServerGone,      // its X server ends
};

// How a run is to end: by itself with an exit status, or by a signal.
struct Ending {
    bool normally = true;
    int status = 0;   // the exit status, or the signal's number
};

}   // namespace

class tst_ProgramEnds : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QStringLiteral(VD_PROGRAM_DIR "/VaviDizer")), VD_PROGRAM_DIR);
        QVERIFY2(QFileInfo::exists(QStringLiteral(VD_HAND_LIBRARY)), VD_HAND_LIBRARY);
    }

    void ends_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("beside");   // a running copy of the same user session beside it
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("messages");   // the boxes the hand answered, in turn
        QTest::addColumn<QString>("says");           // on its output
        QTest::addColumn<bool>("database");          // opened, and whole afterwards
        QTest::addColumn<TempAfter>("temp");

        const QString close = QStringLiteral("Do You Want To Close 'Plenor-VaviDizer' ?");
        QTest::newRow("the Close menu")
            << Place::OwnFolder << false << kLogin + QStringLiteral(";menu mnuClose;answer OK")
            << QStringList() << QByteArray() << QStringList{close} << QString() << true << TempAfter::Removed;
        QTest::newRow("the splash's Quit")
            << Place::OwnFolder << false << QStringLiteral("click cmdQuit") << QStringList() << QByteArray()
            << QStringList() << QString() << false << TempAfter::Left;
        QTest::newRow("the login's Exit (Esc)")
            << Place::OwnFolder << false << QStringLiteral("click cmdEnter;key txtLoginID Escape")
            << QStringList() << QByteArray() << QStringList() << QString() << true << TempAfter::Left;
        QTest::newRow("Yes to quit on School Setup before any school is set up")
            << Place::OwnFolder << false
            << kLogin + QStringLiteral(";click frmSchoolSetup/cmdExit;answer OK;answer Yes") << QStringList()
            << QByteArray()
            << QStringList{"Without Entering School Setup, You Cannot Proceed Further",
                           "Do You Want To Quit Plenor-VaviDizer"}
            << QString() << true << TempAfter::Removed;
        QTest::newRow("Yes to close on the lock screen (Esc)")
            << Place::OwnFolder << false
            << kLogin + QStringLiteral(";menu mnuLock;key frmStartLock Escape;answer Yes") << QStringList()
            << QByteArray() << QStringList{close} << QString() << true << TempAfter::Removed;
        QTest::newRow("a refusal at start: the folder marked read-only")
            << Place::ReadOnly << false << QStringLiteral("answer OK") << QStringList() << QByteArray()
            << QStringList{QStringLiteral("Plenor-VaviDizer Cannot Write In Its Folder %1 It Needs Write "
                                          "Access To That Folder To Start.")}
            << QString() << false << TempAfter::NeverMade;
        QTest::newRow("a refusal at start: the superuser where anyone may write")
            << Place::OpenToAll << false << QStringLiteral("answer OK") << QStringList() << QByteArray()
            << QStringList{QStringLiteral(
                   "The program's folder %1 may be written to by anyone. The superuser works only in a "
                   "folder that no one else may write to: take that right away (chmod go-w %1), or give "
                   "the folder to the user who is to run the program, and run it as that user.")}
            << QString() << false << TempAfter::NeverMade;
        QTest::newRow("a second copy refused as already open")
            << Place::OwnFolder << true << QStringLiteral("answer OK") << QStringList() << QByteArray()
            << QStringList{"Plenor-VaviDizer Is Already Open"} << QString() << false << TempAfter::Left;
        QTest::newRow("the password command")
            << Place::OwnFolder << false << QString() << QStringList{"--set-utility-password"}
            << QByteArray("a secret\na secret\n") << QStringList()
            << QStringLiteral("The password of the delete utilities is stored in %1.") << false
            << TempAfter::NeverMade;
    }

    // Each end, with freed memory filled: status 0 and no signal, the database whole, Temp as the end
    // leaves it.
    void ends() { endRow(Traced::No); }

    // The same ends traced: nothing of the folder is reached by its path once the end has begun.
    void endsReachTheFolderAsHeld_data() { ends_data(); }
    void endsReachTheFolderAsHeld() {
        if (const QString why = testing::whyNoTracer(); !why.isEmpty())
            QSKIP(qPrintable(why));
        endRow(Traced::Yes);
    }

    void outsideEnds_data() {
        QTest::addColumn<bool>("school");     // set up beforehand: the main window opens alone
        QTest::addColumn<QString>("steps");   // the hand's, "%1" the file it waits for
        QTest::addColumn<Outside>("outside");
        QTest::addColumn<bool>("onX");   // run on an X server of the test's own
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("rules");   // Qt's logging rules in the environment; empty: none

        const QString waits = QStringLiteral(";await %1");
        const QString unsaved = kAtMainWindow +
                                QStringLiteral(";click frmSchoolSetup/cmdNew;"
                                               "type frmSchoolSetup/txtSchoolName Unsaved") +
                                waits;
        const QStringList none;
        const struct {
            const char* name;
            Outside outside;
            int signal;
        } asked[] = {{"SIGTERM", Outside::Terminate, SIGTERM},
                     {"SIGHUP", Outside::HangUp, SIGHUP},
                     {"SIGINT", Outside::Interrupt, SIGINT}};
        for (const auto& s : asked) {
            QTest::addRow("%s at the main window", s.name)
                << true << kAtMainWindow + waits << s.outside << false << none << Ending{false, s.signal}
                << QString();
            QTest::addRow("%s with School Setup open, a school's name typed and not saved", s.name)
                << false << unsaved << s.outside << false << none << Ending{false, s.signal} << QString();
        }
        QTest::newRow("SIGTERM while School Setup asks whether to quit")
            << false << kAtMainWindow + QStringLiteral(";click frmSchoolSetup/cmdExit;answer OK") + waits
            << Outside::Terminate << false
            << QStringList{"Without Entering School Setup, You Cannot Proceed Further"}
            << Ending{false, SIGTERM} << QString();
        QTest::newRow("SIGTERM at the login window")
            << true << QStringLiteral("click cmdEnter;see txtLoginID") + waits << Outside::Terminate << false
            << none << Ending{false, SIGTERM} << QString();
        QTest::newRow("SIGHUP to a run started with it ignored (nohup), then its Close")
            << true << kAtMainWindow + waits + QStringLiteral(";menu mnuClose;answer OK")
            << Outside::HangUpIgnored << false << QStringList{"Do You Want To Close 'Plenor-VaviDizer' ?"}
            << Ending{true, 0} << QString();
        QTest::newRow("SIGTERM at the main window, on X")
            << true << kAtMainWindow + waits << Outside::Terminate << true << none << Ending{false, SIGTERM}
            << QString();
        QTest::newRow("another program destroys the main window")
            << true << kAtMainWindow + QStringLiteral(";destroy mdiVaviDizer") << Outside::Nothing << true
            << none << Ending{true, 0} << QString();
        QTest::newRow("another program destroys the main window, School Setup open")
            << false << kAtMainWindow + QStringLiteral(";see frmSchoolSetup;destroy mdiVaviDizer")
            << Outside::Nothing << true << none << Ending{true, 0} << QString();
        QTest::newRow("another program destroys the login window")
            << true << QStringLiteral("click cmdEnter;destroy frmStartLogin") << Outside::Nothing << true
            << none << Ending{true, 0} << QString();
        // Qt ends the process itself then, with its exit status 1.
        QTest::newRow("the X server goes away at the main window")
            << true << kAtMainWindow + waits << Outside::ServerGone << true << none << Ending{true, 1}
            << QString();
        QTest::newRow("the X server goes away with School Setup open")
            << false << unsaved << Outside::ServerGone << true << none << Ending{true, 1} << QString();
        // Qt says it has lost its X server as a warning, which a user's logging rules may switch off: the
        // end is the same, and what the user switched off stays unsaid.
        for (const char* rules : {"*.warning=false", "default.warning=false", "*=false"})
            QTest::addRow("the X server goes away, Qt's logging rules %s", rules)
                << true << kAtMainWindow + waits << Outside::ServerGone << true << none << Ending{true, 1}
                << QString::fromLatin1(rules);
    }

    void unreachableDisplay_data() {
        QTest::addColumn<QStringList>("environment");   // "%1" the display no server holds
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");   // on its errors where it is refused; empty: it starts

        const QString cannot = QStringLiteral("Plenor-VaviDizer cannot open the display %1.");
        QTest::newRow("QT_QPA_PLATFORM=xcb")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=%1"} << QStringList() << cannot;
        QTest::newRow("Qt's own choice of platform")
            << QStringList{"QT_QPA_PLATFORM", "DISPLAY=%1"} << QStringList() << cannot;
        QTest::newRow("-platform xcb over QT_QPA_PLATFORM=offscreen")
            << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=%1"} << QStringList{"-platform", "xcb"}
            << cannot;
        QTest::newRow("-display, no DISPLAY")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY"} << QStringList{"-display", "%1"} << cannot;
        QTest::newRow("no display named")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY"} << QStringList()
            << QStringLiteral("Plenor-VaviDizer cannot open a display: none is named (DISPLAY is not set).");
        // A platform that needs no display starts, whatever DISPLAY names.
        QTest::newRow("QT_QPA_PLATFORM=offscreen")
            << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=%1"} << QStringList() << QString();
        QTest::newRow("-platform offscreen over QT_QPA_PLATFORM=xcb")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=%1"} << QStringList{"-platform", "offscreen"}
            << QString();
    }

    // A start whose X server cannot be reached says which display cannot be opened and ends with status
    // 1, before Qt would abort: no core file is left in the program's folder, its working folder, with
    // core dumps on, and nothing is made there.
    void unreachableDisplay() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        Installed at;
        at.install(Place::OwnFolder);
        if (QTest::currentTestFailed())
            return;
        const QString display = aDisplayNoServerHolds();
        for (QStringList* named : {&environment, &args})
            named->replaceInStrings(QStringLiteral("%1"), display);
        says.replace(QStringLiteral("%1"), display);
        // Another display server of the runner's session is no way out for Qt.
        environment = QStringList{"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"} + environment;
        const QStringList before =
            QDir(at.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        Run run(at, says.isEmpty() ? QStringLiteral("click cmdQuit") : QString(), Traced::No, {}, args, {},
                Started{.environment = environment, .dumpingCores = true});
        const Ended end = run.finish();
        QVERIFY2(end.byItself && end.normally, qPrintable(end.told()));
        if (says.isEmpty()) {
            QVERIFY2(end.status == 0 && end.hand.contains(QStringLiteral("done")), qPrintable(end.told()));
            return;
        }
        QVERIFY2(end.status == 1, qPrintable(end.told()));
        QVERIFY2(end.err.contains(says), qPrintable(end.told()));
        QCOMPARE(
            QDir(at.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            before);
    }

    // An end from outside closes as the Close menu does, in its order and asking nothing: Temp goes, the
    // database is whole, what a screen held unsaved is not stored.
    void outsideEnds() { outsideEndRow(Traced::No); }

    // The same ends traced: nothing of the folder is reached by its path once the end has begun.
    void outsideEndsReachTheFolderAsHeld_data() { outsideEnds_data(); }
    void outsideEndsReachTheFolderAsHeld() {
        if (const QString why = testing::whyNoTracer(); !why.isEmpty())
            QSKIP(qPrintable(why));
        outsideEndRow(Traced::Yes);
    }

private:
    void outsideEndRow(Traced traced) {
        QFETCH(bool, school);
        QFETCH(QString, steps);
        QFETCH(Outside, outside);
        QFETCH(bool, onX);
        QFETCH(QStringList, messages);
        QFETCH(Ending, ending);
        QFETCH(QString, rules);
        std::optional<XServer> x;
        if (onX) {
            x.emplace();
            if (!x->why().isEmpty())
                QSKIP(qPrintable(x->why()));
        }
        Installed at;
        at.install(Place::OwnFolder);
        if (QTest::currentTestFailed())
            return;
        if (school)
            installSchool(at);
        if (QTest::currentTestFailed())
            return;

        const QString go = QDir(at.home).filePath(QStringLiteral("go on"));
        const auto letGo = [&go] {
            QFile mark(go);
            QVERIFY(mark.open(QIODevice::WriteOnly));
        };
        Run run(at, steps.arg(go), traced, QStringLiteral("calls"), {}, {},
                Started{.display = x ? x->display() : QString(),
                        .hangUpIgnored = outside == Outside::HangUpIgnored,
                        .loggingRules = rules});
        if (outside == Outside::HangUpIgnored) {
            // The signal is the program's before the hand may go on.
            if (!run.handSays(QStringLiteral("waiting")))
                QFAIL(qPrintable(run.finish().told()));
            QVERIFY(run.program() > 0 && ::kill(run.program(), SIGHUP) == 0);
            letGo();
        } else if (outside != Outside::Nothing) {
            if (!run.handSays(QStringLiteral("waiting")))
                QFAIL(qPrintable(run.finish().told()));
            letGo();
            if (!run.handSays(QStringLiteral("done")))
                QFAIL(qPrintable(run.finish().told()));
            const int signal = outside == Outside::Terminate   ? SIGTERM
                               : outside == Outside::HangUp    ? SIGHUP
                               : outside == Outside::Interrupt ? SIGINT
                                                               : 0;
            if (signal)
                QVERIFY(run.program() > 0 && ::kill(run.program(), signal) == 0);
            else
                x->stop();
        }
        const Ended end = run.finish();
        QVERIFY2(end.byItself, qPrintable(end.told()));
        QVERIFY2(end.normally == ending.normally && end.status == ending.status, qPrintable(end.told()));
        QCOMPARE(end.messages(), messages);
        // Qt's word of its lost server, as the user's rules let it be said.
        if (outside == Outside::ServerGone)
            QVERIFY2(end.err.contains(QLatin1String("X11 connection")) == rules.isEmpty(),
                     qPrintable(end.told()));
        // Qt ends the process itself once its X server is gone, without leaving its event loop.
        if (outside != Outside::ServerGone)
            QVERIFY2(end.hand.contains(QStringLiteral("the event loop has ended")), qPrintable(end.told()));
        QVERIFY2(!QFileInfo::exists(at.temp()), qPrintable(end.told()));
        QCOMPARE(notWhole(at.folder), QString());
        QCOMPARE(storedSchools(at.folder), school ? 1 : 0);
        verifyEndAsHeld(at, end, traced);
    }

    void endRow(Traced traced) {
        QFETCH(Place, place);
        QFETCH(bool, beside);
        QFETCH(QString, steps);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, messages);
        QFETCH(QString, says);
        QFETCH(bool, database);
        QFETCH(TempAfter, temp);
        if (place == Place::OpenToAll && ::geteuid() != 0)
            QSKIP("The row is a run by the superuser.");
        Installed at;
        at.install(place);
        if (QTest::currentTestFailed())
            return;

        // The running copy, at its main window, until the test lets it close.
        std::unique_ptr<Run> running;
        const QString go = QDir(at.home).filePath(QStringLiteral("close now"));
        TempLook before;
        if (beside) {
            running = std::make_unique<Run>(
                at, kLogin + QStringLiteral(";await %1;menu mnuClose;answer OK").arg(go), traced,
                QStringLiteral("calls of the running copy"));
            if (!running->handSays(QStringLiteral("waiting")))
                QFAIL(qPrintable(running->finish().told()));
            QFile mark(QDir(at.temp()).filePath(QStringLiteral("the test's mark")));
            QVERIFY(mark.open(QIODevice::WriteOnly));
            mark.close();
            before = lookAtTemp(at);
            QVERIFY(before.marked);
        }

        Run run(at, steps, traced, QStringLiteral("calls"), args, input);
        const Ended end = run.finish();
        QVERIFY2(end.byItself, qPrintable(end.told()));
        QVERIFY2(end.normally, qPrintable(end.told()));
        QCOMPARE(end.status, 0);
        if (!steps.isEmpty())
            QVERIFY2(end.hand.contains(QStringLiteral("done")), qPrintable(end.told()));
        for (QString& text : messages)
            text.replace(QStringLiteral("%1"), at.folder);
        QCOMPARE(end.messages(), messages);
        if (!says.isEmpty())
            QVERIFY2(end.out.contains(says.arg(at.settings())), qPrintable(end.told()));
        verifyEndAsHeld(at, end, traced);
        if (QTest::currentTestFailed())
            return;
        if (database)
            QCOMPARE(notWhole(at.folder), QString());

        if (running) {
            QVERIFY2(lookAtTemp(at) == before, "the running copy's Temp was made anew");
            QFile mark(go);
            QVERIFY(mark.open(QIODevice::WriteOnly));
            mark.close();
            const Ended closed = running->finish();
            QVERIFY2(closed.byItself && closed.normally && closed.status == 0, qPrintable(closed.told()));
            verifyEndAsHeld(at, closed, traced);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(notWhole(at.folder), QString());
            QVERIFY(!QFileInfo::exists(at.temp()));
            return;
        }
        switch (temp) {
        case TempAfter::Removed:
        case TempAfter::NeverMade:
            QVERIFY2(!QFileInfo::exists(at.temp()), qPrintable(end.told()));
            break;
        case TempAfter::Left:
            QVERIFY2(QFileInfo(at.temp()).isDir(), qPrintable(end.told()));
            break;
        }
    }

    static void verifyEndAsHeld(const Installed& at, const Ended& end, Traced traced) {
        if (traced == Traced::No)
            return;
        // A trace that lost the run would show nothing wrong.
        QVERIFY2(!end.calls.isEmpty() &&
                     end.calls.first().contains(QStringLiteral("execve(\"%1\"").arg(at.program)),
                 qPrintable(end.calls.value(0)));
        const QStringList named = endsCallsNamingIn(end.calls, at.folder);
        QVERIFY2(named.isEmpty(), qPrintable(named.join(u'\n')));
        const QStringList late = exitsCallsOnTheFolder(end.calls, at.folder);
        QVERIFY2(late.isEmpty(), qPrintable(late.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(tst_ProgramEnds)
#include "tst_programends.moc"
