#pragma once
// The class-divisions whose counted allotment exceeds the periods of the week: the same walk as the
// allotment gate's, but over every class-division, so that the user sees all of them at once.

#include <QString>
#include <vector>

namespace data {
class Database;
}

namespace allotment {

struct OverAllottedRow {
    int serialNo = 0;   // 1, 2, ... over the listed rows only
    QString className;
    QString divisionName;
    qint64 periods = 0;   // the week minus the load: below 0 (three periods too many show -3)
};

// Read afresh at every call; a load equal to the week is not listed.
std::vector<OverAllottedRow> overAllottedClassDivisions(data::Database& db, int periodsPerWeek);

}   // namespace allotment
