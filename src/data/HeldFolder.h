#pragma once
// Every name the program and the database library make, open, rename or remove in the program's folder
// is taken relative to the folder as it was opened once and held (a descriptor of it), never through the
// folder's name again: a name swapped above the folder, or a folder swapped inside it, cannot lead a step
// elsewhere. A folder inside a held one (Temp, Exports) is opened relative to it and may be held in turn.
// A path that lies in no held folder is walked from the root, one name at a time, for the one step.
//
// A link at one of those names is followed only where the runner made it, as the kernel's protected-links
// rule does in shared folders: another user's link is refused by name (a DbError), or, where the program
// removes, removed as a link. A link that is followed is followed one name at a time under the same rule,
// so that a folder on its way that another user linked elsewhere is refused too. Outside every held folder
// the system's own links (the superuser's, as /lib is) are followed as well. A name made new is made new,
// never through a link, not even one that leads nowhere.
//
// The modes of what is made in a folder are decided here alone, from the folder itself (madeModes): where
// the folder's group may write to it and others may not, it is the group's folder, and everything made
// there is the group's to read and write whatever the umask (files 0660, folders 2770, as a shared
// repository of version control makes its files; folders 3770 in a sticky one, so that they keep each
// member's files their own as it does); anywhere else what is made is the owner's alone (0600, 0700).
// Either way it gets the folder's group where that group is one of the user's own.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace data {

// The system's words for an error number (errno).
QString systemText(int error);

// The names of a user and a group, or their numbers where the system has no name for them.
QString userName(uid_t user);
QString groupName(gid_t group);

// The path made absolute (from the working folder) and clean: the form held folders are known by.
QString cleanAbsolutePath(const QString& path);

// One opened folder; it closes with its last holder. `inHeld`: the folder is held, or lies below one,
// where only the runner's own links are followed.
class FolderDescriptor {
public:
    FolderDescriptor(int fd, QString path, bool inHeld)
        : m_fd(fd), m_path(std::move(path)), m_inHeld(inHeld) {}
    ~FolderDescriptor();
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    int fd() const { return m_fd; }
    const QString& path() const { return m_path; }
    bool inHeld() const { return m_inHeld; }

private:
    int m_fd;
    QString m_path;
    bool m_inHeld;
};

// A folder held for as long as one of its copies lives: paths in it, and below it, are taken relative to
// it by every step of the program and of the database library.
class HeldFolder {
public:
    HeldFolder() = default;
    // Holds the folder at the path: opened relative to a held folder it lies in, else by its name now.
    // Throws DbError naming the folder when it cannot be opened (a link of another user on the way, or
    // nothing there).
    explicit HeldFolder(const QString& path);
    // Holds a folder opened already (the program's first look at its own folder).
    HeldFolder(int fd, const QString& path);

    // Makes the folder new at the path (nothing may stand there, not even a link) with the modes of its
    // folder, and holds the folder it made. Throws DbError naming it when it cannot be made so.
    static HeldFolder makeNew(const QString& path);

    bool isHeld() const { return m_folder != nullptr; }
    QString path() const { return m_folder ? m_folder->path() : QString(); }
    int fd() const { return m_folder ? m_folder->fd() : -1; }
    void release() { m_folder.reset(); }

private:
    std::shared_ptr<FolderDescriptor> m_folder;
};

// A path taken apart: the folder it is in (held, or opened for this one step) and its last name.
struct Place {
    std::shared_ptr<FolderDescriptor> folder;
    QByteArray name;   // as the system takes it; "." for the folder itself
    QString path;      // the whole path, for messages
    int dirfd() const { return folder->fd(); }
};

// Throws DbError naming the folder when the folder the path is in cannot be opened.
Place placeOf(const QString& path);
// True when the path lies in a held folder or below one.
bool isInHeldFolder(const QString& path);

// The modes and group of what is made in the folder (see above).
struct MadeModes {
    mode_t file = 0600;
    mode_t folder = 0700;
    bool groupShares = false;
    gid_t group = gid_t(-1);   // the folder's group, where it is one of the user's; -1 otherwise
};
MadeModes madeModes(int dirfd);

// Gives the open file the group where it is one of the user's own (the only groups a user may give a
// file; the superuser gives none but its own either); leaves it as it is otherwise.
void giveGroup(int fd, gid_t group);

// The refusal of another user's link at the name (a DbError's text): names the link and its owner.
QString linkRefusedText(const QString& path, uid_t owner);

// Whether the link (as fstatat saw it) at a name of the place's folder is one the rule follows.
bool followsLink(const Place& place, const struct stat& link);

// Throws DbError naming the link where a link the rule does not follow stands at the path's name or at a
// folder on its way; nothing else is looked at.
void refuseLinkNotFollowed(const QString& path);

// Opens what stands at the path (no O_CREAT), following a link only where the runner made it. -1 with
// errno set when the system refuses or nothing is there; throws DbError for another user's link.
int openExisting(const QString& path, int flags);
int openExisting(const Place& place, int flags);

// Makes a new file at the path (nothing may stand there, not even a link), opened with the flags (O_CREAT,
// O_EXCL and O_CLOEXEC are added), with the modes and group of its folder. -1 with errno set when the
// system refuses (EEXIST: something stands there).
int makeFile(const QString& path, int flags);
int makeFile(const Place& place, int flags);

