// Start-up and login: the second-copy refusal, the splash movie's commands, the login checks, the
// first-run path and the menus that the user's "D" rows enable.

#include "data/FolderFiles.h"
#include "shell/rules/StartupRules.h"
#include "shell/screens/BusyWait.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Movie.h"
#include "shell/screens/Program.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/frmSchoolSetup.h"
#include "support/Logins.h"
#include "support/Strangers.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <QtTest>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sodium.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace modVaviDizer;
using shell::ChildScreen;
using shell::frmStartLogin;
using shell::mdiVaviDizer;
using testing::addLogin;

namespace {

// The start's question beside a neighbour that saves, the first time and once asked already.
const QString kAskedFirst =
    QStringLiteral("Another Workstation Is Saving To The Database Just Now.\rDo You Want To Wait For It ?");
const QString kAskedAgain = QStringLiteral(
    "Another Workstation Is Still Saving To The Database.\rDo You Want To Wait For It Again ?");

void addRight(int userCode, const QString& formName, const QString& button = QStringLiteral("D")) {
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES (?, ?, ?)", {formName, button, userCode});
}

// Every enabled menu entry of the main window (separators left out).
QStringList enabledMenus() {
    QStringList names;
    for (QAction* a : mdiVaviDizer::Current()->findChildren<QAction*>())
        if (!a->isSeparator() && a->isEnabled() && !a->objectName().isEmpty())
            names << a->objectName();
    names.sort();
    names.removeDuplicates();
    return names;
}

// Another workstation holding the database for writing (a large compaction or restore) from now on,
// for longer than a read waits ordinarily, then letting go: by itself after holdMs, or when told to.
// Holding it whole, it keeps every other workstation out; only writing, it lets others read.
class LongSave {
public:
    enum class Hold { Whole, Writing };
    explicit LongSave(const QString& path, int holdMs = data::Database::kDefaultBusyTimeoutMs + 1000,
                      Hold hold = Hold::Whole)
        : m_workstation([this, path, holdMs, hold] {
              data::Database other;
              other.open(path, testing::kTestKey);
              other.execScript(hold == Hold::Whole ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
              m_holding = true;
              m_held.set_value();
              m_toldToLetGo.wait_for(std::chrono::milliseconds(holdMs));
              other.execScript("COMMIT");
              m_holding = false;
          }) {
        m_held.get_future().wait();
    }
    ~LongSave() { letGo(); }
    // Lets go now, if it still holds; the database is free when this returns.
    void letGo() {
        if (!m_workstation.joinable())
            return;
        m_letGo.set_value();
        m_workstation.join();
    }
    bool holding() const { return m_holding; }

private:
    std::promise<void> m_held;
    std::promise<void> m_letGo;
    std::future<void> m_toldToLetGo = m_letGo.get_future();
    std::atomic<bool> m_holding = false;
    std::thread m_workstation;
};

// A save (a state added) while a neighbour holds the whole database for holdMs from now: the refusal,
// empty when it went in; `heldToTheEnd` tells whether the neighbour still held it as the save ended.
QString saveBesideALongSave(const QString& path, int holdMs, bool* heldToTheEnd = nullptr) {
    const LongSave save(path, holdMs);
    QString refusal;
    try {
        data::Transaction t(modVaviDizer::gcnnVaviDizer);
        modVaviDizer::gcnnVaviDizer.execute(
            "INSERT INTO StateMaster (StateCode, StateName) VALUES (9, 'Kerala')");
        t.commit();
    } catch (const data::DbError& e) {
        refusal = e.description();
    }
    if (heldToTheEnd)
        *heldToTheEnd = save.holding();
    return refusal;
}

// Longer than any test waits for anything: a neighbour holding this long lets go only when told to.
constexpr int kUntilToldMs = 10 * 60 * 1000;

// The login window on the screen, if there is one.
frmStartLogin* visibleLogin() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<frmStartLogin*>(w); l && l->isVisible())
            return l;
    return nullptr;
}

// No school set up yet, as on a new folder.
void forgetTheSchool() {
    gcnnVaviDizer.execute("DELETE FROM SchoolSetup");
    gcnnVaviDizer.execute("DELETE FROM PeriodDuration WHERE PeriodCode > 0");
    ForgetSchool();
}

// Shown boxes other than the start's question whether to wait again (answered Yes).
QStringList otherThanTheQuestion(const Messages::Script& script) {
    QStringList texts = script.texts();
    texts.removeAll(kAskedFirst);
    texts.removeAll(kAskedAgain);
    return texts;
}

const QStringList kAlwaysEnabled{"mnuAboutUs", "mnuClose",         "mnuHelp",
                                 "mnuLock",    "mnuVaviDizerHelp", "mnufrmrptWorkAllotmentNonTalliedClasses"};

QStringList withAlways(QStringList names) {
    names << kAlwaysEnabled;
    names.sort();
    return names;
}

// The start steps that a neighbour may hold up while no school is set up: the login's reads (Enter on the
// login window), the main window's load, and the load of School Setup, which the window then opens.
enum class StartStep { LoginEnter, WindowLoad, SchoolSetupLoad };

}   // namespace

Q_DECLARE_METATYPE(StartStep)

class tst_Startup : public QObject {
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
        delete m_login;
        delete mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
        SetApplicationFolder(QString());
    }

    void secondCopyIsRefused();
    void secondCopyIsRefusedWhateverTheEnvironment_data();
    void secondCopyIsRefusedWhateverTheEnvironment();
    void secondCopyIsRefusedWhateverTookTheUsersName_data();
    void secondCopyIsRefusedWhateverTookTheUsersName();
    void readOnlyFolderIsNotASecondCopy();
    void readOnlyLookIsAtTheHeldFolder_data();
    void readOnlyLookIsAtTheHeldFolder();
    void startsWhileAnotherWorkstationWrites();
    void splashCommands_data();
    void splashCommands();
    void splashReturnPressesTheFocusedOrEnter_data();
    void splashReturnPressesTheFocusedOrEnter();
    void emptyBoxes();
    void firstRunOpensOnlyTheUserScreens();
    void wrongPairClearsBothBoxes_data();
    void wrongPairClearsBothBoxes();
    void correctPairLogsIn();
    void passwordInAnyCase_data();
    void passwordInAnyCase();
    void blockedLogin_data();
    void blockedLogin();
    void menusFollowTheDRows_data();
    void menusFollowTheDRows();
    void twoStartsLeaveTwoAccessRows();
    void databaseFailureEndsTheProgram_data();
    void databaseFailureEndsTheProgram();
    void exitAndCancelEndAtOnce_data();
    void exitAndCancelEndAtOnce();
    void loginBesideALongSaveGoesOn_data();
    void loginBesideALongSaveGoesOn();
    void firstScreenBesideALongSaveLoads();
    void startBesideASaveLongerThanItsWait_data();
    void startBesideASaveLongerThanItsWait();
    void savesWaitOrdinarilyAfterTheStart_data();
    void savesWaitOrdinarilyAfterTheStart();
    void noToWaitingHoldsThroughTheWindowManagersActivation_data();
    void noToWaitingHoldsThroughTheWindowManagersActivation();
    void schoolSetupBesideANeighbourThatTakesTheLockAgain_data();
    void schoolSetupBesideANeighbourThatTakesTheLockAgain();
    void loginBesideANeighbourThatTakesTheLockAgain_data();
    void loginBesideANeighbourThatTakesTheLockAgain();
    void yesToWaitingOpensSchoolSetupWhole_data();
    void yesToWaitingOpensSchoolSetupWhole();
    void startStepBesideANeighbourThatSavesOften_data();
    void startStepBesideANeighbourThatSavesOften();

