// The banded report: heading lines, page headers and numbers, groups with their sums, text kept within
// its column, controls found by name, and the preview that keeps its own copy of the report.

#include "output/ListLayouts.h"
#include "output/Report.h"
#include "output/SubstitutionReports.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ReportPreview.h"
#include "support/PdfText.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <QtTest>

using namespace output;
using testing::nonEmptyLines;
using testing::pdfPages;

namespace {

data::Rows makeRows(const QStringList& columns, const QList<QVariantList>& values) {
    auto names = std::make_shared<const QStringList>(columns);
    data::Rows rows;
    for (const QVariantList& v : values)
        rows.emplace_back(names, std::vector<QVariant>(v.begin(), v.end()));
    return rows;
}

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;   // points
};

// Every word of a page (the first unless told) with its box.
QList<Word> pdfWords(const QString& pdf, int page = 1) {
    const QString number = QString::number(page);
    const QString html = testing::runPdfToText({QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                                QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    QList<Word> words;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            Word w{QString(), a.value("xMin").toDouble(), a.value("yMin").toDouble(),
                   a.value("xMax").toDouble(), a.value("yMax").toDouble()};
            w.text = xml.readElementText();
            words << w;
        }
    }
    return words;
}

double points(double mm) { return mm * 72.0 / 25.4; }

// The report's left edge on an A4 page with 12 mm margins, where the report is centred.
double reportLeft(double reportWidth) { return points(12 + (186 - reportWidth) / 2); }

QList<QPrintPreviewDialog*> visiblePreviews() {
    QList<QPrintPreviewDialog*> l;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible())
            l << d;
    return l;
}

// The heading lines as a printing screen passes them: read from the school's row just before the print.
SchoolHeading schoolHeading() {
    modVaviDizer::LoadSchoolDetails();
    return {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity};
}

}   // namespace

class tst_Report : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void groupedReportOverSeveralPages_data();
    void groupedReportOverSeveralPages();
    void groupsKeepTheirHeadersAndFooters_data();
    void groupsKeepTheirHeadersAndFooters();
    void headingDateTime_data();
    void headingDateTime();
    void setReportHeadingFillsTheSixLines();
    void longHeadingLinesWrapWhole_data();
    void longHeadingLinesWrapWhole();
    void longTextStaysInItsColumn_data();
    void longTextStaysInItsColumn();
    void stackedLinesGrowWithTheirText();
    void controlsFoundByNameAndChecked();
    void emptyReportPrintsItsHeadings();
    void previewKeepsItsOwnCopy();
    void previewWindowPerLayout();
    void previewOutlivesTheScreen();
    void failedPrintIsReported();
    void previewPrintsByKeys();

private:
    QTemporaryDir m_dir;
};

void tst_Report::groupedReportOverSeveralPages_data() {
    QTest::addColumn<bool>("pageNumbers");
    QTest::newRow("page numbers") << true;
    QTest::newRow("no page footer") << false;
}

