// The settings file as a file in a shared folder: what stands at its name when it is no settings file,
// whose it is, the copies a killed write leaves beside it and the school's own copies, the lock its
// writers take turns by, a neighbour changing it under a write, and the size a write may give it.

#include "app/UtilityPasswordCommand.h"
#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Groups.h"
#include "support/Processes.h"
#include "support/Strangers.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <optional>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace data;
using modVaviDizer::gcnnVaviDizer;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray shippedSettings() { return bytesOf(VD_SETTINGS_TEMPLATE); }

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The shipped settings with a key of their own and a note, as another workstation leaves them.
QByteArray settingsOfAnother(const QByteArray& key) {
    QByteArray bytes = shippedSettings();
    bytes.replace("\nPassword=\n", "\nPassword=" + key + "\n");
    return bytes + "; kept by another workstation\n";
}

// The bytes with comment lines after them, to exactly `size` bytes.
QByteArray paddedTo(QByteArray bytes, qsizetype size) {
    const QByteArray line = "; a note the school keeps in its settings file\n";
    while (bytes.size() + line.size() + 8 < size)
        bytes += line;
    return bytes + ';' + QByteArray(size - bytes.size() - 2, 'x') + '\n';
}

// The names of the folder's files beginning with "VaviDizer.ini.", but its lock.
QStringList besideSettings(const QString& folder) {
    QStringList names =
        QDir(folder).entryList({"VaviDizer.ini.*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    names.removeAll("VaviDizer.ini.lock");
    return names;
}

// Writes the database password (`key`) or the utilities' one into the folder's settings: the refusal,
// empty when it went in.
QString refusalOfWrite(const QString& folder, bool key, const QString& value) {
    try {
        if (key)
            storeDatabaseKey(folder, value, QDateTime::currentMSecsSinceEpoch() + kFolderLockWaitMs);
        else
            storeUtilityPasswordHash(folder, value);
    } catch (const DbError& e) {
        return e.description();
    }
    return {};
}

// `--set-utility-password` on the folder, answering every prompt the same: what it asked and said.
struct PasswordCommand {
    int code = 0;
    QString said;
    QStringList prompts;
};

PasswordCommand passwordCommandOn(const QString& folder) {
    PasswordCommand run;
    std::ostringstream out;
    run.code = app::SetUtilityPassword(
        folder,
        [&run](const QString& prompt) {
            run.prompts << prompt;
            return QStringLiteral("Secret 7");
        },
        out);
    run.said = QString::fromStdString(out.str());
    return run;
}

// The child: writes a hash into the settings of the folder named and is killed (SIGKILL) once its copy
// of the file is written, before the copy takes the file's place, as a power cut may end it.
int killedWrite(const QStringList& args) {
    setSettingsCopyWrittenForTests([](const QString&) { ::raise(SIGKILL); });
    try {
        storeUtilityPasswordHash(args.value(1), QStringLiteral("a hash whose write was killed"));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    }
    return 2;
}

// Makes what is no regular file at the path: a named pipe, a socket (that no one listens on) or a folder,
// with the permissions; false where it cannot.
bool makeNoFile(const QString& kind, const QString& at, mode_t mode) {
    const QByteArray path = QFile::encodeName(at);
    if (kind == "pipe")
        return ::mkfifo(path.constData(), mode) == 0;
    if (kind == "folder")
        return ::mkdir(path.constData(), mode) == 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (kind != "socket" || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && ::chmod(path.constData(), mode) == 0;
}

// The type and permissions of what stands at the name, not following a link, and a link's target.
QString whatStandsAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("mode %1 size %2 -> %3")
        .arg(st.st_mode, 0, 8)
        .arg(S_ISREG(st.st_mode) ? qint64(st.st_size) : 0)
        .arg(QFileInfo(path).symLinkTarget());
}

// The program's start on the folder, as far as its databases: the refusal's text, empty when it got
// through.
QString startOn(const QString& folder) {
    gcnnVaviDizer.close();
    modVaviDizer::SetApplicationFolder(folder);
    QString refusal;
    try {
        modVaviDizer::ConnectDatabase();
    } catch (const DbError& e) {
        refusal = e.description();
    }
    gcnnVaviDizer.close();
    modVaviDizer::SetApplicationFolder(QString());
    return refusal;
}

// The owner and group of the file at the path (a link followed), as "uid:gid".
QString ownersOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1:%2").arg(st.st_uid).arg(st.st_gid);
}

// The school's own user: the one a program folder belongs to, who starts the program every day; its
// group, and another group of its own.
constexpr uid_t kSchoolUser = 65534;
constexpr gid_t kSchoolGroup = 65534;
const gid_t kSchoolOtherGroup = testing::strangers().group;
// Another member of the school's other group, with no group of the school's user besides it.
const uid_t kAnotherMember = testing::strangers().another;

// Runs `step` as the school's user, with its group and its other group, then as the superuser again.
template <typename Step> auto asTheSchoolsUser(Step step) {
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    const gid_t others[] = {kSchoolOtherGroup};
    if (count < 0 || ::setgroups(1, others) != 0 || ::setegid(kSchoolGroup) != 0 ||
        ::seteuid(kSchoolUser) != 0)
        qFatal("cannot act as the school's user");
    const auto back = qScopeGuard([&] {
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(size_t(count), groups) != 0)
            qFatal("cannot act as the superuser again");
    });
    return step();
}

// The child: the password command on the folder named, by the superuser or, when a third argument says
// so, by the school's user; the prompts it showed and what it said, on its output; its exit code the
// command's.
int passwordCommandChild(const QStringList& args) {
    const auto command = [&args] { return passwordCommandOn(args.value(1)); };
    const PasswordCommand run = args.size() > 2 ? asTheSchoolsUser(command) : command();
    std::printf("%s%s", qPrintable(run.prompts.join(QString())), qPrintable(run.said));
    return run.code;
}

}   // namespace

