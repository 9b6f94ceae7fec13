#include "output/WorkbookWriter.h"

#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "shell/rules/WholeLetters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <xlsxwriter.h>

namespace output {

void workbookNotWritten(const QString& description) { throw ExportError(description); }

namespace {

// The titles as a file name: letters, digits and signs of every script stay; what a file name cannot
// hold gives way, a separator of names to a dash ("10/A" -> "10-A") and anything else to a blank.
QString fileNameOf(const QString& text) {
    QString name;
    name.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'/' || ch == u'\\' || ch == u'|')
            name += u'-';
        else if (ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' ||
                 ch.category() == QChar::Other_Control)
            name += u' ';
        else
            name += ch;
    }
    return name.simplified();
}

// The name cut to `length` characters at most and to `bytes` in the file system's encoding, between two
// letters as a reader sees them (never between a letter and its vowel sign, nor inside a character).
QString cutBetweenLetters(const QString& name, qsizetype length, qsizetype bytes) {
    qsizetype end = shell::WholeLettersEnd(name, length);
    while (end > 0 && QFile::encodeName(name.left(end)).size() > bytes)
        end = shell::WholeLettersEnd(name, end - 1);
    return name.left(end);
}

}   // namespace

QString newExportPath(const QString& Title1, const QString& Title2) {
    const QString folder = exportsFolder();
    try {
        data::makeFolder(folder);
    } catch (const data::DbError& e) {
        workbookNotWritten(e.description());
    }
    if (!QFileInfo(folder).isDir())
        workbookNotWritten(
            QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder)));
    // Short enough to read, and to leave room in the file system's limit for a number and the suffix.
    const QString suffix = QStringLiteral(".xlsx");
    const qsizetype room = data::fileNameLimit(folder) - qsizetype(std::strlen(" (99999)")) - suffix.size();
    QString base = fileNameOf(Title2.trimmed().isEmpty() ? Title1 : Title1 + QStringLiteral(" - ") + Title2);
    base = cutBetweenLetters(base, 80, room).trimmed();
    // A name ending in a dot is no name on some file systems.
    while (base.endsWith(QLatin1Char('.')))
        base = base.chopped(1).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Export");
    const QDir dir(folder);
    QString path = dir.filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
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
    // The library makes the file itself as it closes the workbook.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(path);
        workbookNotWritten(QStringLiteral("The workbook %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc))));
    }
    data::giveToFolder(path);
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
