#include "shell/rules/LockRules.h"

#include "shell/rules/Passwords.h"
#include "shell/rules/StartupRules.h"

namespace shell {

namespace {
bool isUnblocked(const data::Row& r, int column) {
    return !r.isNull(column) && r.toText(column).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
}
}   // namespace

bool UnlockAccepted(data::Database& db, int userCode, const QString& loginId, const QString& password) {
    if (loginId.isEmpty() || password.isEmpty())
        return false;
    if (!db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster")))
        return true;
    if (userCode == 0)
        return CheckLogin(db, loginId, password).result == LoginCheck::Result::Accepted;
    const data::Rows rows =
        db.select(QStringLiteral("SELECT LoginId, Password, Block FROM UserPrivilegeMaster WHERE UserCode=?"),
                  {userCode});
    for (const data::Row& r : rows)
        if (r.toText(0).compare(loginId, Qt::CaseInsensitive) == 0 && isUnblocked(r, 2) &&
            PasswordMatchesHash(r.toText(1), password))
            return true;
    return false;
}

}   // namespace shell
