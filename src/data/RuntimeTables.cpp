/*
 * Builds the statements for tables made while the program runs: a fixed class-wise working-days
 * table, and teacher and subject settings tables with one case-insensitive TEXT column per period
 * title. Each title is trimmed, checked against the P-and-digits form and quoted before it enters
 * the statement; the drop helpers remove a settings table only where one exists.
 */
#include "data/RuntimeTables.h"

#include <QRegularExpression>

namespace data {

void ensureClasswiseWorkingDaysTable(Database& db) {
    db.execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS ClasswiseNoOfWorkingDays "
                                 "(ClassCode INTEGER PRIMARY KEY, NoOfWorkingDays INTEGER)"));
}

bool isPeriodColumnName(const QString& name) {
    // Accepts P followed by one or two digits of any value, so P0, P05 and P99 pass too; no sign,
    // space or third digit.
    static const QRegularExpression re(QStringLiteral("^P[0-9]{1,2}$"));
    return re.match(name).hasMatch();
}

namespace {

QString periodColumns(const QStringList& periodNames) {
    QString columns;
    for (const QString& raw : periodNames) {
        // The title is trimmed first, so " P3 " becomes column P3; since all columns are built
        // before execScript is called, one refused title throws before any table is made.
        const QString name = raw.trimmed();
        if (!isPeriodColumnName(name))
            throw DbError(0, QStringLiteral("'%1' cannot name a period column.").arg(name));
        // Every column ends in a comma, which the fixed columns the caller appends after it
        // complete.
        columns += quotedIdentifier(name) + QStringLiteral(" TEXT COLLATE NOCASE,");
    }
    return columns;
}

}   // namespace

void createTeacherSettingsTable(Database& db, const QStringList& periodNames) {
    db.execScript(
        QStringLiteral("CREATE TABLE AGP1TeacherDetails (TeacherName TEXT COLLATE NOCASE,") +
        periodColumns(periodNames) +
        QStringLiteral("TeacherCode TEXT COLLATE NOCASE,NoOfPeriods TEXT,Counts TEXT,POLWDC TEXT)"));
}

void createSubjectSettingsTable(Database& db, const QStringList& periodNames) {
    db.execScript(QStringLiteral("CREATE TABLE AGP1SubjectDetails (SubjectName TEXT COLLATE NOCASE,") +
                  periodColumns(periodNames) +
                  QStringLiteral("SubjectCode INTEGER,Counts TEXT,POLWDC TEXT)"));
}

void dropTeacherSettingsTable(Database& db) {
    db.execScript(QStringLiteral("DROP TABLE IF EXISTS AGP1TeacherDetails"));
}

void dropSubjectSettingsTable(Database& db) {
    db.execScript(QStringLiteral("DROP TABLE IF EXISTS AGP1SubjectDetails"));
}

}   // namespace data
