#pragma once
// The placement of the first generation phase: the work list's four groups put into the week in
// their fixed order. Group 1 (class teachers) first gets its uniform periods on the earliest working
// days that take them, then the rest of its periods at random; groups 2 to 4 (set teachers, set
// subjects, combined groups) are spread one period a day where an entry has a period for every day,
// and the rest go at random. Every search is bounded, so an entry no slot can take stays pending.

#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/SlotPlacer.h"
#include "generation/rules/WorkList.h"

#include <vector>

namespace generation {

// The rows of one work-list entry: one group and ID, in list order.
struct WorkEntry {
    int id = 0;
    std::vector<WorkRow> rows;

    Members members() const;
    // The smallest pending count among the members: an entry places all its members together, so it
    // never places more than its least-needing member still lacks.
    int smallestP1() const;
    int smallestP2() const;
    int smallestTotal() const;
};

// The entries of a group in ascending ID order.
std::vector<WorkEntry> entriesOfGroup(const WorkList& list, int groupNo);

class PhaseOnePlacement {
public:
    // Attempts per day of the day-by-day pass before the day is given up.
    static constexpr int kDayAttempts = 25;

    // maximum: the periods the work list asks for (the progress bar's maximum, at least 1);
    // allottedPeriods: all periods of the allotment (the base of the achieved share). progress may be
    // nullptr.
    PhaseOnePlacement(SlotPlacer& placer, Draw draw, RunProgress* progress, int maximum,
                      qint64 allottedPeriods);

    // The five steps in their order: uniform periods, class-teacher balance, groups 2, 3 and 4.
    void placeAll(const WorkList& list);

    // Group 1's periods in the uniform period: each working day in week order, at most one a day.
    void placeUniformPeriods(const WorkList& list);
    // Group 1's other periods at random days and periods.
    void placeClassTeacherBalance(const WorkList& list);
    // Group 2, 3 or 4: the day-by-day pass, then the random pass.
    void placeGroup(const WorkList& list, int groupNo);

    // Rows written so far.
    int written() const { return m_written; }

private:
    void placeEntry(const Members& members, int n, bool achievedOnDayByDay);
    SlotPlacer::RowWritten reporter(PercentStyle style, bool achieved);

    SlotPlacer& m_placer;
    Draw m_draw;
    RunProgress* m_progress;
    int m_maximum;
    qint64 m_allotted;
    int m_written = 0;
};

}   // namespace generation
