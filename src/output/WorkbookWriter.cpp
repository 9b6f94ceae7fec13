#include "output/WorkbookWriter.h"

#include "data/Database.h"
#include "data/HeldFolder.h"
#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "shell/rules/WholeLetters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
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
    // The folder, held while a name is taken in it, relative to it.
    data::HeldFolder held;
    try {
        data::makeFolder(folder);
        held = data::HeldFolder(folder);
    } catch (const data::DbError& e) {
        workbookNotWritten(e.description());
    }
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
    // The name is taken by making the file there, new: never one that stands there already, a link
    // included, whoever put it there.
    const QDir dir(folder);
    QString path = dir.filePath(base + suffix);
    for (int n = 2;; ++n) {
        int fd = -1;
        try {
            fd = data::makeFile(path, O_WRONLY);
        } catch (const data::DbError& e) {
            workbookNotWritten(e.description());
        }
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST || n > 99999)
            workbookNotWritten(
                QStringLiteral("The workbook %1 could not be created: %2")
                    .arg(QDir::toNativeSeparators(path), data::systemText(errno)));
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
    }
}

WorkbookWriter::WorkbookWriter(const QString& path) : m_path(path) {
    try {
        start();
    } catch (...) {
        discard();
        throw;
    }
}

void WorkbookWriter::start() {
    // The file newExportPath made, opened now (never waiting on whatever took its name meanwhile) and
    // written through this descriptor only.
    try {
        m_fd = data::openRegularFile(m_path, O_WRONLY);
    } catch (const data::DbError& e) {
        workbookNotWritten(e.description());
    }
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        workbookNotWritten(
            QStringLiteral("The workbook %1 could not be created.").arg(QDir::toNativeSeparators(m_path)));
    // The library writes the workbook by its name; it does so in a folder of this program's own, and the
    // workbook's bytes then go into the file made for it.
    if (!m_scratch.isValid())
        workbookNotWritten(QStringLiteral("The workbook could not be created: no temporary folder."));
    m_name = QFile::encodeName(m_scratch.filePath(QStringLiteral("workbook.xlsx")));
    m_book = workbook_new(m_name.constData());
    if (!m_book)
        workbookNotWritten(QStringLiteral("The workbook could not be created."));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        workbookNotWritten(QStringLiteral("The worksheet could not be created."));
}

WorkbookWriter::~WorkbookWriter() { discard(); }

void WorkbookWriter::discard() {
    if (m_book)
        lxw_workbook_free(m_book);
    m_book = nullptr;
    if (m_fd < 0)
        return;
    // An export that stopped half-way leaves nothing behind: the file made for it goes, if the name still
    // holds it.
    struct stat made {};
    const std::optional<struct stat> there = data::lookAt(m_path);
    if (!m_written && ::fstat(m_fd, &made) == 0 && there && there->st_ino == made.st_ino &&
        there->st_dev == made.st_dev)
        data::removeFile(m_path);
    ::close(m_fd);
    m_fd = -1;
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
    // The library makes its file as it closes the workbook.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR)
        workbookNotWritten(QStringLiteral("The workbook %1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc))));
    QFile written(QFile::decodeName(m_name));
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    bool whole = !bytes.isEmpty() && ::ftruncate(m_fd, 0) == 0;
    for (qsizetype done = 0; whole && done < bytes.size();) {
        const ssize_t n = ::pwrite(m_fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            whole = false;
    }
    if (!whole || ::fsync(m_fd) != 0)
        workbookNotWritten(
            QStringLiteral("The workbook %1 could not be written: %2")
                .arg(QDir::toNativeSeparators(path), data::systemText(errno)));
    m_written = true;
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