class tst_SettingsFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void settingsThatAreNoFileAreRefusedAtOnce_data();
    void settingsThatAreNoFileAreRefusedAtOnce();
    void settingsAnotherUserKeepsSayWhyTheyCannotTakeTheKey();
    void copiesLeftByAKilledWriteAreRemoved_data();
    void copiesLeftByAKilledWriteAreRemoved();
    void theSchoolsOwnCopiesOutliveAStart_data();
    void theSchoolsOwnCopiesOutliveAStart();
    void writesWaitForTheWritersLock_data();
    void writesWaitForTheWritersLock();
    void aWriteReplacesOnlyTheFileItRead_data();
    void aWriteReplacesOnlyTheFileItRead();
    void writesPastTheSizeBoundAreRefused_data();
    void writesPastTheSizeBoundAreRefused();
    void passwordCommandRefusedBeforeAskingChangesNothing_data();
    void passwordCommandRefusedBeforeAskingChangesNothing();
    void aWriteKeepsTheFilesOwnerAndGroup_data();
    void aWriteKeepsTheFilesOwnerAndGroup();
    void anotherUsersFileIsNotReplaced_data();
    void anotherUsersFileIsNotReplaced();
    void aMemberReplacesTheGroupsFileInTheGroupsFolder_data();
    void aMemberReplacesTheGroupsFileInTheGroupsFolder();
    void aRefusedFirstStartLeavesTheSettingsAsTheyWere_data();
    void aRefusedFirstStartLeavesTheSettingsAsTheyWere();
    void aKilledWriteOfALinkedFileLeavesItsCopyBesideIt_data();
    void aKilledWriteOfALinkedFileLeavesItsCopyBesideIt();
    void whatTakesTheNameOnceReadIsNamed_data();
    void whatTakesTheNameOnceReadIsNamed();
};

void tst_SettingsFile::settingsThatAreNoFileAreRefusedAtOnce_data() {
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("reason");   // empty: the start goes through
    QTest::newRow("a named pipe") << "pipe"
                                  << "it is a named pipe, not a regular file";
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "it is a device, not a regular file";
    QTest::newRow("a folder") << "folder"
                              << "it is a folder, not a regular file";
    QTest::newRow("a socket") << "socket"
                              << "it is a socket, not a regular file";
    QTest::newRow("a settings text of 2 MB") << "large"
                                             << "it is larger than 1 MB";
    QTest::newRow("a link loop") << "loop"
                                 << "Too many levels of symbolic links";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "it is a link to <folder>/gone.ini that does not exist";
    QTest::newRow("a link to a settings file") << "link" << QString();
}

// A first start on a folder whose VaviDizer.ini is no settings file, and the command that sets the
// utilities' password there: both refuse at once with the reason, before a password is asked for, and
// nothing is made or changed (a named pipe once held the start in open() for ever, and /dev/zero was
// read until memory ran out).
void tst_SettingsFile::settingsThatAreNoFileAreRefusedAtOnce() {
    QFETCH(QString, made);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QByteArray large = shippedSettings();
    while (large.size() <= (2 << 20))
        large += "; a note that makes the file larger than any settings file\n";
    if (made == "pipe" || made == "folder" || made == "socket") {
        QVERIFY(makeNoFile(made, ini, made == "folder" ? 0755 : 0644));
    } else if (made == "zero") {
        QVERIFY(QFile::link("/dev/zero", ini));
    } else if (made == "large") {
        QVERIFY(writeFile(ini, large));
    } else if (made == "loop") {
        QVERIFY(QFile::link("loop.ini", ini));
        QVERIFY(QFile::link("VaviDizer.ini", dir.filePath("loop.ini")));
    } else if (made == "dangling") {
        QVERIFY(QFile::link("gone.ini", ini));
    } else {
        QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, dir.filePath("school.ini")));
        QVERIFY(QFile::link("school.ini", ini));
    }
    const QString before = whatStandsAt(ini);
    const QString zeroBefore = whatStandsAt("/dev/zero");

    const QString refusal = startOn(dir.path());
    if (reason.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QVERIFY(QFileInfo(ini).isSymLink());
        QCOMPARE(loadSettings(dir.path()).databaseKey.size(), 20);
        return;
    }
    reason.replace("<folder>/", QDir::toNativeSeparators(dir.path() + '/'));
    const QString told = QDir::toNativeSeparators(ini) + " cannot be read: " + reason;
    QVERIFY2(refusal.contains(told), qPrintable(refusal));

    const PasswordCommand command = passwordCommandOn(dir.path());
    QCOMPARE(command.code, 1);
    QVERIFY2(command.said.contains(told), qPrintable(command.said));
    QCOMPARE(command.prompts, QStringList());

    QCOMPARE(whatStandsAt(ini), before);
    QCOMPARE(whatStandsAt("/dev/zero"), zeroBefore);
    if (made == "large")
        QVERIFY(bytesOf(ini) == large);
    for (auto kind : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog})
        QVERIFY(!QFile::exists(databasePath(kind, dir.path())));
    QCOMPARE(QDir(dir.path()).entryList({"VaviDizer.ini.*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
             QStringList());
    QVERIFY(!QFile::exists(dir.filePath("gone.ini")));
}

// A first start by a user who may read the settings but not write them (another user's file, kept
// read-only): the key cannot go in, and the message says why in the system's words.
void tst_SettingsFile::settingsAnotherUserKeepsSayWhyTheyCannotTakeTheKey() {
    if (::geteuid() != 0)
        QSKIP("Only the superuser can give the settings file to another user than the one who starts.");
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    // The superuser's file, readable by all; a folder everyone may make files in.
    QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                           QFile::ReadOther));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QByteArray before = bytesOf(ini);
    // The start runs as another user.
    QVERIFY(::seteuid(65534) == 0);
    const QString refusal = startOn(dir.path());
    QVERIFY(::seteuid(0) == 0);
    QVERIFY2(refusal.contains("The database password cannot be written into the settings file " +
                              QDir::toNativeSeparators(ini) + ": Permission denied."),
             qPrintable(refusal));
    QCOMPARE(bytesOf(ini), before);
    QVERIFY(!QFile::exists(databasePath(DatabaseKind::Main, dir.path())));
}

