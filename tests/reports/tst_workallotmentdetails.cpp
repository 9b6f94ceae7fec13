// The work allotment details screen as a user works it by keyboard: the classwise and teacherwise trees,
// ticks that carry a class's divisions, Select All with its hold, View's blocks, the two printouts, the
// refusals when nothing is ticked, Cancel; and nothing written to the database.

#include "reports/RegisterFixture.h"

#include "shell/screens/Messages.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace registerfixture;

namespace {

// The name of the screen that every Screen below opens.
const QString kForm = QStringLiteral("frmrptWorkAllottmentDetails");

// A ScreenDriver on the work allotment details screen, with helpers for the tree, Select All, the
// grid and Print.
class Screen : public testing::ScreenDriver {
public:
    Screen() : ScreenDriver(kForm) {}
    QTreeWidget* tree() const { return child<QTreeWidget>("tvwDisplay"); }
    QCheckBox* selectAll() const { return child<QCheckBox>("chkSelectall"); }
    QStringList grid() const { return gridLines(child<shell::WeekGridView>("msgDetails")->grid()); }
    bool printEnabled() const { return button("cmdPrint")->isEnabled(); }

    // The nodes in tree order, "+" before a ticked one.
    QStringList nodes() const {
        QStringList l;
        // QTreeWidgetItemIterator visits in pre-order, parents before children, so "10" precedes
        // "10/A".
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            l << ((*it)->checkState(0) == Qt::Checked ? "+" : "") + (*it)->text(0);
        return l;
    }
    // Returns the first node with that text, or warns and returns nullptr when there is none,
    // which tick would then make current.
    QTreeWidgetItem* node(const QString& text) const {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        qWarning() << "no node" << text;
        return nullptr;
    }
    // The user's tick: the node made current, then Space.
    void tick(const QString& text) const {
        // Focus goes first so that Space reaches the tree, and the node must be current before
        // Space so that Space toggles that node.
        tree()->setFocus();
        tree()->setCurrentItem(node(text));
        key(Qt::Key_Space);
    }
    void toggleSelectAll() const {
        selectAll()->setFocus();
        key(Qt::Key_Space);
    }
};

// The school of the details tests: 10/A with two rows, XI/A over the week, nothing else.
void school(testing::TestDatabase& t) {
    // Adds three allotments: two for 10/A (its 6 and 5 make the 11 in the totals) and one whose 42
    // is XI/A's.
    buildSchool(t);
    t.addAllotment(1, 1, 1, 1, 6);
    t.addAllotment(2, 1, 1, 2, 5);
    t.addAllotment(4, 3, 1, 2, 42);
}

// Counts the rows written on the connection so far; an unchanged count means nothing was written.
int changesSoFar(testing::TestDatabase& t) { return t.db().scalar("SELECT total_changes()").toInt(); }

}   // namespace

class tst_WorkAllotmentDetails : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classTicksCarryDivisions();
    void selectAllAndItsHold();
    void nothingTicked_data();
    void nothingTicked();
    void viewAndPrintByKeyboard_data();
    void viewAndPrintByKeyboard();
    void cancelRebuildsTheTree();
};

void tst_WorkAllotmentDetails::classTicksCarryDivisions() {
    testing::TestDatabase t;
    school(t);
    Screen w;
    // Ticking a class ticks all its divisions, unticking one division leaves the class ticked, and
    // ticking a lone division ticks only that division, so XI stays unticked.
    QVERIFY(w.child<QRadioButton>("optClasswise")->isChecked());
    QCOMPARE(w.nodes(), QStringList({"9", "9/A", "10", "10/A", "10/B", "XI", "XI/A"}));
    w.tick("10");
    QCOMPARE(w.nodes(), QStringList({"9", "9/A", "+10", "+10/A", "+10/B", "XI", "XI/A"}));
    w.tick("10/B");
    QCOMPARE(w.nodes(), QStringList({"9", "9/A", "+10", "+10/A", "10/B", "XI", "XI/A"}));
    w.tick("XI/A");
    QCOMPARE(w.nodes(), QStringList({"9", "9/A", "+10", "+10/A", "10/B", "XI", "+XI/A"}));
}

