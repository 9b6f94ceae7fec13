#pragma once
// What a combined group holds and how the three kinds are saved and deleted, apart from any window.
//
// A group ties allotment rows (WorkAllotmentEntry) whose periods must fall into the same day and period:
//   - combined subject (CP): two or more user rows of different class-divisions and teachers, marked only;
//   - combined teacher (CT): one main row plus a system row (CTSystem "Y") per added teacher-subject pair;
//   - combined class (CC): one main row plus a system row (CCSystem "Y") per added class-division.
// The entry screens, the work allotment screen, generation and the registers all read groups through
// here, so that "what a group is" and "what counts in a load" have one definition.
//
// Every save and delete is one transaction; the checks that read the database run inside it, so a
// save racing a change from another workstation sees the state it writes over. A refusal writes
// nothing and returns its message; the screen shows it after the transaction has ended. A database
// failure throws data::DbError (the transaction rolled back, the counter's advance with it).

#include "shell/rules/Refusal.h"

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace combined {

enum class Kind { Subject, Teacher, Class };   // CP, CT, CC

// The counter ID and flag value of a kind: "CP", "CT" or "CC".
QString kindId(Kind kind);

// The four codes that name one allotment row.
struct Allotment {
    int teacher = 0;
    int classCode = 0;
    int division = 0;
    int subject = 0;
    bool operator==(const Allotment& o) const {
        return teacher == o.teacher && classCode == o.classCode && division == o.division &&
               subject == o.subject;
    }
};

// One row of WorkAllotmentEntry with its group columns. The text columns read "" for Null.
struct GroupRow {
    Allotment codes;
    int periods = 0;
    int cpGroupNo = 0;
    int ccGroupNo = 0;
    int ctGroupNo = 0;
    bool ccSystem = false;   // added by a combined class save
    bool ctSystem = false;   // added by a combined teacher save
    bool countsForTeacher() const { return !ccSystem; }
    bool countsForClassDivision() const { return !ctSystem; }
};

// The load rules as SQL conditions on WorkAllotmentEntry, for readers that sum in their own queries:
// a combined class system row is not the teacher's load (the main row already is), a combined teacher
// system row is not the class-division's (the main row already is).
inline constexpr QLatin1StringView kCountsForTeacher{"COALESCE(CCSystem,'')<>'Y'"};
inline constexpr QLatin1StringView kCountsForClassDivision{"COALESCE(CTSystem,'')<>'Y'"};
// Whole, as the database sums them: never cut to 32 bits and wrapped round to a small load. (The
// class-division's load is the allotment gate's: modVaviDizer::AllottedClassDivisionLoads.)
qint64 teacherLoad(data::Database& db, int teacherCode);

// The group numbers that tie rows into one group: all three kinds, or some of them where a rule means a
// narrower group (the class teacher's period is not shared by the classes combined with his).
enum Links : int { kLinkSubject = 1, kLinkClass = 2, kLinkTeacher = 4, kLinkAll = 7 };

// The combined groups among rows: rows tied together, directly or through other rows, by the same four
// codes or by a shared non-zero group number of a linked kind (each within its own column), until
// nothing more is reached. groupOf[i] is the group of rows[i]; members[g] holds the indices of group g
// in the rows' order; groups are numbered in the order of their first rows.
struct Groups {
    std::vector<int> groupOf;
    std::vector<std::vector<int>> members;
};
Groups combinedGroups(const std::vector<GroupRow>& rows, int links = kLinkAll);

// The group as its readers take it: the rows with the start's four codes first, then every other row of
// its combined group (all links) in table order; empty when the start row is gone.
std::vector<GroupRow> groupMembers(data::Database& db, const Allotment& start);
// Every row of WorkAllotmentEntry, in table order.
std::vector<GroupRow> allGroupRows(data::Database& db);
// The rows that carry one number of one kind, in table order.
std::vector<GroupRow> rowsOfGroup(data::Database& db, Kind kind, int number);

// Whether the allotment has a placed period (any VaviDizer row with the four codes).
bool hasPlacedPeriods(data::Database& db, const Allotment& a);
// Whether any row carrying the number of that kind has a placed period.
bool groupHasPlacedPeriods(data::Database& db, Kind kind, int number);
// Whether the allotment row exists; a teacher code of 0 or below stands for any teacher.
bool allotmentExists(data::Database& db, const Allotment& a);

// The field a refusal puts the focus on.
enum class Field { None, Class, Division, Subject, AddList };

struct SaveResult {
    bool saved = false;
    int number = 0;                  // the group's number after a save
    QString message;                 // "Record Saved"/"Record Updated"
    shell::Refused<Field> refusal;   // not saved: why, and the list it puts the focus on
    bool resetScreen = false;        // the screen goes back to its idle state
    bool blankField = false;         // the focused list returns to its blank entry
    bool clearAdded = false;         // the added rows are dropped
};

// A combined subject save as the screen hands it over. editing: the group `number` was opened.
// classCode/divisionCode are the screen's class and division picks (0 = blank).
struct SubjectGroupSave {
    bool editing = false;
    int number = 0;
    int classCode = 0;
    int divisionCode = 0;
    std::vector<Allotment> members;
};
SaveResult saveSubjectGroup(data::Database& db, const SubjectGroupSave& save);

// One added row of a combined teacher group (teacher, subject) or combined class group (class, division).
struct AddedRow {
    int teacher = 0;
    int subject = 0;
    int classCode = 0;
    int division = 0;
};

// A combined teacher or combined class save. main: the main allotment picked on the screen (codes 0
// when blank); periods: the main row's periods as the screen shows them.
struct MainGroupSave {
    Kind kind = Kind::Teacher;
    bool editing = false;
    int number = 0;
    Allotment main;
    int periods = 0;
    std::vector<AddedRow> added;
};
SaveResult saveMainGroup(data::Database& db, const MainGroupSave& save);

// Dissolves a combined subject group: its members keep their rows and placed periods.
shell::Deletion<Field> deleteSubjectGroup(data::Database& db, int number);
// Deletes a combined teacher or class group: its system rows go, its main row is unmarked. Refused while
// any row of the group has a placed period.
shell::Deletion<Field> deleteMainGroup(data::Database& db, Kind kind, int number);

// The texts the screens share with these rules.
namespace texts {
inline constexpr QLatin1StringView kSaved{"Record Saved"};
inline constexpr QLatin1StringView kUpdated{"Record Updated"};
inline constexpr QLatin1StringView kDeleted{"Record Deleted"};
inline constexpr QLatin1StringView kMasterDeleted{
    "Selected Master Data Is Deleted.\rYou Cannot Save This Data."};
inline constexpr QLatin1StringView kGroupPlaced{
    "Already Time Table Entry Exists For This Group\rSo Modification Is Not Allowed"};
// Edit refused while any row of the group has a placed period.
inline constexpr QLatin1StringView kCannotEdit{
    "Already Time Table Entry Exists For This Group\r\nSo You Cannot Edit This Group\r\n(If You Want To "
    "Edit, You Have To Delete The Corresponding VaviDizer Entries)"};
inline constexpr QLatin1StringView kSamePeriods{"Selected 'No. Of Periods' Should Be Same"};
inline constexpr QLatin1StringView kSameClassDivision{
    "Already Selected Class-Division Exists In This Group\rClass-Division Should Be Different "
    "For Combined Subject Entry"};
QString toBeCombined(Kind kind);
QString entryName(Kind kind);   // "Combined Subject Entry" and its twins
QString alreadyExistsForSelection(Kind kind);
}   // namespace texts

}   // namespace combined