private:
    frmStartLogin* login() {
        m_login = new frmStartLogin;
        m_login->show();
        return m_login;
    }
    void type(const QString& id, const QString& password, bool enter = true) {
        m_login->findChild<QLineEdit*>("txtLoginID")->setText(id);
        m_login->findChild<QLineEdit*>("txtPassword")->setText(password);
        if (enter)
            QTest::keyClick(m_login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Return);
    }
    QString box(const char* name) { return m_login->findChild<QLineEdit*>(name)->text(); }
    // Readies a start step on a school not set up yet: for the login's, a login and its window; for
    // School Setup's, the main window shown.
    void beforeStartStep(StartStep step) {
        if (step == StartStep::LoginEnter) {
            addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
            login();
        } else if (step == StartStep::SchoolSetupLoad) {
            mdiVaviDizer::Get()->show();
        }
        forgetTheSchool();
    }
    // Runs the step; the main window after it, if there is one.
    mdiVaviDizer* runStartStep(StartStep step) {
        switch (step) {
        case StartStep::LoginEnter:
            type("asha", "secret");
            break;
        case StartStep::WindowLoad:
            mdiVaviDizer::Get()->show();
            break;
        case StartStep::SchoolSetupLoad:
            mdiVaviDizer::Current()->Activate();
            break;
        }
        return mdiVaviDizer::Current();
    }
    static void startStepRows() {
        QTest::addColumn<StartStep>("step");
        QTest::newRow("the login's Enter") << StartStep::LoginEnter;
        QTest::newRow("the main window's load") << StartStep::WindowLoad;
        QTest::newRow("School Setup's load") << StartStep::SchoolSetupLoad;
    }

    std::unique_ptr<testing::TestDatabase> m_db;
    QPointer<frmStartLogin> m_login;
    int m_ends = 0;
};

void tst_Startup::secondCopyIsRefused() {
    SetApplicationFolder(m_db->folder());
    // The running copy: it holds the lock and has its temporary folder.
    shell::frmSplash running;
    QVERIFY(running.Load());
    QDir(m_db->folder()).mkpath("Temp");
    QFile marker(QDir(m_db->folder()).filePath("Temp/1002.jpg"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();

    Messages::Script script;
    script.ok();
    shell::frmSplash second;
    QVERIFY(!second.Load());
    QCOMPARE(script.texts(), QStringList{"Plenor-VaviDizer Is Already Open"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(script.shown[0].title, QString("VaviDizer"));
    QVERIFY(QFile::exists(marker.fileName()));
    QVERIFY(!second.isVisible());
}

// Where each of two starts was told the user's session keeps its files: in the session's runtime folder
// (XDG_RUNTIME_DIR), without one (after su -l or sudo -u, from cron), in another runtime folder of the
// user's own, or with a temporary folder of its own (TMPDIR).
void tst_Startup::secondCopyIsRefusedWhateverTheEnvironment_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("the first in the session's runtime folder, the second without one (after su -l)")
        << "runtime"
        << "none";
    QTest::newRow("the first without a runtime folder, the second in the session's") << "none"
                                                                                     << "runtime";
    QTest::newRow("each in a runtime folder of the user's own") << "runtime"
                                                                << "another runtime";
    QTest::newRow("the second with a temporary folder of its own") << "none"
                                                                   << "temporary";
}

// One user's copies on one database meet at one running-copy lock whatever their environments say: the
// second is refused as any second copy is.
void tst_Startup::secondCopyIsRefusedWhateverTheEnvironment() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTemporaryDir runtime, anotherRuntime, temporary;
    for (const QTemporaryDir* own : {&runtime, &anotherRuntime, &temporary})
        QVERIFY(::chmod(QFile::encodeName(own->path()).constData(), 0700) == 0);
    const QByteArray runtimeWas = qgetenv("XDG_RUNTIME_DIR"), tempWas = qgetenv("TMPDIR");
    const auto restored = qScopeGuard([&] {
        runtimeWas.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtimeWas);
        tempWas.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tempWas);
    });
    const auto told = [&](const QString& where) {
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TMPDIR");
        if (where == "runtime")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        else if (where == "another runtime")
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(anotherRuntime.path()));
        else if (where == "temporary")
            qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    };
    // The lock file is this test's database's alone: it goes with the test.
    const auto removed = qScopeGuard([&] { QFile::remove(shell::RunningCopyLockPath(m_db->folder())); });

    SetApplicationFolder(m_db->folder());
    told(first);
    shell::frmSplash running;
    QVERIFY(running.Load());

    told(second);
    Messages::Script script;
    script.ok();
    shell::frmSplash secondCopy;
    QVERIFY(!secondCopy.Load());
    QCOMPARE(script.texts(), QStringList{"Plenor-VaviDizer Is Already Open"});
}

// What another user took in the temporary folder under the name of the user's folder there,
// "VaviDizer-<user number>", before the user's first start.
void tst_Startup::secondCopyIsRefusedWhateverTookTheUsersName_data() {
    QTest::addColumn<QString>("taken");   // "folder 0777", "folder 0700", "link", "file"
    QTest::addColumn<bool>("anothers");   // another user's, not the user's own
    QTest::addColumn<bool>("gone");       // taken away between the two starts
    for (const char* taken : {"folder 0777", "folder 0700", "link", "file"})
        for (const bool gone : {false, true}) {
            QTest::addRow("another user's %s%s", taken, gone ? ", taken away between the starts" : "")
                << QString(taken) << true << gone;
            if (QByteArray(taken) != "folder 0700")
                QTest::addRow("the user's own %s%s", taken, gone ? ", taken away between the starts" : "")
                    << QString(taken) << false << gone;
        }
}

