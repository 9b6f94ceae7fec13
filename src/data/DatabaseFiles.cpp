#include "data/DatabaseFiles.h"

#include "data/FolderFiles.h"
#include "data/HeldFolder.h"
#include "data/IniText.h"
#include "data/Migrations.h"
#include "data/StickyFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace data {

namespace {

QString readResource(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(0, QStringLiteral("The built-in file %1 is missing from the program.").arg(name));
    return QString::fromUtf8(f.readAll());
}

QStringList scriptsFor(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main:
        return {QStringLiteral(":/data/schema.sql"), QStringLiteral(":/data/seed.sql")};
    case DatabaseKind::Help:
        return {QStringLiteral(":/data/help_schema.sql"), QStringLiteral(":/resources/help.sql")};
    case DatabaseKind::BackupLog:
        return {QStringLiteral(":/data/backuplog_schema.sql")};
    }
    return {};
}

}   // namespace

QString settingsPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("VaviDizer.ini")); }

QString databasePath(DatabaseKind kind, const QString& folder) {
    switch (kind) {
    case DatabaseKind::Main:
        return QDir(folder).filePath(QStringLiteral("VaviDizer.db"));
    case DatabaseKind::Help:
        return QDir(folder).filePath(QStringLiteral("VaviDizerhelp.db"));
    case DatabaseKind::BackupLog:
        return QDir(folder).filePath(QStringLiteral("BackupRestoreDetails.db"));
    }
    return {};
}

QString compactionBackupPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("VaviDizer.bak"));
}
QString compactionCopyPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("TTTemp.db"));
}

