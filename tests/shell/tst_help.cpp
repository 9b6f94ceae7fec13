// The help viewer and the help texts shipped with the program: every screen's number has its topic,
// the tree's rules hold for the content, F1 opens a screen's topic, the tree shows a title's text, and a
// help database that cannot be read gives a message instead of a viewer.

#include "masters/screens/MasterScreen.h"
#include "shell/rules/HelpRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/frmHelp.h"
#include "shell/screens/modVaviDizer.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace modVaviDizer;
using shell::ChildScreen;

namespace {

// The help number of every screen that opens help, with its title.
const QList<QPair<int, QString>> kTopics{{0, "Working With VaviDizer"},
                                         {1, "State Master"},
                                         {2, "City Master"},
                                         {3, "Blood Group Master"},
                                         {4, "School Setup"},
                                         {5, "Class Section Entry"},
                                         {6, "Subject Master"},
                                         {7, "Salutation Master"},
                                         {8, "Teacher Master"},
                                         {9, "Work Allotment Entry Format"},
                                         {10, "Work Allotment Entry"},
                                         {11, "Class Teacher Allotment Entry"},
                                         {12, "Combined Subject Entry"},
                                         {13, "Combined Class Entry"},
                                         {14, "Combined Teacher Entry"},
                                         {15, "Manual Periods Entry"},
                                         {16, "Auto Generation - Phase I"},
                                         {17, "Auto Generation Phase-II"},
                                         {18, "Substitute Allotment"},
                                         {19, "Work Allottment Details"},
                                         {20, "Work Allotment Non Tallied Classes"},
                                         {21, "Teacher Time Table"},
                                         {22, "Class Time Table"},
                                         {23, "Class Teacher Time Table"},
                                         {24, "All Teacher Time Table"},
                                         {25, "All Classes Time Table"},
                                         {26, "Free Teacher Time Table"},
                                         {27, "Teacherwise Working Hours"},
                                         {28, "Free Period Teacher List"},
                                         {29, "Conditional Periods Display"},
                                         {30, "Class Teachers List"},
                                         {31, "Subject List"},
                                         {32, "Teachers List"},
                                         {33, "Teachers Details"},
                                         {34, "Substitute List"},
                                         {35, "Leave List"},
                                         {40, "User Master"},
                                         {41, "User Privileges"},
                                         {42, "Database Backup / Database Restore"},
                                         {44, "Options"}};

QString detailsOf(int number) {
    data::Database help;
    shell::OpenHelpDatabase(help, ApplicationFolder(), Settings().databaseKey);
    return shell::HelpTopicByNumber(help, number).value().details;
}

// As the user does it: a click, then the second click of the double click.
void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

void changeHelp(const QString& sql, const data::Params& params) {
    data::Database help;
    help.open(data::databasePath(data::DatabaseKind::Help, ApplicationFolder()), Settings().databaseKey);
    help.execute(sql, params);
}

}   // namespace