void tst_SettingsFile::copiesLeftByAKilledWriteAreRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lock");   // the writers' lock: "none", "left" by a killed writer, "held"
    QTest::addColumn<bool>("removed");
    QTest::newRow("a copy and the lock its killed writer left") << "VaviDizer.ini.unfinished-ab3de9k2m4p6"
                                                                << "left" << true;
    QTest::newRow("a copy alone") << "VaviDizer.ini.unfinished-x0y1z2w3v4u5"
                                  << "none" << true;
    QTest::newRow("a copy a neighbour writes just now") << "VaviDizer.ini.unfinished-ab3de9k2m4p6"
                                                        << "held" << false;
    QTest::newRow("a name one letter longer") << "VaviDizer.ini.unfinished-ab3de9k2m4p6x"
                                              << "none" << false;
    QTest::newRow("a name one letter shorter") << "VaviDizer.ini.unfinished-ab3de9k2m4p"
                                               << "none" << false;
    QTest::newRow("the database's name") << "VaviDizer.db.unfinished-ab3de9k2m4p6"
                                         << "none" << false;
}

// A write of the settings killed just before its copy took the file's place leaves the copy (with the
// key in it) and its lock in the shared folder; the next start removes the copy, unless a neighbour
// holds the writers' lock just now, when the copy may be the one it is writing.
void tst_SettingsFile::copiesLeftByAKilledWriteAreRemoved() {
    QFETCH(QString, name);
    QFETCH(QString, lock);
    QFETCH(bool, removed);
    testing::TestDatabase t;
    const QString ini = settingsPath(t.folder());
    const QString copy = QDir(t.folder()).filePath(name);
    QVERIFY(writeFile(copy, bytesOf(ini)));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    const QString lockPath = ini + ".lock";
    auto neighbour = std::make_unique<FolderLock>(lockPath);
    if (lock == "held")
        QVERIFY(neighbour->take(0));
    else if (lock == "left")
        QVERIFY(writeFile(lockPath, QByteArray()));
    const QString refusal = startOn(t.folder());
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(QFile::exists(copy), !removed);
    QVERIFY(QFile::exists(ini));
    if (lock == "held") {
        QVERIFY(QFile::exists(lockPath));
        neighbour.reset();
        QVERIFY(startOn(t.folder()).isEmpty());
        QVERIFY(!QFile::exists(copy));
    }
}

void tst_SettingsFile::theSchoolsOwnCopiesOutliveAStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("settings");   // a copy of the settings, key and all; else a text of its own
    QTest::newRow(".backup") << "VaviDizer.ini.backup" << true;
    QTest::newRow(".202612") << "VaviDizer.ini.202612" << true;
    QTest::newRow(".old123") << "VaviDizer.ini.old123" << true;
    QTest::newRow(".before") << "VaviDizer.ini.before" << true;
    QTest::newRow(".notes1") << "VaviDizer.ini.notes1" << false;
}

// Copies of the settings a school keeps beside them, owner-only as the file is, are not the program's:
// a start leaves each as it was, while the copy a write killed half-way left beside them goes.
void tst_SettingsFile::theSchoolsOwnCopiesOutliveAStart() {
    QFETCH(QString, name);
    QFETCH(bool, settings);
    testing::TestDatabase t;
    const QString ini = settingsPath(t.folder());
    const QString own = QDir(t.folder()).filePath(name);
    const QByteArray ownBytes = settings ? bytesOf(ini) : QByteArray("Room 12: the key is with the head.\n");
    QVERIFY(writeFile(own, ownBytes));
    QVERIFY(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner));
    const QString ownBefore = whatStandsAt(own);
    const QByteArray settingsBefore = bytesOf(ini);

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", "killed-write", t.folder()});
    QVERIFY(testing::ended(child));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
    QStringList left = besideSettings(t.folder());
    left.removeAll(name);
    QCOMPARE(left.size(), 1);
    const QString killed = QDir(t.folder()).filePath(left[0]);
    QVERIFY(bytesOf(killed).contains("a hash whose write was killed"));
    QVERIFY2(whatStandsAt(killed).startsWith("mode 100600 "), qPrintable(whatStandsAt(killed)));

    const QString refusal = startOn(t.folder());
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY(!QFile::exists(killed));
    QCOMPARE(bytesOf(own), ownBytes);
    QCOMPARE(whatStandsAt(own), ownBefore);
    QCOMPARE(bytesOf(ini), settingsBefore);
    QCOMPARE(besideSettings(t.folder()), QStringList{name});
}

void tst_SettingsFile::writesWaitForTheWritersLock_data() {
    QTest::addColumn<bool>("key");   // the database password on a new folder; else the utilities' one
    QTest::newRow("the database password") << true;
    QTest::newRow("the utilities' password") << false;
}