void tst_Report::groupedReportOverSeveralPages() {
    QFETCH(bool, pageNumbers);
    testing::TestDatabase t;
    t.addState(1, "Maharashtra");
    t.addCity(1, 1, "Mumbai");
    t.setSchool(6, 8, 8, 4, 1);

    // Six teachers with fourteen classes each: far more than one page.
    const QStringList teachers = {"Asha Kulkarni", "Bhaskar Rao",    "Chitra Menon",
                                  "Deepak Shah",   "Esther D'Souza", "Farid Khan"};
    QList<QVariantList> values;
    QList<int> sums;
    int serial = 0;
    for (int t = 0; t < teachers.size(); ++t) {
        int total = 0;
        for (int c = 1; c <= 14; ++c) {
            const int periods = 1 + (t + c) % 6;
            total += periods;
            values << QVariantList{teachers[t], ++serial, QString("%1/A").arg(c), "Mathematics", periods};
        }
        sums << total;
    }

    Report r("drTestRegister", "Test Register");
    addTable(r, {{"Sl.No", "RowNo", 15, Align::Center},
                 {"Class Name", "ClassName", 40},
                 {"Subject Name", "SubjectName", 60},
                 {"Periods", "Periods", 25, Align::Right}});
    r.groupBy = {"teachername"};
    r.groupHeader.add(label("Teacher Name :", 0, 32).inBold()).add(field("TeacherName", 32, 108).inBold());
    r.groupHeader.lineBelow = true;
    r.groupFooter.add(label("Total Periods :", 55, 60, Align::Right).inBold()).add(sum("Periods", 115, 25));
    r.groupFooter.lineAbove = r.groupFooter.lineBelow = true;
    r.groupFooter.spaceAfter = 3;
    if (pageNumbers)
        r.pageFooter.add(pageNumber(Align::Right));
    r.rows = makeRows({"TeacherName", "RowNo", "ClassName", "SubjectName", "Periods"}, values);
    SetReportHeading(r, schoolHeading(), "WORK ALLOTMENT REGISTER", "Teacherwise List");

    const QString pdf = m_dir.filePath(QString("grouped-%1.pdf").arg(pageNumbers));
    renderToPdf(r, pdf);
    const QStringList pages = pdfPages(pdf);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));

    // The heading lines, in order, on page 1 only.
    const QStringList first = nonEmptyLines(pages[0]);
    QVERIFY(first.size() > 6);
    QCOMPARE(first[0].trimmed(), QString("Test School"));
    QCOMPARE(first[1].trimmed(), QString("Street 1,Area 2"));
    QCOMPARE(first[2].trimmed(), QString("Mumbai,Maharashtra-400001"));
    QVERIFY2(QRegularExpression(R"(^Date : \d\d/[A-Z][a-z][a-z]/\d{4}, Time : \d\d:\d\d [AP]M$)")
                 .match(first[3].trimmed())
                 .hasMatch(),
             qPrintable(first[3]));
    QCOMPARE(first[4].trimmed(), QString("WORK ALLOTMENT REGISTER"));
    QCOMPARE(first[5].trimmed(), QString("Teacherwise List"));

    QString all;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = nonEmptyLines(pages[p]);
        if (p > 0)
            QVERIFY(!pages[p].contains("Test School"));
        // The page header on every page, under the heading on page 1 and at the top of the others.
        const int headerLine = p == 0 ? 6 : 0;
        QVERIFY2(
            lines[headerLine].contains(QRegularExpression(R"(Sl\.No\s+Class Name\s+Subject Name\s+Periods)")),
            qPrintable(lines[headerLine]));
        // The page number closes every page of a layout that has one, and no other.
        if (pageNumbers)
            QCOMPARE(lines.last().trimmed(), QString::number(p + 1));
        else
            QVERIFY(!QRegularExpression(R"(^\d+$)").match(lines.last().trimmed()).hasMatch());
        // A group's header never ends a page: its first row goes with it.
        const int lastHeader = int(lines.lastIndexOf(QRegularExpression(".*Teacher Name :.*")));
        if (lastHeader >= 0)
            QVERIFY(lastHeader + 1 < lines.size() && lines[lastHeader + 1].contains("Mathematics"));
        all += pages[p];
    }

    // Each group once, in order, its header before its rows and its sum after them.
    int from = 0;
    for (int t = 0; t < teachers.size(); ++t) {
        const QRegularExpression header(
            QString(R"(Teacher Name :\s+%1)").arg(QRegularExpression::escape(teachers[t])));
        const int h = int(all.indexOf(header, from));
        QVERIFY2(h >= from, qPrintable(teachers[t]));
        QCOMPARE(all.count(header), 1);
        const int s =
            int(all.indexOf(QRegularExpression(QString(R"(Total Periods :\s+%1\b)").arg(sums[t])), h));
        QVERIFY2(s > h, qPrintable(teachers[t]));
        const int nextHeader = int(all.indexOf("Teacher Name :", h + 1));
        QVERIFY(nextHeader < 0 || s < nextHeader);
        from = s;
    }
    QCOMPARE(int(all.count("Mathematics")), int(values.size()));
}

