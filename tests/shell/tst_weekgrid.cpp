// The week-grid model behind every day-by-period grid (its week, its three shapes, texts, colours and
// merged blocks, where each day and period lies) and the widget that draws it.

#include "shell/rules/WeekGrid.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QScrollBar>
#include <QtTest>

using namespace shell;

Q_DECLARE_METATYPE(shell::Week)

namespace {

const QStringList kDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QStringList rowTexts(const WeekGrid& g, int row) {
    QStringList texts;
    for (int c = 0; c < g.columnCount(); ++c)
        texts << g.text(row, c);
    return texts;
}

QStringList columnTexts(const WeekGrid& g, int column) {
    QStringList texts;
    for (int r = 0; r < g.rowCount(); ++r)
        texts << g.text(r, column);
    return texts;
}

// An all-classes week as its rules fill it: Wednesday to Sunday, three periods, two on Sunday.
WeekGrid allClasses() {
    WeekGrid g = WeekGrid::weekByRows({5, 3, 2, 3, kDayNames}, "Class Name");
    g.column(0).widthText = "Class Name      ";
    for (const char* name : {"1/A", "1/B", "10/Commerce"})
        g.setText(g.addRow(), 0, name);
    g.setText(g.slotCell(3, 1, 2)->row, g.slotCell(3, 1, 2)->column, "ENG");
    const CellRef sunday = *g.slotCell(7, 2, 4);
    g.setText(sunday.row, sunday.column, "MAT");
    g.setShade(sunday.row, sunday.column, Shade::LightGreen);
    g.cell(sunday.row, sunday.column).data = 42;
    return g;
}

}   // namespace

class tst_WeekGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void week_data();
    void week();
    void dayNamesFromTheDatabase();
    void oneClassGrid();
    void allClassesGrid();
    void onePeriodPerDay();
    void list();
    void listOfFormat();
    void listOfFormatSigns_data();
    void listOfFormatSigns();
    void headerlessList();
    void spans();
    void outsideTheGrid();
    void viewShowsTheModel();
    void headerRowsStayInPlace();
    void dayByPeriodColumnsEvenHeadersCentred();
    void mergedHeadersShowNoInnerBorders();
};

void tst_WeekGrid::week_data() {
    QTest::addColumn<shell::Week>("week");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("periods");
    QTest::newRow("Monday to Saturday")
        << Week{6, 8, 8, 1, kDayNames} << QList<int>{1, 2, 3, 4, 5, 6}
        << QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}
        << QList<int>{8, 8, 8, 8, 8, 8};
    QTest::newRow("Saturday start wraps")
        << Week{3, 4, 2, 6, kDayNames} << QList<int>{6, 7, 1} << QStringList{"Saturday", "Sunday", "Monday"}
        << QList<int>{4, 4, 2};
    // A day code without a name keeps its row, unnamed; a last day of 0 periods holds none.
    QTest::newRow("unnamed day") << Week{2, 5, 0, 7, {"Monday"}} << QList<int>{7, 1}
                                 << QStringList{"", "Monday"} << QList<int>{5, 0};
}

void tst_WeekGrid::week() {
    QFETCH(shell::Week, week);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, periods);
    for (int day = 0; day < week.workingDays; ++day) {
        QCOMPARE(week.dayCode(day), codes[day]);
        QCOMPARE(week.dayOf(codes[day]), day);
        QCOMPARE(week.dayName(day), names[day]);
        QCOMPARE(week.periodsOn(day), periods[day]);
    }
    QCOMPARE(week.hasShortLastDay(), periods.last() < week.periodsPerDay);
    for (int code = 1; code <= 7; ++code)
        if (!codes.contains(code))
            QCOMPARE(week.dayOf(code), -1);
}

void tst_WeekGrid::dayNamesFromTheDatabase() {
    testing::TestDatabase t;
    QCOMPARE(dayNamesByCode(t.db()), kDayNames);
    t.db().execute("DELETE FROM DayMaster WHERE DayCode=3");
    const QStringList names = dayNamesByCode(t.db());
    QCOMPARE(names.size(), 7);
    QCOMPARE(names[2], QString());
    QCOMPARE(names[3], QString("Thursday"));
    QCOMPARE((Week{3, 8, 8, 2, names}).dayName(1), QString());
}