// A neighbour holds the lock the settings' writers take turns by: a write waits, and the file is as it
// was until the lock is let go; then the write goes in.
void tst_SettingsFile::writesWaitForTheWritersLock() {
    QFETCH(bool, key);
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    restrictToOwner(ini);
    const QByteArray before = bytesOf(ini);
    const QString value = key ? "Ab12Cd34Ef56Gh78Ij90" : "a new hash";

    auto neighbour = std::make_unique<FolderLock>(ini + ".lock");
    QVERIFY(neighbour->take(0));
    std::atomic<bool> done{false}, waits{false};
    setLockFoundHeldForTests([&](const QString&) { waits = true; });
    QString failure;
    std::thread writer([&] {
        failure = refusalOfWrite(dir.path(), key, value);
        done = true;
    });
    // The writer finds the lock held, and waits.
    while (!done && !waits)
        std::this_thread::yield();
    const bool wroteWhileLocked = bytesOf(ini) != before;
    neighbour.reset();
    writer.join();
    setLockFoundHeldForTests({});
    QVERIFY2(waits, "the writer did not find the lock held");
    QVERIFY2(!wroteWhileLocked, "the settings were written while a neighbour held the writers' lock");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const Settings after = loadSettings(dir.path());
    QCOMPARE(key ? after.databaseKey : after.utilityPasswordHash, value);
}

void tst_SettingsFile::aWriteReplacesOnlyTheFileItRead_data() {
    QTest::addColumn<bool>("key");   // the database password on a new folder; else the utilities' one
    QTest::addColumn<QByteArray>("neighbour");   // what another workstation writes while the copy is made
    QTest::addColumn<bool>("everyTry");          // it writes again at every try of the write
    QTest::addColumn<QString>("refusal");        // empty: the write goes in, beside the neighbour's
    const QByteArray noted = shippedSettings() + "; a note another workstation added\n";
    QTest::newRow("another computer's key, during a first start's")
        << true << settingsOfAnother("Zz98Yy76Xx54Ww32Vv10") << false << "holds a database password already";
    QTest::newRow("a note, during a first start's key") << true << noted << false << QString();
    QTest::newRow("another computer's key, during the utilities' password")
        << false << settingsOfAnother("Zz98Yy76Xx54Ww32Vv10") << false << QString();
    QTest::newRow("a neighbour that writes at every try")
        << false << noted << true << "another workstation kept changing it";
}

// A write reads the file, makes its copy with the value in it, and replaces the file with the copy. On
// a shared folder whose locks do not reach another computer (or a computer suspended while it wrote), the
// file may change between the read and the replace: what was written meanwhile is never lost, and a key
// never goes over another key, which the databases may have been made with.
void tst_SettingsFile::aWriteReplacesOnlyTheFileItRead() {
    QFETCH(bool, key);
    QFETCH(QByteArray, neighbour);
    QFETCH(bool, everyTry);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    restrictToOwner(ini);
    const QString value = key ? "Ab12Cd34Ef56Gh78Ij90" : "a new hash";
    int tries = 0;
    QByteArray written;
    setSettingsCopyWrittenForTests([&](const QString&) {
        if (tries++ > 0 && !everyTry)
            return;
        written = neighbour + "; try " + QByteArray::number(tries) + "\n";
        QVERIFY(writeFile(ini, written));
    });
    const QString failure = refusalOfWrite(dir.path(), key, value);
    setSettingsCopyWrittenForTests({});
    QCOMPARE(besideSettings(dir.path()), QStringList());
    if (!refusal.isEmpty()) {
        QVERIFY2(failure.contains(QDir::toNativeSeparators(ini)) && failure.contains(refusal),
                 qPrintable(failure));
        QCOMPARE(bytesOf(ini), written);
        return;
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Every line of the neighbour's but the one the write puts its value on.
    const QByteArray after = bytesOf(ini);
    for (const QByteArray& line : written.split('\n'))
        QVERIFY2(line.startsWith(key ? "Password=" : "PasswordHash=") || after.contains(line + '\n'),
                 line.constData());
    const Settings settings = loadSettings(dir.path());
    const Settings theirs = [&] {
        QTemporaryDir other;
        writeFile(settingsPath(other.path()), neighbour);
        return loadSettings(other.path());
    }();
    QCOMPARE(settings.databaseKey, key ? value : theirs.databaseKey);
    QCOMPARE(settings.utilityPasswordHash, key ? theirs.utilityPasswordHash : value);
    QVERIFY2(whatStandsAt(ini).startsWith("mode 100600 "), qPrintable(whatStandsAt(ini)));
}

void tst_SettingsFile::writesPastTheSizeBoundAreRefused_data() {
    QTest::addColumn<bool>("key");         // a first start's key; else the utilities' password command
    QTest::addColumn<qsizetype>("size");   // of the file before the write
    QTest::addColumn<bool>("refused");
    // The shipped file's key line is empty: a key of 20 letters makes the file 20 bytes longer.
    QTest::newRow("a first start's key, to 1 MB exactly") << true << qsizetype((1 << 20) - 20) << false;
    QTest::newRow("a first start's key, a byte past 1 MB") << true << qsizetype((1 << 20) - 19) << true;
    QTest::newRow("the utilities' password past 1 MB") << false << qsizetype((1 << 20) - 40) << true;
}

// A settings file near the size the program reads is never taken past it by the program's own write,
// which would leave every later start refused: the write is refused, saying why, and the file is kept.
void tst_SettingsFile::writesPastTheSizeBoundAreRefused() {
    QFETCH(bool, key);
    QFETCH(qsizetype, size);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    // For the utilities' password, settings with a key and no hash yet, which the hash makes longer.
    QByteArray start = key ? shippedSettings() : settingsOfAnother(testing::kTestKey.toUtf8());
    if (!key) {
        const qsizetype hash = start.indexOf("PasswordHash=");
        start.remove(hash, start.indexOf('\n', hash) + 1 - hash);
    }
    const QByteArray before = paddedTo(start, size);
    QCOMPARE(before.size(), size);
    QVERIFY(writeFile(ini, before));
    restrictToOwner(ini);
    const QString told = "cannot be written into the settings file " + QDir::toNativeSeparators(ini) +
                         ": it would grow larger than 1 MB";
    if (key) {
        const QString refusal = startOn(dir.path());
        QCOMPARE(refusal.contains(told), refused);
        QCOMPARE(QFile::exists(databasePath(DatabaseKind::Main, dir.path())), !refused);
        if (!refused) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            QCOMPARE(bytesOf(ini).size(), qsizetype(1) << 20);
            QCOMPARE(loadSettings(dir.path()).databaseKey.size(), 20);
            return;
        }
    } else {
        const PasswordCommand command = passwordCommandOn(dir.path());
        QCOMPARE(command.code, 1);
        QVERIFY2(command.said.contains(told) && command.said.contains("Nothing was changed."),
                 qPrintable(command.said));
        QCOMPARE(command.prompts, QStringList());
    }
    QCOMPARE(bytesOf(ini), before);
    QCOMPARE(besideSettings(dir.path()), QStringList());
    loadSettings(dir.path());
}

