/*
 * Reads and appends rows of the backup or the restore log. tableOf maps the kind to its table and
 * column names, which are quoted into the SQL so that one reader and one writer serve both tables.
 */
#include "maintenance/rules/BackupLog.h"

#include "data/Dates.h"
#include "shell/rules/SharedRoutines.h"

namespace maintenance {

namespace {
// The names of one kind's table and of its code, path and date columns.
struct LogTable {
    QString table, code, path, date;
};
LogTable tableOf(LogKind kind) {
    if (kind == LogKind::Backup)
        return {QStringLiteral("BackupDatabase"), QStringLiteral("BackupCode"), QStringLiteral("BackupPath"),
                QStringLiteral("BackupDate")};
    return {QStringLiteral("RestoreDatabase"), QStringLiteral("RestoreCode"), QStringLiteral("RestorePath"),
            QStringLiteral("RestoreDate")};
}
}   // namespace

std::vector<LogEntry> ReadLog(data::Database& log, LogKind kind) {
    const LogTable t = tableOf(kind);
    std::vector<LogEntry> entries;
    // The rows come in rowid order, which is the order the header promises.
    for (const data::Row& r :
         log.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY rowid")
                        .arg(data::quotedIdentifier(t.code), data::quotedIdentifier(t.path),
                             data::quotedIdentifier(t.date), data::quotedIdentifier(t.table))))
        entries.push_back({r.toInt(0), r.toText(1), data::dateFromStored(r.at(2))});
    return entries;
}

int AddLogEntry(data::Database& log, LogKind kind, const QString& path, const QDate& date) {
    const LogTable t = tableOf(kind);
    // The code is chosen and the row inserted under one transaction, and commit is reached only
    // after the insert has succeeded.
    data::Transaction tr(log);
    const int code = modVaviDizer::GenerateCode(log, t.table, t.code);
    log.execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                    .arg(data::quotedIdentifier(t.table), data::quotedIdentifier(t.code),
                         data::quotedIdentifier(t.path), data::quotedIdentifier(t.date)),
                {code, path, data::storedDate(date)});
    tr.commit();
    return code;
}

}   // namespace maintenance
