// The privilege tree (its nodes, keys, letters and the spread of a tick) and the login rules: load and
// save of a login's rights, the field checks, the first login, the last administrator and the copy.

#include "shell/LoginFixture.h"
#include "shell/rules/LoginRules.h"
#include "shell/rules/MenuTree.h"
#include "shell/rules/Passwords.h"
#include "shell/rules/PrivilegeTree.h"
#include "shell/rules/StartupRules.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace shell;
using namespace loginfixture;

namespace {

// Builds the inclusive run first..last. For example range(96, 96) is {96}, and range(2, 31) is the
// 30 nodes 2 through 31.
TickedNodes range(int first, int last) {
    TickedNodes t;
    for (int i = first; i <= last; ++i)
        t.insert(i);
    return t;
}

// Takes `a` by value, so the caller's set is left unchanged. It adds each node of `b` into that
// copy.
TickedNodes operator+(TickedNodes a, const TickedNodes& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Returns a copy of the ticks with one node erased, used to drop each administrator node in turn.
TickedNodes without(TickedNodes a, int index) {
    a.erase(index);
    return a;
}

// Makes both password boxes equal, so only tests that set rePassword themselves exercise a
// mismatch. createdBy is always 1, and editing defaults to a new login.
LoginEntry entry(int user, const QString& id, const QString& password, const QString& blocked,
                 const TickedNodes& ticks, bool editing = false) {
    LoginEntry e;
    e.userCode = user;
    e.loginId = id;
    e.password = password;
    e.rePassword = password;
    e.blocked = blocked;
    e.ticks = ticks;
    e.editing = editing;
    e.createdBy = 1;
    return e;
}

// The refusal names every tick it takes.
const QString kNeedAdmin =
    "Atleast One User Should Have Privilege To 'Utility Privilege' Menu\r\nTick For That User: 'Utilities', "
    "'Utilities > User Master', 'Utilities > User Privileges', 'Utilities > User Privileges > New', "
    "'Utilities > User Privileges > Edit'";
const QString kBlockAll = "All The Users Cannot Be Blocked";
// These texts are for input the screen's own boxes could not produce, handed straight to
// SaveLogin.
const QString kIdTooLong = "Login ID Can Have At Most 15 Characters";
const QString kIdUntypable = "Login ID Holds A Character That Cannot Be Typed";
const QString kNoSuchPrivilege = "Selected Privilege Does Not Exist";

}   // namespace

// Lets TickedNodes serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(shell::TickedNodes)

class tst_Privileges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fresh database for every test function and data row, so logins never carry over.
    void init() { m_db = std::make_unique<testing::TestDatabase>(); }
    void cleanup() { m_db.reset(); }

    void treeShape();
    void keysAndLetters_data();
    void keysAndLetters();
    void everyNodeRoundTripsThroughItsRow();
    void rowsThatMatchNoKeyTickNothing_data();
    void rowsThatMatchNoKeyTickNothing();
    void screenKeysNameTheMenus();
    void tickSpreadsDownwardOnly_data();
    void tickSpreadsDownwardOnly();

    void loadThenSaveWritesTheSameRows();
    void fieldChecks_data();
    void fieldChecks();
    void passwordIsStoredAsHashOfTrimmedText();
    void quotesInLoginIdAreKeptExactly();
    void editWithEmptyPasswordsKeepsTheStoredHash();
    void editOfAnotherUserWithoutLoginNeedsAPassword();
    void firstLogin_data();
    void firstLogin();
    void lastAdministrator_data();
    void lastAdministrator();
    void relationshipRefusalWritesNothing();

