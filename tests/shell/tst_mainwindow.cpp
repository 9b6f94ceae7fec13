// The main window: its menu tree, load and activation, the refusal of closes, the Close menu, the menu
// items that open screens, the allotment gate before manual entry.

#include "data/Database.h"
#include "shell/rules/MenuTree.h"
#include "shell/screens/BackgroundArea.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <QtTest>
#include <memory>

using namespace modVaviDizer;
using shell::ChildScreen;
using shell::mdiVaviDizer;

namespace {

// A minimal child screen that can stand under any form name, with one name box and an Exit button.
// Tests use it to open, type into and close screens without loading the catalog's own screens. The
// form name is also used as its caption.
class TestScreen : public ChildScreen {
public:
    explicit TestScreen(const QString& name) : ChildScreen(name, name, 1) {
        setFixedSize(200, 120);
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName("txtName");
        auto* exit = addButton("cmdExit", "E&xit", this);
        layout->addWidget(txtName);
        layout->addWidget(exit);
        // Exit goes through ChildScreen::exitScreen, the same call
        // statusBarFollowsTheGenerationScreens makes directly to close screens.
        connect(exit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    }
    // Tests type into this box and later read it back, which shows that a refused close left the
    // screen and its contents untouched.
    QLineEdit* txtName;
};

// A screen whose access keys share their letters with menus of the main window (&Reports, &Utilities).
class AccessKeyScreen : public ChildScreen {
public:
    // Registered under the State Master form name, so ShowForm("frmStateMaster") builds this
    // screen while the test's factory is set.
    AccessKeyScreen() : ChildScreen("frmStateMaster", "Access Keys", 1) {
        setFixedSize(240, 160);
        auto* layout = new QVBoxLayout(this);
        // The U of "&User" is also the access letter of the window's &Utilities menu. The buddy
        // makes Alt+U move focus to txtUser.
        auto* label = new QLabel("&User Name :", this);
        txtUser = new QLineEdit(this);
        txtUser->setObjectName("txtUser");
        label->setBuddy(txtUser);
        // Focus is parked in this box before each key press, so neither access key reaches its
        // target through focus alone.
        txtOther = new QLineEdit(this);
        txtOther->setObjectName("txtOther");
        // The R of "Sea&rch" is also the access letter of the &Reports menu.
        cmdSearch = addButton("cmdSearch", "Sea&rch", this);
        layout->addWidget(label);
        layout->addWidget(txtUser);
        layout->addWidget(txtOther);
        layout->addWidget(cmdSearch);
        // Counts clicks, so the test can tell whether Alt+R reached the button or the menu bar.
        connect(cmdSearch, &QPushButton::clicked, this, [this] { ++searches; });
    }
    QLineEdit* txtUser;
    QLineEdit* txtOther;
    QPushButton* cmdSearch;
    int searches = 0;
};

// These are the form names that registerTestScreens switches between a TestScreen factory and an
// empty one. The non-tallied report is spelled with a lower-case "c", which is the name FindForm
// is given in itemsOpenTheirScreenOnce; its menu item's name uses a capital "C".
const char* const kTestForms[] = {"frmStateMaster",
                                  "frmSchoolSetup",
                                  "frmHelp",
                                  "frmAutoGenerationPhaseI",
                                  "frmCombinedSubjectEntry",
                                  "frmManualPeriodsEntry",
                                  "frmBlankPeriods",
                                  "frmrptWorkAllotmentNonTalliedclasses"};

// With on true, each listed form gets a factory that builds a new TestScreen carrying that form
// name. With false, each gets an empty ScreenFactory. The lambda captures n by value, so every
// factory keeps its own name after the loop ends. init and cleanup pass false, so no test sees the
// test screens of an earlier one.
void registerTestScreens(bool on) {
    for (const char* name : kTestForms) {
        const QString n = QString::fromLatin1(name);
        shell::SetScreenFactory(n, on ? shell::ScreenFactory([n] { return new TestScreen(n); })
                                      : shell::ScreenFactory());
    }
}

// One menu bar entry, flattened. parent is the objectName of the enclosing menu, or empty for a
// top-level entry. Separators carry "-" as their caption.
struct Row {
    QString name, caption, parent;
    bool separator;
    bool enabled;
};

// The menu bar as the window shows it, depth first.
void collect(const QList<QAction*>& actions, const QString& parent, QList<Row>& rows) {
    // Each action is appended before the actions of its submenu, and those take this action's
    // objectName as their parent. The list therefore comes out in the same depth-first order as
    // the expected table in menuTreeAndStartStates.
    for (QAction* a : actions) {
        rows.append({a->objectName(), a->isSeparator() ? QString("-") : a->text(), parent, a->isSeparator(),
                     a->isEnabled()});
        if (a->menu())
            collect(a->menu()->actions(), a->objectName(), rows);
    }
}

}   // namespace

// Each test gets a fresh database from init and a fresh main window on its first window() call.
// cleanup tears both down again, so no test depends on the order in which the tests run.
class tst_MainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The end-program hook is set once for the whole run. A request to end the program only
        // raises m_ends, which init sets back to zero before each test.
        shell::SetEndProgramHook([this] { ++m_ends; });
    }
    void init() {
        // A new test database is made for every test function and for every data row.
        m_db = std::make_unique<testing::TestDatabase>();
        m_ends = 0;
        registerTestScreens(false);
    }
    void cleanup() {
        // Loaded screens are unloaded before the window is deleted. Deleting the window lets the
        // next mdiVaviDizer::Get() build a new one, as loadLogsEachStartAndWritesNoSchema relies
        // on.
        for (ChildScreen* s : LoadedForms())
            s->unloadScreen();
        delete mdiVaviDizer::Current();
        // No event loop runs between test functions. This flushes pending deleteLater calls now,
        // so deleted widgets are really gone before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        registerTestScreens(false);
        // The database is dropped last, after the screens and the window that were opened on it.
        m_db.reset();
    }

    void menuTreeAndStartStates();
    void loadLogsEachStartAndWritesNoSchema();
    void confirmExitOption_data();
    void confirmExitOption();
    void activateShowsTheUserAndForcesSchoolSetup();
    void activatedAgainOnlyAfterAnotherWindowOfTheProgram();
    void everyOtherCloseIsRefused();
    void closeMenu_data();
    void closeMenu();
    void itemsWithoutTheirScreenDoNothing();
    void itemsOpenTheirScreenOnce();
    void aScreenThatGrowsTakesItsWindowAlong();
    void statusBarFollowsTheGenerationScreens();
    void manualEntryGate_data();
    void manualEntryGate();
    void failingMenuStepsAreShown();
    void screenAccessKeysComeBeforeTheMenus();
    void menuAccessKeysFromEveryScreen_data();
    void menuAccessKeysFromEveryScreen();

