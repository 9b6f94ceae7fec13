#include "data/StickyFolder.h"

#include "data/Database.h"
#include "data/HeldFolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace data {

namespace {

// Another member's file in a sticky folder, as the system decides it: the owner of what stands at the
// name and of its folder, neither of them the runner (the superuser may all the same).
struct OthersFile {
    QString path;
    QString folder;
    uid_t owner = 0;
    uid_t folderOwner = 0;
    gid_t group = 0;   // the folder's
    // Why the file's owner, and the folder's, are none of those who run the program in the folder; empty
    // where they are.
    QString ownerCannotRun;
    QString folderOwnerCannotRun;
};

// True where the system's account of the user puts it in the group, as its first group or another.
bool isInGroup(const passwd& account, gid_t group) {
    if (account.pw_gid == group)
        return true;
    std::vector<gid_t> groups(64);
    for (int round = 0; round < 4; ++round) {
        int count = int(groups.size());
        if (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) >= 0)
            return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
        groups.resize(size_t(std::max(count, int(groups.size()) * 2)));
    }
    return false;
}

// Why the user is none of those who run the program in the folder, a group's (its group may write to it,
// others may not): the superuser is refused in any folder another may write to, a user whose account the
// system keeps outside the folder's group is no member of it (one who left it, say), and neither is a
// number the system keeps no account of (a user whose account was removed: the next account made may be
// given that number, and with it the folder and its key). Empty where the user is a member, or where the
// system's lists could not be read to tell by (a directory service out of reach): nothing is guessed.
QString whyCannotRun(uid_t user, const struct stat& folder) {
    if ((folder.st_mode & S_IWGRP) == 0 || (folder.st_mode & S_IWOTH) != 0)
        return {};
    if (user == 0)
        return QStringLiteral("the superuser runs the program in no folder its group may write to");
    errno = 0;
    const passwd* account = ::getpwuid(user);
    if (account == nullptr) {
        const bool notThere =
            errno == 0 || errno == ENOENT || errno == ESRCH || errno == EBADF || errno == EPERM;
        return notThere ? QStringLiteral("the system keeps no account of the user %1").arg(user) : QString();
    }
    if (isInGroup(*account, folder.st_gid))
        return {};
    return QStringLiteral("the user %1 is not in the folder's group %2")
        .arg(userName(user), groupName(folder.st_gid));
}

// Where the file's owner is none of those who run the program in the folder: why, and the one command by
// which the superuser gives the file (with the folder, where its owner is none of them either, and the
// other files of the step that such a user holds) to the runner, a member of the folder's group. Empty
// where the owner is one: that member, or the folder's owner, does the step.
QString giveToAMember(const OthersFile& f, const QStringList& alsoHeld = {}) {
    if (f.ownerCannotRun.isEmpty())
        return {};
    QStringList given;
    if (!f.folderOwnerCannotRun.isEmpty())
        given << shellQuoted(f.folder);
    given << shellQuoted(f.path);
    for (const QString& path : alsoHeld)
        if (const QString quoted = shellQuoted(path); !given.contains(quoted))
            given << quoted;
    QString why = f.ownerCannotRun;
    if (!f.folderOwnerCannotRun.isEmpty() && f.folderOwner != f.owner)
        why += QStringLiteral(", and ") + f.folderOwnerCannotRun;
    return QStringLiteral("; %1: give %2 to a member of the group %3 (as the superuser: chown %4:%3 %5)")
        .arg(why, given.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"), groupName(f.group),
             userName(::geteuid()), given.join(u' '));
}

std::optional<OthersFile> othersFile(const QString& path) {
    const uid_t runner = ::geteuid();
    if (runner == 0)
        return std::nullopt;
    try {
        const Place place = placeOf(path);
        struct stat folder {};
        struct stat file {};
        if (::fstat(place.dirfd(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0 ||
            ::fstatat(place.dirfd(), place.name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        if (file.st_uid == runner || folder.st_uid == runner)
            return std::nullopt;
        return OthersFile{place.path,
                          QFileInfo(place.path).absolutePath(),
                          file.st_uid,
                          folder.st_uid,
                          folder.st_gid,
                          whyCannotRun(file.st_uid, folder),
                          whyCannotRun(folder.st_uid, folder)};
    } catch (const DbError&) {
        return std::nullopt;   // a link of another user on the way: told by the step that goes there
    }
}

QString whoMay(const OthersFile& f) {
    return f.owner == f.folderOwner
               ? QStringLiteral("only the user %1, who owns the folder too,").arg(userName(f.owner))
               : QStringLiteral("only the user %1 or the folder's owner %2")
                     .arg(userName(f.owner), userName(f.folderOwner));
}

QString stickyBit(const OthersFile& f) {
    return QStringLiteral("its folder %1 has the sticky bit, which keeps each user's files there their own")
        .arg(QDir::toNativeSeparators(f.folder));
}

}   // namespace

std::optional<QString> othersFileRefusal(const QString& path) {
    const std::optional<OthersFile> f = othersFile(path);
    if (!f)
        return std::nullopt;
    return QStringLiteral("it belongs to the user %1, and %2: %3 may replace or remove it%4")
        .arg(userName(f->owner), stickyBit(*f), whoMay(*f), giveToAMember(*f));
}

void refuseOthersFiles(const QString& refused, const QStringList& paths) {
    std::optional<OthersFile> first;
    QStringList alsoHeld;   // the step's other files that a user who cannot run the program there holds
    for (const QString& path : paths)
        if (std::optional<OthersFile> f = othersFile(path)) {
            if (!first)
                first = std::move(f);
            else if (!f->ownerCannotRun.isEmpty())
                alsoHeld << f->path;
        }
    if (first)
        throw DbError(0, QStringLiteral("%1: %2 would be replaced or removed, but it belongs to the user %3, "
                                        "and %4: %5 may do this%6.")
                             .arg(refused, QDir::toNativeSeparators(first->path), userName(first->owner),
                                  stickyBit(*first), whoMay(*first), giveToAMember(*first, alsoHeld)));
}

bool mayReplaceOrRemove(const QString& path) { return !othersFile(path).has_value(); }

bool mayRemoveWhole(const QString& folder) {
    if (!mayReplaceOrRemove(folder))
        return false;
    const std::optional<struct stat> st = lookAt(folder);
    return ::geteuid() == 0 || !st || !S_ISDIR(st->st_mode) || (st->st_mode & S_ISVTX) == 0 ||
           st->st_uid == ::geteuid();
}

bool keepsJournalsInPlace(const QString& file) {
    try {
        const Place place = placeOf(file);
        struct stat folder {};
        return ::fstat(place.dirfd(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0;
    } catch (const DbError&) {
        return false;
    }
}

}   // namespace data
