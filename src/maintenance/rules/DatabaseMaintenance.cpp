#include "maintenance/rules/DatabaseMaintenance.h"

#include "data/ByteLock.h"
#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"
#include "data/StickyFolder.h"
#include "data/Workstations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace maintenance {

namespace {

using data::DatabaseKind;
using data::DbError;

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString systemError() { return data::systemText(errno); }

[[noreturn]] void failWith(const QString& what) { throw DbError(0, what); }

QString livePath(const QString& folder) { return data::databasePath(DatabaseKind::Main, folder); }
QString partOf(const QString& path) { return path + QStringLiteral(".part"); }

// The data reaches the disk before the file takes another's place. Never a file a connection of this
// program holds locked: the system's classic locks, which the library takes, end when the process closes
// any descriptor of the file (Database::syncFile syncs through the connection's own).
void syncFile(const QString& path) {
    const int fd = data::openDatabaseAtItsName(path, O_RDONLY);
    if (fd < 0)
        failWith(QStringLiteral("%1 cannot be opened: %2").arg(native(path), systemError()));
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        failWith(QStringLiteral("%1 cannot be written to the disk: %2").arg(native(path), systemError()));
}

// Some file systems cannot sync a folder; the rename itself has happened all the same.
void syncFolderOf(const QString& path) { data::syncFolder(QFileInfo(path).absolutePath()); }

// Why the system refused to replace or remove the file: another member's file that the folder's sticky
// bit keeps theirs is told as such (one made there after the step looked), a folder put there as what it
// is, as the steps that open a file tell it, else the system's words.
QString whyNotReplaced(const QString& path) {
    const int error = errno;
    if (error == EPERM)
        if (const std::optional<QString> sticky = data::othersFileRefusal(path))
            return *sticky;
    if (const std::optional<struct stat> there = data::lookAt(path);
        there && !S_ISREG(there->st_mode) && !S_ISLNK(there->st_mode))
        return data::notARegularFileText(there->st_mode);
    return data::systemText(error);
}

void removeIfThere(const QString& path) {
    if (!data::removeFile(path))
        failWith(QStringLiteral("%1 cannot be deleted: %2").arg(native(path), whyNotReplaced(path)));
}

QString journalOf(const QString& path) { return path + QStringLiteral("-journal"); }

// A file made empty by the caller, taken as it is: a regular file, not another's link.
bool isEmptyFile(const QString& path) {
    const std::optional<struct stat> st = data::lookAt(path);
    return st && S_ISREG(st->st_mode) && st->st_size == 0;
}

bool isBadName(int error) { return error == ENAMETOOLONG || error == EINVAL || error == EILSEQ; }
[[noreturn]] void invalidFileName() { failWith(QStringLiteral("Invalid File Name")); }

// Renames `from` over `to` in one step and makes the rename last.
void replaceFile(const QString& from, const QString& to) {
    if (!data::renameFile(from, to)) {
        if (isBadName(errno))
            invalidFileName();
        failWith(QStringLiteral("%1 cannot be replaced: %2").arg(native(to), whyNotReplaced(to)));
    }
    syncFolderOf(to);
}

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool valid = false;
};
FileId idOf(const QString& path) {
    const std::optional<struct stat> st = data::statOf(path);
    if (!st)
        return {};
    return {st->st_dev, st->st_ino, true};
}

// What stands at the path in place of the file the step made there, in a message's words ("a link of the
// user U", "a named pipe"); empty where that file stands there, or nothing does.
QString whatStandsInstead(const QString& path, const FileId& made) {
    const std::optional<struct stat> st = data::lookAt(path);
    if (!st)
        return {};
    if (S_ISLNK(st->st_mode))
        return st->st_uid == ::geteuid()
                   ? QStringLiteral("a link to %1").arg(native(data::linkTarget(path)))
                   : QStringLiteral("a link of the user %1").arg(data::userName(st->st_uid));
    if (!S_ISREG(st->st_mode))
        return data::fileKindText(st->st_mode);
    if (st->st_dev != made.dev || st->st_ino != made.ino)
        return QStringLiteral("a file of the user %1").arg(data::userName(st->st_uid));
    return {};
}