// Whatever stands at the name, made by anyone (another user's folder of any mode, a link or a file, or
// the user's own that is no folder of the user's alone), and whether it is taken away between the two
// starts or not: the first start holds the running-copy lock in a folder of the user's alone, and a
// second start finds it held there.
void tst_Startup::secondCopyIsRefusedWhateverTookTheUsersName() {
    QFETCH(QString, taken);
    QFETCH(bool, anothers);
    QFETCH(bool, gone);
    const uid_t kAnother = testing::strangers().user;
    if (anothers && ::geteuid() != 0)
        QSKIP("Only the superuser can make something another user's.");
    // A temporary folder of the test's own, as the system's is: anyone may make names in it, sticky.
    QTemporaryDir tempDir;
    const QString temp = tempDir.path();
    QVERIFY(::chmod(QFile::encodeName(temp).constData(), 01777) == 0);
    data::setTemporaryFolderForTests(temp);
    const auto restored = qScopeGuard([] { data::setTemporaryFolderForTests(QString()); });

    const QString name = QDir(temp).filePath(QStringLiteral("VaviDizer-%1").arg(::geteuid()));
    const QByteArray at = QFile::encodeName(name);
    if (taken.startsWith("folder")) {
        QVERIFY(::mkdir(at.constData(), 0700) == 0);
        QVERIFY(::chmod(at.constData(), taken == "folder 0777" ? 0777 : 0700) == 0);
    } else if (taken == "link") {
        QVERIFY(QFile::link(m_db->folder(), name));
    } else {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (anothers)
        QVERIFY(::lchown(at.constData(), kAnother, kAnother) == 0);

    SetApplicationFolder(m_db->folder());
    shell::frmSplash running;
    QVERIFY(running.Load());
    // The lock is held in a folder of the user's alone.
    const QString lockName = shell::RunningCopyLockName(m_db->folder());
    QStringList holders;
    for (const QFileInfo& folder : QDir(temp).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!folder.isSymLink() && folder.ownerId() == ::geteuid() &&
            QFileInfo::exists(QDir(folder.filePath()).filePath(lockName)))
            holders << folder.fileName();
    QVERIFY2(!holders.isEmpty(),
             qPrintable(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ")));
    if (gone)
        QVERIFY(taken.startsWith("folder") ? QDir(name).removeRecursively() : QFile::remove(name));

    Messages::Script script;
    script.ok();
    shell::frmSplash second;
    QVERIFY(!second.Load());
    QCOMPARE(script.texts(), QStringList{"Plenor-VaviDizer Is Already Open"});
}

// The look whether the program's folder is marked read-only is at the folder the program holds, not at
// whatever its name leads to now (another folder put in its place, with other modes).
void tst_Startup::readOnlyLookIsAtTheHeldFolder_data() {
    QTest::addColumn<bool>("heldReadOnly");
    QTest::newRow("the held folder marked read-only, a writable one at its name") << true;
    QTest::newRow("the held folder writable, one marked read-only at its name") << false;
}

void tst_Startup::readOnlyLookIsAtTheHeldFolder() {
    QFETCH(bool, heldReadOnly);
    QTemporaryDir base;
    const QString folder = QDir(base.path()).filePath("school");
    const QString moved = QDir(base.path()).filePath("school, moved");
    QVERIFY(QDir().mkdir(folder));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner;
    const QFile::Permissions writable = readOnly | QFile::WriteOwner;
    QVERIFY(QFile::setPermissions(folder, heldReadOnly ? readOnly : writable));
    SetApplicationFolder(folder);
    QVERIFY(QFile::rename(folder, moved));
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QFile::setPermissions(folder, heldReadOnly ? writable : readOnly));
    const auto writableAgain = qScopeGuard([&] {
        QFile::setPermissions(folder, writable);
        QFile::setPermissions(moved, writable);
    });
    Messages::Script script;
    script.ok();
    shell::frmSplash splash;
    const bool started = splash.Load();
    QCOMPARE(started, !heldReadOnly);
    if (heldReadOnly) {
        QCOMPARE(script.shown.size(), 1);
        QVERIFY2(script.shown[0].text.contains("Cannot Write In Its Folder"),
                 qPrintable(script.shown[0].text));
    } else {
        QCOMPARE(script.texts(), QStringList());
    }
}

void tst_Startup::readOnlyFolderIsNotASecondCopy() {
    SetApplicationFolder(m_db->folder());
    const QFile::Permissions was = QFile::permissions(m_db->folder());
    QFile::setPermissions(m_db->folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    Messages::Script script;
    script.ok();
    shell::frmSplash splash;
    const bool started = splash.Load();
    QFile::setPermissions(m_db->folder(), was);
    QVERIFY(!started);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY2(script.shown[0].text.contains(QDir::toNativeSeparators(m_db->folder())),
             qPrintable(script.shown[0].text));
    QVERIFY(!script.shown[0].text.contains("Already Open"));
    QVERIFY(!QFile::exists(QDir(m_db->folder()).filePath("VaviDizer.lock")));
}

void tst_Startup::startsWhileAnotherWorkstationWrites() {
    gcnnVaviDizer.close();
    // The other workstation holds the file for writing a moment, then commits; start-up waits for it
    // instead of blaming the password.
    std::promise<void> holding;
    std::thread workstation([path = m_db->path(), &holding] {
        data::Database other;
        other.open(path, testing::kTestKey);
        other.execScript("BEGIN EXCLUSIVE");
        other.execute("INSERT INTO StateMaster (StateCode, StateName) VALUES (5, 'Goa')");
        holding.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.execScript("COMMIT");
    });
    holding.get_future().wait();
    try {
        ConnectDatabase();
    } catch (const data::DbError& e) {
        workstation.join();
        QFAIL(qPrintable(e.description()));
    }
    workstation.join();
    QVERIFY(gcnnVaviDizer.isOpen());
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateName FROM StateMaster WHERE StateCode=5").toString(),
             QString("Goa"));
}

void tst_Startup::splashCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("args");
    QTest::addColumn<int>("ends");
    QTest::addColumn<bool>("loginShown");
    QTest::newRow("quit true ends") << "quit"
                                    << "true" << 1 << false;
    QTest::newRow("quit enter opens the login") << "quit"
                                                << "enter" << 0 << true;
    QTest::newRow("case counts") << "Quit"
                                 << "enter" << 0 << false;
    QTest::newRow("start commands are ignored") << "fullscreen"
                                                << "true" << 0 << false;
    QTest::newRow("quit quit is ignored") << "quit"
                                          << "quit" << 0 << false;
}

void tst_Startup::splashCommands() {
    QFETCH(QString, command);
    QFETCH(QString, args);
    QFETCH(int, ends);
    QFETCH(bool, loginShown);
    SetApplicationFolder(m_db->folder());
    shell::frmSplash splash;
    QVERIFY(splash.Load());
    QSignalSpy sent(splash.swfSplash(), &shell::Movie::fsCommand);
    splash.show();
    QCOMPARE(gstrTempPath, QDir(m_db->folder()).filePath("Temp"));
    QVERIFY(QDir(gstrTempPath).exists());
    QCOMPARE(sent.size(), 3);   // fullscreen, allowscale, showmenu as the movie starts
    splash.swfSplash_FSCommand(command, args);
    QCOMPARE(m_ends, ends);
    frmStartLogin* loginWindow = visibleLogin();
    QCOMPARE(loginWindow != nullptr, loginShown);
    QCOMPARE(splash.isVisible(), !loginShown);
    QCOMPARE(gcnnVaviDizer.isOpen(), true);
    m_login = loginWindow;
}

void tst_Startup::splashReturnPressesTheFocusedOrEnter_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("ends");
    QTest::newRow("no button focused: Enter") << "" << 0;
    QTest::newRow("Enter focused") << "cmdEnter" << 0;
    QTest::newRow("Quit focused") << "cmdQuit" << 1;
}

