#pragma once
// The placement of the second generation phase: the periods each allotment row still lacks, one entry
// at a time: a row on its own, or a combined group whole, every allotment of it in the same slot (class
// teachers and the first phase's settings play no part). An entry of a period a day or more first gets
// at most one period on each working day, drawn from that day's periods; then every entry draws days
// and periods at random until it is placed or has been refused more often in a row than the search
// allows. What stays pending after that can be put into the first slots of the week where every
// class-division and teacher of the entry is free.

#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseTwoEntries.h"
#include "generation/rules/SlotPlacer.h"
#include "generation/rules/WorkList.h"

namespace generation {

class PhaseTwoPlacement {
public:
    // allottedPeriods: all periods of the allotment (the base of the achieved share). progress may be
    // nullptr.
    PhaseTwoPlacement(SlotPlacer& placer, Draw draw, RunProgress* progress, qint64 allottedPeriods);

    // The progress bar starts a new range of maximum periods (at least 1) at 0, and the achieved share
    // is shown as the week holds it now.
    void startProgress(qint64 maximum);

    // Places up to the entry's periods by draws, each into a slot every member takes by the rules;
    // returns the rows written (one per member and period).
    int placeEntry(const PhaseTwoEntry& entry);
    // Puts up to the entry's periods into the first slots of the week, day by day and period by period,
    // where every member's class-division and teacher is free; no other rule and no draw. Returns the
    // rows written.
    int fillInOrder(const PhaseTwoEntry& entry);
    // placeEntry for a row on its own, up to its P2Insert periods.
    int placeRow(const WorkRow& row);

    // Rows written so far.
    int written() const { return m_written; }

private:
    SlotPlacer::RowWritten reporter(PercentStyle style);

    SlotPlacer& m_placer;
    Draw m_draw;
    RunProgress* m_progress;
    qint64 m_allotted;
    int m_maximum = 1;
    int m_value = 0;
    int m_written = 0;
};

}   // namespace generation
