#include "generation/rules/PhaseOnePreparation.h"

#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WorkList.h"
#include "shell/rules/SchoolWeek.h"

namespace generation {

namespace {

// Runs the step; a database failure (already rolled back by the step's own transaction) is told back.
template <typename Step> bool attempt(Preparation& p, Step step) {
    try {
        step();
        return true;
    } catch (const data::DbError& e) {
        p.failures << e.description();
        return false;
    }
}

void rebuildFreePeriods(data::Database& db, const Week& week, Preparation& p) {
    const QString failure =
        buildFreePeriodDetails(db, week.periodsPerWeek(), week.workingDays, TeacherSettingMark::SetTeachers);
    if (!failure.isEmpty())
        p.failures << failure;
}

// The work list from the saved option; a settings table that is missing is made again, empty, first,
// so that the list and the tables agree on who is set.
void rebuildWorkList(data::Database& db, Preparation& p) {
    p.workListBuilt = attempt(p, [&db] {
        data::Transaction tx(db);
        const QStringList periods = periodNames(db);
        if (!db.tableExists(QStringLiteral("AGP1TeacherDetails")))
            data::createTeacherSettingsTable(db, periods);
        if (!db.tableExists(QStringLiteral("AGP1SubjectDetails")))
            data::createSubjectSettingsTable(db, periods);
        const QString option =
            db.scalar(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1")).toString().trimmed();
        buildAutoGenPhase1(db, option == QLatin1String("YES"));
        tx.commit();
    });
}

}   // namespace

Preparation prepareFirstPhase(data::Database& db) {
    Preparation p;
    const Week week = shell::storedWeek(db);
    attempt(p, [&] { syncClasswiseWorkingDays(db, week.workingDays, ClasswiseSync::CountMismatch); });
    attempt(p, [&] {
        if (!settingsExist(db))
            ensureSettings(db, week);
    });
    rebuildWorkList(db, p);
    // The free periods once, with the mark: the figures do not depend on the settings saved above.
    rebuildFreePeriods(db, week, p);
    return p;
}

Preparation refreshFirstPhaseWorkList(data::Database& db) {
    Preparation p;
    rebuildWorkList(db, p);
    rebuildFreePeriods(db, shell::storedWeek(db), p);
    return p;
}

}   // namespace generation