    void copyChecks_data();
    void copyChecks();
    void copyReplacesTheToUsersRowsOnly();
    void copyIsOneTransaction();
    void usersLists();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_Privileges::treeShape() {
    const auto& tree = PrivilegeTree();
    // The tree is a contiguous sequence of 96 nodes with unique keys, 4 of them roots.
    QCOMPARE(int(tree.size()), 96);
    int roots = 0, buttons = 0;
    QMap<QString, int> letters;
    QSet<QString> keys;
    for (const PrivilegeNode& n : tree) {
        // A node's index is its 1-based position: the zero-based offset from tree.data() plus one.
        QCOMPARE(n.index, int(&n - tree.data()) + 1);
        keys.insert(n.key);
        if (n.parent.isEmpty())
            ++roots;
        else   // a parent comes before its children
            QVERIFY(n.parentIndex > 0 && n.parentIndex < n.index &&
                    PrivilegeNodeAt(n.parentIndex).key == n.parent);
        // RowOfNode gives the (form name, letter) row a tick is stored as. Letter D stands for a
        // screen or menu itself, and any other letter for a button.
        const PrivilegeRow r = RowOfNode(n.index);
        ++letters[r.buttonName];
        if (r.buttonName != "D")
            ++buttons;
    }
    QCOMPARE(keys.size(), 96);
    QCOMPARE(roots, 4);
    // 49 D nodes plus 47 buttons make 96. The buttons split as 16 N, 16 E, 13 X, 1 B and 1 S.
    QCOMPARE(buttons, 47);
    QCOMPARE(letters.value("D"), 49);
    QCOMPARE(letters.value("N"), 16);
    QCOMPARE(letters.value("E"), 16);
    QCOMPARE(letters.value("X"), 13);
    QCOMPARE(letters.value("B"), 1);
    QCOMPARE(letters.value("S"), 1);
    // The nodes the administrator rule addresses.
    QCOMPARE(PrivilegeNodeAt(kUtilitiesNode).key, QString("Utilities"));
    QCOMPARE(PrivilegeNodeAt(kUserMasterNode).key, QString("frmUtilUserMaster"));
    QCOMPARE(PrivilegeNodeAt(kPrivilegeScreenNode).key, QString("frmUtilUserPrivilegeMaster"));
    QCOMPARE(PrivilegeNodeAt(kPrivilegeNewNode).key, QString("frmUtilUserPrivilegeMasterNew"));
    QCOMPARE(PrivilegeNodeAt(kPrivilegeEditNode).key, QString("frmUtilUserPrivilegeMasterEdit"));
}

// Each row ties a node index to its key, caption and stored row. A button is stored under its
// screen's form name with its own letter, for example node 3, frmStateMasterNew, becomes
// (frmStateMaster, N). A screen is stored under its own key with D.
void tst_Privileges::keysAndLetters_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("letter");
    QTest::newRow("root") << 1 << "Masters"
                          << "Master"
                          << "Masters"
                          << "D";
    QTest::newRow("screen") << 2 << "frmStateMaster"
                            << "State Master"
                            << "frmStateMaster"
                            << "D";
    QTest::newRow("new") << 3 << "frmStateMasterNew"
                         << "New"
                         << "frmStateMaster"
                         << "N";
    QTest::newRow("edit") << 12 << "frmSchoolSetupEdit"
                          << "Edit"
                          << "frmSchoolSetup"
                          << "E";
    QTest::newRow("delete") << 31 << "frmTeacherMasterDelete"
                            << "Delete"
                            << "frmTeacherMaster"
                            << "X";
    QTest::newRow("screen without buttons") << 33 << "frmrptWorkAllotmentEntryFormat"
                                            << "Work Allotment Entry Format"
                                            << "frmrptWorkAllotmentEntryFormat"
                                            << "D";
    QTest::newRow("report") << 78 << "frmrptLeaveList"
                            << "Leave List"
                            << "frmrptLeaveList"
                            << "D";
    QTest::newRow("submenu") << 80 << "VaviDizerUtility"
                             << "VaviDizer Utility"
                             << "VaviDizerUtility"
                             << "D";
    // The trailing space in this caption is expected as it stands.
    QTest::newRow("delete utility, caption with its space") << 84 << "DeleteAutoGenerationPhase2Entries"
                                                            << "Delete Auto Generation Phase 2 Entries "
                                                            << "DeleteAutoGenerationPhase2Entries"
                                                            << "D";
    QTest::newRow("privilege new") << 90 << "frmUtilUserPrivilegeMasterNew"
                                   << "New"
                                   << "frmUtilUserPrivilegeMaster"
                                   << "N";
    QTest::newRow("backup") << 93 << "frmFileBackupRestoreBackup"
                            << "Back Up/Re store"
                            << "frmFileBackupRestore"
                            << "B";
    QTest::newRow("compaction") << 94 << "frmCompactDatabase"
                                << "Compress Database Size"
                                << "frmCompactDatabase"
                                << "D";
    QTest::newRow("options save") << 96 << "frmOptionsSave"
                                  << "Save"
                                  << "frmOptions"
                                  << "S";
}

void tst_Privileges::keysAndLetters() {
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, form);
    QFETCH(QString, letter);
    QCOMPARE(PrivilegeNodeAt(index).key, key);
    QCOMPARE(PrivilegeNodeAt(index).caption, caption);
    // Checks both directions: node to row and row back to node.
    QCOMPARE(RowOfNode(index), (PrivilegeRow{form, letter}));
    QCOMPARE(NodeOfRow({form, letter}), index);
}

void tst_Privileges::everyNodeRoundTripsThroughItsRow() {
    for (const PrivilegeNode& n : PrivilegeTree())
        QCOMPARE(NodeOfRow(RowOfNode(n.index)), n.index);
    const TickedNodes all = range(1, 96);
    QCOMPARE(TicksOfRows(RowsOfTicks(all)), all);
}

