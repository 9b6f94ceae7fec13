#pragma once
// The program's files in its application folder: the settings file, the main database, the help
// database and the backup log. A missing database is created from the SQL files built into the
// program and keyed; an existing one is opened as it is and never seeded again.

#include "data/Database.h"

#include <QString>

namespace data {

enum class DatabaseKind { Main, Help, BackupLog };

struct Settings {
    QString databaseKey;           // the key of all three databases
    QString utilityPasswordHash;   // libsodium hash of the delete utilities' password
};

QString settingsPath(const QString& folder);
QString databasePath(DatabaseKind kind, const QString& folder);

// Reads VaviDizer.ini; throws DbError naming the file when it or the key is missing.
Settings loadSettings(const QString& folder);

// Creates the file from the built-in SQL when it does not exist; returns true when it created it.
// The new file is written under a temporary name and renamed, so a failure leaves no half-made file.
bool ensureDatabase(DatabaseKind kind, const QString& folder, const QString& key);

// Opens an existing database and checks that it is one of this program's: the key opens it and every
// table the program relies on is there. Throws DbError naming the file otherwise; writes nothing.
void openDatabase(Database& db, DatabaseKind kind, const QString& folder, const QString& key);

// The tables each kind of database must hold.
QStringList requiredTables(DatabaseKind kind);

}   // namespace data
