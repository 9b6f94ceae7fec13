// The register-screen pattern as a user meets it on a register with nothing to choose (the classes whose
// allotment does not tally): View fills the grid and enables Print, Print previews the layout with its
// heading, Cancel empties, failures are shown with their description, F1, Enter and Esc.

#include "reports/RegisterFixture.h"

#include "reports/screens/RegisterScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/mdiVaviDizer.h"
#include "support/ChildSays.h"
#include "support/ChildSteps.h"
#include "support/NoFiles.h"
#include "support/Processes.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace registerfixture;
using Messages::Icon;

namespace {

const QString kForm = QStringLiteral("frmrptWorkAllotmentNonTalliedclasses");

QStringList shownLines(const testing::ScreenDriver& w) {
    return gridLines(w.child<shell::WeekGridView>("msgDetails")->grid(), 1);
}

bool printEnabled(const testing::ScreenDriver& w) { return w.button("cmdPrint")->isEnabled(); }

// The screens open in the main window, whose child window hands the keyboard on as it activates.
bool mainWindowActive() {
    auto* main = shell::mdiVaviDizer::Get();
    main->show();
    main->activateWindow();
    return QTest::qWaitForWindowActive(main);
}

// The child: prints a register from its preview into Register.pdf of the folder, as the print dialog's
// file sends it, and says what it met.
int printChild(const QStringList& args) {
    const testing::SaysWhatItMeets told(1);
    testing::printIntoTheFolder(args.value(0));
    testing::say("printed");
    return 0;
}

}   // namespace

class tst_RegisterScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void viewPrintCancel();
    void viewFindsNothing();
    void failuresShowTheirDescription_data();
    void failuresShowTheirDescription();
    void keys();
    void tabLeavesTheGrid();
    void tabMeetsTheChoicesFirst_data();
    void tabMeetsTheChoicesFirst();
    void buttonsInTheirOrder_data();
    void buttonsInTheirOrder();
    void printIntoWhatIsNoFile_data();
    void printIntoWhatIsNoFile();
};

void tst_RegisterScreen::viewPrintCancel() {
    testing::TestDatabase t;
    buildSchool(t);
    t.addAllotment(1, 1, 1, 1, 42);
    testing::ScreenDriver w(kForm);
    QVERIFY(w.screen());
    QCOMPARE(w.screen()->windowTitle(), QString("Work Allotment Non Tallied Classes"));
    QVERIFY(!printEnabled(w));
    QCOMPARE(shownLines(w), QStringList({"|||"}));

    w.click("cmdView");
    QCOMPARE(shownLines(w), QStringList({"1|9|A|40", "2|10|A|-2", "3|10|B|40", "4|XI|A|40", "|||"}));
    QVERIFY(printEnabled(w));
    QCOMPARE(w.focusedName(), QString("cmdPrint"));

    // Print reads afresh: a change made after View is on the paper.
    t.addAllotment(2, 2, 1, 2, 40);
    output::PreviewRecorder recorder;
    w.key(Qt::Key_P, Qt::AltModifier);   // an access key presses its button a moment later
    QTRY_COMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.front();
    QCOMPARE(r.layoutName, QString("drWorkAllotmentNonTalliedClasses"));
    QCOMPARE(r.control("Section4", "lblCompanyName").text, QString("Test School"));
    QCOMPARE(r.control("Section4", "lblCityPincodeState").text, QString("Kochi,Kerala-400001"));
    QCOMPARE(r.control("Section4", "lblReportHeading").text,
             QString("Work Allotment Non Tallied Classes List"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, QString());
    QCOMPARE(r.rows.size(), size_t(3));

    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(shownLines(w), QStringList({"|||"}));
    QVERIFY(!printEnabled(w));
    QCOMPARE(w.focusedName(), QString("cmdView"));
}

void tst_RegisterScreen::viewFindsNothing() {
    testing::TestDatabase t;
    buildSchool(t);
    for (auto [c, d] : {std::pair{1, 1}, {1, 2}, {2, 1}, {3, 1}})
        t.addAllotment(1, c, d, 1, 40);
    testing::ScreenDriver w(kForm);
    Messages::Script script;
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.texts(), QStringList({"No Record Exists"}));
    QCOMPARE(script.shown.front().icon, Icon::Information);
    QCOMPARE(shownLines(w), QStringList({"|||"}));
    QVERIFY(!printEnabled(w));
}

// A table that cannot be read: View shows why and leaves nothing behind it; Print says why in a plain
// box (this register's own way) and the screen goes on.
void tst_RegisterScreen::failuresShowTheirDescription_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("icon");
    QTest::newRow("View") << "cmdView" << int(Icon::Critical);
    QTest::newRow("Print") << "cmdPrint" << int(Icon::None);
}

