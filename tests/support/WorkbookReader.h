#pragma once
// Reads back what a written workbook holds (its cells' texts and styles, merges and column widths) from
// the XML parts of the .xlsx, as the tests of the exports check them.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testing {

// "A", ..., "Z", "AA", ... for a column counted from 1.
QString columnName(int col);
QString cellRef(int row, int col);

// One part of the workbook's zip file, as unzip gives it.
QByteArray unzipPart(const QString& xlsx, const QString& part);

struct Style {
    int numFmtId = 0;
    bool border = false;
    QString horizontal, vertical;
    bool wrap = false;
    bool bold = false;
    QString fill;   // the fill's colour as the sheet holds it ("FFC7F1C0"), empty for none
};

struct Cell {
    QString text;
    int style = 0;
    bool shared = false;   // a text from the shared strings
    bool formula = false;
};

// What a workbook holds, read back from its parts.
struct Workbook {
    explicit Workbook(const QString& path);

    QString text(const QString& ref) const { return cells.value(ref).text; }
    Style style(const QString& ref) const { return styles.value(cells.value(ref).style); }

    QMap<QString, Cell> cells;
    QList<Style> styles;
    QStringList merges;
    QMap<int, double> widths;
};

}   // namespace testing
