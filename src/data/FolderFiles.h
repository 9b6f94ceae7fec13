#pragma once
// What the program makes, locks and removes in its folder: its databases and their journals, the
// workstations marker, the writers' turn files, the lock files, the settings file's copies, Temp and the
// pictures put there, the compaction's and the restore's files, backups, exports and printed files.
//
// The program works in its folder with the rights of whoever may change the folder, and no more. The
// superuser, in a folder that another user owns or that others may write to, is refused before anything
// there is read, made or removed (checkWhoWorksIn): whoever may change the folder may put a link at any
// of its names, and the superuser's rights would follow it out of the folder (Temp emptied where it
// leads, the settings written into another file). Root in a folder of its own that no one else may write
// is one owner among others. What the program removes there is the name itself, never where a link at it
// leads (removeTree).
//
// Another user gives what it makes the folder's group where that group is one of its own, so that the
// workstations of one group share the folder's files; the owner stays the user who made it.
//
// Locks between workstations are the system's (FolderLock): held on a file that stays in the folder, a
// lock ends with its holder however that ends, and a holder that lives is waited for however slow it is;
// nothing is judged stale.

#include "data/Database.h"

#include <QString>
#include <functional>
#include <sys/types.h>

class QFile;

namespace data {

// Throws DbError naming the folder and who may run the program there when the superuser runs it in a
// folder that another user owns, or that its group or anyone may write to. Nothing is read, made or
// changed to find out but the folder's own entry.
void checkWhoWorksIn(const QString& folder);

// Makes a new file at the path (none may stand there, not even a link) with the flags of ::open (O_CREAT,
// O_EXCL and O_CLOEXEC are added), given the folder's group where it is one of the user's. Returns the
// open file, or -1 with errno set when the system refused to make it.
int makeFile(const QString& path, int flags, mode_t mode);

// The same, opened for writing as the QFile (which must not be open); false, with errno set, when the
// system refused to make it.
bool makeFile(QFile& file, const QString& path, mode_t mode);

// Opens the file for reading and writing when it is there; -1 when nothing stands at the name. Throws
// DbError naming the file when it is there and cannot be opened for writing (fileNotWritableText): it is
// never taken for something else, such as a workstation that holds it.
int openFileIfThere(const QString& path);

// Opens the file for reading and writing, made as makeFile makes it when nothing stands there. Returns
// -1 with errno set when it is not there and cannot be made (a folder the user may not write to). Throws
// as openFileIfThere throws.
int openOrMakeFile(const QString& path, mode_t mode);

// Gives a file or folder that a library has just made at the path (not following a link there) the
// folder's group where it is one of the user's.
void giveToFolder(const QString& path);

// Gives the open file the group where it is one of the user's; leaves it as it is otherwise.
void giveGroup(int fd, gid_t group);

// Makes the folder, and those missing above it, each given to the folder it is made in. Throws DbError
// naming what could not be made.
void makeFolder(const QString& path);

// Removes what stands at the path and, when it is a folder (not a link to one), everything in it, never
// following a link: a link is removed as a link, whatever it leads to. False when something could not be
// removed; nothing at the path is no failure.
bool removeTree(const QString& path);

// How long a step waits for a lock another workstation holds, unless its caller says otherwise.
inline constexpr int kFolderLockWaitMs = 30000;

// A lock between workstations, held by the system on a file of the folder that stays there (made where
// there is none): it ends when it is let go or its holder ends, however (a kill, a power cut of the
// holder's computer as the share tells it), and never otherwise. Let go when it is destroyed.
class FolderLock {
public:
    explicit FolderLock(const QString& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock, waiting while another holds it until `deadline` (milliseconds since the epoch; one
    // try when it has passed): true once held, false when the time is up. Throws DbError naming the file
    // when it cannot be made, or is there and cannot be opened for writing (fileNotWritableText).
    bool take(qint64 deadline);

    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

// For tests only: called with the lock file's path whenever a FolderLock finds its lock held by another
// and begins to wait for it. The program never sets it.
void setLockFoundHeldForTests(std::function<void(const QString& path)> found);

// Why a file of the program is refused when this user cannot open it for writing (`error`, as the system
// says it): names the file, its owner and group, and what to do.
QString fileNotWritableText(const QString& path, int error);

// The names of a user and a group, or their numbers where the system has no name for them.
QString userName(uid_t user);
QString groupName(gid_t group);

}   // namespace data
