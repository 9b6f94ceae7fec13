#include "data/FolderFiles.h"

#include "data/Database.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace data {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Gives what `st` describes the owner and group through `change` (an fchown or an lchown of it): 0, or
// why the owner could not be given.
template <typename Change> int give(const struct stat& st, uid_t owner, gid_t group, Change change) {
    if (st.st_uid != owner) {
        if (change(owner, group) == 0)
            return 0;
        const int error = errno;
        if (st.st_gid != group)
            (void)change(uid_t(-1), group);
        return error;
    }
    // Refused to a user who is no member of the group; the file is the user's alone either way.
    if (st.st_gid != group)
        (void)change(uid_t(-1), group);
    return 0;
}

// The owner and group of the folder the path is in; false when the system cannot tell them.
bool folderOf(const QString& path, struct stat& folder) {
    return ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0;
}

// Another user may fail to give a file away: only the superuser's failure leaves the folder's owner a
// file it cannot use.
bool mustBeGiven(int error) { return error != 0 && ::geteuid() == 0; }

DbError notGiven(const QString& path, const struct stat& folder, int error) {
    return DbError(0,
                   QStringLiteral("The program cannot make %1 as the user %2 and the group %3, whose folder "
                                  "it is: %4. Run the program as the user %2.")
                       .arg(QDir::toNativeSeparators(path), userName(folder.st_uid), groupName(folder.st_gid),
                            systemText(error)));
}

// The superuser gives files away with the right to change owners, and takes another's identity for files
// with the rights to change its user and group: as it holds them in effect, or, once it has taken another
// identity (which puts the rights to files out of effect for a while), as it may hold them again.
bool mayMakeAsAnother(bool asItself) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct rights[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, rights) != 0)
        return false;
    const auto holds = [&](int right) {
        const __u32 set =
            asItself ? rights[CAP_TO_INDEX(right)].effective : rights[CAP_TO_INDEX(right)].permitted;
        return (set & CAP_TO_MASK(right)) != 0;
    };
    return holds(CAP_CHOWN) && holds(CAP_SETUID) && holds(CAP_SETGID);
}

// The identity this thread makes files as; asking with an identity no one has changes nothing.
uid_t fileUser() { return uid_t(::setfsuid(uid_t(-1))); }
gid_t fileGroup() { return gid_t(::setfsgid(gid_t(-1))); }

// Gives the open file made at the path to its folder: 0, or the superuser's reason why not.
int givenToFolder(int fd, const QString& path, struct stat& folder) {
    struct stat st {};
    if (!folderOf(path, folder) || ::fstat(fd, &st) != 0)
        return ::geteuid() == 0 ? errno : 0;
    const int error = give(st, folder.st_uid, folder.st_gid,
                           [fd](uid_t owner, gid_t group) { return ::fchown(fd, owner, group); });
    return mustBeGiven(error) ? error : 0;
}

}   // namespace

MadeAs::MadeAs(const QString& path) {
    struct stat folder {};
    if (::geteuid() != 0 || !folderOf(path, folder))
        return;
    const uid_t user = fileUser();
    const gid_t group = fileGroup();
    if (user == folder.st_uid && group == folder.st_gid)
        return;
    if (!mayMakeAsAnother(user == 0))
        throw notGiven(path, folder, EPERM);
    m_group = int(::setfsgid(folder.st_gid));
    m_user = int(::setfsuid(folder.st_uid));
    if (fileUser() != folder.st_uid || fileGroup() != folder.st_gid) {
        giveBack();
        throw notGiven(path, folder, EPERM);
    }
}

void MadeAs::giveBack() {
    const int error = errno;
    if (m_user >= 0)
        ::setfsuid(uid_t(m_user));
    if (m_group >= 0)
        ::setfsgid(gid_t(m_group));
    m_user = m_group = -1;
    errno = error;
}

MadeAs::~MadeAs() { giveBack(); }

int giveOwnerAndGroup(int fd, uid_t owner, gid_t group) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    return give(st, owner, group, [fd](uid_t o, gid_t g) { return ::fchown(fd, o, g); });
}