// One class: days as rows from Saturday, periods as columns; the short last day keeps all its columns.
void tst_WeekGrid::oneClassGrid() {
    const WeekGrid g = WeekGrid::daysByPeriods({3, 4, 2, 6, kDayNames}, "Day                ",
                                               {"P1          ", "P2          ", "P3          "});
    QCOMPARE(g.shape(), WeekGrid::Shape::DaysByPeriods);
    QCOMPARE(g.rowCount(), 4);
    QCOMPARE(g.columnCount(), 5);
    QCOMPARE(g.headerRows(), 1);
    QCOMPARE(g.headerColumns(), 1);
    QCOMPARE(g.dataRows(), 3);
    QCOMPARE(rowTexts(g, 0),
             QStringList({"Day                ", "P1          ", "P2          ", "P3          ", ""}));
    QCOMPARE(columnTexts(g, 0), QStringList({"Day                ", "Saturday", "Sunday", "Monday"}));
    QVERIFY(g.spans().empty());
    QCOMPARE(g.column(0).align, CellAlign::Left);
    QCOMPARE(g.column(0).widthText, QString("Day                "));
    QCOMPARE(g.column(2).align, CellAlign::Center);
    QCOMPARE(g.column(2).widthText, QString("P2          "));

    // Each day and period has one cell, found by day code; a day outside the week has none.
    QCOMPARE(g.slotCell(6, 1), (CellRef{1, 1}));
    QCOMPARE(g.slotCell(7, 3), (CellRef{2, 3}));
    QCOMPARE(g.slotCell(1, 4), (CellRef{3, 4}));
    QVERIFY(!g.slotCell(2, 1));
    QVERIFY(!g.slotCell(6, 0));
    QVERIFY(!g.slotCell(6, 5));
    QCOMPARE(g.slotAt(3, 4), (Slot{2, 1, 4}));
    QCOMPARE(g.slotAt(1, 1), (Slot{0, 6, 1}));
    QVERIFY(!g.slotAt(0, 1));
    QVERIFY(!g.slotAt(1, 0));
    QVERIFY(!g.slotAt(4, 1));
}

// All classes: two header rows, a name column, Wednesday to Sunday with three periods each (two on the
// short Sunday, which still has three columns).
void tst_WeekGrid::allClassesGrid() {
    const WeekGrid g = allClasses();
    QCOMPARE(g.shape(), WeekGrid::Shape::WeekByRows);
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.columnCount(), 16);
    QCOMPARE(g.headerRows(), 2);
    QCOMPARE(g.headerColumns(), 1);
    QCOMPARE(rowTexts(g, 0), QStringList({"Class Name", "Wed", "Wed", "Wed", "Thu", "Thu", "Thu", "Fri",
                                          "Fri", "Fri", "Sat", "Sat", "Sat", "Sun", "Sun", "Sun"}));
    QCOMPARE(rowTexts(g, 1), QStringList({"Class Name", "P1", "P2", "P3", "P1", "P2", "P3", "P1", "P2", "P3",
                                          "P1", "P2", "P3", "P1", "P2", "P3"}));
    QCOMPARE(columnTexts(g, 0), QStringList({"Class Name", "Class Name", "1/A", "1/B", "10/Commerce"}));
    const std::vector<GridSpan> expected = {{0, 0, 2, 1}, {0, 1, 1, 3},  {0, 4, 1, 3},
                                            {0, 7, 1, 3}, {0, 10, 1, 3}, {0, 13, 1, 3}};
    QCOMPARE(g.spans(), expected);
    QCOMPARE(g.column(0).widthText, QString("Class Name      "));
    QCOMPARE(g.column(14).widthText, QString("Sun"));

    // Working day k and period p in column k * 3 + p; the data row is the caller's.
    QCOMPARE(g.text(2, 1), QString("ENG"));
    QCOMPARE(g.text(4, 14), QString("MAT"));
    QCOMPARE(g.cell(4, 14).shade, Shade::LightGreen);
    QCOMPARE(g.cell(4, 14).data, QVariant(42));
    QCOMPARE(g.cell(4, 13).shade, Shade::Default);
    QCOMPARE(g.slotAt(4, 14), (Slot{4, 7, 2}));
    QCOMPARE(g.slotAt(2, 4), (Slot{1, 4, 1}));
    QVERIFY(!g.slotCell(1, 1, 2));   // Monday is no working day
    QVERIFY(!g.slotCell(3, 1, 1));   // a header row
    QVERIFY(!g.slotCell(3, 1, 5));   // past the last row
    QVERIFY(!g.slotCell(3, 4, 2));   // past the periods of a day
    QVERIFY(!g.slotAt(1, 5));
    QVERIFY(!g.slotAt(3, 0));
}

