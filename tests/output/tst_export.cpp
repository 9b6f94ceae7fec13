// The spreadsheet export: the sheet's title rows, the grid's place, text cells, wrapping, borders and
// widths, the day blocks, where the workbook goes and what a failed export tells its caller.

#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "output/WorkbookWriter.h"
#include "support/ChildSays.h"
#include "support/NoFiles.h"
#include "support/Processes.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <unistd.h>

using namespace output;
using shell::WeekGrid;
using testing::cellRef;
using testing::columnName;
using testing::Style;
using testing::Workbook;

namespace {

const QStringList kDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// A week grid as the time-table screens build it: two header rows (the day's name over each of its
// periods, then the period names), then one row per class-division and a trailing empty row. Without
// day blocks the same texts stand in a plain list.
WeekGrid makeWeekGrid(int days, int periods, int lastDay, bool dayBlocks) {
    const shell::Week week{days, periods, lastDay, 1, kDayNames};
    WeekGrid grid = WeekGrid::weekByRows(week, "Class Name");
    if (!dayBlocks) {
        QStringList first, second;
        for (int c = 0; c < grid.columnCount(); ++c) {
            first << grid.text(0, c);
            second << grid.text(1, c);
        }
        grid = WeekGrid::list(first);
        const int r = grid.addRow();
        for (int c = 0; c < grid.columnCount(); ++c)
            grid.setText(r, c, second[c]);
    }
    const QStringList names = {"1/A", "10/B", "12/Commerce"};
    for (const QString& name : names) {
        const int r = grid.addRow();
        grid.setText(r, 0, name);
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setText(r, c, c % 3 == 0 ? QString() : QString("ENG"));
    }
    grid.addRow();
    // Texts that a spreadsheet would take for a number or a formula.
    grid.setText(2, 1, "05");
    grid.setText(3, 1, "=1+1");
    return grid;
}

// The heading lines as an exporting screen passes them: read from the school's row just before.
SchoolHeading schoolHeading() {
    modVaviDizer::LoadSchoolDetails();
    return {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity};
}

QString exportedPath(const DesktopRecorder& desktop) {
    return desktop.opened.isEmpty() ? QString() : desktop.opened.last();
}

// The child: begins the workbook of the file made for it at the path, and says whether it was refused.
int beginWorkbook(const QStringList& args) {
    try {
        const WorkbookWriter writer(args.value(0));
        testing::say("begun");
    } catch (const ExportError& e) {
        testing::say("refused: " + e.description());
    }
    return 0;
}

}   // namespace

class tst_Export : public QObject {
    Q_OBJECT

    QTemporaryDir m_exports;

private Q_SLOTS:
    void initTestCase();
    void weekGrid_data();
    void weekGrid();
    void daysByPeriodsWithAMergedPeriod();
    void titlesAndPlaceOfTheWorkbook();
    void fileNamesKeepEveryScript_data();
    void fileNamesKeepEveryScript();
    void longNameCutBetweenLetters();
    void exportsFolder();
    void writtenButNotOpened();
    void failures_data();
    void failures();
    void aNameTakenMeanwhileByNoFile_data();
    void aNameTakenMeanwhileByNoFile();
    void columnWidth();
};

// No test writes into the user's documents folder.
void tst_Export::initTestCase() {
    QVERIFY(m_exports.isValid());
    setExportsFolder(m_exports.filePath("Exports"));
}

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
    const WeekGrid grid = makeWeekGrid(days, periods, lastDay, formatDays);
    const int lastRow = grid.rowCount() - 1;
    const int lastCol = grid.columnCount() - 1;
    QCOMPARE(lastCol, days * periods);
    DesktopRecorder desktop;
    const ExportedWorkbook exported =
        ExportFlexGridToExcel(grid, schoolHeading(), "ALL CLASS TIME TABLE", "");
    QCOMPARE(desktop.opened, QStringList{exported.path});
    QVERIFY(exported.opened);
    QCOMPARE(exportDoneText(exported), QString());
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