int makeFile(const QString& path, int flags, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    {
        const MadeAs as(path);
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (fd < 0)
        return -1;
    // Another user's file gets the folder's group here; the superuser's has it already.
    struct stat folder {};
    if (const int error = givenToFolder(fd, path, folder)) {
        ::close(fd);
        ::unlink(name.constData());
        throw notGiven(path, folder, error);
    }
    return fd;
}

bool makeFile(QFile& file, const QString& path, mode_t mode) {
    const int fd = makeFile(path, O_WRONLY, mode);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    errno = EBADF;
    return false;
}

int openFileIfThere(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        throw DbError(0, fileNotWritableText(path, errno));
    return fd;
}

int openOrMakeFile(const QString& path, mode_t mode) {
    // A name another process takes between the two tries is opened on the next round; a link to nothing
    // at the name is neither opened nor made, and ends the rounds.
    for (int round = 0; round < 8; ++round) {
        int fd = openFileIfThere(path);
        if (fd >= 0)
            return fd;
        fd = makeFile(path, O_RDWR, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void giveToFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat folder {
    }, st{};
    if (!folderOf(path, folder) || ::lstat(name.constData(), &st) != 0) {
        if (::geteuid() == 0)
            throw notGiven(path, folder, errno);
        return;
    }
    const int error = give(st, folder.st_uid, folder.st_gid, [&name](uid_t owner, gid_t group) {
        return ::lchown(name.constData(), owner, group);
    });
    if (mustBeGiven(error))
        throw notGiven(path, folder, error);
}

namespace {

// How long a lock file must be seen with no holder before it is taken for one left behind: its maker
// locks it as soon as it has made it, and a holder that lets it go removes it as soon as it has let go.
constexpr qint64 kUnheldMs = 2000;

enum class LeftLock { Judged, Gone, Waits };

// A lock file seen with no holder, and since when.
struct Unheld {
    dev_t device = 0;
    ino_t file = 0;
    qint64 since = 0;
};

QString heldLockText(const QString& path, const struct stat& st) {
    return QStringLiteral("The lock file %1 is held just now by a program of the user %2, and this user "
                          "cannot open it for writing, as the program must. Try again once that program "
                          "has ended: the file is then taken over.")
        .arg(QDir::toNativeSeparators(path), userName(st.st_uid));
}

// Removes the file at the path if it is still the one described: another taker may have put its own in
// its place meanwhile.
void removeIfSame(const QByteArray& name, const struct stat& st) {
    struct stat now {};
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        ::unlink(name.constData());
}

// The lock file at the path as this user finds it when Qt would not take it: one it can open for writing
// and that holds what its holder wrote is Qt's to judge (Judged: by its process on this computer, by its
// age from another). Qt would never take one this user cannot open for writing, nor one its maker never
// wrote into (killed as it made it) before it is as old as a lock lives. Both are judged here by the lock
// every holder keeps on its file while it lives (a share carries it between computers): held, one this
// user cannot open for writing is named with its owner; seen with no holder for kUnheldMs, either is
// removed (Gone), as the folder, not the file, lets this user. `removalLock`: the file is removed under
// the lock that Qt's takers of the same file take (it is a lock file itself, judged alone).
LeftLock judgeLeftLock(const QString& path, std::optional<Unheld>& unheld, bool removalLock) {
    const QByteArray name = QFile::encodeName(path);
    const int forWriting = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const bool writable = forWriting >= 0;
    if (writable)
        ::close(forWriting);
    else if (errno == ENOENT)
        return LeftLock::Gone;
    else if (errno != EACCES && errno != EPERM)
        return LeftLock::Judged;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        return LeftLock::Gone;
    if (fd < 0) {
        if (writable)
            return LeftLock::Judged;
        // Whether a holder lives cannot be told without reading it.
        throw DbError(0, fileNotWritableText(path, EACCES));
    }
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return LeftLock::Judged;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        unheld.reset();
        if (writable)
            return LeftLock::Judged;
        throw DbError(0, errno == EWOULDBLOCK ? heldLockText(path, st) : fileNotWritableText(path, EACCES));
    }
    if (writable && st.st_size > 0) {
        unheld.reset();
        return LeftLock::Judged;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!unheld || unheld->device != st.st_dev || unheld->file != st.st_ino) {
        unheld = Unheld{st.st_dev, st.st_ino, now};
        return LeftLock::Waits;
    }
    if (now - unheld->since < kUnheldMs)
        return LeftLock::Waits;
    QLockFile removal(path + QStringLiteral(".rmlock"));
    if (removalLock && !removal.tryLock(0))
        return LeftLock::Waits;
    removeIfSame(name, st);
    unheld.reset();
    return LeftLock::Gone;
}

}   // namespace

bool takeLockFile(QLockFile& lock, int waitMs) {
    const QString path = lock.fileName();
    const MadeAs as(path);
    const QDeadlineTimer deadline(waitMs);
    std::optional<Unheld> lockUnheld, removalUnheld;
    for (;;) {
        if (lock.tryLock(0)) {
            // Another user's lock file gets the folder's group here; the superuser's has it already.
            giveToFolder(path);
            return true;
        }
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        const LeftLock left = judgeLeftLock(path, lockUnheld, true);
        // Qt's takers of a lock left behind take a removal lock first; one a taker left stops them all.
        if (left != LeftLock::Gone)
            judgeLeftLock(path + QStringLiteral(".rmlock"), removalUnheld, false);
        if (deadline.hasExpired())
            return false;
        // A lock taken over is tried again at once.
        if (left != LeftLock::Gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void makeFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return;
    const QString above = QFileInfo(absolute).absolutePath();
    if (above != absolute)
        makeFolder(above);
    const QByteArray name = QFile::encodeName(absolute);
    int made = 0;
    {
        const MadeAs as(absolute);
        made = ::mkdir(name.constData(), 0777);
    }
    if (made != 0) {
        if (errno == EEXIST && QFileInfo(absolute).isDir())
            return;
        throw DbError(0, QStringLiteral("The folder %1 cannot be made: %2")
                             .arg(QDir::toNativeSeparators(absolute), systemText(errno)));
    }
    try {
        giveToFolder(absolute);
    } catch (const DbError&) {
        ::rmdir(name.constData());
        throw;
    }
}

QString fileNotWritableText(const QString& path, int error) {
    struct stat st {};
    const QString whose = ::stat(QFile::encodeName(path).constData(), &st) == 0
                              ? QStringLiteral(" It belongs to the user %1 and the group %2.")
                                    .arg(userName(st.st_uid), groupName(st.st_gid))
                              : QString();
    return QStringLiteral("The file %1 cannot be opened for writing: %2.%3 The program must be able to "
                          "write to it and to its folder.")
        .arg(QDir::toNativeSeparators(path), systemText(error), whose);
}

QString userName(uid_t user) {
    const passwd* entry = ::getpwuid(user);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

QString groupName(gid_t group) {
    const struct group* entry = ::getgrgid(group);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

}   // namespace data
