#pragma once
// The work list of the first generation phase: the constrained allotments (class teachers with a
// uniform period, set teachers, set subjects, combined groups) with the periods each still lacks.
// It is kept in AutoGenPhase1, which the placement, the pending view and the second phase read; one
// entry is the rows sharing one ID, placed together into one day and period.

#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Database;
}

namespace generation {

class WeekModel;

// One row of AutoGenPhase1 (P1Status, P2Status and Inserted are always stored empty).
struct WorkRow {
    int groupNo = 0;   // 1 class teachers, 2 set teachers, 3 set subjects, 4 combined groups
    int id = 0;        // the entry's number; rows of one entry are consecutive
    int classCode = 0;
    int divisionCode = 0;
    int teacherCode = 0;
    int subjectCode = 0;
    int periodCode = 0;   // group 1: the class teacher's uniform period; else 0
    int p1Insert = 0;     // group 1: periods still to place in the uniform period (may be negative)
    int p2Insert = 0;     // periods still to place outside it (may be negative)
    QString ccSystem;     // the member's CCSystem, "" for Null
    QString ctSystem;     // the member's CTSystem, "" for Null

    bool operator==(const WorkRow& o) const = default;
};
using WorkList = std::vector<WorkRow>;

// The two tables a work list is kept in: the first phase's (AutoGenPhase1) and the second's
// (AutoGenPhase2, whose rows have no ID).
enum class WorkListTable { PhaseOne, PhaseTwo };

// The table's rows in list order (ID 0 for AutoGenPhase2, which has none).
WorkList readWorkList(data::Database& db, WorkListTable table = WorkListTable::PhaseOne);
// Replaces the table's rows with the list, in one transaction (nested in the caller's when one is open).
void saveWorkList(data::Database& db, const WorkList& list, WorkListTable table = WorkListTable::PhaseOne);

// The periods the list still has to place: each row's P1Insert + P2Insert where that is above 0, so that
// a row placed more often than allotted hides no other row's pending periods.
// Whole: a sum of rows stored before the allotment refused such loads is never cut to 32 bits.
qint64 pendingPeriods(const WorkList& list);

// Builds the work list from the allotments, the class-teacher entries, the saved phase I settings and
// the periods already placed, and replaces AutoGenPhase1 with it. uniformPeriods: the saved option is
// "YES", so group 1 (the class-teacher entries) is built.
WorkList buildAutoGenPhase1(data::Database& db, bool uniformPeriods);
// The same in two steps, so that a run builds the entries once and takes off what is placed before and
// after it: the entries with their whole periods (nothing saved), then the periods placed taken off, as
// the table holds them or as the run's week does.
WorkList phaseOneEntries(data::Database& db, bool uniformPeriods);
WorkList withPlacedTakenOff(const WorkList& entries, data::Database& db);
WorkList withPlacedTakenOff(const WorkList& entries, const WeekModel& week);

// The class-divisions whose class teacher cannot get the uniform periods still needed, one line per
// failing entry ("Class Name : ..    Division Name : .."); empty when every entry passes.
QStringList uniformConditionFailures(data::Database& db);
// The message a failing check shows: the heading line, then each line followed by a line break.
QString uniformConditionMessage(const QStringList& failures);

}   // namespace generation