// Copies byte for byte into a new file at `to` (in place of one there), given to its folder, and syncs it.
// Returns which file it made.
FileId copyFileSynced(const QString& from, const QString& to) {
    // Read under the link rule wherever it lies, in a held folder (the file itself at its own name) or one
    // the user chose, never waited on.
    QFile in;
    if (!data::openOnDescriptor(in, data::openDatabaseAtItsName(from, O_RDONLY), QIODevice::ReadOnly))
        failWith(QStringLiteral("%1 cannot be read: %2").arg(native(from), systemError()));
    removeIfThere(to);
    QFile out;
    if (!data::openOnDescriptor(out, data::makeFile(to, O_WRONLY), QIODevice::WriteOnly))
        failWith(QStringLiteral("%1 cannot be written: %2").arg(native(to), systemError()));
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        if (out.write(chunk) != chunk.size())
            failWith(QStringLiteral("%1 cannot be written: %2").arg(native(to), out.errorString()));
    if (in.error() != QFileDevice::NoError)
        failWith(QStringLiteral("%1 cannot be read: %2").arg(native(from), in.errorString()));
    if (!out.flush() || ::fsync(out.handle()) != 0)
        failWith(QStringLiteral("%1 cannot be written: %2").arg(native(to), out.errorString()));
    struct stat made {};
    if (::fstat(out.handle(), &made) != 0)
        failWith(QStringLiteral("%1 cannot be written: %2").arg(native(to), systemError()));
    out.close();
    return {made.st_dev, made.st_ino, true};
}

// Every table of the file and its number of rows.
QHash<QString, qint64> rowCounts(data::Database& db, const QString& schema = QStringLiteral("main")) {
    QHash<QString, qint64> counts;
    const QString s = data::quotedIdentifier(schema);
    for (const data::Row& t : db.select(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                                       "AND name NOT LIKE 'sqlite_%'")
                                            .arg(s)))
        counts.insert(
            t.toText(0),
            db.scalar(
                  QStringLiteral("SELECT count(*) FROM %1.%2").arg(s, data::quotedIdentifier(t.toText(0))))
                .toLongLong());
    return counts;
}

// Writes the whole database of `from` into a new keyed file at `target` (empty or missing) with the
// program's cipher settings and the same schema version, in one read of `from`. Returns every table's
// rows as that same read counted them: what the copy must hold, whatever another workstation saves
// before or after it.
QHash<QString, qint64> exportInto(data::Database& from, const QString& target, const QString& key) {
    const QString copy = QStringLiteral("vd_copy");
    {
        // The attached file is made here, empty and given to its folder, so that it is the caller's file
        // and no other; one the caller made so is taken as it is.
        const int fd = data::makeFile(target, O_WRONLY);
        if (fd >= 0)
            ::close(fd);
        else if (const int error = errno; error != EEXIST || !isEmptyFile(target))
            failWith(QStringLiteral("%1 cannot be written: %2").arg(native(target), data::systemText(error)));
    }
    from.execute(QStringLiteral("ATTACH DATABASE ? AS vd_copy KEY ?"), {target, key});
    QHash<QString, qint64> counts;
    try {
        // An attached file takes the library's defaults; the program's own settings are set before its
        // first page is written.
        for (QString pragma : data::cipherSettingsStatements())
            from.execScript(pragma.replace(QStringLiteral("PRAGMA "), QStringLiteral("PRAGMA vd_copy.")));
        const int version = from.userVersion();
        // Reads `from` and writes the attached copy alone.
        data::Transaction t(from, data::Transaction::Begin::ReadFirst);
        counts = rowCounts(from);
        from.scalar(QStringLiteral("SELECT sqlcipher_export('vd_copy')"));
        from.execScript(QStringLiteral("PRAGMA vd_copy.user_version = %1").arg(version));
        t.commit();
    } catch (...) {
        try {
            from.execScript(QStringLiteral("DETACH DATABASE ") + copy);
        } catch (const DbError&) {
        }
        throw;
    }
    from.execScript(QStringLiteral("DETACH DATABASE ") + copy);
    return counts;
}

// The tests' seam (SetCopyWrittenForTests); empty in the program.
std::function<void(const QString&)>& copyWritten() {
    static std::function<void(const QString&)> spoil;
    return spoil;
}