void tst_Startup::splashReturnPressesTheFocusedOrEnter() {
    QFETCH(QString, focus);
    QFETCH(int, ends);
    SetApplicationFolder(m_db->folder());
    shell::frmSplash splash;
    QVERIFY(splash.Load());
    splash.show();
    if (!focus.isEmpty())
        splash.findChild<QPushButton*>(focus)->setFocus();
    else if (QWidget* f = splash.focusWidget())
        f->clearFocus();
    QTest::keyClick(&splash, Qt::Key_Return);
    QCOMPARE(m_ends, ends);
    m_login = visibleLogin();
    QCOMPARE(m_login != nullptr, ends == 0);
}

void tst_Startup::emptyBoxes() {
    login();
    Messages::Script script;
    script.ok(3);
    type("   ", "secret");
    type("", "");
    type("admin", "  ");
    QCOMPARE(script.texts(), (QStringList{"Enter Login ID", "Enter Login ID", "Enter Password"}));
    QCOMPARE(box("txtLoginID"), QString("admin"));   // the boxes keep their text
    QVERIFY(!mdiVaviDizer::Current());
}

void tst_Startup::firstRunOpensOnlyTheUserScreens() {
    login();
    Messages::Script script;
    type(" anyone ", "anything");
    QVERIFY(script.shown.isEmpty());
    mdiVaviDizer* main = mdiVaviDizer::Current();
    QVERIFY(main && main->isVisible());
    QCOMPARE(enabledMenus(),
             withAlways({"mnuUtilities", "mnufrmUtilUserMaster", "mnufrmUtilUserPrivilegeMaster"}));
    QCOMPARE(gintUserCode, 0);
    QCOMPARE(gstrUserName, QString());
    QCOMPARE(gstrLoginID, QString("anyone"));
    QCOMPARE(main->statusBar()->findChild<QLabel*>()->text(), QString("User Name : "));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_login);   // closed and released
}

void tst_Startup::wrongPairClearsBothBoxes_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QVariant>("block");
    QTest::newRow("wrong password") << "asha"
                                    << "secret1" << QVariant("N");
    QTest::newRow("unknown login") << "ravi"
                                   << "secret" << QVariant("N");
    QTest::newRow("blocked login, wrong password") << "asha"
                                                   << "wrong" << QVariant("Y");
}

void tst_Startup::wrongPairClearsBothBoxes() {
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QVariant, block);
    addLogin(*m_db, 1, "Asha Rao", "Asha", "secret", block);
    login();
    Messages::Script script;
    script.ok(block.toString() == "N" ? 1 : 2);
    type(id, password);
    QCOMPARE(script.texts(), QStringList{"Enter Correct Login ID And Password"});
    QCOMPARE(box("txtLoginID"), QString());
    QCOMPARE(box("txtPassword"), QString());
    QVERIFY(!mdiVaviDizer::Current());
    QCOMPARE(m_ends, 0);
    type("asha", block.toString() == "N" ? "secret" : "wrong");   // tries are not limited
    QCOMPARE(script.shown.size(), block.toString() == "N" ? 1 : 2);
}

void tst_Startup::correctPairLogsIn() {
    addLogin(*m_db, 1, "Asha Rao", "Asha", "Secret9");
    addLogin(*m_db, 2, "Ravi", "ravi", "x");
    login();
    Messages::Script script;
    type("  ASHA ", " Secret9 ");
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(gintUserCode, 1);
    QCOMPARE(gstrUserName, QString("Asha Rao"));
    QCOMPARE(gstrLoginID, QString("ASHA"));
    QCOMPARE(SchoolWeek().periodsPerWeek(), 35);   // the school timings are loaded
    QVERIFY(mdiVaviDizer::Current()->isVisible());
    QCOMPARE(mdiVaviDizer::Current()->statusBar()->findChild<QLabel*>()->text(),
             QString("User Name : Asha Rao"));
}

void tst_Startup::passwordInAnyCase_data() {
    QTest::addColumn<bool>("hashedAsTyped");   // stored before passwords ignored case
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("other case") << false << "SECRET9" << true;
    QTest::newRow("mixed case") << false << "sEcReT9" << true;
    QTest::newRow("other case, wrong") << false << "SECRET8" << false;
    QTest::newRow("old hash, own case") << true << "Secret9" << true;
    QTest::newRow("old hash, other case") << true << "secret9" << false;
}

// Passwords compare without regard to case. A hash stored before that still lets the password in as it
// was typed then, and is replaced at that login, so that from then on any case logs in.
void tst_Startup::passwordInAnyCase() {
    QFETCH(bool, hashedAsTyped);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    addLogin(*m_db, 1, "Asha Rao", "Asha", "Secret9", "N", hashedAsTyped);
    const QString stored = "SELECT Password FROM UserPrivilegeMaster WHERE UserCode=1";
    const QString before = gcnnVaviDizer.scalar(stored).toString();
    const shell::LoginCheck check = shell::CheckLogin(gcnnVaviDizer, "Asha", typed);
    QCOMPARE(check.result == shell::LoginCheck::Result::Accepted, accepted);
    QCOMPARE(gcnnVaviDizer.scalar(stored).toString() != before, hashedAsTyped && accepted);
    if (hashedAsTyped && accepted)
        QCOMPARE(shell::CheckLogin(gcnnVaviDizer, "Asha", "SECRET9").result,
                 shell::LoginCheck::Result::Accepted);
}

void tst_Startup::blockedLogin_data() {
    QTest::addColumn<QVariant>("block");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("Y") << QVariant("Y") << true;
    QTest::newRow("other value") << QVariant("X") << true;
    QTest::newRow("null") << QVariant() << true;
    QTest::newRow("small n is not blocked") << QVariant("n") << false;
}

void tst_Startup::blockedLogin() {
    QFETCH(QVariant, block);
    QFETCH(bool, blocked);
    addLogin(*m_db, 1, "Asha Rao", "asha", "secret", block);
    login();
    Messages::Script script;
    if (blocked)
        script.ok();
    type("asha", "secret");
    QCOMPARE(script.texts(),
             blocked ? QStringList{"Your ID Has Been Blocked. Contact Administrator"} : QStringList{});
    QCOMPARE(m_ends, blocked ? 1 : 0);
    QCOMPARE(gcnnVaviDizer.isOpen(), !blocked);
    QCOMPARE(mdiVaviDizer::Current() != nullptr, !blocked);
}