void tst_SettingsFile::passwordCommandRefusedBeforeAskingChangesNothing_data() {
    QTest::addColumn<bool>("folderReadOnly");   // else another user's file
    QTest::addColumn<uint>("mode");             // the file's
    QTest::addColumn<QString>("reason");
    QTest::newRow("a read-only folder")
        << true << 0644u << "its folder <folder> cannot be written to: Permission denied";
    QTest::newRow("another user's read-only file") << false << 0644u << "Permission denied";
    // Only the superuser may give the copy that replaces it to its owner.
    QTest::newRow("another user's file anyone may write")
        << false << 0666u
        << "it belongs to the user root and the group root, and the copy that replaces it cannot be given "
           "to them: Operation not permitted";
}

// `--set-utility-password` where the settings cannot be replaced says so before a password is typed for
// nothing, and leaves the file as it was, its permissions too.
void tst_SettingsFile::passwordCommandRefusedBeforeAskingChangesNothing() {
    QFETCH(bool, folderReadOnly);
    QFETCH(uint, mode);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can give the folder and the settings file to users of its choice.");
    constexpr uid_t kUser = 65534;
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    // Readable by all, so that a change to owner-only shows.
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), mode), 0);
    if (folderReadOnly) {
        QCOMPARE(::chown(QFile::encodeName(ini).constData(), kUser, kUser), 0);
        QCOMPARE(::chown(folder.constData(), kUser, kUser), 0);
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
    } else {
        QCOMPARE(::chmod(folder.constData(), 0777), 0);
    }
    const QString before = whatStandsAt(ini);
    const QByteArray bytesBefore = bytesOf(ini);

    QVERIFY(::seteuid(kUser) == 0);
    const PasswordCommand command = passwordCommandOn(dir.path());
    QVERIFY(::seteuid(0) == 0);
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    QCOMPARE(command.code, 1);
    reason.replace("<folder>", QDir::toNativeSeparators(dir.path()));
    QVERIFY2(command.said.contains("The utilities' password cannot be written into the settings file " +
                                   QDir::toNativeSeparators(ini) + ": " + reason + ".\nNothing was changed."),
             qPrintable(command.said));
    QCOMPARE(command.prompts, QStringList());
    QCOMPARE(whatStandsAt(ini), before);
    QCOMPARE(bytesOf(ini), bytesBefore);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"VaviDizer.ini"});
}

void tst_SettingsFile::aWriteKeepsTheFilesOwnerAndGroup_data() {
    QTest::addColumn<bool>("command");   // --set-utility-password; else a first start
    QTest::addColumn<QString>(
        "runBy");   // "superuser", "school" (its user), "runner" (whoever runs the tests)
    // Of the file and its folder; for the runner, the runner and another group of its own.
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("groupAfter");
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileMode");   // as the school gives it
    QTest::addColumn<uint>("modeAfter");
    const uint user = kSchoolUser, group = kSchoolGroup;
    // Rows of whoever runs the tests: the superuser takes the school's user for them, so that they run
    // as a user who is not the superuser either way.
    // A user gives a file only a group of their own, and so does the superuser, in a folder of its own
    // as any owner; the file is theirs alone to read either way.
    QTest::newRow("the password command by the superuser, its own file of a group not its own")
        << true << "superuser" << 0u << group << 0u << 0700u << 0600u << 0600u;
    QTest::newRow("a first start by the superuser, its own folder and file of a group not its own")
        << false << "superuser" << 0u << group << 0u << 0700u << 0600u << 0600u;
    QTest::newRow("the password command by the school's user, its file of a group not its own")
        << true << "school" << user << 0u << group << 0700u << 0600u << 0600u;
    QTest::newRow("the password command by the user running the tests, its file of another group of its own")
        << true << "runner" << 0u << 0u << 0u << 0700u << 0600u << 0600u;
    QTest::newRow("a first start by the user running the tests, its folder of another group of its own")
        << false << "runner" << 0u << 0u << 0u << 0700u << 0600u << 0600u;
    // In a folder its group may write to, the file (with the key) is the group's to read: every member
    // needs the key to work. So it is as the school gives it to the group, and as it gives it to the
    // owner alone there.
    QTest::newRow(
        "the password command by the user running the tests, the group's file in its group's folder")
        << true << "runner" << 0u << 0u << 0u << 02770u << 0660u << 0660u;
    QTest::newRow("a first start by the user running the tests, the group's file in its group's folder")
        << false << "runner" << 0u << 0u << 0u << 02770u << 0660u << 0660u;
    QTest::newRow("a first start by the user running the tests, its own file in its group's folder")
        << false << "runner" << 0u << 0u << 0u << 0770u << 0600u << 0660u;
}

