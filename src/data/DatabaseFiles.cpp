#include "data/DatabaseFiles.h"

#include "data/IniText.h"
#include "data/Migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What stands at the settings file's name when it is no regular file, in words a school can act on.
QString notAFile(mode_t mode) {
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "a special file";
    return QStringLiteral("it is %1, not a regular file").arg(QLatin1String(what));
}

// The file's bytes as they are on disk now; `problem` gets the reason when they cannot be had. Only a
// regular file is read (a link to one too): opening a named pipe waits for a writer for ever, and a
// device such as /dev/zero never ends. The file is opened without waiting and checked again once open,
// in case another file took the name meanwhile, and no more than far above any settings file is read.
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
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return refuse(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(notAFile(st.st_mode));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(systemError(errno));
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        return refuse(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return refuse(notAFile(st.st_mode));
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
            return refuse(systemError(errno));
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
    if (!QFile::exists(path))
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

FolderSetupLock::FolderSetupLock(const QString& folder)
    : m_lock(QDir(folder).filePath(QStringLiteral("VaviDizer.setup.lock"))) {
    m_lock.setStaleLockTime(kStaleSeconds * 1000);
    // Longer than a stale lock lives, so a lock left behind is always outwaited.
    if (!m_lock.tryLock((kStaleSeconds + 30) * 1000))
        throw DbError(0, QStringLiteral("The folder %1 cannot be prepared: another workstation is setting it "
                                        "up, or the program cannot write there.")
                             .arg(QDir::toNativeSeparators(folder)));
}

bool isMarkedReadOnly(const QString& path) {
    return !(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

qsizetype fileNameLimit(const QString& folder) {
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX);
}

void restrictToOwner(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

namespace {
QString writersLockPath(const QString& path) { return path + QStringLiteral(".lock"); }

// Why the lock on the settings file's writers could not be had.
QString lockProblem(const QLockFile& lock, const QString& lockPath) {
    if (lock.error() == QLockFile::LockFailedError)
        return QStringLiteral("another workstation is writing it just now");
    return QStringLiteral("its lock file %1 cannot be made").arg(QDir::toNativeSeparators(lockPath));
}

// The value goes into the bytes on disk as they are under the lock QSettings' own writers of the file take
// (never into a parse kept of the file, see loadSettings), and the file is replaced as a whole.
void writeSetting(const QString& path, const QString& section, const QString& key, const QString& value,
                  const QString& what) {
    const auto unwritten = [&](const QString& reason) {
        const QString text = QStringLiteral("%1 cannot be written into the settings file %2")
                                 .arg(what, QDir::toNativeSeparators(path));
        return DbError(0, reason.isEmpty() ? text + u'.' : QStringLiteral("%1: %2.").arg(text, reason));
    };
    // Owner-only before the value goes in, so it is never readable by others, not even for a moment.
    restrictToOwner(path);
    QLockFile writers(writersLockPath(path));
    if (!writers.tryLock((FolderSetupLock::kStaleSeconds + 30) * 1000))
        throw unwritten(lockProblem(writers, writersLockPath(path)));
    QString problem;
    const std::optional<QByteArray> bytes = bytesOnDisk(path, &problem);
    if (!bytes)
        throw unwritten(problem);
    const std::optional<IniText> before = settingsText(*bytes);
    if (!before)
        throw unwritten(QStringLiteral("it is damaged or is no settings file of this program"));
    const QByteArray written = before->withValue(section, key, value);
    if (IniText(written).value(section, key) != value)
        throw unwritten({});
    // QSaveFile refuses a file it may not replace in words of its own; the system's reason (another
    // user's file kept read-only: permission denied) comes from opening the file for writing, which
    // writes nothing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw unwritten(systemError(errno));
    ::close(fd);
    QSaveFile file(path);   // made owner-only, then given the permissions of the file it replaces
    if (!file.open(QIODevice::WriteOnly) || file.write(written) != written.size() || !file.commit())
        throw unwritten(file.errorString());
    restrictToOwner(path);
}

// A write killed after its copy was made and before the copy took the file's place leaves it beside the
// file, under the file's name and six letters or digits (QSaveFile's, as QSettings' own writers name
// theirs), owner-only and with the key in it.
QStringList leftSettingsCopies(const QString& folder) {
    static const QRegularExpression copyName(QStringLiteral("^VaviDizer\\.ini\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    QStringList copies;
    for (const QString& name :
         dir.entryList({QStringLiteral("VaviDizer.ini.*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat st {};
        if (copyName.match(name).hasMatch() &&
            ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            copies << dir.filePath(name);
    }
    return copies;
}
}   // namespace

void removeLeftSettingsCopies(const QString& folder) {
    if (leftSettingsCopies(folder).isEmpty())
        return;
    // Every writer makes its copy under the writers' lock, so with the lock no copy is being written. A
    // lock left by a killed writer of this computer is taken over at once; one held now, or left on
    // another computer and not yet stale, leaves the copies to a later start rather than holding this
    // one up.
    QLockFile writers(writersLockPath(settingsPath(folder)));
    if (!writers.tryLock(0))
        return;
    for (const QString& copy : leftSettingsCopies(folder))
        QFile::remove(copy);
}

void storeDatabaseKey(const QString& folder, const QString& key) {
    const QString path = settingsPath(folder);
    if (!loadSettings(folder).databaseKey.isEmpty())
        throw DbError(0, QStringLiteral("The settings file %1 holds a database password already; it is never "
                                        "replaced.")
                             .arg(QDir::toNativeSeparators(path)));
    writeSetting(path, QStringLiteral("Database"), QStringLiteral("Password"), key,
                 QStringLiteral("The database password"));
}

void storeUtilityPasswordHash(const QString& folder, const QString& hash) {
    const QString path = settingsPath(folder);
    loadSettings(folder);   // a missing or unreadable file is refused, never made anew
    writeSetting(path, QStringLiteral("Utilities"), QStringLiteral("PasswordHash"), hash,
                 QStringLiteral("The utilities' password"));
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

bool ensureDatabase(DatabaseKind kind, const QString& folder, const QString& key) {
    const QString path = databasePath(kind, folder);
    if (QFile::exists(path))
        return false;
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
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
        QFile::remove(partial);
        QFile::remove(partial + QStringLiteral("-turn"));
        throw DbError(e.code(), QStringLiteral("The database file %1 cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), e.description()));
    }
    // The writers' turn file of the file under its temporary name (Database.h).
    QFile::remove(partial + QStringLiteral("-turn"));
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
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
    QFile f(path);
    const QByteArray head = f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    if (head == QByteArray("SQLite format 3", 16))
        return e;
    if (f.size() % CipherSettings::pageSize != 0)
        return DbError(e.code(), damagedText(name));
    for (auto other : {DatabaseKind::Main, DatabaseKind::Help, DatabaseKind::BackupLog})
        if (other != kind && QFile::exists(databasePath(other, folder)) &&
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

void openDatabase(Database& db, DatabaseKind kind, const QString& folder, const QString& key) {
    const QString path = databasePath(kind, folder);
    const QString name = QDir::toNativeSeparators(path);
    // The library takes an empty file for a new database and would report every table as missing.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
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
