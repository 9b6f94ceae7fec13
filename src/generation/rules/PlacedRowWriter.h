#pragma once
// Writes the periods a generation run places into VaviDizer through one prepared insert. The run owns
// the one transaction all of them go into: the writer refuses to start outside it, so that a failure
// half-way leaves nothing behind and thousands of rows cost one commit rather than one each.

#include "data/Database.h"
#include "generation/rules/WeekModel.h"

namespace generation {

class PlacedRowWriter {
public:
    // marker: the Manual text of the rows ("1" for phase I, "2" for phase II). Throws data::DbError
    // when no transaction is open on db.
    PlacedRowWriter(data::Database& db, const QString& marker);

    // Inserts the row (Spare empty); returns the rows written so far.
    int write(const PlacedRow& row);
    int written() const { return m_written; }
    const QString& marker() const { return m_marker; }

private:
    static data::Database& inTransaction(data::Database& db);
    data::Statement m_insert;
    QString m_marker;
    int m_written = 0;
};

}   // namespace generation
