// The logins and privileges screen driven through its widgets: its states, the tree's ticks, choosing and
// viewing a login, the refusals, the copy, and a saved login used at the real login window.

#include "shell/LoginFixture.h"
#include "shell/rules/Passwords.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/frmUtilUserPrivilegeMaster.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace loginfixture;
using Messages::Answer;
using shell::frmUtilUserPrivilegeMaster;
using shell::TickedNodes;

namespace {

// The opened screen and the ways a user reaches its controls.
class Screen {
public:
    Screen() {
        m_s = qobject_cast<frmUtilUserPrivilegeMaster*>(modVaviDizer::ShowForm("frmUtilUserPrivilegeMaster"));
        m_s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_s));
    }
    ~Screen() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    frmUtilUserPrivilegeMaster* s() const { return m_s; }
    template <class W = QWidget> W* child(const char* name) const { return m_s->findChild<W*>(name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QTreeWidget* tree() const { return child<QTreeWidget>("tvwDisplay"); }
    QTreeWidgetItem* node(int index) const {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == index)
                return *it;
        return nullptr;
    }
    void click(const char* name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Chooses a combo's entry and leaves the box with Tab, as a user does.
    void choose(const char* name, const QString& text) const {
        QComboBox* c = combo(name);
        c->setFocus();
        shell::setComboText(c, text);
        QTest::keyClick(c, Qt::Key_Tab);
    }
    void type(const char* name, const QString& text) const {
        QLineEdit* b = box(name);
        b->setFocus();
        b->clear();
        QTest::keyClicks(b, text);
    }
    // The user ticks or unticks a node (which spreads to the nodes below it).
    void tick(int index, bool on = true) const {
        node(index)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // A whole login typed in: user, id, password twice, Blocked, ticks.
    void enterLogin(const QString& user, const QString& id, const QString& password, const QString& blocked,
                    const std::vector<int>& ticks) const {
        choose("dbcUserName", user);
        type("txtLoginID", id);
        type("txtPassword", password);
        type("txtRePassword", password);
        shell::setComboText(combo("cboBlocked"), blocked);
        for (int index : ticks)
            tick(index);
    }
    QStringList listed(const char* name) const {
        QStringList l;
        for (int i = 0; i < combo(name)->count(); ++i)
            l << combo(name)->itemText(i);
        return l;
    }
    // Frames 1 and 2 (entry), New, Edit, Save, Frame4 (copy).
    QString state() const {
        QString s;
        s += child("Frame1")->isEnabled() && child("Frame2")->isEnabled() ? 'F' : '-';
        s += child("cmdNew")->isEnabled() ? 'N' : '-';
        s += child("cmdEdit")->isEnabled() ? 'E' : '-';
        s += child("cmdSave")->isEnabled() ? 'S' : '-';
        s += child("Frame4")->isEnabled() ? 'C' : '-';
        return s;
    }

private:
    QPointer<frmUtilUserPrivilegeMaster> m_s;
};

const QString kIdle = "-N--C", kEntering = "F--S-", kViewing = "--E--";
const QString kLogInNow = "The Login Is Saved. Now Log In With Its Login ID And Password To Use The Program";
const QString kNeedAdmin =
    "Atleast One User Should Have Privilege To 'Utility Privilege' Menu\r\nTick For That User: 'Utilities', "
    "'Utilities > User Master', 'Utilities > User Privileges', 'Utilities > User Privileges > New', "
    "'Utilities > User Privileges > Edit'";

QStringList enabledMenus() {
    QStringList names;
    for (QAction* a : shell::mdiVaviDizer::Current()->findChildren<QAction*>())
        if (!a->isSeparator() && a->isEnabled() && !a->objectName().isEmpty())
            names << a->objectName();
    names.sort();
    names.removeDuplicates();
    return names;
}

}   // namespace

class tst_PrivilegeScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        shell::SetEndProgramHook([this] { ++m_ends; });
    }
    void init() {
        m_db = std::make_unique<testing::TestDatabase>();
        m_db->setSchool(5, 7, 7);
        m_ends = 0;
    }
    void cleanup() {
        delete shell::mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void loadShowsTheIdleScreen();
    void ticksSpreadDownwardOnly();
    void firstLoginThenTheLoginWindowGivesItsMenus();
    void firstLoginLeadsToTheLoginWindow();
    void blockedLoginIsRefusedAtTheNextStart();
    void viewThenEditKeepsRowsAndPassword();
    void editWithTheUserBoxBlankIsRefused();
    void noToTheViewQuestionResets();
    void boxChecksWhenLeaving();
    void userListOpenedByKeysKeepsWhatWasTyped_data();
    void userListOpenedByKeysKeepsWhatWasTyped();
    void lastAdministratorIsKeptOnScreen();
    void privilegeLetters_data();
    void privilegeLetters();
    void copy();
    void userDeletedMeanwhileResets();
    void addUserButtonRefillsTheUserList();

private:
    void adminAndRavi() {
        addLogin(*m_db, 1, "Asha", "asha", "secret", "N", adminTicks());
        addLogin(*m_db, 2, "Ravi", "ravi", "other", "N", {2, 3});
        m_db->addUser(3, "Mina");
        modVaviDizer::gintUserCode = 1;
    }

    std::unique_ptr<testing::TestDatabase> m_db;
    int m_ends = 0;
};