void tst_RegisterScreen::failuresShowTheirDescription() {
    QFETCH(QString, button);
    QFETCH(int, icon);
    testing::TestDatabase t;
    buildSchool(t);
    testing::ScreenDriver w(kForm);
    w.click("cmdView");
    QVERIFY(printEnabled(w));
    t.db().execute("ALTER TABLE WorkAllotmentEntry RENAME TO WorkAllotmentEntryGone");
    Messages::Script script;
    script.ok();
    output::PreviewRecorder recorder;
    w.click(button);
    QCOMPARE(script.shown.size(), 1);
    QVERIFY2(script.last().contains("WorkAllotmentEntry"), qPrintable(script.last()));
    QCOMPARE(int(script.shown.front().icon), icon);
    QVERIFY(recorder.shown.empty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    if (button == "cmdView") {
        QCOMPARE(shownLines(w), QStringList({"|||"}));
        QVERIFY(!printEnabled(w));
    } else {
        QCOMPARE(shownLines(w).size(), 5);
        QVERIFY(printEnabled(w));
    }
}

// F1 opens help at the register's number; Enter stays where it is on this register; Esc asks.
void tst_RegisterScreen::keys() {
    testing::TestDatabase t;
    buildSchool(t);
    testing::ScreenDriver w(kForm);
    w.button("cmdView")->setFocus();
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cmdView"));
    w.key(Qt::Key_F1);
    QVERIFY(modVaviDizer::FindForm("frmHelp"));
    QCOMPARE(modVaviDizer::FindForm("frmHelp")->findChild<QLabel*>("lblName")->text(),
             QString("Work Allotment Non Tallied Classes"));
    modVaviDizer::FindForm("frmHelp")->unloadScreen();

    modVaviDizer::gblnConfirmExit = true;
    Messages::Script script;
    script.answer(Messages::Answer::No);
    w.button("cmdView")->setFocus();
    w.key(Qt::Key_Escape);
    QCOMPARE(script.texts(), QStringList({"Do You Want To Exit Work Allotment Non Tallied Classes ?"}));
    QVERIFY(modVaviDizer::FindForm(kForm));
    script.answer(Messages::Answer::Yes);
    w.key(Qt::Key_Escape);
    QVERIFY(!modVaviDizer::FindForm(kForm));
}

// The grid is read-only: Tab and Shift+Tab go on to the next control instead of from cell to cell, so
// the keyboard is never caught in it; the arrows still move inside.
void tst_RegisterScreen::tabLeavesTheGrid() {
    testing::TestDatabase t;
    buildSchool(t);
    t.addAllotment(1, 1, 1, 1, 42);
    testing::ScreenDriver w(kForm);
    w.click("cmdView");
    auto* grid = w.child<shell::WeekGridView>("msgDetails");
    w.button("cmdView")->setFocus();
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("msgDetails"));
    const int row = grid->currentIndex().row();
    w.key(Qt::Key_Down);
    QCOMPARE(w.focusedName(), QString("msgDetails"));
    QCOMPARE(grid->currentIndex().row(), row + 1);
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("cmdExit"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("msgDetails"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("cmdView"));
}

// A register opens on its first choice, and Tab goes through the choices, then the grid, then the buttons
// (Print is disabled until View), and round again; the leave and substitute registers go from their
// choices straight on to View and reach the grid after the buttons.
void tst_RegisterScreen::tabMeetsTheChoicesFirst_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("work allotment details")
        << "frmrptWorkAllottmentDetails"
        << QStringList{"optClasswise", "chkSelectall", "tvwDisplay", "msgDetails",
                       "cmdView",      "cmdCancel",    "cmdExit"};
    QTest::newRow("teacherwise working hours")
        << "frmrptTeacherwiseWorkingHours"
        << QStringList{"optAll", "msgDetails", "cmdView", "cmdCancel", "cmdExit"};
    QTest::newRow("teacher details") << "frmrptTeachersDetails"
                                     << QStringList{"optDateofBirth", "chkSelectall", "lstTeacherName",
                                                    "cmdPrint",       "cmdCancel",    "cmdExit"};
    QTest::newRow("leave list, past its dates")
        << "frmrptLeaveList" << QStringList{"dtpFromDate", "dtpToDate", "cboTeacher", "cmdView",
                                            "cmdCancel",   "cmdExit",   "msgDetails"};
    QTest::newRow("substitute list, past its date")
        << "frmrptSubstituteList"
        << QStringList{"dtpLeaveDate", "cboTeacher", "cmdView", "cmdCancel", "cmdExit", "msgDetails"};
}