private:
    // Get() hands back the current window or builds a new one. Showing it gives the activation and
    // key tests a visible top-level window to work with.
    mdiVaviDizer* window() {
        auto* w = mdiVaviDizer::Get();
        w->show();
        return w;
    }
    // As a login holding every privilege would leave the menus.
    mdiVaviDizer* enabledWindow() {
        mdiVaviDizer* w = window();
        for (QAction* a : w->findChildren<QAction*>())
            a->setEnabled(true);
        return w;
    }
    std::unique_ptr<testing::TestDatabase> m_db;
    // Number of times the program was asked to end. closeMenu expects 1 after OK; every other test
    // expects 0.
    int m_ends = 0;
};

// Checks the whole menu bar against the table in order: name, caption, parent, separator flag and
// enabled state. Captions are compared exactly, padding spaces included, and "&&" is a literal
// ampersand in Qt. Only the non-tallied report, the Help items, Lock and Close start enabled.
void tst_MainWindow::menuTreeAndStartStates() {
    // name, caption, parent, starts enabled ("-" captions are separators)
    const QList<Row> expected{
        {"mnuMasters", "   &Masters   ", "", false, false},
        {"mnufrmStateMaster", "State Master", "mnuMasters", false, false},
        {"mnufrmCityMaster", "City Master", "mnuMasters", false, false},
        {"mnufrmBloodGroupMaster", "Blood Group Master", "mnuMasters", false, false},
        {"mnufrmSchoolSetup", "School Setup", "mnuMasters", false, false},
        {"mnufrmClassSectionEntry", "Class && Section Details", "mnuMasters", false, false},
        {"mnufrmSubjectMaster", "Subject Master", "mnuMasters", false, false},
        {"mnufrmSalutationMaster", "Salutation Master", "mnuMasters", false, false},
        {"mnufrmTeacherMaster", "Teacher Master", "mnuMasters", false, false},
        {"mnuVaviDizerEntry", "    &Time Table Entry    ", "", false, false},
        {"mnufrmrptWorkAllotmentEntryFormat", "Work Allotment Entry Format", "mnuVaviDizerEntry", false,
         false},
        {"mnufrmWorkAllotmentEntry", "Work Allotment Entry", "mnuVaviDizerEntry", false, false},
        {"mnufrmClassTeacherAllotmentEntry", "Class Teacher Allotment Entry", "mnuVaviDizerEntry", false,
         false},
        {"mnusep2", "-", "mnuVaviDizerEntry", true, false},
        {"mnufrmCombinedSubjectEntry", "Combined Subject Entry", "mnuVaviDizerEntry", false, false},
        {"mnufrmCombinedClassEntry", "Combined Class Entry", "mnuVaviDizerEntry", false, false},
        {"mnufrmCombinedTeacherEntry", "Combined Teacher Entry", "mnuVaviDizerEntry", false, false},
        {"mnusep4", "-", "mnuVaviDizerEntry", true, false},
        {"mnufrmManualPeriodsEntry", "Manual Periods Entry", "mnuVaviDizerEntry", false, false},
        {"mnuSep5", "-", "mnuVaviDizerEntry", true, false},
        {"mnufrmAutoGenerationPhaseI", "Auto Generation - Phase I", "mnuVaviDizerEntry", false, false},
        {"Sep11", "-", "mnuVaviDizerEntry", true, false},
        {"mnufrmAutoGenerationPhaseII", "Auto Generation - Phase II", "mnuVaviDizerEntry", false, false},
        {"mnusep21", "-", "mnuVaviDizerEntry", true, false},
        {"mnufrmSubstituteAllotment", "Substitute Allotment", "mnuVaviDizerEntry", false, false},
        {"mnuReports", "      &Reports      ", "", false, false},
        {"mnufrmrptWorkAllottmentDetails", "Work Allotment Details", "mnuReports", false, false},
        {"mnufrmrptWorkAllotmentNonTalliedClasses", "Work Allotment Non Tallied Classes", "mnuReports", false,
         true},
        {"mnusep3", "-", "mnuReports", true, false},
        {"mnufrmrptTeacherTT", "Teacher Time Table", "mnuReports", false, false},
        {"mnufrmrptClassTT", "Class Time Table", "mnuReports", false, false},
        {"mnufrmrptClassTeacherTT", "Class - Teacher Time Table", "mnuReports", false, false},
        {"mnuSep1", "-", "mnuReports", true, false},
        {"mnufrmrptAllTeacherTT", "All Teachers Time Table", "mnuReports", false, false},
        {"mnufrmrptAllClassesTT", "All Class Time Table", "mnuReports", false, false},
        {"mnufrmrptFreeTeacherTT", "Free Teachers Time Table", "mnuReports", false, false},
        {"mnusep25", "-", "mnuReports", true, false},
        {"mnufrmrptTeacherwiseWorkingHours", "Teacherwise Working Hours", "mnuReports", false, false},
        {"mnufrmrptFreePeriodTeacherList", "Free Period Teacher List", "mnuReports", false, false},
        {"mnusep6", "-", "mnuReports", true, false},
        {"mnufrmrptConditionalPeriodsDisplay", "Conditional Periods Display", "mnuReports", false, false},
        {"mnuSep10", "-", "mnuReports", true, false},
        {"mnufrmrptClassTeachersList", "Class Teachers List", "mnuReports", false, false},
        {"mnusep20", "-", "mnuReports", true, false},
        {"mnufrmrptSubjectList", "Subject List", "mnuReports", false, false},
        {"mnufrmrptTeachersList", "Teachers List", "mnuReports", false, false},
        {"mnufrmrptTeachersDetails", "Teacher Details", "mnuReports", false, false},
        {"mnusep11", "-", "mnuReports", true, false},
        {"mnufrmrptSubstituteList", "Substitute List", "mnuReports", false, false},
        {"mnufrmrptLeaveList", "Leave List", "mnuReports", false, false},
        {"mnuUtilities", "     &Utilities     ", "", false, false},
        {"mnuVaviDizerUtility", "VaviDizer Utility    ", "mnuUtilities", false, false},
        {"mnuDeleteWorkAllotmentEntries", "Delete Work Allotment Entries", "mnuVaviDizerUtility", false,
         false},
        {"mnuDeleteManualVaviDizerEntries", "Delete Manual VaviDizer Entries", "mnuVaviDizerUtility", false,
         false},
        {"mnuDeleteAutoGenerationPhase1Entries", "Delete Auto Generation Phase1 Entries",
         "mnuVaviDizerUtility", false, false},
        {"mnuDeleteAutoGenerationPhase2Entries", "Delete Auto Generation Phase2 Entries",
         "mnuVaviDizerUtility", false, false},
        {"mnufrmUtilUserMaster", "User Master", "mnuUtilities", false, false},
        {"mnufrmUtilUserPrivilegeMaster", "User Privileges", "mnuUtilities", false, false},
        {"mnufrmFileBackupRestore", "Database Backup / Database Restore", "mnuUtilities", false, false},
        {"mnufrmCompactDatabase", "Compress Database Size", "mnuUtilities", false, false},
        {"Sep13", "-", "mnuUtilities", true, false},
        {"mnufrmOptions", "Options     ", "mnuUtilities", false, false},
        {"mnuHelp", "     &Help     ", "", false, true},
        {"mnuVaviDizerHelp", "VaviDizer Help", "mnuHelp", false, true},
        {"mnuAboutUs", "About Us     ", "mnuHelp", false, true},
        {"mnuLock", "    Loc&k    ", "", false, true},
        {"mnuClose", "  Cl&ose  ", "", false, true},
    };
    m_db->setSchool(5, 7, 7);   // a school set-up opened by itself would hide three groups
    mdiVaviDizer* w = window();
    QList<Row> actual;
    collect(w->menuBar()->actions(), QString(), actual);
    // The sizes are compared first, so the loop below can index actual with positions taken from
    // expected.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Row& e = expected[i];
        const Row& a = actual[i];
        QCOMPARE(a.name, e.name);
        QCOMPARE(a.caption, e.caption);
        QCOMPARE(a.parent, e.parent);
        QCOMPARE(a.separator, e.separator);
        // Separators are not checked for their enabled state; the table marks them all false.
        if (!e.separator)
            QVERIFY2(a.enabled == e.enabled, qPrintable(e.name));
        // Every entry must also be found by name through menu(), be visible and have no shortcut
        // key. Keyboard access comes only from the & letters in the captions.
        QAction* action = w->menu(e.name);
        QVERIFY(action && action->isVisible());
        QVERIFY(action->shortcut().isEmpty());
    }
}