void tst_Startup::menusFollowTheDRows_data() {
    QTest::addColumn<QStringList>("rows");      // "key" for a "D" row, "key:L" for another letter
    QTest::addColumn<QStringList>("enabled");   // beside the always-enabled entries
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("group and item") << QStringList{"Masters", "frmStateMaster"}
                                    << QStringList{"mnuMasters", "mnufrmStateMaster"};
    QTest::newRow("item alone") << QStringList{"frmCityMaster"} << QStringList{"mnufrmCityMaster"};
    QTest::newRow("case counts") << QStringList{"masters", "FRMSTATEMASTER",
                                                "frmrptWorkAllotmentNonTalliedclasses"}
                                 << QStringList{};
    QTest::newRow("other letters enable nothing")
        << QStringList{"Masters:N", "frmStateMaster:E", "Reports:d"} << QStringList{};
    QTest::newRow("utility submenu and items")
        << QStringList{"Utilities", "VaviDizerUtility", "DeleteWorkAllotmentEntries", "frmCompactDatabase",
                       "",          "Nothing"}
        << QStringList{"mnuUtilities", "mnuVaviDizerUtility", "mnuDeleteWorkAllotmentEntries",
                       "mnufrmCompactDatabase"};
}

void tst_Startup::menusFollowTheDRows() {
    QFETCH(QStringList, rows);
    QFETCH(QStringList, enabled);
    addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
    addLogin(*m_db, 2, "Ravi", "ravi", "other");
    addRight(2, "Reports");   // another user's row enables nothing here
    for (const QString& r : rows) {
        const QStringList parts = r.split(':');
        addRight(1, parts[0], parts.size() > 1 ? parts[1] : QStringLiteral("D"));
    }
    login();
    Messages::Script script;
    type("asha", "secret");
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(enabledMenus(), withAlways(enabled));
}

void tst_Startup::twoStartsLeaveTwoAccessRows() {
    addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
    for (int start = 0; start < 2; ++start) {
        login();
        type("asha", "secret");
        QVERIFY(mdiVaviDizer::Current());
        delete mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM AccessedDate").toInt(), 2);
}

void tst_Startup::databaseFailureEndsTheProgram_data() {
    QTest::addColumn<bool>("withLogin");
    QTest::addColumn<QString>("table");   // dropped before OK
    QTest::newRow("first run, the main window cannot log the start") << false << "AccessedDate";
    QTest::newRow("login, the menus cannot be read") << true << "UserPrivilegeDetails";
    QTest::newRow("login, the school timings cannot be read") << true << "SchoolSetup";
}

void tst_Startup::databaseFailureEndsTheProgram() {
    QFETCH(bool, withLogin);
    QFETCH(QString, table);
    if (withLogin)
        addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
    gcnnVaviDizer.execute("PRAGMA foreign_keys=OFF");
    gcnnVaviDizer.execute("DROP TABLE " + table);
    login();
    Messages::Script script;
    script.ok();
    type("asha", "secret");
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY(!script.shown[0].text.isEmpty());
    QCOMPARE(m_ends, 1);
    QVERIFY(!mdiVaviDizer::Current());   // no half-loaded window is left as the program's window
}

void tst_Startup::exitAndCancelEndAtOnce_data() {
    QTest::addColumn<bool>("esc");
    QTest::newRow("Esc presses the hidden Exit") << true;
    QTest::newRow("the Cancel picture") << false;
}

void tst_Startup::exitAndCancelEndAtOnce() {
    QFETCH(bool, esc);
    login();
    Messages::Script script;
    type("asha", "secret", false);
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_login));
    if (esc)
        QTest::keyClick(m_login->findChild<QLineEdit*>("txtPassword"), Qt::Key_Escape);
    else
        QTest::mouseClick(m_login->findChild<QLabel*>("ImgCancel"), Qt::LeftButton);
    QCOMPARE(m_ends, 1);
    QVERIFY(script.shown.isEmpty());   // no question
    QVERIFY(!mdiVaviDizer::Current());
}

// The login's reads wait for a neighbour's long save as the start's other steps do, and the main
// window opens with the user's menus (on the first run, with the user screens and School Setup).
void tst_Startup::loginBesideALongSaveGoesOn_data() {
    QTest::addColumn<bool>("withLogin");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("a login: the user's menus")
        << true << withAlways({"mnuMasters", "mnufrmStateMaster", "mnuReports", "mnufrmrptTeacherTT"});
    QTest::newRow("the first run on a new school: the user screens and School Setup")
        << false << withAlways({"mnuUtilities", "mnufrmUtilUserMaster", "mnufrmUtilUserPrivilegeMaster"});
}

void tst_Startup::loginBesideALongSaveGoesOn() {
    QFETCH(bool, withLogin);
    QFETCH(QStringList, enabled);
    if (withLogin) {
        addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
        for (const char* key : {"Masters", "frmStateMaster", "Reports", "frmrptTeacherTT"})
            addRight(1, key);
    } else {
        m_db->addState(5, "Goa");
        forgetTheSchool();
    }
    login();
    Messages::Script script;
    script.answer(Messages::Answer::Yes);   // should the start's question come
    {
        const LongSave save(m_db->path());
        type("asha", "secret");
    }
    QCOMPARE(otherThanTheQuestion(script), QStringList());
    QCOMPARE(m_ends, 0);
    mdiVaviDizer* main = mdiVaviDizer::Current();
    QVERIFY(main && main->isVisible());
    QCOMPARE(enabledMenus(), enabled);
    if (withLogin) {
        QCOMPARE(gintUserCode, 1);
        QCOMPARE(SchoolWeek().periodsPerWeek(), 35);
    } else {
        QVERIFY(FindForm("frmSchoolSetup"));
        QCOMPARE(FindForm("frmSchoolSetup")->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0,
                 true);
    }
}

// School Setup, which the main window opens by itself while no school is set up, loads its lists
// once a neighbour's long save lets go, as the start's steps wait, instead of showing each read failed.
void tst_Startup::firstScreenBesideALongSaveLoads() {
    m_db->addState(5, "Goa");
    mdiVaviDizer* main = mdiVaviDizer::Get();
    main->show();
    QVERIFY(!FindForm("frmSchoolSetup"));
    forgetTheSchool();
    Messages::Script script;
    script.answer(Messages::Answer::Yes);   // should the start's question come
    {
        const LongSave save(m_db->path());
        main->Activate();
    }
    QCOMPARE(otherThanTheQuestion(script), QStringList());
    ChildScreen* setup = FindForm("frmSchoolSetup");
    QVERIFY(setup);
    QCOMPARE(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0, true);
    QComboBox* days = setup->findChild<QComboBox*>("cboFirstDayOfTheWeek");
    QCOMPARE(days->count(), 8);   // a blank and the seven days
    QCOMPARE(days->currentText(), QString("Monday"));
}

