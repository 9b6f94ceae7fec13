// The screens of the Reports menu's lists driven by the keyboard: what View shows and when Print may
// be pressed, the refusals and "No Record Exists", what Print hands to the preview, Cancel.

#include "reports/ListsFixture.h"

#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace listsfixture;

// A QtTest class: each private slot runs as one test case, and a slot ending in _data supplies the
// rows its namesake runs once for; m_dir is shared by the cases of one object and holds what
// printedPages writes.
class tst_ReportListScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void classTeachers();
    void noClassTeachers();
    void teacherDetails();
    void teacherDetailsDateColumn_data();
    void teacherDetailsDateColumn();
    void conditionalPeriods();
    void conditionalPeriodsFailure();
    void workingHours();
    void freeTeachers();

private:
    QTemporaryDir m_dir;
};

namespace {

// Returns the named grid's lines with cells joined by "|". The grid defaults to msgDetails; the
// conditional periods screen passes msgDisplay. An empty screen still shows one blank line, such
// as "|||||".
QStringList shownLines(const testing::ScreenDriver& w, const QString& grid = "msgDetails") {
    return gridLines(w.child<shell::WeekGridView>(grid)->grid(), 1);
}

// The rows written on the shared connection since it was opened.
int changes(testing::TestDatabase& t) { return t.db().scalar("SELECT total_changes()").toInt(); }

// Print's enabled state is the screens' signal that there is something to print, so most steps
// check it after every change.
bool printEnabled(const testing::ScreenDriver& w) { return w.button("cmdPrint")->isEnabled(); }

// Collects the texts of the checked items in lstTeacherName in list order, and is empty when none
// is ticked, so a comparison shows both which teachers are ticked and their order.
QStringList ticked(const testing::ScreenDriver& w) {
    QStringList names;
    auto* list = w.child<QListWidget>("lstTeacherName");
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            names << list->item(i)->text();
    return names;
}

// The shade of each line's first cell: B light blue, G light green, - none.
QString shades(const shell::WeekGrid& g) {
    // One character per grid row from row 1 on, so "BB-" reads as two light blue lines followed by
    // the trailing blank line.
    QString s;
    // Row 0 is left out, so the string has one character for each row from row 1 on.
    for (int r = 1; r < g.rowCount(); ++r)
        s += g.cell(r, 0).shade == shell::Shade::LightBlue    ? 'B'
             : g.cell(r, 0).shade == shell::Shade::LightGreen ? 'G'
                                                              : '-';
    return s;
}

}   // namespace

// View pressed with Space fills the grid and moves focus to Print, so the next Space prints. Alt+C
// then empties the grid and returns focus to View.
void tst_ReportListScreens::classTeachers() {
    testing::TestDatabase t;
    buildLists(t);
    testing::ScreenDriver w("frmrptClassTeachersList");
    // This is taken after the screen has opened, so the final comparison covers only what View,
    // Print and Cancel write.
    const int written = changes(t);
    QVERIFY(w.screen());
    QCOMPARE(w.screen()->windowTitle(), QString("Class Teachers List"));
    // Before View the grid holds only its blank line, and Print stays disabled until a View lists
    // rows.
    QCOMPARE(shownLines(w), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));
    w.button("cmdView")->setFocus();
    w.key(Qt::Key_Space);
    QCOMPARE(shownLines(w),
             QStringList({"1|10|B|Asha Menon|English|P3", "2|9|A|Chris D'Souza|Mathematics|", "|||||"}));
    QCOMPARE(w.focusedName(), QString("cmdPrint"));
    // The recorder is made just before Print is pressed, so shown holds only the report that this
    // Print hands over.
    output::PreviewRecorder recorder;
    // After View, focus is on cmdPrint, so this Space presses Print.
    w.key(Qt::Key_Space);
    QCOMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.front();
    QCOMPARE(r.layoutName, QString("drClassTeacherList"));
    QCOMPARE(r.caption, QString("Class Teacher List"));
    QCOMPARE(r.control("Section4", "lblReportHeading").text, QString("LIST OF CLASS TEACHERS"));
    // The two rows are the two class teachers shown; the grid's trailing blank line is not
    // printed.
    QCOMPARE(r.rows.size(), size_t(2));

    w.key(Qt::Key_C, Qt::AltModifier);
    // QTRY_COMPARE polls until the Cancel reset is seen or it times out.
    QTRY_COMPARE(shownLines(w), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));
    QCOMPARE(w.focusedName(), QString("cmdView"));
    QCOMPARE(changes(t), written);   // the lists only read
}