void tst_MainWindow::loadLogsEachStartAndWritesNoSchema() {
    // Catches any message box; the test ends by requiring that none was shown.
    Messages::Script script;
    // The class-wise working days table comes with the file (a schema step), not with the window.
    QVERIFY(gcnnVaviDizer.tableExists("ClasswiseNoOfWorkingDays"));
    // Counts the rows of sqlite_master, which lists the file's tables, indexes, views and
    // triggers. An equal count before and after two window loads shows that loading the window
    // creates no schema object.
    const auto schema = [] {
        return gcnnVaviDizer.select("SELECT type, name, sql FROM sqlite_master").size();
    };
    const size_t before = schema();
    // Load, delete and load again. Each load adds one AccessedDate row, so exactly two rows are
    // expected.
    window();
    delete mdiVaviDizer::Current();
    window();
    QCOMPARE(schema(), before);
    const data::Rows rows = gcnnVaviDizer.select("SELECT AccessDate FROM AccessedDate");
    QCOMPARE(int(rows.size()), 2);
    // Today's date is formatted numerically as yyyy-MM-dd in the C locale, so the expected text
    // does not depend on the machine's locale.
    const QString today = QLocale::c().toString(QDate::currentDate(), "yyyy-MM-dd");
    QCOMPARE(rows[0].toText(0), today);
    QCOMPARE(rows[1].toText(0), today);
    QVERIFY(script.shown.isEmpty());
}

