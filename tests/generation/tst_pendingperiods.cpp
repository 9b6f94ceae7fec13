// The pending periods of a generation phase: which work-list rows are listed (periods still pending
// only), in which order and under which names, the list's total and the school's three counts; then the
// view opened by its form name and driven by the keyboard, with its workbook read back.

#include "data/Database.h"
#include "generation/rules/PendingPeriods.h"
#include "generation/rules/WorkList.h"
#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"
#include "support/WorkbookReader.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace generation;
using modVaviDizer::gcnnVaviDizer;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Five days of four periods (three on the last); subjects 1-3, teachers 1-3, classes 1 and 2 with
// divisions A and B.
void buildSchool() {
    testing::SchoolBuilder(gcnnVaviDizer).week(5, 4, 3).subjects(3).teachers(3).classes(2, 2).build();
    modVaviDizer::LoadSchoolTimings();
}

WorkRow workRow(int classCode, int division, int teacher, int subject, int p1, int p2, int group = 2) {
    WorkRow w;
    w.groupNo = group;
    w.id = 1;
    w.classCode = classCode;
    w.divisionCode = division;
    w.teacherCode = teacher;
    w.subjectCode = subject;
    w.p1Insert = p1;
    w.p2Insert = p2;
    return w;
}

void addPhaseTwoRow(int classCode, int division, int teacher, int subject, int p1, int p2) {
    gcnnVaviDizer.execute(
        "INSERT INTO AutoGenPhase2 (GroupNo, ClassCode, DivisionCode, TeacherCode, SubjectCode, PeriodCode, "
        "P1Insert, P2Insert, P1Status, P2Status, CCSystem, CTSystem, Inserted) VALUES "
        "(1,?,?,?,?,0,?,?,0,0,'','','')",
        {classCode, division, teacher, subject, p1, p2});
}

void place(int count) {
    for (int i = 0; i < count; ++i)
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (1, 1, 1, 1, 1, 1, '1', '', '', '')");
}

// One listed row as "class/division/teacher/subject/periods".
QStringList describe(const PendingPeriods& p) {
    QStringList l;
    for (const PendingRow& r : p.rows)
        l << QStringLiteral("%1:%2/%3/%4/%5/%6")
                 .arg(r.serialNo)
                 .arg(r.className, r.divisionName, r.teacherName, r.subjectName)
                 .arg(r.periods);
    return l;
}

// The texts of one row of the view's grid.
QStringList gridRow(const shell::WeekGridView* grid, int row) {
    QStringList l;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        l << grid->model()->index(row, c).data().toString();
    return l;
}

QString label(const testing::ScreenDriver& w, const char* name) {
    return w.child<QLabel>(QLatin1String(name))->text();
}

// The three pending rows of the examples: 2, 1 and 3 periods, the class-2 row first in the list.
void threePendingRows() {
    saveWorkList(gcnnVaviDizer, {workRow(2, 1, 3, 3, 0, 2), workRow(1, 2, 1, 2, 1, 0, 1),
                                 workRow(1, 1, 2, 1, 0, 0), workRow(1, 1, 2, 2, 2, 1)});
}

// The view opened on the phase I list of the three pending rows.
struct ThreeRowsView {
    testing::TestDatabase t;
    bool prepared = [] {
        buildSchool();
        threePendingRows();
        modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
        return true;
    }();
    testing::ScreenDriver w{"frmPendingPeriods"};
};

}   // namespace

class tst_PendingPeriods : public QObject {
    Q_OBJECT

    QTemporaryDir m_exports;

private Q_SLOTS:
    void initTestCase();
    void init();

    void sourceIsReadExactly_data();
    void sourceIsReadExactly();
    void listedWhenPeriodsArePending_data();
    void listedWhenPeriodsArePending();
    void rowsComeByClassWithTheirTotal();
    void rowsWithoutTheirMastersAreLeftOut_data();
    void rowsWithoutTheirMastersAreLeftOut();
    void namesAreTheMastersOfNow();
    void phaseTwoListsPendingSecondPhasePeriods();
    void schoolCounts_data();
    void schoolCounts();
    void listTotalPastTheLargestWholeNumber_data();
    void listTotalPastTheLargestWholeNumber();

    void viewShowsTheListAndTheCounts();
    void exportByKeyboardWritesTheList();
    void exportOfNothingPendingTurnsTheButtonOff();
    void failedExportIsShown_data();
    void failedExportIsShown();
    void openingAgainKeepsTheFirstList();
    void escapeExits();
    void columnsStayInViewWithoutCuttingNames_data();
    void columnsStayInViewWithoutCuttingNames();
    void unreadableListOpensNoWindow();
};

