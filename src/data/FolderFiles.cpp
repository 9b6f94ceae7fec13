#include "data/FolderFiles.h"

#include "data/ByteLock.h"
#include "data/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace data {

namespace {

// The program's folder is held to the process's end and never let go as the process's own objects go:
// whatever closes then (a connection of static storage in a test's process) still reaches its files
// through it.
struct ProgramFolderState {
    HeldFolder folder;
    QString refusal;
};
ProgramFolderState& programFolderState() {
    static ProgramFolderState* const state = new ProgramFolderState;
    return *state;
}

// Who may write to a folder besides its owner, as its access list names them where it has one (the mode's
// group bits are then the list's mask): "the group G", "the user U", "anyone".
struct Writers {
    QStringList names;
    bool throughAccessList = false;
    bool any() const { return !names.isEmpty(); }
    QString text() const {
        QString joined = names.size() <= 1 ? names.value(0)
                                           : names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
                                                 QStringLiteral(" and ") + names.last();
        return throughAccessList ? joined + QStringLiteral(" through its access list") : joined;
    }
};

// The POSIX access list as the system stores it in the folder's attribute: a version, then entries of a
// tag, the permissions and the user's or group's number.
constexpr std::uint16_t kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10;
constexpr std::uint16_t kAclWrite = 0x02;

Writers writersOf(int fd, const struct stat& st) {
    Writers w;
    char buffer[4096];
    const ssize_t size = ::fgetxattr(fd, "system.posix_acl_access", buffer, sizeof buffer);
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    std::vector<Entry> entries;
    if (size > 4) {
        for (ssize_t at = 4; at + 8 <= size; at += 8) {
            Entry e{};
            std::memcpy(&e.tag, buffer + at, 2);
            std::memcpy(&e.perm, buffer + at + 2, 2);
            std::memcpy(&e.id, buffer + at + 4, 4);
            entries.push_back(e);
        }
    }
    bool named = false;
    std::uint16_t mask = 0x07;
    for (const Entry& e : entries) {
        named = named || e.tag == kAclUser || e.tag == kAclGroup;
        if (e.tag == kAclMask)
            mask = e.perm;
    }
    if (named) {
        w.throughAccessList = true;
        for (const Entry& e : entries) {
            if (!(e.perm & mask & kAclWrite))
                continue;
            if (e.tag == kAclUser)
                w.names << QStringLiteral("the user %1").arg(userName(e.id));
            else if (e.tag == kAclGroupObj)
                w.names << QStringLiteral("the group %1").arg(groupName(st.st_gid));
            else if (e.tag == kAclGroup)
                w.names << QStringLiteral("the group %1").arg(groupName(e.id));
        }
    } else if (st.st_mode & S_IWGRP) {
        w.names << QStringLiteral("the group %1").arg(groupName(st.st_gid));
    }
    if (st.st_mode & S_IWOTH)
        w.names << QStringLiteral("anyone");
    return w;
}

QString takeAwayCommand(const QString& name, const Writers& w) {
    return w.throughAccessList ? QStringLiteral("setfacl -b %1; chmod go-w %1").arg(name)
                               : QStringLiteral("chmod go-w %1").arg(name);
}

// The superuser's refusal where its look at the program's folder failed at `at`, for the reason `why`.
QString lookFailedText(const QString& programPath, const QString& at, const QString& why) {
    return QStringLiteral("The program's folder %1 cannot be looked at (%2: %3). The superuser works only in "
                          "a folder it can tell no one else may change.")
        .arg(QDir::toNativeSeparators(programPath), QDir::toNativeSeparators(at), why);
}

// Why the superuser may not work in the folder held as `fd` at `path` (empty when it may): `program` for
// the program's folder itself, otherwise one of the folders above it.
QString superuserRefusal(int fd, const QString& path, const QString& programPath, bool program) {
    const QString name = QDir::toNativeSeparators(path);
    const QString programName = QDir::toNativeSeparators(programPath);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return lookFailedText(programPath, path, systemText(errno));
    if (st.st_uid != 0) {
        const QString user = userName(st.st_uid);
        if (program)
            return QStringLiteral("The program's folder %1 belongs to the user %2. The superuser does not "
                                  "work in a folder of another user: run it as the user %2, for example "
                                  "with sudo -u %2.")
                .arg(name, user);
        return QStringLiteral("The folder %1, above the program's folder %2, belongs to the user %3, who "
                              "may put another folder in the program folder's place. The superuser works "
                              "only under folders that no one else may change: run the program as the user "
                              "%3, for example with sudo -u %3, or move its folder where only the superuser "
                              "may change the folders above it.")
            .arg(name, programName, user);
    }
    const Writers writers = writersOf(fd, st);
    if (!writers.any())
        return {};
    // A folder only a group of users may write to is that group's to share: taking the group's right away
    // would lock its members out, so the way out is the members' own run. The superuser's own group is no
    // school's group of users: there the right is taken away.
    if (program && !writers.throughAccessList && !(st.st_mode & S_IWOTH) && st.st_gid != 0)
        return QStringLiteral(
                   "The program's folder %1 may be written to by %2, whose members share it. The "
                   "superuser does not work in a folder that others may write to: give the folder "
                   "and what of the superuser's is in it to the member of the group %3 who is to "
                   "start the program first (as the superuser: chown -hR --from=root MEMBER:%3 %1), "
                   "and run the program as a member of the group.")
            .arg(name, writers.text(), groupName(st.st_gid));
    if (program)
        return QStringLiteral("The program's folder %1 may be written to by %2. The superuser works only in "
                              "a folder that no one else may write to: take that right away (%3), or give "
                              "the folder to the user who is to run the program, and run it as that user.")
            .arg(name, writers.text(), takeAwayCommand(name, writers));
    // In a sticky folder only a name's owner may rename or remove it, as in the system's temporary folder.
    if (st.st_mode & S_ISVTX)
        return {};
    return QStringLiteral("The folder %1, above the program's folder %2, may be written to by %3, who may "
                          "put another folder in the program folder's place. The superuser works only under "
                          "folders that no one else may change: take that right away (%4), or run the "
                          "program as the user who is to use it.")
        .arg(name, programName, writers.text(), takeAwayCommand(name, writers));
}

// The superuser's look: from the root down, each folder opened relative to the one above it, never
// through a link, and checked as it is held, so that what was checked is what is held.
ProgramFolderState superusersLook(const QString& path) {
    ProgramFolderState state;
    const QString clean = QDir::cleanPath(path);
    const auto failed = [&](const QString& at, const QString& why) {
        state.refusal = lookFailedText(clean, at, why);
        return state;
    };
    if (!clean.startsWith(u'/'))
        return failed(clean, systemText(ENOENT));
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failed(QStringLiteral("/"), systemText(errno));
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    for (qsizetype i = 0;; ++i) {
        const bool program = i == parts.size();
        const QString refusal = superuserRefusal(fd, at, clean, program);
        if (!refusal.isEmpty()) {
            ::close(fd);
            state.refusal = refusal;
            return state;
        }
        if (program)
            break;
        at = at.endsWith(u'/') ? at + parts[i] : at + u'/' + parts[i];
        const QByteArray name = QFile::encodeName(parts[i]);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat link {};
        const bool isLink = next < 0 && ::fstatat(fd, name.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(link.st_mode);
        ::close(fd);
        if (isLink)
            return failed(at, QStringLiteral("it is a link, which the superuser's look does not follow"));
        if (next < 0)
            return failed(at, systemText(error));
        fd = next;
    }
    state.folder = HeldFolder(fd, clean);
    return state;
}

}   // namespace

void holdProgramFolder(const QString& path) {
    ProgramFolderState& state = programFolderState();
    state = {};
    if (::geteuid() == 0) {
        state = superusersLook(path);
        return;
    }
    const QString clean = cleanAbsolutePath(path);
    const int fd = ::open(QFile::encodeName(clean).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        state.refusal = QStringLiteral("The program's folder %1 cannot be opened: %2.")
                            .arg(QDir::toNativeSeparators(clean), systemText(errno));
        return;
    }
    state.folder = HeldFolder(fd, clean);
}

HeldFolder programFolder() { return programFolderState().folder; }

QString programFolderRefusal() { return programFolderState().refusal; }

int openFileIfThere(const QString& path) {
    const int fd = openExisting(path, O_RDWR);
    if (fd < 0 && errno != ENOENT)
        throw DbError(0, fileNotWritableText(path, errno));
    return fd;
}

int openOrMakeLockFile(const QString& path) {
    const Place place = placeOf(path);
    const int fd = openOrMakeFile(place, O_RDWR);
    const int error = errno;
    if (fd < 0 && error != ENOENT && standsAt(path))
        throw DbError(0, fileNotWritableText(path, error));
    errno = error;
    return fd;
}

bool tryLockOrThrow(int fd, short type, const QString& path, off_t offset) {
    if (tryByteLock(fd, type, offset))
        return true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw DbError(0, lockRefusedText(path, errno));
}

QString lockRefusedText(const QString& path, int error) {
    return QStringLiteral(
               "The file %1 cannot be locked: %2. The program's folder must be on a disk or a share "
               "that carries file locks between the computers that use it.")
        .arg(QDir::toNativeSeparators(path), systemText(error));
}

namespace {
std::function<void(const QString&)>& lockFoundHeld() {
    static std::function<void(const QString&)> found;
    return found;
}
}   // namespace

FolderLock::FolderLock(const QString& path) : m_path(path) {}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd);   // the lock goes with the open file
}

