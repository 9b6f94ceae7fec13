#include "data/DatabaseFiles.h"

#include "data/Migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <sqlcipher/sqlite3.h>

namespace data {

namespace {

QString readResource(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(0, QStringLiteral("The built-in file %1 is missing from the program.").arg(name));
    return QString::fromUtf8(f.readAll());
}

QStringList scriptsFor(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main:
        return {QStringLiteral(":/data/schema.sql"), QStringLiteral(":/data/seed.sql")};
    case DatabaseKind::Help:
        return {QStringLiteral(":/data/help_schema.sql"), QStringLiteral(":/resources/help.sql")};
    case DatabaseKind::BackupLog:
        return {QStringLiteral(":/data/backuplog_schema.sql")};
    }
    return {};
}

}   // namespace

QString settingsPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("VaviDizer.ini")); }

QString databasePath(DatabaseKind kind, const QString& folder) {
    switch (kind) {
    case DatabaseKind::Main:
        return QDir(folder).filePath(QStringLiteral("VaviDizer.db"));
    case DatabaseKind::Help:
        return QDir(folder).filePath(QStringLiteral("VaviDizerhelp.db"));
    case DatabaseKind::BackupLog:
        return QDir(folder).filePath(QStringLiteral("BackupRestoreDetails.db"));
    }
    return {};
}

