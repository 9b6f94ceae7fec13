#include "data/Database.h"

#include "data/ByteLock.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"
#include "data/LibraryFiles.h"
#include "data/StickyFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace data {

namespace {
bool isBusyCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Turns the checks of foreign keys on and reads back that they are on: the statement does nothing,
// without an error, where the library was built without them or inside a transaction.
bool foreignKeysOn(sqlite3* db) {
    if (sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA foreign_keys", -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    const bool on = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
    sqlite3_finalize(stmt);
    return on;
}

}   // namespace

QStringList cipherSettingsStatements() {
    return {
        QStringLiteral("PRAGMA cipher_page_size = %1").arg(CipherSettings::pageSize),
        QStringLiteral("PRAGMA kdf_iter = %1").arg(CipherSettings::kdfIterations),
        QStringLiteral("PRAGMA fast_kdf_iter = %1").arg(CipherSettings::hmacKdfIterations),
        QStringLiteral("PRAGMA cipher_use_hmac = ON"),
        QStringLiteral("PRAGMA cipher_hmac_algorithm = %1").arg(QLatin1String(CipherSettings::hmacAlgorithm)),
        QStringLiteral("PRAGMA cipher_kdf_algorithm = %1").arg(QLatin1String(CipherSettings::kdfAlgorithm))};
}

DbError::DbError(int code, const QString& description, BusyWith busyWith)
    : std::runtime_error(description.toStdString()), m_code(code), m_description(description),
      m_busyWith(busyWith) {}

bool DbError::isRelationshipRefusal() const { return m_code == SQLITE_CONSTRAINT_FOREIGNKEY; }

bool DbError::isBusy() const { return isBusyCode(m_code); }

QString DbError::saveText() const { return isRelationshipRefusal() ? kSaveRefusedText : m_description; }

QString DbError::deleteText() const { return isRelationshipRefusal() ? kDeleteRefusedText : m_description; }

QVariant Row::value(const QString& column) const {
    const int i = m_names ? int(m_names->indexOf(column, 0)) : -1;
    if (i >= 0)
        return at(i);
    for (int k = 0; m_names && k < m_names->size(); ++k)
        if (m_names->at(k).compare(column, Qt::CaseInsensitive) == 0)
            return at(k);
    throw DbError(0, QStringLiteral("Item cannot be found in the collection: %1").arg(column));
}

Database::~Database() { close(); }

void Database::fail(int rc, const QString& what) const {
    // A name the program's rules refused the library (another user's link) is told by its name.
    if (const QString refusal = takeLibraryRefusal(); !refusal.isEmpty())
        throw DbError(0, refusal);
    int code = rc;
    QString message = what;
    if (m_db) {
        code = sqlite3_extended_errcode(m_db);
        if (message.isEmpty())
            message = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    // The library stops a write where anything but the file it opened stands at the database's name now
    // (another file, nothing, a link: the runner's own to that very file too). The start that follows
    // tells what stands there by its name.
    if (code == SQLITE_READONLY_DBMOVED && !m_path.isEmpty()) {
        message =
            QStringLiteral("The database file %1 was replaced or removed while the program had it open, "
                           "and the save was not written to it. Close the program and start it again.")
                .arg(QDir::toNativeSeparators(m_path));
    }
    if (isBusyCode(code) || (code == 0 && isBusyCode(rc))) {
        code = isBusyCode(code) ? code : rc;
        message = kBusyText;
    }
    if (message.isEmpty())
        message = QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(code, message);
}

void Database::openHandle(const QString& path, const QString& key, Mode mode) {
    close();
    putLibraryCallsInPlace();
    forgetLibraryRefusal();
    if (mode != Mode::Create) {
        // Another user's link at the name or on its way is told as such, not as a file that is not there.
        refuseLinkNotFollowed(path);
        if (!standsAt(path))
            throw DbError(SQLITE_CANTOPEN, QStringLiteral("The database file %1 does not exist.").arg(path));
    }
    const int flags = mode == Mode::Read     ? SQLITE_OPEN_READONLY
                      : mode == Mode::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                             : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (const QString refusal = takeLibraryRefusal(); !refusal.isEmpty()) {
            sqlite3_close(db);
            throw DbError(0, refusal);
        }
        QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(rc, QStringLiteral("The database file %1 cannot be opened: %2").arg(path, msg));
    }
    // An empty key leaves the file unencrypted; the program itself never opens one that way.
    const QByteArray k = key.toUtf8();
    if (!k.isEmpty()) {
        rc = sqlite3_key_v2(db, "main", k.constData(), int(k.size()));
        for (const QString& pragma : cipherSettingsStatements())
            if (rc == SQLITE_OK)
                rc = sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    // The wait comes before the first read: another workstation in the middle of a write is waited
    // for, not mistaken for a wrong key.
    sqlite3_busy_handler(db, &Database::waitWhileBusy, this);
    // In a folder whose sticky bit keeps each user's files their own, the journal is made by whoever
    // writes first and may be removed by no other member: there it stays and is emptied in place. Setting
    // that reads the file, and would roll back a journal a killed save left by removing it; the locking
    // mode held meanwhile has the library empty it instead (the lock goes with the next read).
    if (rc == SQLITE_OK && mode != Mode::Create && keepsJournalsInPlace(path))
        rc = sqlite3_exec(db,
                          "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = TRUNCATE; "
                          "PRAGMA locking_mode = NORMAL",
                          nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        // The key is only tried on the first read: a wrong key or a file that is no database fails here.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (const QString refusal = takeLibraryRefusal(); !refusal.isEmpty()) {
            sqlite3_close(db);
            throw DbError(0, refusal);
        }
        int code = sqlite3_extended_errcode(db);
        const QString engineText = QString::fromUtf8(sqlite3_errmsg(db));
        // A schema the library cannot read back (a damaged page of it) comes as a plain error; it is a
        // damaged file like any other.
        if (code == SQLITE_ERROR && engineText.startsWith(QLatin1String("malformed database schema")))
            code = SQLITE_CORRUPT;
        sqlite3_close(db);
        const QString name = QDir::toNativeSeparators(path);
        if (isBusyCode(code) || isBusyCode(rc))
            throw DbError(SQLITE_BUSY, kBusyText);
        if ((code & 0xff) == SQLITE_NOTADB)
            throw DbError(code, QStringLiteral("The file %1 is not a database of this program, or it is "
                                               "protected by another password.")
                                    .arg(name));
        throw DbError(code,
                      QStringLiteral("The database file %1 cannot be opened: %2").arg(name, engineText));
    }
    // Every relationship of the schema rests on this: a connection that cannot turn it on is not used.
    if (!foreignKeysOn(db)) {
        sqlite3_close(db);
        throw DbError(0, QStringLiteral("The database file %1 cannot be opened: its relationships between "
                                        "tables cannot be checked.")
                             .arg(QDir::toNativeSeparators(path)));
    }
    // A turn file this user cannot write to would leave its saves without their turn: told now, by name,
    // rather than met at a save as a neighbour that is always saving.
    if (mode == Mode::Write) {
        try {
            m_turnFd = openFileIfThere(turnPath(path));
        } catch (const DbError&) {
            sqlite3_close(db);
            throw;
        }
    }
    m_db = db;
    m_path = path;
}

QString Database::turnPath(const QString& path) { return path + QStringLiteral("-turn"); }

void Database::open(const QString& path, const QString& key) { openHandle(path, key, Mode::Write); }

void Database::openReadOnly(const QString& path, const QString& key) { openHandle(path, key, Mode::Read); }

void Database::create(const QString& path, const QString& key) {
    if (standsAt(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("The database file %1 exists already.").arg(path));
    openHandle(path, key, Mode::Create);
}

void Database::close() {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_turnFd >= 0) {
        ::close(m_turnFd);
        m_turnFd = -1;
    }
    m_path.clear();
}

// SQLite's own wait sleeps up to 100 ms between tries, so a writer that saves again at once nearly
// always finds the lock taken again; short steps give the one that waits its chance as soon as it is free.
int Database::waitWhileBusy(void* self, int tries) {
    auto* db = static_cast<Database*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (tries == 0)
        db->m_busySince = now;
    if (now >= db->waitEnd(db->m_busySince))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

namespace {

// Tries the lock every millisecond until it is had (true) or the time is up.
bool turnLock(int fd, const QString& path, qint64 deadline) {
    while (!tryLockOrThrow(fd, F_WRLCK, path)) {
        if (QDateTime::currentMSecsSinceEpoch() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}   // namespace

// Writers take turns. A writer that finds the database locked holds the turn while it waits; every
// writer passes the turn before it begins. So a workstation that saves again and again lets one that
// waits in after its present save, instead of taking the lock back before the other one sees it free.
// The turn is a lock on a small file beside the database (the database file's own locks are SQLite's):
// it lives in the shared folder, so the workstations' file locking orders them like SQLite's does.
void Database::beginWrite() {
    if (m_turnFd < 0 && !m_path.isEmpty())
        m_turnFd = openOrMakeLockFile(turnPath(m_path));
    if (m_turnFd < 0) {   // no turn file can be made (a read-only folder): SQLite's own wait alone
        execScript(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    const qint64 deadline = waitEnd(QDateTime::currentMSecsSinceEpoch());
    const QString turn = turnPath(m_path);
    if (!turnLock(m_turnFd, turn, deadline))
        fail(SQLITE_BUSY, kBusyText);
    tryByteLock(m_turnFd, F_UNLCK);
    sqlite3_busy_handler(m_db, nullptr, nullptr);
    const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_handler(m_db, &Database::waitWhileBusy, this);
    if (rc == SQLITE_OK)
        return;
    if ((rc & 0xff) != SQLITE_BUSY)
        fail(rc);
    if (!turnLock(m_turnFd, turn, deadline))
        fail(SQLITE_BUSY, kBusyText);
    try {
        execScript(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError&) {
        tryByteLock(m_turnFd, F_UNLCK);
        throw;
    }
    tryByteLock(m_turnFd, F_UNLCK);
}

void Database::execScript(const QString& sql) {
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    forgetLibraryRefusal();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        fail(rc, msg);
    }
}

int Database::execute(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    while (st.next()) {
    }
    return sqlite3_changes(m_db);
}

Rows Database::select(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    Rows rows;
    while (st.next())
        rows.push_back(st.row());
    return rows;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.next() ? st.column(0) : QVariant();
}

bool Database::exists(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.next();
}

bool Database::tableExists(const QString& name) {
    return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND upper(name)=upper(?)"),
                  {name});
}

void Database::setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }

bool Database::isReadOnly() const { return m_db && sqlite3_db_readonly(m_db, "main") == 1; }

void Database::syncFile() {
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK || !file || !file->pMethods)
        fail(rc != SQLITE_OK ? rc : SQLITE_MISUSE,
             QStringLiteral("The database file %1 cannot be reached.").arg(QDir::toNativeSeparators(m_path)));
    if (const int synced = file->pMethods->xSync(file, SQLITE_SYNC_FULL); synced != SQLITE_OK)
        fail(synced, QStringLiteral("The database file %1 cannot be written to the disk.")
                         .arg(QDir::toNativeSeparators(m_path)));
}

QString Database::quickCheckProblems() {
    QStringList problems;
    try {
        for (const Row& r : select(QStringLiteral("PRAGMA quick_check")))
            if (r.toText(0) != QLatin1String("ok"))
                problems << r.toText(0);
    } catch (const DbError& e) {
        // Only what the library finds wrong in the file itself is damage; a file it cannot reach, or a
        // name the program's rules refused it, is told as such.
        const int primary = e.code() & 0xff;
        if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB)
            throw;
        problems << e.description();
    }
    return problems.join(QLatin1Char('\n'));
}

int Database::userVersion() { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

void Database::setUserVersion(int version) {
    // A pragma takes no bound value; the number is formatted from an int, never from text.
    execScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::inTransaction() const { return m_db && !sqlite3_get_autocommit(m_db); }

Statement::Statement(Database& db, const QString& sql) : m_db(db) {
    if (!db.m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    forgetLibraryRefusal();
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db.m_db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const QVariant& value) {
    int rc;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        m_db.fail(rc);
}

void Statement::bindAll(const Params& params) {
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != int(params.size()))
        throw DbError(
            SQLITE_RANGE,
            QStringLiteral("The statement takes %1 values, %2 were given.").arg(expected).arg(params.size()));
    for (size_t i = 0; i < params.size(); ++i)
        bind(int(i) + 1, params[i]);
}

bool Statement::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(rc);
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QVariant Statement::column(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    }
}

qint64 Statement::columnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }

bool Statement::columnIsNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

QByteArrayView Statement::columnBytes(int i) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

Row Statement::row() {
    const int n = columnCount();
    if (!m_names) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        m_names = std::make_shared<const QStringList>(names);
    }
    std::vector<QVariant> values;
    values.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        values.push_back(column(i));
    return Row(m_names, std::move(values));
}

namespace {
QString savepointName(int depth) { return QStringLiteral("vd_nest_%1").arg(depth); }
}   // namespace

Transaction::Transaction(Database& db, Begin begin) : m_db(db), m_depth(db.m_transactionDepth + 1) {
    if (m_depth == 1 && begin == Begin::ReadFirst)
        m_db.execScript(QStringLiteral("BEGIN"));
    else if (m_depth == 1)
        m_db.beginWrite();
    else
        m_db.execScript(QStringLiteral("SAVEPOINT ") + savepointName(m_depth));
    m_db.m_transactionDepth = m_depth;
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            if (m_depth == 1) {
                if (m_db.inTransaction())
                    m_db.execScript(QStringLiteral("ROLLBACK"));
            } else if (m_db.inTransaction()) {
                // ROLLBACK TO undoes the part and keeps the savepoint open; RELEASE then closes it.
                const QString name = savepointName(m_depth);
                m_db.execScript(QStringLiteral("ROLLBACK TO ") + name + QStringLiteral("; RELEASE ") + name);
            }
        } catch (const DbError&) {
            // A failed rollback leaves SQLite rolling back on its own; nothing more can be done here.
        }
    }
    m_db.m_transactionDepth = m_depth - 1;
}

void Transaction::commit() {
    if (m_depth == 1)
        m_db.execScript(QStringLiteral("COMMIT"));
    else
        m_db.execScript(QStringLiteral("RELEASE ") + savepointName(m_depth));
    m_done = true;
}

QString insertStatement(const QString& table, const QStringList& columns) {
    QStringList names;
    for (const QString& c : columns)
        names << quotedIdentifier(c);
    QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quotedIdentifier(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString quotedIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(0, QStringLiteral("'%1' is not a valid name.").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}   // namespace data
