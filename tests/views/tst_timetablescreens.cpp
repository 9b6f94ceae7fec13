// The six time-table screens driven through their controls: what each shows on opening, the choices and
// buttons that fill and empty the grid and switch Export, the workbook Export writes (read back from its
// XML) and what a failed export shows.

#include "views/ViewFixture.h"

#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/WorkbookReader.h"
#include "views/screens/TimeTableScreen.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace views;
using Messages::Answer;
using viewfixture::place;

namespace {

QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// One opened time-table screen and the ways a user reaches its controls.
class Screen {
public:
    explicit Screen(const QString& formName) {
        m_s = qobject_cast<TimeTableScreen*>(modVaviDizer::ShowForm(formName));
    }
    ~Screen() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    TimeTableScreen* s() const { return m_s; }
    template <class W = QWidget> W* child(const QString& name) const { return m_s->findChild<W*>(name); }
    QComboBox* box(const char* name) const { return child<QComboBox>(QLatin1String(name)); }
    QPushButton* button(const char* name) const { return child<QPushButton>(QLatin1String(name)); }
    shell::WeekGridView* grid() const { return child<shell::WeekGridView>(m_s->description().gridName); }
    const shell::WeekGrid& shown() const { return grid()->grid(); }
    // What the grid widget shows in a cell (not only what its model holds).
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    // A choice in a list, as the user makes it.
    void choose(const char* boxName, const QString& text) const {
        QComboBox* b = box(boxName);
        const int i = b->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        b->setCurrentIndex(i);
    }
    QStringList entries(const char* boxName) const {
        QStringList l;
        for (int i = 0; i < box(boxName)->count(); ++i)
            l << box(boxName)->itemText(i);
        return l;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    bool exportEnabled() const { return button("cmdExport")->isEnabled(); }
    int filledCells() const {
        int n = 0;
        for (int r = shown().headerRows(); r < shown().rowCount(); ++r)
            for (int c = 1; c < shown().columnCount(); ++c)
                n += !shown().text(r, c).isEmpty() && shown().text(r, c) != QLatin1String("*");
        return n;
    }

private:
    QPointer<TimeTableScreen> m_s;
};

// The school of the fixture with a few periods placed; the shared state loaded as after a login.
void schoolWithPeriods(testing::TestDatabase& t) {
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    testing::rows::insertClass(db, 3, "=1+1", 1, 3);
    place(db, 1, 1, 1, 1, 1, 1);
    place(db, 1, 1, 2, 3, 2, 2);
    place(db, 1, 2, 1, 1, 3, 3);
    place(db, 3, 1, 4, 2, 4, 4);
    modVaviDizer::LoadSchoolTimings();
}

}   // namespace

class tst_TimeTableScreens : public QObject {
    Q_OBJECT

