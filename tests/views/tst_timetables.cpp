// The time-table grids as the rules build them: the cell texts and headers of the single views, the week
// grids' shape, spans, free markers and order, and what they do with rows that do not fit.

#include "views/ViewFixture.h"

#include "masters/rules/MasterLists.h"
#include "views/rules/TimeTables.h"

#include <QtTest>

using namespace views;
using shell::GridSpan;
using shell::WeekGrid;
using viewfixture::place;

namespace {

const QStringList kDays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString sp(int n) { return QString(n, QLatin1Char(' ')); }

QStringList rowTexts(const WeekGrid& g, int row) {
    QStringList l;
    for (int c = 0; c < g.columnCount(); ++c)
        l << g.text(row, c);
    return l;
}

QStringList columnTexts(const WeekGrid& g, int column) {
    QStringList l;
    for (int r = g.headerRows(); r < g.rowCount(); ++r)
        l << g.text(r, column);
    return l;
}

}   // namespace

class tst_TimeTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellTexts_data();
    void cellTexts();
    void paddedHeaders_data();
    void paddedHeaders();
    void choices();
    void classView();
    void classTeacherViewPrefersTheOwnRow_data();
    void classTeacherViewPrefersTheOwnRow();
    void teacherView();
    void firstWorkingDayOtherThanMonday();
    void allClasses();
    void allTeachers_data();
    void allTeachers();
    void freeTeachers();
    void emptySchool();
    void onePeriodADay();
    void classDivisionsAddedAfterTheGridWasShaped();
};

void tst_TimeTables::cellTexts_data() {
    QTest::addColumn<bool>("teacherView");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("expected");
    QTest::newRow("class-teacher M/AB") << false << "M"
                                        << "AB"
                                        << "" << sp(4) + "M" + sp(7) + "AB";
    QTest::newRow("class-teacher EN/ABC") << false << "EN"
                                          << "ABC"
                                          << "" << sp(3) + "EN" + sp(7) + "ABC";
    QTest::newRow("class-teacher MAT/ABC") << false << "MAT"
                                           << "ABC"
                                           << ""
                                           << "MAT" + sp(4) + "ABC";
    QTest::newRow("class-teacher MAT/C") << false << "MAT"
                                         << "C"
                                         << "" << sp(4) + "MAT" + sp(7) + "C";
    QTest::newRow("class-teacher no teacher name") << false << "MAT"
                                                   << ""
                                                   << ""
                                                   << "MAT" + sp(4);
    QTest::newRow("teacher 10A MAT") << true << "10"
                                     << "A"
                                     << "MAT" << sp(2) + "10A" + sp(3) + "MAT";
    QTest::newRow("teacher XB EN") << true << "X"
                                   << "B"
                                   << "EN" << sp(3) + "XB" + sp(3) + "EN" + sp(1);
    QTest::newRow("teacher 4 + 3 characters") << true << "VIII"
                                              << "ABC"
                                              << "M"
                                              << "VIIIABC " + sp(1) + "M" + sp(1);
    // Longer than the entry screens allow: shown whole, never cut or failing.
    QTest::newRow("teacher too long") << true << "ABCDE"
                                      << "FGHI"
                                      << "LONG"
                                      << "ABCDEFGHILONG";
}

void tst_TimeTables::cellTexts() {
    QFETCH(bool, teacherView);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, expected);
    QCOMPARE(teacherView ? teacherCellText(a, b, c) : classTeacherCellText(a, b), expected);
    if (teacherView && a.size() + b.size() <= 8 && c.size() <= 3)
        QCOMPARE(expected.size(), 11);
}

void tst_TimeTables::paddedHeaders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("class views") << "P1" << 12 << "P1" + sp(10);
    QTest::newRow("teacher view") << "P1" << 11 << "P1" + sp(9);
    QTest::newRow("outer spaces not counted") << " P2 " << 12 << " P2 " + sp(10);
    QTest::newRow("longer than the width") << "Period Number 1" << 12 << "Period Number 1";
}

void tst_TimeTables::paddedHeaders() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(paddedHeader(name, width), expected);
}