// One period a day: every day heads one column, and only the name caption is merged.
void tst_WeekGrid::onePeriodPerDay() {
    const WeekGrid g = WeekGrid::weekByRows({3, 1, 1, 1, kDayNames}, "Teacher Name");
    QCOMPARE(rowTexts(g, 0), QStringList({"Teacher Name", "Mon", "Tue", "Wed"}));
    QCOMPARE(rowTexts(g, 1), QStringList({"Teacher Name", "P1", "P1", "P1"}));
    QCOMPARE(g.spans(), (std::vector<GridSpan>{{0, 0, 2, 1}}));
    QCOMPARE(g.dataRows(), 0);
}

void tst_WeekGrid::list() {
    WeekGrid g = WeekGrid::list({"Sl.No.", "Class", "Periods"});
    QCOMPARE(g.shape(), WeekGrid::Shape::List);
    QCOMPARE(g.headerRows(), 1);
    QCOMPARE(g.headerColumns(), 0);
    QCOMPARE(rowTexts(g, 0), QStringList({"Sl.No.", "Class", "Periods"}));
    QCOMPARE(g.addRow(), 1);
    g.setText(1, 2, "3");
    g.column(2).align = CellAlign::Right;
    QCOMPARE(g.text(1, 2), QString("3"));
    QVERIFY(!g.slotCell(1, 1, 1));
    QVERIFY(!g.slotAt(1, 1));
    QVERIFY(g.isHeader(0, 1) && !g.isHeader(1, 0));
}

// A header given as one format text: "<" left, "^" centred, the caption with its blanks the width.
void tst_WeekGrid::listOfFormat() {
    const WeekGrid g = WeekGrid::listOfFormat("<Subject Name   |^Allotted |Code");
    QCOMPARE(rowTexts(g, 0), QStringList({"Subject Name   ", "Allotted ", "Code"}));
    QCOMPARE(g.column(0).align, CellAlign::Left);
    QCOMPARE(g.column(1).align, CellAlign::Center);
    QCOMPARE(g.column(2).align, CellAlign::Left);
    QCOMPARE(g.column(1).widthText, QString("Allotted "));
    QCOMPARE(g.dataRows(), 0);
}

// Every sign of a format text: ">" aligns right too, the padding widens the column.
void tst_WeekGrid::listOfFormatSigns_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("widthTexts");
    QTest::addColumn<QList<int>>("aligns");
    const int l = int(CellAlign::Left), c = int(CellAlign::Center), r = int(CellAlign::Right);
    QTest::newRow("signs and padding")
        << "Sl.No. |^Class  Name    |<Division|>Periods  "
        << QStringList{"Sl.No. ", "Class  Name    ", "Division", "Periods  "}
        << QStringList{"Sl.No. ", "Class  Name    ", "Division", "Periods  "} << QList<int>{l, c, l, r};
    QTest::newRow("one column") << "^Teacher Name" << QStringList{"Teacher Name"}
                                << QStringList{"Teacher Name"} << QList<int>{c};
    QTest::newRow("empty caption between")
        << "A||>B" << QStringList{"A", "", "B"} << QStringList{"A", "", "B"} << QList<int>{l, l, r};
}

void tst_WeekGrid::listOfFormatSigns() {
    QFETCH(QString, format);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, widthTexts);
    QFETCH(QList<int>, aligns);
    const WeekGrid g = WeekGrid::listOfFormat(format);
    QCOMPARE(g.shape(), WeekGrid::Shape::List);
    QCOMPARE(g.headerRows(), 1);
    QCOMPARE(rowTexts(g, 0), captions);
    for (int col = 0; col < g.columnCount(); ++col) {
        QCOMPARE(g.column(col).widthText, widthTexts[col]);
        QCOMPARE(int(g.column(col).align), aligns[col]);
    }
}

void tst_WeekGrid::headerlessList() {
    WeekGrid g = WeekGrid::headerless(3);
    QCOMPARE(g.rowCount(), 0);
    QCOMPARE(g.columnCount(), 3);
    // Its columns are there before any row is.
    g.column(2) = {CellAlign::Right, "Periods Alloted  "};
    QCOMPARE(g.column(2).widthText, QString("Periods Alloted  "));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.column(3));
    QCOMPARE(g.addRow(), 0);
    QVERIFY(!g.isHeader(0, 0));
    g.addRow();
    g.addSpan({1, 0, 1, 3});
    QCOMPARE(g.dataRows(), 2);
}

