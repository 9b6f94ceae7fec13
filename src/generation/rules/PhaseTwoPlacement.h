#pragma once
// The placement of the second generation phase: the periods each allotment row still lacks, one row at
// a time and each on its own (combined groups, class teachers and the first phase's settings play no
// part). A row of a period a day or more first gets at most one period on each working day, drawn
// from that day's periods; then every row draws days and periods at random until it is placed or has
// been refused more often in a row than the search allows. What stays pending after that can be put
// into the first slots of the week where the class-division and the teacher are both free.

#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/SlotPlacer.h"
#include "generation/rules/WorkList.h"

namespace generation {

class PhaseTwoPlacement {
public:
    // allottedPeriods: all periods of the allotment (the base of the achieved share). progress may be
    // nullptr.
    PhaseTwoPlacement(SlotPlacer& placer, Draw draw, RunProgress* progress, int allottedPeriods);

    // The progress bar starts a new range of maximum periods (at least 1) at 0, and the achieved share
    // is shown as the week holds it now.
    void startProgress(int maximum);

    // Places up to the row's P2Insert periods by draws; returns the periods written.
    int placeRow(const WorkRow& row);
    // Puts up to the row's P2Insert periods into the first slots of the week, day by day and period by
    // period, where its class-division and its teacher are both free; no other rule and no draw.
    int fillInOrder(const WorkRow& row);

    // Periods written so far.
    int written() const { return m_written; }

private:
    SlotPlacer::RowWritten reporter(PercentStyle style);

    SlotPlacer& m_placer;
    Draw m_draw;
    RunProgress* m_progress;
    int m_allotted;
    int m_maximum = 1;
    int m_value = 0;
    int m_written = 0;
};

}   // namespace generation
