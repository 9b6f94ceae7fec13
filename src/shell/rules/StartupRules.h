#pragma once
// What start-up, login and the main window's load decide and write, apart from their windows.

#include "data/Database.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace shell {

// The running-copy lock of the program on the database of the folder. It lives outside the folder, in the
// folders of this user's own on this computer (data::ownSessionFolders), and is named for the database:
// another workstation or user on a shared folder is no second copy here, and no other user can hold it.
class RunningCopyLock {
public:
    explicit RunningCopyLock(const QString& folder);
    ~RunningCopyLock();
    RunningCopyLock(const RunningCopyLock&) = delete;
    RunningCopyLock& operator=(const RunningCopyLock&) = delete;

    enum class Taken {
        Here,            // held in each of the user's folders that takes a lock file, until destroyed
        ByAnotherCopy,   // another copy holds it in one of them: nothing is held
        Nowhere,         // no folder of the user's takes it: the second-copy test is left out
    };
    // Takes the lock, without waiting, in every folder of the user's own that there is (one made where
    // there is none): a later copy finds it held in one of them, whatever another user made or removed in
    // the temporary folder meanwhile.
    Taken take();

private:
    QString m_name;
    std::vector<data::HeldFolder> m_folders;
    std::vector<std::unique_ptr<data::FolderLock>> m_locks;
};

// The name of the lock file of the folder's running copies, in every folder of the user's own.
QString RunningCopyLockName(const QString& folder);

// The lock file's path in the first folder of the user's own (one made where there is none); empty when
// there is none.
QString RunningCopyLockPath(const QString& folder);

// The login check of a typed pair (both already trimmed).
struct LoginCheck {
    enum class Result { FirstRun, WrongPair, Blocked, Accepted };
    Result result = Result::WrongPair;
    int userCode = 0;
    QString userName;
};

// FirstRun while no login exists at all. Otherwise the login id matches without regard to case and the
// password against its stored hash (with case); a login whose user is gone matches nothing. A matching
// login whose Block is not "N" (in either case) is Blocked.
LoginCheck CheckLogin(data::Database& db, const QString& loginId, const QString& password);

// The keys of the user's "D" privilege rows, in the order stored: each enables the menu "mnu" + key.
QStringList MenuKeys(data::Database& db, int userCode);

// One AccessedDate row with today's date.
void LogStart(data::Database& db);

// The confirm-exit option: "Y" on, "N" off (exactly, with case); anything else, or no row, leaves it unset.
std::optional<bool> ReadConfirmExitOption(data::Database& db);

}   // namespace shell
