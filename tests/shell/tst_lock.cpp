// Lock and unlock: the unlock check against the logged-in user's current login, the first-run state,
// the lock screen's keys and the unlock dialog's messages.

#include "shell/rules/LockRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/frmStartLock.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Logins.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace modVaviDizer;
using shell::frmStartLock;
using shell::frmStartUnlock;

namespace {

// Each login gets the display name "User <code>", so code 2 becomes "User 2"; block defaults to
// "N", which makes a login that can log in.
void addUserLogin(testing::TestDatabase& t, int userCode, const QString& loginId, const QString& password,
                  const QString& block = QStringLiteral("N")) {
    testing::addLogin(t, userCode, QStringLiteral("User %1").arg(userCode), loginId, password, block);
}

// Scans every top-level widget and returns the first visible unlock dialog, or null when none is
// shown; later checks use the null result to prove the dialog has gone.
frmStartUnlock* openUnlock() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* u = qobject_cast<frmStartUnlock*>(w); u && u->isVisible())
            return u;
    return nullptr;
}

// Runs `work` on the unlock dialog once it is shown modally by the next action of the test.
void onUnlock(std::function<void(frmStartUnlock*)> work) {
    // A zero-delay timer runs only when an event loop turns, so it must be armed before the key
    // that opens the dialog: that key press blocks inside the dialog's own loop until the dialog
    // closes.
    QTimer::singleShot(0, [work] {
        frmStartUnlock* u = openUnlock();
        // QVERIFY returns from the lambda only, recording the failure; it does not stop the test
        // function.
        QVERIFY(u);
        work(u);
        // A failed check inside `work` must not leave the test waiting on the dialog.
        if (u->isVisible())
            u->reject();
    });
}

// keyClicks appends to whatever the boxes already hold, so this expects the boxes it finds by the
// names txtLoginID and txtPassword to start empty.
void typePair(frmStartUnlock* u, const QString& id, const QString& password) {
    QTest::keyClicks(u->findChild<QLineEdit*>("txtLoginID"), id);
    QTest::keyClicks(u->findChild<QLineEdit*>("txtPassword"), password);
}

}   // namespace

// Each test function, and each data row, gets a fresh database through init and cleanup; m_ends
// counts calls through the end-program hook in place of a real exit.
class tst_Lock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Installed once for the whole run; counting instead of ending lets a test observe the Yes
        // answer while the process keeps running.
        shell::SetEndProgramHook([this] { ++m_ends; });
    }
    void init() {
        // init runs before every row of a data-driven test, so rows never see each other's logins.
        m_db = std::make_unique<testing::TestDatabase>();
        m_ends = 0;
    }
    void cleanup() { m_db.reset(); }

    void unlockCheck_data();
    void unlockCheck();
    void firstRunUnlocksWithAnyPair_data();
    void firstRunUnlocksWithAnyPair();
    void sessionWithoutLoginAfterLoginsWereMade();
    void unlockThroughTheDialog_data();
    void unlockThroughTheDialog();
    void refusedPairKeepsTheDialog();
    void blankBoxesAreRefused_data();
    void blankBoxesAreRefused();
    void cancelReturnsToTheLock();
    void escapeAsksToEnd_data();
    void escapeAsksToEnd();
    void otherKeysAndClosesDoNothing();
    void boxesFilterTheirKeys();
    void lockMenuCommand();
    void unlockedByKeysGivesTheKeyboardBack();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
    // Reset to zero in init, so a test compares only the ends it caused itself.
    int m_ends = 0;
};

// User 1's login is "Asha"/"Secret1" and user 2's is "Ravi"/"Other22"; the rows show that both the
// id and the password are matched without regard to case ("ASHA" and "SECRET1" both pass), and
// that only the logged-in user's own login counts.
void tst_Lock::unlockCheck_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("own pair") << "asha"
                              << "Secret1"
                              << "N" << true;
    QTest::newRow("own id in other case") << "ASHA"
                                          << "Secret1"
                                          << "N" << true;
    QTest::newRow("wrong password") << "asha"
                                    << "Secret2"
                                    << "N" << false;
    QTest::newRow("password in other case") << "asha"
                                            << "SECRET1"
                                            << "N" << true;
    QTest::newRow("another user's valid pair") << "ravi"
                                               << "Other22"
                                               << "N" << false;
    QTest::newRow("another user's id, own password") << "ravi"
                                                     << "Secret1"
                                                     << "N" << false;
    // The block takes effect at the next login.
    QTest::newRow("own login blocked since") << "asha"
                                             << "Secret1"
                                             << "Y" << true;
    QTest::newRow("own login blocked since, wrong password") << "asha"
                                                             << "Secret2"
                                                             << "Y" << false;
}

