#pragma once
// What the classes and divisions screen reads, checks and writes, apart from any window: the default
// division names, the loading of the stored classes, the checks of a save and the save itself, which
// inserts, updates and deletes classes and divisions in one transaction and refuses to remove what other
// data still uses.

#include "shell/rules/Refusal.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace structure {

// What the screen's grid and boxes take: 99 classes of up to 99 divisions, class names of 4 characters,
// division names of 3, class orders of two digits.
inline constexpr int kMaxClasses = 99;
inline constexpr int kMaxDivisions = 99;
inline constexpr int kMaxClassNameLength = 4;
inline constexpr int kMaxDivisionNameLength = 3;

// The default name of division n (1 to 99): A..Z, then AA..AZ, BA..BZ, CA..CU.
QString DefaultDivisionName(int n);

// One row of the class grid.
struct ClassRow {
    QString name;               // as typed; blank rows are skipped
    int divisions = 0;          // No. Of Divisions
    int order = 0;              // Class Order
    int code = 0;               // Classcode
    int storedDivisions = -1;   // the stored count as loaded; -1 on a row added on the screen

    bool loaded() const { return storedDivisions >= 0; }
    bool named() const { return !name.trimmed().isEmpty(); }
};

// One division of a class.
struct DivisionRow {
    int classCode = 0;
    QString name;
    int code = 0;   // 1 up to the class's number of divisions
};

// The screen's whole model: every class row in grid order and every division of those classes.
struct ClassModel {
    std::vector<ClassRow> classes;
    std::vector<DivisionRow> divisions;
};

// The stored classes above code 0 in class order, and their divisions (ClassCode ascending, DivisionCode
// descending, as the screen keeps them). Also the highest class code stored, code 0 included.
struct StoredClasses {
    ClassModel model;
    int highestCode = 0;
};
StoredClasses loadClasses(data::Database& db);

// Where a refused save sends the user: the grid row (0-based) and column whose editor takes the focus
// (1 name, 2 number of divisions, 3 order); row -1 for none.
struct ClassCell {
    int row = -1;
    int column = 1;
};
using ClassRefusal = shell::Refused<ClassCell>;

// The checks of a save on the model alone, in their order; nothing when all pass.
std::optional<ClassRefusal> checkClasses(const ClassModel& model);

struct ClassSaveResult {
    bool saved = false;
    ClassRefusal refusal;   // when not saved by a check
    // Shown in this order after the commit (or, for a refused save, before its refusal).
    QStringList notices;
    QString message;   // "Record Saved" / "Record Updated"
};

// The save of the screen, in one transaction. New mode (editing false) inserts every named class and its
// divisions. Edit mode matches a row to a stored class only when it was loaded from it; removed divisions
// are deleted from the highest down and a division in use stops the deletion (listed); removed classes
// not in use are deleted, those in use are listed and stay as they were. A row added on the screen whose
// code another workstation took meanwhile gets the next free code. Then the class names must be unique
// among the stored classes, and tied class orders are renumbered by code (code 0 left alone). A check
// that fails rolls everything back and comes back as the refusal; a database failure throws
// data::DbError after the rollback.
ClassSaveResult saveClasses(data::Database& db, const ClassModel& model, bool editing);

}   // namespace structure
