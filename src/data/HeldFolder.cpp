#include "data/HeldFolder.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace data {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString userName(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

QString groupName(gid_t group) {
    const struct group* entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

QString cleanAbsolutePath(const QString& path) {
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

FolderDescriptor::~FolderDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// Why a folder cannot be opened or made (`doing`: "opened", "made").
[[noreturn]] void folderFails(const char* doing, const QString& path, int error) {
    throw DbError(0, QStringLiteral("The folder %1 cannot be %2: %3")
                         .arg(QDir::toNativeSeparators(path), QLatin1String(doing), systemText(error)));
}

// The folders held now. A folder whose last holder let go drops out at the next look. It is never
// destroyed: a holder with static storage (a connection the program keeps for its whole run) may still
// reach it while the process ends.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<FolderDescriptor>> held;
};
Registry& registry() {
    static Registry* const r = new Registry;
    return *r;
}

void registerHeld(const std::shared_ptr<FolderDescriptor>& folder) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    std::erase_if(r.held, [](const std::weak_ptr<FolderDescriptor>& w) { return w.expired(); });
    r.held.push_back(folder);
}

// The held folder at the path, or the nearest one above it; null when the path lies in none.
std::shared_ptr<FolderDescriptor> heldAtOrAbove(const QString& clean) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    std::shared_ptr<FolderDescriptor> best;
    for (const std::weak_ptr<FolderDescriptor>& w : r.held) {
        std::shared_ptr<FolderDescriptor> f = w.lock();
        if (!f)
            continue;
        const QString& p = f->path();
        const bool at = clean == p;
        const bool below = clean.size() > p.size() && clean.startsWith(p) &&
                           (p.endsWith(u'/') || clean.at(p.size()) == u'/');
        if ((at || below) && (!best || p.size() > best->path().size()))
            best = std::move(f);
    }
    return best;
}

bool isOwnGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    return std::find(groups, groups + std::max(count, 0), group) != groups + std::max(count, 0);
}

