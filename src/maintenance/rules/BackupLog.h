#pragma once
// The log of completed backups and restores, kept in its own database (BackupRestoreDetails.db): one
// row per operation with its code (largest + 1), the path and the date. Rows are only ever added.

#include "data/Database.h"

#include <QDate>
#include <QString>
#include <vector>

namespace maintenance {

enum class LogKind { Backup, Restore };

struct LogEntry {
    int code = 0;
    QString path;
    QDate date;
};

// The entries of one kind in the order the database keeps them.
std::vector<LogEntry> ReadLog(data::Database& log, LogKind kind);

// Adds an entry with the next code in one transaction; returns the code.
int AddLogEntry(data::Database& log, LogKind kind, const QString& path, const QDate& date);

}   // namespace maintenance
