#pragma once
// Reads a rendered report back as text (pdftotext -layout), page by page, as the report tests check
// what the paper shows.

#include <QString>
#include <QStringList>

namespace testing {

// pdftotext with the arguments; its standard output. A failing run stops the test program.
QString runPdfToText(const QStringList& args);
// The text of each page, with the layout kept.
QStringList pdfPages(const QString& pdf);
// The lines of a page that hold more than blanks.
QStringList nonEmptyLines(const QString& page);

}   // namespace testing
