#pragma once
// What the school set-up reads, checks and writes, apart from any window: the stored school, the period
// grid's rows, the rules the boxes apply while the user types, and the save with its checks and its one
// transaction. The week rests on these rows (SchoolSetup, PeriodDuration, the day numbering of DayMaster),
// and periods may already be placed on it, so most rules protect what other screens have written.

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace structure {

// The most minutes a day's periods may take together.
inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kMaxPeriodsPerDay = 99;    // the periods-per-day box takes two digits
inline constexpr int kMaxPeriodMinutes = 999;   // the minutes editor takes three

// One row of the period grid: a blank row (as the grid holds after a reset) has number 0 and no name;
// minutes 0 stand for an empty cell.
struct PeriodRow {
    int number = 0;
    QString name;
    int minutes = 0;
    bool operator==(const PeriodRow&) const = default;
};
using PeriodRows = std::vector<PeriodRow>;

// "P" followed by the number: the name this screen gives every period.
QString periodName(int number);
PeriodRow namedPeriod(int number);

// The grid-sizing rule for n periods a day, when the box held oldPeriodsPerDay before: more periods append
// named rows (after dropping the grid's blank row when there was no earlier number); fewer or as many
// give exactly n rows, blank ones added where the grid had fewer.
PeriodRows sizePeriods(PeriodRows rows, int periodsPerDay, int oldPeriodsPerDay);
// Period Details: from the first row without number and name on, every row takes its number and name.
PeriodRows numberBlankPeriods(PeriodRows rows);
int totalMinutes(const PeriodRows& rows);

// A weekday of DayMaster, as the first-day list offers it.
struct Day {
    int originalDayCode = 0;
    QString name;
};
// The seven days in their stored order (OriginalDayCode 1 to 7).
std::vector<Day> days(data::Database& db);

// What the time table, the teachers and the substitutions hold that the week must keep room for.
bool hasPlacedPeriods(data::Database& db);     // a placed period with a day code
bool autoGenerationDone(data::Database& db);   // a period placed by either generation phase
int highestPlacedDay(data::Database& db);
int highestPlacedPeriod(data::Database& db);
int highestPlacedPeriodOnDay(data::Database& db, int dayCode);
// A placed period or a class teacher's uniform period beyond the periods of a day.
bool periodsInUseBeyond(data::Database& db, int periodsPerDay);
int highestTeacherPeriods(data::Database& db);
int highestSubstitutePeriod(data::Database& db);

// The answer of a box rule: nothing to say, or a message, with the text the box then takes (if any) and
// whether the focus stays in the box.
struct BoxRule {
    QString message;
    std::optional<QString> text;
    bool keepFocus = false;
    bool refused() const { return !message.isEmpty(); }
};

// While typing (each on every change of its box).
BoxRule workingDaysTyped(int workingDays);
BoxRule morningTyped(data::Database& db, int periodsInMorning, int storedPeriodsInMorning);
// Before focus may leave the last-day or morning box: neither may exceed the periods per day.
BoxRule lastDayBeforeLeaving(int periodsOnLastDay, int periodsPerDay);
BoxRule morningBeforeLeaving(int periodsInMorning, int periodsPerDay);
// On leaving a box.
BoxRule workingDaysLeft(data::Database& db, int workingDays, int storedWorkingDays);
BoxRule periodsPerDayLeft(data::Database& db, int periodsPerDay, int oldPeriodsPerDay);
BoxRule lastDayLeft(data::Database& db, int periodsOnLastDay, int workingDays);
// The minutes of a day, after the minutes editor changed a cell.
BoxRule minutesTotal(const PeriodRows& rows);

// The boxes of the screen, for a refusal to name the one that gets the focus.
enum class SchoolField {
    None,
    SchoolName,
    Address1,
    Address2,
    State,
    City,
    Pincode,
    WorkingDays,
    PeriodsPerDay,
    LastDay,
    Morning,
    FirstDay
};

// What the user typed and chose. The numbers are the boxes' values, 0 for an empty box; a code of 0
// means nothing is chosen.
struct SchoolEntry {
    QString schoolName;
    QString address1;
    QString address2;
    int stateCode = 0;
    int cityCode = 0;
    QString pincode;
    int workingDays = 0;
    int periodsPerDay = 0;
    int periodsOnLastDay = 0;
    int periodsInMorning = 0;
    int firstOriginalDayCode = 0;
    PeriodRows periods;   // the grid, row for row
    bool operator==(const SchoolEntry&) const = default;
};

// The school as stored, with the names its lists show. Only a school whose city, the city's state and
// first working day exist is found.
struct StoredSchool {
    SchoolEntry entry;   // its periods: the rows above code 0, in order
    QString stateName;
    QString cityName;
    QString firstDayName;
};
std::optional<StoredSchool> loadSchool(data::Database& db);
bool schoolExists(data::Database& db);

// The screen's own memory that the save compares with.
struct SchoolSaveContext {
    bool editing = false;                // "Record Updated" rather than "Record Saved"
    int storedWorkingDays = 0;           // what a refused reduction of the days puts back
    int oldPeriodsPerDay = 0;            // the periods per day loaded or last found on entering the box
    bool substitutesConfirmed = false;   // Yes to the question on substitutions beyond the periods
};

struct SchoolSaveResult {
    enum class Outcome { Saved, Refused, AskDeleteSubstitutes };
    Outcome outcome = Outcome::Refused;
    QString message;   // the success message, the refusal or the question
    SchoolField focus = SchoolField::None;
    std::optional<QString> text;         // the focused box takes this text (on No, for the question)
    int editPeriod = 0;                  // above 0: the period frame opens with the editor over this period
    bool periodDetails = false;          // the Period Details action runs (after the periods box is put back)
    std::optional<PeriodRows> periods;   // the grid as the save sized it
    bool saved() const { return outcome == Outcome::Saved; }
};

// Checks the entry in the screen's order and writes it in one transaction: the school row and the
// period rows replaced (rows still used by the time table updated in place, code 0 left alone), the days
// renumbered from the chosen first day, and the substitutions deleted when the week changed. The checks
// that read the database run inside the transaction; a refusal or the question writes nothing. A
// database failure throws data::DbError after the rollback.
SchoolSaveResult saveSchool(data::Database& db, const SchoolEntry& entry, const SchoolSaveContext& context);

// Renumbers the seven days so that the day with this OriginalDayCode is day 1 and the next ones follow,
// wrapping from 7 to 1.
void generateDayCodes(data::Database& db, int firstOriginalDayCode);

}   // namespace structure
