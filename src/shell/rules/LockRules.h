#pragma once
// Whether a typed login id and password unlock the locked program.

#include "data/Database.h"

#include <QString>

namespace shell {

// The pair (both already trimmed) unlocks when it is the current login of the logged-in user: the login
// id and the password without regard to case, whether or not the login was blocked since.
// While no login exists at all, any non-empty pair unlocks. A session that began without a login (the
// first run) but in which logins were made since, unlocks with any login that could log in now.
bool UnlockAccepted(data::Database& db, int userCode, const QString& loginId, const QString& password);

}   // namespace shell
