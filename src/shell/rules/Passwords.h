#pragma once
// Passwords are kept only as libsodium hashes; this is the one place that checks a typed one.

#include <QString>

namespace shell {

// True when the password matches the stored hash. An empty or malformed hash matches nothing.
bool PasswordMatchesHash(const QString& hash, const QString& password);
// The hash to store for a password (salted, at libsodium's interactive cost). Throws data::DbError when
// no hash can be made (libsodium unusable or out of memory), so that nothing is stored in the clear.
QString HashPassword(const QString& password);

}   // namespace shell
