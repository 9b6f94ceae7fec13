#include "views/rules/TimeTables.h"

#include "data/Database.h"
#include "masters/rules/MasterLists.h"
#include "shell/rules/SchoolWeek.h"

#include <QHash>
#include <algorithm>

namespace views {

using shell::WeekGrid;

namespace {

QString spaces(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// The headers of the period columns: PeriodDuration's names by period code, each padded.
QStringList periodHeaders(data::Database& db, const shell::Week& week, int width) {
    QStringList headers(std::max(0, week.periodsPerDay));
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT PeriodCode, PeriodName FROM PeriodDuration "
                                  "WHERE PeriodCode BETWEEN 1 AND ? ORDER BY PeriodCode"),
                   {week.periodsPerDay}))
        headers[r.toInt(0) - 1] = paddedHeader(r.toText(1), width);
    return headers;
}

// The placed periods in a class-division that has both its rows, with their subject or teacher.
const QString kPlaced = QStringLiteral(
    " FROM VaviDizer v"
    " JOIN ClassDivisionDetails d ON d.ClassCode = v.ClassCode AND d.DivisionCode = v.DivisionCode"
    " JOIN ClassDivisionMaster m ON m.ClassCode = v.ClassCode");
const QString kWithSubject = QStringLiteral(" JOIN SubjectMaster s ON s.SubjectCode = v.SubjectCode");
const QString kWithTeacher = QStringLiteral(" JOIN TeacherMaster t ON t.TeacherCode = v.TeacherCode");
const QString kInClasses = QStringLiteral(" WHERE v.ClassCode > 0 AND v.DivisionCode > 0");

// Writes each row's text into the cell of its day code (column 0) and period (column 1), a later row over
// an earlier one; `rowOf` gives the grid row in a week view (-1: not listed). Rows outside the grid are
// skipped. Gives the number of rows written.
template <class RowOf, class TextOf>
int writePlaced(WeekGrid& grid, const data::Rows& rows, RowOf rowOf, TextOf textOf) {
    int placed = 0;
    for (const data::Row& r : rows) {
        const int row = rowOf(r);
        if (grid.shape() == WeekGrid::Shape::WeekByRows && row < 0)
            continue;
        if (const auto cell = grid.slotCell(r.toInt(0), r.toInt(1), row)) {
            grid.setText(cell->row, cell->column, textOf(r));
            ++placed;
        }
    }
    return placed;
}

FilledGrid fillSingle(data::Database& db, const shell::Week& week, SingleView view, const QString& sql,
                      const data::Params& params, QString (*textOf)(const data::Row&)) {
    FilledGrid f{singleViewGrid(db, week, view)};
    f.placed = writePlaced(
        f.grid, db.select(sql, params), [](const data::Row&) { return -1; }, textOf);
    return f;
}

struct Listed {
    int code1;
    int code2;
    QString name;
};

// The rows a week view lists, in their order.
std::vector<Listed> listedRows(data::Database& db, WeekView view, TeacherOrder order) {
    std::vector<Listed> listed;
    if (view == WeekView::AllClasses) {
        for (const data::Row& r :
             db.select(QStringLiteral("SELECT d.ClassCode, d.DivisionCode, m.ClassName, d.DivisionName"
                                      " FROM ClassDivisionMaster m JOIN ClassDivisionDetails d"
                                      " ON d.ClassCode = m.ClassCode"
                                      " WHERE m.ClassCode > 0 AND d.DivisionCode > 0"
                                      " ORDER BY d.ClassCode, d.DivisionCode")))
            listed.push_back({r.toInt(0), r.toInt(1), r.toText(2) + QLatin1Char('/') + r.toText(3)});
        return listed;
    }
    if (order == TeacherOrder::TeacherName) {
        for (const shell::ComboEntry& t : masters::teacherComboEntries(db))
            listed.push_back({t.code, 0, t.name});
        return listed;
    }
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT TeacherCode, TeacherName FROM TeacherMaster"
                                  " WHERE TeacherCode > 0 ORDER BY SeniorityNo, TeacherCode")))
        listed.push_back({r.toInt(0), 0, r.toText(1)});
    return listed;
}

qint64 key(int a, int b) { return (qint64(a) << 32) | quint32(b); }

}   // namespace

QString paddedHeader(const QString& name, int width) {
    return name + spaces(width - int(name.trimmed().size()));
}

// One of three fixed layouts, chosen by the lengths of the short names, so that the names line up in a
// column whatever their length (the entry screens allow 1 to 3 characters).
QString classTeacherCellText(const QString& subjectShort, const QString& teacherShort) {
    const auto s = subjectShort.size(), t = teacherShort.size();
    if (s == 1 || t == 1)
        return spaces(4) + subjectShort + spaces(7) + teacherShort;
    if (s == 2 || t == 2)
        return spaces(3) + subjectShort + spaces(7) + teacherShort;
    return subjectShort + spaces(4) + teacherShort;
}

// The class-division centred in 8 characters and the subject in 3, an odd spare space to the right.
QString teacherCellText(const QString& className, const QString& divisionName, const QString& subjectShort) {
    const auto centred = [](const QString& text, int width) {
        const int spare = std::max(0, width - int(text.size()));
        return spaces(spare / 2) + text + spaces(spare - spare / 2);
    };
    return centred(className + divisionName, 8) + centred(subjectShort, 3);
}

WeekGrid singleViewGrid(data::Database& db, const shell::Week& week, SingleView view) {
    return daysByPeriodsGrid(db, week, view == SingleView::Teacher ? 11 : 12);
}

WeekGrid daysByPeriodsGrid(data::Database& db, const shell::Week& week, int periodWidth) {
    return WeekGrid::daysByPeriods(week, QStringLiteral("Day") + spaces(16),
                                   periodHeaders(db, week, periodWidth));
}

