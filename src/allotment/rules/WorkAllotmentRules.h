#pragma once
// The writing side of the work allotment: a teacher's load, Save (the whole grid of one teacher) and
// Delete (all of a teacher's own rows). Each runs in one transaction with every check that guards it
// inside; a refusal writes nothing. Only ordinary rows are ever written or deleted: rows of a combined
// group, rows that combined entries added and the teacher's class-teacher allotment stay as they are.

#include "allotment/rules/WorkAllotmentStatus.h"
#include "shell/rules/Refusal.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace allotment {

// The editor a refused save puts on a grid row.
enum class CellEditor { None, Class, Periods };

struct SaveResult {
    bool saved = false;
    QString message;                      // "Record Saved" / "Record Updated"
    shell::Refused<CellEditor> refusal;   // not saved: why, and the editor it puts on `row`
    bool resetScreen = false;             // the status checks refused: the edits are to be dropped
    bool duplicate = false;               // `row` repeats another row or another teacher's allotment
    int row = -1;                         // the line the refusal is about, -1 for none
    int noOfPeriods = 0;                  // the teacher's working periods, as read in the save
    qint64 allotted = 0;                  // the grid's allotted periods
};

// Checks and stores the teacher's grid: the load, a first row, complete rows, no duplicates (every row
// that would be written, against the grid and against other teachers), the placed periods and the
// class-teacher allotment still on the grid; then, when editing, deletes the teacher's ordinary rows and
// inserts the grid's. A teacher, class or division deleted meanwhile is a refused relationship
// (data::DbError); any database failure throws and the transaction is rolled back.
SaveResult saveWorkAllotment(data::Database& db, int teacher, bool editMode,
                             const std::vector<AllotmentLine>& lines);

// Why the teacher's allotment may not be deleted (placed periods, the class-teacher allotment on the grid
// or among his rows, a combined group); nothing when it may.
std::optional<shell::Refused<CellEditor>> deleteRefusal(data::Database& db, int teacher,
                                                        const std::vector<AllotmentLine>& lines);
// Checks again inside the transaction and deletes the teacher's ordinary rows: deleted, or refused.
shell::Deletion<CellEditor> deleteWorkAllotment(data::Database& db, int teacher,
                                                const std::vector<AllotmentLine>& lines);

inline constexpr QLatin1StringView kOverLoadText{
    "'Alloted Periods' Should Not Exceed 'No.Of Working Periods'"};
inline constexpr QLatin1StringView kNoDetailsText{"Enter WorkAllotment Details"};
inline constexpr QLatin1StringView kIncompleteText{"Enter Details Properly"};
inline constexpr QLatin1StringView kSavedText{"Record Saved"};
inline constexpr QLatin1StringView kUpdatedText{"Record Updated"};

}   // namespace allotment