void tst_PendingPeriods::initTestCase() {
    QVERIFY(m_exports.isValid());
    output::setExportsFolder(m_exports.filePath("Exports"));
}

void tst_PendingPeriods::init() { modVaviDizer::gstrPendingListSource.clear(); }

void tst_PendingPeriods::sourceIsReadExactly_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("source");
    QTest::newRow("phase I") << "AutoGenPhaseI" << int(PendingSource::PhaseOne);
    QTest::newRow("phase II") << "AutoGenPhaseII" << int(PendingSource::PhaseTwo);
    QTest::newRow("empty") << "" << int(PendingSource::None);
    QTest::newRow("other case") << "autogenphasei" << int(PendingSource::None);
    QTest::newRow("padded") << "AutoGenPhaseI " << int(PendingSource::None);
}

void tst_PendingPeriods::sourceIsReadExactly() {
    QFETCH(QString, text);
    QFETCH(int, source);
    QCOMPARE(int(pendingSourceOf(text)), source);
}

void tst_PendingPeriods::listedWhenPeriodsArePending_data() {
    QTest::addColumn<int>("p1");
    QTest::addColumn<int>("p2");
    QTest::addColumn<int>("listed");   // the periods shown, 0 when the row is not listed
    QTest::newRow("both add up") << 2 << 1 << 3;
    QTest::newRow("uniform periods only") << 4 << 0 << 4;
    QTest::newRow("other periods only") << 0 << 2 << 2;
    QTest::newRow("nothing left") << 0 << 0 << 0;
    QTest::newRow("one over, one left") << 3 << -1 << 2;
    QTest::newRow("over as much as left") << 2 << -2 << 0;
    QTest::newRow("both over") << -1 << -1 << 0;
}

// A row is listed when P1Insert + P2Insert is above 0, with that sum as its periods.
void tst_PendingPeriods::listedWhenPeriodsArePending() {
    QFETCH(int, p1);
    QFETCH(int, p2);
    QFETCH(int, listed);
    testing::TestDatabase t;
    buildSchool();
    saveWorkList(t.db(), {workRow(1, 1, 1, 1, p1, p2, 1)});
    const PendingPeriods p = readPendingPeriods(t.db(), PendingSource::PhaseOne);
    QVERIFY(p.listRead);
    QCOMPARE(describe(p), listed ? QStringList{QString("1:Class 1/A/Teacher 0001/Subject 1/%1").arg(listed)}
                                 : QStringList());
    QCOMPARE(p.total, qint64(listed));
}

// Ordered by class code only: within a class the rows keep their list order; numbered from 1; the
// total is the sum of the Periods column; the grid holds the header, the rows and one empty row.
void tst_PendingPeriods::rowsComeByClassWithTheirTotal() {
    testing::TestDatabase t;
    buildSchool();
    threePendingRows();
    const PendingPeriods p = readPendingPeriods(t.db(), PendingSource::PhaseOne);
    QCOMPARE(describe(p),
             QStringList({"1:Class 1/B/Teacher 0001/Subject 2/1", "2:Class 1/A/Teacher 0002/Subject 2/3",
                          "3:Class 2/A/Teacher 0003/Subject 3/2"}));
    QCOMPARE(p.total, qint64(6));
    const shell::WeekGrid g = pendingGrid(p.rows);
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.columnCount(), 6);
    QCOMPARE(g.text(0, 0), QString("Sl.No. "));
    QCOMPARE(g.text(0, 3), "Teacher Name" + QString(57, ' '));
    QCOMPARE(g.text(0, 5), QString("Periods      "));
    QCOMPARE(g.text(2, 5), QString("3"));
    QCOMPARE(g.text(4, 0), QString());
    QCOMPARE(int(g.column(1).align), int(shell::CellAlign::Center));
    QCOMPARE(int(g.column(3).align), int(shell::CellAlign::Left));
    QCOMPARE(int(g.column(5).align), int(shell::CellAlign::Right));
}