void tst_Report::groupsKeepTheirHeadersAndFooters_data() {
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<QList<int>>("firstLines");   // the first group's lines, one report for each
    QTest::addColumn<double>("bandHeight");       // mm; 0: every band as tall as its text
    QList<int> growing;
    for (int n = 36; n <= 60; n += 2)
        growing << n;
    QTest::newRow("groups may split") << false << growing << 0.0;
    QTest::newRow("groups kept together") << true << growing << 0.0;
    // Bands of fixed height put the page end exactly: the heading block 50 mm and its 3 mm below, the
    // captions 9.5 mm, the page number 10 mm leave 273 - 72.5 = 200.5 mm for the groups, and a group of
    // n lines takes 10 (n + 2) mm. After a first group of 17 lines 10.5 mm are left: the next group's
    // header fits there, its header and first line do not. 16 lines leave room for both, 18 for neither.
    QTest::newRow("header fits at the page end, its first line does not")
        << false << QList<int>{16, 17, 18} << 10.0;
}

// Wherever a page ends in a group (the first group grows a line at a time across the foot of the first
// page), a group's header never ends a page and its footer never starts one, and nothing stands over the
// page number; a layout that keeps its groups together prints each short group on one page.
void tst_Report::groupsKeepTheirHeadersAndFooters() {
    QFETCH(bool, keepTogether);
    QFETCH(QList<int>, firstLines);
    QFETCH(double, bandHeight);
    for (int lineCount : firstLines) {
        QList<QVariantList> values;
        for (int k = 1; k <= lineCount; ++k)
            values << QVariantList{"Asha Kulkarni", QString("Line %1").arg(k), 1};
        for (const char* teacher : {"Bhaskar Rao", "Chitra Menon"})
            for (int k = 1; k <= 3; ++k)
                values << QVariantList{teacher, QString("Line %1").arg(k), 1};
        Report r("drTestRegister", "Test Register");
        addTable(r, {{"Line", "Line", 60}, {"Periods", "Periods", 25, Align::Right}});
        r.groupBy = {"TeacherName"};
        r.keepGroupsTogether = keepTogether;
        r.groupHeader.add(label("Teacher Name :", 0, 30).inBold()).add(field("TeacherName", 30, 55).inBold());
        r.groupFooter.add(label("Total Periods :", 0, 60, Align::Right).inBold()).add(sum("Periods", 60, 25));
        r.groupFooter.lineAbove = r.groupFooter.lineBelow = true;
        r.pageFooter.add(pageNumber());
        if (bandHeight > 0) {
            r.reportHeader.minHeight = 5 * bandHeight;
            r.pageHeader.minHeight = bandHeight - 0.5;
            for (Band* b : {&r.groupHeader, &r.detail, &r.groupFooter, &r.pageFooter})
                b->minHeight = bandHeight;
        }
        r.rows = makeRows({"TeacherName", "Line", "Periods"}, values);
        const QString pdf =
            m_dir.filePath(QString("kept-%1-%2-%3.pdf").arg(keepTogether).arg(lineCount).arg(bandHeight));
        renderToPdf(r, pdf);
        const QStringList pages = pdfPages(pdf);
        QVERIFY(pages.size() >= 2);
        QMap<QString, QSet<int>> pagesOf;   // the pages a short group's lines stand on
        for (int p = 0; p < pages.size(); ++p) {
            QStringList lines = nonEmptyLines(pages[p]);
            // Between the captions (under the heading's six lines on page 1) and the page number.
            lines = lines.mid(p == 0 ? 7 : 1, lines.size() - (p == 0 ? 8 : 2));
            const QString where = QString("%1 lines, page %2").arg(lineCount).arg(p + 1);
            QVERIFY2(!lines.isEmpty(), qPrintable(where));
            QVERIFY2(!lines.first().contains("Total Periods"), qPrintable(where));
            QVERIFY2(!lines.last().contains("Teacher Name"), qPrintable(where));
            QString group;
            for (const QString& l : lines)
                if (l.contains("Teacher Name :"))
                    group = l.section(':', 1).trimmed();
                else if (!group.isEmpty() && group != "Asha Kulkarni")
                    pagesOf[group].insert(p);
            // The page number is the lowest of the words that read as it; every other word ends above it.
            const QList<Word> words = pdfWords(pdf, p + 1);
            const Word* number = nullptr;
            for (const Word& w : words)
                if (w.text == QString::number(p + 1) && (!number || w.yMin > number->yMin))
                    number = &w;
            QVERIFY2(number, qPrintable(where));
            for (const Word& w : words)
                QVERIFY2(&w == number || w.yMax <= number->yMin,
                         qPrintable(QString("%1: %2 over the page footer").arg(where, w.text)));
        }
        if (keepTogether)
            for (const QString& g : {QString("Bhaskar Rao"), QString("Chitra Menon")})
                QVERIFY2(pagesOf[g].size() == 1, qPrintable(QString("%1, %2 lines").arg(g).arg(lineCount)));
    }
}

