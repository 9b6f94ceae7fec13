#include "data/Migrations.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace data {

namespace {
QString prefixFor(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main:
        return QStringLiteral("migrate_main_");
    case DatabaseKind::Help:
        return QStringLiteral("migrate_help_");
    case DatabaseKind::BackupLog:
        return QStringLiteral("migrate_backuplog_");
    }
    return {};
}

int highestVersion(const std::vector<Migration>& steps) {
    int version = 1;
    for (const Migration& m : steps)
        version = std::max(version, m.version);
    return version;
}
}   // namespace

std::vector<Migration> builtInMigrations(DatabaseKind kind) {
    static const QRegularExpression numbered(QStringLiteral("^migrate_[a-z]+_(\\d{4})_.*\\.sql$"));
    const QString prefix = prefixFor(kind);
    std::vector<Migration> steps;
    const QStringList names =
        QDir(QStringLiteral(":/data")).entryList({prefix + QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        QFile f(QStringLiteral(":/data/") + name);
        if (!m.hasMatch() || !f.open(QIODevice::ReadOnly))
            throw DbError(0, QStringLiteral("The built-in schema step %1 is not usable.").arg(name));
        steps.push_back({m.captured(1).toInt(), name, QString::fromUtf8(f.readAll())});
    }
    std::sort(steps.begin(), steps.end(),
              [](const Migration& a, const Migration& b) { return a.version < b.version; });
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].version != int(i) + 2)
            throw DbError(0, QStringLiteral("The built-in schema step %1 should be number %2.")
                                 .arg(steps[i].name)
                                 .arg(int(i) + 2, 4, 10, QLatin1Char('0')));
    return steps;
}

int currentSchemaVersion(DatabaseKind kind) { return highestVersion(builtInMigrations(kind)); }

void checkSchemaVersion(Database& db, const std::vector<Migration>& steps) {
    const int version = db.userVersion();
    const int known = highestVersion(steps);
    if (version > known)
        throw DbError(0, QStringLiteral("The database file %1 was written by a newer version of the program "
                                        "(schema version %2; this program knows up to %3). Open it with "
                                        "that version.")
                             .arg(QDir::toNativeSeparators(db.path()))
                             .arg(version)
                             .arg(known));
}

namespace {
int applySteps(Database& db, const std::vector<Migration>& steps, int target);
}

int applyMigrations(Database& db, const std::vector<Migration>& steps) {
    checkSchemaVersion(db, steps);
    const int target = highestVersion(steps);
    if (db.userVersion() >= target && db.userVersion() > 0)
        return 0;
    // A step may rebuild a table that others reference (SQLite cannot drop a column constraint): with
    // foreign keys on, dropping the old table would cascade into its children. They are switched off for
    // the steps (only possible outside a transaction) and every reference is checked before the commit.
    const bool outermost = db.transactionDepth() == 0;
    if (!outermost)
        return applySteps(db, steps, target);
    db.execScript(QStringLiteral("PRAGMA foreign_keys = OFF"));
    int applied = 0;
    try {
        applied = applySteps(db, steps, target);
    } catch (...) {
        // The steps' failure is the one to report. Should the keys not come back on, the connection is
        // closed rather than left to write without its references checked.
        try {
            db.execScript(QStringLiteral("PRAGMA foreign_keys = ON"));
        } catch (const DbError&) {
            db.close();
        }
        throw;
    }
    db.execScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    return applied;
}

namespace {

int applySteps(Database& db, const std::vector<Migration>& steps, int target) {
    Transaction t(db);
    // Read again under the write lock: another workstation may have brought the file up meanwhile.
    const int from = db.userVersion();
    int applied = 0;
    for (const Migration& m : steps)
        if (m.version > from) {
            db.execScript(m.sql);
            ++applied;
        }
    if (db.exists(QStringLiteral("PRAGMA foreign_key_check")))
        throw DbError(0, QStringLiteral("The schema of %1 could not be brought up to date: a step left rows "
                                        "naming rows that no longer exist.")
                             .arg(QDir::toNativeSeparators(db.path())));
    if (from != target)
        db.setUserVersion(target);
    t.commit();
    return applied;
}

}   // namespace

}   // namespace data
