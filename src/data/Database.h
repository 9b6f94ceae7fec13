#pragma once
// The thin layer over SQLCipher that every screen and rule uses: one connection, prepared statements
// with bound values only, and a transaction guard. Nothing here ever splices a value into SQL text.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// Values bound to the ?s of a statement, in order. A null QVariant binds NULL.
using Params = std::vector<QVariant>;

// What another workstation is doing when it holds up a step (a busy DbError): saving, setting up a new
// folder (its key and first files), writing the settings file, or restoring or compacting the database.
enum class BusyWith { Saving, SettingUp, WritingSettings, Replacing };

// A database failure. The screens show it in one of two ways: a refused relationship (a row naming a
// missing master row, or a master row still named elsewhere) gets the fixed save or delete text;
// anything else its own description.
class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& description, BusyWith busyWith = BusyWith::Saving);

    int code() const { return m_code; }   // SQLite extended result code, or 0 for our own
    // For a busy database (another workstation writing, still after the busy timeout) this is
    // kBusyText, as are saveText() and deleteText().
    QString description() const { return m_description; }
    bool isRelationshipRefusal() const;
    bool isBusy() const;
    BusyWith busyWith() const { return m_busyWith; }

    QString saveText() const;
    QString deleteText() const;

    // The number the first platform gave a refused change; screens and messages still speak of it.
    static constexpr long long RelationshipErrorNumber = -2147467259LL;

private:
    int m_code;
    QString m_description;
    BusyWith m_busyWith;
};

// Texts that other files use are string views of literals: they hold their words before any code runs,
// whatever order the files' globals are made in (a global QString copied from another file's global may
// still be empty when it is copied).
inline constexpr QLatin1StringView kSaveRefusedText{
    "Selected Master Data Is Deleted.\rYou Cannot Save This Data."};
inline constexpr QLatin1StringView kDeleteRefusedText{
    "This Data Is Already Used By Other Screen(s).\rYou Cannot Delete This Data."};
// What a save or delete says when another workstation holds the database for writing.
inline constexpr QLatin1StringView kBusyText{
    "Another Workstation Is Saving To The Database Just Now.\rPlease Try Again In A Moment."};

// The cipher settings of every file the program writes or reads, set right after keying so that the
// files do not depend on the defaults of the SQLCipher version at hand (versions 4 and later changed
// page size, key derivation and HMAC). They are the values the program's files were first made with.
// A setting the installed version does not know is ignored by it (it has that value fixed).
// A file reached through ATTACH ... KEY (copies, sqlcipher_export) takes the library's defaults, not
// these: set them on it too (PRAGMA <schema>.cipher_page_size and so on) before its first use.
struct CipherSettings {
    static constexpr int pageSize = 1024;
    static constexpr int kdfIterations = 64000;
    static constexpr int hmacKdfIterations = 2;
    static constexpr const char* hmacAlgorithm = "HMAC_SHA1";
    static constexpr const char* kdfAlgorithm = "PBKDF2_HMAC_SHA1";
};
// The PRAGMA statements that set CipherSettings on a freshly keyed connection, in the order they run.
QStringList cipherSettingsStatements();

// One result row: the values in select-list order, reachable by position or by column name
// (case-insensitive, as the first platform's field lookup was).
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> names, std::vector<QVariant> values)
        : m_names(std::move(names)), m_values(std::move(values)) {}

    int size() const { return int(m_values.size()); }
    const QVariant& at(int i) const { return m_values.at(size_t(i)); }
    QVariant value(const QString& column) const;
    bool isNull(int i) const { return at(i).isNull(); }
    int toInt(int i) const { return at(i).toInt(); }
    int toInt(const QString& column) const { return value(column).toInt(); }
    QString toText(int i) const { return at(i).toString(); }
    QString toText(const QString& column) const { return value(column).toString(); }
    const QStringList& columns() const { return *m_names; }

private:
    std::shared_ptr<const QStringList> m_names;
    std::vector<QVariant> m_values;
};

using Rows = std::vector<Row>;