void tst_Report::headingDateTime_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("line");
    QTest::newRow("afternoon") << QDateTime(QDate(2008, 1, 5), QTime(15, 7))
                               << " Date : 05/Jan/2008, Time : 03:07 PM";
    QTest::newRow("morning") << QDateTime(QDate(2023, 12, 31), QTime(9, 5))
                             << " Date : 31/Dec/2023, Time : 09:05 AM";
    QTest::newRow("after midnight") << QDateTime(QDate(2010, 6, 1), QTime(0, 30))
                                    << " Date : 01/Jun/2010, Time : 12:30 AM";
    QTest::newRow("noon") << QDateTime(QDate(2010, 6, 1), QTime(12, 0))
                          << " Date : 01/Jun/2010, Time : 12:00 PM";
}

void tst_Report::headingDateTime() {
    QFETCH(QDateTime, when);
    QFETCH(QString, line);
    QLocale::setDefault(QLocale(QLocale::German));   // the desktop's language never shows through
    QCOMPARE(output::headingDateTime(when), line);
    QLocale::setDefault(QLocale::c());
}

void tst_Report::setReportHeadingFillsTheSixLines() {
    testing::TestDatabase t;
    Report r("drTest", "Test");
    const QStringList names = {"lblCompanyName",  "lblAddress",       "lblCityPincodeState",
                               "lblUserDateTime", "lblReportHeading", "lblSubHeading"};
    const QStringList design = {"CompanyName",  "Address",       "CityPincodeState",
                                "UserDateTime", "ReportHeading", "SubHeading"};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(r.reportHeader.items[size_t(k)].name, names[k]);
        QCOMPARE(r.control("Section4", names[k]).text, design[k]);
    }

    // No school yet: the school's lines stay empty.
    SetReportHeading(r, schoolHeading(), "LIST OF SUBJECTS", "");
    QCOMPARE(r.control("Section4", "lblCompanyName").text, QString());
    QCOMPARE(r.control("Section4", "lblCityPincodeState").text, QString());
    QVERIFY(r.control("Section4", "lblUserDateTime").text.startsWith(" Date : "));
    QCOMPARE(r.control("Section4", "lblReportHeading").text, QString("LIST OF SUBJECTS"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, QString());

    // The lines are the ones passed in, read again by the screen at each print.
    t.addState(1, "Kerala");
    t.addCity(1, 1, "Kochi");
    t.setSchool(5, 6, 6, 3, 1);
    SetReportHeading(r, schoolHeading(), "LEAVE LIST", "From 01/Jan/2024 To 31/Jan/2024");
    QCOMPARE(r.control("Section4", "lblCompanyName").text, QString("Test School"));
    QCOMPARE(r.control("Section4", "lblAddress").text, QString("Street 1,Area 2"));
    QCOMPARE(r.control("Section4", "lblCityPincodeState").text, QString("Kochi,Kerala-400001"));
    QCOMPARE(r.control("Section4", "lblSubHeading").text, QString("From 01/Jan/2024 To 31/Jan/2024"));

    // Never the database's lines behind the caller's back.
    SetReportHeading(r, {"Other School", "Lane 3,Ward 4", "Kochi,Kerala-682001"}, "LIST OF SUBJECTS", "");
    QCOMPARE(r.control("Section4", "lblCompanyName").text, QString("Other School"));
    QCOMPARE(r.control("Section4", "lblAddress").text, QString("Lane 3,Ward 4"));
    QCOMPARE(r.control("Section4", "lblCityPincodeState").text, QString("Kochi,Kerala-682001"));
}