void tst_PendingPeriods::rowsWithoutTheirMastersAreLeftOut_data() {
    QTest::addColumn<QString>("removal");
    QTest::newRow("teacher") << "DELETE FROM TeacherMaster WHERE TeacherCode = 2";
    QTest::newRow("subject") << "DELETE FROM SubjectMaster WHERE SubjectCode = 2";
    QTest::newRow("division") << "DELETE FROM ClassDivisionDetails WHERE ClassCode = 1 AND DivisionCode = 1";
    QTest::newRow("class") << "DELETE FROM ClassDivisionMaster WHERE ClassCode = 1";
}

// The list outlives the masters it names: a row whose class, division, teacher or subject is gone is not
// listed and not counted; the serial numbers run on without a gap.
void tst_PendingPeriods::rowsWithoutTheirMastersAreLeftOut() {
    QFETCH(QString, removal);
    testing::TestDatabase t;
    buildSchool();
    saveWorkList(t.db(), {workRow(1, 1, 2, 2, 0, 3), workRow(2, 2, 1, 1, 0, 1)});
    t.db().execute("PRAGMA foreign_keys = OFF");
    t.db().execute(removal);
    t.db().execute("PRAGMA foreign_keys = ON");
    const PendingPeriods p = readPendingPeriods(t.db(), PendingSource::PhaseOne);
    QCOMPARE(describe(p), QStringList({"1:Class 2/B/Teacher 0001/Subject 1/1"}));
    QCOMPARE(p.total, qint64(1));
}

// The names are read when the list is read: a teacher renamed since the run shows the new name.
void tst_PendingPeriods::namesAreTheMastersOfNow() {
    testing::TestDatabase t;
    buildSchool();
    saveWorkList(t.db(), {workRow(1, 2, 3, 1, 1, 1)});
    t.db().execute("UPDATE TeacherMaster SET TeacherName = 'Renamed' WHERE TeacherCode = 3");
    QCOMPARE(describe(readPendingPeriods(t.db(), PendingSource::PhaseOne)),
             QStringList({"1:Class 1/B/Renamed/Subject 1/2"}));
}

// The second phase's list counts P2Insert only; no source reads no list at all.
void tst_PendingPeriods::phaseTwoListsPendingSecondPhasePeriods() {
    testing::TestDatabase t;
    buildSchool();
    saveWorkList(t.db(), {workRow(1, 1, 1, 1, 0, 5)});
    addPhaseTwoRow(2, 1, 2, 2, 4, 2);
    addPhaseTwoRow(1, 2, 3, 3, 3, 0);
    addPhaseTwoRow(1, 1, 1, 1, 0, -1);
    PendingPeriods p = readPendingPeriods(t.db(), PendingSource::PhaseTwo);
    QVERIFY(p.listRead);
    QCOMPARE(describe(p), QStringList({"1:Class 2/A/Teacher 0002/Subject 2/2"}));
    QCOMPARE(p.total, qint64(2));
    p = readPendingPeriods(t.db(), PendingSource::None);
    QVERIFY(!p.listRead);
    QVERIFY(p.rows.empty());
    QCOMPARE(p.total, qint64(0));
}

void tst_PendingPeriods::schoolCounts_data() {
    QTest::addColumn<std::vector<int>>("allotted");
    QTest::addColumn<int>("placed");
    QTest::addColumn<QString>("totalPeriods");
    QTest::addColumn<qint64>("notFilled");
    QTest::newRow("some placed") << std::vector<int>{6, 5, 4} << 9 << "15" << qint64(6);
    QTest::newRow("all placed") << std::vector<int>{3} << 3 << "3" << qint64(0);
    QTest::newRow("no allotment, nothing placed") << std::vector<int>{} << 0 << "" << qint64(0);
    QTest::newRow("no allotment, periods placed") << std::vector<int>{} << 2 << "" << qint64(-2);
    // Rows stored before the allotment refused such loads: the school's sum does not wrap.
    QTest::newRow("allotments past the largest whole number")
        << std::vector<int>{999999999, 999999999, 999999999} << 9 << "2999999997" << qint64(2999999988);
}

// The bottom row describes the whole school, whatever the list holds.
void tst_PendingPeriods::schoolCounts() {
    QFETCH(std::vector<int>, allotted);
    QFETCH(int, placed);
    QFETCH(QString, totalPeriods);
    QFETCH(qint64, notFilled);
    testing::TestDatabase t;
    buildSchool();
    for (size_t i = 0; i < allotted.size(); ++i)
        testing::rows::insertAllotment(t.db(), {1, 1, 1, int(i) + 1, allotted[i]});
    place(placed);
    threePendingRows();
    const PendingPeriods p = readPendingPeriods(t.db(), PendingSource::PhaseOne);
    QCOMPARE(p.totalPeriods ? QString::number(*p.totalPeriods) : QString(), totalPeriods);
    QCOMPARE(p.filledPeriods, qint64(placed));
    QCOMPARE(p.notFilledPeriods(), notFilled);
    QCOMPARE(p.total, qint64(6));
}

