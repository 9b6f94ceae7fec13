#include "output/Report.h"

#include "data/Dates.h"
#include "data/HeldFolder.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>

namespace output {

// ---- building layouts ----------------------------------------------------------------------------

Item Item::named(const QString& n) const {
    Item i = *this;
    i.name = n;
    return i;
}
Item Item::onLine(int l) const {
    Item i = *this;
    i.line = l;
    return i;
}
Item Item::inBold() const {
    Item i = *this;
    i.bold = true;
    return i;
}
Item Item::sized(double points) const {
    Item i = *this;
    i.pointSize = points;
    return i;
}
Item Item::formatted(std::function<QString(const QVariant&)> f) const {
    Item i = *this;
    i.format = std::move(f);
    return i;
}

namespace {
Item makeItem(Item::Kind kind, const QString& text, double x, double width, Align align) {
    Item i;
    i.kind = kind;
    i.text = text;
    i.x = x;
    i.width = width;
    i.align = align;
    return i;
}
}   // namespace

Item label(const QString& caption, double x, double width, Align align) {
    return makeItem(Item::Kind::Label, caption, x, width, align);
}
Item field(const QString& column, double x, double width, Align align) {
    return makeItem(Item::Kind::Field, column, x, width, align);
}
Item sum(const QString& column, double x, double width, Align align) {
    return makeItem(Item::Kind::Sum, column, x, width, align);
}
Item pageNumber(Align align) { return label(QStringLiteral("%p"), 0, 0, align); }

std::function<QString(const QVariant&)> dateFormat(const QString& pattern) {
    return [pattern](const QVariant& v) {
        const QDate d = data::dateFromStored(v);
        return d.isValid() ? QLocale::c().toString(d, pattern) : QString();
    };
}

Band& Band::add(const Item& item) {
    items.push_back(item);
    return *this;
}

Item& Band::control(const QString& controlName) {
    for (Item& i : items)
        if (i.name.compare(controlName, Qt::CaseInsensitive) == 0)
            return i;
    throw std::invalid_argument(
        QStringLiteral("Control %1 not found in %2").arg(controlName, name).toStdString());
}

Report::Report(const QString& layoutName_, const QString& caption_, double width_)
    : layoutName(layoutName_), caption(caption_), width(width_) {
    reportHeader.name = QStringLiteral("Section4");
    pageHeader.name = QStringLiteral("Section2");
    groupHeader.name = QStringLiteral("Section6");
    detail.name = QStringLiteral("Section1");
    groupFooter.name = QStringLiteral("Section7");
    pageFooter.name = QStringLiteral("Section3");
    reportFooter.name = QStringLiteral("Section5");

    // The heading block: six lines, centred across the report, the school's name and the report's
    // heading set off in bold. A line too long for the page (a school's long name or address) wraps at
    // its blanks and the block grows with it: nothing of a heading is ever cut.
    static const char* const names[] = {"CompanyName",  "Address",       "CityPincodeState",
                                        "UserDateTime", "ReportHeading", "SubHeading"};
    for (int k = 0; k < 6; ++k) {
        const QString n = QString::fromLatin1(names[k]);
        Item i = label(n, 0, 0, Align::Center).named(QStringLiteral("lbl") + n).onLine(k);
        if (k == 0 || k == 4)
            i = i.inBold().sized(11);
        else
            i = i.sized(k == 3 ? 8 : 9);
        reportHeader.add(i);
    }
    reportHeader.spaceAfter = 3;
}

Band& Report::band(const QString& bandName) {
    for (Band* b :
         {&reportHeader, &pageHeader, &groupHeader, &detail, &groupFooter, &pageFooter, &reportFooter})
        if (b->name.compare(bandName, Qt::CaseInsensitive) == 0)
            return *b;
    throw std::invalid_argument(QStringLiteral("Section %1 not found").arg(bandName).toStdString());
}

Item& Report::control(const QString& bandName, const QString& controlName) {
    return band(bandName).control(controlName);
}

void addTable(Report& report, const std::vector<Column>& columns) {
    double x = 0;
    report.pageHeader.rules = {0};
    report.detail.rules = {0};
    int n = 0;
    for (const Column& c : columns) {
        ++n;
        report.pageHeader.add(
            label(c.caption, x, c.width, c.align).named(QStringLiteral("Label%1").arg(n)).inBold());
        report.detail.add(field(c.field, x, c.width, c.align).named(QStringLiteral("Text%1").arg(n)));
        x += c.width;
        report.pageHeader.rules.push_back(x);
        report.detail.rules.push_back(x);
    }
    report.width = x;
    report.pageHeader.lineAbove = report.pageHeader.lineBelow = true;
    report.reportFooter.rules = report.detail.rules;
    report.reportFooter.lineAbove = true;
}

QString headingDateTime(const QDateTime& when) {
    const QLocale c = QLocale::c();
    return QStringLiteral(" Date : ") + data::displayDate(when.date()) + QStringLiteral(", Time : ") +
           c.toString(when.time(), QStringLiteral("hh:mm AP"));
}

void SetReportHeading(Report& report, const SchoolHeading& school, const QString& Title1,
                      const QString& Title2) {
    const QString dateTime = headingDateTime(QDateTime::currentDateTime());
    const QString lines[] = {school.name, school.address, school.city, dateTime, Title1, Title2};
    std::vector<Item>& items = report.reportHeader.items;
    for (size_t k = 0; k < 6 && k < items.size(); ++k)
        items[k].text = lines[k];
}

// ---- rendering -----------------------------------------------------------------------------------

namespace {

constexpr double kPadding = 1.0;   // mm between a text and its box

QString plainText(const QVariant& v) {
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    return v.toString();
}

// A column's value, or nothing when the rows do not carry it (checked before any print starts).
QVariant valueOf(const data::Row& row, const QString& column) {
    try {
        return row.value(column);
    } catch (const data::DbError&) {
        return QVariant();
    }
}

struct Context {
    const data::Row* row = nullptr;     // the detail's row, or the group's first row
    const data::Row* first = nullptr;   // the rows a sum runs over
    const data::Row* last = nullptr;
    int page = 0;
};

QString itemText(const Item& item, const Context& ctx) {
    switch (item.kind) {
    case Item::Kind::Label: {
        // "%p" is the page number, wherever a caption holds it.
        QString t = item.text;
        return t.replace(QLatin1String("%p"), QString::number(ctx.page));
    }
    case Item::Kind::Field: {
        if (!ctx.row)
            return QString();
        const QVariant v = valueOf(*ctx.row, item.text);
        return item.format ? item.format(v) : plainText(v);
    }
    case Item::Kind::Sum: {
        double total = 0;
        for (const data::Row* r = ctx.first; r && r != ctx.last; ++r)
            total += valueOf(*r, item.text).toDouble();
        return item.format ? item.format(total) : QLocale::c().toString(total, 'g', 15);
    }
    }
    return QString();
}

struct PlacedText {
    QRectF box;     // device pixels, relative to the band's top-left
    int line = 0;   // the band's line it stands on
    QStringList lines;
    QFont font;
    double lineHeight = 0;
    Align align = Align::Left;
};

struct LaidBand {
    const Band* band = nullptr;
    double height = 0;        // device pixels, space after included
    double ruledHeight = 0;   // the part that the vertical rules run through
    std::vector<PlacedText> texts;
};

class Renderer {
public:
    Renderer(const Report& report, QPagedPaintDevice& device) : m_report(report), m_device(device) {
        m_scale = device.logicalDpiY() / 25.4;
        const QRectF paint = device.pageLayout().paintRect(QPageLayout::Millimeter);
        m_pageWidth = paint.width() * m_scale;
        m_pageHeight = paint.height() * m_scale;
        m_left = std::max(0.0, (m_pageWidth - report.width * m_scale) / 2);
    }