// stored holds the rows put into Options, before is gblnConfirmExit ahead of the load, and after
// is its expected value. Traced through the rows: only an exact "Y" turns the flag on and only "N"
// turns it off. "y", "X" or no row at all leave it as it was.
void tst_MainWindow::confirmExitOption_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("Y") << QStringList{"Y"} << false << true;
    QTest::newRow("N") << QStringList{"N"} << true << false;
    QTest::newRow("small y leaves it") << QStringList{"y"} << false << false;
    QTest::newRow("other value leaves it on") << QStringList{"X"} << true << true;
    QTest::newRow("no row") << QStringList{} << false << false;
}

void tst_MainWindow::confirmExitOption() {
    QFETCH(QStringList, stored);
    QFETCH(bool, before);
    QFETCH(bool, after);
    // Options is emptied first, so the table holds exactly the stored rows.
    gcnnVaviDizer.execute("DELETE FROM Options");
    for (const QString& v : stored)
        gcnnVaviDizer.execute("INSERT INTO Options VALUES (?)", {v});
    // The flag is set before the window loads, so a load that leaves the flag alone shows up as
    // before == after.
    gblnConfirmExit = before;
    window();
    QCOMPARE(gblnConfirmExit, after);
}

void tst_MainWindow::activateShowsTheUserAndForcesSchoolSetup() {
    registerTestScreens(true);
    // The name is padded on both sides. The panel is expected to show it trimmed after "User Name
    // : ".
    gstrUserName = "  Asha Rao ";
    mdiVaviDizer* w = window();
    // FindDirectChildrenOnly counts only the labels placed straight on the status bar. A second
    // Activate that added another panel would make the count 2.
    QList<QLabel*> panels = w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels[0]->text(), QString("User Name : Asha Rao"));
    QVERIFY(FindForm("frmSchoolSetup"));   // no school yet

    // Activated again: one panel, and the open set-up brought forward rather than a second made.
    ChildScreen* setup = FindForm("frmSchoolSetup");
    // Another screen is opened so school set-up stops being the active one. Checking the active
    // sub-window afterwards then proves that Activate brought set-up forward.
    ShowForm("frmStateMaster");
    w->Activate();
    QCOMPARE(w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(FindForm("frmSchoolSetup"), setup);
    QCOMPARE(w->area()->activeSubWindow(), setup->subWindow());

    setup->unloadScreen();
    // A school row is stored and LoadSchoolTimings reloads the shared school state, so the next
    // Activate sees a school and opens no set-up.
    m_db->setSchool(5, 7, 7);
    LoadSchoolTimings();
    w->Activate();
    QVERIFY(!FindForm("frmSchoolSetup"));
}

