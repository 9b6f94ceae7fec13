/*
 * Hashes and checks passwords in libsodium's crypto_pwhash string form, and builds login checks
 * that ignore case by case-folding the password before it is hashed.
 */
#include "shell/rules/Passwords.h"

#include "data/Database.h"

#include <sodium.h>

namespace shell {

bool PasswordMatchesHash(const QString& hash, const QString& password) {
    // sodium_init runs on every check, and a failed init counts as no match, as an empty hash
    // does.
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray h = hash.toUtf8();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size())) == 0;
}

QString HashPassword(const QString& password) {
    // crypto_pwhash_str writes a NUL-terminated ASCII string into out, and fromLatin1 reads it up
    // to that NUL.
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = password.toUtf8();
    if (sodium_init() < 0 ||
        crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw data::DbError(0, QStringLiteral("The password could not be protected. Nothing was saved."));
    return QString::fromLatin1(out);
}

QString HashLoginPassword(const QString& password) { return HashPassword(password.toCaseFolded()); }

bool LoginPasswordMatches(const QString& hash, const QString& password, bool* asTyped) {
    if (asTyped)
        *asTyped = false;
    const QString folded = password.toCaseFolded();
    if (PasswordMatchesHash(hash, folded))
        return true;
    // When folding changes nothing, the as-typed check would only repeat the first one, so it is
    // skipped. For "Abc", "abc" is tried first and then "Abc".
    if (folded == password || !PasswordMatchesHash(hash, password))
        return false;
    if (asTyped)
        *asTyped = true;
    return true;
}

}   // namespace shell
