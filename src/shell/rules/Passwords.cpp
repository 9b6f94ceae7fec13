#include "shell/rules/Passwords.h"

#include <sodium.h>

namespace shell {

bool PasswordMatchesHash(const QString& hash, const QString& password) {
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray h = hash.toUtf8();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size())) == 0;
}

}   // namespace shell
