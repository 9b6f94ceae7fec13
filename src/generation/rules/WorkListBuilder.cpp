#include "generation/rules/WorkList.h"

#include "data/Database.h"

namespace generation {

// Stand-in until the builder lands: an empty list, so that callers can be written against the
// interface.
WorkList buildAutoGenPhase1(data::Database& db, bool) {
    WorkList list;
    saveWorkList(db, list);
    return list;
}

QStringList uniformConditionFailures(data::Database&) { return {}; }

}   // namespace generation