// Lists without the seed rows of code 0: classes in their class order, divisions and teachers by name
// without regard to case.
void tst_TimeTables::choices() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    using shell::ComboEntry;
    QCOMPARE(masters::classComboEntries(t.db()), (std::vector<ComboEntry>{{2, "VIII"}, {1, "X"}}));
    QCOMPARE(masters::divisionComboEntries(t.db(), 1), (std::vector<ComboEntry>{{1, "A"}, {2, "B"}}));
    QVERIFY(masters::divisionComboEntries(t.db(), 0).empty());
    QCOMPARE(masters::teacherComboEntries(t.db()),
             (std::vector<ComboEntry>{{1, "Asha Rao"}, {2, "bina Das"}, {3, "Chandra"}, {4, "Deepa"}}));
}

void tst_TimeTables::classView() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    place(db, 1, 1, 1, 1, 1, 1);
    place(db, 1, 1, 3, 4, 2, 2);
    place(db, 1, 1, 5, 2, 4, 4);   // "05" stays as it is
    place(db, 1, 2, 1, 2, 2, 2);   // another division
    place(db, 1, 1, 6, 1, 1, 1);   // Saturday: no working day
    place(db, 1, 1, 2, 5, 1, 1);   // a fifth period of a four-period day
    place(db, 1, 1, 2, 0, 1, 1);
    viewfixture::placeWithoutSubject(db, 1, 1, 4, 3, 1);
    const shell::Week week = shell::storedWeek(db);
    const FilledGrid f = classTimeTable(db, week, 1, 1);
    const WeekGrid& g = f.grid;
    QCOMPARE(g.rowCount(), 6);
    QCOMPARE(g.columnCount(), 5);
    QCOMPARE(rowTexts(g, 0),
             QStringList({"Day" + sp(16), "P1" + sp(10), "P2" + sp(10), "P3" + sp(10), "P4" + sp(10)}));
    QCOMPARE(columnTexts(g, 0), QStringList({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}));
    QCOMPARE(g.text(1, 1), QString("MAT"));
    QCOMPARE(g.text(3, 4), QString("EN"));
    QCOMPARE(g.text(5, 2), QString("05"));   // the short last day still has every column
    QCOMPARE(g.text(1, 2), QString());
    QCOMPARE(g.text(4, 3), QString());
    QCOMPARE(f.placed, 3);
    QVERIFY(g.spans().empty());

    QCOMPARE(classTimeTable(db, week, 2, 1).placed, 0);
    const FilledGrid empty = classTimeTable(db, week, 2, 1);
    QCOMPARE(empty.grid.rowCount(), 6);
    QCOMPARE(columnTexts(empty.grid, 1), QStringList(5));
}

void tst_TimeTables::classTeacherViewPrefersTheOwnRow_data() {
    QTest::addColumn<bool>("ownRowFirst");
    QTest::newRow("own row inserted first") << true;
    QTest::newRow("own row inserted last") << false;
}

// A period that a combined teacher entry added (CT not empty) shares the cell with the allotment's own
// period: the own period is shown, whichever was written first.
void tst_TimeTables::classTeacherViewPrefersTheOwnRow() {
    QFETCH(bool, ownRowFirst);
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    if (ownRowFirst) {
        place(db, 1, 1, 2, 2, 2, 1);
        place(db, 1, 1, 2, 2, 3, 3, "Y");
    } else {
        place(db, 1, 1, 2, 2, 3, 3, "CT");
        place(db, 1, 1, 2, 2, 2, 1, "");
    }
    place(db, 1, 1, 1, 1, 3, 2);
    viewfixture::placeWithoutSubject(db, 1, 1, 1, 4, 1);
    const FilledGrid f = classTeacherTimeTable(db, shell::storedWeek(db), 1, 1);
    QCOMPARE(f.grid.text(2, 2), sp(3) + "EN" + sp(7) + "ABC");
    QCOMPARE(f.grid.text(1, 1), sp(4) + "M" + sp(7) + "AB");
    QCOMPARE(f.grid.text(1, 4), QString());
    QCOMPARE(f.grid.text(0, 1), "P1" + sp(10));
}