// Matching is exact. The case of the key and of the letter both count, and a real letter on a
// screen that lacks that button matches nothing.
void tst_Privileges::rowsThatMatchNoKeyTickNothing_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("letter");
    QTest::newRow("key in other case") << "masters"
                                       << "D";
    QTest::newRow("letter in other case") << "frmStateMaster"
                                          << "n";
    QTest::newRow("no such button") << "frmSchoolSetup"
                                    << "X";
    QTest::newRow("no such screen") << "frmNothing"
                                    << "D";
    QTest::newRow("unknown letter") << "frmStateMaster"
                                    << "Q";
    // The key of this report differs from its menu name only in the case of one letter. The menu's
    // spelling therefore finds no node.
    QTest::newRow("the menu's spelling of the report") << "frmrptWorkAllotmentNonTalliedClasses"
                                                       << "D";
}

void tst_Privileges::rowsThatMatchNoKeyTickNothing() {
    QFETCH(QString, form);
    QFETCH(QString, letter);
    // NodeOfRow answers 0 for a row with no node. TicksOfRows drops such rows rather than failing
    // on them.
    QCOMPARE(NodeOfRow({form, letter}), 0);
    QVERIFY(TicksOfRows({{form, letter}}).empty());
}

// Every "D" key is the name of a main-window menu without its "mnu" (the one report whose key differs
// from its menu in one letter's case excepted), so that a "D" row enables exactly that menu.
void tst_Privileges::screenKeysNameTheMenus() {
    QSet<QString> menus;
    for (const MenuEntry& m : MenuTree())
        menus.insert(QLatin1String(m.name));
    for (const PrivilegeNode& n : PrivilegeTree()) {
        const PrivilegeRow r = RowOfNode(n.index);
        // Buttons have no menu of their own, and the one report whose key and menu differ in case
        // is left out here.
        if (r.buttonName != "D" || n.key == "frmrptWorkAllotmentNonTalliedclasses")
            continue;
        QVERIFY2(menus.contains("mnu" + n.key), qPrintable(n.key));
    }
    // No menu carries the report's key spelling, so that D row enables no menu by that name.
    QVERIFY(!menus.contains("mnufrmrptWorkAllotmentNonTalliedclasses"));
}

// In each row the descendants are the run of indices directly after the node. For example
// Utilities, node 79, covers 80 to 96, the rest of the tree. A button or a screen without buttons
// covers nothing.
void tst_Privileges::tickSpreadsDownwardOnly_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<TickedNodes>("below");
    QTest::newRow("Utilities") << 79 << range(80, 96);
    QTest::newRow("Masters") << 1 << range(2, 31);
    QTest::newRow("Reports") << 61 << range(62, 78);
    QTest::newRow("a screen covers its buttons") << 2 << range(3, 5);
    QTest::newRow("a submenu covers its items") << 80 << range(81, 84);
    QTest::newRow("last node under its screen") << 95 << range(96, 96);
    QTest::newRow("a button has none") << 4 << TickedNodes{};
    QTest::newRow("a screen without buttons has none") << 33 << TickedNodes{};
}

void tst_Privileges::tickSpreadsDownwardOnly() {
    QFETCH(int, index);
    QFETCH(TickedNodes, below);
    // Descendants returns a vector. It must hold exactly the expected nodes and be in ascending
    // order.
    const std::vector<int> d = Descendants(index);
    QCOMPARE(TickedNodes(d.begin(), d.end()), below);
    QVERIFY(std::is_sorted(d.begin(), d.end()));
}

// A login's rows, ticked onto the tree and saved again unchanged, are the same rows; the password stays.
void tst_Privileges::loadThenSaveWritesTheSameRows() {
    // Asha holds the administrator nodes, so saving Ravi unchanged is not the edit that could
    // remove the last administrator.
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    const TickedNodes mixed = TickedNodes{3, 12, 31, 33, 61, 64, 93, 96} + adminTicks();
    addLogin(*m_db, 2, "Ravi", "Ravi", "pw", "Y", mixed);
    const QStringList before = storedRows(2);
    const QString hash = storedHash(2);

    const auto login = LoadLogin(m_db->db(), 2);
    QVERIFY(login);
    QCOMPARE(login->loginId, QString("Ravi"));
    // A stored Block of "Y" loads as blocked.
    QCOMPARE(login->blocked, true);
    QCOMPARE(login->ticks, mixed);
    // An edit with empty password boxes keeps the stored hash. "YES" matches the stored "Y", so
    // the rewrite should reproduce every row.
    LoginEntry e = entry(2, login->loginId, "", "YES", login->ticks, true);
    const LoginResult r = SaveLogin(m_db->db(), e);
    QVERIFY2(r.done, qPrintable(r.refusal.text));
    QCOMPARE(r.message, QString("Record Updated"));
    QCOMPARE(storedRows(2), before);
    QCOMPARE(storedHash(2), hash);
    // A user code with no login loads as empty.
    QVERIFY(!LoadLogin(m_db->db(), 3));
}

