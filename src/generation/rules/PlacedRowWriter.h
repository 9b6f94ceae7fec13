#pragma once
// Writes the periods a generation run places into VaviDizer through one prepared insert. The run owns
// the one transaction all of them go into: the writer refuses to start outside it, so that a failure
// half-way leaves nothing behind and thousands of rows cost one commit rather than one each.
//
// A run that takes rows away and places others in their stead (Fix) keeps its rows until the end and
// then writes only the difference: a row equal to one that left stays as it is; the other rows that left
// are deleted by rowid and the other rows that came are inserted. The table ends with the same rows as
// after deleting all that left and inserting all that came.

#include "data/Database.h"
#include "generation/rules/WeekModel.h"

#include <memory>

namespace generation {

class PlacedRowWriter {
public:
    enum class Mode {
        AtOnce,    // every row is inserted as it is placed
        AtFlush,   // the rows wait for flush()
    };

    // marker: the Manual text of the rows ("1" for phase I, "2" for phase II). Throws data::DbError
    // when no transaction is open on db.
    PlacedRowWriter(data::Database& db, const QString& marker, Mode mode = Mode::AtOnce);
    ~PlacedRowWriter();

    // Inserts the row (Spare empty), or keeps it for flush(); returns the rows placed so far.
    int write(const PlacedRow& row);
    int written() const { return m_written; }
    const QString& marker() const { return m_marker; }

    // The rows kept for flush() so far; and forgetting the ones kept after the first `count` of them, as
    // if they had never been placed (Mode::AtFlush only: in the other mode they are in the table).
    size_t keptCount() const { return m_kept.size(); }
    void forgetKeptAfter(size_t count);

    // Brings the table to the rows that stay plus the rows kept since the last flush, less `leaving`
    // (rows of this writer's marker that the week model forgot since then). Throws data::DbError when a
    // leaving row the table does not hold yet is not among the kept rows.
    void flush(const std::vector<LeavingRow>& leaving);

private:
    static data::Database& inTransaction(data::Database& db);
    void insert(const PlacedRow& row);

    data::Database& m_db;
    data::Statement m_insert;
    std::unique_ptr<data::Statement> m_delete;
    QString m_marker;
    Mode m_mode;
    std::vector<PlacedRow> m_kept;
    int m_written = 0;
};

}   // namespace generation
