#pragma once
// One run of the first generation phase, apart from any window: the uniform-period check, the work
// list, the placement of its four groups and the work list rebuilt afterwards, all in one transaction.
// The questions that come before a run (classes short of or over their week) belong to the screen.

#include "generation/rules/SlotPlacer.h"
#include "generation/rules/WorkList.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {
class Database;
}

namespace generation {

// What the run reports while it goes on. The screen moves its progress bar and the "Current
// Progress" label from it and repaints; tests and the benchmark may pass nullptr.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    // The run is about to place: maximum is the periods the work list asks for (at least 1).
    virtual void started(int maximum) = 0;
    // One more row written: value rows so far (may pass maximum), percent as the label shows it.
    virtual void advanced(int value, int maximum, const QString& percent) = 0;
    // The share of all allotted periods the week now holds, as the "Total Achieved" label shows it;
    // not called while the week or the allotment is empty.
    virtual void achieved(const QString& percent) { Q_UNUSED(percent); }
    // The placement is over (the work list is rebuilt next): written rows in all.
    virtual void placementFinished(int written) { Q_UNUSED(written); }
};

struct RunResult {
    // The run stopped at the uniform-period check: the failing lines, nothing written.
    QStringList uniformFailures;
    qint64 maximum = 0;   // periods the work list asked for when the run began (0 for an empty list)
    int placed = 0;       // rows written to VaviDizer by this run
    qint64 pending = 0;   // periods the rebuilt work list still asks for
    // The run's share of the progress bar: the whole part of Value / Max * 100 (Max at least 1).
    int share() const;
    bool stoppedByUniformCondition() const { return !uniformFailures.isEmpty(); }
};

// Runs phase I on db (whose school, allotment, settings, free-period details and class-wise working
// days are in place). Throws data::DbError on a database failure, with everything of the run rolled
// back. Every random choice is taken from draw (the program passes its one sequence, so the same
// database and program start give the same time table).
RunResult runPhaseOne(data::Database& db, RunProgress* progress, const Draw& draw);

// The services a run leans on, so that a test can hand in its own check and work list. buildWorkList
// gives the list the run places; after the run, listAfterRun gives (and stores) what is still pending
// from the run's week, or, when it is not set, buildWorkList is asked again. The run above builds the
// list's entries once (phaseOneEntries) and stores AutoGenPhase1 once, at the end.
struct PhaseOneServices {
    std::function<QStringList(data::Database&)> uniformCheck;
    std::function<WorkList(data::Database&, bool uniformPeriods)> buildWorkList;
    std::function<WorkList(data::Database&, const WeekModel&)> listAfterRun = {};
};
RunResult runPhaseOne(data::Database& db, RunProgress* progress, const Draw& draw,
                      const PhaseOneServices& services);

}   // namespace generation
