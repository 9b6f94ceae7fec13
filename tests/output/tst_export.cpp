// The spreadsheet export: the sheet's title rows, the grid's place, text cells, wrapping, borders and
// widths, the day blocks, where the workbook goes and what a failed export tells its caller.

#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QXmlStreamReader>
#include <QtTest>

using namespace output;
using modVaviDizer::gintNoOfWorkingDays;
using modVaviDizer::gintPeriodsPerDay;

namespace {

// "A", ..., "Z", "AA", ... for a column counted from 1.
QString columnName(int col) {
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar('A' + (col - 1) % 26));
    return name;
}

QString cellRef(int row, int col) { return columnName(col) + QString::number(row); }

QByteArray unzipPart(const QString& xlsx, const QString& part) {
    QProcess p;
    p.start("unzip", {"-p", xlsx, part});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("unzip failed on %s", qPrintable(part));
    return p.readAllStandardOutput();
}

struct Style {
    int numFmtId = 0;
    bool border = false;
    QString horizontal, vertical;
    bool wrap = false;
};

struct Cell {
    QString text;
    int style = 0;
    bool shared = false;   // a text from the shared strings
    bool formula = false;
};

// What a workbook holds, read back from its parts.
struct Workbook {
    explicit Workbook(const QString& path) {
        QStringList strings;
        QXmlStreamReader ss(unzipPart(path, "xl/sharedStrings.xml"));
        while (!ss.atEnd())
            if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
                strings << ss.readElementText();

        // A border counts when all four edges are thin.
        QList<int> borders;
        QXmlStreamReader st(unzipPart(path, "xl/styles.xml"));
        bool inXfs = false;
        while (!st.atEnd()) {
            st.readNext();
            if (st.isStartElement() && st.name() == QLatin1String("border"))
                borders << 0;
            if (st.isStartElement() && st.attributes().value("style") == QLatin1String("thin") &&
                QStringList{"left", "right", "top", "bottom"}.contains(st.name().toString()))
                ++borders.last();
            if (st.name() == QLatin1String("cellXfs"))
                inXfs = st.isStartElement();
            if (inXfs && st.isStartElement() && st.name() == QLatin1String("xf")) {
                Style s;
                s.numFmtId = st.attributes().value("numFmtId").toInt();
                s.border = borders.value(st.attributes().value("borderId").toInt()) == 4;
                styles << s;
            }
            if (inXfs && st.isStartElement() && st.name() == QLatin1String("alignment")) {
                styles.last().horizontal = st.attributes().value("horizontal").toString();
                styles.last().vertical = st.attributes().value("vertical").toString();
                styles.last().wrap = st.attributes().value("wrapText") == QLatin1String("1");
            }
        }

        QXmlStreamReader sh(unzipPart(path, "xl/worksheets/sheet1.xml"));
        QString ref;
        while (!sh.atEnd()) {
            sh.readNext();
            if (!sh.isStartElement())
                continue;
            const auto a = sh.attributes();
            if (sh.name() == QLatin1String("c")) {
                ref = a.value("r").toString();
                Cell& c = cells[ref];
                c.style = a.value("s").toInt();
                c.shared = a.value("t") == QLatin1String("s");
            } else if (sh.name() == QLatin1String("v")) {
                const QString v = sh.readElementText();
                cells[ref].text = cells[ref].shared ? strings.value(v.toInt()) : v;
            } else if (sh.name() == QLatin1String("f")) {
                cells[ref].formula = true;
            } else if (sh.name() == QLatin1String("mergeCell")) {
                merges << a.value("ref").toString();
            } else if (sh.name() == QLatin1String("col")) {
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    widths[c] = a.value("width").toDouble();
            }
        }
    }

    QString text(const QString& ref) const { return cells.value(ref).text; }
    Style style(const QString& ref) const { return styles.value(cells.value(ref).style); }

    QMap<QString, Cell> cells;
    QList<Style> styles;
    QStringList merges;
    QMap<int, double> widths;
};