void tst_Lock::unlockCheck() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, block);
    QFETCH(bool, unlocks);
    addUserLogin(*m_db, 1, "Asha", "Secret1", block);
    addUserLogin(*m_db, 2, "Ravi", "Other22");
    // User code 1 is passed as the logged-in user, so Ravi's pair is refused even though it is a
    // valid login.
    QCOMPARE(shell::UnlockAccepted(gcnnVaviDizer, 1, id, password), unlocks);
}

// With user code 0 and a fresh database holding no logins, any pair unlocks as long as neither
// part is empty.
void tst_Lock::firstRunUnlocksWithAnyPair_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("any pair") << "x"
                              << "y" << true;
    QTest::newRow("no id") << ""
                           << "y" << false;
    QTest::newRow("no password") << "x"
                                 << "" << false;
}

void tst_Lock::firstRunUnlocksWithAnyPair() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, unlocks);
    QCOMPARE(shell::UnlockAccepted(gcnnVaviDizer, 0, id, password), unlocks);
}

void tst_Lock::sessionWithoutLoginAfterLoginsWereMade() {
    // The program was entered in the first-run state and a login was made before locking: no user is
    // logged in, so only a login that could log in now unlocks.
    addUserLogin(*m_db, 1, "Asha", "Secret1");
    // Ravi's login is blocked, so it could not log in now and is refused below even with its right
    // password.
    addUserLogin(*m_db, 2, "Ravi", "Other22", "Y");
    QVERIFY(shell::UnlockAccepted(gcnnVaviDizer, 0, "asha", "Secret1"));
    // Once any login exists, a made-up pair no longer passes as it did in the first-run state.
    QVERIFY(!shell::UnlockAccepted(gcnnVaviDizer, 0, "any", "pair"));
    QVERIFY(!shell::UnlockAccepted(gcnnVaviDizer, 0, "ravi", "Other22"));
}

void tst_Lock::unlockThroughTheDialog_data() {
    QTest::addColumn<bool>("firstRun");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    // The blanks are trimmed and the case is ignored, so "  ASHA " and " Secret1 " still match
    // "Asha"/"Secret1".
    QTest::newRow("own pair, id in capitals, blanks around") << false << "  ASHA "
                                                             << " Secret1 ";
    QTest::newRow("first run, any pair") << true << "anyone"
                                         << "any";
}

void tst_Lock::unlockThroughTheDialog() {
    QFETCH(bool, firstRun);
    QFETCH(QString, id);
    QFETCH(QString, password);
    if (!firstRun) {
        addUserLogin(*m_db, 1, "Asha", "Secret1");
        // These globals mark user 1 as the one logged in, which is the login the dialog checks
        // against.
        gintUserCode = 1;
        gstrLoginID = "Asha";
    }
    Messages::Script script;
    frmStartLock lock;
    lock.open();
    QVERIFY(lock.mask().boundingRect().width() < lock.width());   // the corners are cut
    onUnlock([&](frmStartUnlock* u) {
        QCOMPARE(u->focusWidget(), u->findChild<QLineEdit*>("txtLoginID"));
        typePair(u, id, password);
        u->findChild<QPushButton*>("cmdOK")->click();
    });
    // F10 on the lock opens the unlock dialog; this call returns only after the dialog closes, so
    // the checks that follow see the final state.
    QTest::keyClick(&lock, Qt::Key_F10);
    QVERIFY(lock.isUnlocked());
    QVERIFY(!lock.isVisible());
    QCOMPARE(lock.result(), int(QDialog::Accepted));
    QVERIFY(script.shown.isEmpty());
    // Accepting the dialog also removes it: no visible unlock dialog is left behind.
    QVERIFY(!openUnlock());
}

