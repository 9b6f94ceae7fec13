#pragma once
// The checks that guard a teacher's work allotment: one teacher per class-division-subject, and the locks
// that a combined group, the teacher's class-teacher allotment and placed periods put on a row. Plain
// functions over a connection and values, so the work allotment screen, its save and later subsystems
// call the same rules. None of them writes.

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace allotment {

// A class-division-subject; 0 = none.
struct AllotmentCodes {
    int classCode = 0;
    int divisionCode = 0;
    int subjectCode = 0;

    bool complete() const { return classCode > 0 && divisionCode > 0 && subjectCode > 0; }
    bool operator==(const AllotmentCodes&) const = default;
};

// One row of the allotment grid as the rules read it.
struct AllotmentLine {
    AllotmentCodes codes;
    QString className;   // the names as the grid shows them; an empty class name is an unused row
    QString divisionName;
    QString subjectName;
    int periods = 0;
    QString ccSystem;   // as stored; a row a combined class entry added ("Y") does not count in the load
    QString ctSystem;   // as stored; "Y" on a row a combined teacher entry added

    bool isSystemRow() const { return !ccSystem.trimmed().isEmpty() || !ctSystem.trimmed().isEmpty(); }
};

// The teacher's allotted periods: the periods of every line whose CCSystem is empty after trimming.
// Wide enough that no grid of whole numbers wraps it round to a small or negative sum.
qint64 allottedPeriods(const std::vector<AllotmentLine>& lines);

// The line `current` names a class-division-subject that another line holds too, or that another
// teacher is allotted. Only the current line is compared.
bool isDuplicateAllotment(data::Database& db, int teacher, const std::vector<AllotmentLine>& lines,
                          int current);
bool isAllottedToOtherTeacher(data::Database& db, int teacher, const AllotmentCodes& codes);

// Any of the teacher's rows belongs to a combined group.
bool teacherHasCombinedEntry(data::Database& db, int teacher);

// The first of the teacher's rows of these codes that belongs to a combined group: its group numbers and
// the kind of entry the messages name ("Combined Subject entry", "Combined Teacher Entry" or
// "Combined Class Entry").
struct CombinedEntry {
    bool found = false;
    QString name;
    int cpGroupNo = 0;
    int ccGroupNo = 0;
    int ctGroupNo = 0;
};
CombinedEntry rowCombinedEntry(data::Database& db, int teacher, const AllotmentCodes& codes);

// The codes are the teacher's class-teacher allotment (his own TeacherMaster row names them). False
// without a query unless all three codes are above 0.
bool rowHasClassTeacherEntry(data::Database& db, int teacher, const AllotmentCodes& codes);
// The same test without the guard on zero codes.
bool loadClassTeacher(data::Database& db, int teacher, const AllotmentCodes& codes);

// The number of placed periods (VaviDizer rows) of the teacher's allotment of these codes.
int placedPeriods(data::Database& db, int teacher, const AllotmentCodes& codes);
// Periods typed below the number placed; an equal number passes.
inline bool periodsBelowPlaced(int periods, int placed) { return periods < placed; }

// One saved allotment of the teacher as the save compares it with the edited grid.
struct StatusRow {
    int serial = 0;
    QString className;
    QString divisionName;
    QString subjectName;
    AllotmentCodes codes;
    int placed = 0;              // placed periods of the allotment
    bool classTeacher = false;   // the teacher's class-teacher allotment ("ClassCount")
    // Marks, set by loadStatus only.
    bool status = false;             // placed, and the grid still holds a row of its codes
    bool count = false;              // placed, and a grid row of its codes has fewer periods than placed
    bool keptClassTeacher = false;   // class-teacher allotment, and the grid still holds it
};

// The teacher's saved allotments whose teacher, class, division and subject exist, ordered by class and
// division code, each with its placed periods and class-teacher mark.
std::vector<StatusRow> loadSavedAllotments(data::Database& db, int teacher);
// The same, read now, with the marks set against the edited grid.
std::vector<StatusRow> loadStatus(data::Database& db, int teacher, const std::vector<AllotmentLine>& lines);
// The refusal the marks give a save (placed periods above the typed periods, a placed allotment or the
// class-teacher allotment missing from the grid); empty when the save may go on.
QString statusRefusal(const std::vector<StatusRow>& status);

// The texts of these checks.
inline constexpr QLatin1StringView kDuplicateText{
    "No Two Rows Should Have Same Class-Division-Subject Entry Or\rAlready An Entry Exists For "
    "The Same Class-Division-Subject In Work Allotment Entry For Another Teacher"};
inline constexpr QLatin1StringView kCountRefusedText{
    "Vavidizer Entry Exists For More Periods Than The Entered "
    "'Periods'\r\nSo You Cannot Save This WorkAllotment Entry"};
inline constexpr QLatin1StringView kPlacedRefusedText{
    "Changes You Made Is Not Saved\rBecause Time Table Entry Already Exists"};
inline constexpr QLatin1StringView kClassTeacherRefusedText{
    "Changes You Made Is Not Saved\rBecause Class Teacher Entry Already Exists"};

}   // namespace allotment