void tst_Report::longHeadingLinesWrapWhole_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("firstBodyWord");   // a word of the line that follows the heading
    QTest::newRow("ruled list with page numbers") << "drSubjectList"
                                                  << "Sl.No";
    QTest::newRow("grouped register without a page header") << "drLeaveList"
                                                            << "Leave";
    QTest::newRow("stacked address blocks") << "drTeachersAddress"
                                            << "Bhaskar";
}

// A school's name of 100 letters and an address line of 201 (the most School Setup takes) wrap within the
// page at their blanks and push the report down: every word of them is on the page, in order, inside the
// page's margins and above the report's first line.
void tst_Report::longHeadingLinesWrapWhole() {
    QFETCH(QString, layout);
    QFETCH(QString, firstBodyWord);
    const QString name = "Sri Venkateswara Vidya Mandir Higher Secondary School and Junior College of "
                         "Science, Commerce & Arts";
    const QString address =
        "Plot No. 1234/5678, Sri Krishna Devaraya Nagar Extension, Near Government Bus Stand and Main Markets"
        ","
        "Opposite Sree Kanyaka Parameswari Temple, Behind District Court Complex, Kalyanadurgam Road "
        "Junction";
    QCOMPARE(name.size(), 100);
    QCOMPARE(address.size(), 201);

    Report r =
        layout == "drSubjectList" ? drSubjectList(makeRows({"RowNo", "SubjectName", "SubjectShortName"},
                                                           {{1, "English", "ENG"}, {2, "Hindi", "HIN"}}))
        : layout == "drLeaveList"
            ? drLeaveList(makeRows({"LeaveDate", "TeacherName", "Leave", "Leaveday"},
                                   {{"2024-01-17", "Asha Kulkarni", "Full Day", "1"}}))
            : drTeachersAddress(
                  makeRows({"TeacherName", "address1", "address2", "citypin", "state"},
                           {{"Bhaskar Rao", "Flat 12", "Shanti Niwas", "Pune-411001", "Maharashtra"}}));
    SetReportHeading(r, {name, address, "Tirupati,Andhra Pradesh-517501"}, "LIST OF SUBJECTS", "");
    const QString pdf = m_dir.filePath(layout + "-long-heading.pdf");
    renderToPdf(r, pdf);

    const QList<Word> words = pdfWords(pdf);
    const auto body =
        std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == firstBodyWord; });
    QVERIFY2(body != words.end(), qPrintable(firstBodyWord));
    const QStringList expected = (name + ' ' + address).split(' ', Qt::SkipEmptyParts);
    int k = 0;
    for (auto w = words.begin(); w != body && k < expected.size(); ++w) {
        if (w->text != expected[k])
            continue;
        QVERIFY2(w->xMin >= points(12) - 0.5 && w->xMax <= points(198) + 0.5,
                 qPrintable(w->text + " beyond the page's margins"));
        QVERIFY2(w->yMax <= body->yMin, qPrintable(w->text + " over the report's first line"));
        ++k;
    }
    QVERIFY2(k == expected.size(), qPrintable(QString("missing from \"%1\" on").arg(expected.value(k))));
}

void tst_Report::longTextStaysInItsColumn_data() {
    QTest::addColumn<bool>("canGrow");
    QTest::newRow("wraps") << true;
    QTest::newRow("cut short") << false;
}