// A week grid as the time-table screens build it: two header rows (the day's name over each of its
// periods, then the period names), then one row per class-division.
void fillWeekGrid(QTableWidget& grid, int days, int periods) {
    static const QStringList dayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const QStringList names = {"1/A", "10/B", "12/Commerce"};
    grid.setRowCount(2 + names.size() + 1);   // and the trailing empty row
    grid.setColumnCount(days * periods + 1);
    const auto set = [&grid](int r, int c, const QString& t) { grid.setItem(r, c, new QTableWidgetItem(t)); };
    set(0, 0, "Class Name");
    set(1, 0, "Class Name");
    for (int d = 0; d < days; ++d)
        for (int p = 1; p <= periods; ++p) {
            set(0, d * periods + p, dayNames[d]);
            set(1, d * periods + p, QString("P%1").arg(p));
        }
    for (int r = 0; r < names.size(); ++r) {
        set(r + 2, 0, names[r]);
        for (int c = 1; c < grid.columnCount(); ++c)
            set(r + 2, c, c % 3 == 0 ? QString() : QString("ENG"));
    }
    // Texts that a spreadsheet would take for a number or a formula.
    set(2, 1, "05");
    set(3, 1, "=1+1");
}

QString exportedPath(const DesktopRecorder& desktop) {
    return desktop.opened.isEmpty() ? QString() : desktop.opened.last();
}

}   // namespace

class tst_Export : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weekGrid_data();
    void weekGrid();
    void titlesAndPlaceOfTheWorkbook();
    void failures_data();
    void failures();
    void columnWidth();
};

void tst_Export::weekGrid_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("periods");
    QTest::addColumn<int>("lastDay");
    QTest::addColumn<bool>("formatDays");
    QTest::newRow("6 by 8, day blocks") << 6 << 8 << 8 << true;
    QTest::newRow("6 by 8, no day blocks") << 6 << 8 << 8 << false;
    QTest::newRow("one period per day") << 5 << 1 << 1 << true;
    // The grid keeps a whole day's columns for a shorter last day; its name spans all of them.
    QTest::newRow("short last day") << 6 << 8 << 5 << true;
}

void tst_Export::weekGrid() {
    QFETCH(int, days);
    QFETCH(int, periods);
    QFETCH(int, lastDay);
    QFETCH(bool, formatDays);
    testing::TestDatabase t;
    t.addState(1, "Goa");
    t.addCity(1, 1, "Panaji");
    t.setSchool(days, periods, lastDay, 0, 1);
    QTableWidget grid;
    fillWeekGrid(grid, days, periods);
    const int lastRow = grid.rowCount() - 1;
    const int lastCol = grid.columnCount() - 1;
    DesktopRecorder desktop;
    ExportFlexGridToExcel(grid, lastRow, lastCol, "ALL CLASS TIME TABLE", "", formatDays);
    QCOMPARE(desktop.opened.size(), 1);
    const Workbook book(exportedPath(desktop));

    // The merges: the five title rows across the grid, and the day blocks when asked.
    QStringList expected;
    for (int r = 1; r <= 5; ++r)
        expected << cellRef(r, 1) + ":" + cellRef(r, lastCol + 1);
    if (formatDays) {
        expected << "A6:A7";
        if (periods > 1)
            for (int i = 0; i < days; ++i)
                expected << cellRef(6, periods * i + 2) + ":" + cellRef(6, periods * (i + 1) + 1);
    }
    QStringList merges = book.merges;
    merges.sort();
    expected.sort();
    QCOMPARE(merges, expected);
    if (formatDays && days == 6 && periods == 8)
        QVERIFY(book.merges.contains("B6:I6") && book.merges.contains("AP6:AW6"));

    // The titles.
    QCOMPARE(book.text("A1"), QString("Test School"));
    QCOMPARE(book.text("A2"), QString("Street 1,Area 2"));
    QCOMPARE(book.text("A3"), QString("Panaji,Goa-400001"));
    QCOMPARE(book.text("A4"), QString("ALL CLASS TIME TABLE"));
    QCOMPARE(book.text("A5"), QString());
    for (const char* ref : {"A1", "A2", "A3", "A4"})
        QCOMPARE(book.style(ref).horizontal, QString("center"));
    QCOMPARE(book.style("A5").horizontal, QString());

    // Grid cell (r, c) in sheet cell (r + 6, c + 1), as text; the header rows as day blocks when asked.
    QCOMPARE(book.text("A6"), QString("Class Name"));
    QCOMPARE(book.text("A7"), formatDays ? QString() : QString("Class Name"));
    QCOMPARE(book.text("B6"), QString("Mon"));
    if (periods > 1) {
        QCOMPARE(book.text("C6"), formatDays ? QString() : QString("Mon"));
        QCOMPARE(book.text(cellRef(6, periods + 2)), QString("Tue"));
    }
    QCOMPARE(book.text("B7"), QString("P1"));
    QCOMPARE(book.text(cellRef(7, lastCol + 1)), QString("P%1").arg(periods));
    QCOMPARE(book.text("A8"), QString("1/A"));
    QCOMPARE(book.text("A10"), QString("12/Commerce"));
    QVERIFY(book.cells.contains(cellRef(lastRow + 6, lastCol + 1)));   // the trailing empty row goes too
    QVERIFY(!book.cells.contains(cellRef(lastRow + 7, 1)));
    QVERIFY(!book.cells.contains(cellRef(8, lastCol + 2)));
    for (const char* ref : {"B8", "B9"}) {
        QVERIFY(book.cells[ref].shared);
        QVERIFY(!book.cells[ref].formula);
    }
    QCOMPARE(book.text("B8"), QString("05"));
    QCOMPARE(book.text("B9"), QString("=1+1"));

    // Every grid cell is text with thin borders; column A is neither wrapped nor centred across, but
    // middled; every other column is wrapped and centred.
    for (int r = 6; r <= lastRow + 6; ++r)
        for (int c = 1; c <= lastCol + 1; ++c) {
            const Style s = book.style(cellRef(r, c));
            QVERIFY2(s.numFmtId == 49 && s.border, qPrintable(cellRef(r, c)));
            QCOMPARE(s.wrap, c > 1);
            QCOMPARE(s.horizontal, c > 1 ? QString("center") : QString());
            if (c == 1)
                QCOMPARE(s.vertical, QString("center"));
        }

    // Widths from the content: the names' column is wider than a period's, the titles widen nothing.
    for (int c = 1; c <= lastCol + 1; ++c)
        QVERIFY2(book.widths.value(c) > 0, qPrintable(columnName(c)));
    QVERIFY(book.widths.value(1) > book.widths.value(2));
    QVERIFY(book.widths.value(1) < 20);
}