void tst_MainWindow::activatedAgainOnlyAfterAnotherWindowOfTheProgram() {
    registerTestScreens(true);   // no school: Activate opens the school set-up
    mdiVaviDizer* w = window();
    // sendEvent delivers a bare event synchronously. This lets the test stage the order of window
    // activations without real desktop focus changes.
    auto send = [](QWidget* target, QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(target, &e);
    };
    // The first activation runs Activate, which opens set-up because there is no school yet.
    // Set-up is then closed, and the user name is set only afterwards, so a second run of Activate
    // would be visible in the panel.
    send(w, QEvent::WindowActivate);
    FindForm("frmSchoolSetup")->unloadScreen();
    gstrUserName = "Asha";

    // Back from another application: the same window again, Activate does not run.
    send(w, QEvent::WindowDeactivate);
    send(w, QEvent::WindowActivate);
    QVERIFY(!FindForm("frmSchoolSetup"));
    // The panel still shows the empty name, so Activate did not run again.
    QCOMPARE(w->statusBar()->findChild<QLabel*>()->text(), QString("User Name : "));

    // Back from a message box: not the user coming back either.
    QMessageBox box;   // stands in for the box a Messages call shows
    // The box has no parent window. Coming back to w from it still counts as not coming back from
    // the user.
    send(&box, QEvent::WindowActivate);
    send(w, QEvent::WindowActivate);
    QVERIFY(!FindForm("frmSchoolSetup"));

    // Back from another window of the program (a modal prompt, the lock screen, a preview): it runs.
    QDialog prompt(w);
    send(&prompt, QEvent::WindowActivate);
    send(w, QEvent::WindowActivate);
    QVERIFY(FindForm("frmSchoolSetup"));
    QCOMPARE(w->statusBar()->findChild<QLabel*>()->text(), QString("User Name : Asha"));
}

void tst_MainWindow::everyOtherCloseIsRefused() {
    registerTestScreens(true);
    m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = window();
    auto* state = static_cast<TestScreen*>(ShowForm("frmStateMaster"));
    auto* help = static_cast<TestScreen*>(ShowForm("frmHelp"));
    state->txtName->setText("Kerala");
    help->txtName->setText("typed");
    Messages::Script script;
    // Two OK answers are queued, because the refusal text is expected twice: once for close() and
    // once for closeAllWindows.
    script.ok(2);
    // close() returns false when the window ignores its close event.
    QVERIFY(!w->close());
    QApplication::closeAllWindows();
    QCOMPARE(script.texts(),
             QStringList(2, "If You Want To Close 'Plenor - VaviDizer', Click On The Close Menu"));
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(script.shown[0].buttons, Messages::Buttons::Ok);
    // The window, both screens and their typed text all survive, and no end of the program was
    // requested.
    QVERIFY(w->isVisible());
    QCOMPARE(FindForm("frmStateMaster"), state);
    QCOMPARE(FindForm("frmHelp"), help);
    QVERIFY(state->isVisible() && help->isVisible());
    QCOMPARE(state->txtName->text(), QString("Kerala"));
    QCOMPARE(help->txtName->text(), QString("typed"));
    QCOMPARE(m_ends, 0);
}

void tst_MainWindow::closeMenu_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK ends and deletes the folder") << true;
    QTest::newRow("Cancel changes nothing") << false;
}