    void run() {
        if (!m_painter.begin(&m_device))
            throw std::runtime_error("The report could not be drawn on the printer.");
        startPage();
        const data::Rows& rows = m_report.rows;
        size_t i = 0;
        while (i < rows.size()) {
            size_t end = i + 1;
            while (end < rows.size() && sameGroup(rows[i], rows[end]))
                ++end;
            printGroup(rows.data() + i, rows.data() + end);
            i = end;
        }
        Context all;
        all.first = rows.data();
        all.last = rows.data() + rows.size();
        all.row = rows.empty() ? nullptr : &rows.front();
        place(m_report.reportFooter, all);
        finishPage();
        m_painter.end();
    }

private:
    double mm(double v) const { return v * m_scale; }

    bool sameGroup(const data::Row& a, const data::Row& b) const {
        for (const QString& c : m_report.groupBy)
            if (plainText(valueOf(a, c)) != plainText(valueOf(b, c)))
                return false;
        return true;
    }

    // A group's header never ends a page alone (it goes with the group's first row) and its footer never
    // starts one (the group's last row goes with it), so that a reader always sees whose lines and totals
    // they are. A layout that keeps its groups together starts a group that would be split on a new page,
    // unless the group is taller than a page.
    void printGroup(const data::Row* first, const data::Row* last) {
        Context g;
        g.row = first;
        g.first = first;
        g.last = last;
        if (m_report.groupBy.isEmpty()) {
            for (const data::Row* r = first; r != last; ++r) {
                Context d = g;
                d.row = r;
                place(m_report.detail, d);
            }
            return;
        }
        const LaidBand header = lay(m_report.groupHeader, g);
        const LaidBand footer = lay(m_report.groupFooter, g);
        const double headerHeight = m_report.groupHeader.prints() ? header.height : 0;
        const double footerHeight = m_report.groupFooter.prints() ? footer.height : 0;
        std::vector<LaidBand> lines;
        double whole = headerHeight + footerHeight;
        for (const data::Row* r = first; r != last; ++r) {
            Context d = g;
            d.row = r;
            lines.push_back(lay(m_report.detail, d));
            whole += m_report.detail.prints() ? lines.back().height : 0;
        }
        if (m_report.keepGroupsTogether && whole <= m_bodyBottom - m_bodyTop)
            room(whole);
        const double detailShare = m_report.detail.prints() ? 1 : 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            double needed = lines[k].height * detailShare;
            if (k == 0)
                needed += headerHeight;
            if (k + 1 == lines.size())
                needed += footerHeight;
            room(needed);
            if (k == 0 && m_report.groupHeader.prints())
                draw(header);
            if (m_report.detail.prints())
                draw(lines[k]);
        }
        if (m_report.groupFooter.prints()) {
            room(footerHeight);
            draw(footer);
        }
    }

