#pragma once
// The two runs of the second generation phase, apart from any window. Process places every period the
// allotment still lacks; Fix takes each class-division that still lacks periods, draws all its second
// phase periods afresh, and puts what is still pending into the first free slots. Both place a combined
// group only whole, whatever its kind and whatever phase I left of it: the screen's check that phase I
// is complete is not relied on. Each run works on the week read once at its start, writes its periods
// and the rebuilt work list (AutoGenPhase2) in one transaction, and leaves everything as it was when it
// fails. The questions before a run (classes short of or over their week, whether phase I is complete)
// belong to the screen.

#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/SlotPlacer.h"

namespace data {
class Database;
}

namespace generation {

struct PhaseTwoResult {
    bool nothingPending = false;   // the work list asked for nothing: nothing was placed or taken away
    qint64 maximum = 0;            // periods pending when the run began
    int placed = 0;                // rows written (Fix: those of the redraws it kept and of the fill)
    int removed = 0;               // Fix: second-phase periods taken away for good in the redraws
    int filled = 0;                // Fix: of the placed, those the fill put into the first free slots
    qint64 pending = 0;            // periods still pending in the work list rebuilt at the end
};

// Process: the work list rebuilt, then every row with periods pending placed by draws, by class and
// division, the most pending first. Throws data::DbError on a database failure, with the whole run
// rolled back.
PhaseTwoResult runPhaseTwo(data::Database& db, RunProgress* progress, const Draw& draw);

// Fix: the class-divisions with periods pending (by class and division), each in turn stripped of its
// second-phase periods (with the periods its combined groups hold in the same slots elsewhere) and
// placed again by draws around what stays; a class-division that would come out of it with fewer
// periods, or whose group partners would, keeps its week as it was, so a press never leaves any
// class-division with fewer periods. Then every row still short is filled into the first common free
// slots. Throws data::DbError on a database failure, with the whole run rolled back.
PhaseTwoResult fixBalancePeriods(data::Database& db, RunProgress* progress, const Draw& draw);

// The Manual text of the periods the second phase writes.
inline constexpr QLatin1StringView kPhaseTwoMarker{"2"};

// Whether any period of the second phase stands in the time table.
bool phaseTwoPeriodsExist(data::Database& db);

}   // namespace generation