void tst_Report::longTextStaysInItsColumn() {
    QFETCH(bool, canGrow);
    const QString longName = "Venkataramanan Subramaniam Krishnamurthy Iyengar Chidambaranathan";
    Report r("drTestWidth", "Width");
    addTable(r, {{"Sl.No", "RowNo", 12, Align::Center},
                 {"Teacher Name", "TeacherName", 30},
                 {"Next", "Next", 30, Align::Right}});
    r.detail.canGrow = canGrow;
    r.rows = makeRows({"RowNo", "TeacherName", "Next"}, {{1, longName, "NEXTCOLUMN"}});
    const QString pdf = m_dir.filePath(QString("width-%1.pdf").arg(canGrow));
    renderToPdf(r, pdf);

    const double left = reportLeft(72) + points(12);
    const double right = left + points(30);
    const QStringList nameWords = longName.split(' ');
    QString shown;
    bool sawNext = false;
    for (const Word& w : pdfWords(pdf)) {
        if (w.text == "NEXTCOLUMN") {
            sawNext = true;
            QVERIFY(w.xMin >= right);
        }
        // Any piece of the long name lies within its column.
        if (longName.contains(w.text) && w.text.size() > 2 && w.xMin >= left - 1 && w.xMin < right) {
            QVERIFY2(w.xMax <= right + 0.5,
                     qPrintable(QString("%1 ends at %2 > %3").arg(w.text).arg(w.xMax).arg(right)));
            shown += w.text;
        }
    }
    QVERIFY(sawNext);
    QString whole = longName;
    whole.remove(' ');
    if (canGrow) {
        QCOMPARE(shown, whole);   // every letter printed, over several lines
    } else {
        QVERIFY(!shown.isEmpty());
        QVERIFY(shown.size() < whole.size());
        QVERIFY(whole.startsWith(shown));
    }
}

void tst_Report::stackedLinesGrowWithTheirText() {
    // An address block: a long first line wraps and pushes the lines below it down.
    Report r("drTestAddress", "Address", 60);
    r.detail.add(field("TeacherName").onLine(0))
        .add(field("Address1").onLine(1))
        .add(field("State").onLine(2));
    r.detail.spaceAfter = 4;
    r.rows = makeRows({"TeacherName", "Address1", "State"},
                      {{"Ramachandran Venkatesh Subramanian Padmanabhan Krishnaswamy,",
                        "Flat 12 Shanti Niwas,", "Maharashtra."}});
    const QString pdf = m_dir.filePath("address.pdf");
    renderToPdf(r, pdf);
    double nameBottom = 0, flatTop = -1, stateTop = -1, flatBottom = 0;
    QSet<double> nameTops;
    for (const Word& w : pdfWords(pdf)) {
        if (QString("Ramachandran Venkatesh Subramanian Padmanabhan Krishnaswamy,").contains(w.text)) {
            nameBottom = std::max(nameBottom, w.yMax);
            nameTops << w.yMin;
        }
        if (w.text == "Flat") {
            flatTop = w.yMin;
            flatBottom = w.yMax;
        }
        if (w.text == "Maharashtra.")
            stateTop = w.yMin;
    }
    QVERIFY(nameTops.size() >= 2);
    QVERIFY(flatTop >= nameBottom);
    QVERIFY(stateTop >= flatBottom);
}

void tst_Report::controlsFoundByNameAndChecked() {
    // A date register whose date column is chosen at print time.
    Report r("drTeachersDetails", "Teachers Details", 150);
    addTable(r, {{"Sl.No ", "RowNo", 15, Align::Center},
                 {"Teacher Name", "TeacherName", 85, Align::Left},
                 {"", "", 50, Align::Center}});
    r.rows = makeRows({"RowNo", "TeacherName", "DOB", "JoiningDate"},
                      {{1, "Asha", "1970-03-09", "2008-01-05"}, {2, "Bhaskar", QVariant(), QVariant()}});
    r.control("section2", "Label3").text = "Joining Date";
    Item& date = r.control("SECTION1", "text3");
    date.text = "JoiningDate";
    date.format = dateFormat("d/MMM/yyyy");
    const QString pdf = m_dir.filePath("details.pdf");
    renderToPdf(r, pdf);
    const QStringList lines = nonEmptyLines(pdfPages(pdf).value(0));
    QVERIFY(lines.join('\n').contains(QRegularExpression(R"(Sl\.No\s+Teacher Name\s+Joining Date)")));
    QVERIFY(lines.join('\n').contains(QRegularExpression(R"(1\s+Asha\s+5/Jan/2008)")));
    QVERIFY(!lines.join('\n').contains("9/Mar/1970"));
    QVERIFY(
        lines.last().contains(QRegularExpression(R"(^\s*2\s+Bhaskar\s*$)")));   // a null date prints empty

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.control("Section1", "Text9"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.control("Section9", "Text1"));

    // A field the rows do not carry fails the print before anything is written.
    date.text = "WeddingDate";
    const QString bad = m_dir.filePath("bad.pdf");
    QVERIFY_THROWS_EXCEPTION(data::DbError, renderToPdf(r, bad));
    QVERIFY(!QFile::exists(bad));
    PreviewRecorder recorder;
    QVERIFY_THROWS_EXCEPTION(data::DbError, showPreview(r));
    QVERIFY(recorder.shown.empty());
}