void tst_MainWindow::closeMenu() {
    QFETCH(bool, ok);
    registerTestScreens(true);
    m_db->setSchool(5, 7, 7);
    // Creates the temporary folder at gstrTempPath. Whether it still exists afterwards tells which
    // branch the Close item took.
    CreateTempFolder();
    mdiVaviDizer* w = window();
    // With exit confirmation on, Close asks one question. The open State Master screen is not
    // asked anything.
    gblnConfirmExit = true;
    ShowForm("frmStateMaster");
    Messages::Script script;
    script.answer(ok ? Messages::Answer::Ok : Messages::Answer::Cancel);
    // trigger() runs the item's handler synchronously, so the message and the end request are done
    // by the next line.
    w->menu("mnuClose")->trigger();
    QCOMPARE(script.texts(),
             QStringList{"Do You Want To Close 'Plenor-VaviDizer' ?"});   // screens are not asked
    QCOMPARE(script.shown[0].buttons, Messages::Buttons::OkCancel);
    // OK ends the program once and removes the temporary folder. Cancel leaves both the program
    // and the folder alone.
    QCOMPARE(m_ends, ok ? 1 : 0);
    QCOMPARE(QDir(gstrTempPath).exists(), !ok);
}

void tst_MainWindow::itemsWithoutTheirScreenDoNothing() {
    m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = enabledWindow();
    // The background picture number is recorded so the test can show that an item without a screen
    // leaves it unchanged.
    const int picture = w->area()->pictureNumber();
    // Every item has its screen by now: one is taken out of the catalog for the test.
    const shell::ScopedOverride hidden = shell::OverrideScreen("frmrptFreePeriodTeacherList", {});
    Messages::Script script;
    int missing = 0;
    // Every Item entry whose form has no screen is triggered. Requiring missing > 0 ensures the
    // loop really tried at least one.
    for (const shell::MenuEntry& e : shell::MenuTree())
        if (e.kind == shell::MenuEntry::Kind::Item && !shell::HasScreen(e.form)) {
            w->menu(e.name)->trigger();
            ++missing;
        }
    QVERIFY(missing > 0);
    // Nothing visible may follow: no sub-window, the same picture, the status bar still shown and
    // no message.
    QVERIFY(w->area()->subWindowList().isEmpty());
    QCOMPARE(w->area()->pictureNumber(), picture);
    QVERIFY(!w->statusBar()->isHidden());
    QVERIFY(script.shown.isEmpty());
}

void tst_MainWindow::itemsOpenTheirScreenOnce() {
    registerTestScreens(true);
    m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = enabledWindow();
    w->menu("mnufrmStateMaster")->trigger();
    ChildScreen* state = FindForm("frmStateMaster");
    QVERIFY(state);
    // Opening a screen switches the background to the picture BackgroundPictureNumber gives for
    // true and the current screen size.
    QCOMPARE(w->area()->pictureNumber(), BackgroundPictureNumber(true, IsSmallScreen()));
    w->menu("mnufrmrptWorkAllotmentNonTalliedClasses")->trigger();
    QVERIFY(FindForm("frmrptWorkAllotmentNonTalliedclasses"));
    // Triggering State Master again reuses the open screen. The pointer is the same, there are
    // still two sub-windows, and it becomes the active one.
    w->menu("mnufrmStateMaster")->trigger();
    QCOMPARE(FindForm("frmStateMaster"), state);
    QCOMPARE(w->area()->subWindowList().size(), 2);
    QCOMPARE(w->area()->activeSubWindow(), state->subWindow());

    // A help screen number is set before Help is opened from the menu. The menu path resets it to
    // 0, and the comparison uses 0L because the variable is a long.
    glngHelpScreenNo = 12;
    w->menu("mnuVaviDizerHelp")->trigger();
    QCOMPARE(glngHelpScreenNo, 0L);
    QVERIFY(FindForm("frmHelp"));
}

// Details of the backup screen makes the screen taller and shorter again: its child window follows, so
// that the log is shown whole and no empty band is left.
void tst_MainWindow::aScreenThatGrowsTakesItsWindowAlong() {
    m_db->setSchool(5, 7, 7);
    // frmFileBackupRestore is not among the test forms, so this opens the catalog's own backup
    // screen.
    mdiVaviDizer* w = enabledWindow();
    w->menu("mnufrmFileBackupRestore")->trigger();
    ChildScreen* screen = FindForm("frmFileBackupRestore");
    QVERIFY(screen && screen->subWindow());
    QWidget* frame = screen->subWindow();
    auto* details = screen->findChild<QPushButton*>("cmdDetails");
    const int narrow = screen->height();
    // Details is clicked twice. The first click shows msgDetails and the screen grows; the second
    // hides it and the height returns to its starting value.
    for (bool wide : {true, false}) {
        details->click();
        // Pending layout and resize events are run before any geometry is read.
        QCoreApplication::processEvents();
        QCOMPARE(screen->findChild<QWidget*>("msgDetails")->isVisible(), wide);
        QVERIFY(wide ? screen->height() > narrow : screen->height() == narrow);
        QVERIFY2(frame->rect().contains(screen->geometry()), "the screen is cut off by its window");
        QVERIFY(frame->height() - screen->height() < 60);   // the title bar and border only
    }
}

