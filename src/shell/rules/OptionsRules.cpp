/*
 * Reads the confirm-exit option through the startup rules' reader, and stores it by rewriting the
 * Options table as one Y or N row.
 */
#include "shell/rules/OptionsRules.h"

#include "shell/rules/StartupRules.h"

namespace shell {

bool StoredConfirmExit(data::Database& db) { return ReadConfirmExitOption(db).value_or(false); }

void SaveConfirmExitOption(data::Database& db, bool on) {
    data::Transaction t(db);
    // Deleting first keeps Options at a single row, whatever it held before.
    db.execute(QStringLiteral("DELETE FROM Options"));
    db.execute(QStringLiteral("INSERT INTO Options VALUES (?)"),
               {on ? QStringLiteral("Y") : QStringLiteral("N")});
    t.commit();
}

}   // namespace shell
