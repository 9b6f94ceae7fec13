#pragma once
// The program's files in its application folder: the settings file, the main database, the help
// database and the backup log. A missing database is created from the SQL files built into the
// program and keyed; an existing one is opened as it is and never seeded again.

#include "data/Database.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"

#include <QString>
#include <functional>

namespace data {

enum class DatabaseKind { Main, Help, BackupLog };

struct Settings {
    QString databaseKey;           // the key of all three databases
    QString utilityPasswordHash;   // libsodium hash of the delete utilities' password
};

QString settingsPath(const QString& folder);
QString databasePath(DatabaseKind kind, const QString& folder);

// The compaction's files beside the main database: the database as it was before the last compaction,
// and the compacted copy (maintenance/rules/DatabaseMaintenance.h).
QString compactionBackupPath(const QString& folder);
QString compactionCopyPath(const QString& folder);

// Where the school's data may stand while the main database is not the file at its name: each file a
// compaction or a restore of it keeps or leaves in the folder (the database as it was before the last
// compaction, the compacted copy, the copies not yet renamed into place) that stands there as a file,
// with what it holds and when it last changed, and the one command that copies the first of them (the
// one a step leaves whole first) to the database's name: "<lead>: <files>. To go on with ...". Empty
// where none stands.
QString leftCopiesText(const QString& folder, const QString& lead);

// Reads VaviDizer.ini; throws DbError naming the file when it is missing or is no settings file the
// program can read (no regular file, far too large, binary content, text that is not UTF-8, a syntax
// QSettings refuses), with the reason. The key may be empty: the shipped file holds none until the
// program makes its first database.
Settings loadSettings(const QString& folder);

// Writes the database key into VaviDizer.ini, which must hold none yet (a key is never replaced: the
// databases made with it would no longer open), and leaves the file readable by its owner only, with the
// group it had where that is one of the user's. The file is replaced by a copy made beside it, and only
// while it holds the bytes the key went into: a key another workstation wrote meanwhile is refused as one
// there already. Refused too when the file would grow past the size the program reads, or the program may
// not replace it (another user's file: the copy would be this user's; another member's file that the
// folder's sticky bit keeps theirs, by name: StickyFolder.h); nothing is changed then. Another
// workstation writing the file is waited for until `deadline` (milliseconds since the epoch), then the
// write is refused as a busy database is (DbError::isBusy).
void storeDatabaseKey(const QString& folder, const QString& key, qint64 deadline);

// Throws what storeDatabaseKey would throw where the settings file holds no key yet and is another
// member's file that the folder's sticky bit keeps theirs (StickyFolder.h), so that a first start is
// refused before it makes anything; nothing otherwise (a file it cannot read is told by the step that
// reads it).
void refuseKeyWriteOfOthersFile(const QString& folder);

// Writes the hash of the delete utilities' password into VaviDizer.ini (which must exist), in place of
// the one there, as storeDatabaseKey writes (what another workstation wrote meanwhile is kept), waiting
// for another writer for a lock's usual wait (kFolderLockWaitMs).
void storeUtilityPasswordHash(const QString& folder, const QString& hash);

// Throws what storeUtilityPasswordHash would throw for any hash, and makes or changes nothing: so that a
// refusal is told before a password is typed for nothing.
void checkUtilityPasswordHashStorable(const QString& folder);

// For tests only: called with the path of the settings file's new copy once it is written, before the
// file is read once more and the copy takes its place, so that a test can change the file meanwhile, as
// another workstation may, or end the process there, as a kill may. The program never sets it.
void setSettingsCopyWrittenForTests(std::function<void(const QString& copy)> reached);

// Removes the copies of VaviDizer.ini that writes of it killed before they took the file's place left in
// the folder (with the key in them), known by the name the program's writes give them and by nothing
// else: a copy the school keeps, whatever its name, is not the program's. Only copies no writer is
// making: with the settings' writers' lock had at once, else none.
void removeLeftSettingsCopies(const QString& folder);

// Held while the settings get their key and the databases of a folder are first made, so that
// workstations starting together on a new shared folder make one key and one file: the later one waits,
// then reads the key and opens the file the first one made. The lock is the system's, on the file
// VaviDizer.setup.lock of the folder (FolderFiles.h), so every workstation sees it and it ends with its
// holder.
class FolderSetupLock {
public:
    // Waits for the lock until `deadline` (milliseconds since the epoch); throws DbError naming the
    // folder, as a busy database (SQLITE_BUSY), when another start still holds it then, or naming the
    // lock file when it cannot be made or written.
    FolderSetupLock(const QString& folder, qint64 deadline);

private:
    FolderLock m_lock;
};

// True when the file or folder is marked read-only: no write permission for anyone. Such a file or folder
// is refused whoever runs the program, even where the system would still let it write.
bool isMarkedReadOnly(const QString& path);

// Leaves a file readable and writable by its owner only (0600).
void restrictToOwner(const QString& path);

// Creates the file from the built-in SQL when it does not exist; returns true when it created it. The
// main database is not made new where files a compaction or a restore of it keeps or leaves stand in
// the folder (leftCopiesText): they may hold the school, and the start is refused saying where.
// The new file is written under a temporary name and renamed, so a failure leaves no half-made file.
// `beforeItTakesItsName`, when given, runs once the file is made and before it is renamed (a first
// start stores the key there, so that a start refused while making the file leaves the settings as they
// were); a throw from it removes the file and goes on.
bool ensureDatabase(DatabaseKind kind, const QString& folder, const QString& key,
                    const std::function<void()>& beforeItTakesItsName = {});

// Opens an existing database and checks that it is one of this program's and fit to work on: the key
// opens it, it can be written, PRAGMA quick_check passes, its schema version is not newer than the
// program's, and every table of schema version 1 is there. Throws DbError naming the file otherwise,
// before anything is written; where no file stands at the main database's name, the refusal says where
// the school's data may be as well (leftCopiesText). Then brings the schema up to date (Migrations.h).
void openDatabase(Database& db, DatabaseKind kind, const QString& folder, const QString& key);

// The same for a file of that kind at any path (a restored copy before it takes the database's place).
void openDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key);

// Opens the file for reading only and makes the checks of openDatabase but the one for writing; brings
// nothing up to date and writes nothing. Throws DbError naming the file; leaves it open when it passes.
void checkDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key);

// The tables each kind of database holds at schema version 1.
QStringList requiredTables(DatabaseKind kind);

}   // namespace data