int retryingOpenat(int dirfd, const char* name, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::openat(dirfd, name, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void refuseLink(const QString& path, uid_t owner) {
    throw DbError(0, linkRefusedText(path, owner));
}

// Whether a link met on the way is followed. In a held folder only the runner's own: another user of the
// folder may have put it there. Outside every held folder (a path the user typed, the library's own
// temporary files) the system's links are followed as well: only the superuser can make one that is its.
bool followable(const struct stat& link, bool inHeld) {
    return link.st_uid == ::geteuid() || (!inHeld && link.st_uid == 0);
}

// A link may lead to a link: the longest chain followed, as the system's own limit.
constexpr int kMostHops = 40;

// How opening a name ended when it was no plain open.
enum class Followed { No, OwnLink };

std::shared_ptr<FolderDescriptor> openFolderAt(const QString& clean, int hops);

// The name's folder, as a path, for the names a link leads to.
QString folderPathOf(const QString& shown) {
    const qsizetype slash = shown.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : shown.left(slash);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

int openNameIn(int dirfd, bool inHeld, const QByteArray& name, int flags, const QString& shown,
               Followed* followed, int hops);

// Opens where a followed link leads (`target`, as the link holds it, from the link's folder `dirfd`
// shown as `folder`), one name at a time under the same rule: a folder on the way that is another
// user's link is refused as the link itself would be.
int openTarget(int dirfd, bool inHeld, const QByteArray& target, const QString& folder, int flags, int hops) {
    std::shared_ptr<FolderDescriptor> at;
    QString atPath = folder;
    int atFd = dirfd;
    QList<QByteArray> parts = target.split('/');
    if (target.startsWith('/')) {
        // The folders up to its first "..", from the root or from a held folder they lie in; the names
        // from there on one at a time below, ".." as the folder's own parent, where a link on the way
        // really led, never as the target's words have it.
        const QList<QByteArray> all = target.split('/');
        qsizetype firstUp = all.indexOf(QByteArray(".."));
        if (firstUp < 0)
            firstUp = all.size() - 1;
        const QByteArray above = all.mid(0, firstUp).join('/');
        at =
            openFolderAt(QDir::cleanPath(QFile::decodeName(above.isEmpty() ? QByteArray("/") : above)), hops);
        atFd = at->fd();
        atPath = at->path();
        inHeld = at->inHeld();
        parts = all.mid(firstUp);
    }
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();   // "out/" names the folder out
    const QByteArray lastName = parts.isEmpty() ? QByteArray(".") : parts.takeLast();
    for (const QByteArray& part : std::as_const(parts)) {
        if (part.isEmpty() || part == ".")
            continue;
        const QString path = part == ".." ? folderPathOf(atPath) : joined(atPath, QFile::decodeName(part));
        const int fd = part == ".."
                           ? retryingOpenat(atFd, "..", O_PATH | O_DIRECTORY)
                           : openNameIn(atFd, inHeld, part, O_PATH | O_DIRECTORY, path, nullptr, hops);
        if (fd < 0)
            return -1;
        at = std::make_shared<FolderDescriptor>(fd, path, inHeld);
        atFd = fd;
        atPath = path;
    }
    const QString path = lastName == "."    ? atPath
                         : lastName == ".." ? folderPathOf(atPath)
                                            : joined(atPath, QFile::decodeName(lastName));
    return openNameIn(atFd, inHeld, lastName, flags, path, nullptr, hops);
}

// Opens the name (no O_CREAT) in the folder. A link there is followed only where the rule lets it
// (followable): its target, read once and checked to be the same link's, is opened one name at a time
// as the runner would open it. `followed` tells whether a link was followed (a link of the runner's that
// leads nowhere is no name to make anew).
int openNameIn(int dirfd, bool inHeld, const QByteArray& name, int flags, const QString& shown,
               Followed* followed, int hops) {
    if (followed)
        *followed = Followed::No;
    flags &= ~(O_CREAT | O_EXCL);
    if (name == "." || name == "..")
        return retryingOpenat(dirfd, name.constData(), flags);
    for (int round = 0; round < 16; ++round) {
        const int fd = retryingOpenat(dirfd, name.constData(), flags | O_NOFOLLOW);
        // O_PATH with O_NOFOLLOW opens a link itself rather than refusing it.
        if (fd >= 0 && (flags & O_PATH)) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISLNK(st.st_mode)) {
                ::close(fd);
                errno = ELOOP;
            } else {
                return fd;
            }
        } else if (fd >= 0) {
            return fd;
        }
        if (errno != ELOOP && errno != ENOTDIR && errno != EMLINK)
            return -1;
        const int error = errno;
        struct stat link {};
        if (::fstatat(dirfd, name.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0)
            return -1;
        if (!S_ISLNK(link.st_mode)) {
            if (error == ENOTDIR && !S_ISDIR(link.st_mode)) {
                errno = ENOTDIR;
                return -1;
            }
            continue;   // another name stood there a moment ago
        }
        if (!followable(link, inHeld))
            refuseLink(shown, link.st_uid);
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(dirfd, name.constData(), target, sizeof target - 1);
        if (n < 0)
            return -1;
        target[n] = 0;
        struct stat again {};
        if (::fstatat(dirfd, name.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
            again.st_ino != link.st_ino || again.st_dev != link.st_dev)
            continue;
        if (followed)
            *followed = Followed::OwnLink;
        if (hops >= kMostHops) {
            errno = ELOOP;
            return -1;
        }
        return openTarget(dirfd, inHeld, QByteArray(target, n), folderPathOf(shown), flags, hops + 1);
    }
    errno = EAGAIN;
    return -1;
}

// Makes the name new in the folder, with the folder's modes whatever the umask.
int makeNameIn(int dirfd, const QByteArray& name, int flags) {
    const MadeModes modes = madeModes(dirfd);
    const int fd = retryingOpenat(dirfd, name.constData(), (flags & ~O_TRUNC) | O_CREAT | O_EXCL | O_NOFOLLOW,
                                  modes.file);
    if (fd < 0)
        return -1;
    (void)::fchmod(fd, modes.file);
    if (modes.group != gid_t(-1))
        giveGroup(fd, modes.group);
    return fd;
}

// Makes the folder new in the folder, with the folder's modes whatever the umask: -1 with errno set when
// it cannot (EEXIST: something stands at the name, which is never followed). Returns the new folder, open
// and held: its modes are set on it, never through its name, and one that another user put in its place
// at once is not taken for it.
int makeFolderIn(int dirfd, const QByteArray& name) {
    const MadeModes modes = madeModes(dirfd);
    if (::mkdirat(dirfd, name.constData(), 0700) != 0)
        return -1;
    const int fd = retryingOpenat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    if (modes.group != gid_t(-1))
        giveGroup(fd, modes.group);
    (void)::fchmod(fd, modes.folder);
    return fd;
}

int openOrMakeNameIn(int dirfd, bool inHeld, const QByteArray& name, int flags, const QString& shown) {
    for (int round = 0; round < 16; ++round) {
        Followed followed = Followed::No;
        int fd = openNameIn(dirfd, inHeld, name, flags, shown, &followed, 0);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        if (followed == Followed::OwnLink)
            return -1;
        fd = makeNameIn(dirfd, name, flags);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EAGAIN;
    return -1;
}

// Opens each name of `rest` in turn below the folder, as folders, under the link rule.
std::shared_ptr<FolderDescriptor> walkDown(const std::shared_ptr<FolderDescriptor>& from, const QString& to,
                                           int hops) {
    const QString rest = to.mid(from->path().size());
    std::shared_ptr<FolderDescriptor> at = from;
    QString path = from->path();
    for (const QString& part : rest.split(u'/', Qt::SkipEmptyParts)) {
        path = joined(path, part);
        const int fd = openNameIn(at->fd(), at->inHeld(), QFile::encodeName(part), O_PATH | O_DIRECTORY, path,
                                  nullptr, hops);
        if (fd < 0)
            folderFails("opened", path, errno);
        at = std::make_shared<FolderDescriptor>(fd, path, at->inHeld());
    }
    return at;
}

// The folder at the clean absolute path: from the held folder it lies in, or else from the root, one
// name at a time under the link rule, so that no link of another user on the way is ever followed.
std::shared_ptr<FolderDescriptor> openFolderAt(const QString& clean, int hops) {
    if (std::shared_ptr<FolderDescriptor> held = heldAtOrAbove(clean))
        return held->path() == clean ? held : walkDown(held, clean, hops);
    const int root = retryingOpenat(AT_FDCWD, "/", O_PATH | O_DIRECTORY);
    if (root < 0)
        folderFails("opened", QStringLiteral("/"), errno);
    return walkDown(std::make_shared<FolderDescriptor>(root, QStringLiteral("/"), false), clean, hops);
}

std::shared_ptr<FolderDescriptor> openFolder(const QString& clean) { return openFolderAt(clean, 0); }

}   // namespace

HeldFolder::HeldFolder(const QString& path) {
    const QString clean = cleanAbsolutePath(path);
    if (std::shared_ptr<FolderDescriptor> held = heldAtOrAbove(clean); held && held->path() == clean) {
        m_folder = std::move(held);   // held already: one more holder
        return;
    }
    std::shared_ptr<FolderDescriptor> opened = openFolder(clean);
    // Held from now on: below it the stricter rule of a held folder holds.
    m_folder = std::make_shared<FolderDescriptor>(::dup(opened->fd()), clean, true);
    if (m_folder->fd() < 0)
        folderFails("opened", clean, errno);
    registerHeld(m_folder);
}

HeldFolder::HeldFolder(int fd, const QString& path)
    : m_folder(std::make_shared<FolderDescriptor>(fd, cleanAbsolutePath(path), true)) {
    registerHeld(m_folder);
}

Place placeOf(const QString& path) {
    const QString clean = cleanAbsolutePath(path);
    const qsizetype slash = clean.lastIndexOf(u'/');
    if (clean == QLatin1String("/"))
        return {openFolder(clean), QByteArray("."), clean};
    const QString folder = slash == 0 ? QStringLiteral("/") : clean.left(slash);
    return {openFolder(folder), QFile::encodeName(clean.mid(slash + 1)), clean};
}

bool isInHeldFolder(const QString& path) { return heldAtOrAbove(cleanAbsolutePath(path)) != nullptr; }

MadeModes madeModes(int dirfd) {
    MadeModes modes;
    struct stat st {};
    if (::fstat(dirfd, &st) != 0)
        return modes;
    if (isOwnGroup(st.st_gid))
        modes.group = st.st_gid;
    // A folder anyone may write to (the system's temporary folder) is no group's.
    modes.groupShares = (st.st_mode & S_IWGRP) != 0 && (st.st_mode & S_IWOTH) == 0;
    if (modes.groupShares) {
        modes.file = 0660;
        // In a sticky one a folder made there keeps each member's files in it their own as well.
        modes.folder = (st.st_mode & S_ISVTX) ? 03770 : 02770;
    }
    return modes;
}

void giveGroup(int fd, gid_t group) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_gid != group && isOwnGroup(group))
        (void)::fchown(fd, uid_t(-1), group);
}

QString linkRefusedText(const QString& path, uid_t owner) {
    return QStringLiteral("%1 is a link that the user %2 put there. The program follows no link that "
                          "another user made in its folder: remove it (rm '%1'), then try again.")
        .arg(QDir::toNativeSeparators(path), userName(owner));
}

bool followsLink(const Place& place, const struct stat& link) {
    return followable(link, place.folder->inHeld());
}

void refuseLinkNotFollowed(const QString& path) {
    const Place p = placeOf(path);
    struct stat st {};
    if (::fstatat(p.dirfd(), p.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
        !followsLink(p, st))
        refuseLink(p.path, st.st_uid);
}

int openExisting(const Place& place, int flags) {
    return openNameIn(place.dirfd(), place.folder->inHeld(), place.name, flags, place.path, nullptr, 0);
}
int openExisting(const QString& path, int flags) { return openExisting(placeOf(path), flags); }

int makeFile(const Place& place, int flags) { return makeNameIn(place.dirfd(), place.name, flags); }
int makeFile(const QString& path, int flags) { return makeFile(placeOf(path), flags); }

int openOrMakeFile(const Place& place, int flags) {
    return openOrMakeNameIn(place.dirfd(), place.folder->inHeld(), place.name, flags, place.path);
}
int openOrMakeFile(const QString& path, int flags) { return openOrMakeFile(placeOf(path), flags); }

namespace {
// What stands at the place, or (`followOwnLink`) what it leads to where the runner put a link there.
std::optional<struct stat> statAt(const Place& p, bool followOwnLink) {
    try {
        struct stat st {};
        if (::fstatat(p.dirfd(), p.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        if (!followOwnLink || !S_ISLNK(st.st_mode) || !followable(st, p.folder->inHeld()))
            return st;
        const int fd = openExisting(p, O_PATH);
        if (fd < 0)
            return std::nullopt;
        const bool ok = ::fstat(fd, &st) == 0;
        ::close(fd);
        return ok ? std::optional<struct stat>(st) : std::nullopt;
    } catch (const DbError&) {
        return std::nullopt;
    }
}

std::optional<struct stat> statAt(const QString& path, bool followOwnLink) {
    try {
        return statAt(placeOf(path), followOwnLink);
    } catch (const DbError&) {
        return std::nullopt;
    }
}
}   // namespace

std::optional<struct stat> lookAt(const QString& path) { return statAt(path, false); }

std::optional<struct stat> statOf(const QString& path) { return statAt(path, true); }

bool standsAt(const QString& path) { return lookAt(path).has_value(); }

bool removeFile(const QString& path) {
    const Place p = placeOf(path);
    return ::unlinkat(p.dirfd(), p.name.constData(), 0) == 0 || errno == ENOENT;
}

namespace {
bool removeTreeIn(int dirfd, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(dirfd, name.constData(), 0) == 0 || errno == ENOENT;
    // Held while it is emptied: a folder swapped for a link meanwhile is not opened, and is removed as
    // the link it now is.
    const int sub = retryingOpenat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (sub < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return ::unlinkat(dirfd, name.constData(), 0) == 0 || errno == ENOENT;
        return errno == ENOENT;
    }
    bool removed = true;
    if (DIR* listing = ::fdopendir(::dup(sub))) {
        std::vector<QByteArray> names;
        while (const dirent* e = ::readdir(listing))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        ::closedir(listing);
        for (const QByteArray& n : names)
            removed = removeTreeIn(sub, n) && removed;
    } else {
        removed = false;
    }
    ::close(sub);
    return (::unlinkat(dirfd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT) && removed;
}
}   // namespace

bool removeTree(const QString& path) {
    try {
        const Place p = placeOf(path);
        return removeTreeIn(p.dirfd(), p.name);
    } catch (const DbError&) {
        return !lookAt(QFileInfo(path).absolutePath()).has_value();
    }
}

bool renameFile(const QString& from, const QString& to) {
    const Place a = placeOf(from), b = placeOf(to);
    return ::renameat(a.dirfd(), a.name.constData(), b.dirfd(), b.name.constData()) == 0;
}

bool renameNew(const QString& from, const QString& to) {
    const Place a = placeOf(from), b = placeOf(to);
    if (::renameat2(a.dirfd(), a.name.constData(), b.dirfd(), b.name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename without replacing (a share, say): the name is looked at first.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    struct stat st {};
    if (::fstatat(b.dirfd(), b.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(a.dirfd(), a.name.constData(), b.dirfd(), b.name.constData()) == 0;
}

QString linkTarget(const QString& path) {
    try {
        const Place p = placeOf(path);
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(p.dirfd(), p.name.constData(), target, sizeof target - 1);
        if (n < 0)
            return {};
        const QString text = QFile::decodeName(QByteArray(target, n));
        return QDir::isAbsolutePath(text) ? QDir::cleanPath(text)
                                          : QDir::cleanPath(QFileInfo(p.path).absolutePath() + u'/' + text);
    } catch (const DbError&) {
        return {};
    }
}

QString ownLinksFollowed(const QString& path) {
    QString at = cleanAbsolutePath(path);
    for (int hop = 0; hop < kMostHops; ++hop) {
        try {
            const Place p = placeOf(at);
            struct stat st {};
            if (::fstatat(p.dirfd(), p.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(st.st_mode) || !followable(st, p.folder->inHeld()))
                return at;
        } catch (const DbError&) {
            return at;   // the step that goes there refuses what stands on the way
        }
        at = linkTarget(at);
    }
    return at;
}

int makeNewFolder(const Place& place) { return makeFolderIn(place.dirfd(), place.name); }

void makeFolder(const QString& path) {
    const QString clean = cleanAbsolutePath(path);
    if (clean == QLatin1String("/"))
        return;
    const qsizetype slash = clean.lastIndexOf(u'/');
    const QString above = slash == 0 ? QStringLiteral("/") : clean.left(slash);
    std::shared_ptr<FolderDescriptor> parent;
    try {
        parent = openFolder(above);
    } catch (const DbError&) {
        if (lookAt(above))
            throw;
        makeFolder(above);
        parent = openFolder(above);
    }
    const QByteArray name = QFile::encodeName(clean.mid(slash + 1));
    const int fd = makeFolderIn(parent->fd(), name);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST)
        folderFails("made", clean, errno);
    // One there already: a folder, or a link of the runner's to one, is used as it is.
    const int there =
        openNameIn(parent->fd(), parent->inHeld(), name, O_PATH | O_DIRECTORY, clean, nullptr, 0);
    if (there < 0)
        folderFails("made", clean, errno);
    ::close(there);
}

HeldFolder HeldFolder::makeNew(const QString& path) {
    const Place place = placeOf(path);
    const int fd = makeNewFolder(place);
    if (fd < 0)
        folderFails("made", place.path, errno);
    return HeldFolder(fd, place.path);
}

std::vector<FolderEntry> entriesOf(const QString& folder) {
    std::vector<FolderEntry> entries;
    std::shared_ptr<FolderDescriptor> held;
    try {
        held = openFolder(cleanAbsolutePath(folder));
    } catch (const DbError&) {
        return entries;
    }
    const int fd = retryingOpenat(held->fd(), ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return entries;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return entries;
    }
    while (const dirent* e = ::readdir(listing)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st {};
        const bool file =
            ::fstatat(held->fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        entries.push_back({QFile::decodeName(e->d_name), file});
    }
    ::closedir(listing);
    return entries;
}

bool openOnDescriptor(QFile& file, int fd, QIODevice::OpenMode mode) {
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
}

bool syncFolder(const QString& folder) {
    try {
        const std::shared_ptr<FolderDescriptor> held = openFolder(cleanAbsolutePath(folder));
        const int fd = retryingOpenat(held->fd(), ".", O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        return synced;
    } catch (const DbError&) {
        return false;
    }
}

qsizetype fileNameLimit(const QString& folder) {
    long limit = -1;
    try {
        const std::shared_ptr<FolderDescriptor> held = openFolder(cleanAbsolutePath(folder));
        limit = ::fpathconf(held->fd(), _PC_NAME_MAX);
    } catch (const DbError&) {
    }
    return limit > 0 ? qsizetype(limit) : qsizetype(NAME_MAX);
}

QString fileKindText(mode_t mode) {
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "a special file";
    return QLatin1String(what);
}

QString notARegularFileText(mode_t mode) {
    return QStringLiteral("it is %1, not a regular file").arg(fileKindText(mode));
}

QString shellQuoted(const QString& path) {
    QString quoted = QDir::toNativeSeparators(path);
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

namespace {
QString notRegularRefusal(const QString& path, int flags, mode_t mode) {
    return QStringLiteral("The file %1 cannot be %2: %3.")
        .arg(QDir::toNativeSeparators(path),
             QLatin1String((flags & O_ACCMODE) == O_RDONLY ? "read" : "written"), notARegularFileText(mode));
}

[[noreturn]] void refuseNotRegular(const QString& path, int flags, mode_t mode) {
    throw DbError(0, notRegularRefusal(path, flags, mode));
}

// Why the database at the place is not the file itself at its own name, where `st` is what stands there
// (a link as itself) or what its descriptor is open on; empty where it is.
QString notAtItsName(const Place& place, const struct stat& st, int flags) {
    const QString name = QDir::toNativeSeparators(place.path);
    if (S_ISLNK(st.st_mode)) {
        if (!followable(st, place.folder->inHeld()))
            return linkRefusedText(place.path, st.st_uid);
        return QStringLiteral("The database file %1 is a link to %2. The program uses a database only as "
                              "the file itself, standing at its own name in the program's folder, where "
                              "every workstation finds its journal and locks beside it: put the database "
                              "file itself in the folder in place of the link, and have every workstation "
                              "open the one program folder.")
            .arg(name, QDir::toNativeSeparators(linkTarget(place.path)));
    }
    if (!S_ISREG(st.st_mode))
        return notRegularRefusal(place.path, flags, st.st_mode);
    if (st.st_nlink > 1)
        return QStringLiteral("The database file %1 has another name as well (%2 names in all, made as hard "
                              "links). The program uses a database only as a file of one name, standing in "
                              "the program's folder, where every workstation finds its journal and locks "
                              "beside it: remove its other name, or put a copy of the file in its place "
                              "where it was to be a copy, and have every workstation open the one program "
                              "folder.")
            .arg(name)
            .arg(qulonglong(st.st_nlink));
    return {};
}

// What stands at the place's name, not following a link; nullopt where nothing does.
std::optional<struct stat> standingAt(const Place& place) {
    struct stat st {};
    if (::fstatat(place.dirfd(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return st;
}

// Opens the name in the folder without following a link at it: made new where nothing stands there and
// the flags ask for it (O_CREAT), or made new only (O_EXCL). A link at the name is refused by name.
int openAtItsName(const Place& place, int flags) {
    if (flags & O_EXCL)
        return makeNameIn(place.dirfd(), place.name, flags);
    for (int round = 0; round < 16; ++round) {
        const int fd =
            retryingOpenat(place.dirfd(), place.name.constData(), (flags & ~(O_CREAT | O_EXCL)) | O_NOFOLLOW);
        if (fd >= 0 || (errno != ENOENT && errno != ELOOP))
            return fd;
        const int error = errno;
        if (const std::optional<struct stat> st = standingAt(place); st && S_ISLNK(st->st_mode))
            throw DbError(0, notAtItsName(place, *st, flags));
        if (error == ELOOP)
            continue;   // a link stood there a moment ago
        if (!(flags & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        const int made = makeNameIn(place.dirfd(), place.name, flags);
        if (made >= 0 || errno != EEXIST)
            return made;
    }
    errno = EAGAIN;
    return -1;
}

// The one open of a file that a step reads, copies or syncs, or that the database library opens: never
// waiting, checked on its descriptor to be a regular file, and, for a database in a held folder
// (`database`), the file itself at its own name (openDatabaseAtItsName).
int openNeverWaiting(const Place& place, int flags, bool database) {
    const bool atItsName = database && place.folder->inHeld();
    const QString& path = place.path;
    const auto refused = [&](const std::optional<struct stat>& st) {
        if (!st)
            return;
        if (atItsName) {
            if (const QString why = notAtItsName(place, *st, flags); !why.isEmpty())
                throw DbError(0, why);
        } else if (!S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode)) {
            refuseNotRegular(path, flags, st->st_mode);
        }
    };
    // Looked at before it is opened: opening a device may do something of its own (a tape rewinds).
    refused(atItsName ? standingAt(place) : statAt(place, true));
    const bool keepNonBlocking = flags & O_NONBLOCK;
    flags |= O_NONBLOCK | O_NOCTTY;
    const int fd = atItsName           ? openAtItsName(place, flags)
                   : (flags & O_EXCL)  ? makeFile(place, flags)
                   : (flags & O_CREAT) ? openOrMakeFile(place, flags)
                                       : openExisting(place, flags);
    if (fd < 0) {
        // A named pipe put there since, with no reader, or a socket: refused by name all the same.
        const int error = errno;
        refused(atItsName ? standingAt(place) : statAt(place, true));
        errno = error;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    try {
        refused(st);
    } catch (const DbError&) {
        ::close(fd);
        throw;
    }
    if (!keepNonBlocking)
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}   // namespace

int openRegularFile(const Place& place, int flags) { return openNeverWaiting(place, flags, false); }
int openRegularFile(const QString& path, int flags) { return openRegularFile(placeOf(path), flags); }

int openOrMakeRegularFile(const QString& path, int flags) {
    return openNeverWaiting(placeOf(path), flags | O_CREAT, false);
}

int openDatabaseAtItsName(const Place& place, int flags) { return openNeverWaiting(place, flags, true); }
int openDatabaseAtItsName(const QString& path, int flags) {
    return openDatabaseAtItsName(placeOf(path), flags);
}

void refuseDatabaseNotAtItsName(const QString& path) {
    const Place place = placeOf(path);
    if (!place.folder->inHeld())
        return;
    if (const std::optional<struct stat> st = standingAt(place))
        if (const QString why = notAtItsName(place, *st, O_RDWR); !why.isEmpty())
            throw DbError(0, why);
}

}   // namespace data
