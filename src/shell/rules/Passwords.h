#pragma once
// Passwords are kept only as libsodium hashes; this is the one place that checks a typed one.

#include <QString>

namespace shell {

// True when the password matches the stored hash. An empty or malformed hash matches nothing.
bool PasswordMatchesHash(const QString& hash, const QString& password);

}   // namespace shell