void tst_Export::titlesAndPlaceOfTheWorkbook() {
    testing::TestDatabase t;
    QTableWidget grid(3, 4);
    grid.setItem(0, 0, new QTableWidgetItem("Day"));
    grid.setItem(0, 3, new QTableWidgetItem("Hidden column"));
    grid.setItem(1, 0, new QTableWidgetItem("Monday"));
    grid.setItem(1, 1, new QTableWidgetItem("ENG / ASK"));
    DesktopRecorder desktop;

    // Without a temporary folder from start-up, the workbook goes to Temp under the application folder.
    const QString temp = QDir(t.folder()).filePath("Temp");
    QVERIFY(!QDir(temp).exists());
    ExportFlexGridToExcel(grid, 2, 2, "CLASS TIME TABLE", "Class Name : 10  Division Name : B", false);
    QCOMPARE(desktop.opened.size(), 1);
    const QString first = desktop.opened[0];
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(temp).absoluteFilePath());
    QVERIFY(QFileInfo(first).fileName().startsWith("CLASS TIME TABLE - Class Name 10 Division Name B"));
    QVERIFY(first.endsWith(".xlsx"));
    const Workbook book(first);
    QCOMPARE(book.text("A4"), QString("CLASS TIME TABLE"));
    QCOMPARE(book.text("A5"), QString("Class Name : 10  Division Name : B"));
    QCOMPARE(book.text("A1"), QString());   // no school set up: empty school lines
    QVERIFY(book.merges.contains("A1:C1") && book.merges.contains("A5:C5"));
    QCOMPARE(book.text("A7"), QString("Monday"));
    QVERIFY(!book.cells.contains("D6"));   // the columns after the last one stay out

    // A second export of the same grid never writes over the first workbook (it may still be open).
    ExportFlexGridToExcel(grid, 2, 2, "CLASS TIME TABLE", "Class Name : 10  Division Name : B", false);
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(desktop.opened[1] != first);
    QVERIFY(QFile::exists(first) && QFile::exists(desktop.opened[1]));

    // The temporary folder of start-up is used when there is one; a one-column grid merges nothing.
    modVaviDizer::gstrTempPath = QDir(t.folder()).filePath("StartUpTemp");
    ExportFlexGridToExcel(grid, 1, 0, "Pending Periods", "", false);
    QCOMPARE(QFileInfo(desktop.opened[2]).absolutePath(),
             QFileInfo(modVaviDizer::gstrTempPath).absoluteFilePath());
    QCOMPARE(QFileInfo(desktop.opened[2]).fileName(), QString("Pending Periods.xlsx"));
    const Workbook narrow(desktop.opened[2]);
    QVERIFY(narrow.merges.isEmpty());
    QCOMPARE(narrow.text("A4"), QString("Pending Periods"));
    QCOMPARE(narrow.text("A7"), QString("Monday"));
}