    QTemporaryDir m_exports;

private Q_SLOTS:
    void initTestCase();
    void opening_data();
    void opening();
    void classViews_data();
    void classViews();
    void listsTakeDown_data();
    void listsTakeDown();
    void teacherView();
    void allClassesView();
    void teacherGrids_data();
    void teacherGrids();
    void weekOfSevenTeachersShowsThemAll_data();
    void weekOfSevenTeachersShowsThemAll();
    void periodColumnsOfADayAreEven();
    void singleViewsShowTheWholeWeek_data();
    void singleViewsShowTheWholeWeek();
    void weekScrollsWithTheKeyboard();
    void exportOfOneClass();
    void exportOfTheWeek();
    void failedExport_data();
    void failedExport();
    void escapeExitsAndReopeningKeepsTheChoices();
    void failedReadIsShownAndTheScreenGoesOn();
};

void tst_TimeTableScreens::initTestCase() {
    QVERIFY(m_exports.isValid());
    output::setExportsFolder(m_exports.filePath("Exports"));
}

void tst_TimeTableScreens::opening_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<int>("rows");
    QTest::newRow("class") << "frmrptClassTT"
                           << "Class Time Table" << 22 << "Class VaviDizer"
                           << QStringList({"cboClass", "cboDivision"}) << 6;
    QTest::newRow("class-teacher") << "frmrptClassTeacherTT"
                                   << "Class Teacher Time Table" << 23 << "Class VaviDizer"
                                   << QStringList({"cboClass", "cboDivision"}) << 6;
    QTest::newRow("teacher") << "frmrptTeacherTT"
                             << "Teacher Time Table" << 21 << "Teacher VaviDizer"
                             << QStringList({"cboTeacher"}) << 6;
    QTest::newRow("all classes") << "frmrptAllClassesTT"
                                 << "All Classes Time Table" << 25 << "All Classes VaviDizer" << QStringList()
                                 << 2 + 4;
    QTest::newRow("all teachers") << "frmrptAllTeacherTT"
                                  << "All Teacher Time Table" << 24 << "Teacher VaviDizer"
                                  << QStringList({"cboSort"}) << 2 + 4;
    QTest::newRow("free teachers") << "frmrptFreeTeacherTT"
                                   << "Free Teacher Time Table" << 26 << "Teacher VaviDizer"
                                   << QStringList({"cboSort"}) << 2 + 4;
}

// Every screen opens from its form name with its caption, help number, grid in its frame and lists with
// nothing chosen; the grid shows its headers over empty cells and Export is off.
void tst_TimeTableScreens::opening() {
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(QString, frame);
    QFETCH(QStringList, lists);
    QFETCH(int, rows);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s(form);
    QVERIFY(s.s());
    QCOMPARE(s.s()->objectName(), form);
    QCOMPARE(s.s()->caption(), caption);
    QCOMPARE(s.s()->helpNumber(), help);
    QCOMPARE(qobject_cast<QGroupBox*>(s.grid()->parentWidget())->title(), frame);
    // Nothing chosen: the blank entry.
    for (const QString& name : lists) {
        QCOMPARE(s.child<QComboBox>(name)->currentIndex(), 0);
        QCOMPARE(s.child<QComboBox>(name)->currentText(), QString(" "));
    }
    QCOMPARE(s.s()->findChildren<QComboBox*>().size(), lists.size());
    QCOMPARE(s.shown().rowCount(), rows);
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    QCOMPARE(s.button("cmdExport")->toolTip(), QString("Export To EXCEL"));
    QCOMPARE(s.button("cmdView") != nullptr, form == "frmrptAllClassesTT");
    QCOMPARE(s.child<QLabel>("lblLegend") != nullptr, form == "frmrptFreeTeacherTT");
    if (lists.contains("cboSort"))
        QCOMPARE(s.entries("cboSort"), QStringList({" ", "SeniorityNo", "TeacherName"}));
    if (s.shown().headerRows() == 1) {
        QCOMPARE(s.shown().text(0, 0), "Day" + sp(16));
        QCOMPARE(s.cell(0, 0), QString("Day"));
        QCOMPARE(s.cell(1, 0), QString("Monday"));
    } else {
        QCOMPARE(s.cell(0, 1), QString("Mon"));
        QCOMPARE(s.cell(1, 1), QString("P1"));
    }
}

void tst_TimeTableScreens::classViews_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("monday1");
    QTest::newRow("class") << "frmrptClassTT"
                           << "MAT";
    QTest::newRow("class-teacher") << "frmrptClassTeacherTT"
                                   << "MAT" + sp(4) + "ABC";
}