void tst_Privileges::fieldChecks_data() {
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("rePassword");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<TickedNodes>("ticks");
    const int user = int(LoginField::UserName), id = int(LoginField::LoginId), pw = int(LoginField::Password),
              re = int(LoginField::RePassword), bl = int(LoginField::Blocked), none = int(LoginField::None);
    const TickedNodes some{1, 2};
    QTest::newRow("no user") << 0 << "ravi"
                             << "pw"
                             << "pw"
                             << "NO"
                             << "Select User Name" << user << false << some;
    QTest::newRow("blank id") << 2 << "  "
                              << "pw"
                              << "pw"
                              << "NO"
                              << "Enter Login ID" << id << false << some;
    QTest::newRow("blank password") << 2 << "ravi"
                                    << "  "
                                    << "pw"
                                    << "NO"
                                    << "Enter Password" << pw << false << some;
    QTest::newRow("blank re-type") << 2 << "ravi"
                                   << "pw"
                                   << ""
                                   << "NO"
                                   << "Enter Re-Type Password" << re << false << some;
    QTest::newRow("blank Blocked") << 2 << "ravi"
                                   << "pw"
                                   << "pw"
                                   << " "
                                   << "Select Whether User Is Blocked Or Not" << bl << false << some;
    QTest::newRow("mismatch") << 2 << "ravi"
                              << "pw"
                              << "Pw"
                              << "NO"
                              << "Password Does Not Match" << pw << true << some;
    // " pw" and "pw" differ, so the two boxes are compared before any trimming.
    QTest::newRow("mismatch by spaces") << 2 << "ravi"
                                        << " pw"
                                        << "pw"
                                        << "NO"
                                        << "Password Does Not Match" << pw << true << some;
    // " ASHA " trims to ASHA, which matches Asha's stored "asha" when case is ignored.
    QTest::newRow("id of another user in other case") << 2 << " ASHA "
                                                      << "pw"
                                                      << "pw"
                                                      << "NO"
                                                      << "Login ID Already Exists" << id << false << some;
    // What the screen's boxes cannot hold: its login id box takes 15 characters and no control
    // character, its Blocked box offers "YES" and "NO" only, its tree has no other node.
    QTest::newRow("id of 10,000 characters") << 2 << QString(10000, QChar('r')) << "pw"
                                             << "pw"
                                             << "NO" << kIdTooLong << id << false << some;
    // Trimmed, this id is "ravi-ravi-ravi-r": three runs of "ravi-" make 15, plus "r" makes 16,
    // one over the limit. The surrounding spaces do not count.
    QTest::newRow("id of 16 characters") << 2 << " ravi-ravi-ravi-r "
                                         << "pw"
                                         << "pw"
                                         << "NO" << kIdTooLong << id << false << some;
    QTest::newRow("id holding a NUL") << 2 << QString("ra") + QChar(0) + QString("vi") << "pw"
                                      << "pw"
                                      << "NO" << kIdUntypable << id << false << some;
    QTest::newRow("id holding a line break") << 2 << "ra\nvi"
                                             << "pw"
                                             << "pw"
                                             << "NO" << kIdUntypable << id << false << some;
    QTest::newRow("Blocked MAYBE") << 2 << "ravi"
                                   << "pw"
                                   << "pw"
                                   << "MAYBE"
                                   << "Select Whether User Is Blocked Or Not" << bl << false << some;
    // Blocked must be exactly "YES" or "NO". Small letters are refused like any other text.
    QTest::newRow("Blocked yes in small letters")
        << 2 << "ravi"
        << "pw"
        << "pw"
        << "yes"
        << "Select Whether User Is Blocked Or Not" << bl << false << some;
    // Valid ticks run from 1 to 96. The rows probe both sides of that range, 0 and 97, as well as
    // far-off values.
    QTest::newRow("tick -1") << 2 << "ravi"
                             << "pw"
                             << "pw"
                             << "NO" << kNoSuchPrivilege << none << false << TickedNodes{-1, 2};
    QTest::newRow("tick 99999") << 2 << "ravi"
                                << "pw"
                                << "pw"
                                << "NO" << kNoSuchPrivilege << none << false << TickedNodes{2, 99999};
    QTest::newRow("tick 0") << 2 << "ravi"
                            << "pw"
                            << "pw"
                            << "NO" << kNoSuchPrivilege << none << false << TickedNodes{0};
    QTest::newRow("tick 97") << 2 << "ravi"
                             << "pw"
                             << "pw"
                             << "NO" << kNoSuchPrivilege << none << false << TickedNodes{97};
}

