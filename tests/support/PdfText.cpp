/*
 * Runs pdftotext, waiting on it as long as the shared process wait allows and stopping the program
 * on failure, then splits its layout text into pages at form feeds and pages into lines.
 */
#include "support/PdfText.h"

#include "support/Processes.h"

#include <QProcess>
#include <QtGlobal>

namespace testing {

QString runPdfToText(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!ended(p) || p.exitCode() != 0)
        qFatal("pdftotext failed: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList pdfPages(const QString& pdf) {
    QStringList pages =
        runPdfToText({QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // A form feed after the last page leaves a blank piece after the split, which is dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList nonEmptyLines(const QString& page) {
    QStringList lines;
    for (const QString& l : page.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l;
    return lines;
}

}   // namespace testing
