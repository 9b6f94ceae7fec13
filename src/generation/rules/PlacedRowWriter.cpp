#include "generation/rules/PlacedRowWriter.h"

namespace generation {

data::Database& PlacedRowWriter::inTransaction(data::Database& db) {
    if (!db.inTransaction())
        throw data::DbError(0,
                            QStringLiteral("Placed periods are written only inside the run's transaction."));
    return db;
}

PlacedRowWriter::PlacedRowWriter(data::Database& db, const QString& marker)
    : m_insert(
          inTransaction(db),
          QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                         "TeacherCode, Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?)")),
      m_marker(marker) {}

int PlacedRowWriter::write(const PlacedRow& row) {
    m_insert.reset();
    m_insert.bindAll({row.classCode, row.divisionCode, row.dayCode, row.periodCode, row.subjectCode,
                      row.teacherCode, m_marker, row.cc, row.ct});
    while (m_insert.next()) {
    }
    return ++m_written;
}

}   // namespace generation
