#pragma once
// What the combined teacher and combined class entry screens offer and check before their save: the
// lists the user picks from, the main allotment found for a class, division and subject, the rows a
// saved group lists, and the rules that admit a row into the group's grid or let one go, in their
// order. The two screens are twins: `Kind::Teacher` adds teacher-subject pairs taught in the main
// class-division, `Kind::Class` adds class-divisions taught by the main teacher in the main subject.
// The save and the delete themselves are saveMainGroup/deleteMainGroup (CombinedGroups.h), which run
// the checks that matter again inside their transaction.

#include "combined/rules/CombinedGroups.h"
#include "masters/rules/MasterLists.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace combined {

using masters::ComboEntry;

// ---- lists; each starts with the blank entry (" ", code 0) and never holds a code-0 seed row

// The classes that have an allotment, in the school's class order.
std::vector<ComboEntry> mainClassEntries(data::Database& db);
// The divisions of the class that have an allotment, by name.
std::vector<ComboEntry> mainDivisionEntries(data::Database& db, int classCode);
// The subjects allotted to the class-division, by name. The teacher screen leaves out the rows that
// combined teacher groups added (they cannot head a group); the class screen lists them and refuses
// them when picked.
std::vector<ComboEntry> mainSubjectEntries(data::Database& db, Kind kind, int classCode, int divisionCode);
// The add lists (every teacher, subject, class, and the divisions of a class) are the work allotment's.

// ---- the main allotment

// The user row (no system row of either kind) of the class, division and subject, with its teacher.
struct MainAllotment {
    int teacher = 0;
    int periods = 0;
    int cpGroupNo = 0;
    QString teacherName;
};
std::optional<MainAllotment> mainAllotment(data::Database& db, int classCode, int divisionCode,
                                           int subjectCode);

// The number of the group of that kind the allotment heads as its main row; 0 when none.
int groupHeadedBy(data::Database& db, Kind kind, const Allotment& main);

// ---- the grid

// One row of the grid: the two names it shows and the two codes behind them (teacher and subject of a
// pair; class and division of a class-division).
struct ListedRow {
    QString name1;
    QString name2;
    int code1 = 0;
    int code2 = 0;
};

// The rows a saved group lists: its system rows (the main row is what the main lists show), in table
// order; a row whose master rows are gone is not listed.
std::vector<ListedRow> listedRowsOfGroup(data::Database& db, Kind kind, int number);
// The listed row as the save takes it.
AddedRow addedRow(Kind kind, const ListedRow& row);
std::vector<AddedRow> addedRows(Kind kind, const std::vector<ListedRow>& rows);
// The allotment the row stands for beside the main one, as the save writes its system row: a pair is
// taught in the main class-division, a class-division by the main teacher in the main subject.
Allotment systemRowOf(Kind kind, const Allotment& main, const ListedRow& row);

// Whether a change to the group must be refused because its periods are placed: a listed row, taken
// beside `main`, has a placed period; or, while a saved group `number` is edited, any of its rows has.
bool groupLocked(data::Database& db, Kind kind, const Allotment& main, const std::vector<ListedRow>& listed,
                 int number);

// ---- adding and removing rows

// What the main lists show when a row is to be added.
struct MainPick {
    Allotment main;   // the picked class, division and subject codes and the main allotment's teacher
    QString className;
    QString divisionName;
    QString subjectName;
    QString teacherName;   // the main allotment's teacher as shown
    int periods = 0;       // the main allotment's periods as shown
    int cpGroupNo = 0;     // the main allotment's combined subject group
    bool editing = false;
    int number = 0;   // the group being edited
};

// Where a refusal puts the focus.
enum class AddFocus { None, MainClass, MainDivision, MainSubject, FirstAddList, SecondAddList };

struct AddCheck {
    bool accepted = false;
    QString message;
    bool withIcon = true;   // one refusal shows no icon
    AddFocus focus = AddFocus::None;
    bool blankFirstAddList = false;   // the teacher or class to add returns to its blank entry
    bool resetScreen = false;         // as by Cancel
};

// The teacher to add was picked (teacher screen): refused when he is the main teacher (by name) or
// already listed (by code). Empty when accepted.
QString teacherPickRefusal(const MainPick& pick, int teacher, const QString& teacherName,
                           const std::vector<ListedRow>& listed);
// The division to add was picked (class screen): refused when the main teacher already has a placed
// period of the main subject in that class-division. Empty when accepted.
QString divisionPickRefusal(data::Database& db, const MainPick& pick, int classCode, int divisionCode);

// The add button: the candidate (names as picked, code 0 for a blank list) through the screen's checks in
// their order. Accepted: the screen appends it.
AddCheck checkAdd(data::Database& db, Kind kind, const MainPick& pick, const ListedRow& candidate,
                  const std::vector<ListedRow>& listed);

// A click on a listed row: true when it has a placed period beside the main allotment picked now (the
// screen shows the lock and resets).
bool removeLocked(data::Database& db, Kind kind, const Allotment& main, const ListedRow& row);

namespace texts {
QString removeQuestion(Kind kind);
QString deleteQuestion(Kind kind);
inline constexpr QLatin1StringView kSystemGenerated{
    "The Selected Combination Is A System Generated Work Allotment Entry\r\nSo It Cannot Be Selected"};
inline constexpr QLatin1StringView kPlacedForSelection{"Time Table Entry Already Exists For This Selection"};
}   // namespace texts

}   // namespace combined