// A one-class grid: days as rows from a first working day other than Monday, a short last day, and a
// lesson that spans two periods; no header is merged.
void tst_Export::daysByPeriodsWithAMergedPeriod() {
    testing::TestDatabase t;
    const shell::Week week{3, 4, 2, 6, kDayNames};
    WeekGrid grid = WeekGrid::daysByPeriods(week, "Day", {"P1", "P2", "P3", "P4"});
    grid.setText(1, 2, "MAT");
    grid.addSpan({1, 2, 1, 2});
    grid.setText(3, 1, "05");
    grid.setText(0, 4, "   P4   ");   // padded to centre it on screen: the sheet centres by itself
    DesktopRecorder desktop;
    const Workbook book(ExportFlexGridToExcel(grid, {"A School", "Road 1,Area 2", "Town,State-1"},
                                              "CLASS TIME TABLE", "Class Name : 10  Division Name : B")
                            .path);
    QStringList merges = book.merges;
    merges.sort();
    QCOMPARE(merges, QStringList({"A1:E1", "A2:E2", "A3:E3", "A4:E4", "A5:E5", "C7:D7"}));
    QCOMPARE(book.text("A1"), QString("A School"));
    QCOMPARE(book.text("A3"), QString("Town,State-1"));
    QCOMPARE(book.text("A6"), QString("Day"));
    QCOMPARE(book.text("E6"), QString("P4"));
    QCOMPARE(book.text("A7"), QString("Saturday"));
    QCOMPARE(book.text("A8"), QString("Sunday"));
    QCOMPARE(book.text("A9"), QString("Monday"));
    QCOMPARE(book.text("C7"), QString("MAT"));
    QCOMPARE(book.text("B9"), QString("05"));
    QVERIFY(book.cells.contains("E9") && !book.cells.contains("A10") && !book.cells.contains("F6"));
}

void tst_Export::titlesAndPlaceOfTheWorkbook() {
    testing::TestDatabase t;
    WeekGrid grid = WeekGrid::list({"Day", "P1", "P2"});
    grid.setText(grid.addRow(), 0, "Monday");
    grid.setText(1, 1, "ENG / ASK");
    grid.addRow();
    DesktopRecorder desktop;

    // The workbook goes into the exports folder, made when missing, under a name made of the titles.
    const QString folder = output::exportsFolder();
    QVERIFY(QDir(folder).removeRecursively());
    ExportFlexGridToExcel(grid, schoolHeading(), "CLASS TIME TABLE", "Class Name : 10  Division Name : B");
    QCOMPARE(desktop.opened.size(), 1);
    const QString first = desktop.opened[0];
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    QVERIFY(QFileInfo(first).fileName().startsWith("CLASS TIME TABLE - Class Name 10 Division Name B"));
    QVERIFY(first.endsWith(".xlsx"));
    const Workbook book(first);
    QCOMPARE(book.text("A4"), QString("CLASS TIME TABLE"));
    QCOMPARE(book.text("A5"), QString("Class Name : 10  Division Name : B"));
    QCOMPARE(book.text("A1"), QString());   // no school set up: empty school lines
    QVERIFY(book.merges.contains("A1:C1") && book.merges.contains("A5:C5"));
    QCOMPARE(book.text("A7"), QString("Monday"));
    QVERIFY(!book.cells.contains("D6"));   // nothing beyond the grid's columns

    // A second export of the same grid never writes over the first workbook (it may still be open).
    ExportFlexGridToExcel(grid, schoolHeading(), "CLASS TIME TABLE", "Class Name : 10  Division Name : B");
    QCOMPARE(desktop.opened.size(), 2);
    QVERIFY(desktop.opened[1] != first);
    QVERIFY(QFile::exists(first) && QFile::exists(desktop.opened[1]));

    // A one-column grid merges nothing.
    WeekGrid narrow = WeekGrid::list({"Day"});
    narrow.setText(narrow.addRow(), 0, "Monday");
    ExportFlexGridToExcel(narrow, schoolHeading(), "Pending Periods", "");
    QCOMPARE(QFileInfo(desktop.opened[2]).fileName(), QString("Pending Periods.xlsx"));
    const Workbook narrowBook(desktop.opened[2]);
    QVERIFY(narrowBook.merges.isEmpty());
    QCOMPARE(narrowBook.text("A4"), QString("Pending Periods"));
    QCOMPARE(narrowBook.text("A7"), QString("Monday"));
}

void tst_Export::fileNamesKeepEveryScript_data() {
    QTest::addColumn<QString>("Title1");
    QTest::addColumn<QString>("Title2");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Kannada class, division in angle brackets")
        << "CLASS TIME TABLE" << QString::fromUtf8("Class Name : ಎಂಟು  Division Name : <b>")
        << QString::fromUtf8("CLASS TIME TABLE - Class Name ಎಂಟು Division Name b.xlsx");
    QTest::newRow("Devanagari class and division")
        << "CLASS - TEACHER TIME TABLE" << QString::fromUtf8("Class Name : आठवीं  Division Name : क")
        << QString::fromUtf8("CLASS - TEACHER TIME TABLE - Class Name आठवीं Division Name क.xlsx");
    QTest::newRow("Devanagari name with its own digits")
        << "TEACHER TIME TABLE" << QString::fromUtf8("Teacher Name : श्रीमती सीता १२")
        << QString::fromUtf8("TEACHER TIME TABLE - Teacher Name श्रीमती सीता १२.xlsx");
    QTest::newRow("accented Latin letters")
        << "TEACHER TIME TABLE" << QString::fromUtf8("Teacher Name : Zoë Núñez-Çelik")
        << QString::fromUtf8("TEACHER TIME TABLE - Teacher Name Zoë Núñez-Çelik.xlsx");
    QTest::newRow("what a file name cannot hold")
        << "TEACHER TIME TABLE"
        << "Teacher Name : A/B\\C:D*E?F\"G<H>I|J"
        << "TEACHER TIME TABLE - Teacher Name A-B-C D E F G H I-J.xlsx";
    QTest::newRow("control characters")
        << "TEACHER TIME TABLE"
        << QString("Teacher Name : Asha\tRao\nK") + QChar(0x01) + "L" + QChar(0x7f) + "M" + QChar(0x9b) + "N"
        << "TEACHER TIME TABLE - Teacher Name Asha Rao K L M N.xlsx";
    QTest::newRow("punctuation a file name holds")
        << "CLASS TIME TABLE"
        << "Class Name : 10 & 11, Sec. #2 (Morning)  Division Name : A+B's"
        << "CLASS TIME TABLE - Class Name 10 & 11, Sec. #2 (Morning) Division Name A+B's.xlsx";
}