class tst_Help : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<testing::TestDatabase>(); }
    void cleanup() {
        for (ChildScreen* s : LoadedForms())
            s->unloadScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void everyScreenHasItsTopic();
    void contentKeepsTheTreeRules();
    void lookups_data();
    void lookups();
    void f1OpensTheScreensTopic();
    void f1OnEveryScreen();
    void helpMenuOpensTopicZero();
    void treeShowsTitlesNotGroups();
    void ampersandIsShown();
    void openViewerKeepsItsTopic();
    void textIsOnlyRead();
    void exitClosesWithoutQuestion();
    void unreadableHelpGivesMessage_data();
    void unreadableHelpGivesMessage();

private:
    shell::frmHelp* openHelp(long number) {
        glngHelpScreenNo = number;
        return qobject_cast<shell::frmHelp*>(ShowForm(QStringLiteral("frmHelp")));
    }
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_Help::everyScreenHasItsTopic() {
    data::Database help;
    shell::OpenHelpDatabase(help, ApplicationFolder(), Settings().databaseKey);
    QList<int> numbers;
    for (const auto& [number, title] : kTopics) {
        const std::optional<shell::HelpTopic> topic = shell::HelpTopicByNumber(help, number);
        QVERIFY2(topic, qPrintable(QString::number(number)));
        QCOMPARE(topic->screenName, title);
        QVERIFY2(topic->details.size() > 300, qPrintable(title));   // a real text, not a stub
        QVERIFY(!topic->details.contains(QLatin1Char('\r')));
        numbers << number;
    }
    QCOMPARE(help.scalar("SELECT count(*) FROM VaviDizerDetails").toInt(), numbers.size());
}

void tst_Help::contentKeepsTheTreeRules() {
    data::Database help;
    shell::OpenHelpDatabase(help, ApplicationFolder(), Settings().databaseKey);
    const std::vector<shell::HelpGroup> tree = shell::HelpTree(help);
    QSet<QString> keys;
    int titles = 0;
    for (const shell::HelpGroup& g : tree) {
        QVERIFY(!g.heading.trimmed().isEmpty());
        QVERIFY2(!keys.contains(g.heading), qPrintable(g.heading));   // each group forms one block
        keys << g.heading;
        for (const QString& name : g.screenNames) {
            QVERIFY2(!keys.contains(name), qPrintable(name));
            QVERIFY(!name.contains(QLatin1Char('\'')));
            keys << name;
            ++titles;
        }
    }
    QCOMPARE(titles, kTopics.size());
    QStringList headings;
    for (const shell::HelpGroup& g : tree)
        headings << g.heading;
    QCOMPARE(headings,
             QStringList({"Getting Started", "Masters", "Time Table Entry", "Reports", "Utilities"}));
}

void tst_Help::lookups_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("as stored") << "City Master" << 2;
    QTest::newRow("other case, blanks around") << "  cITY mASTER " << 2;
    QTest::newRow("with a dash") << "auto generation - phase i" << 16;
    QTest::newRow("no such title") << "Town Master" << -1;
    QTest::newRow("an apostrophe is only text") << "City' OR '1'='1" << -1;
}

void tst_Help::lookups() {
    QFETCH(QString, name);
    QFETCH(int, number);
    data::Database help;
    shell::OpenHelpDatabase(help, ApplicationFolder(), Settings().databaseKey);
    const std::optional<shell::HelpTopic> topic = shell::HelpTopicByName(help, name);
    QCOMPARE(topic ? topic->number : -1, number);
    QVERIFY(!shell::HelpTopicByNumber(help, 43));
}

void tst_Help::f1OpensTheScreensTopic() {
    ChildScreen* state = ShowForm("frmStateMaster");
    QVERIFY(state);
    QTest::keyClick(state, Qt::Key_F1);
    auto* viewer = qobject_cast<shell::frmHelp*>(FindForm("frmHelp"));
    QVERIFY(viewer);
    QCOMPARE(viewer->caption(), QString("VaviDizer - Help"));
    QCOMPARE(viewer->findChild<QLabel*>("lblName")->text(), QString("State Master"));
    QCOMPARE(viewer->findChild<QPlainTextEdit*>("txtDetail")->toPlainText(), detailsOf(1));
    QCOMPARE(glngHelpScreenNo, 0L);
    // Nothing is chosen or opened in the tree.
    auto* tree = viewer->findChild<QTreeWidget*>("tvwDisplay");
    QCOMPARE(tree->topLevelItemCount(), 5);
    QVERIFY(tree->selectedItems().isEmpty());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(!tree->topLevelItem(i)->isExpanded());
}

