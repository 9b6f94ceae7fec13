// The work allotment entry format: its grid with and without the sample block, the workbook it exports
// (texts, merges, widths, shading, borders, the heading lines), the screen's tick, Cancel and Export,
// and an exports folder that cannot be written.

#include "reports/RegisterFixture.h"

#include "output/DesktopOpen.h"
#include "output/EntryFormatSheet.h"
#include "output/Export.h"
#include "reports/rules/AllotmentRegisters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/WorkbookReader.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace registerfixture;

namespace {

// Two teachers, the second without weekly periods.
void twoTeachers(testing::TestDatabase& t) {
    buildSchool(t);
    // Only teacher codes up to 2 remain, so the grid holds two teacher blocks. Clearing teacher
    // 2's weekly periods makes its title show an empty count, as in "Periods/Week : /40".
    t.db().execute("DELETE FROM TeacherMaster WHERE TeacherCode > 2");
    t.db().execute("UPDATE TeacherMaster SET NoOfPeriods = NULL WHERE TeacherCode = 2");
}

// The rows of the grid that hold anything: "row: texts".
QStringList filledRows(const shell::WeekGrid& g) {
    QStringList l;
    // Row 0 is the header and is skipped. A row counts as filled when its cells joined together
    // are not empty, so blank rows drop out, and the row number kept in front checks where each
    // filled row sits.
    for (int r = 1; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c)
            cells << g.text(r, c);
        if (!cells.join("").isEmpty())
            l << QString("%1: %2").arg(r).arg(cells.join('|'));
    }
    return l;
}

// A column width as the sheet stores it: the characters' pixels and the cell's margin, in characters.
double storedWidth(double characters) {
    // Adding 0.5 before the cast rounds the characters to pixels at 7 per character, then 5 pixels
    // of margin are added and the result is floored to a 256th of a character. For example, 26.5
    // gives 186 + 5 = 191 pixels, and 191 / 7 × 256 = 6985.14 floors to 6985, so 6985 / 256 =
    // 27.28515625.
    const int pixels = int(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7.0 * 256) / 256;
}

const output::SchoolHeading kHeading{"Test School", "Street 1,Area 2", "Kochi,Kerala-400001"};
// A fixed moment lets the sheet's fourth heading line be compared word for word; the 15:07 here
// prints as 03:07 PM.
const QDateTime kWhen(QDate(2008, 1, 5), QTime(15, 7));

}   // namespace

class tst_EntryFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void grid_data();
    void grid();
    void sheet_data();
    void sheet();
    void longTeacherNameKeepsTheWidths();
    void screenTickCancelExport();
    void exportsFolderNotWritable();

private:
    QTemporaryDir m_dir;
};

// Runs before every test function, so a folder changed by exportsFolderNotWritable is put back
// even if that test stops before its own reset.
void tst_EntryFormat::init() { output::setExportsFolder(m_dir.path()); }

void tst_EntryFormat::grid_data() {
    QTest::addColumn<bool>("sample");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QStringList>("filled");
    const QStringList sample{"1: Teacher|Name:|Sample Teacher I||||Periods/Week : 32/40|",
                             "2: XII|A|Maths|8|XII B Biology|||",
                             "3: XII|B|Physics|8||XII C||",
                             "4: XII|A|Games|1|||Yoga Teacher|",
                             "5: X|A|Maths|8||||",
                             "6: X|A|Computer|7||||"};
    // Each teacher block is seven rows, a title and six entry rows. The count adds the header row,
    // one spare last row and, with the sample, the sample's seven rows: 1 + 7 + 14 + 1 = 23, or 1
    // + 14 + 1 = 16 without. The 40 after each slash is the value passed to entryFormatGrid.
    QTest::newRow("with the sample: teachers from row 8, the code-0 row nowhere")
        << true << 9 + 7 * 2
        << sample + QStringList{"8: Teacher|Name:|Asha Menon||||Periods/Week : 30/40|",
                                "15: Teacher|Name:|Bina Rao||||Periods/Week : /40|"};
    QTest::newRow("without: teachers from row 1")
        << false << 2 + 7 * 2
        << QStringList{"1: Teacher|Name:|Asha Menon||||Periods/Week : 30/40|",
                       "8: Teacher|Name:|Bina Rao||||Periods/Week : /40|"};
}

void tst_EntryFormat::grid() {
    QFETCH(bool, sample);
    QFETCH(int, rowCount);
    QFETCH(QStringList, filled);
    testing::TestDatabase t;
    twoTeachers(t);
    const shell::WeekGrid g = reports::entryFormatGrid(t.db(), sample, 40);
    QStringList header;
    for (int c = 0; c < g.columnCount(); ++c)
        header << g.text(0, c).trimmed();
    QCOMPARE(header, QStringList({"Class", "Division", "Subject", "No Of Periods", "Combined Subject",
                                  "Combined Class", "Combined Teacher", "Class Teacher"}));
    // Untrimmed, the Subject caption is padded with 51 spaces; the header list above trims it, so
    // only this check holds the padding.
    QCOMPARE(g.text(0, 2), "Subject" + QString(51, ' '));
    QCOMPARE(g.rowCount(), rowCount);
    QCOMPARE(filledRows(g), filled);
    // Division is centred and Subject left-aligned; the enum values are compared as ints.
    QCOMPARE(int(g.column(1).align), int(shell::CellAlign::Center));
    QCOMPARE(int(g.column(2).align), int(shell::CellAlign::Left));
}