void tst_PrivilegeScreen::loadShowsTheIdleScreen() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    QCOMPARE(w.s()->windowTitle(), QString("User Privileges"));
    QCOMPARE(w.s()->helpNumber(), 41);
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.listed("dbcUserName"), (QStringList{" ", "Asha", "Mina", "Ravi"}));
    QCOMPARE(w.listed("dbcFromUser"), (QStringList{" ", "Asha", "Ravi"}));   // only users with a login
    QCOMPARE(w.tree()->topLevelItemCount(), 4);
    QCOMPARE(w.node(79)->text(0), QString("Utilities"));
    QVERIFY(w.s()->ticks().empty());
    for (const char* name : {"txtLoginID", "txtPassword", "txtRePassword"})
        QCOMPARE(w.box(name)->maxLength(), 15);
    QCOMPARE(w.box("txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(w.listed("cboBlocked"), (QStringList{" ", "NO", "YES"}));
    QCOMPARE(w.child<QGroupBox>("Frame4")->title(), QString("Copying Privileges"));

    // The order of the Tab key.
    const QStringList order{"cmdNew",     "dbcUserName", "txtLoginID", "txtPassword", "txtRePassword",
                            "cboBlocked", "tvwDisplay",  "cmdSave",    "cmdEdit",     "cmdCancel",
                            "cmdExit",    "dbcFromUser", "dbcToUser",  "cmdTransfer", "cmdAddUserName"};
    QStringList chain;
    QWidget* x = w.child("cmdNew");
    do {
        if (order.contains(x->objectName()))
            chain << x->objectName();
        x = x->nextInFocusChain();
    } while (x != w.child("cmdNew"));
    QCOMPARE(chain, order);
    QVERIFY(script.shown.isEmpty());
}

void tst_PrivilegeScreen::ticksSpreadDownwardOnly() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.tick(79);
    QCOMPARE(w.s()->ticks(),
             (TickedNodes{79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96}));
    w.tick(79, false);
    QVERIFY(w.s()->ticks().empty());
    w.tick(2);
    w.tick(4, false);   // unticking a button leaves its screen and the other buttons
    QCOMPARE(w.s()->ticks(), (TickedNodes{2, 3, 5}));
    w.tick(7);   // a button alone: its screen and group stay unticked
    QCOMPARE(w.s()->ticks(), (TickedNodes{2, 3, 5, 7}));
    // Space on the current node ticks it from the keyboard, and the tick spreads as well.
    w.tree()->setFocus();
    w.tree()->setCurrentItem(w.node(61));
    QTest::keyClick(w.tree(), Qt::Key_Space);
    QCOMPARE(w.s()->ticks().size(), size_t(4 + 18));
    QVERIFY(w.s()->ticks().count(61) && w.s()->ticks().count(78) && !w.s()->ticks().count(79));

    // A loaded login's ticks do not spread: Ravi holds the State Master and its New button only.
    w.click("cmdCancel");
    w.click("cmdNew");
    script.answer(Answer::Yes);
    w.choose("dbcUserName", "Ravi");
    QCOMPARE(w.s()->ticks(), (TickedNodes{2, 3}));
}