bool FolderLock::take(qint64 deadline) {
    if (m_fd < 0) {
        m_fd = openOrMakeLockFile(m_path);
        if (m_fd < 0)
            throw DbError(0, folderNotWritableText(QFileInfo(m_path).absolutePath(), errno));
    }
    if (tryLockOrThrow(m_fd, F_WRLCK, m_path))
        return true;
    if (lockFoundHeld())
        lockFoundHeld()(m_path);
    // Short steps: the one that waits goes on as soon as the holder lets go.
    while (QDateTime::currentMSecsSinceEpoch() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (tryLockOrThrow(m_fd, F_WRLCK, m_path))
            return true;
    }
    return false;
}

void setLockFoundHeldForTests(std::function<void(const QString& path)> found) {
    lockFoundHeld() = std::move(found);
}

QString fileNotWritableText(const QString& path, int error) {
    const std::optional<struct stat> st = lookAt(path);
    const QString whose = st ? QStringLiteral(" It belongs to the user %1 and the group %2.")
                                   .arg(userName(st->st_uid), groupName(st->st_gid))
                             : QString();
    return QStringLiteral("The file %1 cannot be opened for writing: %2.%3 The program must be able to "
                          "write to it and to its folder.")
        .arg(QDir::toNativeSeparators(path), systemText(error), whose);
}

