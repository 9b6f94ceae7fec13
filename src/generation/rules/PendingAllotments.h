#pragma once
// The second phase's work list: every allotment row in table order with the periods it still lacks in
// the time table. A row's pending count (P2Insert) is its periods less every placed period of its
// teacher, subject and class-division, whoever placed it, so it is 0 or below when nothing is pending
// (two rows of one teacher, subject and class-division each see all the periods of both). The list is
// kept in AutoGenPhase2 for the pending view; its rows are WorkRows whose GroupNo is the row's serial
// number, 1 for the first allotment row.

#include "generation/rules/WorkList.h"

namespace combined {
struct GroupRow;
}

namespace generation {

class WeekModel;

// The allotment rows with their whole periods in P2Insert, nothing taken off yet.
WorkList readAllotmentRows(data::Database& db);
// The same from rows read already (combined::allGroupRows).
WorkList allotmentRowsOf(const std::vector<combined::GroupRow>& rows);
// The rows with what the week holds taken off.
WorkList pendingAllotments(const WorkList& allotments, const WeekModel& week);
// The same from the database as it stands.
WorkList loadPendingAllotments(data::Database& db);

// Replaces AutoGenPhase2 with the list, in one transaction (nested in the caller's when one is open).
void saveAutoGenPhase2(data::Database& db, const WorkList& list);
// loadPendingAllotments then saveAutoGenPhase2, in one transaction; returns the list.
WorkList rebuildAutoGenPhase2(data::Database& db);

// The rows with periods pending (above 0), in the order the placement takes them: by class and
// division, the most pending first, then in list order.
std::vector<WorkRow> rowsToPlace(const WorkList& list);
// The rows of one class-division with periods pending, the most pending first, then in list order.
std::vector<WorkRow> rowsToPlace(const WorkList& list, int classCode, int divisionCode);
// Every row with periods pending, the most pending first, then by class, division and list order.
std::vector<WorkRow> rowsToFill(const WorkList& list);

}   // namespace generation
