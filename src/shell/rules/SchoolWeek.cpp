/*
 * Implements the Week arithmetic and fills a Week from the first SchoolSetup row and the day names
 * in DayMaster.
 */
#include "shell/rules/SchoolWeek.h"

#include "data/Database.h"

#include <algorithm>

namespace shell {

int Week::dayCode(int day) const {
    const int code = firstDayCode + day;
    // Codes wrap past 7: with firstDayCode 6, day 3 gives 9, which becomes code 2.
    return code > 7 ? code - 7 : code;
}

int Week::dayOf(int code) const {
    // Searches only the working days, so a code outside the week gives -1, and periodsOn(-1) then
    // gives 0.
    for (int day = 0; day < workingDays; ++day)
        if (dayCode(day) == code)
            return day;
    return -1;
}

// QStringList::value gives an empty string for an index outside the list.
QString Week::dayName(int day) const { return dayNames.value(dayCode(day) - 1); }

// The max keeps a week of no days with a short last day from giving -1.
int Week::fullDays() const { return std::max(0, hasShortLastDay() ? workingDays - 1 : workingDays); }

int Week::periodsOn(int day) const {
    if (day < 0 || day >= workingDays)
        return 0;
    return day == workingDays - 1 && hasShortLastDay() ? std::max(0, periodsOnLastDay) : periodsPerDay;
}

int Week::periodsOnDay(int code) const { return periodsOn(dayOf(code)); }

// Periods up to the last day's count exist on every day, and later ones only on full days. With 6
// days, 8 periods and 5 on the last day, period 6 exists on 5 days.
int Week::daysOf(int period) const { return period <= periodsOnLastDay ? workingDays : fullDays(); }

int Week::periodsPerWeek() const {
    if (workingDays < 1)
        return 0;
    // For example, 5 days of 8 periods with 4 on the last day give 4*8 + 4 = 36.
    return fullDays() * periodsPerDay + (hasShortLastDay() ? std::max(0, periodsOnLastDay) : 0);
}

QStringList dayNamesByCode(data::Database& db) {
    QStringList names(7);
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT DayCode, DayName FROM DayMaster WHERE DayCode BETWEEN 1 AND 7")))
        names[r.toInt(0) - 1] = r.toText(1);
    return names;
}

std::optional<Week> readSchoolWeek(data::Database& db) {
    const data::Rows rows =
        db.select(QStringLiteral("SELECT NoOfWorkingDays, PeriodsPerDay, PeriodsOnLastWorkingDay, DayCode, "
                                 "PeriodsInMorningSession FROM SchoolSetup"));
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    Week week;
    week.workingDays = r.toInt(0);
    week.periodsPerDay = r.toInt(1);
    week.periodsOnLastDay = r.toInt(2);
    week.firstDayCode = std::max(1, r.toInt(3));
    week.morningPeriods = r.toInt(4);
    week.dayNames = dayNamesByCode(db);
    return week;
}

Week storedWeek(data::Database& db) {
    if (std::optional<Week> week = readSchoolWeek(db))
        return *week;
    Week none;
    none.dayNames = dayNamesByCode(db);
    return none;
}

}   // namespace shell
