/*
 * Walks the loads of every class-division that has allotment and keeps those whose load exceeds
 * the periods of the week, numbered in the order the loads arrive.
 */
#include "allotment/rules/OverAllottedRules.h"

#include "shell/rules/SharedRoutines.h"

namespace allotment {

std::vector<OverAllottedRow> overAllottedClassDivisions(data::Database& db, int periodsPerWeek) {
    std::vector<OverAllottedRow> rows;
    for (const modVaviDizer::ClassDivisionLoad& l : modVaviDizer::AllottedClassDivisionLoads(db)) {
        const qint64 difference = periodsPerWeek - l.total;
        if (difference < 0)
            rows.push_back({int(rows.size()) + 1, l.className, l.divisionName, difference});
    }
    return rows;
}

}   // namespace allotment
