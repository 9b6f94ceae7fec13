/*
 * Checks and writes logins and their privilege rows while keeping at least one administrator.
 * SaveLogin and CopyPrivileges each open a transaction, make their writes, then ask Administrators
 * about the result; a refusal returns without commit, which the header states writes nothing.
 * CheckCopy runs the same applyCopy in a trial transaction it never commits. Refusals carry a
 * message and the box to focus.
 */
#include "shell/rules/LoginRules.h"

#include "shell/rules/Passwords.h"

#include <algorithm>

namespace shell {

namespace {

// The refusal names the ticks an administrator's login needs, each as its path in the tree.
QString administratorNeeded() {
    QStringList ticks;
    // Each administrator node's path is built upward through parentIndex and prepended. Index 0
    // ends the walk and its caption is left out, so a node under X under Y reads 'Y > X > node'.
    for (int index : AdministratorNodes()) {
        QStringList path;
        for (int i = index; i > 0; i = PrivilegeNodeAt(i).parentIndex)
            path.prepend(PrivilegeNodeAt(i).caption);
        ticks << QLatin1Char('\'') + path.join(QStringLiteral(" > ")) + QLatin1Char('\'');
    }
    return QStringLiteral("Atleast One User Should Have Privilege To 'Utility Privilege' Menu\r\n"
                          "Tick For That User: ") +
           ticks.join(QStringLiteral(", "));
}
const QString kCannotBlockAll = QStringLiteral("All The Users Cannot Be Blocked");

// By default a refusal focuses no box and keeps the password boxes as they are.
LoginResult refused(const QString& message, LoginField focus = LoginField::None,
                    bool clearPasswords = false) {
    LoginResult r;
    r.refusal = {message, focus};
    r.clearPasswords = clearPasswords;
    return r;
}

// What the screen's boxes cannot hold, refused in the rule so that another caller cannot store it
// either: a login id longer than its box or holding a character no key types (a NUL would be stored cut
// at it), a Blocked other than the box's two values, a tick of a node the tree does not have.
std::optional<LoginResult> refusalOfValues(const QString& loginId, const QString& blocked,
                                           const TickedNodes& ticks) {
    // The length is counted in UTF-16 units against the box's 15.
    if (loginId.size() > kLoginBoxLength)
        return refused(QStringLiteral("Login ID Can Have At Most %1 Characters").arg(kLoginBoxLength),
                       LoginField::LoginId);
    if (std::any_of(loginId.begin(), loginId.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return refused(QStringLiteral("Login ID Holds A Character That Cannot Be Typed"),
                       LoginField::LoginId);
    // The caller passes the Blocked text already trimmed; the test is exact, so "yes" is refused.
    if (blocked != QLatin1String("YES") && blocked != QLatin1String("NO"))
        return refused(QStringLiteral("Select Whether User Is Blocked Or Not"), LoginField::Blocked);
    // Valid ticks run from 1 to the tree's size; only the first and last ticks are tested. With a
    // 40-node tree, ticks starting at 0 or ending at 41 are refused.
    if (!ticks.empty() && (*ticks.begin() < 1 || *ticks.rbegin() > int(PrivilegeTree().size())))
        return refused(QStringLiteral("Selected Privilege Does Not Exist"));
    return std::nullopt;
}

LoginResult succeeded(const QString& message) {
    LoginResult r;
    r.done = true;
    r.message = message;
    return r;
}

bool contains(const std::vector<int>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool hasLogin(data::Database& db, int userCode) {
    return db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster WHERE UserCode=?"), {userCode});
}

// Ordering by rowid returns the rows in insert order, so a copy reproduces the From user's order.
std::vector<PrivilegeRow> storedRows(data::Database& db, int userCode) {
    std::vector<PrivilegeRow> rows;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT FormName, ButtonName FROM UserPrivilegeDetails "
                                  "WHERE UserCode=? ORDER BY rowid"),
                   {userCode}))
        rows.push_back({r.toText(0), r.toText(1)});
    return rows;
}

// The insert is positional as FormName, ButtonName, UserCode, so it depends on the table's column
// order.
void replaceRows(data::Database& db, int userCode, const std::vector<PrivilegeRow>& rows) {
    db.execute(QStringLiteral("DELETE FROM UserPrivilegeDetails WHERE UserCode=?"), {userCode});
    for (const PrivilegeRow& r : rows)
        db.execute(QStringLiteral("INSERT INTO UserPrivilegeDetails VALUES (?, ?, ?)"),
                   {r.formName, r.buttonName, userCode});
}

std::vector<UserEntry> withBlank(const data::Rows& rows) {
    // The blank entry comes first with code 0 and a single space; SaveLogin and applyCopy refuse
    // code 0 or below as no user chosen.
    std::vector<UserEntry> users{{0, QStringLiteral(" ")}};
    for (const data::Row& r : rows)
        users.push_back({r.toInt(0), r.toText(1)});
    return users;
}

// The copy's checks and writes, inside the caller's transaction: the rows are replaced first, so that
// the administrator rule is tested on what the copy leaves.
LoginResult applyCopy(data::Database& db, const CopyRequest& c) {
    // The choices are checked in box order, From before To, so the focus lands on the first empty
    // box.
    if (c.fromCode <= 0)
        return refused(QStringLiteral("Select 'From User'"), LoginField::FromUser);
    if (c.toCode <= 0)
        return refused(QStringLiteral("Select 'To User'"), LoginField::ToUser);
    if (c.fromCode == c.toCode)
        return refused(QStringLiteral("Both 'From User' And 'To User' Should Not Be Same"),
                       LoginField::ToUser);

    // Taken before the rows change, so the refusal below can tell whether To was an administrator.
    const std::vector<int> before = Administrators(db);
    const std::vector<PrivilegeRow> rows = storedRows(db, c.fromCode);
    replaceRows(db, c.toCode, rows);
    // Only To's rows change, so the list can empty only when To was the sole administrator, whose
    // rights the copy took away, or when none existed before.
    if (Administrators(db).empty())
        return refused(contains(before, c.toCode)
                           ? administratorNeeded() +
                                 QStringLiteral("\r\nTo User Already Has That Privilege. From "
                                                "User Does Not Have. So You Cannot Transfer")
                           : QStringLiteral("Selected User Doesnot Have Any Privilege To Transfer"));
    // These checks run after the write and rely on the refusal not being committed.
    if (!hasLogin(db, c.fromCode))
        return refused(QStringLiteral("Login Not Created For ") + c.fromName.trimmed());
    if (rows.empty())
        return refused(QStringLiteral("No Privilege Exists For ") + c.fromName.trimmed());
    if (!hasLogin(db, c.toCode))
        return refused(QStringLiteral("Login Not Created For ") + c.toName.trimmed());
    return succeeded(QStringLiteral("Privilege Copied"));
}

}   // namespace

std::vector<UserEntry> UserList(data::Database& db) {
    return withBlank(db.select(
        QStringLiteral("SELECT UserCode, UserName FROM UserMaster WHERE UserCode>0 ORDER BY UserName")));
}

std::vector<UserEntry> LoginUserList(data::Database& db, int exceptCode) {
    // The join and LoginId IS NOT NULL keep only users whose login row holds an id.
    return withBlank(
        db.select(QStringLiteral("SELECT a.UserCode, a.UserName FROM UserMaster a "
                                 "JOIN UserPrivilegeMaster b ON a.UserCode=b.UserCode "
                                 "WHERE a.UserCode>0 AND b.LoginId IS NOT NULL AND a.UserCode<>? "
                                 "ORDER BY a.UserName"),
                  {exceptCode}));
}

std::optional<StoredLogin> LoadLogin(data::Database& db, int userCode) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT LoginId, Block FROM UserPrivilegeMaster WHERE UserCode=?"), {userCode});
    // Only the first row is read; no row means the user has no login.
    if (rows.empty())
        return std::nullopt;
    StoredLogin login;
    login.userCode = userCode;
    login.loginId = rows.front().toText(0);
    // Shown as the login window treats it: anything but "N" keeps the login out.
    login.blocked = rows.front().toText(1).compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    login.ticks = TicksOfRows(storedRows(db, userCode));
    return login;
}

