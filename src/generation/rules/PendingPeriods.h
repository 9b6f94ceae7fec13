#pragma once
// What a generation phase has still to place, as the pending periods view lists it: the rows of the
// phase's work list with periods still pending, named by their class, division, teacher and subject,
// the list's total, and three school-wide counts (periods allotted, placed and not placed). Both phases
// show it; the text its opener leaves in modVaviDizer::gstrPendingListSource says which list.

#include "shell/rules/WeekGrid.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace generation {

// The list the view shows: the first phase's work list (AutoGenPhase1), the second phase's pending list
// (AutoGenPhase2), or none.
enum class PendingSource { None, PhaseOne, PhaseTwo };

// "AutoGenPhaseI" or "AutoGenPhaseII", compared exactly; any other text names no list.
PendingSource pendingSourceOf(const QString& text);

struct PendingRow {
    int serialNo = 0;   // 1, 2, ... over the listed rows
    QString className;
    QString divisionName;
    QString teacherName;
    QString subjectName;
    int periods = 0;   // still to place: P1Insert + P2Insert (first phase) or P2Insert (second), above 0
};

struct PendingPeriods {
    bool listRead = false;   // false when the source names no list: the view shows no total then
    std::vector<PendingRow> rows;
    qint64 total = 0;                     // the periods of the rows listed
    std::optional<qint64> totalPeriods;   // the school's allotted periods; none without any allotment
    qint64 filledPeriods = 0;             // every placed period, whoever placed it
    qint64 notFilledPeriods() const { return totalPeriods.value_or(0) - filledPeriods; }
};

// Reads afresh. Rows come in class code order (in list order within a class); a row whose class,
// division, teacher or subject no longer exists is left out. The counts cover the whole school (every
// allotment row, those combined entries added included, and every placed period), not the list.
PendingPeriods readPendingPeriods(data::Database& db, PendingSource source);

// The grid the view shows and exports: the captions over one row per pending row and one empty row.
shell::WeekGrid pendingGrid(const std::vector<PendingRow>& rows);

}   // namespace generation
