#pragma once
// Whether a typed login id and password unlock the locked program.

#include "data/Database.h"

#include <QString>

namespace shell {

// The pair (both already trimmed) unlocks when it is the current login of the logged-in user: the login
// id without regard to case, the password against its stored hash (with case), and the login not blocked.
// While no login exists at all, any non-empty pair unlocks. A session that began without a login (the
// first run) but in which logins were made since, unlocks with any login that could log in now.
bool UnlockAccepted(data::Database& db, int userCode, const QString& loginId, const QString& password);

}   // namespace shell