// The user's own row is excluded, so an edit that keeps its id is no clash.
bool LoginIdTaken(data::Database& db, const QString& loginId, int userCode) {
    // LoginId is a NOCASE column: the equality ignores case.
    return db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster WHERE LoginId=? AND UserCode<>?"),
                     {loginId.trimmed(), userCode});
}

// Joining UserMaster means a login row whose user is gone does not count, and the next save is
// still the first.
bool IsFirstLogin(data::Database& db) {
    return !db.exists(
        QStringLiteral("SELECT 1 FROM UserPrivilegeMaster a JOIN UserMaster b ON a.UserCode=b.UserCode"));
}

// With three administrator nodes the condition becomes three bracketed FormName/ButtonName pairs
// joined by OR, with six parameters and then 3. A login qualifies when it matches all three
// distinct pairs, is unblocked with Block exactly 'N', and belongs to an existing user.
std::vector<int> Administrators(data::Database& db) {
    QString held;
    data::Params params;
    for (int index : AdministratorNodes()) {
        const PrivilegeRow r = RowOfNode(index);
        held += held.isEmpty() ? QStringLiteral("(") : QStringLiteral(" OR (");
        held += QStringLiteral("d.FormName=? AND d.ButtonName=?)");
        params.push_back(r.formName);
        params.push_back(r.buttonName);
    }
    // The count is pushed last because its placeholder follows the whole OR list.
    params.push_back(int(AdministratorNodes().size()));
    std::vector<int> codes;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT a.UserCode FROM UserPrivilegeMaster a "
                                  "JOIN UserMaster b ON a.UserCode=b.UserCode "
                                  "WHERE a.UserCode>0 AND a.Block='N' AND "
                                  "(SELECT count(DISTINCT d.FormName || '/' || d.ButtonName) "
                                  " FROM UserPrivilegeDetails d WHERE d.UserCode=a.UserCode AND (") +
                       held + QStringLiteral(")) = ? ORDER BY a.UserCode"),
                   params))
        codes.push_back(r.toInt(0));
    return codes;
}