// No class teacher (nor a seed row of code 0 counted as one): told, nothing to print.
void tst_ReportListScreens::noClassTeachers() {
    // buildSchool leaves out what buildLists adds, so there is no class teacher and View must
    // refuse.
    testing::TestDatabase t;
    buildSchool(t);
    testing::ScreenDriver w("frmrptClassTeachersList");
    // The Script is set up before View so that View's message box is recorded and answered by ok()
    // without stopping the test.
    Messages::Script script;
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.texts(), QStringList({"No Record Exists"}));
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(shownLines(w), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));
}

// Ticks by keyboard: Select All ticks everyone, unticking one teacher clears Select All alone; Print
// without a tick refuses; Cancel unticks and chooses Date of Birth again.
void tst_ReportListScreens::teacherDetails() {
    testing::TestDatabase t;
    buildLists(t);
    testing::ScreenDriver w("frmrptTeachersDetails");
    const int written = changes(t);
    QVERIFY(w.screen());
    QCOMPARE(w.screen()->windowTitle(), QString("Teachers Details"));
    // This screen has no View button and no grid, and Print is enabled from the start. A missing
    // tick is refused by a message, not by a disabled button.
    QVERIFY(!w.button("cmdView")->isVisible());
    QVERIFY(!w.child<shell::WeekGridView>("msgDetails")->isVisible());
    QVERIFY(printEnabled(w));
    QCOMPARE(w.focusedName(), QString("optDateofBirth"));
    QVERIFY(w.child<QRadioButton>("optDateofBirth")->isChecked());

    Messages::Script script;
    output::PreviewRecorder recorder;
    script.ok();
    // Print with nothing ticked gives "Select Teacher Name" and hands nothing to the preview.
    w.click("cmdPrint");
    QCOMPARE(script.texts(), QStringList({"Select Teacher Name"}));
    QVERIFY(recorder.shown.empty());

    w.child<QRadioButton>("optDateofBirth")->setFocus();
    // Tab from optDateofBirth reaches chkSelectall and a second Tab reaches the list, and the
    // following key presses rely on that order.
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("chkSelectall"));
    w.key(Qt::Key_Space);
    QCOMPARE(ticked(w), QStringList({"Asha Menon", "Bina Rao", "Chris D'Souza", "Dev Pillai"}));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("lstTeacherName"));
    // Down moves the current item from Asha to Bina, and Space toggles the current item's check.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Space);   // Bina unticked
    QCOMPARE(ticked(w), QStringList({"Asha Menon", "Chris D'Souza", "Dev Pillai"}));
    QVERIFY(!w.child<QCheckBox>("chkSelectall")->isChecked());
    // A second Space ticks Bina again, which still leaves Select All unticked: only Select All
    // itself ticks it.
    w.key(Qt::Key_Space);   // ticked again by hand: Select All stays unticked
    QVERIFY(!w.child<QCheckBox>("chkSelectall")->isChecked());
    w.key(Qt::Key_Up);
    w.key(Qt::Key_Space);   // Asha unticked
    QCOMPARE(ticked(w), QStringList({"Bina Rao", "Chris D'Souza", "Dev Pillai"}));

    w.key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.back();
    QCOMPARE(r.layoutName, QString("drTeachersDetails"));
    QCOMPARE(r.control("Section4", "lblReportHeading").text, QString("TEACHERS LIST BASED ON DATE OF BIRTH"));
    // Three rows for the three teachers still ticked: Bina, Chris and Dev.
    QCOMPARE(r.rows.size(), size_t(3));

    // Space selects optAddress while the ticks stay, so this Print covers the same three teachers
    // with the address layout.
    w.child<QRadioButton>("optAddress")->setFocus();
    w.key(Qt::Key_Space);
    w.key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(recorder.shown.size(), size_t(2));
    r = recorder.shown.back();
    QCOMPARE(r.layoutName, QString("drTeachersAddress"));
    QCOMPARE(r.caption, QString("Teachers Address"));
    QCOMPARE(r.control("Section4", "lblReportHeading").text, QString("TEACHERS LIST BASED ON ADDRESS"));
    // Bina comes first because Asha is unticked; the trailing comma is part of the TeacherName
    // text in the address report.
    QCOMPARE(r.rows.front().toText("TeacherName"), QString("Bina Rao,"));

    w.key(Qt::Key_C, Qt::AltModifier);
    // Cancel unticks every teacher and chooses Date of Birth again; Print stays enabled, as it was
    // when the screen opened.
    QTRY_VERIFY(ticked(w).isEmpty());
    QVERIFY(w.child<QRadioButton>("optDateofBirth")->isChecked());
    QVERIFY(!w.child<QCheckBox>("chkSelectall")->isChecked());
    QVERIFY(printEnabled(w));
    QCOMPARE(changes(t), written);   // the lists only read
}

