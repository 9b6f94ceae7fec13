#pragma once
// Schema versions. Every database file carries the version of its schema in PRAGMA user_version; the
// schema that schema.sql (help_schema.sql, backuplog_schema.sql) creates is version 1, and a file made
// before versions were kept reads 0 and is treated as version 1.
//
// To change the schema of a file that is already in use, add ONE file beside schema.sql:
//
//     src/data/migrate_main_0002_<what it does>.sql        (help: migrate_help_..., backup log:
//                                                           migrate_backuplog_...)
//
// holding the statements that take a version-1 file to version 2 (the next one 0003, and so on; the
// number is the version the file reaches). It is built into the program by itself (every *.sql of this
// folder is), and applied in number order to every file below its version: when the program opens a
// file and right after it creates one, so new and old files go the same way. All pending steps run in
// one transaction together with the new user_version: a failure leaves the file as it was. Never edit a
// step once it has shipped; write the next one. Remember SQLite 3.15: no DROP COLUMN, no UPSERT.
//
// A file whose version is higher than the highest step the program holds was written by a newer
// program; it is refused with a message naming it, before anything is written.

#include "data/Database.h"
#include "data/DatabaseFiles.h"

#include <QString>
#include <vector>

namespace data {

struct Migration {
    int version = 0;   // the version the file has after this step
    QString name;      // for messages: the step's file name
    QString sql;       // the statements
};

// The steps built into the program for one kind of file, in version order.
std::vector<Migration> builtInMigrations(DatabaseKind kind);

// The version a file of this kind has when it is up to date: the highest step, at least 1.
int currentSchemaVersion(DatabaseKind kind);

// Refuses (DbError naming the file) a file whose version is above what `steps` reach; writes nothing.
void checkSchemaVersion(Database& db, const std::vector<Migration>& steps);

// Applies the steps above the file's version in one transaction (a savepoint when the caller has one
// open) and stores the new version. Returns the number of steps applied.
int applyMigrations(Database& db, const std::vector<Migration>& steps);

}   // namespace data