void tst_TimeTableScreens::classViews() {
    QFETCH(QString, form);
    QFETCH(QString, monday1);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s(form);
    QCOMPARE(s.entries("cboClass"), QStringList({" ", "VIII", "X", "=1+1"}));
    QCOMPARE(s.entries("cboDivision"), QStringList({" "}));

    s.choose("cboClass", "X");
    QCOMPARE(s.entries("cboDivision"), QStringList({" ", "A", "B"}));
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    s.choose("cboDivision", "A");
    QCOMPARE(s.cell(1, 1), monday1);
    QCOMPARE(s.filledCells(), 2);
    QVERIFY(s.exportEnabled());
    s.choose("cboDivision", " ");
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());

    // A class-division with nothing placed: the days alone, Export off.
    s.choose("cboClass", "VIII");
    s.choose("cboDivision", "ABC");
    QCOMPARE(s.filledCells(), 0);
    QCOMPARE(s.cell(5, 0), QString("Friday"));
    QVERIFY(!s.exportEnabled());

    // Choosing another class empties the grid; Cancel brings the screen back to how it opened.
    s.choose("cboClass", "X");
    s.choose("cboDivision", "B");
    QCOMPARE(s.filledCells(), 1);
    s.click("cmdCancel");
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    QCOMPARE(s.entries("cboDivision"), QStringList({" "}));
    QCOMPARE(s.box("cboClass")->currentIndex(), 0);
    QCOMPARE(s.s()->focusWidget(), s.box("cboClass"));
}

// Down on a closed list chooses the next entry, from the opening on: the first class, its first division,
// the first teacher, the first order.
void tst_TimeTableScreens::listsTakeDown_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("chosen");   // after each Down, then Tab, of each list in turn
    QTest::newRow("class") << "frmrptClassTT" << QStringList({"VIII", "ABC"});
    QTest::newRow("class-teacher") << "frmrptClassTeacherTT" << QStringList({"VIII", "ABC"});
    QTest::newRow("teacher") << "frmrptTeacherTT" << QStringList({"Asha Rao"});
    QTest::newRow("all teachers") << "frmrptAllTeacherTT" << QStringList({"SeniorityNo"});
}

void tst_TimeTableScreens::listsTakeDown() {
    QFETCH(QString, form);
    QFETCH(QStringList, chosen);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s(form);
    for (const QString& entry : chosen) {
        auto* list = qobject_cast<QComboBox*>(s.s()->focusWidget());
        QVERIFY(list);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), entry);
        QTest::keyClick(list, Qt::Key_Tab);
    }
}

void tst_TimeTableScreens::teacherView() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptTeacherTT");
    QCOMPARE(s.entries("cboTeacher"), QStringList({" ", "Asha Rao", "bina Das", "Chandra", "Deepa"}));
    s.choose("cboTeacher", "bina Das");
    // The header's padding widens every period column alike; the name stands in the middle.
    QCOMPARE(s.shown().text(0, 1), "P1" + sp(9));
    QCOMPARE(s.cell(0, 1), QString("P1"));
    QVERIFY(s.grid()->rowHeight(1) >= 400 / 15);
    QCOMPARE(s.cell(2, 3), sp(3) + "XA" + sp(3) + "EN" + sp(1));
    QVERIFY(s.exportEnabled());
    s.choose("cboTeacher", " ");
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    s.choose("cboTeacher", "Deepa");
    QCOMPARE(s.filledCells(), 1);
    s.click("cmdCancel");
    QCOMPARE(s.box("cboTeacher")->currentText(), QString(" "));
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    QCOMPARE(s.s()->focusWidget(), s.box("cboTeacher"));
}

void tst_TimeTableScreens::allClassesView() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptAllClassesTT");
    QCOMPARE(s.shown().rowCount(), 2 + 4);
    s.click("cmdView");
    QCOMPARE(s.cell(2, 0), QString("X/A"));
    QCOMPARE(s.cell(5, 0), QString("=1+1/A"));
    QCOMPARE(s.cell(5, 3 * 4 + 2), QString("05"));
    QVERIFY(s.grid()->rowHeight(2) >= 315 / 15);
    QCOMPARE(s.filledCells(), 4);
    QVERIFY(s.exportEnabled());
    QCOMPARE(s.s()->focusWidget(), s.button("cmdExport"));
    // The headers are merged on screen too: the name over both rows, each day over its periods.
    QCOMPARE(s.grid()->rowSpan(0, 0), 2);
    QCOMPARE(s.grid()->columnSpan(0, 1), 4);
    QCOMPARE(s.grid()->columnSpan(2, 1), 1);
    s.click("cmdCancel");
    QCOMPARE(s.filledCells(), 0);
    QCOMPARE(s.shown().rowCount(), 2 + 4);
    QVERIFY(!s.exportEnabled());
    QCOMPARE(s.s()->focusWidget(), s.button("cmdView"));
}

