#pragma once
// The routines every part calls on a connection of its own: the application folder and its settings, the
// databases' key and files, new codes and group counters, the school's heading, the privilege check of a
// user, the allotment gate and the program's random sequence. They take what they work on as arguments
// and read none of the screens' shared state (shell/screens/modVaviDizer.h), so rules, tests and
// benchmarks call them without a window.

#include "data/Database.h"
#include "data/DatabaseFiles.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace modVaviDizer {

// The application folder: the executable's folder, unless a test has pointed it elsewhere. It is looked at
// and held once, when it is set (data::holdProgramFolder): the program's first step sets it, before
// anything reads in it, and a test that points the program elsewhere sets it anew.
QString ApplicationFolder();
// An empty text is the executable's folder, as Qt tells it.
void SetApplicationFolder(const QString& folder);

// VaviDizer.ini of the application folder, read once and kept (until OpenMainDatabase writes a new key
// into it or a test points the program elsewhere).
const data::Settings& Settings();

// A new database key: 20 letters and digits drawn from the system's secure random source.
QString NewDatabaseKey();

// Creates any missing database file of the application folder, then opens the main database on db.
// When no database exists yet and the settings hold no key, a new key is written into them first;
// settings without a key beside an existing database are refused with a message. Throws data::DbError
// with a text that names the file; on a failure no database file is written.
void OpenMainDatabase(data::Database& db);
// Opens one of the side databases of the application folder on a connection of the caller's.
void OpenSideDatabase(data::Database& db, data::DatabaseKind kind);

// The next code of a table's key column: its maximum plus 1, or 1 when it has none. Table and column
// come from the caller's own code, never from input. Draw it inside the save's transaction.
int GenerateCode(data::Database& db, const QString& tableName, const QString& columnName);

// Takes the group counter "CP", "CC" or "CT" and advances it; a missing counter is an error (DbError).
int GetNextNo(data::Database& db, const QString& id);

// The school's three heading lines; found is false when there is no school or its city or state row is
// missing.
struct SchoolDetails {
    bool found = false;
    QString name;
    QString address;   // Address1 + "," + Address2
    QString city;      // CityName + "," + StateName + "-" + Pincode
};
SchoolDetails ReadSchoolDetails(data::Database& db);

// The privilege check of one user: granted when the user holds the right (form, letter) or no login
// exists at all; otherwise the refusal text for the letter.
struct PrivilegeCheck {
    bool granted = true;
    QString refusalText;
};
PrivilegeCheck CheckPrivilegeOf(data::Database& db, int userCode, const QString& formName,
                                const QString& buttonName);

// One class-division whose counted allotment the gate compares with the periods of the week.
struct ClassDivisionLoad {
    int classCode = 0;
    int divisionCode = 0;
    QString className;
    QString divisionName;
    qint64 total = 0;   // SQLite sums in 64 bits: kept whole, never cut to 32 bits and wrapped
};
// The class-divisions that hold a counted allotment row (one added by a combined teacher entry does not
// count) whose teacher, subject, class and division exist, with the sum of all their counted rows.
std::vector<ClassDivisionLoad> AllottedClassDivisionLoads(data::Database& db);

// The allotment gate against a week of periodsPerWeek periods: some class-division falls short of it /
// exceeds it.
bool IsPeriodsShort(data::Database& db, int periodsPerWeek);
bool IsPeriodsExceeded(data::Database& db, int periodsPerWeek);

// The one pseudo-random sequence of the program: a fixed seed, so every start draws the same numbers,
// continuing from run to run within one start. Built only from the generator's raw output, so every
// standard library gives the same draws.
class RandomSequence {
public:
    static constexpr std::uint32_t kSeed = 20081;
    double next();     // in [0, 1)
    int draw(int m);   // 1 + floor(m * next()), never above m; 0 when m < 1
    void restart();    // back to the start of the sequence (tests)

private:
    std::mt19937 m_engine{kSeed};
};

}   // namespace modVaviDizer