// Opens the file when it is there (as openExisting), else makes it (as makeFile). A link of the runner's
// that leads nowhere is neither followed nor replaced: -1 with ENOENT.
int openOrMakeFile(const QString& path, int flags);
int openOrMakeFile(const Place& place, int flags);

// What stands at the path, not following a link; nullopt when nothing does (or it cannot be looked at).
std::optional<struct stat> lookAt(const QString& path);
// What the path leads to, following a link only where the runner made it (another's link is itself).
std::optional<struct stat> statOf(const QString& path);
bool standsAt(const QString& path);

// Removes what stands at the path (a link as a link). True when it is gone, or nothing stood there.
bool removeFile(const QString& path);

// Removes what stands at the path and, when it is a folder (not a link to one), everything in it, through
// folders held one by one, never following a link. False when something could not be removed; nothing at
// the path is no failure.
bool removeTree(const QString& path);

// Renames one name over another (each in its folder as placeOf takes it); a link at either is the link.
// False with errno set when the system refuses.
bool renameFile(const QString& from, const QString& to);

// Renames `from` to `to` only where nothing stands at `to` (not even a link): false with errno EEXIST
// when something does, or as the system refuses.
bool renameNew(const QString& from, const QString& to);

// Where the link at the path leads, as a path (a relative target counts from the link's folder); empty
// when no link stands there.
QString linkTarget(const QString& path);

// The path at the end of the links the rule follows from the path (clean and absolute): at a name where
// no such link stands it stops, another user's link there being that name itself, never followed.
QString ownLinksFollowed(const QString& path);

// Makes a new folder at the place (nothing may stand there, not even a link) with the modes and group of
// the folder it is made in, and opens it: -1 with errno set when the system refuses (EEXIST: something
// stands there).
int makeNewFolder(const Place& place);

// Makes the folder where none stands, and those missing above it, each with the modes of the folder it
// is made in; one there (or the runner's link to one) is left as it is. Throws DbError naming what could
// not be made.
void makeFolder(const QString& path);

// The names in the folder (not "." and ".."), each with what it is, not following links.
struct FolderEntry {
    QString name;
    bool isFile = false;   // a regular file
};
std::vector<FolderEntry> entriesOf(const QString& folder);

// Opens `file` on the descriptor, which the file then owns; a descriptor it cannot take is closed. False
// when fd is -1 (errno as its opening left it) or the file cannot take it.
bool openOnDescriptor(QFile& file, int fd, QIODevice::OpenMode mode);

// Forces the folder's names (a rename, a removal) to the disk; false where the file system cannot.
bool syncFolder(const QString& folder);

// The longest file name, in bytes, that the file system of the folder takes.
qsizetype fileNameLimit(const QString& folder);

// What stands at a name that is no regular file, in a refusal's words: "it is a named pipe, not a regular
// file" (a folder, a device, a socket).
QString notARegularFileText(mode_t mode);
// The same as a noun: "a named pipe" (a folder, a device, a socket, a special file).
QString fileKindText(mode_t mode);

// A path as a shell takes it whole, in single quotes: for the one command a message names.
QString shellQuoted(const QString& path);

// Opens the regular file that stands at the path (as openExisting does), never waiting: a named pipe, a
// socket, a device or a folder there (or where the runner's own link leads) is refused by name (a
// DbError: "The file ... cannot be written: it is a named pipe, not a regular file."), looked at before it
// is opened, as opening a device may do something of its own, and checked again on the descriptor opened
// (without waiting, O_NONBLOCK, which is cleared once it is known to be a regular file). With O_CREAT in
// the flags the file is made where nothing stands there (as openOrMakeFile), with O_EXCL made new (as
// makeFile). -1 with errno set as openExisting.
int openRegularFile(const QString& path, int flags);
int openRegularFile(const Place& place, int flags);
// The same, making the file where nothing stands at the path (O_CREAT).
int openOrMakeRegularFile(const QString& path, int flags);

// A database that the program or the database library opens or makes in a held folder (the program's
// databases, their copies, parts and .new files, a backup's part) is the file itself at its own name, so
// that its journal, its writers' turn file and the workstations marker stand beside it for every
// workstation: no link stands at the name, not even one of the runner's, and the file has no second name
// (a hard link). Opened as openRegularFile opens a file (never waiting, a regular file), with the flags
// (O_CREAT: made new where nothing stands there; O_EXCL: made new), without following a link at the
// name; what stands there is looked at before it is opened and the descriptor opened is checked again,
// and anything else is refused by name (a DbError saying what stands there and what to do). A database
// in no held folder (a restore's source, typed by the user) is opened as openRegularFile opens it. -1
// with errno set when the system refuses or nothing is there.
int openDatabaseAtItsName(const Place& place, int flags);
int openDatabaseAtItsName(const QString& path, int flags);

// Throws the refusal openDatabaseAtItsName would give for what stands at the path now (looked at by name, so
// that a step is refused before it changes anything; the open still checks its descriptor). Nothing
// where nothing stands there, or where the path lies in no held folder.
void refuseDatabaseNotAtItsName(const QString& path);

}   // namespace data