// Each row gives the date option, its heading, and the page text under it: the captions, one line
// per ticked teacher and the page number. Bina has no date in any row, so her line holds only her
// number and name.
void tst_ReportListScreens::teacherDetailsDateColumn_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("body");   // captions, lines, page number
    QTest::newRow("birth") << "optDateofBirth"
                           << "TEACHERS LIST BASED ON DATE OF BIRTH"
                           << QStringList{"Sl.No Teacher Name DOB", "1 Asha Menon 29/Feb/1980", "2 Bina Rao",
                                          "3 Chris D'Souza 05/Jan/1975", "1"};
    QTest::newRow("joining") << "optJoiningDate"
                             << "TEACHERS LIST BASED ON JOINING DATE"
                             << QStringList{"Sl.No Teacher Name Joining Date", "1 Asha Menon 01/Jun/2005",
                                            "2 Bina Rao", "3 Chris D'Souza", "1"};
    QTest::newRow("wedding") << "optWeddingDate"
                             << "TEACHERS LIST BASED ON WEDDING DATE"
                             << QStringList{"Sl.No Teacher Name WeddingDate", "1 Asha Menon 30/Nov/2008",
                                            "2 Bina Rao", "3 Chris D'Souza", "1"};
}

// Each Print sets the date column for the date chosen now: after the wedding dates, the dates of birth
// print under "DOB" with their own dates. Empty dates print nothing.
void tst_ReportListScreens::teacherDetailsDateColumn() {
    QFETCH(QString, option);
    QFETCH(QString, heading);
    QFETCH(QStringList, body);
    testing::TestDatabase t;
    buildLists(t);
    testing::ScreenDriver w("frmrptTeachersDetails");
    // The first three items (Asha, Bina and Chris) are ticked directly, not by key, since only the
    // date column is under test here.
    auto* list = w.child<QListWidget>("lstTeacherName");
    for (int i = 0; i < 3; ++i)
        list->item(i)->setCheckState(Qt::Checked);
    output::PreviewRecorder recorder;
    // A different option is printed first, so the second Print must reset the column for the
    // option under test: wedding is printed first unless wedding is under test, in which case
    // birth is.
    const QString other = option == "optWeddingDate" ? "optDateofBirth" : "optWeddingDate";
    // Each pass selects an option by Space and prints, giving two reports; only the last one is
    // read.
    for (const QString& o : {other, option}) {
        w.child<QRadioButton>(o)->setFocus();
        w.key(Qt::Key_Space);
        w.click("cmdPrint");
    }
    QCOMPARE(recorder.shown.size(), size_t(2));
    // printedPages renders the report into the temporary directory and returns each page's lines;
    // one page is expected.
    const QList<QStringList> pages = printedPages(recorder.shown.back(), m_dir);
    QCOMPARE(pages.size(), 1);
    // mid(4) skips the page's first four lines, so the comparison starts at the heading.
    QCOMPARE(pages[0].mid(4), QStringList{heading} + body);
}

