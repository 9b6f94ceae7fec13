// Several workstations on one shared folder, each a process of its own: this test program starts itself
// again as a workstation (the program's start-up: running-copy test, database, login window and, on the
// first run, the main window) or as a writer that saves without a pause, and reads what they print.
// Each workstation gets a user session of its own (its own runtime folder, and a folder of its own that it
// takes for the system's temporary folder, where the running-copy lock lies), as on another computer.

#include "app/ScreenTable.h"
#include "data/DatabaseFiles.h"
#include "maintenance/screens/frmGetPassword.h"
#include "shell/rules/StartupRules.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"
#include "support/FolderSteps.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing::say;

// Holds a start back by about as long as `reads` of its reads of the settings take: the program reads
// copies of the file (the first lines of it for a fraction), made beforehand, each in a folder of its
// own. The same work as the start's, so it takes as long on any machine and under any load.
class HoldBack {
public:
    HoldBack(const QString& settingsFile, double reads) {
        QFile ini(settingsFile);
        const QByteArray bytes = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        for (double left = reads; left > 0; left -= 1) {
            QByteArray part = bytes.first(qsizetype(std::min(left, 1.0) * double(bytes.size())));
            part.truncate(part.lastIndexOf('\n') + 1);
            m_copies.push_back(std::make_unique<QTemporaryDir>());
            QFile copy(data::settingsPath(m_copies.back()->path()));
            if (copy.open(QIODevice::WriteOnly))
                copy.write(part);
        }
    }
    void run() {
        for (const auto& copy : m_copies)
            data::loadSettings(copy->path());
    }

private:
    std::vector<std::unique_ptr<QTemporaryDir>> m_copies;
};

// The program's start on the folder, as far as the first window a user works in. `readFirst`: the
// settings are read (and kept, as the start keeps them) before the start begins, and it says so.
// `released` (when not negative): the start says "ready" and waits until its input is closed, so that
// several begin together; then it holds back for that many reads of the folder's settings file.
int workstation(const QString& folder, bool toMainWindow, bool hold, bool readFirst, double released) {
    app::RegisterScreens();
    modVaviDizer::SetApplicationFolder(folder);
    if (readFirst) {
        const bool keyed = !modVaviDizer::Settings().databaseKey.isEmpty();
        say(keyed ? "settings read with a key" : "settings read without a key");
    }
    const testing::SaysWhatItMeets told(3);
    shell::frmSplash splash;
    if (!splash.Load()) {
        say("refused");
        return 3;
    }
    splash.show();
    if (released >= 0) {
        HoldBack behind(data::settingsPath(folder), released);
        say("ready");
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        behind.run();
    }
    splash.swfSplash_FSCommand("quit", "enter");
    shell::frmStartLogin* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<shell::frmStartLogin*>(w); l && l->isVisible())
            login = l;
    if (!login) {
        say("no login window");
        return 5;
    }
    say("login");
    if (toMainWindow) {
        login->findChild<QLineEdit*>("txtLoginID")->setText("first");
        login->findChild<QLineEdit*>("txtPassword")->setText("run");
        login->ImgOK_Click();
        const shell::mdiVaviDizer* main = shell::mdiVaviDizer::Current();
        say(main && main->isVisible() ? "main window" : "no main window");
    }
    if (hold) {
        say("holding");
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 0;
    }
    return 0;
}

// The delete utilities' password check on the folder, as the prompt makes it.
int utilityPasswordCheck(const QString& folder, const QString& typed) {
    modVaviDizer::SetApplicationFolder(folder);
    try {
        say(maintenance::frmGetPassword::IsUtilityPassword(typed) ? "accepted" : "refused");
    } catch (const data::DbError& e) {
        say("message: " + e.description());
        return 1;
    }
    return 0;
}

