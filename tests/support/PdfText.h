#pragma once
// What a rendered report says, read back with pdftotext: the text of each page with its layout kept.

#include <QString>
#include <QStringList>

namespace testing {

// pdftotext with these arguments; its standard output. A failing run ends the test program.
QString pdfToText(const QStringList& args);
// The text of each page of the file, with the layout kept (-layout).
QStringList pdfPages(const QString& pdf);
// The lines of a page that hold more than blanks.
QStringList nonEmptyLines(const QString& page);

}   // namespace testing