class Statement;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Opens an existing file with the key and the pinned cipher settings, sets the busy timeout (so a
    // file that another workstation is writing is waited for rather than refused), proves the key with a
    // first read and turns foreign keys on. Throws DbError naming the file when it is missing, not a
    // database or keyed otherwise; a file still locked after the timeout gets kBusyText. Throws naming
    // the writers' turn file when it is there and this user cannot open it for writing.
    void open(const QString& path, const QString& key);
    // The same for reading only: nothing is written to the file (a file to be checked before it is used).
    void openReadOnly(const QString& path, const QString& key);
    // Creates a new file (which must not exist yet) keyed with the key, given to its folder (FolderFiles.h).
    void create(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    // The writers' turn file of the database at the path (see Database.cpp).
    static QString turnPath(const QString& path);

    // Runs statements that carry no values (schema scripts, fixed DDL).
    void execScript(const QString& sql);

    // Runs one statement with bound values; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    Rows select(const QString& sql, const Params& params = {});
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    bool exists(const QString& sql, const Params& params = {});

    bool tableExists(const QString& name);

    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeoutMs; }
    // For a step of many statements: while set, every wait for another connection's lock ends at this
    // moment (milliseconds since the epoch) instead of a busy timeout after that wait began, so that the
    // step waits no longer in all however often the lock came free in between. 0: none.
    void setWaitDeadline(qint64 deadline) { m_waitDeadline = deadline; }
    qint64 waitDeadline() const { return m_waitDeadline; }
    // True when the file could only be opened for reading (file or folder not writable).
    bool isReadOnly() const;
    // Forces the file to the disk through the connection's own descriptor: closing another descriptor of
    // the file in this process would end the locks the connection holds on it.
    void syncFile();
    // PRAGMA quick_check: an empty text when the file is sound, otherwise what is wrong with it.
    QString quickCheckProblems();
    // The schema version stored in the file (PRAGMA user_version).
    int userVersion();
    void setUserVersion(int version);
    bool inTransaction() const;
    // How many Transaction guards are open on this connection now (0: none).
    int transactionDepth() const { return m_transactionDepth; }

private:
    friend class Statement;
    [[noreturn]] void fail(int rc, const QString& what = {}) const;
    enum class Mode { Write, Create, Read };
    void openHandle(const QString& path, const QString& key, Mode mode);

    friend class Transaction;
    // BEGIN IMMEDIATE, taking turns with the other workstations' writers (see Database.cpp).
    void beginWrite();
    static int waitWhileBusy(void* self, int tries);
    // When a wait for a lock that began at `began` gives up.
    qint64 waitEnd(qint64 began) const {
        return m_waitDeadline > 0 ? m_waitDeadline : began + m_busyTimeoutMs;
    }

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_transactionDepth = 0;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    qint64 m_busySince = 0;
    qint64 m_waitDeadline = 0;
    int m_turnFd = -1;   // the file whose lock orders the writers that wait, opened at the first write
};

// A prepared statement; values are bound by position (1-based, as SQLite counts).
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& value);
    void bindAll(const Params& params);
    bool next();    // steps; true while a row is there
    void reset();   // ready to run again with new values
    int columnCount() const;
    QVariant column(int i) const;
    // The same without a QVariant, for loops over many rows: a number (0 for NULL), whether the value
    // is NULL, and the UTF-8 bytes of a text (a null view for NULL; valid until the next step).
    qint64 columnInt(int i) const;
    bool columnIsNull(int i) const;
    QByteArrayView columnBytes(int i) const;
    Row row();

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::shared_ptr<const QStringList> m_names;
};

// A transaction guard that nests. The outermost guard on a connection runs BEGIN IMMEDIATE, so that codes
// drawn as max+1 are drawn under the write lock, and writers of several workstations take turns at it; a
// guard made while another is open on the same connection is a savepoint inside it. Each guard rolls back its
// own part on destruction unless commit() succeeded: an inner failure that the caller catches undoes only the
// inner part, one that nobody catches undoes the whole.
class Transaction {
public:
    // How the outermost guard begins: Write takes the write lock at once (BEGIN IMMEDIATE, above);
    // ReadFirst begins deferred, so a transaction that reads this database and writes only an attached
    // one never takes this database's write lock (a commit over both would leave a super-journal
    // beside it). Inner guards are savepoints either way.
    enum class Begin { Write, ReadFirst };
    explicit Transaction(Database& db, Begin begin = Begin::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    bool isOutermost() const { return m_depth == 1; }

private:
    Database& m_db;
    int m_depth;
    bool m_done = false;
};

// Identifiers cannot be bound; the few statements that name a table or column from a variable check it
// against this rule and quote it. Throws DbError for anything else.
QString quotedIdentifier(const QString& name);

// "INSERT INTO table (c1, c2, ...) VALUES (?, ?, ...)": one placeholder per column, so that the two lists
// cannot drift apart. The names come from the caller's code and are checked as quotedIdentifier does.
QString insertStatement(const QString& table, const QStringList& columns);

}   // namespace data