QString leftCopiesText(const QString& folder, const QString& lead) {
    const QString live = databasePath(DatabaseKind::Main, folder);
    const QString before = compactionBackupPath(folder);
    // The copy of the database before a compaction takes its name only once whole; the others may be cut
    // short by a kill.
    const std::pair<QString, const char*> copies[] = {
        {before, "the database as it was before the last compaction"},
        {compactionCopyPath(folder), "the last compaction's copy of it"},
        {live + QStringLiteral(".part"), "a copy a restore or a compaction had not yet put in its place, "
                                         "perhaps unfinished"},
        {before + QStringLiteral(".part"), "a copy a compaction was making of it, perhaps unfinished"},
    };
    QStringList found;
    QString first;
    for (const auto& [path, holds] : copies) {
        const std::optional<struct stat> st = lookAt(path);
        if (!st || !S_ISREG(st->st_mode))
            continue;
        if (first.isEmpty())
            first = path;
        found << QStringLiteral("%1, %2 (last changed %3)")
                     .arg(QDir::toNativeSeparators(path), QLatin1String(holds),
                          QDateTime::fromSecsSinceEpoch(st->st_mtime)
                              .toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    }
    if (found.isEmpty())
        return {};
    // Whatever stands at the database's name goes first: a link there is never written through.
    return QStringLiteral("%1: %2. To go on with the school as %3 holds it, copy it to the database's name "
                          "(cp -p --remove-destination %4 %5), then start the program again.")
        .arg(lead, found.join(QStringLiteral("; ")), QDir::toNativeSeparators(first), shellQuoted(first),
             shellQuoted(live));
}

namespace {
// The program's own settings file is under 1 KB.
constexpr qint64 kSettingsSizeLimit = qint64(1) << 20;

// QSettings reads almost anything as an INI file with no keys in it, so a damaged file would look like
// one without a key, and the first start would write a new key over it.
bool looksLikeText(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

// Where a link that leads nowhere ends: the first name along its links at which nothing stands.
QString missingTarget(const QString& link) {
    QString target = linkTarget(link);
    for (int hop = 0; hop < 40; ++hop) {
        const std::optional<struct stat> st = lookAt(target);
        if (!st || !S_ISLNK(st->st_mode))
            break;
        target = linkTarget(target);
    }
    return target;
}

// Why the system could not reach the file at the path (`error`); a link to nothing said as such, where
// the system's words would call the file missing while a link to it stands there.
QString unreachable(const QString& path, int error) {
    const std::optional<struct stat> st = lookAt(path);
    if (error == ENOENT && st && S_ISLNK(st->st_mode))
        return QStringLiteral("it is a link to %1 that does not exist")
            .arg(QDir::toNativeSeparators(missingTarget(path)));
    return systemText(error);
}

// The file's bytes as they are on disk now; `problem` gets the reason when they cannot be had. Only a
// regular file is read (a link of the runner's to one too; another user's link is refused by name):
// opening a named pipe waits for a writer for ever, and a device such as /dev/zero never ends. The file
// is opened without waiting and checked again once open, in case another file took the name meanwhile,
// and no more than far above any settings file is read.
std::optional<QByteArray> bytesOnDisk(const QString& path, QString* problem = nullptr) {
    const auto refuse = [problem](const QString& why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const auto tooLarge = [] {
        return QStringLiteral("it is larger than %1 MB, far larger than any settings file of this program")
            .arg(kSettingsSizeLimit >> 20);
    };
    // Looked at before it is opened: opening a device may do something of its own (a tape rewinds).
    if (const std::optional<struct stat> was = statOf(path);
        was && !S_ISREG(was->st_mode) && !S_ISLNK(was->st_mode))
        return refuse(notARegularFileText(was->st_mode));
    const int fd = openExisting(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return refuse(unreachable(path, errno));
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return refuse(systemText(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(notARegularFileText(st.st_mode));
    if (st.st_size > kSettingsSizeLimit)
        return refuse(tooLarge());
    // One byte more than the bound tells a file that grew past it since.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kSettingsSizeLimit)
                return refuse(tooLarge());
            bytes.resize(std::min<qsizetype>(2 * bytes.size(), kSettingsSizeLimit + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(systemText(errno));
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The bytes' INI text when they are a settings file: text, and no line QSettings would refuse in the
// sections whose keys the program reads (it refused such a file when it read the settings), nor in the
// part before any heading: a line of text with no heading and no "=" is no settings file at all, and
// QSettings refuses it there as soon as it reads that part.
std::optional<IniText> settingsText(const QByteArray& bytes) {
    static const QStringList sections{QString(), QStringLiteral("Database"), QStringLiteral("Utilities")};
    if (!looksLikeText(bytes))
        return std::nullopt;
    IniText ini(bytes);
    if (!ini.readable(sections))
        return std::nullopt;
    return ini;
}
}   // namespace

// The settings are parsed in memory from the bytes on disk (IniText.h), never through QSettings, which
// would keep a stale parse of a file another workstation replaced, and never through a copy of them in
// another folder, which a full or read-only folder would refuse and a killed process would leave behind
// with the key in it.
Settings loadSettings(const QString& folder) {
    const QString path = settingsPath(folder);
    const QString name = QDir::toNativeSeparators(path);
    // Missing only when nothing stands at the name: a link that leads nowhere is told as such.
    if (!standsAt(path))
        throw DbError(0, QStringLiteral("The settings file %1 is missing.").arg(name));
    QString problem;
    const std::optional<QByteArray> bytes = bytesOnDisk(path, &problem);
    if (!bytes)
        throw DbError(0, QStringLiteral("The settings file %1 cannot be read: %2.").arg(name, problem));
    const std::optional<IniText> ini = settingsText(*bytes);
    if (!ini)
        throw DbError(0,
                      QStringLiteral("The settings file %1 cannot be read: it is damaged or is no settings "
                                     "file of this program. It was left as it is; put back a copy of it "
                                     "from the backups.")
                          .arg(name));
    Settings s;
    s.databaseKey = ini->value(QStringLiteral("Database"), QStringLiteral("Password"));
    s.utilityPasswordHash = ini->value(QStringLiteral("Utilities"), QStringLiteral("PasswordHash"));
    return s;
}

FolderSetupLock::FolderSetupLock(const QString& folder, qint64 deadline)
    : m_lock(QDir(folder).filePath(QStringLiteral("VaviDizer.setup.lock"))) {
    if (!m_lock.take(deadline))
        throw DbError(SQLITE_BUSY,
                      QStringLiteral("Another workstation is setting up the folder %1 just now. "
                                     "Try again once it is done.")
                          .arg(QDir::toNativeSeparators(folder)),
                      BusyWith::SettingUp);
}

bool isMarkedReadOnly(const QString& path) {
    const std::optional<struct stat> st = statOf(path);
    return st && (st->st_mode & 0222) == 0;
}

void restrictToOwner(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

namespace {
QString writersLockPath(const QString& path) { return path + QStringLiteral(".lock"); }

// A write of one value into the settings file.
struct SettingWrite {
    QString section;
    QString key;
    QString value;
    QString what;          // the value's name in a refusal: "The database password"
    QString heldAlready;   // the refusal when the file holds a value there already; empty: it is replaced
};

// `code`: SQLITE_BUSY where another workstation holds the file, so that a start asks whether to wait again.
DbError unwritten(const QString& path, const SettingWrite& w, const QString& reason, int code = 0) {
    const QString text = QStringLiteral("%1 cannot be written into the settings file %2")
                             .arg(w.what, QDir::toNativeSeparators(path));
    return DbError(code, reason.isEmpty() ? text + u'.' : QStringLiteral("%1: %2.").arg(text, reason),
                   BusyWith::WritingSettings);
}

// The file a write replaces: the one the settings' name leads to, through the runner's links, so that a
// school that keeps the file elsewhere and links it here keeps its link. Another user's link is refused
// by name.
QString fileWritten(const QString& path) {
    const QString file = ownLinksFollowed(path);
    if (const std::optional<struct stat> st = lookAt(file);
        st && S_ISLNK(st->st_mode) && st->st_uid != ::geteuid())
        throw DbError(0, linkRefusedText(file, st->st_uid));
    return file;
}

// A write makes its copy of the file beside it under the file's name, this marker and twelve small
// letters or digits: a name no one gives a copy of their own, so that only the program's copies are
// ever taken for left over (removeLeftSettingsCopies).
const QLatin1String kCopyMarker(".unfinished-");
constexpr int kCopyRandomLength = 12;

QRegularExpression copyNames(const QString& fileName) {
    return QRegularExpression(u'^' + QRegularExpression::escape(fileName + kCopyMarker) +
                              QStringLiteral("[a-z0-9]{%1}$").arg(kCopyRandomLength));
}

// Why the copy that replaces the file cannot have its owner and group (`error`, as the system says it).
QString ownerNotKept(const struct stat& file, int error) {
    return QStringLiteral(
               "it belongs to the user %1 and the group %2, and the copy that replaces it cannot be "
               "given to them: %3")
        .arg(userName(file.st_uid), groupName(file.st_gid), systemText(error));
}

// Why the program may not replace the file, as the system says it; nothing is made or changed to find
// out. The copy renamed over the file needs only the folder's permission, but another user's file is left
// alone: the copy would be this user's, and the file's owner would lose it. In a folder of a group the
// group's file is not: the copy is the group's too, so every member (its owner among them) keeps it,
// unless the folder's sticky bit keeps the file its owner's (StickyFolder.h). The file is never written
// in place instead: a write killed half-way would lose the key.
std::optional<QString> unreplaceable(const QString& file) {
    const Place place = placeOf(file);
    const std::optional<struct stat> found = lookAt(file);
    // What is no regular file is named, and never opened: the system's word for a pipe or a socket opened
    // so would not say what stands there, and opening a device may do something of its own.
    if (found && !S_ISREG(found->st_mode))
        return notARegularFileText(found->st_mode);
    if (found && found->st_uid != ::geteuid()) {
        const int fd = openExisting(place, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return systemText(errno);
        ::close(fd);
    }
    const QString folder = QFileInfo(file).absolutePath();
    if (::faccessat(place.dirfd(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("its folder %1 cannot be written to: %2")
            .arg(QDir::toNativeSeparators(folder), systemText(errno));
    if (const std::optional<QString> sticky = othersFileRefusal(file))
        return sticky;
    if (found && found->st_uid != ::geteuid()) {
        const MadeModes modes = madeModes(place.dirfd());
        if (!modes.groupShares || modes.group != found->st_gid)
            return ownerNotKept(*found, EPERM);
    }
    return std::nullopt;
}

// The bytes of the file with the value in them, from the bytes read; refused when they are no settings
// file, when the value may not replace the one there, or when the program could no longer read the result.
QByteArray withSetting(const QString& path, const SettingWrite& w, const QByteArray& bytes) {
    const std::optional<IniText> before = settingsText(bytes);
    if (!before)
        throw unwritten(path, w, QStringLiteral("it is damaged or is no settings file of this program"));
    if (!w.heldAlready.isEmpty() && !before->value(w.section, w.key).isEmpty())
        throw DbError(0, w.heldAlready);
    const QByteArray written = before->withValue(w.section, w.key, w.value);
    if (IniText(written).value(w.section, w.key) != w.value)
        throw unwritten(path, w, {});
    if (written.size() > kSettingsSizeLimit)
        throw unwritten(path, w,
                        QStringLiteral("it would grow larger than %1 MB, the most the program reads; make it "
                                       "smaller first (its comments are not needed)")
                            .arg(kSettingsSizeLimit >> 20));
    return written;
}

// A new file beside the file with the bytes in it, with the modes of its folder from the start (it holds
// the key: the owner's alone, or the group's in a folder of the group, whose members need it to work),
// with the file's group outside a folder of a group, and on the disk before it takes the file's place, so
// that a power cut leaves the old file or the new one. Nothing takes the file's place when the copy
// cannot be made so.
QString madeCopy(const QString& path, const SettingWrite& w, const QString& file, const QByteArray& bytes) {
    const std::optional<struct stat> was = lookAt(file);
    if (!was)
        throw unwritten(path, w, unreachable(path, errno));
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0;; ++attempt) {
        QString copy = file + kCopyMarker;
        for (int i = 0; i < kCopyRandomLength; ++i)
            copy += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
        const Place place = placeOf(copy);
        const int fd = makeFile(place, O_WRONLY);
        if (fd < 0 && errno == EEXIST && attempt < 8)
            continue;
        if (fd < 0)
            throw unwritten(path, w, systemText(errno));
        int error = 0;
        // In a folder of a group the copy is the group's, as everything made there is; elsewhere it keeps
        // the file's group.
        if (!madeModes(place.dirfd()).groupShares)
            giveGroup(fd, was->st_gid);
        for (qsizetype done = 0; error == 0 && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (errno != EINTR)
                error = errno;
        }
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0) {
            removeFile(copy);
            throw unwritten(path, w, systemText(error));
        }
        return copy;
    }
}

std::function<void(const QString&)>& copyWritten() {
    static std::function<void(const QString&)> reached;
    return reached;
}

// The value goes into the bytes on disk as they are under the writers' lock (never into a parse kept of
// the file, see loadSettings), and the file is replaced as a whole. The lock does not reach a writer
// whose share carries no locks between computers, so the file must still hold the bytes read when the
// copy takes its place; else the value goes into what it holds now. Another writer holding the lock is
// waited for until `deadline`, then the write is refused as a busy database is.
void writeSetting(const QString& path, const SettingWrite& w, qint64 deadline) {
    constexpr int kTries = 5;
    const QString file = fileWritten(path);
    // The folder of the file written, held for the write: its copy and the rename are made there.
    const HeldFolder folder(QFileInfo(file).absolutePath());
    if (const std::optional<QString> problem = unreplaceable(file))
        throw unwritten(path, w, *problem);
    FolderLock writers(writersLockPath(path));
    if (!writers.take(deadline))
        throw unwritten(path, w, QStringLiteral("another workstation is writing it just now"), SQLITE_BUSY);
    QString problem;
    std::optional<QByteArray> read = bytesOnDisk(path, &problem);
    for (int tries = 1; read; ++tries) {
        const QString copy = madeCopy(path, w, file, withSetting(path, w, *read));
        auto removed = qScopeGuard([&copy] { removeFile(copy); });
        if (copyWritten())
            copyWritten()(copy);
        std::optional<QByteArray> now = bytesOnDisk(path, &problem);
        if (now && *now == *read) {
            if (!renameFile(copy, file))
                throw unwritten(path, w, systemText(errno));
            removed.dismiss();
            // The rename on the disk, so that the new settings outlast a power cut.
            syncFolder(QFileInfo(file).absolutePath());
            return;
        }
        if (now && tries == kTries)
            throw unwritten(path, w, QStringLiteral("another workstation kept changing it meanwhile"));
        read = std::move(now);
    }
    throw unwritten(path, w, problem);
}

// Refuses as writeSetting would, without making or changing anything.
void checkSetting(const QString& path, const SettingWrite& w) {
    if (const std::optional<QString> problem = unreplaceable(fileWritten(path)))
        throw unwritten(path, w, *problem);
    // A writers' lock file this user cannot open for writing is told by its name, as taking it tells it.
    if (const int fd = openFileIfThere(writersLockPath(path)); fd >= 0)
        ::close(fd);
    QString problem;
    const std::optional<QByteArray> read = bytesOnDisk(path, &problem);
    if (!read)
        throw unwritten(path, w, problem);
    withSetting(path, w, *read);
}

// A write killed after its copy was made and before the copy took the file's place leaves it beside the
// file, owner-only and with the key in it.
QStringList leftSettingsCopies(const QString& folder) {
    const QFileInfo file(fileWritten(settingsPath(folder)));
    const QRegularExpression copyName = copyNames(file.fileName());
    const QDir dir = file.absoluteDir();
    QStringList copies;
    for (const FolderEntry& entry : entriesOf(dir.path()))
        if (entry.isFile && copyName.match(entry.name).hasMatch())
            copies << dir.filePath(entry.name);
    return copies;
}

SettingWrite databaseKeyWrite(const QString& folder, const QString& key) {
    return {QStringLiteral("Database"), QStringLiteral("Password"), key,
            QStringLiteral("The database password"),
            QStringLiteral("The settings file %1 holds a database password already; it is never replaced.")
                .arg(QDir::toNativeSeparators(settingsPath(folder)))};
}

SettingWrite utilityHashWrite(const QString& hash) {
    return {QStringLiteral("Utilities"), QStringLiteral("PasswordHash"), hash,
            QStringLiteral("The utilities' password"), QString()};
}
}   // namespace

void setSettingsCopyWrittenForTests(std::function<void(const QString& copy)> reached) {
    copyWritten() = std::move(reached);
}

void removeLeftSettingsCopies(const QString& folder) {
    QStringList left;
    try {
        left = leftSettingsCopies(folder);
    } catch (const DbError&) {
        return;   // another user's link at the settings' name: told by the step that reads them
    }
    if (left.isEmpty())
        return;
    // Every writer makes its copy under the writers' lock, so with the lock no copy is being written. One
    // held now leaves the copies to a later start rather than holding this one up.
    FolderLock writers(writersLockPath(settingsPath(folder)));
    try {
        if (!writers.take(0))
            return;
    } catch (const DbError&) {
        return;   // told by the step that needs the lock
    }
    for (const QString& copy : leftSettingsCopies(folder))
        removeFile(copy);
}

void storeDatabaseKey(const QString& folder, const QString& key, qint64 deadline) {
    const SettingWrite write = databaseKeyWrite(folder, key);
    // A missing or unreadable file is refused, never made anew; one with a key, before anything else.
    if (!loadSettings(folder).databaseKey.isEmpty())
        throw DbError(0, write.heldAlready);
    writeSetting(settingsPath(folder), write, deadline);
}

void refuseKeyWriteOfOthersFile(const QString& folder) {
    const QString path = settingsPath(folder);
    std::optional<QString> refusal;
    try {
        if (!loadSettings(folder).databaseKey.isEmpty())
            return;
        refusal = othersFileRefusal(fileWritten(path));
    } catch (const DbError&) {
        return;   // told by the step that reads or writes the settings
    }
    if (refusal)
        throw unwritten(path, databaseKeyWrite(folder, {}), *refusal);
}

void storeUtilityPasswordHash(const QString& folder, const QString& hash) {
    loadSettings(folder);
    writeSetting(settingsPath(folder), utilityHashWrite(hash),
                 QDateTime::currentMSecsSinceEpoch() + kFolderLockWaitMs);
}

void checkUtilityPasswordHashStorable(const QString& folder) {
    loadSettings(folder);
    // As long as the longest hash libsodium makes (crypto_pwhash_STRBYTES, 128 with its end), and quoted
    // in the file as a hash is.
    checkSetting(settingsPath(folder), utilityHashWrite(QString(128, u'=')));
}

QStringList requiredTables(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main:
        return {QStringLiteral("StateMaster"),
                QStringLiteral("CityMaster"),
                QStringLiteral("BloodGroupMaster"),
                QStringLiteral("SalutationMaster"),
                QStringLiteral("SubjectMaster"),
                QStringLiteral("SchoolSetup"),
                QStringLiteral("DayMaster"),
                QStringLiteral("PeriodDuration"),
                QStringLiteral("ClassDivisionMaster"),
                QStringLiteral("ClassDivisionDetails"),
                QStringLiteral("TeacherMaster"),
                QStringLiteral("WorkAllotmentEntry"),
                QStringLiteral("VaviDizer"),
                QStringLiteral("SubstituteAllotment"),
                QStringLiteral("UserMaster"),
                QStringLiteral("UserPrivilegeMaster"),
                QStringLiteral("UserPrivilegeDetails"),
                QStringLiteral("Options"),
                QStringLiteral("AccessedDate"),
                QStringLiteral("ControlFileMaster"),
                QStringLiteral("TTCODE"),
                QStringLiteral("AGP1Master"),
                QStringLiteral("AGP1SubjectTeacherDetails"),
                QStringLiteral("AutoGenPhase1"),
                QStringLiteral("AutoGenPhase2"),
                QStringLiteral("FreePeriodDetails")};
    case DatabaseKind::Help:
        return {QStringLiteral("VaviDizerDetails")};
    case DatabaseKind::BackupLog:
        return {QStringLiteral("BackupDatabase"), QStringLiteral("RestoreDatabase")};
    }
    return {};
}

bool ensureDatabase(DatabaseKind kind, const QString& folder, const QString& key,
                    const std::function<void()>& beforeItTakesItsName) {
    const QString path = databasePath(kind, folder);
    if (standsAt(path))
        return false;
    // A new database there would stand for the school, and a later compaction would keep it over the
    // one before.
    if (kind == DatabaseKind::Main)
        if (const QString left = leftCopiesText(
                folder, QStringLiteral("The database file %1 is missing, and files that a compaction or a "
                                       "restore of it keeps or leaves stand in its folder")
                            .arg(QDir::toNativeSeparators(path)));
            !left.isEmpty())
            throw DbError(
                0, left + QStringLiteral(" The program makes no new database over them: to start "
                                         "with a new one instead, move them out of the folder first."));
    const QString partial = path + QStringLiteral(".new");
    // What a start killed while it made the file left under its temporary name goes first; where it is
    // another member's that the folder's sticky bit keeps theirs, the file is not made.
    refuseOthersFiles(
        QStringLiteral("The database file %1 cannot be created").arg(QDir::toNativeSeparators(path)),
        {partial, Database::turnPath(partial), partial + QStringLiteral("-journal")});
    removeFile(partial);
    removeFile(Database::turnPath(partial));
    try {
        Database db;
        db.create(partial, key);
        Transaction t(db);
        for (const QString& script : scriptsFor(kind))
            db.execScript(readResource(script));
        // The scripts make schema version 1; later steps then run as they do on an old file.
        db.setUserVersion(1);
        applyMigrations(db, builtInMigrations(kind));
        t.commit();
    } catch (const DbError& e) {
        removeFile(partial);
        removeFile(Database::turnPath(partial));
        throw DbError(e.code(), QStringLiteral("The database file %1 cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), e.description()));
    }
    // The writers' turn file of the file under its temporary name (Database.h).
    removeFile(Database::turnPath(partial));
    if (beforeItTakesItsName) {
        try {
            beforeItTakesItsName();
        } catch (...) {
            removeFile(partial);
            throw;
        }
    }
    if (!renameNew(partial, path)) {
        removeFile(partial);
        throw DbError(
            0, QStringLiteral("The database file %1 cannot be created.").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

namespace {

QString damagedText(const QString& name) {
    return QStringLiteral("The database file %1 is damaged and cannot be used. Restore it from a backup.")
        .arg(name);
}

bool opensWithKey(const QString& path, const QString& key) {
    try {
        Database db;
        db.open(path, key);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The key did not open the file. A wrong key and a damaged first page look alike to the library, so the
// file and its folder tell them apart: a plain SQLite file has its own header, a file cut off mid-page
// is damaged, and when the key opens another database of the folder it is the folder's key, so the file
// is damaged rather than protected by another password.
DbError unopened(const DbError& e, DatabaseKind kind, const QString& folder, const QString& key) {
    const int primary = e.code() & 0xff;
    const QString path = databasePath(kind, folder);
    const QString name = QDir::toNativeSeparators(path);
    if (primary == SQLITE_CORRUPT)
        return DbError(e.code(), damagedText(name));
    if (primary != SQLITE_NOTADB)
        return e;
    QByteArray head(16, '\0');
    qint64 size = 0;
    try {
        const int fd = openDatabaseAtItsName(path, O_RDONLY);
        struct stat st {};
        if (fd >= 0) {
            if (::read(fd, head.data(), head.size()) != head.size())
                head.clear();
            if (::fstat(fd, &st) == 0)
                size = st.st_size;
            ::close(fd);
        }
    } catch (const DbError&) {
        return e;
    }
    if (head == QByteArray("SQLite format 3", 16))
        return e;
    if (size % CipherSettings::pageSize != 0)
        return DbError(e.code(), damagedText(name));
    for (auto other : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog})
        if (other != kind && standsAt(databasePath(other, folder)) &&
            opensWithKey(databasePath(other, folder), key))
            return DbError(e.code(), damagedText(name));
    return e;
}

}   // namespace

namespace {
// The checks of a file just opened, before anything is written to it; a failure closes it.
void checkOpened(Database& db, DatabaseKind kind, const QString& path, bool forWriting) {
    const QString name = QDir::toNativeSeparators(path);
    if (forWriting && (db.isReadOnly() || isMarkedReadOnly(path))) {
        db.close();
        throw DbError(SQLITE_READONLY, QStringLiteral("The database file %1 is read-only. The program must "
                                                      "be able to write to it and to its folder.")
                                           .arg(name));
    }
    const QString problems = db.quickCheckProblems();
    if (!problems.isEmpty()) {
        db.close();
        throw DbError(SQLITE_CORRUPT, damagedText(name));
    }
    try {
        checkSchemaVersion(db, builtInMigrations(kind));
    } catch (const DbError&) {
        db.close();
        throw;
    }
    QStringList missing;
    for (const QString& table : requiredTables(kind))
        if (!db.tableExists(table))
            missing << table;
    if (!missing.isEmpty()) {
        db.close();
        throw DbError(0, QStringLiteral("The database file %1 is not a database of this program: it has no "
                                        "table %2.")
                             .arg(name, missing.join(QStringLiteral(", "))));
    }
}

void migrateOpened(Database& db, DatabaseKind kind, const QString& path) {
    try {
        applyMigrations(db, builtInMigrations(kind));
    } catch (const DbError& e) {
        db.close();
        if (e.isBusy())
            throw;
        throw DbError(e.code(), QStringLiteral("The database file %1 cannot be brought up to date: %2")
                                    .arg(QDir::toNativeSeparators(path), e.description()));
    }
}
}   // namespace

namespace {
void openAsItStands(Database& db, DatabaseKind kind, const QString& folder, const QString& key) {
    const QString path = databasePath(kind, folder);
    const QString name = QDir::toNativeSeparators(path);
    // The library takes an empty file for a new database and would report every table as missing.
    if (const std::optional<struct stat> st = statOf(path); st && S_ISREG(st->st_mode) && st->st_size == 0)
        throw DbError(SQLITE_NOTADB,
                      QStringLiteral("The database file %1 is empty: it holds no data. Restore "
                                     "it from a backup, or remove it to start anew.")
                          .arg(name));
    try {
        db.open(path, key);
    } catch (const DbError& e) {
        if (e.isBusy())
            throw;
        throw unopened(e, kind, folder, key);
    }
    checkOpened(db, kind, path, true);
    migrateOpened(db, kind, path);
}
}   // namespace

void openDatabase(Database& db, DatabaseKind kind, const QString& folder, const QString& key) {
    try {
        openAsItStands(db, kind, folder, key);
    } catch (const DbError& e) {
        // Told to remove what stands at the database's name (another user's link, say), the user is told
        // where the school is too: a compaction ended between its rename and its put-back leaves it beside
        // the name.
        if (kind != DatabaseKind::Main || e.isBusy())
            throw;
        if (const std::optional<struct stat> st = lookAt(databasePath(kind, folder));
            st && S_ISREG(st->st_mode))
            throw;
        const QString left = leftCopiesText(
            folder, QStringLiteral("The school's database may be in one of the files that a compaction or a "
                                   "restore of it keeps or leaves in its folder"));
        if (left.isEmpty())
            throw;
        throw DbError(e.code(), e.description() + u' ' + left);
    }
}

void openDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key) {
    db.open(path, key);
    checkOpened(db, kind, path, true);
    migrateOpened(db, kind, path);
}

void checkDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key) {
    db.openReadOnly(path, key);
    checkOpened(db, kind, path, false);
}

}   // namespace data
