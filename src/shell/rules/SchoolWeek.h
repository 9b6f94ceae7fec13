#pragma once
// The school's week, as the school set-up stores it: the one value every part of the program asks about
// days, day codes, the length of each day, the morning session and the periods of the week.

#include <QString>
#include <QStringList>
#include <optional>

namespace data {
class Database;
}

namespace shell {

// Working days count from 0; day codes run 1..7 and wrap past 7. A last day with fewer periods than the
// others is short and holds only its own periods (none at all when it has 0); one with as many or more
// counts as an ordinary day of periodsPerDay periods.
struct Week {
    int workingDays = 0;
    int periodsPerDay = 0;
    int periodsOnLastDay = 0;
    int firstDayCode = 1;        // the day code of working day 0
    QStringList dayNames = {};   // the day names by day code: dayNames[0] names day code 1
    int morningPeriods = 0;      // periods 1..morningPeriods form the morning session

    int dayCode(int day) const;     // working day -> day code
    int dayOf(int dayCode) const;   // day code -> working day, -1 when it is no working day
    int lastDayCode() const { return dayCode(workingDays - 1); }
    QString dayName(int day) const;   // empty when the day's code has no name

    bool hasShortLastDay() const { return periodsOnLastDay < periodsPerDay; }
    // The days that hold every period of the day.
    int fullDays() const;
    // The periods of a working day (by its place in the week) and of the day with a day code; 0 for a
    // day code that is no working day.
    int periodsOn(int day) const;
    int periodsOnDay(int dayCode) const;
    // The working days on which period p (1-based) exists.
    int daysOf(int period) const;
    int periodsPerWeek() const;

    bool isMorning(int period) const { return period <= morningPeriods; }
    bool sameSession(int p, int q) const { return isMorning(p) == isMorning(q); }
};

// The names of the days by day code, as Week::dayNames takes them (DayMaster; an empty name where a
// code 1..7 has no row).
QStringList dayNamesByCode(data::Database& db);

// The week of the SchoolSetup row with the day names; nothing while no school is set up. A stored first
// day code below 1 reads as 1.
std::optional<Week> readSchoolWeek(data::Database& db);
// The same, or a week of no days (with the day names) while no school is set up.
Week storedWeek(data::Database& db);

}   // namespace shell
