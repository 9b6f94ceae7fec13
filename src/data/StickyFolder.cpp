#include "data/StickyFolder.h"

#include "data/Database.h"
#include "data/HeldFolder.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

// Another member's file in a sticky folder, as the system decides it: the owner of what stands at the
// name and of its folder, neither of them the runner (the superuser may all the same).
struct OthersFile {
    QString path;
    QString folder;
    uid_t owner = 0;
    uid_t folderOwner = 0;
};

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
        return OthersFile{place.path, QFileInfo(place.path).absolutePath(), file.st_uid, folder.st_uid};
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
    return QStringLiteral("it belongs to the user %1, and %2: %3 may replace or remove it")
        .arg(userName(f->owner), stickyBit(*f), whoMay(*f));
}

void refuseOthersFiles(const QString& refused, const QStringList& paths) {
    for (const QString& path : paths)
        if (const std::optional<OthersFile> f = othersFile(path))
            throw DbError(0, QStringLiteral("%1: %2 would be replaced or removed, but it belongs to the user "
                                            "%3, and %4: %5 may do this.")
                                 .arg(refused, QDir::toNativeSeparators(f->path), userName(f->owner),
                                      stickyBit(*f), whoMay(*f)));
}

bool mayReplaceOrRemove(const QString& path) { return !othersFile(path).has_value(); }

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