    void place(const Band& band, const Context& ctx) {
        if (!band.prints())
            return;
        LaidBand laid = lay(band, ctx);
        room(laid.height);
        draw(laid);
    }

    // Starts a new page when the next band does not fit above the page footer, unless the page holds
    // nothing but its headers yet (a band taller than a page then prints as far as it goes).
    void room(double height) {
        if (m_y + height <= m_bodyBottom || m_y <= m_bodyTop)
            return;
        finishPage();
        m_device.newPage();
        ++m_page;
        startPage();
    }

    void startPage() {
        Context ctx;
        ctx.page = m_page;
        m_y = 0;
        m_open = nullptr;
        LaidBand footer = lay(m_report.pageFooter, ctx);
        m_bodyBottom = m_pageHeight - (m_report.pageFooter.prints() ? footer.height : 0);
        if (m_page == 1)
            drawIfPrints(m_report.reportHeader, ctx);
        drawIfPrints(m_report.pageHeader, ctx);
        m_bodyTop = m_y;
    }

    void finishPage() {
        // A table broken by the page end is closed under its last row, as a printed register is.
        if (m_open) {
            const auto [from, to] = lineSpan(*m_open);
            m_painter.setPen(rulePen());
            m_painter.drawLine(QPointF(from, m_y), QPointF(to, m_y));
        }
        if (m_report.pageFooter.prints()) {
            Context ctx;
            ctx.page = m_page;
            LaidBand footer = lay(m_report.pageFooter, ctx);
            m_y = m_pageHeight - footer.height;
            draw(footer);
        }
    }

    void drawIfPrints(const Band& band, const Context& ctx) {
        if (band.prints())
            draw(lay(band, ctx));
    }

    QFont fontFor(const Item& item) const {
        QFont f;
        f.setFamilies(
            {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        f.setPointSizeF(item.pointSize);
        f.setBold(item.bold);
        return f;
    }

    // The lines a text takes in its width: wrapped at word boundaries (or anywhere within a word too
    // long for the width) when the band can grow, else the one line that fits, cut short.
    QStringList fit(const QString& text, const QFont& font, double width, bool wrap) const {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        t.replace(QLatin1Char('\r'), QChar::LineSeparator);
        QTextLayout layout(t, font, &m_device);
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width));
            QString part = t.mid(line.textStart(), line.textLength());
            part.remove(QChar::LineSeparator);
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
            if (!wrap)
                break;
        }
        layout.endLayout();
        if (lines.isEmpty())
            lines << QString();
        return lines;
    }

    LaidBand lay(const Band& band, const Context& ctx) const {
        LaidBand laid;
        laid.band = &band;
        if (!band.prints())
            return laid;
        const double pad = mm(kPadding);
        int lineCount = 0;
        for (const Item& i : band.items)
            lineCount = std::max(lineCount, i.line + 1);
        std::vector<double> lineHeights(size_t(lineCount), 0.0);
        for (const Item& item : band.items) {
            PlacedText p;
            p.font = fontFor(item);
            p.lineHeight = QFontMetricsF(p.font, &m_device).lineSpacing();
            p.align = item.align;
            double x = mm(item.x);
            double w = item.width > 0 ? mm(item.width) : mm(m_report.width) - x;
            if (&band == &m_report.reportHeader) {
                // The heading lines are centred over the report but may use the page's whole width,
                // so that a long school name is not cut by a narrow list.
                x = -m_left;
                w = m_pageWidth;
            }
            p.lines = fit(itemText(item, ctx), p.font, w - 2 * pad, band.canGrow);
            p.line = item.line;
            p.box = QRectF(x, 0, w, p.lines.size() * p.lineHeight + 2 * pad);
            double& lh = lineHeights[size_t(item.line)];
            lh = std::max(lh, p.box.height());
            laid.texts.push_back(p);
        }
        // Each line of the band starts below the tallest item of the line above it.
        std::vector<double> tops(lineHeights.size(), 0.0);
        for (size_t k = 1; k < tops.size(); ++k)
            tops[k] = tops[k - 1] + lineHeights[k - 1];
        for (PlacedText& p : laid.texts) {
            p.box.moveTop(tops[size_t(p.line)]);
            p.box.setHeight(lineHeights[size_t(p.line)]);
        }
        const double content = lineHeights.empty() ? 0 : tops.back() + lineHeights.back();
        laid.ruledHeight = std::max(content, mm(band.minHeight));
        laid.height = laid.ruledHeight + mm(band.spaceAfter);
        return laid;
    }

