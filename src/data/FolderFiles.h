#pragma once
// What the program makes in a folder is the folder's: its databases and their journals, the workstations
// marker, the writers' turn files, the lock files, the settings file's copies, Temp and the pictures put
// there, the compaction's and the restore's files, backups, exports and printed files. Made by the
// superuser (the program or its password command run with sudo in the school's folder), each is made as
// the folder's owner and group (MadeAs), so that it is theirs from its first byte: no moment of a kill
// leaves the school's own user a file it is refused, nor one it waits on. What the superuser may not give
// away (no right to change owners, a share that maps the superuser to another user) is refused by name
// before it is made. Another user gives what it makes the folder's group where that group is one of its
// own; the owner stays the user, as only the superuser gives a file away. Every maker of a file or folder
// goes through here, and so does every library call that makes one (the database library's files, Qt's
// lock files and printed files, the spreadsheet library's workbooks).
//
// The settings file is the one file the program replaces rather than makes: the copy that replaces it
// keeps the old file's owner and group, by the same rule (giveOwnerAndGroup).

#include "data/Database.h"

#include <QString>
#include <sys/types.h>

class QFile;
class QLockFile;

namespace data {

// While it lives, whatever this thread makes (by the program itself or by a library it calls) is made as
// the owner and group of the folder of `path` (a file or folder to be made there): the superuser takes
// their identity for the file system alone, and the system gives every file and folder it makes that
// identity as it makes it. Making a file as another user gives it away: the superuser does so only with
// the rights to give files away and to take another's identity for files; without them the constructor
// throws DbError naming `path`, before anything is made. Another user makes its files as itself (their
// group is given after, as makeFile gives it). Nothing else of the process changes: other threads, and
// this one once it is gone, act as before.
class MadeAs {
public:
    explicit MadeAs(const QString& path);
    ~MadeAs();
    MadeAs(const MadeAs&) = delete;
    MadeAs& operator=(const MadeAs&) = delete;

private:
    void giveBack();
    int m_user = -1;   // the identity to give back; -1: not taken
    int m_group = -1;
};

// Gives the open file the owner and group: 0 when it has them now, else the system's reason why the
// owner could not be given (the group is given where the owner is not, when it is one of the user's).
// A group the user is no member of is not given, and no reason: a user's own file stays the user's.
int giveOwnerAndGroup(int fd, uid_t owner, gid_t group);

// Makes a new file at the path (none may stand there) with the flags of ::open (O_CREAT, O_EXCL and
// O_CLOEXEC are added), its folder's (MadeAs). Returns the open file, or -1 with errno set when the system
// refused to make it. Throws DbError naming the file when the superuser may not give it away; nothing is
// made then.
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

// Gives a file or folder that a library has just made at the path, under MadeAs, the folder's group where
// another user made it; throws DbError naming it when the superuser finds it is not the folder's.
void giveToFolder(const QString& path);

// Takes the lock file, waiting up to `waitMs` for another holder to let it go: true once had, false when
// the time is up or it cannot be made (lock.error() tells which). It is made as its folder's (MadeAs). One
// left by a holder that is gone is taken over whoever it belongs to: as Qt takes it over, and also when
// this user cannot open it for writing (an older version's, the superuser's) or its maker never wrote
// into it, once nothing has held it for a moment. Throws DbError naming the file and its owner when this
// user cannot open it for writing and a holder may live (one holds it now, or it cannot even be read):
// never waited on as another workstation's.
bool takeLockFile(QLockFile& lock, int waitMs);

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
