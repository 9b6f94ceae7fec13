#pragma once
// The placement core both generation phases share: whether every member of an entry may take one day
// and period of the week, the writing of a placement (one row per member, all in the same slot), and
// the bounded searches of an entry, day by day and at random. It decides on the in-memory week (WeekModel)
// and writes through the run's prepared insert (PlacedRowWriter); the draws come from the caller, in a run
// the program's one random sequence.

#include "generation/rules/Percentages.h"
#include "generation/rules/PlacedRowWriter.h"
#include "generation/rules/WeekModel.h"

#include <QString>
#include <functional>
#include <vector>

namespace modVaviDizer {
class RandomSequence;
}

namespace generation {

// Whole numbers from 1 to m (m at least 1), one per call.
using Draw = std::function<int(int m)>;
// Draws from the given sequence (in a run: modVaviDizer::gRandom).
Draw drawsFrom(modVaviDizer::RandomSequence& sequence);

// One allotment of an entry: what its rows carry into VaviDizer.
struct Member {
    int classCode = 0;
    int divisionCode = 0;
    int teacherCode = 0;
    int subjectCode = 0;
    QString cc;   // the allotment's combined-class marker ("" or "Y")
    QString ct;   // the allotment's combined-teacher marker
};
using Members = std::vector<Member>;

// The tests a candidate slot must pass, besides the free class and teacher slots.
enum class DayRule {
    Uniform,   // the class teacher's uniform period: only the teacher's free-period type
    Strict,    // day-by-day pass: the settings, no period of the subject on the day yet, the type
    PerDay,    // random search: the settings, the per-day rule by the entry's flags, the type
};

// What the random search counts against its bound: every attempt of the entry, or only the attempts
// refused since the entry's last placement (a placement starts the count again).
enum class SearchBound { AllAttempts, RefusalsInARow };

// How the search of an entry is bounded, the one thing in which the two phases' searches differ.
struct EntrySearch {
    // The draws the day-by-day pass makes on a day of the given periods before it gives the day up.
    int (*attemptsOnDay)(int periodsOfDay);
    SearchBound bound;
};

class SlotPlacer {
public:
    // Called after each row written, with the row.
    using RowWritten = std::function<void(const PlacedRow&)>;

    SlotPlacer(WeekModel& model, PlacedRowWriter& writer) : m_model(model), m_writer(writer) {}

    const WeekModel& model() const { return m_model; }
    const Week& week() const { return m_model.week(); }

    // True when every member may take period of day (of periodsOfDay periods), all tested against the
    // week as it stands, so members of one combined group may share a teacher or a class-division.
    // A period outside 1..periodsOfDay is refused.
    bool fits(const Members& members, int dayCode, int period, int periodsOfDay, DayRule rule,
              PerDayFlags flags = {}) const;

    // Writes one row per member at the slot, in member order, each taken into the week at once.
    void place(const Members& members, int dayCode, int period, const RowWritten& written);

    // Attempts after which the random search of an entry gives up: it ends once the attempts it counts
    // exceed this, so it makes at most bound + 1 of them in a row (ten times the periods of a day times
    // the days).
    int randomAttemptBound() const { return 10 * week().periodsPerDay * week().workingDays; }

    // The random search for up to n placements of the entry: each attempt draws a working day, then a
    // period of that day, and places there when the members fit by the per-day rule. Returns the
    // placements made; an entry with n at 0 or below draws nothing.
    int placeRandomly(const Members& members, int n, PerDayFlags flags, const Draw& draw,
                      const RowWritten& written, SearchBound bound = SearchBound::AllAttempts);

    // Up to n placements of the entry (n above 0). An entry of a period a day or more first gets at most
    // one period on each working day, never on a day that holds the subject with the teacher already:
    // each attempt draws a period of the day (of the short last day on every day for two a day), and the
    // day is given up after its attempts. The random search then takes the rest. dayByDay is called for
    // the rows of the first pass, random for those of the second. Returns the placements made.
    int placeEntry(const Members& members, int n, const EntrySearch& search, const Draw& draw,
                   const RowWritten& dayByDay, const RowWritten& random);

private:
    bool memberFits(const Member& m, int dayCode, int period, int periodsOfDay, DayRule rule,
                    PerDayFlags flags) const;

    WeekModel& m_model;
    PlacedRowWriter& m_writer;
};

}   // namespace generation
