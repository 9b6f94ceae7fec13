#include "generation/rules/PhaseOnePreparation.h"

#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WorkList.h"
#include "shell/rules/SchoolWeek.h"

namespace generation {

namespace {

// Runs the step in a transaction of its own (a savepoint of the preparation's); a database failure
// rolls the step back and is told back.
template <typename Step> bool attempt(data::Database& db, Preparation& p, Step step) {
    try {
        data::Transaction own(db);
        step();
        own.commit();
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
    p.workListBuilt = attempt(db, p, [&db] {
        const QStringList periods = periodNames(db);
        if (!db.tableExists(QStringLiteral("AGP1TeacherDetails")))
            data::createTeacherSettingsTable(db, periods);
        if (!db.tableExists(QStringLiteral("AGP1SubjectDetails")))
            data::createSubjectSettingsTable(db, periods);
        const QString option =
            db.scalar(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1")).toString().trimmed();
        buildAutoGenPhase1(db, option == QLatin1String("YES"));
    });
}

}   // namespace

Preparation prepareFirstPhase(data::Database& db) {
    Preparation p;
    // One commit for all the steps; each step stands or falls on its own inside it.
    data::Transaction tx(db);
    const Week week = shell::storedWeek(db);
    attempt(db, p, [&] { syncClasswiseWorkingDays(db, week.workingDays, ClasswiseSync::CountMismatch); });
    attempt(db, p, [&] {
        if (!settingsExist(db))
            ensureSettings(db, week);
    });
    rebuildWorkList(db, p);
    // The free periods once, with the mark: the figures do not depend on the settings saved above.
    rebuildFreePeriods(db, week, p);
    tx.commit();
    return p;
}

Preparation refreshFirstPhaseWorkList(data::Database& db) {
    Preparation p;
    data::Transaction tx(db);
    rebuildWorkList(db, p);
    rebuildFreePeriods(db, shell::storedWeek(db), p);
    tx.commit();
    return p;
}

}   // namespace generation
