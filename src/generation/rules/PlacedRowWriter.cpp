#include "generation/rules/PlacedRowWriter.h"

#include <map>

namespace generation {

namespace {

bool sameSlot(const PlacedRow& a, const PlacedRow& b) {
    return a.dayCode == b.dayCode && a.periodCode == b.periodCode;
}

bool sameValues(const PlacedRow& a, const PlacedRow& b) {
    return sameSlot(a, b) && a.classCode == b.classCode && a.divisionCode == b.divisionCode &&
           a.subjectCode == b.subjectCode && a.teacherCode == b.teacherCode && a.cc == b.cc && a.ct == b.ct;
}

void run(data::Statement& statement, const data::Params& values) {
    statement.reset();
    statement.bindAll(values);
    while (statement.next()) {
    }
}

}   // namespace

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

void PlacedRowWriter::flush(const std::vector<LeavingRow>& leaving) {
    const std::vector<PlacedRow> kept = std::move(m_kept);
    m_kept.clear();
    // Rows only ever take over rows of their own class-division, so that the class slot index mostly
    // stays as it is.
    using ClassDivision = std::pair<int, int>;
    std::map<ClassDivision, std::pair<std::vector<size_t>, std::vector<size_t>>> byClass;
    for (size_t i = 0; i < kept.size(); ++i)
        byClass[{kept[i].classCode, kept[i].divisionCode}].first.push_back(i);
    for (size_t i = 0; i < leaving.size(); ++i)
        byClass[{leaving[i].row.classCode, leaving[i].row.divisionCode}].second.push_back(i);
    std::vector<bool> keptDone(kept.size()), leavingDone(leaving.size());
    const auto pair = [&](const std::vector<size_t>& came, const std::vector<size_t>& left, auto matches,
                          auto take) {
        for (size_t k : came) {
            if (keptDone[k])
                continue;
            for (size_t l : left)
                if (!leavingDone[l] && matches(kept[k], leaving[l])) {
                    keptDone[k] = leavingDone[l] = true;
                    take(kept[k], leaving[l]);
                    break;
                }
        }
    };
    const auto statement = [this](std::unique_ptr<data::Statement>& s, const char* sql) -> data::Statement& {
        if (!s)
            s = std::make_unique<data::Statement>(m_db, QString::fromLatin1(sql));
        return *s;
    };
    for (const auto& [classDivision, rows] : byClass) {
        const auto& [came, left] = rows;
        // A row placed and forgotten again before it reached the table was never there.
        for (size_t l : left) {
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
        pair(
            came, left,
            [](const PlacedRow& k, const LeavingRow& l) { return l.asWritten && sameValues(k, l.row); },
            [](const PlacedRow&, const LeavingRow&) {});
        pair(
            came, left, [](const PlacedRow& k, const LeavingRow& l) { return sameSlot(k, l.row); },
            [&](const PlacedRow& k, const LeavingRow& l) {
                run(statement(m_inPlace, "UPDATE VaviDizer SET SubjectCode = ?, TeacherCode = ?, Spare = '', "
                                         "CC = ?, CT = ? WHERE rowid = ?"),
                    {k.subjectCode, k.teacherCode, k.cc, k.ct, l.rowid});
            });
        pair(
            came, left, [](const PlacedRow&, const LeavingRow&) { return true; },
            [&](const PlacedRow& k, const LeavingRow& l) {
                run(statement(m_moved, "UPDATE VaviDizer SET DayCode = ?, PeriodCode = ?, SubjectCode = ?, "
                                       "TeacherCode = ?, Spare = '', CC = ?, CT = ? WHERE rowid = ?"),
                    {k.dayCode, k.periodCode, k.subjectCode, k.teacherCode, k.cc, k.ct, l.rowid});
            });
        for (size_t l : left)
            if (!leavingDone[l])
                run(statement(m_delete, "DELETE FROM VaviDizer WHERE rowid = ?"), {leaving[l].rowid});
        for (size_t k : came)
            if (!keptDone[k])
                insert(kept[k]);
    }
}

}   // namespace generation