// Every screen of the program, with the help number its F1 opens (-1: none); a screen the catalog does
// not hold yet is left out. One school serves them all, one screen open at a time.
void tst_Help::f1OnEveryScreen() {
    const QList<QPair<const char*, int>> screens{{"frmStateMaster", 1},
                                                 {"frmCityMaster", 2},
                                                 {"frmBloodGroupMaster", 3},
                                                 {"frmSchoolSetup", 4},
                                                 {"frmClassSectionEntry", 5},
                                                 {"frmSubjectMaster", 6},
                                                 {"frmSalutationMaster", 7},
                                                 {"frmTeacherMaster", 8},
                                                 {"frmrptWorkAllotmentEntryFormat", 9},
                                                 {"frmWorkAllotmentEntry", 10},
                                                 {"frmClassTeacherAllotmentEntry", 11},
                                                 {"frmCombinedSubjectEntry", 12},
                                                 {"frmCombinedClassEntry", 13},
                                                 {"frmCombinedTeacherEntry", 14},
                                                 {"frmManualPeriodsEntry", 15},
                                                 {"frmAutoGenerationPhaseI", 16},
                                                 {"frmAutoGenerationPhaseII", 17},
                                                 {"frmSubstituteAllotment", 18},
                                                 {"frmrptWorkAllottmentDetails", 19},
                                                 {"frmrptWorkAllotmentNonTalliedclasses", 20},
                                                 {"frmrptTeacherTT", 21},
                                                 {"frmrptClassTT", 22},
                                                 {"frmrptClassTeacherTT", 23},
                                                 {"frmrptAllTeacherTT", 24},
                                                 {"frmrptAllClassesTT", 25},
                                                 {"frmrptFreeTeacherTT", 26},
                                                 {"frmrptTeacherwiseWorkingHours", 27},
                                                 {"frmrptFreePeriodTeacherList", 28},
                                                 {"frmrptConditionalPeriodsDisplay", 29},
                                                 {"frmrptClassTeachersList", 30},
                                                 {"frmrptSubjectList", 31},
                                                 {"frmrptTeachersList", 32},
                                                 {"frmrptTeachersDetails", 33},
                                                 {"frmrptSubstituteList", 34},
                                                 {"frmrptLeaveList", 35},
                                                 {"frmUtilUserMaster", 40},
                                                 {"frmUtilUserPrivilegeMaster", 41},
                                                 {"frmFileBackupRestore", 42},
                                                 {"frmOptions", 44},
                                                 {"frmTeacherSearch", -1},
                                                 {"frmCombinedSubjectEntrySearch", -1},
                                                 {"frmCombinedClassEntrySearch", -1},
                                                 {"frmCombinedTeacherEntrySearch", -1},
                                                 {"frmPendingPeriods", -1},
                                                 {"frmBlankPeriods", -1},
                                                 {"frmClasswiseWorkingDaysSetup", -1},
                                                 {"frmAboutUs", -1}};
    // A school whose one class-division tallies, so that the screens that check the allotment open.
    testing::SchoolBuilder(gcnnVaviDizer)
        .week(5, 4, 4, 2)
        .subjects(2)
        .teachers(2)
        .classes(1, 1)
        .allot(1, 1, 1, 1, 10)
        .allot(2, 1, 1, 2, 10)
        .build();
    LoadSchoolTimings();
    data::Database help;
    shell::OpenHelpDatabase(help, ApplicationFolder(), Settings().databaseKey);
    int opened = 0;
    for (const auto& [name, number] : screens) {
        const QString form = QString::fromLatin1(name);
        if (!shell::HasScreen(form))
            continue;
        Messages::Script script;   // no box is expected on the way
        ChildScreen* screen = ShowForm(form);
        QVERIFY2(screen && script.shown.isEmpty(), qPrintable(form + ": " + script.texts().join(" | ")));
        QVERIFY2(screen->helpNumber() == number, qPrintable(form));
        QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen;
        QTest::keyClick(target, Qt::Key_F1);
        auto* viewer = qobject_cast<shell::frmHelp*>(FindForm("frmHelp"));
        QCOMPARE(glngHelpScreenNo, 0L);
        if (number < 0) {
            QVERIFY2(!viewer, qPrintable(form));
        } else {
            QVERIFY2(viewer, qPrintable(form));
            // The topic that opens is the one written for this screen: it bears the screen's caption.
            QCOMPARE(viewer->findChild<QLabel*>("lblName")->text(), screen->caption());
            QCOMPARE(viewer->findChild<QPlainTextEdit*>("txtDetail")->toPlainText(),
                     shell::HelpTopicByNumber(help, number).value().details);
        }
        for (ChildScreen* s : LoadedForms())
            s->unloadScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++opened;
    }
    QVERIFY(opened >= 40);
}

void tst_Help::helpMenuOpensTopicZero() {
    shell::frmHelp* viewer = openHelp(0);
    QVERIFY(viewer);
    QCOMPARE(viewer->findChild<QLabel*>("lblName")->text(), QString("Working With VaviDizer"));
    viewer->unloadScreen();
    // Without a row for the number, the heading and the text stay empty; the tree is built all the same.
    changeHelp("DELETE FROM VaviDizerDetails WHERE Scrno=0", {});
    viewer = openHelp(0);
    QVERIFY(viewer->findChild<QLabel*>("lblName")->text().isEmpty());
    QVERIFY(viewer->findChild<QPlainTextEdit*>("txtDetail")->toPlainText().isEmpty());
    QCOMPARE(viewer->findChild<QTreeWidget*>("tvwDisplay")->topLevelItemCount(), 4);
    QCOMPARE(glngHelpScreenNo, 0L);
}