void tst_Export::failures_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("no program opens it") << "open";
    QTest::newRow("folder cannot be made") << "write";
    QTest::newRow("beyond the grid") << "range";
}

void tst_Export::failures() {
    QFETCH(QString, failure);
    testing::TestDatabase t;
    QTableWidget grid(2, 3);
    grid.setItem(0, 0, new QTableWidgetItem("Teacher Name"));
    DesktopRecorder desktop;
    desktop.opens = failure != "open";
    int lastCol = 2;
    if (failure == "write") {
        // A file stands where the folder should be made.
        const QString blocker = QDir(t.folder()).filePath("blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        modVaviDizer::gstrTempPath = blocker + "/Temp";
    }
    if (failure == "range")
        lastCol = 3;

    try {
        ExportFlexGridToExcel(grid, 1, lastCol, "TEACHER TIME TABLE", "Teacher Name : Asha", false);
        QFAIL("the export did not fail");
    } catch (const ExportError& e) {
        const QString always = exportFailureText(e, ExportReport::SpreadsheetTextAlways);
        const QString own = exportFailureText(e, ExportReport::SpreadsheetTextWhenNotOpened);
        if (failure == "open") {
            // Written but not opened: the file stays, and the message says where it is.
            QCOMPARE(e.kind(), ExportError::Kind::NotOpened);
            QCOMPARE(desktop.opened, QStringList{e.path()});
            QVERIFY(QFile::exists(e.path()));
            QCOMPARE(always, kSpreadsheetNeededText + "\r\nThe Workbook Is Saved As " +
                                 QDir::toNativeSeparators(e.path()));
            QCOMPARE(own, always);
        } else {
            QCOMPARE(e.kind(), ExportError::Kind::NotWritten);
            QVERIFY(desktop.opened.isEmpty());
            QCOMPARE(always, kSpreadsheetNeededText);
            QCOMPARE(own, e.description());
            QVERIFY(!own.isEmpty() && own != kSpreadsheetNeededText);
            if (failure == "range") {
                QCOMPARE(own, QString("Subscript out of range"));
                QVERIFY(!QDir(QDir(t.folder()).filePath("Temp")).exists() ||
                        QDir(QDir(t.folder()).filePath("Temp")).isEmpty());
            }
        }
    }
    QCOMPARE(
        kSpreadsheetNeededText,
        QString(
            "If You Want To Use Export Option, Microsoft Excel Is Needed To Be Installed In Your System"));

    // Any other failure (the school's lines unreadable) gives its own description where asked.
    const data::DbError db(1, "no such table: SchoolSetup");
    QCOMPARE(exportFailureText(db, ExportReport::SpreadsheetTextWhenNotOpened),
             QString("no such table: SchoolSetup"));
    QCOMPARE(exportFailureText(db, ExportReport::SpreadsheetTextAlways), kSpreadsheetNeededText);
}

void tst_Export::columnWidth() {
    QCOMPARE(columnWidthFor(QString()), 0.0);
    QVERIFY(columnWidthFor("P1") > 0);
    QVERIFY(columnWidthFor("P1") < columnWidthFor("Class Name"));
    QVERIFY(columnWidthFor("WWW") > columnWidthFor("iii"));
    QCOMPARE(columnWidthFor("Mon\nSubramaniam"), columnWidthFor("Subramaniam"));
    QCOMPARE(columnWidthFor(QString(2000, 'W')), 255.0);
}

QTEST_MAIN(tst_Export)
#include "tst_export.moc"