// `--set-utility-password`, or a first start, by the user the folder and the settings file belong to: the
// settings file that replaces the old one is that user's and keeps its group where that is one of the
// user's own; owner-only, but in a folder its group may write to, where it is the group's to read and
// write. The user's next start goes through.
void tst_SettingsFile::aWriteKeepsTheFilesOwnerAndGroup() {
    QFETCH(bool, command);
    QFETCH(QString, runBy);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, groupAfter);
    QFETCH(uint, folderMode);
    QFETCH(uint, fileMode);
    QFETCH(uint, modeAfter);
    if (runBy == "runner" && ::geteuid() == 0) {
        runBy = "school";
        owner = kSchoolUser;
        group = groupAfter = kSchoolOtherGroup;
    } else if (runBy == "runner") {
        const std::optional<gid_t> other = testing::anotherGroupOfTheUser();
        if (!other)
            QSKIP("The user running the tests belongs to one group only: no file of another group of its own "
                  "can show the group kept.");
        owner = ::geteuid();
        group = groupAfter = *other;
    } else if (::geteuid() != 0) {
        QSKIP("Only the superuser can give the folder and the settings file to users of its choice.");
    }
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    for (const QString& path : {ini, dir.path()})
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), fileMode), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), folderMode), 0);

    const auto write = [&] {
        if (!command)
            return startOn(dir.path());
        const PasswordCommand run = passwordCommandOn(dir.path());
        return run.code == 0 ? QString() : run.said;
    };
    const QString refusal = runBy == "school" ? asTheSchoolsUser(write) : write();
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(ownersOf(ini), QStringLiteral("%1:%2").arg(owner).arg(groupAfter));
    QVERIFY2(whatStandsAt(ini).startsWith(QStringLiteral("mode 100%1 ").arg(modeAfter, 0, 8)),
             qPrintable(whatStandsAt(ini)));
    QCOMPARE(besideSettings(dir.path()), QStringList());
    const Settings written = loadSettings(dir.path());
    QVERIFY(!(command ? written.utilityPasswordHash : written.databaseKey).isEmpty());
    if (owner != kSchoolUser)
        return;
    // The school's user's start reads the file (on a first start it takes the key, too) and opens the
    // databases the superuser made.
    const QString later = asTheSchoolsUser([&] { return startOn(dir.path()); });
    QVERIFY2(later.isEmpty(), qPrintable(later));
    const Settings read = asTheSchoolsUser([&] { return loadSettings(dir.path()); });
    QCOMPARE(read.utilityPasswordHash, written.utilityPasswordHash);
    QCOMPARE(read.databaseKey.size(), 20);
    QCOMPARE(ownersOf(ini).section(':', 0, 0), QString::number(owner));
}

void tst_SettingsFile::anotherUsersFileIsNotReplaced_data() {
    QTest::addColumn<bool>("command");   // --set-utility-password; else a first start
    QTest::newRow("the password command") << true;
    QTest::newRow("a first start") << false;
}

// The settings file of another user in the superuser's own folder: the copy that would replace it would
// be the superuser's, and the other user could no longer read it, so it is left as it was, the write
// refused as it is to any owner of a folder, and that user still reads its file.
void tst_SettingsFile::anotherUsersFileIsNotReplaced() {
    QFETCH(bool, command);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can give the settings file to another user.");
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QCOMPARE(::chown(QFile::encodeName(ini).constData(), kSchoolUser, kSchoolGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString before = whatStandsAt(ini);
    const QByteArray bytesBefore = bytesOf(ini);

    const QString refusal = command ? passwordCommandOn(dir.path()).said : startOn(dir.path());
    const QString told =
        (command ? "The utilities' password" : "The database password") +
        QString(" cannot be written into the settings file ") + QDir::toNativeSeparators(ini) +
        ": it belongs to the user nobody and the group nogroup, and the copy that replaces it "
        "cannot be given to them: Operation not permitted.";
    QVERIFY2(refusal.contains(told), qPrintable(refusal));
    QCOMPARE(whatStandsAt(ini), before);
    QCOMPARE(ownersOf(ini), QStringLiteral("%1:%2").arg(kSchoolUser).arg(kSchoolGroup));
    QVERIFY(bytesOf(ini) == bytesBefore);
    QCOMPARE(besideSettings(dir.path()), QStringList());
    for (auto kind : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog})
        QVERIFY(!QFile::exists(databasePath(kind, dir.path())));
    QVERIFY(!QFile::exists(dir.filePath("VaviDizer.db.new")));
    const Settings read = asTheSchoolsUser([&] { return loadSettings(dir.path()); });
    QVERIFY(read.databaseKey.isEmpty());
}

void tst_SettingsFile::aMemberReplacesTheGroupsFileInTheGroupsFolder_data() {
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("fileGroup");
    QTest::addColumn<uint>("fileMode");
    QTest::addColumn<QString>("refusal");   // empty: the write goes in; <ini> stands for the file
    const QString notKept =
        "The utilities' password cannot be written into the settings file <ini>: it belongs "
        "to the user %1 and the group %2, and the copy that replaces it cannot be given to "
        "them: Operation not permitted.";
    QTest::newRow("the group's file in the group's folder")
        << 02770u << uint(kSchoolOtherGroup) << 0660u << "";
    QTest::newRow("the group's file in a folder anyone may write to")
        << 0777u << uint(kSchoolOtherGroup) << 0660u << notKept.arg(kAnotherMember).arg(kSchoolOtherGroup);
    QTest::newRow("another group's file in the group's folder")
        << 02770u << uint(kSchoolGroup) << 0660u << notKept.arg(kAnotherMember).arg("nogroup");
    QTest::newRow("a file the group may read only in the group's folder")
        << 02770u << uint(kSchoolOtherGroup) << 0640u
        << QString(
               "The utilities' password cannot be written into the settings file <ini>: Permission denied.");
}

// The password command by a member of the folder's group on the settings file another member made: in
// the group's folder the group's file is replaced by the member's copy, the group's as the file was, so
// that every member still reads it. Another user's file is left alone anywhere else, and in the group's
// folder where it is not the group's to read and write (where its owner keeps it from the group's writes).
void tst_SettingsFile::aMemberReplacesTheGroupsFileInTheGroupsFolder() {
    QFETCH(uint, folderMode);
    QFETCH(uint, fileGroup);
    QFETCH(uint, fileMode);
    QFETCH(QString, refusal);
    if (::geteuid() != 0)
        QSKIP("Two users of one group are needed: only the superuser can give the folder to one and act as "
              "the other.");
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QCOMPARE(::chown(QFile::encodeName(dir.path()).constData(), kAnotherMember, kSchoolOtherGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), folderMode), 0);
    QCOMPARE(::chown(QFile::encodeName(ini).constData(), kAnotherMember, fileGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), fileMode), 0);
    const QString before = whatStandsAt(ini);
    const QByteArray bytesBefore = bytesOf(ini);

    const PasswordCommand command = asTheSchoolsUser([&] { return passwordCommandOn(dir.path()); });
    if (!refusal.isEmpty()) {
        refusal.replace("<ini>", QDir::toNativeSeparators(ini));
        QVERIFY2(command.said.contains(refusal), qPrintable(command.said));
        QCOMPARE(whatStandsAt(ini), before);
        QCOMPARE(ownersOf(ini), QStringLiteral("%1:%2").arg(kAnotherMember).arg(fileGroup));
        QVERIFY(bytesOf(ini) == bytesBefore);
        QCOMPARE(besideSettings(dir.path()), QStringList());
        return;
    }
    QVERIFY2(command.code == 0, qPrintable(command.said));
    QCOMPARE(ownersOf(ini), QStringLiteral("%1:%2").arg(kSchoolUser).arg(kSchoolOtherGroup));
    QVERIFY2(whatStandsAt(ini).startsWith("mode 100660 "), qPrintable(whatStandsAt(ini)));
    QCOMPARE(besideSettings(dir.path()), QStringList());
    QVERIFY(!loadSettings(dir.path()).utilityPasswordHash.isEmpty());
}