// Each refusal gives its text and field, and nothing is written.
void tst_Privileges::fieldChecks() {
    QFETCH(int, user);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, rePassword);
    QFETCH(QString, blocked);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, clears);
    QFETCH(TickedNodes, ticks);
    // Asha already holds the administrator nodes, so the administrator rule never decides these
    // refusals. Ravi is user 2 and has no login yet.
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    m_db->addUser(2, "Ravi");
    // A snapshot of the stored data, compared after the save to prove that a refusal wrote
    // nothing.
    const QStringList before = everything();
    LoginEntry e = entry(user, id, password, blocked, ticks);
    e.rePassword = rePassword;
    const LoginResult r = SaveLogin(m_db->db(), e);
    QVERIFY(!r.done);
    QCOMPARE(r.refusal.text, message);
    QCOMPARE(int(r.refusal.focus), focus);
    QCOMPARE(r.clearPasswords, clears);
    QCOMPARE(everything(), before);
    // A refused save must not leave a transaction open.
    QCOMPARE(m_db->db().transactionDepth(), 0);
}

void tst_Privileges::passwordIsStoredAsHashOfTrimmedText() {
    m_db->addUser(1, "Asha");
    // Both the id and the password carry spaces around them. The id is stored trimmed, and "NO" is
    // stored as "N".
    const LoginResult r = SaveLogin(m_db->db(), entry(1, "  Asha ", "  Secret9 ", "NO", adminTicks()));
    QVERIFY2(r.done, qPrintable(r.refusal.text));
    QCOMPARE(r.message, QString("Record Saved"));
    const data::Row row = m_db->db().select("SELECT * FROM UserPrivilegeMaster").front();
    QCOMPARE(row.toText("LoginId"), QString("Asha"));
    QCOMPARE(row.toText("Block"), QString("N"));
    QCOMPARE(row.toInt("CreatedBy"), 1);
    // The password must not appear in the stored text.
    QVERIFY(!row.toText("Password").contains("Secret9"));
    // The hash is of the password with its letters folded, so that any case matches.
    QVERIFY(PasswordMatchesHash(row.toText("Password"), "secret9"));
    QVERIFY(LoginPasswordMatches(row.toText("Password"), "SECRET9"));
    QVERIFY(!LoginPasswordMatches(row.toText("Password"), "Secret8"));
    // rowsOf turns ticks into the expected stored rows, for the comparison with what the save
    // wrote.
    QCOMPARE(storedRows(1), rowsOf(adminTicks()));
}

// Only the screen's keys keep quotes out: a login id that holds them, at the box's full 15 characters,
// is stored, read back and logged in with as it is.
void tst_Privileges::quotesInLoginIdAreKeptExactly() {
    const QString id = QStringLiteral("Ann O'Neil \"Jr\"");
    // The id counts as 3, 1, 6, 1 and 4 characters, 15 in all: the box's full width, quotes
    // included.
    QCOMPARE(id.size(), 15);
    m_db->addUser(1, "Asha");
    const LoginResult r = SaveLogin(m_db->db(), entry(1, id, "pw", "NO", adminTicks()));
    QVERIFY2(r.done, qPrintable(r.refusal.text));
    QCOMPARE(m_db->db().scalar("SELECT LoginId FROM UserPrivilegeMaster WHERE UserCode=1").toString(), id);
    QCOMPARE(LoadLogin(m_db->db(), 1)->loginId, id);
    // Upper-casing the id still finds it taken when checked for user code 2.
    QVERIFY(LoginIdTaken(m_db->db(), id.toUpper(), 2));
    const LoginCheck check = CheckLogin(m_db->db(), id, "pw");
    QCOMPARE(int(check.result), int(LoginCheck::Result::Accepted));
    QCOMPARE(check.userCode, 1);
    // The same id with its double quotes removed matches no login.
    QCOMPARE(int(CheckLogin(m_db->db(), "Ann O'Neil Jr", "pw").result), int(LoginCheck::Result::WrongPair));
}

void tst_Privileges::editWithEmptyPasswordsKeepsTheStoredHash() {
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    // Ravi starts with a login and no rows, so the edit's only row is the one it adds.
    addLogin(*m_db, 2, "Ravi", "ravi", "old", "N");
    const QString hash = storedHash(2);
    // An edit with both boxes empty changes the id and rows but keeps Ravi's hash.
    QVERIFY(SaveLogin(m_db->db(), entry(2, "ravi2", "", "NO", {2}, true)).done);
    QCOMPARE(storedHash(2), hash);
    QCOMPARE(storedRows(2), QStringList{"frmStateMaster:D"});
    // Only one box typed is not "both empty".
    LoginEntry half = entry(2, "ravi2", "new", "NO", {2}, true);
    half.rePassword.clear();
    QCOMPARE(SaveLogin(m_db->db(), half).refusal.text, QString("Enter Re-Type Password"));
    // With both boxes typed the stored hash changes to the new password.
    QVERIFY(SaveLogin(m_db->db(), entry(2, "ravi2", "new", "NO", {2}, true)).done);
    QVERIFY(PasswordMatchesHash(storedHash(2), "new"));
}

