#include "output/WorkbookWriter.h"

#include "output/DesktopOpen.h"
#include "output/Export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <xlsxwriter.h>

namespace output {

void workbookNotWritten(const QString& description) { throw ExportError(description); }

QString newExportPath(const QString& Title1, const QString& Title2) {
    const QString folder = exportsFolder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        workbookNotWritten(
            QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder)));
    QString base = Title2.trimmed().isEmpty() ? Title1 : Title1 + QStringLiteral(" - ") + Title2;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ()_.-]")), QStringLiteral(" "));
    base = base.simplified().left(80).trimmed();
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Export");
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".xlsx"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(base).arg(n));
    return path;
}

WorkbookWriter::WorkbookWriter(const QString& path) : m_name(QFile::encodeName(path)) {
    m_book = workbook_new(m_name.constData());
    if (!m_book)
        workbookNotWritten(QStringLiteral("The workbook could not be created."));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        workbookNotWritten(QStringLiteral("The worksheet could not be created."));
}

WorkbookWriter::~WorkbookWriter() {
    if (m_book)
        lxw_workbook_free(m_book);
}

void WorkbookWriter::write(int row, int col, const QString& text, Look look) {
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                                 format(look)));
}

void WorkbookWriter::merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text,
                           Look look) {
    if (firstRow == lastRow && firstCol == lastCol) {
        write(firstRow, firstCol, text, look);
        return;
    }
    check(worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                                lxw_col_t(lastCol), text.toUtf8().constData(), format(look)));
}

void WorkbookWriter::setWidth(int col, double width) {
    check(worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr));
}

void WorkbookWriter::setHeight(int row, double points) {
    check(worksheet_set_row(m_sheet, lxw_row_t(row), points, nullptr));
}

void WorkbookWriter::close(const QString& path) {
    lxw_workbook* book = m_book;
    m_book = nullptr;
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(path);
        workbookNotWritten(QStringLiteral("The workbook %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc))));
    }
}

bool WorkbookWriter::closeAndOpen(const QString& path) {
    close(path);
    return openWithDesktop(path);
}

void WorkbookWriter::check(int rc) {
    if (rc != LXW_NO_ERROR)
        workbookNotWritten(QStringLiteral("The worksheet could not be filled: %1")
                               .arg(QString::fromUtf8(lxw_strerror(lxw_error(rc)))));
}

lxw_format* WorkbookWriter::format(Look look) {
    lxw_format*& f = m_formats[look.key()];
    if (!f) {
        f = workbook_add_format(m_book);
        format_set_num_format_index(f, 49);   // the built-in text format, "@"
        if (look.centre)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (look.middle)
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (look.wrap)
            format_set_text_wrap(f);
        if (look.border)
            format_set_border(f, LXW_BORDER_THIN);
        if (look.bold)
            format_set_bold(f);
        if (look.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(look.fill));
        }
    }
    return f;
}

}   // namespace output