// The tests' seams of a restore's and a compaction's steps (SetRestoreStepForTests,
// SetCompactionStepForTests); empty in the program.
enum class Steps { Restore, Compaction };
std::function<void(const QString&)>& stepSeam(Steps steps) {
    static std::function<void(const QString&)> reached[2];
    return reached[int(steps)];
}
void stepDone(Steps steps, const char* step) {
    if (const std::function<void(const QString&)>& reached = stepSeam(steps))
        reached(QString::fromLatin1(step));
}
void restoreStepDone(const char* step) { stepDone(Steps::Restore, step); }
void compactionStepDone(const char* step) { stepDone(Steps::Compaction, step); }

// Opens the copy as a database of the program (without writing) and compares its rows with `counts`.
void checkCopy(const QString& path, const QString& key, const QHash<QString, qint64>& counts) {
    if (copyWritten())
        copyWritten()(path);
    data::Database copy;
    data::checkDatabaseFile(copy, DatabaseKind::Main, path, key);
    if (rowCounts(copy) != counts)
        failWith(
            QStringLiteral("The copy %1 does not hold the same rows as the database.").arg(native(path)));
}

// The live database's journal is left only by a write that never ended. Once this program alone has the
// file and has read it, a journal still there is none the file needs (the library rolls back one that
// is, on the first read), and it must not be played onto the file that takes its place. Another member's
// journal that the folder's sticky bit keeps theirs (one every member writes through, StickyFolder.h)
// is emptied in place instead: an empty journal is never played.
void dropJournal(const QString& live) {
    const QString journal = journalOf(live);
    if (data::mayReplaceOrRemove(journal)) {
        removeIfThere(journal);
        return;
    }
    const int fd = data::openExisting(journal, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == ENOENT)
        return;
    const bool emptied = fd >= 0 && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!emptied)
        failWith(QStringLiteral("%1 cannot be emptied: %2").arg(native(journal), data::systemText(error)));
}

// The restore's copy of the source, with the files the library makes beside it: its journal (left by a
// restore killed while it brought the copy up to date, and played onto the next copy made under that
// name if it stayed) and its writers' turn file.
void removeCopy(const QString& part) {
    for (const QString& path : {journalOf(part), part + QStringLiteral("-turn"), part})
        removeIfThere(path);
}

// Holds the exclusive marker for the length of a replacement.
class SoleUse {
public:
    explicit SoleUse(const QString& folder) : m_marker(data::Workstations::here()) {
        m_marker.join(folder, 0);
        m_sole = m_marker.becomeSole();
    }
    ~SoleUse() {
        if (m_sole)
            m_marker.shareAgain();
    }
    bool sole() const { return m_sole; }

private:
    data::Workstations& m_marker;
    bool m_sole;
};

// Whatever ends a replacement, the program's connection is open again if it can be.
class ReopenOnExit {
public:
    ReopenOnExit(data::Database& live, const QString& folder, const QString& key)
        : m_live(live), m_folder(folder), m_key(key) {}
    ~ReopenOnExit() {
        if (m_live.isOpen())
            return;
        try {
            data::openDatabase(m_live, DatabaseKind::Main, m_folder, m_key);
        } catch (const DbError&) {
            // The caller finds the connection closed and says so.
        }
    }

private:
    data::Database& m_live;
    QString m_folder, m_key;
};

// A backup is written to a hidden file of its own beside the destination, ".<name>.<6 letters>.part",
// and renamed over the destination once checked. While it is written its maker holds a lock on one byte
// of it, far beyond any database's end (so no one's reading or writing of the file meets the lock, even
// where the file system enforces locks); a part file nobody holds that lock on is left by a backup that
// was killed or crashed, and the next backup into the folder removes it, with its journal.
constexpr off_t kPartLockOffset = off_t(1) << 62;
const QRegularExpression& partName() {
    static const QRegularExpression re(QStringLiteral("^\\..+\\.db\\.[A-Za-z0-9]{6}\\.part$"));
    return re;
}