void tst_TimeTableScreens::teacherGrids_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("all teachers") << "frmrptAllTeacherTT";
    QTest::newRow("free teachers") << "frmrptFreeTeacherTT";
}

// A sort entry fills the grid in its order; the blank entry and Cancel leave the headers over blank rows.
void tst_TimeTableScreens::teacherGrids() {
    QFETCH(QString, form);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    const bool free = form == "frmrptFreeTeacherTT";
    Screen s(form);
    s.choose("cboSort", "SeniorityNo");
    QCOMPARE(s.cell(2, 0), QString("Deepa"));
    QCOMPARE(s.cell(5, 0), QString("Asha Rao"));
    QVERIFY(s.grid()->rowHeight(5) >= 415 / 15);
    QCOMPARE(s.cell(5, 1), free ? QString() : QString("X/A"));
    QCOMPARE(s.cell(4, 1), free ? QString("*") : QString());
    QVERIFY(s.exportEnabled());
    s.choose("cboSort", "TeacherName");
    QCOMPARE(s.cell(2, 0), QString("Asha Rao"));
    s.choose("cboSort", " ");
    QCOMPARE(s.cell(2, 0), QString());
    QCOMPARE(s.cell(2, 1), QString());
    QVERIFY(!s.exportEnabled());
    s.choose("cboSort", "TeacherName");
    s.click("cmdCancel");
    QCOMPARE(s.box("cboSort")->currentText(), QString(" "));
    QCOMPARE(s.cell(2, 0), QString());
    QVERIFY(!s.exportEnabled());
    QCOMPARE(s.s()->focusWidget(), s.box("cboSort"));

    // No placed period at all: the teachers are listed; only the free grid can be exported.
    t.db().execute("DELETE FROM VaviDizer");
    s.choose("cboSort", "SeniorityNo");
    QCOMPARE(s.exportEnabled(), free);
}

void tst_TimeTableScreens::weekOfSevenTeachersShowsThemAll_data() { teacherGrids_data(); }

// Seven teachers fit the window of a teacher week: no row is left below the grid's edge.
void tst_TimeTableScreens::weekOfSevenTeachersShowsThemAll() {
    QFETCH(QString, form);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    for (int k = 5; k <= 7; ++k)
        testing::rows::insertTeacher(t.db(), k, QString("Teacher %1").arg(k), QString("T%1").arg(k), 30);
    Screen s(form);
    s.choose("cboSort", "TeacherName");
    QCOMPARE(s.shown().rowCount(), 2 + 7);
    QTRY_COMPARE(s.grid()->verticalScrollBar()->maximum(), 0);
    QVERIFY(s.grid()->rowViewportPosition(8) + s.grid()->rowHeight(8) <= s.grid()->viewport()->height());
}

// A class's or a teacher's week: every period column as wide as the widest, whatever it holds.
void tst_TimeTableScreens::periodColumnsOfADayAreEven() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    t.db().execute("UPDATE TeacherMaster SET TeacherShortName = 'WWW' WHERE TeacherCode = 2");
    for (const char* form : {"frmrptClassTT", "frmrptClassTeacherTT"}) {
        Screen s(QString::fromLatin1(form));
        s.choose("cboClass", "X");
        s.choose("cboDivision", "A");
        QVERIFY(s.filledCells() > 0);
        for (int c = 2; c < s.shown().columnCount(); ++c)
            QCOMPARE(s.grid()->columnWidth(c), s.grid()->columnWidth(1));
    }
}

