/*
 * Runs the first generation phase's placement over a work list. Rows of one group number are
 * gathered into entries by id, and each entry's members go to the SlotPlacer. placeAll takes group
 * 1 twice: first it fixes uniform periods day by day, then it spreads the class-teacher balance
 * randomly. Groups 2, 3 and 4 follow through the placer's entry search. Every written row passes
 * through a reporter closure, which keeps one write count shared across all steps and updates the
 * progress and the achieved share.
 */
#include "generation/rules/PhaseOnePlacement.h"

#include <algorithm>
#include <climits>
#include <map>

namespace generation {

namespace {

// The least count over an entry's rows, so an entry places no more periods than its scarcest row
// allows; an empty entry gives 0, which stops the placement loops.
template <typename Count> int smallest(const std::vector<WorkRow>& rows, Count count) {
    if (rows.empty())
        return 0;
    int least = INT_MAX;
    for (const WorkRow& r : rows)
        least = std::min(least, count(r));
    return least;
}

}   // namespace

Members WorkEntry::members() const {
    Members members;
    members.reserve(rows.size());
    for (const WorkRow& r : rows)
        members.push_back(
            {r.classCode, r.divisionCode, r.teacherCode, r.subjectCode, r.ccSystem, r.ctSystem});
    return members;
}

int WorkEntry::smallestP1() const {
    return smallest(rows, [](const WorkRow& r) { return r.p1Insert; });
}

int WorkEntry::smallestP2() const {
    return smallest(rows, [](const WorkRow& r) { return r.p2Insert; });
}

int WorkEntry::smallestTotal() const {
    return smallest(rows, [](const WorkRow& r) { return r.p1Insert + r.p2Insert; });
}

// std::map orders the entries by id, so they come out in ascending id whatever the list order is,
// while rows of one id keep their list order.
std::vector<WorkEntry> entriesOfGroup(const WorkList& list, int groupNo) {
    std::map<int, WorkEntry> byId;
    for (const WorkRow& r : list) {
        if (r.groupNo != groupNo)
            continue;
        WorkEntry& e = byId[r.id];
        e.id = r.id;
        e.rows.push_back(r);
    }
    std::vector<WorkEntry> entries;
    entries.reserve(byId.size());
    for (auto& [id, e] : byId)
        entries.push_back(std::move(e));
    return entries;
}

// The maximum is held at 1 or more so the progress percentage never divides by zero.
PhaseOnePlacement::PhaseOnePlacement(SlotPlacer& placer, Draw draw, RunProgress* progress, int maximum,
                                     qint64 allottedPeriods)
    : m_placer(placer), m_draw(std::move(draw)), m_progress(progress), m_maximum(std::max(maximum, 1)),
      m_allotted(allottedPeriods) {}

SlotPlacer::RowWritten PhaseOnePlacement::reporter(PercentStyle style, bool achieved) {
    // The closure captures this, so the object must outlive every callback handed to the placer.
    // m_written counts across all steps, so the progress keeps rising over the whole run.
    return [this, style, achieved](const PlacedRow&) {
        ++m_written;
        if (!m_progress)
            return;
        m_progress->advanced(m_written, m_maximum, progressPercentText(m_written, m_maximum, style));
        if (achieved) {
            // The share uses the model's whole placed count, including periods placed before this
            // run, against the allotted total.
            const QString share = achievedPercentText(m_placer.model().placedCount(), m_allotted);
            if (!share.isEmpty())
                m_progress->achieved(share);
        }
    };
}

void PhaseOnePlacement::placeAll(const WorkList& list) {
    placeUniformPeriods(list);
    placeClassTeacherBalance(list);
    for (int group = 2; group <= 4; ++group)
        placeGroup(list, group);
}

void PhaseOnePlacement::placeUniformPeriods(const WorkList& list) {
    const Week& week = m_placer.week();
    const auto written = reporter(PercentStyle::OneDecimal, true);
    for (const WorkEntry& entry : entriesOfGroup(list, 1)) {
        // Uses the smallest first-phase count: rows with 3 and 5 give at most 3 uniform days.
        int n = entry.smallestP1();
        // The period is read from the first row of the entry only.
        const int period = entry.rows.front().periodCode;
        // A short last day has no such period when the uniform period lies beyond it.
        const int days = week.daysOf(period);
        const Members members = entry.members();
        // Days are tried in week order and a day that does not fit is skipped, so fewer than n
        // periods are placed when too few days fit.
        for (int i = 0; i < days && n > 0; ++i) {
            const int day = week.dayCode(i);
            if (m_placer.fits(members, day, period, week.periodsOnDay(day), DayRule::Uniform)) {
                m_placer.place(members, day, period, written);
                --n;
            }
        }
    }
}

void PhaseOnePlacement::placeClassTeacherBalance(const WorkList& list) {
    const auto written = reporter(PercentStyle::OneDecimal, true);
    for (const WorkEntry& entry : entriesOfGroup(list, 1)) {
        // The per-day flags come from both counters together, while only the second-phase count is
        // placed randomly.
        const PerDayFlags flags = PerDayFlags::forPeriods(entry.smallestTotal(), m_placer.week());
        m_placer.placeRandomly(entry.members(), entry.smallestP2(), flags, m_draw, written);
    }
}

void PhaseOnePlacement::placeGroup(const WorkList& list, int groupNo) {
    for (const WorkEntry& entry : entriesOfGroup(list, groupNo))
        placeEntry(entry.members(), entry.smallestP2(), groupNo == 4);
}

void PhaseOnePlacement::placeEntry(const Members& members, int n, bool achievedOnDayByDay) {
    if (n <= 0)
        return;
    // Every day gets kDayAttempts tries and the search runs all attempts; static constexpr builds
    // this search once.
    static constexpr EntrySearch search{[](int) { return kDayAttempts; }, SearchBound::AllAttempts};
    m_placer.placeEntry(members, n, search, m_draw, reporter(PercentStyle::Whole, achievedOnDayByDay),
                        reporter(PercentStyle::OneDecimal, true));
}

}   // namespace generation