void tst_Lock::refusedPairKeepsTheDialog() {
    addUserLogin(*m_db, 1, "Asha", "Secret1");
    addUserLogin(*m_db, 2, "Ravi", "Other22");
    gintUserCode = 1;
    Messages::Script script;
    // Queues the answer for the one message the refused pair raises.
    script.answer(Messages::Answer::Ok);
    frmStartLock lock;
    lock.open();
    onUnlock([&script](frmStartUnlock* u) {
        // Ravi's pair is valid but belongs to another user, so it is refused while user 1 is
        // logged in.
        typePair(u, "ravi", "Other22");
        u->findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(script.texts(), QStringList{"Enter Correct Login ID / Password"});
        QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
        QVERIFY(u->isVisible());
        // After a refusal both boxes are cleared, so the second typePair starts from empty text.
        QVERIFY(u->findChild<QLineEdit*>("txtLoginID")->text().isEmpty());
        QVERIFY(u->findChild<QLineEdit*>("txtPassword")->text().isEmpty());
        // Tries are not limited: the own pair still unlocks. Enter moves on and presses OK at the end.
        typePair(u, "asha", "Secret1");
        QCOMPARE(u->focusWidget(), u->findChild<QLineEdit*>("txtLoginID"));
        QTest::keyClick(u->findChild<QLineEdit*>("txtLoginID"), Qt::Key_Return);
        QCOMPARE(u->focusWidget(), u->findChild<QLineEdit*>("txtPassword"));
        QTest::keyClick(u->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
        QCOMPARE(u->focusWidget(), u->findChild<QPushButton*>("cmdOK"));
        QTest::keyClick(u->findChild<QPushButton*>("cmdOK"), Qt::Key_Return);
    });
    QTest::keyClick(&lock, Qt::Key_F10);
    QVERIFY(lock.isUnlocked());
    // The successful second try adds no message: only the refusal was shown.
    QCOMPARE(script.shown.size(), 1);
}

void tst_Lock::blankBoxesAreRefused_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Boxes holding only spaces count as empty, so the blanks are trimmed before the empty check;
    // focus returns to the box that was blank.
    QTest::newRow("no id") << "   "
                           << "x"
                           << "Enter Login ID"
                           << "txtLoginID";
    QTest::newRow("no password") << "x"
                                 << "  "
                                 << "Enter Password"
                                 << "txtPassword";
}

void tst_Lock::blankBoxesAreRefused() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Messages::Script script;
    script.answer(Messages::Answer::Ok);
    frmStartLock lock;
    lock.open();
    onUnlock([&](frmStartUnlock* u) {
        typePair(u, id, password);
        u->findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(script.texts(), QStringList{message});
        QVERIFY(u->isVisible());
        QCOMPARE(u->focusWidget()->objectName(), focus);
        // Cancel closes the dialog, so the F10 call returns and the lock is checked as still shown
        // and still locked.
        u->findChild<QPushButton*>("cmdCancel")->click();
    });
    QTest::keyClick(&lock, Qt::Key_F10);
    QVERIFY(!lock.isUnlocked());
    QVERIFY(lock.isVisible());
}

void tst_Lock::cancelReturnsToTheLock() {
    addUserLogin(*m_db, 1, "Asha", "Secret1");
    gintUserCode = 1;
    Messages::Script script;
    frmStartLock lock;
    lock.open();
    onUnlock([](frmStartUnlock* u) {
        typePair(u, "asha", "Secret");
        // Escape in the password box acts as Cancel: the dialog closes without checking the
        // half-typed pair.
        QTest::keyClick(u->findChild<QLineEdit*>("txtPassword"), Qt::Key_Escape);
    });
    QTest::keyClick(&lock, Qt::Key_F10);
    QVERIFY(lock.isVisible());
    QVERIFY(!lock.isUnlocked());
    // F10 again opens the dialog anew, empty.
    onUnlock([](frmStartUnlock* u) {
        QVERIFY(u->findChild<QLineEdit*>("txtLoginID")->text().isEmpty());
        QVERIFY(u->findChild<QLineEdit*>("txtPassword")->text().isEmpty());
        u->findChild<QPushButton*>("cmdCancel")->click();
    });
    QTest::keyClick(&lock, Qt::Key_F10);
    QVERIFY(lock.isVisible());
    QVERIFY(script.shown.isEmpty());
}

void tst_Lock::escapeAsksToEnd_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the lock") << false;
    QTest::newRow("Yes ends the program") << true;
}