// True when no backup holds the part file (it is gone, or its maker ended without finishing it).
bool isStalePart(const QString& path) {
    int fd = -1;
    try {
        fd = data::openExisting(path, O_RDWR);
    } catch (const DbError&) {
        return false;   // another user's link: none of this program's parts
    }
    if (fd < 0)
        return errno == ENOENT;
    bool free = false;
    try {
        free = data::tryLockOrThrow(fd, F_WRLCK, path, kPartLockOffset);
    } catch (const DbError&) {
    }
    ::close(fd);   // the lock goes with it
    return free;
}

void removeStaleParts(const QString& folder) {
    const QDir dir(folder);
    for (const data::FolderEntry& entry : data::entriesOf(folder)) {
        if (!entry.isFile)
            continue;
        const bool journal = entry.name.endsWith(QLatin1String("-journal"));
        const QString part = journal ? entry.name.chopped(8) : entry.name;
        if (!partName().match(part).hasMatch())
            continue;
        // A journal goes with its part: only once the part is gone or left behind. Another member's that
        // the folder's sticky bit keeps theirs is left to them.
        if (data::mayReplaceOrRemove(dir.filePath(entry.name)) && isStalePart(dir.filePath(part)))
            data::removeFile(dir.filePath(entry.name));
    }
}

class PartFile {
public:
    // Creates and holds a new part file for the destination; throws naming what failed ("Invalid File
    // Name" when the folder's file system refuses the name).
    explicit PartFile(const QString& destination) {
        const QFileInfo target(destination);
        const QString folder = target.absolutePath();
        const qsizetype limit = data::fileNameLimit(folder);
        if (QFile::encodeName(target.fileName()).size() > limit)
            invalidFileName();
        // The destination's name, cut where needed so that the part's own name fits the folder.
        QString base = target.fileName();
        if (!base.endsWith(kDatabaseSuffix))
            base += kDatabaseSuffix;
        // Room for the part's journal, which the library names after it, too.
        const qsizetype room = limit - qsizetype(std::strlen("..XXXXXX.part-journal"));
        while (QFile::encodeName(base).size() > room)
            base = base.chopped(kDatabaseSuffix.size() + 1) + kDatabaseSuffix;
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString tag;
            for (int i = 0; i < 6; ++i)
                tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
            const QString path = QDir(folder).filePath(QStringLiteral(".%1.%2.part").arg(base, tag));
            const int fd = data::makeFile(path, O_RDWR);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                if (isBadName(errno))
                    invalidFileName();
                failWith(QStringLiteral("%1 cannot be written: %2").arg(native(destination), systemError()));
            }
            // Taken before anyone else could find the file left behind; one that another backup's
            // clean-up removed meanwhile is given up for a new name.
            struct stat st {};
            bool locked = false;
            try {
                locked = data::tryLockOrThrow(fd, F_WRLCK, path, kPartLockOffset);
            } catch (const DbError&) {
                ::close(fd);
                data::removeFile(path);
                throw;
            }
            if (locked && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
                m_fd = fd;
                m_path = path;
                return;
            }
            ::close(fd);
        }
        failWith(QStringLiteral("%1 cannot be written: no free temporary name.").arg(native(destination)));
    }
    ~PartFile() {
        if (!m_kept) {
            data::removeFile(m_path);
            data::removeFile(journalOf(m_path));
        }
        ::close(m_fd);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    QString path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    int m_fd = -1;
    QString m_path;
    bool m_kept = false;
};

// The super-journals SQLite writes beside the database for a transaction over two files; the program's
// copies made them before their transaction wrote the copy alone. One left by a killed process is
// removed while this program alone has the database (no one can be committing through it then).
QStringList staleSuperJournals(const QString& folder) {
    const QString live = QFileInfo(livePath(folder)).fileName();
    const QRegularExpression re(QStringLiteral("^%1-mj[0-9A-F]{9}$").arg(QRegularExpression::escape(live)));
    const QDir dir(folder);
    QStringList found;
    for (const data::FolderEntry& entry : data::entriesOf(folder))
        if (entry.isFile && re.match(entry.name).hasMatch())
            found << dir.filePath(entry.name);
    return found;
}

void removeStaleSuperJournals(const QString& folder) {
    for (const QString& path : staleSuperJournals(folder))
        removeIfThere(path);
}

}   // namespace