Settings loadSettings(const QString& folder) {
    const QString path = settingsPath(folder);
    if (!QFile::exists(path))
        throw DbError(0,
                      QStringLiteral("The settings file %1 is missing.").arg(QDir::toNativeSeparators(path)));
    QSettings ini(path, QSettings::IniFormat);
    Settings s;
    s.databaseKey = ini.value(QStringLiteral("Database/Password")).toString();
    s.utilityPasswordHash = ini.value(QStringLiteral("Utilities/PasswordHash")).toString();
    if (ini.status() != QSettings::NoError)
        throw DbError(
            0, QStringLiteral("The settings file %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    return s;
}

bool isMarkedReadOnly(const QString& path) {
    return !(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

void restrictToOwner(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

namespace {
void writeSetting(const QString& path, const QString& name, const QString& value, const QString& what) {
    // Owner-only before the value goes in, so it is never readable by others, not even for a moment.
    restrictToOwner(path);
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(name, value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw DbError(0, QStringLiteral("%1 cannot be written into the settings file %2.")
                                 .arg(what, QDir::toNativeSeparators(path)));
    }
    restrictToOwner(path);
}
}   // namespace

void storeDatabaseKey(const QString& folder, const QString& key) {
    const QString path = settingsPath(folder);
    if (!loadSettings(folder).databaseKey.isEmpty())
        throw DbError(0, QStringLiteral("The settings file %1 holds a database password already; it is never "
                                        "replaced.")
                             .arg(QDir::toNativeSeparators(path)));
    writeSetting(path, QStringLiteral("Database/Password"), key, QStringLiteral("The database password"));
}

void storeUtilityPasswordHash(const QString& folder, const QString& hash) {
    const QString path = settingsPath(folder);
    loadSettings(folder);   // a missing or unreadable file is refused, never made anew
    writeSetting(path, QStringLiteral("Utilities/PasswordHash"), hash,
                 QStringLiteral("The utilities' password"));
}

QStringList requiredTables(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Main:
        return {QStringLiteral("StateMaster"),
                QStringLiteral("CityMaster"),
                QStringLiteral("BloodGroupMaster"),
                QStringLiteral("SalutationMaster"),
                QStringLiteral("SubjectMaster"),
                QStringLiteral("SchoolSetup"),
                QStringLiteral("DayMaster"),
                QStringLiteral("PeriodDuration"),
                QStringLiteral("ClassDivisionMaster"),
                QStringLiteral("ClassDivisionDetails"),
                QStringLiteral("TeacherMaster"),
                QStringLiteral("WorkAllotmentEntry"),
                QStringLiteral("VaviDizer"),
                QStringLiteral("SubstituteAllotment"),
                QStringLiteral("UserMaster"),
                QStringLiteral("UserPrivilegeMaster"),
                QStringLiteral("UserPrivilegeDetails"),
                QStringLiteral("Options"),
                QStringLiteral("AccessedDate"),
                QStringLiteral("ControlFileMaster"),
                QStringLiteral("TTCODE"),
                QStringLiteral("AGP1Master"),
                QStringLiteral("AGP1SubjectTeacherDetails"),
                QStringLiteral("AutoGenPhase1"),
                QStringLiteral("AutoGenPhase2"),
                QStringLiteral("FreePeriodDetails")};
    case DatabaseKind::Help:
        return {QStringLiteral("VaviDizerDetails")};
    case DatabaseKind::BackupLog:
        return {QStringLiteral("BackupDatabase"), QStringLiteral("RestoreDatabase")};
    }
    return {};
}

bool ensureDatabase(DatabaseKind kind, const QString& folder, const QString& key) {
    const QString path = databasePath(kind, folder);
    if (QFile::exists(path))
        return false;
    const QString partial = path + QStringLiteral(".new");
    QFile::remove(partial);
    try {
        Database db;
        db.create(partial, key);
        Transaction t(db);
        for (const QString& script : scriptsFor(kind))
            db.execScript(readResource(script));
        // The scripts make schema version 1; later steps then run as they do on an old file.
        db.setUserVersion(1);
        applyMigrations(db, builtInMigrations(kind));
        t.commit();
    } catch (const DbError& e) {
        QFile::remove(partial);
        throw DbError(e.code(), QStringLiteral("The database file %1 cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), e.description()));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw DbError(
            0, QStringLiteral("The database file %1 cannot be created.").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

namespace {
// The checks of a file just opened, before anything is written to it; a failure closes it.
void checkOpened(Database& db, DatabaseKind kind, const QString& path, bool forWriting) {
    const QString name = QDir::toNativeSeparators(path);
    if (forWriting && (db.isReadOnly() || isMarkedReadOnly(path))) {
        db.close();
        throw DbError(SQLITE_READONLY, QStringLiteral("The database file %1 is read-only. The program must "
                                                      "be able to write to it and to its folder.")
                                           .arg(name));
    }
    const QString problems = db.quickCheckProblems();
    if (!problems.isEmpty()) {
        db.close();
        throw DbError(SQLITE_CORRUPT,
                      QStringLiteral("The database file %1 is damaged and cannot be used: %2. "
                                     "Restore it from a backup.")
                          .arg(name, problems.section(QLatin1Char('\n'), 0, 0)));
    }
    try {
        checkSchemaVersion(db, builtInMigrations(kind));
    } catch (const DbError&) {
        db.close();
        throw;
    }
    QStringList missing;
    for (const QString& table : requiredTables(kind))
        if (!db.tableExists(table))
            missing << table;
    if (!missing.isEmpty()) {
        db.close();
        throw DbError(0, QStringLiteral("The database file %1 is not a database of this program: it has no "
                                        "table %2.")
                             .arg(name, missing.join(QStringLiteral(", "))));
    }
}
}   // namespace

void openDatabase(Database& db, DatabaseKind kind, const QString& folder, const QString& key) {
    openDatabaseFile(db, kind, databasePath(kind, folder), key);
}

void openDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key) {
    const QString name = QDir::toNativeSeparators(path);
    db.open(path, key);
    checkOpened(db, kind, path, true);
    try {
        applyMigrations(db, builtInMigrations(kind));
    } catch (const DbError& e) {
        db.close();
        if (e.isBusy())
            throw;
        throw DbError(e.code(), QStringLiteral("The database file %1 cannot be brought up to date: %2")
                                    .arg(name, e.description()));
    }
}

void checkDatabaseFile(Database& db, DatabaseKind kind, const QString& path, const QString& key) {
    db.openReadOnly(path, key);
    checkOpened(db, kind, path, false);
}

}   // namespace data
