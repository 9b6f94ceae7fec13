#pragma once
// Logins and privilege rows for the tests of the privilege tree, the login rules and their screen.

#include "shell/rules/PrivilegeTree.h"
#include "shell/screens/modVaviDizer.h"
#include "support/TestDatabase.h"

#include <QStringList>
#include <algorithm>
#include <sodium.h>

namespace loginfixture {

using modVaviDizer::gcnnVaviDizer;

// A cheap hash, so that fixtures stay fast; the program itself hashes at the interactive cost.
inline QString quickHash(const QString& password) {
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = password.toUtf8();
    if (sodium_init() < 0 || crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                                               crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return QString();
    return QString::fromLatin1(out);
}

inline const shell::TickedNodes& adminTicks() {
    static const shell::TickedNodes ticks(shell::AdministratorNodes().begin(),
                                          shell::AdministratorNodes().end());
    return ticks;
}

// Stores the rows of the ticks for the user (in addition to the rows it has).
inline void addRights(int userCode, const shell::TickedNodes& ticks) {
    for (const shell::PrivilegeRow& r : shell::RowsOfTicks(ticks))
        gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES (?, ?, ?)",
                              {r.formName, r.buttonName, userCode});
}

// A user with a login as the screen stores it, and its rights.
inline void addLogin(testing::TestDatabase& t, int userCode, const QString& userName, const QString& loginId,
                     const QString& password, const QString& block = QStringLiteral("N"),
                     const shell::TickedNodes& ticks = {}) {
    t.addUser(userCode, userName);
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (?, ?, ?, ?, 0)",
                          {userCode, loginId, quickHash(password.toCaseFolded()), block});
    addRights(userCode, ticks);
}

// The user's rows as "FormName:ButtonName", sorted.
inline QStringList storedRows(int userCode) {
    QStringList rows;
    for (const data::Row& r : gcnnVaviDizer.select(
             "SELECT FormName, ButtonName FROM UserPrivilegeDetails WHERE UserCode=?", {userCode}))
        rows << r.toText(0) + ':' + r.toText(1);
    rows.sort();
    return rows;
}

inline QStringList rowsOf(const shell::TickedNodes& ticks) {
    QStringList rows;
    for (const shell::PrivilegeRow& r : shell::RowsOfTicks(ticks))
        rows << r.formName + ':' + r.buttonName;
    rows.sort();
    return rows;
}

// Every row of both privilege tables, for "nothing was written".
inline QStringList everything() {
    QStringList all;
    for (const data::Row& r :
         gcnnVaviDizer.select("SELECT UserCode, LoginId, Password, Block, CreatedBy FROM UserPrivilegeMaster "
                              "ORDER BY UserCode"))
        all << QStringList{r.toText(0), r.toText(1), r.toText(2), r.toText(3), r.toText(4)}.join('|');
    for (const data::Row& r : gcnnVaviDizer.select(
             "SELECT UserCode, FormName, ButtonName FROM UserPrivilegeDetails ORDER BY UserCode, rowid"))
        all << QStringList{r.toText(0), r.toText(1), r.toText(2)}.join('|');
    return all;
}

inline QString storedHash(int userCode) {
    return gcnnVaviDizer.scalar("SELECT Password FROM UserPrivilegeMaster WHERE UserCode=?", {userCode})
        .toString();
}

}   // namespace loginfixture
