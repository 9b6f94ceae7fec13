#include "generation/rules/PhaseTwoRun.h"

#include "data/Database.h"
#include "generation/rules/PendingAllotments.h"
#include "generation/rules/PhaseTwoPlacement.h"
#include "generation/rules/RunWeek.h"

#include <algorithm>

namespace generation {

namespace {

int allottedPeriods(const WorkList& allotments) {
    int sum = 0;
    for (const WorkRow& w : allotments)
        sum += w.p2Insert;
    return sum;
}

WorkList ofClassDivision(const WorkList& list, int classCode, int divisionCode) {
    WorkList rows;
    for (const WorkRow& w : list)
        if (w.classCode == classCode && w.divisionCode == divisionCode)
            rows.push_back(w);
    return rows;
}

// What both runs share: the allotment, the week and the writer, all read and opened inside the run's
// transaction.
struct Run {
    Run(data::Database& db, PlacedRowWriter::Mode mode)
        : allotments(readAllotmentRows(db)), week(loadPhaseTwoWeek(db)), writer(db, kPhaseTwoMarker, mode),
          placer(week, writer) {}

    WorkList pending() const { return pendingAllotments(allotments, week); }

    const WorkList allotments;
    WeekModel week;
    PlacedRowWriter writer;
    SlotPlacer placer;
};

// A run: the work list worked out on the week as it stands; when it asks for anything, `place` places,
// and the list is worked out again; the list is stored, and everything commits together.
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
        PhaseTwoPlacement placement(run.placer, draw, progress, allottedPeriods(run.allotments));
        place(run, list, placement, result);
        result.placed = placement.written();
        if (progress)
            progress->placementFinished(result.placed);
        list = run.pending();
    }
    result.pending = pendingPeriods(list);
    saveAutoGenPhase2(db, list);
    tx.commit();
    return result;
}

}   // namespace

bool phaseTwoPeriodsExist(data::Database& db) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE Manual = ?"), {kPhaseTwoMarker});
}

PhaseTwoResult runPhaseTwo(data::Database& db, RunProgress* progress, const Draw& draw) {
    return runOnce(db, progress, draw, PlacedRowWriter::Mode::AtOnce,
                   [](Run&, const WorkList& list, PhaseTwoPlacement& placement, PhaseTwoResult& result) {
                       placement.startProgress(result.maximum);
                       for (const WorkRow& row : rowsToPlace(list))
                           placement.placeRow(row);
                   });
}

PhaseTwoResult fixBalancePeriods(data::Database& db, RunProgress* progress, const Draw& draw) {
    // The class-divisions' second-phase periods go and come back in memory; the table gets only the
    // difference, at the end, inside the run's one transaction.
    return runOnce(
        db, progress, draw, PlacedRowWriter::Mode::AtFlush,
        [](Run& run, const WorkList& list, PhaseTwoPlacement& placement, PhaseTwoResult& result) {
            // The class-divisions short when the fix began, taken once: redrawing one never adds
            // another.
            std::vector<std::pair<int, int>> shortOnes;
            for (const WorkRow& w : rowsToPlace(list))
                if (shortOnes.empty() || shortOnes.back() != std::pair(w.classCode, w.divisionCode))
                    shortOnes.emplace_back(w.classCode, w.divisionCode);
            std::vector<LeavingRow> leaving;
            for (const auto& [classCode, divisionCode] : shortOnes) {
                result.removed += run.week.removeRows(classCode, divisionCode, kPhaseTwoMarker, &leaving);
                const WorkList rows =
                    pendingAllotments(ofClassDivision(run.allotments, classCode, divisionCode), run.week);
                placement.startProgress(pendingPeriods(rows));
                for (const WorkRow& row : rowsToPlace(rows, classCode, divisionCode))
                    placement.placeRow(row);
            }
            const int redrawn = placement.written();
            const WorkList left = run.pending();
            placement.startProgress(pendingPeriods(left));
            for (const WorkRow& row : rowsToFill(left))
                placement.fillInOrder(row);
            result.filled = placement.written() - redrawn;
            run.writer.flush(leaving);
        });
}

}   // namespace generation