// Select All ticks everything; unticking one node then unticks Select All and nothing else; Select All
// unticked by hand unticks everything. Every change empties the grid and disables Print.
void tst_WorkAllotmentDetails::selectAllAndItsHold() {
    testing::TestDatabase t;
    school(t);
    Screen w;
    w.toggleSelectAll();
    QCOMPARE(w.nodes(), QStringList({"+9", "+9/A", "+10", "+10/A", "+10/B", "+XI", "+XI/A"}));
    w.click("cmdView");
    QVERIFY(w.printEnabled());
    // Unticking 9/A unticks Select All and nothing else, so 9 stays ticked.
    w.tick("9/A");
    QVERIFY(!w.selectAll()->isChecked());
    QCOMPARE(w.nodes(), QStringList({"+9", "9/A", "+10", "+10/A", "+10/B", "+XI", "+XI/A"}));
    // The change empties the grid to two blank lines and disables Print.
    QCOMPARE(w.grid(), QStringList({"||", "||"}));
    QVERIFY(!w.printEnabled());

    // Ticked by hand, Select All ticks every node again; a second toggle unticks them all.
    w.toggleSelectAll();
    QCOMPARE(w.nodes(), QStringList({"+9", "+9/A", "+10", "+10/A", "+10/B", "+XI", "+XI/A"}));
    w.toggleSelectAll();
    QCOMPARE(w.nodes(), QStringList({"9", "9/A", "10", "10/A", "10/B", "XI", "XI/A"}));

    // The teacherwise tree lists the teachers by name, none ticked, Select All unticked.
    w.toggleSelectAll();
    w.child<QRadioButton>("optTeacherwise")->setFocus();
    w.key(Qt::Key_Space);
    QCOMPARE(w.nodes(), QStringList({"Asha Menon", "Bina Rao", "Chris D'Souza", "Dev Pillai"}));
    QVERIFY(!w.selectAll()->isChecked());
}

// The last row ticks XII, added without divisions: View then raises no message and leaves the grid
// with no lines.
void tst_WorkAllotmentDetails::nothingTicked_data() {
    QTest::addColumn<bool>("teacherwise");
    QTest::addColumn<QString>("tick");
    QTest::addColumn<QString>("text");
    QTest::newRow("classwise") << false << ""
                               << "Select Class(es)";
    QTest::newRow("teacherwise") << true << ""
                                 << "Select Teacher(s)";
    QTest::newRow("a class without divisions is no choice") << false << "XII"
                                                            << "";
}

void tst_WorkAllotmentDetails::nothingTicked() {
    QFETCH(bool, teacherwise);
    QFETCH(QString, tick);
    QFETCH(QString, text);
    testing::TestDatabase t;
    school(t);
    t.addClass(9, "XII", 0, 9);
    Screen w;
    if (teacherwise)
        w.child<QRadioButton>("optTeacherwise")->setChecked(true);
    if (!tick.isEmpty())
        w.tick(tick);
    Messages::Script script;
    output::PreviewRecorder recorder;
    // Two answers: one for View's refusal and one for Print's refusal.
    if (!text.isEmpty())
        script.ok(2);
    w.click("cmdView");
    QCOMPARE(w.grid(), text.isEmpty() ? QStringList() : QStringList({"||", "||"}));
    QVERIFY(!w.printEnabled());
    if (!text.isEmpty()) {
        // Print is enabled by hand to reach its own refusal, which repeats View's text.
        w.button("cmdPrint")->setEnabled(true);   // as after an earlier View
        w.click("cmdPrint");
        QCOMPARE(script.texts(), QStringList({text, text}));
        QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
        QVERIFY(recorder.shown.empty());
    }
}

// The week has four days of eight plus lastDay, so 40 or 37 periods. Blank periods are the week
// minus the allotted periods: 40−11=29, 40−0=40, 40−42=−2, and 37 gives 26, 37 and −5.
// Teacherwise, 30−6=24 and 10−42=−32. Teachers are ticked Dev then Asha but listed by name.
void tst_WorkAllotmentDetails::viewAndPrintByKeyboard_data() {
    QTest::addColumn<bool>("teacherwise");
    QTest::addColumn<int>("lastDay");   // periods of the last of the five days of eight
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("totals");   // the blocks' totals lines
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("subHeading");
    QTest::addColumn<QString>("week");        // the printout's periods per week
    QTest::addColumn<QStringList>("blank");   // the classwise printout's blank periods, by row
    QTest::addColumn<int>("rows");
    QTest::newRow("classwise") << false << 8 << QStringList{"10", "XI/A"}
                               << QStringList{"Class : 10 / A", "Class : 10 / B", "Class : XI / A"}
                               << QStringList{"40|11|Blank Periods : 29", "40|0|Blank Periods : 40",
                                              "40|42|Blank Periods : -2"}
                               << "drWorkAllotmentDetails"
                               << "Classwise List"
                               << "40" << QStringList{"29", "29", "40", "-2"} << 4;
    QTest::newRow("classwise, the last day short")
        << false << 5 << QStringList{"10", "XI/A"}
        << QStringList{"Class : 10 / A", "Class : 10 / B", "Class : XI / A"}
        << QStringList{"37|11|Blank Periods : 26", "37|0|Blank Periods : 37", "37|42|Blank Periods : -5"}
        << "drWorkAllotmentDetails"
        << "Classwise List"
        << "37" << QStringList{"26", "26", "37", "-5"} << 4;
    QTest::newRow("teacherwise") << true << 8 << QStringList{"Dev Pillai", "Asha Menon"}
                                 << QStringList{"Teacher : Asha Menon", "Teacher : Dev Pillai"}
                                 << QStringList{"30/40|6|Blank Periods : 24", "10/40|42|Blank Periods : -32"}
                                 << "drWorkAllotmentDetails1"
                                 << "Teacherwise List"
                                 << "40" << QStringList() << 2;
}