void tst_TimeTableScreens::singleViewsShowTheWholeWeek_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("entry");
    QTest::newRow("class") << "frmrptClassTT"
                           << "cboClass"
                           << "X";
    QTest::newRow("class-teacher") << "frmrptClassTeacherTT"
                                   << "cboClass"
                                   << "X";
    QTest::newRow("teacher") << "frmrptTeacherTT"
                             << "cboTeacher"
                             << "Asha Rao";
}

// A week of six days of eight periods, every period of a class held by the widest short names: the
// window shows every day and period whole, without scrolling (the cells wrap their names where the
// width asks for it), and no text is cut within its cell.
void tst_TimeTableScreens::singleViewsShowTheWholeWeek() {
    QFETCH(QString, form);
    QFETCH(QString, list);
    QFETCH(QString, entry);
    testing::TestDatabase t;
    viewfixture::buildSchool(t, 6, 8, 8);
    t.db().execute("UPDATE SubjectMaster SET SubjectShortName = 'WWW' WHERE SubjectCode = 1");
    t.db().execute("UPDATE TeacherMaster SET TeacherShortName = 'MMM' WHERE TeacherCode = 1");
    t.db().execute("UPDATE ClassDivisionMaster SET ClassName = 'WWWW' WHERE ClassCode = 1");
    for (int d = 1; d <= 6; ++d)
        for (int p = 1; p <= 8; ++p)
            place(t.db(), 1, 1, d, p, 1, 1);
    modVaviDizer::LoadSchoolTimings();
    Screen s(form);
    s.choose(qPrintable(list), list == "cboClass" ? "WWWW" : entry);
    if (list == "cboClass")
        s.choose("cboDivision", "A");
    QCOMPARE(s.filledCells(), 48);
    shell::WeekGridView* grid = s.grid();
    QTRY_COMPARE(grid->horizontalScrollBar()->maximum(), 0);
    const int last = s.shown().rowCount() - 1;
    QVERIFY(grid->rowViewportPosition(last) + grid->rowHeight(last) <= grid->viewport()->height());
    int width = 0;
    for (int c = 0; c < s.shown().columnCount(); ++c)
        width += grid->columnWidth(c);
    QVERIFY2(width <= grid->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(width).arg(grid->viewport()->width())));
    // Each word of a cell fits its column.
    const QFontMetrics fm(grid->font());
    for (int c = 1; c < s.shown().columnCount(); ++c)
        for (const QString& word : s.shown().text(1, c).split(' ', Qt::SkipEmptyParts))
            QVERIFY2(fm.horizontalAdvance(word) < grid->columnWidth(c), qPrintable(word));
}

// A week wider than the window scrolls under the keyboard: the arrows move the current cell among the
// periods of the class-divisions (never into the header rows or the name column), the grid follows it,
// and the day and period headers and the names stay in view.
void tst_TimeTableScreens::weekScrollsWithTheKeyboard() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t, 6, 8, 8);
    modVaviDizer::LoadSchoolTimings();
    Screen s("frmrptAllClassesTT");
    s.click("cmdView");
    shell::WeekGridView* grid = s.grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(grid->currentIndex().column(), 1);
    for (int k = 0; k < 40; ++k)
        QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex().column(), 41);
    QVERIFY(grid->horizontalScrollBar()->value() > 0);
    const QRect cell = grid->visualRect(grid->currentIndex());
    QVERIFY(cell.left() >= grid->columnWidth(0) && cell.right() <= grid->viewport()->width());
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->currentIndex().row(), 2);
    // The headers and the names stand over and beside what scrolled.
    const auto overlays = grid->findChildren<QTableView*>("weekGridHeaders");
    QCOMPARE(overlays.size(), 3);
    for (QTableView* o : overlays)
        QVERIFY(o->isVisible());
}