// Saves one row after the other, each in a transaction of its own, for the given time.
int writer(const QString& folder, int milliseconds) {
    data::Database db;
    data::openDatabase(db, data::DatabaseKind::Main, folder, data::loadSettings(folder).databaseKey);
    say("writing");
    QElapsedTimer clock;
    clock.start();
    int saves = 0;
    while (clock.elapsed() < milliseconds) {
        try {
            data::Transaction t(db);
            db.execute("INSERT INTO AccessedDate VALUES (?)", {QString::number(saves)});
            t.commit();
            ++saves;
        } catch (const data::DbError& e) {
            say(QString("failed after %1 saves: %2").arg(saves).arg(e.description()));
            return 1;
        }
    }
    say(QString("saved %1").arg(saves));
    return 0;
}

// A folder as the program ships: the settings without a key, no database yet.
void newFolder(const QString& folder) {
    const QString ini = data::settingsPath(folder);
    QFile::remove(ini);
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

bool writeTo(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

QString failed(const char* step) { return QString("%1: %2").arg(step, std::strerror(errno)); }

// Puts a small file system over the process's runtime folder, seen by this process only, and leaves it
// full or read-only, as a user session's runtime folder may be. A mount of its own needs the superuser's
// rights or a user namespace of its own, which the system may refuse: returns what stood in the way.
// Runs before the process has a second thread, which a new user namespace requires.
QString mountRuntimeFolder(const QByteArray& kind) {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("unshare");
        writeTo("/proc/self/setgroups", "deny");
        if (!writeTo("/proc/self/uid_map", uid + ' ' + uid + " 1") ||
            !writeTo("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return failed("user mapping");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("private mounts");
    constexpr unsigned long kFlags = MS_NOSUID | MS_NODEV;
    if (::mount("tmpfs", runtime.constData(), "tmpfs", kFlags, "size=16k,mode=0700") != 0)
        return failed("mount");
    if (kind == "read-only")
        return ::mount(nullptr, runtime.constData(), nullptr, MS_REMOUNT | MS_RDONLY | kFlags, nullptr) == 0
                   ? QString()
                   : failed("remount read-only");
    const int filler = ::open((runtime + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
    static const char block[4096] = {};
    while (filler >= 0 && ::write(filler, block, sizeof block) > 0) {
    }
    const QString full = errno == ENOSPC ? QString() : failed("fill");
    ::close(filler);
    return full;
}

// A folder of the user's alone that takes no file, as a full or read-only runtime folder: marked
// unchangeable for the superuser (whom modes do not stop), without the owner's right to write for anyone
// else. Made as one of the folder's own; marked back and removed with it.
class RoomlessFolder {
public:
    explicit RoomlessFolder(const QString& base) : m_path(QDir(base).filePath("runtime")) {
        if (!QDir().mkdir(m_path) || ::chmod(QFile::encodeName(m_path).constData(), 0700) != 0) {
            m_why = failed("mkdir");
            return;
        }
        if (::geteuid() == 0) {
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            m_immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
            if (!m_immutable)
                m_why = failed("marking the folder unchangeable");
            if (fd >= 0)
                ::close(fd);
        } else if (::chmod(QFile::encodeName(m_path).constData(), 0500) != 0) {
            m_why = failed("chmod");
        }
        // What it is named for: not even this process may make a file there.
        QFile probe(QDir(m_path).filePath("probe"));
        if (m_why.isEmpty() && probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            m_why = "the folder takes a file all the same";
        }
    }
    ~RoomlessFolder() {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd >= 0 && m_immutable && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
        ::chmod(QFile::encodeName(m_path).constData(), 0700);
    }
    RoomlessFolder(const RoomlessFolder&) = delete;
    RoomlessFolder& operator=(const RoomlessFolder&) = delete;
    QString path() const { return m_path; }
    // Why it could not be made so; empty when it was.
    QString why() const { return m_why; }

private:
    QString m_path;
    QString m_why;
    bool m_immutable = false;
};

// The names of the files made in a folder (also those removed again) while this watches it.
class FilesMade {
public:
    explicit FilesMade(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK)) {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FilesMade() { ::close(m_fd); }
    FilesMade(const FilesMade&) = delete;
    FilesMade& operator=(const FilesMade&) = delete;
    QStringList names() {
        alignas(inotify_event) char events[16384];
        ssize_t got;
        while ((got = ::read(m_fd, events, sizeof events)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0)
                    m_names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return m_names;
    }

private:
    int m_fd;
    QStringList m_names;
};

// A process of this program in one of the roles above, in a user session of its own unless one is given.
class Role {
public:
    Role(const QStringList& args, const QString& runtime = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.isEmpty() ? m_runtime.path() : runtime);
        testing::giveATemporaryFolder(env, runtime.isEmpty() ? m_runtime.path() : runtime);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), args);
    }
    ~Role() {
        m_process.closeWriteChannel();
        if (!testing::ended(m_process))
            m_process.kill();
    }
    QString runtime() const { return m_runtime.path(); }
    // Waits until the process prints the line (true) or ends, or until it is plain that it never will.
    bool waitFor(const QString& line) {
        QElapsedTimer clock;
        clock.start();
        while (!lines().contains(line) && clock.elapsed() < testing::kProcessWaitMs) {
            if (m_process.state() == QProcess::NotRunning)
                return lines().contains(line);
            m_process.waitForReadyRead(100);
        }
        return lines().contains(line);
    }
    QStringList finish() {
        m_process.closeWriteChannel();
        testing::ended(m_process);
        return lines();
    }
    QStringList lines() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output.split('\n', Qt::SkipEmptyParts);
    }
    QString said() { return lines().join(" | "); }
    // Closes the process's input: a start waiting to be released begins.
    void release() { m_process.closeWriteChannel(); }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
    QString m_output;
};

// A new folder, or one that a first start has made: a key in its settings, and its databases.
void newOrMadeFolder(const QString& folder, bool made) {
    newFolder(folder);
    if (!made)
        return;
    Role first({"--workstation", folder});
    QVERIFY2(first.finish().contains("login"), qPrintable(first.said()));
}

}   // namespace

class tst_SharedFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartsTogetherMakeOneKeyAndOneFile();
    void firstStartsThatWaitedForTheSetupOpenOneDatabase();
    void firstStartReadingWhileAnotherWritesTheKeyFindsIt_data();
    void firstStartReadingWhileAnotherWritesTheKeyFindsIt();
    void runningCopyIsPerSession_data();
    void runningCopyIsPerSession();
    void writersAndAStartTakeTurns();
    void startReadsTheSettingsWhateverTheRuntimeFolder_data();
    void startReadsTheSettingsWhateverTheRuntimeFolder();
    void runtimeFolderGetsNoCopyOfTheSettings_data();
    void runtimeFolderGetsNoCopyOfTheSettings();
};

void tst_SharedFolder::firstStartsTogetherMakeOneKeyAndOneFile() {
    for (int round = 0; round < 6; ++round) {
        QTemporaryDir dir;
        newFolder(dir.path());
        {
            Role a({"--workstation", dir.path()});
            Role b({"--workstation", dir.path()});
            QVERIFY2(a.finish().contains("login"), qPrintable(a.said()));
            QVERIFY2(b.finish().contains("login"), qPrintable(b.said()));
        }
        const QString key = data::loadSettings(dir.path()).databaseKey;
        QCOMPARE(key.size(), 20);
        for (auto kind :
             {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
            data::Database db;
            db.open(data::databasePath(kind, dir.path()), key);
        }
        QCOMPARE(QDir(dir.path()).entryList({"*.new"}), QStringList());
    }
}

// Both starts have read the settings without a key and wait for the folder's setup lock, which this
// test holds; let go, one makes the key and the files, and the other, having waited, opens them with
// that key instead of refusing a folder whose settings hold one by then.
void tst_SharedFolder::firstStartsThatWaitedForTheSetupOpenOneDatabase() {
    QTemporaryDir dir;
    newFolder(dir.path());
    auto setup = std::make_unique<data::FolderSetupLock>(dir.path(), 0);
    Role a({"--workstation", dir.path(), "--read-first"});
    Role b({"--workstation", dir.path(), "--read-first"});
    QVERIFY2(a.waitFor("settings read without a key"), qPrintable(a.said()));
    QVERIFY2(b.waitFor("settings read without a key"), qPrintable(b.said()));
    setup.reset();
    const QStringList byA = a.finish(), byB = b.finish();
    QVERIFY2(byA.contains("login"), qPrintable(byA.join(" | ")));
    QVERIFY2(byB.contains("login"), qPrintable(byB.join(" | ")));
    QCOMPARE(byA.filter("message:"), QStringList());
    QCOMPARE(byB.filter("message:"), QStringList());
    const QString key = data::loadSettings(dir.path()).databaseKey;
    QCOMPARE(key.size(), 20);
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
        data::Database db;
        data::openDatabase(db, kind, dir.path(), key);
    }
    QCOMPARE(QDir(dir.path()).entryList({"*.new"}), QStringList());
}

// Up to four reads behind, four pairs started together: a row of the table below.
constexpr int kPairs = 40, kTogether = 4;
constexpr double kStep = 0.1;

void tst_SharedFolder::firstStartReadingWhileAnotherWritesTheKeyFindsIt_data() {
    QTest::addColumn<int>("first");   // the row's first pair
    for (int first = 0; first < kPairs; first += kTogether)
        QTest::addRow("second starts %.1f to %.1f reads behind", first * kStep,
                      (first + kTogether - 1) * kStep)
            << first;
}

// Pairs of first starts on new folders, the second of each pair a little behind the first, so that in
// some pairs one start reads the settings just while the other writes its key into them: it still finds
// that key under the setup lock and opens the other one's database. The settings file holds many
// sections besides the shipped ones, which take a while to read, and the pairs hold their second start
// back by steps of a tenth of such a read, so that a read meets the other start's write in several pairs.
void tst_SharedFolder::firstStartReadingWhileAnotherWritesTheKeyFindsIt() {
    QFETCH(int, first);
    QFile shipped(VD_SETTINGS_TEMPLATE);
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QByteArray settings = shipped.readAll();
    for (int note = 1; settings.size() < (512 << 10); ++note)
        settings += QString("[Note %1]\n").arg(note).toUtf8();
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    std::vector<std::unique_ptr<Role>> starts;
    for (int pair = first; pair < first + kTogether; ++pair) {
        dirs.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = dirs.back()->path();
        QFile ini(data::settingsPath(folder));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
        ini.close();
        data::restrictToOwner(ini.fileName());
        for (const double behind : {0.0, pair * kStep})
            starts.push_back(std::make_unique<Role>(
                QStringList{"--workstation", folder, "--released", QString::number(behind)}));
    }
    for (auto& start : starts)
        QVERIFY2(start->waitFor("ready"), qPrintable(start->said()));
    for (auto& start : starts)
        start->release();
    QStringList refused;
    for (size_t i = 0; i < starts.size(); ++i) {
        const QStringList said = starts[i]->finish();
        if (!said.contains("login") || !said.filter("message:").isEmpty())
            refused << QString("pair %1, start %2: %3")
                           .arg(first + int(i / 2))
                           .arg(i % 2 + 1)
                           .arg(said.join(" | "));
    }
    QVERIFY2(refused.isEmpty(), qPrintable(QString("%1 of %2 starts refused; the first: %3")
                                               .arg(refused.size())
                                               .arg(starts.size())
                                               .arg(refused.value(0))));
}

void tst_SharedFolder::runningCopyIsPerSession_data() {
    QTest::addColumn<bool>("sameSession");
    QTest::addColumn<bool>("lockLeftInFolder");
    QTest::addColumn<QString>("second");
    QTest::newRow("another workstation") << false << false << "login";
    QTest::newRow("another workstation, a lock of an old copy in the folder") << false << true << "login";
    QTest::newRow("the same session") << true << false << "refused";
}

void tst_SharedFolder::runningCopyIsPerSession() {
    QFETCH(bool, sameSession);
    QFETCH(bool, lockLeftInFolder);
    QFETCH(QString, second);
    QTemporaryDir dir;
    newFolder(dir.path());
    if (lockLeftInFolder) {
        // What a copy on another computer left in the shared folder when it crashed.
        QFile lock(QDir(dir.path()).filePath("VaviDizer.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nVaviDizer\nanother-workstation\n");
    }
    Role first({"--workstation", dir.path(), "--hold"});
    QVERIFY2(first.waitFor("holding"), qPrintable(first.said()));
    Role other({"--workstation", dir.path()}, sameSession ? first.runtime() : QString());
    const QStringList said = other.finish();
    QVERIFY2(said.contains(second), qPrintable(said.join(" | ")));
    if (second == "refused")
        QVERIFY2(said.contains("message: Plenor-VaviDizer Is Already Open"), qPrintable(said.join(" | ")));
}

// Two workstations save one row after the other without a pause while a third one starts: both get
// through in turn, and the start reaches its main window.
void tst_SharedFolder::writersAndAStartTakeTurns() {
    QTemporaryDir dir;
    newFolder(dir.path());
    {
        Role made({"--workstation", dir.path()});
        QVERIFY2(made.finish().contains("login"), qPrintable(made.said()));
    }
    // Longer than a save waits for the lock, so that a writer shut out all along would fail.
    const QString time = QString::number(data::Database::kDefaultBusyTimeoutMs + 1500);
    Role a({"--writer", dir.path(), time});
    Role b({"--writer", dir.path(), time});
    QVERIFY2(a.waitFor("writing"), qPrintable(a.said()));
    QVERIFY2(b.waitFor("writing"), qPrintable(b.said()));
    Role start({"--workstation", dir.path(), "--main"});
    QVERIFY2(start.finish().contains("main window"), qPrintable(start.said()));
    const QStringList byA = a.finish(), byB = b.finish();
    QVERIFY2(byA.size() == 2 && byA[1].startsWith("saved "), qPrintable(a.said()));
    QVERIFY2(byB.size() == 2 && byB[1].startsWith("saved "), qPrintable(b.said()));
    const int saves = byA[1].mid(6).toInt() + byB[1].mid(6).toInt();
    data::Database db;
    data::openDatabase(db, data::DatabaseKind::Main, dir.path(), data::loadSettings(dir.path()).databaseKey);
    QCOMPARE(db.scalar("SELECT count(*) FROM AccessedDate").toInt(), saves + 1);   // and the start's log
}

void tst_SharedFolder::startReadsTheSettingsWhateverTheRuntimeFolder_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("made");
    for (const char* runtime : {"roomless", "full", "read-only"}) {
        QTest::addRow("new folder, %s runtime folder", runtime) << QString(runtime) << false;
        QTest::addRow("made folder, %s runtime folder", runtime) << QString(runtime) << true;
    }
}

// The runtime folder of the user's session can hold no file: a start, new or on a made folder, reads
// the settings all the same, writes the key where it makes one, and reaches its main window without a
// word; the utilities' password check reads the same settings.
void tst_SharedFolder::startReadsTheSettingsWhateverTheRuntimeFolder() {
    QFETCH(QString, runtime);
    QFETCH(bool, made);
    QTemporaryDir dir;
    newOrMadeFolder(dir.path(), made);
    if (QTest::currentTestFailed())
        return;
    const QString key = data::loadSettings(dir.path()).databaseKey;
    QTemporaryDir base;
    std::optional<RoomlessFolder> roomless;
    QString folder;
    QStringList mount;
    if (runtime == "roomless") {
        roomless.emplace(base.path());
        if (!roomless->why().isEmpty())
            QSKIP(qPrintable("No folder that takes no file: " + roomless->why()));
        folder = roomless->path();
    } else {
        mount = QStringList{"--runtime-mount", runtime};
    }
    Role start(QStringList{"--workstation", dir.path(), "--main"} + mount, folder);
    const QStringList said = start.finish();
    if (said.value(0).startsWith("no private mount"))
        QSKIP(qPrintable(said.value(0)));
    QVERIFY2(said.contains("main window") && said.filter("message:").isEmpty(), qPrintable(said.join(" | ")));
    Role check(QStringList{"--utility-password", dir.path(), "mirkolan"} + mount, folder);
    QVERIFY2(check.finish() == QStringList{"accepted"}, qPrintable(check.said()));
    const QString now = data::loadSettings(dir.path()).databaseKey;
    QCOMPARE(now.size(), 20);
    if (made)
        QCOMPARE(now, key);   // the made folder's key, kept
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
        data::Database db;
        data::openDatabase(db, kind, dir.path(), now);
    }
}