void tst_WorkAllotmentDetails::viewAndPrintByKeyboard() {
    QFETCH(bool, teacherwise);
    QFETCH(int, lastDay);
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, totals);
    QFETCH(QString, layout);
    QFETCH(QString, subHeading);
    QFETCH(QString, week);
    QFETCH(QStringList, blank);
    QFETCH(int, rows);
    testing::TestDatabase t;
    school(t);
    t.db().execute("UPDATE SchoolSetup SET PeriodsOnLastWorkingDay = ?", {lastDay});
    // Called after the UPDATE and before the screen opens.
    modVaviDizer::LoadSchoolTimings();
    // Taken before the screen opens, so the check also covers opening it.
    const int before = changesSoFar(t);
    Screen w;
    if (teacherwise) {
        w.child<QRadioButton>("optClasswise")->setFocus();
        // Down from optClasswise chooses optTeacherwise.
        w.key(Qt::Key_Down);
        QVERIFY(w.child<QRadioButton>("optTeacherwise")->isChecked());
    }
    for (const QString& n : ticks)
        w.tick(n);
    w.key(Qt::Key_V, Qt::AltModifier);
    QTRY_VERIFY(w.printEnabled());
    QStringList shownTitles;
    // The block titles are the first cells of lines starting "Class :" or "Teacher :".
    for (const QString& l : w.grid())
        if (l.startsWith("Class :") || l.startsWith("Teacher :"))
            shownTitles << l.section('|', 0, 0);
    QCOMPARE(shownTitles, titles);
    QStringList shownTotals;
    // The totals lines are those whose third cell onward starts with "Blank Periods".
    for (const QString& l : w.grid())
        if (l.section('|', 2).startsWith("Blank Periods"))
            shownTotals << l;
    QCOMPARE(shownTotals, totals);
    QCOMPARE(w.grid().last(), QString("||"));
    QVERIFY(w.printEnabled());
    QCOMPARE(w.focusedName(), QString("cmdPrint"));

    output::PreviewRecorder recorder;
    w.key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.front();
    QCOMPARE(r.layoutName, layout);
    QCOMPARE(r.control("Section4", "lblReportHeading").text, QString("WORK ALLOTMENT DETAILS"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, subHeading);
    QCOMPARE(r.control("Section7", "Label8").text, week);
    QCOMPARE(int(r.rows.size()), rows);
    // Only the classwise printout is checked for Blankperiod: both 10/A rows carry 29.
    if (!teacherwise) {
        QStringList printedBlank;
        for (const data::Row& row : r.rows)
            printedBlank << row.toText("Blankperiod");
        QCOMPARE(printedBlank, blank);
    }
    QCOMPARE(changesSoFar(t), before);
}

void tst_WorkAllotmentDetails::cancelRebuildsTheTree() {
    testing::TestDatabase t;
    school(t);
    Screen w;
    w.toggleSelectAll();
    w.click("cmdView");
    QVERIFY(w.printEnabled());
    // Class VIII is added after the tree is built, so its appearing shows that Cancel reads the
    // classes again; it sorts before 9.
    t.addClass(8, "VIII", 1, -1);
    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!w.printEnabled());
    QCOMPARE(w.nodes(), QStringList({"VIII", "VIII/A", "9", "9/A", "10", "10/A", "10/B", "XI", "XI/A"}));
    QVERIFY(!w.selectAll()->isChecked());
    QVERIFY(!w.printEnabled());
    QCOMPARE(w.grid(), QStringList({"||", "||"}));
    // After Cancel, focus is on optClasswise and Print is disabled until the next View.
    QCOMPARE(w.focusedName(), QString("optClasswise"));
}

VD_TEST_MAIN(tst_WorkAllotmentDetails)
#include "tst_workallotmentdetails.moc"
