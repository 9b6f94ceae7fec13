#include "data/LibraryFiles.h"

#include "data/Database.h"
#include "data/HeldFolder.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

thread_local QString tRefusal;

// A call of the library on a name: to the system as it is (`system`) where the name lies in no held
// folder, else `relative` on the name's place. A refusal by the program's rules is kept for the
// connection's error and told to the library as the system would tell it.
template <typename System, typename Relative>
auto onName(const char* path, System system, Relative relative) -> decltype(system()) {
    if (!path || !path[0] || !isInHeldFolder(QFile::decodeName(path)))
        return system();
    try {
        return relative(placeOf(QFile::decodeName(path)));
    } catch (const DbError& e) {
        tRefusal = e.description();
        errno = ELOOP;
        return -1;
    }
}

int heldOpen(const char* path, int flags, int mode) {
    return onName(
        path, [&] { return ::open(path, flags, mode); },
        [&](const Place& place) {
            if (flags & O_EXCL)
                return makeFile(place, flags);
            return (flags & O_CREAT) ? openOrMakeFile(place, flags) : openExisting(place, flags);
        });
}

int heldUnlink(const char* path) {
    return onName(
        path, [&] { return ::unlink(path); },
        [](const Place& place) { return ::unlinkat(place.dirfd(), place.name.constData(), 0); });
}

// Another user's link is itself, as the library looks at it: it is never followed.
int heldStat(const char* path, struct stat* st) {
    return onName(
        path, [&] { return ::stat(path, st); },
        [&](const Place& place) {
            const std::optional<struct stat> found = statOf(place.path);
            if (!found) {
                errno = ENOENT;
                return -1;
            }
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
            if (S_ISLNK(st.st_mode) && st.st_uid != ::geteuid()) {
                // Told by name if the library's next step on it fails (it may have gone by then).
                tRefusal = linkRefusedText(place.path, st.st_uid);
                if (mode == F_OK)
                    return 0;   // a name stands there; opening it is what is refused
                errno = EACCES;
                return -1;
            }
            return ::faccessat(place.dirfd(), place.name.constData(), mode, 0);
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
        path,
        [&] {
            QByteArray folder(path);
            const qsizetype slash = folder.lastIndexOf('/');
            folder = slash > 0 ? folder.left(slash) : slash == 0 ? QByteArray("/") : QByteArray(".");
            return ::open(folder.constData(), O_RDONLY | O_CLOEXEC);
        },
        [](const Place& place) { return ::openat(place.dirfd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return *fd >= 0 ? SQLITE_OK : SQLITE_CANTOPEN;
}

// The library sets a new file's mode itself, and the superuser gives a journal the database's owner: in
// a held folder the program's modes hold, and the superuser works only in a folder of its own.
int keepMode(int, mode_t) { return 0; }
int keepOwner(int, uid_t, gid_t) { return 0; }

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
    });
}

QString takeLibraryRefusal() {
    QString refusal = std::move(tRefusal);
    tRefusal.clear();
    return refusal;
}

void forgetLibraryRefusal() { tRefusal.clear(); }

}   // namespace data
