#include "data/LibraryFiles.h"

#include "data/Database.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

// Why the library's last call in this thread was refused. Never destroyed: a connection closed while the
// process ends may still reach the calls that set it.
QString& refusalText() {
    thread_local QString* const text = new QString;
    return *text;
}

constexpr const char* kLayerName = "vavidizer";

// A call of the library on a name: `relative` on the name's place, its folder held or walked to under
// the link rule (HeldFolder.h), wherever the name lies; only a call without a name goes to the system as
// the library asks (`system`). A refusal by the program's rules is kept for the connection's error and
// told to the library as the system would tell it.
template <typename System, typename Relative>
auto onName(const char* path, System system, Relative relative) -> decltype(system()) {
    if (!path || !path[0])
        return system();
    try {
        return relative(placeOf(QFile::decodeName(path)));
    } catch (const DbError& e) {
        // The first refusal of a step is its reason: the library tries again otherwise (for reading only,
        // say) and is refused again.
        if (refusalText().isEmpty())
            refusalText() = e.description();
        errno = ELOOP;
        return -1;
    }
}

// What the library's file layer is opening in this thread just now (its open flags: SQLITE_OPEN_MAIN_DB,
// SQLITE_OPEN_MAIN_JOURNAL, ...); 0 while it opens nothing, when its calls open something else (its source
// of randomness, a device).
int& libraryOpening() {
    thread_local int flags = 0;
    return flags;
}

// A file the library opens for a database (the database itself, its journal, a temporary file) is opened
// as a step opens a file it reads (HeldFolder.h): never waiting, a regular file, and a database of a held
// folder the file itself at its own name. A file of the database's beside it (its journal, say: another
// member's, made for that member alone) that the runner may not open is told by name, with its owner, as
// the writers' turn file is. (A database the runner may only read the library opens for reading, and the
// program tells it as read-only.)
int heldOpen(const char* path, int flags, int mode) {
    return onName(
        path, [&] { return ::open(path, flags, mode); },
        [&](const Place& place) {
            const int opening = libraryOpening();
            if (opening == 0) {
                if (flags & O_EXCL)
                    return makeFile(place, flags);
                return (flags & O_CREAT) ? openOrMakeFile(place, flags) : openExisting(place, flags);
            }
            if (opening & SQLITE_OPEN_MAIN_DB)
                return openDatabaseAtItsName(place, flags);
            const int fd = openRegularFile(place, flags);
            if (fd < 0 && (errno == EACCES || errno == EPERM) && standsAt(place.path)) {
                const int error = errno;
                if (refusalText().isEmpty())
                    refusalText() = fileNotWritableText(place.path, error);
                errno = error;
            }
            return fd;
        });
}

int heldUnlink(const char* path) {
    return onName(
        path, [&] { return ::unlink(path); },
        [](const Place& place) { return ::unlinkat(place.dirfd(), place.name.constData(), 0); });
}

// The library looks at a database it has open before it writes to it, and stops where the file at its
// name is no longer the one it opened (READONLY_DBMOVED). In a held folder a database is the file itself
// at its name, so what stands at the name is what is looked at, never where a link leads: a link put
// there while the database is open (the runner's own to the very file, moved elsewhere, too) counts as
// moved, and the save is refused before a journal is made beside the link, where no other workstation
// would find it. Another user's link is told by its name. Outside the held folders (the library's
// temporary files) the runner's own links are followed as every step follows them.
int heldStat(const char* path, struct stat* st) {
    return onName(
        path, [&] { return ::stat(path, st); },
        [&](const Place& place) {
            const std::optional<struct stat> found =
                place.folder->inHeld() ? lookAt(place.path) : statOf(place.path);
            if (!found) {
                errno = ENOENT;
                return -1;
            }
            if (S_ISLNK(found->st_mode) && !followsLink(place, *found) && refusalText().isEmpty())
                refusalText() = linkRefusedText(place.path, found->st_uid);
            *st = *found;
            return 0;
        });
}

int heldLstat(const char* path, struct stat* st) {
    return onName(
        path, [&] { return ::lstat(path, st); },
        [&](const Place& place) {
            return ::fstatat(place.dirfd(), place.name.constData(), st, AT_SYMLINK_NOFOLLOW);
        });
}