// A lesson over two periods is one merged block; blocks never overlap and never leave the grid.
void tst_WeekGrid::spans() {
    WeekGrid g = WeekGrid::daysByPeriods({2, 4, 4, 1, kDayNames}, "Day", {"P1", "P2", "P3", "P4"});
    g.addSpan({1, 2, 1, 2});
    QCOMPARE(g.spanAt(1, 3), (GridSpan{1, 2, 1, 2}));
    QVERIFY(!g.spanAt(1, 1));
    QVERIFY(!g.spanAt(2, 2));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.addSpan({1, 3, 2, 1}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.addSpan({1, 4, 1, 2}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.addSpan({2, 1, 1, 1}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.addSpan({-1, 1, 2, 1}));
    g.addSpan({1, 4, 2, 1});
    QCOMPARE(g.spans().size(), size_t(2));
}

void tst_WeekGrid::outsideTheGrid() {
    WeekGrid g = WeekGrid::list({"A", "B"});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.text(1, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setText(0, 2, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.column(-1));
    const WeekGrid empty = WeekGrid::weekByRows({}, "Class Name");
    QCOMPARE(empty.columnCount(), 1);
    QCOMPARE(empty.rowCount(), 2);
}

// The widget holds the model's texts, colours, data, merged blocks and widths, and stays read-only.
void tst_WeekGrid::viewShowsTheModel() {
    const WeekGrid g = allClasses();
    WeekGridView view;
    view.resize(500, 200);
    view.setGrid(g);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QAbstractItemModel* m = view.model();
    QCOMPARE(m->rowCount(), g.rowCount());
    QCOMPARE(m->columnCount(), g.columnCount());
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c)
            QCOMPARE(m->index(r, c).data().toString(), g.text(r, c));
    QCOMPARE(m->index(4, 14).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(225, 255, 225));
    QVERIFY(!m->index(4, 13).data(Qt::BackgroundRole).isValid());
    QVERIFY(m->index(0, 5).data(Qt::BackgroundRole).isValid());   // header cells look like headers
    QCOMPARE(m->index(4, 14).data(Qt::UserRole), QVariant(42));
    QCOMPARE(Qt::Alignment(m->index(2, 0).data(Qt::TextAlignmentRole).toInt()),
             Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(Qt::Alignment(m->index(2, 1).data(Qt::TextAlignmentRole).toInt()),
             Qt::Alignment(Qt::AlignCenter));
    for (const GridSpan& s : g.spans()) {
        QCOMPARE(view.rowSpan(s.row, s.column), s.rows);
        QCOMPARE(view.columnSpan(s.row, s.column), s.columns);
    }
    QCOMPARE(view.columnSpan(2, 1), 1);

    const QFontMetrics fm(view.font());
    QVERIFY(view.columnWidth(0) >= fm.horizontalAdvance("10/Commerce"));
    QVERIFY(view.columnWidth(0) >= fm.horizontalAdvance("Class Name      "));
    QVERIFY(view.columnWidth(1) >= fm.horizontalAdvance("ENG"));
    QVERIFY(view.columnWidth(1) < view.columnWidth(0));

    QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(m->flags(m->index(2, 1)) & Qt::ItemIsEditable));
    view.setEditable(true);
    QVERIFY(m->flags(m->index(2, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!(m->flags(m->index(1, 1)) & Qt::ItemIsSelectable));
    QVERIFY(m->flags(m->index(2, 1)) & Qt::ItemIsSelectable);

    // A new grid replaces the old one, merged blocks included.
    view.setGrid(WeekGrid::list({"Sl.No.", "Teacher Name"}));
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(view.rowSpan(0, 0), 1);
}

// Scrolled down and across, the header rows and the name column are still shown, over the cells.
void tst_WeekGrid::headerRowsStayInPlace() {
    WeekGrid g = WeekGrid::weekByRows({6, 8, 8, 1, kDayNames}, "Class Name");
    for (int k = 0; k < 40; ++k)
        g.setText(g.addRow(), 0, QString("%1/A").arg(k + 1));
    WeekGridView view;
    view.resize(400, 250);
    view.setGrid(g);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.verticalScrollBar()->maximum() > 0 && view.horizontalScrollBar()->maximum() > 0);

    view.scrollTo(view.model()->index(35, 40));
    QVERIFY(view.verticalScrollBar()->value() > 0 && view.horizontalScrollBar()->value() > 0);
    const QPoint topLeft = view.viewport()->geometry().topLeft();
    const int headerHeight = view.rowHeight(0) + view.rowHeight(1);
    // What the user sees at the top left is the name caption; along the top, the headers of the columns
    // now in view; down the left, the names of the rows now in view.
    QWidget* corner = view.childAt(topLeft + QPoint(2, 2));
    QWidget* top = view.childAt(topLeft + QPoint(view.columnWidth(0) + 5, 2));
    QWidget* left = view.childAt(topLeft + QPoint(2, headerHeight + 5));
    for (QWidget* w : {corner, top, left})
        QVERIFY(w && w != view.viewport());
    auto* topView = qobject_cast<QTableView*>(top->parentWidget());
    auto* leftView = qobject_cast<QTableView*>(left->parentWidget());
    QVERIFY(topView && leftView && topView != leftView);
    QCOMPARE(topView->horizontalScrollBar()->value(), view.horizontalScrollBar()->value());
    QCOMPARE(leftView->verticalScrollBar()->value(), view.verticalScrollBar()->value());
    QCOMPARE(topView->height(), headerHeight);
    QCOMPARE(leftView->width(), view.columnWidth(0));
    const QModelIndex under = topView->indexAt(QPoint(view.columnWidth(0) + 5, 2));
    QCOMPARE(under.row(), 0);
    QVERIFY(under.column() > 1);
    // The cell scrolled to is not hidden under them.
    const QRect cell = view.visualRect(view.model()->index(35, 40));
    QVERIFY(cell.top() >= headerHeight && cell.left() >= view.columnWidth(0));
}

// A day-by-period grid: the period columns share the widest one's width, and a header padded to widen
// its column shows its name in the middle, without the padding.
void tst_WeekGrid::dayByPeriodColumnsEvenHeadersCentred() {
    const QString padding(9, ' ');
    WeekGrid g = WeekGrid::daysByPeriods({5, 3, 3, 1, kDayNames}, "Day" + QString(16, ' '),
                                         {"P1" + padding, "P2" + padding, "P3" + padding});
    g.setText(1, 2, "A rather long cell text");
    g.setText(2, 3, "X");
    WeekGridView view;
    view.resize(600, 300);
    view.setGrid(g);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.columnWidth(2) >= QFontMetrics(view.font()).horizontalAdvance("A rather long cell text"));
    QCOMPARE(view.columnWidth(1), view.columnWidth(2));
    QCOMPARE(view.columnWidth(3), view.columnWidth(2));
    const QAbstractItemModel* m = view.model();
    QCOMPARE(m->index(0, 1).data().toString(), QString("P1"));
    QCOMPARE(Qt::Alignment(m->index(0, 1).data(Qt::TextAlignmentRole).toInt()),
             Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(m->index(1, 2).data().toString(), QString("A rather long cell text"));
    QCOMPARE(view.grid().text(0, 1), "P1" + padding);   // the grid, and its export, keep the text as it is
}

// A day's merged label over its periods is one cell: no piece of the borders between its periods shows
// inside it.
void tst_WeekGrid::mergedHeadersShowNoInnerBorders() {
    WeekGrid g = WeekGrid::weekByRows({2, 8, 8, 1, kDayNames}, "Teacher Name");
    g.setText(g.addRow(), 0, "Teacher 1");
    WeekGridView view;
    view.resize(900, 200);
    view.setGrid(g);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.columnSpan(0, 1), 8);
    const QImage image = view.grab().toImage();
    const QPoint origin = view.viewport()->geometry().topLeft();
    // The right edge of period 1 and of period 2, inside the block of Monday, away from its label.
    for (int column : {1, 2}) {
        const int x = origin.x() + view.columnViewportPosition(column) + view.columnWidth(column) - 1;
        for (int y = origin.y(); y < origin.y() + view.rowHeight(0) - 1; ++y)
            QVERIFY2(image.pixel(x, y) == image.pixel(x - 3, y),
                     qPrintable(QString("a border at %1,%2 inside the merged day").arg(x).arg(y)));
    }
}

VD_TEST_MAIN(tst_WeekGrid)
#include "tst_weekgrid.moc"