QString CompactionBackupPath(const QString& folder) { return data::compactionBackupPath(folder); }
QString CompactionCopyPath(const QString& folder) { return data::compactionCopyPath(folder); }

QString ResolvedPath(const QString& folder, const QString& typed) {
    const QString absolute = QDir::cleanPath(QDir(folder).absoluteFilePath(typed));
    // A name leads only where the link rule lets it, in a held folder or elsewhere: another user's link is
    // the name itself, and one on the way is refused by the step that goes there.
    return data::ownLinksFollowed(absolute);
}

bool SameFile(const QString& folder, const QString& a, const QString& b) {
    const QString ra = ResolvedPath(folder, a), rb = ResolvedPath(folder, b);
    if (ra == rb)
        return true;
    const FileId ia = idOf(ra), ib = idOf(rb);
    if (ia.valid || ib.valid)
        return ia.valid && ib.valid && ia.dev == ib.dev && ia.ino == ib.ino;
    // Names not made yet (a journal, say) are one where they are one name of one folder, whatever path
    // leads to the folder.
    const FileId fa = idOf(QFileInfo(ra).absolutePath()), fb = idOf(QFileInfo(rb).absolutePath());
    return fa.valid && fb.valid && fa.dev == fb.dev && fa.ino == fb.ino &&
           QFileInfo(ra).fileName() == QFileInfo(rb).fileName();
}

QString OwnFileRefusal(const QString& folder, const QString& path, Use use) {
    const QString live = livePath(folder);
    QList<QPair<QString, QString>> own{
        {live, QStringLiteral("The Database In Use")},
        {live + QStringLiteral("-journal"), QStringLiteral("The Journal Of The Database In Use")},
        {live + QStringLiteral("-wal"), QStringLiteral("The Journal Of The Database In Use")},
        {live + QStringLiteral("-shm"), QStringLiteral("The Journal Of The Database In Use")},
        {partOf(live), QStringLiteral("A Temporary File Of The Database In Use")},
    };
    if (use == Use::Destination) {
        for (DatabaseKind kind : {DatabaseKind::Help, DatabaseKind::BackupLog}) {
            const QString side = data::databasePath(kind, folder);
            own.append({side, QStringLiteral("A Database The Program Uses")});
            own.append({side + QStringLiteral("-journal"), QStringLiteral("A Database The Program Uses")});
        }
        for (const QString& p : {CompactionCopyPath(folder), CompactionBackupPath(folder)}) {
            own.append({p, QStringLiteral("A File Of The Database Compaction")});
            own.append({partOf(p), QStringLiteral("A File Of The Database Compaction")});
            own.append({p + QStringLiteral("-journal"), QStringLiteral("A File Of The Database Compaction")});
        }
        own.append({data::settingsPath(folder), QStringLiteral("The Program's Settings File")});
        own.append({data::Workstations::markerPath(folder), QStringLiteral("A File The Program Uses")});
    }
    for (const auto& [file, what] : own)
        if (SameFile(folder, path, file))
            return QStringLiteral("'%1' Is %2.\rGive Another File Name.")
                .arg(native(ResolvedPath(folder, path)), what);
    return {};
}

SourceCheck CheckRestoreSource(const QString& path, const QString& key) {
    data::Database source;
    try {
        source.openReadOnly(path, key);
        if (!source.tableExists(QStringLiteral("TTCODE")))
            return {SourceVerdict::NotOurs, {}};
    } catch (const DbError& e) {
        // The program's own refusal (another user's link, a named pipe at the name) names the file and
        // says why; only what the library finds in the file makes it none of this program's.
        if (e.code() == 0)
            return {SourceVerdict::Unfit, e.description()};
        return {SourceVerdict::NotOurs, {}};
    }
    source.close();
    try {
        data::checkDatabaseFile(source, DatabaseKind::Main, path, key);
    } catch (const DbError& e) {
        return {SourceVerdict::Unfit, e.description()};
    }
    return {SourceVerdict::Fit, {}};
}

void SetCopyWrittenForTests(std::function<void(const QString& copy)> spoil) {
    copyWritten() = std::move(spoil);
}

void SetRestoreStepForTests(std::function<void(const QString& step)> reached) {
    stepSeam(Steps::Restore) = std::move(reached);
}

