#pragma once
// Who works in the program's folder, and the locks between the workstations that share it.
//
// The program looks at its folder once, at the first step of the process, before anything reads in it,
// and holds it (holdProgramFolder): from then on every name of the folder is taken relative to it
// (HeldFolder.h). The superuser works only in a folder of its own that no one else may write to, under
// folders no one else may change (each the superuser's, and writable by no one else unless sticky, as the
// system's temporary folder is): whoever may change the folder, or rename it or a folder above it, could
// lead the superuser's rights out of it. Anywhere else, or where the look fails, the start is refused by
// name before anything there is read (programFolderRefusal).
//
// Locks between workstations are the system's (FolderLock): held on a file that stays in the folder, a
// lock ends with its holder however that ends, and a holder that lives is waited for however slow it is;
// nothing is judged stale. A lock the system cannot take at all (a share without locks) is told as such.

#include "data/Database.h"
#include "data/HeldFolder.h"

#include <QString>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace data {

// Looks at the folder and holds it as the program's folder for the rest of the run (one held before is
// let go). Run by the superuser, the folders from the root down are opened one by one, never through a
// link, and each is checked as it is held; the refusal, if any, is kept for programFolderRefusal. Reads
// nothing in the folder.
void holdProgramFolder(const QString& path);

// The program's folder as held; not held before holdProgramFolder.
HeldFolder programFolder();

// Why the program may not work in its held folder (the superuser in a folder another user owns or may
// change, or under one, or where the look failed; anyone where the folder could not be opened); empty
// when it may.
QString programFolderRefusal();

// Opens the file for reading and writing when it is there; -1 when nothing stands at the name. Throws
// DbError naming the file when it is there and cannot be opened for writing (fileNotWritableText), or is
// another user's link: it is never taken for something else, such as a workstation that holds it.
int openFileIfThere(const QString& path);

// Opens the file for reading and writing, made new (HeldFolder.h) when nothing stands there. Returns -1
// with errno set when it is not there and cannot be made (a folder the user may not write to). Throws as
// openFileIfThere throws.
int openOrMakeLockFile(const QString& path);

// How long a step waits for a lock another workstation holds, unless its caller says otherwise.
inline constexpr int kFolderLockWaitMs = 30000;

// Takes the lock on the byte of the open file (ByteLock.h) without waiting: true once held, false while
// another holds it. Throws DbError naming the file when the system cannot lock it at all.
bool tryLockOrThrow(int fd, short type, const QString& path, off_t offset = 0);

// Why the system refuses to lock the file (`error`, as it says it): names the file and what the folder
// needs.
QString lockRefusedText(const QString& path, int error);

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
    // when it cannot be made, is there and cannot be opened for writing (fileNotWritableText), or cannot
    // be locked at all (lockRefusedText).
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

// Why a file of the program cannot be made in the folder when this user may not make files there
// (`error`, as the system says it): names the user, the folder, its owner and group, and what to do.
QString folderNotWritableText(const QString& folder, int error);

// The folders of the user's own on this computer, for files of this user's alone (the running-copy lock),
// held: every folder of the user's alone in the system's temporary folder named for the user
// ("VaviDizer-<user number>", or that and a random tail where another user made that name first), one
// made where there is none (`make`). The temporary folder is taken by its fixed name (/tmp), never from the
// environment (TMPDIR, or the session's runtime folder XDG_RUNTIME_DIR, which su -l, sudo -u and cron
// leave out or point elsewhere): every process of the user's on the computer looks in the same place. Two
// looks of the user's share a folder whatever another user makes or removes in the temporary folder
// meanwhile: the later look finds every folder the earlier one found or made, as only the user may make
// or remove them there. Empty when there is none (the temporary folder is one others may change and not
// sticky, or no folder can be made there).
std::vector<HeldFolder> ownSessionFolders(bool make);

// The first of the user's own folders above (one made where there is none); empty when there is none.
QString ownSessionFolder();

// For tests: the folder taken for the system's temporary folder above (empty: /tmp again), so that a
// test's processes stand for copies on computers of their own, or meet what another user made there. The
// program never sets it.
void setTemporaryFolderForTests(const QString& folder);

}   // namespace data
