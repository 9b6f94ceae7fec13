#include "shell/rules/LockRules.h"

#include "shell/rules/Passwords.h"
#include "shell/rules/StartupRules.h"

namespace shell {

bool UnlockAccepted(data::Database& db, int userCode, const QString& loginId, const QString& password) {
    if (loginId.isEmpty() || password.isEmpty())
        return false;
    if (!db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster")))
        return true;
    if (userCode == 0)
        return CheckLogin(db, loginId, password).result == LoginCheck::Result::Accepted;
    const data::Rows rows = db.select(
        QStringLiteral("SELECT LoginId, Password FROM UserPrivilegeMaster WHERE UserCode=?"), {userCode});
    // A block made during the session takes effect at the next login: the own pair still unlocks.
    for (const data::Row& r : rows)
        if (r.toText(0).compare(loginId, Qt::CaseInsensitive) == 0 &&
            LoginPasswordMatches(r.toText(1), password))
            return true;
    return false;
}

}   // namespace shell