    QPen rulePen() const { return QPen(Qt::black, mm(0.25)); }

    std::pair<double, double> lineSpan(const Band& band) const {
        if (band.rules.size() >= 2) {
            const auto [lo, hi] = std::minmax_element(band.rules.begin(), band.rules.end());
            return {m_left + mm(*lo), m_left + mm(*hi)};
        }
        return {m_left, m_left + mm(m_report.width)};
    }

    void draw(const LaidBand& laid) {
        const Band& band = *laid.band;
        const double pad = mm(kPadding);
        m_painter.setPen(Qt::black);
        for (const PlacedText& p : laid.texts) {
            const QRectF box = p.box.translated(m_left, m_y);
            const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
            m_painter.save();
            m_painter.setClipRect(inner);
            m_painter.setFont(p.font);
            Qt::Alignment flags = Qt::AlignTop;
            flags |= p.align == Align::Center  ? Qt::AlignHCenter
                     : p.align == Align::Right ? Qt::AlignRight
                                               : Qt::AlignLeft;
            for (int k = 0; k < p.lines.size(); ++k)
                m_painter.drawText(
                    QRectF(inner.x(), inner.y() + k * p.lineHeight, inner.width(), p.lineHeight),
                    int(flags) | Qt::TextSingleLine, p.lines.at(k));
            m_painter.restore();
        }
        m_painter.setPen(rulePen());
        for (double r : band.rules)
            m_painter.drawLine(QPointF(m_left + mm(r), m_y), QPointF(m_left + mm(r), m_y + laid.ruledHeight));
        const auto [from, to] = lineSpan(band);
        if (band.lineAbove)
            m_painter.drawLine(QPointF(from, m_y), QPointF(to, m_y));
        if (band.lineBelow)
            m_painter.drawLine(QPointF(from, m_y + laid.ruledHeight), QPointF(to, m_y + laid.ruledHeight));
        m_y += laid.height;
        m_open = band.rules.size() >= 2 && laid.ruledHeight > 0 && !band.lineBelow ? &band : nullptr;
    }

    const Report& m_report;
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    double m_scale = 1;
    double m_pageWidth = 0, m_pageHeight = 0, m_left = 0;
    double m_y = 0, m_bodyTop = 0, m_bodyBottom = 0;
    int m_page = 1;
    const Band* m_open = nullptr;   // the ruled band last drawn, still open at its foot
};

}   // namespace

void Report::checkBindings() const {
    if (rows.empty())
        return;
    const data::Row& row = rows.front();
    for (const QString& c : groupBy)
        row.value(c);
    for (const Band* b :
         {&reportHeader, &pageHeader, &groupHeader, &detail, &groupFooter, &pageFooter, &reportFooter})
        for (const Item& i : b->items)
            if (i.kind != Item::Kind::Label)
                row.value(i.text);
}

void Report::render(QPagedPaintDevice& device) const { Renderer(*this, device).run(); }

void renderToPdf(const Report& report, const QString& path) {
    renderToPdf(report, path,
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                            QPageLayout::Millimeter),
                0);
}

void renderToPdf(const Report& report, const QString& path, const QPageLayout& layout, int resolution) {
    report.checkBindings();
    // The file is one of its folder's (HeldFolder.h): written in place when it is there, made new when it
    // is not, never through a link another user put at its name, and never into anything but a regular
    // file (a named pipe would hold the print for ever).
    int fd = -1;
    try {
        fd = data::openOrMakeRegularFile(path, O_WRONLY | O_TRUNC);
    } catch (const data::DbError& e) {
        throw std::runtime_error(e.description().toStdString());
    }
    QFile file;
    if (!data::openOnDescriptor(file, fd, QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("The file %1 cannot be written: %2")
                                     .arg(QDir::toNativeSeparators(path), data::systemText(errno))
                                     .toStdString());
    QPdfWriter writer(&file);
    if (resolution > 0)
        writer.setResolution(resolution);
    if (!writer.setPageLayout(layout))
        throw std::runtime_error("The page could not be set up.");
    writer.setTitle(report.caption);
    report.render(writer);
}

}   // namespace output
