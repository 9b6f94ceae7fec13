#pragma once
// What the logins and privileges screen reads, checks and writes, apart from its window: a user's login
// with its rights as ticks of the privilege tree, the lists of users, the save of a login and the copy of
// one user's rights to another. Each write is one transaction whose checks run inside it.
//
// The rule that guards both writes: the program always keeps an administrator, an unblocked login of an
// existing user that holds the Utilities menu, the user master and the privilege screen with its New and
// Edit buttons. A save or copy that would leave none is refused and writes nothing; the very first login
// must itself be one.

#include "data/Database.h"
#include "shell/rules/PrivilegeTree.h"
#include "shell/rules/Refusal.h"

#include <QString>
#include <optional>
#include <vector>

namespace shell {

// A user as the user boxes list it.
struct UserEntry {
    int code = 0;
    QString name;
};
// The blank entry (code 0, one space) and every user above code 0, by name.
std::vector<UserEntry> UserList(data::Database& db);
// The blank entry and every user above code 0 with a login, by name, except the user `exceptCode`.
std::vector<UserEntry> LoginUserList(data::Database& db, int exceptCode);

// A stored login as the screen shows it. The password hash never leaves the database.
struct StoredLogin {
    int userCode = 0;
    QString loginId;
    bool blocked = false;
    TickedNodes ticks;   // the nodes of its privilege rows
};
std::optional<StoredLogin> LoadLogin(data::Database& db, int userCode);

// True when a login of another user than `userCode` has this id (trimmed), without regard to case.
bool LoginIdTaken(data::Database& db, const QString& loginId, int userCode);

// True while no login of an existing user is stored: the next save is the very first login.
bool IsFirstLogin(data::Database& db);

// The codes of the users whose logins are administrators (see above), by code.
std::vector<int> Administrators(data::Database& db);

// The characters the login id box takes (and the password boxes).
inline constexpr int kLoginBoxLength = 15;

// A login as typed on the screen.
struct LoginEntry {
    int userCode = 0;   // whose login is written; 0 when no user is chosen
    QString loginId;    // as typed; stored trimmed
    QString password;   // as typed; stored as a hash of the trimmed text
    QString rePassword;
    QString blocked;   // the Blocked box: "YES", "NO" or blank
    TickedNodes ticks;
    bool editing = false;   // the login is rewritten whole; empty password boxes keep the stored hash
    int createdBy = 0;      // the logged-in user (0 while no login exists)
};

enum class LoginField { None, UserName, LoginId, Password, RePassword, Blocked, FromUser, ToUser };

struct LoginResult {
    bool done = false;
    QString message;                      // the success message
    shell::Refused<LoginField> refusal;   // not done: why, and the box it puts the focus on
    bool clearPasswords = false;          // the two password boxes are emptied with the refusal
};

// Checks the entry and writes the login with one privilege row per tick, in one transaction. What the
// screen's boxes cannot hold is refused as well (a login id longer than its box or with a control
// character, a Blocked other than "YES" or "NO", a tick outside the tree). A refusal writes nothing. A
// database failure throws data::DbError (a user deleted meanwhile is a refused relationship).
LoginResult SaveLogin(data::Database& db, const LoginEntry& entry);

// The copy of one user's privilege rows onto another's (the To user's login row stays as it is).
struct CopyRequest {
    int fromCode = 0;
    QString fromName;   // as the boxes show them, for the messages
    int toCode = 0;
    QString toName;
};

// The checks before the copy. done: the copy may go ahead; then `askReplace` tells whether the To user
// has rows that the copy replaces, which the user must confirm first.
struct CopyCheck : LoginResult {
    bool askReplace = false;
    QString question;
};
CopyCheck CheckCopy(data::Database& db, const CopyRequest& request);

// Replaces the To user's rows with the From user's in one transaction, after the checks of CheckCopy
// again; a failure leaves both users as they were. A database failure throws data::DbError.
LoginResult CopyPrivileges(data::Database& db, const CopyRequest& request);

}   // namespace shell