void tst_SharedFolder::runtimeFolderGetsNoCopyOfTheSettings_data() {
    QTest::addColumn<QStringList>("role");
    QTest::addColumn<QString>("done");
    QTest::addColumn<bool>("made");
    QTest::newRow("first start on a new folder")
        << QStringList{"--workstation", "--main"} << "main window" << false;
    QTest::newRow("start on a made folder")
        << QStringList{"--workstation", "--main"} << "main window" << true;
    QTest::newRow("the utilities' password check")
        << QStringList{"--utility-password", "mirkolan"} << "accepted" << true;
}

// The settings hold the databases' key: a start and the utilities' password check put nothing into the
// user's runtime folder, nor into the user's folder in the temporary folder but the running-copy lock, not
// even for a moment, so that no copy of the key is there to be left behind by a process killed at any step.
void tst_SharedFolder::runtimeFolderGetsNoCopyOfTheSettings() {
    QFETCH(QStringList, role);
    QFETCH(QString, done);
    QFETCH(bool, made);
    QTemporaryDir dir;
    newOrMadeFolder(dir.path(), made);
    if (QTest::currentTestFailed())
        return;
    // The session's folder stands for the temporary folder as well: the user's folder there made
    // beforehand, so that what is made in it shows too.
    QTemporaryDir runtime;
    const QString own = QDir(runtime.path()).filePath(QStringLiteral("VaviDizer-%1").arg(::geteuid()));
    QVERIFY(QDir().mkdir(own) && ::chmod(QFile::encodeName(own).constData(), 0700) == 0);
    FilesMade inRuntime(runtime.path()), inOwn(own);
    role.insert(1, dir.path());
    Role process(role, runtime.path());
    QVERIFY2(process.finish().contains(done), qPrintable(process.said()));
    QCOMPARE(inRuntime.names(), QStringList());
    const QString lock = QFileInfo(shell::RunningCopyLockPath(dir.path())).fileName();
    QStringList others = inOwn.names();
    others.removeAll(lock);
    QVERIFY2(others.isEmpty(), qPrintable("made beside the lock: " + others.join(", ")));
    // The running-copy lock stays, as every lock of the program does, and holds nothing.
    QStringList left = QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(lock);
    QCOMPARE(left, QStringList());
    QCOMPARE(QFileInfo(QDir(own).filePath(lock)).size(), 0);
}

int main(int argc, char* argv[]) {
    const QByteArray role = argc >= 3 ? QByteArray(argv[1]) : QByteArray();
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runtime-mount")
            if (const QString refused = mountRuntimeFolder(argv[i + 1]); !refused.isEmpty()) {
                say("no private mount: " + refused);
                return 6;
            }
    if (role == "--writer" && argc >= 4) {
        QCoreApplication app(argc, argv);
        return writer(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    shell::Application app(argc, argv);
    if (role == "--workstation") {
        const QStringList args = app.arguments();
        const qsizetype released = args.indexOf("--released");
        return workstation(args[2], args.contains("--main"), args.contains("--hold"),
                           args.contains("--read-first"),
                           released > 0 ? args.value(released + 1).toDouble() : -1);
    }
    if (role == "--utility-password")
        return utilityPasswordCheck(app.arguments()[2], app.arguments().value(3));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const shell::ScopedOverride strict = testing::StrictMessages();
    tst_SharedFolder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sharedfolder.moc"
