#pragma once
// The state every screen shares for the whole run, and the routines they all call on it: new codes,
// the school's week and heading, the privilege check and the allotment gate. One user-interface thread
// reads and writes all of it, so nothing here is locked.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "shell/rules/SchoolWeek.h"

#include <QString>
#include <cstdint>
#include <random>
#include <vector>

namespace modVaviDizer {

// The main connection; every query, statement and transaction of every screen runs on it.
inline data::Database gcnnVaviDizer;

// The logged-in user (0 and empty while no login exists).
inline int gintUserCode = 0;
inline QString gstrUserName;
inline QString gstrLoginID;

// Whether the database holds a school, as LoadSchoolTimings last found it. The school's week itself is
// held once, behind SchoolWeek().
inline bool gblnSchoolSetupDone = false;

// The school's heading lines for reports and exports, as LoadSchoolDetails last read them.
inline QString gstrSchoolName;
inline QString gstrSchoolAddress;
inline QString gstrSchoolCity;

inline QString gstrPrivilegeMsg;
inline bool gblnPrivilege = false;
inline bool gblnConfirmExit = false;
inline bool gblnSchoolSetupOpen = false;
inline long glngHelpScreenNo = 0;
inline QString gstrPendingListSource;   // "AutoGenPhaseI" or "AutoGenPhaseII"
inline QString gstrTempPath;

// The application folder: the executable's folder, unless a test has pointed it elsewhere.
QString ApplicationFolder();
void SetApplicationFolder(const QString& folder);   // for tests; an empty text restores the default

// VaviDizer.ini of the application folder, read once and kept (until ConnectDatabase writes a new key
// into it or a test points the program elsewhere).
const data::Settings& Settings();

// A new database key: 20 letters and digits drawn from the system's secure random source.
QString NewDatabaseKey();

// Creates any missing database file of the application folder, then opens the main database on
// gcnnVaviDizer. When no database exists yet and the settings hold no key, a new key is written into
// them first; settings without a key beside an existing database are refused with a message. Throws
// data::DbError with a text that names the file; on a failure no database file is written.
void ConnectDatabase();
// Opens one of the side databases of the application folder on a connection of the caller's.
void OpenSideDatabase(data::Database& db, data::DatabaseKind kind);

// Puts every shared variable back to its start value (the connection excepted).
void ResetState();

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

// Screens' entry points: read on gcnnVaviDizer into the shared state (a missing row leaves the week,
// or the heading lines, as they were; gblnSchoolSetupDone follows the row).
void LoadSchoolTimings();
void LoadSchoolDetails();
// Forgets the school's week and heading, for a database that replaced the one they were read from.
void ForgetSchool();

// The school's week, with its day names, as LoadSchoolTimings last read it: the one copy every screen
// takes its days, periods, morning session and periods per week from. Only LoadSchoolTimings and
// ForgetSchool change it, always as a whole, so that it never describes two weeks at once.
const shell::Week& SchoolWeek();

// The privilege check of one user: granted when the user holds the right (form, letter) or no login
// exists at all; otherwise the refusal text for the letter.
struct PrivilegeCheck {
    bool granted = true;
    QString refusalText;
};
PrivilegeCheck CheckPrivilegeOf(data::Database& db, int userCode, const QString& formName,
                                const QString& buttonName);

// Screens' entry point: the logged-in user on gcnnVaviDizer; a refusal leaves its text in
// gstrPrivilegeMsg.
bool CheckPrivilege(const QString& formName, const QString& buttonName);

// One class-division whose counted allotment the gate compares with the periods of the week.
struct ClassDivisionLoad {
    int classCode = 0;
    int divisionCode = 0;
    QString className;
    QString divisionName;
    int total = 0;
};
// The class-divisions that hold a counted allotment row (one added by a combined teacher entry does not
// count) whose teacher, subject, class and division exist, with the sum of all their counted rows.
std::vector<ClassDivisionLoad> AllottedClassDivisionLoads(data::Database& db);

// The allotment gate against a week of periodsPerWeek periods: some class-division falls short of it /
// exceeds it.
bool IsPeriodsShort(data::Database& db, int periodsPerWeek);
bool IsPeriodsExceeded(data::Database& db, int periodsPerWeek);

// Screens' entry points: gcnnVaviDizer and the periods of SchoolWeek().
std::vector<ClassDivisionLoad> AllottedClassDivisionLoads();
bool IsPeriodsShort();
bool IsPeriodsExceeded();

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
inline RandomSequence gRandom;

}   // namespace modVaviDizer
