#pragma once
// What the program makes in a folder is the folder's: its databases, the workstations marker, the
// writers' turn files, the lock files, the settings file's copies, Temp and the pictures put there, the
// compaction's and the restore's files, backups and exports. Made by the superuser (the program or its
// password command run with sudo in the school's folder), each is given to the folder's owner and group as
// soon as it is made, before anything goes into it, so that the school's own user is never refused a file
// the program made, nor kept waiting on one; what the superuser cannot give away (no right to change
// owners, a share that maps the superuser to another user) is removed again and refused, by name. Another
// user gives what it makes the folder's group where that group is one of its own; the owner stays the
// user, as only the superuser gives a file away. Every maker of a file or folder goes through here.
//
// The settings file is the one file the program replaces rather than makes: the copy that replaces it
// keeps the old file's owner and group, by the same rule (giveOwnerAndGroup).

#include "data/Database.h"

#include <QString>
#include <sys/types.h>

class QFile;
class QLockFile;

namespace data {

// Gives the open file the owner and group: 0 when it has them now, else the system's reason why the
// owner could not be given (the group is given where the owner is not, when it is one of the user's).
// A group the user is no member of is not given, and no reason: a user's own file stays the user's.
int giveOwnerAndGroup(int fd, uid_t owner, gid_t group);

// Makes a new file at the path (none may stand there) with the flags of ::open (O_CREAT, O_EXCL and
// O_CLOEXEC are added) and given to its folder. Returns the open file, or -1 with errno set when the
// system refused to make it. Throws DbError naming the file when the superuser could not give it away;
// it is removed then.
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
// as openFileIfThere and makeFile throw.
int openOrMakeFile(const QString& path, mode_t mode);

// Gives a file or folder that a library has just made at the path (a database, a lock file, a workbook)
// to its folder; throws DbError naming it, as makeFile does, without removing it.
void giveToFolder(const QString& path);

// Gives the lock file just taken to its folder; throws DbError naming it when it cannot be given, with
// the lock let go (which removes the file).
void giveLockFileToFolder(QLockFile& lock);

// Makes the folder, and those missing above it, each given to the folder it is made in. Throws DbError
// naming what could not be made or given (a folder made and not given is removed again).
void makeFolder(const QString& path);

// Why a file of the program is refused when this user cannot open it for writing (`error`, as the system
// says it): names the file, its owner and group, and what to do.
QString fileNotWritableText(const QString& path, int error);

// The names of a user and a group, or their numbers where the system has no name for them.
QString userName(uid_t user);
QString groupName(gid_t group);

}   // namespace data