// Editing one user and then choosing another who has no login writes that other user's login, which
// needs a password of its own; the first user's login stays as it was.
void tst_Privileges::editOfAnotherUserWithoutLoginNeedsAPassword() {
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    m_db->addUser(3, "Mina");
    const QStringList before = everything();
    // editing is set, but user 3 has no login, so the password is still required and nothing is
    // written.
    const LoginResult r = SaveLogin(m_db->db(), entry(3, "mina", "", "NO", {2}, true));
    QCOMPARE(r.refusal.text, QString("Enter Password"));
    QCOMPARE(everything(), before);
    QVERIFY(SaveLogin(m_db->db(), entry(3, "mina", "pw", "NO", {2}, true)).done);
    QCOMPARE(storedRows(3), QStringList{"frmStateMaster:D"});
    QCOMPARE(storedRows(1), rowsOf(adminTicks()));
}

void tst_Privileges::firstLogin_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<TickedNodes>("ticks");
    // An empty message means the save should succeed with "Record Saved".
    QTest::addColumn<QString>("message");   // empty: saved
    QTest::newRow("blocked") << "YES" << adminTicks() << kBlockAll;
    QTest::newRow("blocked and no ticks") << "YES" << TickedNodes{} << kBlockAll;
    // One row per administrator node, each leaving out just that node.
    for (int node : AdministratorNodes())
        QTest::newRow(qPrintable("without " + PrivilegeNodeAt(node).key))
            << "NO" << without(adminTicks(), node) << kNeedAdmin;
    QTest::newRow("no ticks") << "NO" << TickedNodes{} << kNeedAdmin;
    QTest::newRow("the five nodes") << "NO" << adminTicks() << QString();
    QTest::newRow("the five nodes and more") << "NO" << adminTicks() + range(1, 40) << QString();
    // The whole Utilities run, 79 to 96, contains every administrator node.
    QTest::newRow("Utilities ticked whole") << "NO" << range(79, 96) << QString();
}

void tst_Privileges::firstLogin() {
    QFETCH(QString, blocked);
    QFETCH(TickedNodes, ticks);
    QFETCH(QString, message);
    m_db->addUser(1, "Asha");
    // With no login stored yet, the save being made is the first login.
    QVERIFY(IsFirstLogin(m_db->db()));
    const LoginResult r = SaveLogin(m_db->db(), entry(1, "asha", "pw", blocked, ticks));
    QCOMPARE(r.done, message.isEmpty());
    QCOMPARE(r.done ? r.message : r.refusal.text, message.isEmpty() ? QString("Record Saved") : message);
    QCOMPARE(IsFirstLogin(m_db->db()), !r.done);
    // A refused first login stores no rows. A saved one stores exactly its ticks.
    QCOMPARE(storedRows(1), r.done ? rowsOf(ticks) : QStringList{});
}

void tst_Privileges::lastAdministrator_data() {
    // Asha (1) is an administrator. Ravi (2) holds the second login; Mina (3) is the user edited.
    QTest::addColumn<QString>("raviBlock");
    QTest::addColumn<TickedNodes>("raviTicks");
    QTest::addColumn<int>("edited");
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<TickedNodes>("ticks");
    QTest::addColumn<QString>("message");   // empty: saved
    const TickedNodes none;
    const TickedNodes admin = adminTicks();
    QTest::newRow("one holder: blocking it") << "N" << none << 1 << "YES" << admin << kBlockAll;
    QTest::newRow("one holder: blocking it and unticking") << "N" << none << 1 << "YES" << none << kBlockAll;
    for (int node : AdministratorNodes())
        QTest::newRow(qPrintable("one holder: unticking " + PrivilegeNodeAt(node).key))
            << "N" << none << 1 << "NO" << without(admin, node) << kNeedAdmin;
    // Extra ticks beside the administrator nodes do not stop the save.
    QTest::newRow("one holder: keeping its nodes") << "N" << none << 1 << "NO" << admin + range(1, 5) << "";
    QTest::newRow("one holder: another user blocked, no ticks") << "N" << none << 2 << "YES" << none << "";
    // Ravi is an unblocked administrator too, so Asha may be blocked.
    QTest::newRow("two holders: blocking one") << "N" << admin << 1 << "YES" << admin << "";
    // A blocked holder does not count, so Asha is the last one and cannot be blocked.
    QTest::newRow("two holders, one unblocked: blocking it")
        << "Y" << admin << 1 << "YES" << admin << kBlockAll;
    QTest::newRow("two holders, one unblocked: the blocked one is free")
        << "Y" << admin << 2 << "YES" << none << "";
    // Without Utilities Ravi is no administrator, which makes Asha the sole holder.
    QTest::newRow("only one holds Utilities: unticking it")
        << "N" << without(admin, kUtilitiesNode) << 1 << "NO" << without(admin, kUtilitiesNode) << kNeedAdmin;
    QTest::newRow("only one holds Utilities: the other is free")
        << "N" << without(admin, kUtilitiesNode) << 2 << "YES" << none << "";
    // Ravi gains the five nodes, so afterwards Asha is no longer the only administrator.
    QTest::newRow("a new administrator lets the old one go") << "N" << none << 2 << "NO" << admin << "";
}

