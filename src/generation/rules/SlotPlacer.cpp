/*
 * Decides whether all members of an entry may share one day and period, testing them against the
 * in-memory week. A placement goes row by row to the writer and then into the model, so each later
 * test in the same search sees it. placeEntry runs a day-by-day pass under the strict rule and
 * leaves the remainder to placeRandomly. placeRandomly draws a day and then a period until it has
 * enough placements or its counted attempts pass the bound. Every draw comes through the caller's
 * Draw.
 */
#include "generation/rules/SlotPlacer.h"

#include "shell/rules/SharedRoutines.h"

namespace generation {

Draw drawsFrom(modVaviDizer::RandomSequence& sequence) {
    // The lambda holds the sequence by reference, so the sequence must outlive the returned Draw.
    return [&sequence](int m) { return sequence.draw(m); };
}

bool SlotPlacer::memberFits(const Member& m, int dayCode, int period, int periodsOfDay, DayRule rule,
                            PerDayFlags flags) const {
    // Uniform skips the settings and the per-day rule; only the free-type and free-slot tests
    // below apply to it.
    if (rule != DayRule::Uniform) {
        if (m_model.isTeacherSettingFree(period, m.teacherCode) ||
            m_model.isSubjectSettingFree(period, m.subjectCode))
            return false;
        const bool dayAllows = rule == DayRule::Strict
                                   ? m_model.strictPerDayRuleAllows(m.classCode, m.divisionCode,
                                                                    m.subjectCode, m.teacherCode, dayCode)
                                   : m_model.perDayRuleAllows(m.classCode, m.divisionCode, m.subjectCode,
                                                              m.teacherCode, dayCode, period, flags);
        if (!dayAllows)
            return false;
    }
    return m_model.isTeacherFreeEnough(m.teacherCode, dayCode, periodsOfDay, period) &&
           m_model.isClassSlotFree(m.classCode, m.divisionCode, dayCode, period) &&
           m_model.isTeacherSlotFree(m.teacherCode, dayCode, period);
}

bool SlotPlacer::fits(const Members& members, int dayCode, int period, int periodsOfDay, DayRule rule,
                      PerDayFlags flags) const {
    // A period the day does not have is never placed, whatever the list or the settings ask.
    if (members.empty() || period < 1 || period > periodsOfDay || periodsOfDay > week().periodsOnDay(dayCode))
        return false;
    for (const Member& m : members)
        if (!memberFits(m, dayCode, period, periodsOfDay, rule, flags))
            return false;
    return true;
}

void SlotPlacer::place(const Members& members, int dayCode, int period, const RowWritten& written) {
    for (const Member& m : members) {
        const PlacedRow row{m.classCode,   m.divisionCode, dayCode, period,
                            m.subjectCode, m.teacherCode,  m.cc,    m.ct};
        // The writer gets the row before the model does, so a write that throws leaves the model
        // without it.
        m_writer.write(row);
        m_model.place(row, m_writer.marker());
        if (written)
            written(row);
    }
}

int SlotPlacer::placeRandomly(const Members& members, int n, PerDayFlags flags, const Draw& draw,
                              const RowWritten& written, SearchBound bound) {
    const Week& w = week();
    if (w.workingDays < 1 || w.periodsPerDay < 1)
        return 0;
    int placed = 0;
    int counted = 0;
    while (placed < n) {
        // The day first, then a period of that day: two draws per attempt, refused or not.
        const int day = w.dayCode(draw(w.workingDays) - 1);
        const int periodsOfDay = w.periodsOnDay(day);
        const int period = draw(periodsOfDay);
        const bool fit = fits(members, day, period, periodsOfDay, DayRule::PerDay, flags);
        if (fit) {
            place(members, day, period, written);
            ++placed;
        }
        // Example: 5 days of 8 periods give a bound of 400. Under AllAttempts the search stops
        // after its 401st attempt whatever it placed. Under RefusalsInARow every placement resets
        // the count, so it stops only after 401 refusals in a row.
        if (bound == SearchBound::AllAttempts)
            ++counted;
        else
            counted = fit ? 0 : counted + 1;
        // The bound is checked after a possible placement, so the attempt that crosses it may
        // still place.
        if (counted > randomAttemptBound())
            break;
    }
    return placed;
}

int SlotPlacer::placeEntry(const Members& members, int n, const EntrySearch& search, const Draw& draw,
                           const RowWritten& dayByDay, const RowWritten& random) {
    const Week& w = week();
    // The flags come from the whole n and stay the same for the random pass, even when the first
    // pass has already placed part of n.
    const PerDayFlags flags = PerDayFlags::forPeriods(n, w);
    int placed = 0;
    if (flags.onePerDay) {
        for (int i = 0; i < w.workingDays && placed < n; ++i) {
            const int day = w.dayCode(i);
            // Example: a short last day of 5 periods makes every day of a two-a-day entry draw
            // from periods 1..5 in this pass.
            const int periodsOfDay = flags.twoPerDay ? w.periodsOnLastDay : w.periodsOnDay(day);
            const int attempts = search.attemptsOnDay(periodsOfDay);
            // The first fitting draw places and ends the day, so this pass puts at most one period
            // on each day.
            for (int attempt = 0; attempt < attempts; ++attempt) {
                const int period = draw(periodsOfDay);
                if (fits(members, day, period, periodsOfDay, DayRule::Strict)) {
                    place(members, day, period, dayByDay);
                    ++placed;
                    break;
                }
            }
        }
    }
    // When the first pass placed all n, placeRandomly receives 0 and draws nothing.
    return placed + placeRandomly(members, n - placed, flags, draw, random, search.bound);
}

}   // namespace generation
