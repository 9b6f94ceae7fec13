#pragma once
// Logins written straight into the database, as the logins and privileges screen saves them: the password
// as its libsodium hash (made with the smallest work factors, so that tests stay quick).

#include "support/TestDatabase.h"

#include <QString>
#include <QVariant>
#include <sodium.h>

namespace testing {

inline QString hashOf(const QString& password) {
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = password.toUtf8();
    if (sodium_init() < 0 || crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                               crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return QString();
    return QString::fromLatin1(out);
}

// A user with a login; its password hashed as the program stores it now (case-folded), or as it was
// stored before passwords ignored case (as typed).
inline void addLogin(TestDatabase& t, int userCode, const QString& userName, const QString& loginId,
                     const QString& password, const QVariant& block = QStringLiteral("N"),
                     bool hashedAsTyped = false) {
    t.addUser(userCode, userName);
    t.db().execute("INSERT INTO UserPrivilegeMaster VALUES (?, ?, ?, ?, 0)",
                   {userCode, loginId, hashOf(hashedAsTyped ? password : password.toCaseFolded()), block});
}

}   // namespace testing
