#pragma once
// Passwords are kept only as libsodium hashes; this is the one place that checks a typed one.

#include <QString>

namespace shell {

// True when the password matches the stored hash. An empty or malformed hash matches nothing.
bool PasswordMatchesHash(const QString& hash, const QString& password);
// The hash to store for a password (salted, at libsodium's interactive cost). Throws data::DbError when
// no hash can be made (libsodium unusable or out of memory), so that nothing is stored in the clear.
QString HashPassword(const QString& password);

// Login passwords compare without regard to case: the hash stored for a login is that of the password
// with its letters case-folded.
QString HashLoginPassword(const QString& password);
// True when the typed password is the login's. Hashes stored before logins ignored case are of the
// password as it was typed: such a hash still matches the password in its own case, and `asTyped` then
// tells the caller that the hash should be replaced by HashLoginPassword's.
bool LoginPasswordMatches(const QString& hash, const QString& password, bool* asTyped = nullptr);

}   // namespace shell
