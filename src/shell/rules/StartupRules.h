#pragma once
// What start-up, login and the main window's load decide and write, apart from their windows.

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// The running-copy lock of the program on the database of the folder. It lives outside the folder, in a
// folder of this user's own on this computer (data::ownSessionFolder), and is named for the database:
// another workstation or user on a shared folder is no second copy here, and no other user can hold it.
// Empty when the user has no such folder: the second-copy test is left out then.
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