// A workbook is named after its titles in whatever script they are written: only what a file name cannot
// hold gives way, to a dash where it parts two names and a blank elsewhere. The sheet holds the titles
// exactly.
void tst_Export::fileNamesKeepEveryScript() {
    QFETCH(QString, Title1);
    QFETCH(QString, Title2);
    QFETCH(QString, fileName);
    testing::TestDatabase t;
    QTemporaryDir folder;
    setExportsFolder(folder.path());
    WeekGrid grid = WeekGrid::list({"Day", "P1"});
    grid.setText(grid.addRow(), 0, "Monday");
    DesktopRecorder desktop;
    const ExportedWorkbook exported = ExportFlexGridToExcel(grid, schoolHeading(), Title1, Title2);
    setExportsFolder(m_exports.filePath("Exports"));
    QCOMPARE(QFileInfo(exported.path).fileName(), fileName);
    QCOMPARE(QFileInfo(exported.path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    QVERIFY(QFile::exists(exported.path));
    const Workbook book(exported.path);
    QCOMPARE(book.text("A4"), Title1);
    QCOMPARE(book.text("A5"), Title2);
}

// A name too long for a file name is cut between two letters (never between a letter and its vowel sign)
// and the whole name fits the folder's file system, with room for the number of a second export.
void tst_Export::longNameCutBetweenLetters() {
    testing::TestDatabase t;
    QTemporaryDir folder;
    setExportsFolder(folder.path());
    // "ಅ" and then "ಕು" (a letter and its vowel sign) over and over: 101 letters, 201 characters.
    QString name = QString::fromUtf8("ಅ");
    for (int k = 0; k < 100; ++k)
        name += QString::fromUtf8("ಕು");
    WeekGrid grid = WeekGrid::list({"Day", "P1"});
    grid.setText(grid.addRow(), 0, "Monday");
    DesktopRecorder desktop;
    const QString title2 = "Teacher Name : " + name;
    const QString first = ExportFlexGridToExcel(grid, schoolHeading(), "TEACHER TIME TABLE", title2).path;
    const QString second = ExportFlexGridToExcel(grid, schoolHeading(), "TEACHER TIME TABLE", title2).path;
    setExportsFolder(m_exports.filePath("Exports"));

    const QString lead = "TEACHER TIME TABLE - Teacher Name ";
    const QString base = QFileInfo(first).completeBaseName();
    QVERIFY2(base.startsWith(lead), qPrintable(base));
    const QString kept = base.mid(lead.size());
    QVERIFY2(kept.size() > 10 && name.startsWith(kept), qPrintable(kept));
    QVERIFY2(kept.size() % 2 == 1, "a vowel sign parted from its letter");
    QCOMPARE(QFileInfo(second).fileName(), base + " (2).xlsx");
    const long limit = ::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX);
    for (const QString& path : {first, second})
        QVERIFY(QFile::encodeName(QFileInfo(path).fileName()).size() <= (limit > 0 ? limit : 255));
    QCOMPARE(Workbook(first).text("A5"), title2);
}

// Without a folder set by a test: the user's documents folder, else the application folder.
void tst_Export::exportsFolder() {
    testing::TestDatabase t;
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString fake = QDir(t.folder()).filePath("home");
    QVERIFY(QDir().mkpath(fake));
    qputenv("HOME", QFile::encodeName(fake));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(fake + "/.config"));
    setExportsFolder(QString());

    const QString noDocuments = output::exportsFolder();
    QVERIFY(QDir(fake).mkdir("Documents"));
    const QString documents = output::exportsFolder();

    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
    setExportsFolder(m_exports.filePath("Exports"));

    QCOMPARE(noDocuments, QDir(modVaviDizer::ApplicationFolder()).filePath("Exports"));
    QCOMPARE(documents, QDir(fake).filePath("Documents/VaviDizer Exports"));
    QCOMPARE(output::exportsFolder(), m_exports.filePath("Exports"));
}

