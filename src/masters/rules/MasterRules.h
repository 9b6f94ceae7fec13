#pragma once
// What a master screen reads and writes, apart from any window: the grid's filtered list, the checks and
// the one transaction of a save, and the delete. Every master runs these same rules on its description.

#include "masters/rules/MasterDescription.h"
#include "shell/rules/Refusal.h"

#include <QStringList>
#include <vector>

namespace data {
class Database;
}

namespace masters {

// One row of a master's grid.
struct MasterRow {
    int code = 0;
    int parentCode = 0;
    QString parentName;
    QStringList texts;   // one per field, in the description's order
};

// The rows above code 0 whose first name holds the search text (trimmed, any case, anywhere in the name);
// for a master with a parent, only the rows of parentCode when parentChosen. Sorted by the parent's name
// and then the name, or by code where the description says so.
std::vector<MasterRow> listMaster(data::Database& db, const MasterDescription& m, const QString& search,
                                  bool parentChosen = false, int parentCode = 0);

// The text (trimmed) as a LIKE pattern, with ESCAPE '\\', that finds it anywhere in a name.
QString containsLikePattern(const QString& text);

// What the user typed and chose for one row.
struct MasterEntry {
    int parentCode = 0;   // the chosen parent's code; 0 when none is chosen
    QStringList texts;    // one per field, as typed
    int userCode = 0;     // the logged-in user, written into the master's created-by column
};

struct SaveResult {
    bool saved = false;
    int code = 0;                  // the row's code (drawn afresh for a new row)
    QString message;               // the success message
    shell::Refused<int> refusal;   // not saved: why, and the field to focus (-1 for the parent box)
};

// Checks the entry and writes it in one transaction: empty parent or names first, names longer than their
// boxes take, an edit of the code-0 row (refused as a vanished row), then the duplicate
// names (ignoring case and surrounding spaces, among the rows of the same parent), then the insert with a
// code drawn inside the transaction, or the update of `code`. A refusal writes nothing. A database failure
// throws data::DbError; an update of a row that no longer exists is thrown as a refused relationship, so
// it gets the save text. New codes are drawn on `db` too.
SaveResult saveMaster(data::Database& db, const MasterDescription& m, bool editing, int code,
                      const MasterEntry& entry);

// The refusal of a name longer than its box takes: "'Subject Name' Should Not Exceed 25 Characters".
QString tooLongText(const MasterField& field);

// Deletes the row in one transaction; a row still named elsewhere is refused by the database (DbError).
// False when there was no row to delete.
bool deleteMaster(data::Database& db, const MasterDescription& m, int code);

// The subject master's rename hook: carries a new subject name into the phase I setting tables, which
// hold subjects as text. A missing AGP1SubjectDetails is skipped.
void renameSubjectInSettings(data::Database& db, int subjectCode, const QString& oldName,
                             const QString& newName);

}   // namespace masters