// The very first login, made on the screen, then used at the login window: exactly the menus of its "D"
// rows are enabled, and a lone button gives its right without its menu.
void tst_PrivilegeScreen::firstLoginThenTheLoginWindowGivesItsMenus() {
    m_db->addUser(1, "Asha");
    {
        Messages::Script script;
        Screen w;
        w.click("cmdNew");
        // Without the user screen it is refused, and nothing is written.
        w.enterLogin("Asha", " Asha1 ", " Pass 9 ", "NO", {89});
        script.answer(Answer::Ok);
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{kNeedAdmin});
        QVERIFY(everything().isEmpty());
        QCOMPARE(w.state(), kEntering);
        w.tick(79);   // the whole Utilities menu, the State Master with its buttons, the City Master's New
        w.tick(2);
        w.tick(7);
        script.clear();
        script.ok(2);
        w.click("cmdSave");
        // Saved in a session entered without a login: the user is told to log in with it.
        QCOMPARE(script.texts(), (QStringList{"Record Saved", kLogInNow}));
        QCOMPARE(w.state(), kIdle);
        QVERIFY(w.s()->ticks().empty());
    }
    TickedNodes saved{2, 3, 4, 5, 7};
    for (int i = 79; i <= 96; ++i)
        saved.insert(i);
    QCOMPARE(storedRows(1), rowsOf(saved));
    QVERIFY(!storedHash(1).contains("Pass"));
    QVERIFY(shell::LoginPasswordMatches(storedHash(1), "PASS 9"));

    auto* login = new shell::frmStartLogin;
    login->show();
    Messages::Script script;
    login->findChild<QLineEdit*>("txtLoginID")->setText("asha1");
    login->findChild<QLineEdit*>("txtPassword")->setText("Pass9");   // the inner space counts
    script.answer(Answer::Ok);
    QTest::keyClick(login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    QCOMPARE(script.texts(), QStringList{"Enter Correct Login ID And Password"});
    login->findChild<QLineEdit*>("txtLoginID")->setText("asha1");
    login->findChild<QLineEdit*>("txtPassword")->setText("Pass 9");
    QTest::keyClick(login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(modVaviDizer::gintUserCode, 1);
    QStringList expected{"mnuAboutUs",
                         "mnuClose",
                         "mnuHelp",
                         "mnuLock",
                         "mnuVaviDizerHelp",
                         "mnufrmrptWorkAllotmentNonTalliedClasses",
                         "mnuUtilities",
                         "mnuVaviDizerUtility",
                         "mnuDeleteWorkAllotmentEntries",
                         "mnuDeleteManualVaviDizerEntries",
                         "mnuDeleteAutoGenerationPhase1Entries",
                         "mnuDeleteAutoGenerationPhase2Entries",
                         "mnufrmUtilUserMaster",
                         "mnufrmUtilUserPrivilegeMaster",
                         "mnufrmFileBackupRestore",
                         "mnufrmCompactDatabase",
                         "mnufrmOptions",
                         "mnufrmStateMaster"};
    expected.sort();
    QCOMPARE(enabledMenus(), expected);   // not the City Master's menu: only its New was ticked
    QVERIFY(modVaviDizer::CheckPrivilege("frmCityMaster", "N"));
    QVERIFY(!modVaviDizer::CheckPrivilege("frmCityMaster", "E"));
    QVERIFY(modVaviDizer::CheckPrivilege("frmStateMaster", "X"));
}

// In the first-run session the main window offers only the user screens; once the first login is saved,
// every screen closes and the login window comes, where that login gives its menus.
void tst_PrivilegeScreen::firstLoginLeadsToTheLoginWindow() {
    m_db->addUser(1, "Asha");
    shell::mdiVaviDizer* main = shell::mdiVaviDizer::Get();
    main->show();
    modVaviDizer::ShowForm("frmUtilUserMaster");
    {
        Messages::Script script;
        Screen w;
        w.click("cmdNew");
        w.enterLogin("Asha", "asha", "Pass9", "NO", {79});
        script.ok(2);
        w.click("cmdSave");
        QCOMPARE(script.texts(), (QStringList{"Record Saved", kLogInNow}));
    }
    shell::frmStartLogin* login = nullptr;
    QTRY_VERIFY((login = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<shell::frmStartLogin*>(top); l && l->isVisible())
                return l;
        return static_cast<shell::frmStartLogin*>(nullptr);
    }()));
    QVERIFY(modVaviDizer::LoadedForms().isEmpty());
    QVERIFY(!main->isVisible());
    QVERIFY(!main->menu("mnufrmUtilUserPrivilegeMaster")->isEnabled());
    Messages::Script script;
    login->findChild<QLineEdit*>("txtLoginID")->setText("ASHA");
    login->findChild<QLineEdit*>("txtPassword")->setText("pass9");
    QTest::keyClick(login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(modVaviDizer::gintUserCode, 1);
    QVERIFY(main->isVisible());
    QVERIFY(main->menu("mnufrmUtilUserPrivilegeMaster")->isEnabled());
}