// The library asks whether a journal is there (F_OK) and whether it may read and write.
int heldAccess(const char* path, int mode) {
    return onName(
        path, [&] { return ::access(path, mode); },
        [&](const Place& place) {
            struct stat st {};
            if (::fstatat(place.dirfd(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return -1;
            if (!S_ISLNK(st.st_mode))
                return ::faccessat(place.dirfd(), place.name.constData(), mode, 0);
            if (!followsLink(place, st)) {
                // Told by name if the library's next step on it fails (it may have gone by then).
                refusalText() = linkRefusedText(place.path, st.st_uid);
                if (mode == F_OK)
                    return 0;   // a name stands there; opening it is what is refused
                errno = EACCES;
                return -1;
            }
            // Where the link leads, reached under the rule, is what is asked about.
            const int fd = openExisting(place, O_PATH);
            if (fd < 0)
                return -1;
            int rc = ::faccessat(fd, "", mode, AT_EMPTY_PATH);
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // A system without the empty name's form: the descriptor's own name in /proc.
                const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
                rc = ::faccessat(AT_FDCWD, self.constData(), mode, 0);
            }
            const int error = errno;
            ::close(fd);
            errno = error;
            return rc;
        });
}

ssize_t heldReadlink(const char* path, char* buffer, size_t size) {
    return onName(
        path, [&] { return ::readlink(path, buffer, size); },
        [&](const Place& place) {
            return ::readlinkat(place.dirfd(), place.name.constData(), buffer, size);
        });
}

int heldMkdir(const char* path, mode_t mode) {
    return onName(
        path, [&] { return ::mkdir(path, mode); },
        [](const Place& place) {
            const int fd = makeNewFolder(place);
            return fd < 0 ? -1 : ::close(fd);
        });
}

int heldRmdir(const char* path) {
    return onName(
        path, [&] { return ::rmdir(path); },
        [](const Place& place) { return ::unlinkat(place.dirfd(), place.name.constData(), AT_REMOVEDIR); });
}

// The folder of the file, opened to be synced after a journal was made or removed there.
int heldOpenDirectory(const char* path, int* fd) {
    *fd = onName(
        path, [] { return -1; },
        [](const Place& place) { return ::openat(place.dirfd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return *fd >= 0 ? SQLITE_OK : SQLITE_CANTOPEN;
}

// The library sets a new file's mode itself, and the superuser gives a journal the database's owner: in
// a held folder the program's modes hold, and the superuser works only in a folder of its own.
int keepMode(int, mode_t) { return 0; }
int keepOwner(int, uid_t, gid_t) { return 0; }

// The library's step from a name to the name it works with (and makes its journals beside): the name
// as it was given, made absolute and clean, never a link's target. The system's own step would read a
// link at the name and go on with its target by its path, out of the held folder and past the rule;
// here a link is followed by each open under the rule, and another user's link at the name, or at a
// folder on its way, is refused by name before the library opens anything.
int heldFullPathname(sqlite3_vfs*, const char* path, int size, char* out) {
    try {
        const QString name = cleanAbsolutePath(QFile::decodeName(path));
        refuseLinkNotFollowed(name);
        const QByteArray bytes = QFile::encodeName(name);
        if (bytes.size() >= size)
            return SQLITE_CANTOPEN;
        std::memcpy(out, bytes.constData(), size_t(bytes.size()) + 1);
        return SQLITE_OK;
    } catch (const DbError& e) {
        refusalText() = e.description();
        return SQLITE_CANTOPEN;
    }
}

// The system's open of the library's file layer, told what it opens (libraryOpening).
int (*systemOpen)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*) = nullptr;

int heldLayerOpen(sqlite3_vfs* layer, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    libraryOpening() = flags;
    const int rc = systemOpen(layer, path, file, flags, outFlags);
    libraryOpening() = 0;
    return rc;
}

}   // namespace

void putLibraryCallsInPlace() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* unix = sqlite3_vfs_find("unix");
        if (!unix || unix->iVersion < 3 || !unix->xSetSystemCall)
            throw DbError(0, QStringLiteral("The database library's file layer cannot be used."));
        const auto put = [unix](const char* name, sqlite3_syscall_ptr call) {
            if (unix->xSetSystemCall(unix, name, call) != SQLITE_OK)
                throw DbError(0, QStringLiteral("The database library's call %1 cannot be taken over.")
                                     .arg(QLatin1String(name)));
        };
        put("open", reinterpret_cast<sqlite3_syscall_ptr>(&heldOpen));
        put("unlink", reinterpret_cast<sqlite3_syscall_ptr>(&heldUnlink));
        put("stat", reinterpret_cast<sqlite3_syscall_ptr>(&heldStat));
        put("lstat", reinterpret_cast<sqlite3_syscall_ptr>(&heldLstat));
        put("access", reinterpret_cast<sqlite3_syscall_ptr>(&heldAccess));
        put("readlink", reinterpret_cast<sqlite3_syscall_ptr>(&heldReadlink));
        put("mkdir", reinterpret_cast<sqlite3_syscall_ptr>(&heldMkdir));
        put("rmdir", reinterpret_cast<sqlite3_syscall_ptr>(&heldRmdir));
        put("openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(&heldOpenDirectory));
        put("fchmod", reinterpret_cast<sqlite3_syscall_ptr>(&keepMode));
        put("fchown", reinterpret_cast<sqlite3_syscall_ptr>(&keepOwner));
        // The program's file layer: the system's, but for the step from a name to the name worked with.
        // It lives as long as the process, and every connection opens on it.
        static sqlite3_vfs layer = *unix;
        layer.zName = kLayerName;
        layer.xFullPathname = &heldFullPathname;
        systemOpen = unix->xOpen;
        layer.xOpen = &heldLayerOpen;
        if (sqlite3_vfs_register(&layer, 1) != SQLITE_OK)
            throw DbError(0, QStringLiteral("The database library's file layer cannot be used."));
    });
}

QString takeLibraryRefusal() {
    QString refusal = std::move(refusalText());
    refusalText().clear();
    return refusal;
}

void forgetLibraryRefusal() { refusalText().clear(); }

}   // namespace data
