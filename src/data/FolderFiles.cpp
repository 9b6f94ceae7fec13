#include "data/FolderFiles.h"

#include "data/ByteLock.h"
#include "data/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace data {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The owner and group of the folder the path is in; false when the system cannot tell them.
bool folderOf(const QString& path, struct stat& folder) {
    return ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) == 0;
}

// The group is the user's effective one or one of its others: the only groups it may give a file.
bool isOwnGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] == group)
            return true;
    return false;
}

}   // namespace

void checkWhoWorksIn(const QString& folder) {
    struct stat st {};
    if (::geteuid() != 0 || ::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return;
    const QString name = QDir::toNativeSeparators(folder);
    if (st.st_uid != 0) {
        const QString user = userName(st.st_uid);
        throw DbError(0, QStringLiteral("The program's folder %1 belongs to the user %2. The superuser does "
                                        "not work in a folder of another user: run it as the user %2, for "
                                        "example with sudo -u %2.")
                             .arg(name, user));
    }
    const bool group = (st.st_mode & S_IWGRP) != 0, anyone = (st.st_mode & S_IWOTH) != 0;
    if (!group && !anyone)
        return;
    const QString groupWrites = QStringLiteral("the group %1").arg(groupName(st.st_gid));
    const QString who = group && anyone ? groupWrites + QStringLiteral(" and anyone")
                        : group         ? groupWrites
                                        : QStringLiteral("anyone");
    throw DbError(0, QStringLiteral("The program's folder %1 may be written to by %2. The superuser works "
                                    "only in a folder that no one else may write to: take that right away "
                                    "(chmod go-w %1), or give the folder to the user who is to run the "
                                    "program, and run it as that user.")
                         .arg(name, who));
}

void giveGroup(int fd, gid_t group) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_gid != group && isOwnGroup(group))
        (void)::fchown(fd, uid_t(-1), group);
}

int makeFile(const QString& path, int flags, mode_t mode) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat folder {};
    if (folderOf(path, folder))
        giveGroup(fd, folder.st_gid);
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
    if (folderOf(path, folder) && ::lstat(name.constData(), &st) == 0 && st.st_gid != folder.st_gid &&
        isOwnGroup(folder.st_gid))
        (void)::lchown(name.constData(), uid_t(-1), folder.st_gid);
}

void makeFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return;
    const QString above = QFileInfo(absolute).absolutePath();
    if (above != absolute)
        makeFolder(above);
    if (::mkdir(QFile::encodeName(absolute).constData(), 0777) != 0) {
        if (errno == EEXIST && QFileInfo(absolute).isDir())
            return;
        throw DbError(0, QStringLiteral("The folder %1 cannot be made: %2")
                             .arg(QDir::toNativeSeparators(absolute), systemText(errno)));
    }
    giveToFolder(absolute);
}

bool removeTree(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    bool removed = true;
    const QDir folder(path);
    for (const QString& entry :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        removed = removeTree(folder.filePath(entry)) && removed;
    return (::rmdir(name.constData()) == 0 || errno == ENOENT) && removed;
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
        m_fd = openOrMakeFile(m_path, 0666);
        if (m_fd < 0)
            throw DbError(0, QStringLiteral("The lock file %1 cannot be made: %2")
                                 .arg(QDir::toNativeSeparators(m_path), systemText(errno)));
    }
    if (tryByteLock(m_fd, F_WRLCK))
        return true;
    if (lockFoundHeld())
        lockFoundHeld()(m_path);
    // Short steps: the one that waits goes on as soon as the holder lets go.
    while (QDateTime::currentMSecsSinceEpoch() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (tryByteLock(m_fd, F_WRLCK))
            return true;
    }
    return false;
}

void setLockFoundHeldForTests(std::function<void(const QString& path)> found) {
    lockFoundHeld() = std::move(found);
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