void SetCompactionStepForTests(std::function<void(const QString& step)> reached) {
    stepSeam(Steps::Compaction) = std::move(reached);
}

void RefuseBackupOverOthersFile(const QString& destination) {
    data::refuseOthersFiles(QStringLiteral("The backup cannot be made"), {destination});
}

void RefuseRestoreHere(const QString& folder) {
    const QString target = livePath(folder);
    // Replaced only where it is the file itself at its own name: a link there would be replaced, and the
    // database it leads to left as it was.
    data::refuseDatabaseNotAtItsName(target);
    // The database and the copy's files, which the restore replaces or removes.
    const QString part = partOf(target);
    data::refuseOthersFiles(QStringLiteral("The database cannot be restored"),
                            {target, part, journalOf(part), part + QStringLiteral("-turn")});
}

void RefuseCompactionHere(const QString& folder) {
    const QString target = livePath(folder);
    data::refuseDatabaseNotAtItsName(target);
    // Every file the compaction replaces or removes.
    const QString before = CompactionBackupPath(folder);
    const QString copy = CompactionCopyPath(folder);
    data::refuseOthersFiles(
        QStringLiteral("The database cannot be compacted"),
        QStringList{target, before, partOf(before), copy, journalOf(copy), partOf(target)} +
            staleSuperJournals(folder));
}

void BackupDatabase(data::Database& live, const QString& destination, const QString& key) {
    // The destination's folder, held for the whole backup: the copy, the library's journal of it and the
    // rename are made there, whatever is renamed above it meanwhile.
    data::HeldFolder folder;
    try {
        folder = data::HeldFolder(QFileInfo(destination).absolutePath());
    } catch (const DbError& e) {
        failWith(QStringLiteral("%1 cannot be written: %2").arg(native(destination), e.description()));
    }
    // Only a file takes the backup's place: a named pipe, a device or a socket there is no backup.
    if (const std::optional<struct stat> there = data::statOf(destination);
        there && !S_ISREG(there->st_mode) && !S_ISLNK(there->st_mode))
        failWith(QStringLiteral("%1 cannot be written: %2.")
                     .arg(native(destination), data::notARegularFileText(there->st_mode)));
    // A file there that the folder's sticky bit keeps another member's is not replaced: refused before
    // anything is made.
    RefuseBackupOverOthersFile(destination);
    removeStaleParts(folder.path());
    // A hidden name of its own in the destination's folder, so the rename stays on one file system.
    PartFile part(destination);
    const QHash<QString, qint64> counts = exportInto(live, part.path(), key);
    syncFile(part.path());
    checkCopy(part.path(), key, counts);
    replaceFile(part.path(), destination);
    part.keep();
}