void tst_Report::emptyReportPrintsItsHeadings() {
    Report r("drSubjectList", "Subject List");
    addTable(r, {{"Sl.No", "RowNo", 15, Align::Center},
                 {"Subject Name", "SubjectName", 80},
                 {"Subject Short Name", "SubjectShortName", 40, Align::Center}});
    r.pageFooter.add(pageNumber());
    r.groupBy = {"SubjectName"};
    r.groupHeader.add(field("SubjectName"));
    r.control("Section4", "lblReportHeading").text = "LIST OF SUBJECTS";
    const QString pdf = m_dir.filePath("empty.pdf");
    renderToPdf(r, pdf);
    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains("LIST OF SUBJECTS"));
    QVERIFY(pages[0].contains(QRegularExpression(R"(Sl\.No\s+Subject Name\s+Subject Short Name)")));
    QCOMPARE(nonEmptyLines(pages[0]).last().trimmed(), QString("1"));
}

void tst_Report::previewKeepsItsOwnCopy() {
    Report r("drSubjectList", "Subject List");
    addTable(r, {{"Subject Name", "SubjectName", 80}});
    r.rows = makeRows({"SubjectName"}, {{"English"}, {"Hindi"}});
    PreviewRecorder recorder;
    showPreview(r);
    r.rows.clear();
    r.control("Section2", "Label1").text = "Changed";
    QCOMPARE(recorder.shown.size(), size_t(1));
    const Report& shown = recorder.shown.front();
    QCOMPARE(shown.rows.size(), size_t(2));
    const QString pdf = m_dir.filePath("copy.pdf");
    renderToPdf(shown, pdf);
    const QString text = pdfPages(pdf).join(' ');
    QVERIFY(text.contains("Subject Name") && text.contains("English") && text.contains("Hindi"));
    QVERIFY(!text.contains("Changed"));
}

void tst_Report::previewWindowPerLayout() {
    const auto previews = visiblePreviews;
    Report subjects("drSubjectList", "Subject List");
    addTable(subjects, {{"Subject Name", "SubjectName", 80}});
    subjects.rows = makeRows({"SubjectName"}, {{"English"}});
    Report teachers("drTeachersList", "Teachers List");
    addTable(teachers, {{"Teacher Name", "TeacherName", 80}});

    showPreview(subjects);
    showPreview(subjects);   // a second print refreshes the window already open
    QCOMPARE(previews().size(), 1);
    QCOMPARE(previews().front()->windowTitle(), QString("Subject List"));
    showPreview(teachers);
    QCOMPARE(previews().size(), 2);
    for (QPrintPreviewDialog* d : previews())
        d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(previews().size(), 0);
}