void tst_Privileges::lastAdministrator() {
    QFETCH(QString, raviBlock);
    QFETCH(TickedNodes, raviTicks);
    QFETCH(int, edited);
    QFETCH(QString, blocked);
    QFETCH(TickedNodes, ticks);
    QFETCH(QString, message);
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    addLogin(*m_db, 2, "Ravi", "ravi", "other", raviBlock, raviTicks);
    const QStringList before = everything();
    // The edited user's own login id is passed back, so the duplicate-id check passes.
    const QString id = edited == 1 ? "asha" : "ravi";
    // An edit with empty password boxes, so only the block and ticks change.
    const LoginResult r = SaveLogin(m_db->db(), entry(edited, id, "", blocked, ticks, true));
    QCOMPARE(r.done ? r.message : r.refusal.text, message.isEmpty() ? QString("Record Updated") : message);
    if (!message.isEmpty()) {
        QCOMPARE(everything(), before);
        return;
    }
    QCOMPARE(storedRows(edited), rowsOf(ticks));
    QVERIFY(!Administrators(m_db->db()).empty());
    // And the administrator the edit left may now be changed freely only if another one remains.
    if (edited == 2 && ticks == adminTicks()) {
        // Asha can then be blocked with no ticks, leaving Ravi as the one administrator.
        QVERIFY(SaveLogin(m_db->db(), entry(1, "asha", "", "YES", {}, true)).done);
        QCOMPARE(Administrators(m_db->db()), std::vector<int>{2});
    }
}

// A user deleted meanwhile: the database refuses the login, and nothing is written.
void tst_Privileges::relationshipRefusalWritesNothing() {
    addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
    const QStringList before = everything();
    try {
        // User 7 was never added. The database's own relationship check is expected to throw, not
        // a field refusal.
        SaveLogin(m_db->db(), entry(7, "ghost", "pw", "NO", {1}));
        QFAIL("the save went through");
    } catch (const data::DbError& e) {
        QVERIFY(e.isRelationshipRefusal());
    }
    QCOMPARE(everything(), before);
    // The failed write leaves no transaction open.
    QCOMPARE(m_db->db().transactionDepth(), 0);
}

void tst_Privileges::copyChecks_data() {
    // Asha (1) is the only administrator; Ravi (2) has a login with one row; Mina (3) a login without
    // rows; Omar (4) no login.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");   // empty: the copy may go ahead
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("ask");
    // The focus column names the user box a refusal points to, or None.
    const int none = int(LoginField::None), fromBox = int(LoginField::FromUser),
              toBox = int(LoginField::ToUser);
    QTest::newRow("no From") << 0 << 2 << "Select 'From User'" << fromBox << false;
    QTest::newRow("no To") << 2 << 0 << "Select 'To User'" << toBox << false;
    QTest::newRow("same") << 2 << 2 << "Both 'From User' And 'To User' Should Not Be Same" << toBox << false;
    // Copying Ravi's rows onto Asha would strip the last administrator. The refusal adds a
    // transfer note to the administrator text.
    QTest::newRow("onto the sole administrator")
        << 2 << 1
        << kNeedAdmin +
               "\r\nTo User Already Has That Privilege. From User Does Not Have. So You Cannot Transfer"
        << none << false;
    QTest::newRow("From without rows") << 3 << 2 << "No Privilege Exists For Mina" << none << false;
    QTest::newRow("From without login") << 4 << 2 << "Login Not Created For Omar" << none << false;
    QTest::newRow("To without login") << 2 << 4 << "Login Not Created For Omar" << none << false;
    // Ravi already has a row, so copying onto him asks before replacing.
    QTest::newRow("onto a user with rows asks") << 1 << 2 << "" << none << true;
    QTest::newRow("onto a user without rows") << 1 << 3 << "" << none << false;
    QTest::newRow("between two users who are not administrators") << 2 << 3 << "" << none << false;
}