// One class-division's week in a workbook: the titles with the class and division, the header and day
// rows, every period column, texts kept as text, nothing merged below the titles.
void tst_TimeTableScreens::exportOfOneClass() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptClassTT");
    s.choose("cboClass", "=1+1");
    s.choose("cboDivision", "A");
    output::DesktopRecorder desktop;
    Messages::Script script;
    s.click("cmdExport");
    QCOMPARE(script.shown.size(), 0);
    QCOMPARE(desktop.opened.size(), 1);
    const testing::Workbook book(desktop.opened.first());
    QCOMPARE(book.text("A1"), QString("Test School"));
    QCOMPARE(book.text("A2"), QString("Street 1,Area 2"));
    QCOMPARE(book.text("A4"), QString("CLASS TIME TABLE"));
    QCOMPARE(book.text("A5"), QString("Class Name : =1+1  Division Name : A"));
    // The headers without the spaces that widen the grid's columns on screen.
    QCOMPARE(book.text("A6"), QString("Day"));
    QCOMPARE(book.text("E6"), QString("P4"));
    QCOMPARE(book.text("A7"), QString("Monday"));
    QCOMPARE(book.text("A11"), QString("Friday"));
    QCOMPARE(book.text("C10"), QString("05"));
    QVERIFY(book.cells["C10"].shared && !book.cells["C10"].formula);
    QVERIFY(book.cells.contains("E11") && !book.cells.contains("F6") && !book.cells.contains("A12"));
    QStringList merges = book.merges;
    merges.sort();
    QCOMPARE(merges, QStringList({"A1:E1", "A2:E2", "A3:E3", "A4:E4", "A5:E5"}));
}

// The school's week: both header rows, the day blocks merged, every class-division and column.
void tst_TimeTableScreens::exportOfTheWeek() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptAllClassesTT");
    s.click("cmdView");
    output::DesktopRecorder desktop;
    Messages::Script script;
    s.click("cmdExport");
    QCOMPARE(script.shown.size(), 0);
    const testing::Workbook book(desktop.opened.value(0));
    QCOMPARE(book.text("A4"), QString("ALL CLASS TIME TABLE"));
    QCOMPARE(book.text("A5"), QString());
    QStringList expected;
    for (int r = 1; r <= 5; ++r)
        expected << QString("A%1:U%1").arg(r);
    expected << "A6:A7";
    for (int day = 0; day < 5; ++day)
        expected << testing::cellRef(6, day * 4 + 2) + ":" + testing::cellRef(6, day * 4 + 5);
    QStringList merges = book.merges;
    merges.sort();
    expected.sort();
    QCOMPARE(merges, expected);
    QCOMPARE(book.text("A6"), QString("Class Name"));
    QCOMPARE(book.text("B6"), QString("Mon"));
    QCOMPARE(book.text("R6"), QString("Fri"));
    QCOMPARE(book.text("B7"), QString("P1"));
    QCOMPARE(book.text("U7"), QString("P4"));
    QCOMPARE(book.text("A11"), QString("=1+1/A"));
    QVERIFY(!book.cells["A11"].formula);
    QCOMPARE(book.text(testing::cellRef(11, 3 * 4 + 3)), QString("05"));
    QVERIFY(book.cells.contains("U11") && !book.cells.contains("A12") && !book.cells.contains("V8"));
}

void tst_TimeTableScreens::failedExport_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("text");   // the start of the message; "" for the workbook's place
    const QString spreadsheet = shown::kSpreadsheetNeededText;
    const QString own = QStringLiteral("The folder ");
    QTest::newRow("class: not opened") << "frmrptClassTT" << true << int(Messages::Icon::Information) << "";
    QTest::newRow("class-teacher: not opened")
        << "frmrptClassTeacherTT" << true << int(Messages::Icon::Information) << "";
    QTest::newRow("all classes: not opened")
        << "frmrptAllClassesTT" << true << int(Messages::Icon::Information) << "";
    QTest::newRow("class: not written")
        << "frmrptClassTT" << false << int(Messages::Icon::Critical) << spreadsheet;
    QTest::newRow("class-teacher: not written")
        << "frmrptClassTeacherTT" << false << int(Messages::Icon::Information) << own;
    QTest::newRow("all classes: not written")
        << "frmrptAllClassesTT" << false << int(Messages::Icon::Information) << own;
}

