/*
 * Gathers a run's inputs from the database and hands them to WeekModel::load together with the
 * stored week. The phase two loader passes an empty NoPeriods, so setting-free periods are refused
 * only in the model phase one builds.
 */
#include "generation/rules/RunWeek.h"

#include "data/Database.h"
#include "generation/rules/PhaseOneSettings.h"
#include "shell/rules/SchoolWeek.h"

namespace generation {

namespace {

// Free flags are indexed from 0 and periods from 1, so a set flag at index 2 yields the pair
// (code, 3).
void addFreePeriods(const std::vector<FreeRow>& rows, QSet<QPair<int, int>>& pairs) {
    for (const FreeRow& row : rows)
        for (size_t p = 0; p < row.free.size(); ++p)
            if (row.free[p])
                pairs.insert({row.code, int(p) + 1});
}

}   // namespace

QHash<int, int> readFreeTypes(data::Database& db) {
    QHash<int, int> types;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT TeacherCode, FreeType FROM FreePeriodDetails ORDER BY rowid")))
        if (!r.isNull(0) && !types.contains(r.toInt(0)))
            types.insert(r.toInt(0), r.isNull(1) ? 0 : r.toInt(1));
    return types;
}

NoPeriods readNoPeriods(data::Database& db) {
    NoPeriods no;
    if (const auto settings = loadPhaseOneSettings(db, periodNames(db))) {
        addFreePeriods(settings->teachers, no.teacherPeriods);
        addFreePeriods(settings->subjects, no.subjectPeriods);
    }
    return no;
}

WeekModel loadRunWeek(data::Database& db) {
    return WeekModel::load(db, shell::storedWeek(db), readNoPeriods(db), readFreeTypes(db));
}

WeekModel loadPhaseTwoWeek(data::Database& db) {
    return WeekModel::load(db, shell::storedWeek(db), NoPeriods{}, readFreeTypes(db));
}

}   // namespace generation
