/*
 * Reads the first SchoolSetup row into a StoredWeek: the working days as stored, and periods per
 * week from modVaviDizer::PeriodsPerWeek given days, periods per day and last-day periods.
 */
#include "structure/rules/StoredWeek.h"

#include "data/Database.h"
#include "shell/rules/modVaviDizer.h"

namespace structure {

StoredWeek storedWeek(data::Database& db) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT NoOfWorkingDays, PeriodsPerDay, PeriodsOnLastWorkingDay FROM SchoolSetup"));
    StoredWeek week;
    if (rows.empty())
        return week;
    const data::Row& r = rows.front();
    week.exists = true;
    week.workingDays = r.toInt(0);
    week.periodsPerWeek = modVaviDizer::PeriodsPerWeek(r.toInt(0), r.toInt(1), r.toInt(2));
    return week;
}

}   // namespace structure