void tst_PrivilegeScreen::blockedLoginIsRefusedAtTheNextStart() {
    adminAndRavi();
    {
        Messages::Script script;
        Screen w;
        w.click("cmdNew");
        w.enterLogin("Mina", "mina", "pw3", "YES", {1});
        script.answer(Answer::Ok);
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{"Record Saved"});
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT Block FROM UserPrivilegeMaster WHERE UserCode=3").toString(),
             QString("Y"));
    modVaviDizer::gintUserCode = 0;
    auto* login = new shell::frmStartLogin;
    login->show();
    Messages::Script script;
    login->findChild<QLineEdit*>("txtLoginID")->setText("MINA");
    login->findChild<QLineEdit*>("txtPassword")->setText("pw3");
    script.answer(Answer::Ok);
    QTest::keyClick(login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    QCOMPARE(script.texts(), QStringList{"Your ID Has Been Blocked. Contact Administrator"});
    QCOMPARE(m_ends, 1);
    QVERIFY(!shell::mdiVaviDizer::Current());
    delete login;
}

// A stored login is shown without its password; an edit that leaves the password boxes empty writes the
// same rows and keeps the password.
void tst_PrivilegeScreen::viewThenEditKeepsRowsAndPassword() {
    adminAndRavi();
    addRights(2, {93, 96});
    const QStringList rows = storedRows(2);
    const QString hash = storedHash(2);
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    script.answer(Answer::Yes);
    w.choose("dbcUserName", "Ravi");
    QCOMPARE(script.texts(),
             QStringList{"Privilege Already Exists To This User. Do You Want To View The Details ?"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(w.state(), kViewing);
    QCOMPARE(w.box("txtLoginID")->text(), QString("ravi"));
    QCOMPARE(w.box("txtPassword")->text(), QString());
    QCOMPARE(w.box("txtRePassword")->text(), QString());
    QCOMPARE(w.combo("cboBlocked")->currentText(), QString("NO"));
    QCOMPARE(w.s()->ticks(), (TickedNodes{2, 3, 93, 96}));
    QCOMPARE(w.s()->currentUserCode(), 2);

    w.click("cmdEdit");
    QCOMPARE(w.state(), kEntering);
    QCOMPARE(w.s()->focusWidget(), w.combo("dbcUserName"));   // the first box, as on every entry screen
    script.clear();
    script.answer(Answer::Ok);
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(storedRows(2), rows);
    QCOMPARE(storedHash(2), hash);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT CreatedBy FROM UserPrivilegeMaster WHERE UserCode=2").toInt(), 1);
    QCOMPARE(w.state(), kIdle);
    QVERIFY(!w.s()->isEditMode());
}

// An edit whose user box was set back to blank names nobody: it is refused and writes nothing.
void tst_PrivilegeScreen::editWithTheUserBoxBlankIsRefused() {
    adminAndRavi();
    const QStringList rows = storedRows(2);
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    script.answer(Answer::Yes);
    w.choose("dbcUserName", "Ravi");
    w.click("cmdEdit");
    shell::clearCombo(w.combo("dbcUserName"));
    script.clear();
    script.answer(Answer::Ok);
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Select User Name"});
    QCOMPARE(w.s()->focusWidget(), w.combo("dbcUserName"));
    QCOMPARE(w.state(), kEntering);
    QCOMPARE(storedRows(2), rows);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT LoginId FROM UserPrivilegeMaster WHERE UserCode=2").toString(),
             QString("ravi"));
}

void tst_PrivilegeScreen::noToTheViewQuestionResets() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    script.answer(Answer::No);
    w.choose("dbcUserName", "Ravi");
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.combo("dbcUserName")->currentText(), QString(" "));
    QCOMPARE(w.s()->focusWidget(), w.child("cmdNew"));

    // Leaving the box for a user without a login empties what was typed and keeps the user.
    w.click("cmdNew");
    w.type("txtLoginID", "typed");
    w.tick(1);
    w.choose("dbcUserName", "Mina");
    QCOMPARE(w.combo("dbcUserName")->currentText(), QString("Mina"));
    QCOMPARE(w.box("txtLoginID")->text(), QString());
    QVERIFY(w.s()->ticks().empty());
    QCOMPARE(w.state(), kEntering);
}