void tst_TimeTables::teacherView() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    place(db, 1, 2, 1, 1, 2, 2);
    place(db, 2, 1, 4, 3, 3, 2);
    place(db, 0, 0, 2, 2, 3, 2);   // the seed class-division: no class
    place(db, 7, 1, 2, 3, 3, 2);   // a class-division without its rows
    place(db, 1, 1, 1, 1, 1, 1);   // another teacher
    const FilledGrid f = teacherTimeTable(db, shell::storedWeek(db), 2);
    QCOMPARE(rowTexts(f.grid, 0),
             QStringList({"Day" + sp(16), "P1" + sp(9), "P2" + sp(9), "P3" + sp(9), "P4" + sp(9)}));
    QCOMPARE(f.grid.text(1, 1), sp(3) + "XB" + sp(3) + "EN" + sp(1));
    QCOMPARE(f.grid.text(4, 3), "VIIIABC " + sp(1) + "M" + sp(1));
    QCOMPARE(f.grid.text(2, 2), QString());
    QCOMPARE(f.grid.text(2, 3), QString());
    QCOMPARE(f.placed, 2);
    QCOMPARE(teacherTimeTable(db, shell::storedWeek(db), 3).placed, 0);   // a teacher with no period
}

// Working days from Saturday: the day codes 6, 7 and 1, named so and filled from those codes, in the
// single views and in the week grids alike.
void tst_TimeTables::firstWorkingDayOtherThanMonday() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t, 3, 4, 4);
    data::Database& db = t.db();
    place(db, 1, 1, 6, 1, 1, 1);
    place(db, 1, 1, 7, 2, 2, 2);
    place(db, 1, 1, 1, 3, 3, 3);
    place(db, 1, 1, 2, 4, 1, 1);   // Tuesday: no working day now
    const shell::Week week{3, 4, 4, 6, kDays};
    const FilledGrid one = classTimeTable(db, week, 1, 1);
    QCOMPARE(columnTexts(one.grid, 0), QStringList({"Saturday", "Sunday", "Monday"}));
    QCOMPARE(one.grid.text(1, 1), QString("MAT"));
    QCOMPARE(one.grid.text(2, 2), QString("EN"));
    QCOMPARE(one.grid.text(3, 3), QString("M"));
    QCOMPARE(one.placed, 3);

    const FilledGrid all = weekTimeTable(db, week, WeekView::AllClasses);
    QCOMPARE(all.grid.text(0, 1), QString("Sat"));
    QCOMPARE(all.grid.text(0, 5), QString("Sun"));
    QCOMPARE(all.grid.text(0, 9), QString("Mon"));
    const int row = int(columnTexts(all.grid, 0).indexOf("X/A")) + 2;
    QCOMPARE(all.grid.text(row, 1), QString("MAT"));
    QCOMPARE(all.grid.text(row, 4 + 2), QString("EN"));
    QCOMPARE(all.grid.text(row, 8 + 3), QString("M"));
    QCOMPARE(all.placed, 3);
}