// No program opens the workbook: no failure; the file stays in the exports folder and the text for the
// user says where.
void tst_Export::writtenButNotOpened() {
    testing::TestDatabase t;
    WeekGrid grid = WeekGrid::list({"Teacher Name", "", ""});
    grid.addRow();
    DesktopRecorder desktop;
    desktop.opens = false;
    const ExportedWorkbook exported =
        ExportFlexGridToExcel(grid, schoolHeading(), "TEACHER TIME TABLE", "Teacher Name : Asha");
    QVERIFY(!exported.opened);
    QCOMPARE(desktop.opened, QStringList{exported.path});
    QVERIFY(QFile::exists(exported.path));
    QCOMPARE(QFileInfo(exported.path).absolutePath(), QFileInfo(output::exportsFolder()).absoluteFilePath());
    QCOMPARE(exportDoneText(exported), "The Workbook Is Saved As " + QDir::toNativeSeparators(exported.path));
}

void tst_Export::failures_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("folder cannot be made") << "write";
    QTest::newRow("no column") << "empty";
}

void tst_Export::failures() {
    QFETCH(QString, failure);
    testing::TestDatabase t;
    WeekGrid grid = WeekGrid::list(failure == "empty" ? QStringList() : QStringList{"Teacher Name", "", ""});
    grid.addRow();
    DesktopRecorder desktop;
    desktop.opens = failure != "open";
    if (failure == "write") {
        // A file stands where the folder should be made.
        const QString blocker = QDir(t.folder()).filePath("blocker");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        setExportsFolder(blocker + "/Exports");
    }

    try {
        ExportFlexGridToExcel(grid, schoolHeading(), "TEACHER TIME TABLE", "Teacher Name : Asha");
        QFAIL("the export did not fail");
    } catch (const ExportError& e) {
        setExportsFolder(m_exports.filePath("Exports"));
        const QString always = exportFailureText(e, ExportReport::SpreadsheetTextAlways);
        const QString own = exportFailureText(e, ExportReport::SpreadsheetTextWhenNotWritten);
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(always, shown::kSpreadsheetNeededText);
        QCOMPARE(own, e.description());
        QVERIFY(!own.isEmpty() && own != shown::kSpreadsheetNeededText);
    }
    QCOMPARE(
        shown::kSpreadsheetNeededText,
        QString(
            "If You Want To Use Export Option, Microsoft Excel Is Needed To Be Installed In Your System"));

    // Any other failure (the school's lines unreadable) gives its own description where asked.
    const data::DbError db(1, "no such table: SchoolSetup");
    QCOMPARE(exportFailureText(db, ExportReport::SpreadsheetTextWhenNotWritten),
             QString("no such table: SchoolSetup"));
    QCOMPARE(exportFailureText(db, ExportReport::SpreadsheetTextAlways), shown::kSpreadsheetNeededText);
}

void tst_Export::aNameTakenMeanwhileByNoFile_data() { testing::noFileRows(); }

// Between the making of the workbook's file and its writing, something that is no regular file took its
// name (in a folder of a group, another member may rename names there): the workbook is refused by name at
// once (a named pipe held it in open() for ever), and what stands there is left as it was.
void tst_Export::aNameTakenMeanwhileByNoFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = newExportPath("Class Time Table", "10-A");
    QVERIFY(QFile::remove(path));
    QVERIFY(testing::makeNoFile(path, kind));
    const QString before = testing::whatIsAt(path);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", path});
    const bool ended = testing::ended(child);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    const QStringList said =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(ended, qPrintable("the workbook waits: " + said.join(" | ")));
    QCOMPARE(said, QStringList{QString("refused: The file %1 cannot be written: %2.")
                                   .arg(QDir::toNativeSeparators(path), reason)});
    QCOMPARE(testing::whatIsAt(path), before);
    QVERIFY(QFile::remove(path));
}

void tst_Export::columnWidth() {
    QCOMPARE(columnWidthFor(QString()), 0.0);
    QVERIFY(columnWidthFor("P1") > 0);
    QVERIFY(columnWidthFor("P1") < columnWidthFor("Class Name"));
    QVERIFY(columnWidthFor("WWW") > columnWidthFor("iii"));
    QCOMPARE(columnWidthFor("Mon\nSubramaniam"), columnWidthFor("Subramaniam"));
    QCOMPARE(columnWidthFor(QString(2000, 'W')), 255.0);
}

VD_TEST_MAIN_WITH_CHILD(tst_Export, beginWorkbook)
#include "tst_export.moc"