void tst_Report::previewOutlivesTheScreen() {
    // A report screen prints and is closed; its preview stays open, with the main window's icon.
    QWidget mainWindow;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    mainWindow.setWindowIcon(QIcon(pixmap));
    auto* screen = new QWidget(&mainWindow);
    Report r("drSubjectList", "Subject List");
    addTable(r, {{"Subject Name", "SubjectName", 80}});
    showPreview(r, screen);
    QCOMPARE(visiblePreviews().size(), 1);
    QPrintPreviewDialog* preview = visiblePreviews().front();
    QCOMPARE(preview->windowIcon().cacheKey(), mainWindow.windowIcon().cacheKey());
    delete screen;
    QCOMPARE(visiblePreviews().size(), 1);
    QCOMPARE(visiblePreviews().front(), preview);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_Report::failedPrintIsReported() {
    // Printing from the preview onto a printer that cannot start shows why, and the preview goes on.
    Report r("drSubjectList", "Subject List");
    addTable(r, {{"Subject Name", "SubjectName", 80}});
    r.rows = makeRows({"SubjectName"}, {{"English"}});
    showPreview(r);
    QCOMPARE(visiblePreviews().size(), 1);
    QPrintPreviewDialog* preview = visiblePreviews().front();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath("no-such-folder/print.pdf"));
    Messages::Script script;
    script.ok();
    try {
        emit preview->paintRequested(&printer);
    } catch (...) {
        QFAIL("the failure escaped the preview window");
    }
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY(!script.shown[0].text.isEmpty());
    QVERIFY(preview->isVisible());
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A register printed by keys alone: the preview opens with the keyboard in it, Tab reaches every button
// of its tool bar, Ctrl+P brings the print dialog, whose printer, file name and Print are reached by
// keys too; the file holds the report. Esc closes a preview.
void tst_Report::previewPrintsByKeys() {
    Report r("drSubjectList", "Subject List");
    addTable(r, {{"Subject Name", "SubjectName", 80}});
    r.rows = makeRows({"SubjectName"}, {{"English"}, {"Hindi"}});
    showPreview(r);
    QCOMPARE(visiblePreviews().size(), 1);
    QPrintPreviewDialog* preview = visiblePreviews().front();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    const auto keyboardIn = [](QWidget* window) {
        QWidget* focused = QApplication::focusWidget();
        return focused && window->isAncestorOf(focused);
    };
    QTRY_VERIFY(keyboardIn(preview));

    QSet<QToolButton*> buttons;
    for (QToolBar* bar : preview->findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->defaultAction() && b->isVisibleTo(preview) && b->isEnabled())
                buttons << b;
    QVERIFY2(buttons.size() >= 10, qPrintable(QString::number(buttons.size())));
    QSet<QToolButton*> reached;
    for (int k = 0; k < 60 && reached.size() < buttons.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(keyboardIn(preview));
        if (auto* b = qobject_cast<QToolButton*>(QApplication::focusWidget()))
            reached << b;
    }
    QCOMPARE(reached, buttons);

    const QString pdf = m_dir.filePath("by-keys.pdf");
    bool dialogAnswered = false;
    QElapsedTimer sinceShown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialogAnswered)
            return;
        // A loaded machine may show the dialog some time before it has the keyboard; a few seconds
        // without it is the failure.
        if (!sinceShown.isValid())
            sinceShown.start();
        if (!keyboardIn(dialog) && sinceShown.elapsed() < 5000)
            return;
        dialogAnswered = true;
        poll.stop();
        [&] {
            // The printer list has the keyboard; the file's name is two Tabs on; Enter prints.
            QVERIFY(keyboardIn(dialog));
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("printers"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* file = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(file);
            QTest::keyClick(file, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(file, pdf);
            QTest::keyClick(file, Qt::Key_Return);
        }();
        // A failed check must not leave the test waiting on the dialog.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(dialogAnswered);
    QVERIFY(QFileInfo::exists(pdf));
    const QString text = pdfPages(pdf).join(' ');
    QVERIFY(text.contains("Subject Name") && text.contains("English") && text.contains("Hindi"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visiblePreviews().size(), 0);   // printed: the preview closes

    showPreview(r);
    QCOMPARE(visiblePreviews().size(), 1);
    preview = visiblePreviews().front();
    QVERIFY(QTest::qWaitForWindowActive(preview));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(visiblePreviews().size(), 0);
}

VD_TEST_MAIN(tst_Report)
#include "tst_report.moc"