void tst_PendingPeriods::listTotalPastTheLargestWholeNumber_data() {
    QTest::addColumn<int>("source");
    QTest::newRow("phase I list") << int(PendingSource::PhaseOne);
    QTest::newRow("phase II list") << int(PendingSource::PhaseTwo);
}

// Rows stored before the allotment refused such loads: three rows of 999999999 periods pending beside
// one of 2; the list's own total is their whole sum.
void tst_PendingPeriods::listTotalPastTheLargestWholeNumber() {
    QFETCH(int, source);
    testing::TestDatabase t;
    buildSchool();
    const int most = 999999999;
    const std::vector<std::array<int, 5>> pending{
        {1, 1, 1, 1, most}, {1, 2, 2, 2, most}, {2, 1, 3, 3, most}, {2, 2, 1, 2, 2}};
    WorkList list;
    for (const auto& [classCode, division, teacher, subject, periods] : pending) {
        list.push_back(workRow(classCode, division, teacher, subject, 0, periods));
        addPhaseTwoRow(classCode, division, teacher, subject, 0, periods);
    }
    saveWorkList(t.db(), list);
    const PendingPeriods p = readPendingPeriods(t.db(), PendingSource(source));
    QCOMPARE(describe(p), QStringList({"1:Class 1/A/Teacher 0001/Subject 1/999999999",
                                       "2:Class 1/B/Teacher 0002/Subject 2/999999999",
                                       "3:Class 2/A/Teacher 0003/Subject 3/999999999",
                                       "4:Class 2/B/Teacher 0001/Subject 2/2"}));
    QCOMPARE(p.total, qint64(2999999999));
}

void tst_PendingPeriods::viewShowsTheListAndTheCounts() {
    testing::TestDatabase t;
    buildSchool();
    testing::rows::insertAllotment(t.db(), {1, 1, 1, 1, 20});
    place(12);
    threePendingRows();
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
    testing::ScreenDriver w("frmPendingPeriods");
    QVERIFY(w.screen());
    QCOMPARE(w.screen()->caption(), QString("Pending Periods Yet To Be Alloted"));
    const auto* grid = w.child<shell::WeekGridView>("msgDetails");
    QCOMPARE(grid->model()->rowCount(), 5);
    // The headers' padding widens their columns; the names stand without it.
    QCOMPARE(grid->grid().text(0, 3), "Teacher Name" + QString(57, ' '));
    QCOMPARE(gridRow(grid, 0),
             QStringList({"Sl.No.", "Class", "Division", "Teacher Name", "Subject Name", "Periods"}));
    QCOMPARE(gridRow(grid, 1), QStringList({"1", "Class 1", "B", "Teacher 0001", "Subject 2", "1"}));
    QCOMPARE(gridRow(grid, 3), QStringList({"3", "Class 2", "A", "Teacher 0003", "Subject 3", "2"}));
    QCOMPARE(gridRow(grid, 4), QStringList(6, QString()));
    QCOMPARE(label(w, "lblTotal"), QString("6"));
    QCOMPARE(label(w, "lblTotalPeriods"), QString("20"));
    QCOMPARE(label(w, "lblFilledPeriods"), QString("12"));
    QCOMPARE(label(w, "lblNotFilledPeriods"), QString("8"));
    QCOMPARE(w.button("cmdExport")->toolTip(), QString("Export To EXCEL"));
    QCOMPARE(w.focusedName(), QString("cmdExport"));
}

