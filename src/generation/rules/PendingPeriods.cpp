/*
 * Gathers the data for the pending periods view. It takes the chosen phase's rows with periods
 * above 0, stably sorts them by class code, and names them through lookup tables built once per
 * read. Rows whose codes find no name are dropped before numbering, so serial numbers and the
 * total cover only the shown rows. The school-wide counts come separately from WorkAllotmentEntry
 * and VaviDizer. pendingGrid then lays the named rows out in a fixed six-column grid.
 */
#include "generation/rules/PendingPeriods.h"

#include "data/Database.h"
#include "generation/rules/WorkList.h"

#include <QHash>
#include <algorithm>

namespace generation {

namespace {

// One row of a pending list by its codes, before it is named.
struct PendingCodes {
    int classCode = 0;
    int divisionCode = 0;
    int teacherCode = 0;
    int subjectCode = 0;
    int periods = 0;
};

// In the first phase a row's pending count is the sum of both insert counters, and the row is kept
// only when that sum is above 0: P1 3 and P2 -1 gives 2.
std::vector<PendingCodes> phaseOneRows(data::Database& db) {
    std::vector<PendingCodes> rows;
    for (const WorkRow& w : readWorkList(db))
        if (w.p1Insert + w.p2Insert > 0)
            rows.push_back(
                {w.classCode, w.divisionCode, w.teacherCode, w.subjectCode, w.p1Insert + w.p2Insert});
    return rows;
}

std::vector<PendingCodes> phaseTwoRows(data::Database& db) {
    std::vector<PendingCodes> rows;
    // ORDER BY rowid keeps the rows in the order they were saved, and the later stable class sort
    // preserves that order within each class.
    for (const data::Row& r : db.select(QStringLiteral(
             "SELECT ClassCode, DivisionCode, TeacherCode, SubjectCode, P2Insert FROM AutoGenPhase2 "
             "WHERE P2Insert > 0 ORDER BY rowid")))
        rows.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4)});
    return rows;
}

// Packs two codes into one 64-bit key with the first code in the high half. Going through quint32
// keeps a negative code from spreading sign bits into the other half.
quint64 pairKey(int a, int b) { return (quint64(quint32(a)) << 32) | quint32(b); }

// The names of the masters by code (code 0, the empty seed row, names nothing).
struct Names {
    QHash<quint64, std::pair<QString, QString>> classDivisions;   // (class, division) -> names
    QHash<int, QString> teachers;
    QHash<int, QString> subjects;

    // The WHERE clauses leave out code 0, so any row carrying a 0 code finds no name and is
    // dropped from the list.
    explicit Names(data::Database& db) {
        for (const data::Row& r : db.select(QStringLiteral(
                 "SELECT d.ClassCode, d.DivisionCode, c.ClassName, d.DivisionName "
                 "FROM ClassDivisionDetails d JOIN ClassDivisionMaster c ON c.ClassCode = d.ClassCode "
                 "WHERE d.ClassCode > 0 AND d.DivisionCode > 0")))
            classDivisions.insert(pairKey(r.toInt(0), r.toInt(1)), {r.toText(2), r.toText(3)});
        for (const data::Row& r : db.select(
                 QStringLiteral("SELECT TeacherCode, TeacherName FROM TeacherMaster WHERE TeacherCode > 0")))
            teachers.insert(r.toInt(0), r.toText(1));
        for (const data::Row& r : db.select(
                 QStringLiteral("SELECT SubjectCode, SubjectName FROM SubjectMaster WHERE SubjectCode > 0")))
            subjects.insert(r.toInt(0), r.toText(1));
    }
};

}   // namespace

PendingSource pendingSourceOf(const QString& text) {
    if (text == QLatin1String("AutoGenPhaseI"))
        return PendingSource::PhaseOne;
    if (text == QLatin1String("AutoGenPhaseII"))
        return PendingSource::PhaseTwo;
    return PendingSource::None;
}

PendingPeriods readPendingPeriods(data::Database& db, PendingSource source) {
    PendingPeriods p;
    // With no source the rows stay empty and listRead stays false, but the school-wide counts
    // below are still read.
    if (source != PendingSource::None) {
        p.listRead = true;
        std::vector<PendingCodes> codes =
            source == PendingSource::PhaseOne ? phaseOneRows(db) : phaseTwoRows(db);
        // By class only: the rows of one class keep the order of their list.
        std::stable_sort(codes.begin(), codes.end(), [](const PendingCodes& a, const PendingCodes& b) {
            return a.classCode < b.classCode;
        });
        const Names names(db);
        for (const PendingCodes& c : codes) {
            const auto classDivision = names.classDivisions.constFind(pairKey(c.classCode, c.divisionCode));
            const auto teacher = names.teachers.constFind(c.teacherCode);
            const auto subject = names.subjects.constFind(c.subjectCode);
            // A row is skipped when any one of its three lookups fails.
            if (classDivision == names.classDivisions.cend() || teacher == names.teachers.cend() ||
                subject == names.subjects.cend())
                continue;
            // The serial comes from the number of rows kept so far, so skipped rows leave no gaps
            // in the numbering.
            p.rows.push_back({int(p.rows.size()) + 1, classDivision->first, classDivision->second, *teacher,
                              *subject, c.periods});
            p.total += c.periods;
        }
    }
    // An aggregate query without GROUP BY yields one row even on an empty table. SUM is NULL
    // there, which is why COUNT is checked first and totalPeriods stays empty without allotments.
    const data::Row allotted =
        db.select(QStringLiteral("SELECT COUNT(*), SUM(NoOfSectionPeriods) FROM WorkAllotmentEntry")).front();
    if (allotted.toInt(0) > 0)
        p.totalPeriods = allotted.at(1).toLongLong();
    p.filledPeriods = db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt();
    return p;
}

shell::WeekGrid pendingGrid(const std::vector<PendingRow>& rows) {
    using shell::CellAlign;
    // Each caption with its trailing blanks sets its column's least width.
    shell::WeekGrid g = shell::WeekGrid::list(
        {QStringLiteral("Sl.No. "), QStringLiteral("Class               "), QStringLiteral("Division       "),
         QStringLiteral("Teacher Name") + QString(57, QLatin1Char(' ')),
         QStringLiteral("Subject Name             "), QStringLiteral("Periods      ")});
    // One alignment per caption; the array must hold as many entries as the grid has columns,
    // since the loop indexes it by column.
    const CellAlign aligns[] = {CellAlign::Left, CellAlign::Center, CellAlign::Center,
                                CellAlign::Left, CellAlign::Left,   CellAlign::Right};
    for (int c = 0; c < g.columnCount(); ++c)
        g.column(c).align = aligns[c];
    for (const PendingRow& r : rows) {
        const int row = g.addRow();
        // The texts follow the caption order: serial, class, division, teacher, subject, periods.
        const QString texts[] = {
            QString::number(r.serialNo), r.className, r.divisionName, r.teacherName, r.subjectName,
            QString::number(r.periods)};
        for (int c = 0; c < g.columnCount(); ++c)
            g.setText(row, c, texts[c]);
    }
    // The grid always ends with one empty row, which the export takes along.
    g.addRow();
    return g;
}

}   // namespace generation