// A neighbour holding the database past the start's wait: the question whether to wait again. No ends
// the waiting: nothing more is waited for or told, and School Setup, which could not read its lists,
// is not opened (its menu or the next start opens it). Yes waits on, and School Setup opens loaded.
void tst_Startup::startBesideASaveLongerThanItsWait_data() {
    QTest::addColumn<bool>("beforeTheWindowLoads");   // else between the window's load and School Setup
    QTest::addColumn<bool>("waitAgain");              // the answer; the neighbour lets go as it is asked
    QTest::newRow("No before School Setup: nothing opened, nothing more told") << false << false;
    QTest::newRow("Yes before School Setup: School Setup loaded") << false << true;
    QTest::newRow("No before the window's start log: no more questions, nothing opened") << true << false;
}

void tst_Startup::startBesideASaveLongerThanItsWait() {
    QFETCH(bool, beforeTheWindowLoads);
    QFETCH(bool, waitAgain);
    m_db->addState(5, "Goa");
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(200);
    mdiVaviDizer* main = nullptr;
    if (!beforeTheWindowLoads) {
        main = mdiVaviDizer::Get();
        main->show();
    }
    forgetTheSchool();
    std::optional<LongSave> save;
    Messages::Script script;
    script.answer(waitAgain ? Messages::Answer::Yes : Messages::Answer::No);
    script.setOnShow([&](const Messages::Shown&) {
        if (waitAgain)
            save->letGo();
    });
    save.emplace(m_db->path());
    if (beforeTheWindowLoads) {
        main = mdiVaviDizer::Get();
        main->show();
    } else {
        main->Activate();
    }
    QCOMPARE(script.texts(), QStringList{kAskedFirst});
    QVERIFY(main->isVisible());
    QCOMPARE(save->holding(), !waitAgain);   // a No waited no further for the neighbour
    QCOMPARE(gcnnVaviDizer.busyTimeout(), data::Database::kDefaultBusyTimeoutMs);
    ChildScreen* setup = FindForm("frmSchoolSetup");
    QCOMPARE(setup != nullptr, waitAgain);
    if (setup) {
        QVERIFY(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0);
        QCOMPARE(setup->findChild<QComboBox*>("cboFirstDayOfTheWeek")->count(), 8);
    }
}

// The start's steps wait long for a neighbour; once the program is started, a save beside a neighbour
// holding the database gives up after the ordinary wait and says so, as every save does.
void tst_Startup::savesWaitOrdinarilyAfterTheStart_data() {
    QTest::addColumn<bool>("withLogin");
    QTest::newRow("a login") << true;
    QTest::newRow("the first run on a new school, School Setup opened by itself") << false;
}

void tst_Startup::savesWaitOrdinarilyAfterTheStart() {
    QFETCH(bool, withLogin);
    if (withLogin)
        addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
    else
        forgetTheSchool();
    SetApplicationFolder(m_db->folder());
    shell::frmSplash splash;
    QVERIFY(splash.Load());
    splash.show();
    splash.swfSplash_FSCommand("quit", "enter");
    m_login = visibleLogin();
    QVERIFY(m_login);
    Messages::Script script;
    type("asha", "secret");
    QVERIFY(mdiVaviDizer::Current() && mdiVaviDizer::Current()->isVisible());
    QCOMPARE(FindForm("frmSchoolSetup") != nullptr, !withLogin);
    bool held = false;
    const QString refusal =
        saveBesideALongSave(m_db->path(), 2 * data::Database::kDefaultBusyTimeoutMs, &held);
    QVERIFY(held);   // given up before the neighbour let go
    QCOMPARE(refusal, QString(data::kBusyText));
    QVERIFY(script.shown.isEmpty());
}

// A first start on a new folder (no login, no school) while a neighbour holds the database past the
// start's wait, answered No. The window shows without School Setup, and the activation a window manager
// sends once the login has closed neither waits nor asks again: a No holds for the whole start. The next
// login is a start of its own, and opens School Setup.
void tst_Startup::noToWaitingHoldsThroughTheWindowManagersActivation_data() {
    // The neighbour takes the whole database as School Setup is built, else it is writing from before
    // the login.
    QTest::addColumn<bool>("asSchoolSetupLoads");
    QTest::newRow("No to the window's start log, the neighbour writing") << false;
    QTest::newRow("No to School Setup's load, the neighbour holding the database") << true;
}

void tst_Startup::noToWaitingHoldsThroughTheWindowManagersActivation() {
    QFETCH(bool, asSchoolSetupLoads);
    m_db->addState(5, "Goa");
    forgetTheSchool();
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(200);
    std::optional<LongSave> save;
    if (!asSchoolSetupLoads)
        save.emplace(m_db->path(), kUntilToldMs, LongSave::Hold::Writing);
    const shell::ScopedOverride build = shell::OverrideScreen("frmSchoolSetup", [&]() -> ChildScreen* {
        if (!save)
            save.emplace(m_db->path(), kUntilToldMs);
        return new structure::frmSchoolSetup;
    });
    login();
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_login, 120000));
    Messages::Script script;
    script.answers({Messages::Answer::No, Messages::Answer::No});   // the second one should never be asked
    type("anyone", "anything");
    mdiVaviDizer* main = mdiVaviDizer::Current();
    QVERIFY(main && main->isVisible());
    QVERIFY(!m_login || !m_login->isVisible());
    // What a window manager does once the login has gone: it hands the main window the keyboard.
    QVERIFY(QTest::qWaitForWindowActive(main, 120000));
    QCoreApplication::processEvents();
    QCOMPARE(script.texts(), QStringList{kAskedFirst});
    QVERIFY(!FindForm("frmSchoolSetup"));
    QVERIFY(save->holding());   // nothing waited for the neighbour after the No
    QCOMPARE(m_ends, 0);
    QCOMPARE(gcnnVaviDizer.busyTimeout(), data::Database::kDefaultBusyTimeoutMs);

    save->letGo();
    main->returnToLogin();
    QTRY_VERIFY_WITH_TIMEOUT(m_login = visibleLogin(), 120000);
    QVERIFY(QTest::qWaitForWindowActive(m_login, 120000));
    type("anyone", "anything");
    QVERIFY(QTest::qWaitForWindowActive(main, 120000));
    QCOMPARE(script.shown.size(), 1);
    ChildScreen* setup = FindForm("frmSchoolSetup");
    QVERIFY(setup);
    QVERIFY(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0);
}