// Enter on the focused Export writes the grid under the school's heading and "Pending Periods", the
// trailing empty row along, every cell as text; the workbook is handed to the desktop.
void tst_PendingPeriods::exportByKeyboardWritesTheList() {
    ThreeRowsView view;
    const testing::ScreenDriver& w = view.w;
    output::DesktopRecorder desktop;
    Messages::Script script;
    w.key(Qt::Key_Return);
    QCOMPARE(script.shown.size(), 0);
    QCOMPARE(desktop.opened.size(), 1);
    const testing::Workbook book(desktop.opened.first());
    QCOMPARE(book.text("A1"), QString("Test School"));
    QCOMPARE(book.text("A4"), QString("Pending Periods"));
    QCOMPARE(book.text("A5"), QString());
    // The headers without the spaces that widen the grid's columns on screen.
    QCOMPARE(book.text("A6"), QString("Sl.No."));
    QCOMPARE(book.text("D6"), QString("Teacher Name"));
    QStringList row;
    for (const char* ref : {"A8", "B8", "C8", "D8", "E8", "F8"})
        row << book.text(ref);
    QCOMPARE(row, QStringList({"2", "Class 1", "A", "Teacher 0002", "Subject 2", "3"}));
    QCOMPARE(book.text("F9"), QString("2"));
    QVERIFY(!book.cells["F9"].formula);
    // The grid's trailing empty row goes along, and nothing below or beside the grid.
    QCOMPARE(book.text("A10"), QString());
    QVERIFY(!book.cells.contains("G6") && !book.cells.contains("A11"));
    QStringList merges = book.merges;
    merges.sort();
    QCOMPARE(merges, QStringList({"A1:F1", "A2:F2", "A3:F3", "A4:F4", "A5:F5"}));
    // Export again by its access key: a second workbook of its own.
    w.key(Qt::Key_E, Qt::AltModifier);   // an access key presses its button a moment later
    QTRY_COMPARE(desktop.opened.size(), 2);
    QVERIFY(desktop.opened.at(0) != desktop.opened.at(1));
}

// Nothing pending: Export writes nothing, shows nothing and stays off until the window closes.
void tst_PendingPeriods::exportOfNothingPendingTurnsTheButtonOff() {
    testing::TestDatabase t;
    buildSchool();
    saveWorkList(t.db(), {workRow(1, 1, 1, 1, 0, 0)});
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
    testing::ScreenDriver w("frmPendingPeriods");
    QCOMPARE(w.child<shell::WeekGridView>("msgDetails")->model()->rowCount(), 2);
    QCOMPARE(label(w, "lblTotal"), QString("0"));
    output::DesktopRecorder desktop;
    Messages::Script script;
    w.key(Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!w.button("cmdExport")->isEnabled());
    QVERIFY(desktop.opened.isEmpty());
    QCOMPARE(script.shown.size(), 0);
    QCOMPARE(w.focusedName(), QString("cmdExit"));
}

// No program opens the workbook: the message says where it lies, under the information icon; a workbook
// that cannot be written gives the spreadsheet text under the error icon. The list stays and Export stays
// on.
void tst_PendingPeriods::failedExportIsShown_data() {
    QTest::addColumn<bool>("written");
    QTest::newRow("not opened") << true;
    QTest::newRow("not written") << false;
}

