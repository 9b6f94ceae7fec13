#pragma once
// The banded printed report every list and register of the program is written on. A layout is a Report
// with its bands filled in a few lines; the screen hands it its rows (an ordered query, grouped here by
// the values of the group columns), sets the heading with SetReportHeading and shows it
// (shell/screens/ReportPreview.h).
//
// Bands print in the classic order: the report header (the six heading lines) once at the top of the
// first page, the page header at the top of every page, per group its header, its detail rows and its
// footer, the report footer after the last group, and the page footer at the foot of every page.
// Positions and sizes are in millimetres from the report's left edge; the report is centred on the page.

#include "data/Database.h"
#include "output/SchoolHeading.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace output {

enum class Align { Left, Center, Right };

// One text on a band: a fixed caption ("%p" in it prints the page number), a column of the current
// row, or the sum of a column over the rows of the group (of the whole report in the report footer).
struct Item {
    enum class Kind { Label, Field, Sum };
    Kind kind = Kind::Label;
    QString name;       // the control's name, so a screen can find it ("Label8", "Text3")
    QString text;       // a label's caption; the column of a field or a sum (any case)
    double x = 0;       // mm from the report's left edge
    double width = 0;   // mm; 0 = to the report's right edge
    Align align = Align::Left;
    int line = 0;   // the band's line it stands on (stacked blocks such as an address)
    bool bold = false;
    double pointSize = 9;
    std::function<QString(const QVariant&)> format;   // how a field's value reads; plain text when unset

    Item named(const QString& n) const;
    Item onLine(int l) const;
    Item inBold() const;
    Item sized(double points) const;
    Item formatted(std::function<QString(const QVariant&)> f) const;
};

Item label(const QString& caption, double x = 0, double width = 0, Align align = Align::Left);
Item field(const QString& column, double x = 0, double width = 0, Align align = Align::Left);
Item sum(const QString& column, double x = 0, double width = 0, Align align = Align::Right);
Item pageNumber(Align align = Align::Right);   // the label "%p" across the report

// A date column shown in the given pattern ("d/MMM/yyyy"); a null or empty date shows nothing.
std::function<QString(const QVariant&)> dateFormat(const QString& pattern);

struct Band {
    QString name;
    std::vector<Item> items;
    std::vector<double> rules;   // x of the vertical rules drawn through the band's whole height
    bool lineAbove = false;      // horizontal rules across the span of the vertical rules (or the report)
    bool lineBelow = false;
    // A band that can grow wraps long texts within their width and grows to the tallest; one that
    // cannot keeps one line per item and cuts what does not fit. Nothing is ever drawn past an item's width.
    bool canGrow = true;
    double spaceAfter = 0;   // mm left blank below the band
    double minHeight = 0;    // mm; a band with nothing in it prints only when this or a rule asks

    Band& add(const Item& item);
    Item& control(const QString& controlName);   // throws std::invalid_argument when missing
    bool prints() const { return !items.empty() || lineAbove || lineBelow || minHeight > 0; }
};

class Report {
public:
    // layoutName names the layout ("drSubjectList": one preview window per layout); caption titles its
    // preview window ("Subject List"); width is the report's width in millimetres.
    Report(const QString& layoutName, const QString& caption, double width = 180);

    QString layoutName;
    QString caption;
    double width;

    Band reportHeader;   // Section4: lblCompanyName, lblAddress, lblCityPincodeState, lblUserDateTime,
                         // lblReportHeading, lblSubHeading, filled by SetReportHeading
    Band pageHeader;     // Section2
    Band groupHeader;    // Section6 (rename it when the layout names its group band)
    Band detail;         // Section1
    Band groupFooter;    // Section7
    Band pageFooter;     // Section3
    Band reportFooter;   // Section5

    // The columns whose values start a new group when they change; empty for a plain list. The rows
    // come in group order (the query's ORDER BY); a group's header and footer read its first row.
    QStringList groupBy;
    // A group that fits on a page is printed whole on one page: one that would be split starts a new
    // page. (Any group's header goes with its first row and its footer with its last row, kept or not.)
    bool keepGroupsTogether = false;
    data::Rows rows;

    // A band by its name, a control by band and control name (names compared without regard to case).
    Band& band(const QString& bandName);
    Item& control(const QString& bandName, const QString& controlName);

    // Throws data::DbError when a field, sum or group column is missing from the rows, so that a wrong
    // binding fails the print before any window opens (renderToPdf and showPreview call it).
    void checkBindings() const;

    // Lays the report out page by page on the device (a printer or a PDF writer).
    void render(QPagedPaintDevice& device) const;
};

// A ruled table, the shape of most registers: the captions in a ruled box in the page header (Label1,
// Label2, ...), the fields in the detail between the same vertical rules (Text1, Text2, ...) and the
// closing line in the report footer. The report becomes as wide as the columns.
struct Column {
    QString caption;
    QString field;
    double width;
    Align align = Align::Left;
};
void addTable(Report& report, const std::vector<Column>& columns);

// Fills the six heading lines: the school's name, address line and city line (as the printing screen
// read them for this print), the date and time of the print, the heading and the sub-heading.
void SetReportHeading(Report& report, const SchoolHeading& school, const QString& Title1,
                      const QString& Title2);
// " Date : 05/Jan/2008, Time : 03:07 PM"
QString headingDateTime(const QDateTime& when);

// Writes the report as a PDF file (A4, or the layout and resolution of a printer that prints into a
// file); throws std::runtime_error when the file cannot be written.
void renderToPdf(const Report& report, const QString& path);
void renderToPdf(const Report& report, const QString& path, const QPageLayout& layout, int resolution);

}   // namespace output
