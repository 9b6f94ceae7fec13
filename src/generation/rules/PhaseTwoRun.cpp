#include "generation/rules/PhaseTwoRun.h"

#include "data/Database.h"
#include "generation/rules/PendingAllotments.h"
#include "generation/rules/PhaseTwoPlacement.h"
#include "generation/rules/RunWeek.h"

#include <algorithm>
#include <map>

namespace generation {

namespace {

qint64 allottedPeriods(const WorkList& allotments) {
    qint64 sum = 0;
    for (const WorkRow& w : allotments)
        sum += w.p2Insert;
    return sum;
}

// What both runs share: the allotment with its combined groups, the week and the writer, all read and
// opened inside the run's transaction.
struct Run {
    Run(data::Database& db, PlacedRowWriter::Mode mode)
        : allotments(db), week(loadPhaseTwoWeek(db)), writer(db, kPhaseTwoMarker, mode),
          placer(week, writer) {}

    WorkList pending() const { return pendingAllotments(allotments.rows(), week); }

    const PhaseTwoAllotments allotments;
    WeekModel week;
    PlacedRowWriter writer;
    SlotPlacer placer;
};

// A run: the work list worked out on the week as it stands; when it asks for anything, `place` places
// and returns the rows it leaves written, and the list is worked out again; the list is stored, and
// everything commits together.
template <typename Place>
PhaseTwoResult runOnce(data::Database& db, RunProgress* progress, const Draw& draw,
                       PlacedRowWriter::Mode mode, Place place) {
    PhaseTwoResult result;
    data::Transaction tx(db);
    Run run(db, mode);
    WorkList list = run.pending();
    result.maximum = pendingPeriods(list);
    result.nothingPending = result.maximum <= 0;
    if (!result.nothingPending) {
        PhaseTwoPlacement placement(run.placer, draw, progress, allottedPeriods(run.allotments.rows()));
        result.placed = place(run, list, placement, result);
        if (progress)
            progress->placementFinished(result.placed);
        list = run.pending();
    }
    result.pending = pendingPeriods(list);
    saveAutoGenPhase2(db, list);
    tx.commit();
    return result;
}

using ClassDivision = std::pair<int, int>;

// One class-division of Fix drawn afresh: its second-phase periods taken away, each with the periods
// of its combined group's other allotments in the same slot (a group leaves only whole), then its
// pending rows placed again, groups whole. Where the class-division, or one whose group periods left
// with it, would end with fewer periods than it had, the step is undone and the week stays as it was.
// Returns the rows the step leaves written; `removed` grows by the rows it took away for good.
int redrawClassDivision(Run& run, PhaseTwoPlacement& placement, ClassDivision taken,
                        std::vector<LeavingRow>& leaving, int& removed) {
    const WeekModel::Checkpoint point = run.week.checkpoint();
    const size_t kept = run.writer.keptCount();
    const size_t left = leaving.size();
    const int written = placement.written();

    std::map<ClassDivision, int> before;   // what each class-division losing periods had
    const auto losing = [&](int classCode, int divisionCode) {
        before.try_emplace({classCode, divisionCode}, run.week.placedCount(classCode, divisionCode));
    };
    losing(taken.first, taken.second);
    run.week.removeRows(taken.first, taken.second, kPhaseTwoMarker, &leaving);
    for (size_t i = left, end = leaving.size(); i < end; ++i) {
        const PlacedRow gone = leaving[i].row;
        for (const Member& m : run.allotments.partnersOf(gone)) {
            losing(m.classCode, m.divisionCode);
            run.week.removeRowsAt(m.classCode, m.divisionCode, m.teacherCode, m.subjectCode, gone.dayCode,
                                  gone.periodCode, kPhaseTwoMarker, &leaving);
        }
    }

    const std::vector<WorkRow> rows =
        rowsToPlace(pendingAllotments(run.allotments.rowsOf(taken.first, taken.second), run.week),
                    taken.first, taken.second);
    qint64 periods = 0;
    for (const WorkRow& w : rows)
        periods += w.p2Insert;
    placement.startProgress(periods);
    for (const PhaseTwoEntry& entry : run.allotments.entries(rows, run.week))
        placement.placeEntry(entry);

    for (const auto& [classDivision, had] : before)
        if (run.week.placedCount(classDivision.first, classDivision.second) < had) {
            run.week.rollBack(point);
            run.writer.forgetKeptAfter(kept);
            leaving.resize(left);
            return 0;
        }
    removed += int(leaving.size() - left);
    return placement.written() - written;
}

}   // namespace

bool phaseTwoPeriodsExist(data::Database& db) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE Manual = ?"), {kPhaseTwoMarker});
}

PhaseTwoResult runPhaseTwo(data::Database& db, RunProgress* progress, const Draw& draw) {
    return runOnce(db, progress, draw, PlacedRowWriter::Mode::AtOnce,
                   [](Run& run, const WorkList& list, PhaseTwoPlacement& placement, PhaseTwoResult& result) {
                       placement.startProgress(result.maximum);
                       for (const PhaseTwoEntry& entry : run.allotments.entries(rowsToPlace(list), run.week))
                           placement.placeEntry(entry);
                       return placement.written();
                   });
}

PhaseTwoResult fixBalancePeriods(data::Database& db, RunProgress* progress, const Draw& draw) {
    // The class-divisions' second-phase periods go and come back in memory; the table gets only the
    // difference, at the end, inside the run's one transaction.
    return runOnce(db, progress, draw, PlacedRowWriter::Mode::AtFlush,
                   [](Run& run, const WorkList& list, PhaseTwoPlacement& placement, PhaseTwoResult& result) {
                       // The class-divisions short when the fix began, taken once: redrawing one never adds
                       // another.
                       std::vector<ClassDivision> shortOnes;
                       for (const WorkRow& w : rowsToPlace(list))
                           if (shortOnes.empty() ||
                               shortOnes.back() != ClassDivision(w.classCode, w.divisionCode))
                               shortOnes.emplace_back(w.classCode, w.divisionCode);
                       std::vector<LeavingRow> leaving;
                       int placed = 0;
                       for (const ClassDivision& taken : shortOnes)
                           placed += redrawClassDivision(run, placement, taken, leaving, result.removed);
                       const WorkList left = run.pending();
                       placement.startProgress(pendingPeriods(left));
                       const int beforeFill = placement.written();
                       for (const PhaseTwoEntry& entry : run.allotments.entries(rowsToFill(left), run.week))
                           placement.fillInOrder(entry);
                       result.filled = placement.written() - beforeFill;
                       run.writer.flush(leaving);
                       return placed + result.filled;
                   });
}

}   // namespace generation
