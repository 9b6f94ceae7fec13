// The subject list and the teachers list: rows by name, the grid's serial numbers and the printed RowNo
// that equal names share, the rows with code 0 nowhere, the printout read back, the screens' View and Print.

#include "reports/RegisterFixture.h"

#include "output/ListLayouts.h"
#include "reports/rules/Lists.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace registerfixture;

// m_dir holds the PDFs that printed renders and is removed with the test object.
class tst_MasterLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lists_data();
    void lists();
    void printed_data();
    void printed();
    void screens_data();
    void screens();

private:
    QTemporaryDir m_dir;
};

namespace {

// Names out of order and in mixed case: the lists sort and count them without regard to case ("b"
// before "C"); the seed rows with code 0 are in the database too and counted nowhere.
void namesWithTies(testing::TestDatabase& t) {
    // The transaction groups the six additions into one commit. Subject 4 is inserted by plain SQL
    // with a trailing space in its name, so "b" and "B " differ only in case and that space, yet
    // both must sort between A and C.
    data::Transaction tx(t.db());
    t.addSubject(1, "C Subject", "CS");
    t.addSubject(2, "A Subject", "AS");
    t.addSubject(3, "b", "b1");
    t.addTeacher(1, "Carol", "CAR");
    t.addTeacher(2, "Anil", "ANI");
    t.addTeacher(3, "bela", "BEL");
    tx.commit();
    t.db().execute(
        "INSERT INTO SubjectMaster (SubjectCode, SubjectName, SubjectShortName) VALUES (4, 'B ', 'b2')");
}

QStringList rowsOf(const data::Rows& rows, const char* name, const char* shortName) {
    // Each row becomes "RowNo|name|short name", so the numbering from the query is checked along
    // with the order.
    QStringList l;
    for (const data::Row& r : rows)
        l << QString("%1|%2|%3").arg(r.toText("RowNo"), r.toText(name), r.toText(shortName));
    return l;
}

}   // namespace

void tst_MasterLists::lists_data() {
    QTest::addColumn<bool>("subjects");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("grid");
    // The grid shows the same rows as the query, followed by one more, empty row.
    QTest::newRow("subjects") << true << QStringList{"1|A Subject|AS", "2|b|b1", "3|B |b2", "4|C Subject|CS"}
                              << QStringList{"1|A Subject|AS", "2|b|b1", "3|B |b2", "4|C Subject|CS", "||"};
    QTest::newRow("teachers") << false << QStringList{"1|Anil|ANI", "2|bela|BEL", "3|Carol|CAR"}
                              << QStringList{"1|Anil|ANI", "2|bela|BEL", "3|Carol|CAR", "||"};
}

void tst_MasterLists::lists() {
    QFETCH(bool, subjects);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, grid);
    testing::TestDatabase t;
    namesWithTies(t);
    // The same rows feed both the checked list and the grid, so the grid's serial numbers follow
    // the query's order.
    const data::Rows r = subjects ? reports::subjectList(t.db()) : reports::teacherList(t.db());
    QCOMPARE(rowsOf(r, subjects ? "SubjectName" : "TeacherName",
                    subjects ? "SubjectShortName" : "TeacherShortName"),
             rows);
    const shell::WeekGrid g = subjects ? reports::subjectListGrid(r) : reports::teacherListGrid(r);
    // The first header cell is the serial-number caption; the body lines are read from row 1 on.
    QCOMPARE(g.text(0, 0), QString("Sl.No."));
    QCOMPARE(gridLines(g, 1), grid);
}

void tst_MasterLists::printed_data() {
    QTest::addColumn<bool>("subjects");
    QTest::addColumn<QStringList>("body");
    QTest::newRow("subjects") << true
                              << QStringList{"LIST OF SUBJECTS",
                                             "Sl.No Subject Name Subject Short Name",
                                             "1 A Subject AS",
                                             "2 b b1",
                                             "3 B b2",
                                             "4 C Subject CS",
                                             "1"};
    QTest::newRow("teachers") << false
                              << QStringList{"LIST OF TEACHERS", "Sl.No Teacher Name Teacher Short Name",
                                             "1 Anil ANI",       "2 bela BEL",
                                             "3 Carol CAR",      "1"};
}

void tst_MasterLists::printed() {
    QFETCH(bool, subjects);
    QFETCH(QStringList, body);
    testing::TestDatabase t;
    namesWithTies(t);
    output::Report r = subjects ? output::drSubjectList(reports::subjectList(t.db()))
                                : output::drTeachersList(reports::teacherList(t.db()));
    // The heading's title is the first expected body line, so the printed page must show it as
    // given.
    output::SetReportHeading(r, {"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"}, body.first(), "");
    const QString pdf = m_dir.filePath(QString("list-%1.pdf").arg(subjects));
    output::renderToPdf(r, pdf);
    const QStringList pages = testing::pdfPages(pdf);
    // The lines after the first four are compared, starting at the title. The expected "3 B b2"
    // carries no trailing space for the "B " name.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(simplifiedLines(pages[0]).mid(4), body);
}

void tst_MasterLists::screens_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("frame");
    QTest::newRow("subjects") << "frmrptSubjectList"
                              << "drSubjectList" << 5 << "List of Subjects";
    QTest::newRow("teachers") << "frmrptTeachersList"
                              << "drTeachersList" << 4 << "List of Teachers";
}

// The grid stands in its captioned frame; View fills the grid and gives Print the focus; Print previews
// the layout with rows read afresh.
void tst_MasterLists::screens() {
    QFETCH(QString, form);
    QFETCH(QString, layout);
    QFETCH(int, lines);
    QFETCH(QString, frame);
    testing::TestDatabase t;
    namesWithTies(t);
    testing::ScreenDriver w(form);
    QVERIFY(w.screen());
    // The grid's parent widget must be the captioned frame; the cast yields null for any other
    // widget, which QVERIFY catches.
    auto* box = qobject_cast<QGroupBox*>(w.child<shell::WeekGridView>("msgDetails")->parentWidget());
    QVERIFY(box);
    QCOMPARE(box->title(), frame);
    QVERIFY(box->isVisible());
    // Print stays disabled until View has filled the grid.
    QVERIFY(!w.button("cmdPrint")->isEnabled());
    w.click("cmdView");
    QCOMPARE(w.child<shell::WeekGridView>("msgDetails")->grid().dataRows(), lines);
    QCOMPARE(w.focusedName(), QString("cmdPrint"));
    output::PreviewRecorder recorder;
    // Space presses the focused Print button, which the recorder catches as one preview of the
    // named layout.
    w.key(Qt::Key_Space);
    QCOMPARE(recorder.shown.size(), size_t(1));
    QCOMPARE(recorder.shown.front().layoutName, layout);
}

VD_TEST_MAIN(tst_MasterLists)
#include "tst_masterlists.moc"