void tst_RegisterScreen::tabMeetsTheChoicesFirst() {
    QFETCH(QString, form);
    QFETCH(QStringList, order);
    testing::TestDatabase t;
    buildSchool(t);
    QVERIFY(mainWindowActive());
    {
        testing::ScreenDriver w(form);
        QVERIFY(w.screen());
        QCOMPARE(w.tabRing(), order);
        // The buttons stand left to right in the order Tab meets them.
        int left = -1;
        for (const QString& name : order)
            if (auto* b = w.screen()->findChild<QPushButton*>(name)) {
                const int x = b->mapTo(w.screen(), QPoint()).x();
                QVERIFY2(x > left, qPrintable(name));
                left = x;
            }
    }
    delete shell::mdiVaviDizer::Current();
}

// Each register's buttons stand left to right in its own order, and Tab goes from the first of them
// through the others in that same order (with Print enabled, as a View that lists something leaves it).
void tst_RegisterScreen::buttonsInTheirOrder_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("buttons");
    const QStringList printFirst{"cmdView", "cmdPrint", "cmdCancel", "cmdExit"};
    const QStringList cancelFirst{"cmdView", "cmdCancel", "cmdPrint", "cmdExit"};
    QTest::newRow("leave list, print before cancel") << "frmrptLeaveList" << printFirst;
    QTest::newRow("subject list, print before cancel") << "frmrptSubjectList" << printFirst;
    QTest::newRow("teachers list, print before cancel") << "frmrptTeachersList" << printFirst;
    QTest::newRow("class teachers list, print before cancel") << "frmrptClassTeachersList" << printFirst;
    QTest::newRow("teacherwise working hours, print before cancel")
        << "frmrptTeacherwiseWorkingHours" << printFirst;
    QTest::newRow("free period teacher list, print before cancel")
        << "frmrptFreePeriodTeacherList" << printFirst;
    QTest::newRow("substitute list, cancel before print") << "frmrptSubstituteList" << cancelFirst;
    QTest::newRow("work allotment details, cancel before print")
        << "frmrptWorkAllottmentDetails" << cancelFirst;
    QTest::newRow("non tallied classes, cancel before print")
        << "frmrptWorkAllotmentNonTalliedclasses" << cancelFirst;
    QTest::newRow("teacher details, no view, print first")
        << "frmrptTeachersDetails" << QStringList{"cmdPrint", "cmdCancel", "cmdExit"};
    QTest::newRow("conditional periods, no view, print first")
        << "frmrptConditionalPeriodsDisplay" << QStringList{"cmdPrint", "cmdCancel", "cmdExit"};
}

void tst_RegisterScreen::buttonsInTheirOrder() {
    QFETCH(QString, form);
    QFETCH(QStringList, buttons);
    testing::TestDatabase t;
    buildSchool(t);
    QVERIFY(mainWindowActive());
    {
        testing::ScreenDriver w(form);
        QVERIFY(w.screen());
        QVERIFY(w.screen()->isVisible());
        w.button("cmdPrint")->setEnabled(true);

        QList<QPushButton*> shown;
        for (const char* name : {"cmdView", "cmdPrint", "cmdCancel", "cmdExit"})
            if (QPushButton* b = w.button(name); b->isVisible())
                shown << b;
        std::sort(shown.begin(), shown.end(), [&w](QPushButton* a, QPushButton* b) {
            return a->mapTo(w.screen(), QPoint()).x() < b->mapTo(w.screen(), QPoint()).x();
        });
        QStringList leftToRight;
        for (QPushButton* b : shown)
            leftToRight << b->objectName();
        QCOMPARE(leftToRight, buttons);

        w.button(buttons.front())->setFocus();
        QStringList tabbed{w.focusedName()};
        while (tabbed.size() < buttons.size()) {
            w.key(Qt::Key_Tab);
            tabbed << w.focusedName();
        }
        QCOMPARE(tabbed, buttons);
    }
    delete shell::mdiVaviDizer::Current();
}

void tst_RegisterScreen::printIntoWhatIsNoFile_data() { testing::noFileRows(); }

// A print into a file whose name holds something that is no regular file (a named pipe held the print
// in open() for ever) is refused by name at once, and what stands there is left as it was.
void tst_RegisterScreen::printIntoWhatIsNoFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("Register.pdf");
    QVERIFY(testing::makeNoFile(file, kind));
    const QString before = testing::whatIsAt(file);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", dir.path()});
    const bool ended = testing::ended(child);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QStringList said =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(ended, qPrintable("the print waits: " + said.join(" | ")));
    QCOMPARE(said, QStringList({QString("message: The file %1 cannot be written: %2.")
                                    .arg(QDir::toNativeSeparators(file), reason),
                                "printed"}));
    QCOMPARE(testing::whatIsAt(file), before);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
        QStringList{"Register.pdf"});
}

VD_TEST_MAIN_WITH_SCREEN_CHILD(tst_RegisterScreen, printChild)
#include "tst_registerscreen.moc"