// The start finds the database readable again, and the neighbour takes it back at once, as School Setup
// is being built: its load waits and asks as the start's steps do. No leaves it unopened, without a
// word about the failed reads; Yes waits on, and it opens with its lists.
void tst_Startup::schoolSetupBesideANeighbourThatTakesTheLockAgain_data() {
    QTest::addColumn<bool>("waitAgain");   // the answer the second time; the neighbour lets go on a Yes
    QTest::newRow("No: School Setup not opened") << false;
    QTest::newRow("Yes: School Setup opened with its lists") << true;
}

void tst_Startup::schoolSetupBesideANeighbourThatTakesTheLockAgain() {
    QFETCH(bool, waitAgain);
    m_db->addState(5, "Goa");
    mdiVaviDizer* main = mdiVaviDizer::Get();
    main->show();
    forgetTheSchool();
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(200);
    std::optional<LongSave> save(std::in_place, m_db->path(), kUntilToldMs);
    bool takenAgain = false;
    const shell::ScopedOverride build = shell::OverrideScreen("frmSchoolSetup", [&]() -> ChildScreen* {
        if (!save->holding() && !takenAgain) {
            takenAgain = true;
            save.emplace(m_db->path(), kUntilToldMs);
        }
        return new structure::frmSchoolSetup;
    });
    Messages::Script script;
    script.answers({Messages::Answer::Yes, waitAgain ? Messages::Answer::Yes : Messages::Answer::No});
    script.setOnShow([&](const Messages::Shown& box) {
        if (box.text.startsWith("Another Workstation") && (script.shown.size() == 1 || waitAgain))
            save->letGo();
    });
    main->Activate();
    QVERIFY(takenAgain);
    QCOMPARE(script.texts(), (QStringList{kAskedFirst, kAskedAgain}));
    QCOMPARE(save->holding(), !waitAgain);
    QCOMPARE(gcnnVaviDizer.busyTimeout(), data::Database::kDefaultBusyTimeoutMs);
    ChildScreen* setup = FindForm("frmSchoolSetup");
    QCOMPARE(setup != nullptr, waitAgain);
    if (setup) {
        QVERIFY(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0);
        QComboBox* days = setup->findChild<QComboBox*>("cboFirstDayOfTheWeek");
        QCOMPARE(days->count(), 8);
        QCOMPARE(days->currentText(), QString("Monday"));
    }
}

namespace {

// The neighbour of a test takes the database again the moment a statement of the watched connection
// that begins with `sql` starts, once.
struct TakeAgainAt {
    QByteArray sql;
    std::function<void()> take;
    bool taken = false;

    static int onStatement(unsigned, void* self, void*, void* text) {
        auto* t = static_cast<TakeAgainAt*>(self);
        if (!t->taken && QByteArray(static_cast<const char*>(text)).startsWith(t->sql)) {
            t->taken = true;
            t->take();
        }
        return 0;
    }
};

}   // namespace

// The login's reads find the database readable again, and the neighbour takes it back at once, as the
// school's timings are read (by the login, or on the first run by the main window's load): that read
// waits and asks as the others do. No stays on the login, or on the first run shows the main window
// without School Setup, also once a window manager has activated it; nothing is told and the program
// goes on. Yes waits on and logs in with the week read, or on the first run opens School Setup.
void tst_Startup::loginBesideANeighbourThatTakesTheLockAgain_data() {
    QTest::addColumn<bool>("withLogin");
    QTest::addColumn<bool>("waitAgain");   // the answer the second time; the neighbour lets go on a Yes
    QTest::newRow("a login, No: the login stays") << true << false;
    QTest::newRow("a login, Yes: logged in with the school's week") << true << true;
    QTest::newRow("the first run, No: the main window without School Setup") << false << false;
    QTest::newRow("the first run, Yes: School Setup opened") << false << true;
}

void tst_Startup::loginBesideANeighbourThatTakesTheLockAgain() {
    QFETCH(bool, withLogin);
    QFETCH(bool, waitAgain);
    if (withLogin) {
        addLogin(*m_db, 1, "Asha Rao", "asha", "secret");
        ForgetSchool();
    } else {
        m_db->addState(5, "Goa");
        forgetTheSchool();
    }
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(200);
    std::optional<LongSave> save(std::in_place, m_db->path(), kUntilToldMs);
    TakeAgainAt timings{"SELECT NoOfWorkingDays", [&] { save.emplace(m_db->path(), kUntilToldMs); }};
    sqlite3_trace_v2(gcnnVaviDizer.handle(), SQLITE_TRACE_STMT, &TakeAgainAt::onStatement, &timings);
    login();
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_login, 120000));
    Messages::Script script;
    script.answers({Messages::Answer::Yes, waitAgain ? Messages::Answer::Yes : Messages::Answer::No});
    script.setOnShow([&](const Messages::Shown& box) {
        if (box.text.startsWith("Another Workstation") && (script.shown.size() == 1 || waitAgain))
            save->letGo();
    });
    type("asha", "secret");
    sqlite3_trace_v2(gcnnVaviDizer.handle(), 0, nullptr, nullptr);
    QVERIFY(timings.taken);
    mdiVaviDizer* main = mdiVaviDizer::Current();
    QCOMPARE(main != nullptr, waitAgain || !withLogin);
    if (main)   // as a window manager hands it the keyboard once the login has gone
        QVERIFY(QTest::qWaitForWindowActive(main, 120000));
    // The login's reads wait twice and ask again; on the first run the login and the main window each
    // wait, and each asks its own first question.
    const QStringList questions =
        withLogin ? QStringList{kAskedFirst, kAskedAgain} : QStringList(2, kAskedFirst);
    QCOMPARE(script.texts(), questions);
    QCOMPARE(save->holding(), !waitAgain);
    QCOMPARE(m_ends, 0);
    QCOMPARE(m_login && m_login->isVisible(), withLogin && !waitAgain);
    if (withLogin) {
        QCOMPARE(gintUserCode, waitAgain ? 1 : 0);
        if (waitAgain)
            QCOMPARE(SchoolWeek().periodsPerWeek(), 35);
        return;
    }
    ChildScreen* setup = FindForm("frmSchoolSetup");
    QCOMPARE(setup != nullptr, waitAgain);
    if (setup) {
        QVERIFY(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0);
        QCOMPARE(setup->findChild<QComboBox*>("cboFirstDayOfTheWeek")->count(), 8);
    }
}

namespace {

// The user at the start's question, on a real box as on the desktop: once it is up the neighbour lets
// go, and the user answers Yes. Each box's text is added to `shown`. The watch ends with `owner`.
void answerYesOnceTheNeighbourLetsGo(QObject* owner, std::optional<LongSave>& save, QStringList* shown) {
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &save, shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Yes))
            return;
        timer->stop();
        *shown << box->text();
        save->letGo();
        box->button(QMessageBox::Yes)->click();
    });
    timer->start(10);
}

}   // namespace