void tst_Help::treeShowsTitlesNotGroups() {
    shell::frmHelp* viewer = openHelp(1);
    auto* tree = viewer->findChild<QTreeWidget*>("tvwDisplay");
    auto* heading = viewer->findChild<QLabel*>("lblName");
    auto* text = viewer->findChild<QPlainTextEdit*>("txtDetail");
    QTreeWidgetItem* masters = tree->topLevelItem(1);
    QCOMPARE(masters->text(0), QString("Masters"));
    // A group heading does nothing, by double click or Enter.
    tree->setCurrentItem(masters);
    doubleClick(tree, masters);
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(heading->text(), QString("State Master"));
    QCOMPARE(text->toPlainText(), detailsOf(1));
    // A title shows its text, by double click ...
    tree->expandItem(masters);
    QTreeWidgetItem* city = masters->child(1);
    QCOMPARE(city->text(0), QString("City Master"));
    tree->scrollToItem(city);
    doubleClick(tree, city);
    QCOMPARE(heading->text(), QString("City Master"));
    QCOMPARE(text->toPlainText(), detailsOf(2));
    // ... or by Enter, which stays in the tree.
    tree->setCurrentItem(masters->child(3));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(heading->text(), QString("School Setup"));
    QCOMPARE(viewer->focusWidget(), tree);
}

void tst_Help::ampersandIsShown() {
    changeHelp("UPDATE VaviDizerDetails SET ScreenName='Class & Section Entry' WHERE Scrno=5", {});
    shell::frmHelp* viewer = openHelp(5);
    auto* heading = viewer->findChild<QLabel*>("lblName");
    QCOMPARE(heading->text(), QString("Class & Section Entry"));
    QCOMPARE(heading->textFormat(), Qt::PlainText);
    QVERIFY(heading->buddy() == nullptr);
}

void tst_Help::openViewerKeepsItsTopic() {
    ChildScreen* state = ShowForm("frmStateMaster");
    QTest::keyClick(state, Qt::Key_F1);
    ChildScreen* viewer = FindForm("frmHelp");
    ChildScreen* city = ShowForm("frmCityMaster");
    QTest::keyClick(city, Qt::Key_F1);
    QCOMPARE(FindForm("frmHelp"), viewer);
    QCOMPARE(viewer->findChild<QLabel*>("lblName")->text(), QString("State Master"));
}

void tst_Help::textIsOnlyRead() {
    shell::frmHelp* viewer = openHelp(2);
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    auto* text = viewer->findChild<QPlainTextEdit*>("txtDetail");
    const QString before = text->toPlainText();
    QTest::keyClicks(text, "typed");
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), before);
    text->setFocus(Qt::MouseFocusReason);
    auto* exit = viewer->findChild<QPushButton*>("cmdExit");
    QCOMPARE(viewer->focusWidget(), exit);
    // Tab goes from Exit to the tree and back, never into the text.
    auto* tree = viewer->findChild<QTreeWidget*>("tvwDisplay");
    QTest::keyClick(exit, Qt::Key_Tab);
    QCOMPARE(viewer->focusWidget(), tree);
    QTest::keyClick(tree, Qt::Key_Tab);
    QCOMPARE(viewer->focusWidget(), exit);
}

void tst_Help::exitClosesWithoutQuestion() {
    gblnConfirmExit = true;
    Messages::Script script;
    QPointer<shell::frmHelp> viewer = openHelp(1);
    QVERIFY(!viewer->close());   // the close box is refused
    QTest::keyClick(viewer->findChild<QTreeWidget*>("tvwDisplay"), Qt::Key_Escape);
    QVERIFY(!FindForm("frmHelp"));
    QVERIFY(script.shown.isEmpty());
}

void tst_Help::unreadableHelpGivesMessage_data() {
    QTest::addColumn<QByteArray>("content");   // empty: the file is gone
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a database") << QByteArray(4096, 'x');
}

void tst_Help::unreadableHelpGivesMessage() {
    QFETCH(QByteArray, content);
    const QString path = m_db->path(data::DatabaseKind::Help);
    QVERIFY(QFile::remove(path));
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Messages::Script script;
    script.answer(Messages::Answer::Ok);
    QVERIFY(!openHelp(8));
    QVERIFY(!FindForm("frmHelp"));
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY(script.last().startsWith("The Help Cannot Be Shown."));
    QVERIFY(script.last().contains("VaviDizerhelp.db"));
    QCOMPARE(glngHelpScreenNo, 0L);
    QCOMPARE(QFile::exists(path), !content.isEmpty());   // nothing is made or written
}

VD_TEST_MAIN(tst_Help)
#include "tst_help.moc"