void tst_PrivilegeScreen::boxChecksWhenLeaving() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    // Enter in the login id box with no user chosen.
    w.box("txtLoginID")->setFocus();
    script.answer(Answer::Ok);
    QTest::keyClick(w.box("txtLoginID"), Qt::Key_Return);
    QCOMPARE(script.texts(), QStringList{"Select User Name"});
    QCOMPARE(w.s()->focusWidget(), w.combo("dbcUserName"));

    // Another user's login id, in other letters' case.
    script.clear();
    w.choose("dbcUserName", "Mina");
    w.type("txtLoginID", "RAVI");
    script.answer(Answer::Ok);
    QTest::keyClick(w.box("txtLoginID"), Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList{"Login ID Already Exists"});
    QCOMPARE(w.s()->focusWidget(), w.box("txtLoginID"));

    // A re-typed password that differs (spaces count) empties both boxes.
    script.clear();
    w.type("txtLoginID", "mina");
    w.type("txtPassword", " pw ");
    w.type("txtRePassword", "pw");
    script.answer(Answer::Ok);
    QTest::keyClick(w.box("txtRePassword"), Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList{"Password Does Not Match"});
    QCOMPARE(w.box("txtPassword")->text(), QString());
    QCOMPARE(w.box("txtRePassword")->text(), QString());
    QCOMPARE(w.s()->focusWidget(), w.box("txtPassword"));

    // Save's own checks, in order; the entries stay.
    script.clear();
    script.answers({Answer::Ok, Answer::Ok});
    w.click("cmdSave");
    w.type("txtPassword", "pw");
    w.type("txtRePassword", "pw");
    w.click("cmdSave");
    QCOMPARE(script.texts(), (QStringList{"Enter Password", "Select Whether User Is Blocked Or Not"}));
    QCOMPARE(w.s()->focusWidget(), w.combo("cboBlocked"));
    QCOMPARE(w.box("txtLoginID")->text(), QString("mina"));
    QVERIFY(!shell::LoadLogin(gcnnVaviDizer, 3));
}