// The status bar stays hidden while Auto Generation Phase I, Combined Subject Entry or Manual
// Periods Entry is open. It reappears only once the last of the three has closed. exitScreen is
// expected to return true each time the screen really closes.
void tst_MainWindow::statusBarFollowsTheGenerationScreens() {
    registerTestScreens(true);
    m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = enabledWindow();
    QStatusBar* bar = w->statusBar();
    w->menu("mnufrmAutoGenerationPhaseI")->trigger();
    QVERIFY(bar->isHidden());
    w->menu("mnufrmCombinedSubjectEntry")->trigger();
    w->menu("mnufrmManualPeriodsEntry")->trigger();
    QVERIFY(FindForm("frmManualPeriodsEntry"));
    QVERIFY(FindForm("frmManualPeriodsEntry")->exitScreen());
    QVERIFY(bar->isHidden());   // phase I and combined subject entry still open
    QVERIFY(FindForm("frmAutoGenerationPhaseI")->exitScreen());
    QVERIFY(bar->isHidden());
    QVERIFY(FindForm("frmCombinedSubjectEntry")->exitScreen());
    QVERIFY(!bar->isHidden());
    w->menu("mnufrmStateMaster")->trigger();   // other screens leave it alone
    QVERIFY(!bar->isHidden());
}

// The school week used here is 5 days of 7 periods with 7 on the last day, which gives 35 periods.
// Each answer is taken by the next question in turn.
void tst_MainWindow::manualEntryGate_data() {
    QTest::addColumn<QList<int>>("totals");    // allotted periods of class-divisions (week: 35)
    QTest::addColumn<QList<int>>("answers");   // 1 Yes, 0 No
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("opened");   // the screen that opens, or empty
    const QString shortQ = "Working Periods In Few Classes Are Not Properly Filled\r"
                           "You Can See These Details In 'WorkAllotment Details Report' Or "
                           "'WorkAllotment Non Tallied Classes Report'\r"
                           "Without Filling These Periods You Can Proceed With 'Manual Entry'\r"
                           "Do You Want To Proceed ?";
    const QString exceedQ = "'Periods Alloted' Is Greater Than 'Periods Per Week' For Some Classes.\r"
                            "Do You Want To View The Details ?";
    // Traced through the rows: two classes at 35 are tallied, so manual entry opens with no
    // question. At 30, the short question comes first: Yes opens manual entry and No opens
    // nothing. With 30 and 40, the exceeded question follows the short one, and Yes to it opens
    // Blank Periods instead. With 40 alone, only the exceeded question is asked.
    QTest::newRow("tallied: opens without a question")
        << QList<int>{35, 35} << QList<int>{} << QStringList{} << "frmManualPeriodsEntry";
    QTest::newRow("short, Yes") << QList<int>{30} << QList<int>{1} << QStringList{shortQ}
                                << "frmManualPeriodsEntry";
    QTest::newRow("short, No") << QList<int>{30} << QList<int>{0} << QStringList{shortQ} << "";
    QTest::newRow("short and over, Yes, Yes")
        << QList<int>{30, 40} << QList<int>{1, 1} << QStringList{shortQ, exceedQ} << "frmBlankPeriods";
    QTest::newRow("over, No") << QList<int>{40} << QList<int>{0} << QStringList{exceedQ} << "";
}

void tst_MainWindow::manualEntryGate() {
    QFETCH(QList<int>, totals);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, opened);
    registerTestScreens(true);
    m_db->setSchool(5, 7, 7);
    m_db->addTeacher(1, "Teacher", "T", 40);
    m_db->addSubject(1, "Maths", "M");
    // Class i+1 gets one allotment of totals[i] periods, with teacher 1 and subject 1.
    for (int i = 0; i < totals.size(); ++i) {
        m_db->addClass(i + 1, QString("Class %1").arg(i + 1), 1, i + 1);
        m_db->addAllotment(1, i + 1, 1, 1, totals[i]);
    }
    mdiVaviDizer* w = enabledWindow();
    Messages::Script script;
    for (int a : answers)
        script.answer(a ? Messages::Answer::Yes : Messages::Answer::No);
    w->menu("mnufrmManualPeriodsEntry")->trigger();
    QCOMPARE(script.texts(), questions);
    for (const Messages::Shown& s : script.shown)
        QCOMPARE(s.icon, Messages::Icon::Information);
    QStringList open;
    // All loaded screens are listed, so the comparison below also catches a second screen opening
    // next to the expected one.
    for (ChildScreen* s : LoadedForms())
        open << s->formName();
    QCOMPARE(open, opened.isEmpty() ? QStringList{} : QStringList{opened});
    // Only manual entry hides the status bar. Blank Periods leaves it shown.
    QCOMPARE(w->statusBar()->isHidden(), opened == "frmManualPeriodsEntry");
}