void tst_SettingsFile::aRefusedFirstStartLeavesTheSettingsAsTheyWere_data() {
    QTest::addColumn<QString>("refusedBy");
    QTest::addColumn<QString>("told");   // <ini> and <folder> stand for the settings file and its folder
    QTest::newRow("the database file cannot be made")
        << "database"
        << "The database file <folder>/VaviDizer.db cannot be created";
    QTest::newRow("the key would take the file past 1 MB")
        << "size"
        << "cannot be written into the settings file <ini>: it would grow larger than 1 MB";
    QTest::newRow("another computer's key, written as the key goes in")
        << "neighbour"
        << "The settings file <ini> holds a database password already";
    QTest::newRow("the superuser's file the school's user may read only")
        << "readable"
        << "cannot be written into the settings file <ini>: Permission denied.";
    QTest::newRow("the superuser's file anyone may write")
        << "writable"
        << "cannot be written into the settings file <ini>: it belongs to the user root and the group "
           "root, and the copy that replaces it cannot be given to them: Operation not permitted.";
}

// A first start refused, whatever refuses it, leaves the settings file as it was: its text, its owner
// and its permissions, readable by all as a school may have left it. The key goes in only once the
// database is made, just before the database takes its name.
void tst_SettingsFile::aRefusedFirstStartLeavesTheSettingsAsTheyWere() {
    QFETCH(QString, refusedBy);
    QFETCH(QString, told);
    const bool byTheSchoolsUser = refusedBy == "readable" || refusedBy == "writable";
    if (byTheSchoolsUser && ::geteuid() != 0)
        QSKIP("Only the superuser can start the program as another user than the owner of its files.");
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    const QByteArray shipped = shippedSettings();
    QVERIFY(writeFile(ini, refusedBy == "size" ? paddedTo(shipped, (1 << 20) - 10) : shipped));
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), refusedBy == "writable" ? 0666 : 0644), 0);
    if (byTheSchoolsUser)
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    if (refusedBy == "database")
        QVERIFY(QDir().mkpath(dir.filePath("VaviDizer.db.new/a file in the way")));
    const QByteArray neighbours = settingsOfAnother("Zz98Yy76Xx54Ww32Vv10");
    if (refusedBy == "neighbour")
        setSettingsCopyWrittenForTests([&](const QString&) { QVERIFY(writeFile(ini, neighbours)); });
    const QString before = whatStandsAt(ini);
    const QString ownersBefore = ownersOf(ini);
    const QByteArray bytesBefore = refusedBy == "neighbour" ? neighbours : bytesOf(ini);

    const QString refusal =
        byTheSchoolsUser ? asTheSchoolsUser([&] { return startOn(dir.path()); }) : startOn(dir.path());
    setSettingsCopyWrittenForTests({});
    told.replace("<ini>", QDir::toNativeSeparators(ini));
    told.replace("<folder>/", QDir::toNativeSeparators(dir.path() + '/'));
    QVERIFY2(refusal.contains(told), qPrintable(refusal));
    QCOMPARE(whatStandsAt(ini).section(' ', 0, 1), before.section(' ', 0, 1));
    QCOMPARE(ownersOf(ini), ownersBefore);
    QVERIFY(bytesOf(ini) == bytesBefore);
    QCOMPARE(besideSettings(dir.path()), QStringList());
    for (auto kind : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog}) {
        QVERIFY(!QFile::exists(databasePath(kind, dir.path())));
        QVERIFY(!QFile::exists(databasePath(kind, dir.path()) + ".new-turn"));
    }
    // Gone right after the refusal, not left for the next start: only the folder put in its way stays.
    QCOMPARE(QFileInfo::exists(dir.filePath("VaviDizer.db.new")), refusedBy == "database");
    QCOMPARE(QFileInfo(dir.filePath("VaviDizer.db.new")).isDir(), refusedBy == "database");
}