void tst_EntryFormat::sheet_data() {
    QTest::addColumn<bool>("sample");
    QTest::addColumn<QList<int>>("titleRows");
    QTest::addColumn<int>("lastRow");
    // Each teacher title lands seven rows below its grid row, since six heading lines and the
    // column header sit above the table: grid rows 1, 8 and 15 become 8, 15 and 22. The last row
    // is the last title plus six, 22 + 6 = 28, or 15 + 6 = 21 without the sample.
    QTest::newRow("with the sample") << true << QList<int>{8, 15, 22} << 28;
    QTest::newRow("without") << false << QList<int>{8, 15} << 21;
}

void tst_EntryFormat::sheet() {
    QFETCH(bool, sample);
    QFETCH(QList<int>, titleRows);
    QFETCH(int, lastRow);
    testing::TestDatabase t;
    twoTeachers(t);
    const shell::WeekGrid g = reports::entryFormatGrid(t.db(), sample, 40);
    // The recorder takes the paths the export hands to the desktop, so the check below can see
    // that the written workbook was opened exactly once.
    output::DesktopRecorder desktop;
    // Passing rowCount() - 2 as the last row leaves out the grid's spare final row: with the
    // sample, 23 rows give last row 21, which lands on sheet row 28. columnCount() - 1 is the
    // index of the eighth column, H.
    const output::ExportedWorkbook written =
        output::ExportFlexGridToExcel1(g, g.rowCount() - 2, g.columnCount() - 1, kHeading, "Admin", kWhen,
                                       "Work Allotment Entry Format", "");
    const QString path = written.path;
    QVERIFY(written.opened);
    QCOMPARE(desktop.opened, QStringList({path}));
    const testing::Workbook book(path);

    QCOMPARE(book.text("A1"), QString("Test School"));
    QCOMPARE(book.text("A3"), QString("Kochi,Kerala-400001"));
    QCOMPARE(book.text("A4"), QString("User Name : Admin    Date : 05/Jan/2008    Time : 03:07 PM"));
    QCOMPARE(book.text("A5"), QString("Work Allotment Entry Format"));
    // The school's name and its last address line are bold; the user and time line is not.
    QVERIFY(book.style("A1").bold && book.style("A3").bold && !book.style("A4").bold);
    QCOMPARE(book.style("A2").horizontal, QString("center"));

    QStringList header;
    for (int c = 1; c <= 8; ++c)
        header << book.text(testing::cellRef(7, c));
    QCOMPARE(header, QStringList({"Class", "Division", "Subject", "No Of Periods", "Combined Subject",
                                  "Combined Class", "Combined Teacher", "Class Teacher"}));
    QVERIFY(book.style("C7").bold && book.style("C7").border && book.style("C7").wrap);
    for (const char* centred : {"D7", "F7", "H7"})
        QCOMPARE(book.style(centred).horizontal, QString("center"));
    // The Class caption keeps no horizontal alignment, unlike the centred captions above.
    QCOMPARE(book.style("A7").horizontal, QString());

    // The six heading lines merge across A to I. Each teacher title row merges A–F for the name
    // and G–H for the periods text. Both lists are sorted, so the reader's merge order plays no
    // part in the check.
    QStringList merges{"A1:I1", "A2:I2", "A3:I3", "A4:I4", "A5:I5", "A6:I6"};
    for (int r : titleRows)
        merges << QString("A%1:F%1").arg(r) << QString("G%1:H%1").arg(r);
    QStringList got = book.merges;
    got.sort();
    merges.sort();
    QCOMPARE(got, merges);
    const QStringList names = sample ? QStringList{"Sample Teacher I", "Asha Menon", "Bina Rao"}
                                     : QStringList{"Asha Menon", "Bina Rao"};
    for (int k = 0; k < titleRows.size(); ++k) {
        const QString a = QString("A%1").arg(titleRows[k]), gcell = QString("G%1").arg(titleRows[k]);
        QCOMPARE(book.text(a), "Teacher Name : " + names[k]);
        QCOMPARE(book.style(a).fill, QString("FFC7F1C0"));
        QVERIFY(book.style(a).bold && book.style(gcell).bold);
    }
    // The last teacher is the one with no weekly periods, so only the maximum follows the slash.
    QCOMPARE(book.text(QString("G%1").arg(titleRows.last())), QString("Periods/Week : /40"));
    // Sheet row 9 is grid row 2, the sample's second row, whose Combined Subject sits in column E.
    if (sample)
        QCOMPARE(book.text("E9"), QString("XII B Biology"));

    // The table's rows are bordered to the last teacher's sixth row; the spare row is not exported.
    QVERIFY(book.cells.contains(QString("H%1").arg(lastRow)));
    QVERIFY(book.style(QString("H%1").arg(lastRow)).border);
    QVERIFY(!book.cells.contains(QString("A%1").arg(lastRow + 1)));

    // Widths are in characters for columns A to H; the reader keys them from 1, hence c + 1.
    const QList<double> widths{5, 7.5, 26.5, 7, 18, 9.5, 18, 8};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(book.widths.value(c + 1), storedWidth(widths[c]));
}