// A screen whose load fails and a menu command that fails, both from the menu: each failure is shown
// and the window goes on working.
void tst_MainWindow::failingMenuStepsAreShown() {
    m_db->setSchool(5, 7, 7);
    const shell::ScopedOverride broken = shell::OverrideScreen(
        "frmStateMaster", []() -> ChildScreen* { throw data::DbError(1, "no such table: StateMaster"); });
    const shell::ScopedOverride compact = shell::OverrideMenuCommand(
        "mnufrmCompactDatabase", [] { throw std::runtime_error("the disk is full"); });
    const shell::ScopedOverride help =
        shell::OverrideScreen("frmHelp", [] { return new TestScreen("frmHelp"); });
    mdiVaviDizer* w = enabledWindow();
    Messages::Script script;
    // One OK is queued for each of the two failures.
    script.ok(2);
    w->menu("mnufrmStateMaster")->trigger();
    w->menu("mnufrmCompactDatabase")->trigger();
    // Each failure is shown with the exception's own text, and the first with a critical icon. No
    // sub-window is left behind, Help still opens afterwards, and the program is never asked to
    // end.
    QCOMPARE(script.texts(), (QStringList{"no such table: StateMaster", "the disk is full"}));
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY(w->area()->subWindowList().isEmpty());
    w->menu("mnuVaviDizerHelp")->trigger();
    QVERIFY(FindForm("frmHelp"));
    QCOMPARE(m_ends, 0);
}

VD_TEST_MAIN(tst_MainWindow)
void tst_MainWindow::screenAccessKeysComeBeforeTheMenus() {
    m_db->setSchool(5, 7, 7);
    // The factory is set directly instead of through registerTestScreens. It is cleared again on
    // the last line of this test.
    shell::SetScreenFactory("frmStateMaster", [] { return new AccessKeyScreen; });
    mdiVaviDizer* w = enabledWindow();
    auto* s = static_cast<AccessKeyScreen*>(ShowForm("frmStateMaster"));
    QVERIFY(s);
    s->txtOther->setFocus();
    // The access-key checks need the window to be the active one before any key is sent.
    QVERIFY(QTest::qWaitForWindowActive(w));

    // Alt+R is taken by the Search button: the click count reaches 1 and no menu pops up.
    // QTRY_COMPARE polls, in case the click arrives through the event queue.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(s->searches, 1);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    s->txtOther->setFocus();
    // Alt+U moves focus to the label's buddy box instead of opening the Utilities menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), s->txtUser);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    // A disabled button gives its letter back to the menu bar.
    s->cmdSearch->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // The popup is polled for, then closed so it does not take later keys. The search count stays
    // at 1, so the disabled button got no click.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();
    QCOMPARE(s->searches, 1);
    shell::SetScreenFactory("frmStateMaster", shell::ScreenFactory());
}

// The main window's access keys open their menus whatever control of a screen has the keyboard, as long
// as the screen has no access key of that letter itself.
void tst_MainWindow::menuAccessKeysFromEveryScreen_data() {
    // form is the screen to open and control is the object name of the widget that holds focus
    // when Alt+U is pressed.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::newRow("school set-up, New") << "frmSchoolSetup"
                                        << "cmdNew";
    QTest::newRow("school set-up, a box") << "frmSchoolSetup"
                                          << "txtSchoolName";
    QTest::newRow("state master") << "frmStateMaster"
                                  << "cmdNew";
}

void tst_MainWindow::menuAccessKeysFromEveryScreen() {
    QFETCH(QString, form);
    QFETCH(QString, control);
    // Only the school set-up rows run with no school. For the others, a stored school keeps the
    // window from opening school set-up by itself, as activateShowsTheUserAndForcesSchoolSetup
    // shows happens with no school.
    if (form != QLatin1String("frmSchoolSetup"))
        m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = enabledWindow();
    ChildScreen* s = ShowForm(form);
    QVERIFY(s);
    // For a box, New is clicked first; the next check then requires the box to be enabled before
    // it takes focus.
    if (control.startsWith(QLatin1String("txt")))
        s->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
    auto* target = s->findChild<QWidget*>(control);
    QVERIFY(target && target->isEnabled());
    target->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    // The popup that opens must be the Utilities menu, which is identified by its object name.
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("mnuUtilities"));
    QApplication::activePopupWidget()->close();
}

#include "tst_mainwindow.moc"