void tst_Privileges::copyChecks() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, ask);
    addLogin(*m_db, 1, "Asha", "asha", "a", "N", adminTicks());
    addLogin(*m_db, 2, "Ravi", "ravi", "r", "N", {2});
    addLogin(*m_db, 3, "Mina", "mina", "m", "N");
    m_db->addUser(4, "Omar");
    // Indexed by user code. Slot 0 is the blank name sent when no user is chosen.
    const QString names[] = {" ", "Asha", "Ravi", "Mina", "Omar"};
    const QStringList before = everything();
    const CopyCheck c = CheckCopy(m_db->db(), {from, names[from], to, names[to]});
    QCOMPARE(c.done, message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(c.refusal.text, message);
    // Focus is compared in every row, so a copy that may go ahead must report None.
    QCOMPARE(int(c.refusal.focus), focus);
    QCOMPARE(c.askReplace, ask);
    if (ask)
        QCOMPARE(
            c.question,
            QString("Privilege Already Exists For Ravi.Do You Want To Replace The Existing Privilege ?"));
    QCOMPARE(everything(), before);   // a check writes nothing
    // CopyPrivileges repeats the same checks and refuses with the same text, still writing
    // nothing.
    if (!message.isEmpty()) {         // the copy itself refuses alike
        QCOMPARE(CopyPrivileges(m_db->db(), {from, names[from], to, names[to]}).refusal.text, message);
        QCOMPARE(everything(), before);
    }
}

void tst_Privileges::copyReplacesTheToUsersRowsOnly() {
    addLogin(*m_db, 1, "Asha", "asha", "a", "N", adminTicks() + TickedNodes{2, 3});
    // Ravi starts blocked with different rows, to show which parts the copy touches.
    addLogin(*m_db, 2, "Ravi", "ravi", "r", "Y", {6, 7, 8, 9});
    const QString hash = storedHash(2);
    const LoginResult r = CopyPrivileges(m_db->db(), {1, "Asha", 2, "Ravi"});
    QVERIFY(r.done);
    QCOMPARE(r.message, QString("Privilege Copied"));
    // Ravi's rows become Asha's rows, while Asha's own rows stay as they were.
    QCOMPARE(storedRows(2), storedRows(1));
    QCOMPARE(storedRows(1), rowsOf(adminTicks() + TickedNodes{2, 3}));
    // The To user's login row is left as it was.
    const data::Row row =
        m_db->db().select("SELECT LoginId, Block FROM UserPrivilegeMaster WHERE UserCode=2").front();
    QCOMPARE(row.toText(0), QString("ravi"));
    QCOMPARE(row.toText(1), QString("Y"));
    QCOMPARE(storedHash(2), hash);
}

// A failure halfway through the copy leaves the To user with the rows it had.
void tst_Privileges::copyIsOneTransaction() {
    addLogin(*m_db, 1, "Asha", "asha", "a", "N", adminTicks() + TickedNodes{2, 3});
    addLogin(*m_db, 2, "Ravi", "ravi", "r", "N", {6, 7});
    const QStringList before = everything();
    // This temporary trigger aborts one insert of Ravi's new rows, a row that is among the
    // administrator ticks being copied. The copy fails partway through.
    m_db->db().execute("CREATE TEMP TRIGGER failHalfway BEFORE INSERT ON UserPrivilegeDetails "
                       "WHEN NEW.UserCode=2 AND NEW.FormName='frmUtilUserMaster' "
                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    QVERIFY_THROWS_EXCEPTION(data::DbError, CopyPrivileges(m_db->db(), {1, "Asha", 2, "Ravi"}));
    // Everything written before the failure is rolled back, so Ravi keeps rows 6 and 7.
    QCOMPARE(everything(), before);
    QCOMPARE(m_db->db().transactionDepth(), 0);
}

void tst_Privileges::usersLists() {
    addLogin(*m_db, 1, "Zara", "zara", "a", "N", adminTicks());
    addLogin(*m_db, 2, "Asha", "asha", "r", "Y");
    m_db->addUser(3, "Mina");
    auto names = [](const std::vector<UserEntry>& users) {
        QStringList n;
        for (const UserEntry& u : users)
            n << QString::number(u.code) + ' ' + u.name;
        return n;
    };
    // The list opens with code 0 and a blank name, printed "0  ". The rest follow in name order
    // whatever their codes, whether or not they have a login.
    QCOMPARE(names(UserList(m_db->db())), (QStringList{"0  ", "2 Asha", "3 Mina", "1 Zara"}));
    // Only users with a login are listed, after the same blank entry.
    QCOMPARE(names(LoginUserList(m_db->db(), 0)), (QStringList{"0  ", "2 Asha", "1 Zara"}));
    // With 1 passed, Zara, user 1, is left out.
    QCOMPARE(names(LoginUserList(m_db->db(), 1)), (QStringList{"0  ", "2 Asha"}));
}

QTEST_GUILESS_MAIN(tst_Privileges)
#include "tst_privileges.moc"