Replacement RestoreDatabase(data::Database& live, const QString& folder, const QString& source,
                            const QString& key) {
    SoleUse sole(folder);
    if (!sole.sole())
        return Replacement::OtherWorkstations;
    const QString target = livePath(folder);
    const QString part = partOf(target);
    // A link or a second name at the database's name, or another member's file among those it replaces or
    // removes: refused before anything is made.
    RefuseRestoreHere(folder);
    removeCopy(part);
    restoreStepDone("stale copy removed");
    FileId made;
    try {
        made = copyFileSynced(source, part);
        restoreStepDone("copy written");
        {
            // The copy is checked and brought up to date before it is put in place.
            data::Database copy;
            data::openDatabaseFile(copy, DatabaseKind::Main, part, key);
        }
        restoreStepDone("copy checked");
        syncFile(part);
        restoreStepDone("copy on the disk");
    } catch (...) {
        // A link that took the copy's place is told as what it was: the clean-up removes it, and the link's
        // own refusal would have the user remove the name, which a later restore's copy may hold.
        const std::optional<struct stat> there = made.valid ? data::lookAt(part) : std::nullopt;
        const QString instead = there && S_ISLNK(there->st_mode) ? whatStandsInstead(part, made) : QString();
        removeCopy(part);
        if (!instead.isEmpty())
            failWith(
                QStringLiteral("The database cannot be restored: in place of its copy, %1 took the name %2 "
                               "while the restore ran; that was removed, and the database is as it was.")
                    .arg(instead, native(part)));
        throw;
    }
    ReopenOnExit reopen(live, folder, key);
    live.close();
    restoreStepDone("database closed");
    {
        // A save that another workstation was killed in the middle of is undone in the old file before
        // its journal may go: dropped first, a kill or a power cut before the rename would leave half
        // of that save in the file with nothing to undo it. The old file's exclusive lock, held up to
        // the rename, keeps any writer from starting another journal meanwhile: nothing of this process
        // opens and closes another descriptor of the file meanwhile (the lock is the system's classic
        // kind, which any such close would end), so it is synced through the connection's own.
        data::Database old;
        try {
            old.open(target, key);
            old.execScript(QStringLiteral("BEGIN EXCLUSIVE"));
            old.syncFile();
        } catch (const DbError& e) {
            if (e.isBusy())
                throw;
            // A file the library cannot read cannot be rolled back either; it is only replaced.
            old.close();
        }
        restoreStepDone("unfinished save undone");
        // The journal's going reaches the disk before the rename does.
        dropJournal(target);
        data::syncFolder(folder);
        restoreStepDone("journal gone");
        replaceFile(part, target);
        restoreStepDone("copy in place");
    }
    try {
        // The copy's own files are of no use now; one that stays fails nothing.
        removeCopy(part);
    } catch (const DbError&) {
    }
    data::openDatabase(live, DatabaseKind::Main, folder, key);
    restoreStepDone("database opened");
    return Replacement::Done;
}

Replacement CompactDatabase(data::Database& live, const QString& folder, const QString& key) {
    SoleUse sole(folder);
    if (!sole.sole())
        return Replacement::OtherWorkstations;
    const QString target = livePath(folder);
    const QString before = CompactionBackupPath(folder);
    const QString copy = CompactionCopyPath(folder);
    RefuseCompactionHere(folder);
    ReopenOnExit reopen(live, folder, key);
    live.close();
    for (const QString& stale : {before, partOf(before), copy, journalOf(copy), partOf(target)})
        removeIfThere(stale);
    removeStaleSuperJournals(folder);
    QHash<QString, qint64> counts;
    {
        // Opened before it is copied: a save that another workstation was killed in the middle of is
        // undone from its journal first, so the copy kept holds the database as it was, not half a save.
        data::Database source;
        source.open(target, key);
        copyFileSynced(target, partOf(before));
        replaceFile(partOf(before), before);
        counts = exportInto(source, copy, key);
    }
    syncFile(copy);
    checkCopy(copy, key, counts);
    const FileId made = copyFileSynced(copy, partOf(target));
    compactionStepDone("copy beside the database");
    dropJournal(target);
    replaceFile(partOf(target), target);
    compactionStepDone("copy in place");
    try {
        data::openDatabase(live, DatabaseKind::Main, folder, key);
    } catch (const DbError& e) {
        // What took the database's name in place of the copy (a link another user put at the copy's name
        // meanwhile, say) is told as what it was: once the database is back, the name is the school's again,
        // and a word of removing what stood there would remove the school.
        const QString instead = whatStandsInstead(target, made);
        const QString why =
            instead.isEmpty()
                ? e.description()
                : QStringLiteral("in place of the compacted copy, %1 took the database's name %2 while the "
                                 "compaction ran.")
                      .arg(instead, native(target));
        try {
            copyFileSynced(before, partOf(target));
            replaceFile(partOf(target), target);
        } catch (const DbError& notBack) {
            const QString kept = data::leftCopiesText(
                folder,
                QStringLiteral("The school's database is in the files the compaction keeps in its folder"));
            failWith(QStringLiteral(
                         "The compacted database cannot be opened: %1\rIt cannot be put back either: %2")
                         .arg(why, notBack.description()) +
                     (kept.isEmpty() ? QString() : u'\r' + kept));
        }
        failWith(
            QStringLiteral("The compacted database cannot be opened: %1\rThe database was put back as it "
                           "was before%2.")
                .arg(why, instead.isEmpty() ? QString()
                                            : QStringLiteral(", in place of what stood there; nothing is "
                                                             "left there to remove")));
    }
    return Replacement::Done;
}

}   // namespace maintenance
