/*
 * Runs phase I: the uniform-period check, then the work list, then its placement by
 * PhaseOnePlacement into the week loaded from the database, then the pending periods, all inside
 * one transaction that is committed only at the end. The default services share one list of
 * entries through a shared pointer. buildWorkList fills it from the database, and listAfterRun
 * reuses it against the run's week, so buildWorkList must run first. share() turns the rows placed
 * into a whole percent of the progress maximum.
 */
#include "generation/rules/PhaseOneRun.h"

#include "data/Database.h"
#include "generation/rules/Percentages.h"
#include "generation/rules/PhaseOnePlacement.h"
#include "generation/rules/RunWeek.h"

#include <memory>

namespace generation {

namespace {

// The periods a list asks for, as the progress bar's maximum counts them.
qint64 askedPeriods(const WorkList& list) {
    // Each row's p1Insert is widened to qint64 before p2Insert is added, so rows asking 3+2 and
    // 4+0 sum to 9 in 64 bits.
    qint64 sum = 0;
    for (const WorkRow& w : list)
        sum += qint64(w.p1Insert) + w.p2Insert;
    return sum;
}

}   // namespace

int RunResult::share() const {
    // progressMaximum keeps the divisor at least 1; for example, 45 rows placed of a maximum of 60
    // give "75", read back as 75.
    return progressPercentText(placed, progressMaximum(maximum), PercentStyle::Whole).toInt();
}

RunResult runPhaseOne(data::Database& db, RunProgress* progress, const Draw& draw) {
    // Filled by buildWorkList and read again by listAfterRun, so the entries are built once per
    // run.
    auto entries = std::make_shared<WorkList>();
    return runPhaseOne(db, progress, draw,
                       PhaseOneServices{uniformConditionFailures,
                                        [entries](data::Database& db, bool uniform) {
                                            *entries = phaseOneEntries(db, uniform);
                                            // The list handed to the placement has the periods
                                            // already placed in the database taken off.
                                            return withPlacedTakenOff(*entries, db);
                                        },
                                        [entries](data::Database& db, const WeekModel& week) {
                                            // The same entries, now taken off against the
                                            // in-memory week that holds this run's writes, give
                                            // what is still pending; it is stored as AutoGenPhase1
                                            // here only.
                                            const WorkList pending = withPlacedTakenOff(*entries, week);
                                            saveWorkList(db, pending);
                                            return pending;
                                        }});
}

RunResult runPhaseOne(data::Database& db, RunProgress* progress, const Draw& draw,
                      const PhaseOneServices& services) {
    RunResult result;
    // Everything the run writes (the work list, the placed periods) stands or falls together.
    data::Transaction tx(db);
    result.uniformFailures = services.uniformCheck(db);
    // Failures end the run before anything is placed, and the transaction is never committed.
    if (result.stoppedByUniformCondition())
        return result;
    const QString option =
        db.scalar(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1")).toString();
    // The comparison is case-sensitive, so only "YES" after trimming turns the uniform periods on;
    // "yes" or "NO" do not.
    const bool uniform = option.trimmed() == QLatin1String("YES");

    const WorkList list = services.buildWorkList(db, uniform);
    // Negative sums are raised to 0, which the header documents as the value for an empty list.
    result.maximum = std::max<qint64>(0, askedPeriods(list));
    // COALESCE gives 0 for an empty allotment; this is the base of the "Total Achieved" share.
    const qint64 allotted =
        db.scalar(QStringLiteral("SELECT COALESCE(SUM(NoOfSectionPeriods), 0) FROM WorkAllotmentEntry"))
            .toLongLong();
    WeekModel week = loadRunWeek(db);
    PlacedRowWriter writer(db, QStringLiteral("1"));
    SlotPlacer placer(week, writer);
    // At least 1, so started() never receives 0, even for an empty list.
    const int maximum = progressMaximum(result.maximum);
    if (progress)
        progress->started(maximum);
    PhaseOnePlacement placement(placer, draw, progress, maximum, allotted);
    placement.placeAll(list);
    result.placed = placement.written();
    if (progress)
        progress->placementFinished(result.placed);

    // Without listAfterRun, the pending count comes from a freshly built list, which reads the
    // database after the placement's writes.
    result.pending = pendingPeriods(services.listAfterRun ? services.listAfterRun(db, week)
                                                          : services.buildWorkList(db, uniform));
    // Reached only when no DbError escaped; any throw above leaves the transaction uncommitted.
    tx.commit();
    return result;
}

}   // namespace generation
