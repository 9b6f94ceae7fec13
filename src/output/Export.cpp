#include "output/Export.h"

#include "data/Database.h"
#include "output/DesktopOpen.h"
#include "shell/rules/modVaviDizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include <xlsxwriter.h>

namespace output {

const QString kSpreadsheetNeededText = QStringLiteral(
    "If You Want To Use Export Option, Microsoft Excel Is Needed To Be Installed In Your System");

ExportError::ExportError(const QString& description)
    : std::runtime_error(description.toStdString()), m_description(description) {}

QString exportDoneText(const ExportedWorkbook& workbook) {
    if (workbook.opened)
        return {};
    return QStringLiteral("The Workbook Is Saved As ") + QDir::toNativeSeparators(workbook.path);
}

QString exportFailureText(const std::exception& error, ExportReport how) {
    const auto* e = dynamic_cast<const ExportError*>(&error);
    if (how == ExportReport::SpreadsheetTextAlways)
        return kSpreadsheetNeededText;
    if (e)
        return e->description();
    if (const auto* d = dynamic_cast<const data::DbError*>(&error))
        return d->description();
    return QString::fromUtf8(error.what());
}

namespace {
QString gExportsFolder;   // set by tests
}

QString exportsFolder() {
    if (!gExportsFolder.isEmpty())
        return gExportsFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir(documents).filePath(QStringLiteral("VaviDizer Exports"));
    return QDir(modVaviDizer::ApplicationFolder()).filePath(QStringLiteral("Exports"));
}

void setExportsFolder(const QString& folder) { gExportsFolder = folder; }

double columnWidthFor(const QString& text) {
    // Widths in pixels of the sheet's default font (11 point) for the characters that differ from the
    // common 7; the sheet counts a column's width in digit widths of that font, after 5 pixels of margin.
    static const std::map<QChar, int> widths = {
        {' ', 3},  {'!', 5}, {'"', 6},  {'%', 11}, {'&', 10}, {'\'', 3}, {'(', 5},  {')', 5},  {',', 4},
        {'-', 5},  {'.', 4}, {'/', 6},  {':', 4},  {';', 4},  {'@', 13}, {'A', 9},  {'B', 8},  {'C', 8},
        {'D', 9},  {'G', 9}, {'H', 9},  {'I', 4},  {'J', 5},  {'K', 8},  {'L', 6},  {'M', 12}, {'N', 10},
        {'O', 10}, {'P', 8}, {'Q', 10}, {'R', 8},  {'U', 9},  {'V', 9},  {'W', 13}, {'X', 8},  {'[', 5},
        {'\\', 6}, {']', 5}, {'`', 4},  {'b', 8},  {'c', 6},  {'d', 8},  {'e', 8},  {'f', 5},  {'h', 8},
        {'i', 4},  {'j', 4}, {'l', 4},  {'m', 12}, {'n', 8},  {'o', 8},  {'p', 8},  {'q', 8},  {'r', 5},
        {'s', 6},  {'t', 5}, {'u', 8},  {'w', 11}, {'z', 6},  {'{', 5},  {'}', 5}};
    int widest = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        int px = 0;
        for (QChar ch : line) {
            const auto it = widths.find(ch);
            px += it != widths.end() ? it->second : (ch.unicode() < 128 ? 7 : 9);
        }
        widest = std::max(widest, px);
    }
    if (widest == 0)
        return 0;
    const double px = widest + 7;   // the cell's own padding
    return std::min(255.0, std::round((px - 5) / 7.0 * 100) / 100);
}