// Filled as it opens and at each choice of kind, shaded by group; Print only while rows are listed,
// printing the group numbers of the kind chosen.
void tst_ReportListScreens::conditionalPeriods() {
    testing::TestDatabase t;
    buildLists(t);
    buildGroups(t);
    // Teacher 4's allotments are moved to CTGroupNo 9, which is why a group 9 line appears under
    // Combined Teacher below.
    t.db().execute("UPDATE WorkAllotmentEntry SET CTGroupNo = 9 WHERE TeacherCode = 4");
    testing::ScreenDriver w("frmrptConditionalPeriodsDisplay");
    const int written = changes(t);
    QVERIFY(w.screen());
    QVERIFY(!w.button("cmdView")->isVisible());
    // The grid is filled as the screen opens, with the Conditional Period option (optCP) chosen
    // and focused.
    auto* grid = w.child<shell::WeekGridView>("msgDisplay");
    QCOMPARE(gridLines(grid->grid(), 1),
             QStringList({"5|10|A|Mathematics|Asha Menon|6", "5|XI|A|Physics|Dev Pillai|5", "|||||"}));
    // Both group 5 lines share one shade, and the trailing blank line has none.
    QCOMPARE(shades(grid->grid()), QString("BB-"));
    QVERIFY(printEnabled(w));
    QCOMPARE(w.focusedName(), QString("optCP"));

    // Right on a radio button chooses the next option, and each choice refills the grid at once.
    w.key(Qt::Key_Right);   // Combined Class: no group of that kind
    QVERIFY(w.child<QRadioButton>("optCC")->isChecked());
    QCOMPARE(gridLines(grid->grid(), 1), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));

    w.key(Qt::Key_Right);   // Combined Teacher: groups 3, 3, 8, 9
    QVERIFY(w.child<QRadioButton>("optCT")->isChecked());
    QCOMPARE(gridLines(grid->grid(), 1),
             QStringList({"3|10|A|English|Bina Rao|4", "3|10|B|English|Bina Rao|4",
                          "8|9|A|Physics|Chris D'Souza|5", "9|XI|A|Physics|Dev Pillai|5", "|||||"}));
    // The shade changes with the group number: group 3's two lines are B, group 8 is G, group 9 is
    // B again, and the blank line is "-".
    QCOMPARE(shades(grid->grid()), QString("BBGB-"));
    QVERIFY(printEnabled(w));

    output::PreviewRecorder recorder;
    w.key(Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.front();
    QCOMPARE(r.layoutName, QString("drConditionalPeriodDisplay"));
    // Section1's Text1 carries the column of the chosen kind, CTGroupNo for Combined Teacher.
    QCOMPARE(r.control("Section1", "Text1").text, QString("CTGroupNo"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, QString("Combined Teachers "));

    w.key(Qt::Key_C, Qt::AltModifier);
    // Cancel returns to optCP and refills its two lines plus the blank one, so Print is enabled
    // again.
    QTRY_VERIFY(w.child<QRadioButton>("optCP")->isChecked());
    QCOMPARE(gridLines(grid->grid(), 1).size(), 3);
    QVERIFY(printEnabled(w));
    QCOMPARE(changes(t), written);   // the lists only read
}

// A grid that cannot be read, as the screen opens or at a choice of kind: the failure's own description,
// an empty grid, nothing to print; the screen stays usable.
void tst_ReportListScreens::conditionalPeriodsFailure() {
    testing::TestDatabase t;
    buildLists(t);
    buildGroups(t);
    // Renaming the table makes every read of the grid fail while the rest of the data stays in
    // place.
    t.db().execute("ALTER TABLE WorkAllotmentEntry RENAME TO WorkAllotmentEntryGone");
    // The Script must exist before the screen opens, since the first failure comes while the
    // screen is opening.
    Messages::Script script;
    script.ok();
    testing::ScreenDriver w("frmrptConditionalPeriodsDisplay");
    QVERIFY(w.screen());
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    // The failure's own text is shown, so it names the missing table; QVERIFY2 prints that text if
    // the check fails.
    QVERIFY2(script.last().contains("WorkAllotmentEntry"), qPrintable(script.last()));
    QCOMPARE(shownLines(w, "msgDisplay"), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));

    // Once the table is restored, two Rights reach optCT, whose four groups and blank line make
    // five lines.
    t.db().execute("ALTER TABLE WorkAllotmentEntryGone RENAME TO WorkAllotmentEntry");
    w.key(Qt::Key_Right);
    w.key(Qt::Key_Right);
    QCOMPARE(shownLines(w, "msgDisplay").size(), 5);
    QVERIFY(printEnabled(w));
    // The table is renamed again, so the Left back to optCC fails and raises a second message.
    t.db().execute("ALTER TABLE WorkAllotmentEntry RENAME TO WorkAllotmentEntryGone");
    script.ok();
    w.key(Qt::Key_Left);
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(shownLines(w, "msgDisplay"), QStringList({"|||||"}));
    QVERIFY(!printEnabled(w));
    // No override cursor is left set after the failure, so the screen stays usable.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// All teachers or one: H.MM from whole minutes; "Select Teacher Name" without a teacher; Print after
// any View, even one without teachers; every change of choice empties the grid.
void tst_ReportListScreens::workingHours() {
    testing::TestDatabase t;
    buildLists(t);
    placePeriods(t);
    // With period 2 at 45 minutes the totals take whole minutes: for example 125 minutes shows as
    // 2.05 and 40 minutes as 0.40.
    t.db().execute("UPDATE PeriodDuration SET Minutes = 45 WHERE PeriodCode = 2");
    testing::ScreenDriver w("frmrptTeacherwiseWorkingHours");
    const int written = changes(t);
    QVERIFY(w.screen());
    QCOMPARE(w.focusedName(), QString("optAll"));
    // The teacher frame stays disabled while All is chosen.
    QVERIFY(!w.child<QGroupBox>("fraTeacher")->isEnabled());
    QVERIFY(!printEnabled(w));
    w.key(Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(shownLines(w), QStringList({"1|Asha Menon|2.05", "2|Bina Rao|0.40", "3|Chris D'Souza|0.00",
                                             "4|Dev Pillai|1.25", "||"}));
    QVERIFY(printEnabled(w));
    // Unlike classTeachers, focus stays on cmdView after this View.
    QCOMPARE(w.focusedName(), QString("cmdView"));
    // Focus goes back to optAll so that Down moves to optSpecific.
    w.child<QRadioButton>("optAll")->setFocus();

    w.key(Qt::Key_Down);   // Specific Teacher
    QVERIFY(w.child<QRadioButton>("optSpecific")->isChecked());
    // Changing the choice empties the grid to its blank line and disables Print.
    QCOMPARE(shownLines(w), QStringList({"||"}));
    QVERIFY(!printEnabled(w));
    QVERIFY(w.child<QGroupBox>("fraTeacher")->isEnabled());
    Messages::Script script;
    script.ok();
    // View with the blank entry " " chosen is refused and moves focus to the combo.
    w.click("cmdView");
    QCOMPARE(script.texts(), QStringList({"Select Teacher Name"}));
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    auto* teachers = w.child<QComboBox>("cboTeacher");
    // The combo starts with " " as its no-choice entry, followed by the teachers in name order.
    QCOMPARE(testing::ScreenDriver::items(teachers),
             QStringList({" ", "Asha Menon", "Bina Rao", "Chris D'Souza", "Dev Pillai"}));
    // Three Downs from " " reach the third teacher, Chris.
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QCOMPARE(teachers->currentText(), QString("Chris D'Souza"));
    w.click("cmdView");
    // A teacher with no periods still gets a line, showing 0.00.
    QCOMPARE(shownLines(w), QStringList({"1|Chris D'Souza|0.00", "||"}));
    output::PreviewRecorder recorder;
    w.click("cmdPrint");
    QCOMPARE(recorder.shown.size(), size_t(1));
    output::Report r = recorder.shown.front();
    QCOMPARE(r.layoutName, QString("drTeacherwiseWorkingHours"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, QString(" Teacher Name :Chris D'Souza"));
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows.front().toText("Rowno"), QString("1"));
    w.child<QComboBox>("cboTeacher")->setFocus();
    // Choosing another teacher empties the choice already viewed, so Print is disabled.
    w.key(Qt::Key_Down);
    QVERIFY(!printEnabled(w));

    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(w.focusedName(), QString("optAll"));
    QVERIFY(w.child<QRadioButton>("optAll")->isChecked());
    QVERIFY(!w.child<QGroupBox>("fraTeacher")->isEnabled());
    QCOMPARE(teachers->currentText(), QString(" "));

    // This is checked before the DELETEs below, which do write.
    QCOMPARE(changes(t), written);   // the lists only read

    // No teacher at all: an empty grid that may still be printed.
    t.db().execute("DELETE FROM VaviDizer");
    // Every teacher except code 0 is removed, so View lists no one, yet Print is enabled and
    // prints an "All" report with no rows.
    t.db().execute("DELETE FROM TeacherMaster WHERE TeacherCode > 0");
    w.click("cmdView");
    QCOMPARE(shownLines(w), QStringList({"||"}));
    QVERIFY(printEnabled(w));
    w.click("cmdPrint");
    QCOMPARE(recorder.shown.size(), size_t(2));
    QCOMPARE(recorder.shown.back().control("Section4", "lblSubHeading").text, QString("Teacher Name : All"));
    QVERIFY(recorder.shown.back().rows.empty());
}

// Day, then period, then View; the periods as their names sort; nobody free: "No Record Exists".
void tst_ReportListScreens::freeTeachers() {
    testing::TestDatabase t;
    buildLists(t);
    buildGroups(t);
    placePeriods(t);
    // P10 is added to show that the periods sort as text: P10 falls between P1 and P2.
    t.db().execute("INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) VALUES (10, 'P10', 40)");
    testing::ScreenDriver w("frmrptFreePeriodTeacherList");
    const int written = changes(t);
    QVERIFY(w.screen());
    QCOMPARE(w.focusedName(), QString("cboDay"));
    QCOMPARE(testing::ScreenDriver::items(w.child<QComboBox>("cboPeriod")),
             QStringList({" ", "P1", "P10", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
    QCOMPARE(testing::ScreenDriver::items(w.child<QComboBox>("cboSubject")),
             QStringList({" ", "English", "Mathematics", "Physics"}));
    QCOMPARE(testing::ScreenDriver::items(w.child<QComboBox>("cboDay")).mid(0, 3),
             QStringList({" ", "Monday", "Tuesday"}));

    Messages::Script script;
    // ok(2) answers the two refusals that follow: no day, then no period.
    script.ok(2);
    // View with no day chosen is refused, and focus goes to cboDay.
    w.click("cmdView");
    QCOMPARE(w.focusedName(), QString("cboDay"));
    w.key(Qt::Key_Down);   // Monday
    // With a day but no period, View is refused and focus moves to cboPeriod.
    w.click("cmdView");
    QCOMPARE(script.texts(), QStringList({"Select Day", "Select Period"}));
    QCOMPARE(w.focusedName(), QString("cboPeriod"));
    w.key(Qt::Key_Down);   // P1
    w.button("cmdView")->setFocus();
    w.key(Qt::Key_Space);
    QCOMPARE(shownLines(w), QStringList({"1|Bina Rao", "2|Chris D'Souza", "|"}));
    QVERIFY(printEnabled(w));
    QCOMPARE(w.focusedName(), QString("cmdPrint"));   // as after every other register's View

    output::PreviewRecorder recorder;
    w.click("cmdPrint");
    w.child<QComboBox>("cboSubject")->setFocus();
    // Choosing a subject filters by it and disables Print until the next View.
    w.key(Qt::Key_Down);   // English: Bina is its only teacher
    QVERIFY(!printEnabled(w));
    w.click("cmdView");
    QCOMPARE(shownLines(w), QStringList({"1|Bina Rao", "|"}));
    w.click("cmdPrint");
    QCOMPARE(recorder.shown.size(), size_t(2));
    // Without a subject the subheading ends in a space; with one, "  Subject : English" is added.
    QCOMPARE(recorder.shown[0].control("Section4", "lblSubHeading").text,
             QString("Day : Monday    Period : P1 "));
    QCOMPARE(recorder.shown[1].control("Section4", "lblSubHeading").text,
             QString("Day : Monday    Period : P1  Subject : English"));
    QCOMPARE(recorder.shown[1].rows.size(), size_t(1));

    w.child<QComboBox>("cboDay")->setFocus();
    // On Tuesday P1 no teacher is free, so View gives "No Record Exists" and leaves only the blank
    // line.
    w.key(Qt::Key_Down);   // Tuesday
    QVERIFY(!printEnabled(w));
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.last(), QString("No Record Exists"));
    QCOMPARE(shownLines(w), QStringList({"|"}));
    QVERIFY(!printEnabled(w));

    // Cancel clears all three combos to " " and returns focus to cboDay.
    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(w.focusedName(), QString("cboDay"));
    for (const char* box : {"cboDay", "cboPeriod", "cboSubject"})
        QCOMPARE(w.child<QComboBox>(box)->currentText(), QString(" "));
    QCOMPARE(changes(t), written);   // the lists only read
}

VD_TEST_MAIN(tst_ReportListScreens)
#include "tst_reportlistscreens.moc"