void tst_TimeTables::allClasses() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    // A division without its class, and one of the seed class: counted nowhere, listed nowhere.
    db.execute("INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) VALUES (9, 'Z', 1)");
    db.execute("INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) VALUES (0, 'Q', 1)");
    place(db, 2, 1, 1, 1, 1, 1);
    place(db, 1, 2, 5, 4, 2, 2);   // the short last day's fourth period still has its column
    place(db, 1, 2, 5, 4, 4, 4);   // the same cell again: the one written last stands
    place(db, 9, 1, 1, 1, 1, 1);
    place(db, 0, 0, 1, 1, 1, 1);
    place(db, 0, 1, 1, 2, 1, 1);
    place(db, 1, 1, 2, 5, 1, 1);   // outside the day
    place(db, 1, 1, 6, 1, 1, 1);   // outside the week
    viewfixture::placeWithoutSubject(db, 1, 1, 3, 2, 1);
    const FilledGrid f = weekTimeTable(db, shell::storedWeek(db), WeekView::AllClasses);
    const WeekGrid& g = f.grid;
    QCOMPARE(g.rowCount(), 2 + 3);
    QCOMPARE(g.columnCount(), 5 * 4 + 1);
    QCOMPARE(f.listed, 3);
    QCOMPARE(columnTexts(g, 0), QStringList({"X/A", "X/B", "VIII/ABC"}));   // by class code, then division
    QCOMPARE(g.text(0, 0), QString("Class Name"));
    QCOMPARE(g.text(1, 0), QString("Class Name"));
    QCOMPARE(g.column(0).widthText, "Class Name" + sp(6));
    QCOMPARE(g.column(1).widthText, "Mon" + sp(10));
    QCOMPARE(rowTexts(g, 1).mid(1, 5), QStringList({"P1", "P2", "P3", "P4", "P1"}));
    QCOMPARE(g.text(0, 17), QString("Fri"));
    // The name caption over both header rows and each day over its periods; no data row is merged.
    std::vector<GridSpan> spans{{0, 0, 2, 1}};
    for (int day = 0; day < 5; ++day)
        spans.push_back({0, day * 4 + 1, 1, 4});
    QCOMPARE(g.spans(), spans);
    QCOMPARE(g.text(4, 1), QString("MAT"));
    QCOMPARE(g.text(3, 20), QString("05"));
    QCOMPARE(f.placed, 3);
    int filled = 0;
    for (int r = 2; r < g.rowCount(); ++r)
        for (int c = 1; c < g.columnCount(); ++c)
            filled += !g.text(r, c).isEmpty();
    QCOMPARE(filled, 2);
    // The grid before View: the headers over as many blank rows.
    const WeekGrid blank = blankWeekGrid(db, shell::storedWeek(db), WeekView::AllClasses);
    QCOMPARE(blank.rowCount(), 5);
    QCOMPARE(columnTexts(blank, 0), QStringList(3));
}

void tst_TimeTables::allTeachers_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("SeniorityNo") << int(TeacherOrder::SeniorityNo)
                                 << QStringList({"Deepa", "Chandra", "bina Das", "Asha Rao", "Asha Rao "});
    QTest::newRow("TeacherName") << int(TeacherOrder::TeacherName)
                                 << QStringList({"Asha Rao", "Asha Rao ", "bina Das", "Chandra", "Deepa"});
}

// Every teacher above code 0 one row, in the order chosen; a teacher with no period shows the name alone;
// two teachers whose names read the same are two rows, not merged.
void tst_TimeTables::allTeachers() {
    QFETCH(int, order);
    QFETCH(QStringList, names);
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    testing::rows::insertTeacher(db, 5, "Asha Rao ", "AR", 30);   // seniority 5: the last by seniority
    place(db, 1, 2, 1, 1, 2, 2);
    place(db, 2, 1, 5, 4, 3, 2);
    place(db, 1, 1, 1, 1, 1, 5);
    place(db, 7, 1, 1, 2, 1, 2);   // a class-division without its rows
    place(db, 0, 0, 1, 3, 1, 0);   // the seed rows
    const FilledGrid f = weekTimeTable(db, shell::storedWeek(db), WeekView::AllTeachers, TeacherOrder(order));
    const WeekGrid& g = f.grid;
    QCOMPARE(columnTexts(g, 0), names);
    QCOMPARE(g.column(0).widthText, "Teacher Name" + sp(20));
    QCOMPARE(g.column(1).widthText, "Mon" + sp(9));
    const int bina = int(names.indexOf("bina Das")) + 2;
    QCOMPARE(g.text(bina, 1), QString("X/B"));
    QCOMPARE(g.text(bina, 20), QString("VIII/ABC"));
    QCOMPARE(g.text(bina, 2), QString());
    QCOMPARE(g.text(int(names.indexOf("Asha Rao ")) + 2, 1), QString("X/A"));
    QCOMPARE(rowTexts(g, int(names.indexOf("Chandra")) + 2), QStringList("Chandra") + QStringList(20));
    QCOMPARE(f.placed, 3);
    QCOMPARE(f.listed, 5);
    for (const GridSpan& s : g.spans())
        QVERIFY(s.row < 2);
}

