#pragma once
// Gives a test a fresh application folder with its own settings file and a new keyed main database,
// opened on the shared connection, with the shared state back at its start values.

#include "shell/screens/modVaviDizer.h"

#include <QString>
#include <QTemporaryDir>

namespace testing {

class TestDatabase {
public:
    // Creates the folder, writes VaviDizer.ini, creates and opens the databases.
    TestDatabase();
    ~TestDatabase();

    QString folder() const { return m_dir.path(); }
    QString path(data::DatabaseKind kind = data::DatabaseKind::Main) const;
    data::Database& db() { return modVaviDizer::gcnnVaviDizer; }

    // Small helpers for fixtures: each inserts one row with the given code and returns it. None opens a
    // transaction of its own: wrap many in one data::Transaction(db()) to write them at once. For a
    // whole school use SchoolBuilder.
    int addState(int code, const QString& name);
    int addCity(int code, int stateCode, const QString& name);
    int addSubject(int code, const QString& name, const QString& shortName);
    int addSalutation(int code, const QString& name);
    int addBloodGroup(int code, const QString& name);
    int addTeacher(int code, const QString& name, const QString& shortName, int periods = 30);
    int addClass(int code, const QString& name, int divisions, int order = 0);   // divisions named A, B, ...
    int addUser(int code, const QString& name);
    void addAllotment(int teacher, int classCode, int division, int subject, int periods);
    // A school week: working days, periods per day, periods on the last day (also sets the periods).
    void setSchool(int days, int periodsPerDay, int lastDay, int morning = 0, int cityCode = 0);

private:
    QTemporaryDir m_dir;
};

// The test key written into each test folder's settings file.
inline const QString kTestKey = QStringLiteral("test-key-0123456789ab");

}   // namespace testing