// The user list opened by its keys and closed by Esc is not the user leaving it: the login id typed for
// the chosen user stays, and the keyboard stays on the list.
void tst_PrivilegeScreen::userListOpenedByKeysKeepsWhatWasTyped_data() {
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

void tst_PrivilegeScreen::userListOpenedByKeysKeepsWhatWasTyped() {
    QFETCH(int, openKey);
    QFETCH(int, modifiers);
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.choose("dbcUserName", "Mina");
    w.type("txtLoginID", "mina");
    QTest::keyClick(w.box("txtLoginID"), Qt::Key_Backtab, Qt::ShiftModifier);
    QComboBox* users = w.combo("dbcUserName");
    QCOMPARE(QApplication::focusWidget(), users);
    QTest::keyClick(users, Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(users->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!users->view()->isVisible());
    QCOMPARE(QApplication::focusWidget(), users);
    QCOMPARE(users->currentText(), QString("Mina"));
    QCOMPARE(w.box("txtLoginID")->text(), QString("mina"));
    QCOMPARE(script.texts(), QStringList());
}

void tst_PrivilegeScreen::lastAdministratorIsKeptOnScreen() {
    adminAndRavi();
    const QStringList before = everything();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    script.answer(Answer::Yes);
    w.choose("dbcUserName", "Asha");
    w.click("cmdEdit");
    shell::setComboText(w.combo("cboBlocked"), "YES");
    script.clear();
    script.answer(Answer::Ok);
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"All The Users Cannot Be Blocked"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    shell::setComboText(w.combo("cboBlocked"), "NO");
    w.tick(shell::kPrivilegeNewNode, false);
    script.clear();
    script.answer(Answer::Ok);
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{kNeedAdmin});
    QCOMPARE(everything(), before);
    QCOMPARE(w.state(), kEntering);   // the entries stay for another try
}

void tst_PrivilegeScreen::privilegeLetters_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("New") << "cmdNew"
                         << "N"
                         << "You Have No Privilege To Create New Entry";
    QTest::newRow("Edit") << "cmdEdit"
                          << "E"
                          << "You Have No Privilege To Modify This Entry";
    QTest::newRow("Copy asks the Edit right") << "cmdTransfer"
                                              << "E"
                                              << "You Have No Privilege To Modify This Entry";
}

// The logged-in user (Ravi) lacks the letter: the screen shows the refusal and does nothing else.
void tst_PrivilegeScreen::privilegeLetters() {
    QFETCH(QString, button);
    QFETCH(QString, letter);
    QFETCH(QString, refusal);
    adminAndRavi();
    addRights(2, TickedNodes{shell::kPrivilegeNewNode, shell::kPrivilegeEditNode});
    gcnnVaviDizer.execute("DELETE FROM UserPrivilegeDetails WHERE UserCode=2 AND FormName=? AND ButtonName=?",
                          {"frmUtilUserPrivilegeMaster", letter});
    modVaviDizer::gintUserCode = 2;
    const QStringList before = everything();
    Messages::Script script;
    Screen w;
    if (button == "cmdEdit") {   // reach the viewing state first (New is still allowed)
        w.click("cmdNew");
        script.answer(Answer::Yes);
        w.choose("dbcUserName", "Asha");
        script.clear();
    } else if (button == "cmdTransfer") {
        shell::setComboText(w.combo("dbcFromUser"), "Asha");
        shell::setComboText(w.combo("dbcToUser"), "Ravi");
    }
    const QString stateBefore = w.state();
    script.answer(Answer::Ok);
    w.click(qPrintable(button));
    QCOMPARE(script.texts(), QStringList{refusal});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(w.state(), stateBefore);
    QCOMPARE(everything(), before);
}

