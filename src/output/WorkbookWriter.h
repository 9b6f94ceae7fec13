#pragma once
// What the program's workbook exports share: a new name in the exports folder, and a writer of one
// sheet that keeps every cell as text and frees everything without leaving a file behind when an
// export stops half-way. Failures throw ExportError (output/Export.h): nothing is left behind.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace output {

[[noreturn]] void workbookNotWritten(const QString& description);

// A new file in the exports folder (made when missing), made empty and new (never one that stands there,
// a link included: HeldFolder.h), named from the titles so that the user knows the workbook again: their
// letters and digits in whatever script, only what a file name cannot hold given way, cut between two
// letters where the name would be long or too long for the file system. Its path.
QString newExportPath(const QString& Title1, const QString& Title2);

class WorkbookWriter {
public:
    // Writes into the file newExportPath made at the path; one that stops half-way removes it.
    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Every cell of an export is text ("05" stays "05", "=1+1" is no formula); the rest of its look
    // depends on where it stands. Rows and columns count from 0.
    struct Look {
        bool centre = false;   // horizontally
        bool middle = false;   // vertically
        bool wrap = false;
        bool border = false;
        bool bold = false;
        std::uint32_t fill = 0;   // 0xRRGGBB background; 0 for none
        std::uint64_t key() const {
            return std::uint64_t(centre) | std::uint64_t(middle) << 1 | std::uint64_t(wrap) << 2 |
                   std::uint64_t(border) << 3 | std::uint64_t(bold) << 4 | std::uint64_t(fill) << 8;
        }
    };

    void write(int row, int col, const QString& text, Look look);
    // A block of cells shown as one, holding the text; a block of one cell is written as a cell.
    void merge(int firstRow, int firstCol, int lastRow, int lastCol, const QString& text, Look look);
    void setWidth(int col, double width);
    void setHeight(int row, double points);

    // Writes the file; on a failure nothing of it is left behind.
    void close(const QString& path);
    // Writes the file and hands it to the desktop's program for it; whether one took it (a workbook
    // that none opens stays where it is).
    bool closeAndOpen(const QString& path);

private:
    void start();
    void discard();
    void check(int rc);
    lxw_format* format(Look look);

    QString m_path;
    int m_fd = -1;
    bool m_written = false;
    QTemporaryDir m_scratch;
    QByteArray m_name;   // the library's own file, in m_scratch
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<std::uint64_t, lxw_format*> m_formats;
};

}   // namespace output