QString folderNotWritableText(const QString& folder, int error) {
    const QString name = QDir::toNativeSeparators(folder);
    QString text = QStringLiteral("The user %1 cannot make files in the folder %2: %3.")
                       .arg(userName(::geteuid()), name, systemText(error));
    struct stat st {};
    bool looked = false;
    try {
        const HeldFolder held(folder);
        looked = ::fstat(held.fd(), &st) == 0;
    } catch (const DbError&) {
    }
    if (error == EROFS)
        return text + QStringLiteral(" The disk it is on may only be read: the program's folder must be on "
                                     "one it may write to.");
    if (!looked)
        return text + QStringLiteral(" The program must be able to make its files there.");
    const QString owner = userName(st.st_uid), group = groupName(st.st_gid);
    text += QStringLiteral(" It belongs to the user %1 and the group %2.").arg(owner, group);
    if (st.st_uid == ::geteuid())
        return text + (st.st_mode & S_IWUSR
                           ? QStringLiteral(" The program must be able to make its files there.")
                           : QStringLiteral(" It is marked so that its owner may not write to "
                                            "it: let it be written to (chmod u+w %1).")
                                 .arg(name));
    // A folder its group may write to is that group's (the README's folder of a group).
    if ((st.st_mode & S_IWGRP) && !(st.st_mode & S_IWOTH))
        return text + QStringLiteral(" Only the members of the group %1 may work in it: run the program as a "
                                     "member of that group (an administrator adds a user to it with "
                                     "usermod -aG %1 <user>; the user logs in again then).")
                          .arg(group);
    return text + QStringLiteral(" Only the user %1 may work in it: run the program as that user, or have "
                                 "that user share the folder with a group of yours, as the README sets up "
                                 "a folder of a group.")
                      .arg(owner);
}