void tst_Lock::escapeAsksToEnd() {
    QFETCH(bool, yes);
    // Creates the temporary folder so that the Yes row can show it removed along with the program.
    CreateTempFolder();
    Messages::Script script;
    script.answer(yes ? Messages::Answer::Yes : Messages::Answer::No);
    frmStartLock lock;
    lock.open();
    QTest::keyClick(&lock, Qt::Key_Escape);
    QCOMPARE(script.texts(), QStringList{"Do You Want To Close 'Plenor-VaviDizer' ?"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(script.shown[0].buttons, Messages::Buttons::YesNo);
    // Yes goes through the end-program hook exactly once; No never reaches it.
    QCOMPARE(m_ends, yes ? 1 : 0);
    QVERIFY(!lock.isUnlocked());
    // Yes ends as the Close menu does: the temporary folder goes with the program.
    QCOMPARE(QDir(gstrTempPath).exists(), !yes);
    if (!yes)
        QVERIFY(lock.isVisible());
}

void tst_Lock::otherKeysAndClosesDoNothing() {
    Messages::Script script;
    frmStartLock lock;
    lock.open();
    // Return, letters, F1 and Space are all ignored by the lock; only F10 and Escape do anything.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_A), int(Qt::Key_F1), int(Qt::Key_Space)})
        QTest::keyClick(&lock, Qt::Key(key));
    // close() returns false because the lock refuses to close, and reject() leaves it on screen
    // too.
    QVERIFY(!lock.close());
    lock.reject();
    QVERIFY(lock.isVisible());
    QVERIFY(script.shown.isEmpty());
    QVERIFY(!openUnlock());
    QCOMPARE(m_ends, 0);
}

void tst_Lock::boxesFilterTheirKeys() {
    frmStartUnlock u;
    auto* id = u.findChild<QLineEdit*>("txtLoginID");
    auto* password = u.findChild<QLineEdit*>("txtPassword");
    // '_' and '#' are dropped from the id while letters, digits, '+' and '.' are kept, so
    // "a_b#c+1." becomes "abc+1.".
    QTest::keyClicks(id, "a_b#c+1.");
    QCOMPARE(id->text(), QString("abc+1."));
    // Both quote characters are dropped from the password: "x'y\"z" becomes "xyz".
    QTest::keyClicks(password, "x'y\"z");
    QCOMPARE(password->text(), QString("xyz"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(id->maxLength(), 15);
    QCOMPARE(password->maxLength(), 15);
    QCOMPARE(u.windowTitle(), QString("Unlock"));
}

void tst_Lock::lockMenuCommand() {
    addUserLogin(*m_db, 1, "Asha", "Secret1");
    gintUserCode = 1;
    Messages::Script script;
    bool sawLock = false;
    // RunMenuCommand blocks while the lock is modal, so this timer, armed before the call, drives
    // the lock from inside that loop; it looks first at the active modal widget and falls back to
    // any visible top-level lock.
    QTimer::singleShot(0, [&] {
        auto* lock = qobject_cast<frmStartLock*>(QApplication::activeModalWidget());
        if (!lock)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<frmStartLock*>(w); l && l->isVisible())
                    lock = l;
        QVERIFY(lock);
        sawLock = true;
        // Armed before the F10 below, which blocks in the unlock dialog's loop while this nested
        // timer types the pair.
        onUnlock([](frmStartUnlock* u) {
            typePair(u, "asha", "Secret1");
            u->findChild<QPushButton*>("cmdOK")->click();
        });
        QTest::keyClick(lock, Qt::Key_F10);
    });
    QVERIFY(shell::RunMenuCommand("mnuLock"));
    QVERIFY(sawLock);
    // After the menu command returns, no lock window remains among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<frmStartLock*>(w));   // released after the unlock
    QVERIFY(script.shown.isEmpty());
}

// Unlocked by keys alone: the unlock box closes and the lock closes with it; the keyboard goes back to the
// main window, so that its menu keys work at once.
void tst_Lock::unlockedByKeysGivesTheKeyboardBack() {
    addUserLogin(*m_db, 1, "Asha", "Secret1");
    gintUserCode = 1;
    QMainWindow main;
    main.setCentralWidget(new QLineEdit(&main));
    // Registers the main window so that unlocking can hand it the keyboard; noMain holds the call
    // that clears this registration again.
    SetMainWindow(&main);
    const shell::ScopedOverride noMain([] { SetMainWindow(nullptr); });
    main.show();
    main.activateWindow();
    // The main window must own the keyboard before the lock opens, or the final check could pass
    // without any handover.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    Messages::Script script;
    QTimer::singleShot(0, [&] {
        auto* lock = qobject_cast<frmStartLock*>(QApplication::activeModalWidget());
        QVERIFY(lock);
        onUnlock([](frmStartUnlock* u) {
            // Typing through whatever has focus proves that focus starts in the id box and that
            // each Return moves it on: to the password box, then to OK.
            QTest::keyClicks(u->focusWidget(), "asha");
            QTest::keyClick(u->focusWidget(), Qt::Key_Return);
            QTest::keyClicks(u->focusWidget(), "Secret1");
            QTest::keyClick(u->focusWidget(), Qt::Key_Return);   // on to OK
            QTest::keyClick(u->focusWidget(), Qt::Key_Return);   // OK
            QVERIFY(!u->isVisible());
        });
        QTest::keyClick(lock, Qt::Key_F10);
    });
    QVERIFY(shell::RunMenuCommand("mnuLock"));
    // Window activation arrives through later events, so QTRY_COMPARE keeps polling until the main
    // window is active again or the timeout runs out.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
    QVERIFY(script.shown.isEmpty());
}

VD_TEST_MAIN(tst_Lock)
#include "tst_lock.moc"