// A workbook written but opened by no program is a success: the message says where it lies, under the
// information icon. Only a workbook not written gives the spreadsheet text (or the failure's own). The
// grid stays either way.
void tst_TimeTableScreens::failedExport() {
    QFETCH(QString, form);
    QFETCH(bool, written);
    QFETCH(int, icon);
    QFETCH(QString, text);
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s(form);
    if (s.button("cmdView")) {
        s.click("cmdView");
    } else {
        s.choose("cboClass", "X");
        s.choose("cboDivision", "A");
    }
    const int filled = s.filledCells();
    output::DesktopRecorder desktop;
    desktop.opens = false;
    if (!written) {
        // A file stands where the exports folder should be made.
        QFile blocker(QDir(t.folder()).filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        output::setExportsFolder(blocker.fileName() + "/Exports");
    }
    Messages::Script script;
    script.answer(Answer::Ok);
    s.click("cmdExport");
    output::setExportsFolder(m_exports.filePath("Exports"));
    QCOMPARE(script.shown.size(), 1);
    if (written) {
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(QFile::exists(desktop.opened.front()));
        QCOMPARE(script.last(),
                 "The Workbook Is Saved As " + QDir::toNativeSeparators(desktop.opened.front()));
    } else {
        QVERIFY(desktop.opened.isEmpty());
        QVERIFY2(script.last().startsWith(text), qPrintable(script.last()));
    }
    QCOMPARE(int(script.shown.first().icon), icon);
    QCOMPARE(script.shown.first().title, s.s()->caption());
    QCOMPARE(s.filledCells(), filled);
    QVERIFY(s.exportEnabled());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_TimeTableScreens::escapeExitsAndReopeningKeepsTheChoices() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptClassTT");
    s.choose("cboClass", "X");
    s.choose("cboDivision", "A");
    QCOMPARE(modVaviDizer::ShowForm("frmrptClassTT"), s.s());
    QCOMPARE(s.box("cboDivision")->currentText(), QString("A"));
    QCOMPARE(s.filledCells(), 2);
    QPointer<TimeTableScreen> screen = s.s();
    QTest::keyClick(s.box("cboClass"), Qt::Key_Escape);
    QVERIFY(!screen || !screen->isLoaded());
    QVERIFY(!modVaviDizer::FindForm("frmrptClassTT"));
}

// A read that fails (here: the table is gone) is shown with its own description; the grid stays empty,
// Export off, and the screen goes on working once the table is back.
void tst_TimeTableScreens::failedReadIsShownAndTheScreenGoesOn() {
    testing::TestDatabase t;
    schoolWithPeriods(t);
    Screen s("frmrptAllClassesTT");
    t.db().execute("ALTER TABLE VaviDizer RENAME TO VaviDizerAway");
    {
        Messages::Script script;
        script.ok();
        s.click("cmdView");
        QCOMPARE(script.shown.size(), 1);
        QVERIFY(script.last().contains("VaviDizer"));
        QCOMPARE(int(script.shown.first().icon), int(Messages::Icon::Critical));
    }
    QCOMPARE(s.filledCells(), 0);
    QVERIFY(!s.exportEnabled());
    t.db().execute("ALTER TABLE VaviDizerAway RENAME TO VaviDizer");
    s.click("cmdView");
    QCOMPARE(s.filledCells(), 4);
    QVERIFY(s.exportEnabled());
}

VD_TEST_MAIN(tst_TimeTableScreens)
#include "tst_timetablescreens.moc"