namespace {
// The folder is the user's and no one else may write to it or read in it.
bool isOwnAlone(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// What a test takes for the system's temporary folder (setTemporaryFolderForTests); empty for the program.
QString& temporaryFolderForTests() {
    static QString folder;
    return folder;
}

// The user's folders in the temporary folder are named for the user: "VaviDizer-<user number>", or, where
// another user took that name first, that name and a dash and a random tail.
QByteArray ownFolderName() { return QByteArrayLiteral("VaviDizer-") + QByteArray::number(uint(::geteuid())); }
bool isOwnFolderName(const QByteArray& name) {
    const QByteArray base = ownFolderName();
    return name == base || (name.startsWith(base + '-') && name.size() > base.size() + 1);
}

// Opens the name in the temporary folder when it is a folder of the user's alone (never through a link);
// -1 otherwise.
int openIfOwn(int tempFd, const QByteArray& name) {
    const int fd = ::openat(tempFd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !isOwnAlone(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Every folder of the user's alone in the temporary folder, held, in the order of their names: the same
// for every look, so that two starts at once take their locks in the same order and one of them wins.
std::vector<HeldFolder> ownFoldersIn(int tempFd, const QString& temp) {
    std::vector<HeldFolder> found;
    const int listed = ::openat(tempFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return found;
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (isOwnFolderName(QByteArray(entry->d_name)))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const QByteArray& name : names)
        if (const int fd = openIfOwn(tempFd, name); fd >= 0)
            found.emplace_back(fd, QDir(temp).filePath(QFile::decodeName(name)));
    return found;
}

// Makes a new folder of the user's alone in the temporary folder: under the user's name, or under a name
// of its own where another user took that one. False when none can be made.
bool makeOwnFolderIn(int tempFd) {
    QByteArray name = ownFolderName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::mkdirat(tempFd, name.constData(), 0700) == 0)
            return true;
        if (errno != EEXIST)
            return false;
        // Made meanwhile by another start of the user's: it is the one.
        if (const int fd = openIfOwn(tempFd, name); fd >= 0) {
            ::close(fd);
            return true;
        }
        static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        name = ownFolderName() + '-';
        for (int i = 0; i < 12; ++i)
            name += alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))];
    }
    return false;
}
}   // namespace

std::vector<HeldFolder> ownSessionFolders(bool make) {
    // Not the session's runtime folder: su -l, sudo -u and cron start the user's processes without it, or
    // with another user's, so two copies of the user's would lock in two places. In the temporary folder
    // anyone may make names, and another user may have made the user's name first; but only the user may
    // make a folder of the user's there, and in a sticky folder only the user may remove it. So every
    // folder of the user's alone there is taken, made where there is none: two starts each take all that
    // were there when they looked, the later one's look finds the earlier one's folders, and so they meet
    // in one of them whatever another user made, or removed, meanwhile.
    const QString temp =
        temporaryFolderForTests().isEmpty() ? QStringLiteral("/tmp") : temporaryFolderForTests();
    const int tempFd = ::open(QFile::encodeName(temp).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (tempFd < 0)
        return {};
    const auto closed = qScopeGuard([tempFd] { ::close(tempFd); });
    // A temporary folder that others may change but that is not sticky would let them remove the user's
    // folders: it holds none of the user's.
    struct stat st {};
    if (::fstat(tempFd, &st) != 0 || (st.st_uid != 0 && st.st_uid != ::geteuid()) ||
        ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)))
        return {};
    std::vector<HeldFolder> folders = ownFoldersIn(tempFd, temp);
    if (folders.empty() && make && makeOwnFolderIn(tempFd))
        folders = ownFoldersIn(tempFd, temp);
    return folders;
}

QString ownSessionFolder() {
    const std::vector<HeldFolder> folders = ownSessionFolders(true);
    return folders.empty() ? QString() : folders.front().path();
}

void setTemporaryFolderForTests(const QString& folder) { temporaryFolderForTests() = folder; }

}   // namespace data