void tst_SettingsFile::aKilledWriteOfALinkedFileLeavesItsCopyBesideIt_data() {
    // What VaviDizer.ini holds: <elsewhere> stands for the other folder, <name> for its name.
    QTest::addColumn<QString>("link");
    QTest::newRow("a link to a file in another folder") << "<elsewhere>/school.ini";
    QTest::newRow("a relative link to a file in another folder") << "../<name>/school.ini";
    QTest::newRow("a link to a link in another folder") << "<elsewhere>/link.ini";
}

// A school that keeps its settings file in another folder and links it into the program's folder: a
// write killed before its copy took the file's place leaves the copy (with the key in it) beside the file
// it was to replace, never beside the link, and the next start removes it there.
void tst_SettingsFile::aKilledWriteOfALinkedFileLeavesItsCopyBesideIt() {
    QFETCH(QString, link);
    testing::TestDatabase t;
    QTemporaryDir elsewhere;
    const QString ini = settingsPath(t.folder());
    const QString school = elsewhere.filePath("school.ini");
    QVERIFY(QFile::rename(ini, school));
    QVERIFY(QFile::link("school.ini", elsewhere.filePath("link.ini")));
    link.replace("<elsewhere>", elsewhere.path());
    link.replace("<name>", QFileInfo(elsewhere.path()).fileName());
    // Side by side, for the relative link.
    QCOMPARE(QFileInfo(elsewhere.path()).absolutePath(), QFileInfo(t.folder()).absolutePath());
    QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(ini).constData()), 0);
    const QByteArray settingsBefore = bytesOf(school);
    const auto namesElsewhere = [&](const QStringList& filter) {
        return QDir(elsewhere.path())
            .entryList(filter, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList elsewhereBefore = namesElsewhere({});

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", "killed-write", t.folder()});
    QVERIFY(testing::ended(child));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
    QCOMPARE(besideSettings(t.folder()), QStringList());
    const QStringList left = namesElsewhere({"school.ini.unfinished-*"});
    QCOMPARE(left.size(), 1);
    QVERIFY(bytesOf(elsewhere.filePath(left[0])).contains("a hash whose write was killed"));

    const QString refusal = startOn(t.folder());
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(namesElsewhere({}), elsewhereBefore);
    QCOMPARE(besideSettings(t.folder()), QStringList());
    QCOMPARE(QFileInfo(ini).symLinkTarget(),
             QFileInfo(elsewhere.filePath(QFileInfo(link).fileName())).absoluteFilePath());
    QCOMPARE(bytesOf(school), settingsBefore);
}

void tst_SettingsFile::whatTakesTheNameOnceReadIsNamed_data() {
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("schoolsUser");   // the command run by the school's user; else by the superuser
    const char* const kinds[][2] = {
        {"pipe", "a named pipe"}, {"socket", "a socket"}, {"folder", "a folder"}, {"device", "a device"}};
    for (const auto& kind : kinds) {
        QTest::addRow("%s, the superuser's command", kind[1]) << kind[0] << kind[1] << false;
        QTest::addRow("%s, the school's user's command", kind[1]) << kind[0] << kind[1] << true;
    }
}

// Another user's named pipe, socket, folder or device put at the settings file's name right after the
// password command first opened the file to read it (as a member may in a folder of its group) is named
// by what it is when the command goes on to write it, as when it stood there first: it is never opened,
// and nothing is asked, made or changed. (A first start reads the file again before each write, and names
// what it finds there.)
void tst_SettingsFile::whatTakesTheNameOnceReadIsNamed() {
    QFETCH(QString, planted);
    QFETCH(QString, what);
    QFETCH(bool, schoolsUser);
    if (::geteuid() != 0)
        QSKIP("Only the superuser can put another user's file at the settings file's name.");
    QTemporaryDir dir;
    const QString ini = settingsPath(dir.path());
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QCOMPARE(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
    // The folder and the file of the user who runs the command; what is put there another user's, which
    // that user may not write to.
    const uid_t runner = schoolsUser ? kSchoolUser : 0, another = schoolsUser ? 0 : kSchoolUser;
    for (const QString& name : {dir.path(), ini})
        QCOMPARE(::chown(QFile::encodeName(name).constData(), runner, runner), 0);
    const QString plantedPath = dir.filePath("planted");
    const QByteArray path = QFile::encodeName(plantedPath);
    if (planted != "device") {
        QVERIFY(makeNoFile(planted, plantedPath, planted == "folder" ? 0755 : 0644));
    } else {
        // The system's null device under another name: nothing happens where it is opened after all.
        struct stat null {};
        QCOMPARE(::stat("/dev/null", &null), 0);
        if (::mknod(path.constData(), S_IFCHR | 0644, null.st_rdev) != 0)
            QSKIP(
                qPrintable("A device cannot be made here: " + QString::fromLocal8Bit(std::strerror(errno))));
    }
    QCOMPARE(::lchown(path.constData(), another, another), 0);
    const QString standing = whatStandsAt(plantedPath);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", VD_SWAP_AFTER_LIBRARY);
    env.insert("VD_SWAP_AFTER", "open/VaviDizer.ini/planted");
    child.setProcessEnvironment(env);
    QStringList args{"--child", "password-command", dir.path()};
    if (schoolsUser)
        args << "as-the-schools-user";
    child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(testing::ended(child));
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 1,
             qPrintable(said + child.readAllStandardError()));
    QCOMPARE(said, "The utilities' password cannot be written into the settings file " +
                       QDir::toNativeSeparators(ini) + ": it is " + what +
                       ", not a regular file.\nNothing was changed.\n");
    QCOMPARE(whatStandsAt(ini), standing);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"VaviDizer.ini"});
}

// Started again with "--child" and a role, the program is the child a test starts (killedWrite,
// passwordCommandChild).
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "killed-write" ? killedWrite(app.arguments().mid(2))
                                                     : passwordCommandChild(app.arguments().mid(2));
    tst_SettingsFile tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_settingsfile.moc"