void tst_TimeTables::freeTeachers() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    place(db, 1, 2, 1, 1, 2, 2);
    place(db, 2, 1, 1, 1, 3, 2);   // two classes at once: still one busy period
    place(db, 7, 1, 1, 2, 1, 2);   // a class-division without its rows: free then
    place(db, 1, 1, 3, 4, 1, 1);
    const FilledGrid f =
        weekTimeTable(db, shell::storedWeek(db), WeekView::FreeTeachers, TeacherOrder::TeacherName);
    const WeekGrid& g = f.grid;
    QCOMPARE(columnTexts(g, 0), QStringList({"Asha Rao", "bina Das", "Chandra", "Deepa"}));
    QCOMPARE(f.listed, 4);
    QStringList bina = QStringList("bina Das") + QStringList(20, "*");
    bina[1] = QString();
    QCOMPARE(rowTexts(g, 3), bina);
    QCOMPARE(g.text(2, 2 * 4 + 4), QString());
    QCOMPARE(g.text(2, 2 * 4 + 3), QString("*"));
    // The short last day's fourth period is free for everyone.
    QCOMPARE(columnTexts(g, 20), QStringList(4, "*"));
    QCOMPARE(rowTexts(g, 4), QStringList("Chandra") + QStringList(20, "*"));
    QCOMPARE(g.text(0, 1), QString("Mon"));
    QCOMPARE(g.text(1, 1), QString("P1"));
}

// No teacher and no class-division: the two header rows alone, nothing listed.
void tst_TimeTables::emptySchool() {
    testing::TestDatabase t;
    testing::SchoolBuilder(t.db()).week(6, 8, 8).build();
    const shell::Week week = shell::storedWeek(t.db());
    for (WeekView view : {WeekView::AllClasses, WeekView::AllTeachers, WeekView::FreeTeachers}) {
        const FilledGrid f = weekTimeTable(t.db(), week, view);
        QCOMPARE(f.grid.rowCount(), 2);
        QCOMPARE(f.grid.columnCount(), 49);
        QCOMPARE(f.listed, 0);
        QCOMPARE(f.placed, 0);
        QCOMPARE(blankWeekGrid(t.db(), week, view).rowCount(), 2);
    }
    QVERIFY(masters::teacherComboEntries(t.db()).empty());
    QVERIFY(masters::classComboEntries(t.db()).empty());
}

// One period a day: each day's label heads one column and nothing in row 0 is merged.
void tst_TimeTables::onePeriodADay() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t, 3, 1, 1);
    place(t.db(), 1, 1, 2, 1, 1, 1);
    const FilledGrid f = weekTimeTable(t.db(), shell::storedWeek(t.db()), WeekView::AllClasses);
    QCOMPARE(rowTexts(f.grid, 0), QStringList({"Class Name", "Mon", "Tue", "Wed"}));
    QCOMPARE(rowTexts(f.grid, 1), QStringList({"Class Name", "P1", "P1", "P1"}));
    QCOMPARE(f.grid.spans(), (std::vector<GridSpan>{{0, 0, 2, 1}}));
    QCOMPARE(f.grid.text(2, 2), QString("MAT"));
}

// The grid is shaped from the list it fills: class-divisions added since the blank grid was shown make
// the filled grid longer, never a write past its end.
void tst_TimeTables::classDivisionsAddedAfterTheGridWasShaped() {
    testing::TestDatabase t;
    viewfixture::buildSchool(t);
    data::Database& db = t.db();
    const shell::Week week = shell::storedWeek(db);
    QCOMPARE(blankWeekGrid(db, week, WeekView::AllClasses).rowCount(), 5);
    testing::rows::insertClass(db, 3, "XII", 2, 3);
    place(db, 3, 2, 4, 2, 1, 3);
    const FilledGrid f = weekTimeTable(db, week, WeekView::AllClasses);
    QCOMPARE(f.grid.rowCount(), 7);
    QCOMPARE(f.grid.text(6, 0), QString("XII/B"));
    QCOMPARE(f.grid.text(6, 3 * 4 + 2), QString("MAT"));
}

QTEST_GUILESS_MAIN(tst_TimeTables)
#include "tst_timetables.moc"
