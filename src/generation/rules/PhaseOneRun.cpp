#include "generation/rules/PhaseOneRun.h"

#include "data/Database.h"
#include "generation/rules/PhaseOneSettings.h"

namespace generation {

int RunResult::share() const {
    const float max = maximum > 0 ? float(maximum) : 1.0f;
    const float value = placed > max ? max : float(placed);
    return int(value / max * 100.0f);
}

// Stand-in until the placement lands: checks and rebuilds the list, places nothing.
RunResult runPhaseOne(data::Database& db, RunProgress* progress) {
    RunResult result;
    data::Transaction tx(db);
    result.uniformFailures = uniformConditionFailures(db);
    if (result.stoppedByUniformCondition())
        return result;
    const auto uniform = db.scalar(QStringLiteral("SELECT TRIM(UniformPeriod) FROM AGP1Master")).toString();
    const auto list = buildAutoGenPhase1(db, uniform == QLatin1String("YES"));
    for (const auto& w : list)
        result.maximum += w.p1Insert + w.p2Insert;
    if (progress)
        progress->started(result.maximum > 0 ? result.maximum : 1);
    const auto after = buildAutoGenPhase1(db, uniform == QLatin1String("YES"));
    for (const auto& w : after)
        result.pending += std::max(0, w.p1Insert + w.p2Insert);
    tx.commit();
    return result;
}

}   // namespace generation
