/*
 * Reads a written .xlsx back by piping its XML parts out of the zip with the unzip tool and
 * walking each one with a stream reader. The shared strings are read first, so that a cell marked
 * shared can look up its text by index. The styles come next: each cell format's border, font and
 * fill ids are resolved into one Style. Last, the first sheet fills the cells, merges and column
 * widths.
 */
#include "support/WorkbookReader.h"

#include "support/Processes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace testing {

// Columns count from 1 with no zero digit, so 28 gives (27 % 26) = 1, which is 'B', then col = 27
// / 26 = 1, which is 'A', for "AB"; zero or less gives "".
QString columnName(int col) {
    QString name;
    for (; col > 0; col = (col - 1) / 26)
        name.prepend(QChar('A' + (col - 1) % 26));
    return name;
}

QString cellRef(int row, int col) { return columnName(col) + QString::number(row); }

namespace {
// A shared string as a spreadsheet reads it: a character that XML cannot carry (a control character)
// stands in the file as "_xHHHH_".
QString unescaped(const QString& stored) {
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString text;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(stored); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += stored.mid(from, m.capturedStart() - from);
        // The four hex digits become one UTF-16 unit; for example "_x0009_" becomes a tab.
        text += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return text + stored.mid(from);
}
}   // namespace

QByteArray unzipPart(const QString& xlsx, const QString& part) {
    QProcess p;
    p.start("unzip", {"-p", xlsx, part});
    // The test run aborts through qFatal when ended reports false or unzip exits nonzero, so a
    // missing part never reads as an empty workbook.
    if (!ended(p) || p.exitCode() != 0)
        qFatal("unzip failed on %s", qPrintable(part));
    return p.readAllStandardOutput();
}

Workbook::Workbook(const QString& path) {
    QStringList strings;
    // Each t element is appended in document order, so the number in a shared cell's v is a
    // position in this list.
    QXmlStreamReader ss(unzipPart(path, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            strings << unescaped(ss.readElementText());

    // A border counts when all four edges are thin; a font is bold or not; a fill has its colour.
    QList<int> borders;
    QList<bool> bolds;
    QStringList fills;
    bool inFonts = false, inFills = false;
    QXmlStreamReader st(unzipPart(path, "xl/styles.xml"));
    bool inXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        // Borders are numbered by their order in the file, which is what a format's borderId
        // counts.
        if (st.isStartElement() && st.name() == QLatin1String("border"))
            borders << 0;
        // Only the four side edges count toward the four a bordered cell needs.
        if (st.isStartElement() && st.attributes().value("style") == QLatin1String("thin") &&
            QStringList{"left", "right", "top", "bottom"}.contains(st.name().toString()))
            ++borders.last();
        // Tested on both start and end elements, so the flag is set on opening and cleared on
        // closing.
        if (st.name() == QLatin1String("fonts"))
            inFonts = st.isStartElement();
        if (st.name() == QLatin1String("fills"))
            inFills = st.isStartElement();
        if (inFonts && st.isStartElement() && st.name() == QLatin1String("font"))
            bolds << false;
        if (inFonts && st.isStartElement() && st.name() == QLatin1String("b"))
            bolds.last() = true;
        if (inFills && st.isStartElement() && st.name() == QLatin1String("fill"))
            fills << QString();
        if (inFills && st.isStartElement() && st.name() == QLatin1String("fgColor"))
            fills.last() = st.attributes().value("rgb").toString();
        if (st.name() == QLatin1String("cellXfs"))
            inXfs = st.isStartElement();
        // Only formats inside cellXfs are appended, so a cell's s attribute indexes the styles
        // list directly.
        if (inXfs && st.isStartElement() && st.name() == QLatin1String("xf")) {
            Style s;
            s.numFmtId = st.attributes().value("numFmtId").toInt();
            // An unknown id yields a default value (0, false or ""), so a bad id gives a plain
            // style instead of a crash.
            s.border = borders.value(st.attributes().value("borderId").toInt()) == 4;
            s.bold = bolds.value(st.attributes().value("fontId").toInt());
            s.fill = fills.value(st.attributes().value("fillId").toInt());
            styles << s;
        }
        // An alignment element is a child of an xf, so it applies to the style just appended.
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
            // The reference is remembered so that the following v and f children attach to this
            // cell.
            ref = a.value("r").toString();
            Cell& c = cells[ref];
            c.style = a.value("s").toInt();
            c.shared = a.value("t") == QLatin1String("s");
        } else if (sh.name() == QLatin1String("v")) {
            const QString v = sh.readElementText();
            // A shared index past the list's end gives an empty text.
            cells[ref].text = cells[ref].shared ? strings.value(v.toInt()) : v;
        } else if (sh.name() == QLatin1String("f")) {
            cells[ref].formula = true;
        } else if (sh.name() == QLatin1String("mergeCell")) {
            merges << a.value("ref").toString();
        } else if (sh.name() == QLatin1String("col")) {
            // Every column from min to max inclusive gets the same width.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                widths[c] = a.value("width").toDouble();
        }
    }
}

}   // namespace testing