FilledGrid classTimeTable(data::Database& db, const shell::Week& week, int classCode, int divisionCode) {
    return fillSingle(db, week, SingleView::Class,
                      QStringLiteral("SELECT v.DayCode, v.PeriodCode, s.SubjectShortName") + kPlaced +
                          kWithSubject + kInClasses +
                          QStringLiteral(" AND v.ClassCode = ? AND v.DivisionCode = ? ORDER BY v.rowid"),
                      {classCode, divisionCode}, [](const data::Row& r) { return r.toText(2); });
}

// The periods that a combined teacher entry added (CT not empty) come first, so that where they share a
// cell with the allotment's own period, the own period is written last and stands.
FilledGrid classTeacherTimeTable(data::Database& db, const shell::Week& week, int classCode,
                                 int divisionCode) {
    return fillSingle(
        db, week, SingleView::ClassTeacher,
        QStringLiteral("SELECT v.DayCode, v.PeriodCode, s.SubjectShortName, t.TeacherShortName") + kPlaced +
            kWithSubject + kWithTeacher + kInClasses +
            QStringLiteral(" AND v.ClassCode = ? AND v.DivisionCode = ?"
                           " ORDER BY CASE WHEN TRIM(COALESCE(v.CT, '')) = '' THEN 1 ELSE 0 END,"
                           " v.rowid"),
        {classCode, divisionCode},
        [](const data::Row& r) { return classTeacherCellText(r.toText(2), r.toText(3)); });
}

FilledGrid teacherTimeTable(data::Database& db, const shell::Week& week, int teacherCode) {
    return fillSingle(
        db, week, SingleView::Teacher,
        QStringLiteral("SELECT v.DayCode, v.PeriodCode, m.ClassName, d.DivisionName, s.SubjectShortName") +
            kPlaced + kWithSubject + kInClasses + QStringLiteral(" AND v.TeacherCode = ? ORDER BY v.rowid"),
        {teacherCode},
        [](const data::Row& r) { return teacherCellText(r.toText(2), r.toText(3), r.toText(4)); });
}

bool teacherOrderOf(const QString& text, TeacherOrder& order) {
    if (text == QLatin1String("SeniorityNo"))
        order = TeacherOrder::SeniorityNo;
    else if (text == QLatin1String("TeacherName"))
        order = TeacherOrder::TeacherName;
    else
        return false;
    return true;
}

namespace {

WeekGrid weekHeaders(const shell::Week& week, WeekView view) {
    const bool classes = view == WeekView::AllClasses;
    const QString name = classes ? QStringLiteral("Class Name") : QStringLiteral("Teacher Name");
    WeekGrid grid = WeekGrid::weekByRows(week, name);
    // The columns are as wide as their headers followed by spaces, as the screens have always shown them.
    grid.column(0).widthText = name + spaces(classes ? 6 : 20);
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.column(c).widthText = grid.text(0, c) + spaces(classes ? 10 : 9);
    return grid;
}

}   // namespace

WeekGrid blankWeekGrid(data::Database& db, const shell::Week& week, WeekView view) {
    WeekGrid grid = weekHeaders(week, view);
    for (size_t i = 0, n = listedRows(db, view, TeacherOrder::TeacherName).size(); i < n; ++i)
        grid.addRow();
    return grid;
}

// One query lists the rows and one reads every placed period of the school; the grid is shaped from
// the list itself, so rows added since the screen last showed its grid simply make it longer.
FilledGrid weekTimeTable(data::Database& db, const shell::Week& week, WeekView view, TeacherOrder order) {
    FilledGrid f{weekHeaders(week, view)};
    const std::vector<Listed> listed = listedRows(db, view, order);
    QHash<qint64, int> rowOf;
    rowOf.reserve(qsizetype(listed.size()));
    for (const Listed& l : listed) {
        const int row = f.grid.addRow();
        f.grid.setText(row, 0, l.name);
        rowOf.insert(key(l.code1, l.code2), row);
    }
    f.listed = int(listed.size());

    if (view == WeekView::AllClasses) {
        const data::Rows rows =
            db.select(QStringLiteral("SELECT v.DayCode, v.PeriodCode, s.SubjectShortName,"
                                     " v.ClassCode, v.DivisionCode") +
                      kPlaced + kWithSubject + kInClasses + QStringLiteral(" ORDER BY v.rowid"));
        f.placed = writePlaced(
            f.grid, rows, [&](const data::Row& r) { return rowOf.value(key(r.toInt(3), r.toInt(4)), -1); },
            [](const data::Row& r) { return r.toText(2); });
        return f;
    }

    const data::Rows rows =
        db.select(QStringLiteral("SELECT v.DayCode, v.PeriodCode, m.ClassName, d.DivisionName,"
                                 " v.TeacherCode") +
                  kPlaced + kInClasses + QStringLiteral(" ORDER BY v.rowid"));
    const auto teacherRow = [&](const data::Row& r) { return rowOf.value(key(r.toInt(4), 0), -1); };
    if (view == WeekView::AllTeachers) {
        f.placed = writePlaced(f.grid, rows, teacherRow, [](const data::Row& r) {
            return r.toText(2) + QLatin1Char('/') + r.toText(3);
        });
        return f;
    }
    // Free teachers: every period of every listed teacher is free ("*") until a placed period says not.
    for (int row = f.grid.headerRows(); row < f.grid.rowCount(); ++row)
        for (int c = 1; c < f.grid.columnCount(); ++c)
            f.grid.setText(row, c, QStringLiteral("*"));
    f.placed = writePlaced(f.grid, rows, teacherRow, [](const data::Row&) { return QString(); });
    return f;
}

}   // namespace views