// A start on a school not set up yet, beside a neighbour holding the database at one of the start's
// steps; the question whether to wait again is answered Yes on the box itself, and the neighbour lets go.
// School Setup, which the main window then opens, is opened as it is without a wait: the menus it hides
// are hidden and it is marked open.
void tst_Startup::yesToWaitingOpensSchoolSetupWhole_data() { startStepRows(); }

void tst_Startup::yesToWaitingOpensSchoolSetupWhole() {
    QFETCH(StartStep, step);
    m_db->addState(5, "Goa");
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(200);
    beforeStartStep(step);
    QObject user;
    QStringList shown;
    std::optional<LongSave> save(std::in_place, m_db->path(), kUntilToldMs);
    answerYesOnceTheNeighbourLetsGo(&user, save, &shown);
    mdiVaviDizer* main = runStartStep(step);
    QCOMPARE(shown, QStringList{Messages::displayText(kAskedFirst)});
    QVERIFY(!save->holding());
    QVERIFY(main && main->isVisible());
    QVERIFY(FindForm("frmSchoolSetup"));
    QVERIFY(gblnSchoolSetupOpen);
    for (const char* hidden : {"mnuMasters", "mnuVaviDizerEntry", "mnuReports"})
        QVERIFY2(!main->menu(QLatin1String(hidden))->isVisible(), hidden);
}

namespace {

// A neighbour that saves often: each time a statement of the watched connection starts while that
// connection holds no lock and the neighbour does not hold the database already, the neighbour takes the
// whole database for holdMs, as a save of its own. Each take notes whether the hourglass was up as the
// statement met the neighbour.
struct SavesOften {
    QString path;
    int holdMs;
    std::optional<LongSave> save;
    QList<bool> hourglass;
    bool stopped = false;   // saves no more
    // Whether the neighbour holds the database is asked of the database, by a connection of its own that
    // never waits: a save notes that it let go only after it did, and on a busy machine the watched
    // connection may have read on by then, so that the step's last statements would meet no neighbour.
    data::Database probe;

    SavesOften(const QString& path, int holdMs) : path(path), holdMs(holdMs) {
        probe.open(path, testing::kTestKey);
        probe.setBusyTimeout(0);
    }

    bool holds() const {
        const int rc =
            sqlite3_exec(probe.handle(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        return (rc & 0xff) == SQLITE_BUSY;
    }

    static int onStatement(unsigned, void* self, void* statement, void*) {
        auto* n = static_cast<SavesOften*>(self);
        sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
        if (n->stopped || !sqlite3_get_autocommit(db))
            return 0;
        // A statement still being read holds a share of the database: the neighbour would wait for it.
        for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (s != statement && sqlite3_stmt_busy(s))
                return 0;
        if (n->holds())
            return 0;
        n->save.emplace(n->path, n->holdMs);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        n->hourglass << (cursor && cursor->shape() == Qt::WaitCursor);
        return 0;
    }
};

}   // namespace

// Beside a neighbour that saves often (it holds the database for most of a start step's wait, lets go,
// and takes it again as the step reads on), a start step waits under the hourglass, and its wait is
// counted from the step's start: once it is up, the user is asked whether to wait again, however often
// the neighbour let go in between. No ends the step. Yes waits again as long, from the answer: the
// neighbour, which saves once more and then no more, is waited for and the start goes on without another
// question. Either way, the saves after the step wait for a neighbour as every save does.
void tst_Startup::startStepBesideANeighbourThatSavesOften_data() {
    QTest::addColumn<StartStep>("step");
    QTest::addColumn<bool>("waitAgain");
    for (const bool yes : {false, true}) {
        const char* answer = yes ? "Yes, the neighbour's last save waited for" : "No";
        QTest::addRow("the login's Enter, %s", answer) << StartStep::LoginEnter << yes;
        QTest::addRow("the main window's load, %s", answer) << StartStep::WindowLoad << yes;
        QTest::addRow("School Setup's load, %s", answer) << StartStep::SchoolSetupLoad << yes;
    }
}

void tst_Startup::startStepBesideANeighbourThatSavesOften() {
    QFETCH(StartStep, step);
    QFETCH(bool, waitAgain);
    constexpr int kWaitMs = 2000;
    const shell::ScopedOverride shortWait = shell::OverrideStartWait(kWaitMs);
    m_db->addState(5, "Goa");
    beforeStartStep(step);
    // Each of the neighbour's saves is shorter than the step's wait: only counted from the step's start
    // do they add up to it.
    SavesOften neighbour(m_db->path(), kWaitMs * 7 / 10);
    sqlite3_trace_v2(gcnnVaviDizer.handle(), SQLITE_TRACE_STMT, &SavesOften::onStatement, &neighbour);
    Messages::Script script;
    script.answers({waitAgain ? Messages::Answer::Yes : Messages::Answer::No,
                    Messages::Answer::No});   // the second should never be asked
    script.setOnShow([&](const Messages::Shown&) {
        if (!waitAgain || neighbour.stopped)
            return;
        // Its last save, from the answer on: for half of what the step waits again.
        neighbour.stopped = true;
        neighbour.save.emplace(neighbour.path, kWaitMs / 2);
    });
    mdiVaviDizer* main = runStartStep(step);
    sqlite3_trace_v2(gcnnVaviDizer.handle(), 0, nullptr, nullptr);
    QCOMPARE(script.texts(), QStringList{kAskedFirst});
    if (waitAgain)
        QVERIFY(neighbour.save && !neighbour.holds());
    neighbour.save.reset();
    QVERIFY(!neighbour.hourglass.isEmpty());
    QCOMPARE(neighbour.hourglass, QList<bool>(neighbour.hourglass.size(), true));
    QCOMPARE(gcnnVaviDizer.busyTimeout(), data::Database::kDefaultBusyTimeoutMs);
    QCOMPARE(m_ends, 0);
    if (waitAgain) {
        QVERIFY(main && main->isVisible());
        ChildScreen* setup = FindForm("frmSchoolSetup");
        QVERIFY(setup);
        QVERIFY(setup->findChild<QComboBox*>("dbcStateName")->findText("Goa") >= 0);
        QCOMPARE(gintUserCode, step == StartStep::LoginEnter ? 1 : 0);
    } else {
        QVERIFY(!FindForm("frmSchoolSetup"));
        if (step == StartStep::LoginEnter) {
            QVERIFY(m_login && m_login->isVisible());   // the login stays, for another try
            QCOMPARE(gintUserCode, 0);
        }
    }

    // A neighbour's save shorter than a save's wait: the next save waits for it and goes in.
    const QString refusal = saveBesideALongSave(m_db->path(), data::Database::kDefaultBusyTimeoutMs / 5);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateName FROM StateMaster WHERE StateCode = 9").toString(),
             QString("Kerala"));
}

VD_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
