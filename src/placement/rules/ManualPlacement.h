#pragma once
// Placing and removing periods by hand: what a click on a cell of the class or the teacher week grid of
// the manual periods screen does, apart from any window.
//
// A period of an allotment is always placed and removed with its whole combined group (the closure of
// combined::groupMembers): one VaviDizer row per member, marked "M"; a removal takes the group's rows at
// the slot whatever their marker. The tests come in a fixed order (the last-day limit, the counts, the
// question about another subject at the slot, the teachers, the class-divisions), and the first one that
// fails ends the click with its message.
//
// Each write of a group is one transaction (BEGIN IMMEDIATE) in which the tests that guard it run again,
// so a period that another workstation placed after the screen drew its grids is seen and refused, and a
// failing statement leaves nothing of the group written. Taking another subject's group out of the slot
// to put the chosen one there is one such write: refused, it leaves that group in place. The questions and
// messages go through the caller's Talk, never while a transaction is open. A database failure throws
// data::DbError.

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "shell/rules/Refusal.h"
#include "shell/rules/WeekGrid.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace placement {

// The three group numbers of an allotment row (0: no group of that kind).
struct GroupNumbers {
    int cp = 0;
    int cc = 0;
    int ct = 0;
    bool operator==(const GroupNumbers&) const = default;
};
// The numbers of the first allotment row of the class-division and subject, whatever its teacher; all 0
// without a row.
GroupNumbers loadGroupNumbers(data::Database& db, int classCode, int division, int subject);

// The allotment rows placed and removed together with the row of the class-division and subject (the
// first such row, whatever its teacher), that row first; empty when there is none.
std::vector<combined::GroupRow> groupOf(data::Database& db, int classCode, int division, int subject);

// Which kinds of combined group have a member whose class-division already holds a period at the slot.
struct Busy {
    bool subject = false;   // combined subject
    bool cls = false;       // combined class
    bool teacher = false;   // combined teacher
    bool any() const { return subject || cls || teacher; }
};
Busy busyAt(data::Database& db, const std::vector<combined::GroupRow>& members, int dayCode, int period);

// The texts of the clicks.
namespace texts {
QString lastDayOnly(int periodsOnLastDay);   // "Last Working Day Has Only 5 Periods"
// Why a day code and period are no slot of the week: a day the school does not work (or no day at all),
// a period outside the day; none for a slot of the week.
std::optional<QString> slotRefusal(const shell::Week& week, int dayCode, int period);
inline constexpr QLatin1StringView kOccupiedExceeds{
    "'Occupied Periods' Should Not Exceed 'Allotted Periods'"};
inline constexpr QLatin1StringView kTeacherNotFree{"One Of The Teachers In This Group Is Not Free"};
inline constexpr QLatin1StringView kClickInTeacherArea{
    "If You Want To Allot Vavidizer, Click In 'Teacher VaviDizer' Area"};
inline constexpr QLatin1StringView kAllotmentGone = data::kSaveRefusedText;
// The refusal of a group whose class-divisions are not free (shown without an icon).
QString notFree(const Busy& busy);
QString modifyQuestion(const QString& className, const QString& divisionName, const QString& occupant,
                       const Busy& busy);
QString deleteQuestion(const Busy& busy);
}   // namespace texts

// How a click speaks to the user: the screen routes both to its message boxes.
struct Talk {
    std::function<void(const QString& text, bool informationIcon)> tell;
    std::function<bool(const QString& question)> ask;   // true on Yes
};

// The chosen allotment as the screen holds it: the codes of the three lists (0: blank), their texts,
// the allotment's teacher and the two counts read as numbers (empty as 0).
struct Chosen {
    int classCode = 0;
    int division = 0;
    int subject = 0;
    int teacher = 0;
    QString className;
    QString divisionName;
    int allotted = 0;
    int occupied = 0;
};

// The clicked cell: its slot, whether it lies on the last working day, and the trimmed texts of the
// teacher and the class grid at that slot.
struct Cell {
    int dayCode = 0;
    int period = 0;
    bool lastDay = false;
    QString teacherText;
    QString classText;
};

// What the screen does after a click.
struct ClickResult {
    bool redraw = false;   // both grids and both counts are read again
    // Set when the click went as far as loading the chosen allotment's group: the current group numbers
    // become these. Otherwise the screen keeps the numbers it had before the click.
    std::optional<GroupNumbers> chosenNumbers;
};

// A click on a cell of the teacher grid: places the chosen allotment's group at an empty cell (after the
// question about another subject of the class-division there), removes the group shown in a filled one.
ClickResult teacherGridClick(data::Database& db, const shell::Week& week, const Chosen& chosen,
                             const Cell& cell, const Talk& talk);
// A click on a cell of the class grid: removes the group shown in a filled cell; the subject need not be
// chosen.
ClickResult classGridClick(data::Database& db, const Chosen& chosen, const Cell& cell, const Talk& talk);

// The writes, each one transaction.
struct PlaceResult {
    bool placed = false;
    shell::Refused<> refusal;   // why nothing was placed, with its icon
    int rows = 0;               // rows written
};
// Places the group of the chosen allotment at the slot after the tests, run inside the transaction.
PlaceResult placeGroup(data::Database& db, const Chosen& chosen, int dayCode, int period);
// Deletes the members' rows at the slot, whatever their marker; gives the number of rows deleted.
int removeGroup(data::Database& db, const std::vector<combined::GroupRow>& members, int dayCode, int period);
// Takes the occupant group's rows out of the slot and places the chosen allotment's group there, in one
// transaction, the tests run after the removal: a refused placement leaves the occupant where it was.
PlaceResult placeGroupInstead(data::Database& db, const Chosen& chosen,
                              const std::vector<combined::GroupRow>& occupant, int dayCode, int period);

// The slot a cell of a manual week grid stands for; none for the header row and column and for a day
// whose day code has no day name (no DayMaster row), on which nothing may be placed.
std::optional<shell::Slot> clickedSlot(const shell::WeekGrid& grid, int row, int column);

}   // namespace placement
