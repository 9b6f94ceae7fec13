/*
 * Drives SlotPlacer for the second phase and counts every written row through a callback that also
 * feeds the progress bar. placeEntry hands an entry to the placer's random search, while
 * fillInOrder scans the week itself; both return how much m_written grew during the call.
 * startProgress resets the bar's range before each batch.
 */
#include "generation/rules/PhaseTwoPlacement.h"

#include <algorithm>

namespace generation {

PhaseTwoPlacement::PhaseTwoPlacement(SlotPlacer& placer, Draw draw, RunProgress* progress,
                                     qint64 allottedPeriods)
    : m_placer(placer), m_draw(std::move(draw)), m_progress(progress), m_allotted(allottedPeriods) {}

void PhaseTwoPlacement::startProgress(qint64 maximum) {
    m_maximum = progressMaximum(maximum);
    m_value = 0;
    if (!m_progress)
        return;
    m_progress->started(m_maximum);
    m_progress->achieved(achievedPercentText(m_placer.model().placedCount(), m_allotted));
}

SlotPlacer::RowWritten PhaseTwoPlacement::reporter(PercentStyle style) {
    // Counts even when there is no progress sink, since the return values of placeEntry and
    // fillInOrder depend on m_written.
    return [this, style](const PlacedRow&) {
        ++m_written;
        ++m_value;
        if (!m_progress)
            return;
        m_progress->advanced(m_value, m_maximum, progressPercentText(m_value, m_maximum, style));
        m_progress->achieved(achievedPercentText(m_placer.model().placedCount(), m_allotted));
    };
}

int PhaseTwoPlacement::placeRow(const WorkRow& row) { return placeEntry({{memberOf(row)}, row.p2Insert}); }

int PhaseTwoPlacement::placeEntry(const PhaseTwoEntry& entry) {
    const int n = entry.periods;
    if (n <= 0 || entry.members.empty())
        return 0;
    const int before = m_written;
    // Three draws per period of the day; the random search gives up after too many refusals in a row.
    static constexpr EntrySearch search{[](int periodsOfDay) { return std::max(1, 3 * periodsOfDay); },
                                        SearchBound::RefusalsInARow};
    const auto written = reporter(PercentStyle::OneDecimal);
    m_placer.placeEntry(entry.members, n, search, m_draw, written, written);
    return m_written - before;
}

int PhaseTwoPlacement::fillInOrder(const PhaseTwoEntry& entry) {
    int left = entry.periods;
    const Week& week = m_placer.week();
    const WeekModel& model = m_placer.model();
    const auto written = reporter(PercentStyle::Whole);
    const auto allFree = [&](int day, int period) {
        for (const Member& m : entry.members)
            if (!model.isClassSlotFree(m.classCode, m.divisionCode, day, period) ||
                !model.isTeacherSlotFree(m.teacherCode, day, period))
                return false;
        return true;
    };
    const int before = m_written;
    for (int i = 0; i < week.workingDays && left > 0; ++i) {
        const int day = week.dayCode(i);
        for (int period = 1; period <= week.periodsOnDay(day) && left > 0; ++period) {
            // With no members, allFree would hold everywhere, so this test keeps an empty entry
            // from being placed.
            if (!entry.members.empty() && allFree(day, period)) {
                m_placer.place(entry.members, day, period, written);
                // left counts slots, while the return value counts rows, one per member per slot.
                --left;
            }
        }
    }
    return m_written - before;
}

}   // namespace generation