// A teacher's name stands in the sheet's merged title cell from column A, which the widths pass over:
// however long it is, column C keeps its 26.5.
void tst_EntryFormat::longTeacherNameKeepsTheWidths() {
    testing::TestDatabase t;
    twoTeachers(t);
    const QString name = "Asha Menon Radhakrishnan Pillai Venugopalan";   // 43 characters
    t.db().execute("UPDATE TeacherMaster SET TeacherName = ? WHERE TeacherCode = 1", {name});
    const shell::WeekGrid g = reports::entryFormatGrid(t.db(), false, 40);
    output::DesktopRecorder desktop;
    const testing::Workbook book(output::ExportFlexGridToExcel1(g, g.rowCount() - 2, g.columnCount() - 1,
                                                                kHeading, "Admin", kWhen,
                                                                "Work Allotment Entry Format", "")
                                     .path);
    // Without the sample, the first teacher's title is grid row 1, so sheet row 8.
    QCOMPARE(book.text("A8"), "Teacher Name : " + name);
    const QList<double> widths{5, 7.5, 26.5, 7, 18, 9.5, 18, 8};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(book.widths.value(c + 1), storedWidth(widths[c]));
}

// The tick rebuilds the grid, Cancel brings the sample back, Export writes a new workbook each time and
// writes nothing to the database; Enter does not move on.
void tst_EntryFormat::screenTickCancelExport() {
    testing::TestDatabase t;
    twoTeachers(t);
    // total_changes() counts the rows changed on this connection. Comparing it at the end shows
    // that building, cancelling and exporting changed none.
    const int before = t.db().scalar("SELECT total_changes()").toInt();
    testing::ScreenDriver w("frmrptWorkAllotmentEntryFormat");
    QVERIFY(w.screen());
    auto* grid = w.child<shell::WeekGridView>("msgDetails");
    auto* tick = w.child<QCheckBox>("chkPrint");
    QVERIFY(tick->isChecked());
    // The tick starts on, so the grid opens with the sample block: 9 + 14 = 23 rows. Clearing the
    // tick leaves 2 + 14.
    QCOMPARE(grid->grid().rowCount(), 9 + 14);
    tick->setFocus();
    w.key(Qt::Key_Space);
    QCOMPARE(grid->grid().rowCount(), 2 + 14);
    // Enter on the tick leaves the focus where it is.
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("chkPrint"));

    // Alt+C restores the ticked state and the sample rows and puts the focus back on the tick;
    // QTRY_VERIFY retries until the events have run.
    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(tick->isChecked());
    QCOMPARE(grid->grid().rowCount(), 9 + 14);
    QCOMPARE(w.focusedName(), QString("chkPrint"));

    output::DesktopRecorder desktop;
    // Alt+E exports once; the click after it must write a second workbook under a different path.
    w.key(Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(desktop.opened.size(), 1);
    w.click("cmdExport");
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(desktop.opened[0] != desktop.opened[1]);
    // With the sample back, the first teacher's title is grid row 8, so sheet row 15.
    QCOMPARE(testing::Workbook(desktop.opened[1]).text("A15"), QString("Teacher Name : Asha Menon"));
    // A workbook no program opens is still written; the user is told where it lies.
    desktop.opens = false;
    // The script answers the single message box with OK. The message names the recorded path in
    // native separators and carries the information icon.
    Messages::Script script;
    script.ok();
    w.click("cmdExport");
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.last(), "The Workbook Is Saved As " + QDir::toNativeSeparators(desktop.opened.last()));
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(t.db().scalar("SELECT total_changes()").toInt(), before);
}

void tst_EntryFormat::exportsFolderNotWritable() {
    testing::TestDatabase t;
    twoTeachers(t);
    // A file stands where the folder should be.
    const QString blocked = m_dir.filePath("blocked");
    QFile f(blocked);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A folder cannot be created under a plain file, so no workbook is written or opened.
    output::setExportsFolder(blocked + "/Exports");
    testing::ScreenDriver w("frmrptWorkAllotmentEntryFormat");
    output::DesktopRecorder desktop;
    Messages::Script script;
    script.ok();
    w.click("cmdExport");
    // The failure shows the spreadsheet-needed text with a critical icon, nothing is opened and no
    // override cursor is left behind.
    QCOMPARE(script.texts(), QStringList({shown::kSpreadsheetNeededText}));
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QVERIFY(desktop.opened.isEmpty());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    // Puts the folder back for the rest of this test function; init does the same before the next.
    output::setExportsFolder(m_dir.path());
}

VD_TEST_MAIN(tst_EntryFormat)
#include "tst_entryformat.moc"
