#pragma once
// Tables that come into being while the program runs rather than with the database: the two phase I
// settings tables, whose columns are the periods of a day as they were named at the settings' last save.
// (The class-wise working days table comes with the database now, through a schema step.)

#include "data/Database.h"

#include <QStringList>

namespace data {

// Creates ClasswiseNoOfWorkingDays when it is missing (a file opened without its schema steps); an
// existing table and its rows stay untouched.
void ensureClasswiseWorkingDaysTable(Database& db);

// Period titles become column names, so only titles of the form the school set-up writes ("P" and a
// number of one or two digits) are accepted; anything else is refused with DbError before any DDL runs.
bool isPeriodColumnName(const QString& name);

// CREATE TABLE AGP1TeacherDetails (TeacherName, <one column per period>, TeacherCode, NoOfPeriods,
// Counts, POLWDC) and its subject twin. The caller drops the old table first, in the same transaction.
void createTeacherSettingsTable(Database& db, const QStringList& periodNames);
void createSubjectSettingsTable(Database& db, const QStringList& periodNames);

void dropTeacherSettingsTable(Database& db);
void dropSubjectSettingsTable(Database& db);

}   // namespace data