void tst_PendingPeriods::failedExportIsShown() {
    QFETCH(bool, written);
    ThreeRowsView view;
    const testing::ScreenDriver& w = view.w;
    output::DesktopRecorder desktop;
    desktop.opens = false;
    QFile blocker(QDir(m_exports.path()).filePath("blocker"));
    if (!written) {
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        output::setExportsFolder(blocker.fileName() + "/Exports");
    }
    Messages::Script script;
    script.answer(Messages::Answer::Ok);
    w.key(Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(script.shown.size(), 1);
    output::setExportsFolder(m_exports.filePath("Exports"));
    if (written) {
        QCOMPARE(desktop.opened.size(), 1);
        QCOMPARE(script.last(),
                 "The Workbook Is Saved As " + QDir::toNativeSeparators(desktop.opened.front()));
        QCOMPARE(int(script.shown.first().icon), int(Messages::Icon::Information));
    } else {
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(script.last(), shown::kSpreadsheetNeededText);
        QCOMPARE(int(script.shown.first().icon), int(Messages::Icon::Critical));
    }
    QVERIFY(w.button("cmdExport")->isEnabled());
    QCOMPARE(label(w, "lblTotal"), QString("6"));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// Opened for phase II while it is open from phase I, it only comes forward with the phase I list; after
// Exit it opens afresh with the source of then.
void tst_PendingPeriods::openingAgainKeepsTheFirstList() {
    testing::TestDatabase t;
    buildSchool();
    threePendingRows();
    addPhaseTwoRow(2, 2, 1, 1, 0, 7);
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
    {
        testing::ScreenDriver w("frmPendingPeriods");
        modVaviDizer::gstrPendingListSource = "AutoGenPhaseII";
        QCOMPARE(modVaviDizer::ShowForm("frmPendingPeriods"), w.screen());
        QCOMPARE(label(w, "lblTotal"), QString("6"));
    }
    testing::ScreenDriver w("frmPendingPeriods");
    QCOMPARE(label(w, "lblTotal"), QString("7"));
    QCOMPARE(gridRow(w.child<shell::WeekGridView>("msgDetails"), 1),
             QStringList({"1", "Class 2", "B", "Teacher 0001", "Subject 1", "7"}));
}

// Esc presses Exit, from the grid too; Tab leads from Export to Exit, and Enter there exits as well.
void tst_PendingPeriods::escapeExits() {
    testing::TestDatabase t;
    buildSchool();
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
    {
        testing::ScreenDriver w("frmPendingPeriods");
        QCOMPARE(label(w, "lblTotal"), QString("0"));
        w.child<shell::WeekGridView>("msgDetails")->setFocus();
        w.key(Qt::Key_Escape);
        QVERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
    }
    modVaviDizer::gstrPendingListSource.clear();
    testing::ScreenDriver w("frmPendingPeriods");
    QCOMPARE(label(w, "lblTotal"), QString());
    QCOMPARE(label(w, "lblNotFilledPeriods"), QString("0"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("cmdExit"));
    w.key(Qt::Key_Return);
    QVERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
}

void tst_PendingPeriods::columnsStayInViewWithoutCuttingNames_data() {
    QTest::addColumn<QString>("teacherName");
    QTest::addColumn<bool>("whole");
    QTest::newRow("usual name") << "Teacher 0002" << true;
    QTest::newRow("name of 100 letters") << "Venkataramanan Subramaniam Krishnamurthy Iyengar "
                                            "Chidambaranathan Padmanabhan Raghavendra Swamigalur"
                                         << false;
}

// The captions' padding gives way so that every column is in view. A name too long for what is left
// beside the other columns is cut short on one line, the whole of it in the cell's tooltip; the serial
// numbers and Periods stay whole and in view.
void tst_PendingPeriods::columnsStayInViewWithoutCuttingNames() {
    QFETCH(QString, teacherName);
    QFETCH(bool, whole);
    QCOMPARE(teacherName.size(), whole ? 12 : 100);
    testing::TestDatabase t;
    buildSchool();
    threePendingRows();
    t.db().execute("UPDATE TeacherMaster SET TeacherName = ? WHERE TeacherCode = 2", {teacherName});
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseI";
    testing::ScreenDriver w("frmPendingPeriods");
    auto* grid = w.child<shell::WeekGridView>("msgDetails");
    const QFontMetrics fm = grid->fontMetrics();
    const int periods = 5;
    QVERIFY(grid->columnViewportPosition(periods) >= 0);
    QVERIFY2(grid->columnViewportPosition(periods) + grid->columnWidth(periods) <= grid->viewport()->width(),
             qPrintable(QString("Periods ends at %1 of %2")
                            .arg(grid->columnViewportPosition(periods) + grid->columnWidth(periods))
                            .arg(grid->viewport()->width())));
    QVERIFY(grid->columnWidth(periods) > fm.horizontalAdvance("Periods"));
    QVERIFY(grid->columnWidth(0) > fm.horizontalAdvance("Sl.No."));
    int row = -1;
    for (int r = 1; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 3).data().toString() == teacherName)
            row = r;
    QVERIFY(row > 0);
    const QModelIndex name = grid->model()->index(row, 3);
    QCOMPARE(grid->columnWidth(3) > fm.horizontalAdvance(teacherName), whole);
    QCOMPARE(name.data(Qt::ToolTipRole).toString(), whole ? QString() : teacherName);
    QCOMPARE(grid->rowHeight(row), grid->rowHeight(row == 1 ? 2 : 1));   // one line, as every other row
}

// A list that cannot be read is shown as the failure it is, and no window claims that nothing is pending.
void tst_PendingPeriods::unreadableListOpensNoWindow() {
    testing::TestDatabase t;
    buildSchool();
    t.db().execute("DROP TABLE AutoGenPhase2");
    modVaviDizer::gstrPendingListSource = "AutoGenPhaseII";
    Messages::Script script;
    script.answer(Messages::Answer::Ok);
    QVERIFY(!modVaviDizer::ShowForm("frmPendingPeriods"));
    QCOMPARE(script.shown.size(), 1);
    QVERIFY(script.last().contains("AutoGenPhase2"));
    QVERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
}

VD_TEST_MAIN(tst_PendingPeriods)
#include "tst_pendingperiods.moc"