void tst_PrivilegeScreen::copy() {
    adminAndRavi();
    addLogin(*m_db, 4, "Omar", "omar", "o", "N", {61, 62});
    Messages::Script script;
    Screen w;
    // Neither box offers the user chosen in the other.
    w.choose("dbcFromUser", "Asha");
    QCOMPARE(w.listed("dbcToUser"), (QStringList{" ", "Omar", "Ravi"}));
    w.choose("dbcToUser", "Ravi");
    QCOMPARE(w.listed("dbcFromUser"), (QStringList{" ", "Asha", "Omar"}));

    // No to the question leaves both users as they were.
    const QStringList before = everything();
    script.answer(Answer::No);
    w.click("cmdTransfer");
    QCOMPARE(
        script.texts(),
        QStringList{"Privilege Already Exists For Ravi.Do You Want To Replace The Existing Privilege ?"});
    QCOMPARE(everything(), before);

    // Yes replaces the To user's rows with exactly the From user's.
    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    w.click("cmdTransfer");
    QCOMPARE(script.texts().last(), QString("Privilege Copied"));
    QCOMPARE(storedRows(2), storedRows(1));
    QCOMPARE(storedRows(4), (QStringList{"Reports:D", "frmrptWorkAllottmentDetails:D"}));
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.combo("dbcFromUser")->currentText(), QString(" "));

    // Copying onto the one administrator from a user who is not one is refused, nothing written.
    gcnnVaviDizer.execute("UPDATE UserPrivilegeMaster SET Block='Y' WHERE UserCode=2");
    const QStringList now = everything();
    w.choose("dbcFromUser", "Omar");
    w.choose("dbcToUser", "Asha");
    script.clear();
    script.answer(Answer::Ok);
    w.click("cmdTransfer");
    QCOMPARE(script.texts(),
             QStringList{kNeedAdmin + "\r\nTo User Already Has That Privilege. From User Does "
                                      "Not Have. So You Cannot Transfer"});
    QCOMPARE(everything(), now);
}

// The database refuses the login of a user deleted meanwhile: the fixed text, nothing written, and the
// screen starts afresh.
void tst_PrivilegeScreen::userDeletedMeanwhileResets() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.enterLogin("Mina", "mina", "pw", "NO", {1});
    gcnnVaviDizer.execute("DELETE FROM UserMaster WHERE UserCode=3");
    const QStringList before = everything();
    script.answer(Answer::Ok);
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Selected Master Data Is Deleted.\rYou Cannot Save This Data."});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QCOMPARE(everything(), before);
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.listed("dbcUserName"), (QStringList{" ", "Asha", "Ravi"}));
}

// Users made in the user master while this screen is open are offered once the focus leaves the button.
void tst_PrivilegeScreen::addUserButtonRefillsTheUserList() {
    adminAndRavi();
    Messages::Script script;
    Screen w;
    w.click("cmdNew");
    w.choose("dbcUserName", "Mina");
    w.click("cmdAddUserName");
    QPointer<shell::ChildScreen> users = modVaviDizer::FindForm("frmUtilUserMaster");
    QVERIFY(users);
    users->unloadScreen();
    m_db->addUser(4, "Bina");
    w.s()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.s()));
    w.child("cmdAddUserName")->setFocus();
    w.box("txtLoginID")->setFocus();
    QCOMPARE(w.listed("dbcUserName"), (QStringList{" ", "Asha", "Bina", "Mina", "Ravi"}));
    QCOMPARE(w.combo("dbcUserName")->currentText(), QString(" "));
    QVERIFY(script.shown.isEmpty());
}

QTEST_MAIN(tst_PrivilegeScreen)
#include "tst_privilegescreen.moc"