LoginResult SaveLogin(data::Database& db, const LoginEntry& e) {
    if (e.userCode <= 0)
        return refused(QStringLiteral("Select User Name"), LoginField::UserName);
    const QString loginId = e.loginId.trimmed();
    if (loginId.isEmpty())
        return refused(QStringLiteral("Enter Login ID"), LoginField::LoginId);
    // An edit that leaves both password boxes empty keeps the stored password.
    const bool keepPassword = e.editing && e.password.trimmed().isEmpty() && e.rePassword.trimmed().isEmpty();
    if (!keepPassword && e.password.trimmed().isEmpty())
        return refused(QStringLiteral("Enter Password"), LoginField::Password);
    if (!keepPassword && e.rePassword.trimmed().isEmpty())
        return refused(QStringLiteral("Enter Re-Type Password"), LoginField::RePassword);
    if (e.blocked.trimmed().isEmpty())
        return refused(QStringLiteral("Select Whether User Is Blocked Or Not"), LoginField::Blocked);
    // The untrimmed texts are compared: "abc " and "abc" are refused as different, and both boxes
    // are emptied.
    if (!keepPassword && e.password != e.rePassword)
        return refused(QStringLiteral("Password Does Not Match"), LoginField::Password, true);
    // Any Blocked text other than "YES" means unblocked here; refusalOfValues refuses the others
    // inside the transaction.
    const bool blocked = e.blocked.trimmed() == QLatin1String("YES");

    // Hashing is slow on purpose: done before the write lock is taken.
    QString hash = keepPassword ? QString() : HashLoginPassword(e.password.trimmed());

    // Every check from here on runs inside the transaction, so it sees the state the writes
    // change.
    data::Transaction t(db);
    if (auto r = refusalOfValues(loginId, e.blocked.trimmed(), e.ticks))
        return *r;
    if (LoginIdTaken(db, loginId, e.userCode))
        return refused(QStringLiteral("Login ID Already Exists"), LoginField::LoginId);
    // Both are read before the delete, because the choice of message after the write depends on
    // the state before the save.
    const bool first = IsFirstLogin(db);
    const std::vector<int> before = Administrators(db);
    if (keepPassword) {
        // A missing row gives an empty value, so keeping the password of a user without a login is
        // refused.
        hash = db.scalar(QStringLiteral("SELECT Password FROM UserPrivilegeMaster WHERE UserCode=?"),
                         {e.userCode})
                   .toString();
        if (hash.isEmpty())   // a user who has no login yet needs a password
            return refused(QStringLiteral("Enter Password"), LoginField::Password);
    }
    // An edit removes the login and its rows, then writes them again whole.
    if (e.editing) {
        db.execute(QStringLiteral("DELETE FROM UserPrivilegeDetails WHERE UserCode=?"), {e.userCode});
        db.execute(QStringLiteral("DELETE FROM UserPrivilegeMaster WHERE UserCode=?"), {e.userCode});
    }
    // The values are inserted positionally: user code, login id, hash, Y or N, and the creating
    // user.
    db.execute(QStringLiteral("INSERT INTO UserPrivilegeMaster VALUES (?, ?, ?, ?, ?)"),
               {e.userCode, loginId, hash, blocked ? QStringLiteral("Y") : QStringLiteral("N"), e.createdBy});
    replaceRows(db, e.userCode, RowsOfTicks(e.ticks));
    // If the user saves blocked while this is the first login or while the user was an
    // administrator, the blocking is what removed the last administrator. Otherwise the ticks lack
    // an administrator node and the message lists them.
    if (Administrators(db).empty())
        return refused(blocked && (first || contains(before, e.userCode)) ? kCannotBlockAll
                                                                          : administratorNeeded());
    // The commit comes only after the administrator test passes.
    t.commit();
    return succeeded(e.editing ? QStringLiteral("Record Updated") : QStringLiteral("Record Saved"));
}

CopyCheck CheckCopy(data::Database& db, const CopyRequest& request) {
    CopyCheck check;
    // Read before the trial, since the trial's replaceRows would give To the From user's rows.
    const bool toHasRows =
        db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeDetails WHERE UserCode=?"), {request.toCode});
    {
        // A trial of the copy that is never committed: the checks see exactly what the copy would leave.
        data::Transaction trial(db);
        // Only the LoginResult part is assigned, so askReplace stays false and question stays
        // empty unless set below.
        static_cast<LoginResult&>(check) = applyCopy(db, request);
    }
    // The question is asked only when the copy may go ahead and To already has rows that it
    // replaces.
    if (check.done && toHasRows) {
        check.askReplace = true;
        check.question = QStringLiteral("Privilege Already Exists For ") + request.toName.trimmed() +
                         QStringLiteral(".Do You Want To Replace The Existing Privilege ?");
    }
    return check;
}

LoginResult CopyPrivileges(data::Database& db, const CopyRequest& request) {
    data::Transaction t(db);
    // The checks run again inside this transaction, so a change made since CheckCopy is still
    // caught.
    LoginResult r = applyCopy(db, request);
    if (r.done)
        t.commit();
    return r;
}

}   // namespace shell
