#include "data/FolderFiles.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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
                   QStringLiteral("The program made %1 and cannot give it to the user %2 and the group %3, "
                                  "whose folder it is: %4. Run the program as the user %2.")
                       .arg(QDir::toNativeSeparators(path), userName(folder.st_uid), groupName(folder.st_gid),
                            systemText(error)));
}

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

int giveOwnerAndGroup(int fd, uid_t owner, gid_t group) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    return give(st, owner, group, [fd](uid_t o, gid_t g) { return ::fchown(fd, o, g); });
}

int makeFile(const QString& path, int flags, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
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

void giveLockFileToFolder(QLockFile& lock) {
    try {
        giveToFolder(lock.fileName());
    } catch (const DbError&) {
        lock.unlock();
        throw;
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
    if (::mkdir(name.constData(), 0777) != 0) {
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
