/*
 * Writes the periods a run places into VaviDizer with the run's marker, either at once or, in
 * AtFlush mode, kept in memory until flush. forgetKeptAfter drops kept rows back to a saved count.
 * flush reconciles the kept rows with those that left the week, so the table sees only the net
 * change. Construction requires an open transaction.
 */
#include "generation/rules/PlacedRowWriter.h"

#include <map>

namespace generation {

namespace {

// Day, period, class, division, subject, teacher, CC and CT: what makes a re-placed period equal
// to one that left.
bool sameValues(const PlacedRow& a, const PlacedRow& b) {
    return a.dayCode == b.dayCode && a.periodCode == b.periodCode && a.classCode == b.classCode &&
           a.divisionCode == b.divisionCode && a.subjectCode == b.subjectCode &&
           a.teacherCode == b.teacherCode && a.cc == b.cc && a.ct == b.ct;
}

// Reset before binding, so one prepared statement serves every call; stepping until next() fails
// runs it to completion.
void run(data::Statement& statement, const data::Params& values) {
    statement.reset();
    statement.bindAll(values);
    while (statement.next()) {
    }
}

}   // namespace

// Runs in the member initializer list, so this throws before the insert statement is prepared.
data::Database& PlacedRowWriter::inTransaction(data::Database& db) {
    if (!db.inTransaction())
        throw data::DbError(0,
                            QStringLiteral("Placed periods are written only inside the run's transaction."));
    return db;
}

PlacedRowWriter::PlacedRowWriter(data::Database& db, const QString& marker, Mode mode)
    : m_db(inTransaction(db)),
      m_insert(db, QStringLiteral(
                       "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                       "TeacherCode, Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?)")),
      m_marker(marker), m_mode(mode) {}

PlacedRowWriter::~PlacedRowWriter() = default;

void PlacedRowWriter::insert(const PlacedRow& row) {
    run(m_insert, {row.classCode, row.divisionCode, row.dayCode, row.periodCode, row.subjectCode,
                   row.teacherCode, m_marker, row.cc, row.ct});
}

int PlacedRowWriter::write(const PlacedRow& row) {
    if (m_mode == Mode::AtOnce)
        insert(row);
    else
        m_kept.push_back(row);
    return ++m_written;
}

void PlacedRowWriter::forgetKeptAfter(size_t count) {
    if (m_mode != Mode::AtFlush)
        throw data::DbError(0, QStringLiteral("Placed periods already written cannot be forgotten."));
    // A count at or above the kept size changes nothing; otherwise later rows vanish and m_written
    // drops by as many.
    if (count < m_kept.size()) {
        m_written -= int(m_kept.size() - count);
        m_kept.resize(count);
    }
}

void PlacedRowWriter::flush(const std::vector<LeavingRow>& leaving) {
    const std::vector<PlacedRow> kept = std::move(m_kept);
    // A moved-from vector is valid but not surely empty; clearing it makes it so.
    m_kept.clear();
    // Equal rows are of one class-division: the rows are matched within each.
    using ClassDivision = std::pair<int, int>;
    std::map<ClassDivision, std::pair<std::vector<size_t>, std::vector<size_t>>> byClass;
    for (size_t i = 0; i < kept.size(); ++i)
        byClass[{kept[i].classCode, kept[i].divisionCode}].first.push_back(i);
    for (size_t i = 0; i < leaving.size(); ++i)
        byClass[{leaving[i].row.classCode, leaving[i].row.divisionCode}].second.push_back(i);
    std::vector<bool> keptDone(kept.size()), leavingDone(leaving.size());
    for (const auto& [classDivision, rows] : byClass) {
        const auto& [came, left] = rows;
        // A row placed and forgotten again before it reached the table was never there.
        for (size_t l : left) {
            // A rowid of 0 marks a row never in the table; it must cancel against an equal kept
            // row, or it was removed twice.
            if (leaving[l].rowid != 0)
                continue;
            for (size_t k : came)
                if (!keptDone[k] && sameValues(kept[k], leaving[l].row)) {
                    keptDone[k] = leavingDone[l] = true;
                    break;
                }
            if (!leavingDone[l])
                throw data::DbError(0, QStringLiteral("A placed period was taken away twice."));
        }
        // A row equal to one that left stays where it is. Any other change is a delete and an insert:
        // an UPDATE of an indexed column costs more than both together.
        for (size_t k : came) {
            if (keptDone[k])
                continue;
            for (size_t l : left)
                if (!leavingDone[l] && leaving[l].asWritten && sameValues(kept[k], leaving[l].row)) {
                    keptDone[k] = leavingDone[l] = true;
                    break;
                }
        }
        for (size_t l : left) {
            if (leavingDone[l])
                continue;
            // Prepared lazily; rows reaching here have a rowid, because rowid 0 ones were settled
            // or threw above.
            if (!m_delete)
                m_delete = std::make_unique<data::Statement>(
                    m_db, QStringLiteral("DELETE FROM VaviDizer WHERE rowid = ?"));
            run(*m_delete, {leaving[l].rowid});
        }
        for (size_t k : came)
            if (!keptDone[k])
                insert(kept[k]);
    }
}

}   // namespace generation