namespace {

[[noreturn]] void notWritten(const QString& description) { throw ExportError(description); }

// A new name in the folder, made from the titles so that the user knows the workbook again.
QString newWorkbookPath(const QString& folder, const QString& Title1, const QString& Title2) {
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

// The workbook being built; freed without writing anything when the export stops half-way.
class Workbook {
public:
    explicit Workbook(const QString& path) : m_name(QFile::encodeName(path)) {
        m_book = workbook_new(m_name.constData());
        if (!m_book)
            notWritten(QStringLiteral("The workbook could not be created."));
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        if (!m_sheet)
            notWritten(QStringLiteral("The worksheet could not be created."));
    }
    ~Workbook() {
        if (m_book)
            lxw_workbook_free(m_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Every cell of the export is text ("05" stays "05", "=1+1" is no formula); the rest of its look
    // depends on where it stands.
    struct Look {
        bool centre = false;   // horizontally
        bool middle = false;   // vertically
        bool wrap = false;
        bool border = false;
        auto key() const { return int(centre) | int(middle) << 1 | int(wrap) << 2 | int(border) << 3; }
    };

    void write(int row, int col, const QString& text, Look look) {
        check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(),
                                     format(look)));
    }

    void merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text, Look look) {
        if (firstRow == lastRow && firstCol == lastCol) {
            write(firstRow, firstCol, text, look);
            return;
        }
        check(worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstCol), lxw_row_t(lastRow),
                                    lxw_col_t(lastCol), text.toUtf8().constData(), format(look)));
    }

    void setWidth(int col, double width) {
        check(worksheet_set_column(m_sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr));
    }

    // Writes the file; on a failure nothing of it is left behind.
    void close(const QString& path) {
        lxw_workbook* book = m_book;
        m_book = nullptr;
        const lxw_error rc = workbook_close(book);
        if (rc != LXW_NO_ERROR) {
            QFile::remove(path);
            notWritten(QStringLiteral("The workbook %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc))));
        }
    }

private:
    void check(lxw_error rc) {
        if (rc != LXW_NO_ERROR)
            notWritten(QStringLiteral("The worksheet could not be filled: %1")
                           .arg(QString::fromUtf8(lxw_strerror(rc))));
    }

    lxw_format* format(Look look) {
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
        }
        return f;
    }

    QByteArray m_name;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<int, lxw_format*> m_formats;
};

}   // namespace

ExportedWorkbook ExportFlexGridToExcel(const shell::WeekGrid& grid, const SchoolHeading& heading,
                                       const QString& Title1, const QString& Title2) {
    const int lastRow = grid.rowCount() - 1;
    const int lastCol = grid.columnCount() - 1;
    if (lastCol < 0)
        notWritten(QStringLiteral("The grid has no column to export."));

    const QString folder = exportsFolder();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        notWritten(QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(folder)));
    const QString path = newWorkbookPath(folder, Title1, Title2);
    Workbook book(path);

    // Sheet rows and columns count from 0 here: the school's name stands in row 0, the grid from row 5.
    constexpr int top = 5;
    const QString titles[] = {heading.name, heading.address, heading.city, Title1, Title2};
    for (int r = 0; r < 5; ++r)
        book.merge(r, 0, r, lastCol, titles[r], {.centre = r < 4, .middle = true});

    // The first column holds the names (never wrapped, middled); every other one is wrapped and centred.
    const auto lookOf = [](int col) {
        return Workbook::Look{.centre = col > 0, .middle = col == 0, .wrap = col > 0, .border = true};
    };
    // The grid's cells; column widths fitted to them, not to the titles above.
    std::vector<double> widths(size_t(lastCol) + 1, 0.0);
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) {
            // The grid pads its header texts with spaces to centre them on screen; the sheet centres itself.
            const QString text = grid.text(r, c).trimmed();
            book.write(top + r, c, text, lookOf(c));
            widths[size_t(c)] = std::max(widths[size_t(c)], columnWidthFor(text));
        }
    for (int c = 0; c <= lastCol; ++c)
        if (widths[size_t(c)] > 0)
            book.setWidth(c, widths[size_t(c)]);

    // The grid's merged blocks (the day blocks and the name caption over both header rows of a week).
    for (const shell::GridSpan& s : grid.spans())
        book.merge(top + s.row, s.column, top + s.row + s.rows - 1, s.column + s.columns - 1,
                   grid.text(s.row, s.column).trimmed(), lookOf(s.column));

    book.close(path);
    return {path, openWithDesktop(path)};
}

}   // namespace output
